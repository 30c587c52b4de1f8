// Message boxes of the windows: a template with format placeholders, caption, buttons, icon,
// default button and help context, shown as a German message box.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "foundation/basalt/basaltmsgbox.h"
#include "foundation/core/userservices.h"

class QMessageBox;
class QWidget;

namespace tessera {

// The button sets, icons, options and results are the user services' own.
using tessera::TMessageBoxBtns;
using tessera::TMessageBoxIcon;
using tessera::TMessageBoxOptions;
using tessera::TBasaltMsgBoxResult;
using enum tessera::TMessageBoxBtns;
using enum tessera::TMessageBoxIcon;
using enum tessera::TMessageBoxOption;
using enum tessera::TModalResult;
using enum tessera::TBasaltMsgBoxResult;

namespace ui {

// Everything a message box shows.
struct MessageBoxSpec {
  QString caption;
  QString text;
  TMessageBoxBtns buttons = mbbOK;
  TMessageBoxIcon icon = mbiError;
  int defaultButton = 1;  // 1..4; any other value is the first button
  bool helpButton = false;
  int helpContext = 0;
  QWidget* parent = nullptr;
};

// Builds the box without showing it.
std::unique_ptr<QMessageBox> buildMessageBox(const MessageBoxSpec& spec);
// A request of the user services as a box under the given window.
MessageBoxSpec specOf(const tessera::MessageBoxRequest& request, QWidget* parent);
// The identifier (idOK ... idNo) of a standard button of the box; IDCANCEL for anything else.
int buttonId(int standardButton);
// Shows the box as a modal step and returns the identifier of the pressed button.
int showMessageBox(const MessageBoxSpec& spec);

}  // namespace ui

// A message the window can show: the template lives in MsgText, one line per entry.
class TMessageBox : public QObject {
  Q_OBJECT
 public:
  explicit TMessageBox(QObject* owner = nullptr);

  TMessageBoxBtns Buttons = mbbOK;
  QString Caption = QStringLiteral("Fehler");
  int DefaultButton = 1;
  int HelpContext = 0;
  TMessageBoxIcon Icon = mbiError;
  QStringList MsgText;
  TMessageBoxOptions Options = 0;

  // The lines of MsgText, each followed by CR LF.
  QString Text() const;
  void SetText(const QString& text);

  int Execute();
  template <typename... Args>
  int ExecuteFmt(const Args&... args) {
    return ShowText(QString::fromStdString(
        tessera::FormatTemplate(Text().toStdString(), args...)));
  }
  int ShowText(const QString& text);
};

// The base library's message box is the plain one (foundation/basalt/basaltmsgbox.h); the Qt
// user services show it.

// Application message box with the error icon and no caption.
void ShowErrorBox(const QString& text);
// Kind 0 asks Yes/No, 1 Yes/No/Cancel; returns the identifier of the pressed button.
int ShowMessageBox(const QString& caption, const QString& text, int kind);

}  // namespace tessera
