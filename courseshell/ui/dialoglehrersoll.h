// A teacher's target-hours account: the entries with the computed rows filled in; entries
// that are not computed are added, edited and deleted here and stored on OK.
#pragma once

#include <QDialog>

#include "courseshell/lehrersoll.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tessera {

class TLehrer;
class TLehrerSchluessel;

class TLehrerSollIstDlg : public QDialog {
  Q_OBJECT
 public:
  TLehrerSollIstDlg(TLehrer& lehrer, QWidget* parent = nullptr);
  ~TLehrerSollIstDlg() override;

  TSollListe& Liste() { return liste_; }
  void Neuberechnen();
  void UpdateButtons();
  void Einfuegen();
  void Bearbeiten();
  void LoeschenClick();

  QTableWidget* grdSollBerechnung;
  QPushButton *btnEinfuegen, *btnBearbeiten, *btnLoeschen, *btnOK, *btnAbbrechen;

 private:
  // The entry of the current row; null when none.
  TLehrerSollEintrag* aktuell() const;
  TLehrer& lehrer_;
  TSollListe liste_;
};

// The entry editor: a key of the plan that is not computed, the hours and two texts.
class TLehrerSchluesselDlg : public QDialog {
  Q_OBJECT
 public:
  TLehrerSchluesselDlg(TLehrer& lehrer, QWidget* parent = nullptr);

  // Shows the values; the chosen key's row is selected (the first without one).
  void Zeigen(TLehrerSchluessel* key, double stunden, const std::string& statistik,
              const std::string& bemerkung);
  void UpdateDauer();
  TLehrerSchluessel* Schluessel() const;
  double Stunden() const;

  QTableWidget* grdSchluessel;
  QLineEdit *edtDauer, *edtStatistik, *edtBemerkung;
  QLabel* lblDauer;
  QPushButton *btnOK, *btnAbbrechen;

 private:
  std::vector<TLehrerSchluessel*> keys_;
  TLehrer& lehrer_;
};

// False without a teacher; true when closed with OK, the teacher's entries then replaced.
bool ShowSollBerechnung(TLehrer* lehrer, QWidget* parent = nullptr);

}  // namespace tessera
