// Sample plans of an invented school, the "Gymnasium am Lindenhain" in Neustadt: a small plan,
// a large one and a school year of successive plans. Each builder is deterministic (seeded
// random source, fixed dates), so tests, benchmarks and the programs' sample folder see the
// same plans on every run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/zeittypen.h"

namespace tessera {
class Plan;
}

namespace tessera::samples {

// One year group of the upper school: its students choose one course in each block but their
// free ones, Sport in one of the blocks that offer it.
struct OberstufenJahrgang {
  std::string Kuerzel, Langname;
  uint8_t Stufe = 11;
  int Schueler = 0;
  int LKBloecke = 0, LKKurseProBlock = 0;  // advanced courses, 5 hours a week
  int GKBloecke = 0, GKKurseProBlock = 0;  // basic courses, 3 hours a week
  int SportKurse = 0;    // basic-course blocks with one course of Sport each
  int FreieBloecke = 0;  // basic-course blocks each student leaves free
  int Wahlen() const { return LKBloecke + GKBloecke - FreieBloecke; }
  int Bloecke() const { return LKBloecke + GKBloecke; }
};

struct SampleSpec {
  uint64_t Seed = 1;      // the school: names of people and rooms
  uint64_t PlanSeed = 1;  // the timetable and the substitution records
  std::string Titel;
  std::vector<int> KlassenProStufe;  // classes of grades 5, 6, ... of the lower school
  int SchuelerProKlasse = 0;
  std::vector<OberstufenJahrgang> Oberstufe;
  int Lehrer = 0, Raeume = 0;
  // Totals the plan fills up to with afternoon courses and working groups that run in
  // four-week phases; 0 leaves the timetable as it is.
  int Elemente = 0, Termine = 0;
  TDateTime GueltigVon = 0, GueltigBis = 0;
  // School days with absences and teacher change records, both ends included.
  TDateTime VertretungVon = 0, VertretungBis = 0;
  // Teacher change records wanted in that range; 0 lets the daily absences decide.
  int Vertretungen = 0;
  int KlassenAbwesenheiten = 0, RaumAbwesenheiten = 0;
  // A subject combination of the upper school: advanced courses D and M, basic courses E and BI.
  bool Fachkombination = false;
};

// The school year of every sample: Monday 10 August 2026 to Friday 25 June 2027.
TDateTime SchuljahrBeginn();
TDateTime SchuljahrEnde();
// Whether a date is a school day (Monday to Friday outside the holidays of that year).
bool IsSchultag(TDateTime date);

// The holidays and public holidays of the school year, of one state; every sample's calendar
// holds them.
struct SampleFerien {
  TDateTime Von = 0, Bis = 0;
  uint8_t Art = 0;  // TTagesart
  const char* Name = "";
};
std::vector<SampleFerien> SchuljahrFerien();

SampleSpec SmallSpec();
SampleSpec LargeSpec();
// The three plans of the school year, each valid from the day after the one before.
std::vector<SampleSpec> SchoolYearSpecs();

std::unique_ptr<Plan> BuildSamplePlan(const SampleSpec& spec);

std::unique_ptr<Plan> MakeSmallPlan();
std::unique_ptr<Plan> MakeLargePlan();
std::vector<std::unique_ptr<Plan>> MakeSchoolYear();

// The school's plan number in the state school database (invented, like the school).
inline constexpr int32_t SchuldatenbankPlanId = 260417;

// The password of the samples that are written with one; it is printed in the folder's
// read-me, as a sample needs it to be opened.
inline constexpr const char* SampleKennwort = "Lindenhain";

}  // namespace tessera::samples
