// The closing buttons of the master-data dialogs: a row with the confirming button (the
// default, accepts) and the cancelling one (rejects) on the right.
#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace tessera {

// A button known to the tests by its object name.
QPushButton* Knopf(QWidget* parent, const char* text, const char* name);

QHBoxLayout* KnopfZeile(QDialog& dialog, QPushButton*& ok, QPushButton*& abbrechen,
                        const char* okText = "OK", const char* okName = "btnOK",
                        const char* abbrechenText = "Abbrechen", const char* abbrechenName = "btnAbbrechen");

}  // namespace tessera
