// One QApplication for every widget test, German like the programs. The scripted user
// services process pending events, deferred deletes included, where the Qt ones pump.
#include <QApplication>
#include <gtest/gtest.h>

#include "foundation/core/scriptedevents.h"
#include "foundation/ui/germanui.h"

namespace tessera {

namespace {

class QtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    app_ = new QApplication(argc, argv);
    tessera::ui::InstallGermanUi(*app_);
    SetScriptedEventHook([] {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
  }
  void TearDown() override {
    SetScriptedEventHook({});
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
};

const auto* const env = testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

}  // namespace tessera
