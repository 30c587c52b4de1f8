// Searches, sorting and upkeep of the substitution record lists, on one small week of records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "model/covermodel/stundenkonten.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "kleinerplan.h"

namespace tessera {

namespace {

using namespace vemerkmal;

// Monday and Tuesday of a week with eight one-unit periods a day; three lessons on Monday:
// A (5a, MUE, R1) at 2, B (5b, SCH, R2) at 3, C (5a and 5b, KRA, R1) at 5, and a supervision.
struct Woche : testing::KleinerPlan {
  // Base plan exists before these members are initialised, so the references and the created
  // classes, teachers and rooms can be taken from it here. Keep plan in the base; as a later
  // member it would not be ready yet.
  TEigenschaft& e = plan.Eigenschaft();
  TLehrerVEListe& list = plan.LehrerVEListe();
  TKlasse* k5a = klasse("5a");
  TKlasse* k5b = klasse("5b");
  TLehrer* mue = lehrer("MUE");
  TLehrer* sch = lehrer("SCH");
  TLehrer* kra = lehrer("KRA");
  TRaum* r1 = raum("R1");
  TRaum* r2 = raum("R2");
  TFach* ph = nullptr;
  // A Monday in August, which is why the hour accounts below are read at month index 8. Whole
  // dates are one apart, so adding 1 gives Tuesday and adding 0.25 a time on the same day.
  TDateTime mo = zeitlib::EncodeDate(2026, 8, 3);
  TDateTime di = mo + 1;
  TTermin *a = nullptr, *b = nullptr, *c = nullptr;
  // Owned by the fixture, unlike the three lessons, which the plan creates. Tests hand its raw
  // pointer to the searches as the supervision's identity.
  std::unique_ptr<TTermin> aufsicht;
  // The records, named by what they are.
  TLehrerVE *vertretung, *verschoben, *tausch, *anstatt, *freistellung, *aufsichtVE, *zusatz,
      *entfall, *raumwechsel, *vertretung2;

  // Settings come first, then the subject, the lessons and at last the records, because each step
  // uses the one before. Most tests depend on this exact set of ten records, so a new one can
  // change counts, sort positions and which of several matches a search returns.
  Woche() {
    e.StdProTag = 8;
    e.EinheitenProStd = 1;
    e.ZeitraumVon = mo;
    // The subject text test takes an entry from the key tables by index, so the defaults have to
    // be filled in.
    plan.SchluesselVerzeichnisse().SetDefaults();
    ph = plan.Faecher().AddNew();
    ph->Kuerzel = "PH";
    a = lesson({k5a}, mue, r1, 2);
    b = lesson({k5b}, sch, r2, 3);
    c = lesson({k5a, k5b}, kra, r1, 5);
    aufsicht = std::make_unique<TTermin>(plan.Net(), nullptr);

    vertretung = add(vetyp::Lehrer, Vertretung, mo, 2, a, [&](TLehrerVE& r) { r.SetVLehrer(sch); });
    // A move keeps its source in Datum and Position, here Monday 3, and its target in the second
    // pair, here Tuesday 5.
    verschoben = add(vetyp::Lehrer, Verschoben, mo, 3, b, [&](TLehrerVE& r) {
      r.Datum2 = di;
      r.Position2 = 5;
    });
    // Lesson A leaves Tuesday 2 for Tuesday 7 and B is the lesson swapped with it. No substitute
    // or room is set, so the getters have to derive both from B.
    tausch = add(vetyp::Lehrer, Tausch, di, 2, a, [&](TLehrerVE& r) {
      r.Datum2 = di;
      r.Position2 = 7;
      r.SetTermin2(b);
    });
    // C stands at Tuesday 4 and A is held instead; the second slot, Tuesday 6, is where the
    // searches look for A's side of the record.
    anstatt = add(vetyp::Lehrer, Anstatt, di, 4, c, [&](TLehrerVE& r) {
      r.Datum2 = di;
      r.Position2 = 6;
      r.SetTermin2(a);
    });
    // Shares lesson, date and period with the two covers. Its kind sorts after theirs, so a search
    // for the lesson alone, taking the last match, ends up here.
    freistellung = add(vetyp::Freistellung, Entfall, mo, 2, a, nullptr);
    aufsichtVE = add(vetyp::Aufsicht, Vertretung, mo, 1, aufsicht.get(),
                     [&](TLehrerVE& r) { r.SetVLehrer(kra); });
    zusatz = add(vetyp::Zusatz, Vertretung, mo, 6, nullptr, [&](TLehrerVE& r) {
      r.SetKlasse(k5a);
      r.SetVLehrer(mue);
      r.SetVRaum(r1);
    });
    // This lesson B record belongs to Tuesday 3, while the move of B starts from Monday 3; tests
    // tell the two apart by date alone.
    entfall = add(vetyp::Lehrer, Frei, di, 3, b, nullptr);
    raumwechsel = add(vetyp::Raum, Raumvertretung, mo, 5, c, [&](TLehrerVE& r) { r.SetVRaum(r2); });
    // A second cover of lesson A, added last: the searches find it before the first.
    vertretung2 = add(vetyp::Lehrer, Vertretung, mo, 2, a, [&](TLehrerVE& r) { r.SetVLehrer(kra); });
  }

