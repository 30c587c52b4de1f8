#include "model/stammdaten_klassen.h"

#include <fmt/printf.h>

#include "foundation/core/errors.h"
#include "model/plan.h"

namespace tessera {

// ---- TKurswahl ----

TKurswahl::TKurswahl(TSchueler& schueler)
    : schueler_(&schueler),
      fach_(schueler.GetKlasse()->Net()),
      fachstatus_(schueler.GetKlasse()->Net()),
      unterrichtsart_(schueler.GetKlasse()->Net()),
      veranstaltung_(schueler.GetKlasse()->Net()),
      zusatzverweis_(schueler.GetKlasse()->Net()) {}

TKlasse* TKurswahl::GetKlasse() const { return schueler_ ? schueler_->GetKlasse() : nullptr; }

void TKurswahl::SetFach(TFach* fach) { fach_.Set(fach); }

int TKurswahl::GetKursart() const {
  TKlasse* k = GetKlasse();
  if (!k) return 0;
  return k->GetPlan().SchluesselVerzeichnisse().GetUnterrichtsartCode(GetUnterrichtsart());
}

void TKurswahl::SetKursart(int kind) {
  TKlasse* k = GetKlasse();
  SetUnterrichtsart(k ? k->GetPlan().SchluesselVerzeichnisse().GetUnterrichtsartByCode(kind)
                      : nullptr);
}

void TKurswahl::ClearKurs() {
  Kursnummer = -1;
  veranstaltung_.Set(nullptr);
}

std::string TKurswahl::GetKursText() const {
  std::string text = GetFachKuerzelFuerKursart(GetFach(), GetUnterrichtsart());
  if (Kursnummer > 0) text += std::to_string(Kursnummer);
  return text;
}

// ---- TKurswahlen ----

TKurswahl* TKurswahlen::AddNew() {
  auto choice = std::make_unique<TKurswahl>(*schueler_);
  TKurswahl* p = choice.get();
  Add(std::move(choice));
  return p;
}

TKurswahl* TKurswahlen::FindByFach(const TFach* fach) const {
  for (TKurswahl* c : *this)
    if (c->GetFach() == fach) return c;
  return nullptr;
}

TKurswahl* TKurswahlen::FindByFachKursart(const TFach* fach, int kind) const {
  for (TKurswahl* c : *this)
    if (c->GetFach() == fach && c->GetKursart() == kind) return c;
  return nullptr;
}

void TKurswahlen::DeleteFach(const TNode* fach) {
  if (!fach) return;
  for (int i = Count() - 1; i >= 0; --i)
    if (Items(i)->fach_.ID() == fach->ID()) Delete(i);
}

// ---- TSchueler ----

TSchueler::TSchueler(TKlasse& klasse)
    : Kurswahlen(*this), klasse_(&klasse), stundentafel_(klasse.Net()), tutor_(klasse.Net()) {}

std::string TSchueler::GetName() const {
  if (!Nachname.empty() && !Vorname.empty()) return Nachname + ", " + Vorname;
  return Nachname.empty() ? Vorname : Nachname;
}

// ---- TSchuelerliste ----

TSchueler* TSchuelerliste::AddNew() {
  auto s = std::make_unique<TSchueler>(*klasse_);
  TSchueler* p = s.get();
  Add(std::move(s));
  return p;
}

TSchueler* TSchuelerliste::FindByName(std::string_view text) const {
  for (TSchueler* s : *this)
    if (s->GetName() == text) return s;
  return nullptr;
}

TSchueler* TSchuelerliste::FindByIDExtern(int32_t value) const {
  for (TSchueler* s : *this)
    if (s->IDExtern == value) return s;
  return nullptr;
}

void TSchuelerliste::RemoveReferences(const TNode* obj) {
  for (TSchueler* s : *this) s->RemoveReferences(obj);
}

// ---- TBlockInfos ----

int TBlockInfos::IndexOfPosition(int32_t position) const {
  for (int i = 0; i < Count(); ++i) {
    const TBlockInfo* b = Items(i);
    if (b->Start <= position && int64_t{position} <= int64_t{b->Start} + b->Anzahl - 1) return i;
  }
  return -1;
}

tessera::TColor TBlockInfos::GetFarbe(int32_t position) const {
  int i = IndexOfPosition(position);
  return i < 0 ? KeineFarbe : Items(i)->Farbe;
}

// ---- TKlasse ----

TKlasse::TKlasse(ObjectNet& net)
    : TPlanStammdatum(net),
      Schueler(*this),
      bloecke_{TLinkSetOf<TBlock>(net), TLinkSetOf<TBlock>(net), TLinkSetOf<TBlock>(net)},
      lehrer1_(net),
      lehrer2_(net),
      raum_(net),
      abteilung_(net),
      integrKlasse_(net),
      masterKlasse_(net),
      stundentafel_(net),
      periode_(net),
      gebaeude_(net),
      bildungsgang_(net),
      schulform_(net),
      schulstelle_(net),
      kursMerkmal_(net) {}

TLinkSetOf<TBlock>& TKlasse::GetBloecke(int kind) {
  if (kind < 0 || kind > 2) tessera::detail::throwListIndexError(kind);
  return bloecke_[static_cast<size_t>(kind)];
}

const TLinkSetOf<TBlock>& TKlasse::GetBloecke(int kind) const {
  return const_cast<TKlasse*>(this)->GetBloecke(kind);
}

int TKlasse::BlockCount() const {
  return bloecke_[0].Count() + bloecke_[1].Count() + bloecke_[2].Count();
}

int TKlasse::GetBlockmodus() const {
  return Kursmodus == 2 && (bloecke_[2].Count() > 0 || bloecke_[1].Count() > 0) ? 2 : 0;
}

std::string TKlasse::GetBlockinformationen() const {
  if (Kursmodus == 2)
    return fmt::sprintf("Schüler: %d - Anzahl der Blöcke: %d LK und %d GK", Schueler.Count(),
                        bloecke_[2].Count(), bloecke_[1].Count());
  return fmt::sprintf("Schüler: %d - Anzahl der Blöcke: %d", Schueler.Count(),
                      bloecke_[0].Count());
}

void TKlasse::SetRaum(TRaum* room) { raum_.Set(room); }

void TKlasse::SetPeriode(TPeriode* period) { periode_.Set(period); }

}  // namespace tessera
