// Sorting a master-data list: by short name, name, ID and, where the list has them, by
// department and period, up or down.
#pragma once

#include <QDialog>

#include "model/stammdatenfelder.h"

class QComboBox;
class QPushButton;

namespace tessera {

class TStammdaten;

class TStammdatenSortierenDialog : public QDialog {
  Q_OBJECT
 public:
  TStammdatenSortierenDialog(TStammdatenArt art, QWidget* parent = nullptr);

  QComboBox *cbxFelder, *cbxRichtung;
  QPushButton *btnOK, *btnAbbrechen;
};

// True on OK; the list has then been sorted in place.
bool ShowStammdatenSortieren(TStammdaten& list, TStammdatenArt art, QWidget* parent = nullptr);

}  // namespace tessera
