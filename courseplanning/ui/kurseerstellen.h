// The dialogs that set up a year group: "Kurse erstellen" (courses per subject and kind),
// "Blöcke erstellen" (blocks per block kind) and "Schülervorgaben" (the plan's default
// student numbers per course kind). Each changes the plan only on OK.
#pragma once

#include <QDialog>

#include <array>

#include "courseplanning/kurseerstellen.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QWidget;

namespace tessera {

class TKlasse;
class TKursplanHost;

class TKurseErstellenDialog : public QDialog {
  Q_OBJECT
 public:
  TKurseErstellenDialog(TKursplanHost& host, TKlasse& jahrgang, QWidget* parent = nullptr);

  // The grid on show: Grid2 (LK and GK) in course mode 2, else Grid1.
  QTableWidget* Grid() const;
  const TKursanzahlen& Anzahlen() const { return anzahlen_; }
  // Types a course count into a row's count column (kind 0 plain, 1 GK, 2 LK).
  void SetzeAnzahl(int fach, int kind, const QString& text);
  void KursanzahlenVorbesetzen();
  // The OK step: false when the user keeps the dialog open.
  bool FormCloseQuery();
  void accept() override;

  QWidget *pnlModus1 = nullptr, *pnlModus2 = nullptr;
  QTableWidget *Grid1 = nullptr, *Grid2 = nullptr;
  QPushButton *btnVorbesetzen1 = nullptr, *btnVorbesetzen2 = nullptr, *btnOK = nullptr, *btnAbbrechen = nullptr;

 private:
  void fill();
  void cellChanged(int row, int column);
  // The kind a grid column edits; -1 for the other columns.
  int kindOfColumn(int column) const;

  TKursplanHost& host_;
  TKlasse& jahrgang_;
  TKursanzahlen anzahlen_;
  bool lkgk_ = false;
  bool filling_ = false;
};

class TBloeckeErstellenDialog : public QDialog {
  Q_OBJECT
 public:
  TBloeckeErstellenDialog(TKlasse& klasse, QWidget* parent = nullptr);

  void UpdateControls();
  void Ausfuehren();

  QRadioButton *rbnBloecke = nullptr, *rbnBloeckeGewichtet = nullptr;
  QSpinBox *edtAnzahl = nullptr, *edtAnzahlLK = nullptr, *edtAnzahlGK = nullptr;
  QLabel *lblHinweis1 = nullptr, *lblHinweis2 = nullptr, *lblAnzahl = nullptr, *lblAnzahlLK = nullptr,
         *lblAnzahlGK = nullptr;
  QPushButton *btnOK = nullptr, *btnAbbrechen = nullptr;

 private:
  TKlasse& klasse_;
};

class TSchuelerVorgabenDialog : public QDialog {
  Q_OBJECT
 public:
  TSchuelerVorgabenDialog(TKursplanHost& host, QWidget* parent = nullptr);

  // The fields of a kind (0 Kurs, 1 GK, 2 LK): minimum, maximum, average.
  QSpinBox* Feld(int kind, TVorgabeFeld feld) const;
  void Abgleichen(int kind, TVorgabeFeld geaendert);
  void Speichern();

  QSpinBox *edtKursMin, *edtKursMax, *edtKursDurch, *edtGKMin, *edtGKMax, *edtGKDurch, *edtLKMin, *edtLKMax,
      *edtLKDurch;
  QPushButton *btnOK = nullptr, *btnAbbrechen = nullptr;

 private:
  TKursplanHost& host_;
  bool abgleichen_ = false;
};

bool ShowKurseErstellen(TKursplanHost& host, TKlasse& jahrgang, QWidget* parent = nullptr);
bool ShowBloeckeErstellen(TKlasse& klasse, QWidget* parent = nullptr);
// The main window's "Schülervorgaben...": on OK the plan is marked changed.
bool ShowSchuelerVorgaben(TKursplanHost& host, QWidget* parent = nullptr);

}  // namespace tessera
