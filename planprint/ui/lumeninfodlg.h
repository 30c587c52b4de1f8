// The print library's about box.
#pragma once

#include <QDialog>

namespace tessera {

class TlumenOutput;

class TInfoDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TInfoDlg(QWidget* parent = nullptr);
};

void ShowInfoDlg(TlumenOutput& job, QWidget* parent = nullptr);

}  // namespace tessera
