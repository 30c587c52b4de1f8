// The user services on Qt: German message boxes, the password prompt, the wait cursor and
// window, progress windows, the event pump and opening documents.
#pragma once

#include <QMetaObject>
#include <memory>

#include "foundation/core/userservices.h"

class QLabel;
class QWidget;

namespace tessera {

namespace ui {

class QtUserServices : public UserServices {
 public:
  QtUserServices();
  ~QtUserServices() override;

  int ShowMessageBox(const MessageBoxRequest& request) override;
  std::optional<std::string> AskPassword() override;
  void SetBusyCursor(bool busy) override;
  void SetWaitWindow(const std::string& text) override;
  std::unique_ptr<ProgressJob> StartProgress(const ProgressSettings& settings) override;
  void Pump() override;
  bool Terminating() const override;
  bool OpenDocument(const std::string& pathOrUrl) override;
  void Beep() override;
  bool ModalStepActive() const override;
  bool JobActive() const override;

  QWidget* waitWindow() const;

 private:
  std::unique_ptr<QWidget> waitWindow_;
  QLabel* waitText_ = nullptr;
  bool busy_ = false;
  bool terminating_ = false;
  QMetaObject::Connection quitConnection_;
};

}  // namespace ui

}  // namespace tessera
