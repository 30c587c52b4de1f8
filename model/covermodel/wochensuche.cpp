/*
 * Answers whether a class, room or teacher is away in a plan week, and rates how a teacher's
 * lessons lie around a supervision slot. The week searches turn week and day into a date and ask
 * the plan's records; they need a selected week. The rating walks the units of the day and feeds
 * lessons and substitution records to CheckAufsichtTermin, which keeps the nearest neighbours in
 * one TAufsichtPruefung. entscheide then turns these into code and text.
 */
#include "model/covermodel/wochensuche.h"

#include <fmt/printf.h>

#include <algorithm>
#include <vector>

#include "model/covermodel/velisten.h"
#include "model/covermodel/verfuegbarkeit.h"
#include "model/fehlzeiten.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// At least 1, because minutesPerUnit divides by it.
int unitsPerPosition(const TEigenschaft& e) { return std::max(1, e.EinheitenProStd); }
// Whole minutes: 45 minutes in 2 units give 22, and the remainder is dropped.
int minutesPerUnit(const TEigenschaft& e) { return e.MinutenProStd / unitsPerPosition(e); }

TDateTime dateOf(const TEigenschaft& e, int week, int day) {
  return zeitlib::GetPlanDatum(e, week, day);
}

bool searches(const TAusgewaehlteWoche& sel, const void* record, int week) {
  return HasAusgewaehlteWoche(sel) && record && week > 0;
}

// A time of a broken grid must not make the check raise.
std::string zeit(int minuten) {
  return minuten >= 0 && minuten < 24 * 60 ? zeitlib::MinutenToZeitStr(minuten) : std::string();
}

bool inRange(int x, int from, int to) { return x >= from && x <= to; }

// The first and last position (1-based) whose time overlaps the slot; 0 when none. A slot
// before the first lesson belongs to position 1.
void slotPositionen(const TEigenschaft& e, int slotStart, int workEnd, int& first, int& last) {
  first = last = 0;
  for (int i = 0; i < e.StdProTag; ++i) {
    if (!IsIntervallOverlap(e.GetPositionStart(i), e.GetPositionEnde(i) - 1, slotStart, workEnd))
      continue;
    if (first == 0) first = i + 1;
    last = i + 1;
  }
  if (first == 0 && e.StdProTag > 0 && slotStart < e.GetPositionStart(0)) first = last = 1;
}

// Step 7: the code and text from the nearest lessons around the slot.
void entscheide(const TEigenschaft& e, const TAufsichtPruefung& c, int slotStart, int slotEnd,
                bool shortText, TLehrerVerfuegbarkeit& out) {
  const int t = GetAnschlussToleranz(e);
  const int before = c.Davor, after = c.Danach;
  // Davor holds the first minute after the lesson, so a gap of 0 counts as joining. With a
  // tolerance of 43 and a lesson over at 585, slots starting from 585 to 628 join it.
  const bool joinsBefore = inRange(slotStart, before, before + t);
  const bool joinsAfter = after != -1 && inRange(slotEnd, after - t, after);
  if (joinsBefore && joinsAfter) {
    out.Code = aufsicht::DavorUndDanach;
    out.Text = "unterrichtet unmittelbar davor und danach";
  } else if (before == -1 && joinsAfter) {
    out.Code = aufsicht::BeginnDanach;
    out.Text = "Unterrichtsbeginn unmittelbar danach";
  } else if (joinsBefore && after == -1) {
    out.Code = aufsicht::EndeDavor;
    out.Text = "Unterrichtsende unmittelbar davor";
  } else if (before == -1 && after == -1) {
    // Lessons of the day only partly overlap the slot.
    out.Code = aufsicht::GanzerTagFrei;
    out.Text.clear();
  } else if (before != -1 && after != -1) {
    out.Code = aufsicht::Frei;
    out.Text = shortText ? zeit(after) : fmt::sprintf("frei von %s bis %s", zeit(before), zeit(after));
  } else if (before != -1) {
    out.Code = aufsicht::EndeUm;
    out.Text = fmt::sprintf("Unterrichtsende um %s", zeit(before));
  } else {
    out.Code = aufsicht::BeginnUm;
    out.Text = shortText ? zeit(after) : fmt::sprintf("Unterrichtsbeginn um %s", zeit(after));
  }
}

}  // namespace

