/*
 * Sorts master-data lists by turning each record into one text key and comparing the keys.
 * GetSortierText builds the key for a criterion, compareKeys orders two keys, and both the single
 * comparison and the list sort rest on these two. The concrete type of a record decides which name
 * or link feeds the key and whether natural order applies.
 */
#include "model/stammdaten_sortieren.h"

#include <unordered_map>

#include "foundation/core/text.h"
#include "model/namentabellen.h"
#include "model/plan.h"

namespace tessera {

namespace {

// A negative ID counts as none and gives an empty text.
std::string idText(const TStammdatum& r) { return r.ID < 0 ? std::string() : std::to_string(r.ID); }

// The short name breaks ties between records with the same prefix: class 5a in department Sek
// gives "Sek 5a". Without a prefix the key starts with the blank, as in " 5a".
std::string withKuerzel(const std::string& prefix, const TStammdatum& r) {
  return prefix + " " + r.Kuerzel;
}

// Class names sort in natural order, all other names by collation alone.
int compareKeys(const std::string& a, const std::string& b, bool natural, bool caseSensitive) {
  const auto mode = caseSensitive ? text::Case::Sensitive : text::Case::Insensitive;
  return natural ? namen::CompareNatural(a, b, mode) : text::compareNames(a, b, mode);
}

}  // namespace

std::string GetSortierText(const TStammdatum& record, TSortierKriterium kriterium) {
  using K = TSortierKriterium;
  const auto* klasse = dynamic_cast<const TKlasse*>(&record);
  const auto* lehrer = dynamic_cast<const TLehrer*>(&record);
  const auto* raum = dynamic_cast<const TRaum*>(&record);
  switch (kriterium) {
    case K::Kuerzel:
      return record.Kuerzel;
    case K::Bezeichnung:
      if (klasse) return record.GetLangname();
      if (lehrer || raum) return record.GetName();
      return record.GetBezeichnung();
    case K::ID:
      return withKuerzel(idText(record), record);
    case K::Abteilung:
      if (klasse) return withKuerzel(GetKuerzelText(klasse->GetAbteilung()), record);
      if (raum) return withKuerzel(GetKuerzelText(raum->GetAbteilung()), record);
      if (lehrer) return withKuerzel(lehrer->GetAbteilungenText(), record);
      break;
    case K::Periode:
      if (klasse) return withKuerzel(GetKuerzelText(klasse->GetPeriode()), record);
      break;
  }
  // Also reached when a criterion does not exist for the record's type.
  return record.Kuerzel;
}

int CompareStammdaten(const TStammdatum& a, const TStammdatum& b, TSortierKriterium kriterium,
                      bool caseSensitive) {
  // Only the first record decides on natural order, so both must be of one kind.
  return compareKeys(GetSortierText(a, kriterium), GetSortierText(b, kriterium),
                     dynamic_cast<const TKlasse*>(&a) != nullptr, caseSensitive);
}

void SortStammdaten(TStammdaten& list, TSortierKriterium kriterium, bool abwaerts) {
  const bool caseSensitive = list.GetPlan().Optionen.GrossKleinschreibung;
  // Each key is built once, not at every comparison.
  std::unordered_map<const TStammdatum*, std::string> keys;
  keys.reserve(static_cast<size_t>(list.Count()));
  // One class in the list is enough to switch the whole sort to natural order, so that a single
  // rule holds for all pairs.
  bool natural = false;
  for (const TStammdatum* r : list) {
    keys.emplace(r, GetSortierText(*r, kriterium));
    natural = natural || dynamic_cast<const TKlasse*>(r) != nullptr;
  }
  // Keys are looked up by address, so the sort must pass the list's own records; at() would throw
  // for a copy. Descending order swaps the two keys instead of negating the result, so equal
  // records are still "not less" either way.
  list.Sort([&](const TStammdatum& a, const TStammdatum& b) {
    const std::string& ka = keys.at(&a);
    const std::string& kb = keys.at(&b);
    return (abwaerts ? compareKeys(kb, ka, natural, caseSensitive)
                     : compareKeys(ka, kb, natural, caseSensitive)) < 0;
  });
}

}  // namespace tessera
