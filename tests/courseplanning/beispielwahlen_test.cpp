// The sample plans show the course planner at its best: every student's choices pass the
// choice script that ships with the program, Sport included, and the subjects have their
// task fields.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "courseplanning/fachwahlscript.h"
#include "courseplanning/kursanalyse.h"
#include "foundation/core/userservices.h"
#include "foundation/system/installpaths.h"
#include "model/kalender.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/zeitlib.h"
#include "samples/sampleplans.h"

namespace tessera {
namespace {

struct ShippedScripts {
  std::string oldFolder = ScriptFolder;
  ScriptedUserServices services;
  UserServices* previous = InstallUserServices(&services);
  ShippedScripts() {
    ScriptFolder = TESSERA_SKRIPT_DIR;
    ResetLadefehler();
  }
  ~ShippedScripts() {
    InstallUserServices(previous);
    ScriptFolder = oldFolder;
    ResetLadefehler();
  }
};

std::vector<std::unique_ptr<Plan>> allSamples() {
  std::vector<std::unique_ptr<Plan>> plans;
  plans.push_back(samples::MakeSmallPlan());
  plans.push_back(samples::MakeLargePlan());
  for (auto& p : samples::MakeSchoolYear()) plans.push_back(std::move(p));
  return plans;
}

TEST(BeispielWahlen, EveryStudentPassesTheShippedScriptInAClashFreeBlocking) {
  ShippedScripts scripts;
  for (auto& plan : allSamples()) {
    SCOPED_TRACE(plan->Eigenschaft().Titel);
    int geprueft = 0;
    for (TKlasse* k : plan->Klassen()) {
      if (!k->IsOberstufe()) continue;
      EXPECT_EQ(CountSchuelerKonflikte(*k), 0) << k->Kuerzel;
      EXPECT_EQ(CountNichtVerteilt(*k), 0) << k->Kuerzel;
      for (TSchueler* s : k->Schueler) {
        std::string key, message;
        bool gelaufen = false;
        EXPECT_TRUE(PruefeSchuelerFachwahl(*s, key, message, &gelaufen)) << s->GetName();
        EXPECT_TRUE(gelaufen);
        EXPECT_EQ(message, "") << k->Kuerzel << " " << s->GetName();
        ++geprueft;
      }
    }
    EXPECT_GT(geprueft, 0);
  }
  EXPECT_TRUE(scripts.services.MessageBoxes().empty());
}

TEST(BeispielWahlen, SubjectsHaveTheirTaskFieldsAndTheCalendarItsHolidays) {
  auto plan = samples::MakeSmallPlan();
  auto feld = [&](const char* kuerzel) {
    TFach* f = plan->Faecher().FindByKuerzel(kuerzel, true);
    return f ? namen::AufgabenbereichNamen.at(size_t(f->Aufgabenbereich)) : std::string("?");
  };
  EXPECT_EQ(feld("SP"), "Sport");
  EXPECT_EQ(feld("ER"), "Religion");
  EXPECT_EQ(feld("KR"), "Religion");
  EXPECT_EQ(feld("D"), "Sprachlich, lit.-künstlerisch");
  EXPECT_EQ(feld("GE"), "Gesellschaftswissenschaftlich");
  EXPECT_EQ(feld("PH"), "Mathematisch-naturwissenschaftl.-technisch");
  // The holidays stand in the calendar, so no lesson is brought forward into them.
  const TKalender& k = plan->Kalender();
  for (const samples::SampleFerien& f : samples::SchuljahrFerien())
    for (TDateTime d = f.Von; d <= f.Bis; ++d) EXPECT_TRUE(k.IsFrei(0, 0, d)) << f.Name;
  EXPECT_TRUE(k.IsFrei(0, 0, zeitlib::EncodeDate(2026, 12, 23)));
  EXPECT_FALSE(k.IsFrei(0, 0, zeitlib::EncodeDate(2026, 12, 22)));
}

}  // namespace
}  // namespace tessera
