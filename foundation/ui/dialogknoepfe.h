// The closing buttons of the dialogs: a row with the confirming button (the default, accepts)
// and the cancelling one (rejects) on the right; and a choice list whose OK needs a selection.
#pragma once

#include <QStringList>

class QAction;
class QDialog;
class QHBoxLayout;
class QKeySequence;
class QString;
class QListWidget;
class QPushButton;
class QWidget;

namespace tessera {

// A button known to the tests by its object name.
QPushButton* Knopf(QWidget* parent, const char* text, const char* name);

QHBoxLayout* KnopfZeile(QDialog& dialog, QPushButton*& ok, QPushButton*& abbrechen,
                        const char* okText = "OK", const char* okName = "btnOK",
                        const char* abbrechenText = "Abbrechen", const char* abbrechenName = "btnAbbrechen");

// A command of the window with its key, which works while the focus is inside the window.
QAction* FensterBefehl(QWidget* owner, const QString& caption, const QKeySequence& key);

// OK is enabled only while an item of the list is selected; a double-click confirms.
void ListenAuswahl(QDialog& dialog, QListWidget& list, QPushButton& ok);

class TkvPropSaver;
class TkvStorage;

// The entries of a window's size, place and state: width as "Weite", height as "Höhe", left
// as "Links", top as "Oben" and the window state as "State".
QStringList FensterEinstellungen();

// The dialog's remembered settings (and its placement) in a section of the settings store,
// loaded at once; the caller saves them after the dialog closed. Null without a store.
TkvPropSaver* DialogEinstellungen(QDialog& dialog, TkvStorage* storage, const char* section,
                                  const QStringList& properties, bool placement = false);

}  // namespace tessera
