// The searches of one plan week and a teacher's availability for a supervision slot, on one
// small school Monday.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/covermodel/velisten.h"
#include "model/covermodel/wochensuche.h"
#include "model/fehlzeiten.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// Times of day are minutes since midnight, so hm(9, 45) is 585.
int hm(int h, int m) { return h * 60 + m; }

// Plan week 1 starts on Monday 3 August 2026; 45-minute positions
// 1 8:00, 2 9:00, 3 9:45, 4 10:45, 5 11:30, 6 12:30 (breaks after 1, 3 and 5).
// Monday: MUE at 1 and 4, SCH at 3, KRA at 1 and 3. FRE teaches on Tuesday only, NEU never.
struct Montag {
  // The order of the members matters: e refers into plan, woche1 takes its date from mo, and the
  // add() calls need the lists of plan.
  Plan plan;
  TEigenschaft& e = plan.Eigenschaft();
  TDateTime mo = zeitlib::EncodeDate(2026, 8, 3);
  TAusgewaehlteWoche woche1{1, 2026, 32, mo};
  TKlasse* k5a = add(plan.Klassen(), "5a");
  TLehrer* mue = add(plan.Lehrer(), "MUE");
  TLehrer* sch = add(plan.Lehrer(), "SCH");
  TLehrer* kra = add(plan.Lehrer(), "KRA");
  TLehrer* fre = add(plan.Lehrer(), "FRE");
  TLehrer* neu = add(plan.Lehrer(), "NEU");
  TRaum* r1 = add(plan.Raeume(), "R1");
  TTermin *mue1, *mue4, *sch3, *kra1, *kra3;

  // The grid is set before the lessons, which are placed by position number, not by time. The
  // lesson of FRE on Tuesday is what separates him from NEU, who has no lesson elements.
  Montag() {
    e.VonWochentag = 1;
    e.BisWochentag = 5;
    e.MinutenProStd = 45;
    e.EinheitenProStd = 1;
    e.ZeitraumVon = mo;
    e.ZeitraumBis = zeitlib::EncodeDate(2027, 7, 16);
    positions({hm(8, 0), hm(9, 0), hm(9, 45), hm(10, 45), hm(11, 30), hm(12, 30)});
    plan.SchluesselVerzeichnisse().SetDefaults();
    mue1 = lesson(mue, 1, 1);
    mue4 = lesson(mue, 1, 4);
    sch3 = lesson(sch, 1, 3);
    kra1 = lesson(kra, 1, 1);
    kra3 = lesson(kra, 1, 3);
    lesson(fre, 2, 2);
  }

  // Starts are stored from index 0, while lessons and absences count positions from 1. The end is
  // fixed at 45 minutes after the start even if a test later changes MinutenProStd. Calling this
  // again moves existing lessons to other times, since they keep their position numbers.
  void positions(std::initializer_list<int> starts) {
    e.SetPositionenProTag(static_cast<int32_t>(starts.size()));
    int i = 0;
    for (int s : starts) {
      e.SetPositionStart(i, s);
      e.SetPositionEnde(i, s + 45);
      ++i;
    }
  }

  template <class T>
  static T* add(TStammdatenListe<T>& list, const char* kuerzel) {
    T* r = list.AddNew();
    r->Kuerzel = kuerzel;
    return r;
  }

  // Creates a separate lesson element for each call, with one appointment one position long. Class
  // and room are the same for all of them, so teacher, day and position are what tells the
  // appointments apart.
  TTermin* lesson(TLehrer* t, int tag, int pos) {
    TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
    v->AddKlasse(k5a);
    v->SetLehrer(t);
    v->SetRaum(r1);
    return v->AddTerminAt(TTagPosition{static_cast<uint8_t>(tag), pos, 0}, TDauer{1, 0}, false,
                          r1, t);
  }

