/*
 * Builds a complete school plan with invented data from a SampleSpec: master data, timetable,
 * student choices, absences and substitutions. Build runs the steps in a fixed order, each relying
 * on what the earlier ones left in the members. The central shared state is the occupancy of
 * teachers, classes and rooms, which holds a mask of weeks per time slot; a placement step asks it
 * through isFree and books through occupy. The teachers' running hours in last_ spread the work.
 * Where no slot, room or teacher is found, the lesson stays in the plan without it.
 */
#include "samples/samplebuilder.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "model/covermodel/velemente.h"
#include "model/covermodel/velisten.h"
#include "model/kalender.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "samples/samplenames.h"

namespace tessera::samples {

namespace {

// The short name is the key by which the hour tables and block lists below find the subject, so a
// name used there must have a row here. Reordering the rows changes the subjects' IDs.
struct FachDef {
  const char* kuerzel;
  const char* langname;
  int pool;  // index of SampleBuilder::Pool
  int aufgabenbereich;
};

// Pool: 0 general, 1 sport, 2 physics, 3 chemistry, 4 biology, 5 art, 6 music, 7 computing.
constexpr FachDef FachDefs[] = {
    {"D", "Deutsch", 0, 1},          {"E", "Englisch", 0, 1},
    {"F", "Französisch", 0, 1},      {"L", "Latein", 0, 1},
    {"M", "Mathematik", 0, 3},       {"BI", "Biologie", 4, 3},
    {"CH", "Chemie", 3, 3},          {"PH", "Physik", 2, 3},
    {"IF", "Informatik", 7, 3},      {"EK", "Erdkunde", 0, 2},
    {"GE", "Geschichte", 0, 2},      {"PK", "Politik", 0, 2},
    {"SW", "Sozialwissenschaften", 0, 2}, {"PA", "Pädagogik", 0, 2},
    {"PL", "Philosophie", 0, 2},     {"KU", "Kunst", 5, 1},
    {"MU", "Musik", 6, 1},           {"SP", "Sport", 1, 5},
    {"ER", "Evangelische Religion", 0, 4}, {"KR", "Katholische Religion", 0, 4}};

// One subject of a grade with its hours a week for one class.
struct StundentafelZeile {
  const char* fach;
  int stunden;
};

// The weekly hours of the lower school, grade 5 to 10.
const std::vector<std::vector<StundentafelZeile>>& LowerTables() {
  // Row 0 is grade 5, so a class's row is its grade less five. The order within a row matters too:
  // subjects placed first find the emptier timetable, and the class teacher comes from the first
  // subject with four hours or more.
  static const std::vector<std::vector<StundentafelZeile>> tables = {
      {{"D", 4}, {"M", 4}, {"E", 5}, {"BI", 2}, {"EK", 2}, {"PK", 2}, {"KU", 2}, {"MU", 2},
       {"SP", 3}, {"ER", 2}},
      {{"D", 4}, {"M", 4}, {"E", 4}, {"F", 4}, {"BI", 2}, {"GE", 2}, {"KU", 2}, {"MU", 2},
       {"SP", 3}, {"KR", 2}},
      {{"D", 4}, {"M", 4}, {"E", 4}, {"F", 4}, {"PH", 2}, {"GE", 2}, {"EK", 2}, {"KU", 2},
       {"MU", 1}, {"SP", 3}, {"ER", 2}},
      {{"D", 4}, {"M", 4}, {"E", 3}, {"L", 3}, {"PH", 2}, {"CH", 2}, {"BI", 2}, {"GE", 2},
       {"PK", 2}, {"KU", 2}, {"SP", 3}, {"KR", 2}},
      {{"D", 4}, {"M", 4}, {"E", 3}, {"F", 3}, {"PH", 2}, {"CH", 2}, {"BI", 2}, {"GE", 2},
       {"EK", 2}, {"IF", 2}, {"SP", 3}, {"ER", 2}},
      {{"D", 3}, {"M", 4}, {"E", 3}, {"F", 3}, {"PH", 2}, {"CH", 2}, {"BI", 2}, {"GE", 2},
       {"PK", 2}, {"KU", 1}, {"MU", 1}, {"SP", 3}, {"KR", 2}}};
  return tables;
}

const std::vector<const char*> LKFaecher = {"D", "M", "E", "BI", "GE", "PH", "F", "CH", "EK",
                                            "KU", "SW"};
const std::vector<const char*> GKFaecher = {"D",  "M",  "E",  "BI", "CH", "PH", "IF",
                                            "GE", "EK", "SW", "PA", "PL", "KU", "MU",
                                            "SP", "ER", "F",  "L"};

const char* const AGThemen[] = {"Robotik", "Schulchor", "Theater", "Schach", "Schulgarten",
                                "Fußball", "Big Band", "Schülerzeitung", "Astronomie", "Debatte"};

// The subjects of each block of the year group y: advanced ones, then basic ones rotated from
// block to block. Sport is one course in each of the first blocks, as many as a block has
// courses, so that every student finds it beside the others at the usual size. A subject that
// would offer more places than the year group has students is left out.
std::vector<std::vector<const char*>> JahrgangFaecher(const OberstufenJahrgang& def, size_t y) {
  std::vector<std::vector<const char*>> out;
  // The share is summed over advanced and basic blocks together. With four courses to a block each
  // course seats a quarter, so a subject fits into four such blocks before it is full.
  std::map<std::string, double> anteil;  // of the year group that the subject's courses seat
  const auto nimm = [&](std::vector<const char*>& block, const char* f, int kurse) {
    block.push_back(f);
    anteil[f] += 1.0 / kurse;
  };
  for (int b = 0; b < def.LKBloecke; ++b) {
    std::vector<const char*>& block = out.emplace_back();
    // Each block starts three subjects after the one before: with three courses the first block
    // has D, M, E and the second BI, GE, PH. With more than three, neighbouring blocks share
    // subjects.
    for (int k = 0; k < def.LKKurseProBlock; ++k)
      nimm(block, LKFaecher[static_cast<size_t>(b * 3 + k) % LKFaecher.size()], def.LKKurseProBlock);
  }
  const int kurse = def.GKKurseProBlock;
  for (int b = 0; b < def.GKBloecke; ++b) {
    std::vector<const char*>& block = out.emplace_back();
    // Sport comes only through this line; the search below passes over it, which keeps the number
    // of sport courses at the number asked for.
    if (b < def.SportKurse) nimm(block, "SP", kurse);
    // The start moves by five subjects per block and by one per year group: block 1 of the first
    // year group begins at PH, that of the second at IF.
    size_t i = static_cast<size_t>(b * 5) + y;
    // The list is gone through up to three times. The bound on n also ends the search when a block
    // asks for more courses than there are different subjects; the block then stays shorter.
    for (size_t n = 0; static_cast<int>(block.size()) < kurse && n < 3 * GKFaecher.size(); ++n) {
      const char* f = GKFaecher[i++ % GKFaecher.size()];
      const bool frei = std::none_of(block.begin(), block.end(),
                                     [f](const char* g) { return std::string_view(f) == g; });
      // The first two rounds keep to the share limit; the third drops it, so that a block is
      // filled even when the subjects are used up. The small addend absorbs rounding when thirds
      // or sixths add up to one.
      const bool platz = anteil[f] + 1.0 / kurse <= 1 + 1e-9 || n >= 2 * GKFaecher.size();
      if (std::string_view(f) != "SP" && frei && platz) nimm(block, f, kurse);
    }
  }
  return out;
}

// The task fields every student's choices cover: language, society, science, and Sport.
constexpr int Pflichtfelder[] = {1, 2, 3, 5};

// Positions where a double lesson may start: not across a break.
constexpr int DoppelStart[] = {1, 3, 5, 8, 10};

// Week w sits in bit w, so weeks counted from 1 leave bit 0 unused. The shift needs the 64-bit
// one: an int could not hold week 40.
uint64_t bit(int week) { return uint64_t{1} << week; }

// Lengths of the appointments of a lesson of that many hours: double lessons first.
std::vector<int> splitHours(int hours) {
  std::vector<int> out;
  // Five hours become 2, 2, 1 and three become 2, 1; zero hours give no appointment.
  for (; hours >= 2; hours -= 2) out.push_back(2);
  if (hours == 1) out.push_back(1);
  return out;
}

// Day and position, both from 1, become one index from 0. Callers go back with slot / Positionen +
// 1 and slot % Positionen + 1, so the three formulas must change together.
int slotOf(int tag, int pos) { return (tag - 1) * SampleBuilder::Positionen + (pos - 1); }

// A year group's choices on numbers: by block, each course's subject, task field and the
// students it should seat.
struct WahlAufgabe {
  // The three lists run in parallel: entry c of each belongs to course c of the block.
  struct Block {
    std::vector<int> fach, feld;
    std::vector<double> ziel;
  };
  // The first lkBloecke entries of bloecke are the advanced blocks; code that looks for free
  // blocks starts behind them.
  size_t schueler = 0, lkBloecke = 0, faecher = 0;
  int freie = 0;  // basic-course blocks each student leaves free
  std::vector<Block> bloecke;
};

// Negative, so that it cannot be mistaken for a course index; makeChoices skips such entries by
// testing for less than zero.
constexpr int Frei = -1;

// A subject twice, a task field missing, a free block too many or too few; `gezaehlt` is work
// memory by subject, all zero.
int choiceFaults(const WahlAufgabe& a, const std::vector<int>& wahl, std::vector<int>& gezaehlt) {
  int n = 0, frei = 0;
  int felder[6] = {};
  for (size_t b = 0; b < wahl.size(); ++b) {
    const int c = wahl[b];
    if (c == Frei) {
      ++frei;
      continue;
    }
    // A subject met for the second time is one fault, for the third time another. The old count is
    // tested before it rises.
    n += gezaehlt[static_cast<size_t>(a.bloecke[b].fach[static_cast<size_t>(c)])]++ > 0 ? 1 : 0;
    ++felder[a.bloecke[b].feld[static_cast<size_t>(c)]];
  }
  // Only the counters touched above go back to zero, which leaves the work memory ready for the
  // next call without clearing the whole of it.
  for (size_t b = 0; b < wahl.size(); ++b)
    if (wahl[b] != Frei) gezaehlt[static_cast<size_t>(a.bloecke[b].fach[static_cast<size_t>(wahl[b])])] = 0;
  for (int f : Pflichtfelder) n += felder[f] == 0 ? 1 : 0;
  // A missing or surplus free block counts one fault each. A student with one subject twice, no
  // science and the right number of free blocks has two faults.
  return n + std::abs(frei - a.freie);
}

// Each student's course by block (Frei for none): every student one course in each block but
// his free ones, each subject once, the task fields covered, and each course near its size.
// A start dealt out evenly, then swaps between two students, changes of course and moves of
// the free block, kept where they cost no more; bounded by a count of steps.
std::vector<std::vector<int>> DrawChoices(const WahlAufgabe& a, SampleRandom& random) {
  const size_t ns = a.schueler, nb = a.bloecke.size(), lk = a.lkBloecke;
  std::vector<std::vector<int>> wahl(ns, std::vector<int>(nb, Frei));
  if (ns == 0 || nb == 0) return wahl;
  std::vector<std::vector<int>> groesse(nb);
  std::vector<int> plaetze(ns);
  for (size_t b = 0; b < nb; ++b) {
    const size_t k = a.bloecke[b].fach.size();
    groesse[b].assign(k, 0);
    // Seats are dealt in turn and then shuffled: ten students over three courses give sizes 4, 3
    // and 3, whoever ends up where.
    for (size_t i = 0; i < ns; ++i) plaetze[i] = static_cast<int>(i % k);
    random.Shuffle(plaetze);
    for (size_t i = 0; i < ns; ++i) wahl[i][b] = plaetze[i];
  }
  // The free blocks go round the basic blocks. With two free out of eight, student 0 leaves the
  // first two, student 1 the next two, and student 4 starts over. They differ within a student as
  // long as freie is no more than the number of basic blocks.
  if (nb > lk)
    for (size_t i = 0; i < ns; ++i)
      for (int f = 0; f < a.freie; ++f)
        wahl[i][lk + (i * static_cast<size_t>(a.freie) + static_cast<size_t>(f)) % (nb - lk)] = Frei;
  // Sizes are counted only now, since the free blocks have just taken students out of courses.
  for (size_t i = 0; i < ns; ++i)
    for (size_t b = 0; b < nb; ++b)
      if (wahl[i][b] != Frei) ++groesse[b][static_cast<size_t>(wahl[i][b])];
  std::vector<int> gezaehlt(a.faecher, 0), fehler(ns);
  // The sum of the faults of the students, kept up to date by the steps below; while it is above
  // zero, the search favours students with faults.
  int offen = 0;
  for (size_t s = 0; s < ns; ++s) offen += fehler[s] = choiceFaults(a, wahl[s], gezaehlt);
  // The squared distance of the sizes from their aim, before or after a student leaves course
  // `alt` of block b for `neu`.
  const auto kosten = [&](size_t b, int alt, int neu, bool danach) {
    const int d = danach ? 1 : 0;
    // Only the courses a move touches are summed, since the others cancel out in the comparison.
    // For an aim of 20 and a size of 22, a student leaving brings the cost from 4 down to 1.
    double k = 0;
    const auto nimm = [&](int c, int n) {
      const double x = n - a.bloecke[b].ziel[static_cast<size_t>(c)];
      k += x * x;
    };
    if (alt != Frei) nimm(alt, groesse[b][static_cast<size_t>(alt)] - d);
    if (neu != Frei) nimm(neu, groesse[b][static_cast<size_t>(neu)] + d);
    return k;
  };
  const auto setze = [&](size_t s, size_t b, int c) {
    // Keeps groesse in step with wahl. Changes of course must go through here; only the swap
    // writes wahl directly, because it leaves the sizes as they are.
    if (wahl[s][b] != Frei) --groesse[b][static_cast<size_t>(wahl[s][b])];
    wahl[s][b] = c;
    if (c != Frei) ++groesse[b][static_cast<size_t>(c)];
  };
  // One fault weighs far more than the squared size differences of a year group, so a move that
  // removes a fault is taken even if the courses become less even.
  constexpr double Fehlerkosten = 1e9;
  std::vector<size_t> frei;
  // The work grows with students times blocks: 100 students in 10 blocks get 40,000 steps. The
  // search runs them all, even after the last fault is gone, to even out the sizes.
  const size_t schritte = 40 * ns * nb;
  for (size_t schritt = 0; schritt < schritte; ++schritt) {
    // A student with a fault, most of the time while there is one.
    size_t s = static_cast<size_t>(random.Below(static_cast<int>(ns)));
    // Seven times in eight the choice moves on to the next student with a fault, wrapping round at
    // the end; the eighth keeps the random one, so that students without faults move as well.
    if (offen > 0 && random.Below(8) != 0)
      for (size_t i = 0; i < ns && fehler[s] == 0; ++i) s = (s + 1) % ns;
    const size_t b = static_cast<size_t>(random.Below(static_cast<int>(nb)));
    const int k = static_cast<int>(groesse[b].size());
    const int alt = wahl[s][b];
    // 0 swaps with another student, 1 changes the course within the block, 2 moves the free block.
    const int zug = random.Below(3);
    if (zug == 0) {
      // A swap with another student: the sizes stay.
      const size_t t = static_cast<size_t>(random.Below(static_cast<int>(ns)));
      // A swap needs two different students with two different courses; with a free block on
      // either side the sizes would change.
      if (t == s || wahl[t][b] == alt || alt == Frei || wahl[t][b] == Frei) continue;
      std::swap(wahl[s][b], wahl[t][b]);
      const int fs = choiceFaults(a, wahl[s], gezaehlt), ft = choiceFaults(a, wahl[t], gezaehlt);
      // An equal number of faults is accepted too, which lets the search wander instead of
      // stopping at the first arrangement that no single step improves.
      if (fs + ft <= fehler[s] + fehler[t]) {
        offen += fs + ft - fehler[s] - fehler[t];
        fehler[s] = fs;
        fehler[t] = ft;
      } else {
        std::swap(wahl[s][b], wahl[t][b]);
      }
      continue;
    }
    // Another course of the block; or the free block moves here, and he takes a course there.
    if (alt == Frei || (zug == 1 && k < 2) || (zug == 2 && b < lk)) continue;
    size_t b2 = b;
    int neu = Frei, neu2 = Frei;
    if (zug == 1) {
      // Adding 1 to k - 1 hits any course but the present one: with k = 4 and alt = 2, the draws
      // 0, 1 and 2 give 3, 0 and 1.
      neu = (alt + 1 + random.Below(k - 1)) % k;
    } else {
      frei.clear();
      for (size_t c = lk; c < nb; ++c)
        if (wahl[s][c] == Frei) frei.push_back(c);
      if (frei.empty()) continue;
      b2 = random.Pick(frei);
      // The student takes a random course in the block that was free, while block b becomes free,
      // so the number of free blocks stays the same.
      neu2 = random.Below(static_cast<int>(groesse[b2].size()));
    }
    // Both costs are worked out before setze runs: the variant for afterwards adds the move to the
    // present sizes itself and would count it twice if the sizes had already changed.
    const double vorher = fehler[s] * Fehlerkosten + kosten(b, alt, neu, false) +
                          (b2 != b ? kosten(b2, Frei, neu2, false) : 0);
    const double nachher = kosten(b, alt, neu, true) + (b2 != b ? kosten(b2, Frei, neu2, true) : 0);
    setze(s, b, neu);
    if (b2 != b) setze(s, b2, neu2);
    const int f = choiceFaults(a, wahl[s], gezaehlt);
    if (f * Fehlerkosten + nachher <= vorher) {
      offen += f - fehler[s];
      fehler[s] = f;
    } else {
      // Undoes the move on both blocks; b2 was free before, so it goes back to Frei. The fault
      // count of the student was not yet overwritten and still fits.
      if (b2 != b) setze(s, b2, Frei);
      setze(s, b, alt);
    }
  }
  return wahl;
}

}  // namespace

// Three separate random streams: names and choices depend on Seed only, the timetable on PlanSeed
// as well. Another PlanSeed therefore gives a different timetable for the same people and choices.
// An extra draw in one stream shifts what follows in it but leaves the others alone.
SampleBuilder::SampleBuilder(const SampleSpec& spec)
    : spec_(spec),
      people_(spec.Seed),
      choices_(spec.Seed * 0x9E3779B97F4A7C15ull + 0x5CA1AB1Eull),
      timetable_(spec.PlanSeed * 0x2545F4914F6CDD1Dull + spec.Seed),
      stamp_(zeitlib::EncodeDate(2026, 8, 1) + 10.0 / 24) {}

SampleBuilder::~SampleBuilder() = default;

std::unique_ptr<Plan> SampleBuilder::Build() {
  plan_ = std::make_unique<Plan>();
  setupProperties();
  makeSubjects();
  makeRooms();
  makeTeachers();
  makeLowerClasses();
  // The blocks first: they need many teachers and rooms at the same slots.
  makeUpperSchool();
  // Comes after the upper school because single lessons still fit into the gaps that the blocks
  // leave.
  placeLowerSchool();
  // Must follow the regular lessons, since it looks for days they left empty, and precede fillUp,
  // which then respects the locked days.
  makeLocks();
  fillUp();
  // Lists the placed appointments per teacher and day for makeAbsences, so it has to wait until
  // the last lesson is placed.
  collectStunden();
  makeAbsences();
  makeClassAndRoomAbsences();
  // plan_ is a member and would not be moved without std::move. The builder gives the plan away
  // here, and its tables still point into it and are not cleared, so one builder serves one Build.
  return std::move(plan_);
}

// ---- properties and master data ----

void SampleBuilder::setupProperties() {
  TEigenschaft& e = plan_->Eigenschaft();
  e.SetRaster45Minuten();
  e.VonWochentag = 1;
  e.BisWochentag = 5;
  e.ZeitraumVon = SchuljahrBeginn();
  e.ZeitraumBis = SchuljahrEnde();
  e.GueltigVon = spec_.GueltigVon;
  e.GueltigBis = spec_.GueltigBis;
  e.Geaendert = stamp_;
  e.Titel = spec_.Titel;
  e.Kommentar = {"Gymnasium am Lindenhain, Neustadt", "Beispielplan mit erfundenen Daten"};
  // The example choice script of the script folder: one for the three grade levels.
  e.Skript1 = e.Skript2 = e.Skript3 = "Oberstufe.lua";
  // Matched with the state school database: only such a plan keeps its students' course
  // assignments in the file.
  e.UVID = SchuldatenbankPlanId;
  // Slots are computed with the constant Positionen. A grid with another number of lessons a day
  // would shift them all, so the build stops instead.
  if (e.StdProTag != Positionen) throw std::logic_error("sample time grid");
  plan_->SchluesselVerzeichnisse().SetDefaults();
  for (const SampleFerien& f : SchuljahrFerien()) {
    auto frei = std::make_unique<TFreizeit>();
    frei->VonDatum = f.Von;
    frei->BisDatum = f.Bis;
    frei->Art = f.Art;
    frei->Name = f.Name;
    plan_->Kalender().AddFreizeit(std::move(frei));
  }
  CreateStandardLehrerSchluessel(plan_->LehrerSchluessel());
  for (TLehrerSchluessel* k : plan_->LehrerSchluessel()) k->Geaendert = stamp_;
  // The order matters: makeLowerClasses assigns the departments by index, 0 for grades 5 and 6, 1
  // for the other lower classes, 2 for the upper school.
  for (const char* name : {"Unterstufe", "Mittelstufe", "Oberstufe"}) {
    TAbteilung* a = plan_->Abteilungen().AddNew();
    // Count already includes the new entry, so the IDs start at 1. Subjects, rooms and buildings
    // are numbered in the same way.
    a->ID = plan_->Abteilungen().Count();
    a->Kuerzel = name;
  }
  // makeRooms puts general classrooms into the first building and special rooms into the second,
  // by index.
  for (const char* name : {"Altbau", "Neubau"}) {
    TGebaeude* g = plan_->Gebaeude().AddNew();
    g->ID = plan_->Gebaeude().Count();
    g->Kuerzel = name;
    g->Wegzeit = 3;
  }
}

void SampleBuilder::makeSubjects() {
  for (const FachDef& d : FachDefs) {
    TFach* f = plan_->Faecher().AddNew();
    f->ID = plan_->Faecher().Count();
    f->Kuerzel = d.kuerzel;
    f->Langname = d.langname;
    f->Aufgabenbereich = d.aufgabenbereich;
    f->Geaendert = stamp_;
    faecher_[d.kuerzel] = f;
    // The number in the table is cast unchecked, so the numbers there and the order of the enum
    // must agree.
    faecherPool_[f] = static_cast<Pool>(d.pool);
  }
}

SampleBuilder::Pool SampleBuilder::poolOf(TFach* fach) const {
  auto it = faecherPool_.find(fach);
  // A subject without an entry counts as general and is taught in an ordinary classroom.
  return it == faecherPool_.end() ? Pool::Allgemein : it->second;
}

void SampleBuilder::makeRooms() {
  struct Fachraum {
    const char* kuerzel;
    const char* langname;
    Pool pool;
  };
  // The first seven rows hold one room of each special kind. Since at least seven are taken, even
  // a small plan gets one of each; further rooms of a kind belong behind them.
  static constexpr Fachraum fachraeume[] = {
      {"TH1", "Sporthalle 1", Pool::Sport},      {"PH1", "Physik 1", Pool::Physik},
      {"CH1", "Chemie 1", Pool::Chemie},         {"BI1", "Biologie 1", Pool::Biologie},
      {"KU1", "Kunstraum", Pool::Kunst},         {"MU1", "Musiksaal", Pool::Musik},
      {"IF1", "Informatik 1", Pool::Informatik}, {"TH2", "Sporthalle 2", Pool::Sport},
      {"PH2", "Physik 2", Pool::Physik},         {"CH2", "Chemie 2", Pool::Chemie},
      {"BI2", "Biologie 2", Pool::Biologie},     {"IF2", "Informatik 2", Pool::Informatik},
      {"TH3", "Sporthalle 3", Pool::Sport}};
  TSchluessel& keys = plan_->SchluesselVerzeichnisse();
  TSchluesselEintrag* klassenraum = keys.Raumarten().FindByKuerzel("Klassenraum");
  TSchluesselEintrag* fachraum = keys.Raumarten().FindByKuerzel("Fachraum");
  // A fifth of the rooms, but at least 7 and at most the 13 of the table: 40 rooms give 8 special
  // ones, 20 give 7 and 100 give 13.
  const int special = std::min<int>(std::size(fachraeume), std::max(7, spec_.Raeume / 5));
  auto add = [&](std::string kuerzel, std::string langname, Pool pool) {
    TRaum* r = plan_->Raeume().AddNew();
    r->ID = plan_->Raeume().Count();
    r->Kuerzel = std::move(kuerzel);
    r->Langname = std::move(langname);
    r->Geaendert = stamp_;
    r->Kapazitaet = pool == Pool::Sport ? 60 : 30;
    r->SetRaumart(pool == Pool::Allgemein ? klassenraum : fachraum);
    r->SetGebaeude(plan_->Gebaeude()[pool == Pool::Allgemein ? 0 : 1]);
    raeume_.push_back(r);
    raumPools_[pool].push_back(r);
  };
  for (int i = 0; i < special; ++i)
    add(fachraeume[i].kuerzel, fachraeume[i].langname, fachraeume[i].pool);
  for (int i = 0; static_cast<int>(raeume_.size()) < spec_.Raeume; ++i) {
    // Ten rooms to a floor, two floors to a letter: i = 0 is A101, 9 is A110, 10 is A201 and 20 is
    // B101.
    const std::string name = std::string(1, static_cast<char>('A' + i / 20)) +
                             std::to_string(101 + (i % 20) / 10 * 100 + i % 10);
    add(name, "Raum " + name, Pool::Allgemein);
  }
  // Rooms of a pool that the plan lacks are taken from the general ones.
  for (Pool p : {Pool::Sport, Pool::Physik, Pool::Chemie, Pool::Biologie, Pool::Kunst,
                 Pool::Musik, Pool::Informatik})
    if (raumPools_[p].empty()) raumPools_[p] = raumPools_[Pool::Allgemein];
  // A room's index is also its row in the occupancy table, so both are set up only after the last
  // room is added.
  for (size_t i = 0; i < raeume_.size(); ++i) raumIndex_[raeume_[i]] = i;
  raumBelegung_.assign(raeume_.size(), Belegung{});
}

void SampleBuilder::makeTeachers() {
  // Hours each subject needs, so that the teachers' subjects cover the timetable.
  std::map<std::string, double> bedarf;
  for (size_t s = 0; s < spec_.KlassenProStufe.size() && s < LowerTables().size(); ++s)
    for (const auto& z : LowerTables()[s]) bedarf[z.fach] += z.stunden * spec_.KlassenProStufe[s];
  for (size_t y = 0; y < spec_.Oberstufe.size(); ++y) {
    const OberstufenJahrgang& j = spec_.Oberstufe[y];
    // The same call as in makeUpperSchool. It draws nothing at random, so the hours counted here
    // are those of the courses created later.
    const auto bloecke = JahrgangFaecher(j, y);
    for (size_t b = 0; b < bloecke.size(); ++b)
      for (const char* f : bloecke[b]) bedarf[f] += static_cast<int>(b) < j.LKBloecke ? 5 : 3;
  }
  double total = 0;
  for (auto& [f, h] : bedarf) total += h;
  // The hours one teacher is expected to give in one of two subjects: 1200 hours and 50 teachers
  // make 12. The lower bound of 1 makes sure the need falls with each assignment.
  const double proFach = std::max(1.0, total / std::max(1, spec_.Lehrer) / 2);

  std::set<std::string> kuerzel;
  TSchluesselEintrag* art = plan_->SchluesselVerzeichnisse().Lehrerarten().Append();
  art->Kuerzel = "L";
  art->Bezeichnung = "Lehrkraft";
  for (int i = 0; i < spec_.Lehrer; ++i) {
    const PersonName name = MakePersonName(people_);
    TLehrer* t = plan_->Lehrer().AddNew();
    t->ID = i + 1;
    t->Nachname = name.Nachname;
    t->Vorname = name.Vorname;
    t->Geschlecht = name.Geschlecht;
    if (people_.Chance(8)) t->Titel = "Dr.";
    t->Kuerzel = MakeTeacherKuerzel(name.Nachname, kuerzel);
    t->Geaendert = stamp_;
    t->SetLehrerart(art);
    // The two subjects with the most hours still uncovered.
    for (int n = 0; n < 2; ++n) {
      std::string best;
      // Going through the map by name makes ties fall to the alphabetically first subject.
      // FindFach keeps the second round from choosing the same subject again.
      for (const auto& [f, h] : bedarf)
        if ((best.empty() || h > bedarf[best]) && !t->FindFach(faecher_.at(f))) best = f;
      if (best.empty()) break;
      t->AddFach(faecher_.at(best));
      lehrerFuer_[faecher_.at(best)].push_back(t);
      // The need may drop below zero. The subject is then only chosen again when the others are
      // covered at least as well, so surplus teachers are still spread out.
      bedarf[best] -= proFach;
    }
    lehrer_.push_back(t);
    last_[t] = 0;
  }
  for (size_t i = 0; i < lehrer_.size(); ++i) lehrerIndex_[lehrer_[i]] = i;
  lehrerBelegung_.assign(lehrer_.size(), Belegung{});
}

void SampleBuilder::makeLowerClasses() {
  int id = 0, raum = 0;
  std::vector<TRaum*>& allgemein = raumPools_[Pool::Allgemein];
  for (size_t s = 0; s < spec_.KlassenProStufe.size(); ++s) {
    for (int c = 0; c < spec_.KlassenProStufe[s]; ++c) {
      TKlasse* k = plan_->Klassen().AddNew();
      k->ID = ++id;
      // Grade and letter: s = 0 and c = 1 give 5b.
      k->Kuerzel = std::to_string(5 + s) + static_cast<char>('a' + c);
      k->Geaendert = stamp_;
      k->Stufe = static_cast<uint8_t>(5 + s);
      k->SetAbteilung(plan_->Abteilungen()[s < 2 ? 0 : 1]);
      // Home rooms are handed out in turn; with more classes than general rooms, several classes
      // share one.
      TRaum* home = allgemein[static_cast<size_t>(raum++ % static_cast<int>(allgemein.size()))];
      k->SetRaum(home);
      klassenraum_[k] = home;
      for (int n = 0; n < spec_.SchuelerProKlasse; ++n) {
        const PersonName name = MakePersonName(people_);
        TSchueler* st = k->Schueler.AddNew();
        st->ID = n + 1;
        st->Nachname = name.Nachname;
        st->Vorname = name.Vorname;
      }
      unterstufe_.push_back(k);
      // This is the row of the hour table, not the grade: 0 for grade 5.
      stufe_[k] = static_cast<int>(s);
    }
  }
  // oberstufe_ keeps the order of spec_.Oberstufe, because makeUpperSchool pairs the two by index.
  for (const OberstufenJahrgang& def : spec_.Oberstufe) {
    TKlasse* k = plan_->Klassen().AddNew();
    k->ID = ++id;
    k->Kuerzel = def.Kuerzel;
    k->Langname = def.Langname;
    k->Geaendert = stamp_;
    k->Stufe = def.Stufe;
    k->SetKursmodus(2);
    k->SetAbteilung(plan_->Abteilungen()[2]);
    Jahrgang j;
    j.klasse = k;
    oberstufe_.push_back(std::move(j));
  }
  size_t i = 0;
  for (TKlasse* k : plan_->Klassen()) klassenIndex_[k] = i++;
  klassenBelegung_.assign(i, Belegung{});
}

// ---- placement ----

bool SampleBuilder::isFree(const Belegung& b, int slot, int len, uint64_t wochen) const {
  // Only overlapping weeks collide: an element of weeks 1 to 4 and one of weeks 5 to 8 may share a
  // slot. The caller must see to it that slot and length stay within one day.
  for (int i = 0; i < len; ++i)
    if (b[static_cast<size_t>(slot + i)] & wochen) return false;
  return true;
}

void SampleBuilder::occupy(Belegung& b, int slot, int len, uint64_t wochen) {
  for (int i = 0; i < len; ++i) b[static_cast<size_t>(slot + i)] |= wochen;
}

TRaum* SampleBuilder::freeRoom(Pool pool, int slot, int len, uint64_t wochen, TRaum* preferred) {
  // The preferred room is taken if it is free, whatever its pool. Otherwise the search starts at a
  // random room and goes round once, so that the first rooms of the list are not filled before the
  // others.
  if (preferred && isFree(of(preferred), slot, len, wochen)) return preferred;
  const std::vector<TRaum*>& rooms = raumPools_[pool];
  const int n = static_cast<int>(rooms.size());
  const int start = timetable_.Below(n);
  for (int i = 0; i < n; ++i) {
    TRaum* r = rooms[static_cast<size_t>((start + i) % n)];
    // The room is only found here, not booked; the caller has to call occupy before it asks for
    // the next one.
    if (isFree(of(r), slot, len, wochen)) return r;
  }
  return nullptr;
}

TLehrer* SampleBuilder::pickTeacher(TFach* fach, const std::vector<int>& slots,
                                    const std::vector<int>& lens, uint64_t wochen,
                                    const std::set<TLehrer*>& exclude) {
  TLehrer* best = nullptr;
  for (TLehrer* t : lehrerFuer_[fach]) {
    if (exclude.count(t)) continue;
    bool ok = true;
    // A teacher must be free at all the given slots, because one teacher gives the whole course;
    // slots and lens run in parallel.
    for (size_t i = 0; ok && i < slots.size(); ++i) ok = isFree(of(t), slots[i], lens[i], wochen);
    // Among the free ones the teacher with the fewest hours wins, and the earlier in the list on a
    // tie. Without a candidate the result is null.
    if (ok && (!best || last_[t] < last_[best])) best = t;
  }
  return best;
}

TVeranstaltung* SampleBuilder::newLesson(TFach* fach, TKlasse* klasse, TLehrer* lehrer,
                                         TRaum* raum, int hours) {
  TVeranstaltung* v = plan_->Elementliste().AddVeranstaltung();
  v->SetFach(fach);
  if (klasse) v->AddKlasse(klasse);
  v->SetLehrer(lehrer);
  v->SetRaum(raum);
  v->SetWochenDauerRec(TDauer{hours, 0});
  v->GueltigVon = spec_.GueltigVon;
  v->GueltigBis = spec_.GueltigBis;
  // The hours count from the moment the lesson exists, even if it finds no slot later, so the next
  // choice of teacher already sees them.
  if (lehrer) last_[lehrer] += hours;
  return v;
}

TTermin* SampleBuilder::place(TVeranstaltung& v, int len, uint64_t wochen, TKlasse* klasse,
                              TLehrer* lehrer, TRaum* raum, Pool pool, int firstPos, int lastPos,
                              std::set<int>& usedDays) {
  // Gathers the starts that fit between firstPos and lastPos. Double lessons may begin only at the
  // positions of DoppelStart: up to position 7 these are 1, 3 and 5.
  std::vector<int> candidates;
  for (int tag = 1; tag <= Tage; ++tag)
    for (int pos = firstPos; pos + len - 1 <= lastPos; ++pos)
      if (len < 2 || std::find(std::begin(DoppelStart), std::end(DoppelStart), pos) !=
                         std::end(DoppelStart))
        candidates.push_back(slotOf(tag, pos));
  timetable_.Shuffle(candidates);
  // A day without the lesson first, then any day; with a room first, then without.
  for (int pass = 0; pass < 4; ++pass) {
    for (int slot : candidates) {
      const int tag = slot / Positionen + 1;
      if (pass % 2 == 0 && usedDays.count(tag)) continue;
      if (klasse && !isFree(of(klasse), slot, len, wochen)) continue;
      if (lehrer && !isFree(of(lehrer), slot, len, wochen)) continue;
      TRaum* room = freeRoom(pool, slot, len, wochen, raum);
      if (!room && pass < 2) continue;
      // Class, teacher and room are booked together, and only once the slot is settled, so a
      // rejected candidate leaves no trace.
      if (klasse) occupy(of(klasse), slot, len, wochen);
      if (lehrer) occupy(of(lehrer), slot, len, wochen);
      if (room) occupy(of(room), slot, len, wochen);
      usedDays.insert(tag);
      return v.AddTerminAt(TTagPosition{static_cast<uint8_t>(tag), slot % Positionen + 1, 0},
                           TDauer{len, 0}, false, room, lehrer);
    }
  }
  return nullptr;
}

void SampleBuilder::makeUpperSchool() {
  TSchluessel& keys = plan_->SchluesselVerzeichnisse();
  const uint64_t alle = zeitlib::AlleWochenMaske;
  for (size_t y = 0; y < oberstufe_.size(); ++y) {
    const OberstufenJahrgang& def = spec_.Oberstufe[y];
    Jahrgang& jahrgang = oberstufe_[y];
    TKlasse* klasse = jahrgang.klasse;
    // Course numbers count per subject and kind: the key "D+" is for advanced courses and "D-" for
    // basic ones, so both series start at 1.
    std::map<std::string, int> nummern;
    const auto faecherDerBloecke = JahrgangFaecher(def, y);
    for (int b = 0; b < def.Bloecke(); ++b) {
      const bool lk = b < def.LKBloecke;
      const int hours = lk ? 5 : 3;
      const std::vector<int> lens = splitHours(hours);
      TBlock* block = plan_->Blockliste().AddNew(klasse, lk ? 2 : 1);
      std::vector<TFach*> faecher;
      for (const char* f : faecherDerBloecke[static_cast<size_t>(b)]) faecher.push_back(faecher_.at(f));

      // Slots for the block where the year group is free and every course finds a teacher.
      std::vector<int> slots;
      std::vector<TLehrer*> teachers;
      // Each attempt draws new slots and then looks for teachers; the first that staffs all
      // courses ends the search. If none of the 40 does, the courses are created all the same,
      // possibly without a teacher or with unplaced appointments.
      for (int attempt = 0; attempt < 40; ++attempt) {
        slots.clear();
        std::set<int> days;
        for (int len : lens) {
          std::vector<int> cands;
          for (int tag = 1; tag <= Tage; ++tag) {
            // The appointments of a block fall on different days.
            if (days.count(tag)) continue;
            for (int pos = 1; pos + len - 1 <= Positionen; ++pos)
              if (len < 2 || std::find(std::begin(DoppelStart), std::end(DoppelStart), pos) !=
                                 std::end(DoppelStart))
                if (isFree(of(klasse), slotOf(tag, pos), len, alle)) cands.push_back(slotOf(tag, pos));
          }
          if (cands.empty()) break;
          const int slot = timetable_.Pick(cands);
          slots.push_back(slot);
          days.insert(slot / Positionen + 1);
        }
        if (slots.size() != lens.size()) continue;
        teachers.clear();
        std::set<TLehrer*> taken;
        for (TFach* f : faecher) {
          TLehrer* t = pickTeacher(f, slots, lens, alle, taken);
          teachers.push_back(t);
          // The courses of a block run at the same time, so a teacher chosen for one is not
          // available for the next.
          if (t) taken.insert(t);
        }
        if (std::find(teachers.begin(), teachers.end(), nullptr) == teachers.end()) break;
      }
      Block entry;
      for (size_t k = 0; k < faecher.size(); ++k) {
        TLehrer* t = k < teachers.size() ? teachers[k] : nullptr;
        TVeranstaltung* v = newLesson(faecher[k], klasse, t, nullptr, hours);
        v->SetUnterrichtsart(lk ? keys.GetUnterrichtsartLK() : keys.GetUnterrichtsartGK());
        v->Kursnummer = ++nummern[faecher[k]->Kuerzel + (lk ? "+" : "-")];
        block->AddVeranstaltung(v);
        for (size_t a = 0; a < lens.size(); ++a) {
          // Fewer slots than appointments were found: the remaining ones are added without a time.
          if (a >= slots.size()) {
            v->AddTermin(TDauer{lens[a], 0});
            continue;
          }
          const int slot = slots[a];
          TRaum* room = freeRoom(poolOf(faecher[k]), slot, lens[a], alle, nullptr);
          // When the subject's own rooms are full, a general classroom serves.
          if (!room) room = freeRoom(Pool::Allgemein, slot, lens[a], alle, nullptr);
          if (t) occupy(of(t), slot, lens[a], alle);
          // Booked at once, so that the next course of the block finds a different room.
          if (room) occupy(of(room), slot, lens[a], alle);
          v->AddTerminAt(TTagPosition{static_cast<uint8_t>(slot / Positionen + 1),
                                      slot % Positionen + 1, 0},
                         TDauer{lens[a], 0}, false, room, t);
        }
        entry.kurse.push_back(v);
      }
      // The class is booked once per block, after its courses: they share the same slots, and the
      // next block must avoid them.
      for (size_t a = 0; a < slots.size(); ++a) occupy(of(klasse), slots[a], lens[a], alle);
      jahrgang.bloecke.push_back(std::move(entry));
    }
    makeChoices(jahrgang, def);
  }
}

void SampleBuilder::makeChoices(Jahrgang& jahrgang, const OberstufenJahrgang& def) {
  TKlasse* klasse = jahrgang.klasse;
  WahlAufgabe a;
  a.schueler = static_cast<size_t>(std::max(0, def.Schueler));
  a.lkBloecke = static_cast<size_t>(def.LKBloecke);
  // Limited to the basic blocks there are; DrawChoices relies on this when it deals out the free
  // blocks.
  a.freie = std::clamp(def.FreieBloecke, 0, def.GKBloecke);
  for (size_t n = 0; n < a.schueler; ++n) {
    const PersonName name = MakePersonName(people_);
    TSchueler* st = klasse->Schueler.AddNew();
    st->ID = static_cast<int32_t>(n + 1);
    st->Nachname = name.Nachname;
    st->Vorname = name.Vorname;
  }
  // Sport seats the year group in its blocks; the other courses share what is left of a
  // block's students, all of them in an advanced block.
  const double ns = static_cast<double>(a.schueler);
  const double sport = def.SportKurse > 0 ? ns / def.SportKurse : 0;
  // The students expected in a basic block: 90 students with two of eight blocks free make 67.5.
  const double belegt = ns * (def.GKBloecke - a.freie) / std::max(1, def.GKBloecke);
  std::map<TFach*, int> fachNummer;
  for (size_t b = 0; b < jahrgang.bloecke.size(); ++b) {
    const auto& kurse = jahrgang.bloecke[b].kurse;
    const auto istSport = [&](TVeranstaltung* v) {
      return def.SportKurse > 0 && v->GetFach()->Aufgabenbereich == 5;
    };
    // At least 1, because the aim below divides by it even in a block that holds nothing but
    // sport.
    const auto andere = static_cast<double>(
        std::max<std::ptrdiff_t>(1, std::count_if(kurse.begin(), kurse.end(), [&](auto* v) { return !istSport(v); })));
    const double sportPlaetze = sport * static_cast<double>(std::count_if(kurse.begin(), kurse.end(), istSport));
    WahlAufgabe::Block block;
    for (TVeranstaltung* v : kurse) {
      // A new subject gets the next number from 0, a known one keeps its own. Advanced and basic
      // courses share the number, so taking a subject in both kinds counts as a repeat.
      block.fach.push_back(fachNummer.emplace(v->GetFach(), static_cast<int>(fachNummer.size())).first->second);
      // Kept within 0 to 5, the range of the counters in choiceFaults.
      block.feld.push_back(std::clamp<int>(v->GetFach()->Aufgabenbereich, 0, 5));
      // With 90 students, three sport courses and 67.5 students in a basic block, sport aims at 30
      // and three courses beside it at 12.5 each; an advanced block of three aims at 30 each.
      block.ziel.push_back(istSport(v) ? sport : ((b < a.lkBloecke ? ns : belegt) - sportPlaetze) / andere);
    }
    a.bloecke.push_back(std::move(block));
  }
  a.faecher = fachNummer.size();
  const std::vector<std::vector<int>> wahl = DrawChoices(a, choices_);
  for (size_t s = 0; s < wahl.size(); ++s) {
    TSchueler* st = klasse->Schueler.Items(static_cast<int32_t>(s));
    for (size_t b = 0; b < wahl[s].size(); ++b) {
      if (wahl[s][b] < 0) continue;
      // The drawn index fits because fach, feld and ziel were filled in the order of kurse.
      TVeranstaltung* v = jahrgang.bloecke[b].kurse[static_cast<size_t>(wahl[s][b])];
      TKurswahl* c = st->Kurswahlen.AddNew();
      c->SetFach(v->GetFach());
      c->SetUnterrichtsart(v->GetUnterrichtsart());
      c->Kursnummer = v->Kursnummer;
      c->SetVeranstaltung(v);
    }
  }
}

void SampleBuilder::placeLowerSchool() {
  const uint64_t alle = zeitlib::AlleWochenMaske;
  for (TKlasse* k : unterstufe_) {
    const auto& table = LowerTables()[static_cast<size_t>(stufe_[k])];
    TLehrer* klassenlehrer = nullptr;
    for (const StundentafelZeile& z : table) {
      TFach* fach = faecher_.at(z.fach);
      // The subject's teacher with the fewest hours so far.
      TLehrer* t = nullptr;
      for (TLehrer* c : lehrerFuer_[fach])
        if (!t || last_[c] < last_[t]) t = c;
      const Pool pool = poolOf(fach);
      // Only general subjects prefer the home room; the others go straight to the rooms of their
      // pool.
      TRaum* home = pool == Pool::Allgemein ? klassenraum_[k] : nullptr;
      TVeranstaltung* v = newLesson(fach, k, t, home, z.stunden);
      // Shared by the appointments of one subject, so that place spreads them over the week.
      std::set<int> days;
      // The morning first, then the early afternoon; what finds no slot stays unplaced.
      for (int len : splitHours(z.stunden))
        if (!place(*v, len, alle, k, t, home, pool, 1, 7, days) &&
            !place(*v, len, alle, k, t, home, pool, 1, 9, days))
          v->AddTermin(TDauer{len, 0});
      // The first subject with at least four hours decides. In grade 10, where D has three, that
      // is the teacher of M.
      if (!klassenlehrer && z.stunden >= 4) klassenlehrer = t;
    }
    k->SetLehrer1(klassenlehrer);
  }
}

void SampleBuilder::makeLocks() {
  // Part-time teachers keep a day free: one in six, on a day the timetable left them free.
  const uint64_t alle = zeitlib::AlleWochenMaske;
  for (size_t i = 0; i < lehrer_.size(); i += 6) {
    TLehrer* t = lehrer_[i];
    for (int tag = Tage; tag >= 1; --tag) {
      // The whole day must be free in every week. The search runs backwards from the last day, and
      // a teacher without an empty day gets no lock.
      if (!isFree(of(t), slotOf(tag, 1), Positionen, alle)) continue;
      TSperrung* s = t->GetSperrung();
      s->AddTerminAt(TTagPosition{static_cast<uint8_t>(tag), 1, 0}, TDauer{Positionen, 0}, false,
                     nullptr, nullptr);
      // Booking the locked day keeps fillUp from placing lessons there and makeAbsences from
      // calling the teacher in as a substitute.
      occupy(of(t), slotOf(tag, 1), Positionen, alle);
      break;
    }
  }
}

void SampleBuilder::fillUp() {
  TElementliste& list = plan_->Elementliste();
  int elements = list.Count();
  int termine = 0;
  for (TElement* e : list) termine += e->GetTerminCount();
  const int filler = spec_.Elemente - elements;
  if (filler <= 0 || lehrer_.empty()) return;
  // At least one appointment per new element, even if the plan already has as many as asked for.
  const int rest = std::max(filler, spec_.Termine - termine);
  const uint64_t alle = zeitlib::AlleWochenMaske;
  std::vector<TFach*> foerder = {faecher_.at("D"), faecher_.at("M"), faecher_.at("E")};
  for (int i = 0; i < filler; ++i) {
    // Ten phases of four weeks; the element runs only in its phase's weeks.
    const int phase = i % 10;
    uint64_t wochen = 0;
    for (int w = phase * 4 + 1; w <= phase * 4 + 4; ++w) wochen |= bit(w);
    // The remainder goes to the first elements: 25 appointments over 10 elements give the first
    // five 3 and the others 2.
    const int count = rest / filler + (i < rest % filler ? 1 : 0);
    const bool ag = i % 2 == 1 || unterstufe_.empty();
    TKlasse* k = ag ? nullptr : unterstufe_[static_cast<size_t>(timetable_.Below(static_cast<int>(unterstufe_.size())))];
    TFach* fach = ag ? lehrer_[static_cast<size_t>(i / 2 % lehrer_.size())]->GetFach(0)
                     : timetable_.Pick(foerder);
    TLehrer* t = nullptr;
    for (TLehrer* c : lehrerFuer_[fach])
      if (!t || last_[c] < last_[t]) t = c;
    TVeranstaltung* v = newLesson(fach, k, t, nullptr, count);
    // The mask marks the weeks in which the element does not take place, hence the complement.
    // collectStunden turns it round again and reads zero as every week.
    v->Wochenmaske = alle & ~wochen;
    if (ag)
      v->Zusatztext = std::string("AG ") + AGThemen[i / 2 % std::size(AGThemen)];
    else
      v->Zusatztext = "Förderkurs " + fach->Langname;
    // Hours a week count a quarter: the phase is four weeks of the year's forty.
    if (t) last_[t] -= count - (count + 3) / 4;
    std::set<int> days;
    for (int n = 0; n < count; ++n)
      if (!place(*v, 1, wochen, k, t, nullptr, poolOf(fach), ag ? 1 : 7, Positionen, days))
        v->AddTermin(TDauer{1, 0});
  }
}

// ---- absences and teacher change records ----

void SampleBuilder::collectStunden() {
  for (TElement* e : plan_->Elementliste()) {
    auto* v = dynamic_cast<TVeranstaltung*>(e);
    if (!v) continue;
    const uint64_t wochen = v->Wochenmaske ? zeitlib::AlleWochenMaske & ~v->Wochenmaske
                                           : zeitlib::AlleWochenMaske;
    for (int i = 0; i < v->GetTerminCount(); ++i) {
      TTermin* t = v->GetTermin(i);
      // Unplaced appointments and those without a teacher can need no substitute and are left out.
      if (t->IsPlaced() && t->GetLehrer())
        stunden_[t->GetLehrer()][t->Tag].push_back({t, v, wochen});
    }
  }
}

void SampleBuilder::makeAbsences() {
  if (spec_.VertretungBis < spec_.VertretungVon || lehrer_.empty()) return;
  TEigenschaft& e = plan_->Eigenschaft();
  TSchluessel& keys = plan_->SchluesselVerzeichnisse();
  std::vector<TSchluesselEintrag*> gruende;
  // Illness stands in the list three times, so it is drawn three times in five when all the
  // reasons are found; a reason the plan does not know is skipped.
  for (const char* g : {"krank", "krank", "krank", "Fortbildung", "dienstlich"})
    if (TSchluesselEintrag* entry = keys.FehlgruendeLehrer().FindBezeichnung(g))
      gruende.push_back(entry);
  std::vector<TDateTime> days;
  for (TDateTime d = spec_.VertretungVon; d <= spec_.VertretungBis; d += 1)
    if (IsSchultag(d)) days.push_back(d);
  if (days.empty()) return;

  TLehrerVEListe& records = plan_->LehrerVEListe();
  auto& container = static_cast<TObjectContainer<TLehrerVE>&>(records);
  std::map<TLehrer*, TDateTime> abwesendBis;
  const int target = spec_.Vertretungen;
  int made = 0;
  for (size_t d = 0; d < days.size(); ++d) {
    const TDateTime date = days[d];
    const int week = zeitlib::GetPlanWocheVonDatum(e, date);
    const int tag = zeitlib::GetWochentagNr(date);
    const int month = zeitlib::GetMonat(date);
    // The day's share of the records wanted, or about one teacher in twelve.
    const int quota = target > 0 ? static_cast<int>(int64_t{target} * static_cast<int64_t>(d + 1) /
                                                    static_cast<int64_t>(days.size()))
                                 : -1;
    std::vector<TLehrer*> absent;
    // Teachers still away from an earlier day come first; their lessons need covering today as
    // well.
    for (TLehrer* t : lehrer_)
      if (abwesendBis.count(t) && abwesendBis[t] >= date) absent.push_back(t);
    // Without a target, new absences only fill up to a twelfth: of 60 teachers five are away, and
    // if three already are, two more follow.
    int fresh = target > 0 ? 0 : std::max(1, static_cast<int>(lehrer_.size()) / 12) -
                                     static_cast<int>(absent.size());
    std::set<std::pair<TLehrer*, int>> vertretend;
    std::set<TLehrer*> vertreterHeute;
    auto weg = [&](TLehrer* c) { return abwesendBis.count(c) && abwesendBis[c] >= date; };
    size_t next = 0;
    while (true) {
      // The list grows while it is worked through: a new teacher falls ill only after the lessons
      // of those already absent are dealt with.
      if (next == absent.size()) {
        const bool more = target > 0 ? made < quota : fresh-- > 0;
        // No more than about half the staff is away at once, which also ends the day when the
        // quota cannot be met.
        if (!more || absent.size() >= lehrer_.size() / 2) break;
        const size_t k = static_cast<size_t>(timetable_.Below(static_cast<int>(lehrer_.size())));
        TLehrer* t = lehrer_[k];
        if (weg(t)) continue;
        // Who covers a lesson today is present all day: the next colleague falls ill instead.
        for (size_t i = 1; t && vertreterHeute.count(t); ++i)
          t = i < lehrer_.size() ? lehrer_[(k + i) % lehrer_.size()] : nullptr;
        if (!t) break;
        if (weg(t)) continue;
        // One to three school days, never past Friday.
        int length = 1 + timetable_.Below(3);
        // On Thursday, day 4, at most two days remain, and on Friday one.
        length = std::min(length, 6 - tag);
        TFehlzeit* f = t->Fehlzeiten.Add();
        f->VonDatum = date;
        f->BisDatum = date + length - 1;
        f->VonPosition = 0;
        f->BisPosition = 0;
        if (!gruende.empty()) f->SetGrund(timetable_.Pick(gruende));
        abwesendBis[t] = f->BisDatum;
        absent.push_back(t);
      }
      TLehrer* t = absent[next++];
      for (const Stunde& s : stunden_[t][static_cast<size_t>(tag)]) {
        if (!(s.wochen & bit(week))) continue;
        if (s.element->GueltigVon > date || s.element->GueltigBis < date) continue;
        // One record per position: a double lesson from position 3 gives records for 3 and 4,
        // possibly with different substitutes.
        for (int p = s.termin->Position; p < s.termin->Position + s.termin->Dauer.Positionen; ++p) {
          if (target > 0 && made >= target) break;
          auto r = records.NewVE();
          r->Typ = vetyp::Lehrer;
          r->Datum = date;
          r->Position = p;
          r->SetTermin(s.termin);
          r->SetKlasse(s.element->GetKlassenCount() ? s.element->GetKlasse(0) : nullptr);
          r->SetVFach(s.element->GetFach());
          // A free colleague, one of the subject first; else the lesson is dropped or becomes
          // supervised study.
          TLehrer* vertreter = nullptr;
          const int start = timetable_.Below(static_cast<int>(lehrer_.size()));
          for (int pass = 0; pass < 2 && !vertreter; ++pass)
            for (size_t i = 0; i < lehrer_.size() && !vertreter; ++i) {
              TLehrer* c = lehrer_[(static_cast<size_t>(start) + i) % lehrer_.size()];
              if (weg(c)) continue;
              // A substitute record does not enter the occupancy table, so this set alone prevents
              // two lessons at the same position.
              if (vertretend.count({c, p})) continue;
              if (!isFree(of(c), slotOf(tag, p), 1, bit(week))) continue;
              if (pass == 0 && !c->FindFach(s.element->GetFach())) continue;
              vertreter = c;
            }
          // Drawn whether or not a colleague was found. With one, 0 to 6 give a substitution, 7
          // and 8 drop the lesson and 9 makes it supervised study; without one, 0 to 8 drop it.
          const int roll = timetable_.Below(10);
          if (vertreter && roll < 7) {
            r->Merkmal = vemerkmal::Vertretung;
            r->SetVLehrer(vertreter);
            r->SetVRaum(s.termin->GetRaum());
            r->Stunden = 1;
            vertreter->Vertretungsstunden[static_cast<size_t>(month)] += 1;
            vertretend.insert({vertreter, p});
            vertreterHeute.insert(vertreter);
          } else {
            r->Merkmal = roll < 9 ? vemerkmal::Frei : vemerkmal::Stillarbeit;
          }
          container.Add(std::move(r));
          ++made;
        }
      }
      if (target > 0 && made >= target) break;
    }
    // Leaves the loop, not the method, so that the records are still sorted below.
    if (target > 0 && made >= target) break;
  }
  records.SortVE();
}

void SampleBuilder::makeClassAndRoomAbsences() {
  std::vector<TDateTime> days;
  for (TDateTime d = spec_.VertretungVon; d <= spec_.VertretungBis; d += 1)
    if (IsSchultag(d)) days.push_back(d);
  if (days.empty()) return;
  std::vector<TKlasse*> klassen;
  for (TKlasse* k : plan_->Klassen()) klassen.push_back(k);
  for (int i = 0; i < spec_.KlassenAbwesenheiten && !klassen.empty(); ++i) {
    auto a = plan_->KlassenVEListe().NewVE();
    // Classes take turns in plan order, starting over when there are more absences than classes.
    a->SetKlasse(klassen[static_cast<size_t>(i) % klassen.size()]);
    a->VonDatum = timetable_.Pick(days);
    a->BisDatum = a->VonDatum;
    // The first absence and every third after it is a trip, the others are single days. A trip
    // starting on Wednesday, day 3, gets two days added.
    const bool fahrt = i % 3 == 0;
    if (fahrt) {
      // A class trip runs to the Friday of its week.
      a->BisDatum += 5 - zeitlib::GetWochentagNr(a->VonDatum);
    }
    a->VonPosition = 0;
    a->BisPosition = 0;
    a->Info = fahrt ? "Klassenfahrt" : "Wandertag";
    plan_->KlassenVEListe().Add(std::move(a));
  }
  plan_->KlassenVEListe().SortVE();
  for (int i = 0; i < spec_.RaumAbwesenheiten && !raeume_.empty(); ++i) {
    auto a = plan_->RaumVEListe().NewVE();
    a->SetRaum(raeume_[static_cast<size_t>(timetable_.Below(static_cast<int>(raeume_.size())))]);
    a->VonDatum = timetable_.Pick(days);
    a->BisDatum = a->VonDatum;
    // Covers two neighbouring positions, the first between 1 and 4.
    a->VonPosition = 1 + timetable_.Below(4);
    a->BisPosition = a->VonPosition + 1;
    a->Info = "Renovierung";
    plan_->RaumVEListe().Add(std::move(a));
  }
}

}  // namespace tessera::samples