bool HasAusgewaehlteWoche(const TAusgewaehlteWoche& sel) { return sel.Woche != 0; }

int GetWocheHeute(const TEigenschaft& e) {
  int year = 0, week = 0;
  TDateTime start = 0;
  zeitlib::GetAktuelleWoche(e, year, week, start);
  const int n = zeitlib::GetPlanWocheVonKW(e, year, week);
  return n > 0 ? n : 0;
}

void SetAusgewaehlteWoche(const TEigenschaft& e, TAusgewaehlteWoche& sel, int woche) {
  // Cleared first, so a week outside 1..MaxPlanWochen leaves nothing selected.
  sel = TAusgewaehlteWoche{};
  if (woche < 1 || woche > zeitlib::MaxPlanWochen) return;
  sel.Woche = woche;
  zeitlib::GetPlanWocheInfo(e, woche, sel.Jahr, sel.Kalenderwoche, sel.Datum);
}

int SetWocheHeute(const TEigenschaft& e, TAusgewaehlteWoche& sel) {
  const int woche = GetWocheHeute(e);
  if (woche <= 0) return -1;
  SetAusgewaehlteWoche(e, sel, woche);
  return woche;
}

TKlassenVE* FindKlasseAbwesendInWoche(const TAusgewaehlteWoche& sel, TKlasse* klasse, int week,
                                      int day, int period) {
  if (!searches(sel, klasse, week)) return nullptr;
  Plan& plan = klasse->GetPlan();
  return plan.KlassenVEListe().FindKlasseAbwesend(klasse, period,
                                                  dateOf(plan.Eigenschaft(), week, day));
}

TRaumVE* FindRaumAbwesendInWoche(const TAusgewaehlteWoche& sel, TRaum* raum, int week, int day,
                                 int period) {
  if (!searches(sel, raum, week)) return nullptr;
  Plan& plan = raum->GetPlan();
  return plan.RaumVEListe().FindRaumAbwesend(raum, period, dateOf(plan.Eigenschaft(), week, day));
}

namespace {

// An absence period first, then a release record found by `findRelease` at that date.
template <class FindRelease>
bool lehrerAbwesend(const TAusgewaehlteWoche& sel, TLehrer* lehrer, int week, int day,
                    TLehrerVE*& record, TFehlzeit*& absence, int period,
                    FindRelease findRelease) {
  // Both results are cleared before the first return, so a caller can test them whatever comes
  // back. At most one is set: an absence ends the search before the release records are read.
  record = nullptr;
  absence = nullptr;
  if (!searches(sel, lehrer, week)) return false;
  Plan& plan = lehrer->GetPlan();
  const TDateTime d = dateOf(plan.Eigenschaft(), week, day);
  absence = lehrer->Fehlzeiten.FindFehlzeit(period, d);
  if (absence) return true;
  record = findRelease(plan.LehrerVEListe(), d);
  return record != nullptr;
}

}  // namespace

bool IsLehrerAbwesend(const TAusgewaehlteWoche& sel, TLehrer* lehrer, int week, int day,
                      TLehrerVE*& record, TFehlzeit*& absence, int period) {
  return lehrerAbwesend(sel, lehrer, week, day, record, absence, period,
                        [&](TLehrerVEListe& list, TDateTime d) {
                          return list.FindFreistellung(period, lehrer, d);
                        });
}

