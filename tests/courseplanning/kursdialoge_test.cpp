/*
 * Checks how courses are compared, sorted, dissolved, duplicated, inserted and given classes, and
 * how entries move between lists, by calling the functions directly without opening a dialog. Each
 * test that needs a plan builds its own with the fixture, changes it and reads the result back
 * from the plan's objects. The order of courses is read from the class's element list, where upper
 * case stands for kind 2 and lower case for kind 1. Within a test the steps build on each other,
 * so moving one changes what later checks expect.
 */
#include "courseplanning/kursdialoge.h"

#include <gtest/gtest.h>

#include "kursfixture.h"
#include "model/bloecke.h"

namespace tessera {
namespace {

// The cast skips elements that are not courses, so an index in the result need not be the index in
// the class's list.
std::vector<std::string> kursdlgTexte(TKlasse& k) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < k.ElementCount(); ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(k.Elemente.GetNode(i))) out.push_back(v->GetKursKuerzel());
  return out;
}

TEST(KursDialoge, KursVergleichByCriterionAndDirection) {
  test::Kursfixture fx;
  TFach* ma = fx.fach("M");
  TVeranstaltung* a = fx.kurs(ma, 1, 1);
  TVeranstaltung* b = fx.kurs(ma, 1, 2);
  // Compared with a under every criterion: a comes first ascending and last descending, so the
  // direction turns the order of the kinds as well.
  TVeranstaltung* lk = fx.kurs(ma, 2, 1);
  b->SetLehrer(fx.lehrer("AB"));
  // The teachers run against the course numbers: by name m1 comes before m2, by teacher ZZ comes
  // after AB. A comparison that ignored the criterion would fail.
  a->SetLehrer(fx.lehrer("ZZ"));
  // Only b lies in a block, and the course without one sorts first in ascending order.
  fx.block(1)->AddVeranstaltung(b);
  a->SetWochenDauerRec({3, 0});
  b->SetWochenDauerRec({2, 0});
  TSchueler* s = fx.schueler();
  fx.wahl(s, ma, 1, 2)->SetVeranstaltung(b);
  using K = TKursSortierung;
  const struct { K k; bool ab; int sign; } cases[] = {
      {K::Kuerzel, false, -1}, {K::Kuerzel, true, 1},
      {K::Lehrer, false, 1},   {K::Lehrer, true, -1},
      {K::Bloecke, false, -1}, {K::Stundenzahlen, false, 1},
      {K::Schuelerzahlen, false, -1}, {K::Schuelerzahlen, true, 1},
  };
  // Only the sign of a comparison matters, so any negative or positive result is accepted.
  auto sign = [](int r) { return r < 0 ? -1 : r > 0 ? 1 : 0; };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(KursVergleich(*a, *b, c.k, c.ab)), c.sign) << int(c.k) << c.ab;
    // The kind code comes first, whatever the criterion.
    EXPECT_EQ(sign(KursVergleich(*a, *lk, c.k, c.ab)), c.ab ? 1 : -1);
  }
  EXPECT_EQ(KursVergleich(*a, *a, K::Lehrer, false), 0);
}

TEST(KursDialoge, SortingPutsTheKindAfterTheOtherCourses) {
  test::Kursfixture fx;
  TFach* ma = fx.fach("M");
  TFach* de = fx.fach("D");
  fx.kurs(ma, 1, 1);
  TVeranstaltung* voll = fx.kurs(ma, 1, 2);
  // A course with number 0 shows no number, hence the plain D in the expected lists.
  fx.kurs(de, 2, 0);
  fx.kurs(de, 1, 1);
  for (int i = 0; i < 2; ++i) fx.wahl(fx.schueler(), ma, 1, 2)->SetVeranstaltung(voll);
  // Only courses of kind 1 are sorted, and they go behind D, which was created after m1 and m2.
  // Descending by students, m2 leads with two; m1 and d1 have none.
  KurseSortieren(*fx.q1, 1, TKursSortierung::Schuelerzahlen, true);
  EXPECT_EQ(kursdlgTexte(*fx.q1), (std::vector<std::string>{"D", "m2", "m1", "d1"}));
  KurseSortieren(*fx.q1, 1, TKursSortierung::Kuerzel, false);
  EXPECT_EQ(kursdlgTexte(*fx.q1), (std::vector<std::string>{"D", "d1", "m1", "m2"}));
}

