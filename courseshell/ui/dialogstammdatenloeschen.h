// The confirmation before a master-data record is deleted, with the option to delete its
// lessons too; the option's state is remembered between uses.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tessera {

class TkvStorage;

class TStammdatumLoeschenDialog : public QDialog {
  Q_OBJECT
 public:
  // The option shows only for the lists with lessons.
  TStammdatumLoeschenDialog(const std::string& kuerzel, bool mitOption, QWidget* parent = nullptr);

  QLabel* lblFrage;
  QCheckBox* cbxUnterrichtLoeschen;
  QPushButton *btnJa, *btnNein;
};

inline constexpr const char* StammdatumLoeschenFrage =
    "Wollen Sie das Stammdatum mit dem Kürzel \"%s\" wirklich löschen?";

// True for "Ja"; unterrichtLoeschen is the option's state. The settings store (may be null)
// keeps the option under "StammdatenLoeschenDialog".
bool ShowStammdatumLoeschen(const std::string& kuerzel, bool mitOption, bool& unterrichtLoeschen,
                            TkvStorage* storage, QWidget* parent = nullptr);

}  // namespace tessera
