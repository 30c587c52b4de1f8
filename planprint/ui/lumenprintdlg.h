// The print dialog: printer and paper source, page range, copies and collation of a job.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tessera {

class TlumenOutput;

class TPrintDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TPrintDlg(TlumenOutput& job, QWidget* parent = nullptr);

  QComboBox* cbxPrinter = nullptr;
  QComboBox* cbxBin = nullptr;
  QRadioButton* rbtAll = nullptr;
  QRadioButton* rbtRange = nullptr;
  QLineEdit* edtFrom = nullptr;
  QLineEdit* edtTo = nullptr;
  QSpinBox* edtCopies = nullptr;
  QCheckBox* cbxCollate = nullptr;
  QLabel* imgCollate = nullptr;
  QPushButton* btnOK = nullptr;

  void accept() override;

 private:
  void fillPrinters();
  void refreshPrinter();
  void updateControls();

  TlumenOutput& job_;
};

// Shows the dialog modally; true on OK, when it has written its choices into the job.
bool ExecutePrintDlg(TlumenOutput& job, QWidget* parent = nullptr);

}  // namespace tessera
