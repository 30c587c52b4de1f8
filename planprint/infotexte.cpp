/*
 * Turns a lesson appointment into the text of a chosen info field, and gathers the students behind
 * a course or subject as a list sorted by name. The two list functions walk the students of a
 * class, test their choices and hand matches to Insert, which keeps the order. They add to the
 * list they are given without clearing it, so the caller empties it between tables.
 */
#include "planprint/infotexte.h"

#include <algorithm>

#include <fmt/printf.h>

#include "foundation/core/text.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandaten_termin.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_perioden.h"
#include "model/stammdaten_stundentafeln.h"

namespace tessera {

namespace {

std::string Langname(const TStammdatum* record) {
  return record ? record->GetLangname() : std::string();
}

// After the last equal name, so that names of equal text keep their order of arrival.
void Insert(TTeilnehmerListe& list, TSchueler& schueler) {
  std::string name = schueler.GetName();
  // The list must already be in compareNames order. With Adam, Meier and Ziegler in it, a second
  // Meier goes in at index 2, before Ziegler.
  auto at = std::upper_bound(list.begin(), list.end(), name,
                             [](const std::string& n, const TTeilnehmer& t) {
                               return text::compareNames(n, t.Name) < 0;
                             });
  // The name is moved only now, because the search above still reads it.
  list.insert(at, TTeilnehmer{std::move(name), &schueler});
}

}  // namespace

std::string GetTerminAngabe(TTermin& termin, TTerminAngabe angabe) {
  TElement* element = termin.GetElement();
  // No element, or one that is not an event, leaves e null and gives an empty text before any
  // field is read.
  TVeranstaltung* e = element && element->IsVeranstaltung() ? termin.GetVeranstaltung() : nullptr;
  if (!e) return "";
  switch (angabe) {
    case taLehrerKuerzel: return termin.GetLehrerKuerzel();
    case taLehrerLangname: return Langname(termin.GetLehrer());
    case taKlasseKuerzel: return e->GetKlassenText();
    case taKlasseLangname: return e->GetKlassenCount() > 0 ? e->GetKlassenNamen() : "";
    case taRaumKuerzel: return termin.GetRaumKuerzel();
    case taRaumLangname: return Langname(termin.GetRaum());
    case taFachKuerzel: return e->GetKursKuerzel();
    case taFachLangname: return Langname(e->GetFach());
    case taBlocknummer: return e->GetBlockName();
    case taVeranstaltungsNr: return e->NummerText;
    case taWochen: return e->GetWochenText();
    case taPeriode: return e->GetPeriodeKuerzel();
    case taBemerkung: return e->Bemerkung;
    case taSchuelerAnzahl: return fmt::sprintf("%d Teilnehmer", e->CountFachwahlen());
  }
  return "";
}

int GetTeilnehmerListe(TElement& element, TTeilnehmerListe& list) {
  if (!element.IsVeranstaltung()) return 0;
  // The cast relies on the IsVeranstaltung check above; other elements leave the list untouched.
  auto& event = static_cast<TVeranstaltung&>(element);
  for (int32_t i = 0; i < element.GetKlassenCount(); ++i) {
    TKlasse* klasse = element.GetKlasse(i);
    if (!klasse) continue;
    for (TSchueler* s : klasse->Schueler)
      // Assigned to the course, or chosen by its subject, kind and number: a plan never
      // matched with the state database keeps no assignments in its file.
      if (s->Kurswahlen.HasVeranstaltung(&event)) Insert(list, *s);
  }
  return 0;
}

int GetFachTeilnehmerListe(TKlasse& klasse, TFach* fach, TTeilnehmerListe& list) {
  for (TSchueler* s : klasse.Schueler)
    if (s->Kurswahlen.FindByFach(fach)) Insert(list, *s);
  return 0;
}

}  // namespace tessera
