// The question "Archivieren": which substitution records go into the archive, and the
// main window's hooks of the archive, the handheld extract and the foreign plan files.
#pragma once

#include <QDate>
#include <QDialog>
#include <memory>

class QDateEdit;
class QPushButton;

namespace tessera::coverdesk {

class TAppFenster;
class TArchivierenModule;

class TArchivierenDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TArchivierenDialog(QWidget* parent = nullptr);

  QDateEdit* edtDatum = nullptr;
  QPushButton *btnJa = nullptr, *btnNein = nullptr;

  // Puts today into the date edit.
  void FormActivate();
  // An entered date counts only when it lies before today; otherwise the edit goes back.
  void edtDatumValidate();

 private:
  QDate gueltig_;
};

// Shows the dialog; on "Ja" archives the records before its date. True when it archived.
bool ShowArchivierenDialog(TArchivierenModule& modul, QWidget* parent);

// The main window's archive, extract and import hooks, and "Archi&vieren...". The module
// lives as long as the window.
void InstallDateiFunktionen(TAppFenster& fenster);

}  // namespace tessera::coverdesk
