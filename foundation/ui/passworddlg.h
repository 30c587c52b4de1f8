// The prompt for the password of a protected plan file.
#pragma once

#include <QDialog>
#include <string>

#include "foundation/core/errors.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tessera {

class ENoPassword : public Exception {
 public:
  ENoPassword() : Exception("No password input!") {}
};

class TPasswordDlg : public QDialog {
  Q_OBJECT
 public:
  static constexpr int MaxPasswordLength = 40;

  // Names the file the password is for, when given.
  explicit TPasswordDlg(QWidget* parent = nullptr, const std::string& datei = {});

  QLabel* lblText;
  QLineEdit* edtPassword;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 private:
  void edtPasswordChange();
};

// Asks for the password of the file; ENoPassword when the prompt was not closed with OK.
std::string AskPassword(const std::string& datei = {});

}  // namespace tessera
