// Sorting a master-data list in place by one of the criteria the master-data window offers.
#pragma once

#include <cstdint>
#include <string>

namespace tessera {

class TStammdatum;
class TStammdaten;

// The criteria in the order the sort dialog lists them; department and period exist only for
// the kinds that have them, any other kind sorts by short name there.
enum class TSortierKriterium : int32_t {
  Kuerzel = 0,
  Bezeichnung = 1,
  ID = 2,
  Abteilung = 3,  // classes, teachers, rooms
  Periode = 4,    // classes
};

// The text a record is sorted by.
std::string GetSortierText(const TStammdatum& record, TSortierKriterium kriterium);

// Compares two records of one kind: names in German collation, case-sensitive when the plan's
// option `GrossKleinschreibung` is set; classes in natural order ("9b" before "10a").
int CompareStammdaten(const TStammdatum& a, const TStammdatum& b, TSortierKriterium kriterium,
                      bool caseSensitive);

// Sorts by the criterion, descending on request; equal records keep their order.
void SortStammdaten(TStammdaten& list, TSortierKriterium kriterium, bool abwaerts);

}  // namespace tessera