TEST(KursDialoge, DissolvingUnassignsTheYearGroupOrDropsADuplicate) {
  test::Kursfixture fx;
  TFach* ma = fx.fach("M");
  TKlasse* q2 = fx.klasse("Q2", 13);
  TElementliste& liste = fx.plan.Elementliste();

  // A duplicate: only the element goes, the choice stays.
  TVeranstaltung* doppelt = fx.kurs(ma, 1, 1);
  // A second element with the same subject, kind and number is what makes the first one a
  // duplicate.
  fx.kurs(ma, 1, 1);
  TKurswahl* w1 = fx.wahl(fx.schueler(), ma, 1, 1);
  // The ID is read beforehand because the call removes the element; afterwards it is looked up by
  // ID and the pointer is left alone.
  const int32_t doppeltId = doppelt->ID();
  const int elemente = liste.Count();
  EXPECT_TRUE(KurselementAufloesen(*fx.q1, *doppelt));
  EXPECT_EQ(fx.plan.Net().Find(doppeltId), nullptr);
  EXPECT_EQ(liste.Count(), elemente - 1);
  // The twin still carries number 1, so the choice keeps a course to refer to.
  EXPECT_EQ(w1->Kursnummer, 1);

  // A linked choice loses its link too, so the element goes.
  TVeranstaltung* kurs = fx.kurs(ma, 1, 2);
  TKurswahl* w2 = fx.wahl(fx.schueler(), ma, 1, 2);
  w2->SetVeranstaltung(kurs);
  const int32_t kursId = kurs->ID();
  EXPECT_TRUE(KurselementAufloesen(*fx.q1, *kurs));
  EXPECT_EQ(fx.plan.Net().Find(kursId), nullptr);
  EXPECT_EQ(w2->Kursnummer, -1);
  EXPECT_EQ(w2->GetVeranstaltungNode(), nullptr);

  // Shared with Q2, whose student chose it too: the element stays.
  TVeranstaltung* geteilt = fx.kurs(ma, 2, 3);
  geteilt->AddKlasse(q2);
  TKurswahl* w3 = fx.wahl(fx.schueler(), ma, 2, 3);
  TKurswahl* w4 = fx.wahl(fx.schueler(q2), ma, 2, 3);
  // False reports that the element was kept. Only the student of q1 loses number 3; the one in Q2
  // still needs the course.
  EXPECT_FALSE(KurselementAufloesen(*fx.q1, *geteilt));
  EXPECT_GE(liste.IndexOf(geteilt), 0);
  EXPECT_EQ(w3->Kursnummer, -1);
  EXPECT_EQ(w4->Kursnummer, 3);
}

TEST(KursDialoge, DuplicateAndInsertTakeTheirPlaces) {
  test::Kursfixture fx;
  TFach* ma = fx.fach("M");
  TVeranstaltung* a = fx.kurs(ma, 1, 1);
  fx.kurs(ma, 1, 2);
  TKlasse* q2 = fx.klasse("Q2", 13);
  a->AddKlasse(q2);
  a->SetLehrer(fx.lehrer("AB"));
  a->Merkmale = "bili";
  a->Bemerkung = "Notiz";
  fx.block(1)->AddVeranstaltung(a);
  // The copy goes directly behind its source, at index 1, and pushes m2 to index 2. It takes over
  // classes, teacher, number and notes, but not the block.
  TVeranstaltung* d = KurselementDuplizieren(*fx.q1, *a);
  EXPECT_EQ(fx.q1->IndexOfElement(d), 1);
  EXPECT_EQ(d->GetKlassenText(), a->GetKlassenText());
  EXPECT_EQ(d->GetLehrerKuerzel(), "AB");
  EXPECT_EQ(d->GetKursKuerzel(), "m1");
  EXPECT_EQ(d->Merkmale, "bili");
  EXPECT_EQ(d->Bemerkung, "Notiz");
  EXPECT_EQ(d->GetBlock(), nullptr);

  // The new course lands at the end, index 3, behind the three of kind 1, until it is moved to the
  // front.
  TVeranstaltung* neu = KurselementEinfuegen(*fx.q1, *ma, 2, 0);
  EXPECT_EQ(fx.q1->IndexOfElement(neu), 3);
  SetzeKursPosition(*fx.q1, *neu, 0);
  EXPECT_EQ(kursdlgTexte(*fx.q1), (std::vector<std::string>{"M", "m1", "m1", "m2"}));
}

