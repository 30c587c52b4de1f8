// The substitute candidates, their ranking, the bring-forward candidates and the room and
// subject lists of the substitution-creation window.
#include <algorithm>
#include <cmath>
#include <set>

#include "coverplanner/vertretungserstellung.h"
#include "foundation/core/text.h"
#include "model/covermodel/velisten.h"
#include "model/covermodel/verfuegbarkeit.h"
#include "model/covermodel/vplanzusaetze.h"
#include "model/fehlzeiten.h"
#include "model/kalender.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

int vtGanzerTag(TDateTime d) { return int(std::floor(double(d))); }

// Whether the teacher gives one of the element's lessons.
bool vtUnterrichtetIn(TElement& element, TLehrer* teacher) {
  if (element.GetLehrer() == teacher) return true;
  for (TTermin* t : element.Termine)
    if (t->GetLehrer() == teacher) return true;
  return false;
}

}  // namespace

TTermin* FindVorziehTermin(TLehrer* teacher, TElement* event, int32_t period, TDateTime date) {
  if (!teacher) return nullptr;
  Plan& plan = teacher->GetPlan();
  if (plan.Kalender().IsFrei(period, period, date) ||
      teacher->Fehlzeiten.FindFehlzeit(period, date))
    return nullptr;
  TTermin* t = FindRaumTermin(teacher, event, period, date);
  const TLehrerVEListe& records = plan.LehrerVEListe();
  if (!t || t->GetBlock() || records.FindLehrerAenderung(period, t, date) ||
      records.FindAenderung(period, t, date))
    return nullptr;
  return t;
}

void TVertretungserstellung::CollectVertreter() {
  VertreterListe.clear();
  const TXTermin* found = GetTermin();
  if (!found || !found->Termin || found->IsAufsicht()) return;
  const TXTermin item = *found;
  const TEigenschaft& e = plan_->Eigenschaft();
  const int weekday = zeitlib::GetWochentagNr(item.Datum);
  const int week = zeitlib::GetPlanWocheVonDatum(e, item.Datum);
  const int month = zeitlib::GetMonat(item.Datum);
  TElement* event = item.Termin->GetElement();
  std::vector<TTermin*> list;
  for (TLehrer* teacher : plan_->Lehrer()) {
    if (teacher == Zustand.Lehrer) continue;
    TVerfuegbarkeit out;
    const bool busy = GetVerfuegbarkeit(teacher, weekday, week, item.Datum, month, item.Position,
                                        nullptr, false, list, out);
    if (out.Fehlzeit || out.Termin == item.Termin) continue;
    const bool gleicherBlock = HasTerminImBlock(item.Termin, list);
    if (Zustand.Direkt) {
      bool klassenLehrer = false;
      if (!busy || gleicherBlock) {
        TVertreter row;
        row.Lehrer = teacher;
        row.Termin = out.Termin;
        row.Position = item.Position;
        row.KlassenVE = out.KlassenVE;
        row.Art = gleicherBlock ? vertreterart::Uebernehmen : out.Code;
        SetVertreterPrioritaet(row, 2);
        klassenLehrer = row.Prioritaet == 0;
        VertreterListe.push_back(std::move(row));
      }
      // The same check at the item's date: only a free teacher can bring a lesson forward,
      // and only one who teaches one of the classes (any teacher for a lesson without class).
      if (!busy && (klassenLehrer || event->GetKlassenCount() == 0))
        CollectVorziehenImZeitraum(teacher, item.Position, item.Datum);
    } else if (!gleicherBlock && (out.Code == 0 || out.Code > 2)) {
      for (TTermin* t : list) {
        TVertreter row;
        row.Lehrer = teacher;
        row.Termin = t;
        row.Position = item.Position;
        row.KlassenVE = out.KlassenVE;
        row.Art = out.Code;
        SetVertreterPrioritaet(row, 3);
        if (IsVertreterNeu(row)) VertreterListe.push_back(std::move(row));
      }
    }
  }
  // Equal keys keep the order of the teachers list.
  auto compare = Zustand.Direkt ? CompareVertreterDirekt : CompareVertreterIndirekt;
  std::stable_sort(VertreterListe.begin(), VertreterListe.end(),
                   [&](const TVertreter& a, const TVertreter& b) { return compare(a, b) < 0; });
}

void TVertretungserstellung::SetVertreterPrioritaet(TVertreter& row, uint8_t standard) const {
  const TXTermin* item = GetTermin();
  TElement* element = item && item->Termin ? item->Termin->GetElement() : nullptr;
  row.KlassenText.clear();
  if (element && HasKlassenStammdatumElement(row.Lehrer, element)) {
    row.Prioritaet = 0;
    row.KlassenText = GetGemeinsameKlassenText(row.Lehrer);
  } else if (TFach* f = element ? element->GetFach() : nullptr; f && row.Lehrer->FindFach(f)) {
    row.Prioritaet = 1;
  } else {
    row.Prioritaet = standard;
  }
}

std::string TVertretungserstellung::GetGemeinsameKlassenText(TLehrer* teacher) const {
  const TXTermin* item = GetTermin();
  if (!teacher || !item || !item->Termin || !item->Termin->GetElement()) return "";
  const TElementStammdaten s = GetElementStammdaten(item->Termin->GetElement(), true);
  std::set<TKlasse*> offen(s.Klassen.begin(), s.Klassen.end());
  std::string text;
  for (int i = 0; i < teacher->ElementCount() && !offen.empty(); ++i) {
    auto* element = dynamic_cast<TElement*>(teacher->Elemente.GetNode(i));
    if (!element || !element->IsVeranstaltung() || element->GetKlassenCount() == 0 ||
        !vtUnterrichtetIn(*element, teacher))
      continue;
    for (int32_t k = 0; k < element->GetKlassenCount(); ++k) {
      TKlasse* klasse = element->GetKlasse(k);
      if (!offen.erase(klasse)) continue;
      if (!text.empty()) text += ", ";
      text += klasse->Kuerzel;
    }
  }
  return text;
}

