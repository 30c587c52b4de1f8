/*
 * Works out what has to be covered for absent teachers and rooms and keeps the selections
 * consistent with it. Control runs downwards: Aktualisieren rebuilds the missing lists,
 * AuswahlAktualisieren the rows of the selected teacher or room, and TerminGewaehlt the candidate
 * lists and tabs for one row. Each step reads the selection in Zustand that the step before has
 * checked, so a refresh has to start at the highest level that changed. Rows hold plain pointers
 * into the plan, and selections of rows are indexes that only hold until their list is rebuilt.
 */
#include "coverplanner/vertretungserstellung.h"

#include <algorithm>
#include <cmath>

#include "foundation/core/userservices.h"
#include "model/aufsichten.h"
#include "model/covermodel/velisten.h"
#include "model/covermodel/verfuegbarkeit.h"
#include "model/covermodel/vplanzusaetze.h"
#include "model/elementhilfen.h"
#include "model/fehlzeiten.h"
#include "model/kalender.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

// The plan day (1-based) of a date; 0 when the plan's week has no such day.
int erPlanTag(const TEigenschaft& e, TDateTime date) {
  return zeitlib::WochentagToTagIndex(e, zeitlib::GetWochentagNr(date)) + 1;
}

// The lessons moved or swapped to (period, date) that the teacher or room gives there, and
// those exchanged to it there.
std::vector<TTermin*> erVerlegtHierher(TPlanStammdatum* item, int32_t period, TDateTime date) {
  std::vector<TTermin*> out;
  for (TLehrerVE* r : item->GetPlan().LehrerVEListe().GetVerlegungenAm(period, date))
    if ((r->GetZielLehrer() == item || r->GetZielRaum() == item) &&
        r->GetTermin()->GetVeranstaltung() &&
        std::find(out.begin(), out.end(), r->GetTermin()) == out.end())
      out.push_back(r->GetTermin());
  return out;
}

// The lesson of a course event that the item really has at (period, date), none else.
bool erHatUnterricht(TPlanStammdatum* item, int32_t period, TDateTime date) {
  std::vector<TTermin*> list;
  uint8_t code = 0;
  GetTermineAmDatum(item, period, nullptr, code, list, date);
  return std::any_of(list.begin(), list.end(),
                     [](TTermin* t) { return t->GetVeranstaltung() != nullptr; }) ||
         !erVerlegtHierher(item, period, date).empty();
}

// A supervision of the teacher on the date during one of his absences.
bool erAufsichtInFehlzeit(TLehrer* teacher, TDateTime date) {
  if (teacher->TerminCount() == 0) return false;
  Plan& plan = teacher->GetPlan();
  const TEigenschaft& e = plan.Eigenschaft();
  const int week = zeitlib::GetPlanWocheVonDatum(e, date);
  const int tag = erPlanTag(e, date);
  for (int n = 1; n <= int(e.Aufsichtsbeginn.size()); ++n) {
    // Supervisions are numbered from 1 by their start times; p is the position under which both
    // absences and appointments are looked up.
    const int p = zeitlib::GetAufsichtPosition(e, n);
    if (teacher->Fehlzeiten.FindFehlzeit(p, date) && FindAufsichtTermin(teacher, tag, week, p))
      return true;
  }
  return false;
}

}  // namespace

