/*
 * Answers the program's requests to the user through Qt: message boxes, the password prompt, the
 * busy cursor, wait windows, progress windows and opening documents. StartProgress hands out a
 * QtProgressJob, which owns a TProgressBox and passes steps and texts on to it at intervals
 * measured by the clock it was given. SetWaitWindow chooses between a form registered through
 * SetWaitForm under the same text and a plain framed label. Either is painted by processing events
 * right after it is shown, because the calling job does not return to the event loop.
 */
#include "foundation/ui/qtuserservices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/system/process.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/msgbox.h"
#include "foundation/ui/passworddlg.h"
#include "foundation/ui/progressbox.h"
#include "foundation/ui/qtext.h"

namespace tessera {

namespace ui {

namespace {

// A steady clock does not jump when the system time is set, so the measured pause between two
// updates stays correct.
std::chrono::milliseconds steadyClock() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

// text1_, text2_ and position_ hold the state the job has asked for; they may be ahead of what
// box_ shows until the next show().
class QtProgressJob : public ProgressJob {
 public:
  QtProgressJob(const ProgressSettings& s, QtUserServices::Clock clock) : clock_(std::move(clock)) {
    // The settings go in before Show: with no window open, the setters only store them and pump no
    // events.
    box_.SetCaption(q(s.caption));
    box_.SetStatusText1(q(s.statusText1));
    box_.SetStatusText2(q(s.statusText2));
    box_.StatusText1Ready = q(s.statusText1Ready);
    box_.StatusText2Ready = q(s.statusText2Ready);
    box_.StatusText1Abort = q(s.statusText1Abort);
    box_.StatusText2Abort = q(s.statusText2Abort);
    box_.MessageListTitle = q(s.messageListTitle);
    box_.AbortCaption = q(s.abortCaption);
    box_.OKCaption = q(s.okCaption);
    box_.ExportFilter = q(s.exportFilter);
    box_.SetMin(s.min);
    box_.SetMax(s.max);
    box_.Step = s.step;
    box_.SetMessageListVisible(s.messageListVisible);
    box_.ImmediateAbort = s.immediateAbort;
    if (s.onUserAbort) {
      // The handler is copied into the lambda, because the settings belong to the caller and may
      // be gone when the button is pressed.
      auto handler = s.onUserAbort;
      box_.OnUserAbort = [handler](TProgressBox*, bool& abort) { handler(abort); };
    }
    box_.Show();
    // The held state starts equal to the shown one, so the first show() finds no difference unless
    // the job has changed something.
    text1_ = box_.StatusText1();
    text2_ = box_.StatusText2();
    position_ = box_.Position();
    shownAt_ = clock_();
  }

  void StepIt() override {
    // Counts from position_, since the bar may lag behind: with a range of 0 to 10 and a step of 4
    // the held values run 4, 8, 0. Counting from the bar would lose the steps made between two
    // updates.
    int next = position_ + box_.Step;
    if (next > box_.Max()) next = box_.Min();
    position_ = next;
    changed();
  }
  void SetPosition(int value) override {
    // std::clamp requires a lower bound that is not above the upper one. Min can exceed Max while
    // the two are set one after the other; with Min 50 and Max 10 the upper bound becomes 50.
    position_ = std::clamp(value, box_.Min(), std::max(box_.Min(), box_.Max()));
    changed();
  }
  void SetMin(int value) override { setRange(value, box_.Max()); }
  void SetMax(int value) override { setRange(box_.Min(), value); }
  void SetStatusText1(const std::string& text) override {
    text1_ = q(text);
    changed();
  }
  void SetStatusText2(const std::string& text) override {
    text2_ = q(text);
    changed();
  }
  void SetMessageListVisible(bool visible) override { box_.SetMessageListVisible(visible); }
  void AddMessage(const std::string& line) override {
    // Brings the status lines up to date before the message appears, without waiting for the
    // interval.
    show();
    box_.AddMessage(q(line));
  }
  // The flag is set by the button, so it is current as of the last pump.
  bool Aborted() const override { return box_.Aborted; }
  void Finish() override {
    // Shows the held state first; otherwise steps made within the interval would be missing from
    // the bar. The call below may then block until the user closes the window.
    show();
    box_.Finish();
  }
  void Close() override { box_.Close(); }

