// The closing buttons of the master-data dialogs: a row with the confirming button (the
// default, accepts) and the cancelling one (rejects) on the right.
#pragma once

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace tessera {

QHBoxLayout* KnopfZeile(QDialog& dialog, QPushButton*& ok, QPushButton*& abbrechen,
                        const char* okText = "OK", const char* okName = "btnOK",
                        const char* abbrechenText = "Abbrechen", const char* abbrechenName = "btnAbbrechen");

}  // namespace tessera
