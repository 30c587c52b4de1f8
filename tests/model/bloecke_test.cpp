/*
 * Checks blocks of courses and the state key lists of a plan, in memory and through the stream.
 * Block tests cover free numbers, names, saving, old versions and what becomes of links when a
 * class or block goes. The key test builds a chain of linked entries, saves it once and loads it
 * as version 79 and as version 80. Saving is not neutral for the block list: it frees blocks that
 * have neither class nor course.
 */
#include "model/bloecke.h"

#include <gtest/gtest.h>

#include "model/plan.h"
#include "stammdaten_bytes.h"

namespace tessera {

namespace {

// Gives the node number, by which a node can be looked for after it was freed or read anew.
int32_t id(const TNode* n) { return n->ID(); }

TEST(Block, FreeNumbersAndNames) {
  Plan plan;
  TBlockliste& list = plan.Blockliste();
  TBlock* b1 = list.AddNew(nullptr, 0);
  TBlock* b2 = list.AddNew(nullptr, 0);
  TBlock* b3 = list.AddNew(nullptr, 0);
  EXPECT_EQ(b1->Name, "1");
  EXPECT_EQ(b2->Name, "2");
  b3->SetName("4");
  // The names 1, 2 and 4 are taken, so the lowest gap, 3, is used and not the next number after
  // the highest.
  EXPECT_EQ(list.AddNew(nullptr, 0)->Name, "3");
  b2->SetName("4");
  EXPECT_EQ(b2->Name, "2") << "another block goes by that name";
  // While loading, the number is 1 although a block 1 exists. The flag is put back, or the names
  // given below would all come out as 1.
  plan.Net().Loading = true;
  EXPECT_EQ(list.GetFreieNummer(), 1);
  plan.Net().Loading = false;

  TKlasse* k = plan.Klassen().AddNew();
  k->Kuerzel = "12";
  // Numbers are counted per class and kind: the first two blocks of kind 0 are 1 and 2, and the
  // first of kind 1 starts at 1 again with GK in front. The blocks without class do not take part.
  list.AddNew(k, 0);
  TBlock* second = list.AddNew(k, 0);
  TBlock* gk = list.AddNew(k, 1);
  EXPECT_EQ(second->GetName(), "2");
  EXPECT_EQ(second->GetBezeichnung(), "12 2");
  EXPECT_EQ(gk->GetName(), "GK 1");
  EXPECT_EQ(list.FindBlock("12 2"), second);
  EXPECT_EQ(list.FindBlock("12 3"), nullptr);
  auto v = list.IndexToVariant(gk);
  ASSERT_TRUE(v);
  EXPECT_EQ(list.Items(*v), gk);
}

TEST(Block, SavingDropsEmptyBlocksWithoutClass) {
  Plan plan;
  TBlockliste& list = plan.Blockliste();
  TKlasse* k = plan.Klassen().AddNew();
  TBlock* leer = list.AddNew(nullptr, 0);
  TBlock* klassenblock = list.AddNew(k, 2);
  TVeranstaltung* kurs = plan.Elementliste().AddVeranstaltung();
  TBlock* mitKurs = list.AddNew(nullptr, 0);
  mitKurs->AddVeranstaltung(kurs);
  EXPECT_EQ(list.FindLeerenBlock(), leer);
  // The numbers are noted before saving, because saving frees the empty block and its pointer must
  // not be used after that.
  int32_t leerId = id(leer), klasseId = id(klassenblock), kursId = id(mitKurs);
  std::vector<uint8_t> b = writeList(list);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(plan.Net().Find(leerId), nullptr);
  list.FreeAll();
  readBytes(list, b, PlanFileVersion);
  ASSERT_EQ(list.Count(), 2);
  // A class alone or a course alone is enough to keep a block; number, kind, class and course come
  // back from the stream.
  EXPECT_EQ(id(list[0]), klasseId);
  EXPECT_EQ(list[0]->Blockart, 2);
  EXPECT_EQ(list[0]->GetKlasse(), k);
  EXPECT_EQ(id(list[1]), kursId);
  EXPECT_EQ(list[1]->Elemente.GetID(0), id(kurs));
  EXPECT_EQ(writeList(list), b) << "a second save drops nothing more";
}

TEST(Block, OldNumbersBecomeNames) {
  // The versions lie in pairs around each change of layout: 5 and 6, 69 and 70, 71 and 72.
  // Versions 70 and 71 hold both number and name, and there the number 5 wins over X.
  for (int v : {5, 6, 69, 70, 71, 72}) {
    SCOPED_TRACE(v);
    Plan plan;
    Encoder e;
    e.integer(1).raw32(300);
    if (v <= 71) e.integer(5);
    // The kind is stored from version 6 on; before that it reads as 0.
    if (v > 5) e.byte(1).raw32(-1);
    bytes::linkSet(e, {});
    if (v > 69) e.str("X");
    readList(plan.Blockliste(), std::move(e), v);
    TBlock* b = plan.Blockliste()[0];
    EXPECT_EQ(b->Name, v < 72 ? "5" : "X");
    EXPECT_EQ(b->Blockart, v > 5 ? 1 : 0);
  }
}

TEST(Block, DeletingTheClassLeavesTheBlockWithoutClass) {
  Plan plan;
  TKlasse* k = plan.Klassen().AddNew();
  TBlock* b = plan.Blockliste().AddNew(k, 1);
  TVeranstaltung* kurs = plan.Elementliste().AddVeranstaltung();
  b->AddVeranstaltung(kurs);
  plan.Klassen().DeleteStammdatum(k);
  EXPECT_EQ(b->GetKlasse(), nullptr);
  // Without a class the name has no kind in front, although the block was created with kind 1.
  EXPECT_EQ(b->GetName(), b->Name);
  // Removing frees the block, so b is not used afterwards. The course stays and its link is
  // cleared.
  plan.Blockliste().Remove(b);
  EXPECT_EQ(kurs->GetBlock(), nullptr) << "a freed block leaves its courses";
}

TEST(ESTATSchluessel, ListsAndVersionGate) {
  Plan plan;
  TESTATSchluessel& s = plan.ESTATSchluessel();
  TSchluessel& keys = plan.SchluesselVerzeichnisse();
  TSchluesselEintrag* bg = keys.Bildungsgaenge().Append();
  TSchluesselEintrag* p1 = keys.Profile().Append();
  TSchluesselEintrag* p2 = keys.Profile().Append();
  s.Schultypen.Append();
  EXPECT_EQ(s.CountEintraege(), 0) << "school types do not count";
  // From here each entry points to the one before it: course of study, year, category, subject.
  // Together with the subject key and the reduction they make the six counted entries.
  TBS_Bildungsgang* b = s.Bildungsgaenge.Append();
  b->Nummer = 11;
  b->SetBildungsgangSchluessel(bg);
  b->SetProfil(p1);
  b->Von = 45000;
  TBS_Jahrgangsstufe* j = s.Jahrgangsstufen.Append();
  j->SetBildungsgang(b);
  j->Jahrgangsstufe = 11;
  j->Max = 34;
  TBS_Unterrichtskategorie* k = s.Kategorien.Append();
  k->SetJahrgangsstufe(j);
  k->LfdNr = 2;
  TBS_Unterrichtsfach* f = s.Faecher.Append();
  f->SetKategorie(k);
  f->SetFachSchluessel(s.Faecherschluessel.Append());
  TDienststellenReduktion* r = s.Reduktionen.Append();
  TLehrerSchluessel* key = plan.LehrerSchluessel().AddNew();
  r->SetStammdatum(key);
  r->Stunden = 1.5;
  EXPECT_EQ(s.CountEintraege(), 6);
  // Both key and profile must match; the same key with another profile finds nothing.
  EXPECT_EQ(s.FindBildungsgang(bg, p1), b);
  EXPECT_EQ(s.FindBildungsgang(bg, p2), nullptr);
  EXPECT_EQ(s.Bildungsgaenge.FindNummer(11), b);
  EXPECT_EQ(s.Jahrgangsstufen.FindEintrag(id(j)), j);

  TMemoryStream out;
  {
    // The writer ends with this scope, before the bytes are taken from the stream.
    TWriter w(out);
    s.SaveToWriter(w);
  }
  // A version-79 reader takes only the first five lists.
  Plan old;
  {
    TMemoryStream in(out.Bytes());
    TReader rd(in);
    // The same bytes are read as an older version, which stops before the reductions and school
    // types and leaves those lists empty.
    old.ESTATSchluessel().LoadFromReader(rd, 79);
    EXPECT_EQ(old.ESTATSchluessel().Reduktionen.Count(), 0);
    EXPECT_EQ(old.ESTATSchluessel().Schultypen.Count(), 0);
    EXPECT_EQ(old.ESTATSchluessel().Faecher.Count(), 1);
  }
  Plan copy;
  TMemoryStream in(out.Bytes());
  TReader rd(in);
  copy.ESTATSchluessel().LoadFromReader(rd, 80);
  TESTATSchluessel& c = copy.ESTATSchluessel();
  EXPECT_EQ(c.CountEintraege(), 6);
  EXPECT_EQ(c.Schultypen.Count(), 1);
  // The fresh plan has no key lists of its own, so just the links inside the section are compared;
  // they must point to the new entries, not to those of the first plan.
  EXPECT_EQ(c.Jahrgangsstufen[0]->GetBildungsgang(), c.Bildungsgaenge[0]);
  EXPECT_EQ(c.Jahrgangsstufen[0]->Max, 34);
  EXPECT_EQ(c.Kategorien[0]->GetJahrgangsstufe(), c.Jahrgangsstufen[0]);
  EXPECT_EQ(c.Faecher[0]->GetKategorie(), c.Kategorien[0]);
  EXPECT_EQ(c.Faecher[0]->GetFachSchluessel(), c.Faecherschluessel[0]);
  EXPECT_EQ(c.Reduktionen[0]->Stunden, 1.5);
  EXPECT_EQ(c.Bildungsgaenge[0]->Von, 45000);
  // Deleting the key clears the link; the reduction itself stays in its list.
  plan.LehrerSchluessel().DeleteStammdatum(key);
  EXPECT_EQ(r->GetStammdatum(), nullptr);
}

}  // namespace

}  // namespace tessera
