// The absence overview's rows and time texts and the absence-reason statistics.
#include <gtest/gtest.h>

#include <map>

#include "coverplanner/fehlzeitdialoge.h"
#include "model/fehlzeiten.h"
#include "model/plan.h"
#include "model/schluessel.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

TDateTime fdTag(int month, int day) { return zeitlib::EncodeDate(2026, month, day); }

// A plan of eight single-unit periods a day from 10 August to 18 December 2026, with two teachers
// and the clock held on Wednesday 16 September. The tests add absences through fehlt and read the
// rows back.
struct FehlzeitenPlan {
  Plan plan;
  // Refers into plan and so has to be declared after it.
  TEigenschaft& e = plan.Eigenschaft();
  TLehrer* mue;
  TLehrer* kra;
  FehlzeitenPlan() {
    e.StdProTag = 8;
    e.EinheitenProStd = 1;
    e.ZeitraumVon = fdTag(8, 10);
    e.ZeitraumBis = fdTag(12, 18);
    // Fills the key lists; the tests take absence reasons from them by index.
    plan.SchluesselVerzeichnisse().SetDefaults();
    mue = plan.Lehrer().AddNew();
    mue->Kuerzel = "MUE";
    kra = plan.Lehrer().AddNew();
    kra->Kuerzel = "KRA";
    zeitlib::SetUhr(fdTag(9, 16) + 0.4);  // a Wednesday
  }
  // The clock set in the constructor outlives the plan, so it is reset here or later tests would
  // see 16 September as today.
  ~FehlzeitenPlan() { zeitlib::ResetUhr(); }
  // Stores the values unchecked, which lets a test enter an end before the start. The teacher's
  // list keeps the absence; the pointer is for setting a reason on it.
  TFehlzeit* fehlt(TLehrer* t, TDateTime von, int vonPos, TDateTime bis, int bisPos) {
    TFehlzeit* f = t->Fehlzeiten.Add();
    f->VonDatum = von;
    f->BisDatum = bis;
    f->VonPosition = vonPos;
    f->BisPosition = bisPos;
    return f;
  }
};

TEST(FehlzeitenUebersicht, TimeTextsCountUnitsAndShowPeriods) {
  FehlzeitenPlan p;
  TFehlzeit* lang = p.fehlt(p.mue, fdTag(9, 14), 3, fdTag(9, 16), 2);
  // Each day shows its own share of the absence: the first from period 3 to the day's last, the
  // middle one whole, the last up to period 2.
  EXPECT_EQ(FehlzeitZeitText(p.e, *lang, fdTag(9, 14)), "(3-8)");
  EXPECT_EQ(FehlzeitZeitText(p.e, *lang, fdTag(9, 15)), "ganztags");
  EXPECT_EQ(FehlzeitZeitText(p.e, *lang, fdTag(9, 16)), "(1-2)");
  TFehlzeit* eine = p.fehlt(p.kra, fdTag(9, 17), 5, fdTag(9, 17), 5);
  // A single period is shown as a bare number without brackets.
  EXPECT_EQ(FehlzeitZeitText(p.e, *eine, fdTag(9, 17)), "5");
  // First period number 0 shifts the numbers, not the whole day.
  p.e.Stundenbeginn = 0;
  // With numbering from 0 the stored periods 3 to 8 read 2 to 7, while the stored values stay the
  // same.
  EXPECT_EQ(FehlzeitZeitText(p.e, *lang, fdTag(9, 14)), "(2-7)");
  EXPECT_EQ(FehlzeitZeitText(p.e, *lang, fdTag(9, 15)), "ganztags");
  // Two units a period: a whole day of units is "ganztags", units 3 and 4 are period 2.
  p.e.Stundenbeginn = 1;
  // Positions are stored in units: 4 periods of 2 units make 8 again, so 1 to 8 is still a full
  // day although there are only four periods.
  p.e.StdProTag = 4;
  p.e.EinheitenProStd = 2;
  TFehlzeit* tag = p.fehlt(p.kra, fdTag(9, 21), 1, fdTag(9, 21), 8);
  EXPECT_EQ(FehlzeitZeitText(p.e, *tag, fdTag(9, 21)), "ganztags");
  TFehlzeit* zwei = p.fehlt(p.kra, fdTag(9, 22), 3, fdTag(9, 22), 4);
  EXPECT_EQ(FehlzeitZeitText(p.e, *zwei, fdTag(9, 22)), "2");
}

