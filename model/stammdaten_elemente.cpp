// What master data do with the plan elements that link them: course look-ups, home room and
// period of a class's courses, and course choices matched against course elements.
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandatenoperationen.h"

namespace tessera {

namespace {

// Gives null when the link at i leads to no course element, so callers test the result before
// using it.
TVeranstaltung* kursAt(TPlanStammdatum& record, int32_t i) {
  return dynamic_cast<TVeranstaltung*>(record.Elemente.GetNode(i));
}

}  // namespace

// ---- TKlasse ----

void TKlasse::SetRaum(TRaum* room) {
  // Unplaced courses that still use the old home room follow the class to the new one. Going from
  // A to B, an unplaced course in A moves, while one in C or one already placed keeps its room. If
  // the class had no room, its unplaced courses without a room get the new one.
  TRaum* old = GetRaum();
  if (room != old) {
    const int32_t n = VeranstaltungCount();
    std::vector<TVeranstaltung*> kurse;
    for (int32_t i = 0; i < n; ++i)
      if (TVeranstaltung* v = kursAt(*this, i); v && v->IsUnplaced() && v->GetRaum() == old)
        kurse.push_back(v);
    // Changing an element's room does not touch the class's set, but collect first anyway.
    for (TVeranstaltung* v : kurse) v->SetRaum(room);
  }
  raum_.Set(room);
}

// Unlike SetRaum, this carries over every unplaced course of the class, whatever period it had
// before.
void TKlasse::SetPeriode(TPeriode* period) {
  if (period != GetPeriode()) {
    const int32_t n = VeranstaltungCount();
    std::vector<TVeranstaltung*> kurse;
    for (int32_t i = 0; i < n; ++i)
      if (TVeranstaltung* v = kursAt(*this, i); v && v->IsUnplaced()) kurse.push_back(v);
    for (TVeranstaltung* v : kurse) v->SetPeriode(period);
  }
  periode_.Set(period);
}

void TKlasse::SetKursmodus(uint8_t mode) {
  if (mode == Kursmodus) return;
  // Runs while Kursmodus still holds the old mode and gets both modes as arguments; setting the
  // same mode again returns above and resets nothing.
  ResetKlassenBlockung(*this, Kursmodus, mode);
  Kursmodus = mode;
}

// ---- TKurswahl ----

TVeranstaltung* TKurswahl::GetVeranstaltung() const {
  return dynamic_cast<TVeranstaltung*>(veranstaltung_.Get());
}

void TKurswahl::SetVeranstaltung(TVeranstaltung* element) { veranstaltung_.Set(element); }

// Returns the first course of the class with the same subject, course number and course kind as
// this choice.
TVeranstaltung* TKurswahl::FindVeranstaltungInBlockart(int kind) const {
  TKlasse* k = GetKlasse();
  if (!k) return nullptr;
  const int32_t n = k->VeranstaltungCount();
  const int art = GetKursart();
  for (int32_t i = 0; i < n; ++i) {
    TVeranstaltung* v = kursAt(*k, i);
    if (!v || v->GetFach() != GetFach() || v->Kursnummer != Kursnummer ||
        v->GetUnterrichtsartCode() != art)
      continue;
    // A negative kind accepts a course with or without a block; otherwise a match without a block,
    // or in a block of another kind, is passed over and the search goes on.
    if (kind < 0) return v;
    if (TBlock* b = v->GetBlock(); b && b->Blockart == kind) return v;
  }
  return nullptr;
}

TVeranstaltung* TKurswahl::FindVeranstaltung() const { return FindVeranstaltungInBlockart(-1); }

// The number is always stored; the assigned course stays linked only if it still fits the choice.
void TKurswahl::SetKursnummer(int32_t number) {
  Kursnummer = number;
  if (veranstaltung_.ID() == NoNodeID) return;
  TVeranstaltung* v = GetVeranstaltung();
  TKlasse* k = GetKlasse();
  // The number -1 always drops the link, and so does an id that leads to no course element. A
  // course kind that differs is accepted only when the course IsAufgestockt.
  const bool fits = number != -1 && v && k && v->IndexOfKlasse(k) >= 0 &&
                    v->GetFach() == GetFach() && v->Kursnummer == number &&
                    (v->GetUnterrichtsartCode() == GetKursart() || v->IsAufgestockt());
  if (!fits) veranstaltung_.Set(nullptr);
}

bool TKurswahl::MatchesVeranstaltung(TVeranstaltung* element) const {
  // An assigned choice matches its own course alone, even if another has the same subject, kind
  // and number.
  if (veranstaltung_.ID() != NoNodeID) return element && GetVeranstaltung() == element;
  return element && element->GetFach() == GetFach() &&
         element->GetUnterrichtsartCode() == GetKursart() && element->Kursnummer == Kursnummer;
}

std::string TKurswahl::GetMerkmale() const {
  TKlasse* k = GetKlasse();
  if (k && k->GetPlan().Eigenschaft().KursMerkmalUebernehmen) {
    // The course is found by subject, number and kind, not through the assigned link; without one
    // the text is empty and the choice's own Merkmale is not used.
    TVeranstaltung* v = FindVeranstaltung();
    return v ? v->Merkmale : std::string();
  }
  return Merkmale;
}

// ---- TKurswahlen ----

TKurswahl* TKurswahlen::FindByVeranstaltung(TVeranstaltung* element) const {
  for (TKurswahl* c : *this)
    if (c->MatchesVeranstaltung(element)) return c;
  return nullptr;
}

TKurswahl* TKurswahlen::FindByZuweisung(const TVeranstaltung* element) const {
  // Needed because an unassigned choice yields a null course and would otherwise match a null
  // element.
  if (!element) return nullptr;
  for (TKurswahl* c : *this)
    if (c->GetVeranstaltung() == element) return c;
  return nullptr;
}

// Outside mode 2 every choice gets kind 0. In mode 2, choices already of kind 1 or 2 keep it and
// the others get theirs by position: four choices of kind 0 with lkCount 2 become 2, 2, 1, 1.
void TKurswahlen::UpdateKursarten(int lkCount) {
  TKlasse* k = schueler_->GetKlasse();
  if (!k) return;
  TSchluessel& keys = k->GetPlan().SchluesselVerzeichnisse();
  for (int i = 0; i < Count(); ++i) {
    TKurswahl* c = Items(i);
    if (k->Kursmodus != 2)
      c->SetKursart(0);
    else if (c->GetKursart() != 1 && c->GetKursart() != 2)
      c->SetKursart(i < lkCount ? 2 : 1);
    // Looks for the course with the kind just set, so it must follow the assignment above; a
    // choice without such a course loses its number.
    if (!k->FindKurs(c->GetFach(), c->Kursnummer, keys.GetUnterrichtsartByCode(c->GetKursart())))
      c->Kursnummer = -1;
  }
}

// ---- TSchueler ----

void TSchueler::Versetzen(TKlasse* neueKlasse, int lkCount) {
  if (!neueKlasse || neueKlasse == klasse_) return;
  int index = klasse_->Schueler.IndexOf(this);
  // The class list owns the student, so ownership is held here between the lists; otherwise this
  // object would be freed during its own method.
  std::unique_ptr<TSchueler> self =
      index >= 0 ? klasse_->Schueler.Extract(index) : std::unique_ptr<TSchueler>();
  klasse_ = neueKlasse;
  if (self) neueKlasse->Schueler.Add(std::move(self));
  // Must follow the change of klasse_, because UpdateKursarten reads the mode and courses of the
  // student's current class.
  Kurswahlen.UpdateKursarten(lkCount);
}

// ---- TFach ----

std::vector<TVeranstaltung*> TFach::GetKurse(TKlasse* klasse, int kind) {
  std::vector<TVeranstaltung*> out;
  const int32_t n = VeranstaltungCount();
  for (int32_t i = 0; i < n; ++i) {
    TVeranstaltung* v = kursAt(*this, i);
    // A course shared by several classes is returned for each of them.
    if (v && v->IndexOfKlasse(klasse) >= 0 && v->GetUnterrichtsartCode() == kind) out.push_back(v);
  }
  return out;
}

}  // namespace tessera