  // Builds a change record for the Monday of week 1. The optional callback runs before the record
  // is moved into the list, so teacher, partner or info text are in place when the list takes it
  // over. The returned pointer stays usable for identity checks after the move.
  TLehrerVE* record(uint8_t typ, uint8_t merkmal, int p, TTermin* t,
                    const std::function<void(TLehrerVE&)>& more = nullptr) {
    auto r = plan.LehrerVEListe().NewVE();
    r->Typ = typ;
    r->Merkmal = merkmal;
    r->Datum = mo;
    r->Position = p;
    r->SetTermin(t);
    if (more) more(*r);
    return plan.LehrerVEListe().Add(std::move(r));
  }

  // Both positions left at 0 make the absence cover the whole Monday; with numbers it is limited
  // to that span of positions.
  void absent(TLehrer* t, int vonPos = 0, int bisPos = 0) {
    TFehlzeit* f = t->Fehlzeiten.Add();
    f->VonDatum = f->BisDatum = mo;
    f->VonPosition = vonPos;
    f->BisPosition = bisPos;
  }

  // Asks about Monday, with woche1 as the selected week. Week 0 means the weekly pattern without
  // absences or change records, week 1 the real week that woche1 describes. The code comes back
  // twice, as return value and in the result, and both must agree on each call.
  TLehrerVerfuegbarkeit check(TLehrer* t, int week, int from, int to, bool shortText = false) {
    TLehrerVerfuegbarkeit out;
    const int code = GetLehrerVerfuegbarkeit(woche1, t, 1, week, from, to, shortText, out);
    EXPECT_EQ(code, out.Code);
    return out;
  }
};

TEST(WochensucheVerfuegbarkeit, EveryCodeWithItsText) {
  struct Fall {
    const char* name;
    std::function<void(Montag&)> setup;
    // A pointer to a member, because the teachers exist only once the loop has built a Montag of
    // its own for the case.
    TLehrer* Montag::*teacher;
    int week, from, to;
    bool shortText;
    int code;
    // The texts follow from gaps measured against a tolerance of 43 minutes. MUE is free from
    // 9:00, when the break after his first lesson ends, until 10:45; the slot from 9:45 to 10:00
    // has 45 minutes on either side, hence code 2. KRA has 30 minutes between 9:15 and his lesson
    // at 9:45, hence code 5. The short form keeps just the time. A lesson that covers part of the
    // slot gives code 1 with an empty text, unlike a free day.
    const char* text;
  } faelle[] = {
      {"absent during the slot", [](Montag& m) { m.absent(m.mue); }, &Montag::mue, 1,
       hm(9, 45), hm(10, 0), false, 0, "fehlt"},
      {"the pattern knows no absence", [](Montag& m) { m.absent(m.mue); }, &Montag::mue, 0,
       hm(8, 45), hm(9, 0), false, 3, "zu dieser Zeit im Unterricht"},
      {"no lesson elements at all", nullptr, &Montag::neu, 1, hm(9, 45), hm(10, 0), false, 1,
       "ganzer Tag frei"},
      {"no lesson on that day", nullptr, &Montag::fre, 0, hm(9, 45), hm(10, 0), false, 1,
       "ganzer Tag frei"},
      {"a lesson only partly overlapping", nullptr, &Montag::sch, 0, hm(9, 30), hm(10, 0),
       false, 1, ""},
      {"lesson and break cover the slot", nullptr, &Montag::mue, 0, hm(8, 45), hm(9, 0), false,
       3, "zu dieser Zeit im Unterricht"},
      {"free between two lessons", nullptr, &Montag::mue, 0, hm(9, 45), hm(10, 0), false, 2,
       "frei von 09:00 bis 10:45"},
      {"free, short text", nullptr, &Montag::mue, 0, hm(9, 45), hm(10, 0), true, 2, "10:45"},
      {"lessons just before and after", nullptr, &Montag::kra, 0, hm(9, 0), hm(9, 15), false, 5,
       "unterrichtet unmittelbar davor und danach"},
      {"last lesson just before", nullptr, &Montag::mue, 0, hm(11, 30), hm(11, 45), false, 6,
       "Unterrichtsende unmittelbar davor"},
      {"last lesson ended earlier", nullptr, &Montag::mue, 0, hm(12, 30), hm(12, 45), false, 7,
       "Unterrichtsende um 11:30"},
      {"first lesson later", nullptr, &Montag::sch, 0, hm(7, 30), hm(7, 55), false, 8,
       "Unterrichtsbeginn um 09:45"},
      {"first lesson later, short text", nullptr, &Montag::sch, 0, hm(7, 30), hm(7, 55), true, 8,
       "09:45"},
      {"first lesson just after", nullptr, &Montag::sch, 0, hm(9, 0), hm(9, 15), false, 9,
       "Unterrichtsbeginn unmittelbar danach"},
  };
  for (const Fall& f : faelle) {
    // Fresh for each case, so an absence entered by one setup cannot reach the next.
    Montag m;
    if (f.setup) f.setup(m);
    TLehrerVerfuegbarkeit out = m.check(m.*f.teacher, f.week, f.from, f.to, f.shortText);
    EXPECT_EQ(out.Code, f.code) << f.name;
    EXPECT_EQ(out.Text, f.text) << f.name;
  }
}

