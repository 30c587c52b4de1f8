/*
 * Checks how a year group's courses are set up: presetting course counts from the students'
 * choices, rebuilding the courses from such counts, resizing the blocks and keeping the size
 * limits in order. The counts are indexed first by kind, then by subject in the order the subjects
 * were added. Tests that need a plan build their own Kursfixture, so nothing carries over between
 * them.
 */
#include "courseplanning/kurseerstellen.h"

#include <gtest/gtest.h>

#include "kursfixture.h"
#include "model/bloecke.h"

namespace tessera {
namespace {

TEST(KurseErstellen, PresettingNeedsNoCourseAboveTheAverage) {
  // Choices are divided by the average and rounded up: 23 / 10 gives 3, while 20 / 10 gives
  // exactly 2. Zero choices give zero courses, even when both limits are 0.
  const struct { int wahlen, durch, max, kurse; } cases[] = {
      {23, 10, 25, 3}, {20, 10, 25, 2}, {21, 10, 25, 3}, {0, 10, 25, 0}, {1, 10, 25, 1},
      // Without an average the maximum serves, without both one course.
      {23, 0, 10, 3}, {23, 0, 0, 1}, {0, 0, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KursanzahlVorbesetzt(c.wahlen, c.durch, c.max), c.kurse) << c.wahlen << "/" << c.durch;
}

TEST(KurseErstellen, CourseNumbersAreZeroForOneCourseElseCounted) {
  EXPECT_EQ(Kursnummern(0), std::vector<int32_t>{});
  EXPECT_EQ(Kursnummern(1), std::vector<int32_t>{0});
  EXPECT_EQ(Kursnummern(2), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Kursnummern(3), (std::vector<int32_t>{1, 2, 3}));
}

TEST(KurseErstellen, PresettingCountsTheYearGroupsChoicesPerKind) {
  test::Kursfixture fx;
  TFach* ma = fx.fach("M");
  TFach* de = fx.fach("D");
  TEigenschaft& e = fx.plan.Eigenschaft();
  // The fixture's LKMax of 3 stays set, so the result shows that the average goes first: 23 / 10
  // gives 3 courses, 23 / 3 would give 8.
  e.LKDurch = 10, e.GKDurch = 0, e.GKMax = 0;
  for (int i = 0; i < 23; ++i) fx.wahl(fx.schueler(), ma, 2);
  fx.wahl(fx.q1->Schueler[0], de, 1);
  const TKursanzahlen a = KursanzahlenVorbesetzen(*fx.q1);
  EXPECT_EQ(a[2], (std::vector<int>{3, 0}));
  EXPECT_EQ(a[1], (std::vector<int>{0, 1}));
  EXPECT_EQ(a[0], (std::vector<int>{0, 0}));
}

TEST(KurseErstellen, RecreatesTheCoursesAndSharedOnesOnlyLoseTheYearGroup) {
  test::Kursfixture fx;
  TFach* ma = fx.fach("M");
  TFach* de = fx.fach("D");
  TKlasse* q2 = fx.klasse("Q2", 13);
  TVeranstaltung* alt = fx.kurs(ma, 1, 1);
  TBlock* b = fx.block(1);
  b->AddVeranstaltung(alt);
  TVeranstaltung* geteilt = fx.kurs(de, 1, 0);
  geteilt->AddKlasse(q2);
  // Held by q2 alone, so rebuilding the courses of q1 must leave it in the list.
  TVeranstaltung* fremd = fx.kurs(de, 2, 0, q2);
  TSchueler* s = fx.schueler();
  TKurswahl* w = fx.wahl(s, ma, 1, 1);
  // The freed course's address may be taken by a new one: it is known by its id.
  const int32_t altId = alt->ID();

  TKursanzahlen a = KursanzahlenLesen(*fx.q1);
  EXPECT_EQ(a[1], (std::vector<int>{1, 1}));
  a[1] = {2, 0};
  a[2] = {0, 1};
  KurseErstellen(*fx.q1, a);

  TElementliste& liste = fx.plan.Elementliste();
  EXPECT_EQ(fx.plan.Net().Find(altId), nullptr);
  ASSERT_GE(liste.IndexOf(geteilt), 0);
  EXPECT_EQ(geteilt->GetKlassenCount(), 1);
  EXPECT_EQ(geteilt->GetKlasse(0), q2);
  EXPECT_GE(liste.IndexOf(fremd), 0);
  EXPECT_EQ(b->VeranstaltungCount(), 0);
  EXPECT_EQ(w->Kursnummer, 1);

  std::vector<std::string> texte;
  for (int32_t i = 0; i < fx.q1->ElementCount(); ++i)
    texte.push_back(static_cast<TVeranstaltung*>(fx.q1->Elemente.GetNode(i))->GetKursKuerzel());
  // Kind 1 shows in small letters and kind 2 in capitals. D is the single course of its kind, so
  // it has number 0 and shows no digit.
  EXPECT_EQ(texte, (std::vector<std::string>{"m1", "m2", "D"}));
}

TEST(KurseErstellen, BlockCountsGrowAndShrinkFromTheEnd) {
  test::Kursfixture fx;
  TFach* ma = fx.fach("M");
  SetBlockAnzahl(*fx.q1, 2, 5);
  ASSERT_EQ(fx.q1->GetBloecke(2).Count(), 5);
  TBlock* vierter = fx.q1->GetBloecke(2).Get(3);
  TBlock* zweiter = fx.q1->GetBloecke(2).Get(1);
  TVeranstaltung* a = fx.kurs(ma, 2, 1);
  TVeranstaltung* c = fx.kurs(ma, 2, 2);
  // Shrinking from 5 to 3 removes the blocks at index 3 and 4: a loses its block, while c at index
  // 1 keeps the same one.
  vierter->AddVeranstaltung(a);
  zweiter->AddVeranstaltung(c);
  fx.block(0);

  TSchueler* s = fx.schueler();
  for (int i = 0; i < 4; ++i) fx.wahl(s, fx.fach("L" + std::to_string(i)), 2);
  const auto warnungen = BloeckeErstellen(*fx.q1, true, 0, 3, 2);
  EXPECT_EQ(fx.q1->GetBloecke(2).Count(), 3);
  EXPECT_EQ(fx.q1->GetBloecke(2).Get(1), zweiter);
  EXPECT_EQ(a->GetBlock(), nullptr);
  EXPECT_EQ(c->GetBlock(), zweiter);
  EXPECT_EQ(fx.q1->GetBloecke(1).Count(), 2);
  EXPECT_EQ(fx.q1->GetBloecke(0).Count(), 0);
  EXPECT_EQ(fx.plan.Blockliste().Count(), 5);
  // The student's four choices of kind 2 don't fit into three blocks, so one warning names kind 2
  // and the 4 needed.
  ASSERT_EQ(warnungen.size(), 1u);
  EXPECT_EQ(warnungen[0].Kind, 2);
  EXPECT_EQ(warnungen[0].Benoetigt, 4);
  EXPECT_EQ(MaxWahlenJeKursart(*fx.q1, 2), 4);
  EXPECT_EQ(MaxWahlenJeKursart(*fx.q1, 1), 0);

  // Plain blocks: the LK and GK blocks go.
  EXPECT_TRUE(BloeckeErstellen(*fx.q1, false, 6, 0, 0).empty());
  EXPECT_EQ(fx.q1->GetBloecke(0).Count(), 6);
  EXPECT_EQ(fx.q1->GetBloecke(1).Count() + fx.q1->GetBloecke(2).Count(), 0);
}

TEST(KurseErstellen, AbgleichenKeepsMinimumAverageMaximumInOrder) {
  using F = TVorgabeFeld;
  // The values stand in the order minimum, maximum, average. The edited field keeps its value and
  // the others move: an average of 4 pulls a minimum of 10 down to 4, an average of 30 lifts a
  // maximum of 25 to 30.
  const struct { TSchuelerVorgabe in; F feld; TSchuelerVorgabe out; } cases[] = {
      {{30, 25, 15}, F::Min, {30, 30, 30}},
      {{5, 3, 15}, F::Max, {3, 3, 3}},
      {{5, 25, 30}, F::Durch, {5, 30, 30}},
      {{10, 25, 4}, F::Durch, {4, 25, 4}},
      {{5, 25, 15}, F::Min, {5, 25, 15}},
  };
  for (const auto& c : cases) {
    TSchuelerVorgabe v = c.in;
    Abgleichen(v, c.feld);
    EXPECT_EQ(v.Min, c.out.Min);
    EXPECT_EQ(v.Max, c.out.Max);
    EXPECT_EQ(v.Durch, c.out.Durch);
  }
}

}  // namespace
}  // namespace tessera
