// Room, clash and admissibility tests and the status counters on small year groups.
#include "courseplanning/kursanalyse.h"

#include <gtest/gtest.h>

#include "kursfixture.h"
#include "model/schluessel.h"
#include "samples/sampleplans.h"

namespace tessera {

using test::Kursfixture;

namespace {

// Two GK subjects with one course each, both in one block, and a student who chose both.
struct ZweiImBlock : Kursfixture {
  TFach* ma = fach("MA");
  TFach* de = fach("DE");
  TVeranstaltung* ma1 = kurs(ma, 1, 1);
  TVeranstaltung* de1 = kurs(de, 1, 1);
  TBlock* b1 = block();
  TSchueler* s = schueler();
  TKurswahl* wMa = wahl(s, ma, 1);
  TKurswahl* wDe = wahl(s, de, 1);
  ZweiImBlock() {
    b1->AddVeranstaltung(ma1);
    b1->AddVeranstaltung(de1);
  }
};

}  // namespace

TEST(Kursanalyse, HasKursPlatzTakesTheCoursesMaxOrThePlanDefault) {
  struct Case { int32_t max; int schueler; bool platz; };
  // Plan default 3; a course Max 0 falls back to it.
  const Case cases[] = {{0, 2, true}, {0, 3, false}, {2, 1, true}, {2, 2, false}, {5, 4, true}};
  for (const Case& c : cases) {
    Kursfixture j;
    TFach* ma = j.fach("MA");
    TVeranstaltung* v = j.kurs(ma, 1, 1);
    v->SchuelerMax = c.max;
    for (int i = 0; i < c.schueler; ++i) j.wahl(j.schueler(), ma, 1, 1);
    EXPECT_EQ(HasKursPlatz(j.q1, ma, 1, 1), c.platz) << c.max << " " << c.schueler;
  }
  Kursfixture j;
  EXPECT_TRUE(HasKursPlatz(nullptr, j.fach("MA"), 1, 1));
  EXPECT_TRUE(HasKursPlatz(j.q1, nullptr, 1, 1));
}

TEST(Kursanalyse, IsSchuelerzahlImRahmenTakesEachUnsetLimitFromThePlan) {
  struct Case { int32_t min, max; int n; bool imRahmen; };
  // Plan defaults for GK: 1 to 3. A 0 limit means "not set", each on its own.
  const Case cases[] = {
      {0, 0, 2, true},  {0, 0, 4, false}, {2, 0, 1, false}, {2, 0, 3, true},
      {2, 0, 4, false}, {0, 5, 4, true},  {0, 5, 6, false}, {3, 4, 2, false},
  };
  for (const Case& c : cases) {
    Kursfixture j;
    TFach* ma = j.fach("MA");
    TVeranstaltung* v = j.kurs(ma, 1, 1);
    v->SchuelerMin = c.min;
    v->SchuelerMax = c.max;
    for (int i = 0; i < c.n; ++i) j.wahl(j.schueler(), ma, 1, 1);
    EXPECT_EQ(IsSchuelerzahlImRahmen(*v), c.imRahmen) << c.min << "-" << c.max << ": " << c.n;
  }
  Kursfixture j;
  TVeranstaltung* ohneKlasse = j.plan.Elementliste().AddVeranstaltung();
  ohneKlasse->SchuelerMin = 10;
  EXPECT_TRUE(IsSchuelerzahlImRahmen(*ohneKlasse));
  TVeranstaltung* ohneNummer = j.kurs(j.fach("DE"), 1, -1);
  ohneNummer->SchuelerMin = 10;
  EXPECT_TRUE(IsSchuelerzahlImRahmen(*ohneNummer));
}

TEST(Kursanalyse, WahlKonfliktByBlockAndByAppointment) {
  ZweiImBlock j;
  j.wMa->Kursnummer = 1;
  EXPECT_FALSE(HasWahlKonflikt(*j.s, *j.wMa)) << "German still open";
  j.wDe->Kursnummer = 1;
  EXPECT_TRUE(HasWahlKonflikt(*j.s, *j.wMa));
  EXPECT_TRUE(HasSchuelerKonflikt(*j.s));
  EXPECT_EQ(GetBlockKonfliktText(*j.wMa), "de1");

  // Out of the block and unplaced: no clash; placed at the same time: a clash.
  j.b1->RemoveVeranstaltung(j.de1);
  EXPECT_FALSE(HasWahlKonflikt(*j.s, *j.wMa));
  Kursfixture::setze(j.ma1, 1, 1);
  Kursfixture::setze(j.de1, 1, 2);
  EXPECT_FALSE(HasWahlKonflikt(*j.s, *j.wMa));
  Kursfixture::setze(j.de1, 1, 1);
  EXPECT_TRUE(HasWahlKonflikt(*j.s, *j.wMa));
  EXPECT_TRUE(HasTerminKonflikt(*j.s, *j.wDe));
}

TEST(Kursanalyse, IsKursZuweisbarLeavesTheChoiceAsItWas) {
  ZweiImBlock j;
  TVeranstaltung* de2 = j.kurs(j.de, 1, 2);
  j.wMa->Kursnummer = 1;
  j.wDe->Kursnummer = 2;
  j.wDe->SetVeranstaltung(de2);
  EXPECT_FALSE(IsKursZuweisbar(j.q1, *j.s, *j.wDe, 1)) << "German 1 shares the block with maths";
  EXPECT_TRUE(IsKursZuweisbar(j.q1, *j.s, *j.wDe, 2));
  for (int32_t nummer : {1, 2, 7}) {
    IsKursZuweisbar(j.q1, *j.s, *j.wDe, nummer);
    EXPECT_EQ(j.wDe->Kursnummer, 2);
    EXPECT_EQ(j.wDe->GetVeranstaltung(), de2) << nummer;
  }
  de2->SchuelerMax = 1;
  EXPECT_FALSE(IsKursZuweisbar(j.q1, *j.s, *j.wDe, 2)) << "full";
  EXPECT_EQ(j.wDe->GetVeranstaltung(), de2);
}

TEST(Kursanalyse, LehrerBlockKonfliktOnlyForAnotherLabel) {
  Kursfixture j;
  TFach* ma = j.fach("MA");
  TFach* de = j.fach("DE");
  TLehrer* t = j.lehrer("MUE");
  TVeranstaltung* a = j.kurs(ma, 1, 1);
  TVeranstaltung* b = j.kurs(ma, 1, 1);  // the same label: one course taught in two parts
  TVeranstaltung* c = j.kurs(de, 1, 1);
  for (TVeranstaltung* v : {a, b, c}) v->SetLehrer(t);
  TBlock* blk = j.block();
  blk->AddVeranstaltung(a);
  EXPECT_FALSE(HasLehrerBlockKonflikt(t, *b, blk));
  EXPECT_TRUE(HasLehrerBlockKonflikt(t, *c, blk));
  EXPECT_FALSE(HasLehrerBlockKonflikt(nullptr, *c, blk));
  EXPECT_FALSE(IsKursBlockZulaessig(c, blk, false));
  EXPECT_TRUE(IsKursBlockZulaessig(b, blk, false));
  EXPECT_FALSE(IsKursBlockZulaessig(nullptr, blk, false));
  EXPECT_FALSE(IsLehrerZulaessig(a, t)) << "he does not teach maths";
  t->AddFach(ma);
  EXPECT_TRUE(IsLehrerZulaessig(a, t));
}

TEST(Kursanalyse, StrictAdmissibilityKeepsAStudentsOnlyCourse) {
  // MA and DE have one course each; the student has both still open.
  Kursfixture j;
  TFach* ma = j.fach("MA");
  TFach* de = j.fach("DE");
  TVeranstaltung* ma1 = j.kurs(ma, 1, 1);
  TVeranstaltung* de1 = j.kurs(de, 1, 1);
  TSchueler* s = j.schueler();
  j.wahl(s, ma, 1);
  j.wahl(s, de, 1);
  TBlock* b1 = j.block();
  TBlock* b2 = j.block();
  b1->AddVeranstaltung(de1);
  EXPECT_TRUE(IsEinzigerKurs(*s, *de1));
  EXPECT_FALSE(HasAusweichkurs(*s, *ma1, b1));
  EXPECT_FALSE(IsKursBlockZulaessig(ma1, b1, true));
  EXPECT_TRUE(IsKursBlockZulaessig(ma1, b1, false)) << "he attends neither yet";
  EXPECT_TRUE(IsKursBlockZulaessig(ma1, b2, true));

  // A second maths course outside the block is his way out.
  TVeranstaltung* ma2 = j.kurs(ma, 1, 2);
  b2->AddVeranstaltung(ma2);
  EXPECT_TRUE(HasAusweichkurs(*s, *ma1, b1));
  EXPECT_TRUE(IsKursBlockZulaessig(ma1, b1, true));
}

// Too many choices are more than the year group has blocks: one in each block is not too many.
TEST(Kursanalyse, TooManyChoicesAreMoreThanTheBlocks) {
  Kursfixture j;
  j.block(1);
  j.block(2);
  const std::vector<TFach*> f = j.faecher(3);
  for (int n = 1; n <= 3; ++n) {
    TSchueler* s = j.schueler();
    for (int i = 0; i < n; ++i) j.wahl(s, f[size_t(i)], 1);
  }
  EXPECT_EQ(CountZuVieleWahlen(*j.q1), 1);
  EXPECT_EQ(CountZuVieleWahlenAlle(j.plan), 1);
}

TEST(Kursanalyse, StatusCountersPerClassAndOverThePlan) {
  ZweiImBlock j;
  TKlasse* q2 = j.klasse("Q2", 13);
  TKlasse* k7 = j.klasse("7a", 7);
  TVeranstaltung* q2kurs = j.kurs(j.ma, 1, 1, q2);
  j.kurs(j.ma, 0, 1, k7);  // a lower-school lesson counts only for its class
  j.kurs(j.fach("PH"), 1, 1);
  j.wMa->Kursnummer = 1;
  j.wDe->Kursnummer = 1;
  TSchueler* offen = j.schueler();
  j.wahl(offen, j.ma, 1);
  j.wahl(offen, j.fach("KU"), 1, 1);  // a subject without course
  TSchueler* q2s = j.schueler(q2);
  j.wahl(q2s, j.ma, 1, 1);

  EXPECT_EQ(CountNichtVerteilt(*j.q1), 1);
  EXPECT_EQ(CountZuVieleWahlen(*j.q1), 2) << "one block, two choices";
  EXPECT_EQ(CountWahlOhneKurs(*j.q1), 1);
  EXPECT_EQ(CountSchuelerKonflikte(*j.q1), 1);
  EXPECT_EQ(CountNichtVerteiltAlle(j.plan), 1);
  EXPECT_EQ(CountZuVieleWahlenAlle(j.plan), 3);
  EXPECT_EQ(CountWahlOhneKursAlle(j.plan), 1);
  EXPECT_EQ(CountSchuelerKonflikteAlle(j.plan), 1);
  EXPECT_EQ(CountUngeblockteKurse(j.plan, j.q1), 1);
  EXPECT_EQ(CountUngeblockteKurse(j.plan, k7), 1);
  EXPECT_EQ(CountUngeblockteKurse(j.plan, nullptr), 2) << "Q1's PH and Q2's MA";
  // MA1 of Q1 has 1 student, DE1 1, PH1 none (below the minimum 1), Q2's MA1 1.
  EXPECT_EQ(CountKurseAusserhalbRahmen(j.plan, j.q1), 1);
  q2kurs->SchuelerMin = 2;
  EXPECT_EQ(CountKurseAusserhalbRahmen(j.plan, nullptr), 2);
  EXPECT_TRUE(HasUngepruefteWahlen(*j.q1));
  EXPECT_FALSE(HasUngepruefteWahlen(*q2));

  // A number that no course of the subject and kind has (the courses were made anew) places
  // no one; nor does one of a course of another kind.
  EXPECT_TRUE(IsWahlVerteilt(*j.wMa));
  TSchueler* verwaist = j.schueler();
  TKurswahl* alt = j.wahl(verwaist, j.ma, 1, 7);
  EXPECT_FALSE(IsWahlVerteilt(*alt));
  EXPECT_EQ(CountNichtVerteilt(*j.q1), 2);
  EXPECT_EQ(CountNichtVerteiltAlle(j.plan), 2);
  alt->Kursnummer = 1;
  alt->SetKursart(2);
  EXPECT_FALSE(IsWahlVerteilt(*alt));
  alt->SetKursart(1);
  EXPECT_TRUE(IsWahlVerteilt(*alt));
  EXPECT_EQ(CountNichtVerteilt(*j.q1), 1);
}

TEST(Kursanalyse, SetKursnummerInWahlenRenumbersEveryClassOfTheCourse) {
  Kursfixture j;
  TKlasse* q1b = j.klasse("Q1b", 12);
  TFach* ma = j.fach("MA");
  TVeranstaltung* v = j.kurs(ma, 1, 1);
  v->AddKlasse(q1b);
  TVeranstaltung* andere = j.kurs(ma, 1, 3);
  TKurswahl* a = j.wahl(j.schueler(), ma, 1, 1);
  TKurswahl* b = j.wahl(j.schueler(q1b), ma, 1, 1);
  b->SetVeranstaltung(v);
  TKurswahl* offen = j.wahl(j.schueler(), ma, 1, -1);
  TKurswahl* fremd = j.wahl(j.schueler(), ma, 1, 3);
  fremd->SetVeranstaltung(andere);
  j.plan.Optionen.Jahrgang.clear();  // works without a current year group
  SetKursnummerInWahlen(*v, 2);
  EXPECT_EQ(a->Kursnummer, 2);
  EXPECT_EQ(b->Kursnummer, 2);
  EXPECT_EQ(b->GetVeranstaltung(), v) << "the course takes the number next";
  EXPECT_EQ(offen->Kursnummer, -1);
  EXPECT_EQ(fremd->Kursnummer, 3);
}

TEST(Kursanalyse, BadInputNeitherCrashesNorCounts) {
  Kursfixture j;
  TFach* ma = j.fach("MA");
  TVeranstaltung* v = j.kurs(ma, 1, 1);
  TVeranstaltung* ohneFach = j.kurs(nullptr, 1, 1);
  TVeranstaltung* ohneKlasse = j.plan.Elementliste().AddVeranstaltung();
  ohneKlasse->SetFach(ma);
  TBlock* b = j.block();
  b->AddVeranstaltung(v);
  b->AddVeranstaltung(ohneFach);
  // A lock and a member that is gone stand in the block's set.
  TSperrung* sperre = j.plan.Elementliste().AddSperrung();
  b->Elemente.Add(sperre);
  TVeranstaltung* weg = j.kurs(ma, 1, 9);
  b->AddVeranstaltung(weg);
  j.plan.Elementliste().Remove(weg);
  TSchueler* s = j.schueler();
  TKurswahl* leer = j.wahl(s, nullptr, 1);
  TKurswahl* w = j.wahl(s, ma, 1, 1);
  EXPECT_FALSE(PasstZuWahl(*ohneFach, *leer));
  EXPECT_FALSE(HasWahlKonflikt(*s, *leer));
  EXPECT_FALSE(HasWahlKonflikt(*s, *w));
  EXPECT_TRUE(HasWahlOhneKurs(*s));
  EXPECT_TRUE(IsKursBlockZulaessig(ohneKlasse, b, true));
  EXPECT_EQ(GetBlockKonfliktText(*w), "");
  EXPECT_FALSE(HasLehrerBlockKonflikt(j.lehrer("X"), *ohneKlasse, b));
  EXPECT_TRUE(HasKursPlatz(j.q1, nullptr, 1, 1));
}

namespace {

// The status counts of a class by their definitions, one choice and one course at a time.
struct Einzeln {
  int konflikte = 0, nichtVerteilt = 0, ausserhalbRahmen = 0;
};

Einzeln einzelnGezaehlt(Plan& plan, TKlasse& k) {
  Einzeln e;
  for (TSchueler* s : k.Schueler) {
    bool konflikt = false, offen = false;
    for (TKurswahl* w : s->Kurswahlen) {
      konflikt = konflikt || HasWahlKonflikt(*s, *w);
      offen = offen || !IsWahlVerteilt(*w);
    }
    e.konflikte += konflikt ? 1 : 0;
    e.nichtVerteilt += offen ? 1 : 0;
  }
  for (TElement* el : plan.Elementliste())
    if (auto* v = dynamic_cast<TVeranstaltung*>(el); v && UmfasstKlasse(*v, &k))
      e.ausserhalbRahmen += SchuelerAusserhalbRahmen(*v) != 0 ? 1 : 0;
  return e;
}

void expectWieEinzeln(Plan& plan, TKlasse& k, const std::string& was) {
  const Einzeln e = einzelnGezaehlt(plan, k);
  EXPECT_EQ(CountSchuelerKonflikte(k), e.konflikte) << was << " " << k.Kuerzel;
  EXPECT_EQ(CountNichtVerteilt(k), e.nichtVerteilt) << was << " " << k.Kuerzel;
  EXPECT_EQ(CountKurseAusserhalbRahmen(plan, &k), e.ausserhalbRahmen) << was << " " << k.Kuerzel;
  int einzelnKonflikte = 0;
  for (TSchueler* s : k.Schueler) einzelnKonflikte += HasSchuelerKonflikt(*s) ? 1 : 0;
  EXPECT_EQ(einzelnKonflikte, e.konflikte) << was << " " << k.Kuerzel;
}

}  // namespace

// The counts of a class read its courses once for all students: they must count what each
// choice and course does, where a course lies in two blocks, takes GK choices as a raised
// course, is shared by two classes, or is a choice's by its link.
TEST(Kursanalyse, StatusCountsOfAClassAreThoseOfEachChoiceAndCourse) {
  Kursfixture j;
  TKlasse* q1b = j.klasse("Q1b", 12);
  TFach* ma = j.fach("MA");
  TFach* en = j.fach("EN");
  TFach* ph = j.fach("PH");
  TFach* bi = j.fach("BI");
  TFach* ge = j.fach("GE");
  TFach* de = j.fach("DE");
  TFach* sw = j.fach("SW");
  TFach* ku = j.fach("KU");
  TBlock* l1 = j.block(2);
  TBlock* l2 = j.block(2);
  TBlock* g1 = j.block(1);
  TBlock* g2 = j.block(1);
  // An advanced course over two blocks: its second part shares a block with EN.
  TVeranstaltung* maA = j.kurs(ma, 2, 1);
  TVeranstaltung* maB = j.kurs(ma, 2, 1);
  TVeranstaltung* en1 = j.kurs(en, 2, 1);
  l1->AddVeranstaltung(maA);
  l2->AddVeranstaltung(maB);
  l2->AddVeranstaltung(en1);
  // A raised course takes the GK choices of its subject.
  TVeranstaltung* ph1 = j.kurs(ph, 1, 1);
  TSchluesselEintrag* aufgestockt = j.plan.SchluesselVerzeichnisse().Unterrichtsarten().Append();
  aufgestockt->Kuerzel = "AufgestGK";
  ph1->SetUnterrichtsart(aufgestockt);
  TVeranstaltung* bi1 = j.kurs(bi, 1, 1);
  g1->AddVeranstaltung(ph1);
  g1->AddVeranstaltung(bi1);
  // A course of both classes, with BI 2 of Q1 beside it.
  TVeranstaltung* ge1 = j.kurs(ge, 1, 1);
  ge1->AddKlasse(q1b);
  TVeranstaltung* bi2 = j.kurs(bi, 1, 2);
  g2->AddVeranstaltung(ge1);
  g2->AddVeranstaltung(bi2);
  // German 2 is chosen by its link, beside German 1 in the block of BI 1.
  TVeranstaltung* de1 = j.kurs(de, 1, 1);
  TVeranstaltung* de2 = j.kurs(de, 1, 2);
  g1->AddVeranstaltung(de2);
  // Two unblocked courses at one time, and one planned for more than it may take.
  TVeranstaltung* sw1 = j.kurs(sw, 1, 1);
  TVeranstaltung* ku1 = j.kurs(ku, 1, 1);
  Kursfixture::setze(sw1, 1, 3);
  Kursfixture::setze(ku1, 1, 3);
  j.kurs(j.fach("IF"), 1, 1)->SchuelerVorgabe = 5;

  TSchueler* zweiBloecke = j.schueler();  // MA's second part beside EN: a clash
  j.wahl(zweiBloecke, ma, 2, 1);
  j.wahl(zweiBloecke, en, 2, 1);
  TSchueler* ersterBlock = j.schueler();  // MA with BI 1, not in its blocks
  j.wahl(ersterBlock, ma, 2, 1);
  j.wahl(ersterBlock, bi, 1, 1);
  TSchueler* aufgestockterKurs = j.schueler();  // PH in BI 1's block
  j.wahl(aufgestockterKurs, ph, 1, 1);
  j.wahl(aufgestockterKurs, bi, 1, 1);
  TSchueler* zweiKlassen = j.schueler();  // GE beside BI 2
  j.wahl(zweiKlassen, ge, 1, 1);
  j.wahl(zweiKlassen, bi, 1, 2);
  for (int i = 0; i < 3; ++i) j.wahl(j.schueler(q1b), ge, 1, 1);  // GE: 4 of at most 3
  TSchueler* verknuepft = j.schueler();  // DE 2 by its link, in BI 1's block
  j.wahl(verknuepft, bi, 1, 1);
  j.wahl(verknuepft, de, 1, 2)->SetVeranstaltung(de2);
  TSchueler* zweimal = j.schueler();  // one course chosen twice counts him once
  j.wahl(zweimal, de, 1, 1);
  j.wahl(zweimal, de, 1, 1);
  TSchueler* zugleich = j.schueler();  // SW and KU at one time
  j.wahl(zugleich, sw, 1, 1);
  j.wahl(zugleich, ku, 1, 1);
  TSchueler* offen = j.schueler();
  j.wahl(offen, de, 1);
  j.wahl(offen, ku, 1, 7);

  expectWieEinzeln(j.plan, *j.q1, "hand-made");
  expectWieEinzeln(j.plan, *q1b, "hand-made");
  EXPECT_EQ(CountSchuelerKonflikte(*j.q1), 5);
  EXPECT_EQ(CountNichtVerteilt(*j.q1), 1);
  EXPECT_EQ(de1->CountKurswahlen(), 1);
  EXPECT_EQ(ge1->CountKurswahlen(), 4);
  // Outside 1 to 3: GE (4), IF (5 planned) and the raised PH, which no choice of its own kind
  // fits.
  EXPECT_EQ(CountKurseAusserhalbRahmen(j.plan, j.q1), 3);
  EXPECT_EQ(CountKurseAusserhalbRahmen(j.plan, nullptr), 3);
  EXPECT_EQ(CountSchuelerKonflikteAlle(j.plan), 5);

  // A sample's year groups with every third student's choices moved to other numbers.
  std::unique_ptr<Plan> plan = samples::MakeSmallPlan();
  for (TKlasse* k : plan->Klassen()) {
    int i = 0;
    for (TSchueler* s : k->Schueler)
      if (++i % 3 == 0)
        for (TKurswahl* w : s->Kurswahlen) w->SetKursnummer(w->Kursnummer % 3 + 1);
    expectWieEinzeln(*plan, *k, "sample");
  }
}

}  // namespace tessera
