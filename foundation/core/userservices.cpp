/*
 * Routes questions, progress and wait display to whichever UserServices object is installed,
 * falling back to one that shows nothing and answers cautiously. Callers go through Services(), so
 * an installation takes effect at their next call. The scripted implementation appends each call
 * to one log, takes answers from queues, and then in many cases runs a global event hook that
 * stands in for user activity. Its progress jobs write to the same log and count themselves as
 * open in their owner, so the owner must outlive them. Hook, event switch and wait level are
 * process-wide and outlast any installed object.
 */
#include "foundation/core/userservices.h"

#include "foundation/core/scriptedevents.h"

namespace tessera {

// idCancel has no case of its own: it and any unknown identifier come out as mbrCancel.
TBasaltMsgBoxResult ResultOfButton(int buttonId) {
  switch (buttonId) {
    case idOK: return mbrOK;
    case idYes: return mbrYes;
    case idNo: return mbrNo;
    case idRetry: return mbrRetry;
    case idAbort: return mbrAbort;
    case idIgnore: return mbrIgnore;
    default: return mbrCancel;
  }
}

std::vector<int> ButtonsOf(TMessageBoxBtns buttons) {
  switch (buttons) {
    case mbbOK: return {idOK};
    case mbbOKCancel: return {idOK, idCancel};
    case mbbYesNo: return {idYes, idNo};
    case mbbYesNoCancel: return {idYes, idNo, idCancel};
    case mbbRetryCancel: return {idRetry, idCancel};
    case mbbAbortRetryIgnore: return {idAbort, idRetry, idIgnore};
    case mbbAbortRetry: return {idAbort, idRetry};
  }
  // Reached only with a value outside the enumeration; the box then still has one button to close
  // it.
  return {idOK};
}

// Yes/No has no Cancel button, so No stands in; the sets with Abort give Abort. The default covers
// the three sets that contain Cancel.
int CautiousAnswer(TMessageBoxBtns buttons) {
  switch (buttons) {
    case mbbOK: return idOK;
    case mbbYesNo: return idNo;
    case mbbAbortRetryIgnore:
    case mbbAbortRetry: return idAbort;
    default: return idCancel;
  }
}

namespace {

// Shows nothing and answers every question cautiously.
class CautiousUserServices : public UserServices {
 public:
  int ShowMessageBox(const MessageBoxRequest& r) override { return CautiousAnswer(r.buttons); }
  std::optional<std::string> AskPassword(const std::string& = {}) override { return std::nullopt; }
  void SetBusyCursor(bool) override {}
  void SetWaitWindow(const std::string&) override {}
  std::unique_ptr<ProgressJob> StartProgress(const ProgressSettings&) override {
    return std::make_unique<SilentProgressJob>();
  }
  void Pump() override {}
  bool Terminating() const override { return false; }
  bool OpenDocument(const std::string&) override { return false; }
  void Beep() override {}
  bool ModalStepActive() const override { return false; }
  bool JobActive() const override { return false; }
};

CautiousUserServices cautious;
// Not owned: whoever installs an object must install another, or nullptr, before destroying it.
UserServices* installed = nullptr;
int waitLevel = 0;

// A function-local static is built on first use, so a hook can be set even while other globals are
// still being initialized.
std::function<void()>& eventHook() {
  static std::function<void()> hook;
  return hook;
}
bool eventsEnabled = true;

}  // namespace

UserServices& Services() { return installed ? *installed : cautious; }

UserServices* InstallUserServices(UserServices* services) {
  UserServices* previous = installed;
  installed = services;
  return previous;
}

int ShowMessageText(const MessageBoxRequest& box, const std::string& text) {
  MessageBoxRequest request = box;
  request.text = text;
  return Services().ShowMessageBox(request);
}

// Only the step from 0 to 1 reaches the services; nested calls just raise the level.
void BeginWaitCursor() {
  if (waitLevel++ == 0) Services().SetBusyCursor(true);
}

void EndWaitCursor() {
  if (waitLevel == 0) return;
  if (--waitLevel == 0) Services().SetBusyCursor(false);
}

int WaitCursorLevel() { return waitLevel; }

// --- scripted services -------------------------------------------------------------------------

void SetScriptedEventHook(std::function<void()> hook) { eventHook() = std::move(hook); }

// Returns the former state so that a caller can put it back afterwards.
bool SetScriptedEventsEnabled(bool on) {
  const bool old = eventsEnabled;
  eventsEnabled = on;
  return old;
}

// A hook that itself calls the scripted services can arrive here again, so it has to limit its own
// nesting, for instance by switching events off.
void RunScriptedEvents() {
  if (eventsEnabled && eventHook()) eventHook()();
}

class ScriptedUserServices::Job : public ProgressJob {
 public:
  Job(ScriptedUserServices& owner, const ProgressSettings& settings, std::optional<int> abortAfter)
      : owner_(owner), settings_(settings), abortAfter_(abortAfter) {
    ++owner_.openJobs_;
    position_ = settings.min;
    // With no steps made yet, this fires only for an abort scripted at 0 steps or fewer, so such a
    // job is already aborted when its creator gets it.
    Check();
  }
  ~Job() override { Close(); }