TEST(KursDialoge, ClassesOfACourseAndDepartments) {
  test::Kursfixture fx;
  TFach* ma = fx.fach("M");
  TKlasse* q2 = fx.klasse("Q2", 13);
  TKlasse* q3 = fx.klasse("Q3", 13);
  TVeranstaltung* v = fx.kurs(ma, 1, 1);
  // The list names q3 first, yet q3 ends up at index 1: the order given is not kept.
  SetKursKlassen(*v, {q3, fx.q1});
  EXPECT_EQ(v->GetKlassenCount(), 2);
  EXPECT_EQ(v->GetKlasse(1), q3);
  SetKursKlassen(*v, {});
  EXPECT_EQ(v->GetKlassenCount(), 0);

  TAbteilung* x = fx.plan.Abteilungen().AddNew();
  TAbteilung* y = fx.plan.Abteilungen().AddNew();
  q2->SetAbteilung(x);
  EXPECT_TRUE(IsAbteilungPassend(*q3, *v, fx.q1));  // no department
  EXPECT_FALSE(IsAbteilungPassend(*q2, *v, fx.q1));
  fx.q1->SetAbteilung(x);
  EXPECT_TRUE(IsAbteilungPassend(*q2, *v, fx.q1));  // the year group's, the course has no class
  // Once the course has a class, that class decides instead of q1. Since q3 has no department yet,
  // q2 with x no longer fits; when both have y it does, although q1 still has x.
  v->AddKlasse(q3);
  EXPECT_FALSE(IsAbteilungPassend(*q2, *v, fx.q1));
  q3->SetAbteilung(y);
  q2->SetAbteilung(y);
  EXPECT_TRUE(IsAbteilungPassend(*q2, *v, fx.q1));
}

TEST(KursDialoge, VerschiebeEintraege) {
  const struct {
    std::vector<int> von, auswahl, nach;
    // The selection holds positions, not values: 0 and 2 pick 1 and 3, which go in before the 8 at
    // index 1. An index of -1 or past the end appends. The result is the position of the first
    // moved entry, or -1 if nothing was selected.
    int index;
    std::vector<int> vonDanach, nachDanach;
    int result;
  } cases[] = {
      {{1, 2, 3}, {0, 2}, {7, 8}, 1, {2}, {7, 1, 3, 8}, 1},
      {{1, 2, 3}, {1}, {7, 8}, -1, {1, 3}, {7, 8, 2}, 2},
      {{1, 2, 3}, {1}, {}, 5, {1, 3}, {2}, 0},
      {{1, 2}, {}, {7}, 0, {1, 2}, {7}, -1},
  };
  for (const auto& c : cases) {
    std::vector<int> von = c.von, nach = c.nach;
    EXPECT_EQ(VerschiebeEintraege(von, c.auswahl, nach, c.index), c.result);
    EXPECT_EQ(von, c.vonDanach);
    EXPECT_EQ(nach, c.nachDanach);
  }
  // Within one list the dropped entry takes the place of the one under the pointer.
  const struct { int from, onto; std::vector<int> out; } reorder[] = {
      {0, 2, {2, 3, 1}}, {2, 0, {3, 1, 2}}, {1, 1, {1, 2, 3}}, {0, -1, {2, 3, 1}},
  };
  for (const auto& r : reorder) {
    std::vector<int> l = {1, 2, 3};
    // Source and target are the same vector here, so the removal shifts the target positions.
    // Dragging 1 from position 0 onto the 3 at position 2 must give 2, 3, 1, with the entry ending
    // at position 2.
    VerschiebeEintraege(l, {r.from}, l, r.onto);
    EXPECT_EQ(l, r.out) << r.from << "->" << r.onto;
  }
}

}  // namespace
}  // namespace tessera
