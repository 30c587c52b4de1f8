#include "model/covermodel/verfuegbarkeit.h"

#include "model/covermodel/raumaenderungen.h"

#include <algorithm>

#include "model/covermodel/velisten.h"
#include "model/fehlzeiten.h"
#include "model/kalender.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

bool istSperrung(TTermin* t) {
  TElement* el = t->GetElement();
  return el && !el->IsVeranstaltung();
}

// The plan day (1-based) of a weekday.
int tagVon(const TEigenschaft& e, int weekday) {
  return zeitlib::WochentagToTagIndex(e, weekday) + 1;
}

bool termineAmTag(TPlanStammdatum& item, int weekday, int week, int32_t period, TKlasse* filter,
                  std::vector<TTermin*>& list) {
  return item.GetTermine(tagVon(item.GetPlan().Eigenschaft(), weekday), period, week, false,
                         filter, list);
}

template <class T>
void sortiert(std::vector<T>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

template <class T>
bool enthaelt(const std::vector<T>& v, const T& x) {
  return std::binary_search(v.begin(), v.end(), x);
}

// Held in the plan week of `date` on its day, and not in free calendar time.
bool terminAmDatum(TTermin* t, int32_t period, TDateTime date) {
  if (!t || !t->IsPlaced()) return false;
  const TEigenschaft& e = t->Eigenschaft();
  const int week = zeitlib::GetPlanWocheVonDatum(e, date);
  if (week == 0) return true;
  return t->IsInWocheAmTag(week, t->Tag) &&
         !t->GetPlan().Kalender().IsFrei(period, period, zeitlib::GetPlanDatum(e, week, t->Tag));
}

bool klassenAbwesend(Plan& plan, TTermin* t, int32_t period, TDateTime date,
                     TKlassenVE*& absence) {
  return plan.KlassenVEListe().IsElementAbwesend(t->GetElement(), period, nullptr, absence, date);
}

// Step 1 for a teacher; true when the answer is decided.
bool lehrerTeil(TLehrer& teacher, int month, int32_t period, TDateTime date, bool collect,
                std::vector<TTermin*>& list, TVerfuegbarkeit& out, bool& result) {
  out.Fehlzeit = teacher.Fehlzeiten.FindFehlzeit(period, date);
  if (out.Fehlzeit) {
    result = true;
    return collect;
  }
  if (collect) return false;
  const TLehrerVEListe& records = teacher.GetPlan().LehrerVEListe();
  // A lesson moved or swapped to this slot keeps him busy, whatever left it.
  if (TLehrerVE* r = records.FindVerlegungAm(&teacher, period, date)) {
    out.Aenderung = r;
    out.Termin = r->GetTermin();
    list.push_back(out.Termin);
    out.Code = verfuegbar::Vertretung;
    result = true;
    return true;
  }
  // A record of his lesson moved away leaves him to what else is there: a cover he gives.
  if (TLehrerVE* r = records.FindBelegung(&teacher, period, date);
      r && r->GetBelegDatum() == date && r->GetBelegPosition() == period) {
    out.Aenderung = r;
    out.Termin = r->GetTermin();
    if (out.Termin) list.push_back(out.Termin);
    out.Code = verfuegbar::Vertretung;
    result = true;
    return true;
  }
  if (teacher.GetAusfallstunden(month) > 0) out.Code = verfuegbar::Ausfallstunden;
  if (TLehrerVE* r = records.FindStammdatumAenderung(&teacher, period, date)) {
    out.Aenderung = r;
    out.Termin = r->GetTermin();
    if (out.Termin) list.push_back(out.Termin);
    out.Code = verfuegbar::Vertretung;
    result = true;
    return true;
  }
  return false;
}

// Step 2 for a room; true when the answer is decided.
bool raumTeil(TRaum& room, int32_t period, TDateTime date, bool collect,
              std::vector<TTermin*>& list, TVerfuegbarkeit& out, bool& result) {
  Plan& plan = room.GetPlan();
  out.RaumVE = plan.RaumVEListe().FindRaumAbwesend(&room, period, date);
  if (out.RaumVE && collect) {
    result = false;
    return true;
  }
  const TLehrerVEListe& records = plan.LehrerVEListe();
  TLehrerVE* r = records.FindRaumBelegung(&room, period, false, date);
  if (!r || !r->GetTermin()) r = records.FindZusatzBelegung(&room, period, date);
  out.Aenderung = r;
  if (r && r->GetTermin()) {
    list.push_back(r->GetTermin());
    result = true;
    return true;
  }
  if (!r) {
    out.Aenderung = records.FindEntfall(&room, period, "", date);
    if (out.Aenderung) {
      result = false;
      return true;
    }
  }
  return false;
}

// A lesson moved or swapped to the slot occupies its classes there as well; an extra lesson
// of the class is reported as the room's is.
void klasseTeil(TKlasse& klasse, int32_t period, TDateTime date, std::vector<TTermin*>& list,
                TVerfuegbarkeit& out) {
  const TLehrerVEListe& records = klasse.GetPlan().LehrerVEListe();
  TLehrerVE* r = records.FindVerlegungAm(&klasse, period, date);
  if (!r) {
    if (TLehrerVE* z = records.FindZusatzBelegung(&klasse, period, date)) out.Aenderung = z;
    return;
  }
  out.Aenderung = r;
  out.Termin = r->GetTermin();
  out.Code = verfuegbar::Vertretung;
  if (std::find(list.begin(), list.end(), out.Termin) == list.end()) list.push_back(out.Termin);
}

}  // namespace

