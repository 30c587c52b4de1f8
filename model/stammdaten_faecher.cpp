#include "model/stammdaten_faecher.h"

#include "foundation/core/text.h"
#include "model/plan.h"

namespace tessera {

// ---- TFach ----

TFach::TFach(ObjectNet& net)
    : TPlanStammdatum(net), Fachraeume(net), fachstatus_(net), sollKonto_(net) {}

int TFach::CountKurswahlen(const TKlasse* klasse, int kind) const {
  if (!klasse) return 0;
  int n = 0;
  for (TSchueler* s : klasse->Schueler)
    for (TKurswahl* c : s->Kurswahlen)
      if (c->GetFach() == this && c->GetKursart() == kind) ++n;
  return n;
}

bool TFach::HasKurswahlen() const {
  for (TKlasse* k : GetPlan().Klassen())
    for (TSchueler* s : k->Schueler)
      if (s->Kurswahlen.FindByFach(this)) return true;
  return false;
}

void TFach::AddFachraum(TRaum* room) { Fachraeume.Add(room); }

void TFach::InsertFachraum(int index, TRaum* room) { Fachraeume.Insert(index, room); }

std::string TFach::GetFachraeumeText() const { return JoinKuerzel(Fachraeume); }

std::string GetFachKuerzelFuerKursart(const TFach* fach, const TSchluesselEintrag* unterrichtsart) {
  if (!fach) return {};
  switch (fach->GetPlan().SchluesselVerzeichnisse().GetUnterrichtsartCode(unterrichtsart)) {
    case 1: return text::lowerCase(fach->Kuerzel);
    case 2: return text::upperCase(fach->Kuerzel);
    default: return fach->Kuerzel;
  }
}

// ---- TFachkombination ----

TFachkombination::TFachkombination(ObjectNet& net)
    : TStammdatum(net),
      faecher_{TLinkSetOf<TFach>(net), TLinkSetOf<TFach>(net), TLinkSetOf<TFach>(net)} {}

TLinkSetOf<TFach>& TFachkombination::set(int kind) {
  if (kind < 0 || kind > 2) tessera::detail::throwListIndexError(kind);
  return faecher_[static_cast<size_t>(kind)];
}

const TLinkSetOf<TFach>& TFachkombination::set(int kind) const {
  return const_cast<TFachkombination*>(this)->set(kind);
}

void TFachkombination::AddFach(TFach* fach, int kind) { set(kind).Add(fach); }

bool TFachkombination::ContainsFach(const TFach* fach, int kind) const {
  return set(kind).Contains(fach);
}

bool TFachkombination::HasFach(const TFach* fach) const {
  return ContainsFach(fach, 0) || ContainsFach(fach, 1) || ContainsFach(fach, 2);
}

std::string TFachkombination::GetFaecherText(bool lkgk) const {
  if (!lkgk) return JoinKuerzel(set(0));
  std::string out;
  auto append = [&](const std::string& s) {
    if (!out.empty()) out += ", ";
    out += s;
  };
  for (int i = 0; i < FachCount(2); ++i) append(text::upperCase(GetKuerzelText(GetFach(i, 2))));
  for (int i = 0; i < FachCount(1); ++i) append(text::lowerCase(GetKuerzelText(GetFach(i, 1))));
  return out;
}

}  // namespace tessera
