// The welcome page and the child windows: they never show together, the check box keeps the
// page away at the next start, which then reopens the window desktop.
#include "courseshell/ui/welcomeform.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "appfenster_fixture.h"
#include "courseshell/fensterdesktop.h"
#include "courseshell/ui/kennwortdlg.h"
#include "courseshell/ui/kursmdifenster.h"

namespace tessera {

using namespace testing_sitzung;

namespace {

// Checks that the welcome page and the child windows take turns in the main window, and that a
// stored desktop comes back at the next start. The helper opens an area plan whose WinID is the
// area's short name, the id that later returns from the desktop records. State passes through the
// options and the registry: the check box clears the option, CloseQueryPlan leaves the records,
// StartupMessage reads them back.
TKursMDIFenster* areaPlan(coursedesk::TAppFenster& w, const char* area) {
  auto* child = CreateMDIChild<TKursMDIFenster>(w, WinTypeBereichsplan);
  child->WinID = area;
  return child;
}

TEST_F(AppFensterTest, WelcomePageAndChildWindowsNeverShowTogether) {
  window->ShowWelcome();
  TWelcomeForm* page = WelcomeForm();
  ASSERT_NE(page, nullptr);
  window->Befehl("cmdAnsichtWillkommen")->trigger();
  EXPECT_EQ(WelcomeForm(), page);  // shown already: nothing happens

  areaPlan(*window, "Hof");
  EXPECT_EQ(WelcomeForm(), nullptr);
  EXPECT_EQ(window->mdiArea->subWindowList().size(), 1);
  // isVisibleTo asks whether the area would show once its window does; plain isVisible is false as
  // long as the window itself is hidden.
  EXPECT_TRUE(window->mdiArea->isVisibleTo(window.get()));

  window->ShowWelcome();
  EXPECT_NE(WelcomeForm(), nullptr);
  EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
  EXPECT_TRUE(services.MessageBoxes().empty());
}

TEST_F(AppFensterTest, TickedBoxRestoresTheDesktopAtTheNextStart) {
  options.Startdatei = WriteSample("desktop.tsr");
  window->LoadPlanDatei(options.Startdatei);
  window->ShowWelcome();
  WelcomeForm()->cbnDoNotShowAgain->click();
  EXPECT_FALSE(options.WillkommenFenster);

  areaPlan(*window, "Hof");
  areaPlan(*window, "Turnhalle");
  // Closing the plan stores the open windows and then leaves none, so the records are read only
  // afterwards.
  ASSERT_TRUE(window->CloseQueryPlan());
  EXPECT_TRUE(window->mdiArea->subWindowList().isEmpty());
  auto records = ReadDesktop(TheRegistry(), KursplanDesktopKey);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].WinType, 8);

  std::vector<std::string> restored;
  // This factory only notes each id and returns null. Turnhalle still arrives after Hof has given
  // no window, so one lost area does not end the restoring.
  window->WindowTypes.Register(WinTypeBereichsplan, [&](TMDIHost&, const std::string&,
                                                        const std::string&, const std::string& id) {
    restored.push_back(id);
    return static_cast<TMDIFenster*>(nullptr);  // as for an area that is gone
  });
  ResetFormatFiles();
  window->StartupMessage();
  EXPECT_EQ(WelcomeForm(), nullptr);
  EXPECT_EQ(restored, (std::vector<std::string>{"Hof", "Turnhalle"}));
}

TEST_F(AppFensterTest, WritePromptOkOnlyWithText) {
  TKennwortEingabe form(datei);
  TPassword2Dlg dlg(form);
  EXPECT_FALSE(dlg.btnOK->isEnabled());
  dlg.edtPassword->setText("x");
  EXPECT_TRUE(dlg.btnOK->isEnabled());
  dlg.edtPassword->clear();
  EXPECT_FALSE(dlg.btnOK->isEnabled());
  dlg.reject();
  EXPECT_EQ(form.Result(), TKennwortEingabe::Abgebrochen);
}

}  // namespace

}  // namespace tessera
