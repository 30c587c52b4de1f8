// The plan properties: file information, title and comment, and the counts of the plan's
// records. Both planners open it.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tessera {

class TPlandatei;

class TEigenschaftenDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TEigenschaftenDialog(TPlandatei& datei, QWidget* parent = nullptr);

  // OK: title, comment and flag into the plan.
  void Uebernehmen();

  QTabWidget* PageControl;
  QWidget *tshAllgemein, *tshDateiInfo, *tshStatistik;
  QLabel *lblName, *lblGroesse, *lblErstellt, *lblGeaendert, *lblDatenGeaendert, *lblVersion, *lblGeaendertVon;
  QLineEdit *edtOrt, *edtTitel;
  QPlainTextEdit* memKommentar;
  QCheckBox* cbxKommentarAnzeigen;
  QPushButton *btnOK, *btnAbbrechen;

 private:
  TPlandatei& datei_;
};

// Shows the dialog on "Datei-Info" when dateiInfo is set, else on "Allgemein"; on OK the plan
// is marked modified and the result is true.
bool ShowEigenschaften(TPlandatei& datei, bool dateiInfo, QWidget* parent = nullptr);

}  // namespace tessera
