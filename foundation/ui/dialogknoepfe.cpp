/*
 * Builds the standard parts of a dialog: named buttons, a confirm and cancel row wired to accept
 * and reject, a list that governs its OK button, shortcut commands and remembered settings. The
 * dialog or owner widget passed in becomes the parent of the buttons and commands and frees them.
 * KnopfZeile hands both buttons back by reference, so its OK button can go straight on to
 * ListenAuswahl.
 */
#include "foundation/ui/dialogknoepfe.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

#include "foundation/ui/kvpropsaver.h"

namespace tessera {

QPushButton* Knopf(QWidget* parent, const char* text, const char* name) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  return b;
}

QHBoxLayout* KnopfZeile(QDialog& dialog, QPushButton*& ok, QPushButton*& abbrechen, const char* okText,
                        const char* okName, const char* abbrechenText, const char* abbrechenName) {
  auto* row = new QHBoxLayout;
  ok = new QPushButton(okText, &dialog);
  ok->setObjectName(okName);
  ok->setDefault(true);
  abbrechen = new QPushButton(abbrechenText, &dialog);
  abbrechen->setObjectName(abbrechenName);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(abbrechen);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QObject::connect(abbrechen, &QPushButton::clicked, &dialog, &QDialog::reject);
  return row;
}

void ListenAuswahl(QDialog& dialog, QListWidget& list, QPushButton& ok) {
  auto update = [&list, &ok] {
    // An item can be current without being selected, for instance after a Ctrl+click has
    // deselected it, so both are tested.
    QListWidgetItem* item = list.currentItem();
    ok.setEnabled(item && item->isSelected());
  };
  QObject::connect(&list, &QListWidget::itemSelectionChanged, &dialog, update);
  QObject::connect(&list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  // No signal has fired yet, so OK gets its first state here.
  update();
}

QAction* FensterBefehl(QWidget* owner, const QString& caption, const QKeySequence& key) {
  auto* a = new QAction(caption, owner);
  a->setShortcut(key);
  // This context looks for the focus in the widget that holds the action, hence the addAction
  // below; being a child of owner is not enough.
  a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  owner->addAction(a);
  return a;
}

QStringList FensterEinstellungen() {
  return {"Width,\"\",\"Weite\",", "Height,\"\",\"Höhe\",", "Left,\"\",\"Links\",",
          "Top,\"\",\"Oben\",", "WindowState,\"\",\"State\","};
}

TkvPropSaver* DialogEinstellungen(QDialog& dialog, TkvStorage* storage, const char* section,
                                  const QStringList& properties, bool placement) {
  if (!storage) return nullptr;
  // Storage, section, options and property list are filled in before LoadProperties, which has
  // only these to go by.
  auto* saver = new TkvPropSaver(&dialog);
  saver->Storage = storage;
  saver->RootSection = section;
  saver->Options = placement ? poStoreFormPlacement : 0;
  saver->Properties = properties;
  saver->LoadProperties();
  return saver;
}

}  // namespace tessera
