/*
 * Tests the layer between program code and user interface without any window. The free functions
 * and scope objects pass their calls to whichever services are installed; here that is a scripted
 * object which takes its answers in advance and records the calls it gets. A test therefore queues
 * answers, runs the code and then looks at the return value and at the recorded calls of one kind.
 * Two tests run without the fixture, to check the defaults of a request and the answers given when
 * nothing is installed.
 */
#include "foundation/core/userservices.h"

#include <gtest/gtest.h>

namespace tessera {

using namespace tessera;
using Kind = ScriptedUserServices::Kind;

namespace {

class UserServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = InstallUserServices(&ui); }
  void TearDown() override { InstallUserServices(previous_); }
  ScriptedUserServices ui;
  UserServices* previous_ = nullptr;
};

}  // namespace

TEST_F(UserServicesTest, MessageFromTemplateShowsTheFilledText) {
  MessageBoxRequest box;
  box.buttons = mbbYesNo;
  box.icon = mbiQuestion;
  box.caption = "Speichern";
  // Queued first, because the scripted box answers at once from what is already there.
  ui.AnswerButton(idYes);
  EXPECT_EQ(ShowMessageFmt(box, "Datei \"%s\" mit %d Einträgen speichern?", "plan.tsr", 3), idYes);
  ASSERT_EQ(ui.MessageBoxes().size(), 1u);
  const auto shown = ui.MessageBoxes()[0];
  EXPECT_EQ(shown.text, "Datei \"plan.tsr\" mit 3 Einträgen speichern?");
  EXPECT_EQ(shown.caption, "Speichern");
  EXPECT_EQ(shown.buttons, mbbYesNo);
  EXPECT_EQ(shown.icon, mbiQuestion);
}

TEST_F(UserServicesTest, TemplateThatDoesNotFitItsArgumentsRaisesConvertError) {
  EXPECT_THROW(ShowMessageFmt(MessageBoxRequest{}, "%d", "kein Wert"), EConvertError);
  // The template is filled before the services are asked, so a failed conversion leaves no call
  // behind.
  EXPECT_TRUE(ui.Calls().empty());
}

TEST(UserServices, NewRequestIsAnErrorBoxWithOk) {
  MessageBoxRequest box;
  EXPECT_EQ(box.caption, "Fehler");
  EXPECT_EQ(box.icon, mbiError);
  EXPECT_EQ(box.buttons, mbbOK);
}

TEST(UserServices, UnansweredQuestionsGetTheCautiousAnswer) {
  struct Case { TMessageBoxBtns buttons; int answer; TBasaltMsgBoxResult result; };
  // The cautious answer is Cancel where there is one, otherwise No or Abort. Retry, Ignore and Yes
  // are not chosen, and a box with a single button gets that button.
  const Case cases[] = {
      {mbbOK, idOK, mbrOK},          {mbbOKCancel, idCancel, mbrCancel},
      {mbbYesNo, idNo, mbrNo},       {mbbYesNoCancel, idCancel, mbrCancel},
      {mbbRetryCancel, idCancel, mbrCancel}, {mbbAbortRetryIgnore, idAbort, mbrAbort},
      {mbbAbortRetry, idAbort, mbrAbort},
  };
  // Not installed, so Services() still gives the default object and the two are compared side by
  // side.
  ScriptedUserServices scripted;
  for (const auto& c : cases) {
    MessageBoxRequest box;
    box.buttons = c.buttons;
    EXPECT_EQ(Services().ShowMessageBox(box), c.answer) << "nothing installed";
    EXPECT_EQ(scripted.ShowMessageBox(box), c.answer) << "nothing scripted";
    EXPECT_EQ(ResultOfButton(c.answer), c.result);
  }
  EXPECT_EQ(Services().AskPassword(), std::nullopt);
}

// The level goes 1, 2, 1, 0 here, and the extra end leaves it at 0 instead of making it negative,
// which would swallow the next begin.
TEST_F(UserServicesTest, WaitCursorNestsAndIgnoresExtraEnds) {
  BeginWaitCursor();
  {
    BusyScope inner;
    EXPECT_TRUE(ui.busy());
  }
  EXPECT_TRUE(ui.busy()) << "the outer level still holds";
  EndWaitCursor();
  EXPECT_FALSE(ui.busy());
  EndWaitCursor();
  EXPECT_EQ(WaitCursorLevel(), 0);
  // One call for the change from 0 to 1 and one for the change back to 0.
  EXPECT_EQ(ui.CallsOf(Kind::Busy).size(), 2u) << "only the outermost level switches";
}

TEST_F(UserServicesTest, JobSeesTheAbortAndItsHandlerMayTakeItBack) {
  int asked = 0;
  ProgressSettings settings;
  settings.max = 10;
  // The first call sets the flag to false and so takes the abort back; from the second call on it
  // stays true.
  settings.onUserAbort = [&](bool& aborted) { aborted = ++asked > 1; };
  // The abort comes after two steps, the handler withdraws it, and the loop runs on to its limit
  // of 10.
  ui.AbortAfterSteps(2);
  auto job = Services().StartProgress(settings);
  EXPECT_TRUE(ui.JobActive());
  int steps = 0;
  while (!job->Aborted() && steps < 10) {
    job->StepIt();
    ++steps;
  }
  EXPECT_EQ(steps, 10) << "the first handler call took the abort back";
  EXPECT_EQ(asked, 1);

  // The counter goes on from 1, so this time the handler lets the abort stand and the loop ends
  // after 3 steps.
  ui.AbortAfterSteps(3);
  auto second = Services().StartProgress(settings);
  for (steps = 0; !second->Aborted() && steps < 10; ++steps) second->StepIt();
  EXPECT_EQ(steps, 3);
  second->AddMessage("[Warnung] abgebrochen");
  // Destroying a job ends it just as Close does: after both, no job is active.
  second.reset();
  job->Close();
  EXPECT_FALSE(ui.JobActive());
  ASSERT_EQ(ui.CallsOf(Kind::ProgressMessage).size(), 1u);
  EXPECT_EQ(ui.CallsOf(Kind::ProgressMessage)[0].text, "[Warnung] abgebrochen");
}

TEST_F(UserServicesTest, PasswordsAndDocumentsComeFromTheScript) {
  // Answers are used up in the order they were queued; nullopt stands for a cancelled prompt.
  ui.AnswerPassword("geheim");
  ui.AnswerPassword(std::nullopt);
  EXPECT_EQ(Services().AskPassword(), "geheim");
  EXPECT_EQ(Services().AskPassword(), std::nullopt);
  ui.SetOpenDocumentResult(false);
  EXPECT_FALSE(Services().OpenDocument("/tmp/hilfe.html"));
  ASSERT_EQ(ui.CallsOf(Kind::OpenDocument).size(), 1u);
  EXPECT_EQ(ui.CallsOf(Kind::OpenDocument)[0].text, "/tmp/hilfe.html");
  {
    WaitWindowScope wait("Bitte warten ...");
  }
  auto waits = ui.CallsOf(Kind::WaitWindow);
  // A wait scope makes two calls, one with its text on entry and one when it ends.
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(waits[0].text, "Bitte warten ...");
  EXPECT_EQ(waits[1].text, "");
}

}  // namespace tessera
