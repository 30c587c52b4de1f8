// The password dialogs of both planners: the write-password prompt after a load and the
// password command's dialog, each over its rules in courseshell/kennwortformen.h.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tessera {

class TKennwortEingabe;
class TKennwortVergabe;
class TPlanSitzung;

class TPassword2Dlg : public QDialog {
  Q_OBJECT
 public:
  TPassword2Dlg(TKennwortEingabe& form, QWidget* parent = nullptr);

  QLabel* lblText = nullptr;
  QLineEdit* edtPassword = nullptr;
  QPushButton *btnOK = nullptr, *btnCancel = nullptr, *btnSchreibschutz = nullptr;

  void btnOKClick();
  void btnSchreibschutzClick();
  // Cancel, Escape or closing the window.
  void reject() override;

 private:
  TKennwortEingabe& form_;
};

class TNewPasswordDlg : public QDialog {
  Q_OBJECT
 public:
  TNewPasswordDlg(TKennwortVergabe& form, QWidget* parent = nullptr);

  QLineEdit *edtPassword1 = nullptr, *edtPassword1B = nullptr, *edtPassword2 = nullptr,
            *edtPassword2B = nullptr;
  QPushButton *btnOK = nullptr, *btnCancel = nullptr;

  void btnOKClick();

 private:
  TKennwortVergabe& form_;
};

// The write-password prompt, modal; returns when it closed.
void ShowKennwortEingabe(TKennwortEingabe& form, QWidget* parent);
// The password command: the current password, then the dialog; true when the passwords
// changed.
bool ShowKennwortVergeben(TPlanSitzung& sitzung, QWidget* parent);

}  // namespace tessera
