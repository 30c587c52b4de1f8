// The user services: how plain code talks to the user. The program installs its Qt
// implementation at start (InstallUserServices); tests install ScriptedUserServices, which
// records every call and answers from a script. Without an installed implementation every
// question gets its cautious answer (Cancel, No, Abort) and nothing is shown.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/printf.h>

#include "foundation/core/errors.h"

namespace tessera {

// Button sets, icons and options of the message-box component.
enum TMessageBoxBtns { mbbOK, mbbOKCancel, mbbYesNo, mbbYesNoCancel, mbbRetryCancel,
                       mbbAbortRetryIgnore, mbbAbortRetry };
enum TMessageBoxIcon { mbiQuestion, mbiExclamation, mbiInformation, mbiError };
enum TMessageBoxOption { mboSetForeground = 1, mboSupportHelp = 2, mboBeep = 4,
                         mboAlwaysAppHandle = 8 };
using TMessageBoxOptions = unsigned;

// Identifiers of the pressed button, as the message box returns them.
enum TModalResult { idOK = 1, idCancel = 2, idAbort = 3, idRetry = 4, idIgnore = 5, idYes = 6,
                    idNo = 7 };

// The result of the base library's message box, in its order.
enum TBasaltMsgBoxResult { mbrOK, mbrCancel, mbrYes, mbrNo, mbrRetry, mbrAbort, mbrIgnore };
TBasaltMsgBoxResult ResultOfButton(int buttonId);

// The buttons of a set, in the order shown; the cautious answer of a set (what a user who
// closes the box with Escape gets).
std::vector<int> ButtonsOf(TMessageBoxBtns buttons);
int CautiousAnswer(TMessageBoxBtns buttons);

inline constexpr const char* DefaultMessageCaption = "Fehler";

// One message box to show. The text is final (templates are formatted before).
struct MessageBoxRequest {
  std::string caption = DefaultMessageCaption;
  std::string text;
  TMessageBoxBtns buttons = mbbOK;
  TMessageBoxIcon icon = mbiError;
  int defaultButton = 1;  // 1..4; other values mean the first button
  int helpContext = 0;
  TMessageBoxOptions options = 0;  // mboSupportHelp adds a Help button
  // The box belongs to the application window rather than the active one.
  bool applicationOwner = false;
};

// The template filled with printf-style arguments; a placeholder that does not fit its
// argument raises EConvertError.
template <typename... Args>
std::string FormatTemplate(const std::string& pattern, const Args&... args) {
  try {
    return fmt::sprintf(pattern, args...);
  } catch (const fmt::format_error& e) {
    throw EConvertError(std::string("Ungültiges Format: ") + pattern);
  }
}

// What a long job shows in the progress window.
struct ProgressSettings {
  std::string caption = msg::ProgressCaption;
  std::string statusText1, statusText2;
  std::string statusText1Ready, statusText2Ready;
  std::string statusText1Abort, statusText2Abort;
  std::string messageListTitle = msg::ProgressMessageListTitle;
  std::string abortCaption = msg::ProgressAbortCaption;
  std::string okCaption = "OK";
  std::string exportFilter = msg::ProgressExportFilter;
  int min = 0, max = 100, step = 1;
  bool messageListVisible = false;
  // True: Finish returns at once; false: the window waits for the user after the end.
  bool immediateAbort = true;
  // Asked when the user presses the abort button; may set the flag back to false.
  std::function<void(bool& aborted)> onUserAbort;
};

// A running progress window. It shows the latest state and pumps a few times a second,
// however often the job updates; read Aborted() after every step.
// Destroying the job closes its window.
class ProgressJob {
 public:
  virtual ~ProgressJob() = default;
  virtual void StepIt() = 0;
  virtual void SetPosition(int value) = 0;
  virtual void SetMin(int value) = 0;
  virtual void SetMax(int value) = 0;
  virtual void SetStatusText1(const std::string& text) = 0;
  virtual void SetStatusText2(const std::string& text) = 0;
  virtual void SetMessageListVisible(bool visible) = 0;
  virtual void AddMessage(const std::string& line) = 0;
  virtual bool Aborted() const = 0;
  // Marks the end; with immediateAbort false waits until the user closes the window.
  virtual void Finish() = 0;
  virtual void Close() = 0;
};

// A job that shows nothing and is never aborted: for work run without a window.
class SilentProgressJob : public ProgressJob {
 public:
  void StepIt() override {}
  void SetPosition(int) override {}
  void SetMin(int) override {}
  void SetMax(int) override {}
  void SetStatusText1(const std::string&) override {}
  void SetStatusText2(const std::string&) override {}
  void SetMessageListVisible(bool) override {}
  void AddMessage(const std::string&) override {}
  bool Aborted() const override { return false; }
  void Finish() override {}
  void Close() override {}
};

class UserServices {
 public:
  virtual ~UserServices() = default;

  // Shows the box modally and returns the pressed button's identifier (TModalResult).
  virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
  // The password prompt "Kennwort - Eingabe", naming the file it is for when given; nothing
  // when cancelled.
  virtual std::optional<std::string> AskPassword(const std::string& datei = {}) = 0;

