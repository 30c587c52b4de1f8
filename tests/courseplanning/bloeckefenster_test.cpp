// The blocks view's rules: block order, the matrix cell codes and their two-column update,
// moving courses between and within blocks, and clearing a course's distribution.
#include "courseplanning/bloeckefenster.h"

#include <gtest/gtest.h>

#include "courseplanning/matrixobjects.h"
#include "kursfixture.h"

namespace tessera {

using test::Kursfixture;

namespace {

// Blocks X, Y, Z (GK). X holds A1 and B1, which one student chose both (a student clash);
// Y holds C1 and D1 of one teacher (a teacher clash), which a second student chose both;
// E1 has no block and its student already sits in X.
struct MatrixPlan : Kursfixture {
  TFach *a = fach("A"), *b = fach("B"), *c = fach("C"), *d = fach("D"), *e = fach("E");
  TVeranstaltung *a1 = kurs(a, 1, 1), *b1 = kurs(b, 1, 1), *c1 = kurs(c, 1, 1), *d1 = kurs(d, 1, 1),
                 *e1 = kurs(e, 1, 1);
  TBlock *x = block(), *y = block(), *z = block();
  TLehrer* t = lehrer("T");
  MatrixPlan() {
    x->AddVeranstaltung(a1);
    x->AddVeranstaltung(b1);
    y->AddVeranstaltung(c1);
    y->AddVeranstaltung(d1);
    c1->SetLehrer(t);
    d1->SetLehrer(t);
    TSchueler* s1 = schueler();
    wahl(s1, a, 1, 1);
    wahl(s1, b, 1, 1);
    wahl(s1, e, 1, 1);
    TSchueler* s2 = schueler();
    wahl(s2, c, 1, 1);
    wahl(s2, d, 1, 1);
  }
};

std::vector<std::string> blockNamen(const std::vector<TBlock*>& bloecke) {
  std::vector<std::string> out;
  for (TBlock* b : bloecke) out.push_back(b->GetName());
  return out;
}

std::vector<std::string> kursNamen(TBlock& b) {
  std::vector<std::string> out;
  for (int i = 0; i < b.VeranstaltungCount(); ++i) out.push_back(b.GetVeranstaltung(i)->GetKursKuerzel());
  return out;
}

}  // namespace

TEST(IntMatrix, HasOneMoreColumnAndRowAndKeepsSixteenBitValues) {
  TIntMatrix m(3, 2);
  EXPECT_EQ(m.ColCount(), 4);
  EXPECT_EQ(m.RowCount(), 3);
  EXPECT_EQ(m.Size(), 12);
  EXPECT_EQ(m.GetIndex(1, 2), 9);
  m.SetValue(3, 2, -1);
  m.SetValue(0, 1, 32767);
  EXPECT_EQ(m.GetValue(3, 2), -1);
  EXPECT_EQ(m.GetValue(0, 1), 32767);
  EXPECT_EQ(m.GetValue(2, 2), 0);
  // A column past the end must not reach into the next row.
  EXPECT_THROW(m.GetValue(4, 0), EIntArrayError);
  EXPECT_THROW(m.SetValue(0, 3, 1), EIntArrayError);
}

TEST(BloeckeFenster, ShowsLkBlocksBeforeGkBlocksInBlockModeTwo) {
  Kursfixture j;
  // Made interleaved, listed by kind.
  for (int i = 0; i < 8; ++i) {
    j.block(1);
    if (i < 3) j.block(2);
  }
  EXPECT_EQ(blockNamen(BloeckeDesJahrgangs(*j.q1)),
            (std::vector<std::string>{"LK 1", "LK 2", "LK 3", "GK 1", "GK 2", "GK 3", "GK 4", "GK 5", "GK 6",
                                      "GK 7", "GK 8"}));
  Kursfixture plain(1);
  plain.block(0);
  plain.block(0);
  EXPECT_EQ(blockNamen(BloeckeDesJahrgangs(*plain.q1)), (std::vector<std::string>{"1", "2"}));
}

TEST(BloeckeFenster, MatrixCodesMarkClashesAndAdmissibleBlocks) {
  MatrixPlan p;
  TBlockMatrix m(*p.q1);
  m.Build();
  ASSERT_EQ(m.Kurse().size(), 5u);
  // Rows in link order: A1 B1 C1 D1 E1; columns 2..4: X Y Z.
  const int erwartet[5][3] = {
      {bzSchuelerKonflikt, bzKeinBild, bzKeinBild},
      {bzSchuelerKonflikt, bzKeinBild, bzKeinBild},
      {bzKeinBild, bzBeideKonflikte, bzKeinBild},
      {bzKeinBild, bzBeideKonflikte, bzKeinBild},
      {bzNichtZulaessig, bzKeinBild, bzKeinBild},
  };
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(m.Code(c + 2, r + 1), erwartet[r][c]) << "row " << r << " col " << c;

  // Without the second student only the teacher clash stays.
  p.q1->Schueler.Delete(1);
  TBlockMatrix ohne(*p.q1);
  ohne.Build();
  EXPECT_EQ(ohne.Code(3, 3), bzLehrerKonflikt);
  EXPECT_EQ(ohne.Code(3, 4), bzLehrerKonflikt);
}

TEST(BloeckeFenster, UpdatingOldAndNewBlockColumnsMatchesAFullRebuild) {
  MatrixPlan p;
  TBlockMatrix m(*p.q1);
  m.Build();
  TBlock* alt = p.b1->GetBlock();
  p.b1->SetBlock(p.z);
  m.UpdateMatrixSpalte(m.SpalteVonBlock(alt));
  m.UpdateMatrixSpalte(m.SpalteVonBlock(p.z));
  TBlockMatrix neu(*p.q1);
  neu.Build();
  EXPECT_EQ(m.Codes().Values(), neu.Codes().Values());
  EXPECT_EQ(m.Code(2, 1), bzKeinBild);  // A1 alone in X now
  EXPECT_EQ(m.SpalteVonBlock(nullptr), -1);
}

TEST(BloeckeFenster, EmptyYearGroupBuildsNoCodes) {
  Kursfixture j;
  TBlockMatrix m(*j.q1);
  m.Build();
  EXPECT_TRUE(m.Bloecke().empty());
  EXPECT_EQ(m.Codes().Size(), 2);
}

TEST(BloeckeFenster, KursVerschiebenPlacesAtTheDropColumnAtMostAtTheEnd) {
  struct Case { const char* name; bool gleicherBlock; int position; std::vector<std::string> ziel; };
  const Case cases[] = {
      {"past the end appends", false, 6, {"a1", "b1", "c1", "m1"}},
      {"front of another block", false, 0, {"m1", "a1", "b1", "c1"}},
      {"within the block to the front", true, 0, {"c1", "a1", "b1"}},
      {"within the block past the end", true, 9, {"a1", "b1", "c1"}},
  };
  for (const Case& c : cases) {
    Kursfixture j(2);
    TBlock* ziel = j.block();
    TBlock* quelle = j.block();
    for (const char* k : {"A", "B", "C"}) ziel->AddVeranstaltung(j.kurs(j.fach(k), 1, 1));
    TVeranstaltung* m1 = j.kurs(j.fach("M"), 1, 1);
    quelle->AddVeranstaltung(m1);
    TVeranstaltung* bewegt = c.gleicherBlock ? ziel->GetVeranstaltung(2) : m1;
    KursVerschieben(*bewegt, *ziel, c.position);
    EXPECT_EQ(kursNamen(*ziel), c.ziel) << c.name;
    EXPECT_EQ(bewegt->GetBlock(), ziel) << c.name;
    EXPECT_EQ(quelle->VeranstaltungCount(), c.gleicherBlock ? 1 : 0) << c.name;
  }
}

TEST(BloeckeFenster, BlockungSetzenOnlyFromNoBlockOrOneOfTheYearGroup) {
  MatrixPlan p;
  TKlasse* q2 = p.klasse("Q2", 13);
  TBlock* fremd = p.block(1, q2);
  p.e1->AddKlasse(q2);
  EXPECT_TRUE(KannBlockungSetzen(*p.e1, *p.x, *p.q1));
  EXPECT_FALSE(KannBlockungSetzen(*p.a1, *p.x, *p.q1));  // already there
  EXPECT_TRUE(KannBlockungSetzen(*p.a1, *p.z, *p.q1));
  p.e1->SetBlock(fremd);
  EXPECT_FALSE(KannBlockungSetzen(*p.e1, *p.x, *p.q1));
  EXPECT_EQ(MatrixBlockName(*p.e1, *p.q1), "Q2 GK 1");
  EXPECT_EQ(MatrixBlockName(*p.a1, *p.q1), "GK 1");
}

TEST(BloeckeFenster, KursWahlenLoeschenClearsOnlyThatCoursesChoices) {
  MatrixPlan p;
  TVeranstaltung* a2 = p.kurs(p.a, 1, 2);
  TSchueler* s3 = p.schueler();
  TKurswahl* andere = p.wahl(s3, p.a, 1, 2);
  EXPECT_EQ(BlockListenText(*p.a1), "1  a1");
  KursWahlenLoeschen(p.plan, *p.a1);
  EXPECT_EQ(p.q1->Schueler[0]->Kurswahlen[0]->Kursnummer, -1);
  EXPECT_EQ(p.q1->Schueler[0]->Kurswahlen[1]->Kursnummer, 1);
  EXPECT_EQ(andere->Kursnummer, 2);
  EXPECT_EQ(BlockListenText(*p.a1), "  a1");
  EXPECT_EQ(a2->CountKurswahlen(), 1);
}

}  // namespace tessera