std::string TagKurzname(TDateTime date) {
  static const char* const names[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
  // Weekday numbers start at 1 for Monday, so 3 reads index 2, "Mi".
  return names[zeitlib::GetWochentagNr(date) - 1];
}

bool TXTermin::IsAufsicht() const { return Termin && !Termin->GetElement(); }

bool IsVertretungKomplett(const TLehrerVE* r) {
  if (!r) return false;
  // These marks settle a lesson without a substitute or a room.
  const bool markiert = r->Merkmal == vemerkmal::Stillarbeit || r->Merkmal == vemerkmal::Frei;
  switch (r->Typ) {
    case vetyp::Lehrer:
      return true;
    // A release alone leaves the lesson open until a substitute or a mark is added. A room record
    // likewise needs its room or a mark.
    case vetyp::Freistellung:
      return r->GetVLehrerGesetzt() || markiert;
    case vetyp::Raum:
      return r->GetVRaumGesetzt() || markiert;
    default:
      return true;
  }
}

TVertretungserstellung::TVertretungserstellung(Plan& plan) : plan_(&plan) {
  // Dates are compared with == further down, so the time of day has to be cut off.
  Zustand.Datum = std::floor(zeitlib::Today());
}

// First and last day, both included, in which absences are looked for. The last day is never
// before the first: a date beyond ZeitraumBis gives that single day.
std::pair<TDateTime, TDateTime> TVertretungserstellung::bereich() const {
  const TDateTime von = std::floor(Zustand.Datum);
  if (Zustand.NurDatum) return {von, von};
  return {von, std::max(von, std::floor(double(plan_->Eigenschaft().ZeitraumBis)))};
}

TPlanStammdatum* TVertretungserstellung::fehlend() const {
  if (Zustand.Oben == TObenTab::Lehrer) return Zustand.Lehrer;
  return Zustand.Raum;
}

// An absence alone is not enough: the teacher must have a lesson or supervision in it. Released
// lessons count even without an absence.
bool TVertretungserstellung::IsLehrerFehlend(TLehrer* teacher) const {
  if (!teacher) return false;
  const auto [von, bis] = bereich();
  const int units = zeitlib::EinheitenProTag(plan_->Eigenschaft());
  for (TFehlzeit* f : teacher->Fehlzeiten) {
    // Clips the absence to the range. Range 10 to 20 and absence 5 to 12 leave days 10 to 12;
    // without overlap a is greater than b and the loop does not run.
    const TDateTime a = std::max(von, std::floor(double(f->VonDatum)));
    const TDateTime b = std::min(bis, std::floor(double(f->BisDatum)));
    for (TDateTime d = a; d <= b; d += 1) {
      // Both questions are asked for each period, since an absence need not cover the whole day.
      for (int32_t i = 1; i <= units; ++i)
        if (teacher->Fehlzeiten.FindFehlzeit(i, d) && erHatUnterricht(teacher, i, d)) return true;
      if (erAufsichtInFehlzeit(teacher, d)) return true;
    }
  }
  return HasFreistellung(teacher);
}

bool TVertretungserstellung::HasFreistellung(TLehrer* teacher) const {
  return plan_->LehrerVEListe().FindFreistellungAb(teacher, std::floor(Zustand.Datum),
                                                   !Zustand.NurDatum) != nullptr;
}

bool TVertretungserstellung::IsRaumFehlend(TRaum* room) const {
  if (!room) return false;
  const auto [von, bis] = bereich();
  const int units = zeitlib::EinheitenProTag(plan_->Eigenschaft());
  const TRaumVEListe& absences = plan_->RaumVEListe();
  for (TRaumVE* a : absences) {
    if (a->GetRaum() != room) continue;
    const TDateTime first = std::max(von, std::floor(double(a->VonDatum)));
    const TDateTime last = std::min(bis, std::floor(double(a->BisDatum)));
    for (TDateTime d = first; d <= last; d += 1)
      for (int32_t i = 1; i <= units; ++i) {
        // The record's dates only limit the days; whether the room is absent in this very period
        // is asked again here.
        if (!absences.FindRaumAbwesend(room, i, d)) continue;
        if (erHatUnterricht(room, i, d)) return true;
      }
  }
  return false;
}

// True when no collected row is still open, which includes an empty list and a null item. A row
// without a record is open, and so is a release with neither substitute nor mark.
bool TVertretungserstellung::IsFehlendKomplett(TPlanStammdatum* item) const {
  std::vector<TXTermin> list;
  CollectTermine(item, list);
  return std::all_of(list.begin(), list.end(), [](const TXTermin& t) {
    const TLehrerVE* r = t.Aenderung;
    if (!r) return false;
    return !(r->Typ == vetyp::Freistellung && !r->GetVLehrerGesetzt() &&
             r->Merkmal != vemerkmal::Stillarbeit && r->Merkmal != vemerkmal::Frei);
  });
}

void TVertretungserstellung::CollectTermine(TPlanStammdatum* item,
                                            std::vector<TXTermin>& list) const {
  list.clear();
  if (!item) return;
  const TDateTime von = std::floor(Zustand.Datum);
  if (Zustand.NurDatum) {
    CollectTermineAmDatum(item, list, von);
    return;
  }
  // The date itself is included, so TageDanach = 14 walks 15 days. A negative value still lists
  // the date.
  for (int k = 0; k <= std::max(0, Zustand.TageDanach); ++k) CollectTermineAmDatum(item, list, von + k);
}

std::vector<TLehrerVE*> TVertretungserstellung::FindLehrerTerminVE(TLehrer* teacher,
                                                                   int32_t period,
                                                                   TDateTime date) const {
  std::vector<TLehrerVE*> found;
  const TLehrerVEListe& records = plan_->LehrerVEListe();
  // Walks backwards so that the newest entry in the list comes first. The date is compared
  // exactly, so callers must pass a whole day.
  for (int i = records.Count() - 1; i >= 0; --i) {
    TLehrerVE* r = records[i];
    if (r->Typ == vetyp::Freistellung && r->Position == period && r->Datum == date &&
        r->GetTermin() && r->GetTermin()->GetLehrer() == teacher)
      found.push_back(r);
  }
  return found;
}

// Gathers each period's rows from two sources, released lessons first and then lessons during an
// absence, and adds the supervisions at the end. Rows are appended to the list; CollectTermine is
// what clears it.
void TVertretungserstellung::CollectTermineAmDatum(TPlanStammdatum* item,
                                                   std::vector<TXTermin>& list,
                                                   TDateTime date) const {
  const TEigenschaft& e = plan_->Eigenschaft();
  const TLehrerVEListe& records = plan_->LehrerVEListe();
  auto* teacher = dynamic_cast<TLehrer*>(item);
  auto* room = dynamic_cast<TRaum*>(item);
  const int units = zeitlib::EinheitenProTag(e);
  const bool raumTab = Zustand.Oben == TObenTab::Raeume;
  for (int32_t i = 1; i <= units; ++i) {
    if (plan_->Kalender().IsFrei(i, i, date)) continue;
    // Marks where this period's rows begin. The duplicate check below starts here, because the
    // same appointment may rightly be listed for another period or date.
    const size_t first = list.size();
    if (teacher)
      for (TLehrerVE* r : FindLehrerTerminVE(teacher, i, date)) {
        // A later change to the released lesson takes the place of the release in the row; without
        // one the release itself stands there and shows the lesson as open.
        TLehrerVE* change = records.FindAenderung(i, r->GetTermin(), date);
        list.push_back({date, i, r->GetTermin(), nullptr, change ? change : r, nullptr});
      }
    std::vector<TTermin*> lessons;
    uint8_t code = 0;
    GetTermineAmDatum(item, i, nullptr, code, lessons, date);
    // This filter has to run before the moved lessons are added, so that they are not put to its
    // test.
    std::erase_if(lessons, [&](TTermin* t) { return !IsTerminAmDatum(t, i, date); });
    // A lesson moved there or exchanged to the item is to cover where it now takes place.
    for (TTermin* t : erVerlegtHierher(item, i, date))
      if (std::find(lessons.begin(), lessons.end(), t) == lessons.end()) lessons.push_back(t);
    for (TTermin* t : lessons) {
      // Supervisions have no course event; CollectAufsichten adds them by its own rules.
      if (!t->GetVeranstaltung()) continue;
      TFehlzeit* absence = nullptr;
      if (teacher) {
        absence = teacher->Fehlzeiten.FindFehlzeit(i, date);
        if (!absence) continue;
      } else if (!room || !plan_->RaumVEListe().FindRaumAbwesend(room, i, date)) {
        continue;
      }
      // A released lesson is listed once, as its release.
      if (std::any_of(list.begin() + std::ptrdiff_t(first), list.end(),
                      [&](const TXTermin& x) { return x.Termin == t; }))
        continue;
      // The room record is kept in every such row, but only under the rooms tab is it also the
      // row's main record, the one GetAenderung returns.
      TLehrerVE* raum = records.FindRaumVertretung(i, t, date);
      list.push_back({date, i, t, absence ? absence->GetGrund() : nullptr,
                      raumTab ? raum : records.FindVertretungAm(i, t, date), raum});
    }
  }
  if (teacher) CollectAufsichten(teacher, list, date);
}

void TVertretungserstellung::CollectAufsichten(TLehrer* teacher, std::vector<TXTermin>& list,
                                               TDateTime date) const {
  if (!teacher || teacher->TerminCount() == 0) return;
  const TEigenschaft& e = plan_->Eigenschaft();
  const int week = zeitlib::GetPlanWocheVonDatum(e, date);
  const int tag = erPlanTag(e, date);
  for (int n = 1; n <= int(e.Aufsichtsbeginn.size()); ++n) {
    const int p = zeitlib::GetAufsichtPosition(e, n);
    // Free calendar time is asked for p to p + 1, whereas a lesson asks for its own period only.
    if (plan_->Kalender().IsFrei(p, p + 1, date)) continue;
    TTermin* t = FindAufsichtTermin(teacher, tag, week, p);
    if (!t) continue;
    TFehlzeit* absence = teacher->Fehlzeiten.FindFehlzeit(p, date);
    if (!absence) continue;
    // The record is looked up by appointment and date, without the position.
    list.push_back({date, p, t, absence->GetGrund(), plan_->LehrerVEListe().FindAufsicht(t, date),
                    nullptr});
  }
}

// The pointer leads into TermineListe and is invalid once the list is rebuilt. An index out of
// range, such as -1, gives null.
const TXTermin* TVertretungserstellung::GetTermin() const {
  const int i = Zustand.Termin;
  return i >= 0 && i < int(TermineListe.size()) ? &TermineListe[size_t(i)] : nullptr;
}

TLehrerVE* TVertretungserstellung::GetAenderung() const {
  const TXTermin* t = GetTermin();
  return t ? t->Aenderung : nullptr;
}

const TVertreter* TVertretungserstellung::GetVertreter() const {
  const int i = Zustand.Vertreter;
  return i >= 0 && i < int(VertreterListe.size()) ? &VertreterListe[size_t(i)] : nullptr;
}

// Full refresh after the plan or the date has changed. The missing lists come first, because the
// selected teacher and room are checked against them before anything reads through those pointers.
void TVertretungserstellung::Aktualisieren() {
  BusyScope busy;
  // Subjects are read again too: another window may have deleted one.
  Faecher.clear();
  FehlendeLehrer.clear();
  FehlendeRaeume.clear();
  for (TLehrer* l : plan_->Lehrer())
    if (IsLehrerFehlend(l)) FehlendeLehrer.push_back(l);
  for (TRaum* r : plan_->Raeume())
    if (IsRaumFehlend(r)) FehlendeRaeume.push_back(r);
  // A selection that is no longer listed (or no longer exists) is dropped unread.
  if (std::find(FehlendeLehrer.begin(), FehlendeLehrer.end(), Zustand.Lehrer) ==
      FehlendeLehrer.end())
    Zustand.Lehrer = nullptr;
  if (std::find(FehlendeRaeume.begin(), FehlendeRaeume.end(), Zustand.Raum) ==
      FehlendeRaeume.end())
    Zustand.Raum = nullptr;
  AuswahlAktualisieren();
}

void TVertretungserstellung::AuswahlAktualisieren() {
  const TXTermin* before = GetTermin();
  // Copied because CollectTermine clears the list that before points into. Afterwards before is
  // only tested for null, never followed.
  const TXTermin old = before ? *before : TXTermin{};
  CollectTermine(fehlend(), TermineListe);
  // The row stays selected when it is still listed, else the first row.
  int index = TermineListe.empty() ? -1 : 0;
  // Appointment, date and position must all agree, since one appointment can recur on several
  // days. If the selected row 3 is now row 1, index becomes 1.
  for (size_t i = 0; i < TermineListe.size(); ++i)
    if (before && TermineListe[i].Termin == old.Termin && TermineListe[i].Datum == old.Datum &&
        TermineListe[i].Position == old.Position)
      index = int(i);
  TerminGewaehlt(index);
}

void TVertretungserstellung::TerminGewaehlt(int index) {
  Zustand.Termin = index >= 0 && index < int(TermineListe.size()) ? index : -1;
  UpdateVertreterListen();
}

// Clears the selections first, as they refer to lists about to be rebuilt for the new row. The
// tabs come last; GetTabs may replace the tab in Unten when the new row does not offer it.
void TVertretungserstellung::UpdateVertreterListen() {
  Zustand.Vertreter = -1;
  Zustand.VRaum = -1;
  Zustand.Aufsichtslehrer = nullptr;
  if (Zustand.Oben == TObenTab::Lehrer) {
    CollectVertreter();
    FillFaecher();
  } else {
    VertreterListe.clear();
  }
  CollectRaeume();
  const TVertreterTabs tabs = GetTabs();
  Zustand.Unten = tabs.Aktiv;
  // The subject choice survives a change of row and is dropped only when its index no longer fits
  // the list.
  if (Zustand.Fach >= int(Faecher.size())) Zustand.Fach = -1;
}

// Decides from the upper tab and the selected row alone and changes no state. Without a row under
// the teachers tab the defaults stand, with only the teachers visible.
TVertreterTabs TVertretungserstellung::GetTabs() const {
  TVertreterTabs tabs;
  const TXTermin* item = GetTermin();
  auto visible = [&](TUntenTab t) {
    switch (t) {
      case TUntenTab::Lehrer: return tabs.Lehrer;
      case TUntenTab::Raeume: return tabs.Raeume;
      case TUntenTab::Faecher: return tabs.Faecher;
      case TUntenTab::Aufsicht: return tabs.Aufsicht;
    }
    return false;
  };
  if (Zustand.Oben == TObenTab::Raeume) {
    tabs.Lehrer = false;
    tabs.Raeume = true;
  } else if (item && item->IsAufsicht()) {
    tabs.Lehrer = false;
    tabs.Aufsicht = true;
  } else if (item) {
    // Rooms and subjects are offered only once the row has a record.
    tabs.Raeume = tabs.Faecher = item->Aenderung != nullptr;
  }
  tabs.Aktiv = Zustand.Unten;
  // Keeps the current tab if it is still visible. Going from a row with a record, on the subjects
  // tab, to one without falls back to the teachers.
  if (!visible(tabs.Aktiv))
    tabs.Aktiv = tabs.Aufsicht ? TUntenTab::Aufsicht
                 : tabs.Raeume && !tabs.Lehrer ? TUntenTab::Raeume
                                               : TUntenTab::Lehrer;
  return tabs;
}

std::string TVertretungserstellung::Kopfzeile() const {
  TPlanStammdatum* item = fehlend();
  if (!item) return "";
  const std::string text = item->GetName();
  std::string header = "    " + text;
  // The short name is added only when it differs from the name, so it does not appear twice.
  if (text != item->Kuerzel) header += "  (" + item->Kuerzel + ")";
  return header;
}

std::vector<TPlanStammdatum*> TVertretungserstellung::Planelemente(TPlanStammdatum* lead) const {
  std::vector<TPlanStammdatum*> out;
  // Drops null and repeated elements, so the callers below may add freely; the first place an
  // element gets is the one it keeps.
  auto add = [&](TPlanStammdatum* x) {
    if (x && std::find(out.begin(), out.end(), x) == out.end()) out.push_back(x);
  };
  add(lead);
  const TXTermin* item = GetTermin();
  if (!item) {
    add(fehlend());
    return out;
  }
  TLehrerVE* r = item->Aenderung;
  // Must return before the element data is read below, because a supervision has no element to
  // read it from.
  if (item->IsAufsicht()) {
    add(item->Termin->GetLehrer());
    if (r) add(r->GetVLehrerGesetzt());
    return out;
  }
  const TEigenschaft& e = plan_->Eigenschaft();
  // Read at the appointment's own place in the timetable, but for the plan week of the row's date.
  TElementStammdaten s = GetElementStammdatenAmTermin(
      item->Termin->GetElement(), item->Termin->GetTagPosition(),
      zeitlib::GetPlanWocheVonDatum(e, item->Datum));
  if (r && r->GetVLehrerGesetzt()) s.Lehrer.push_back(r->GetVLehrerGesetzt());
  if (r && r->GetVRaumGesetzt()) s.Raeume.push_back(r->GetVRaumGesetzt());
  // Moves x to the front and keeps the order of the rest: A, B, C with C selected becomes C, A, B.
  // A list without x stays as it is.
  auto toFront = [](auto& list, auto* x) {
    auto it = std::find(list.begin(), list.end(), x);
    if (it != list.end()) std::rotate(list.begin(), it, it + 1);
  };
  toFront(s.Lehrer, Zustand.Lehrer);
  toFront(s.Raeume, Zustand.Raum);
  auto addAll = [&](const auto& list) {
    for (auto* x : list) add(x);
  };
  // The upper tab decides whether rooms or teachers lead; the classes follow in both cases.
  if (Zustand.Oben == TObenTab::Raeume) {
    addAll(s.Raeume);
    addAll(s.Lehrer);
  } else {
    addAll(s.Lehrer);
    addAll(s.Raeume);
  }
  addAll(s.Klassen);
  return out;
}

}  // namespace tessera::coverdesk
