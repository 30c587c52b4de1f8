// The substitution-creation window's decisions on one hand-made week: the missing lists and
// items, the candidates with their codes and ranks, bringing forward, every booking action
// with its records and hour accounts and its exact reversal, and which actions are available.
#include "coverplanner/vertretungserstellung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include <random>
#include <stdexcept>

#include "erstellung_fixture.h"
#include "foundation/core/dates.h"
#include "model/schluessel.h"
#include "model/covermodel/verfuegbarkeit.h"
#include "model/fehlzeiten.h"
#include "samples/sampleplans.h"

namespace tessera::coverdesk {
namespace {

using namespace testing_erstellung;
using namespace vemerkmal;

// Reduces teachers to their short names, so that a failed comparison prints readable text instead
// of pointers.
std::vector<std::string> kuerzel(const std::vector<TLehrer*>& list) {
  std::vector<std::string> out;
  for (auto* x : list) out.push_back(x->Kuerzel);
  return out;
}

// Drops the period and the change record, leaving the identity and order of the lessons.
std::vector<TTermin*> termine(const std::vector<TXTermin>& list) {
  std::vector<TTermin*> out;
  for (const auto& x : list) out.push_back(x.Termin);
  return out;
}

// "KRA:4:0" per row: teacher, Art, Prioritaet; bring-forward rows add "@day.period".
std::vector<std::string> zeilen(const TVertretungserstellung& m, TDateTime mo) {
  std::vector<std::string> out;
  for (const TVertreter& v : m.VertreterListe) {
    std::string s = v.Lehrer->Kuerzel + ":" + std::to_string(v.Art) + ":" +
                    std::to_string(v.Prioritaet);
    if (v.Art == vertreterart::Vorziehen)
      s += "@" + std::to_string(int(v.Datum - mo)) + "." + std::to_string(v.Position);
    out.push_back(s);
  }
  return out;
}

// Follows the missing lists from an absent teacher to a released one and then to an absent room.
// MUE is listed for an absence and REL for a released lesson, and both still have something open.
TEST(Erstellung, MissingTeachersRoomsAndTheirItems) {
  Erstellung w;
  EXPECT_EQ(kuerzel(w.m.FehlendeLehrer), (std::vector<std::string>{"MUE", "REL"}));
  ASSERT_EQ(w.m.FehlendeRaeume.size(), 1u);
  EXPECT_EQ(w.m.FehlendeRaeume[0], w.r4);
  // Lessons period by period, then the day's supervision.
  EXPECT_EQ(termine(w.m.TermineListe),
            (std::vector<TTermin*>{w.a, w.b1, w.b3, w.aufsicht}));
  // The supervision is the last item and carries position 3, although it comes after the lessons
  // of the same period.
  EXPECT_EQ(w.m.TermineListe[3].Position, 3);
  EXPECT_TRUE(w.m.TermineListe[3].IsAufsicht());
  EXPECT_EQ(w.m.Kopfzeile(), "    MUE");
  EXPECT_FALSE(w.m.IsFehlendKomplett(w.mue));

  // A released lesson is an item of its teacher without absence; a bare release is open.
  w.waehleLehrer(w.rel);
  ASSERT_EQ(w.m.TermineListe.size(), 1u);
  EXPECT_EQ(w.m.TermineListe[0].Aenderung, w.release);
  EXPECT_TRUE(w.m.HasFreistellung(w.rel));
  EXPECT_FALSE(w.m.IsFehlendKomplett(w.rel));

  // Writing to Zustand alone changes no list; AuswahlAktualisieren rebuilds the items for the new
  // selection.
  w.m.Zustand.Oben = TObenTab::Raeume;
  w.m.Zustand.Raum = w.r4;
  w.m.AuswahlAktualisieren();
  EXPECT_EQ(termine(w.m.TermineListe), (std::vector<TTermin*>{w.busLesson, w.l}));
  EXPECT_EQ(w.m.GetTabs(), (TVertreterTabs{false, true, false, false, TUntenTab::Raeume}));

  // Released and absent at that period too: the lesson is listed once, as its release.
  w.lehrerAbwesend(w.rel, w.mo, w.mo);
  // The new absence is entered in the plan behind the window's back, so Aktualisieren has to read
  // the absences again before REL is selected.
  w.m.Aktualisieren();
  w.waehleLehrer(w.rel);
  EXPECT_EQ(termine(w.m.TermineListe), (std::vector<TTermin*>{w.l}));
  ASSERT_EQ(w.m.TermineListe.size(), 1u);
  EXPECT_EQ(w.m.TermineListe[0].Aenderung, w.release);
}

// KRA is absent on a day 14 days after Monday. With NurDatum that day is out of sight. Without it
// KRA is listed whatever TageDanach says, but items reach only that many days ahead: 7 gives none,
// and 14 still includes the last day and gives one.
TEST(Erstellung, WithoutNurDatumAbsencesToThePlanningEndButItemsOnlyTageDanach) {
  struct Fall {
    bool nurDatum;
    int tageDanach;
    bool listed;
    size_t items;
  };
  for (const Fall& f : {Fall{true, 14, false, 0}, Fall{false, 7, true, 0},
                        Fall{false, 14, true, 1}}) {
    SCOPED_TRACE(f.tageDanach);
    Erstellung w;
    w.lehrerAbwesend(w.kra, w.mo + 14, w.mo + 14);
    w.m.Zustand.NurDatum = f.nurDatum;
    w.m.Zustand.TageDanach = f.tageDanach;
    w.m.Aktualisieren();
    const auto& list = w.m.FehlendeLehrer;
    EXPECT_EQ(std::find(list.begin(), list.end(), w.kra) != list.end(), f.listed);
    std::vector<TXTermin> items;
    w.m.CollectTermine(w.kra, items);
    EXPECT_EQ(items.size(), f.items);
  }
}

// Walks through the candidate rows as "teacher:Art:Prioritaet". Direct mode offers teachers who
// can take the lesson without giving one then, and the indirect mode offers those who are busy at
// that period, so a teacher moves from one list to the other and does not appear in both.
TEST(Erstellung, EveryCodeAndRankInBothModes) {
  Erstellung w;
  w.waehle(w.a);
  // Missed hours, dropped by an absent class, bring-forward, then the free teachers by rank.
  EXPECT_EQ(zeilen(w.m, w.mo),
            (std::vector<std::string>{"AUS:1:2", "KLA:2:2", "KRA:3:0@0.4", "KRA:3:0@1.1",
                                      "BLK:4:0", "KRA:4:0", "FRE:4:1", "REL:4:2"}));
  // Row 4 is BLK. The priority column shows the class text when the row has one, and otherwise a
  // word for the rank, such as "Fach" for FRE with priority 1.
  EXPECT_EQ(w.m.VertreterListe[4].KlassenText, "5a");
  EXPECT_EQ(w.m.VertreterText(4, TVertreterSpalte::Prioritaet), "5a");
  EXPECT_EQ(w.m.VertreterText(6, TVertreterSpalte::Prioritaet), "Fach");
  EXPECT_EQ(w.m.VertreterText(0, TVertreterSpalte::Art), "Ausfallstd allg.");
  EXPECT_EQ(w.m.VertreterText(2, TVertreterSpalte::Art), "vorziehen Mo " + zeitlib::PositionToStr(w.e, 4) + " - 02.02.");

  // Busy teachers: one row each, a lock counts as "zusätzlich"; free ones never.
  w.m.Zustand.Direkt = false;
  // The mode is plain state, so the candidates stay those of the old mode until this call.
  w.m.UpdateVertreterListen();
  EXPECT_EQ(zeilen(w.m, w.mo), (std::vector<std::string>{"BUS:0:3", "SPE:4:3"}));

  // The same block: a busy teacher takes it over directly, never indirectly.
  w.waehle(w.b1);
  // Selecting the lesson rebuilds the candidates in the mode still set, which is the indirect one
  // here. BLK is left out of it and comes first once Direkt is back on.
  EXPECT_EQ(zeilen(w.m, w.mo), (std::vector<std::string>{}));
  w.m.Zustand.Direkt = true;
  w.m.UpdateVertreterListen();
  ASSERT_FALSE(w.m.VertreterListe.empty());
  EXPECT_EQ(zeilen(w.m, w.mo)[0], "BLK:0:0");
}

// Checked in both modes, because leaving KRA out of the free teachers must not make him turn up
// among the busy ones.
TEST(Erstellung, AbsentTeacherIsNeverACandidate) {
  Erstellung w;
  w.lehrerAbwesend(w.kra, w.mo, w.mo);
  w.m.Aktualisieren();
  w.waehleLehrer(w.mue);
  w.waehle(w.a);
  for (const TVertreter& v : w.m.VertreterListe) EXPECT_NE(v.Lehrer, w.kra);
  w.m.Zustand.Direkt = false;
  w.m.UpdateVertreterListen();
  for (const TVertreter& v : w.m.VertreterListe) EXPECT_NE(v.Lehrer, w.kra);
}

// A lesson counts at the period it was moved to. KRA would be free at period 2, but lesson K now
// lies there, so he may appear in indirect mode only, where he has Art 5.
TEST(Erstellung, ATeacherGivingAMovedOrSwappedLessonThenIsBusy) {
  for (uint8_t merkmal : {Verschoben, Tausch}) {
    SCOPED_TRACE(int(merkmal));
    Erstellung w;
    // KRA's lesson K of period 4 now takes place at period 2.
    auto r = w.records.NewVE();
    r->SetTermin(w.k);
    r->Datum = w.mo;
    r->Position = 4;
    r->Datum2 = w.mo;
    r->Position2 = 2;
    r->Merkmal = merkmal;
    // The list takes over ownership here and r is empty afterwards, so the fields have to be
    // filled before.
    w.records.Add(std::move(r));
    w.m.Aktualisieren();
    w.waehleLehrer(w.mue);
    w.waehle(w.a);
    for (const TVertreter& v : w.m.VertreterListe) EXPECT_NE(v.Lehrer, w.kra);
    w.m.Zustand.Direkt = false;
    w.m.UpdateVertreterListen();
    const auto rows = zeilen(w.m, w.mo);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "KRA:5:0"), rows.end());
  }
}

