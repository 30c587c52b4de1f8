// The hour-account dialogs' forms: monthly rows, the correction's range, the limits of a reset,
// the months a class absence touches and its resets, credit hours and the info lists.
#include <gtest/gtest.h>

#include "coverplanner/stundenkontendialoge.h"
#include "erstellung_fixture.h"
#include "model/voptionen.h"

namespace tessera::coverdesk {

namespace {

using testing_erstellung::Woche;

TEST(Stundenkonten, MonthlyRowsAndTheirButtons) {
  Woche w;
  w.kra->Vertretungsstunden[3] = 2;
  w.kra->Vertretungsstunden[11] = 5;
  const auto rows = MonatssummenZeilen(w.plan, nullptr, false);
  ASSERT_EQ(rows.size(), size_t(w.plan.Lehrer().Count()));
  EXPECT_EQ(rows[1].Kuerzel, "KRA");
  EXPECT_EQ(rows[1].Summe, "7");
  // The account counts months from 1 and the row from 0, so March is index 3 there and index 2
  // here. The sum "7" is March's 2 plus November's 5.
  EXPECT_EQ(rows[1].Monate[2], 2);
  // With true the rows show missed hours instead of substitution hours. The size is asserted first
  // because row 7 is read next.
  ASSERT_GT(MonatssummenZeilen(w.plan, nullptr, true).size(), 7u);
  EXPECT_EQ(MonatssummenZeilen(w.plan, nullptr, true)[7].Monate[1], 2) << "AUS's February";
  // A department without teachers gives no rows at all.
  auto* leer = w.plan.Abteilungen().AddNew();
  EXPECT_TRUE(MonatssummenZeilen(w.plan, leer, true).empty());
  // Short name and sum columns offer nothing; a reset needs missed hours.
  using S = TMonatssummenSpalte;
  const auto& spalten = MonatssummenSpalten();
  for (S fest : {S::Kuerzel, S::Summe}) EXPECT_FALSE(MonatssummenAendernFrei(SpaltenIndex(spalten, fest)));
  // Month to column and back must return the same month in both tables, and the month columns have
  // to lie behind the fixed ones, or a click on a sum would be taken for a month.
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(MonatssummenMonat(MonatssummenSpalte(m)), m);
    EXPECT_EQ(TVerrechnenForm::Monat(TVerrechnenForm::Spalte(m)), m);
    EXPECT_GE(MonatssummenSpalte(m), int(spalten.size()));
    EXPECT_GE(TVerrechnenForm::Spalte(m), int(TVerrechnenForm::Spalten().size()));
  }
  // A column past December belongs to no month and gives 0.
  EXPECT_EQ(MonatssummenMonat(MonatssummenSpalte(12) + 1), 0);
  EXPECT_TRUE(MonatssummenAendernFrei(MonatssummenSpalte(12)));
  const int maerz = MonatssummenSpalte(3);
  // The same cell with 2 hours is refused here and accepted below; the first argument alone makes
  // the difference.
  EXPECT_FALSE(MonatssummenZuruecksetzenFrei(false, maerz, 2));
  EXPECT_FALSE(MonatssummenZuruecksetzenFrei(true, maerz, 0));
  EXPECT_TRUE(MonatssummenZuruecksetzenFrei(true, maerz, 2));
  // The fixed columns by name: caption and the value of that name.
  const std::vector<std::string> werte = SpaltenWerte(spalten, rows[1]);
  EXPECT_EQ(werte[size_t(SpaltenIndex(spalten, S::Kuerzel))], "KRA");
  EXPECT_EQ(werte[size_t(SpaltenIndex(spalten, S::Summe))], "7");
  EXPECT_STREQ(spalten[size_t(SpaltenIndex(spalten, S::Summe))].Caption, "Summe");
  const auto& verrechnen = TVerrechnenForm::Spalten();
  const int lehrer = SpaltenIndex(verrechnen, TVerrechnenForm::TSpalte::Lehrer);
  // Checked before the index is turned into a size_t, where a negative one would become a huge
  // subscript.
  ASSERT_GE(lehrer, 0);
  EXPECT_STREQ(verrechnen[size_t(lehrer)].Caption, "Lehrer");
  EXPECT_EQ(SpaltenWerte(verrechnen, *w.kra)[size_t(lehrer)], "KRA");
}

TEST(Stundenkonten, CorrectionNeverClipsTheCurrentValue) {
  Woche w;
  // The usual upper limit is 99, as the value 4 shows below. A current value of 140 raises it to
  // 140, so that opening the dialog and confirming changes nothing.
  const TStatistikAendernForm f = TStatistikAendernForm::Fuer(*w.kra, "Ausfallstunden", 3, 140);
  EXPECT_EQ(f.Monat, "März");
  EXPECT_EQ(f.Beschriftung, "Ausfallstunden:");
  EXPECT_EQ(f.Maximum, 140);
  EXPECT_EQ(f.Ergebnis(true, 140), 140);
  EXPECT_EQ(TStatistikAendernForm::Fuer(*w.kra, "x", 3, 4).Maximum, 99);
  TStatistikAendernForm g = f;
  g.Wert = 7;
  EXPECT_EQ(g.Ergebnis(false, 140), 140) << "cancelled keeps the old value";
}

TEST(Stundenkonten, ResetStaysWithinTheOpenMissedHours) {
  Woche w;
  // Without a teacher there is no account to draw from, so neither the hours nor OK may be
  // available.
  TZuruecksetzenForm f = TZuruecksetzenForm::Fuer(w.plan, nullptr, 2);
  EXPECT_FALSE(f.SpinFrei());
  EXPECT_FALSE(f.OkFrei());
  f.SetLehrer(7);  // AUS: two missed hours in February
  EXPECT_EQ(f.Maximum, 2);
  // Asking for 5 is cut to the 2 open hours.
  f.SetStunden(5);
  EXPECT_EQ(f.Stunden, 2);
  f.SetMonat(3);
  EXPECT_EQ(f.Maximum, 0);
  EXPECT_EQ(f.Stunden, 0) << "a new month starts again at 0";
  // March has no missed hours, so applying is refused, and the single record counted further down
  // comes from February.
  EXPECT_FALSE(f.Anwenden());
  f.SetMonat(2);
  f.SetStunden(2);
  f.Info = "Ausgleich";
  ASSERT_TRUE(f.Anwenden());
  EXPECT_EQ(w.aus->Ausfallstunden[2], 0);
  ASSERT_EQ(w.plan.ZurueckVEListe().Count(), 1);
  const TZurueckVE* r = w.plan.ZurueckVEListe()[0];
  EXPECT_EQ(r->GetLehrer(), w.aus);
  EXPECT_EQ(r->Stunden, 2);
  EXPECT_EQ(r->Monat, 2);
  EXPECT_EQ(r->Info, "Ausgleich");
  // The account moved meanwhile: still never below 0.
  w.aus->Ausfallstunden[2] = 1;
  // The fields are written directly, past the limit in SetStunden, to act as a form opened while
  // the account still held 2. Taking 2 from 1 must end at 0 and not at -1.
  f.Stunden = 2;
  f.Maximum = 2;
  ASSERT_TRUE(f.Anwenden());
  EXPECT_EQ(w.aus->Ausfallstunden[2], 0);
}

TEST(Stundenkonten, ClassAbsenceMonthsOverTheYearsEnd) {
  // The result is indexed by month number, with no year. From December to January the end month is
  // smaller than the start month, so a plain loop from start to end would find none.
  const std::vector<bool> on = TVerrechnenForm::Monate(zeitlib::EncodeDate(2026, 12, 20),
                                                       zeitlib::EncodeDate(2027, 1, 10));
  std::vector<int> months;
  for (int m = 1; m <= 12; ++m)
    if (on[size_t(m)]) months.push_back(m);
  EXPECT_EQ(months, (std::vector<int>{1, 12}));
  const std::vector<bool> same = TVerrechnenForm::Monate(zeitlib::EncodeDate(2026, 3, 30),
                                                         zeitlib::EncodeDate(2026, 5, 2));
  // April lies wholly inside the span and must be set although neither date falls in it.
  EXPECT_TRUE(same[3] && same[4] && same[5] && !same[2] && !same[6]);
}

TEST(Stundenkonten, ClassAbsenceResetsAreRecordedOnlyOnOk) {
  Woche w;
  // 5a away on Monday 9 February: MUE's De and Ma, BLK's and KRA's Ma.
  auto absence = w.plan.KlassenVEListe().NewVE();
  absence->SetKlasse(w.k5a);
  absence->VonDatum = absence->BisDatum = zeitlib::EncodeDate(2026, 2, 9);
  TVerrechnenForm f = TVerrechnenForm::Fuer(w.plan, w.k5a, absence.get());
  EXPECT_EQ(f.Kopf, "Klasse 5a abwesend von 09.02.2026 bis 09.02.2026");
  ASSERT_EQ(f.Lehrer.size(), 3u);
  EXPECT_EQ(f.Lehrer[0], w.mue);
  ASSERT_EQ(f.Lehrer[2], w.kra);
  EXPECT_EQ(f.EndMonat, 2);
  // Cells are addressed by row and month less one, while ZuruecksetzenFrei and ResetForm take the
  // month itself: [2][1] and (2, 2) both mean KRA in February.
  const int32_t mue = f.Zellen[0][1];
  EXPECT_GT(mue, 0);
  EXPECT_EQ(f.Zellen[2][1], 1) << "KRA's Ma in period 4";
  // -1 marks a month outside the absence, as distinct from 0, which is a touched month with no
  // open hours. Neither can be reset.
  EXPECT_EQ(f.Zellen[0][0], -1) << "January is not touched";
  EXPECT_FALSE(f.ZuruecksetzenFrei(0, 1));
  ASSERT_TRUE(f.ZuruecksetzenFrei(2, 2));
  TZuruecksetzenForm reset = f.ResetForm(2, 2);
  EXPECT_TRUE(reset.Fest);
  EXPECT_EQ(reset.Maximum, 1);
  reset.SetLehrer(0);
  EXPECT_EQ(reset.GetLehrer(), w.kra) << "teacher and month are fixed";
  // More than the one open hour is asked for; the record made on OK must still hold 1.
  reset.SetStunden(3);
  // Changes the form's cell and nothing in the plan, so the dialog can still be left without a
  // trace.
  f.Zuruecksetzen(2, reset);
  EXPECT_EQ(f.Zellen[2][1], 0);
  EXPECT_FALSE(f.ZuruecksetzenFrei(2, 2));
  EXPECT_EQ(w.plan.ZurueckVEListe().Count(), 0) << "nothing recorded before OK";
  f.Ok();
  // MUE's cell was not reset, so after OK the account holds the value the cell showed.
  EXPECT_EQ(w.mue->Ausfallstunden[2], mue);
  EXPECT_EQ(w.kra->Ausfallstunden[2], 0);
  ASSERT_EQ(w.plan.ZurueckVEListe().Count(), 1);
  EXPECT_EQ(w.plan.ZurueckVEListe()[0]->Stunden, 1);
  // The record keeps its class absence, which tells it from a reset entered for a teacher alone.
  EXPECT_EQ(w.plan.ZurueckVEListe()[0]->GetKlassenVE(), absence.get());
}

TEST(Stundenkonten, CreditRecordKeptOrRemoved) {
  Woche w;
  TAnrechenStunden& list = w.plan.AnrechenStunden();
  TAnrechenStdForm f;
  EXPECT_FALSE(TAnrechenStdForm::Fuer(w.plan, nullptr, 2, w.mo, f));
  // The new record enters the list as soon as the form is filled, before OK; this is why
  // cancelling has to take it out again.
  ASSERT_TRUE(TAnrechenStdForm::Fuer(w.plan, w.kra, 2, w.mo, f));
  EXPECT_EQ(f.Caption, "KRA - Anrechenstunden");
  EXPECT_EQ(list.Count(), 1);
  f.Abbrechen();
  EXPECT_EQ(list.Count(), 0) << "a new record is not kept when cancelled";
  ASSERT_TRUE(TAnrechenStdForm::Fuer(w.plan, w.kra, 2, w.mo, f));
  f.Stunden = -2;
  f.Ok();
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list[0]->Stunden, -2);
  // Found again, cancelled: it stays; set to 0: it goes.
  ASSERT_TRUE(TAnrechenStdForm::Fuer(w.plan, w.kra, 2, w.mo, f));
  // Neu decides what cancelling does: a record found in the list stays, one made for this form
  // goes.
  EXPECT_FALSE(f.Neu);
  f.Abbrechen();
  EXPECT_EQ(list.Count(), 1);
  // 0 hours means no credit, so OK removes the record, while a negative value such as -2 is kept.
  f.Stunden = 0;
  f.Ok();
  EXPECT_EQ(list.Count(), 0);
}

