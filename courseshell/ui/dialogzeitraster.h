// Replacing the plan's time grid by one of the presets.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace tessera {

class TEigenschaft;

class TZeitrasterDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TZeitrasterDialog(QWidget* parent = nullptr);

  QListWidget* lstVorgaben;
  QPushButton *btnOK, *btnAbbrechen;
};

// True on OK, after the chosen preset was applied.
bool ShowZeitraster(TEigenschaft& e, QWidget* parent = nullptr);

}  // namespace tessera