// A move or swap of the week plans: the lesson from `von` to `nach` on Monday, or with
// Getauscht at its own period with the other lesson's teacher.
TLehrerVE* verlege(Woche& w, TTermin* t, int32_t von, int32_t nach, uint8_t merkmal,
                   TLehrer* vlehrer = nullptr, TTermin* termin2 = nullptr) {
  // Builds the record completely, then hands it to the list and returns the stored pointer.
  // Callers need that pointer to link the two halves of a swap through SetPartner. Both dates are
  // Monday, so a move stays within the day.
  auto r = w.records.NewVE();
  r->SetTermin(t);
  r->Datum = w.mo;
  r->Position = von;
  r->Datum2 = w.mo;
  r->Position2 = nach;
  r->Merkmal = merkmal;
  r->SetVLehrer(vlehrer);
  r->SetTermin2(termin2);
  return w.records.Add(std::move(r));
}

// "De@2" per item: course and period.
std::vector<std::string> posten(const TVertretungserstellung& m) {
  // Supervision is skipped, since it has no lesson to take a course label from. The period is the
  // item's own, so a moved lesson shows its new one: lesson A moved to period 6 reads "De@6".
  std::vector<std::string> out;
  for (const TXTermin& x : m.TermineListe)
    if (!x.IsAufsicht())
      out.push_back(x.Termin->GetKursKuerzel() + "@" + std::to_string(x.Position));
  return out;
}

// Covering where the week plans moved or swapped lessons: who a candidate is, which lessons
// MUE leaves to cover, and what a booking and its "Löschen" write.
TEST(Erstellung, CoveringWithMovedAndSwappedLessons) {
  // One change to the week plan and what follows from it. The lessons and teachers are given as
  // member pointers because each case creates its own week, and they are resolved against it
  // inside the loop.
  struct Fall {
    const char* name;
    std::function<void(Erstellung&)> aenderung;
    std::vector<std::string> items;  // MUE's lessons to cover
    TTermin* Woche::*item;
    int32_t position;
    TLehrer* Woche::*vertreter;
    bool direkt;     // where the candidate is listed
    uint8_t art;
    bool freistellen;  // indirect: "Ja"
    TTermin* Woche::*freigestellt;  // the lesson the release is written for
  };
  // MUE's lessons when none of his own was changed: lesson A at period 2 and the two lessons of
  // the block at period 3.
  const std::vector<std::string> gewohnt{"De@2", "Ma@3", "Ma@3"};
  // The first three cases change the substitute's timetable, so MUE's items stay the same while
  // the candidate changes mode. The following ones change what MUE has to give.
  const Fall faelle[] = {
      {"the substitute's lesson moved into the period",
       [](Erstellung& w) { verlege(w, w.k, 4, 2, Verschoben); }, gewohnt, &Woche::a, 2,
       &Woche::kra, false, vertreterart::Mehrfach, true, &Woche::k},
      {"the substitute's lesson swapped into the period",
       [](Erstellung& w) {
         // A swap is two records that name each other as partner; both directions have to be set.
         TLehrerVE* x = verlege(w, w.k, 4, 2, Tausch);
         TLehrerVE* y = verlege(w, w.busLesson, 2, 4, Tausch);
         x->SetPartner(y);
         y->SetPartner(x);
       },
       gewohnt, &Woche::a, 2, &Woche::kra, false, vertreterart::Mehrfach, true, &Woche::k},
      {"the substitute's lesson moved out of the period",
       [](Erstellung& w) { verlege(w, w.busLesson, 2, 6, Verschoben); }, gewohnt, &Woche::a, 2,
       &Woche::bus, true, verfuegbar::Frei, false, nullptr},
      {"a lesson moved into the absence",
       [](Erstellung& w) { verlege(w, w.a, 2, 6, Verschoben); },
       {"Ma@3", "Ma@3", "De@6"}, &Woche::a, 6, &Woche::kra, true, verfuegbar::Frei, false,
       nullptr},
      {"lessons swapped within the absence",
       [](Erstellung& w) {
         // A goes to period 4 with KRA, and K comes to period 2 with MUE. What MUE leaves open at
         // period 2 is therefore K, listed as "Ma@2", and "De@2" is gone.
         TLehrerVE* x = verlege(w, w.a, 2, 4, Tausch, w.kra);
         TLehrerVE* y = verlege(w, w.k, 4, 2, Tausch, w.mue);
         x->SetPartner(y);
         y->SetPartner(x);
       },
       {"Ma@2", "Ma@3", "Ma@3"}, &Woche::k, 2, &Woche::fre, true, verfuegbar::Frei, false,
       nullptr},
      {"teachers exchanged: one lesson away from the absent teacher, one to him",
       [](Erstellung& w) {
         // Here the lessons keep their periods and the teachers change. KRA gives A at period 2,
         // so MUE no longer has to be covered there, but MUE was to give K at period 4, which adds
         // "Ma@4".
         TLehrerVE* x = verlege(w, w.a, 2, 4, Getauscht, w.kra, w.k);
         TLehrerVE* y = verlege(w, w.k, 4, 2, Getauscht, w.mue, w.a);
         x->SetPartner(y);
         y->SetPartner(x);
       },
       {"Ma@3", "Ma@3", "Ma@4"}, &Woche::k, 4, &Woche::fre, true, verfuegbar::Frei, false,
       nullptr},
      {"the substitute's lesson exchanged to another teacher",
       [](Erstellung& w) {
         // REL gives the lesson of BUS at period 2. That leaves BUS free at this period, so he is
         // listed in direct mode although his timetable has a lesson there.
         TLehrerVE* x = verlege(w, w.busLesson, 2, 5, Getauscht, w.rel, w.l);
         TLehrerVE* y = verlege(w, w.l, 5, 2, Getauscht, w.bus, w.busLesson);
         x->SetPartner(y);
         y->SetPartner(x);
       },
       gewohnt, &Woche::a, 2, &Woche::bus, true, verfuegbar::Frei, false, nullptr},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Erstellung w;
    f.aenderung(w);
    w.m.Aktualisieren();
    w.waehleLehrer(w.mue);
    EXPECT_EQ(posten(w.m), f.items);
    TTermin* lesson = w.*f.item;
    // The lesson alone does not identify the item here, since it may have been moved; the period
    // expected after the move has to match too.
    int index = -1;
    for (size_t i = 0; i < w.m.TermineListe.size(); ++i)
      if (w.m.TermineListe[i].Termin == lesson && w.m.TermineListe[i].Position == f.position)
        index = int(i);
    ASSERT_GE(index, 0);
    w.m.TerminGewaehlt(index);
    // A move or swap from the week plan is not a cover, so the item must still count as open.
    EXPECT_EQ(w.m.TermineListe[size_t(index)].Aenderung, nullptr) << "nothing booked yet";
    // Listed in its own mode only, and never as giving the lesson to cover there.
    TLehrer* c = w.*f.vertreter;
    // Switches the mode, rebuilds the candidates and looks for the teacher with the expected Art.
    // It leaves the window in the mode it was asked about. Bring-forward rows are exempt from the
    // lesson check, because their lesson is the one to be brought forward.
    auto gelistet = [&](bool direkt) {
      w.m.Zustand.Direkt = direkt;
      w.m.UpdateVertreterListen();
      for (const TVertreter& v : w.m.VertreterListe)
        if (v.Art != vertreterart::Vorziehen) EXPECT_NE(v.Termin, lesson) << v.Lehrer->Kuerzel;
      return std::any_of(w.m.VertreterListe.begin(), w.m.VertreterListe.end(),
                         [&](const TVertreter& v) { return v.Lehrer == c && v.Art == f.art; });
    };
    // The wrong mode is tried first. The second call leaves the list in the right mode, and
    // kandidat picks from that list next, so the two checks cannot change places.
    EXPECT_EQ(gelistet(!f.direkt), false);
    EXPECT_TRUE(gelistet(f.direkt));
    w.kandidat(c, f.art);
    const std::string before = w.stand();
    const int vorher = w.records.Count();
    // The answer has to be queued before Einsetzen, which asks its question while it runs. Direct
    // booking asks nothing here.
    if (!f.direkt) w.services.AnswerButton(f.freistellen ? idYes : idNo);
    ASSERT_TRUE(w.m.Einsetzen());
    TLehrerVE* r = w.m.TermineListe[size_t(index)].Aenderung;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetTermin(), lesson);
    EXPECT_EQ(r->Position, f.position);
    EXPECT_EQ(r->GetVLehrerGesetzt(), c);
    // A cover with release writes two records, the cover and the release of the substitute's own
    // lesson. Otherwise one is added.
    EXPECT_EQ(w.records.Count(), vorher + (f.freistellen ? 2 : 1));
    if (f.freistellen) {
      TLehrerVE* p = r->GetPartner();
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->Typ, vetyp::Freistellung);
      // For a moved or swapped lesson the release names the lesson K itself but carries period 2,
      // where it now takes place, and not period 4 of the timetable.
      EXPECT_EQ(p->GetTermin(), w.*f.freigestellt);
      EXPECT_EQ(p->Position, f.position);
    }
    // The substitute now gives the cover alone there.
    std::vector<TTermin*> list;
    TVerfuegbarkeit out;
    // Asks the availability code instead of the window, so the booking is also checked as the rest
    // of the program sees it.
    EXPECT_TRUE(GetVerfuegbarkeitAmDatum(c, f.position, nullptr, false, w.mo, list, out));
    EXPECT_EQ(out.Aenderung, r);
    if (f.freistellen) {
      // The released lesson has to vanish from the classes' side as well, or they would have the
      // cover and the released lesson at the same time.
      for (TKlasse* k : {w.k5a, w.k6a}) {
        GetVerfuegbarkeitAmDatum(k, f.position, nullptr, false, w.mo, list, out);
        EXPECT_EQ(std::count(list.begin(), list.end(), w.*f.freigestellt), 0) << k->Kuerzel;
      }
    }
    // The item is still selected, so this deletes the booking just made. The moves and swaps were
    // part of the state taken before it and must survive.
    EXPECT_TRUE(w.m.Loeschen());
    EXPECT_EQ(w.stand(), before);
  }
}

