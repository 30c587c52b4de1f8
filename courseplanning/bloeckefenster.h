// No window here (it is courseplanning/ui/bloeckefenster.h): what the blocks view decides: the
// blocks and courses of a year group in display order, the cell codes of the course-by-block
// matrix, the list texts, and the view's changes (moving a course, clearing a course's
// distribution).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "courseplanning/matrixobjects.h"
#include "foundation/core/spaltentabelle.h"

namespace tessera {

class Plan;
class TBlock;
class TKlasse;
class TVeranstaltung;

// Cell codes; also the image drawn in the cell (-1 none).
enum TBlockZellcode : int {
  bzKeinBild = -1,          // in the block without conflict, or admissible there
  bzSchuelerKonflikt = 0,   // in the block, a student conflict
  bzLehrerKonflikt = 1,     // in the block, a teacher conflict
  bzBeideKonflikte = 2,
  bzNichtZulaessig = 3,     // not in the block and may not go there
};

// With block mode 2 the LK blocks, then the GK blocks; otherwise the plain blocks.
std::vector<TBlock*> BloeckeDesJahrgangs(const TKlasse& klasse);
// The year group's linked course elements in link order.
std::vector<TVeranstaltung*> KurseDesJahrgangs(TKlasse& klasse);

// The conflict image of a course in its block (the list page's and matrix's codes 0 to 2).
int BlockKonfliktBild(TVeranstaltung& kurs, TBlock& block);
int BlockZellcode(TVeranstaltung& kurs, TBlock& block);

// The list page: a row per block, its fixed columns, then the block's courses (course i in
// column i + ErsteKursSpalte()).
enum class TBlockListeSpalte { Block };
const TSpalten<TBlockListeSpalte, TBlock>& BlockListeSpalten();
int ErsteKursSpalte();

// The matrix page: the header row, then course j in row j + 1; the course's fixed columns,
// then block i in column i + ErsteBlockSpalte().
struct TBlockMatrixZeile {
  TVeranstaltung& Kurs;
  TKlasse& Klasse;
};
enum class TBlockMatrixSpalte { Kurs, Block };
const TSpalten<TBlockMatrixSpalte, TBlockMatrixZeile>& BlockMatrixSpalten();
int ErsteBlockSpalte();

// The course-by-block cell codes, at the matrix page's columns and rows.
class TBlockMatrix {
 public:
  // Snapshot of the year group's blocks and courses; Build fills the codes.
  explicit TBlockMatrix(TKlasse& klasse);
  void Build();
  // A block's column; other columns are ignored.
  void UpdateMatrixSpalte(int column);
  // The column of a block, -1 when it is not shown.
  int SpalteVonBlock(const TBlock* block) const;

  const std::vector<TBlock*>& Bloecke() const { return bloecke_; }
  const std::vector<TVeranstaltung*>& Kurse() const { return kurse_; }
  const TIntMatrix& Codes() const { return *codes_; }
  int Code(int column, int row) const { return codes_->GetValue(column, row); }

 private:
  std::vector<TBlock*> bloecke_;
  std::vector<TVeranstaltung*> kurse_;
  std::unique_ptr<TIntMatrix> codes_;
};

// "12  M1": the student count (empty for none), two blanks and the course label.
std::string BlockListenText(TVeranstaltung& kurs);
// Whether the course belongs to the year group; a course of another year group may sit in a
// shared block.
bool IsKursDesJahrgangs(TVeranstaltung& kurs, TKlasse& klasse);
// The course's block name for the matrix: the full name when the block is another year
// group's.
std::string MatrixBlockName(TVeranstaltung& kurs, TKlasse& klasse);
// Whether "Kursblockung setzen" may put the course into the block: not in it yet, and in no
// block or one of the year group.
bool KannBlockungSetzen(TVeranstaltung& kurs, TBlock& block, TKlasse& klasse);

// Puts the course into the target block at the position (at most its end), out of its old
// block; also within one block.
void KursVerschieben(TVeranstaltung& kurs, TBlock& ziel, int position);
// Every choice of every class's students whose course is this one loses its course.
void KursWahlenLoeschen(Plan& plan, TVeranstaltung& kurs);

}  // namespace tessera