TEST(Stundenkonten, CreditPositionRangeFollowsTheFirstPeriodNumber) {
  for (int erste : {0, 1}) {
    SCOPED_TRACE(erste);
    Woche w;
    w.e.Stundenbeginn = erste;
    TAnrechenStdForm f;
    ASSERT_TRUE(TAnrechenStdForm::Fuer(w.plan, w.kra, 1, w.mo, f));
    EXPECT_EQ(f.Minimum, erste);
    // Six periods are offered under the numbers the school shows: 0 to 5 when the first period is
    // 0, 1 to 6 when it is 1. The stored position counts from 1 in both cases, so OK has to
    // convert back.
    EXPECT_EQ(f.Maximum, erste + 5);
    EXPECT_EQ(f.Position, erste) << "period 1 is shown as the first period number";
    f.Stunden = 1;
    f.Ok();
    EXPECT_EQ(w.plan.AnrechenStunden()[0]->Position, 1) << "OK keeps the period";
  }
}

TEST(Stundenkonten, InfoListsDropBlankLines) {
  Woche w;
  TBemerkungenForm f = TBemerkungenForm::Fuer(w.plan);
  // Lines that are empty or hold just spaces or tabs are dropped. The others are kept as typed, so
  // " Fortbildung " does not lose its outer spaces.
  f.Lehrer = {"krank", "  ", "", " Fortbildung "};
  f.Klassen = {"\t"};
  f.Raeume = {"Wasserschaden"};
  f.KlassenFarbe = 0x0000FF;
  f.Anwenden(w.plan);
  const TVOptionen& o = w.plan.VOptionen();
  EXPECT_EQ(o.LehrerInfos, (std::vector<std::string>{"krank", " Fortbildung "}));
  EXPECT_TRUE(o.KlassenInfos.empty());
  EXPECT_EQ(o.RaumInfos.size(), 1u);
  EXPECT_EQ(o.KlassenFarbe, 0x0000FFu);
}

}  // namespace

}  // namespace tessera::coverdesk