// A room in the list of a cover is free or taken where the lessons moved into or out of the
// period take or leave it.
TEST(Erstellung, ARoomIsTakenOrFreedByAMove) {
  Erstellung w;
  // The extra room is occupied by a lesson of FRE at period 2, the period of the lesson to cover.
  // Moving that lesson away later is what frees the room.
  TRaum* r5 = add(w.plan.Raeume(), "R5");
  TTermin* fre5b = w.lesson({w.k5b}, w.fre, r5, 1, 2, w.de);
  w.m.Aktualisieren();
  w.waehleLehrer(w.mue);
  const int item = w.waehle(w.a);
  w.m.Zustand.Direkt = true;
  w.m.UpdateVertreterListen();
  w.kandidat(w.aus, vertreterart::Ausfallstunden);
  // The cover has to exist before a room can be set, because the room is entered in its record.
  ASSERT_TRUE(w.m.Einsetzen());
  // Selects the item anew on each call, so the room list is rebuilt with the moves made since. A
  // room that is not listed is reported as a failure instead of passing as free.
  auto belegt = [&](TRaum* room) {
    w.m.TerminGewaehlt(item);
    for (const TVRaum& v : w.m.VRaeumeListe)
      if (v.Raum == room) return v.Belegt;
    ADD_FAILURE() << room->Kuerzel;
    return false;
  };
  EXPECT_TRUE(belegt(r5));
  EXPECT_FALSE(belegt(w.r3));
  // FRE's lesson leaves period 2 and K, which uses R3, comes in, so the two rooms trade their
  // status.
  verlege(w, fre5b, 2, 6, Verschoben);
  verlege(w, w.k, 4, 2, Verschoben);
  EXPECT_FALSE(belegt(r5)) << "moved away";
  EXPECT_TRUE(belegt(w.r3)) << "moved in";
  // The freed room is booked and given back.
  const std::string before = w.stand();
  w.m.Zustand.Unten = TUntenTab::Raeume;
  // VRaum is an index into the room list, not a room, and has to be looked up in the list as it
  // now stands.
  for (size_t i = 0; i < w.m.VRaeumeListe.size(); ++i)
    if (w.m.VRaeumeListe[i].Raum == r5) w.m.Zustand.VRaum = int(i);
  ASSERT_TRUE(w.m.Einsetzen());
  EXPECT_EQ(w.m.TermineListe[size_t(item)].Aenderung->GetVRaumGesetzt(), r5);
  std::vector<TTermin*> list;
  TVerfuegbarkeit out;
  EXPECT_TRUE(GetVerfuegbarkeitAmDatum(r5, 2, nullptr, false, w.mo, list, out));
  // With the room tab open this takes back the room and leaves the cover, which is already part of
  // the state saved before.
  EXPECT_TRUE(w.m.Loeschen());
  EXPECT_EQ(w.stand(), before);
}

// Checks which lessons of KRA are offered to be brought forward, depending on the window date, the
// reach of TageVorziehbar and the period to cover.
TEST(Erstellung, BringForwardRows) {
  struct Fall {
    const char* name;
    TDateTime fensterTage;  // window date after Monday
    int tageVorziehbar;
    int lessonPeriod;       // of MUE's lesson to cover
    std::vector<std::string> rows;
  };
  // The rows read "@day.period", counted from Monday, so 7.4 is period 4 a week later. For a
  // lesson at period 6, K at period 4 of the same day is already over and comes in a week later
  // instead. With the window at day 7 and a reach of 3 days the search starts at day 4, past 0.4
  // and 1.1, so it finds 7.4 and 8.1.
  const Fall cases[] = {
      // The own period is left out; a weekly lesson comes once, at its first day.
      {"own day", 0, 14, 2, {"KRA:3:0@0.4", "KRA:3:0@1.1"}},
      {"last unit: nothing on the own day", 0, 14, 6, {"KRA:3:0@1.1", "KRA:3:0@7.4"}},
      // From today on, when today lies before the window date...
      {"window a week ahead", 7, 14, 2, {"KRA:3:0@0.4", "KRA:3:0@1.1"}},
      // ...but never more than TageVorziehbar days before it.
      {"short window", 7, 3, 2, {"KRA:3:0@7.4", "KRA:3:0@8.1"}},
  };
  for (const Fall& f : cases) {
    SCOPED_TRACE(f.name);
    Erstellung w;
    TDateTime day = w.mo + f.fensterTage;
    // MUE must be absent on the window date too, since the lesson added next is covered on that
    // day and not necessarily on Monday.
    w.lehrerAbwesend(w.mue, day, day);
    TTermin* lesson = w.lesson({w.k5a}, w.mue, w.r1, 1, f.lessonPeriod, w.de);
    w.m.Zustand.Datum = day;
    w.m.Zustand.TageVorziehbar = f.tageVorziehbar;
    w.m.Aktualisieren();
    w.waehleLehrer(w.mue);
    w.waehle(lesson);
    std::vector<std::string> rows;
    for (const std::string& s : zeilen(w.m, w.mo))
      if (s.rfind("KRA:3", 0) == 0) rows.push_back(s);
    EXPECT_EQ(rows, f.rows);
  }
}

TEST(Erstellung, CandidateHourColumnsAndYearSums) {
  // Index 0 stays unused so that the index is the month. With each month holding its own number, a
  // sum tells which months went into it.
  std::array<int32_t, 13> months{};
  for (int i = 1; i <= 12; ++i) months[size_t(i)] = i;
  struct Fall {
    int start, month;
    int32_t sum;
  };
  // From start 8 to month 2 the sum crosses the year end: 8+9+10+11+12+1+2 = 53. Start 3 with
  // month 2 takes the whole year, 78, and so does a start of 0. The months 0 and 13 do not exist
  // and give 0.
  for (const Fall& f : {Fall{8, 2, 8 + 9 + 10 + 11 + 12 + 1 + 2}, Fall{2, 2, 2}, Fall{3, 2, 78},
                        Fall{0, 2, 78}, Fall{8, 0, 0}, Fall{8, 13, 0}}) {
    SCOPED_TRACE(f.start);
    EXPECT_EQ(TVertretungserstellung::SummeJahr(months, f.start, f.month), f.sum);
  }
  Erstellung w;
  w.waehle(w.a);
  w.kandidat(w.aus, vertreterart::Ausfallstunden);
  const int row = w.m.Zustand.Vertreter;
  EXPECT_EQ(w.m.VertreterText(row, TVertreterSpalte::VStdM), "0");
  // AUS has missed hours of his own and no substitution hours yet, so the two monthly columns tell
  // apart.
  EXPECT_NE(w.m.VertreterText(row, TVertreterSpalte::AStdM), "0");
  EXPECT_EQ(w.m.VertreterWert(row, TVertreterSpalte::Soll), 0.0);  // no target-hours entry
  EXPECT_EQ(w.m.VertreterText(row, TVertreterSpalte::Soll), zeitlib::FloatToSummeStr(w.e, 0));
}

