// The availability check, missed-hour counting and releases, on one small school week.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>


#include "model/covermodel/raumaenderungen.h"
#include "model/covermodel/stundenkonten.h"
#include "model/covermodel/velisten.h"
#include "model/covermodel/verfuegbarkeit.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "kleinerplan.h"

namespace tessera {

namespace {

using namespace vemerkmal;
namespace vf = verfuegbar;

// Monday 2 to Friday 6 February 2026 (and the Friday before), eight one-unit periods a day.
// Monday: A (5a, MUE, R1) at 2, C (5a and 5b, KRA, R2) at 3, D (no class, SCH, R1) at 4,
// MUE's lock at 5 after his lesson E (5b, R2) at 5. Friday: A2 (5a, MUE, R1) at 1.
struct VerfuegbarkeitWoche : testing::KleinerPlan {
  // The members below are initialised in the order they stand, after the base class has built the
  // plan, so these references and the lookups of classes, teachers and rooms can already use it.
  TEigenschaft& e = plan.Eigenschaft();
  TLehrerVEListe& records = plan.LehrerVEListe();
  TKlasse* k5a = klasse("5a");
  TKlasse* k5b = klasse("5b");
  TLehrer* mue = lehrer("MUE");
  TLehrer* sch = lehrer("SCH");
  TLehrer* kra = lehrer("KRA");
  TLehrer* frei = lehrer("FRE");
  TRaum* r1 = raum("R1");
  TRaum* r2 = raum("R2");
  // Three days before the Monday, in another month and another plan week. Tests that write mo - 3
  // mean this Friday.
  TDateTime fr = zeitlib::EncodeDate(2026, 1, 30);
  TDateTime mo = zeitlib::EncodeDate(2026, 2, 2);
  TTermin *a = nullptr, *c = nullptr, *d = nullptr, *eLesson = nullptr, *a2 = nullptr;

  // The day grid and the start of the period are set before the first lesson is placed. The period
  // starts on Monday 26 January, so the Friday lies in its first week and the Monday opens the
  // second.
  VerfuegbarkeitWoche() {
    e.StdProTag = 8;
    e.EinheitenProStd = 1;
    e.ZeitraumVon = zeitlib::EncodeDate(2026, 1, 26);
    plan.SchluesselVerzeichnisse().SetDefaults();
    a = lesson({k5a}, mue, r1, 1, 2);
    c = lesson({k5a, k5b}, kra, r2, 1, 3);
    d = lesson({}, sch, r1, 1, 4);
    eLesson = lesson({k5b}, mue, r2, 1, 5);
    // The lock shares Monday period 5 with lesson E and is added after it. The lists are compared
    // in order, so a test that expects both names the lesson first and the lock second.
    mue->GetSperrung()->AddTerminAt(TTagPosition{1, 5, 0}, TDauer{1, 0}, false, nullptr, mue);
    a2 = lesson({k5a}, mue, r1, 5, 1);
  }

  // Each call makes an element of its own with one lesson in it. Tests rely on that when they pass
  // a lesson's element to stand for its classes, or put the elements of two lessons into one
  // block. An empty class list gives an element without classes, as for D.
  TTermin* lesson(std::initializer_list<TKlasse*> classes, TLehrer* t, TRaum* r, uint8_t day,
                  int pos) {
    TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
    for (TKlasse* k : classes) v->AddKlasse(k);
    v->SetLehrer(t);
    v->SetRaum(r);
    return v->AddTerminAt(TTagPosition{day, pos, 0}, TDauer{1, 0}, false, r, t);
  }
  // The record is dated on the Monday whatever lesson it names; a test that needs another day
  // overwrites Datum through the returned pointer. The period is not derived from the lesson
  // either, so a record can name A, which stands at 2, for period 6.
  TLehrerVE* record(uint8_t typ, uint8_t merkmal, int32_t p, TTermin* t, TLehrer* v = nullptr) {
    auto r = records.NewVE();
    r->Typ = typ;
    r->Merkmal = merkmal;
    r->Datum = mo;
    r->Position = p;
    r->SetTermin(t);
    r->SetVLehrer(v);
    return records.Add(std::move(r));
  }
  // Only the dates are set; the periods keep what NewVE gives them. Both end dates belong to the
  // absence, since the tests pass the same day twice for an absence of one day.
  void klasseAbwesend(TKlasse* k, TDateTime von, TDateTime bis) {
    auto a = plan.KlassenVEListe().NewVE();
    a->SetKlasse(k);
    a->VonDatum = von;
    a->BisDatum = bis;
    plan.KlassenVEListe().Add(std::move(a));
  }
  // With the default periods of 0 the absence has no limit within the day: the tests expect it to
  // hold at periods 1, 2 and 3 alike.
  void lehrerAbwesend(TLehrer* t, TDateTime von, TDateTime bis, int32_t vonPos = 0,
                      int32_t bisPos = 0) {
    TFehlzeit* f = t->Fehlzeiten.Add();
    f->VonDatum = von;
    f->BisDatum = bis;
    f->VonPosition = vonPos;
    f->BisPosition = bisPos;
  }

