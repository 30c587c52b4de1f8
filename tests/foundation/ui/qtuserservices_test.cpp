/*
 * Exercises the Qt user services with real widgets. The fixture registers a main window and
 * installs the services object, so direct calls and the free functions and scope objects that go
 * through the installed services end up at the same place. A modal dialog would block the test, so
 * its handler is handed to a runner before the call that opens it. The progress window is not
 * modal and is found as a child of the main window, and the wait window comes from the services
 * object.
 */
#include "foundation/ui/qtuserservices.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "foundation/ui/passworddlg.h"
#include "foundation/ui/progressbox.h"
#include "foundation/tempdir.h"
#include "modal_hooks.h"

namespace tessera {

namespace {

using tessera::ui::QtUserServices;

class QtUserServicesTest : public testing::Test {
 protected:
  // The former services are kept here because TearDown has to put them back.
  void SetUp() override {
    main.show();
    tessera::ui::setMainWindow(&main);
    previous = tessera::InstallUserServices(&services);
  }
  // Both globals are reset before the fixture's members go, so neither is left pointing to a
  // destroyed object.
  void TearDown() override {
    tessera::InstallUserServices(previous);
    tessera::ui::setMainWindow(nullptr);
  }
  QMainWindow main;
  // Declared after the window, so it is destroyed first, while the window still exists.
  QtUserServices services;
  tessera::UserServices* previous = nullptr;
};

// The desktop's launcher that finds no browser fails at once: the document did not open.
TEST_F(QtUserServicesTest, OpenDocumentFailsWhenTheLauncherFindsNoProgram) {
  TempDir dir;
  // Copied at once, since the pointer from getenv may become invalid when setenv changes the
  // variable.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir.path() + ":" + oldPath).c_str(), 1);
  // The script's exit status decides the result: 3 has to give false, 0 true. The URL is checked
  // in both rounds.
  for (int code : {3, 0}) {
    SCOPED_TRACE(code);
    {
      // The enclosing block closes the stream, so the script is complete and no longer open for
      // writing when it is run.
      std::ofstream script(dir / "xdg-open");
      script << "#!/bin/sh\necho \"$1\" > \"" << (dir / "url") << "\"\nexit " << code << "\n";
    }
    ::chmod((dir / "xdg-open").c_str(), 0755);
    EXPECT_EQ(services.OpenDocument(dir / "hilfe.html"), code == 0);
    // Read straight after the call, so the script must have run by the time OpenDocument returns.
    std::ifstream url(dir / "url");
    std::string line;
    std::getline(url, line);
    EXPECT_EQ(line, "file://" + (dir / "hilfe.html"));
  }
  ::setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(QtUserServicesTest, MessageBoxIsAModalStepWithTheRequestedButtons) {
  bool modal = false;
  QString caption, text;
  ScopedModalRunner runner({[&](QDialog& d) {
    // A cast to a reference throws if some other dialog comes up, so a wrong dialog cannot pass
    // unnoticed.
    auto& box = dynamic_cast<QMessageBox&>(d);
    // Read inside the handler because the step is active just while the box is up; after the call
    // it must be false again.
    modal = tessera::Services().ModalStepActive();
    caption = box.windowTitle();
    text = box.text();
    box.button(QMessageBox::No)->click();
    return 0;
  }, {}});
  tessera::MessageBoxRequest request;
  request.caption = "Speichern";
  request.buttons = tessera::mbbYesNoCancel;
  request.icon = tessera::mbiQuestion;
  EXPECT_EQ(tessera::ShowMessageFmt(request, "Plan \"%s\" speichern?", std::string("A.tsr")),
            tessera::idNo);
  EXPECT_TRUE(modal);
  EXPECT_FALSE(services.ModalStepActive());
  EXPECT_EQ(caption, "Speichern");
  EXPECT_EQ(text, "Plan \"A.tsr\" speichern?");
}

TEST_F(QtUserServicesTest, CancelledPasswordPromptGivesNothing) {
  ScopedModalRunner runner({[](QDialog& d) {
    auto& dlg = dynamic_cast<TPasswordDlg&>(d);
    // Text is typed before rejecting, to show that cancelling discards it.
    dlg.edtPassword->setText("x");
    dlg.reject();
    return dlg.result();
  }, {}});
  EXPECT_EQ(services.AskPassword(), std::nullopt);
}

TEST_F(QtUserServicesTest, ProgressJobIsAJobUntilClosedAndSeesTheAbort) {
  tessera::ProgressSettings settings;
  settings.caption = "Daten exportieren";
  settings.max = 4;
  bool asked = false;
  // The handler leaves its bool untouched, so the abort stands.
  settings.onUserAbort = [&](bool&) { asked = true; };
  auto job = services.StartProgress(settings);
  EXPECT_TRUE(services.JobActive());
  auto* dlg = main.findChild<TProgressDlg*>();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->windowTitle(), "Daten exportieren");
  job->StepIt();
  dlg->OKCancelBtn->click();
  EXPECT_TRUE(job->Aborted());
  EXPECT_TRUE(asked);
  job->Finish();
  job->Close();
  EXPECT_FALSE(services.JobActive());
  // The job stops counting as active at Close, while its dialog is looked for again after the job
  // object is gone.
  job.reset();
  EXPECT_EQ(main.findChild<TProgressDlg*>(), nullptr);
}

TEST_F(QtUserServicesTest, ProgressShowsAFewTimesASecondAndSeesTheAbortAtOnce) {
  // Time moves when the test advances this value, so the result does not depend on how fast the
  // loop runs.
  std::chrono::milliseconds now{1000};
  services.SetClock([&] { return now; });
  tessera::ProgressSettings settings;
  settings.max = 10000;
  settings.statusText2 = "Start";
  auto job = services.StartProgress(settings);
  auto* dlg = main.findChild<TProgressDlg*>();
  ASSERT_NE(dlg, nullptr);
  int pumped = 0;
  // A queued call runs when events are processed, so the counter shows whether the job has pumped.
  auto post = [&] { QMetaObject::invokeMethod(&main, [&] { ++pumped; }, Qt::QueuedConnection); };
  post();
  // Within one interval nothing is painted or pumped, however often the job steps.
  for (int i = 0; i < 500; ++i) {
    job->StepIt();
    job->SetStatusText2("Lehrer " + std::to_string(i));
    EXPECT_FALSE(job->Aborted());
  }
  EXPECT_EQ(dlg->StatusText2->text(), "Start");
  EXPECT_EQ(dlg->ProgressBar->value(), 0);
  EXPECT_EQ(pumped, 0);
  // The next step after the interval shows the latest state and pumps.
  now += tessera::ui::ProgressShowInterval;
  // This is step 501 after the 500 in the loop, and the text is the one set last, with i = 499.
  job->StepIt();
  EXPECT_EQ(dlg->StatusText2->text(), "Lehrer 499");
  EXPECT_EQ(dlg->ProgressBar->value(), 501);
  EXPECT_EQ(pumped, 1);
  // The button's flag is read at every step, between the shows too.
  dlg->OKCancelBtn->click();
  EXPECT_TRUE(job->Aborted());
  // The clock has not moved since the last show, so this text is still pending when Finish is
  // called.
  job->SetStatusText2("Ende");
  job->Finish();  // the end shows what came last
  EXPECT_EQ(dlg->StatusText2->text(), "Ende");
  job->Close();
}

TEST_F(QtUserServicesTest, WaitWindowShowsItsTextUntilCleared) {
  {
    tessera::WaitWindowScope wait("Plan wird geschlossen...");
    ASSERT_NE(services.waitWindow(), nullptr);
    EXPECT_TRUE(services.waitWindow()->isVisible());
    EXPECT_EQ(services.waitWindow()->findChild<QLabel*>()->text(), "Plan wird geschlossen...");
  }
  // The scope's end hides the window but must leave the object in place, as it is used here again.
  EXPECT_FALSE(services.waitWindow()->isVisible());
}

TEST_F(QtUserServicesTest, BusyCursorNests) {
  {
    tessera::BusyScope outer;
    tessera::BusyScope inner;
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  // A null cursor shows that the two levels left nothing behind on Qt's stack of override cursors.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace

}  // namespace tessera
