/*
 * Checks that clearing a plan empties its lists without replacing the list objects, so that
 * references taken earlier go on working. The first test fills the lists, records address and
 * count of each, clears the plan and compares. The second holds two references across a reset and
 * builds new, linked records through them.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "elementfixture.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"

namespace tessera {
namespace {

// Every list of the plan: its address and its count.
std::vector<std::pair<const void*, int>> Lists(Plan& p) {
  // The order is fixed, since the reset test compares the entries before and after by position.
  // The addresses are untyped so that lists of different classes fit one vector. A list left out
  // here is not covered by that test.
  return {
      {&p.Blockliste(), p.Blockliste().Count()},
      {&p.Klassen(), p.Klassen().Count()},
      {&p.Lehrer(), p.Lehrer().Count()},
      {&p.Faecher(), p.Faecher().Count()},
      {&p.Raeume(), p.Raeume().Count()},
      {&p.Abteilungen(), p.Abteilungen().Count()},
      {&p.Gebaeude(), p.Gebaeude().Count()},
      {&p.Bereiche(), p.Bereiche().Count()},
      {&p.LehrerSchluessel(), p.LehrerSchluessel().Count()},
      {&p.Perioden(), p.Perioden().Count()},
      {&p.Stundentafeln(), p.Stundentafeln().Count()},
      {&p.Fachkombinationen(), p.Fachkombinationen().Count()},
      {&p.Elementliste(), p.Elementliste().Count()},
      {&p.LehrerVEListe(), p.LehrerVEListe().Count()},
      {&p.KlassenVEListe(), p.KlassenVEListe().Count()},
      {&p.RaumVEListe(), p.RaumVEListe().Count()},
      {&p.ZurueckVEListe(), p.ZurueckVEListe().Count()},
      {&p.AnrechenStunden(), p.AnrechenStunden().Count()},
  };
}

}  // namespace

TEST(Plan, ResetEmptiesEveryListInPlace) {
  elementtest::Fixture f;
  Plan& plan = f.plan;
  TVeranstaltung* v = f.course(f.m, f.k5a, f.mue, f.r101);
  f.placed(v, 1, 2);
  f.placed(f.r101->GetSperrung(), 2, 1);
  plan.Blockliste().AddNew(f.k5a, 0)->Elemente.Add(v);
  // Records nested inside a class, with a link across to a subject, must go as well.
  f.k5a->Schueler.AddNew()->Kurswahlen.AddNew()->SetFach(f.m);
  for (auto* list : std::initializer_list<TStammdaten*>{
           &plan.Abteilungen(), &plan.Gebaeude(), &plan.Bereiche(), &plan.LehrerSchluessel(),
           &plan.Perioden(), &plan.Stundentafeln(), &plan.Fachkombinationen()})
    list->Add(list->CreateItem());
  plan.LehrerVEListe().Add(plan.LehrerVEListe().NewVE())->SetVLehrer(f.mue);
  plan.KlassenVEListe().Add(plan.KlassenVEListe().NewVE());
  plan.RaumVEListe().Add(plan.RaumVEListe().NewVE());
  plan.ZurueckVEListe().Add(plan.ZurueckVEListe().NewVE());
  plan.AnrechenStunden().Add(plan.AnrechenStunden().NewVE());

  const auto before = Lists(plan);
  // A list that was empty beforehand would pass the later check for zero without proving anything.
  for (const auto& [list, count] : before) EXPECT_GT(count, 0);
  plan.Clear();
  const auto after = Lists(plan);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(i);
    // The same address means the list object itself survived the reset.
    EXPECT_EQ(after[i].first, before[i].first);
    EXPECT_EQ(after[i].second, 0);
  }
  // The list counts do not reveal nodes held inside other records; the net's own count does.
  EXPECT_EQ(plan.Net().NodeCount(), 0u);
}

TEST(Plan, AListHeldAcrossAResetServesTheNewPlan) {
  Plan plan;
  TStammdatenListe<TKlasse>& klassen = plan.Klassen();
  TElementliste& elemente = plan.Elementliste();
  // Links a course and a class, so the reset has to free records that refer to each other.
  elemente.AddVeranstaltung()->AddKlasse(klassen.AddNew());
  plan.Clear();

  TKlasse* k = klassen.AddNew();
  TVeranstaltung* v = elemente.AddVeranstaltung();
  v->AddKlasse(k);
  EXPECT_EQ(plan.Klassen().Count(), 1);
  EXPECT_EQ(plan.Net().Find(k->TNode::ID()), k);
  EXPECT_EQ(v->GetKlasse(0), k);
  // AddKlasse also enters the course on the class's side, so the link can be followed both ways.
  EXPECT_EQ(k->Elemente.GetNode(0), v);
  // The new records leave with the next reset as the old ones did.
  plan.Clear();
  EXPECT_TRUE(klassen.Empty());
  EXPECT_TRUE(elemente.Empty());
}

}  // namespace tessera