bool IsLehrerImTerminAbwesend(const TAusgewaehlteWoche& sel, TLehrer* lehrer, TTermin* termin,
                              int week, TLehrerVE*& record, TFehlzeit*& absence, int period,
                              int day) {
  return lehrerAbwesend(sel, lehrer, week, day, record, absence, period,
                        [&](TLehrerVEListe& list, TDateTime d) {
                          return list.FindTerminFreistellung(termin, period, lehrer, d);
                        });
}

void RemoveLehrerTermine(TLehrer* lehrer, TBereich* bereich) {
  if (!lehrer) return;
  // Backwards, since a deletion moves the later entries down and a forward loop would skip one.
  for (int i = lehrer->Termine.Count() - 1; i >= 0; --i)
    if (lehrer->Termine[i]->GetBereich() == bereich) lehrer->Termine.Delete(i);
}

// Two minutes less than a unit: 45-minute units give 43. Units of one minute give -1, an empty
// range that nothing joins.
int GetAnschlussToleranz(const TEigenschaft& e) { return minutesPerUnit(e) - 2; }

int GetEinheitBeginn(const TEigenschaft& e, int position, int unit) {
  // Positions count from 1 here but GetPositionStart from 0. With 60-minute positions of 4 units,
  // unit 2 of a position starting at 540 begins at 570.
  return e.GetPositionStart(position - 1) + unit * minutesPerUnit(e);
}

int CheckAufsichtTermin(const TEigenschaft& e, TAufsichtPruefung& c, int startUnit,
                        int duration, TTermin* lesson, TLehrerVE* record) {
  const int upp = unitsPerPosition(e);
  const int mpu = minutesPerUnit(e);
  int p = 0, u = 0;
  zeitlib::EinheitenToPositionCeil(e, startUnit, p, u);
  const int start = GetEinheitBeginn(e, p, u);
  // The last position touched, rounded up and counted from 1. Used as a 0-based index it names the
  // position after the lesson, whose start is read below.
  const int lastPos = p + (duration + upp - 1) / upp - 1;
  // The last minute inside the lesson. With one unit per position it runs up to the next start: a
  // lesson in position 2 from 525 to 570, with position 3 starting at 585, gets 584. With several
  // units the duration decides, capped at the end of the last position.
  int end;
  if (upp > 1)
    end = std::min(start + duration * mpu - 1, e.GetPositionEnde(e.StdProTag - 1) - 1);
  else if (lastPos < e.StdProTag)
    end = e.GetPositionStart(lastPos) - 1;  // the break after the lesson counts as lesson time
  else
    end = start + duration * mpu - 1;
  TLehrerVerfuegbarkeit* out = c.Ergebnis;
  // The latest end before the slot wins. Davor stores end + 1, the first free minute; -1 means
  // none found yet.
  if (end < c.SlotStart && (end > c.Davor || c.Davor == -1)) {
    c.Davor = end + 1;
    if (out) {
      out->TerminDavor = lesson;
      out->VEDavor = record;
    }
  }
  if (start > c.SlotEnde && (start < c.Danach || c.Danach == -1)) {
    c.Danach = start;
    if (out) {
      out->TerminDanach = lesson;
      out->VEDanach = record;
    }
  }
  // Unterricht needs the whole slot covered; a partial overlap changes no neighbour and gives
  // Offen. The covering lesson is reported as TerminDavor, so the caller can name what keeps the
  // teacher busy.
  if (start <= c.SlotStart && end >= c.SlotEnde) {
    if (out) {
      out->TerminDavor = lesson;
      out->VEDavor = record;
    }
    return aufsicht::Unterricht;
  }
  return aufsicht::Offen;
}

TLehrerVE* FindAufsichtsBelegung(const TAusgewaehlteWoche& sel, TLehrer* lehrer, int week,
                                 int day, int unit, TDateTime date) {
  if (!lehrer) return nullptr;
  if (TLehrerVE* r = lehrer->GetPlan().LehrerVEListe().FindLehrerBelegung(lehrer, unit, true, date))
    return r;
  TLehrerVE* release = nullptr;
  TFehlzeit* absence = nullptr;
  // IsLehrerAbwesend is also true for an absence period, which leaves release null; the second
  // test keeps that from being dereferenced.
  if (IsLehrerAbwesend(sel, lehrer, week, day, release, absence, unit) && release)
    return release->GetPartner();
  return nullptr;
}

