/*
 * Checks the helpers behind the course planning's work lists: which page shows, how headers and
 * rows read, which teachers, blocks and courses are offered, and how a pick is written back to
 * plan, block and choice. The tests beyond the page table build their own small year group, so a
 * link or limit changed in one can't reach the next. Lists are compared as whole vectors of
 * pointers, which pins order and absence of duplicates as well as content.
 */
#include "courseplanning/arbeitslisten.h"

#include <gtest/gtest.h>

#include "courseplanning/kursfixture.h"

namespace tessera {
namespace {

// Maths GK 1 and 2 and German GK 1 of Q1, a GK block, two teachers of maths.
struct Arbeit : test::Kursfixture {
  // Members are initialised in the order they are declared: the subjects must stand before the
  // courses, and the student before the choice made from them.
  TFach *m = fach("M"), *d = fach("D");
  TVeranstaltung *m1 = kurs(m, 1, 1), *m2 = kurs(m, 1, 2), *d1 = kurs(d, 1, 1);
  TBlock* b1 = block(1);
  TLehrer *ma = lehrer("MA"), *mb = lehrer("MB"), *de = lehrer("DE");
  TSchueler* s = schueler();
  // The choice carries kind 1 and course number 1, which match m1; several expectations below rest
  // on that.
  TKurswahl* wm = wahl(s, m, 1, 1);

