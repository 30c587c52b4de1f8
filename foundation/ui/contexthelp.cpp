/*
 * Finds the help context of a control and opens the help page at its anchor. Contexts are dynamic
 * properties of the widgets; helpContextOf climbs within one window, and helpContextForF1 goes on
 * through the windows it was opened from. Three ways lead to showHelpContext: the F1 shortcut of a
 * dialog, the application-wide key filter of TF1Help and a click in the mode of TContextHelp. The
 * help file and the opener are shared by the whole program.
 */
#include "foundation/ui/contexthelp.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QWidget>

#include "foundation/core/userservices.h"

namespace tessera {

namespace ui {

namespace {

const char* const kHelpContextProperty = "tesseraHelpContext";

// A static inside a function is built at its first use, so the order in which other statics are
// set up does not matter.
QString& helpFileRef() {
  static QString path;
  return path;
}

std::function<void(const QUrl&)>& openerRef() {
  static std::function<void(const QUrl&)> opener;
  return opener;
}

// A dialog is a child object too, but its geometry is in screen coordinates and must not be
// compared with a point of the parent.
bool usable(const QWidget* w) { return w->isVisible() && w->isEnabled() && !w->isWindow(); }

// Goes through the children from last to first, because later siblings lie on top. The point moves
// into the child's coordinates on the way down: (50, 40) in a child at (30, 10) becomes (20, 30).
QWidget* deepestAt(QWidget* parent, const QPoint& pos) {
  const QObjectList& kids = parent->children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    auto* child = qobject_cast<QWidget*>(*it);
    if (!child || !usable(child) || !child->geometry().contains(pos)) continue;
    const QPoint inner = pos - child->pos();
    if (QWidget* deeper = deepestAt(child, inner)) return deeper;
    return child;
  }
  return nullptr;
}

}  // namespace

void setHelpFile(const QString& path) { helpFileRef() = path; }

QString helpFile() {
  if (!helpFileRef().isEmpty()) return helpFileRef();
  return QCoreApplication::applicationDirPath() + "/help/" +
         QCoreApplication::applicationName() + ".html";
}

QUrl helpUrl(int context) {
  QUrl url = QUrl::fromLocalFile(QFileInfo(helpFile()).absoluteFilePath());
  if (context != 0) url.setFragment(QStringLiteral("ctx%1").arg(context));
  return url;
}

void showHelpContext(int context) {
  const QUrl url = helpUrl(context);
  // An installed opener gets the URL before the file is looked for, so it works without a help
  // page.
  if (openerRef()) {
    openerRef()(url);
    return;
  }
  MessageBoxRequest box;
  box.caption = "Hilfe";
  box.icon = mbiError;
  box.buttons = mbbOK;
  if (!QFileInfo::exists(helpFile())) {
    ShowMessageFmt(box, "Die Hilfedatei \"%s\" wurde nicht gefunden.", helpFile().toStdString());
    return;
  }
  if (!Services().OpenDocument(url.toString().toStdString()))
    ShowMessageFmt(box, "Die Hilfedatei \"%s\" konnte nicht geöffnet werden: Es ist kein "
                        "Programm eingerichtet, das HTML-Seiten anzeigt.",
                   helpFile().toStdString());
}

// Returns the former opener so that the caller can put it back; an empty function restores the
// normal way.
std::function<void(const QUrl&)> setHelpOpener(std::function<void(const QUrl&)> opener) {
  auto old = std::move(openerRef());
  openerRef() = std::move(opener);
  return old;
}

void setHelpContext(QWidget* widget, int context) {
  widget->setProperty(kHelpContextProperty, context);
}

void setDialogHelp(QWidget* dialog, int context) {
  setHelpContext(dialog, context);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
  // The dialog is also the context object, so the connection ends with it and the captured pointer
  // is not used afterwards.
  QObject::connect(f1, &QShortcut::activated, dialog, [dialog] {
    QWidget* focus = dialog->focusWidget();
    showHelpContext(helpContextForF1(focus ? focus : dialog));
  });
}

int helpContextOf(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    // A missing property reads as 0, so 0 means "no context here" and the search climbs on.
    const int context = w->property(kHelpContextProperty).toInt();
    if (context != 0) return context;
    if (w->isWindow()) break;
  }
  return 0;
}

int helpContextForF1(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->window()->parentWidget())
    if (const int context = helpContextOf(w); context != 0) return context;
  return 0;
}

QWidget* findControlAt(QWidget* window, const QPoint& pos) { return deepestAt(window, pos); }

}  // namespace ui

TF1Help::TF1Help() { qApp->installEventFilter(this); }

TF1Help::~TF1Help() { qApp->removeEventFilter(this); }

bool TF1Help::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
  // A shortcut of the window (a main window's own F1) has taken the key before it gets here.
  auto* target = static_cast<QWidget*>(watched);
  QWidget* focus = QApplication::focusWidget();
  // The focus counts when it lies in the window that got the key; otherwise the receiver of the
  // key stands in for it.
  if (!focus || focus->window() != target->window()) focus = target;
  ui::showHelpContext(ui::helpContextForF1(focus));
  return true;
}

TContextHelp::TContextHelp(QWidget* owner) : QObject(owner), owner_(owner) {}

TContextHelp::~TContextHelp() {
  // Override cursors form a stack, so one still set here would stay on the whole program.
  if (active_) {
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
  }
}

void TContextHelp::SetActive(bool value) {
  // Setting the same value again must do nothing, since each override cursor needs exactly one
  // restore.
  if (value == active_ || !owner_) return;
  active_ = value;
  if (value) {
    if (OnActivate) OnActivate();
    qApp->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
  } else {
    QApplication::restoreOverrideCursor();
    qApp->removeEventFilter(this);
    if (OnDeactivate) OnDeactivate();
  }
}

bool TContextHelp::eventFilter(QObject* watched, QEvent* event) {
  auto* target = qobject_cast<QWidget*>(watched);
  if (!active_ || !target || target->window() != owner_->window()) return false;
  if (event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) {
      SetActive(false);
      return false;
    }
    QWidget* window = owner_->window();
    const QPoint pos = window->mapFromGlobal(mouse->globalPosition().toPoint());
    // The event may have gone to a nested widget, so the control is looked up from the window. The
    // mode ends before the help opens, which keeps a message box clear of the filter and the help
    // cursor.
    QWidget* control = tessera::ui::findControlAt(window, pos);
    SetActive(false);
    if (control) tessera::ui::showHelpContext(tessera::ui::helpContextOf(control));
    // The click asked for help; the control it hit must not act on it.
    return true;
  }
  // Only a key sent to the window itself ends the mode; one typed into a focused control
  // belongs to that control.
  if (event->type() == QEvent::KeyPress && target == owner_->window()) SetActive(false);
  return false;
}

}  // namespace tessera
