/*
 * Describes the sample school as data and turns each description into a plan. The spec functions
 * fill a SampleSpec with sizes, seeds and dates, BuildSamplePlan hands it to SampleBuilder and
 * adds the subject combination if asked, and the Make functions join the two steps. The school
 * year's bounds and the holiday table are shared: IsSchultag tests dates against them, and
 * SchuljahrFerien passes the same table on, so both agree on which days are free.
 */
#include "samples/sampleplans.h"

#include "model/stammdaten_faecher.h"

#include "model/kalender.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "samples/samplebuilder.h"

namespace tessera::samples {

namespace {

TDateTime date(int y, int m, int d) { return zeitlib::EncodeDate(y, m, d); }

// First and last day as year, month and day, both included; a single free day has the same date
// twice.
struct Ferien {
  int y1, m1, d1, y2, m2, d2;
  TTagesart art;
  const char* name;
};
// Holidays and public holidays of the sample school year; the public holidays that fall in
// the holidays or on a weekend stand in neither list.
constexpr Ferien FerienTage[] = {
    {2026, 10, 12, 2026, 10, 24, taFerien, "Herbstferien"},
    {2026, 12, 23, 2027, 1, 6, taFerien, "Weihnachtsferien"},
    {2027, 3, 22, 2027, 4, 3, taFerien, "Osterferien"},
    {2027, 5, 6, 2027, 5, 6, taFeiertag, "Christi Himmelfahrt"},
    {2027, 5, 7, 2027, 5, 7, taFrei, "Brückentag"},
    {2027, 5, 17, 2027, 5, 17, taFeiertag, "Pfingstmontag"},
    {2027, 5, 27, 2027, 5, 27, taFeiertag, "Fronleichnam"}};

// The numbers are positional and easily swapped. For Q1 in SmallSpec, 12 is the grade and 48 the
// students, then come 2 advanced blocks of 3 courses, 9 basic blocks of 4, 4 blocks with Sport and
// 1 free block, so each student chooses 2 + 9 - 1 = 10 courses.
OberstufenJahrgang jahrgang(const char* kuerzel, const char* langname, uint8_t stufe,
                            int schueler, int lkBloecke, int lkKurse, int gkBloecke,
                            int gkKurse, int sportKurse, int freie = 0) {
  OberstufenJahrgang j;
  j.Kuerzel = kuerzel;
  j.Langname = langname;
  j.Stufe = stufe;
  j.Schueler = schueler;
  j.LKBloecke = lkBloecke;
  j.LKKurseProBlock = lkKurse;
  j.GKBloecke = gkBloecke;
  j.GKKurseProBlock = gkKurse;
  j.SportKurse = sportKurse;
  j.FreieBloecke = freie;
  return j;
}

}  // namespace

TDateTime SchuljahrBeginn() { return date(2026, 8, 10); }
TDateTime SchuljahrEnde() { return date(2027, 6, 25); }

// Expects whole dates: with a time of day added, the last day of the year would already lie past
// the end, and the last day of a holiday past that holiday.
bool IsSchultag(TDateTime d) {
  if (d < SchuljahrBeginn() || d > SchuljahrEnde()) return false;
  if (zeitlib::GetWochentagNr(d) > 5) return false;
  for (const Ferien& f : FerienTage)
    if (d >= date(f.y1, f.m1, f.d1) && d <= date(f.y2, f.m2, f.d2)) return false;
  return true;
}

// The names point to string literals, so they stay valid after the table has been copied.
std::vector<SampleFerien> SchuljahrFerien() {
  std::vector<SampleFerien> out;
  for (const Ferien& f : FerienTage)
    out.push_back({date(f.y1, f.m1, f.d1), date(f.y2, f.m2, f.d2), f.art, f.name});
  return out;
}

SampleSpec SmallSpec() {
  SampleSpec s;
  s.Seed = 11;
  s.PlanSeed = 1;
  s.Titel = "Gymnasium am Lindenhain - kleiner Beispielplan";
  s.KlassenProStufe = {2, 2};
  s.SchuelerProKlasse = 28;
  s.Oberstufe = {jahrgang("Q1", "Qualifikationsphase 1", 12, 48, 2, 3, 9, 4, 4, 1)};
  s.Lehrer = 26;
  s.Raeume = 16;
  s.GueltigVon = SchuljahrBeginn();
  s.GueltigBis = SchuljahrEnde();
  // Monday to Friday of one week without holidays, so there are five days of substitutions.
  s.VertretungVon = date(2026, 9, 14);
  s.VertretungBis = date(2026, 9, 18);
  s.KlassenAbwesenheiten = 1;
  s.RaumAbwesenheiten = 1;
  s.Fachkombination = true;
  return s;
}

SampleSpec LargeSpec() {
  SampleSpec s;
  s.Seed = 23;
  s.PlanSeed = 1;
  s.Titel = "Gymnasium am Lindenhain - großer Beispielplan";
  // Grades 5 to 10 with 47 classes; the three upper year groups bring the total to the 50 named in
  // the read-me.
  s.KlassenProStufe = {8, 8, 8, 8, 8, 7};
  s.SchuelerProKlasse = 30;
  s.Oberstufe = {jahrgang("EF", "Einführungsphase", 11, 197, 0, 0, 12, 8, 8),
                 jahrgang("Q1", "Qualifikationsphase 1", 12, 197, 2, 7, 10, 8, 8),
                 jahrgang("Q2", "Qualifikationsphase 2", 13, 196, 2, 7, 10, 8, 8)};
  s.Lehrer = 120;
  s.Raeume = 60;
  s.Elemente = 5000;
  s.Termine = 15000;
  s.GueltigVon = SchuljahrBeginn();
  s.GueltigBis = SchuljahrEnde();
  s.VertretungVon = SchuljahrBeginn();
  s.VertretungBis = SchuljahrEnde();
  s.Vertretungen = 10000;
  s.KlassenAbwesenheiten = 60;
  s.RaumAbwesenheiten = 40;
  return s;
}

std::vector<SampleSpec> SchoolYearSpecs() {
  // Each plan runs from its own entry to the day before the next: 10 August to 1 November, 2
  // November to 31 January, 1 February to 25 June. The last entry is one day past the school year
  // so that the subtraction below lands on its final day.
  const TDateTime grenzen[] = {SchuljahrBeginn(), date(2026, 11, 2), date(2027, 2, 1),
                               SchuljahrEnde() + 1};
  std::vector<SampleSpec> out;
  for (int i = 0; i < 3; ++i) {
    SampleSpec s;
    s.Seed = 37;  // one school: the same people in every part
    // Gives each part a timetable and substitutions of its own, although the school stays the
    // same.
    s.PlanSeed = static_cast<uint64_t>(i + 1);
    s.Titel = "Gymnasium am Lindenhain - Schuljahr 2026/27, Abschnitt " + std::to_string(i + 1);
    s.KlassenProStufe = {3, 3, 3, 3, 3, 3};
    s.SchuelerProKlasse = 28;
    s.Oberstufe = {jahrgang("EF", "Einführungsphase", 11, 90, 0, 0, 12, 5, 5, 1),
                   jahrgang("Q1", "Qualifikationsphase 1", 12, 85, 2, 4, 10, 5, 5, 1),
                   jahrgang("Q2", "Qualifikationsphase 2", 13, 80, 2, 4, 10, 5, 5, 1)};
    s.Lehrer = 60;
    s.Raeume = 32;
    s.GueltigVon = grenzen[i];
    s.GueltigBis = grenzen[i + 1] - 1;
    s.VertretungVon = s.GueltigVon;
    s.VertretungBis = s.GueltigBis;
    s.KlassenAbwesenheiten = 6;
    s.RaumAbwesenheiten = 4;
    out.push_back(std::move(s));
  }
  return out;
}

std::unique_ptr<Plan> BuildSamplePlan(const SampleSpec& spec) {
  std::unique_ptr<Plan> plan = SampleBuilder(spec).Build();
  if (spec.Fachkombination) {
    // Has to follow Build, because the subjects are looked up in the finished plan. A subject the
    // plan lacks is left out of the combination. The number beside each subject is 2 for an
    // advanced and 1 for a basic course.
    TFachkombination* k = plan->Fachkombinationen().AddNew();
    k->Kuerzel = "DM-EBI";
    k->Langname = "Deutsch und Mathematik als Leistungskurse";
    const std::pair<const char*, int> faecher[] = {{"D", 2}, {"M", 2}, {"E", 1}, {"BI", 1}};
    for (const auto& [name, art] : faecher)
      if (TFach* f = plan->Faecher().FindByKuerzel(name, true)) k->AddFach(f, art);
  }
  return plan;
}

std::unique_ptr<Plan> MakeSmallPlan() { return BuildSamplePlan(SmallSpec()); }
std::unique_ptr<Plan> MakeLargePlan() { return BuildSamplePlan(LargeSpec()); }

// Keeps the order of the specs, which WriteSampleFolder relies on when it numbers the files by
// index. All three plans are in memory together.
std::vector<std::unique_ptr<Plan>> MakeSchoolYear() {
  std::vector<std::unique_ptr<Plan>> out;
  for (const SampleSpec& s : SchoolYearSpecs()) out.push_back(BuildSamplePlan(s));
  return out;
}

}  // namespace tessera::samples
