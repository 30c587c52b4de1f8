// The sample plans show the course planner at its best: every student's choices pass the
// choice script that ships beside the program.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "courseplanning/fachwahlscript.h"
#include "foundation/core/userservices.h"
#include "foundation/system/installpaths.h"
#include "model/plan.h"
#include "model/stammdaten_klassen.h"
#include "samples/sampleplans.h"

namespace tessera {
namespace {

struct ShippedChoiceScript {
  std::string oldFolder = ScriptFolder;
  ScriptedUserServices services;
  UserServices* previous = InstallUserServices(&services);
  ShippedChoiceScript() {
    ScriptFolder = TESSERA_SHIPPED_SCRIPTS;
    ResetLadefehler();
  }
  ~ShippedChoiceScript() {
    InstallUserServices(previous);
    ScriptFolder = oldFolder;
    ResetLadefehler();
  }
};

TEST(BeispielWahlen, EveryStudentOfEverySamplePassesTheShippedScript) {
  ShippedChoiceScript script;
  std::vector<std::unique_ptr<Plan>> plans;
  plans.push_back(samples::MakeSmallPlan());
  plans.push_back(samples::MakeLargePlan());
  for (auto& p : samples::MakeSchoolYear()) plans.push_back(std::move(p));
  for (auto& plan : plans) {
    SCOPED_TRACE(plan->Eigenschaft().Titel);
    int geprueft = 0;
    for (TKlasse* k : plan->Klassen()) {
      if (!k->IsOberstufe()) continue;
      for (TSchueler* s : k->Schueler) {
        std::string key, message;
        bool gelaufen = false;
        EXPECT_TRUE(PruefeSchuelerFachwahl(*s, key, message, &gelaufen));
        EXPECT_TRUE(gelaufen);
        EXPECT_EQ(key + message, "") << k->Kuerzel << " " << s->GetName();
        ++geprueft;
      }
    }
    EXPECT_GT(geprueft, 0);
  }
  EXPECT_TRUE(script.services.MessageBoxes().empty());
}

}  // namespace
}  // namespace tessera
