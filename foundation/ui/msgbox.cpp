/*
 * Builds Qt message boxes from a MessageBoxSpec and maps the program's button identifiers to Qt's
 * and back. The spec is filled by TMessageBox from its fields, by ShowErrorBox and ShowMessageBox
 * from their arguments, or by specOf from a service request. showMessageBox builds the box, runs
 * it through runModal, so that a replaced runner covers message boxes too, and returns the
 * identifier of the clicked button.
 */
#include "foundation/ui/msgbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <vector>

#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"

namespace tessera {

namespace ui {

namespace {

// An identifier outside the list becomes Ok, so the box still gets a button for it.
QMessageBox::StandardButton standardButton(int id) {
  switch (id) {
    case idOK: return QMessageBox::Ok;
    case idCancel: return QMessageBox::Cancel;
    case idAbort: return QMessageBox::Abort;
    case idRetry: return QMessageBox::Retry;
    case idIgnore: return QMessageBox::Ignore;
    case idYes: return QMessageBox::Yes;
    case idNo: return QMessageBox::No;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(TMessageBoxIcon icon) {
  switch (icon) {
    case mbiQuestion: return QMessageBox::Question;
    case mbiExclamation: return QMessageBox::Warning;
    case mbiInformation: return QMessageBox::Information;
    case mbiError: return QMessageBox::Critical;
  }
  return QMessageBox::Critical;
}

}  // namespace

// The caller owns the box; the help button and the shortcut belong to the box and go with it.
std::unique_ptr<QMessageBox> buildMessageBox(const MessageBoxSpec& spec) {
  auto box = std::make_unique<QMessageBox>(spec.parent);
  box->setWindowTitle(spec.caption);
  box->setText(spec.text);
  box->setIcon(iconOf(spec.icon));
  std::vector<QMessageBox::StandardButton> buttons;
  for (int id : tessera::ButtonsOf(spec.buttons)) buttons.push_back(standardButton(id));
  for (auto b : buttons) box->addButton(b);
  // defaultButton counts from 1 in the order of ButtonsOf: 3 gives index 2. If the set has only
  // two buttons, index 2 is out of range and the first button becomes the default. The set must
  // hold at least one button, as index 0 is the fallback.
  const size_t index = spec.defaultButton >= 2 && spec.defaultButton <= 4
                           ? static_cast<size_t>(spec.defaultButton - 1) : 0;
  box->setDefaultButton(buttons[index < buttons.size() ? index : 0]);
  if (spec.helpButton) {
    QAbstractButton* help = box->addButton(QMessageBox::Help);
    // The help button opens the help and leaves the question open.
    QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
    const int context = spec.helpContext;
    // Connect only after the disconnect above, which would drop this handler too. The context
    // number is copied into the lambda, because the spec may be gone by the time the button is
    // pressed.
    QObject::connect(help, &QAbstractButton::clicked, [context] { showHelpContext(context); });
    auto* f1 = new QShortcut(QKeySequence::HelpContents, box.get());
    QObject::connect(f1, &QShortcut::activated, [context] { showHelpContext(context); });
  }
  return box;
}

// The default branch covers Cancel itself, Help and NoButton, so a box left without a pressed
// button counts as cancelled.
int buttonId(int standardButton) {
  switch (standardButton) {
    case QMessageBox::Ok: return idOK;
    case QMessageBox::Abort: return idAbort;
    case QMessageBox::Retry: return idRetry;
    case QMessageBox::Ignore: return idIgnore;
    case QMessageBox::Yes: return idYes;
    case QMessageBox::No: return idNo;
    default: return idCancel;
  }
}

MessageBoxSpec specOf(const tessera::MessageBoxRequest& request, QWidget* parent) {
  MessageBoxSpec spec;
  spec.caption = QString::fromStdString(request.caption);
  spec.text = QString::fromStdString(request.text);
  spec.buttons = request.buttons;
  spec.icon = request.icon;
  spec.defaultButton = request.defaultButton;
  // Only the help option is read here; a beep or foreground request in the options has no effect
  // on the spec.
  spec.helpButton = request.options & mboSupportHelp;
  spec.helpContext = request.helpContext;
  spec.parent = parent;
  return spec;
}

int showMessageBox(const MessageBoxSpec& spec) {
  auto box = buildMessageBox(spec);
  runModal(*box);
  // The pressed button is asked from the box, not taken from the result of runModal. It is null
  // when nothing was clicked, for example under a runner that just returns, and the answer is then
  // idCancel.
  QAbstractButton* clicked = box->clickedButton();
  return buttonId(clicked ? box->standardButton(clicked) : QMessageBox::NoButton);
}

}  // namespace ui

using tessera::ui::MessageBoxSpec;

namespace {

// The cast gives null for a missing owner and for one that is not a widget; both fall back to the
// main window.
QWidget* ownerWindow(QObject* owner, bool alwaysApp) {
  if (!alwaysApp)
    if (auto* w = qobject_cast<QWidget*>(owner)) return w->window();
  return tessera::ui::mainWindow();
}

QString joinLines(const QStringList& lines) {
  QString text;
  for (const QString& line : lines) text += line + QStringLiteral("\r\n");
  return text;
}

}  // namespace

TMessageBox::TMessageBox(QObject* owner) : QObject(owner) {}

QString TMessageBox::Text() const { return joinLines(MsgText); }

// Reverses Text(): "a\r\nb\r\n" becomes the entries a and b. Only one closing break is dropped, so
// further empty lines at the end survive, and an empty text clears the list instead of leaving one
// empty entry.
void TMessageBox::SetText(const QString& text) {
  QString t = text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (t.endsWith('\n')) t.chop(1);
  MsgText = t.isEmpty() ? QStringList() : t.split('\n');
}

int TMessageBox::Execute() { return ShowText(Text()); }

int TMessageBox::ShowText(const QString& text) {
  MessageBoxSpec spec;
  spec.caption = Caption;
  // The template's lines end in CR LF; the last break would show as an empty line.
  spec.text = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (spec.text.endsWith('\n')) spec.text.chop(1);
  spec.buttons = Buttons;
  spec.icon = Icon;
  spec.defaultButton = DefaultButton;
  spec.helpButton = Options & mboSupportHelp;
  spec.helpContext = HelpContext;
  spec.parent = ownerWindow(parent(), Options & mboAlwaysAppHandle);
  if (Options & mboBeep) QApplication::beep();
  // The owner comes to the front before the box opens over it; there may be no window at all.
  if ((Options & mboSetForeground) && spec.parent) spec.parent->activateWindow();
  return tessera::ui::showMessageBox(spec);
}

// Buttons and icon stay at the spec's defaults, a single OK and the error icon.
void ShowErrorBox(const QString& text) {
  MessageBoxSpec spec;
  // Without a caption of its own the box carries the system's word for it.
  spec.caption = QStringLiteral("Fehler");
  spec.text = text;
  spec.parent = tessera::ui::mainWindow();
  tessera::ui::showMessageBox(spec);
}

int ShowMessageBox(const QString& caption, const QString& text, int kind) {
  MessageBoxSpec spec;
  spec.caption = caption;
  spec.text = text;
  spec.icon = mbiQuestion;
  // Any kind other than 1 asks Yes/No.
  spec.buttons = kind == 1 ? mbbYesNoCancel : mbbYesNo;
  spec.parent = tessera::ui::mainWindow();
  return tessera::ui::showMessageBox(spec);
}

}  // namespace tessera
