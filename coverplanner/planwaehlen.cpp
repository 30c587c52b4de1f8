/*
 * Builds and searches the chooser's list. Fuellen rebuilds the entries for the current Art, so Art
 * must be set first, and Tippen then moves the selection within the entries in their sorted order.
 */
#include "coverplanner/planwaehlen.h"

#include <algorithm>

#include "foundation/core/text.h"
#include "model/plan.h"

namespace tessera::coverdesk {

TPlanArt TPlanWaehlenForm::ArtFuer(int kind, TPlanArt remembered) {
  return kind >= 0 && kind <= 3 ? TPlanArt(kind) : remembered;
}

void TPlanWaehlenForm::Fuellen(const Plan& plan) {
  Eintraege.clear();
  // The entries keep bare pointers to the plan's records, so refill them when those records
  // change.
  auto add = [this](const auto& list) {
    for (auto* r : list) Eintraege.push_back({r->Kuerzel, r});
  };
  switch (Art) {
    case TPlanArt::Lehrer: add(plan.Lehrer()); break;
    case TPlanArt::Klassen: add(plan.Klassen()); break;
    case TPlanArt::Raeume: add(plan.Raeume()); break;
    case TPlanArt::Aufsichtsbereiche: add(plan.Bereiche()); break;
  }
  // Stable, so names that compare equal keep the plan's order.
  std::stable_sort(Eintraege.begin(), Eintraege.end(),
                   [](const TPlanEintrag& a, const TPlanEintrag& b) {
                     return text::compareNames(a.Text, b.Text) < 0;
                   });
  Auswahl = Eintraege.empty() ? -1 : 0;
}

void TPlanWaehlenForm::Tippen(const std::string& typed) {
  if (typed.empty()) return;
  const std::string prefix = text::upperCase(typed);
  for (size_t i = 0; i < Eintraege.size(); ++i)
    if (text::upperCase(Eintraege[i].Text).starts_with(prefix)) {
      Auswahl = int(i);
      return;
    }
}

}  // namespace tessera::coverdesk