// What raumTeil reads: the room's absences, and the records at the period of the date through
// their new room, the room of their second lesson and, for a dropped lesson, its room. What
// the timetable's step reads: the class absences, and the records at the date through their
// lessons and, for a release, the lesson's teacher. An absence that touches a period of the
// day counts at every period of it.
TRaumAenderungen RaumAenderungenAmDatum(Plan& plan, TDateTime date) {
  auto raumVon = [](TTermin* t) { return t ? t->GetRaum() : nullptr; };
  const TEigenschaft& e = plan.Eigenschaft();
  const int32_t einheiten = e.GetEinheitenProTag();
  auto amTag = [&](const auto* a) {
    return IsZeitraumUeberlappend(e, 1, einheiten, date, date, a->VonPosition, a->BisPosition,
                                  a->VonDatum, a->BisDatum);
  };
  TRaumAenderungen out;
  for (TRaumVE* a : plan.RaumVEListe())
    if (amTag(a)) out.Raeume.emplace_back(a->GetRaum(), -1);
  for (TKlassenVE* a : plan.KlassenVEListe())
    if (amTag(a)) out.Abwesend.push_back(a->GetKlasse());
  const TLehrerVEListe& records = plan.LehrerVEListe();
  for (int32_t i : records.IndizesAmDatum(date)) {
    const TLehrerVE* r = records.Items(i);
    TRaum* entfall = r->Merkmal == vemerkmal::Frei ? raumVon(r->GetTermin()) : nullptr;
    TRaum* ziel = r->VerlegtTermin() ? r->GetZielRaum() : nullptr;
    for (TRaum* raum : {r->GetVRaum(), raumVon(r->GetTermin2()), entfall, ziel})
      if (raum)
        for (int32_t p : {r->Position, r->Position2}) out.Raeume.emplace_back(raum, p);
    out.Termine.push_back(r->GetTermin());
    out.Termine.push_back(r->GetTermin2());
    if (r->Typ == vetyp::Freistellung && r->GetTermin())
      out.Freigestellt.push_back(r->GetTermin()->GetLehrer());
  }
  sortiert(out.Raeume);
  sortiert(out.Termine);
  sortiert(out.Freigestellt);
  sortiert(out.Abwesend);
  return out;
}

