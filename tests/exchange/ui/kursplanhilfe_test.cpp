// F1 in every window and dialog of coursedesk: the main window started as the program starts
// it on the small sample, every command of its table triggered, each dialog and each
// dialog's own dialogs shown and F1 pressed there. Each opens a topic of its own that stands
// on the help page the build puts beside the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "courseshell/ui/befehle.h"
#include "courseshell/ui/fensterapplikation.h"
#include "foundation/core/userservices.h"
#include "foundation/tempdir.h"
#include "kursplanstart.h"
#include "samples/sampleplans.h"
#include "support/fensterrundgang.h"
#include "support/hilferundgang.h"

namespace tessera {
namespace {

TEST(KursplanHilfe, F1InEveryWindowAndDialogOpensItsOwnTopicOnTheHelpPage) {
  TempDir dir;
  ScriptedUserServices services;
  const std::string seite =
      rundgang::HilfeseiteInstallieren(TESSERA_COURSE_HELP, dir.path(), coursedesk::Start.hilfe);
  const std::string hauptanker = "ctx" + std::to_string(coursedesk::HilfeFenster);
  std::vector<rundgang::Besuch> besuche;
  testing::StarteKursplanSweep(
      dir, services, samples::MakeSmallPlan(),
      [&](coursedesk::TAppFenster& window, TPlanerUmgebung&, sweep::Antworten& antworten) {
        rundgang::Besucher besuche_ = [&](const std::string& befehl, QWidget& w) {
          rundgang::F1Notieren(services, w, befehl, besuche, &w != &window);
        };
        // The welcome page of the start has its own topic.
        rundgang::Aktiviere(window);
        EXPECT_EQ(rundgang::F1(services, window), "ctx88790");
        std::string ansicht;
        for (const coursedesk::TBefehl& b : coursedesk::KursplanBefehle()) {
          const std::string name = b.Name;
          if (name == "-" || name == "cmdDateiBeenden" || name == "cmdDateiNeu") continue;
          // An edit menu's commands act on its view.
          static const std::map<std::string, std::string> views = {
              {"BearbeitenStammdaten", "cmdAnsichtStammdaten"},
              {"BearbeitenKurse", "cmdAnsichtKurse"},
              {"BearbeitenBloecke", "cmdAnsichtBloecke"},
              {"BearbeitenSchueler", "cmdAnsichtSchueler"}};
          if (auto v = views.find(b.Menue); v != views.end() && v->second != ansicht) {
            rundgang::Befehl(window, antworten, v->second, besuche_);
            ansicht = v->second;
          }
          SCOPED_TRACE(name);
          rundgang::Befehl(window, antworten, name, besuche_);
          if (name.rfind("cmdAnsicht", 0) == 0) ansicht = name;
        }
        rundgang::Befehl(window, antworten, "cmdDateiNeu", besuche_);
        EXPECT_TRUE(antworten.modaleSchleifen.empty()) << antworten.modaleSchleifen.front();
      });

  const rundgang::Ergebnis e = rundgang::BesuchePruefen(besuche, seite, hauptanker);
  // The views take the focus when shown: F1 right after the command opens the view's topic.
  const std::map<std::string, std::string> views = {{"cmdAnsichtStammdaten", "ctx90100"},
                                                    {"cmdAnsichtSchueler", "ctx90200"},
                                                    {"cmdAnsichtKurse", "ctx90300"},
                                                    {"cmdAnsichtBloecke", "ctx90400"}};
  for (const auto& [befehl, anker] : views) EXPECT_TRUE(e.Oeffnet(befehl, anker)) << befehl;
  for (const char* titel : {"Schülerpläne drucken", "Automatik starten",
                            "Blockungen und Verteilungen löschen", "Exportieren", "Importieren",
                            "Kalender", "Kennwort vergeben", "Programminfo"})
    EXPECT_TRUE(e.fenster.count(titel)) << titel << " was not reached";
}

}  // namespace
}  // namespace tessera