TEST(WochensucheVerfuegbarkeit, NamesTheNearestLessonsAroundTheSlot) {
  Montag m;
  TLehrerVerfuegbarkeit free = m.check(m.mue, 0, hm(9, 45), hm(10, 0));
  EXPECT_EQ(free.TerminDavor, m.mue1);
  EXPECT_EQ(free.TerminDanach, m.mue4);
  // A lesson that covers the slot is itself reported as the one before, and nothing is named after
  // it.
  TLehrerVerfuegbarkeit busy = m.check(m.mue, 0, hm(8, 45), hm(9, 0));
  EXPECT_EQ(busy.TerminDavor, m.mue1);
  EXPECT_EQ(busy.TerminDanach, nullptr);
  // The record of the lesson before the slot, not that of a later lesson.
  TLehrerVE* room = m.record(vetyp::Raum, vemerkmal::Raumvertretung, 1, m.mue1);
  m.record(vetyp::Raum, vemerkmal::Raumvertretung, 4, m.mue4);
  // Asked for week 1, since the records entered above play no part in the pattern.
  TLehrerVerfuegbarkeit week = m.check(m.mue, 1, hm(9, 45), hm(10, 0));
  EXPECT_EQ(week.TerminDavor, m.mue1);
  EXPECT_EQ(week.VEDavor, room);
  EXPECT_EQ(week.VEDanach, nullptr);
}

// Time edge cases, on a grid whose second position follows the first at once.
TEST(WochensucheVerfuegbarkeit, LessonEndingRightAtTheSlot) {
  Montag m;
  m.positions({hm(8, 0), hm(8, 45), hm(9, 30), hm(10, 30), hm(11, 30), hm(12, 30)});
  // FRE has no other Monday lesson, so the code depends on this appointment and on the grid alone.
  m.lesson(m.fre, 1, 1);
  EXPECT_EQ(m.check(m.fre, 0, hm(8, 45), hm(9, 0)).Code, aufsicht::EndeDavor);
  m.lesson(m.fre, 1, 3);  // 9:30, within 43 minutes after 9:00
  EXPECT_EQ(m.check(m.fre, 0, hm(8, 45), hm(9, 0)).Code, aufsicht::DavorUndDanach);
  // The break after the lesson counts as lesson time once the next position starts later.
  m.positions({hm(8, 0), hm(9, 0), hm(9, 45), hm(10, 45), hm(11, 30), hm(12, 30)});
  // The lesson still ends at 8:45, but with position 2 moved to 9:00 the quarter of an hour after
  // it is a break, and the same slot changes from "ended just before" to "in lesson".
  EXPECT_EQ(m.check(m.fre, 0, hm(8, 45), hm(9, 0)).Code, aufsicht::Unterricht);
}