// Each action on lesson A from the plain week: what it writes, and that "Löschen" takes it
// back exactly.
TEST(Erstellung, ActionsWriteRecordsAndAccountsAndLoeschenReversesThem) {
  // One booking from the plain week. The fields hold the scripted answers first and then what has
  // to be found in the record and the accounts.
  struct Fall {
    const char* name;
    bool direkt;
    TLehrer* Woche::*teacher;
    uint8_t art;
    // The scripted reply to the question how to book the hour: 1 as a substitution hour, 0 as a
    // missed hour, 2 without hours, and -1 cancels.
    int verbuchen;
    // Replies to the message boxes. Their number is also the number of boxes expected, so a direct
    // booking must not ask at all.
    std::vector<int> buttons;
    bool changed;
    uint8_t merkmal;
    int32_t stunden, verrechnet;
    int vstd, astd;  // the candidate's February accounts after
  };
  // SPE is listed in indirect mode because of a lock, but he has no lesson to be released from.
  // His booking therefore asks nothing and becomes a plain cover, unlike that of BUS.
  const Fall cases[] = {
      {"direct, as substitution hour", true, &Woche::kra, 4, 1, {}, true, Vertretung, 1, 0, 1, 0},
      {"direct, as missed hour", true, &Woche::aus, 1, 0, {}, true, Vertretung, 1, 1, 0, 1},
      {"direct, no hours", true, &Woche::fre, 4, 2, {}, true, Vertretung, 0, 0, 0, 0},
      {"direct, booking cancelled", true, &Woche::fre, 4, -1, {}, false, 0, 0, 0, 0, 0},
      {"indirect, keeps his lesson", false, &Woche::bus, 0, 1, {idNo}, true, Indirekt, 1, 0, 1, 0},
      {"indirect, released", false, &Woche::bus, 0, 1, {idYes}, true, IndirektFrei, 0, 0, 0, 0},
      {"indirect, cancelled", false, &Woche::bus, 0, 1, {idCancel}, false, 0, 0, 0, 0, 0},
      {"indirect lock only: direct", false, &Woche::spe, 4, 1, {}, true, Vertretung, 1, 0, 1, 0},
  };
  for (const Fall& f : cases) {
    SCOPED_TRACE(f.name);
    Erstellung w;
    w.m.Zustand.Direkt = f.direkt;
    const int item = w.waehle(w.a);
    w.kandidat(w.*f.teacher, f.art);
    w.verbuchen = f.verbuchen;
    for (int b : f.buttons) w.services.AnswerButton(b);
    // Taken after the selection and before the booking, so the later comparisons see only what
    // Einsetzen and Loeschen change.
    const std::string before = w.stand();
    TLehrer* c = w.*f.teacher;
    const int astdBefore = c->GetAusfallstunden(2);
    EXPECT_EQ(w.m.Einsetzen(), f.changed);
    EXPECT_EQ(w.services.MessageBoxes().size(), f.buttons.size());
    if (!f.changed) {
      // A cancelled question must not leave a half-made record or an hour behind.
      EXPECT_EQ(w.stand(), before);
      continue;
    }
    TLehrerVE* r = w.m.TermineListe[size_t(item)].Aenderung;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Typ, vetyp::Lehrer);
    EXPECT_EQ(r->Merkmal, f.merkmal);
    EXPECT_EQ(r->GetVLehrerGesetzt(), c);
    EXPECT_EQ(r->Stunden, f.stunden);
    EXPECT_EQ(r->Verrechnet, f.verrechnet);
    EXPECT_EQ(c->GetVertretungsstunden(2), f.vstd);
    // An hour booked as a missed hour is set off against the account: for AUS Stunden and
    // Verrechnet are both 1, his missed hours fall by one, and his substitution hours stay at 0.
    EXPECT_EQ(c->GetAusfallstunden(2), astdBefore - f.verrechnet);
    // The cover and the release of the substitute's lesson point at each other, which lets one
    // deletion find both.
    if (f.merkmal == IndirektFrei) {
      TLehrerVE* p = r->GetPartner();
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->Typ, vetyp::Freistellung);
      EXPECT_EQ(p->GetTermin(), w.busLesson);
      EXPECT_EQ(p->GetPartner(), r);
    }
    EXPECT_EQ(w.m.TerminText(item, TTerminSpalte::Lehrer), c->Kuerzel);
    EXPECT_EQ(w.m.TerminStatus(item), 0);
    EXPECT_TRUE(w.m.IsTerminKomplett(item)) << "a covered row shows as settled";
    // The candidate may still be selected, yet booking is off while the item has a cover, so a
    // cover is not replaced unnoticed.
    EXPECT_FALSE(w.m.UpdateAktionen().Einsetzen) << "cover first, then delete";
    EXPECT_TRUE(w.m.Loeschen());
    EXPECT_EQ(w.stand(), before);
    EXPECT_FALSE(w.m.IsTerminKomplett(item));
  }
}

TEST(Erstellung, FreiStillarbeitAndTheirReversal) {
  // Both actions leave the class without a teacher: the record has no substitute and no hours, and
  // the teacher column shows a starred word instead of a name.
  for (const auto& [merkmal, text] : {std::pair{Frei, "*Frei"}, std::pair{Stillarbeit, "*Stillarbeit"}}) {
    Erstellung w;
    const int item = w.waehle(w.a);
    const std::string before = w.stand();
    EXPECT_TRUE(merkmal == Frei ? w.m.Frei() : w.m.Stillarbeit());
    TLehrerVE* r = w.m.TermineListe[size_t(item)].Aenderung;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Merkmal, merkmal);
    EXPECT_EQ(r->Stunden, 0);
    EXPECT_EQ(r->GetVLehrerGesetzt(), nullptr);
    EXPECT_EQ(w.m.TerminText(item, TTerminSpalte::Lehrer), text);
    EXPECT_TRUE(w.m.Loeschen());
    EXPECT_EQ(w.stand(), before);
  }
}

// Bringing KRA's lesson K from period 4 to period 2 raises the question which room to use. The
// three answers are to take the class's room, to keep the lesson's own, or to give up.
TEST(Erstellung, BringForwardAsksOneRoomQuestion) {
  struct Fall {
    int button;
    bool changed;
    TRaum* Woche::*room;  // the new room; null member for none
  };
  for (const Fall& f : {Fall{idYes, true, &Woche::r1}, Fall{idNo, true, nullptr},
                        Fall{idCancel, false, nullptr}}) {
    SCOPED_TRACE(f.button);
    Erstellung w;
    const int item = w.waehle(w.a);
    // Makes sure that row 2 is the bring-forward from Monday period 4 before it is selected by its
    // index.
    ASSERT_EQ(zeilen(w.m, w.mo)[2], "KRA:3:0@0.4");
    w.m.Zustand.Vertreter = 2;
    w.services.AnswerButton(f.button);
    const std::string before = w.stand();
    EXPECT_EQ(w.m.Einsetzen(), f.changed);
    ASSERT_EQ(w.services.MessageBoxes().size(), 1u);
    // R3 is free at period 2: keep the lesson there, or take the class's room?
    EXPECT_EQ(w.services.MessageBoxes()[0].text,
              "Möchten Sie den Termin vorziehen, aber den Raum \"R3\" durch den aktuellen Raum "
              "\"R1\" der Klasse ersetzen?");
    if (!f.changed) {
      EXPECT_EQ(w.stand(), before);
      continue;
    }
    TLehrerVE* r = w.m.TermineListe[size_t(item)].Aenderung;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Merkmal, Anstatt);
    // The record belongs to the lesson that is replaced. The lesson brought forward is entered as
    // the second one, with its original date and period, and the Info text is built from these.
    EXPECT_EQ(r->GetTermin2(), w.k);
    EXPECT_EQ(r->Position2, 4);
    EXPECT_EQ(double(r->Datum2), w.mo);
    // "Yes" writes the class's room R1 into the record. "No" writes no room, which leaves the
    // lesson in its own.
    EXPECT_EQ(r->GetVRaumGesetzt(), f.room ? w.*f.room : nullptr);
    EXPECT_EQ(r->Info, "anstatt Mo " + zeitlib::PositionToStr(w.e, 4) + " [02.02.]");
    // KRA gives a lesson he would have given anyway, so no hour is booked.
    EXPECT_EQ(r->Stunden, 0);
    EXPECT_EQ(w.m.TerminText(item, TTerminSpalte::Lehrer), "KRA");
    EXPECT_TRUE(w.m.Loeschen());
    EXPECT_EQ(w.stand(), before);
  }
  // A cancelled bring-forward dialog asks nothing further.
  Erstellung w;
  w.waehle(w.a);
  w.m.Zustand.Vertreter = 2;
  // The week plan dialog is answered with a cancel, which has to end the action before the room
  // question.
  w.vorziehenWochen = -1;
  const std::string before = w.stand();
  EXPECT_FALSE(w.m.Einsetzen());
  EXPECT_TRUE(w.services.MessageBoxes().empty());
  EXPECT_EQ(w.stand(), before);
}

TEST(Erstellung, BlockCoverBooksOnceAndLoeschenTakesTheBlockBack) {
  Erstellung w;
  const std::string before = w.stand();
  const int b1 = w.waehle(w.b1);
  w.kandidat(w.blk, vertreterart::Uebernehmen);
  // The lesson B3 belongs to the same block as B1, so this one call writes a record for it too.
  EXPECT_TRUE(w.m.Einsetzen());
  const int b3 = w.waehle(w.b3);
  TLehrerVE* r1 = w.m.TermineListe[size_t(b1)].Aenderung;
  TLehrerVE* r3 = w.m.TermineListe[size_t(b3)].Aenderung;
  ASSERT_TRUE(r1 && r3);
  // The block is held once, so the hour is booked with the first record and the second has 0. The
  // account of BLK therefore rises by 1 and not by 2.
  EXPECT_EQ(r1->Stunden, 1);
  EXPECT_EQ(r3->Stunden, 0);
  EXPECT_EQ(r3->GetVLehrerGesetzt(), w.blk);
  EXPECT_EQ(r3->Merkmal, Vertretung);
  EXPECT_EQ(w.blk->GetVertretungsstunden(2), 1);
  w.waehle(w.b1);
  // Deleting from B1 removes B3's record as well, which is why the state is that from before the
  // block.
  EXPECT_TRUE(w.m.Loeschen());
  EXPECT_EQ(w.stand(), before);

  // "Termine unabhängig": only the selected lesson.
  w.m.Zustand.TermineUnabhaengig = true;
  // This is the same selection as before, and only the switch differs, so a record at B3 would
  // come from the switch being ignored.
  w.waehle(w.b1);
  w.kandidat(w.blk, vertreterart::Uebernehmen);
  EXPECT_TRUE(w.m.Einsetzen());
  EXPECT_EQ(w.m.TermineListe[size_t(w.waehle(w.b3))].Aenderung, nullptr);
}