TEST(FehlzeitenUebersicht, RowsPerDayAndTodayOnly) {
  FehlzeitenPlan p;
  p.fehlt(p.mue, fdTag(9, 14), 3, fdTag(9, 16), 2);
  p.fehlt(p.kra, fdTag(9, 10), 1, fdTag(9, 15), 8);  // ended yesterday
  p.fehlt(p.kra, fdTag(9, 16), 4, fdTag(9, 18), 8);  // starts today
  p.mue->Fehlzeiten[0]->SetGrund(p.plan.SchluesselVerzeichnisse().FehlgruendeLehrer()[0]);
  const auto alle = FehlzeitenZeilen(p.plan, false);
  // MUE's 14 to 16 September gives 3 rows, KRA's 10 to 15 gives 6 including Saturday 12 and Sunday
  // 13, and KRA's 16 to 18 gives 3.
  ASSERT_EQ(alle.size(), 3u + 6u + 3u) << "weekends included";
  EXPECT_EQ(alle[0].Kuerzel, "MUE");
  EXPECT_FALSE(alle[0].Grund.empty());
  // Rows 0 to 2 are MUE's three days, so row 3 is the first of KRA's, whose absences have no
  // reason.
  EXPECT_TRUE(alle[3].Grund.empty());
  const auto heute = FehlzeitenZeilen(p.plan, true);
  // Of the twelve rows two fall on the 16th: MUE's last day and the first day of KRA's second
  // absence.
  ASSERT_EQ(heute.size(), 2u);
  EXPECT_EQ(heute[0].Zeit, "(1-2)");
  EXPECT_EQ(heute[1].Kuerzel, "KRA");
  EXPECT_EQ(heute[1].Datum, fdTag(9, 16));
  EXPECT_EQ(heute[1].Zeit, "(4-8)");
}

TEST(FehlzeitenUebersicht, EveryColumnShowsTheValueOfItsName) {
  FehlzeitenPlan p;
  p.fehlt(p.mue, fdTag(9, 16), 3, fdTag(9, 16), 5);
  TSchluesselEintrag* grund = p.plan.SchluesselVerzeichnisse().FehlgruendeLehrer()[0];
  p.mue->Fehlzeiten[0]->SetGrund(grund);
  const auto rows = FehlzeitenZeilen(p.plan, false);
  ASSERT_EQ(rows.size(), 1u);
  const TFehlzeitenZeile& r = rows[0];
  struct Erwartet {
    TFehlzeitenSpalte spalte;
    const char* caption;
    std::string wert;
  };
  // Keyed by column name, so the expected values do not depend on the order of the columns.
  const std::map<std::string, Erwartet> erwartet = {
      {"Kuerzel", {TFehlzeitenSpalte::Kuerzel, "Kürzel", "MUE"}},
      {"Zeit", {TFehlzeitenSpalte::Zeit, "Zeit", "(3-5)"}},
      {"Grund", {TFehlzeitenSpalte::Grund, "Grund", grund->Kuerzel + " " + grund->Bezeichnung}},
  };
  const auto& spalten = FehlzeitenSpalten();
  ASSERT_EQ(spalten.size(), erwartet.size());
  for (size_t i = 0; i < spalten.size(); ++i) {
    const TFehlzeitenSpalteDef& s = spalten[i];
    const auto e = erwartet.find(s.Name);
    // Has to stop the test here, as the lines below dereference the entry found.
    ASSERT_NE(e, erwartet.end()) << s.Name;
    EXPECT_EQ(s.Spalte, e->second.spalte) << s.Name;
    EXPECT_STREQ(s.Caption, e->second.caption) << s.Name;
    EXPECT_EQ(s.Wert(r), e->second.wert) << s.Name;
    // The lookup by identifier must lead back to the position at which the column stands in the
    // list.
    EXPECT_EQ(FehlzeitenSpaltenIndex(s.Spalte), int(i)) << s.Name;
  }
}

TEST(FehlzeitenUebersicht, OddStoredAbsencesGiveFewRows) {
  FehlzeitenPlan p;
  p.fehlt(p.mue, fdTag(9, 18), 1, fdTag(9, 14), 8);  // start after end
  // Over two million days, with positions 0 and 99 outside the day's 1 to 8.
  p.fehlt(p.mue, zeitlib::EncodeDate(1900, 1, 1), 0, zeitlib::EncodeDate(9000, 1, 1), 99);
  const auto rows = FehlzeitenZeilen(p.plan, false);
  // The planning period has 131 days. The limits show that the endless absence is cut to a modest
  // range without fixing the exact number of rows.
  EXPECT_LT(rows.size(), 2000u);
  EXPECT_GT(rows.size(), 100u);
  for (const auto& r : rows) EXPECT_FALSE(r.Zeit.empty());
}

