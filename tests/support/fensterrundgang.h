// A walk over the windows and dialogs of a planner's main window: each command triggered with
// its dialogs answered by Cancel; every dialog the command runs (file dialogs aside) and every
// window it opens is shown, made the active window and handed to the visitor first. A child
// window or view that the command puts into the main window is visited as the main window
// with that child active.
#pragma once

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <functional>
#include <set>
#include <string>

#include "courseshell/ui/planerfenster.h"
#include "support/befehlsweep.h"

namespace tessera::rundgang {

using Besucher = std::function<void(const std::string& befehl, QWidget& fenster)>;

// Shows the window and makes it the active one, as the user's click on it would.
inline void Aktiviere(QWidget& w) {
  w.show();
  w.raise();
  w.activateWindow();
  // A window counts as active while its parent is: wait for the window itself.
  (void)QTest::qWaitFor([&w] { return QApplication::activeWindow() == &w; }, 2000);
  sweep::Ereignisse();
}

namespace detail {

inline QWidget* kind(TPlanerFenster& window) {
  if (window.mdiArea && window.mdiArea->activeSubWindow()) return window.mdiArea->activeSubWindow();
  if (!window.formContainer) return nullptr;
  const auto direkte = window.formContainer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* w : direkte)
    if (w->isVisible()) return w;
  return nullptr;
}

}  // namespace detail

// Triggers the command once, if it is enabled. Returns whether it ran.
inline bool Befehl(TPlanerFenster& window, sweep::Antworten& antworten, const std::string& name,
                   const Besucher& besuche) {
  QAction* a = window.Befehl(name);
  if (!a || !a->isEnabled()) return false;
  antworten.modus = sweep::Antworten::Modus::Abbrechen;
  antworten.zuerst = [&](QDialog& d) {
    if (qobject_cast<QFileDialog*>(&d)) return;
    Aktiviere(d);
    besuche(name, d);
  };
  const std::set<QWidget*> vorher = sweep::Antworten::Sichtbar();
  QPointer<QWidget> kindVorher = detail::kind(window);
  a->trigger();
  sweep::Ereignisse();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && !vorher.count(w) && !qobject_cast<QDialog*>(w)) {
      Aktiviere(*w);
      besuche(name, *w);
    }
  antworten.OffeneDialoge(vorher);
  if (QWidget* k = detail::kind(window); k && k != kindVorher.data()) {
    Aktiviere(window);
    besuche(name, window);
  }
  antworten.zuerst = {};
  return true;
}

}  // namespace tessera::rundgang