  // The wait cursor on or off; nesting is counted by the caller (BusyScope).
  virtual void SetBusyCursor(bool busy) = 0;
  // A small modeless window with one line of text; an empty text hides it.
  virtual void SetWaitWindow(const std::string& text) = 0;
  virtual std::unique_ptr<ProgressJob> StartProgress(const ProgressSettings& settings) = 0;

  // Lets the user interface process its pending events (long jobs, waiting on a program).
  virtual void Pump() = 0;
  // True once the application has been asked to close: waits end early.
  virtual bool Terminating() const = 0;

  // Opens a file or URL with the desktop's program for it; false when that failed.
  virtual bool OpenDocument(const std::string& pathOrUrl) = 0;
  // The system's default beep; the plan repair signals each fix by it.
  virtual void Beep() = 0;

  // True while a modal dialog of these services is open, or a progress job is running:
  // timers and animations of the program hold back their own work then.
  virtual bool ModalStepActive() const = 0;
  virtual bool JobActive() const = 0;
};

// The installed services (never null).
UserServices& Services();
// Installs services for the program or a test (nullptr: the cautious default); returns the
// previous one. The caller keeps ownership.
UserServices* InstallUserServices(UserServices* services);

// Message helpers used throughout the programs.
int ShowMessageText(const MessageBoxRequest& box, const std::string& text);
template <typename... Args>
int ShowMessageFmt(const MessageBoxRequest& box, const std::string& pattern,
                   const Args&... args) {
  return ShowMessageText(box, FormatTemplate(pattern, args...));
}

// Nested wait cursor: the first level shows it, the last one ends it; extra ends are ignored.
void BeginWaitCursor();
void EndWaitCursor();
int WaitCursorLevel();

class BusyScope {
 public:
  BusyScope() { BeginWaitCursor(); }
  ~BusyScope() { EndWaitCursor(); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

// Shows the wait window for its lifetime.
class WaitWindowScope {
 public:
  explicit WaitWindowScope(const std::string& text) { Services().SetWaitWindow(text); }
  ~WaitWindowScope() { Services().SetWaitWindow(""); }
  WaitWindowScope(const WaitWindowScope&) = delete;
  WaitWindowScope& operator=(const WaitWindowScope&) = delete;
};

// Services for tests: records what would have been shown and answers from a script.
// Unscripted questions get the cautious answer, so a forgotten answer never confirms.
class ScriptedUserServices : public UserServices {
 public:
  enum class Kind { MessageBox, Password, Busy, WaitWindow, ProgressStart, ProgressStep,
                    ProgressPosition, ProgressRange, ProgressStatus, ProgressMessage,
                    ProgressFinish, ProgressClose, Pump, OpenDocument, Beep };
  struct Call {
    Kind kind;
    std::string text;  // message, status line, document, wait-window text
    int number = 0;    // answer of a box, position, busy 1/0, status line 1/2, ...
    MessageBoxRequest box;
  };

  // Script: answers are taken in order.
  void AnswerButton(int buttonId) { buttons_.push_back(buttonId); }
  void AnswerPassword(std::optional<std::string> password) {
    passwords_.push_back(std::move(password));
  }
  // The user presses abort in the next job once it has made this many steps (0: at once).
  void AbortAfterSteps(int steps) { abortAfter_ = steps; }
  void SetOpenDocumentResult(bool ok) { openResult_ = ok; }
  void SetTerminating(bool terminating) { terminating_ = terminating; }
  // Called at every pump (e.g. to let a waited-for condition change).
  void OnPump(std::function<void()> hook) { onPump_ = std::move(hook); }

  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<MessageBoxRequest> MessageBoxes() const;
  std::vector<Call> CallsOf(Kind kind) const;
  void Clear() { calls_.clear(); }

  int ShowMessageBox(const MessageBoxRequest& request) override;
  // The call's text is the file the prompt names.
  std::optional<std::string> AskPassword(const std::string& datei = {}) override;
  void SetBusyCursor(bool busy) override;
  void SetWaitWindow(const std::string& text) override;
  std::unique_ptr<ProgressJob> StartProgress(const ProgressSettings& settings) override;
  void Pump() override;
  bool Terminating() const override { return terminating_; }
  bool OpenDocument(const std::string& pathOrUrl) override;
  void Beep() override { calls_.push_back(Call{Kind::Beep, {}, 0, {}}); }
  bool ModalStepActive() const override { return false; }
  bool JobActive() const override { return openJobs_ > 0; }

  bool busy() const { return busy_; }

 private:
  class Job;
  friend class Job;
  std::vector<Call> calls_;
  std::deque<int> buttons_;
  std::deque<std::optional<std::string>> passwords_;
  std::optional<int> abortAfter_;
  bool openResult_ = true;
  bool terminating_ = false;
  bool busy_ = false;
  int openJobs_ = 0;
  std::function<void()> onPump_;
};

}  // namespace tessera
