// The time-frame dialog without widgets. The dialog edits the plan properties live; the form
// keeps the properties as they were at opening, so that Cancel puts them back.
#pragma once

#include <string>
#include <vector>

#include "foundation/core/spaltentabelle.h"
#include "model/eigenschaften.h"

namespace tessera {

namespace zeitrahmen {
inline constexpr const char* DatumFehler = "Datum des letzten Tages ist kleiner als Datum des ersten Tages.";
inline constexpr const char* GueltigFehler = "Gültigkeitszeitraum liegt nicht innerhalb des Planungszeitraums.";
}  // namespace zeitrahmen

// The columns of the dialog's positions, supervision and guide-line grids, each named once;
// the tables below give their order, captions, values and which are typed into.
enum class TPositionenSpalte { Nr, Beginn, Ende, Pause, Doppelstunde, Trennlinie };
enum class TAufsichtenSpalte { Nr, Beginn, Ende };
enum class THilfslinienSpalte { Position, Einheit, Farbe };

class TZeitrahmenForm;
// A row of one of the grids.
struct TZeitrahmenZeile {
  const TZeitrahmenForm& Form;
  int Pos;
};
const TSpalten<TPositionenSpalte, TZeitrahmenZeile>& PositionenSpalten();
const TSpalten<TAufsichtenSpalte, TZeitrahmenZeile>& AufsichtenSpalten();
// The colour column shows no text: the dialog paints it.
const TSpalten<THilfslinienSpalte, TZeitrahmenZeile>& HilfslinienSpalten();

class TZeitrahmenForm {
 public:
  explicit TZeitrahmenForm(TEigenschaft& e) : e_(e), vorher_(e) {}

  TEigenschaft& E() { return e_; }
  const TEigenschaft& E() const { return e_; }
  // Cancel: the properties as they were when the dialog opened.
  void Verwerfen();

  // The messages OK shows, in order; OK applies only when there are none.
  std::vector<std::string> Pruefen() const;
  // Shows each message of Pruefen; true when there was none.
  bool OK() const;

  // Positions grid: "hh:mm" texts; a text that is no time leaves the value.
  std::string Beginn(int pos) const;
  std::string Ende(int pos) const;
  // The pause to the next position in minutes; empty when 0 or for the last.
  std::string Pause(int pos) const;
  bool SetBeginn(int pos, const std::string& text);
  bool SetEnde(int pos, const std::string& text);
  // Positions per day resized; the new ones follow the last back to back.
  void SetPositionen(int n);

  // Weeks grid: cell (row, column) of 14 x 4 is plan week column + row * 14 + 1.
  static int Woche(int row, int column) { return column + row * 14 + 1; }
  // "X" for an excluded week, else its calendar week counted from the planning start.
  std::string WochenText(int woche) const;
  void KlickWoche(int woche);

  // Supervision grid: setting a start refills every end that is 0 or before its start.
  void SetAufsichtsPositionen(int n);
  bool SetAufsichtBeginn(int pos, const std::string& text);
  bool SetAufsichtEnde(int pos, const std::string& text);

  // Guide-line grid: a row per guide line and an empty row below them that a new line is
  // typed into. Columns: position (counted from the first position number), unit within it,
  // colour.
  int HilfslinienZeilen() const { return e_.GetMarkLineCount() + 1; }
  bool IstHilfslinie(int row) const { return row >= 0 && row < e_.GetMarkLineCount(); }
  std::string HilfslinieText(int row, THilfslinienSpalte column) const;
  // A number outside the day grid or no number leaves the value.
  bool SetHilfslinie(int row, THilfslinienSpalte column, const std::string& text);
  void SetHilfslinienFarbe(int row, int farbe);
  // A new guide line before the row (below the last on the empty row).
  void HilfslinieEinfuegen(int row);
  bool HilfslinieEntfernen(int row);

 private:
  // The row's guide line; the empty row gets a new one.
  int hilfslinie(int row);

  TEigenschaft& e_;
  TEigenschaft vorher_;
};

}  // namespace tessera
