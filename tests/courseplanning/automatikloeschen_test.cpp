#include "courseplanning/automatikloeschen.h"

#include <gtest/gtest.h>

#include "courseplanning/kursfixture.h"
#include "model/plandaten_termin.h"

namespace tessera {
namespace {

// Q1 in LK/GK mode with a blocked, placed LK and GK course, a duplicate of the GK course and
// a lower-school class whose two parallel lessons of one subject sit in no block.
struct Loeschen : test::Kursfixture {
  TFach* de = fach("D");
  TFach* ma = fach("M");
  TKlasse* k5 = klasse("5a", 5, 0);
  TVeranstaltung* lk = kurs(de, 2, 1);
  TVeranstaltung* gk = kurs(ma, 1, 1);
  TVeranstaltung* gk2 = kurs(ma, 1, 1);
  TVeranstaltung* lk2 = kurs(de, 2, 1);
  TVeranstaltung* u1 = kurs(ma, 0, 0, k5);
  TVeranstaltung* u2 = kurs(ma, 0, 0, k5);
  TSchueler* st = schueler();
  TKurswahl* wlk = wahl(st, de, 2, 1);
  TKurswahl* wgk = wahl(st, ma, 1, 1);

  Loeschen() {
    block(2)->AddVeranstaltung(lk);
    block(1)->AddVeranstaltung(gk);
    for (TVeranstaltung* v : {lk, gk, u1, u2}) setze(v, 1, 1);
    lk->GetTermin(0)->SetFixiert(true);
    lk->SchuelerVorgabe = gk->SchuelerVorgabe = u1->SchuelerVorgabe = 12;
    wlk->SetVeranstaltung(lk);
    wgk->SetVeranstaltung(gk);
  }
  bool platziert(TVeranstaltung* v) { return v->GetTermin(0)->IsPlaced(); }
  int elemente() { return plan.Elementliste().Count(); }
};

TEST(AutomatikLoeschen, AllYearGroupsLeaveTheLowerSchoolTimetable) {
  Loeschen f;
  LoescheAutomatik(f.plan, {nullptr, 0, true, true, true});
  EXPECT_FALSE(f.lk->HasBlock());
  EXPECT_FALSE(f.gk->HasBlock());
  EXPECT_FALSE(f.platziert(f.lk));  // pinned, still unplaced
  EXPECT_FALSE(f.platziert(f.gk));
  EXPECT_TRUE(f.platziert(f.u1));
  EXPECT_TRUE(f.platziert(f.u2));
  // The duplicates of Q1 go, the lower class's parallel lessons stay with their preset.
  EXPECT_EQ(f.elemente(), 4);
  EXPECT_EQ(f.u1->SchuelerVorgabe, 12);
  EXPECT_EQ(f.lk->SchuelerVorgabe, 0);
  EXPECT_EQ(f.gk->SchuelerVorgabe, 0);
  // The choices lost their numbers and their courses, so the courses count no student.
  EXPECT_EQ(f.wlk->Kursnummer, -1);
  EXPECT_EQ(f.wlk->GetVeranstaltung(), nullptr);
  EXPECT_EQ(f.lk->GetSchuelerAnzahl(), 0);
}

TEST(AutomatikLoeschen, OnlyBasicCoursesKeepsAdvancedOnes) {
  Loeschen f;
  LoescheAutomatik(f.plan, {f.q1, 1, true, true, true});
  EXPECT_TRUE(f.lk->HasBlock());
  EXPECT_TRUE(f.platziert(f.lk));
  EXPECT_FALSE(f.gk->HasBlock());
  EXPECT_EQ(f.wlk->Kursnummer, 1);
  EXPECT_EQ(f.wlk->GetVeranstaltung(), f.lk);
  EXPECT_EQ(f.wgk->Kursnummer, -1);
  // Only the GK duplicate went; every course of the year group has its preset reset.
  EXPECT_EQ(f.elemente(), 5);
  EXPECT_EQ(f.lk->SchuelerVorgabe, 0);
}

TEST(AutomatikLoeschen, DuplicatesOnlyWithBlockings) {
  Loeschen f;
  LoescheAutomatik(f.plan, {f.q1, 0, false, true, true});
  EXPECT_TRUE(f.lk->HasBlock());
  EXPECT_EQ(f.elemente(), 6);
  EXPECT_EQ(f.wgk->Kursnummer, -1);
  LoescheAutomatik(f.plan, {f.q1, 0, true, false, false});
  EXPECT_EQ(f.elemente(), 6);
  EXPECT_FALSE(f.lk->HasBlock());
}

TEST(AutomatikLoeschen, YearGroupLeavesOtherClasses) {
  Loeschen f;
  TKlasse* q2 = f.klasse("Q2", 13);
  TVeranstaltung* fremd = f.kurs(f.de, 2, 1, q2);
  f.block(2, q2)->AddVeranstaltung(fremd);
  TVeranstaltung* fremd2 = f.kurs(f.de, 2, 1, q2);
  LoescheAutomatik(f.plan, {f.q1, 0, true, true, true});
  EXPECT_TRUE(fremd->HasBlock());
  EXPECT_EQ(f.plan.Elementliste().IndexOf(fremd2) >= 0, true);
}

}  // namespace
}  // namespace tessera