TEST(WochensucheVerfuegbarkeit, SlotBeforeTheFirstLessonBelongsToPositionOne) {
  Montag m;
  // Working end 7:59: the lesson at 8:00 starts after the slot.
  TLehrerVerfuegbarkeit out = m.check(m.mue, 0, hm(7, 30), hm(7, 55));
  EXPECT_EQ(out.Code, aufsicht::BeginnDanach);
  EXPECT_EQ(out.TerminDanach, m.mue1);
  // The slot lies before 8:00 and so outside the grid. An absence limited to position 1 has to
  // cover it, which shows the position it is counted to.
  m.absent(m.mue, 1, 1);
  EXPECT_EQ(m.check(m.mue, 1, hm(7, 30), hm(7, 55)).Code, aufsicht::Fehlt);
  // An absence later in the morning leaves the early slot alone.
  m.absent(m.sch, 2, 3);
  // The only Monday lesson of SCH, at position 3, falls into the absence and no longer counts. In
  // the pattern the same slot gives "Unterrichtsbeginn um 09:45".
  EXPECT_EQ(m.check(m.sch, 1, hm(7, 30), hm(7, 55)).Code, aufsicht::GanzerTagFrei);
}

TEST(WochensucheVerfuegbarkeit, GivenWeekReadsItsRecords) {
  Montag m;
  // Released from his first lesson, MUE is not in lesson at 8:45 in week 1.
  m.record(vetyp::Freistellung, vemerkmal::Entfall, 1, m.mue1);
  // The pattern ignores the release, so the lesson and the break after it still cover the slot.
  EXPECT_EQ(m.check(m.mue, 0, hm(8, 45), hm(9, 0)).Code, aufsicht::Unterricht);
  TLehrerVerfuegbarkeit out = m.check(m.mue, 1, hm(8, 45), hm(9, 0));
  // With the first lesson gone the next one starts at 10:45, which is 105 minutes after the slot
  // and well beyond the tolerance of 43.
  EXPECT_EQ(out.Code, aufsicht::BeginnUm);
  EXPECT_EQ(out.Text, "Unterrichtsbeginn um 10:45");
  EXPECT_EQ(out.TerminDavor, nullptr);
  EXPECT_EQ(out.TerminDanach, m.mue4);

  // FRE covers MUE's fourth lesson: that occupies him, though he has no lesson on Monday.
  TLehrerVE* cover = m.record(vetyp::Lehrer, vemerkmal::Vertretung, 4, m.mue4,
                              [&](TLehrerVE& r) { r.SetVLehrer(m.fre); });
  // The covered lesson runs from 10:45 to 11:30 and ends exactly where the slot begins.
  TLehrerVerfuegbarkeit fre = m.check(m.fre, 1, hm(11, 30), hm(11, 45));
  EXPECT_EQ(fre.Code, aufsicht::EndeDavor);
  EXPECT_EQ(fre.VEDavor, cover);
  // The appointment belongs to MUE, so for FRE the lesson before is reported through the record
  // and not as an appointment of his own.
  EXPECT_EQ(fre.TerminDavor, nullptr);
  EXPECT_EQ(m.check(m.fre, 0, hm(11, 30), hm(11, 45)).Code, aufsicht::GanzerTagFrei);
}

TEST(WochensucheVerfuegbarkeit, CodesZeroAndOneEndTheSearch) {
  Montag m;
  // An absence decides before any lesson is looked at: the lesson at 1 is not named.
  m.absent(m.mue, 3, 3);
  TLehrerVerfuegbarkeit out = m.check(m.mue, 1, hm(9, 45), hm(10, 0));
  EXPECT_EQ(out.Code, aufsicht::Fehlt);
  EXPECT_EQ(out.TerminDavor, nullptr);
  // Without lesson elements a record of the day is not looked at either.
  m.record(vetyp::Lehrer, vemerkmal::Vertretung, 1, m.mue1,
           [&](TLehrerVE& r) { r.SetVLehrer(m.neu); });
  // NEU stands in at position 1, whose break reaches to 9:00, and would be busy if records were
  // searched. FRE in the test above differs in having a lesson element, if only on Tuesday.
  out = m.check(m.neu, 1, hm(8, 45), hm(9, 0));
  EXPECT_EQ(out.Code, aufsicht::GanzerTagFrei);
  EXPECT_EQ(out.Text, "ganzer Tag frei");
  EXPECT_EQ(out.VEDavor, nullptr);
}

