/*
 * Checks the plan-wide operations on a small in-memory plan: text splitting, queries, copying one
 * course or a class's whole set, deleting elements, clearing references and copying record
 * details. Apart from the text splitting case, each test builds its own Schule, adds courses
 * through kurs(), runs one operation and then reads the links back. Those links run both ways,
 * from course to class, teacher, room, subject and block, and from the record to its element set,
 * so many tests look at both ends. Counts taken beforehand serve as baselines and must be read
 * after the setup but before the call under test.
 */
#include "model/plandatenoperationen.h"

#include <gtest/gtest.h>

#include "model/plan.h"
#include "model/plandaten.h"

namespace tessera {

namespace {

// Fixture with two classes and one teacher, room and subject, shared by the courses that kurs()
// makes. The raw pointers come from the plan member, so they are used only while the Schule lives,
// and the tests never delete them.
struct Schule {
  Plan plan;
  TKlasse* q1;
  TKlasse* q2;
  TLehrer* lehrer;
  TRaum* raum;
  TFach* ma;
  Schule() {
    // Fills the key tables that two of the tests later read through GetUnterrichtsartGK().
    plan.SchluesselVerzeichnisse().SetDefaults();
    q1 = klasse("Q1");
    q2 = klasse("Q2");
    lehrer = plan.Lehrer().AddNew();
    lehrer->Kuerzel = "MÜL";
    raum = plan.Raeume().AddNew();
    raum->Kuerzel = "R1";
    ma = plan.Faecher().AddNew();
    ma->Kuerzel = "Ma";
  }
  TKlasse* klasse(const char* kuerzel) {
    TKlasse* k = plan.Klassen().AddNew();
    k->Kuerzel = kuerzel;
    return k;
  }
  // Builds a fully linked course. With the default of 2 it gets two appointments of TDauer{1, 0}
  // and a weekly duration of TDauer{2, 0}, so the two agree. Since teacher, room and subject are
  // the same for each call, every further course also raises their element counts. Tests that need
  // an unlinked or differently linked course change it afterwards.
  TVeranstaltung* kurs(TKlasse* k, TBlock* block = nullptr, int stunden = 2) {
    TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
    v->AddKlasse(k);
    v->SetFach(ma);
    v->SetLehrer(lehrer);
    v->SetRaum(raum);
    for (int i = 0; i < stunden; ++i) v->AddTermin(TDauer{1, 0});
    v->SetWochenDauerRec(TDauer{stunden, 0});
    if (block) block->AddVeranstaltung(v);
    return v;
  }
  TBlock* block(TKlasse* k, uint8_t kind) { return plan.Blockliste().AddNew(k, kind); }
  // The copies of the source courses: the target's courses in order.
  std::vector<TVeranstaltung*> kurse(TKlasse* k) {
    std::vector<TVeranstaltung*> out;
    // Takes the first VeranstaltungCount() nodes of Elemente, which relies on courses standing
    // ahead of other elements such as locks. A node of another type would come out as nullptr.
    for (int32_t i = 0; i < k->VeranstaltungCount(); ++i)
      out.push_back(dynamic_cast<TVeranstaltung*>(k->Elemente.GetNode(i)));
    return out;
  }
};

TEST(PlanDatenOperationen, TextParts) {
  // Parts count from 1, so 2 picks "b" out of "a;b;c". Zero, negative numbers and numbers past the
  // end give an empty string, and a text without a separator is its own part 1. Adjacent
  // separators enclose an empty part: part 2 of "a;;c" is empty, not "c".
  struct Case {
    const char* text;
    int n;
    const char* expected;
  } cases[] = {{"a;b;c", 2, "b"}, {"a;b;c", 3, "c"}, {"a;b;c", 4, ""}, {"a;b;c", 0, ""},
               {"abc", 1, "abc"}, {"abc", -1, ""},   {";x", 1, ""},     {"a;;c", 2, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(GetTextTeil(c.text, c.n, ';'), c.expected) << c.text << " " << c.n;
}

TEST(PlanDatenOperationen, PlanWideQueries) {
  Schule s;
  s.q1->Schueler.AddNew();
  s.q1->Schueler.AddNew();
  s.q2->Schueler.AddNew();
  EXPECT_EQ(CountAlleSchueler(s.plan), 3);
  EXPECT_FALSE(IsVerknuepfteKlasse(s.plan, s.q1));
  // The link runs from Q2 to Q1, and only the class being pointed at counts as linked; Q2 itself
  // still answers false.
  s.q2->SetIntegrKlasse(s.q1);
  EXPECT_TRUE(IsVerknuepfteKlasse(s.plan, s.q1));
  EXPECT_FALSE(IsVerknuepfteKlasse(s.plan, s.q2));

  // Creates keys of type 1, 2 and 1 at indexes 0 to 2. "P" fits both the first and the last, and
  // the first must win; "S" fits none of them and gives nullptr.
  for (int typ : {1, 2, 1}) s.plan.LehrerSchluessel().AddNew()->Typ = typ;
  EXPECT_EQ(FindLehrerSchluessel(s.plan, "P"), s.plan.LehrerSchluessel()[0]);
  EXPECT_EQ(FindLehrerSchluessel(s.plan, "+"), s.plan.LehrerSchluessel()[1]);
  EXPECT_EQ(FindLehrerSchluessel(s.plan, "S"), nullptr);
}

TEST(PlanDatenOperationen, CopyOfACourseTakesItsDataAndPlace) {
  Schule s;
  TSchluessel& keys = s.plan.SchluesselVerzeichnisse();
  TBlock* b = s.block(s.q1, 1);
  TVeranstaltung* src = s.kurs(s.q1, b);
  s.kurs(s.q1, b);
  // Stands outside the block and is added last, so it marks the place just before which the copy
  // has to land.
  TVeranstaltung* nachher = s.kurs(s.q1);
  src->SetUnterrichtsart(keys.GetUnterrichtsartGK());
  src->Kursnummer = 3;
  src->Bemerkung = "Bem";
  src->NummerText = "N7";
  src->Merkmale = "bili";
  src->VFlags = TVeranstaltung::FlagBeifach;
  src->KlassenFaktor = TBruch{1, 2};
  src->Status = TVeranstaltung::StatusGesperrt;
  // This value and the next differ from the defaults 0 and 0x7F that the copy must show, so
  // copying them by mistake would be noticed.
  src->SchuelerMin = 4;
  src->TageErlaubt = 1;
  src->Wochenmaske = 0x6;
  src->AddMoeglicherRaum(s.raum);
  // Only the first appointment is placed. A copy made with placement must show day 2, one made
  // without must show 0.
  src->GetTermin(0)->SetTag(2);
  src->GetTermin(0)->Position = 3;

  // The first copy stays in the plan during the second pass, so the second one must also find its
  // place in a block that has grown by one.
  for (bool withPlacement : {false, true}) {
    SCOPED_TRACE(withPlacement);
    // With the last three flags off, the copy keeps teacher, room and classes; the next test turns
    // them on.
    TVeranstaltung* copy = CopyVeranstaltung(*src, b, withPlacement, false, false, false);
    EXPECT_EQ(s.plan.Elementliste().Last(), copy);
    // Kursnummer has no check of its own; the 3 in the short name shows that it was carried over.
    EXPECT_EQ(copy->GetKursKuerzel(), "ma3+");
    EXPECT_EQ(copy->Bemerkung, "Bem");
    EXPECT_EQ(copy->NummerText, "N7");
    EXPECT_EQ(copy->Merkmale, "bili");
    EXPECT_EQ(copy->VFlags, TVeranstaltung::FlagBeifach);
    EXPECT_EQ(copy->KlassenFaktor, (TBruch{1, 2}));
    EXPECT_TRUE(copy->IsGesperrt());
    EXPECT_EQ(copy->Wochenmaske, 0x6u);
    EXPECT_EQ(copy->GetMoeglicheRaeumeCount(), 1);
    EXPECT_EQ(copy->SchuelerMin, 0) << "not copied";
    EXPECT_EQ(copy->TageErlaubt, 0x7F) << "not copied";
    EXPECT_EQ(copy->GetBlock(), b);
    EXPECT_EQ(copy->GetLehrer(), s.lehrer);
    EXPECT_EQ(copy->LehrerText, "MÜL");
    EXPECT_EQ(copy->GetRaum(), s.raum);
    ASSERT_EQ(copy->GetTerminCount(), 2);
    EXPECT_EQ(copy->GetTermin(0)->Tag, withPlacement ? 2 : 0);
    EXPECT_EQ(copy->GetTermin(0)->GetLehrer(), s.lehrer);
    EXPECT_EQ(copy->WochenDauer, (TDauer{2, 0}));
    // In every record's set once, after the block's courses and before the next course.
    for (TPlanStammdatum* r : std::initializer_list<TPlanStammdatum*>{s.q1, s.lehrer, s.ma}) {
      // IndexOfElement gives -1 for an element that is not in the set, hence the check for 0 or
      // more before comparing neighbours.
      const int32_t at = r->IndexOfElement(copy);
      EXPECT_GE(at, 0);
      EXPECT_EQ(at + 1, r->IndexOfElement(nachher)) << r->Kuerzel;
    }
    // For the room only membership is checked, not the position.
    EXPECT_GE(s.raum->IndexOfElement(copy), 0);
  }
}

TEST(PlanDatenOperationen, CopyWithoutTeacherRoomOrClassesCarriesNoneOfThem) {
  Schule s;
  TVeranstaltung* src = s.kurs(s.q1);
  // Both counts already include the source course, so an unchanged count means that the copy was
  // not added.
  const int32_t lehrerVorher = s.lehrer->ElementCount();
  const int32_t raumVorher = s.raum->ElementCount();
  TVeranstaltung* copy = CopyVeranstaltung(*src, nullptr, true, true, true, true);
  EXPECT_EQ(copy->GetLehrer(), nullptr);
  EXPECT_EQ(copy->LehrerText, "");
  EXPECT_EQ(copy->GetRaum(), nullptr);
  EXPECT_EQ(copy->RaumText, "");
  EXPECT_EQ(copy->GetKlassenCount(), 0);
  EXPECT_EQ(s.q1->IndexOfElement(copy), -1);
  EXPECT_EQ(s.lehrer->ElementCount(), lehrerVorher) << "the teacher's set does not gain the copy";
  EXPECT_EQ(s.raum->ElementCount(), raumVorher);
  ASSERT_EQ(copy->GetTerminCount(), 2);
  // Appointments hold teacher and room links of their own, so clearing only the course's links
  // would not be enough.
  for (TTermin* t : copy->Termine) {
    EXPECT_EQ(t->GetLehrer(), nullptr);
    EXPECT_EQ(t->GetRaum(), nullptr);
  }
  EXPECT_EQ(copy->GetFach(), s.ma);
}

TEST(PlanDatenOperationen, CopyYearGroupGivesTargetBlocksOfItsOwn) {
  Schule s;
  TBlock* gk1 = s.block(s.q1, 1);
  TBlock* gk2 = s.block(s.q1, 1);
  TBlock* lk1 = s.block(s.q1, 2);
  TBlock* zielGk = s.block(s.q2, 1);  // the target has one GK block already
  s.kurs(s.q1, gk1);
  s.kurs(s.q1, gk2);
  s.kurs(s.q1, gk2);
  s.kurs(s.q1, lk1);
  s.kurs(s.q1);
  const int32_t bloeckeVorher = s.plan.Blockliste().Count();

  // With 2 as the last argument each source block gets a new counterpart. A copy's block index is
  // the number of blocks of that kind the target had before plus the block's position in the
  // source: gk1 goes to 1 + 0 = 1, gk2 to 1 + 1 = 2, and lk1 to 0 + 0 = 0 among kind 2.
  EXPECT_TRUE(CopyKlassenVeranstaltungen(*s.q1, *s.q2, false, false, 2));
  EXPECT_EQ(s.plan.Blockliste().Count(), bloeckeVorher + 3);
  ASSERT_EQ(s.q2->GetBloecke(1).Count(), 3);
  ASSERT_EQ(s.q2->GetBloecke(2).Count(), 1);
  EXPECT_EQ(s.q2->GetBloecke(1).Get(0), zielGk);
  std::vector<TVeranstaltung*> copies = s.kurse(s.q2);
  ASSERT_EQ(copies.size(), 5u);
  EXPECT_EQ(copies[0]->GetBlock(), s.q2->GetBloecke(1).Get(1));
  EXPECT_EQ(copies[1]->GetBlock(), s.q2->GetBloecke(1).Get(2)) << "second GK block into third";
  EXPECT_EQ(copies[2]->GetBlock(), s.q2->GetBloecke(1).Get(2));
  EXPECT_EQ(copies[3]->GetBlock(), s.q2->GetBloecke(2).Get(0));
  EXPECT_EQ(copies[4]->GetBlock(), nullptr);
  // The target class replaces the source class on the copy instead of joining it.
  for (TVeranstaltung* c : copies) {
    EXPECT_EQ(c->GetKlassenCount(), 1);
    EXPECT_EQ(c->GetKlasse(0), s.q2);
  }
  EXPECT_EQ(s.kurse(s.q1).size(), 5u) << "the source keeps its courses alone";
}

TEST(PlanDatenOperationen, CopyYearGroupGroupsClasslessBlocks) {
  Schule s;
  TBlock* frei1 = s.block(nullptr, 1);
  TBlock* frei2 = s.block(nullptr, 2);
  s.kurs(s.q1, frei1);
  s.kurs(s.q1, frei2);
  // Returns to frei1 after a course in frei2, so the pairing of old and new block must last for
  // the whole run and not just between neighbouring courses.
  s.kurs(s.q1, frei1);
  const int32_t bloeckeVorher = s.plan.Blockliste().Count();
  EXPECT_TRUE(CopyKlassenVeranstaltungen(*s.q1, *s.q2, false, false, 2));
  EXPECT_EQ(s.plan.Blockliste().Count(), bloeckeVorher + 2);
  std::vector<TVeranstaltung*> copies = s.kurse(s.q2);
  ASSERT_EQ(copies.size(), 3u);
  TBlock* neu1 = copies[0]->GetBlock();
  TBlock* neu2 = copies[1]->GetBlock();
  ASSERT_NE(neu1, nullptr);
  ASSERT_NE(neu2, nullptr);
  EXPECT_NE(neu1, neu2);
  EXPECT_NE(neu1, frei1);
  EXPECT_EQ(copies[2]->GetBlock(), neu1);
  EXPECT_EQ(neu1->GetKlasse(), nullptr);
  EXPECT_EQ(neu1->Blockart, 1);
  EXPECT_EQ(neu2->Blockart, 2);
  // The run must leave Nummer at 0 on the source blocks.
  EXPECT_EQ(frei1->Nummer, 0);
  EXPECT_EQ(frei2->Nummer, 0);
}

// A source course may sit in a block of another class: it has no place in the source's block
// sets, so the copy must not land in whatever target block the arithmetic would point at.
TEST(PlanDatenOperationen, CopyYearGroupDropsBlocksOfOtherClasses) {
  Schule s;
  TKlasse* fremd = s.klasse("Q3");
  TBlock* fremdGk = s.block(fremd, 1);
  TBlock* zielGk = s.block(s.q2, 1);
  TBlock* eigenGk = s.block(s.q1, 1);
  TVeranstaltung* quer = s.kurs(s.q1, fremdGk);
  quer->AddKlasse(fremd);
  s.kurs(s.q1, eigenGk);
  EXPECT_TRUE(CopyKlassenVeranstaltungen(*s.q1, *s.q2, false, false, 2));
  std::vector<TVeranstaltung*> copies = s.kurse(s.q2);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0]->GetBlock(), nullptr);
  EXPECT_EQ(zielGk->VeranstaltungCount(), 0);
  // zielGk holds index 0 and must stay empty, so the counterpart of eigenGk is at 1 + 0 = 1.
  EXPECT_EQ(copies[1]->GetBlock(), s.q2->GetBloecke(1).Get(1));
  EXPECT_EQ(fremdGk->VeranstaltungCount(), 1);
}

TEST(PlanDatenOperationen, CopyYearGroupKeepsUnplacedSourceBlocks) {
  Schule s;
  TBlock* offen = s.block(s.q1, 1);
  TBlock* gesetzt = s.block(s.q1, 1);
  s.kurs(s.q1, offen);
  // One appointment with a day is enough for the block to count as placed, although the course's
  // second one has none.
  s.kurs(s.q1, gesetzt)->GetTermin(0)->SetTag(1);
  // With 1 as the last argument no new blocks are expected: the copy joins the source's own block
  // if that is unplaced and otherwise gets none. The third argument leaves out the room, while the
  // teacher stays.
  EXPECT_FALSE(CopyKlassenVeranstaltungen(*s.q1, *s.q2, true, false, 1));
  std::vector<TVeranstaltung*> copies = s.kurse(s.q2);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0]->GetBlock(), offen);
  EXPECT_EQ(copies[1]->GetBlock(), nullptr);
  EXPECT_EQ(copies[0]->GetRaum(), nullptr);
  EXPECT_EQ(copies[0]->GetLehrer(), s.lehrer);
  EXPECT_EQ(copies[0]->GetTermin(0)->Tag, 0) << "copies are never placed";