  // Places a lesson one period long on day 1 at the given period. Teacher and room are given both
  // to the course and to its appointment. Records may still name the lesson on Tuesday, since they
  // carry their own dates.
  TTermin* lesson(std::initializer_list<TKlasse*> classes, TLehrer* t, TRaum* r, int pos) {
    TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
    v->SetFach(ph);
    for (TKlasse* k : classes) v->AddKlasse(k);
    v->SetLehrer(t);
    v->SetRaum(r);
    return v->AddTerminAt(TTagPosition{1, pos, 0}, TDauer{1, 0}, false, r, t);
  }
  // Builds a record, lets the caller complete it and hands it to the list, which owns it from then
  // on. The returned pointer serves as the record's identity in comparisons; it must not be
  // followed once a test has deleted the record.
  TLehrerVE* add(uint8_t typ, uint8_t merkmal, TDateTime d, int32_t p, TTermin* t,
                 const std::function<void(TLehrerVE&)>& more) {
    auto r = list.NewVE();
    r->Typ = typ;
    r->Merkmal = merkmal;
    r->Datum = d;
    r->Position = p;
    r->SetTermin(t);
    // Extra fields are set before the record enters the list because adding sorts by the shown
    // date: a move given its target afterwards would be filed under its source. Passing nullptr
    // makes an empty function and skips this step.
    if (more) more(*r);
    return list.Add(std::move(r));
  }
};

// Both sides are functions of the fixture because the table is written before a fixture exists;
// the record pointers are read when the case runs.
struct SucheFall {
  const char* name;
  std::function<TLehrerVE*(Woche&)> search;
  std::function<TLehrerVE*(Woche&)> expected;
};

TEST(LehrerVESuche, EverySearchFindsItsRecord) {
  // Cases come in pairs where possible: a hit and a near miss that differs in one argument. For
  // example, lesson A on Tuesday is found by FindAnstatt at period 6, the second slot of the
  // record, and not at period 4, its first. A near miss expects nullptr, so a search that ignores
  // the argument fails.
  const SucheFall cases[] = {
      {"FindByTermin: the record sorted last wins",
       [](Woche& w) { return w.list.FindByTermin(2, w.a, w.mo); },
       [](Woche& w) { return w.freistellung; }},
      {"FindLehrerAenderung: of two covers the later",
       [](Woche& w) { return w.list.FindLehrerAenderung(2, w.a, w.mo); },
       [](Woche& w) { return w.vertretung2; }},
      {"FindLehrerAenderung: a lesson held instead, at its second slot",
       [](Woche& w) { return w.list.FindLehrerAenderung(6, w.a, w.di); },
       [](Woche& w) { return w.anstatt; }},
      {"FindAnstatt at the second slot", [](Woche& w) { return w.list.FindAnstatt(6, w.a, w.di); },
       [](Woche& w) { return w.anstatt; }},
      {"FindAnstatt not at the first slot",
       [](Woche& w) { return w.list.FindAnstatt(4, w.a, w.di); },
       [](Woche&) -> TLehrerVE* { return nullptr; }},
      {"FindAenderung of a move is at its target",
       [](Woche& w) { return w.list.FindAenderung(5, w.b, w.di); },
       [](Woche& w) { return w.verschoben; }},
      {"FindAenderung of a move not at its source",
       [](Woche& w) { return w.list.FindAenderung(3, w.b, w.mo); },
       [](Woche&) -> TLehrerVE* { return nullptr; }},
      {"FindAenderung: the date must be equal, not the day",
       [](Woche& w) { return w.list.FindAenderung(5, w.b, w.di + 0.25); },
       [](Woche&) -> TLehrerVE* { return nullptr; }},
      {"FindAenderungInDauer", [](Woche& w) { return w.list.FindAenderungInDauer(5, w.b, w.di); },
       [](Woche& w) { return w.verschoben; }},
      {"FindRaumAenderung of a swap",
       [](Woche& w) { return w.list.FindRaumAenderung(2, w.a, w.di); },
       [](Woche& w) { return w.tausch; }},
      {"FindFreistellung", [](Woche& w) { return w.list.FindFreistellung(2, w.mue, w.mo); },
       [](Woche& w) { return w.freistellung; }},
      {"FindFreistellung of another teacher",
       [](Woche& w) { return w.list.FindFreistellung(2, w.sch, w.mo); },
       [](Woche&) -> TLehrerVE* { return nullptr; }},
      {"FindTerminFreistellung",
       [](Woche& w) { return w.list.FindTerminFreistellung(w.a, 2, w.mue, w.mo); },
       [](Woche& w) { return w.freistellung; }},
      {"FindAufsicht", [](Woche& w) { return w.list.FindAufsicht(w.aufsicht.get(), w.mo); },
       [](Woche& w) { return w.aufsichtVE; }},
      {"FindAufsichtAmDatum", [](Woche& w) { return w.list.FindAufsichtAmDatum(w.aufsicht.get(), w.mo); },
       [](Woche& w) { return w.aufsichtVE; }},
      {"FindAufsicht on another day",
       [](Woche& w) { return w.list.FindAufsicht(w.aufsicht.get(), w.di); },
       [](Woche&) -> TLehrerVE* { return nullptr; }},
      {"FindAufsichtVertreter", [](Woche& w) { return w.list.FindAufsichtVertreter(w.kra, 1, w.mo); },
       [](Woche& w) { return w.aufsichtVE; }},
      {"FindZusatzBelegung by class",
       [](Woche& w) { return w.list.FindZusatzBelegung(w.k5a, 6, w.mo); },
       [](Woche& w) { return w.zusatz; }},
      {"FindZusatzBelegung by room", [](Woche& w) { return w.list.FindZusatzBelegung(w.r1, 6, w.mo); },
       [](Woche& w) { return w.zusatz; }},
      {"FindZusatzBelegung without item",
       [](Woche& w) { return w.list.FindZusatzBelegung(nullptr, 6, w.mo); },
       [](Woche&) -> TLehrerVE* { return nullptr; }},
      {"FindKlasseVE with extra lessons",
       [](Woche& w) { return w.list.FindKlasseVE(w.k5a, 6, true, w.mo); },
       [](Woche& w) { return w.zusatz; }},
      {"FindKlasseVE without extra lessons",
       [](Woche& w) { return w.list.FindKlasseVE(w.k5a, 6, false, w.mo); },
       [](Woche&) -> TLehrerVE* { return nullptr; }},
      {"FindLehrerBelegung: the substitute of a cover",
       [](Woche& w) { return w.list.FindLehrerBelegung(w.sch, 2, false, w.mo); },
       [](Woche& w) { return w.vertretung; }},
      {"FindLehrerBelegung: the teacher of a lesson held instead",
       [](Woche& w) { return w.list.FindLehrerBelegung(w.mue, 4, false, w.di); },
       [](Woche& w) { return w.anstatt; }},
      {"FindLehrerBelegung ignores swaps",
       [](Woche& w) { return w.list.FindLehrerBelegung(w.sch, 2, false, w.di); },
       [](Woche&) -> TLehrerVE* { return nullptr; }},
      {"FindRaumBelegung of a room change",
       [](Woche& w) { return w.list.FindRaumBelegung(w.r2, 5, false, w.mo); },
       [](Woche& w) { return w.raumwechsel; }},
      {"FindRaumVertretung", [](Woche& w) { return w.list.FindRaumVertretung(5, w.c, w.mo); },
       [](Woche& w) { return w.raumwechsel; }},
      {"FindStammdatumAenderung: a swap takes the other lesson's room to its new slot",
       [](Woche& w) { return w.list.FindStammdatumAenderung(w.r2, 7, w.di); },
       [](Woche& w) { return w.tausch; }},
      {"FindStammdatumAenderung: not at the slot the swapped lesson left",
       [](Woche& w) { return w.list.FindStammdatumAenderung(w.r2, 2, w.di); },
       [](Woche&) -> TLehrerVE* { return nullptr; }},
      {"FindVerlegungAm: the moved lesson's teacher, room and class at its new slot",
       [](Woche& w) { return w.list.FindVerlegungAm(w.k5b, 5, w.di); },
       [](Woche& w) { return w.verschoben; }},
      {"FindStammdatumAenderung: the swap's room on another day",
       [](Woche& w) { return w.list.FindStammdatumAenderung(w.r2, 2, w.mo); },
       [](Woche&) -> TLehrerVE* { return nullptr; }},
      {"FindBelegung: the substitute", [](Woche& w) { return w.list.FindBelegung(w.sch, 2, w.mo); },
       [](Woche& w) { return w.vertretung; }},
      {"FindEntfall for a class of the lesson",
       [](Woche& w) { return w.list.FindEntfall(w.k5b, 3, "", w.di); },
       [](Woche& w) { return w.entfall; }},
      {"FindEntfall with another course label",
       [](Woche& w) { return w.list.FindEntfall(w.k5b, 3, "XYZ", w.di); },
       [](Woche&) -> TLehrerVE* { return nullptr; }},
  };
  // One fixture serves the whole table, so a search that altered the list would disturb the cases
  // after it.
  Woche w;
  for (const SucheFall& c : cases) EXPECT_EQ(c.search(w), c.expected(w)) << c.name;
}

// Covers the searches that answer yes or no or fill a vector. The move is recognised as leaving
// its source slot on its source date, so the same period on Tuesday gives false.
TEST(LehrerVESuche, FlagsAndCollections) {
  Woche w;
  EXPECT_TRUE(w.list.IsTerminVerlegt(3, w.b, w.mo));
  EXPECT_FALSE(w.list.IsTerminVerlegt(3, w.b, w.di));
  EXPECT_TRUE(w.list.IsTerminVerschoben(6, w.a, w.di));  // through the lesson held instead
  // The room change of C is at Monday 5. The covers of A change the teacher and name no room,
  // hence the false answer for A.
  EXPECT_TRUE(w.list.HasRaumAenderung(w.c, 5, w.mo));
  EXPECT_FALSE(w.list.HasRaumAenderung(w.a, 2, w.mo));

  std::vector<TLehrerVE*> found;
  // Two more records put MUE at Monday 3, one as cover and one marked Indirekt, so the collecting
  // search has to return both marks.
  w.add(vetyp::Lehrer, Vertretung, w.mo, 3, w.b, [&](TLehrerVE& r) { r.SetVLehrer(w.mue); });
  w.add(vetyp::Lehrer, Indirekt, w.mo, 3, w.c, [&](TLehrerVE& r) { r.SetVLehrer(w.mue); });
  // The return value is the record collected last. As the scan runs backwards, that is the one
  // standing earliest in the list.
  TLehrerVE* last = w.list.GetLehrerBelegungen(w.mue, 3, found, false, w.mo);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(last, found.back());
  EXPECT_LT(w.list.IndexOf(found[1]), w.list.IndexOf(found[0]));  // scanned from the end

  // The vector still holds the two records from above. Expecting exactly one element therefore
  // also checks that the call drops the old content. Any day of the week will do to name the week;
  // the move itself starts on Monday.
  w.list.GetTerminVerlegungen(zeitlib::GetPlanWocheVonDatum(w.e, w.di), w.b, found, 3);
  EXPECT_EQ(found, std::vector<TLehrerVE*>{w.verschoben});
}

TEST(LehrerVEListe, AddingSortsByShownDateThenPeriodAndKind) {
  Woche w;
  // Comparing neighbours is enough for the whole list as long as the order is transitive, which
  // RecordOrderIsAStrictWeakOrder checks.
  for (int i = 1; i < w.list.Count(); ++i)
    EXPECT_LE(CompareLehrerVE(*w.list[i - 1], *w.list[i]), 0) << i;
  // The move is shown at its target on Tuesday, after every Monday record.
  EXPECT_GT(w.list.IndexOf(w.verschoben), w.list.IndexOf(w.raumwechsel));
  // Tuesday 5, the target of the move, follows Tuesday 2, the first slot of the swap. Were the
  // swap filed under its second slot, period 7, it would come after the move.
  EXPECT_GT(w.list.IndexOf(w.verschoben), w.list.IndexOf(w.tausch));
}

TEST(LehrerVEListe, TieAtOneSlotGoesByTheLessonTeachers) {
  Woche w;
  TTermin* fremd = w.lesson({w.k5b}, w.kra, w.r2, 2);
  // Free-standing records, not in the list, so their fields can be changed between comparisons
  // without any sorting.
  TLehrerVE x(w.plan.Net()), y(w.plan.Net());
  x.Datum = y.Datum = w.mo;
  x.Position = y.Position = 2;
  x.Merkmal = y.Merkmal = Vertretung;
  x.SetTermin(w.a);    // MUE
  y.SetTermin(fremd);  // KRA
  y.Typ = vetyp::Lehrer;
  x.Typ = vetyp::Raum;  // the kind would order x after y anyway; names decide first
  // Both records are at Monday 2, so the lesson teachers decide: KRA before MUE puts y before x.
  EXPECT_GT(CompareLehrerVE(x, y), 0);
  EXPECT_LT(CompareLehrerVE(y, x), 0);
  y.SetTermin(nullptr);  // without a lesson the kind decides
  EXPECT_GT(CompareLehrerVE(x, y), 0);
  x.Typ = vetyp::Lehrer;  // of one kind, the record whose lesson is gone comes first
  EXPECT_GT(CompareLehrerVE(x, y), 0);
}

// A record for the order tests: shown at (d, p), of kind typ, for lesson t or none.
struct Satz {
  const char* name;
  TDateTime d;
  int32_t p;
  uint8_t typ;
  // Pointer to a member of the fixture, so that a row can name a lesson before any fixture is
  // there; null means no lesson. The supervision cannot be named this way because its member is a
  // unique_ptr.
  TTermin* Woche::*t;
};

// The caller owns the result and it does not enter the list. With the mark fixed to a plain cover
// and no second slot, the record is shown at its own date and period, so those, the lesson teacher
// and the kind are what is left to order by.
std::unique_ptr<TLehrerVE> satz(Woche& w, const Satz& s) {
  auto r = std::make_unique<TLehrerVE>(w.plan.Net());
  r->Datum = s.d;
  r->Position = s.p;
  r->Typ = s.typ;
  r->Merkmal = Vertretung;
  if (s.t) r->SetTermin(w.*s.t);
  return r;
}

// Each row isolates one step of the order: day, then period, then teacher of the lesson, then
// kind. The huge periods guard against an order key computed in 32 bits: a period of 30,000,000
// multiplied by 100 would already pass 2,147,483,647 and could turn negative.
TEST(LehrerVEListe, RecordOrderByDayPeriodTeacherAndKind) {
  Woche w;
  // NaN stands for a missing date. Plain comparisons with it are all false, so the comparison has
  // to place it explicitly; the last row wants it after every real date, whatever the period or
  // kind.
  const TDateTime mo = w.mo, di = w.di, nan = std::nan("");
  using vetyp::Lehrer, vetyp::Raum, vetyp::Freistellung, vetyp::Info, vetyp::Zusatz,
      vetyp::Aufsicht;
  // Each row: the first record comes strictly before the second.
  const std::pair<Satz, Satz> rows[] = {
      {{"Monday, late period", mo, 9, Lehrer, &Woche::a}, {"Tuesday", di, 1, Lehrer, &Woche::a}},
      {{"period 1, any kind", mo, 1, Aufsicht, &Woche::a}, {"period 2", mo, 2, Lehrer, &Woche::a}},
      {{"period 1", mo, 1, Lehrer, &Woche::a}, {"period 30,000,000", mo, 30000000, Lehrer, &Woche::a}},
      {{"period -30,000,000", mo, -30000000, Info, nullptr}, {"period 1", mo, 1, Lehrer, nullptr}},
      {{"KRA's room change", mo, 2, Raum, &Woche::c}, {"MUE's cover", mo, 2, Lehrer, &Woche::a}},
      {{"MUE's cover", mo, 2, Lehrer, &Woche::a}, {"MUE's release", mo, 2, Freistellung, &Woche::a}},
      {{"info line", mo, 2, Info, nullptr}, {"extra lesson", mo, 2, Zusatz, nullptr}},
      {{"cover, lesson gone", mo, 2, Lehrer, nullptr}, {"room change", mo, 2, Raum, &Woche::a}},
      {{"cover", mo, 2, Lehrer, &Woche::a}, {"info line", mo, 2, Info, nullptr}},
      // Lesson records stay together: an info line follows them, whatever their kinds.
      {{"SCH's supervision", mo, 2, Aufsicht, &Woche::b}, {"info line", mo, 2, Info, nullptr}},
      {{"dated", di, 99, Zusatz, nullptr}, {"no date", nan, 1, Lehrer, &Woche::a}},
  };
  for (const auto& [first, second] : rows) {
    // Both directions are compared, so a comparison that returns 0 for the pair fails as well as
    // one that reverses it.
    auto a = satz(w, first), b = satz(w, second);
    EXPECT_LT(CompareLehrerVE(*a, *b), 0) << first.name << " / " << second.name;
    EXPECT_GT(CompareLehrerVE(*b, *a), 0) << first.name << " / " << second.name;
  }
}

// Records at one slot of which the lesson teachers, taken alone, would order ABE's
// supervision before MUE's cover, the kinds the cover before the info line, and the info
// line before the supervision.
TEST(LehrerVEListe, RecordOrderIsAStrictWeakOrder) {
  // Checks the rules that the standard sorts demand of a comparison. A breach is undefined
  // behaviour in std::sort and can leave a list in an order that depends on how it was filled.
  Woche w;
  TLehrer* abe = w.lehrer("ABE");
  TTermin* abeAufsicht = w.lesson({w.k5b}, abe, w.r2, 2);
  const TDateTime mo = w.mo, nan = std::nan("");
  std::vector<std::unique_ptr<TLehrerVE>> pool;
  // Indices 0 to 2 form the circle and are used by number below, so new rows belong at the end.
  // The extreme rows test arithmetic: the difference of INT32_MAX and INT32_MIN does not fit in 32
  // bits, and a day of 1e300 fits no integer type.
  for (const Satz& s : std::initializer_list<Satz>{
           {"MUE's cover", mo, 2, vetyp::Lehrer, &Woche::a},
           {"info line", mo, 2, vetyp::Info, nullptr},
           {"supervision", mo, 2, vetyp::Aufsicht, nullptr},
           {"second info line", mo, 2, vetyp::Info, nullptr},
           {"MUE's room change", mo, 2, vetyp::Raum, &Woche::a},
           {"release, lesson gone", mo, 2, vetyp::Freistellung, nullptr},
           {"KRA's cover", mo, 2, vetyp::Lehrer, &Woche::c},
           {"far period", mo, INT32_MAX, vetyp::Lehrer, &Woche::a},
           {"far back", mo, INT32_MIN, vetyp::Aufsicht, nullptr},
           {"no date", nan, 2, vetyp::Lehrer, &Woche::a},
           {"no date either", nan, 2, vetyp::Info, nullptr},
           {"big day", 1e300, 2, vetyp::Lehrer, nullptr}}) {
    pool.push_back(satz(w, s));
  }
  // ABE's lesson is a local variable and cannot be named in a row, so it is attached here, before
  // any comparison is made.
  pool[2]->SetTermin(abeAufsicht);
  auto less = [](const TLehrerVE* a, const TLehrerVE* b) { return CompareLehrerVE(*a, *b) < 0; };
  // Two records count as equal when neither precedes the other, which is how the sort algorithms
  // judge equality.
  auto same = [&](const TLehrerVE* a, const TLehrerVE* b) { return !less(a, b) && !less(b, a); };
  const size_t n = pool.size();
  for (size_t i = 0; i < n; ++i) {
    const TLehrerVE *a = pool[i].get();
    // No record may precede itself. The undated rows matter here, since NaN is not equal even to
    // itself.
    EXPECT_FALSE(less(a, a)) << i;
    for (size_t j = 0; j < n; ++j) {
      const TLehrerVE* b = pool[j].get();
      // Stricter than opposite signs: the two results must be exact negatives, so 1 one way and -2
      // the other would fail.
      EXPECT_EQ(CompareLehrerVE(*a, *b), -CompareLehrerVE(*b, *a)) << i << " " << j;
      for (size_t k = 0; k < n; ++k) {
        const TLehrerVE* c = pool[k].get();
        // This is where a circle shows. If supervision came before cover and cover before info
        // line, but info line before supervision, the first two would hold and the third fail.
        if (less(a, b) && less(b, c)) {
          EXPECT_TRUE(less(a, c)) << i << " " << j << " " << k;
        }
        // Equality must carry over as well. A rule that skips the teacher whenever one side has no
        // lesson could call a record equal to two others that are themselves ordered.
        if (same(a, b) && same(b, c)) {
          EXPECT_TRUE(same(a, c)) << i << " " << j << " " << k;
        }
      }
    }
  }
  // Sorting the three of the circle gives one order whichever way they come in.
  std::vector<TLehrerVE*> kreis = {pool[0].get(), pool[1].get(), pool[2].get()};
  // next_permutation stops after the last arrangement by address, so starting from the sorted one
  // visits all six.
  std::sort(kreis.begin(), kreis.end());
  std::vector<TLehrerVE*> expected;
  do {
    std::vector<TLehrerVE*> sorted = kreis;
    // A stable sort keeps equal records in the order they came in. Getting the same result from
    // all six arrangements thus also shows that no two of the three are equal.
    std::stable_sort(sorted.begin(), sorted.end(), less);
    // The first arrangement sets the standard for the other five.
    if (expected.empty()) expected = sorted;
    EXPECT_EQ(sorted, expected);
  } while (std::next_permutation(kreis.begin(), kreis.end()));
  // The lesson records by teacher, the info line after them.
  EXPECT_EQ(expected, (std::vector<TLehrerVE*>{pool[2].get(), pool[0].get(), pool[1].get()}));
}

// Values a record does not store are worked out from its lessons, its mark and its kind; the
// fixture's records supply one example of each route.
TEST(LehrerVE, DerivedGetters) {
  Woche w;
  // The swap has no substitute or room of its own, so SCH and R2 come from lesson B.
  EXPECT_EQ(w.tausch->GetVLehrer(), w.sch);  // from the swapped-in lesson
  EXPECT_EQ(w.tausch->GetVRaum(), w.r2);
  EXPECT_EQ(w.anstatt->GetVFach(), w.ph);
  TLehrerVE ohne(w.plan.Net());
  ohne.Merkmal = Vertretung;
  ohne.SetTermin2(w.b);
  EXPECT_EQ(ohne.GetVLehrer(), nullptr);  // a cover takes nobody from a second lesson

  // For a move the target and the occupied date are Tuesday, while the reference date stays at the
  // source, Monday.
  EXPECT_EQ(w.verschoben->GetZielDatum(), w.di);
  EXPECT_EQ(w.verschoben->GetZielPosition(), 5);
  EXPECT_EQ(w.verschoben->GetBezugsDatum(), w.mo);
  EXPECT_EQ(w.verschoben->GetBelegDatum(), w.di);
  // Records without a move answer with their own period: the extra lesson although it has no
  // lesson attached, the dropped one because it has.
  EXPECT_EQ(w.zusatz->GetZielPosition(), 6);
  EXPECT_EQ(w.entfall->GetZielPosition(), 3);
  TLehrerVE info(w.plan.Net());
  info.Merkmal = Frei;
  info.Position = 4;
  EXPECT_EQ(info.GetZielPosition(), 0);  // no lesson, no cover: the whole day
  // The kind alone changes the answer: an info line keeps its period 4 under the same mark and
  // still without a lesson.
  info.Typ = vetyp::Info;
  EXPECT_EQ(info.GetZielPosition(), 4);

  // The extra lesson, the supervision and the plain cover all carry the mark Vertretung, so here
  // it is the kind that picks the text, and the plain cover has none. For the move the mark
  // supplies it.
  EXPECT_EQ(w.zusatz->GetMerkmalText(), "Zusatzunterricht");
  EXPECT_EQ(w.aufsichtVE->GetMerkmalText(), "Aufsicht");
  EXPECT_EQ(w.verschoben->GetMerkmalText(), "verschoben");
  EXPECT_EQ(w.vertretung->GetMerkmalText(), "");
}

TEST(LehrerVE, SubjectText) {
  Woche w;
  TLehrerVE r(w.plan.Net());
  EXPECT_EQ(r.GetVFachText(), "");
  // Relies on the default key tables loaded by the fixture, which must have an entry at index 1.
  TSchluesselEintrag* kind = w.plan.SchluesselVerzeichnisse().Unterrichtsarten()[1];
  r.SetVFach(w.ph);
  r.SetVKursart(kind);
  // With the course number not yet set, the text is just the subject's short form for the course
  // type; a number is appended to it, as the next check shows with 2.
  EXPECT_EQ(r.GetVFachText(), GetFachKuerzelFuerKursart(w.ph, kind));
  r.VKursNummer = 2;
  EXPECT_EQ(r.GetVFachText(), GetFachKuerzelFuerKursart(w.ph, kind) + "2");
  r.UpdateVFachText("");  // a text that does not parse changes nothing
  EXPECT_EQ(r.GetVFachGesetzt(), w.ph);
}

// Resetting must undo a booking from what the record itself stores, while a second cover of lesson
// A with another substitute lies beside it.
TEST(LehrerVEListe, ResetGivesBackItsOwnBookingBesideOtherRecordsOfTheLesson) {
  Woche w;
  w.sch->Ausfallstunden[8] = 1;
  // One hour of cover is offset against the one missed hour in August. That leaves 0 missed and
  // adds no surplus, and the call returns 1, the hours actually offset.
  const int32_t off = AddVertretungsstunden(*w.sch, 1, 1, w.mo);
  // The account and the record are written separately. ResetVE can give back the right amounts
  // only if the record holds the hours and the offset that was returned.
  w.vertretung->Stunden = 1;
  w.vertretung->Verrechnet = off;
  ASSERT_EQ(off, 1);
  ASSERT_EQ(w.sch->Ausfallstunden[8], 0);
  // Another record of the same lesson and date exists; it booked nothing of this.
  w.list.ResetVE(w.vertretung);
  EXPECT_EQ(w.sch->Ausfallstunden[8], 1);
  EXPECT_EQ(w.sch->Vertretungsstunden[8], 0);
  // Mark and substitute are cleared, but the record stays attached to its lesson.
  EXPECT_EQ(w.vertretung->Merkmal, Keine);
  EXPECT_EQ(w.vertretung->GetVLehrerGesetzt(), nullptr);
  EXPECT_EQ(w.vertretung->GetTermin(), w.a);

  // The only record of a lesson and date gives its booking back.
  TTermin* d = w.lesson({w.k5b}, w.sch, w.r2, 7);
  TLehrerVE* einzig = w.add(vetyp::Lehrer, Vertretung, w.mo, 7, d,
                            [&](TLehrerVE& r) { r.SetVLehrer(w.mue); });
  w.mue->Ausfallstunden[8] = 2;
  einzig->Stunden = 3;
  // Three hours meet two missed ones: the offset is 2, the missed hours fall to 0 and the
  // remaining hour goes to the surplus. The reset reverses both parts, back to 2 and 0.
  einzig->Verrechnet = AddVertretungsstunden(*w.mue, 3, 3, w.mo);
  EXPECT_EQ(w.mue->Ausfallstunden[8], 0);
  EXPECT_EQ(w.mue->Vertretungsstunden[8], 1);
  w.list.ResetVE(einzig);
  EXPECT_EQ(w.mue->Ausfallstunden[8], 2);
  EXPECT_EQ(w.mue->Vertretungsstunden[8], 0);
}

// A second record of the very slot with the same substitute and booking is the same booking
// twice: resetting one keeps the hours while the twin carries them; a record that differs in
// any of these is no twin.
TEST(LehrerVEListe, ResetOfATwinRecordKeepsTheHoursTheTwinCarries) {
  // Each row after the first changes a single property of the second record, so a failure names
  // the property that the twin check overlooks.
  const struct {
    const char* name;
    int position;      // of the second record; the first is at 7
    bool andererLehrer;
    int32_t stunden;   // of the second record; the first booked 1
    bool zurueck;      // the first record's reset gives its hour back
  } faelle[] = {
      {"twin", 7, false, 1, false},
      {"other period", 6, false, 1, true},
      {"other substitute", 7, true, 1, true},
      {"other booking", 7, false, 0, true},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Woche w;
    TTermin* d = w.lesson({w.k5b}, w.sch, w.r2, 7);
    w.mue->Ausfallstunden[8] = 1;
    // Fills in a record only; the teacher's account is left alone. That way two records can claim
    // an hour that was booked once.
    auto buchung = [&](int position, TLehrer* l, int32_t stunden) {
      return w.add(vetyp::Lehrer, Vertretung, w.mo, position, d, [&](TLehrerVE& r) {
        r.SetVLehrer(l);
        r.Stunden = stunden;
        r.Verrechnet = stunden;
      });
    };
    TLehrerVE* erste = buchung(7, w.mue, 1);
    // The account is charged a single time, for both records. The missed hour goes from 1 to 0 and
    // no surplus arises, so the surplus must read 0 throughout.
    ASSERT_EQ(AddVertretungsstunden(*w.mue, 1, 1, w.mo), 1);
    TLehrerVE* zweite = buchung(f.position, f.andererLehrer ? w.kra : w.mue, f.stunden);
    w.list.ResetVE(erste);
    // For the twin the hour stays offset; in the other rows it comes back, since no remaining
    // record stands for the same booking.
    EXPECT_EQ(w.mue->Ausfallstunden[8], f.zurueck ? 1 : 0);
    EXPECT_EQ(w.mue->Vertretungsstunden[8], 0);
    // The first record is cleared even when its hours are kept, and the second one is left as it
    // was.
    EXPECT_EQ(erste->GetVLehrerGesetzt(), nullptr);
    EXPECT_EQ(zweite->GetVLehrerGesetzt(), f.andererLehrer ? w.kra : w.mue);
    if (f.zurueck) continue;
    // Once the twin goes too, the hour comes back, once.
    w.list.ResetVE(zweite);
    EXPECT_EQ(w.mue->Ausfallstunden[8], 1);
    EXPECT_EQ(w.mue->Vertretungsstunden[8], 0);
  }
}

TEST(LehrerVEListe, DeletingATeachersRangeResetsAndRemovesHisLessons) {
  Woche w;
  const int before = w.list.Count();
  // Monday, the whole day: the two covers and the release of A, his lesson; not the move of
  // B (SCH), not the extra lesson he gives.
  EXPECT_TRUE(w.list.DeleteLehrerImZeitraum(w.mue, TVEZeitraum{w.mo, 0, w.mo, 0}));
  EXPECT_EQ(w.list.Count(), before - 3);
  EXPECT_LT(w.list.IndexOf(w.zusatz), 0 + w.list.Count());
  // Nothing of his is left in the range, so the call reports that it removed nothing.
  EXPECT_FALSE(w.list.DeleteLehrerImZeitraum(w.mue, TVEZeitraum{w.mo, 0, w.mo, 0}));
  // The supervision substitute loses his supervision in range.
  EXPECT_TRUE(w.list.DeleteLehrerImZeitraum(w.kra, TVEZeitraum{w.mo, 0, w.mo, 0}));
  EXPECT_EQ(w.list.FindAufsicht(w.aufsicht.get(), w.mo), nullptr);
}

// What counts is the record's own lesson at its own date and period. The extra lesson of 5a stays
// because it has no lesson, the room change into R2 because C belongs to R1, and the move of B
// from Monday 3 is untouched by a range from Tuesday 4 although it ends there.
TEST(LehrerVEListe, DeletingAClassOrRoomRangeRemovesTheRecordsOfItsLessons) {
  struct Fall {
    const char* name;
    std::function<bool(Woche&)> del;
    std::function<std::vector<TLehrerVE*>(Woche&)> gone;
  };
  const Fall cases[] = {
      {"class 5a on Monday",
       [](Woche& w) { return w.list.DeleteKlasseImZeitraum(w.k5a, TVEZeitraum{w.mo, 0, w.mo, 0}); },
       [](Woche& w) {
         return std::vector<TLehrerVE*>{w.vertretung, w.freistellung, w.vertretung2, w.raumwechsel};
       }},
      {"class 5b on Tuesday from period 4",
       [](Woche& w) { return w.list.DeleteKlasseImZeitraum(w.k5b, TVEZeitraum{w.di, 4, w.di, 0}); },
       [](Woche& w) { return std::vector<TLehrerVE*>{w.anstatt}; }},
      {"room R2 on both days",
       [](Woche& w) { return w.list.DeleteRaumImZeitraum(w.r2, TVEZeitraum{w.mo, 0, w.di, 0}); },
       [](Woche& w) { return std::vector<TLehrerVE*>{w.verschoben, w.entfall}; }},
      {"room R2 on Wednesday",
       [](Woche& w) {
         return w.list.DeleteRaumImZeitraum(w.r2, TVEZeitraum{w.di + 1, 0, w.di + 1, 0});
       },
       [](Woche&) { return std::vector<TLehrerVE*>{}; }},
  };
  for (const Fall& f : cases) {
    // Every case deletes records, so each gets a fresh week.
    Woche w;
    // Pointers are copied before the deletion. Afterwards they are compared as addresses and not
    // followed, since some of the records no longer exist.
    std::vector<TLehrerVE*> before(w.list.begin(), w.list.end());
    const std::vector<TLehrerVE*> gone = f.gone(w);
    EXPECT_EQ(f.del(w), !gone.empty()) << f.name;
    std::vector<TLehrerVE*> expected;
    for (TLehrerVE* r : before)
      if (std::find(gone.begin(), gone.end(), r) == gone.end()) expected.push_back(r);
    // Comparing the full sequence checks that the right records went, that no other did, and that
    // the rest kept their order.
    EXPECT_EQ(std::vector<TLehrerVE*>(w.list.begin(), w.list.end()), expected) << f.name;
  }
}

TEST(LehrerVEListe, PartnersAndContradictions) {
  Woche w;
  // A link from one record to another. Deleting the partner removes the linked record from the
  // list and keeps the one that held the link.
  w.tausch->SetPartner(w.anstatt);
  EXPECT_EQ(w.list.CountPartnerVerweise(w.anstatt), 1);
  EXPECT_TRUE(w.list.DeletePartner(w.tausch));
  // IndexOf gives a negative number for a record that is not in the list.
  EXPECT_LT(w.list.IndexOf(w.anstatt), 0);
  EXPECT_FALSE(w.list.DeletePartner(w.tausch));  // the link was cleared with the record

  // SCH is the substitute in the first cover. The second cover has the same lesson and slot but
  // KRA as substitute, so it must stay unmarked.
  EXPECT_TRUE(w.list.MarkWiderspruchLehrer(w.sch, TVEZeitraum{w.mo, 2, w.mo, 2}));
  EXPECT_TRUE(w.vertretung->Widerspruch);
  EXPECT_FALSE(w.vertretung2->Widerspruch);
}

// ---- class and room absences ----

TEST(AbwesenheitSuche, RoomRangeSearchFindsEveryOverlapLikeTheClassOne) {
  Woche w;
  // Third and tenth day, counting Monday as the first; both ends belong to the absence.
  const TDateTime d3 = w.mo + 2, d10 = w.mo + 9;
  auto k = w.plan.KlassenVEListe().NewVE();
  k->SetKlasse(w.k5a);
  k->VonDatum = d3;
  k->BisDatum = d10;
  // The raw pointer is taken before the move, because afterwards the list owns the record and the
  // local unique_ptr is empty.
  TKlassenVE* ka = k.get();
  w.plan.KlassenVEListe().Add(std::move(k));
  auto r = w.plan.RaumVEListe().NewVE();
  r->SetRaum(w.r1);
  r->VonDatum = d3;
  r->BisDatum = d10;
  TRaumVE* ra = r.get();
  w.plan.RaumVEListe().Add(std::move(r));

  struct Fall {
    TDateTime from, to;
    bool found;
  };
  // The ranges run past the end, in from before the start, end the day before, begin the day
  // after, and enclose the whole absence. The enclosing one would be missed by a search that tests
  // only whether an end of the range lies inside the absence.
  for (const Fall f : {Fall{d3 + 2, d3 + 17, true}, Fall{d3 - 2, d3 + 2, true},
                       Fall{d3 - 5, d3 - 1, false}, Fall{d10 + 1, d10 + 3, false},
                       Fall{d3 - 1, d10 + 1, true}}) {
    EXPECT_EQ(w.plan.RaumVEListe().FindImZeitraum(w.r1, false, f.from, f.to) != nullptr, f.found)
        << f.from - d3;
    EXPECT_EQ(w.plan.KlassenVEListe().FindImZeitraum(w.k5a, false, f.from, f.to) != nullptr,
              f.found)
        << f.from - d3;
  }
  // With true the absence must cover the requested range completely. Day 3 to day 10 is found, one
  // day more is not, and a start at midday on day 3 still lies inside.
  EXPECT_EQ(w.plan.RaumVEListe().FindImZeitraum(w.r1, true, d3 + 0.5, d10), ra);
  EXPECT_EQ(w.plan.KlassenVEListe().FindImZeitraum(w.k5a, true, d3, d10 + 1), nullptr);
  EXPECT_EQ(w.plan.KlassenVEListe().FindImZeitraum(w.k5a, true, d3, d10), ka);
  EXPECT_EQ(w.plan.RaumVEListe().FindImZeitraum(nullptr, false, d3, d10), nullptr);
}

// A lesson counts as absent when no class of it is left to attend. The third argument takes one
// class out of that question.
TEST(AbwesenheitSuche, ElementAbsentOnlyWhenEveryOtherClassIs) {
  Woche w;
  TKlassenVEListe& kl = w.plan.KlassenVEListe();
  auto k = kl.NewVE();
  k->SetKlasse(w.k5a);
  // One single day, periods 2 to 5, so period 3 is inside and period 6 outside.
  k->VonDatum = k->BisDatum = w.mo;
  k->VonPosition = 2;
  k->BisPosition = 5;
  TKlassenVE* abw = k.get();
  kl.Add(std::move(k));
  TKlassenVE* found = nullptr;
  TElement* einKlasse = w.a->GetElement();  // 5a
  TElement* zwei = w.c->GetElement();       // 5a and 5b
  EXPECT_TRUE(kl.IsElementAbwesend(einKlasse, 3, nullptr, found, w.mo));
  EXPECT_EQ(found, abw);
  EXPECT_FALSE(kl.IsElementAbwesend(einKlasse, 6, nullptr, found, w.mo));
  // Class 5b has no absence and is still there for lesson C. Once 5b is excepted, 5a alone decides
  // and its absence is the one reported.
  EXPECT_FALSE(kl.IsElementAbwesend(zwei, 3, nullptr, found, w.mo));
  EXPECT_TRUE(kl.IsElementAbwesend(zwei, 3, w.k5b, found, w.mo));
  EXPECT_EQ(found, abw);
  // With its only class excepted no class is left that could be present: absent, and no
  // absence to name.
  found = abw;
  EXPECT_TRUE(kl.IsElementAbwesend(w.b->GetElement(), 3, w.k5b, found, w.mo));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(kl.FindKlasseAbwesend(w.k5a, 0, w.mo), abw);  // the whole day overlaps
  // The range 1 to 8 contains the absence at 2 to 5, but the record passed first is left out of
  // the check, so an absence does not collide with itself.
  EXPECT_FALSE(kl.HasUeberschneidung(abw, w.k5a, TVEZeitraum{w.mo, 1, w.mo, 8}));

  // The mark reaches a record through its link to the absence, which is why the cover is linked
  // first.
  w.vertretung->SetKlassenVE(abw);
  EXPECT_TRUE(kl.MarkWiderspruch(abw, TVEZeitraum{w.mo, 0, w.mo, 0}));
  EXPECT_TRUE(w.vertretung->Widerspruch);
}

// Each reset record holds hours taken from a teacher's monthly account, along with the absence
// that caused it. Restoring adds the hours back and uses up the record.
TEST(AbwesenheitSuche, RestoringResetsGivesTheMissedHoursBack) {
  Woche w;
  TKlassenVEListe& kl = w.plan.KlassenVEListe();
  auto k = kl.NewVE();
  TKlassenVE* abw = k.get();
  kl.Add(std::move(k));
  TZurueckVEListe& resets = w.plan.ZurueckVEListe();
  // The cast gives all three entries one type, which the braced list needs. The middle record has
  // no cause and must survive.
  for (TKlassenVE* cause : {abw, static_cast<TKlassenVE*>(nullptr), abw}) {
    auto z = resets.NewVE();
    z->SetLehrer(w.mue);
    z->SetKlassenVE(cause);
    z->Monat = 9;
    z->Stunden = 2;
    resets.Add(std::move(z));
  }
  w.mue->Ausfallstunden[9] = 1;
  EXPECT_TRUE(kl.RestoreZurueckgesetzte(abw));
  // Starting from 1, the two records caused by the absence add 2 hours each, which makes 5;
  // counting the third would make 7.
  EXPECT_EQ(w.mue->Ausfallstunden[9], 5);
  ASSERT_EQ(resets.Count(), 1);
  EXPECT_EQ(resets[0]->GetKlassenVE(), nullptr);
  // The matching records are gone, so a second call cannot add the hours again.
  EXPECT_FALSE(kl.RestoreZurueckgesetzte(abw));
}

TEST(AnrechenStunden, PeriodZeroMatchesEveryPeriodOfTheDay) {
  Woche w;
  TAnrechenStunden& list = w.plan.AnrechenStunden();
  auto a = list.NewVE();
  a->SetLehrer(w.mue);
  a->Datum = w.mo;
  a->Position = 4;
  TAnrechenStd* rec = a.get();
  list.Add(std::move(a));
  // A search with period 0 accepts the record at period 4, whereas period 3 must not; teacher and
  // date have to match in either case.
  EXPECT_EQ(list.FindAnrechenStd(w.mue, 0, w.mo), rec);
  EXPECT_EQ(list.FindAnrechenStd(w.mue, 4, w.mo), rec);
  EXPECT_EQ(list.FindAnrechenStd(w.mue, 3, w.mo), nullptr);
  EXPECT_EQ(list.FindAnrechenStd(w.sch, 4, w.mo), nullptr);
  EXPECT_EQ(list.FindAnrechenStd(w.mue, 4, w.di), nullptr);
}

// The searches at one date, each as one call; the index must not change what they return.
using DatumSuche = std::function<TLehrerVE*(Woche&, TLehrerVEListe&, int32_t, TDateTime)>;
// IsTerminVerschoben returns a bool, so its entry turns true into the first record of the list.
// That pointer means no more than yes, and the comparison below looks only at whether it is null.
const std::pair<const char*, DatumSuche> kDatumSuchen[] = {
    {"FindByTermin", [](Woche& w, TLehrerVEListe& l, int32_t p, TDateTime d) { return l.FindByTermin(p, w.a, d); }},
    {"FindAnstatt", [](Woche& w, TLehrerVEListe& l, int32_t p, TDateTime d) { return l.FindAnstatt(p, w.a, d); }},
    {"FindBelegung", [](Woche& w, TLehrerVEListe& l, int32_t p, TDateTime d) { return l.FindBelegung(w.sch, p, d); }},
    {"FindLehrerAenderung", [](Woche& w, TLehrerVEListe& l, int32_t p, TDateTime d) { return l.FindLehrerAenderung(p, w.b, d); }},
    {"FindRaumAenderung", [](Woche& w, TLehrerVEListe& l, int32_t p, TDateTime d) { return l.FindRaumAenderung(p, w.c, d); }},
    {"FindStammdatumAenderung", [](Woche& w, TLehrerVEListe& l, int32_t p, TDateTime d) { return l.FindStammdatumAenderung(w.r2, p, d); }},
    {"FindAenderung", [](Woche& w, TLehrerVEListe& l, int32_t p, TDateTime d) { return l.FindAenderung(p, w.b, d); }},
    {"FindRaumVertretung", [](Woche& w, TLehrerVEListe& l, int32_t p, TDateTime d) { return l.FindRaumVertretung(p, w.c, d); }},
    {"FindAufsicht", [](Woche& w, TLehrerVEListe& l, int32_t, TDateTime d) { return l.FindAufsicht(w.aufsicht.get(), d); }},
    {"FindAufsichtVertreter", [](Woche& w, TLehrerVEListe& l, int32_t p, TDateTime d) { return l.FindAufsichtVertreter(w.kra, p, d); }},
    {"FindFreistellung", [](Woche& w, TLehrerVEListe& l, int32_t p, TDateTime d) { return l.FindFreistellung(p, w.mue, d); }},
    {"FindZusatzBelegung", [](Woche& w, TLehrerVEListe& l, int32_t p, TDateTime d) { return l.FindZusatzBelegung(w.k5a, p, d); }},
    {"FindKlasseVE", [](Woche& w, TLehrerVEListe& l, int32_t p, TDateTime d) { return l.FindKlasseVE(w.k5a, p, true, d); }},
    {"FindRaumBelegung", [](Woche& w, TLehrerVEListe& l, int32_t p, TDateTime d) { return l.FindRaumBelegung(w.r1, p, true, d); }},
    {"FindLehrerBelegung", [](Woche& w, TLehrerVEListe& l, int32_t p, TDateTime d) { return l.FindLehrerBelegung(w.kra, p, true, d); }},
    {"FindEntfall", [](Woche& w, TLehrerVEListe& l, int32_t p, TDateTime d) { return l.FindEntfall(w.r2, p, "", d); }},
    {"IsTerminVerschoben", [](Woche& w, TLehrerVEListe& l, int32_t p, TDateTime d) {
       return l.IsTerminVerschoben(p, w.a, d) ? l.First() : nullptr; }},
};

// What a scan of the whole list finds.
TLehrerVE* scanned(Woche& w, const DatumSuche& search, int32_t p, TDateTime d) {
  w.list.SetDatumsindex(false);
  TLehrerVE* found = search(w, w.list, p, d);
  w.list.SetDatumsindex(true);
  return found;
}

TEST(LehrerVEDatumsindex, SearchesFindWhatAFullScanFinds) {
  Woche w;
  // Records of every kind and mark, at both days and with second slots on both days.
  uint32_t seed = 7;
  // A linear congruential generator that wraps at 32 bits. Dividing by 65536 uses the upper half
  // of the state, because the low bits of such a generator repeat after short cycles. The result
  // lies between 0 and n - 1.
  auto next = [&](uint32_t n) { return (seed = seed * 1103515245 + 12345) / 65536 % n; };
  TTermin* termine[] = {w.a, w.b, w.c, w.aufsicht.get(), nullptr};
  TLehrer* lehrer[] = {w.mue, w.sch, w.kra, nullptr};
  TRaum* raeume[] = {w.r1, w.r2, nullptr};
  // 300 records share two days and six periods, about 25 to a slot. Many searches thus have
  // several matches, and an index that visits them in another order than the scan returns the
  // wrong one.
  for (int i = 0; i < 300; ++i) {
    w.add(uint8_t(next(6)), uint8_t(1 + next(13)), next(2) ? w.mo : w.di, int32_t(1 + next(6)),
          termine[next(5)], [&](TLehrerVE& r) {
            // A third of the records have no second date; the others may point to either day, so a
            // record can belong to two dates at once or to the same one twice.
            r.Datum2 = next(3) == 0 ? 0.0 : next(2) ? w.mo : w.di;
            r.Position2 = int32_t(1 + next(6));
            r.SetTermin2(termine[next(5)]);
            r.SetVLehrer(lehrer[next(4)]);
            r.SetVRaum(raeume[next(3)]);
            if (next(2)) r.SetKlasse(w.k5a);
          });
  }
  // The third date, Wednesday, carries no record and checks that the index copes with a day it has
  // no entry for.
  for (const auto& [name, search] : kDatumSuchen)
    for (TDateTime d : {w.mo, w.di, w.di + 1})
      for (int32_t p = 1; p <= 6; ++p) {
        TLehrerVE* expected = scanned(w, search, p, d);
        if (std::string(name) == "IsTerminVerschoben")
          EXPECT_EQ(search(w, w.list, p, d) != nullptr, expected != nullptr) << name << " " << p;
        else
          EXPECT_EQ(search(w, w.list, p, d), expected) << name << " " << p;
      }
}

TEST(LehrerVEDatumsindex, LearnsOfEveryChange) {
  Woche w;
  const TDateTime mi = w.di + 1;
  // Searching once before the change matters: an index built at this point would be out of date
  // after the next assignment unless it learns of it.
  ASSERT_EQ(w.list.FindFreistellung(2, w.mue, mi), nullptr);
  // A date written through the public field.
  w.freistellung->Datum = mi;
  // Both dates are checked, since the record has to appear under the new one and also vanish from
  // the old.
  EXPECT_EQ(w.list.FindFreistellung(2, w.mue, mi), w.freistellung);
  EXPECT_EQ(w.list.FindFreistellung(2, w.mue, w.mo), nullptr);
  // A second date.
  ASSERT_EQ(w.list.FindAnstatt(6, w.a, mi), nullptr);
  // FindAnstatt matches at the second date, so the index must follow Datum2 as well as Datum.
  w.anstatt->Datum2 = mi;
  EXPECT_EQ(w.list.FindAnstatt(6, w.a, mi), w.anstatt);
  // Compound assignment is a separate way to write the field and must be noticed just like a plain
  // one.
  w.anstatt->Datum2 += 1;
  EXPECT_EQ(w.list.FindAnstatt(6, w.a, mi), nullptr);
  // A record added without sorting, and one removed.
  auto r = w.list.NewVE();
  r->Typ = vetyp::Freistellung;
  r->Datum = mi;
  r->Position = 2;
  r->SetTermin(w.a);
  TLehrerVE* raw = r.get();
  // Calling the base class's Add goes around the sorting of the record list. The index has to
  // notice this way in too. The release moved to Wednesday matches as well, and the new record
  // wins because it stands later.
  w.list.TObjectContainer<TLehrerVE>::Add(std::move(r));
  EXPECT_EQ(w.list.FindFreistellung(2, w.mue, mi), raw);
  w.list.Remove(raw);
  EXPECT_EQ(w.list.FindFreistellung(2, w.mue, mi), w.freistellung);
  // The order: of two matches the later in the list wins, also after moving one.
  TLehrerVE* other = w.add(vetyp::Freistellung, Entfall, mi, 2, w.a, nullptr);
  // The two releases tie on day, period, teacher and kind, so the expected one is worked out from
  // the actual positions.
  EXPECT_EQ(w.list.FindFreistellung(2, w.mue, mi), w.list.IndexOf(other) > w.list.IndexOf(w.freistellung) ? other : w.freistellung);
  // Swapping the two places changes no date, yet the answer must change, so the index has to
  // depend on the list order as well.
  w.list.Exchange(w.list.IndexOf(other), w.list.IndexOf(w.freistellung));
  EXPECT_EQ(w.list.FindFreistellung(2, w.mue, mi), w.list.IndexOf(other) > w.list.IndexOf(w.freistellung) ? other : w.freistellung);
  // Both matching records are gone; an index left unchanged would return a pointer to a deleted
  // one.
  w.list.FreeAll();
  EXPECT_EQ(w.list.FindFreistellung(2, w.mue, mi), nullptr);
}

TEST(LehrerVEDatumsindex, OddDatesFindNothingWrong) {
  Woche w;
  // NaN equals nothing, itself included, so not even the record that carries it is found. The
  // second cover must still be found beside it.
  w.vertretung->Datum = std::nan("");
  EXPECT_EQ(w.list.FindLehrerAenderung(2, w.a, std::nan("")), nullptr);
  EXPECT_EQ(w.list.FindLehrerAenderung(2, w.a, w.mo), w.vertretung2);
  // -0.0 and 0.0 compare equal but differ in their bits. An index keyed by the bit pattern would
  // miss this record, while a scan finds it.
  w.vertretung2->Datum = -0.0;
  EXPECT_EQ(w.list.FindLehrerAenderung(2, w.a, 0.0), w.vertretung2);
}

// Checks the account functions by themselves, on a plan without the fixture. The date selects the
// month, here index 3.
TEST(Stundenkonten, OffsetNeverExceedsTheOpenMissedHours) {
  Plan plan;
  TLehrer* t = plan.Lehrer().AddNew();
  const TDateTime d = zeitlib::EncodeDate(2026, 3, 10);
  t->Ausfallstunden[3] = 1;
  // Three hours are given and an offset of 2 is asked for, but one missed hour is open. So 1 is
  // offset and returned, and the other 2 become surplus.
  EXPECT_EQ(AddVertretungsstunden(*t, 3, 2, d), 1);
  EXPECT_EQ(t->Ausfallstunden[3], 0);
  EXPECT_EQ(t->Vertretungsstunden[3], 2);
  // Undoing takes the offset that was returned, 1, and not the 2 asked for. It restores one missed
  // hour and removes the two surplus hours.
  RemoveVertretungsstunden(*t, 3, 1, d);
  EXPECT_EQ(t->Ausfallstunden[3], 1);
  EXPECT_EQ(t->Vertretungsstunden[3], 0);
  // With no offset requested, both hours go to the surplus although a missed hour is open, which
  // gives the yearly totals of 2 and 1.
  EXPECT_EQ(AddVertretungsstunden(*t, 2, 0, d), 0);
  EXPECT_EQ(GetVertretungsstundenJahr(*t), 2);
  EXPECT_EQ(GetFehlstundenJahr(*t), 1);
}

}  // namespace

}  // namespace tessera