namespace {

// False when a class of the element has no absence that day: then not all its classes are away.
bool kannAbwesendSein(const TRaumAenderungen* aenderungen, TElement* element) {
  if (!aenderungen || !element) return true;
  for (int32_t i = 0; i < element->GetKlassenCount(); ++i)
    if (!enthaelt(aenderungen->Abwesend, static_cast<const TKlasse*>(element->GetKlasse(i))))
      return false;
  return true;
}

// False when no record of the day names the lesson or releases a lesson of its teacher.
bool kannGeaendertSein(const TRaumAenderungen* aenderungen, TTermin* t) {
  return !aenderungen || enthaelt(aenderungen->Termine, static_cast<const TTermin*>(t)) ||
         enthaelt(aenderungen->Freigestellt, static_cast<const TLehrer*>(t->GetLehrer()));
}

bool istLehrerRaumKlasse(TPlanStammdatum* item) {
  return dynamic_cast<TLehrer*>(item) || dynamic_cast<TRaum*>(item) ||
         dynamic_cast<TKlasse*>(item);
}

// The lesson stays at its slot, but the teacher or room exchanged with another lesson's gives
// it there instead of the item.
bool gibtAnderer(const TLehrerVEListe& records, TTermin* t, const TPlanStammdatum* item,
                 int32_t period, TDateTime date) {
  const TLehrerVE* r = records.FindGetauscht(period, t, date);
  if (!r) return false;
  if (dynamic_cast<const TLehrer*>(item))
    return r->GetVLehrerGesetzt() && r->GetVLehrerGesetzt() != item;
  return r->GetVRaumGesetzt() && r->GetVRaumGesetzt() != item;
}

// Step 4 on the timetable lessons in `list`: drops those that do not take place. With the
// date's changes, only a lesson they can concern is looked for in the records and absences.
void stundenplanFiltern(TPlanStammdatum& item, TDateTime date, int32_t period,
                        std::vector<TTermin*>& list, TVerfuegbarkeit& out,
                        const TRaumAenderungen* aenderungen = nullptr) {
  if (list.empty()) return;
  Plan& plan = item.GetPlan();
  const TLehrerVEListe& records = plan.LehrerVEListe();
  const bool pruefen = istLehrerRaumKlasse(&item);
  const bool raum = dynamic_cast<TRaum*>(&item) != nullptr;
  const bool lehrer = dynamic_cast<TLehrer*>(&item) != nullptr;
  out.Code = verfuegbar::Unterricht;
  // Once a lesson stays, the item is busy with it: a later lock or dropped lesson must not
  // turn its code into "free" or "dropped".
  bool lessonKept = false;
  for (size_t i = 0; i < list.size();) {
    TTermin* t = list[i];
    if (istSperrung(t)) {
      if (!lessonKept) out.Code = verfuegbar::Frei;
      ++i;
      continue;
    }
    if (pruefen) {
      TKlassenVE* absence = nullptr;
      const bool abwesend = kannAbwesendSein(aenderungen, t->GetElement()) &&
                            klassenAbwesend(plan, t, period, date, absence);
      if (abwesend) out.KlassenVE = absence;
      if (abwesend ||
          (kannGeaendertSein(aenderungen, t) &&
           (records.IsTerminVerschoben(period, t, date) ||
            (raum && records.HasRaumAenderung(t, period, date)) ||
            ((lehrer || raum) && gibtAnderer(records, t, &item, period, date)) ||
            records.FindFreistellung(period, t->GetLehrer(), date)))) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        if (!lessonKept) {
          if (abwesend)
            out.Code = verfuegbar::KlassenAbwesend;
          else if (list.empty())
            out.Code = verfuegbar::Frei;
        }
        continue;
      }
    }
    out.Termin = t;
    out.Code = t->GetKlassenCount() > 0 ? verfuegbar::Unterricht : verfuegbar::OhneKlassen;
    lessonKept = true;
    ++i;
  }
}

// Step 4: the timetable, less the lessons that do not take place.
void stundenplanTeil(TPlanStammdatum& item, int weekday, int week, TDateTime date,
                     int32_t period, TKlasse* filter, std::vector<TTermin*>& list,
                     TVerfuegbarkeit& out) {
  termineAmTag(item, weekday, week, period, filter, list);
  stundenplanFiltern(item, date, period, list, out);
}

}  // namespace

bool GetVerfuegbarkeit(TPlanStammdatum* item, int weekday, int week, TDateTime date, int month,
                       int32_t period, TKlasse* filter, bool collect,
                       std::vector<TTermin*>& list, TVerfuegbarkeit& out) {
  out = TVerfuegbarkeit{};
  // A reused list must not carry lessons of an earlier call into this answer.
  list.clear();
  if (!item) return false;
  bool result = false;
  if (auto* teacher = dynamic_cast<TLehrer*>(item)) {
    if (lehrerTeil(*teacher, month, period, date, collect, list, out, result)) return result;
  } else if (auto* room = dynamic_cast<TRaum*>(item)) {
    if (raumTeil(*room, period, date, collect, list, out, result)) return result;
  }
  stundenplanTeil(*item, weekday, week, date, period, filter, list, out);
  if (auto* klasse = dynamic_cast<TKlasse*>(item)) klasseTeil(*klasse, period, date, list, out);
  return !list.empty();
}

bool GetVerfuegbarkeitMitTerminen(TPlanStammdatum* item, int32_t period, bool collect,
                                  TDateTime date, std::vector<TTermin*>& list,
                                  TVerfuegbarkeit& out) {
  out = TVerfuegbarkeit{};
  std::vector<TTermin*> termine;
  termine.swap(list);
  if (!item) return false;
  bool result = false;
  if (auto* teacher = dynamic_cast<TLehrer*>(item)) {
    if (lehrerTeil(*teacher, zeitlib::GetMonat(date), period, date, collect, list, out, result))
      return result;
  } else if (auto* room = dynamic_cast<TRaum*>(item)) {
    if (raumTeil(*room, period, date, collect, list, out, result)) return result;
  }
  list.swap(termine);
  stundenplanFiltern(*item, date, period, list, out);
  if (auto* klasse = dynamic_cast<TKlasse*>(item)) klasseTeil(*klasse, period, date, list, out);
  return !list.empty();
}