TEST(WochensucheVerfuegbarkeit, ReleaseWithPartnerOccupiesTheTeacher) {
  Montag m;
  // The partner is an info record without an appointment. It stands for what the teacher does
  // instead of the lesson he is released from.
  TLehrerVE* trip = m.record(vetyp::Info, vemerkmal::Keine, 3, nullptr,
                             [](TLehrerVE& r) { r.Info = "Ausflug"; });
  m.record(vetyp::Freistellung, vemerkmal::Entfall, 3, m.sch3,
           [&](TLehrerVE& r) { r.SetPartner(trip); });
  // The search returns the partner and not the release that leads to it. Without a selected week,
  // or at a position with no such release, it finds nothing.
  EXPECT_EQ(FindAufsichtsBelegung(m.woche1, m.sch, 1, 1, 3, m.mo), trip);
  EXPECT_EQ(FindAufsichtsBelegung(TAusgewaehlteWoche{}, m.sch, 1, 1, 3, m.mo), nullptr);
  EXPECT_EQ(FindAufsichtsBelegung(m.woche1, m.sch, 1, 1, 2, m.mo), nullptr);
  TLehrerVerfuegbarkeit out = m.check(m.sch, 1, hm(9, 0), hm(9, 15));
  // The outing at position 3 starts at 9:45, 30 minutes after the slot, and counts like a lesson.
  // A release without a partner would simply remove the lesson, as in GivenWeekReadsItsRecords.
  EXPECT_EQ(out.Code, aufsicht::BeginnDanach);
  EXPECT_EQ(out.VEDanach, trip);
  EXPECT_EQ(out.TerminDanach, nullptr);
}

TEST(WochensucheVerfuegbarkeit, ToleranceAndUnitTimes) {
  Montag m;
  EXPECT_EQ(GetAnschlussToleranz(m.e), 43);
  EXPECT_EQ(GetEinheitBeginn(m.e, 2, 0), hm(9, 0));
  // Two units in 90 minutes are again 45 minutes each, so the tolerance stays at 43 while the
  // second unit of position 2 starts at 9:45.
  m.e.MinutenProStd = 90;
  m.e.EinheitenProStd = 2;
  EXPECT_EQ(GetAnschlussToleranz(m.e), 43);
  EXPECT_EQ(GetEinheitBeginn(m.e, 2, 1), hm(9, 45));
  // With units, a lesson ends after its units (unit 11 is 12:30-13:14), at the latest where
  // the day ends.
  TAufsichtPruefung c;
  c.SlotStart = hm(12, 40);
  // The end of a slot is its last minute, so one is taken off the time at which the next period
  // would begin.
  c.SlotEnde = hm(12, 50) - 1;
  EXPECT_EQ(CheckAufsichtTermin(m.e, c, 11, 1, nullptr, nullptr), aufsicht::Unterricht);
  // Unit 9 is the first of position 5 and runs from 11:30 to 12:15. That settles nothing for a
  // slot at 12:40, so the check stays open and notes the end of the lesson in Davor for the final
  // decision.
  EXPECT_EQ(CheckAufsichtTermin(m.e, c, 9, 1, nullptr, nullptr), aufsicht::Offen);
  EXPECT_EQ(c.Davor, hm(12, 15));
  TAufsichtPruefung late;
  late.SlotStart = hm(13, 20);
  late.SlotEnde = hm(13, 25) - 1;
  // Four units from 12:30 would run until 15:30, but the stored end of the last position, 13:15,
  // cuts them off.
  EXPECT_EQ(CheckAufsichtTermin(m.e, late, 11, 4, nullptr, nullptr), aufsicht::Offen);
  EXPECT_EQ(late.Davor, hm(13, 15));
}