int GetLehrerVerfuegbarkeit(const TAusgewaehlteWoche& sel, TLehrer* lehrer, int day, int week,
                            int slotStart, int slotEnd, bool shortText,
                            TLehrerVerfuegbarkeit& out) {
  out = TLehrerVerfuegbarkeit{};
  out.Text = "ganzer Tag frei";
  if (!lehrer) return out.Code;
  const TEigenschaft& e = lehrer->GetPlan().Eigenschaft();
  const TDateTime date = dateOf(e, week, day);
  TAufsichtPruefung c;
  c.SlotStart = slotStart;
  // Held as the last minute inside the slot: 600 becomes 599, so a lesson starting at 600 counts
  // as after it.
  c.SlotEnde = slotEnd - 1;
  c.Ergebnis = &out;
  // A supervision before the first lesson ends where lessons begin.
  if (e.StdProTag > 0 && e.GetPositionStart(0) > slotStart) c.SlotEnde = e.GetPositionStart(0) - 1;
  int firstPos = 0, lastPos = 0;
  slotPositionen(e, slotStart, c.SlotEnde, firstPos, lastPos);
  // An absence touching a position of the slot outranks lessons and records. Week 0 stands for the
  // bare timetable, so absences are not asked there.
  if (week > 0 && firstPos > 0 && lehrer->Fehlzeiten.FindPositionen(firstPos, lastPos, date)) {
    out.Code = aufsicht::Fehlt;
    out.Text = "fehlt";
    return out.Code;
  }
  if (lehrer->VeranstaltungCount() == 0) return out.Code;

  const TLehrerVEListe& records = lehrer->GetPlan().LehrerVEListe();
  std::vector<TTermin*> list;
  // Stays GanzerTagFrei until a lesson or record is checked, which keeps entscheide from running
  // on an empty day.
  int code = aufsicht::GanzerTagFrei;
  for (int unit = 1; unit <= e.GetEinheitenProTag(); ++unit) {
    TTermin* lesson = nullptr;
    if (week > 0) {
      TVerfuegbarkeit v;
      GetVerfuegbarkeitAmDatum(lehrer, unit, nullptr, true, date, list, v);
      lesson = v.Termin;
    } else {
      lesson = lehrer->FindVeranstaltungsTermin(day, unit);
    }
    if (lesson) {
      // A lesson of several units is met once per unit, but it is measured from its own start and
      // length, so repeats give the same neighbours.
      code = CheckAufsichtTermin(e, c, lesson->GetStartSlot(), lesson->GetDauer(), lesson, nullptr);
      // The record belongs to the lesson before the slot, not to whichever came last; the
      // pattern of week 0 has no records.
      if (week > 0 && out.TerminDavor == lesson)
        out.VEDavor = records.FindByTermin(unit, lesson, date);
    } else if (week > 0) {
      TLehrerVE* r = FindAufsichtsBelegung(sel, lehrer, week, day, unit, date);
      if (!r) continue;
      code = CheckAufsichtTermin(e, c, unit, 1, nullptr, r);
    }
    // Stops here because a later lesson would overwrite the code with Offen.
    if (code == aufsicht::Unterricht) break;
  }
  if (code == aufsicht::Unterricht) {
    out.Code = code;
    out.Text = "zu dieser Zeit im Unterricht";
  } else if (code == aufsicht::Offen) {
    // Gets the slot end as passed in, not the SlotEnde moved to the first lesson. For a slot 450
    // to 465 before lessons at 480, SlotEnde is 479 but the gap to 480 is measured from 465.
    entscheide(e, c, slotStart, slotEnd, shortText, out);
  }
  return out.Code;
}

}  // namespace tessera