// Two bookings follow each other on B3. The second takes over the existing record, so the hour
// that FRE had for it must be given back first.
TEST(Erstellung, BlockCoverGivesBackTheHourOfARecordItOverwrites) {
  Erstellung w;
  const std::string before = w.stand();
  // FRE covers B3 alone, with an hour.
  w.m.Zustand.TermineUnabhaengig = true;
  w.waehle(w.b3);
  w.kandidat(w.fre, vertreterart::Zusaetzlich);
  ASSERT_TRUE(w.m.Einsetzen());
  ASSERT_EQ(w.fre->GetVertretungsstunden(2), 1);
  // BLK then takes the whole block: B3's record is his now, and FRE's hour goes with it.
  w.m.Zustand.TermineUnabhaengig = false;
  w.waehle(w.b1);
  w.kandidat(w.blk, vertreterart::Uebernehmen);
  ASSERT_TRUE(w.m.Einsetzen());
  // The accounts before and after: FRE goes from 1 to 0, BLK from 0 to 1.
  EXPECT_EQ(w.fre->GetVertretungsstunden(2), 0);
  EXPECT_EQ(w.blk->GetVertretungsstunden(2), 1);
  w.waehle(w.b1);
  EXPECT_TRUE(w.m.Loeschen());
  // The state compared is that before the cover by FRE. Deleting the block does not bring that
  // cover back, as it was overwritten.
  EXPECT_EQ(w.stand(), before);
}

TEST(Erstellung, AFailureMidBlockWritesNothing) {
  // Lets the first, second, third or fourth write of the block booking fail. The booking must have
  // at least four such points, or the last round would throw nothing and the test would fail.
  for (int failAt = 1; failAt <= 4; ++failAt) {
    SCOPED_TRACE(failAt);
    Erstellung w;
    w.waehle(w.b3);
    // Gives the block booking a record to overwrite, so the failure can also strike while an older
    // cover is being replaced.
    w.kandidat(w.fre, vertreterart::Zusaetzlich);
    w.m.Zustand.TermineUnabhaengig = true;
    ASSERT_TRUE(w.m.Einsetzen());
    w.m.Zustand.TermineUnabhaengig = false;
    w.waehle(w.b1);
    w.kandidat(w.blk, vertreterart::Uebernehmen);
    const std::string before = w.stand();
    const int records = w.records.Count();
    int calls = 0;
    // The hook runs before a write. It is set after the preparing booking, so that booking neither
    // counts nor fails.
    w.m.VorSchreiben = [&] {
      if (++calls == failAt) throw std::runtime_error("Datenträger voll");
    };
    EXPECT_THROW(w.m.Einsetzen(), std::runtime_error);
    // Comparing the state shows that earlier writes were undone. The record count would also show
    // a new record that was left in the list.
    EXPECT_EQ(w.stand(), before);
    EXPECT_EQ(w.records.Count(), records);
  }
}

// Booked as a missed hour, the account moves before the records are written: a failure at
// any write leaves records and every account as they were.
TEST(Erstellung, AFailedBookingAsMissedHourWritesNothing) {
  // Runs once for a single lesson and once for a block, which has more records to write.
  for (TTermin* Woche::*lesson : {&Woche::a, &Woche::b1}) {
    bool gebucht = false;
    // The failure point moves on by one until a booking runs through without reaching it, so every
    // write is hit once without knowing their number. The limit of 20 ends the loop if the booking
    // never succeeds, and the check after it then fails.
    for (int failAt = 1; failAt <= 20 && !gebucht; ++failAt) {
      SCOPED_TRACE(failAt);
      Erstellung w;
      w.m.Zustand.Direkt = true;
      w.waehle(w.*lesson);
      bool kandidat = false;
      // Takes the first row of AUS whatever its Art, since he is listed for different reasons at
      // the two lessons.
      for (size_t i = 0; i < w.m.VertreterListe.size() && !kandidat; ++i)
        if (w.m.VertreterListe[i].Lehrer == w.aus) {
          w.m.Zustand.Vertreter = int(i);
          kandidat = true;
        }
      ASSERT_TRUE(kandidat);
      w.verbuchen = 0;
      const std::string before = w.stand();
      const int records = w.records.Count();
      int calls = 0;
      w.m.VorSchreiben = [&] {
        if (++calls == failAt) throw std::runtime_error("Datenträger voll");
      };
      try {
        // When the hook throws, the assignment does not happen, so gebucht stays false and the
        // next round tries a later failure point.
        gebucht = w.m.Einsetzen();
        ASSERT_TRUE(gebucht);
        // AUS had 2 missed hours, and one of them is set off by this booking.
        EXPECT_EQ(w.aus->GetAusfallstunden(2), 1) << "one missed hour offset";
        // Success in the first or second round would mean that at most one write was exposed to a
        // failure, and the test would prove little.
        EXPECT_GT(failAt, 2) << "the account and a record were written after a failure point";
      } catch (const std::runtime_error&) {
        EXPECT_EQ(w.stand(), before);
        EXPECT_EQ(w.records.Count(), records);
      }
    }
    EXPECT_TRUE(gebucht);
  }
}

TEST(Erstellung, CoveringAReleasedLessonAndDeletingKeepsTheRelease) {
  Erstellung w;
  w.waehleLehrer(w.rel);
  w.waehle(w.l);
  const std::string before = w.stand();
  w.kandidat(w.fre, vertreterart::Zusaetzlich);
  EXPECT_TRUE(w.m.Einsetzen());
  // The cover goes into the release record itself instead of a second one, so the pointer taken
  // from the week shows the substitute.
  EXPECT_EQ(w.release->GetVLehrerGesetzt(), w.fre);
  EXPECT_EQ(w.release->Stunden, 1);
  EXPECT_EQ(w.fre->GetVertretungsstunden(2), 1);
  EXPECT_TRUE(w.m.IsFehlendKomplett(w.rel));
  EXPECT_TRUE(w.m.Loeschen());
  // Deleting has to turn the record back into a bare release and not remove it, or REL would be
  // expected to teach again.
  EXPECT_EQ(w.release->Typ, vetyp::Freistellung);
  EXPECT_EQ(w.release->Merkmal, Entfall);
  EXPECT_EQ(w.stand(), before);
}

// Every booking kind, also beside another record of the same lesson and date: "Löschen"
// leaves records and accounts exactly as they were before the booking.
TEST(Erstellung, LoeschenGivesBackExactlyWhatItsBookingBooked) {
  // One booking, given as the lesson, the period and what is done with it, so that the same helper
  // can make the neighbours and the booking under test.
  struct Schritt {
    // The double lesson is created inside the loop and is no member of the week, so a null member
    // pointer stands for it.
    TTermin* Woche::*lesson;  // null member for MUE's double lesson
    int position;
    enum { Frei, Vertreter, Vorziehen } was;
    TLehrer* Woche::*teacher;
    int verbuchen;
  };
  struct Fall {
    const char* name;
    std::vector<Schritt> vorher;  // the neighbours that stay
    Schritt buchung;              // booked, then deleted
    // Null when the booking moves no hours, as with Frei and with a lesson brought forward.
    TLehrer* Woche::*konto;       // whose account the booking changes
  };
  using S = Schritt;
  // The double lesson gives two items with the same lesson and date at periods 5 and 6. Deleting
  // one must not touch the record or the hour of the other, and most cases pair them in different
  // ways.
  const Fall faelle[] = {
      {"double lesson beside its Frei", {{nullptr, 6, S::Frei, nullptr, 0}},
       {nullptr, 5, S::Vertreter, &Woche::kra, 1}, &Woche::kra},
      {"double lesson beside its other cover", {{nullptr, 6, S::Vertreter, &Woche::fre, 1}},
       {nullptr, 5, S::Vertreter, &Woche::kra, 1}, &Woche::kra},
      {"double lesson as missed hour beside its Frei", {{nullptr, 5, S::Frei, nullptr, 0}},
       {nullptr, 6, S::Vertreter, &Woche::aus, 0}, &Woche::aus},
      {"cover hour beside a cover of the double lesson", {{nullptr, 5, S::Vertreter, &Woche::kra, 1}},
       {nullptr, 6, S::Vertreter, &Woche::fre, 1}, &Woche::fre},
      {"Frei beside a cover of the double lesson", {{nullptr, 5, S::Vertreter, &Woche::kra, 1}},
       {nullptr, 6, S::Frei, nullptr, 0}, nullptr},
      {"block", {{&Woche::a, 2, S::Frei, nullptr, 0}}, {&Woche::b1, 3, S::Vertreter, &Woche::blk, 1},
       &Woche::blk},
      {"release", {}, {&Woche::l, 5, S::Vertreter, &Woche::fre, 1}, &Woche::fre},
      {"bring-forward", {{nullptr, 5, S::Frei, nullptr, 0}}, {&Woche::a, 2, S::Vorziehen, &Woche::kra, 0},
       nullptr},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Erstellung w;
    TTermin* doppel = w.lesson({w.k5b}, w.mue, w.r3, 1, 5, w.de);
    // With a length of two periods the lesson starting at 5 also fills period 6, which makes two
    // items of it.
    doppel->SetDauerRec(TDauer{2, 0});
    w.m.Aktualisieren();
    auto waehle = [&](const Schritt& s) {
      TTermin* t = s.lesson ? w.*s.lesson : doppel;
      // L is the released lesson and belongs to REL; the other lessons used here are MUE's.
      w.waehleLehrer(t == w.l ? w.rel : w.mue);
      for (size_t i = 0; i < w.m.TermineListe.size(); ++i)
        if (w.m.TermineListe[i].Termin == t && w.m.TermineListe[i].Position == s.position) {
          w.m.TerminGewaehlt(int(i));
          return true;
        }
      return false;
    };
    auto buche = [&](const Schritt& s) {
      if (!waehle(s)) return false;
      if (s.was == Schritt::Frei) return w.m.Frei();
      w.verbuchen = s.verbuchen;
      // Cleared first, so a teacher who is not listed makes the step fail instead of booking
      // whoever was selected before.
      w.m.Zustand.Vertreter = -1;
      for (size_t i = 0; i < w.m.VertreterListe.size(); ++i) {
        const TVertreter& v = w.m.VertreterListe[i];
        // KRA can be listed both as a free teacher and with lessons to bring forward, so the kind
        // has to match as well. When several rows match, the last one is taken.
        if (v.Lehrer == w.*s.teacher && (v.Art == vertreterart::Vorziehen) == (s.was == Schritt::Vorziehen))
          w.m.Zustand.Vertreter = int(i);
      }
      if (w.m.Zustand.Vertreter < 0) return false;
      w.services.AnswerButton(idNo);  // a room question keeps the room
      return w.m.Einsetzen();
    };
    // The neighbours are booked before the state is saved, so they belong to what the deletion
    // must leave alone.
    for (const Schritt& s : f.vorher) ASSERT_TRUE(buche(s));
    const std::string before = w.stand();
    TLehrer* konto = f.konto ? w.*f.konto : nullptr;
    auto februar = [&] {
      return konto ? std::pair{konto->GetVertretungsstunden(2), konto->GetAusfallstunden(2)}
                   : std::pair{0, 0};
    };
    const auto kontoVorher = februar();
    ASSERT_TRUE(buche(f.buchung));
    // Without this check a booking that moved no hour would pass the comparison at the end without
    // testing the account.
    if (konto) EXPECT_NE(februar(), kontoVorher) << "the booking books an hour";
    // Selected again, because the deletion works on the selected item and the list may have
    // changed with the booking.
    ASSERT_TRUE(waehle(f.buchung));
    EXPECT_TRUE(w.m.Loeschen());
    EXPECT_EQ(w.stand(), before);
  }
}

