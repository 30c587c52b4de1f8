// Filling a key directory from a delimited text file: the file and the separator, remembered
// for the next import.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace tessera {

class TOptLokal;

// The import choices the dialog reads and, on OK, writes.
struct TSchluesselImportWahl {
  std::string& Datei;  // the option Import
  int& Importtyp;
  int& Trennzeichen;
};

class TImportSVDialog : public QDialog {
  Q_OBJECT
 public:
  TImportSVDialog(TSchluesselImportWahl wahl, QWidget* parent = nullptr);

  void UpdateOK();
  void done(int result) override;

  // The open dialog of the browse button; tests answer it here.
  std::function<std::optional<std::string>()> AskFile;

  QLineEdit* edtDatei;
  QPushButton* btnDurchsuchen;
  QButtonGroup* grpTrennzeichen;
  QPushButton *btnOK, *btnAbbrechen;

 private:
  TSchluesselImportWahl wahl_;
};

}  // namespace tessera
