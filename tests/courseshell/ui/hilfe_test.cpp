// The help page of coursedesk: every help context that its windows and dialogs use has its
// section on the page the build puts beside the program.
#include <QAction>
#include <QApplication>

#include <fstream>
#include <iterator>
#include <set>

#include "appfenster_fixture.h"
#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseplanning/ui/fensterstundenplan.h"
#include "courseshell/kennwortformen.h"
#include "courseshell/ui/dialogkalender.h"
#include "courseshell/ui/dialogwochenauswahl.h"
#include "courseshell/ui/einrichtungsbefehle.h"
#include "courseshell/ui/fensterbereichsplan.h"
#include "foundation/ui/contexthelp.h"
#include "model/plan.h"
#include "model/stammdaten_raeume.h"

namespace tessera {

using namespace testing_sitzung;

namespace {

using HilfeSeiteTest = KursViewTest;

void sammle(QWidget* fenster, std::set<int>& kontexte) {
  kontexte.insert(ui::helpContextOf(fenster));
  for (QWidget* w : fenster->findChildren<QWidget*>()) kontexte.insert(ui::helpContextOf(w));
}

TEST_F(HilfeSeiteTest, EveryHelpContextOfTheWindowsHasItsSection) {
  std::ifstream in(TESSERA_COURSE_HELP);
  ASSERT_TRUE(in) << TESSERA_COURSE_HELP;
  const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  Start();
  TArbeitsfenster tool(*window, window.get());
  std::set<int> kontexte;
  // The views, each embedded in turn, with the tool window's pages and the timetable window.
  for (const char* befehl : {"cmdAnsichtStammdaten", "cmdAnsichtSchueler", "cmdAnsichtKurse", "cmdAnsichtBloecke"}) {
    Befehl(befehl)->trigger();
    QApplication::processEvents();
    sammle(window.get(), kontexte);
  }
  sammle(&tool, kontexte);
  ShowStundenplan(*window, static_cast<TStammdatum*>(datei.GetPlan().Lehrer()[0]));
  sammle(StundenplanFenster(), kontexte);
  CloseStundenplan();
  TBereich* hof = datei.GetPlan().Bereiche().AddNew();
  hof->Kuerzel = "HOF";
  sammle(coursedesk::ShowBereichsplan(*window, hof), kontexte);
  // The dialogs, as each shows through the modal runner.
  dialogs.steps.clear();
  for (int i = 0; i < 6; ++i)
    dialogs.steps.push_back([&kontexte](QDialog& d) {
      sammle(&d, kontexte);
      d.reject();
      return int(QDialog::Rejected);
    });
  for (const char* befehl : {"cmdDateiKennwort", "cmdExtrasKalender", "cmdExtrasZeitrahmen", "cmdDateiNeu"})
    if (QAction* a = Befehl(befehl)) a->trigger();
  kontexte.erase(0);
  for (int c : {20000, 90200, 90300, 90400, 90510, 90520, 90600, 88710, 88720, 88730, 88740, 88760})
    EXPECT_TRUE(kontexte.count(c)) << c;
  for (int c : kontexte) EXPECT_NE(page.find("id=\"ctx" + std::to_string(c) + "\""), std::string::npos) << c;
  // The contexts that only dialogs opened from other dialogs use.
  for (int c : {HilfeKalenderBearbeiten, HilfeWochenAuswahl, 88770})
    EXPECT_NE(page.find("id=\"ctx" + std::to_string(c) + "\""), std::string::npos) << c;
}

}  // namespace
}  // namespace tessera
