#include "foundation/ui/modal.h"

#include <QApplication>
#include <QFontMetrics>
#include <QDialog>
#include <QMainWindow>
#include <QPointer>

namespace tessera {

namespace ui {

namespace {

ModalRunner& runner() {
  static ModalRunner r;
  return r;
}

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
  const int needed = QFontMetrics(bold).horizontalAdvance(window.windowTitle()) + titleBarRoom;
  if (window.minimumWidth() < needed && (window.maximumWidth() >= needed))
    window.setMinimumWidth(needed);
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
  if (mainWindowRef()) return mainWindowRef();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(w)) return w;
  return nullptr;
}

}  // namespace ui

}  // namespace tessera
