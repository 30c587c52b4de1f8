// The form models of the booking, bring-forward and info dialogs and the supervision-substitute
// list, on the hand-made week.
#include "coverplanner/erstellungsdialoge.h"

#include <gtest/gtest.h>

#include "support/spaltenpruefung.h"

#include "erstellung_fixture.h"
#include "model/covermodel/wochensuche.h"

namespace tessera::coverdesk {
namespace {

using namespace testing_erstellung;

// The fixture gives AUS two missed hours in February and FRE none, so the same month 2 yields both
// cases.
TEST(Verbuchen, MissedHourOnlyWhenTheMonthHasOne) {
  Woche w;
  const TVerbuchenForm aus = TVerbuchenForm::Fuer(*w.aus, 2);
  EXPECT_EQ(aus.Kopf, "Sie haben \"AUS\" als Vertretung gewählt.");
  EXPECT_TRUE(aus.AusfallMoeglich);
  // Choice 0 stands for the missed hour and is preselected when there is one; without one the form
  // starts at 1.
  EXPECT_EQ(aus.Auswahl, 0);
  const TVerbuchenForm fre = TVerbuchenForm::Fuer(*w.fre, 2);
  EXPECT_FALSE(fre.AusfallMoeglich);
  EXPECT_EQ(fre.Auswahl, 1);
  EXPECT_EQ(fre.Ergebnis(true), 1);
  // The argument tells whether the dialog was confirmed; a cancelled one gives -1 whatever is
  // selected.
  EXPECT_EQ(fre.Ergebnis(false), -1);
  // Another month, or one outside 1..12, has none.
  EXPECT_FALSE(TVerbuchenForm::Fuer(*w.aus, 3).AusfallMoeglich);
  EXPECT_FALSE(TVerbuchenForm::Fuer(*w.aus, 13).AusfallMoeglich);
}

TEST(Vorziehen, LaterWeeksOnlyWhereTheLessonCanStillBeBroughtForward) {
  Woche w;
  TElement* event = w.a->GetElement();
  // KRA's own lesson K, Monday period 4 with 5a, is to move into MUE's lesson A of the same class,
  // hence the 4 in the heading.
  TVorziehenForm f = TVorziehenForm::Fuer(w.plan, w.kra, event, 4, w.mo, 14);
  EXPECT_EQ(f.Kopf, "Sie haben \"KRA\" vorgezogen von Mo " + zeitlib::PositionToStr(w.e, 4) +
                        " als Vertretung gewählt.");
  // Every Monday to the planning end, 27 March.
  ASSERT_EQ(f.Daten.size(), 8u);
  EXPECT_EQ(f.Daten[0].Text, "02.02.2026");
  // Tage counts days from the first date: 49 is seven weeks after 2 February, Monday 23 March, the
  // last Monday before the end.
  EXPECT_EQ(f.Daten[7].Tage, 49);

  // A week where he is absent, where the lesson is cancelled or already covered, is left out.
  w.lehrerAbwesend(w.kra, w.mo + 14, w.mo + 14);
  // Adds a change record for K on the given day. Only a cover gets a substitute teacher; a
  // cancellation has none.
  auto record = [&](uint8_t merkmal, TDateTime d) {
    auto r = w.records.NewVE();
    r->Merkmal = merkmal;
    r->Datum = d;
    r->Position = 4;
    r->SetTermin(w.k);
    if (merkmal == vemerkmal::Vertretung) r->SetVLehrer(w.fre);
    w.records.Add(std::move(r));
  };
  record(vemerkmal::Frei, w.mo + 21);
  record(vemerkmal::Vertretung, w.mo + 28);
  f = TVorziehenForm::Fuer(w.plan, w.kra, event, 4, w.mo, 14);
  std::vector<int> tage;
  for (const auto& d : f.Daten) tage.push_back(d.Tage);
  // The absence took 14 (16 February), the cancelled lesson 21 and the covered one 28; the other
  // five weeks stay.
  EXPECT_EQ(tage, (std::vector<int>{0, 7, 35, 42, 49}));

  // The date goes in with a time of day and comes back as the plain chosen day: entry 1 is 7 days
  // on, without the half day.
  TDateTime date = w.mo + 0.5;
  f.Auswahl = 1;
  EXPECT_TRUE(f.Ok(date));
  EXPECT_EQ(date, w.mo + 7);
  // Five entries are left, 0 to 4, so index 9 must be refused instead of read.
  f.Auswahl = 9;
  EXPECT_FALSE(f.Ok(date));

  // A lesson of other classes is never offered past the first entry.
  f = TVorziehenForm::Fuer(w.plan, w.kra, w.l->GetElement(), 4, w.mo, 14);
  // L belongs to 6a while KRA's period 4 is with 5a, so just the first date remains.
  EXPECT_EQ(f.Daten.size(), 1u);
}

TEST(InfoDialog, NewAndEditedInfoLines) {
  Woche w;
  ASSERT_FALSE(TInfoForm::Lehrerliste(w.plan).empty());
  // The empty first entry means no teacher, so list indexes run one ahead of the plan's: MUE is 1,
  // KRA 2.
  EXPECT_EQ(TInfoForm::Lehrerliste(w.plan).front(), "");
  ASSERT_GT(TInfoForm::Lehrerliste(w.plan).size(), 1u);
  EXPECT_EQ(TInfoForm::Lehrerliste(w.plan)[1], "MUE");
  TInfoForm f = TInfoForm::Fuer(w.plan, nullptr, 3, w.mo);
  EXPECT_FALSE(f.GanzerTag());
  // Whole day is stored as position 0 and replaces the period 3 the form was opened with.
  f.SetGanzerTag(true);
  EXPECT_EQ(f.Position, 0);
  f.Lehrer = 2;  // KRA
  f.Raum = 4;    // R4
  f.Info = "Wandertag";
  const int before = w.records.Count();
  // Without a record Anwenden creates one and adds it to the plan; given one, as below, it changes
  // that record and the count stays.
  TLehrerVE* r = f.Anwenden(w.plan, nullptr);
  EXPECT_EQ(w.records.Count(), before + 1);
  EXPECT_EQ(r->Typ, vetyp::Info);
  EXPECT_EQ(r->Position, 0);
  EXPECT_EQ(r->Merkmal, vemerkmal::Keine);
  EXPECT_EQ(r->GetVLehrerGesetzt(), w.kra);
  EXPECT_EQ(r->GetVRaumGesetzt(), w.r4);
  EXPECT_EQ(r->GetKlasse(), nullptr);

  // For an existing record its own date and position win over the period 5 and the later day
  // passed in.
  TInfoForm again = TInfoForm::Fuer(w.plan, r, 5, w.mo + 3);
  EXPECT_EQ(again.Position, 0);
  EXPECT_EQ(again.Datum, w.mo);
  EXPECT_EQ(again.Lehrer, 2);
  EXPECT_EQ(again.Raum, 4);
  EXPECT_EQ(again.Info, "Wandertag");
  // Choosing the empty entry must clear the teacher stored before, not keep KRA.
  again.Lehrer = 0;
  again.Anwenden(w.plan, r);
  EXPECT_EQ(w.records.Count(), before + 1);
  EXPECT_EQ(r->GetVLehrerGesetzt(), nullptr);
}

TEST(Aufsichtslehrer, NeitherTheOwnNorAbsentTeachersAreOffered) {
  Woche w;
  TAusgewaehlteWoche sel;
  SetAusgewaehlteWoche(w.e, sel, zeitlib::GetPlanWocheVonDatum(w.e, w.mo));
  w.lehrerAbwesend(w.kla, w.mo, w.mo);
  // KRA has the same slot every week: he is not offered either.
  TTermin* own = w.kra->Termine.Append();
  // Copying the position of MUE's supervision puts KRA's own appointment in exactly the slot to be
  // filled.
  own->SetTagPosition(w.aufsicht->GetTagPosition());
  own->SetDauerRec(TDauer{1, 0});
  own->SetLehrer(w.kra);
  const TAufsichtsSlot slot = TAufsichtsSlot::Fuer(*w.aufsicht, w.mo);
  EXPECT_EQ(slot.Bereich, w.hof);
  EXPECT_EQ(slot.Lage.Position, 1);
  const auto rows = CollectAufsichtslehrer(w.plan, sel, slot);
  std::vector<std::string> names;
  for (const auto& r : rows) names.push_back(r.Lehrer->Kuerzel);
  EXPECT_EQ(std::count(names.begin(), names.end(), "MUE"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "KLA"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "KRA"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "FRE"), 1);
  for (const auto& r : rows) {
    // Absent teachers are left out of the rows altogether, not listed with a code for it.
    EXPECT_NE(r.Code, aufsicht::Fehlt);
    EXPECT_EQ(r.Aufsichten, r.Lehrer->TerminCount());
  }
  // An assertion, because front() on an empty list is undefined.
  ASSERT_FALSE(rows.empty());

  // The list's columns by name: caption, width, alignment and the value of that name.
  TAufsichtslehrerZeile zeile = rows.front();
  // Set by hand, so the expected column texts do not depend on the fixture's numbers.
  zeile.Aufsichten = 4;
  zeile.Bemerkung = "nur vormittags";
  using S = TAufsichtslehrerSpalte;
  using W = test::Spaltenwert;
  const auto& spalten = AufsichtslehrerSpalten();
  const std::vector<std::string> werte = SpaltenWerte(spalten, zeile);
  test::PruefeSpalten(spalten,
                      std::map<S, W>{{S::Kuerzel, {"Kürzel", TAusrichtung::Links, zeile.Lehrer->Kuerzel}},
                                     {S::Aufsichten, {"Aufsichten", TAusrichtung::Mitte, "4"}},
                                     {S::Bemerkung, {"Bemerkung", TAusrichtung::Links, "nur vormittags"}}},
                      {int(werte.size()), [&](int c) { return std::string(spalten[size_t(c)].Caption); },
                       [&](int c) { return werte[size_t(c)]; }, nullptr});
  // Widths are looked up through the column's identifier, so this check holds in whatever order
  // the columns stand.
  for (auto [spalte, breite] : {std::pair{S::Kuerzel, 80}, {S::Aufsichten, 70}, {S::Bemerkung, 300}})
    EXPECT_EQ(spalten[size_t(SpaltenIndex(spalten, spalte))].Breite, breite);
}

}  // namespace
}  // namespace tessera::coverdesk
