// The user services on Qt: German message boxes, the password prompt, the wait cursor and
// window, progress windows, the event pump and opening documents.
#pragma once

#include <QMetaObject>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/core/userservices.h"

class QLabel;
class QWidget;

namespace tessera {

namespace ui {

// A progress window shows what changed at most once in this time (and pumps then), however
// often the job steps.
inline constexpr std::chrono::milliseconds ProgressShowInterval{50};

class QtUserServices : public UserServices {
 public:
  QtUserServices();
  ~QtUserServices() override;

  int ShowMessageBox(const MessageBoxRequest& request) override;
  std::optional<std::string> AskPassword(const std::string& datei = {}) override;
  void SetBusyCursor(bool busy) override;
  void SetWaitWindow(const std::string& text) override;
  std::unique_ptr<ProgressJob> StartProgress(const ProgressSettings& settings) override;
  void Pump() override;
  bool Terminating() const override;
  bool OpenDocument(const std::string& pathOrUrl) override;
  void Beep() override;
  bool ModalStepActive() const override;
  bool JobActive() const override;

  // The time the progress windows started from now on go by; empty: the steady clock.
  using Clock = std::function<std::chrono::milliseconds()>;
  void SetClock(Clock clock);

  // A form of its own that shows instead of the plain wait window for one text (the exit
  // window while a plan is cleared); it is made when the text is shown and freed when the
  // wait window is cleared.
  using WaitFormMaker = std::function<std::unique_ptr<QWidget>()>;
  void SetWaitForm(const std::string& text, WaitFormMaker maker);

  QWidget* waitWindow() const;
  // The form shown for the current text; null when none is shown.
  QWidget* waitForm() const;

 private:
  void showWaitForm(const std::string& text, const WaitFormMaker& maker);

  std::unique_ptr<QWidget> waitWindow_;
  std::map<std::string, WaitFormMaker> waitForms_;
  std::unique_ptr<QWidget> waitForm_;
  std::string waitFormText_;
  QLabel* waitText_ = nullptr;
  Clock clock_;
  bool busy_ = false;
  bool terminating_ = false;
  QMetaObject::Connection quitConnection_;
};

}  // namespace ui

}  // namespace tessera
