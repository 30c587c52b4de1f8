// The target-hours account: computed rows after each account, their hours, and writing back
// without them.
#include "courseshell/lehrersoll.h"

#include <gtest/gtest.h>

#include "model/plan.h"
#include "model/stammdaten_lehrer.h"
#include "model/stundenstatistik.h"
#include "samples/sampleplans.h"

namespace tessera {
namespace {

// Works on a small sample plan with one teacher and one key of each type. Tests build their own
// entry list and pass it to the functions, so the plan changes only where a test writes back.
class LehrerSollTest : public ::testing::Test {
 protected:
  LehrerSollTest() : plan(samples::MakeSmallPlan()) {
    // Takes the first teacher who has courses, because the actual hours must be above 0 for the
    // difference to mean anything.
    for (TLehrer* t : plan->Lehrer())
      if (t->VeranstaltungCount() > 0 && !lehrer) lehrer = t;
    for (const char* typ : {"P", "-", "+", "S", "I", "=", "K", "A"}) key(typ);
  }
  TLehrerSchluessel* key(const std::string& typ, double faktor = 0) {
    TLehrerSchluessel* k = plan->LehrerSchluessel().AddNew();
    // The running count keeps short names apart when a type is added twice, as happens with the
    // second "K" key.
    k->Kuerzel = "T" + typ + std::to_string(plan->LehrerSchluessel().Count());
    k->Typ = TLehrerSchluessel::TypFromKuerzel(typ);
    k->Faktor = faktor;
    return k;
  }
  // Appends an entry as the user would have typed it. A null key is allowed and gives an entry
  // that belongs to no type.
  void add(TSollListe& l, TLehrerSchluessel* k, double hours) {
    auto e = std::make_unique<TLehrerSollEintrag>(plan->Net());
    e->SetSchluessel(k);
    e->Stunden = hours;
    l.push_back(std::move(e));
  }
  TLehrerSchluessel* last(const char* typ) { return lehrer->FindSchluesselByTyp(typ); }
  std::unique_ptr<Plan> plan;
  TLehrer* lehrer = nullptr;
};

TEST_F(LehrerSollTest, AccountGetsTargetActualAndDifference) {
  TSollListe l;
  add(l, last("P"), 25);
  add(l, last("-"), 2);
  add(l, last("+"), 1);
  BerechneSoll(*lehrer, l);
  // Three entries plus the three computed rows: target (S), actual (I) and difference (=), in that
  // order at the end of the account.
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[3]->GetSchluessel(), last("S"));
  // 25 from "P", less 2 from "-", plus 1 from "+" makes 24.
  EXPECT_DOUBLE_EQ(l[3]->Stunden, 24);
  const double ist = lehrer->CalcIst(l[0].get());
  EXPECT_GT(ist, 0);
  EXPECT_DOUBLE_EQ(l[4]->Stunden, ist);
  EXPECT_DOUBLE_EQ(l[5]->Stunden, 24 - ist);
  // A second pass finds the rows in place.
  BerechneSoll(*lehrer, l);
  EXPECT_EQ(l.size(), 6u);
}

TEST_F(LehrerSollTest, EachAccountIsClosedAndFactorsAndUpperSchoolRowsCount) {
  TSollListe l;
  add(l, last("P"), 24);
  add(l, key("K", 0.5), 3);
  add(l, last("A"), 0);
  add(l, nullptr, 7);
  add(l, last("P"), 10);
  BerechneSoll(*lehrer, l);
  // Every "P" and "K" opens an account, so the rows of the one before go in front of it; an
  // "A" closes the K account and changes no sum.
  std::vector<std::string> types;
  // Entries without a key are shown as "?", so the whole order can be compared in one go.
  for (const auto& e : l) types.push_back(e->GetSchluessel() ? e->GetSchluessel()->GetTypKuerzel() : "?");
  EXPECT_EQ(types, (std::vector<std::string>{"P", "S", "I", "=", "K", "S", "I", "=", "A", "?", "P",
                                             "S", "I", "="}));
  EXPECT_DOUBLE_EQ(l[1]->Stunden, 24);
  // The factor replaces the 3 hours entered: 0.5 times the 24 hours of the account before gives
  // 12, which is then also this account's target.
  EXPECT_DOUBLE_EQ(l[4]->Stunden, 12);
  EXPECT_DOUBLE_EQ(l[5]->Stunden, 12);
  // The entered 0 is overwritten as well, here with the teacher's hours in year groups 11 to 13.
  EXPECT_DOUBLE_EQ(l[8]->Stunden, CalcStundenJahrgaenge(*lehrer, 11, 13));
  EXPECT_DOUBLE_EQ(l[9]->Stunden, 7);
  // The second "P" starts from its own 10 hours; neither the 24 and 12 before it nor the 7 of the
  // keyless entry are carried over.
  EXPECT_DOUBLE_EQ(l[11]->Stunden, 10);

  // Removing the computed rows keeps the others and the keyless entry.
  EntferneBerechnete(l);
  types.clear();
  for (const auto& e : l) types.push_back(e->GetSchluessel() ? e->GetSchluessel()->GetTypKuerzel() : "?");
  EXPECT_EQ(types, (std::vector<std::string>{"P", "K", "A", "?", "P"}));
}

TEST_F(LehrerSollTest, WithoutComputedKeysNoRowsAppear) {
  // Runs backwards, since deleting a key moves the later ones down and a forward loop would skip
  // some.
  for (int i = plan->LehrerSchluessel().Count() - 1; i >= 0; --i)
    if (IstBerechneterSchluessel(plan->LehrerSchluessel()[i]))
      plan->LehrerSchluessel().DeleteStammdatum(plan->LehrerSchluessel()[i]);
  TSollListe l;
  add(l, last("P"), 25);
  add(l, last("-"), 2);
  BerechneSoll(*lehrer, l);
  EXPECT_EQ(l.size(), 2u);
}

TEST_F(LehrerSollTest, WritingBackStoresOnlyTheEntriesThatAreNotComputed) {
  TSollListe l;
  add(l, last("P"), 25);
  l[0]->Bemerkung = "Stelle";
  l[0]->Von = 45000;
  BerechneSoll(*lehrer, l);
  // The list now holds four rows, of which only the "P" entry may reach the teacher, with its
  // remark and date intact.
  SchreibeSollEintraege(*lehrer, l);
  ASSERT_EQ(lehrer->SollEintragCount(), 1);
  EXPECT_EQ(lehrer->GetSollEintrag(0)->Bemerkung, "Stelle");
  EXPECT_EQ(lehrer->GetSollEintrag(0)->Von, 45000);
  EXPECT_EQ(lehrer->GetSollEintrag(0)->GetSchluessel(), last("P"));
  // Reads the entries back from the teacher, so it proves what was stored and not what the list
  // still holds.
  const TSollListe copy = KopiereSollEintraege(*lehrer);
  ASSERT_EQ(copy.size(), 1u);
  EXPECT_DOUBLE_EQ(copy[0]->Stunden, 25);
}

}  // namespace
}  // namespace tessera

#include "courseshell/stundentafeldauer.h"
#include "model/eigenschaften.h"

namespace tessera {
namespace {

// With 45 minutes and 3 units an hour, "2" hours become 2 * 45 = "90" minutes or 2 * 3 = "6"
// units. The comma is the decimal sign, and 1.5 * 45 = 67.5 is rounded to "68". Empty text stays
// empty, while unreadable text becomes "0".
TEST(WandleDauerText, HoursToMinutesAndBackAndUnits) {
  TEigenschaft e;
  e.MinutenProStd = 45;
  e.EinheitenProStd = 3;
  struct Case { const char* text; int von, nach; const char* out; };
  const Case cases[] = {{"2", 0, 3, "90"}, {"90", 3, 0, "2"},  {"2", 0, 2, "6"},
                        {"6", 2, 0, "2"},  {"", 0, 3, ""},     {"xE", 2, 3, "0"},
                        {"1,5", 0, 3, "68"}};
  for (const Case& c : cases) EXPECT_EQ(WandleDauerText(e, c.text, c.von, c.nach), c.out) << c.text;
}

}  // namespace
}  // namespace tessera
