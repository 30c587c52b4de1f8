/*
 * Lists the blocks and courses of a year group and fills a matrix of cell codes from them, courses
 * as rows and blocks as columns. The matrix takes both lists once, in its constructor, so its rows
 * and columns keep that order even if the plan changes later. Build fills the block columns one by
 * one through UpdateMatrixSpalte, which asks BlockZellcode for each cell. The functions that move
 * a course or clear its choices leave the codes alone, so the affected columns must be updated
 * afterwards.
 */
#include "courseplanning/bloeckefenster.h"

#include <algorithm>

#include "courseplanning/kursanalyse.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_klassen.h"
#include "model/zeitlib.h"

namespace tessera {

// In block mode 2 the blocks of kind 2 come before those of kind 1; any other mode takes kind 0
// alone. This order becomes the order of the matrix columns.
std::vector<TBlock*> BloeckeDesJahrgangs(const TKlasse& klasse) {
  std::vector<TBlock*> out;
  auto add = [&](int kind) {
    const TLinkSetOf<TBlock>& set = klasse.GetBloecke(kind);
    for (int32_t i = 0; i < set.Count(); ++i)
      if (TBlock* b = set.Get(i)) out.push_back(b);
  };
  if (klasse.GetBlockmodus() == 2) {
    add(2);
    add(1);
  } else {
    add(0);
  }
  return out;
}

std::vector<TVeranstaltung*> KurseDesJahrgangs(TKlasse& klasse) {
  std::vector<TVeranstaltung*> out;
  const int32_t n = klasse.VeranstaltungCount();
  for (int32_t i = 0; i < n; ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(klasse.Elemente.GetNode(i))) out.push_back(v);
  return out;
}

// The sum starts at -1, so no conflict gives -1, students alone 0, the teacher alone 1 and both 2.
int BlockKonfliktBild(TVeranstaltung& kurs, TBlock& block) {
  int bild = -1;
  if (HasBlockSchuelerKonflikt(kurs, &block, false)) bild += 1;
  if (HasLehrerBlockKonflikt(kurs.GetLehrer(), kurs, &block)) bild += 2;
  return bild;
}

// A course's own block shows its conflicts; any other block only shows whether the course may go
// there.
int BlockZellcode(TVeranstaltung& kurs, TBlock& block) {
  if (kurs.GetBlock() == &block) return BlockKonfliktBild(kurs, block);
  return IsKursBlockZulaessig(&kurs, &block, true) ? bzKeinBild : bzNichtZulaessig;
}

const TSpalten<TBlockListeSpalte, TBlock>& BlockListeSpalten() {
  static const TSpalten<TBlockListeSpalte, TBlock> spalten = {
      {TBlockListeSpalte::Block, "Block", 0, [](const TBlock& b) { return b.GetName(); }},
  };
  return spalten;
}

int ErsteKursSpalte() { return int(BlockListeSpalten().size()); }

const TSpalten<TBlockMatrixSpalte, TBlockMatrixZeile>& BlockMatrixSpalten() {
  using S = TBlockMatrixSpalte;
  using Z = TBlockMatrixZeile;
  static const TSpalten<S, Z> spalten = {
      {S::Kurs, "", 80, [](const Z& z) { return z.Kurs.GetKursKuerzel(); }},
      {S::Block, "Block", 70, [](const Z& z) { return MatrixBlockName(z.Kurs, z.Klasse); }},
  };
  return spalten;
}

int ErsteBlockSpalte() { return int(BlockMatrixSpalten().size()); }

// With 2 leading columns and 3 blocks it asks for 4, and the blocks take columns 2 to 4.
TBlockMatrix::TBlockMatrix(TKlasse& klasse)
    : bloecke_(BloeckeDesJahrgangs(klasse)), kurse_(KurseDesJahrgangs(klasse)) {
  // The codes' matrix has one column and one row more than asked.
  codes_ = std::make_unique<TIntMatrix>(int32_t(bloecke_.size()) + ErsteBlockSpalte() - 1,
                                        int32_t(kurse_.size()));
}

void TBlockMatrix::Build() {
  if (bloecke_.empty() || kurse_.empty()) return;
  for (size_t i = 0; i < bloecke_.size(); ++i) UpdateMatrixSpalte(int(i) + ErsteBlockSpalte());
}

// A column outside the blocks is ignored. Course r stands in row r + 1, as row 0 holds no course.
void TBlockMatrix::UpdateMatrixSpalte(int column) {
  const int i = column - ErsteBlockSpalte();
  if (i < 0 || i >= int(bloecke_.size())) return;
  TBlock& block = *bloecke_[size_t(i)];
  for (size_t r = 0; r < kurse_.size(); ++r)
    codes_->SetValue(column, int32_t(r) + 1, int16_t(BlockZellcode(*kurse_[r], block)));
}

int TBlockMatrix::SpalteVonBlock(const TBlock* block) const {
  auto it = std::find(bloecke_.begin(), bloecke_.end(), block);
  return block && it != bloecke_.end() ? int(it - bloecke_.begin()) + ErsteBlockSpalte() : -1;
}

std::string BlockListenText(TVeranstaltung& kurs) {
  return zeitlib::IntToStrOhneNull(kurs.CountKurswahlen()) + "  " + kurs.GetKursKuerzel();
}

bool IsKursDesJahrgangs(TVeranstaltung& kurs, TKlasse& klasse) { return kurs.IndexOfKlasse(&klasse) >= 0; }

std::string MatrixBlockName(TVeranstaltung& kurs, TKlasse& klasse) {
  TBlock* b = kurs.GetBlock();
  if (b && b->GetKlasse() && b->GetKlasse() != &klasse) return kurs.GetBlockVollname();
  return kurs.GetBlockName();
}

// A course without a block may be set; one in a block of another class, or of none, may not.
bool KannBlockungSetzen(TVeranstaltung& kurs, TBlock& block, TKlasse& klasse) {
  TBlock* eigener = kurs.GetBlock();
  return eigener != &block && (!eigener || eigener->GetKlasse() == &klasse);
}

void KursVerschieben(TVeranstaltung& kurs, TBlock& ziel, int position) {
  // SetBlock also fits the course's appointment lengths to its new block.
  if (kurs.GetBlock() != &ziel) kurs.SetBlock(&ziel);
  const int von = ziel.IndexOfVeranstaltung(&kurs);
  if (von < 0) return;
  // The clamp needs a block that isn't empty, which the check of von ensures. Position 5 among 3
  // courses becomes 2.
  const int nach = std::clamp(position, 0, ziel.VeranstaltungCount() - 1);
  if (von != nach) ziel.Elemente.Move(von, nach);
}

// Searches the students of all the plan's classes, not just one year group.
void KursWahlenLoeschen(Plan& plan, TVeranstaltung& kurs) {
  for (TKlasse* k : plan.Klassen())
    for (TSchueler* s : k->Schueler)
      for (TKurswahl* w : s->Kurswahlen)
        if (w->FindVeranstaltung() == &kurs) w->ClearKurs();
}

}  // namespace tessera
