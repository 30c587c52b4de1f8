// Message boxes of the windows: a template with format placeholders, caption, buttons, icon,
// default button and help context, shown as a German message box.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include <fmt/printf.h>

#include "foundation/errors.h"

class QMessageBox;
class QWidget;

enum TMessageBoxBtns { mbbOK, mbbOKCancel, mbbYesNo, mbbYesNoCancel, mbbRetryCancel,
                       mbbAbortRetryIgnore };
enum TMessageBoxIcon { mbiQuestion, mbiExclamation, mbiInformation, mbiError };
enum TMessageBoxOption { mboSetForeground = 1, mboSupportHelp = 2, mboBeep = 4,
                         mboAlwaysAppHandle = 8 };
using TMessageBoxOptions = int;

// Identifiers of the pressed button.
enum { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

namespace tessera::ui {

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
// The identifier (IDOK ... IDNO) of a standard button of the box; IDCANCEL for anything else.
int buttonId(int standardButton);
// Shows the box as a modal step and returns the identifier of the pressed button.
int showMessageBox(const MessageBoxSpec& spec);

// Formats a template printf-style; a placeholder that does not fit raises EConvertError.
template <typename... Args>
std::string formatTemplate(const std::string& pattern, const Args&... args) {
  try {
    return fmt::sprintf(pattern, args...);
  } catch (const fmt::format_error&) {
    throw EConvertError(fmt::format("Format '{}' ungültig oder nicht kompatibel mit Argument",
                                    pattern));
  }
}

}  // namespace tessera::ui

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
        tessera::ui::formatTemplate(Text().toStdString(), args...)));
  }
  int ShowText(const QString& text);
};

// The base library's message box; its result is one of TBasaltMsgBoxResult.
enum TBasaltMsgBoxResult { mbrOK, mbrCancel, mbrYes, mbrNo, mbrRetry, mbrAbort, mbrIgnore };

class TBasaltMsgBox : public QObject {
  Q_OBJECT
 public:
  explicit TBasaltMsgBox(QObject* owner = nullptr);

  TMessageBoxBtns Buttons = mbbOK;
  QString Caption = QStringLiteral("Fehler");
  int DefaultButton = 1;
  bool HelpButton = false;
  int HelpContext = 0;
  TMessageBoxIcon Icon = mbiError;
  QStringList MsgText;

  TBasaltMsgBoxResult Execute();
  TBasaltMsgBoxResult ExecuteText(const QString& text);

  static TBasaltMsgBoxResult resultOf(int id);
};

void ShowInfoMessage(const QString& caption, const QString& text);
TBasaltMsgBoxResult AskQuestion(const QString& caption, const QString& text, bool withCancel);
// Application message box with the error icon and no caption.
void ShowErrorBox(const QString& text);
// Kind 0 asks Yes/No, 1 Yes/No/Cancel; returns the identifier of the pressed button.
int ShowMessageBox(const QString& caption, const QString& text, int kind);