TEST(Wochensuche, SearchesAnswerNothingWithoutASelectedWeek) {
  Montag m;
  // Class, room and teacher each get an absence on the Monday of week 1, and SCH a release, so
  // that each search has something it could find.
  auto ka = m.plan.KlassenVEListe().NewVE();
  ka->SetKlasse(m.k5a);
  ka->VonDatum = ka->BisDatum = m.mo;
  m.plan.KlassenVEListe().Add(std::move(ka));
  auto ra = m.plan.RaumVEListe().NewVE();
  ra->SetRaum(m.r1);
  ra->VonDatum = ra->BisDatum = m.mo;
  m.plan.RaumVEListe().Add(std::move(ra));
  m.absent(m.mue);
  TLehrerVE* release = m.record(vetyp::Freistellung, vemerkmal::Entfall, 3, m.sch3);

  // Left at its defaults, this stands for "no week selected".
  const TAusgewaehlteWoche none;
  EXPECT_FALSE(HasAusgewaehlteWoche(none));
  EXPECT_TRUE(HasAusgewaehlteWoche(m.woche1));
  struct Fall {
    TAusgewaehlteWoche sel;
    int week;
    bool found;
  } faelle[] = {{m.woche1, 1, true}, {none, 1, false}, {m.woche1, 0, false},
                {m.woche1, 2, false}};
  for (const Fall& f : faelle) {
    // Both are output parameters and start as null in each round, so a hit left over from the
    // previous case cannot pass for a new one.
    TLehrerVE* rec = nullptr;
    TFehlzeit* abs = nullptr;
    const std::string at = std::to_string(f.sel.Woche) + "/" + std::to_string(f.week);
    EXPECT_EQ(FindKlasseAbwesendInWoche(f.sel, m.k5a, f.week, 1, 2) != nullptr, f.found) << at;
    EXPECT_EQ(FindRaumAbwesendInWoche(f.sel, m.r1, f.week, 1, 2) != nullptr, f.found) << at;
    EXPECT_EQ(IsLehrerAbwesend(f.sel, m.mue, f.week, 1, rec, abs, 2), f.found) << at;
    EXPECT_EQ(abs != nullptr, f.found) << at;
    EXPECT_EQ(IsLehrerImTerminAbwesend(f.sel, m.sch, m.sch3, f.week, rec, abs, 3, 1), f.found)
        << at;
    // The release of SCH must arrive as the very object that was entered. An absence period is
    // reported through the other pointer.
    EXPECT_EQ(rec, f.found ? release : nullptr) << at;
  }
  TLehrerVE* rec = nullptr;
  TFehlzeit* abs = nullptr;
  // A release of another lesson does not release the teacher from this one.
  EXPECT_FALSE(IsLehrerImTerminAbwesend(m.woche1, m.kra, m.kra3, 1, rec, abs, 3, 1));
  // Asked by position and not by appointment, the release at position 3 also counts as being
  // absent.
  EXPECT_TRUE(IsLehrerAbwesend(m.woche1, m.sch, 1, 1, rec, abs, 3));
  EXPECT_EQ(rec, release);
  EXPECT_FALSE(IsLehrerAbwesend(m.woche1, nullptr, 1, 1, rec, abs, 3));
  EXPECT_EQ(FindKlasseAbwesendInWoche(m.woche1, nullptr, 1, 1, 2), nullptr);
}

