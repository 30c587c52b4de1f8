// One QApplication for every widget test, German like the programs.
#include <QApplication>
#include <gtest/gtest.h>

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
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
};

const auto* const env = testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

}  // namespace tessera
