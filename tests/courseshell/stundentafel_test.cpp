// The hour-table dialog's rows: statistics mode and its preset, the single subjects grid, the
// unit change, the lines written back on OK and nothing written without it.
#include <gtest/gtest.h>

#include "courseshell/stundentafelform.h"
#include "model/eigenschaften.h"
#include "model/plan.h"
#include "model/schluesselestat.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_stundentafeln.h"
#include "samples/sampleplans.h"
#include "tests/courseshell/statistik_fixture.h"

namespace tessera {
namespace {

using testing_statistik::AddStatistik;
using S = TStundentafelSpalte;

// GoogleTest builds a new fixture object for each test, so a test can add keys, edit tables and
// save without affecting the next one. The pointers AddStatistik returns lead into this plan, so
// use them only while the fixture lives.
class StundentafelTest : public ::testing::Test {
 protected:
  StundentafelTest() : plan(samples::MakeSmallPlan()) {}
  // The grid's value for a subject is its list index plus one, so the plan's first subject has
  // value 1. That leaves 0 free for a row without a subject, as the key "d" produces below.
  int FachWert(const char* kuerzel) {
    return plan->Faecher().IndexToVariant(plan->Faecher().FindByKuerzel(kuerzel, true)).value() + 1;
  }
  std::unique_ptr<Plan> plan;
};

// Follows one table through the whole cycle: open, preset, save, open again. The preset fills only
// the form's rows, and the table gets its lines in Speichern.
TEST_F(StundentafelTest, EmptyTableInStatisticsModeIsPresetFromItsGradeOnly) {
  auto s = AddStatistik(*plan);
  TStundentafelForm form(*plan, *s.tafel);
  ASSERT_TRUE(form.Statistikmodus());
  EXPECT_TRUE(form.KannVorbesetzen());
  EXPECT_EQ(form.Caption(), "Stundentafel \"BFS11\"");
  EXPECT_EQ(form.Kopf(), "Berufsfachschule, Technik, Stufe 11");
  EXPECT_EQ(form.Kopf2(), "Gültig bis  31.07.2027");
  EXPECT_EQ(form.KopfFaecher(), "Zusatzfächer");
  form.Aktivieren();
  // D and M of grade 11 in list order; the key "d" finds no subject; grade 12's PH is left out.
  ASSERT_EQ(form.Statistik.size(), 3u);
  EXPECT_TRUE(form.Faecher.empty());
  const TStundentafelZeile& d = form.Statistik[0];
  EXPECT_EQ(d.Fach, FachWert("D"));
  EXPECT_EQ(d.Unterrichtsart, 1);
  // The preset takes the target hours from the key's maximum: D was added with 2 to 4, so Soll is
  // 4.
  EXPECT_EQ(d.Soll, "4");
  EXPECT_EQ(d.Min, "2");
  EXPECT_EQ(d.Max, "4");
  // In statistics mode the key columns hold the entries' IDs. Without statistics the category
  // column holds a list position plus one instead.
  EXPECT_EQ(d.Kategorie, s.pflicht->ID());
  EXPECT_EQ(d.Form, s.klassenunterricht->ID());
  EXPECT_EQ(d.Stundentafelfach, s.keyD->ID());
  EXPECT_EQ(form.Statistik[1].Fach, 0);
  EXPECT_EQ(form.Statistik[1].Stundentafelfach, s.keyKlein->ID());
  EXPECT_EQ(form.Statistik[2].Fach, FachWert("M"));
  EXPECT_EQ(form.Statistik[2].Kategorie, s.wahl->ID());
  // The maxima of the three rows add up: 4 for D, 1 for "d" and 5 for M.
  EXPECT_EQ(TStundentafelForm::Summe(form.Statistik, &TStundentafelZeile::Soll), "10");
  // The preset has not touched the table: Cancel leaves it empty.
  EXPECT_EQ(s.tafel->EintragCount(), 0);

  form.Speichern();
  ASSERT_EQ(s.tafel->EintragCount(), 3);
  const TStundentafelEintrag& e = *s.tafel->GetEintrag(0);
  // Kennzeichen decides which grid a line belongs to: false for a statistics line, true for an
  // additional subject.
  EXPECT_FALSE(e.Kennzeichen);
  EXPECT_EQ(e.GetFach(), plan->Faecher().FindByKuerzel("D", true));
  EXPECT_EQ(e.GetUnterrichtsart(), plan->SchluesselVerzeichnisse().GetUnterrichtsartKurs());
  EXPECT_DOUBLE_EQ(e.Soll, 4);
  EXPECT_DOUBLE_EQ(e.Min, 2);
  EXPECT_DOUBLE_EQ(e.Max, 4);
  EXPECT_EQ(e.GetUnterrichtskategorie(), s.pflicht);
  EXPECT_EQ(e.GetUnterrichtsform(), s.klassenunterricht);
  EXPECT_EQ(e.GetStundentafelfach(), s.keyD);
  // A row whose subject value is 0 is still stored, with a null subject, so its statistics key is
  // not lost.
  EXPECT_EQ(s.tafel->GetEintrag(1)->GetFach(), nullptr);
  // Loaded again, the lines come back as they were stored.
  TStundentafelForm again(*plan, *s.tafel);
  again.Aktivieren();
  // The table now has lines, so this second opening loads them rather than running the preset.
  // Whole rows are compared, including the one without a subject.
  EXPECT_EQ(again.Statistik, form.Statistik);
}

TEST_F(StundentafelTest, PresetReplacesBothGridsAndCancelKeepsTheTablesLines) {
  auto s = AddStatistik(*plan);
  TFach* en = plan->Faecher().FindByKuerzel("E", true);
  s.tafel->AddEintragWerte(en, nullptr, 3, 0, 1, "alt")->Kennzeichen = true;
  TStundentafelForm form(*plan, *s.tafel);
  form.Aktivieren();
  // A table with lines is not preset on opening.
  EXPECT_TRUE(form.Statistik.empty());
  ASSERT_EQ(form.Faecher.size(), 1u);
  // Called explicitly, the preset also runs on a table that has lines and drops the rows already
  // loaded. The stored line survives because Speichern is not called here.
  form.Vorbesetzen();
  EXPECT_EQ(form.Statistik.size(), 3u);
  EXPECT_TRUE(form.Faecher.empty());
  ASSERT_EQ(s.tafel->EintragCount(), 1);
  EXPECT_EQ(s.tafel->GetEintrag(0)->GetFach(), en);
  EXPECT_EQ(s.tafel->GetEintrag(0)->Bemerkung, "alt");
}

TEST_F(StundentafelTest, WithoutAMatchingCourseTheHeaderSaysSoAndNoPresetRuns) {
  auto s = AddStatistik(*plan);
  // Without profile and grade no course matches, and the header leaves both parts out. Statistics
  // mode stays on all the same, so it does not depend on a match.
  s.tafel->SetProfil(nullptr);
  s.tafel->Stufe = 0;
  TStundentafelForm form(*plan, *s.tafel);
  EXPECT_TRUE(form.Statistikmodus());
  EXPECT_FALSE(form.KannVorbesetzen());
  EXPECT_EQ(form.Kopf(), "Berufsfachschule");
  EXPECT_EQ(form.Kopf2(), "Keine ESTAT-Stundentafel gefunden.");
  form.Aktivieren();
  // Called although KannVorbesetzen is false: the call must then leave the grid empty.
  form.Vorbesetzen();
  EXPECT_TRUE(form.Statistik.empty());
  EXPECT_TRUE(form.Auswahl(S::Kategorie, true).empty());
}

TEST_F(StundentafelTest, WithoutStatisticsEveryLineIsASubjectRowStoredAsAdditional) {
  TStundentafel* t = plan->Stundentafeln().AddNew();
  t->Kuerzel = "5";
  TSchluesselEintrag* kat = testing_statistik::Eintrag(plan->SchluesselVerzeichnisse().Unterrichtskategorien(), "P", "Pflicht");
  TFach* d = plan->Faecher().FindByKuerzel("D", true);
  TStundentafelEintrag* line = t->AddEintragWerte(d, nullptr, 4, 1, 1.5, "");
  line->Kennzeichen = false;  // a statistics line of an earlier plan
  line->SetUnterrichtskategorie(kat);
  TStundentafelForm form(*plan, *t);
  EXPECT_FALSE(form.Statistikmodus());
  EXPECT_EQ(form.KopfFaecher(), "Fächer");
  form.Aktivieren();
  ASSERT_EQ(form.Faecher.size(), 1u);
  EXPECT_TRUE(form.Statistik.empty());
  EXPECT_EQ(form.Faecher[0].Fach, FachWert("D"));
  EXPECT_EQ(form.Faecher[0].Wertfaktor, "1,5");
  // The value is the position in the plan's category list plus one, not the key's ID.
  EXPECT_EQ(form.Faecher[0].Kategorie, plan->SchluesselVerzeichnisse().Unterrichtskategorien().IndexOf(kat) + 1);
  // A new row: lesson kind 1, factor 1; bad numbers count 0, a factor above 9999 is cut.
  TStundentafelZeile z;
  z.Fach = FachWert("M");
  z.Soll = "drei";
  z.Differenz = "0,5";
  z.Wertfaktor = "20000";
  form.Faecher.push_back(z);
  form.Speichern();
  ASSERT_EQ(t->EintragCount(), 2);
  // Saving in this mode turns the former statistics line into an additional one but keeps its
  // category.
  EXPECT_TRUE(t->GetEintrag(0)->Kennzeichen);
  EXPECT_EQ(t->GetEintrag(0)->GetUnterrichtskategorie(), kat);
  const TStundentafelEintrag& m = *t->GetEintrag(1);
  EXPECT_TRUE(m.Kennzeichen);
  EXPECT_EQ(m.GetUnterrichtsart(), plan->SchluesselVerzeichnisse().Unterrichtsarten()[0]);
  EXPECT_DOUBLE_EQ(m.Soll, 0);
  EXPECT_DOUBLE_EQ(m.Differenz, 0.5);
  EXPECT_DOUBLE_EQ(m.Wertfaktor, 9999);
}

TEST_F(StundentafelTest, UnitChangeConvertsTheSubjectsGridOnlyAndIsStored) {
  auto s = AddStatistik(*plan);
  // The conversion uses this lesson length: 2 hours become 2 * 45 = 90 in unit 3, and unit 0
  // brings back 2.
  plan->Eigenschaft().MinutenProStd = 45;
  TFach* en = plan->Faecher().FindByKuerzel("E", true);
  s.tafel->AddEintragWerte(en, nullptr, 2, 0, 1, "")->Kennzeichen = true;
  TStundentafelForm form(*plan, *s.tafel);
  form.Aktivieren();
  form.Vorbesetzen();
  // The preset has just emptied the subjects grid, so this new row is at index 0 and the English
  // line is gone from the form.
  form.Faecher.push_back({});
  form.Faecher[0].Soll = "2";
  form.Faecher[0].Differenz = "";
  form.SetEinheit(3);
  EXPECT_EQ(form.Faecher[0].Soll, "90");
  // An empty cell stays empty on conversion and does not turn into a zero.
  EXPECT_EQ(form.Faecher[0].Differenz, "");
  EXPECT_EQ(form.Statistik[0].Soll, "4");  // the statistics grid keeps its hours
  form.SetEinheit(0);
  EXPECT_EQ(form.Faecher[0].Soll, "2");
  form.SetEinheit(3);
  form.Speichern();
  EXPECT_EQ(s.tafel->Zeitdauer, 3);
  EXPECT_DOUBLE_EQ(s.tafel->GetEintrag(3)->Soll, 90);
  EXPECT_EQ(StundentafelEinheit(StundentafelEinheitIndex(2)), 2);
}

TEST_F(StundentafelTest, ChoiceListsOfTheStatisticsGridComeFromTheMatchingGradeOnce) {
  auto s = AddStatistik(*plan);
  TStundentafelForm form(*plan, *s.tafel);
  EXPECT_EQ(form.Auswahl(S::Kategorie, true),
            (std::vector<TAuswahlEintrag>{{s.pflicht->ID(), "Pflichtbereich"}, {s.wahl->ID(), "Wahlbereich"}}));
  // Both categories of grade 11 use the same lesson form, yet it is offered once.
  EXPECT_EQ(form.Auswahl(S::Form, true),
            (std::vector<TAuswahlEintrag>{{s.klassenunterricht->ID(), "Klassenunterricht"}}));
  // Codes that differ only in case remain separate choices, and grade 12's PH is missing.
  EXPECT_EQ(form.Auswahl(S::Stundentafelfach, true),
            (std::vector<TAuswahlEintrag>{{s.keyD->ID(), "D"}, {s.keyKlein->ID(), "d"}, {s.keyM->ID(), "M"}}));
  // With false the choices come from the plan's full lists, numbered from 1, so the last value
  // equals the list's count.
  const auto faecher = form.Auswahl(S::Fach, false);
  ASSERT_EQ(faecher.size(), size_t(plan->Faecher().Count()));
  EXPECT_EQ(faecher[0], (TAuswahlEintrag{1, plan->Faecher()[0]->Kuerzel}));
  const auto kategorien = form.Auswahl(S::Kategorie, false);
  ASSERT_FALSE(kategorien.empty());
  EXPECT_EQ(kategorien.back(), (TAuswahlEintrag{plan->SchluesselVerzeichnisse().Unterrichtskategorien().Count(), "Wahlbereich"}));
}

TEST(StundentafelSumme, SumsNumbersAsZeroPointThreeHashes) {
  std::vector<TStundentafelZeile> rows(3);
  ASSERT_FALSE(rows.empty());
  rows[0].Soll = "1,5";
  ASSERT_GT(rows.size(), 1u);
  rows[1].Soll = "2";
  ASSERT_GT(rows.size(), 2u);
  rows[2].Soll = "x";
  // The unreadable "x" counts as 0: 1.5 + 2 + 0 gives 3,5.
  EXPECT_EQ(TStundentafelForm::Summe(rows, &TStundentafelZeile::Soll), "3,5");
  rows[2].Soll = "0,3333";
  // The exact sum 3.8333 is shown with at most three decimals, and trailing zeros are dropped, as
  // in 3,5 above.
  EXPECT_EQ(TStundentafelForm::Summe(rows, &TStundentafelZeile::Soll), "3,833");
  EXPECT_EQ(TStundentafelForm::Summe({}, &TStundentafelZeile::Differenz), "0");
}

}  // namespace
}  // namespace tessera
