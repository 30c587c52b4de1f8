// The popup menu of a course-planner view, built from a table of its commands.
#pragma once

#include <QAbstractScrollArea>
#include <QAction>
#include <QMenu>

#include <initializer_list>
#include <map>
#include <string>

namespace tessera {

// "-" makes a separator; an item without operation stays disabled.
template <class View>
struct TPopupEintrag {
  const char* name;
  const char* text;
  const char* keys;
  void (View::*run)();
};

template <class View>
QMenu* BuildViewPopup(View& view, std::initializer_list<TPopupEintrag<View>> items,
                      std::map<std::string, QAction*>& actions) {
  auto* menu = new QMenu(&view);
  menu->setObjectName("PopupMenu");
  for (const auto& item : items) {
    if (std::string(item.name) == "-") {
      menu->addSeparator();
      continue;
    }
    QAction* a = menu->addAction(QString::fromUtf8(item.text));
    a->setObjectName(QString("pop") + item.name);
    // Shown in the popup only: the main window's edit menu owns the keys.
    if (*item.keys) a->setShortcut(QKeySequence(QString(item.keys)));
    if (auto run = item.run)
      QObject::connect(a, &QAction::triggered, &view, [&view, run] { (view.*run)(); });
    else
      a->setEnabled(false);
    actions[item.name] = a;
  }
  return menu;
}

// Opens the menu where the grid is right-clicked.
inline void AttachViewPopup(QAbstractScrollArea& grid, QMenu& menu) {
  grid.setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(&grid, &QWidget::customContextMenuRequested, &menu,
                   [&grid, &menu](const QPoint& pos) { menu.popup(grid.viewport()->mapToGlobal(pos)); });
}

}  // namespace tessera
