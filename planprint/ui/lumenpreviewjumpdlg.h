// The go-to-page dialog of the preview.
#pragma once

#include <QDialog>

class QSpinBox;

namespace tessera {

class TlumenOutput;

class TPreviewJumpDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TPreviewJumpDlg(QWidget* parent = nullptr);
  QSpinBox* edtPage = nullptr;
};

// Shows the dialog with PageIndex + 1; on OK stores the entered number minus one.
bool ExecuteJumpDlg(TlumenOutput& job, int& pageIndex, QWidget* parent = nullptr);

}  // namespace tessera
