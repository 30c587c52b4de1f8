// Master data together with the plan elements that link them.
#include <gtest/gtest.h>

#include "foundation/io/fieldtable.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandatenoperationen.h"

namespace tessera {

namespace {

// A plan with the default keys, one class Q1 and one subject Ma. The defaults are needed because
// course kinds are given as positions in Unterrichtsarten: 0 is Kurs, 1 is GK and 2 is LK. Both
// helpers below take these codes.
struct Jahrgang {
  Plan plan;
  TSchluessel& keys = plan.SchluesselVerzeichnisse();
  TKlasse* q1;
  TFach* ma;
  Jahrgang() {
    keys.SetDefaults();
    q1 = plan.Klassen().AddNew();
    q1->Kuerzel = "Q1";
    ma = plan.Faecher().AddNew();
    ma->Kuerzel = "Ma";
  }
  TVeranstaltung* kurs(TFach* f, int code, int32_t nummer, TKlasse* k = nullptr) {
    TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
    v->AddKlasse(k ? k : q1);
    v->SetFach(f);
    v->SetUnterrichtsartCode(code);
    v->Kursnummer = nummer;
    return v;
  }
  // The choice starts without an assignment, so until SetVeranstaltung is called it can find its
  // course only by subject, kind and number.
  TKurswahl* wahl(TSchueler* s, TFach* f, int kind, int32_t nummer) {
    TKurswahl* c = s->Kurswahlen.AddNew();
    c->SetFach(f);
    c->SetKursart(kind);
    c->Kursnummer = nummer;
    return c;
  }
};

TEST(StammdatenElemente, CourseQueriesOfARecord) {
  Jahrgang j;
  TVeranstaltung* gk1 = j.kurs(j.ma, 1, 1);
  TVeranstaltung* lk1 = j.kurs(j.ma, 2, 1);
  j.kurs(j.ma, 1, 1);
  j.q1->GetSperrung()->AddTermin(TDauer{1, 0});
  EXPECT_EQ(j.q1->FindKurs(j.ma, 1, j.keys.GetUnterrichtsartLK()), lk1);
  EXPECT_EQ(j.q1->FindKurs(j.ma, 2, j.keys.GetUnterrichtsartLK()), nullptr);
  EXPECT_EQ(j.q1->FindVeranstaltungByFach(j.ma), gk1);
  EXPECT_EQ(j.q1->CountVeranstaltungenByKursart(1), 2);
  // Index 2 is the third course, GK number 1. Of the two before it only gk1 has the same kind and
  // number, which gives 1.
  EXPECT_EQ(j.q1->CountGleicheVorher(2), 1);
  EXPECT_EQ(j.q1->CountGleicheVorher(3), 0) << "the lock is no course";
  EXPECT_EQ(j.ma->GetKurse(j.q1, 1).size(), 2u);
  EXPECT_EQ(j.ma->CountKurse(j.q1, 2), 1);
}

TEST(StammdatenElemente, ChoiceFindsAndMatchesItsCourse) {
  Jahrgang j;
  TVeranstaltung* gk = j.kurs(j.ma, 1, 2);
  gk->Merkmale = "bilingual";
  TVeranstaltung* lk = j.kurs(j.ma, 2, 2);
  TBlock* block = j.plan.Blockliste().AddNew(j.q1, 2);
  block->AddVeranstaltung(lk);
  TSchueler* s = j.q1->Schueler.AddNew();
  TKurswahl* c = j.wahl(s, j.ma, 1, 2);
  c->Merkmale = "eigen";
  EXPECT_EQ(c->FindVeranstaltung(), gk);
  // The choice is still GK here, while the block holds only the LK course. Once its kind is 2, the
  // same call finds lk.
  EXPECT_EQ(c->FindVeranstaltungInBlockart(2), nullptr);
  c->SetKursart(2);
  EXPECT_EQ(c->FindVeranstaltungInBlockart(2), lk);
  c->SetKursart(1);
  EXPECT_TRUE(c->MatchesVeranstaltung(gk));
  EXPECT_FALSE(c->MatchesVeranstaltung(lk));
  EXPECT_EQ(c->GetMerkmale(), "bilingual");
  j.plan.Eigenschaft().KursMerkmalUebernehmen = false;
  // The choice has its own text "eigen" and the course has "bilingual". With the option off, its
  // own text is used.
  EXPECT_EQ(c->GetKursbezeichnung(), "eigen");
  // The choice is GK by its kind, so lk can match only through the assignment.
  c->SetVeranstaltung(lk);
  EXPECT_TRUE(c->MatchesVeranstaltung(lk)) << "an assignment decides alone";
  EXPECT_FALSE(c->MatchesVeranstaltung(gk));
  EXPECT_EQ(s->Kurswahlen.FindByZuweisung(lk), c);
  EXPECT_EQ(s->Kurswahlen.FindByVeranstaltung(gk), nullptr);
  j.plan.Elementliste().Remove(lk);
  EXPECT_EQ(c->GetVeranstaltung(), nullptr) << "a freed course leaves no assignment behind";
}

TEST(StammdatenElemente, SetKursnummerKeepsOnlyAFittingLink) {
  Jahrgang j;
  TVeranstaltung* gk1 = j.kurs(j.ma, 1, 1);
  TVeranstaltung* gk2 = j.kurs(j.ma, 1, 2);
  TSchueler* s = j.q1->Schueler.AddNew();
  TKurswahl* c = j.wahl(s, j.ma, 1, 1);
  struct Case { int32_t number; bool linkStays; };
  for (const Case& k : {Case{1, true}, Case{2, false}, Case{-1, false}}) {
    c->Kursnummer = 1;
    // Number and link are put back for every case, because the case before may have dropped the
    // link.
    c->SetVeranstaltung(gk1);
    c->SetKursnummer(k.number);
    EXPECT_EQ(c->Kursnummer, k.number);
    EXPECT_EQ(c->GetVeranstaltung() == gk1, k.linkStays) << k.number;
  }
  // The counts follow the link: a new number beside a stale link would leave him in gk1.
  c->Kursnummer = 1;
  c->SetVeranstaltung(gk1);
  c->SetKursnummer(2);
  EXPECT_EQ(gk1->CountKurswahlen(), 0);
  // The choice has no link any more and is counted here because subject, kind and the new number 2
  // fit gk2.
  EXPECT_EQ(gk2->CountKurswahlen(), 1);
}

TEST(StammdatenElemente, UpdateKursartenByCourseMode) {
  Jahrgang j;
  TFach* de = j.plan.Faecher().AddNew();
  j.kurs(j.ma, 2, 1);
  TSchueler* s = j.q1->Schueler.AddNew();
  TKurswahl* a = j.wahl(s, j.ma, 0, 1);
  TKurswahl* b = j.wahl(s, de, 0, 3);
  TKurswahl* c = j.wahl(s, de, 0, -1);
  TKurswahl* d = j.wahl(s, de, 1, -1);
  j.q1->Kursmodus = 2;
  // In this call a plain choice with a number becomes LK and one without becomes GK. The number
  // survives only if such a course exists: Ma 1 does, De 3 does not and falls back to -1. A choice
  // that is already GK stays so.
  s->Kurswahlen.UpdateKursarten(2);
  EXPECT_EQ(a->GetKursart(), 2);
  EXPECT_EQ(a->Kursnummer, 1) << "a matching LK course exists";
  EXPECT_EQ(b->GetKursart(), 2);
  EXPECT_EQ(b->Kursnummer, -1) << "no course of that number";
  EXPECT_EQ(c->GetKursart(), 1);
  EXPECT_EQ(d->GetKursart(), 1);
  j.q1->Kursmodus = 1;
  s->Kurswahlen.UpdateKursarten(2);
  // In mode 1 every choice goes back to the plain kind 0, including those that had just become LK
  // or GK.
  for (TKurswahl* w : s->Kurswahlen) EXPECT_EQ(w->GetKursart(), 0);
}

TEST(StammdatenElemente, VersetzenMovesWithoutCopy) {
  Jahrgang j;
  TKlasse* q2 = j.plan.Klassen().AddNew();
  q2->Kursmodus = 2;
  TSchueler* s = j.q1->Schueler.AddNew();
  j.wahl(s, j.ma, 0, -1);
  s->Versetzen(j.q1, 1);
  EXPECT_EQ(j.q1->Schueler.Count(), 1) << "to his own class: nothing";
  s->Versetzen(q2, 1);
  EXPECT_EQ(j.q1->Schueler.Count(), 0);
  ASSERT_EQ(q2->Schueler.Count(), 1);
  // The same object has changed lists, so pointers to the pupil stay valid after the move.
  EXPECT_EQ(q2->Schueler[0], s);
  EXPECT_EQ(s->GetKlasse(), q2);
  EXPECT_EQ(s->Kurswahlen[0]->GetKursart(), 2);
}

TEST(StammdatenElemente, HomeRoomAndPeriodGoToUnplacedCourses) {
  Jahrgang j;
  TRaum* alt = j.plan.Raeume().AddNew();
  TRaum* neu = j.plan.Raeume().AddNew();
  TRaum* fremd = j.plan.Raeume().AddNew();
  j.q1->SetRaum(alt);
  TVeranstaltung* frei = j.kurs(j.ma, 0, 0);
  frei->SetRaum(alt);
  TVeranstaltung* anders = j.kurs(j.ma, 0, 0);
  anders->SetRaum(fremd);
  TVeranstaltung* gesetzt = j.kurs(j.ma, 0, 0);
  gesetzt->SetRaum(alt);
  // A placed appointment is what sets this course apart from frei, which has the same old room.
  // Only courses that still have the class's old room and are not placed follow the class to the
  // new one.
  gesetzt->AddTerminAt(TTagPosition{1, 1, 0}, TDauer{1, 0}, false, alt, nullptr);
  j.q1->SetRaum(neu);
  EXPECT_EQ(j.q1->GetRaum(), neu);
  EXPECT_EQ(frei->GetRaum(), neu);
  EXPECT_EQ(anders->GetRaum(), fremd);
  EXPECT_EQ(gesetzt->GetRaum(), alt);
  TPeriode* p = j.plan.Perioden().AddNew();
  j.q1->SetPeriode(p);
  EXPECT_EQ(frei->GetPeriode(), p);
  // The period follows the same rule: the placed course keeps what it had.
  EXPECT_EQ(gesetzt->GetPeriode(), nullptr);
}

// Files up to version 57 knew fewer course modes; the conversion waits for the whole plan,
// because the block sets are rebuilt from the class's course elements.
TEST(StammdatenElemente, OldCourseModeConvertedAfterTheWholePlan) {
  Jahrgang j;
  TKlasse* alt1 = j.q1;
  TKlasse* alt0 = j.plan.Klassen().AddNew();
  TKlasse* leer = j.plan.Klassen().AddNew();
  alt1->Kursmodus = 1;
  TVeranstaltung* lk = j.kurs(j.ma, 2, 1, alt1);
  TVeranstaltung* plain = j.kurs(j.ma, 0, 2, alt1);
  TBlock* b = j.plan.Blockliste().AddNew(alt1, 0);
  b->AddVeranstaltung(lk);
  b->AddVeranstaltung(plain);
  TVeranstaltung* k0 = j.kurs(j.ma, 0, 1, alt0);
  TBlock* b0 = j.plan.Blockliste().AddNew(alt0, 0);
  b0->AddVeranstaltung(k0);
  Plan& plan = j.plan;
  // The mark is what the reader sets for old files; set it through a read of version 57.
  auto markOld = [&](TKlasse* k) {
    TMemoryStream out;
    {
      TWriter w(out);
      TKlasse::Fields().WriteVersion(w, *k, 57);
    }
    TMemoryStream in(out.Bytes());
    TReader r(in);
    k->Schueler.FreeAll();
    k->Blockinformationen.FreeAll();
    for (int kind = 0; kind < 3; ++kind) k->GetBloecke(kind).Clear();
    k->Elemente.Clear();
    k->LoadFromReader(r, 57);
  };
  for (TKlasse* k : {alt1, alt0, leer}) markOld(k);
  EXPECT_TRUE(alt1->HatAltenKursmodus());
  KonvertiereAlteKursmodi(plan);
  EXPECT_EQ(alt1->Kursmodus, 2) << "mode 1 of old files is LK/GK";
  EXPECT_EQ(alt1->GetBloecke(2).Count(), 1) << "the block starts with an LK course";
  EXPECT_EQ(b->Blockart, 2);
  EXPECT_EQ(plain->GetUnterrichtsartCode(), 2) << "a plain course of an LK block becomes LK";
  EXPECT_EQ(alt0->Kursmodus, 1) << "mode 0 with plain blocks means courses in blocks";
  EXPECT_EQ(alt0->GetBloecke(0).Count(), 1);
  EXPECT_EQ(leer->Kursmodus, 0);
  EXPECT_FALSE(alt1->HatAltenKursmodus());
  // The first run has dropped the mark. Without that, alt0, now in mode 1, would be taken for an
  // old LK/GK class and raised to 2.
  KonvertiereAlteKursmodi(plan);
  EXPECT_EQ(alt0->Kursmodus, 1) << "converted once only";
}

}  // namespace

}  // namespace tessera
