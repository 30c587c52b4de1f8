/*
 * Builds the week texts of a choice list and finds areas by walking the plan's list in order, by
 * short name in one search and by address in the other.
 */
#include "courseshell/bereichsplan.h"

#include <cmath>

#include "model/eigenschaften.h"
#include "model/plan.h"
#include "model/stammdaten_raeume.h"
#include "model/zeitlib.h"

namespace tessera {

std::vector<std::string> WochenAuswahlTexte(const TEigenschaft& e, TDateTime today) {
  std::vector<std::string> items;
  items.reserve(BereichsplanWochen + 1);
  const TDateTime tag = std::floor(today);
  // The loop includes 56, so there are 57 entries. Entry 0 stands for all weeks and is never
  // marked as the current one.
  for (int n = 0; n <= BereichsplanWochen; ++n) {
    std::string text = zeitlib::GetPlanWocheText(e, n);
    if (n > 0) {
      const TDateTime start = zeitlib::GetPlanWocheStart(e, n);
      // The week is half open: with a start of 100, the days 100 to 106 get the mark and 107 does
      // not.
      if (start <= tag && tag < start + 7) text += " <<<";
    }
    items.push_back(std::move(text));
  }
  return items;
}

TBereich* FindBereich(const Plan& plan, const std::string& kuerzel) {
  const auto& list = plan.Bereiche();
  for (int i = 0; i < list.Count(); ++i)
    if (list[i]->Kuerzel == kuerzel) return list[i];
  return nullptr;
}

TBereich* NachbarBereich(const Plan& plan, const TBereich* area, int step) {
  const auto& list = plan.Bereiche();
  for (int i = 0; i < list.Count(); ++i)
    if (list[i] == area) {
      // The list does not wrap round: from index 0 a step of -1 gives -1 and so null.
      const int j = i + step;
      return j >= 0 && j < list.Count() ? list[j] : nullptr;
    }
  return nullptr;
}

}  // namespace tessera
