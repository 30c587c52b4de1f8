// The dialogs that act on many students of a year group: the multiple assignment of a subject
// or course, moving or deleting students, and sorting a student list. Each changes the model
// only on OK and answers whether the user confirmed.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tessera {

class TKlasse;
class TKursplanHost;
class TSchueler;
class TSchuelerliste;

class TMehrfachzuweisungDlg : public QDialog {
  Q_OBJECT
 public:
  TMehrfachzuweisungDlg(TKursplanHost& host, QWidget* parent = nullptr);

  void Fill();
  void UpdateOK();
  void Zuweisen();

  QListWidget *lbxSchueler = nullptr, *lbxFaecher = nullptr;
  QPushButton *btnAlleMarkieren = nullptr, *btnOK = nullptr, *btnAbbrechen = nullptr;
  QRadioButton *rbAlle = nullptr, *rbFach = nullptr, *rbKurs = nullptr, *rbLK = nullptr, *rbGK = nullptr;
  QComboBox *cbxFachFilter = nullptr, *cbxKursFilter = nullptr, *cbxFachstatus = nullptr;
  QCheckBox* cbxFaecher = nullptr;
  QLabel* lblFaecher = nullptr;
  QGroupBox* grpEinfuegen = nullptr;

 private:
  void fillFaecher();
  TKursplanHost& host_;
  TKlasse* klasse_;
};

class TVersetzenDialog : public QDialog {
  Q_OBJECT
 public:
  TVersetzenDialog(TKursplanHost& host, TKlasse& klasse, TSchueler* schueler, QWidget* parent = nullptr);

  void UpdateOK();
  void Ausfuehren();

  QLabel *lblSchueler = nullptr, *lblJahrgang = nullptr;
  QListWidget* lbxSchueler = nullptr;
  QComboBox* cbxJahrgang = nullptr;
  QCheckBox* cbxLoeschen = nullptr;
  QPushButton *btnAlleMarkieren = nullptr, *btnOK = nullptr, *btnAbbrechen = nullptr;

 private:
  TKursplanHost& host_;
  TKlasse& klasse_;
};

class TSchuelerSortierenDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TSchuelerSortierenDialog(QWidget* parent = nullptr);
  void Sortieren(TSchuelerliste& liste) const;

  QComboBox *cbxFelder = nullptr, *cbxRichtung = nullptr;
  QPushButton *btnOK = nullptr, *btnAbbrechen = nullptr;
};

bool ShowMehrfachzuweisung(TKursplanHost& host, QWidget* parent = nullptr);
bool ShowVersetzen(TKursplanHost& host, TKlasse& klasse, TSchueler* schueler, QWidget* parent = nullptr);
bool ShowSchuelerSortieren(TSchuelerliste& liste, QWidget* parent = nullptr);

}  // namespace tessera