 private:
  // A job steps per item, often thousands of times a second; painting and pumping each
  // time would cost more than the job itself, so the window shows its state a few times a
  // second only.
  void changed() {
    // No timer follows up: a change held back here waits for a later call that shows it.
    if (clock_() - shownAt_ >= ProgressShowInterval) show();
  }
  void show() {
    // ShowState pumps by itself. With nothing new to show, the events are pumped all the same, so
    // that the button keeps working.
    if (text1_ != box_.StatusText1() || text2_ != box_.StatusText2() ||
        position_ != box_.Position())
      box_.ShowState(text1_, text2_, position_);
    else
      pumpEvents();
    // Taken after the pump, so that a slow repaint does not use up the interval and the job gets
    // its time in between.
    shownAt_ = clock_();
  }
  void setRange(int min, int max) {
    // The held state is shown under the old range first. The bar may change its value when the new
    // range no longer contains it, so position_ is read back at the end.
    show();
    box_.SetMin(min);
    box_.SetMax(max);
    position_ = box_.Position();
  }

  QtUserServices::Clock clock_;
  TProgressBox box_;
  QString text1_, text2_;
  int position_ = 0;
  std::chrono::milliseconds shownAt_{0};
};

}  // namespace

QtUserServices::QtUserServices() : clock_(steadyClock) {
  if (auto* app = QCoreApplication::instance())
    quitConnection_ = QObject::connect(app, &QCoreApplication::aboutToQuit,
                                       [this] { terminating_ = true; });
}

QtUserServices::~QtUserServices() {
  // The lambda captures this and has no receiver object whose end would cut the connection, so it
  // has to be cut here.
  QObject::disconnect(quitConnection_);
  if (busy_) QApplication::restoreOverrideCursor();
}

int QtUserServices::ShowMessageBox(const MessageBoxRequest& request) {
  // The active window owns the box unless the request asks for the application as owner; in that
  // case, or with no window active, the main window does.
  QWidget* owner = request.applicationOwner ? nullptr : QApplication::activeWindow();
  if (!owner) owner = mainWindow();
  if (request.options & mboBeep) QApplication::beep();
  return showMessageBox(specOf(request, owner));
}

std::optional<std::string> QtUserServices::AskPassword(const std::string& datei) {
  // Only ENoPassword becomes an empty result; any other exception passes through to the caller.
  try {
    return tessera::AskPassword(datei);
  } catch (const ENoPassword&) {
    return std::nullopt;
  }
}

void QtUserServices::SetBusyCursor(bool busy) {
  // Qt stacks override cursors. Only a change gets through, so two calls with true push one cursor
  // and a single false removes it.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void QtUserServices::SetWaitWindow(const std::string& text) {
  // A form stays up only while the same text is asked for again; another text or an empty one
  // destroys it.
  if (text.empty() || text != waitFormText_) {
    waitForm_.reset();
    waitFormText_.clear();
  }
  if (text.empty()) {
    // The plain window is only hidden, so that the next text can reuse it.
    if (waitWindow_) waitWindow_->hide();
    return;
  }
  if (const auto form = waitForms_.find(text); form != waitForms_.end()) {
    if (waitWindow_) waitWindow_->hide();
    showWaitForm(text, form->second);
    return;
  }
  if (!waitWindow_) {
    waitWindow_ = std::make_unique<QFrame>(mainWindow(), Qt::Tool | Qt::FramelessWindowHint);
    auto* frame = static_cast<QFrame*>(waitWindow_.get());
    frame->setObjectName("WaitWindow");
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);
    waitText_ = new QLabel(frame);
    waitText_->setAlignment(Qt::AlignCenter);
    waitText_->setMinimumWidth(280);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(waitText_);
  }
  waitText_->setText(q(text));
  // The size must fit the new text before the window is centred. With the main window's centre at
  // (500, 400), a window of 340 by 60 has its own centre at (169, 29) and moves to (331, 371).
  waitWindow_->adjustSize();
  if (QWidget* main = mainWindow())
    waitWindow_->move(main->geometry().center() - waitWindow_->rect().center());
  waitWindow_->show();
  waitWindow_->raise();
  // Paint it now: the job that asked for it keeps the event loop busy.
  QCoreApplication::processEvents();
}

// The maker is found by exactly this text and replaces an earlier one; an empty maker removes the
// entry.
void QtUserServices::SetWaitForm(const std::string& text, WaitFormMaker maker) {
  if (maker)
    waitForms_[text] = std::move(maker);
  else
    waitForms_.erase(text);
}

void QtUserServices::showWaitForm(const std::string& text, const WaitFormMaker& maker) {
  // Shown already: nothing happens, as with the plain window.
  if (waitForm_) return;
  // The maker may return null. waitFormText_ then stays empty, and the next request for this text
  // calls the maker again.
  waitForm_ = maker();
  if (!waitForm_) return;
  waitFormText_ = text;
  // Without a main window the form is centred on its screen; without a screen the rectangle is
  // invalid and the form is not moved.
  const QRect around = mainWindow() ? mainWindow()->geometry()
                       : waitForm_->screen() ? waitForm_->screen()->availableGeometry()
                                             : QRect();
  if (around.isValid()) waitForm_->move(around.center() - waitForm_->rect().center());
  waitForm_->show();
  waitForm_->raise();
  // Paint it now: the job that asked for it keeps the event loop busy.
  QCoreApplication::processEvents();
}

QWidget* QtUserServices::waitWindow() const { return waitWindow_.get(); }

QWidget* QtUserServices::waitForm() const { return waitForm_.get(); }

// The window opens at once, in the job's constructor. The job gets its own copy of clock_, so a
// later SetClock affects new jobs only.
std::unique_ptr<ProgressJob> QtUserServices::StartProgress(const ProgressSettings& settings) {
  return std::make_unique<QtProgressJob>(settings, clock_);
}

void QtUserServices::SetClock(Clock clock) {
  clock_ = clock ? std::move(clock) : steadyClock;
}

void QtUserServices::Pump() { pumpEvents(); }

bool QtUserServices::Terminating() const {
  // terminating_ is set when the event loop is about to end; closingDown covers the destruction of
  // the application object after that.
  return terminating_ || QCoreApplication::closingDown();
}

bool QtUserServices::OpenDocument(const std::string& pathOrUrl) {
  const QString target = q(pathOrUrl);
  // A drive path such as C:/a.txt parses with the one-letter scheme c, so a single letter does not
  // count as a scheme; https does, and the target stays a URL.
  QUrl url(target);
  // A plain path (also one with a colon in its name) is a local file.
  if (url.scheme().size() <= 1 || QFileInfo(target).isAbsolute())
    url = QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
  // The desktop's launcher is started and returns success whether or not it finds a program
  // for the document; asked directly, it says so by its exit code within a moment.
  const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (launcher.isEmpty()) return QDesktopServices::openUrl(url);
  const int code = StartProgramAndWaitBriefly({launcher.toStdString(), {url.toString(QUrl::FullyEncoded).toStdString()}}, 3000);
  return code == 0 || code == StillActiveExitCode;
}

void QtUserServices::Beep() { QApplication::beep(); }

bool QtUserServices::ModalStepActive() const { return modalStepActive(); }
bool QtUserServices::JobActive() const { return jobActive(); }

}  // namespace ui

}  // namespace tessera