bool GetRaumVerfuegbarkeitMitTerminen(TRaum* room, int32_t period, bool collect, TDateTime date,
                                      const TRaumAenderungen& aenderungen,
                                      std::vector<TTermin*>& list, TVerfuegbarkeit& out) {
  auto hat = [&](int32_t p) {
    return enthaelt(aenderungen.Raeume, std::make_pair(static_cast<const TRaum*>(room), p));
  };
  // Outside the day's periods the absences were not looked at.
  if (!room || period < 1 || period > room->GetPlan().Eigenschaft().GetEinheitenProTag() ||
      hat(-1) || hat(period))
    return GetVerfuegbarkeitMitTerminen(room, period, collect, date, list, out);
  // The room's own step finds nothing here: the timetable decides.
  out = TVerfuegbarkeit{};
  stundenplanFiltern(*room, date, period, list, out, &aenderungen);
  return !list.empty();
}

bool GetVerfuegbarkeitAmDatum(TPlanStammdatum* item, int32_t period, TKlasse* filter,
                              bool collect, TDateTime date, std::vector<TTermin*>& list,
                              TVerfuegbarkeit& out) {
  if (!item) {
    out = TVerfuegbarkeit{};
    list.clear();
    return false;
  }
  const TEigenschaft& e = item->GetPlan().Eigenschaft();
  return GetVerfuegbarkeit(item, zeitlib::GetWochentagNr(date),
                           zeitlib::GetPlanWocheVonDatum(e, date), date, zeitlib::GetMonat(date),
                           period, filter, collect, list, out);
}

bool IsStammdatumBelegt(TPlanStammdatum* item, int32_t period, TKlasse* filter, uint8_t& code,
                        std::vector<TTermin*>& list, TDateTime date) {
  TVerfuegbarkeit out;
  const bool busy = GetVerfuegbarkeitAmDatum(item, period, filter, false, date, list, out);
  code = out.Code;
  return busy;
}

bool GetStammdatumTermine(TPlanStammdatum* item, int32_t period, TKlasse* filter,
                          uint8_t& code, std::vector<TTermin*>& list, TDateTime date) {
  TVerfuegbarkeit out;
  const bool busy = GetVerfuegbarkeitAmDatum(item, period, filter, true, date, list, out);
  code = out.Code;
  return busy;
}

TLehrerVE* FindZusatzBelegungVE(TPlanStammdatum* item, int32_t period, TDateTime date) {
  if (!item) return nullptr;
  return item->GetPlan().LehrerVEListe().FindZusatzBelegung(item, period, date);
}

bool GetTermineAmDatum(TPlanStammdatum* item, int32_t period, TKlasse* filter, uint8_t& code,
                       std::vector<TTermin*>& list, TDateTime date) {
  code = verfuegbar::KlassenAbwesend;
  list.clear();
  if (!item) return false;
  Plan& plan = item->GetPlan();
  const TEigenschaft& e = plan.Eigenschaft();
  termineAmTag(*item, zeitlib::GetWochentagNr(date), zeitlib::GetPlanWocheVonDatum(e, date),
               period, filter, list);
  const TLehrerVEListe& records = plan.LehrerVEListe();
  const bool raum = dynamic_cast<TRaum*>(item) != nullptr;
  const bool lehrer = dynamic_cast<TLehrer*>(item) != nullptr;
  // A lesson whose teacher or room was exchanged still takes place there, with the item
  // unless it exchanged the item's part.
  auto geaendert = [&](TTermin* t) {
    const TLehrerVE* r = records.FindRaumAenderung(period, t, date);
    if (!r || r->Merkmal != vemerkmal::Getauscht) return r != nullptr;
    return (lehrer || raum) && gibtAnderer(records, t, item, period, date);
  };
  std::erase_if(list, [&](TTermin* t) {
    TKlassenVE* absence = nullptr;
    const bool keep = !istSperrung(t) && !klassenAbwesend(plan, t, period, date, absence) &&
                      !geaendert(t) &&
                      terminAmDatum(t, period, date) &&
                      !(raum && records.FindEntfall(item, period, "", date));
    if (!keep) code = verfuegbar::Unterricht;
    return !keep;
  });
  return !list.empty();
}