// Covers the same supervision twice, first with FRE and then with KRA. The second booking changes
// the substitute in the existing record instead of adding another.
TEST(Erstellung, SupervisionCoverKeepsOneRecordPerDate) {
  Erstellung w;
  const int item = w.waehle(w.aufsicht);
  EXPECT_EQ(w.m.GetTabs(), (TVertreterTabs{false, false, false, true, TUntenTab::Aufsicht}));
  // A supervision takes its substitute from Aufsichtslehrer and not from the candidate rows, so
  // booking stays off until that is set.
  EXPECT_FALSE(w.m.UpdateAktionen().Einsetzen);
  w.m.Zustand.Aufsichtslehrer = w.fre;
  EXPECT_TRUE(w.m.Einsetzen());
  w.waehle(w.aufsicht);
  w.m.Zustand.Aufsichtslehrer = w.kra;
  EXPECT_TRUE(w.m.Einsetzen());
  int count = 0;
  // The comparison adds 1 for each supervision record and 0 for the others, which leaves the
  // release of the week out.
  for (TLehrerVE* r : w.records) count += r->Typ == vetyp::Aufsicht;
  EXPECT_EQ(count, 1);
  TLehrerVE* r = w.m.TermineListe[size_t(item)].Aenderung;
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetVLehrerGesetzt(), w.kra);
  EXPECT_EQ(r->Position, 3);
  EXPECT_EQ(w.m.TerminText(item, TTerminSpalte::Fach), "*Aufsicht");
  EXPECT_EQ(w.m.TerminText(item, TTerminSpalte::Raum), "HOF");
  w.waehle(w.aufsicht);
  EXPECT_TRUE(w.m.Loeschen());
  EXPECT_EQ(w.records.Count(), 1);  // the release of the week
}

TEST(Erstellung, RoomCoverForAnAbsentRoom) {
  Erstellung w;
  w.m.Zustand.Oben = TObenTab::Raeume;
  w.m.Zustand.Raum = w.r4;
  w.m.AuswahlAktualisieren();
  const int item = w.waehle(w.busLesson);
  // R4, the absent room the lesson takes place in, is left out. That leaves R1 to R3 and puts R3
  // at index 2.
  ASSERT_EQ(w.m.VRaeumeListe.size(), 3u);  // never its own room
  EXPECT_EQ(w.m.RaumText(0, TVRaumSpalte::Status), "Belegt");  // R1: lesson A, whose teacher is absent
  EXPECT_EQ(w.m.RaumText(2, TVRaumSpalte::Raum), "R3");
  EXPECT_EQ(w.m.RaumText(2, TVRaumSpalte::Status), "Frei");
  w.m.Zustand.VRaum = 2;
  EXPECT_TRUE(w.m.UpdateAktionen().Einsetzen);
  EXPECT_TRUE(w.m.Einsetzen());
  TLehrerVE* r = w.m.TermineListe[size_t(item)].Aenderung;
  ASSERT_NE(r, nullptr);
  // The record replaces the room alone and is of its own type, so the teacher is not treated as
  // substituted.
  EXPECT_EQ(r->Typ, vetyp::Raum);
  EXPECT_EQ(r->Merkmal, Raumvertretung);
  EXPECT_EQ(r->GetVRaumGesetzt(), w.r3);
  EXPECT_EQ(w.m.TerminText(item, TTerminSpalte::Raum), "R3");
  EXPECT_TRUE(w.m.IsGeaendert(item, TTerminSpalte::Raum));
  EXPECT_TRUE(w.m.Loeschen());
  EXPECT_EQ(w.records.Count(), 1);
}

TEST(Erstellung, AnAbsentRoomIsNotUsableEvenWhenBusy) {
  Erstellung w;
  w.raumAbwesend(w.r1, w.mo, w.mo);
  w.m.Zustand.Oben = TObenTab::Raeume;
  w.m.Zustand.Raum = w.r4;
  w.m.Aktualisieren();
  w.waehle(w.busLesson);
  // Lesson A takes place in R1 at this period, so the room would otherwise be shown as "Belegt".
  // The absence has to win over that.
  EXPECT_EQ(w.m.RaumText(0, TVRaumSpalte::Status), "Nicht einsetzbar");
}

TEST(Erstellung, SubjectAndRoomOfAnExistingRecord) {
  Erstellung w;
  const int item = w.waehle(w.a);
  w.kandidat(w.kra, vertreterart::Zusaetzlich);
  // Subject and room are entered in an existing record, so a cover has to be booked before their
  // tabs can be used.
  ASSERT_TRUE(w.m.Einsetzen());
  EXPECT_EQ(w.m.GetTabs(), (TVertreterTabs{true, true, true, false, TUntenTab::Lehrer}));
  w.m.Zustand.Unten = TUntenTab::Faecher;
  w.m.Zustand.Fach = 1;  // Ma
  EXPECT_TRUE(w.m.Einsetzen());
  EXPECT_EQ(w.m.TerminText(item, TTerminSpalte::Fach), "Ma");
  EXPECT_TRUE(w.m.IsGeaendert(item, TTerminSpalte::Fach));
  w.m.Zustand.Unten = TUntenTab::Raeume;
  w.m.Zustand.VRaum = 1;  // R3, the list lacks R1
  EXPECT_TRUE(w.m.Einsetzen());
  EXPECT_EQ(w.m.TerminText(item, TTerminSpalte::Raum), "R3");
  // What is deleted depends on the open tab. Here it is the room alone, and the record with its
  // substitute and subject stays, so the next step can take back the subject separately.
  EXPECT_TRUE(w.m.Loeschen());
  EXPECT_EQ(w.m.TermineListe[size_t(item)].Aenderung->GetVRaumGesetzt(), nullptr);
  w.m.Zustand.Unten = TUntenTab::Faecher;
  EXPECT_TRUE(w.m.Loeschen());
  EXPECT_EQ(w.m.TerminText(item, TTerminSpalte::Fach), "De");  // the lesson's own course label
  EXPECT_EQ(w.m.TermineListe[size_t(item)].Aenderung->GetVFachGesetzt(), nullptr);
}

// Every column of the three grids, found by its name, has its caption and type and shows the
// value of that name; a column moved in its table without its value fails here.
struct Spaltenwert {
  const char* Name;
  const char* Caption;
  TFieldType Typ;
  std::string Text;
};
// Compares a grid's column table with the expected columns. Equal sizes and a hit for each
// identifier do not rule out a column listed twice; the last check does, since PlatzVonSpalte can
// give only one place for an identifier. It also relies on the loop variable being a reference
// into the vector.
template <class Id>
void pruefeSpalten(const std::vector<TErstellungSpalte<Id>>& spalten,
                   const std::map<Id, Spaltenwert>& erwartet, const std::function<std::string(Id)>& text) {
  ASSERT_EQ(spalten.size(), erwartet.size());
  for (const TErstellungSpalte<Id>& s : spalten) {
    const auto e = erwartet.find(s.Spalte);
    ASSERT_NE(e, erwartet.end()) << s.Name;
    EXPECT_STREQ(s.Name, e->second.Name);
    EXPECT_STREQ(s.Caption, e->second.Caption);
    EXPECT_EQ(s.Typ, e->second.Typ) << s.Name;
    EXPECT_EQ(text(s.Spalte), e->second.Text) << s.Name;
    EXPECT_EQ(PlatzVonSpalte(spalten, s.Spalte), int(&s - spalten.data()));
  }
}

