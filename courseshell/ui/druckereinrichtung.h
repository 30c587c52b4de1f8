// The printer set-up of the "Datei" menu: chooses the printer that the print jobs use.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;

namespace tessera {

class TDruckereinrichtungDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TDruckereinrichtungDlg(QWidget* parent = nullptr);

  QComboBox* cbxDrucker = nullptr;
  QLabel* lblKeinDrucker = nullptr;

  // OK: the chosen printer becomes the selected one.
  void accept() override;
};

void ShowDruckereinrichtung(QWidget* parent);

}  // namespace tessera
