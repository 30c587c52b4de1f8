// The selection dialog of the student timetables.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tessera {

class TkvPropSaver;
class TPlanDruckformat;

class TSchuelerplanDruckenDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TSchuelerplanDruckenDlg(QWidget* parent = nullptr);
  ~TSchuelerplanDruckenDlg() override;
  QComboBox* cbxJahrgang;
  QListWidget* lbxSchueler;
  QPushButton* btnAlle;
  QComboBox* cbxDruckformat;
  QPlainTextEdit* edtBemerkung;
  QToolButton* btnFormat;
  QLabel* lblKeinFormat;  // says why nothing can print while there is no format
  QPushButton* btnDrucken;
  QPushButton* btnVorschau;
  TkvPropSaver* PropSaver;
  void Activate();
  void UpdateButtons();
  void Run(bool preview);
  TPlanDruckformat* SelectedFormat() const;

 protected:
  void showEvent(QShowEvent* e) override;
  void done(int result) override;
};

void ShowSchuelerplaeneDrucken();

}  // namespace tessera