bool TVertretungserstellung::IsVertreterNeu(const TVertreter& row) const {
  return std::none_of(VertreterListe.begin(), VertreterListe.end(), [&](const TVertreter& v) {
    return v.Lehrer == row.Lehrer && v.Art == row.Art;
  });
}

void TVertretungserstellung::CheckVorziehen(TLehrer* teacher, const TXTermin& item) {
  std::vector<TTermin*> list;
  TVerfuegbarkeit out;
  if (!GetVerfuegbarkeitAmDatum(teacher, item.Position, nullptr, false, item.Datum, list, out))
    CollectVorziehenImZeitraum(teacher, item.Position, item.Datum);
}

void TVertretungserstellung::CollectVorziehenImZeitraum(TLehrer* teacher, int32_t period,
                                                        TDateTime date) {
  const int n = std::max(0, Zustand.TageVorziehbar);
  const TDateTime w = std::floor(double(Zustand.Datum));
  const TDateTime l = std::floor(double(date));
  const TDateTime start = std::max(w - n, std::min(w, std::floor(zeitlib::Today())));
  for (TDateTime d = start; d <= l + n; d = std::floor(d) + 1)
    CollectVorziehen(teacher, d == l ? period : 0, d);
}

void TVertretungserstellung::CollectVorziehen(TLehrer* teacher, int32_t ausgenommen,
                                              TDateTime date) {
  const TXTermin* item = GetTermin();
  if (!item || !item->Termin) return;
  TElement* event = item->Termin->GetElement();
  const int units = zeitlib::EinheitenProTag(plan_->Eigenschaft());
  if (ausgenommen >= units) return;
  for (int32_t i = 1; i <= units; ++i) {
    if (i == ausgenommen || IsVorziehenWiederholung(teacher, i, date)) continue;
    TTermin* t = FindVorziehTermin(teacher, event, i, date);
    if (!t) continue;
    TVertreter row;
    row.Lehrer = teacher;
    row.Art = vertreterart::Vorziehen;
    row.Prioritaet = 0;
    row.KlassenText = GetGemeinsameKlassenText(teacher);
    row.Datum = date;
    row.Position = i;
    row.Termin = t;
    VertreterListe.push_back(std::move(row));
  }
}

bool TVertretungserstellung::IsVorziehenWiederholung(TLehrer* teacher, int32_t period,
                                                     TDateTime date) const {
  return std::any_of(VertreterListe.begin(), VertreterListe.end(), [&](const TVertreter& v) {
    const int diff = vtGanzerTag(date) - vtGanzerTag(v.Datum);
    return v.Art == vertreterart::Vorziehen && v.Lehrer == teacher && v.Position == period &&
           diff != 0 && diff % 7 == 0;
  });
}

int TVertretungserstellung::CompareVertreterDirekt(const TVertreter& a, const TVertreter& b) {
  if (a.Art != b.Art || a.Prioritaet != b.Prioritaet)
    return (int(a.Art) - int(b.Art)) * 100 + int(a.Prioritaet) - int(b.Prioritaet);
  if (a.Art == vertreterart::Vorziehen && a.Lehrer->Kuerzel == b.Lehrer->Kuerzel) {
    if (vtGanzerTag(a.Datum) != vtGanzerTag(b.Datum)) return vtGanzerTag(a.Datum) - vtGanzerTag(b.Datum);
    return a.Position - b.Position;
  }
  return text::compareNames(a.Lehrer->Kuerzel, b.Lehrer->Kuerzel, text::Case::Sensitive);
}

int TVertretungserstellung::CompareVertreterIndirekt(const TVertreter& a, const TVertreter& b) {
  if (a.Prioritaet != b.Prioritaet) return int(a.Prioritaet) - int(b.Prioritaet);
  return text::compareNames(a.Lehrer->Kuerzel, b.Lehrer->Kuerzel, text::Case::Sensitive);
}

void TVertretungserstellung::CollectRaeume() {
  VRaeumeListe.clear();
  const TXTermin* item = GetTermin();
  if (!item || !item->Termin) return;
  if (!(Zustand.Oben == TObenTab::Raeume || item->Aenderung)) return;
  TRaum* own = item->Termin->GetRaum();
  std::vector<TTermin*> list;
  for (TRaum* room : plan_->Raeume()) {
    if (room == own) continue;
    TVerfuegbarkeit out;
    TVRaum row;
    row.Raum = room;
    row.Belegt =
        GetVerfuegbarkeitAmDatum(room, item->Position, nullptr, true, item->Datum, list, out);
    row.RaumVE = out.RaumVE;
    row.KlassenVE = out.KlassenVE;
    VRaeumeListe.push_back(row);
  }
}

void TVertretungserstellung::FillFaecher() {
  const TXTermin* item = GetTermin();
  if (!Faecher.empty() || !item || item->IsAufsicht()) return;
  for (TFach* f : plan_->Faecher()) Faecher.push_back(f);
}

}  // namespace tessera::coverdesk