// Fills the plan with values that differ from column to column, so that two columns mixed up in
// code cannot show the same text.
TEST(Erstellung, EveryColumnShowsTheValueOfItsName) {
  Erstellung w;
  const TSchluessel& keys = w.plan.SchluesselVerzeichnisse();
  TSchluesselEintrag* art = keys.Vertretungslehrerarten().Append();
  art->Bezeichnung = "Kollegium";
  TSchluesselEintrag* qualitaet = keys.Vertretungsqualitaeten().Append();
  qualitaet->Bezeichnung = "fachgerecht";
  const int monat = zeitlib::GetMonat(w.mo);
  // The current month gets 5 and 3 hours, the other eleven 1 and 2. The year sums are then 5 + 11
  // = 16 substitution hours and 3 + 22 = 25 missed hours, and the four figures differ.
  for (int m = 1; m <= 12; ++m) {
    w.kra->Vertretungsstunden[size_t(m)] = m == monat ? 5 : 1;
    w.kra->Ausfallstunden[size_t(m)] = m == monat ? 3 : 2;
  }
  w.kra->Kategorie = 3;
  TLehrerSchluessel* pflicht = w.plan.LehrerSchluessel().AddNew();
  pflicht->Kuerzel = "P";
  pflicht->Typ = 1;
  w.kra->AddSoll(pflicht, "", 25);
  const int item = w.waehle(w.a);
  // With missed hours of his own, KRA covers them first.
  const int row = w.kandidat(w.kra, vertreterart::Ausfallstunden);
  auto dauer = [&](int32_t n) { return zeitlib::DauerToStr(w.e, zeitlib::EinheitenToDauer(w.e, n), false); };
  // Without a planning start the year sums are the twelve months up to this one.
  const TDateTime zeitraumVon = w.e.ZeitraumVon;
  w.e.ZeitraumVon = 0;
  double stunden = 0, soll = 0, ist = 0;
  w.kra->GetSollIst(nullptr, stunden, soll, ist);
  // Soll and Differenz would show the same number if the actual hours were 0, and swapping the
  // columns would go unnoticed.
  ASSERT_NE(soll, soll - ist) << "Soll and Differenz tell apart";
  using T = TFieldType;
  using V = TVertreterSpalte;
  const std::map<V, Spaltenwert> vertreter = {
      {V::Lehrer, {"Lehrer", "Lehrer", T::ftString, "KRA"}},
      {V::VStdM, {"VStdM", "VStd/M", T::ftString, dauer(5)}},
      {V::VStdJ, {"VStdJ", "VStd/J", T::ftString, dauer(5 + 11)}},
      {V::AStdM, {"AStdM", "AStd/M", T::ftString, dauer(3)}},
      {V::AStdJ, {"AStdJ", "AStd/J", T::ftString, dauer(3 + 2 * 11)}},
      {V::Art, {"Art", "Art", T::ftString, "Ausfallstd allg."}},
      {V::Prioritaet, {"Prioritaet", "Priorität", T::ftString, w.m.VertreterListe[size_t(row)].KlassenText.empty() ? "Klasse" : w.m.VertreterListe[size_t(row)].KlassenText}},
      {V::Raum, {"Raum", "Raum", T::ftString, ""}},
      {V::Soll, {"Soll", "Soll", T::ftFloat, zeitlib::FloatToSummeStr(w.e, soll)}},
      {V::Differenz, {"Differenz", "Differenz", T::ftFloat, zeitlib::FloatToSummeStr(w.e, soll - ist)}},
      {V::Kategorie, {"Kategorie", "Kategorie", T::ftString, "Extern"}},
  };
  // The set holds the formatted texts, because two different numbers could still be printed alike.
  // Fewer than four entries would make the column check blind.
  std::set<std::string> stunden4;
  for (V v : {V::VStdM, V::VStdJ, V::AStdM, V::AStdJ}) stunden4.insert(vertreter.at(v).Text);
  ASSERT_EQ(stunden4.size(), 4u) << "the hour columns tell apart";
  pruefeSpalten<V>(VertreterSpalten(), vertreter, [&](V c) { return w.m.VertreterText(row, c); });
  EXPECT_EQ(w.m.VertreterWert(row, V::Soll), soll);
  EXPECT_EQ(w.m.VertreterWert(row, V::Differenz), soll - ist);
  // Restored before the booking, which has to run with the plan's usual period.
  w.e.ZeitraumVon = zeitraumVon;

  // The item's texts and choices are stored in its record, so a cover has to exist before they can
  // be set.
  ASSERT_TRUE(w.m.Einsetzen());
  using S = TTerminSpalte;
  ASSERT_TRUE(w.m.SetTerminText(item, S::Info, "Raum 12"));
  ASSERT_TRUE(w.m.SetTerminText(item, S::Bemerkung, "nach Absprache"));
  // The choices are set by their index in the key list, so the new entry's place is looked up
  // instead of assumed.
  ASSERT_TRUE(w.m.SetTerminEintrag(item, S::Art, keys.Vertretungslehrerarten().IndexOf(art)));
  ASSERT_TRUE(w.m.SetTerminEintrag(item, S::Qualitaet, keys.Vertretungsqualitaeten().IndexOf(qualitaet)));
  pruefeSpalten<S>(TerminSpalten(),
                   {{S::S, {"S", "S", T::ftString, ""}},
                    {S::Datum, {"Datum", "Datum", T::ftString, dates::DateText(w.mo)}},
                    {S::Tag, {"Tag", "Tag", T::ftString, "Mo"}},
                    {S::Pos, {"Pos", "Pos", T::ftString, zeitlib::PositionToStr(w.e, 2)}},
                    {S::Lehrer, {"Lehrer", "Lehrer", T::ftString, "KRA"}},
                    {S::Fach, {"Fach", "Fach", T::ftString, w.a->GetKursKuerzel()}},
                    {S::Raum, {"Raum", "Raum", T::ftString, "R1"}},
                    {S::Klassen, {"Klassen", "Klassen", T::ftString, "5a"}},
                    {S::Info, {"Info", "Info", T::ftString, "Raum 12"}},
                    {S::Bemerkung, {"Bemerkung", "Bemerkung", T::ftString, "nach Absprache"}},
                    {S::Art, {"Art", "Art", T::ftString, "Kollegium"}},
                    {S::Qualitaet, {"Qualitaet", "Qualität", T::ftString, "fachgerecht"}}},
                   [&](S c) { return w.m.TerminText(item, c); });
  // Only the choices and the two texts are edited; the choices come from a list, "S" is drawn.
  for (const auto& s : TerminSpalten()) {
    const bool text = s.Spalte == S::Info || s.Spalte == S::Bemerkung;
    const bool auswahl = s.Spalte == S::Art || s.Spalte == S::Qualitaet;
    EXPECT_EQ(s.Editierbar, text || auswahl) << s.Name;
    EXPECT_EQ(s.Art, auswahl ? TSpaltenArt::Auswahl : s.Spalte == S::S ? TSpaltenArt::Bild : TSpaltenArt::Text)
        << s.Name;
  }

  w.m.Zustand.Oben = TObenTab::Raeume;
  w.m.Zustand.Raum = w.r4;
  w.m.AuswahlAktualisieren();
  w.waehle(w.busLesson);
  ASSERT_EQ(w.m.VRaeumeListe.size(), 3u);
  using R = TVRaumSpalte;
  pruefeSpalten<R>(VRaumSpalten(),
                   {{R::Raum, {"Raum", "Raum", T::ftString, "R3"}}, {R::Status, {"Status", "Status", T::ftString, "Frei"}}},
                   [&](R c) { return w.m.RaumText(2, c); });
}

// The item itself stores nothing: Info, Bemerkung and the choices live in the change record.
// Without one the setter refuses and the cell stays empty.
TEST(Erstellung, OnlyRowsWithARecordCanBeEdited) {
  Erstellung w;
  const int item = w.waehle(w.a);
  EXPECT_FALSE(w.m.SetTerminText(item, TTerminSpalte::Info, "Raum 12"));
  EXPECT_EQ(w.m.TerminText(item, TTerminSpalte::Info), "");
  ASSERT_TRUE(w.m.Frei());
  EXPECT_TRUE(w.m.SetTerminText(item, TTerminSpalte::Info, "Raum 12"));
  EXPECT_TRUE(w.m.SetTerminText(item, TTerminSpalte::Bemerkung, "nach Absprache"));
  EXPECT_EQ(w.m.TerminText(item, TTerminSpalte::Info), "Raum 12");
  EXPECT_EQ(w.m.TermineListe[size_t(item)].Aenderung->Bemerkung, "nach Absprache");
  EXPECT_FALSE(w.m.SetTerminText(item, TTerminSpalte::Lehrer, "KRA")) << "a shown column is not stored";
  // An unknown kind clears it; an index out of range too.
  EXPECT_TRUE(w.m.SetTerminText(item, TTerminSpalte::Art, "gibt es nicht"));
  EXPECT_EQ(w.m.TerminEintrag(item, TTerminSpalte::Art), -1);
  // Returns true although 999 is no entry, because clearing the choice is a change too. An index
  // of -1 stands for no choice.
  EXPECT_TRUE(w.m.SetTerminEintrag(item, TTerminSpalte::Qualitaet, 999));
  EXPECT_EQ(w.m.TerminEintrag(item, TTerminSpalte::Qualitaet), -1);
  EXPECT_TRUE(w.m.SetTerminText(item, TTerminSpalte::Info, ""));
  EXPECT_EQ(w.m.TerminText(item, TTerminSpalte::Info), "");
}

