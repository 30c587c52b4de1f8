// The closing buttons of the master-data dialogs: a row with the confirming button (the
// default, accepts) and the cancelling one (rejects) on the right.
#pragma once

#include <QStringList>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace tessera {

class TkvPropSaver;
class TkvStorage;

// A button known to the tests by its object name.
QPushButton* Knopf(QWidget* parent, const char* text, const char* name);

QHBoxLayout* KnopfZeile(QDialog& dialog, QPushButton*& ok, QPushButton*& abbrechen,
                        const char* okText = "OK", const char* okName = "btnOK",
                        const char* abbrechenText = "Abbrechen", const char* abbrechenName = "btnAbbrechen");

// The dialog's remembered settings (and its placement) in a section of the settings store,
// loaded at once; the caller saves them after the dialog closed. Null without a store.
TkvPropSaver* DialogEinstellungen(QDialog& dialog, TkvStorage* storage, const char* section,
                                  const QStringList& properties, bool placement = false);

}  // namespace tessera
