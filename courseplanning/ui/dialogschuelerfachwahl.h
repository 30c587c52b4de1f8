// The choice dialog of one student: subjects move between the available list and the chosen
// advanced and basic lists (one list outside LK/GK mode), each chosen row with course number,
// status, lesson kind and remark; the year's script checks the rows after every change. The
// dialog that picks a subject combination to start from.
#pragma once

#include <QDialog>

#include <vector>

#include "courseplanning/schuelerdialoge.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QWidget;

namespace tessera {

class TFachkombination;
class TKlasse;
class TKursplanHost;
class TSchueler;

class TSchuelerFachwahlDialog : public QDialog {
  Q_OBJECT
 public:
  TSchuelerFachwahlDialog(TKursplanHost& host, TSchueler& schueler, QWidget* parent = nullptr);

  enum Grid { gLK, gGK, gFaecher };
  // The column's place in the grid.
  static int Spalte(Grid g, TFachwahlSpalte s);
  // The rows of a chosen grid as they stand in the table.
  std::vector<TFachwahlZeileDaten> Zeilen(Grid g) const;
  // Moves the selected rows of `von` to `nach` at the row (-1: the end), as a drop does.
  void DropRows(Grid von, Grid nach, int row);
  void Einfuegen(Grid nach) { DropRows(gFaecher, nach, -1); }
  void Entfernen(Grid von) { DropRows(von, gFaecher, -1); }
  void SetFachkombination(const TFachkombination& kombi);
  void Pruefen();
  void SaveKurswahlen();
  void FachkombinationenClick();

  QTableWidget *grdLK = nullptr, *grdGK = nullptr, *grdFaecher = nullptr;
  QLabel *lblBemerkung = nullptr, *lblGK = nullptr, *lblAnzahlLK = nullptr, *lblAnzahlGK = nullptr,
         *lblAnzahlFaecher = nullptr;
  QWidget* pnlLK = nullptr;
  QPushButton *btnLKEinfuegen = nullptr, *btnLKEntfernen = nullptr, *btnGKEinfuegen = nullptr,
              *btnGKEntfernen = nullptr, *btnOK = nullptr, *btnAbbrechen = nullptr,
              *btnFachkombinationen = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QTableWidget* table(Grid g) const;
  Grid gridOf(const QObject* o) const;
  void fill();
  void setRows(Grid g, const std::vector<TFachwahlZeileDaten>& rows);
  void insertRow(Grid g, int row, const TFachwahlZeileDaten& z);
  void addFach(TFach* fach, int row);
  std::vector<int> selectedRows(Grid g) const;
  void updateFooters();

  TKursplanHost& host_;
  TSchueler& schueler_;
  TKlasse* klasse_;
  int modus_;
  bool merkmaleReadOnly_;
  bool filling_ = false;
};

bool ShowSchuelerFachwahl(TKursplanHost& host, TSchueler& schueler, QWidget* parent = nullptr);

class TFachkombinationenDialog : public QDialog {
  Q_OBJECT
 public:
  TFachkombinationenDialog(TKursplanHost& host, QWidget* parent = nullptr);
  TFachkombination* GetKombination() const;

  QListWidget* lbxKombinationen = nullptr;
  QPushButton *btnOK = nullptr, *btnAbbrechen = nullptr;
};

}  // namespace tessera
