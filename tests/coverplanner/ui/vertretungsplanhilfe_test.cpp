// F1 in every window and dialog of coverdesk: the main window started as the program starts
// it on the small sample, every command of its table triggered, each dialog and each
// dialog's own dialogs shown and F1 pressed there. Each opens a topic of its own that stands
// on the help page the build puts beside the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "coverplanner/befehle.h"
#include "coverplanner/ui/fensterapplikation.h"
#include "coverplanner/ui/vertretungsplanfenster.h"
#include "foundation/core/userservices.h"
#include "foundation/tempdir.h"
#include "model/zeitlib.h"
#include "menuefenster.h"
#include "samples/sampleplans.h"
#include "support/fensterrundgang.h"
#include "support/hilferundgang.h"
#include "vertretungsplanstart.h"

namespace tessera {
namespace {

class VertretungsplanHilfe : public ::testing::Test {
 protected:
  VertretungsplanHilfe() { zeitlib::SetUhr(zeitlib::EncodeDate(2026, 9, 15) + 0.4); }
  ~VertretungsplanHilfe() override { zeitlib::ResetUhr(); }
};

TEST_F(VertretungsplanHilfe, F1InEveryWindowAndDialogOpensItsOwnTopicOnTheHelpPage) {
  TempDir dir;
  ScriptedUserServices services;
  const std::string seite =
      rundgang::HilfeseiteInstallieren(TESSERA_COVER_HELP, dir.path(), coverdesk::Start.hilfe);
  const std::string hauptanker = "ctx" + std::to_string(coverdesk::HilfeFenster);
  std::vector<rundgang::Besuch> besuche;
  testing_cover::StarteVertretungsplanSweep(
      dir, services, samples::MakeSmallPlan(),
      [&](coverdesk::TAppFenster& window, TPlanerUmgebung&, sweep::Antworten& antworten) {
        rundgang::Besucher besuche_ = [&](const std::string& befehl, QWidget& w) {
          rundgang::F1Notieren(services, w, befehl, besuche, &w != &window);
          // The choice of a plan opens the teacher's plan window.
          if (auto* wahl = dynamic_cast<coverdesk::TPlanWaehlenFenster*>(&w)) {
            wahl->lstPlaene->setCurrentRow(0);
            antworten.modus = sweep::Antworten::Modus::OK;
          }
        };
        // The welcome page of the start has its own topic.
        rundgang::Aktiviere(window);
        EXPECT_EQ(rundgang::F1(services, window), "ctx88790");
        for (const coverdesk::TBefehl& b : coverdesk::VertretungsplanBefehle()) {
          const std::string name = b.Name;
          if (name == "-" || name == "cmdDateiBeenden") continue;
          // An edit menu's commands act on its window.
          const auto& fenster = testing_cover::MenueFenster();
          if (auto f = fenster.find(b.Menue); f != fenster.end())
            rundgang::Befehl(window, antworten, f->second, besuche_);
          SCOPED_TRACE(name);
          rundgang::Befehl(window, antworten, name, besuche_);
        }
        EXPECT_TRUE(antworten.modaleSchleifen.empty()) << antworten.modaleSchleifen.front();
      });

  const rundgang::Ergebnis e = rundgang::BesuchePruefen(besuche, seite, hauptanker);
  // The child windows, each as its command opens it.
  const std::map<std::string, std::string> kinder = {
      {"cmdAnsichtAenderungszeitraeume", "ctx20300"},
      {"cmdAnsichtVertretungserstellung", "ctx20200"},
      {"cmdAnsichtAenderungsliste", "ctx20100"},
      {"cmdAnsichtLehrerplaene", "ctx90600"}};
  for (const auto& [befehl, anker] : kinder) EXPECT_TRUE(e.Oeffnet(befehl, anker)) << befehl;
  for (const char* titel : {"Vertretungen drucken", "Kalender", "Zeitrahmen",
                            "Optionen", "Archivieren", "Programminfo"})
    EXPECT_TRUE(e.fenster.count(titel)) << titel << " was not reached";
}

}  // namespace
}  // namespace tessera