TEST(Wochensuche, GetWocheHeuteFollowsTheClock) {
  Montag m;
  struct Fall {
    TDateTime today;
    int week;
  } faelle[] = {{m.mo, 1}, {m.mo + 18, 3}, {m.mo - 30, 0}};
  // The added half day puts the clock at noon, so the time of day has to be dropped. Monday plus
  // 18 days is the Friday of week 3, and 30 days earlier lies before the plan and gives 0.
  for (const Fall& f : faelle) {
    zeitlib::SetUhr(f.today + 0.5);
    EXPECT_EQ(GetWocheHeute(m.e), f.week) << f.today;
  }
  // The clock is shared by the whole process; without the reset later tests would go on seeing
  // this date.
  zeitlib::ResetUhr();
}

TEST(Wochensuche, SetWocheHeuteSelectsTodaysWeekOrKeepsTheSelection) {
  Montag m;
  TAusgewaehlteWoche sel;
  // Starts on week 2, a value none of the cases expects, so that the first case has to change it.
  SetAusgewaehlteWoche(m.e, sel, 2);
  struct Fall {
    TDateTime today;
    int result, woche, kw;
  } faelle[] = {{m.mo + 18, 3, 3, 34}, {m.mo - 30, -1, 3, 34}, {m.mo + 1, 1, 1, 32}};
  // The cases build on each other. The first selects week 3, the second lies before the plan and
  // returns -1 but must keep that week 3, and the third moves to week 1. Calendar week 34 is week
  // 32 of the plan start plus two.
  for (const Fall& f : faelle) {
    zeitlib::SetUhr(f.today + 0.5);
    EXPECT_EQ(SetWocheHeute(m.e, sel), f.result) << f.today;
    EXPECT_EQ(sel.Woche, f.woche) << f.today;
    EXPECT_EQ(sel.Kalenderwoche, f.kw) << f.today;
    EXPECT_EQ(sel.Jahr, 2026) << f.today;
    EXPECT_EQ(sel.Datum, zeitlib::GetPlanWocheStart(m.e, f.woche)) << f.today;
  }
  zeitlib::ResetUhr();
  // "Alle Wochen" and a week past the plan carry no calendar week.
  for (int w : {0, 57}) {
    SetAusgewaehlteWoche(m.e, sel, w);
    EXPECT_EQ(sel.Woche, 0);
    EXPECT_EQ(sel.Kalenderwoche, 0);
    EXPECT_FALSE(HasAusgewaehlteWoche(sel));
  }
}

TEST(Wochensuche, RemoveLehrerTermineTakesOnlyThatArea) {
  Montag m;
  TBereich* hof = Montag::add(m.plan.Bereiche(), "HOF");
  TBereich* halle = Montag::add(m.plan.Bereiche(), "HALLE");
  auto aufsicht = [&](TLehrer* t, TBereich* b, int tag) {
    TTermin* a = t->Termine.Append();
    a->SetTagPosition(TTagPosition{static_cast<uint8_t>(tag), 1, 0});
    a->SetDauerRec(TDauer{1, 0});
    a->SetLehrer(t);
    a->SetBereich(b);
    // A supervision is entered twice, with the teacher and with the area, so removing it has to
    // clear both lists.
    b->Aufsichten.Add(a);
    return a;
  };
  aufsicht(m.mue, hof, 1);
  TTermin* keep = aufsicht(m.mue, halle, 2);
  aufsicht(m.mue, hof, 3);
  aufsicht(m.sch, hof, 1);
  RemoveLehrerTermine(m.mue, hof);
  // Two of MUE's three supervisions were in HOF, on different days. The one in HALLE must remain
  // as the same object, and the entry of SCH keeps the count of HOF at 1.
  ASSERT_EQ(m.mue->TerminCount(), 1);
  EXPECT_EQ(m.mue->Termine[0], keep);
  EXPECT_EQ(hof->AufsichtCount(), 1);
  EXPECT_EQ(halle->AufsichtCount(), 1);
  // A null teacher must be accepted without effect.
  RemoveLehrerTermine(nullptr, hof);
}

}  // namespace

}  // namespace tessera