TTermin* FindRaumTermin(TPlanStammdatum* room, TElement* element, int32_t period, TDateTime date) {
  if (!room) return nullptr;
  if (room->GetPlan().Kalender().IsFrei(period, period, date)) return nullptr;
  std::vector<TTermin*> list;
  auto first = [&](TKlasse* filter) -> TTermin* {
    uint8_t code = 0;
    GetTermineAmDatum(room, period, filter, code, list, date);
    for (TTermin* t : list)
      if (t->GetVeranstaltung() && terminAmDatum(t, period, date)) return t;
    return nullptr;
  };
  if (element && element->GetKlassenCount() > 0) {
    for (int32_t i = 0; i < element->GetKlassenCount(); ++i)
      if (TTermin* t = first(element->GetKlasse(i))) return t;
    return nullptr;
  }
  return first(nullptr);
}

bool HasTerminImBlock(TTermin* lesson, const std::vector<TTermin*>& list) {
  if (!lesson || list.empty()) return false;
  TBlock* block = lesson->GetBlock();
  if (!block) return false;
  return std::any_of(list.begin(), list.end(), [&](TTermin* t) {
    return t->GetBlock() == block && t->GetKlassenCount() > 0;
  });
}

int32_t GetLehrerTerminDauer(TLehrer* teacher, TKlasse* klasse, int32_t period,
                             const std::vector<TTermin*>& list, TDateTime date) {
  if (!teacher) return 0;
  Plan& plan = teacher->GetPlan();
  int32_t longest = 0;
  for (TTermin* t : list) {
    TKlassenVE* absence = nullptr;
    if (t->GetLehrer() != teacher || klassenAbwesend(plan, t, period, date, absence)) continue;
    if (klasse) {
      TElement* el = t->GetElement();
      if (!el || el->IndexOfKlasse(klasse) < 0) return 0;
    }
    longest = std::max(longest, t->GetDauer());
  }
  return longest;
}

int GetTerminStatus(TTermin* lesson, int32_t period, TDateTime date) {
  if (!lesson) return 0;
  const TLehrerVEListe& records = lesson->GetPlan().LehrerVEListe();
  // The teacher who gives the lesson there: the one a move or exchange of the week plans gave
  // it; a lesson moved away is given by nobody there.
  TLehrer* l = lesson->GetLehrer();
  const TLehrerVE* aenderung = records.FindAenderung(period, lesson, date);
  if (records.IsTerminVerlegt(period, lesson, date))
    l = nullptr;
  else if (aenderung && (aenderung->VerlegtTermin() || aenderung->Merkmal == vemerkmal::Getauscht))
    l = aenderung->GetZielLehrer();
  if (l && l->Fehlzeiten.FindFehlzeit(period, date)) return 1;
  if (records.FindLehrerAenderung(period, lesson, date)) return 2;
  if (aenderung) return 3;
  return 0;
}

bool IsTerminRegulaer(TTermin* lesson, int32_t period, TDateTime date) {
  if (!lesson) return false;
  if (TLehrer* l = lesson->GetLehrer(); l && l->Fehlzeiten.FindFehlzeit(period, date))
    return false;
  Plan& plan = lesson->GetPlan();
  return !plan.KlassenVEListe().FindElementImZeitraum(lesson->GetElement(), false, date, date) &&
         !plan.LehrerVEListe().IsTerminVerschoben(period, lesson, date);
}

TLehrerVE* CreateFreistellung(TLehrer* teacher, int32_t period, TKlassenVE* absence,
                              TDateTime date) {
  if (!teacher) return nullptr;
  std::vector<TTermin*> list;
  uint8_t code = 0;
  GetStammdatumTermine(teacher, period, nullptr, code, list, date);
  if (teacher->Fehlzeiten.FindFehlzeit(period, date)) return nullptr;
  TLehrerVEListe& records = teacher->GetPlan().LehrerVEListe();
  // He also gives the lessons moved or swapped there or exchanged to him, wherever they came
  // from.
  for (TLehrerVE* r : records.GetVerlegungenAm(period, date))
    if (r->GetZielLehrer() == teacher &&
        std::find(list.begin(), list.end(), r->GetTermin()) == list.end())
      list.push_back(r->GetTermin());
  TLehrerVE* last = nullptr;
  for (TTermin* t : list) {
    // A release record of a lock would show the blocked time as a released lesson.
    if (istSperrung(t)) continue;
    auto r = records.NewVE();
    r->SetTermin(t);
    r->Datum = date;
    r->Position = period;
    r->Typ = vetyp::Freistellung;
    r->Merkmal = vemerkmal::Entfall;
    r->SetKlassenVE(absence);
    last = records.Add(std::move(r));
  }
  return last;
}

}  // namespace tessera