  void StepIt() override {
    if (closed_) return;
    ++steps_;
    position_ += settings_.step;
    // Past the maximum the bar starts over: with range 0 to 100 and step 1, the step after 100
    // gives 0.
    if (position_ > settings_.max) position_ = settings_.min;
    Log(Kind::ProgressStep, "", position_);
    // Comes before the events, so the hook already sees the abort this step caused.
    Check();
    RunScriptedEvents();
  }
  // Does not count as a step, so it never triggers the scripted abort; the value is not held to
  // the range.
  void SetPosition(int value) override {
    if (closed_) return;
    position_ = value;
    Log(Kind::ProgressPosition, "", value);
    RunScriptedEvents();
  }
  void SetMin(int value) override { Range(value, settings_.max); }
  void SetMax(int value) override { Range(settings_.min, value); }
  void SetStatusText1(const std::string& text) override { Status(text, 1); }
  void SetStatusText2(const std::string& text) override { Status(text, 2); }
  void SetMessageListVisible(bool visible) override { settings_.messageListVisible = visible; }
  void AddMessage(const std::string& line) override {
    if (closed_) return;
    Log(Kind::ProgressMessage, line, 0);
    RunScriptedEvents();
  }
  bool Aborted() const override { return aborted_; }
  void Finish() override {
    if (!closed_ && !finished_) {
      finished_ = true;
      Log(Kind::ProgressFinish, "", aborted_ ? 1 : 0);
      RunScriptedEvents();
    }
  }
  // The flag makes a second call harmless, so the destructor after an explicit Close does not
  // lower the owner's count twice. No events run here, which keeps the hook out of destruction.
  void Close() override {
    if (closed_) return;
    closed_ = true;
    --owner_.openJobs_;
    Log(Kind::ProgressClose, "", 0);
  }

 private:
  void Log(Kind kind, const std::string& text, int number) {
    owner_.calls_.push_back(Call{kind, text, number, {}});
  }
  void Status(const std::string& text, int line) {
    Log(Kind::ProgressStatus, text, line);
    RunScriptedEvents();
  }
  // One log entry carries both bounds, the minimum as text and the maximum as number: SetMax(50)
  // on a minimum of 0 logs "0" and 50.
  void Range(int min, int max) {
    settings_.min = min;
    settings_.max = max;
    if (!closed_) Log(Kind::ProgressRange, std::to_string(min), max);
  }
  // The scripted user presses abort; the job's handler may take it back.
  void Check() {
    if (aborted_ || !abortAfter_ || steps_ < *abortAfter_) return;
    // Cleared before the handler runs, so the abort is pressed once; if the handler takes it back,
    // later steps do not ask again although the step count stays above the limit.
    abortAfter_.reset();
    aborted_ = true;
    if (settings_.onUserAbort) settings_.onUserAbort(aborted_);
  }

  ScriptedUserServices& owner_;
  ProgressSettings settings_;
  std::optional<int> abortAfter_;
  int steps_ = 0;
  int position_ = 0;
  bool aborted_ = false, finished_ = false, closed_ = false;
};

// The answer leaves the queue before the events run, so a box opened by the hook gets the next
// scripted answer, not this one.
int ScriptedUserServices::ShowMessageBox(const MessageBoxRequest& request) {
  int answer = CautiousAnswer(request.buttons);
  if (!buttons_.empty()) {
    answer = buttons_.front();
    buttons_.pop_front();
  }
  calls_.push_back(Call{Kind::MessageBox, request.text, answer, request});
  RunScriptedEvents();
  return answer;
}

std::optional<std::string> ScriptedUserServices::AskPassword(const std::string& datei) {
  std::optional<std::string> answer;
  if (!passwords_.empty()) {
    answer = passwords_.front();
    passwords_.pop_front();
  }
  // Logs only whether there was an answer, not the password; an empty password counts as 1, a
  // cancelled prompt as 0.
  calls_.push_back(Call{Kind::Password, datei, answer ? 1 : 0, {}});
  RunScriptedEvents();
  return answer;
}

void ScriptedUserServices::SetBusyCursor(bool busy) {
  busy_ = busy;
  calls_.push_back(Call{Kind::Busy, "", busy ? 1 : 0, {}});
}

void ScriptedUserServices::SetWaitWindow(const std::string& text) {
  calls_.push_back(Call{Kind::WaitWindow, text, 0, {}});
  // Hiding the window runs no events, so the end of a WaitWindowScope does not enter the hook.
  if (!text.empty()) RunScriptedEvents();
}

std::unique_ptr<ProgressJob> ScriptedUserServices::StartProgress(const ProgressSettings& s) {
  calls_.push_back(Call{Kind::ProgressStart, s.caption, 0, {}});
  auto abortAfter = abortAfter_;
  // The script applies to one job only. It is cleared before the job is built, so a job started
  // from the abort handler does not inherit it.
  abortAfter_.reset();
  auto job = std::make_unique<Job>(*this, s, abortAfter);
  RunScriptedEvents();
  return job;
}

void ScriptedUserServices::Pump() {
  calls_.push_back(Call{Kind::Pump, "", 0, {}});
  // The pump's own hook goes first, so the general events see whatever it changed.
  if (onPump_) onPump_();
  RunScriptedEvents();
}

bool ScriptedUserServices::OpenDocument(const std::string& pathOrUrl) {
  calls_.push_back(Call{Kind::OpenDocument, pathOrUrl, openResult_ ? 1 : 0, {}});
  return openResult_;
}

std::vector<MessageBoxRequest> ScriptedUserServices::MessageBoxes() const {
  std::vector<MessageBoxRequest> out;
  for (const auto& c : calls_)
    if (c.kind == Kind::MessageBox) {
      out.push_back(c.box);
    }
  return out;
}

std::vector<ScriptedUserServices::Call> ScriptedUserServices::CallsOf(Kind kind) const {
  std::vector<Call> out;
  for (const auto& c : calls_)
    if (c.kind == kind) out.push_back(c);
  return out;
}

}  // namespace tessera