  Arbeit() {
    ma->AddFach(m);
    mb->AddFach(m);
    de->AddFach(d);
    s->Nachname = "Abel";
    s->Vorname = "Jan";
  }
};

TEST(Arbeitslisten, PagesPerView) {
  // The views cross over: the course page belongs to the teacher, block and student views, while
  // the view asKurse shows the student page.
  const struct { int seite; bool kurse, schueler, bloecke; } faelle[] = {
      {asLehrer, true, false, false}, {asBloecke, true, false, false},
      {asSchueler, true, true, true}, {asKurse, false, true, false}, {asKeine, false, false, false}};
  for (const auto& f : faelle) {
    EXPECT_EQ(IsSeiteSichtbar(f.seite, aaKurse), f.kurse) << f.seite;
    EXPECT_EQ(IsSeiteSichtbar(f.seite, aaSchueler), f.schueler) << f.seite;
    EXPECT_EQ(IsSeiteSichtbar(f.seite, aaBloecke), f.bloecke) << f.seite;
    EXPECT_FALSE(IsSeiteSichtbar(f.seite, aaKeine));
  }
}

TEST(Arbeitslisten, RememberedStudentAndChoiceAreCheckedAgainstThePlan) {
  Arbeit a;
  TSchueler* t = a.schueler();
  TKurswahl* wt = a.wahl(t, a.d, 1);
  EXPECT_TRUE(IsKurswahlImPlan(a.plan, t, wt));
  EXPECT_FALSE(IsKurswahlImPlan(a.plan, a.s, wt)) << "another student's choice";
  // Leaving the year group's student list is enough: the choice still belongs to t, yet it no
  // longer counts as part of the plan.
  a.q1->Schueler.Remove(t);
  EXPECT_FALSE(IsSchuelerImPlan(a.plan, t));
  EXPECT_FALSE(IsKurswahlImPlan(a.plan, t, wt));
  EXPECT_FALSE(IsSchuelerImPlan(a.plan, nullptr));
}

TEST(Arbeitslisten, HeaderPerViewAndChoice) {
  Arbeit a;
  a.m1->NummerText = "K7";
  EXPECT_EQ(ArbeitsfensterHeader(aaKurse, a.m1, nullptr), "K7 m1");
  EXPECT_EQ(ArbeitsfensterHeader(aaSchueler, a.m1, a.wm), "K7 m1   (Abel, Jan)");
  // d1 is of another subject than the choice, so the header drops the course and names the
  // choice's subject, in small letters for kind 1, in capitals for kind 2 and not at all for kind
  // 0.
  EXPECT_EQ(ArbeitsfensterHeader(aaSchueler, a.d1, a.wm), "m   (Abel, Jan)");
  a.wm->SetKursart(2);
  EXPECT_EQ(ArbeitsfensterHeader(aaSchueler, nullptr, a.wm), "M   (Abel, Jan)");
  a.wm->SetKursart(0);
  EXPECT_EQ(ArbeitsfensterHeader(aaSchueler, nullptr, a.wm), "   (Abel, Jan)");
  EXPECT_EQ(ArbeitsfensterHeader(aaSchueler, nullptr, nullptr), "");
}

TEST(Arbeitslisten, ListsPerOption) {
  Arbeit a;
  TKlasse* q2 = a.klasse("Q2", 13);
  TBlock* fremd = a.block(1, q2);
  TBlock* b2 = a.block(2);
  a.b1->AddVeranstaltung(a.m1);
  // Teachers: the element's own is never listed; without the option only those of the subject.
  a.m1->SetLehrer(a.ma);
  EXPECT_EQ(PassendeLehrer(a.plan, *a.m1, false), (std::vector<TLehrer*>{a.mb}));
  EXPECT_EQ(PassendeLehrer(a.plan, *a.m1, true), (std::vector<TLehrer*>{a.mb, a.de}));
  // Blocks: the own block never, LK before GK, other year groups only with the option.
  EXPECT_EQ(PassendeBloecke(a.plan, *a.m1, true, false), (std::vector<TBlock*>{b2}));
  // b2 is of kind 2 and comes first although b1 was created before it.
  EXPECT_EQ(PassendeBloecke(a.plan, *a.m2, true, false), (std::vector<TBlock*>{b2, a.b1}));
  EXPECT_EQ(PassendeBloecke(a.plan, *a.m2, true, true), (std::vector<TBlock*>{b2, a.b1, fremd}));
  // m2 may not join m1's block: the student of m1 ... has no choice of m2, so it may.
  EXPECT_EQ(PassendeBloecke(a.plan, *a.m2, false, false).size(), 2u);
  // Courses of the choice's subject and kind; without the option only those with room.
  EXPECT_EQ(PassendeKurse(a.plan, *a.wm, true), (std::vector<TVeranstaltung*>{a.m1, a.m2}));
  // A limit of -1 leaves no room even in a course nobody has chosen, so m2 drops out without any
  // student being added.
  a.m2->SchuelerMax = -1;
  EXPECT_EQ(PassendeKurse(a.plan, *a.wm, false), (std::vector<TVeranstaltung*>{a.m1}));
  // Students of the course, with their class.
  const auto zeilen = KursSchueler(*a.m1);
  ASSERT_EQ(zeilen.size(), 1u);
  EXPECT_EQ(zeilen[0].Schueler, a.s);
  EXPECT_EQ(zeilen[0].Text, "Abel, Jan  (Q1) ");
  EXPECT_TRUE(KursSchueler(*a.d1).empty());
}

TEST(Arbeitslisten, SameLabelWithoutNumberTextListedOnce) {
  Arbeit a;
  // Same subject, kind and number as m1, so both read alike and one entry stands for them; the
  // number text set below tells them apart.
  TVeranstaltung* doppelt = a.kurs(a.m, 1, 1);
  EXPECT_EQ(PassendeKurse(a.plan, *a.wm, true), (std::vector<TVeranstaltung*>{a.m1, a.m2}));
  doppelt->NummerText = "X";
  EXPECT_EQ(PassendeKurse(a.plan, *a.wm, true),
            (std::vector<TVeranstaltung*>{a.m1, a.m2, doppelt}));
}

TEST(Arbeitslisten, KursSchuelerNamesTheBlockClashes) {
  Arbeit a;
  a.b1->AddVeranstaltung(a.m1);
  a.b1->AddVeranstaltung(a.d1);
  // Abel's second choice has number 1 and so means d1, which shares b1 with m1. He would need both
  // at once, and his row in m1 names d1 after the equals sign.
  a.wahl(a.s, a.d, 1, 1);
  const auto zeilen = KursSchueler(*a.m1);
  ASSERT_EQ(zeilen.size(), 1u);
  EXPECT_EQ(zeilen[0].Text, "Abel, Jan  (Q1)   =  d1");
}

TEST(Arbeitslisten, BlockChangesRefusedForPlacedCourses) {
  Arbeit a;
  EXPECT_TRUE(BlockZuweisen(*a.m1, a.b1));
  EXPECT_EQ(a.m1->GetBlock(), a.b1);
  test::Kursfixture::setze(a.m1, 1, 1);
  // Of the same kind as b1, so the refusal comes from m1's placed lesson and not from the block's
  // kind.
  TBlock* b2 = a.block(1);
  EXPECT_FALSE(BlockZuweisen(*a.m1, b2));
  EXPECT_FALSE(BlockEntfernen(*a.m1));
  EXPECT_EQ(a.m1->GetBlock(), a.b1);
  // Removing succeeds for an unplaced course even when it is in no block.
  EXPECT_TRUE(BlockEntfernen(*a.m2));
}

TEST(Arbeitslisten, KursZuweisenReplacesTheLink) {
  Arbeit a;
  // With a link in place, the assignment must move number and link together: m1's count falls to 0
  // and m2's rises to 1.
  a.wm->SetVeranstaltung(a.m1);
  KursZuweisen(*a.wm, *a.m2);
  EXPECT_EQ(a.wm->Kursnummer, 2);
  EXPECT_EQ(a.wm->GetVeranstaltung(), a.m2);
  EXPECT_EQ(a.m1->CountKurswahlen(), 0);
  EXPECT_EQ(a.m2->CountKurswahlen(), 1);
  // Without a link only the number.
  TKurswahl* wd = a.wahl(a.s, a.d, 1);
  KursZuweisen(*wd, *a.d1);
  EXPECT_EQ(wd->Kursnummer, 1);
  EXPECT_EQ(wd->GetVeranstaltungNode(), nullptr);

  // Removal clears both sides of the assignment: -1 is the number of a choice without a course.
  SchuelerAusKursEntfernen({a.s}, *a.m2);
  EXPECT_EQ(a.wm->Kursnummer, -1);
  EXPECT_EQ(a.wm->GetVeranstaltungNode(), nullptr);
}

TEST(Arbeitslisten, AlternativkursListAndAssignment) {
  Arbeit a;
  TVeranstaltung* m3 = a.kurs(a.m, 1, 3);
  a.kurs(a.m, 1, 3);  // same label: listed once
  a.kurs(a.m, 2, 4);  // another kind
  EXPECT_EQ(Alternativkurse(a.plan, *a.m1), (std::vector<TVeranstaltung*>{a.m2, m3}));
  EXPECT_TRUE(PasstAlternativkurs(*a.s, *a.m2));
  a.m2->SchuelerMax = -1;
  EXPECT_FALSE(PasstAlternativkurs(*a.s, *a.m2));
  a.wm->SetVeranstaltung(a.m1);
  EXPECT_TRUE(AlternativkursZuweisen(*a.s, *m3));
  EXPECT_EQ(a.wm->Kursnummer, 3);
  EXPECT_EQ(a.wm->GetVeranstaltung(), m3);
  // A student without a choice of the subject has nothing to reassign, so both calls answer false.
  TSchueler* ohne = a.schueler();
  EXPECT_FALSE(AlternativkursZuweisen(*ohne, *m3));
  EXPECT_FALSE(PasstAlternativkurs(*ohne, *m3));
}

TEST(Arbeitslisten, StundenplanCaptionAndClassTeachers) {
  Arbeit a;
  EXPECT_EQ(StundenplanCaption(a.q1, a.s), "Abel, Jan  (Q1)");
  EXPECT_EQ(StundenplanCaption(a.ma, nullptr), "MA");
  EXPECT_EQ(StundenplanCaption(nullptr, nullptr), "");
  EXPECT_EQ(KlassenleiterText(*a.q1), "");
  a.ma->Nachname = "Alt";
  // Only the second post is filled, and the text has no gap or separator for the first.
  a.q1->SetLehrer2(a.ma);
  EXPECT_EQ(KlassenleiterText(*a.q1), "Klassenleiter(in): Alt");
  // Set later but printed first: the order follows the posts. This teacher was given no surname
  // here and appears as DE.
  a.q1->SetLehrer1(a.de);
  EXPECT_EQ(KlassenleiterText(*a.q1), "Klassenleiter(in): DE; Alt");
}

}  // namespace
}  // namespace tessera
