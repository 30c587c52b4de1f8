/*
 * Checks that the exit window is shown and taken down once however often either is requested, also
 * when an exception leaves the guarded block. Scripted services record the wait-window calls, and
 * that record is compared.
 */
#include "model/exitfenster.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/core/userservices.h"

namespace tessera {

namespace {

struct ScriptedScope {
  ScriptedUserServices services;
  UserServices* previous = InstallUserServices(&services);
  ~ScriptedScope() {
    // The window goes first, while the scripted services are still installed to receive the call.
    FreeExitFenster();
    InstallUserServices(previous);
  }
  std::vector<std::string> waitTexts() const {
    std::vector<std::string> out;
    for (const auto& c : services.CallsOf(ScriptedUserServices::Kind::WaitWindow))
      out.push_back(c.text);
    return out;
  }
};

}  // namespace

TEST(ExitFenster, ShownOnceAndFreedOnce) {
  ScriptedScope s;
  FreeExitFenster();  // none shown: nothing happens
  ShowExitFenster();
  ShowExitFenster();
  EXPECT_TRUE(IsExitFensterShown());
  FreeExitFenster();
  FreeExitFenster();
  EXPECT_FALSE(IsExitFensterShown());
  // Five calls leave two entries, one for showing and one for taking down.
  EXPECT_EQ(s.waitTexts(), (std::vector<std::string>{ExitFensterText, ""}));
}

TEST(ExitFenster, ScopeTakesTheWindowDownWhenTheClearingThrows) {
  ScriptedScope s;
  try {
    ExitFensterScope scope;
    ExitFensterScope nested;  // leaves the window to the outer scope
    throw std::runtime_error("clear failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(IsExitFensterShown());
  EXPECT_EQ(s.waitTexts(), (std::vector<std::string>{ExitFensterText, ""}));
}

}  // namespace tessera
