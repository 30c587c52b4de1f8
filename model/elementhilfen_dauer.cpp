// The duration text of a lesson: the lengths of its appointments, such as "2-1-1", and the
// parser that rebuilds the unplaced appointments from it.
#include <algorithm>

#include "foundation/core/strtools.h"
#include "model/elementhilfen.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

constexpr int32_t ShownPieces = 10;

}  // namespace

std::string GetDauerText(TElement* element) {
  if (!element) return {};
  const TEigenschaft& e = element->Eigenschaft();
  std::string out;
  const int32_t n = element->GetTerminCount();
  for (int32_t i = 0; i < std::min(n, ShownPieces); ++i) {
    if (i > 0) out += '-';
    // A single digit comes padded for columns; the text carries the bare number.
    out += TrimSpaces(zeitlib::DauerToStr(e, element->GetTermin(i)->Dauer, false));
  }
  if (n > ShownPieces) out += "...";
  return out;
}

void SetDauerText(TVeranstaltung& event, const std::string& input) {
  std::string text = TrimSpaces(input);
  if (text.empty() || text == GetDauerText(&event)) return;
  const TEigenschaft& e = event.Eigenschaft();
  event.DeleteUnplacedTermine();
  const int32_t wochenDauer = event.GetWochenDauer();
  int32_t used = event.GetGesetzteDauer();
  size_t pos = 0;
  while (pos < text.size() && used < wochenDauer) {
    // Blank and "-" both end a piece.
    size_t cut = text.find_first_of(" -", pos);
    if (cut == std::string::npos) cut = text.size();
    const std::string piece = text.substr(pos, cut - pos);
    pos = cut + 1;
    TDauer d;
    if (!zeitlib::StrToDauer(e, piece, d)) continue;
    const int32_t n = zeitlib::DauerToEinheiten(e, d);
    if (n <= 0 || used + n > wochenDauer) continue;
    event.AddTermin(zeitlib::EinheitenToDauer(e, n));
    used += n;
  }
  if (used < wochenDauer) event.AddTermin(zeitlib::EinheitenToDauer(e, wochenDauer - used));
}

void SetElementDauerText(TElement* element, const std::string& text) {
  if (!element) return;
  TBlock* block = element->GetBlock();
  if (!block) {
    if (auto* v = dynamic_cast<TVeranstaltung*>(element)) SetDauerText(*v, text);
    return;
  }
  for (int32_t i = 0; i < block->VeranstaltungCount(); ++i)
    if (TVeranstaltung* v = block->GetVeranstaltung(i)) SetDauerText(*v, text);
}

}  // namespace tessera
