// The colour preset: random light colours for every record of the list, or none.
#pragma once

#include <QDialog>

#include <optional>

class QButtonGroup;
class QPushButton;
class QRadioButton;

namespace tessera {

class TFarbenVorbesetzenDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TFarbenVorbesetzenDialog(QWidget* parent = nullptr);

  // The radio group grpWas: 0 random colours, 1 delete.
  QButtonGroup* grpWas;
  QRadioButton *rbZufall, *rbLoeschen;
  QPushButton *btnOK, *btnAbbrechen;
};

// The chosen item; nothing when cancelled.
std::optional<int> ShowFarbenVorbesetzen(QWidget* parent = nullptr);

}  // namespace tessera