TEST(FehlzeitenUebersicht, DateFiltersByRelativeDaysAndMonths) {
  using F = TDatumsfilter;
  auto d = [](int y, int m, int t) { return zeitlib::EncodeDate(y, m, t); };
  struct Fall {
    // Today comes first here, while ImDatumsfilter takes the tested date before today.
    TDateTime heute, datum;
    F filter;
    bool passt;
  };
  const Fall faelle[] = {
      {d(2026, 9, 16), d(2026, 9, 15) + 0.7, F::Gestern, true},  // the time of day does not count
      {d(2026, 9, 16), d(2026, 9, 16), F::Gestern, false},
      {d(2026, 9, 16), d(2026, 9, 16) + 0.99, F::Heute, true},
      {d(2026, 9, 16), d(2026, 9, 17), F::Heute, false},
      {d(2026, 9, 16), d(2026, 9, 17), F::Morgen, true},
      {d(2026, 3, 1), d(2026, 2, 28), F::Gestern, true},
      {d(2026, 12, 31), d(2027, 1, 1), F::Morgen, true},
      {d(2027, 1, 1), d(2026, 12, 31), F::Gestern, true},
      {d(2026, 9, 16), d(2026, 9, 1), F::DieserMonat, true},
      {d(2026, 9, 16), d(2026, 9, 30), F::DieserMonat, true},
      {d(2026, 9, 16), d(2025, 9, 16), F::DieserMonat, false},  // same month a year before
      {d(2026, 9, 16), d(2026, 10, 1), F::DieserMonat, false},
      {d(2026, 9, 16), d(2026, 8, 31), F::LetzterMonat, true},
      {d(2026, 9, 16), d(2026, 8, 1), F::LetzterMonat, true},
      {d(2026, 9, 16), d(2026, 7, 31), F::LetzterMonat, false},
      {d(2026, 1, 10), d(2025, 12, 24), F::LetzterMonat, true},
      {d(2026, 1, 10), d(2026, 12, 24), F::LetzterMonat, false},
      {d(2026, 12, 10), d(2027, 1, 6), F::NaechsterMonat, true},
      {d(2026, 12, 10), d(2026, 1, 6), F::NaechsterMonat, false},
      {d(2026, 9, 16), d(2026, 10, 31), F::NaechsterMonat, true},
      {d(2026, 9, 16), d(2026, 11, 1), F::NaechsterMonat, false},
      {d(2026, 9, 16), d(1990, 1, 1), F::Alle, true},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(ImDatumsfilter(f.filter, f.datum, f.heute), f.passt)
        << DatumsfilterTexte()[size_t(f.filter)] << " " << f.datum << " / " << f.heute;
  // The texts are indexed by the filter's value, so there must be one for each up to
  // NaechsterMonat; a filter added after it has to be counted here too.
  EXPECT_EQ(DatumsfilterTexte().size(), size_t(F::NaechsterMonat) + 1);
}

TEST(Fehlgrundstatistik, CountsReasonsFromThePlanStartPerDepartment) {
  FehlzeitenPlan p;
  TSchluesselVerzeichnis& gruende = p.plan.SchluesselVerzeichnisse().FehlgruendeLehrer();
  // The absences below use reason 1, which needs at least two entries.
  ASSERT_GE(gruende.Count(), 2);
  p.fehlt(p.mue, fdTag(9, 14), 1, fdTag(9, 14), 8)->SetGrund(gruende[1]);
  p.fehlt(p.mue, fdTag(9, 15), 1, fdTag(9, 15), 8)->SetGrund(gruende[1]);
  // Ends on 2 July, before the plan starts on 10 August, so MUE's count for this reason is 2 and
  // not 3.
  p.fehlt(p.mue, fdTag(7, 1), 1, fdTag(7, 2), 8)->SetGrund(gruende[1]);  // before the plan
  auto* abteilung = p.plan.Abteilungen().AddNew();
  abteilung->Kuerzel = "MINT";
  auto* leer = p.plan.Abteilungen().AddNew();
  leer->Kuerzel = "SPORT";
  p.mue->AddAbteilung(abteilung);
  // Null selects no department and gives a row for both teachers.
  const auto alle = FehlgrundZeilen(p.plan, nullptr);
  ASSERT_EQ(alle.size(), 2u);
  EXPECT_EQ(alle[0].Anzahl[1], 2);
  // A teacher without absences still gets a row, with a zero for each reason.
  EXPECT_EQ(alle[1].Anzahl, std::vector<int>(size_t(gruende.Count()), 0));
  EXPECT_EQ(FehlgrundSpalten(p.plan).size(), size_t(gruende.Count()));
  // MUE alone was put into MINT, and SPORT has nobody, so the filter leaves one row and none.
  EXPECT_EQ(FehlgrundZeilen(p.plan, abteilung).size(), 1u);
  EXPECT_TRUE(FehlgrundZeilen(p.plan, leer).empty());
}

}  // namespace

}  // namespace tessera::coverdesk