  // One answer in its three parts: the return value, the details and the lessons. They have to be
  // read together, because busy can be true with the code Frei, and with an empty list when the
  // teacher is absent.
  struct Antwort {
    bool busy;
    TVerfuegbarkeit out;
    std::vector<TTermin*> list;
  };
  Antwort check(TPlanStammdatum* item, int32_t p, bool collect = false) {
    // The braces zero the details, so a field that the check leaves alone compares as empty and
    // not as a random value.
    Antwort r{};
    r.list.push_back(a2);  // a stale entry of an earlier call
    r.busy = GetVerfuegbarkeitAmDatum(item, p, nullptr, collect, mo, r.list, r.out);
    return r;
  }
  // The same through the entry that takes the timetable lessons read by the caller.
  Antwort checkMitTerminen(TPlanStammdatum* item, int32_t p, bool collect = false) {
    // The list goes in as the timetable lessons of the period and comes out as the answer, so the
    // call has to remove dropped lessons from it and add those that records bring in.
    Antwort r{};
    r.list = stundenplan(item, p);
    r.busy = GetVerfuegbarkeitMitTerminen(item, p, collect, mo, r.list, r.out);
    return r;
  }
  // And a room's through the entry that is given the date's changes.
  Antwort checkRaum(TRaum* raum, int32_t p, bool collect, const TRaumAenderungen& aenderungen) {
    Antwort r{};
    r.list = stundenplan(raum, p);
    r.busy = GetRaumVerfuegbarkeitMitTerminen(raum, p, collect, mo, aenderungen, r.list, r.out);
    return r;
  }
  // The item's timetable lessons at period p on the Monday.
  std::vector<TTermin*> stundenplan(TPlanStammdatum* item, int32_t p) {
    std::vector<TTermin*> list;
    // The day index counts from 0 but GetTermine takes the day as AddTerminAt does, from 1. The
    // Monday therefore has to come out as 1, the day under which A, C, D and E were placed.
    const int tag = zeitlib::WochentagToTagIndex(e, zeitlib::GetWochentagNr(mo)) + 1;
    item->GetTermine(tag, p, zeitlib::GetPlanWocheVonDatum(e, mo), false, nullptr, list);
    return list;
  }
};

// Pointers are compared by identity, so both answers must come from the same week: two weeks hold
// equal lessons at different addresses. The lists must agree in order too. The codes are cast to
// int so that a failure prints them as plain numbers.
void expectSameAnswer(const VerfuegbarkeitWoche::Antwort& a, const VerfuegbarkeitWoche::Antwort& b) {
  EXPECT_EQ(a.busy, b.busy);
  EXPECT_EQ(int(a.out.Code), int(b.out.Code));
  EXPECT_EQ(a.list, b.list);
  EXPECT_EQ(a.out.Fehlzeit, b.out.Fehlzeit);
  EXPECT_EQ(a.out.Termin, b.out.Termin);
  EXPECT_EQ(a.out.Aenderung, b.out.Aenderung);
  EXPECT_EQ(a.out.RaumVE, b.out.RaumVE);
  EXPECT_EQ(a.out.KlassenVE, b.out.KlassenVE);
}

using Termine = std::vector<TTermin*>;

// Each room's answer through the date's changes at every period of the Monday, with and without
// collecting, against the full check's; `weiter` looks further at each answer.
template <class F>
void vergleicheRaeume(VerfuegbarkeitWoche& w, std::initializer_list<TRaum*> raeume,
                      const TRaumAenderungen& aenderungen, F weiter) {
  // Periods 0 and 9 lie just outside the day of eight periods, so the edges are compared as well.
  // Each room gets 20 comparisons, ten periods in two modes. The expectations do not stop the run,
  // so `weiter` is called even after a mismatch.
  for (TRaum* raum : raeume)
    for (int32_t p = 0; p <= 9; ++p)
      for (bool collect : {false, true}) {
        SCOPED_TRACE(raum->Kuerzel + " " + std::to_string(p) + (collect ? " sammeln" : ""));
        const auto a = w.checkRaum(raum, p, collect, aenderungen);
        expectSameAnswer(a, w.checkMitTerminen(raum, p, collect));
        weiter(raum, p, collect, a);
      }
}

TEST(Verfuegbarkeit, EveryCodeInNormalMode) {
  // The week is rebuilt for each case, so no pointer into it can stand in the table. The item and
  // the expected lessons are functions that look them up in the week of the running case.
  struct Fall {
    const char* name;
    std::function<void(VerfuegbarkeitWoche&)> setup;
    std::function<TPlanStammdatum*(VerfuegbarkeitWoche&)> item;
    int32_t period;
    bool busy;
    uint8_t code;
    std::function<Termine(VerfuegbarkeitWoche&)> list;
  };
  const Fall cases[] = {
      {"a lesson with a class", nullptr, [](VerfuegbarkeitWoche& w) { return w.mue; }, 2, true, vf::Unterricht,
       [](VerfuegbarkeitWoche& w) { return Termine{w.a}; }},
      {"free", nullptr, [](VerfuegbarkeitWoche& w) { return w.frei; }, 2, false, vf::Frei,
       [](VerfuegbarkeitWoche&) { return Termine{}; }},
      {"free with missed hours of the month",
       [](VerfuegbarkeitWoche& w) { w.frei->Ausfallstunden[2] = 3; }, [](VerfuegbarkeitWoche& w) { return w.frei; }, 2,
       false, vf::Ausfallstunden, [](VerfuegbarkeitWoche&) { return Termine{}; }},
      {"missed hours of another month do not count",
       [](VerfuegbarkeitWoche& w) { w.frei->Ausfallstunden[3] = 3; }, [](VerfuegbarkeitWoche& w) { return w.frei; }, 2,
       false, vf::Frei, [](VerfuegbarkeitWoche&) { return Termine{}; }},
      {"both classes absent: the lesson is dropped",
       [](VerfuegbarkeitWoche& w) {
         // C belongs to both classes, so it drops when both are absent. The next case marks only
         // 5a and keeps C, which tells a check for all classes from a check for any class.
         w.klasseAbwesend(w.k5a, w.mo, w.mo);
         w.klasseAbwesend(w.k5b, w.mo, w.mo);
       },
       [](VerfuegbarkeitWoche& w) { return w.kra; }, 3, false, vf::KlassenAbwesend,
       [](VerfuegbarkeitWoche&) { return Termine{}; }},
      {"one class present: the lesson stays",
       [](VerfuegbarkeitWoche& w) { w.klasseAbwesend(w.k5a, w.mo, w.mo); }, [](VerfuegbarkeitWoche& w) { return w.kra; }, 3,
       true, vf::Unterricht, [](VerfuegbarkeitWoche& w) { return Termine{w.c}; }},
      {"the substitute of a cover is occupied",
       [](VerfuegbarkeitWoche& w) { w.record(vetyp::Lehrer, Vertretung, 2, w.a, w.frei); },
       [](VerfuegbarkeitWoche& w) { return w.frei; }, 2, true, vf::Vertretung,
       [](VerfuegbarkeitWoche& w) { return Termine{w.a}; }},
      {"an element without classes", nullptr, [](VerfuegbarkeitWoche& w) { return w.sch; }, 4, true,
       vf::OhneKlassen, [](VerfuegbarkeitWoche& w) { return Termine{w.d}; }},
      {"a lock after a lesson keeps the lesson's code", nullptr,
       [](VerfuegbarkeitWoche& w) { return w.mue; }, 5, true, vf::Unterricht,
       [](VerfuegbarkeitWoche& w) { return Termine{w.eLesson, w.mue->GetSperrung()->GetTermin(0)}; }},
      {"a lock alone is busy but free-coded",
       [](VerfuegbarkeitWoche& w) { w.record(vetyp::Freistellung, Entfall, 5, w.eLesson); },
       [](VerfuegbarkeitWoche& w) { return w.mue; }, 5, true, vf::Frei,
       [](VerfuegbarkeitWoche& w) { return Termine{w.mue->GetSperrung()->GetTermin(0)}; }},
      {"a released teacher's lesson is dropped",
       [](VerfuegbarkeitWoche& w) { w.record(vetyp::Freistellung, Entfall, 2, w.a); },
       [](VerfuegbarkeitWoche& w) { return w.mue; }, 2, false, vf::Frei, [](VerfuegbarkeitWoche&) { return Termine{}; }},
      {"an absent teacher still reports his lessons",
       [](VerfuegbarkeitWoche& w) { w.lehrerAbwesend(w.mue, w.mo, w.mo); }, [](VerfuegbarkeitWoche& w) { return w.mue; }, 2,
       true, vf::Unterricht, [](VerfuegbarkeitWoche& w) { return Termine{w.a}; }},
      {"a class: its lesson", nullptr, [](VerfuegbarkeitWoche& w) { return w.k5b; }, 3, true, vf::Unterricht,
       [](VerfuegbarkeitWoche& w) { return Termine{w.c}; }},
      {"a room whose only lesson was moved away",
       [](VerfuegbarkeitWoche& w) { w.record(vetyp::Lehrer, Verschoben, 2, w.a)->Datum2 = w.mo + 1; },
       [](VerfuegbarkeitWoche& w) { return w.r1; }, 2, false, vf::Frei, [](VerfuegbarkeitWoche&) { return Termine{}; }},
      {"a room whose lesson is cancelled",
       [](VerfuegbarkeitWoche& w) { w.record(vetyp::Lehrer, Frei, 2, w.a); }, [](VerfuegbarkeitWoche& w) { return w.r1; }, 2,
       false, vf::Frei, [](VerfuegbarkeitWoche&) { return Termine{}; }},
  };
  for (const Fall& f : cases) {
    SCOPED_TRACE(f.name);
    VerfuegbarkeitWoche w;
    // A case without preparation has nullptr here, which makes an empty std::function; calling
    // that would throw std::bad_function_call.
    if (f.setup) f.setup(w);
    auto r = w.check(f.item(w), f.period);
    EXPECT_EQ(r.busy, f.busy);
    EXPECT_EQ(int(r.out.Code), int(f.code));
    EXPECT_EQ(r.list, f.list(w));
    // A caller that read the timetable itself gets the same answer, in both modes.
    for (bool collect : {false, true}) {
      SCOPED_TRACE(collect ? "collect mode, timetable given" : "timetable given");
      // The expected side runs the full check on the same week, so this compares the two entries
      // with each other. The table's own values apply to normal mode alone.
      expectSameAnswer(w.checkMitTerminen(f.item(w), f.period, collect),
                       w.check(f.item(w), f.period, collect));
    }
  }
}

// The details name either the lesson or the class absence that removed it. With both classes gone
// KlassenVE is set and Termin is empty; with the lesson in place it is the other way round.
TEST(Verfuegbarkeit, ClassAbsenceAndLessonAreReported) {
  VerfuegbarkeitWoche w;
  w.klasseAbwesend(w.k5a, w.mo, w.mo);
  w.klasseAbwesend(w.k5b, w.mo, w.mo);
  auto dropped = w.check(w.kra, 3);
  ASSERT_NE(dropped.out.KlassenVE, nullptr);
  EXPECT_EQ(dropped.out.Termin, nullptr);
  // A second week is needed because in the first one 5a is absent, which would drop A as well.
  VerfuegbarkeitWoche present;
  auto kept = present.check(present.mue, 2);
  EXPECT_EQ(kept.out.Termin, present.a);
  EXPECT_EQ(kept.out.KlassenVE, nullptr);
}

// In collect mode the absence itself is the answer: busy, coded Frei, with Fehlzeit set and no
// lessons. Normal mode reports the same teacher's lesson as Unterricht. A caller must therefore
// look at Fehlzeit and not judge by the code. The list starts with a stale entry, so an empty
// result shows that it was cleared.
TEST(Verfuegbarkeit, CollectModeWithAnAbsentTeacherKeepsNothingOfAnEarlierCall) {
  VerfuegbarkeitWoche w;
  w.lehrerAbwesend(w.mue, w.mo, w.mo);
  auto r = w.check(w.mue, 2, true);
  EXPECT_TRUE(r.busy);
  EXPECT_EQ(int(r.out.Code), int(vf::Frei));
  ASSERT_NE(r.out.Fehlzeit, nullptr);
  EXPECT_TRUE(r.list.empty());
}

TEST(Verfuegbarkeit, CollectModeLooksAtNoRecordOfTheTeacher) {
  VerfuegbarkeitWoche w;
  // In normal mode this record makes FRE busy with the code Vertretung, and the missed hour below
  // would change a free answer to Ausfallstunden. Collect mode has to ignore both, and MUE keeps A
  // although it is covered.
  w.record(vetyp::Lehrer, Vertretung, 2, w.a, w.frei);
  w.frei->Ausfallstunden[2] = 1;
  auto r = w.check(w.frei, 2, true);
  EXPECT_FALSE(r.busy);
  EXPECT_EQ(int(r.out.Code), int(vf::Frei));
  auto own = w.check(w.mue, 2, true);
  EXPECT_TRUE(own.busy);
  EXPECT_EQ(own.list, Termine{w.a});
}

TEST(Verfuegbarkeit, RoomAbsenceAndRoomRecords) {
  VerfuegbarkeitWoche w;
  auto abs = w.plan.RaumVEListe().NewVE();
  abs->SetRaum(w.r2);
  abs->VonDatum = abs->BisDatum = w.mo;
  // The pointer is taken before the move, since abs is empty afterwards, and serves to recognise
  // the absence in the answers.
  TRaumVE* raw = abs.get();
  w.plan.RaumVEListe().Add(std::move(abs));
  // The two modes treat an absent room differently. Collect mode reports it as not busy with an
  // empty list, while normal mode still reports it as busy; both name the absence in RaumVE.
  auto collect = w.check(w.r2, 3, true);
  EXPECT_FALSE(collect.busy);
  EXPECT_EQ(collect.out.RaumVE, raw);
  EXPECT_TRUE(collect.list.empty());
  auto normal = w.check(w.r2, 3);
  EXPECT_TRUE(normal.busy);
  EXPECT_EQ(normal.out.RaumVE, raw);

  // A lesson moved into R2 at period 6 occupies it through the record.
  TLehrerVE* move = w.record(vetyp::Lehrer, Getauscht, 6, w.a);
  move->SetVRaum(w.r1);
  TLehrerVE* cover = w.record(vetyp::Lehrer, Vertretung, 7, w.c);
  cover->SetVRaum(w.r1);
  // R1 has no timetable lesson at 7, so being busy comes from the cover record alone. C stands at
  // 3 in R2 in the timetable and appears here with the record's period and room. The record for
  // period 6 in the same room must not be the one named.
  auto room = w.check(w.r1, 7);
  EXPECT_TRUE(room.busy);
  EXPECT_EQ(room.list, Termine{w.c});
  EXPECT_EQ(room.out.Aenderung, cover);
}

// A room asked with the date's list of rooms and periods that records concern answers as the
// full check, at every period, in both modes, with each kind of record a room can meet.
TEST(Verfuegbarkeit, RoomsOutsideTheDatesChangesAnswerFromTheTimetable) {
  VerfuegbarkeitWoche w;
  TRaum* r3 = w.raum("R3");
  TLehrer* raus = w.lehrer("RAU");
  TTermin* f = w.lesson({w.k5b}, raus, r3, 1, 6);
  w.record(vetyp::Lehrer, Getauscht, 6, w.a)->SetVRaum(w.r2);
  w.record(vetyp::Lehrer, Vertretung, 7, w.c)->SetVRaum(w.r1);
  w.record(vetyp::Lehrer, Frei, 4, w.d);
  // An additional record has no lesson, so its period and its substitute room are the only things
  // that tie it to R3.
  w.record(vetyp::Zusatz, Vertretung, 8, nullptr)->SetVRaum(r3);
  TLehrerVE* tausch = w.record(vetyp::Lehrer, Verschoben, 1, w.c);
  tausch->SetTermin2(f);
  tausch->Datum2 = w.mo;
  tausch->Position2 = 2;
  // F stands in R3 at period 6 on the Monday, and this record names the same lesson and period but
  // the Friday. It must not put R3 at 6 on the Monday's list, which the search below checks.
  TLehrerVE* anders = w.record(vetyp::Lehrer, Frei, 6, f);
  anders->Datum = w.fr;
  auto abs = w.plan.RaumVEListe().NewVE();
  abs->SetRaum(w.r2);
  abs->VonDatum = abs->BisDatum = w.mo;
  // The absence covers just the period at which C stands in R2, so the comparison meets a room
  // that is absent for one period and present for the rest of the day.
  abs->VonPosition = abs->BisPosition = 3;
  w.plan.RaumVEListe().Add(std::move(abs));

  const TRaumAenderungen aenderungen = RaumAenderungenAmDatum(w.plan, w.mo);
  // The order is a precondition of binary_search, here and for anyone else who searches the list.
  // Pairs sort by room pointer first and by period second, so the order of the rooms can differ
  // between runs while each room's periods stay together.
  EXPECT_TRUE(std::is_sorted(aenderungen.Raeume.begin(), aenderungen.Raeume.end()));
  EXPECT_FALSE(std::binary_search(aenderungen.Raeume.begin(), aenderungen.Raeume.end(),
                                  std::make_pair(static_cast<const TRaum*>(r3), int32_t{6})));
  // The helper compares the short way with the entry that is given the timetable. The callback
  // adds the check that reads the timetable itself, so three ways have to agree at each period.
  vergleicheRaeume(w, {w.r1, w.r2, r3}, aenderungen,
                   [&](TRaum* raum, int32_t p, bool collect, const VerfuegbarkeitWoche::Antwort& a) {
                     expectSameAnswer(a, w.check(raum, p, collect));
                   });
}

// A lesson moved in its own room to a slot where the room has no other change that day: the
// list names the room there, and the short way finds the lesson at its new slot as the full
// check does, whether it came from another day or from another period of the Monday.
TEST(Verfuegbarkeit, ALessonMovedInItsOwnRoomOccupiesItAtTheNewSlot) {
  struct Fall {
    const char* name;
    bool vomFreitag;
    int32_t nach;
  };
  for (const Fall& f : {Fall{"vom Freitag", true, 6}, Fall{"vom Montag", false, 7}}) {
    SCOPED_TRACE(f.name);
    VerfuegbarkeitWoche w;
    TTermin* lesson = f.vomFreitag ? w.a2 : w.a;
    // The record names the lesson's own timetable slot, period 1 on Friday for A2 or period 2 on
    // Monday for A. No substitute room is set, so the lesson stays in R1, which has nothing in the
    // timetable at the target periods 6 and 7.
    TLehrerVE* r = w.record(vetyp::Lehrer, Verschoben, f.vomFreitag ? 1 : 2, lesson);
    if (f.vomFreitag) r->Datum = w.fr;
    r->Datum2 = w.mo;
    r->Position2 = f.nach;
    const TRaumAenderungen aenderungen = RaumAenderungenAmDatum(w.plan, w.mo);
    int gefunden = 0;
    vergleicheRaeume(w, {w.r1, w.r2}, aenderungen,
                     [&](TRaum* raum, int32_t p, bool collect, const VerfuegbarkeitWoche::Antwort& a) {
                       // Of the 40 calls just one passes: R1 at the new period in normal mode.
                       if (raum != w.r1 || p != f.nach || collect) return;
                       EXPECT_TRUE(a.busy);
                       gefunden += a.list == Termine{lesson};
                     });
    // Exactly one hit shows that the callback reached that slot and that the list held the moved
    // lesson and nothing else. Without the count, a callback that returned early each time would
    // pass unnoticed.
    EXPECT_EQ(gefunden, 1);
  }
}

// A room absence counts for the date's list only on the days it touches; at each period of
// the Monday the short way answers as the full check for absences that end, start, span or
// miss it, and for the period outside the day that the list does not speak for.
TEST(Verfuegbarkeit, RoomAbsencesOfOtherDaysLeaveTheTimetableToAnswer) {
  // The table is built before any week exists, so it needs dates of its own instead of the
  // fixture's.
  const TDateTime fr = zeitlib::EncodeDate(2026, 1, 30), mo = zeitlib::EncodeDate(2026, 2, 2),
                  di = zeitlib::EncodeDate(2026, 2, 3);
  struct Fall {
    const char* name;
    TDateTime von;
    int32_t vonPos;
    TDateTime bis;
    int32_t bisPos;
    // Whether the absence touches the Monday, which decides if the room is expected on the list.
    // Friday 8 to Monday 3 does; an absence entered backwards from Tuesday to Friday counts as
    // well, and one without dates does not.
    bool amMontag;
  };
  const Fall faelle[] = {
      {"Freitag", fr, 0, fr, 0, false},
      {"Dienstag", di, 0, di, 0, false},
      {"Freitag 8 bis Montag 3", fr, 8, mo, 3, true},
      {"Montag 4 bis Dienstag 2", mo, 4, di, 2, true},
      {"Montag 5", mo, 5, mo, 5, true},
      {"Freitag bis Dienstag", fr, 0, di, 0, true},
      {"rückwärts Dienstag bis Freitag", di, 0, fr, 0, true},
      {"ohne Datum", std::nan(""), 0, std::nan(""), 0, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    VerfuegbarkeitWoche w;
    auto abs = w.plan.RaumVEListe().NewVE();
    abs->SetRaum(w.r2);
    abs->VonDatum = f.von;
    abs->VonPosition = f.vonPos;
    abs->BisDatum = f.bis;
    abs->BisPosition = f.bisPos;
    w.plan.RaumVEListe().Add(std::move(abs));
    const TRaumAenderungen aenderungen = RaumAenderungenAmDatum(w.plan, w.mo);
    // The pair with period -1 stands for the room's absence on that day, not for a single period.
    // It is expected even for an absence limited to period 5, and missing when the absence lies on
    // other days.
    EXPECT_EQ(std::binary_search(aenderungen.Raeume.begin(), aenderungen.Raeume.end(),
                                 std::make_pair(static_cast<const TRaum*>(w.r2), int32_t{-1})),
              f.amMontag);
    vergleicheRaeume(w, {w.r2}, aenderungen, [](TRaum*, int32_t, bool, const VerfuegbarkeitWoche::Antwort&) {});
  }
}

// The Monday's lessons in rooms that no record lists still drop where a class absence, a
// record of the lesson or a release of its teacher says so: the short way answers as the full
// check at every period of every room for each of them.
TEST(Verfuegbarkeit, LessonsOfUnlistedRoomsDropAsTheFullCheckSays) {
  // A plain function pointer is enough because the lambdas capture nothing. R3 is passed in since
  // it belongs to the week made for the case and is not a member of the fixture.
  struct Fall {
    const char* name;
    void (*aendern)(VerfuegbarkeitWoche& w, TRaum* r3);
  };
  const Fall faelle[] = {
      {"5b abwesend",
       [](VerfuegbarkeitWoche& w, TRaum*) { w.klasseAbwesend(w.k5b, w.fr, w.mo + 1); }},
      {"5a und 5b abwesend",
       [](VerfuegbarkeitWoche& w, TRaum*) {
         w.klasseAbwesend(w.k5a, w.mo, w.mo);
         w.klasseAbwesend(w.k5b, w.fr, w.mo);
       }},
      {"MUE für eine andere Stunde freigestellt",
       [](VerfuegbarkeitWoche& w, TRaum* r3) {
         // MUE now has two lessons at Monday period 2, A in R1 and this one in R3. The release
         // names A only, so no record leads to R3 although its teacher is released in that period.
         w.lesson({w.k5b}, w.mue, r3, 1, 2);
         w.record(vetyp::Freistellung, Entfall, 2, w.a);
       }},
      {"C in einen anderen Raum",
       [](VerfuegbarkeitWoche& w, TRaum*) {
         // C keeps its period and changes from R2 to R1, so one room loses the lesson and the
         // other gains it at period 3.
         w.record(vetyp::Lehrer, Vertretung, 3, w.c)->SetVRaum(w.r1);
       }},
      {"D verschoben",
       [](VerfuegbarkeitWoche& w, TRaum*) {
         TLehrerVE* r = w.record(vetyp::Lehrer, Verschoben, 4, w.d);
         r->Datum2 = w.mo + 1;
         r->Position2 = 1;
       }},
      {"A statt einer anderen",
       [](VerfuegbarkeitWoche& w, TRaum*) {
         // A is the second lesson of this record, with a date and period of its own, so the search
         // for changes has to look at both halves of a record.
         TLehrerVE* r = w.record(vetyp::Lehrer, Anstatt, 6, w.eLesson);
         r->SetTermin2(w.a);
         r->Datum2 = w.mo;
         r->Position2 = 2;
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    VerfuegbarkeitWoche w;
    TRaum* r3 = w.raum("R3");
    f.aendern(w, r3);
    const TRaumAenderungen aenderungen = RaumAenderungenAmDatum(w.plan, w.mo);
    int entfallen = 0;
    vergleicheRaeume(w, {w.r1, w.r2, r3}, aenderungen,
                     [&](TRaum* raum, int32_t p, bool, const VerfuegbarkeitWoche::Antwort& a) {
                       // Counts each timetable lesson of the room that the answer no longer
                       // contains, over both modes.
                       for (TTermin* t : w.stundenplan(raum, p))
                         entfallen += std::count(a.list.begin(), a.list.end(), t) == 0;
                     });
    // The comparison alone would also pass if a change had no effect at all. At least one dropped
    // lesson proves that the case really tests something.
    EXPECT_GT(entfallen, 0);
  }
}

TEST(Verfuegbarkeit, AtDateAndTheShortForms) {
  VerfuegbarkeitWoche w;
  std::vector<TTermin*> list;
  uint8_t code = 9;
  EXPECT_TRUE(IsStammdatumBelegt(w.mue, 1, nullptr, code, list, w.fr));
  EXPECT_EQ(list, Termine{w.a2});
  EXPECT_EQ(code, vf::Unterricht);
  w.lehrerAbwesend(w.mue, w.fr, w.fr);
  // The call still returns true after the absence is entered, though the list is empty: true means
  // that the teacher is taken, not that there is a lesson to read from the list.
  EXPECT_TRUE(GetStammdatumTermine(w.mue, 1, nullptr, code, list, w.fr));
  EXPECT_TRUE(list.empty());
  // The class filter keeps only the filtered class's lessons.
  TVerfuegbarkeit out;
  // C is held for 5a and 5b, so the filter for 5a keeps it. A is 5a's alone, so the filter for 5b
  // leaves MUE free. A null item counts as free.
  EXPECT_TRUE(GetVerfuegbarkeitAmDatum(w.kra, 3, w.k5a, false, w.mo, list, out));
  EXPECT_FALSE(GetVerfuegbarkeitAmDatum(w.mue, 2, w.k5b, false, w.mo, list, out));
  EXPECT_FALSE(GetVerfuegbarkeitAmDatum(nullptr, 2, nullptr, false, w.mo, list, out));
}

TEST(Verfuegbarkeit, ReleaseMakesOneRecordPerLessonAndFreesTheTeacher) {
  VerfuegbarkeitWoche w;
  // An absence without class or dates is enough, because the release has only to store the link to
  // it.
  w.plan.KlassenVEListe().Add(w.plan.KlassenVEListe().NewVE());
  TKlassenVE* absence = w.plan.KlassenVEListe().Last();
  TLehrerVE* r = CreateFreistellung(w.mue, 2, absence, w.mo);
  // An assertion that stops the test, because the lines below read through the pointer.
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetTermin(), w.a);
  EXPECT_EQ(r->Typ, vetyp::Freistellung);
  EXPECT_EQ(r->Merkmal, Entfall);
  EXPECT_EQ(r->GetKlassenVE(), absence);
  EXPECT_EQ(r->GetVLehrer(), nullptr);
  EXPECT_EQ(w.records.Count(), 1);
  EXPECT_FALSE(w.check(w.mue, 2).busy);

  // No release is made for a teacher who has no lesson in the period, nor for one who is absent.
  // The unchanged count shows that no half-made record is left in the list.
  EXPECT_EQ(CreateFreistellung(w.frei, 2, nullptr, w.mo), nullptr);
  w.lehrerAbwesend(w.kra, w.mo, w.mo);
  EXPECT_EQ(CreateFreistellung(w.kra, 3, nullptr, w.mo), nullptr);
  EXPECT_EQ(w.records.Count(), 1);
}

TEST(Verfuegbarkeit, ReleaseLeavesALockAlone) {
  VerfuegbarkeitWoche w;
  // At 5 MUE has lesson E and his lock: only the lesson becomes a released lesson.
  TLehrerVE* r = CreateFreistellung(w.mue, 5, nullptr, w.mo);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetTermin(), w.eLesson);
  EXPECT_EQ(w.records.Count(), 1);
  // A lock alone releases nothing.
  w.kra->GetSperrung()->AddTerminAt(TTagPosition{1, 6, 0}, TDauer{1, 0}, false, nullptr, w.kra);
  EXPECT_EQ(CreateFreistellung(w.kra, 6, nullptr, w.mo), nullptr);
  EXPECT_EQ(w.records.Count(), 1);
}

TEST(Verfuegbarkeit, ReleasesFromADateOn) {
  VerfuegbarkeitWoche w;
  EXPECT_EQ(w.records.FindFreistellungAb(w.mue, w.mo, false), nullptr);
  TLehrerVE* r = w.record(vetyp::Freistellung, Entfall, 2, w.a);
  w.record(vetyp::Lehrer, Frei, 3, w.c);
  EXPECT_EQ(w.records.FindFreistellungAb(w.mue, w.mo, false), r);
  // The date is the Friday and the release is on the Monday. With false only the given day is
  // searched and nothing is found; with true the search runs on from that day and finds it.
  // Starting on Tuesday it finds nothing, since it does not look back.
  EXPECT_EQ(w.records.FindFreistellungAb(w.mue, w.mo - 3, false), nullptr);
  EXPECT_EQ(w.records.FindFreistellungAb(w.mue, w.mo - 3, true), r);
  EXPECT_EQ(w.records.FindFreistellungAb(w.mue, w.mo + 1, true), nullptr);
  // KRA's lesson C has a record on that day, but of the type Lehrer, so it does not count as a
  // release.
  EXPECT_EQ(w.records.FindFreistellungAb(w.kra, w.mo, true), nullptr);
  EXPECT_EQ(w.records.FindFreistellungAb(nullptr, w.mo, true), nullptr);
  // The same search for a teacher's lesson of a class as for a room's.
  EXPECT_EQ(FindRaumTermin(w.kra, w.a->GetElement(), 3, w.mo), w.c);
  EXPECT_EQ(FindRaumTermin(w.mue, w.c->GetElement(), 5, w.mo), w.eLesson);
}

// Months run from 1 to 12 as array indices. A negative value is stored as 0, and months 0 and 13
// are neither written nor read, so both getters give 0 for them.
TEST(Verfuegbarkeit, HourAccountsKeepTheirMonthsAndStayPositive) {
  VerfuegbarkeitWoche w;
  struct Fall {
    int month;
    int32_t value, stored;
  };
  for (const Fall& f : {Fall{1, 3, 3}, Fall{12, 2, 2}, Fall{6, -4, 0}, Fall{0, 5, 0},
                        Fall{13, 5, 0}}) {
    SCOPED_TRACE(f.month);
    w.kra->SetVertretungsstunden(f.month, f.value);
    w.kra->SetAusfallstunden(f.month, f.value);
    EXPECT_EQ(w.kra->GetVertretungsstunden(f.month), f.stored);
    EXPECT_EQ(w.kra->GetAusfallstunden(f.month), f.stored);
  }
  EXPECT_EQ(w.kra->Vertretungsstunden[0], 0);
}

TEST(Verfuegbarkeit, LessonsThatReallyTakePlace) {
  VerfuegbarkeitWoche w;
  std::vector<TTermin*> list;
  uint8_t code = 0;
  EXPECT_TRUE(GetTermineAmDatum(w.mue, 5, nullptr, code, list, w.mo));
  EXPECT_EQ(list, Termine{w.eLesson});  // the lock is left out
  EXPECT_EQ(code, vf::Unterricht);
  EXPECT_TRUE(GetTermineAmDatum(w.r1, 2, nullptr, code, list, w.mo));
  EXPECT_EQ(code, vf::KlassenAbwesend);  // nothing removed
  w.record(vetyp::Lehrer, Frei, 2, w.a);
  // The cancelled lesson frees the room, but the same call for MUE still reports it.
  EXPECT_FALSE(GetTermineAmDatum(w.r1, 2, nullptr, code, list, w.mo));
  EXPECT_TRUE(GetTermineAmDatum(w.mue, 2, nullptr, code, list, w.mo));

  EXPECT_EQ(FindRaumTermin(w.r2, w.c->GetElement(), 3, w.mo), w.c);
  EXPECT_EQ(FindRaumTermin(w.r2, w.a->GetElement(), 5, w.mo), nullptr);  // E is 5b's
  EXPECT_EQ(FindRaumTermin(w.r2, nullptr, 5, w.mo), w.eLesson);
  EXPECT_EQ(FindRaumTermin(nullptr, nullptr, 5, w.mo), nullptr);
}

TEST(Verfuegbarkeit, LessonStatusAndRegularity) {
  VerfuegbarkeitWoche w;
  EXPECT_EQ(GetTerminStatus(nullptr, 2, w.mo), 0);
  EXPECT_EQ(GetTerminStatus(w.a, 2, w.mo), 0);
  EXPECT_TRUE(IsTerminRegulaer(w.a, 2, w.mo));
  TLehrerVE* cover = w.record(vetyp::Lehrer, Vertretung, 2, w.a, w.sch);
  EXPECT_EQ(GetTerminStatus(w.a, 2, w.mo), 2);
  // The existing record is changed in place instead of adding a second one for the lesson, so the
  // status goes from 2 to 3 through the Merkmal alone.
  cover->Merkmal = Stillarbeit;
  EXPECT_EQ(GetTerminStatus(w.a, 2, w.mo), 3);
  w.record(vetyp::Lehrer, Verschoben, 3, w.c)->Datum2 = w.mo + 1;
  EXPECT_FALSE(IsTerminRegulaer(w.c, 3, w.mo));
  w.klasseAbwesend(w.k5b, w.mo, w.mo + 2);
  // Half a day is added to the date to show that a time of day does not matter: noon on Monday
  // still falls within 5b's absence.
  EXPECT_FALSE(IsTerminRegulaer(w.eLesson, 5, w.mo + 0.5));
  w.lehrerAbwesend(w.mue, w.mo, w.mo);
  // The record that gave 3 is still there, so the teacher's absence takes precedence over it.
  EXPECT_EQ(GetTerminStatus(w.a, 2, w.mo), 1);
  EXPECT_FALSE(IsTerminRegulaer(w.a, 2, w.mo));
}

TEST(Verfuegbarkeit, BlockAndDurationOfTheTeachersLessons) {
  VerfuegbarkeitWoche w;
  EXPECT_FALSE(HasTerminImBlock(w.a, {w.a}));  // no block
  EXPECT_FALSE(HasTerminImBlock(nullptr, {w.a}));
  TBlock* block = w.plan.Blockliste().AddNew(w.k5a, 0);
  w.a->GetElement()->SetBlock(block);
  w.d->GetElement()->SetBlock(block);
  EXPECT_TRUE(HasTerminImBlock(w.a, {w.a}));
  // D is in the same block as A, but without a class it does not count as a lesson there.
  EXPECT_FALSE(HasTerminImBlock(w.a, {w.d}));  // the partner has no class
  EXPECT_FALSE(HasTerminImBlock(w.a, {}));

  w.eLesson->SetDauer(2);
  EXPECT_EQ(GetLehrerTerminDauer(w.mue, nullptr, 5, {w.eLesson, w.a}, w.mo), 2);
  EXPECT_EQ(GetLehrerTerminDauer(w.mue, w.k5b, 5, {w.eLesson}, w.mo), 2);
  EXPECT_EQ(GetLehrerTerminDauer(w.mue, w.k5a, 5, {w.a, w.eLesson}, w.mo), 0);
  EXPECT_EQ(GetLehrerTerminDauer(w.sch, nullptr, 5, {w.eLesson}, w.mo), 0);
  w.klasseAbwesend(w.k5b, w.mo, w.mo);
  // E is two units long and its only class is now absent, so the call passes over it and takes the
  // length of A, which is 1.
  EXPECT_EQ(GetLehrerTerminDauer(w.mue, nullptr, 5, {w.eLesson, w.a}, w.mo), 1);
}

TEST(Fehlstunden, CountedPerMonthAcrossTheMonthEnd) {
  VerfuegbarkeitWoche w;
  TMonatsStunden months{};
  // A leftover value that the call has to clear: it resets all months before it counts. An array
  // reused across calls does not add up.
  months[5] = 99;
  // Friday 30 January period 1 (A2) and Monday 2 February periods 2 and 5 (A, E).
  EXPECT_EQ(CalcFehlstunden(w.mue, 0, 0, w.fr, w.mo, nullptr, months), 3);
  // Here index 0 is January, while the teacher's Ausfallstunden use index 1 for January. Whoever
  // copies one into the other has to shift by one.
  EXPECT_EQ(months[0], 1);
  EXPECT_EQ(months[1], 2);
  EXPECT_EQ(months[5], 0);
  // From period 3 of the first day, to period 2 of the last.
  EXPECT_EQ(CalcFehlstunden(w.mue, 3, 2, w.fr, w.mo, nullptr, months), 1);
  // Only 5a's lessons: A at 2; E at 5 is another class's.
  EXPECT_EQ(CalcFehlstunden(w.mue, 0, 0, w.mo, w.mo, w.k5a, months), 1);
  TMonatsStunden untouched{};
  untouched[0] = 7;
  // Without a teacher the call returns before it clears the array, so the old value stays.
  EXPECT_EQ(CalcFehlstunden(nullptr, 0, 0, w.fr, w.mo, nullptr, untouched), 0);
  EXPECT_EQ(untouched[0], 7);
}

// Periods count within the day, dates within the days the date functions know; a range of a
// damaged file that goes beyond them ends all the same.
TEST(Fehlstunden, RangesAreBoundedByTheDayAndTheCalendar) {
  VerfuegbarkeitWoche w;
  const TDateTime nan = std::nan(""), inf = HUGE_VAL;
  struct Fall {
    const char* name;
    int32_t vonPos, bisPos;
    TDateTime von, bis;
    int32_t expected;
  };
  const Fall faelle[] = {
      {"to-period past the day", 0, INT32_MAX, w.mo, w.mo, 2},
      {"from-period past the day: nothing on the first day", INT32_MAX, 0, w.fr, w.mo, 2},
      {"negative periods: the whole days", -5, INT32_MIN, w.fr, w.mo, 3},
      {"no from-date", 0, 0, nan, w.mo, 0},
      {"no to-date", 0, 0, w.fr, nan, 0},
      {"to before from", 0, 0, w.mo, w.fr, 0},
  };
  for (const Fall& f : faelle) {
    TMonatsStunden months{};
    EXPECT_EQ(CalcFehlstunden(w.mue, f.vonPos, f.bisPos, f.von, f.bis, nullptr, months),
              f.expected)
        << f.name;
  }
  // Beyond the calendar: the same as up to its last (from its first) day, where a from-period
  // (to-period) of a day outside no longer applies.
  const TDateTime first = zeitlib::EncodeDate(1, 1, 1), last = zeitlib::EncodeDate(9999, 12, 31);
  // The fields ending in In hold the equivalent call within the calendar. A range from period 3 to
  // period 2 of day 1e300 becomes one up to period 0 of the last day: the 2 belonged to a day that
  // does not exist, so the last day counts in full.
  struct Grenze {
    const char* name;
    int32_t vonPos, bisPos;
    TDateTime von, bis;
    int32_t vonPosIn, bisPosIn;
    TDateTime vonIn, bisIn;
  };
  const Grenze grenzen[] = {
      {"to 1e300", 3, 2, last - 13, 1e300, 3, 0, last - 13, last},
      {"to infinity", 0, INT32_MAX, last - 13, inf, 0, 0, last - 13, last},
      {"from -1e300", 3, 2, -1e300, first + 13, 0, 2, first, first + 13},
      {"from minus infinity", 5, 0, -inf, first + 13, 0, 0, first, first + 13},
  };
  for (const Grenze& g : grenzen) {
    TMonatsStunden months{}, monthsIn{};
    const int32_t n = CalcFehlstunden(w.mue, g.vonPos, g.bisPos, g.von, g.bis, nullptr, months);
    // Both calls returning 0 would satisfy the comparison below, so the count has to be positive
    // first.
    EXPECT_GT(n, 0) << g.name;
    EXPECT_EQ(n, CalcFehlstunden(w.mue, g.vonPosIn, g.bisPosIn, g.vonIn, g.bisIn, nullptr,
                                 monthsIn))
        << g.name;
    EXPECT_EQ(months, monthsIn) << g.name;
  }
}

TEST(Fehlstunden, BookedAndTakenBackWithoutGoingNegative) {
  VerfuegbarkeitWoche w;
  // The absence is a local object and is not added to MUE's list, so the booking works from its
  // dates and periods alone.
  TFehlzeit absence(w.plan.Net());
  absence.VonDatum = w.fr;
  absence.BisDatum = w.mo;
  absence.VonPosition = 0;
  absence.BisPosition = 0;
  AddFehlstunden(w.mue, nullptr, absence);
  EXPECT_EQ(w.mue->Ausfallstunden[1], 1);
  EXPECT_EQ(w.mue->Ausfallstunden[2], 2);
  AddFehlstunden(nullptr, nullptr, absence);
  // February holds 1 hour but 2 are about to be taken back, so the account has to stop at 0 and
  // not reach -1. January goes from 1 to 0 exactly.
  w.mue->Ausfallstunden[2] = 1;
  SubtractFehlstunden(w.mue, absence);
  EXPECT_EQ(w.mue->Ausfallstunden[1], 0);
  EXPECT_EQ(w.mue->Ausfallstunden[2], 0);

  auto ka = w.plan.KlassenVEListe().NewVE();
  ka->SetKlasse(w.k5a);
  ka->VonDatum = w.mo;
  ka->BisDatum = w.mo;
  w.mue->Ausfallstunden[2] = 0;
  w.kra->Ausfallstunden[2] = 5;
  // The class absence leads to the teachers of its lessons: 5a has A with MUE and C with KRA on
  // that Monday. MUE's account is already 0 and stays there, while KRA's drops from 5 to 4.
  SubtractKlassenVEStunden(*ka);
  EXPECT_EQ(w.mue->Ausfallstunden[2], 0);
  EXPECT_EQ(w.kra->Ausfallstunden[2], 4);  // C at period 3
}

}  // namespace

}  // namespace tessera