  // A fresh plan keeps the earlier copies out of the way. With 0 as the last argument the copy
  // gets no block, even though its source has an unplaced one.
  Schule t;
  t.kurs(t.q1, t.block(t.q1, 1));
  EXPECT_TRUE(CopyKlassenVeranstaltungen(*t.q1, *t.q2, false, false, 0));
  EXPECT_EQ(t.kurse(t.q2)[0]->GetBlock(), nullptr);
}

TEST(PlanDatenOperationen, DeletesOfARecordsElements) {
  for (bool alle : {false, true}) {
    SCOPED_TRACE(alle);
    Schule s;
    TVeranstaltung* a = s.kurs(s.q1);
    s.kurs(s.q1)->AddKlasse(s.q2);
    TVeranstaltung* fremd = s.kurs(s.q2);
    // Gives Q1 a lock besides its two courses. DeleteStammdatumElemente must leave it, which
    // explains the remaining count of 1, while DeleteStammdatumSperrungen must remove the courses
    // and the lock, three elements in all.
    s.q1->GetSperrung()->AddTermin(TDauer{1, 0});
    const int32_t vorher = s.plan.Elementliste().Count();
    (void)a;
    if (alle)
      DeleteStammdatumSperrungen(*s.q1);
    else
      DeleteStammdatumElemente(*s.q1);
    EXPECT_EQ(s.plan.Elementliste().Count(), vorher - (alle ? 3 : 2));
    EXPECT_EQ(s.q1->ElementCount(), alle ? 0 : 1);
    EXPECT_EQ(s.q2->ElementCount(), 1) << "the shared course left Q2 too";
    EXPECT_EQ(s.q2->Elemente.GetNode(0), fremd);
    // The teacher had all three courses; only the one held by Q2 alone remains, so deletion also
    // cleans the sets of other records.
    EXPECT_EQ(s.lehrer->ElementCount(), 1);
  }
}

