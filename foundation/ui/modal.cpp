/*
 * Runs dialogs and waits modally, counts the modal steps and jobs in progress, and raises windows'
 * minimum sizes to suit their titles and layouts. runModal and waitUntilHidden hold a ModalStep
 * for as long as they wait, which is what modalStepActive reports; JobStep does the same for
 * jobActive. Functions installed with setModalRunner take the place of Qt's own loop in both.
 */
#include "foundation/ui/modal.h"

#include <QApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QFontMetrics>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>

#include <algorithm>

namespace tessera {

namespace ui {

namespace {

ModalRunner& runner() {
  static ModalRunner r;
  return r;
}

// Counters, not flags, because steps nest: a dialog opened from a dialog makes 2, and closing the
// inner one leaves 1.
int modalDepth = 0;
int jobDepth = 0;

QPointer<QWidget>& mainWindowRef() {
  static QPointer<QWidget> w;
  return w;
}

}  // namespace

ModalStep::ModalStep() { ++modalDepth; }
ModalStep::~ModalStep() { --modalDepth; }
JobStep::JobStep() { ++jobDepth; }
JobStep::~JobStep() { --jobDepth; }
bool modalStepActive() { return modalDepth > 0; }
bool jobActive() { return jobDepth > 0; }

// Hands back the former runner so that the caller can put it back later.
ModalRunner setModalRunner(ModalRunner next) {
  ModalRunner old = runner();
  runner() = std::move(next);
  return old;
}

void fitCaption(QWidget& window) {
  // A window manager's buttons, icon and padding take about this much of the title bar.
  constexpr int titleBarRoom = 110;
  QFont bold = QApplication::font();
  bold.setBold(true);
  if (window.windowTitle().isEmpty() || (window.windowFlags() & Qt::FramelessWindowHint)) return;
  int needed = QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + titleBarRoom;
  if (QScreen* screen = window.screen()) needed = std::min(needed, screen->availableGeometry().width());
  // A window fixed narrower than its title keeps its width.
  if (window.minimumWidth() < needed && (window.maximumWidth() >= needed))
    window.setMinimumWidth(needed);
}

void fitMinimum(QWidget& window) {
  QLayout* layout = window.layout();
  if (!layout) return;
  // A tab bar shows all its tabs rather than hiding some behind its arrows; a main window's
  // views keep their arrows, or their many pages would widen the whole program.
  if (!qobject_cast<QMainWindow*>(&window))
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
      const QTabWidget::TabPosition lage = tabs->tabPosition();
      if (tabs->isHidden() || lage == QTabWidget::West || lage == QTabWidget::East) continue;
      // Set, the minimum stands for the pages' too.
      const int breite = std::max(tabs->minimumSizeHint().width(),
                                  tabs->tabBar()->sizeHint().width() +
                                      2 * tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs));
      if (tabs->minimumWidth() < breite) tabs->setMinimumWidth(breite);
    }
  // Lets the layout take in the tab widths set above before its minimum is read.
  layout->activate();
  const QSize vorher = window.minimumSize();
  QSize least = layout->totalMinimumSize();
  const int breite = std::max(vorher.width(), least.width());
  // With wrapped text the height depends on the width, so it is asked for the least width the
  // window will have.
  if (layout->hasHeightForWidth()) least.setHeight(std::max(least.height(), layout->totalHeightForWidth(breite)));
  QSize noetig = vorher.expandedTo(least).boundedTo(window.maximumSize());
  // The screen limit comes last and so caps even a minimum that was set before.
  if (QScreen* screen = window.screen()) noetig = noetig.boundedTo(screen->availableGeometry().size());
  if (noetig != vorher) window.setMinimumSize(noetig);
}

int runModal(QDialog& dialog) {
  ModalStep step;
  fitCaption(dialog);
  if (runner().exec) return runner().exec(dialog);
  return dialog.exec();
}

void waitUntilHidden(QWidget& window) {
  ModalStep step;
  QPointer<QWidget> guard(&window);
  // guard turns null if the window is deleted while events run, which ends the loop.
  while (guard && guard->isVisible()) {
    if (runner().waitStep)
      runner().waitStep(*guard);
    else
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

void pumpEvents() { QCoreApplication::processEvents(); }

void setMainWindow(QWidget* window) { mainWindowRef() = window; }

QWidget* mainWindow() {
  // The reference is null when no window was set or the one set has been deleted.
  if (mainWindowRef()) return mainWindowRef();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w)) return w;
  return nullptr;
}

}  // namespace ui

}  // namespace tessera
