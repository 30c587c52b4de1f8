// Clearing the school-administration IDs of classes, teachers, subjects, hour tables and
// students.
#pragma once

#include <QDialog>

#include "courseshell/idloeschen.h"

class QCheckBox;
class QPushButton;

namespace tessera {

class TIDLoeschenDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TIDLoeschenDialog(QWidget* parent = nullptr);

  TIDLoeschenWahl Wahl() const;

  QCheckBox *cbxKlassen, *cbxLehrer, *cbxFaecher, *cbxStundentafeln, *cbxSchueler;
  QPushButton *btnOK, *btnAbbrechen;
};

namespace coursedesk {
class TAppFenster;
// True when closed with OK, after the chosen IDs were cleared and the views told.
bool ShowIDLoeschen(TAppFenster& app);
}  // namespace coursedesk

}  // namespace tessera