TEST(PlanDatenOperationen, ClearReferencesTakesTheRecordOutOfCourses) {
  Schule s;
  TVeranstaltung* v = s.kurs(s.q1);
  v->AddKlasse(s.q2);
  // Adds Q1 a second time, so that clearing has to leave no entry for it however the repeat was
  // handled.
  v->AddKlasse(s.q1);
  TVeranstaltung* frei = s.kurs(s.q2);
  // The link is removed before the text is written, leaving a course that names the teacher by
  // text alone.
  frei->SetLehrer(nullptr);
  frei->LehrerText = "MÜL";  // a free text equal to the short name
  v->RaumText = "R1";
  TSperrung* sperre = s.lehrer->GetSperrung();
  sperre->AddTermin(TDauer{1, 0})->LehrerLink().SetNode(s.lehrer);

  ClearStammdatumReferenzen(*s.q1);
  ASSERT_EQ(v->GetKlassenCount(), 1);
  EXPECT_EQ(v->GetKlasse(0), s.q2);

  ClearStammdatumReferenzen(*s.lehrer);
  for (TTermin* t : v->Termine) EXPECT_EQ(t->GetLehrer(), nullptr);
  EXPECT_EQ(v->GetLehrer(), s.lehrer) << "the element's own link clears when the record goes";
  EXPECT_EQ(v->LehrerText, "");
  EXPECT_EQ(frei->LehrerText, "");
  EXPECT_EQ(sperre->GetTermin(0)->GetLehrer(), s.lehrer) << "locks are skipped";

  ClearStammdatumReferenzen(*s.raum);
  for (TTermin* t : v->Termine) EXPECT_EQ(t->GetRaum(), nullptr);
  EXPECT_EQ(v->RaumText, "");
  // For the subject the course's own link is gone right after the call, unlike the teacher link
  // above, which is still set at this point.
  ClearStammdatumReferenzen(*s.ma);
  EXPECT_EQ(v->GetFach(), nullptr);
}