// Each setup starts from a fresh week and brings the window into one situation; the six flags are
// then compared together.
TEST(Erstellung, UpdateAktionenRowByRow) {
  struct Fall {
    const char* name;
    std::function<void(Erstellung&)> setup;
    TAktionen expected;  // Einsetzen, Frei, Stillarbeit, Loeschen, Unabhaengig, Modus
  };
  // The cases capture this helper by reference, so it has to be declared before them and live as
  // long as they do.
  auto item = [](Erstellung& w, TTermin* t) { w.waehle(t); };
  const Fall cases[] = {
      {"no item", [](Erstellung& w) { w.m.TerminGewaehlt(-1); },
       {false, false, false, false, false, true}},
      {"lesson, no candidate", [&](Erstellung& w) { item(w, w.a); },
       {false, true, true, false, true, true}},
      {"lesson and candidate",
       [&](Erstellung& w) {
         item(w, w.a);
         w.m.Zustand.Vertreter = 0;
       },
       {true, true, true, false, true, true}},
      {"covered lesson",
       [&](Erstellung& w) {
         item(w, w.a);
         w.m.Frei();
         w.m.Zustand.Vertreter = 0;
       },
       {false, false, false, true, true, true}},
      {"bare release",
       [&](Erstellung& w) {
         // No item is chosen after the teacher, so the expected flags also rely on the selection
         // of the teacher giving a current item.
         w.waehleLehrer(w.rel);
         w.m.Zustand.Vertreter = 0;
       },
       {true, true, true, false, true, true}},
      {"room tab without room", [&](Erstellung& w) {
         item(w, w.a);
         w.m.Frei();
         w.m.Zustand.Unten = TUntenTab::Raeume;
       }, {false, false, false, false, true, true}},
      {"room tab with room", [&](Erstellung& w) {
         item(w, w.a);
         w.m.Frei();
         w.m.Zustand.Unten = TUntenTab::Raeume;
         w.m.Zustand.VRaum = 0;
       }, {true, false, false, false, true, true}},
      {"subject tab", [&](Erstellung& w) {
         item(w, w.a);
         w.m.Frei();
         w.m.Zustand.Unten = TUntenTab::Faecher;
         w.m.Zustand.Fach = 0;
       }, {true, false, false, false, true, true}},
      {"supervision", [&](Erstellung& w) {
         item(w, w.aufsicht);
         w.m.Zustand.Aufsichtslehrer = w.fre;
       }, {true, false, false, false, true, true}},
      {"absent room", [&](Erstellung& w) {
         w.m.Zustand.Oben = TObenTab::Raeume;
         w.m.Zustand.Raum = w.r4;
         w.m.AuswahlAktualisieren();
         w.m.Zustand.VRaum = 0;
       }, {true, false, false, false, true, false}},
  };
  for (const Fall& f : cases) {
    SCOPED_TRACE(f.name);
    Erstellung w;
    f.setup(w);
    EXPECT_EQ(w.m.UpdateAktionen(), f.expected);
  }
}

TEST(Erstellung, DisabledActionsDoNothingAndSayNothing) {
  Erstellung w;
  w.waehle(w.a);
  ASSERT_TRUE(w.m.Frei());
  const std::string before = w.stand();
  w.m.Zustand.Vertreter = 0;
  // Calls the actions directly, as a shortcut past the buttons would. They have to check their own
  // availability and return false without a message.
  EXPECT_FALSE(w.m.Einsetzen());
  EXPECT_FALSE(w.m.Frei());
  w.m.TerminGewaehlt(-1);
  EXPECT_FALSE(w.m.Loeschen());
  EXPECT_EQ(w.stand(), before);
  EXPECT_TRUE(w.services.MessageBoxes().empty());
}

TEST(Erstellung, DeletedTeacherLeavesNoRow) {
  Erstellung w;
  w.waehle(w.a);
  ASSERT_FALSE(w.m.VertreterListe.empty());
  // The selected teacher and one of his candidates are removed from the plan while the window
  // still shows them. Aktualisieren has to drop both from selection and lists, and REL is the one
  // missing teacher left.
  w.plan.Lehrer().DeleteStammdatum(w.mue);
  w.plan.Lehrer().DeleteStammdatum(w.kra);
  w.m.Aktualisieren();
  EXPECT_EQ(w.m.Zustand.Lehrer, nullptr);
  EXPECT_TRUE(w.m.TermineListe.empty());
  EXPECT_TRUE(w.m.VertreterListe.empty());
  EXPECT_EQ(kuerzel(w.m.FehlendeLehrer), std::vector<std::string>{"REL"});
}

TEST(Erstellung, PlanTabsShowEachElementOnce) {
  Erstellung w;
  w.waehle(w.b1);
  std::vector<std::string> tabs;
  for (TPlanStammdatum* x : w.m.Planelemente(w.mue)) tabs.push_back(x->Kuerzel);
  // The selected teacher comes first. He also gives the selected lesson, which would list him a
  // second time if repeats were not filtered.
  EXPECT_EQ(tabs.front(), "MUE");
  EXPECT_EQ(std::count(tabs.begin(), tabs.end(), "MUE"), 1);
}


// On the small sample: an absent teacher's day covered at random, then each cover deleted.
// Records and accounts end exactly as they began.
TEST(ErstellungBeispiel, SeededBookingsAreTakenBackExactly) {
  std::unique_ptr<Plan> plan = samples::MakeSmallPlan();
  ScriptedUserServices services;
  // The services are global, so the former ones are kept and put back at the end, after the clock
  // has been reset.
  UserServices* old = InstallUserServices(&services);
  const TDateTime day = zeitlib::EncodeDate(2026, 9, 16);
  zeitlib::SetUhr(day + 0.3);
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    // The numbers are taken straight from the generator with a remainder. Its sequence is fixed by
    // the C++ standard, so a seed gives the same numbers on each platform, which the library's
    // distributions do not promise.
    std::mt19937_64 random(seed);
    TVertretungserstellung m(*plan);
    m.Zustand.Datum = day;
    // Answers 0 to 2, so the hours are booked in each of the three ways and the dialog is never
    // cancelled.
    m.Fragen.Verbuchen = [&](TLehrer*, int) { return int(random() % 3); };
    m.Fragen.Vorziehen = [](TLehrer*, TElement*, int32_t, TDateTime&) { return true; };
    // A teacher with lessons that day.
    TLehrer* absent = nullptr;
    TFehlzeit* f = nullptr;
    // Draws teachers until one has items that day. The absence of the previous draw is removed
    // first, or several teachers would be away at once.
    while (m.TermineListe.empty()) {
      if (f) absent->Fehlzeiten.Remove(f);
      absent = plan->Lehrer()[int(random() % uint64_t(plan->Lehrer().Count()))];
      f = absent->Fehlzeiten.Add();
      f->VonDatum = day;
      f->BisDatum = day;
      m.Aktualisieren();
      m.Zustand.Lehrer = absent;
      m.AuswahlAktualisieren();
    }
    // The record numbers are included, so a record that was deleted and made anew would be noticed
    // as well as one left over.
    auto stand = [&] {
      std::string s;
      for (TLehrerVE* r : plan->LehrerVEListe())
        s += std::to_string(r->ID()) + "/" + std::to_string(r->Merkmal) + "/" +
             GetKuerzel(r->GetVLehrerGesetzt()) + "/" + std::to_string(r->Stunden) + ";";
      for (TLehrer* t : plan->Lehrer())
        for (int i = 1; i <= 12; ++i)
          s += std::to_string(t->Vertretungsstunden[size_t(i)]) + "," +
               std::to_string(t->Ausfallstunden[size_t(i)]) + ";";
      return s;
    };
    const std::string before = stand();
    std::vector<std::pair<TTermin*, int32_t>> booked;
    // The number of items is fixed before the first booking, which keeps the loop to the items
    // found at the start.
    const size_t items = m.TermineListe.size();
    for (size_t i = 0; i < items; ++i) {
      m.TerminGewaehlt(int(i));
      const TXTermin* item = m.GetTermin();
      // An item may already have a record because an earlier booking covered its whole block.
      // Supervision needs a different kind of substitute and is left out.
      if (!item || item->Aenderung || item->IsAufsicht()) continue;
      // Lesson and period are copied before the booking, so the item can be found again later
      // without relying on its index or on the pointer.
      const std::pair<TTermin*, int32_t> key{item->Termin, item->Position};
      bool done = false;
      switch (random() % 4) {
        case 0: done = m.Frei(); break;
        case 1: done = m.Stillarbeit(); break;
        default:
          // Two out of three covers are looked for in direct mode, the rest in indirect mode. An
          // empty list books nothing, and the item stays open.
          m.Zustand.Direkt = random() % 3 != 0;
          m.UpdateVertreterListen();
          if (m.VertreterListe.empty()) break;
          m.Zustand.Vertreter = 0;  // the top candidate
          // How many questions the booking will ask is not known here, so three answers are queued
          // in advance.
          for (int b = 0; b < 3; ++b) services.AnswerButton(random() % 2 ? idYes : idNo);
          done = m.Einsetzen();
      }
      if (done) booked.push_back(key);
    }
    EXPECT_FALSE(booked.empty()) << absent->Kuerzel << " " << items;
    for (const auto& [lesson, period] : booked) {
      for (size_t i = 0; i < m.TermineListe.size(); ++i)
        if (m.TermineListe[i].Termin == lesson && m.TermineListe[i].Position == period)
          m.TerminGewaehlt(int(i));
      // An item booked as part of a block may have lost its record when its partner was deleted.
      // There is then nothing left to take back.
      if (m.GetAenderung()) EXPECT_TRUE(m.Loeschen());
    }
    EXPECT_EQ(stand(), before);
    // The plan is shared by the three seeds, so the absence has to go before the next one starts.
    absent->Fehlzeiten.Remove(f);
  }
  zeitlib::ResetUhr();
  InstallUserServices(old);
}

}  // namespace
}  // namespace tessera::coverdesk
