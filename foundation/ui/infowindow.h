// The about box of the three programs: a picture, the programs' version and the program's
// part name. "OK", Esc or a click on the picture closes it.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace tessera {

// The about box's section on each program's help page.
inline constexpr int HilfeProgramminfo = 28440;

class TInfoWindow : public QDialog {
  Q_OBJECT
 public:
  // partName: "Kursplan", "Vertretungsplan" or "Jahressummen".
  TInfoWindow(QWidget* parent, const QString& partName);

  QPushButton* btnOK;

  QString VersionText() const;
  // "Version " and the project's version.
  void UpdateVersion();

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QLabel* image_;
  QLabel* lblVersion_;
};

// Shows the about box modally over the window and frees it.
void ShowInfoWindow(QWidget* parent, const QString& partName);

}  // namespace tessera