TEST(PlanDatenOperationen, CopyDetailsOfEachKind) {
  Schule s;
  TSchluesselEintrag* gk = s.plan.SchluesselVerzeichnisse().GetUnterrichtsartGK();
  TStundentafel* quelle = s.plan.Stundentafeln().AddNew();
  TStundentafel* ziel = s.plan.Stundentafeln().AddNew();
  TStundentafelEintrag* e = quelle->AddEintragWerte(s.ma, gk, 3, 1, 1.5, "Bem");
  e->Min = 2;
  // An old row in the target, which the copy must replace and not add to.
  ziel->AddEintragWerte(nullptr, nullptr, 9, 0, 1, "alt");
  CopyStammdatumDetails(*quelle, *ziel);
  ASSERT_EQ(ziel->EintragCount(), 1);
  TStundentafelEintrag* c = ziel->GetEintrag(0);
  EXPECT_NE(c, e);
  EXPECT_EQ(c->GetFach(), s.ma);
  EXPECT_EQ(c->GetUnterrichtsart(), gk);
  EXPECT_EQ(c->Soll, 3);
  EXPECT_EQ(c->Differenz, 1);
  EXPECT_EQ(c->Wertfaktor, 1.5);
  EXPECT_EQ(c->Bemerkung, "Bem");
  EXPECT_EQ(c->Min, 0) << "keeps its default";
  c->Soll = 5;
  EXPECT_EQ(e->Soll, 3) << "independent copies";
  EXPECT_EQ(quelle->EintragCount(), 1);
  // Because copying drops the target's old rows, emptying the table first would lose the source
  // here; the operation has to notice that both are the same.
  CopyStammdatumDetails(*quelle, *quelle);
  EXPECT_EQ(quelle->EintragCount(), 1) << "a table copied onto itself stays";

  TLehrer* neu = s.plan.Lehrer().AddNew();
  TAbteilung* abt = s.plan.Abteilungen().AddNew();
  s.lehrer->AddFach(s.ma)->Wert = 7;
  s.lehrer->AddAbteilung(abt);
  // An entry without a subject that must disappear, so a count of 1 means replacement. Of the
  // copied entry only the subject carries over: Wert is 7 in the source and 0 in the target.
  neu->AddFach(nullptr);
  CopyStammdatumDetails(*s.lehrer, *neu);
  ASSERT_EQ(neu->FachCount(), 1);
  EXPECT_EQ(neu->GetFach(0), s.ma);
  EXPECT_EQ(neu->GetFachEintrag(0)->Wert, 0);
  EXPECT_TRUE(neu->HasAbteilung(abt));

  TFach* ph = s.plan.Faecher().AddNew();
  s.ma->AddFachraum(s.raum);
  CopyStammdatumDetails(*s.ma, *ph);
  EXPECT_EQ(ph->FachraumCount(), 1);
  TBereich* hof = s.plan.Bereiche().AddNew();
  TBereich* halle = s.plan.Bereiche().AddNew();
  hof->Raeume.Add(s.raum);
  CopyStammdatumDetails(*hof, *halle);
  EXPECT_EQ(halle->RaumCount(), 1);
  TPeriode* p1 = s.plan.Perioden().AddNew();
  TPeriode* p2 = s.plan.Perioden().AddNew();
  p1->Wochen = 0x5;
  p1->Faktor = TBruch{1, 2};
  CopyStammdatumDetails(*p1, *p2);
  EXPECT_EQ(p2->Wochen, 0x5u);
  EXPECT_EQ(p2->Faktor, (TBruch{1, 1})) << "factors are not copied";
  // The kinds differ, so the call must neither fail nor touch the one room that ph received from
  // the subject copy above.
  CopyStammdatumDetails(*p1, *ph);  // another kind: nothing
  EXPECT_EQ(ph->FachraumCount(), 1);
}

TEST(PlanDatenOperationen, ClearSupervisionsAndChoices) {
  Schule s;
  s.lehrer->Termine.Append();
  TSchueler* schueler = s.q1->Schueler.AddNew();
  schueler->Kurswahlen.AddNew();
  // A choice in the second class as well, so that stopping after the first class would show. The
  // pupils themselves must survive, which the final count of 2 confirms.
  s.q2->Schueler.AddNew()->Kurswahlen.AddNew();
  ClearLehrerAufsichten(s.plan);
  DeleteAllFachwahlen(s.plan);
  EXPECT_EQ(s.lehrer->TerminCount(), 0);
  EXPECT_EQ(schueler->Kurswahlen.Count(), 0);
  EXPECT_EQ(s.q2->Schueler[0]->Kurswahlen.Count(), 0);
  EXPECT_EQ(CountAlleSchueler(s.plan), 2);
}

}  // namespace

}  // namespace tessera
