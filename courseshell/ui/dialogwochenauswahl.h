// TWochenAuswahlDialog: the week whose supervision plan the area-plan window copies into the
// shown week.
#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QListWidget;
class QPushButton;

namespace tessera {

class TEigenschaft;

inline constexpr int HilfeWochenAuswahl = 88731;

class TWochenAuswahlDialog : public QDialog {
  Q_OBJECT
 public:
  TWochenAuswahlDialog(const TEigenschaft& e, const QString& text, QWidget* parent = nullptr);

  QLabel* lblText;
  QListWidget* lbxWochen;
  QPushButton *btnOK, *btnAbbrechen;
};

// The chosen week index (0 to 56) on OK.
std::optional<int> ShowWochenAuswahl(const TEigenschaft& e, const QString& text, QWidget* parent = nullptr);

}  // namespace tessera
