// The result tables of the annual totals as the main window shows and exports them: the bands
// and columns of the sums grid for a sum type, its rows, and the change rows with their names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "annualtotals/berechnenmodul.h"

namespace tessera {

class TEigenschaft;
class TPlanStammdatum;

// The sum types of the result page, in the order of its choice.
enum TSummentyp : int {
  stStundenProTag, stStundenProMonat, stStundenProWoche, stTageProMonat, stTageProWoche
};
inline constexpr const char* SummentypTexte[] = {"Stunden pro Tag", "Stunden pro Monat",
                                                 "Stunden pro Woche", "Tage pro Monat",
                                                 "Tage pro Woche"};

struct TErgebnisBand {
  std::string Caption;
  std::vector<std::string> Spalten;
};

// The bands after the fixed one, for the period von..bis: the k-th column of all bands is the
// k-th day, week or month of the period. Weeks start on the plan's first weekday.
std::vector<TErgebnisBand> BuildErgebnisSpalten(const TEigenschaft& e, TDateTime von,
                                                TDateTime bis, int summentyp);
// The row's values: the total, then slots 1 .. spalten.
std::vector<int32_t> ErgebnisWerte(const TZeile& zeile, int summentyp, int spalten);

// A plain table: captions and rows of cell texts, and by column whether it holds text (names
// and remarks) that an export keeps as text even when it reads as a number.
struct TTabelle {
  std::vector<std::string> Captions;
  std::vector<std::vector<std::string>> Rows;
  std::vector<bool> TextSpalten;
};
TTabelle ErgebnisTabelle(const std::vector<std::unique_ptr<TZeile>>& zeilen,
                         const std::vector<TErgebnisBand>& bands, int summentyp);

// One row of the change grid.
struct TAenderungsZeile {
  std::string Name;
  TAenderung Zeile;
};
// A teacher's target hours (his account without subject); 0 for a class or without account.
double SollStunden(TPlanStammdatum& item);
// The name a change row is grouped by: a teacher's display name with his target hours, a
// class's display name. `soll` gives the teacher's target hours.
std::string AenderungName(TPlanStammdatum& item, double soll, const TEigenschaft& e);
// "dd.mm.yyyy".
std::string DatumText(TDateTime d);
TTabelle AenderungenTabelle(const std::vector<TAenderungsZeile>& zeilen);
// The change rows in the grid's order, which the export follows too: names ascending in
// German collation, the rows of one name in the order they came.
void SortiereAenderungen(std::vector<TAenderungsZeile>& zeilen);

// A file name or title as the file grid's field holds it: at most 200 characters, a longer
// text cut to 196 characters and " ..." appended; never inside a character.
std::string DateiFeldText(const std::string& text);
// A file of the folder that the scan reads: its extension is ".tsr" in any case.
bool IstPlanDateiName(const std::string& name);

}  // namespace tessera
