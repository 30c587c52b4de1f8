/*
 * Moves an extra lesson between the dialog's fields and a change record of the plan. Fuer fills
 * the form from an existing record or from the element, unit and date given for a new one;
 * WaehleFach then keeps subject index and subject text together, and Anwenden writes the fields
 * back. List choices travel as positions counted from 1 with 0 for none, so the two helpers below
 * must stay exact opposites. The form holds no pointers into the plan, so the lists must not
 * change between Fuer and Anwenden.
 */
#include "coverplanner/zusatzunterricht.h"

#include <algorithm>
#include <cmath>

#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/schluessel.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

template <class L, class T>
int zuEintrag(const L& list, const T* item) {
  // The item at list position 2 gives 3; a null item gives 0, the empty first entry.
  return item ? list.IndexOf(item) + 1 : 0;
}

template <class L>
auto* zuGewaehlt(const L& list, int index) {
  // Undoes zuEintrag: 3 gives the item at position 2, while 0 or an index past the end gives null
  // and so clears the field.
  return index >= 1 && index <= list.Count() ? list[index - 1] : nullptr;
}

}  // namespace

std::vector<std::string> TZusatzunterrichtForm::Unterrichtsarten(const Plan& plan) {
  std::vector<std::string> out;
  const TSchluesselVerzeichnis& dir = plan.SchluesselVerzeichnisse().Unterrichtsarten();
  for (int i = 0; i < dir.Count(); ++i) out.push_back(dir[i]->Kuerzel);
  return out;
}

TZusatzunterrichtForm TZusatzunterrichtForm::Fuer(const Plan& plan, const TLehrerVE* record,
                                                  TPlanStammdatum* element, int32_t unit,
                                                  TDateTime date) {
  TZusatzunterrichtForm f;
  // At least 1, because std::clamp needs an upper bound that is not below the lower one.
  f.MaxPosition = std::max(1, zeitlib::EinheitenProTag(plan.Eigenschaft()));
  f.Datum = std::floor(double(date));
  f.Position = std::clamp(unit, 1, f.MaxPosition);
  const TSchluesselVerzeichnis& arten = plan.SchluesselVerzeichnisse().Unterrichtsarten();
  if (!record) {
    f.Unterrichtsart = arten.Count() > 0 ? 0 : -1;
    // A cast to a kind the element does not have gives null and thus entry 0, so one element can
    // be tried against all four lists.
    f.Lehrer = zuEintrag(plan.Lehrer(), dynamic_cast<TLehrer*>(element));
    f.Klasse = zuEintrag(plan.Klassen(), dynamic_cast<TKlasse*>(element));
    f.Raum = zuEintrag(plan.Raeume(), dynamic_cast<TRaum*>(element));
    f.Fach = zuEintrag(plan.Faecher(), dynamic_cast<TFach*>(element));
    f.FachText = f.Fach > 0 ? plan.Faecher()[f.Fach - 1]->Kuerzel : std::string();
    return f;
  }
  f.Datum = std::floor(double(record->Datum));
  f.Position = std::clamp(record->Position, 1, f.MaxPosition);
  f.Lehrer = zuEintrag(plan.Lehrer(), record->GetVLehrer());
  f.Klasse = zuEintrag(plan.Klassen(), record->GetKlasse());
  f.Fach = zuEintrag(plan.Faecher(), record->GetVFach());
  f.Raum = zuEintrag(plan.Raeume(), record->GetVRaum());
  f.FachText = record->GetVFachText();
  f.Unterrichtsart = record->GetVKursart() ? arten.IndexOf(record->GetVKursart()) : -1;
  f.Info = record->Info;
  f.Bemerkung = record->Bemerkung;
  return f;
}

void TZusatzunterrichtForm::WaehleFach(const Plan& plan, int index) {
  // An index out of range clears both fields, which makes Anwenden remove the subject and its
  // course number.
  Fach = index >= 1 && index <= plan.Faecher().Count() ? index : 0;
  FachText = Fach > 0 ? plan.Faecher()[Fach - 1]->Kuerzel : std::string();
}

TLehrerVE* TZusatzunterrichtForm::Anwenden(Plan& plan, TLehrerVE* record) const {
  TLehrerVEListe& records = plan.LehrerVEListe();
  // Owns a new record until the list takes it over, so an exception before that frees it. An
  // existing record is changed in place.
  std::unique_ptr<TLehrerVE> neu;
  TLehrerVE* r = record;
  if (!r) {
    neu = records.NewVE();
    r = neu.get();
  }
  r->Typ = vetyp::Zusatz;
  r->Merkmal = vemerkmal::Vertretung;
  r->Datum = std::floor(double(Datum));
  r->Position = std::clamp(Position, 1, std::max(1, MaxPosition));
  r->SetVLehrer(zuGewaehlt(plan.Lehrer(), Lehrer));
  r->SetKlasse(zuGewaehlt(plan.Klassen(), Klasse));
  r->SetVRaum(zuGewaehlt(plan.Raeume(), Raum));
  if (FachText.empty()) {
    r->SetVFach(nullptr);
    r->VKursNummer = 0;
  } else {
    r->UpdateVFachText(FachText);
  }
  TSchluesselVerzeichnis& arten = plan.SchluesselVerzeichnisse().Unterrichtsarten();
  // Set after the subject text, so that the kind chosen in the form is the one that stands.
  r->SetVKursart(Unterrichtsart >= 0 && Unterrichtsart < arten.Count() ? arten[Unterrichtsart]
                                                                       : nullptr);
  r->Info = Info;
  r->Bemerkung = Bemerkung;
  if (neu) return records.Add(std::move(neu));
  // Date and unit of the edited record may have changed, and with them its place in the list.
  records.SortVE();
  return r;
}

}  // namespace tessera::coverdesk
