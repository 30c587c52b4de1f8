/*
 * Turns the supervisions of one plan week into boxes of a schedule grid, seen either from an area
 * or from a teacher. Both fill routines first run setup, which clears and sizes the grid, stores
 * the week in DataIndex and may lay down the calendar boxes, and then add or reuse items for the
 * duties. Days and positions count from 1 in the plan, columns and rows from 0 in the grid. An
 * item's Data separates the kinds: calendar boxes leave it unset, duties and covers point it at
 * their record.
 */
#include "planprint/bereichsplan.h"

#include <algorithm>

#include "model/covermodel/velisten.h"
#include "model/covermodel/wochensuche.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "planprint/wochenplan.h"

namespace tessera {

namespace {

// Slots count from 1. Both time lists must reach the slot, because callers read the begin and the
// end at slot - 1.
bool slotExists(const TEigenschaft& e, int slot) {
  return slot >= 1 && slot <= static_cast<int>(e.Aufsichtsbeginn.size()) &&
         slot <= static_cast<int>(e.Aufsichtsende.size());
}

// A setting of 0 or less counts as one unit, so the sub-row count and the heights multiplied by it
// never become zero.
int supervisionUnits(const TEigenschaft& e) { return std::max(1, e.AufsichtEinheitenProPos); }

void setup(ScheduleGridCore& grid, Plan& plan, int week, const TWochenplanUmgebung& env,
           bool withItem) {
  const TEigenschaft& e = plan.Eigenschaft();
  grid.Clear();
  grid.SetColCount(std::max(1, e.GetTageProWoche()));
  grid.SetRowCount(std::max(1, e.AufsichtTagPos));
  grid.SetSubRowCount(supervisionUnits(e));
  // Must be set before the calendar boxes are filled, since FillKalenderFreizeiten takes its week
  // from here.
  grid.DataIndex = week;
  if (withItem && env.HasAusgewaehlteWoche()) FillKalenderFreizeiten(grid, plan, env);
  grid.SetFocusColor(env.Farben.Cursor);
}

// Returns the new line so that a caller can restyle it, as the area plan does for an absent
// teacher.
TTextLine& addLine(TScheduleGridItem& it, const std::string& text, TColor color) {
  TTextLine& l = it.TextLines().Add();
  l.SetText(text);
  l.SetColor(color);
  return l;
}

// The teacher's availability for the appointment's supervision slot in the week; a missing
// slot has none to check.
int verfuegbarkeit(Plan& plan, TTermin& a, int week, const TWochenplanUmgebung& env) {
  const TEigenschaft& e = plan.Eigenschaft();
  if (!slotExists(e, a.Position)) return aufsicht::GanzerTagFrei;
  TLehrerVerfuegbarkeit out;
  // The end passed on is later than the slot's own end by the plan's tolerance.
  return GetLehrerVerfuegbarkeit(env.AusgewaehlteWoche, a.GetLehrer(), a.Tag, week,
                                 e.Aufsichtsbeginn[a.Position - 1],
                                 e.Aufsichtsende[a.Position - 1] + GetAnschlussToleranz(e),
                                 false, out);
}

}  // namespace

void FillKalenderFreizeiten(ScheduleGridCore& grid, Plan& plan, const TWochenplanUmgebung& env) {
  const TEigenschaft& e = plan.Eigenschaft();
  const TStundenplanFarben& f = env.Farben;
  grid.SetBkgrdColor(f.Hintergrund);
  const TDateTime start = zeitlib::GetPlanWocheStart(e, grid.DataIndex);
  if (start == 0) return;
  const int upp = supervisionUnits(e);
  for (int d = 1; d <= e.GetTageProWoche(); ++d) {
    for (int i = 1; i <= e.AufsichtTagPos; ++i) {
      TDateInfo info;
      if (!plan.Kalender().GetDateInfo(i, i, start + d - 1, true, info)) continue;
      // A start of -1 means the entry is open towards the beginning of the day. Only the first
      // slot makes a box for it, otherwise each later slot reporting it would add another.
      if (info.VonPosition == -1 && i > 1) continue;
      TScheduleGridItem& it = grid.Items().Add();
      it.Kind = KindKalender;
      // Plan day d is column d - 1, as for the supervisions themselves.
      it.SetCol(d - 1);
      it.SetRow(0);
      // Full day height first; a known last position shortens it below.
      it.SetHeight(e.AufsichtTagPos * upp);
      it.SetColor(f.Gesetzt);
      const int from = info.VonPosition == -1 ? 1 : info.VonPosition;
      if (info.VonPosition != -1) it.SetAbsRow((from - 1) * upp);
      // With 2 units per position, an entry from position 2 to 3 starts at absolute row 2 and is
      // (3 - 2 + 1) * 2 = 4 sub-rows high.
      if (info.BisPosition != -1) it.SetHeight((info.BisPosition - from + 1) * upp);
      addLine(it, info.Name.empty() ? namen::NameAt(namen::TagesartNamen, info.Art) : info.Name,
              clBlack);
      // Element 0 only fills the place so that Art can be the index: Art 2 picks f.Ferien. Values
      // outside 1 to 5 keep the colour set above.
      const TColor kinds[] = {it.Color(), f.Wochenende, f.Ferien, f.Feiertage, f.Frei, f.Ereignis};
      if (info.Art >= 1 && info.Art <= 5) it.SetColor(kinds[info.Art]);
    }
  }
}

void FillBereichsplan(ScheduleGridCore& grid, Plan& plan, TBereich* area, int week,
                      const TWochenplanUmgebung& env) {
  // Lives until the function returns, so it also spans setup and the early return.
  TUpdateScope scope(grid.Items());
  setup(grid, plan, week, env, area != nullptr);
  if (!area) return;
  const TEigenschaft& e = plan.Eigenschaft();
  const TStundenplanFarben& f = env.Farben;
  const bool changes = env.HasAusgewaehlteWoche() && week > 0;
  for (int i = 0; i < area->AufsichtCount(); ++i) {
    auto* a = dynamic_cast<TTermin*>(area->GetAufsicht(i));
    // WochenNr 0 applies to every week. The slot check also keeps positions without times out of
    // the grid.
    if (!a || !slotExists(e, a->Position) || (a->WochenNr != week && a->WochenNr != 0)) continue;
    TScheduleGridItem* it = grid.Items().FindItem(a->Tag - 1, 0, a->Position - 1, a->Einheit, 0);
    // An item without Data is a calendar box, and the supervision is left out in its favour. An
    // item with Data belongs to another supervision at the same place: it gains a further text
    // line, while Data and height follow the latest one.
    if (it && !it->Data) continue;
    if (!it) it = &grid.Items().Add();
    it->Data = a;
    it->SetCol(a->Tag - 1);
    it->SetRow(a->Position - 1);
    it->SetSubRow(a->Einheit);
    // A duration of zero still gets one sub-row, so the box does not vanish.
    it->SetHeight(std::max(1, zeitlib::AufsichtDauerToEinheiten(e, a->Dauer)));
    TTextLine& l = addLine(*it, GetKuerzelOderNN(a->GetLehrerKuerzel()), f.Text);
    if (verfuegbarkeit(plan, *a, week, env) == aufsicht::Fehlt) {
      l.SetColor(f.VInfos);
      l.SetStrikeOut(true);
    }
    // Covers are looked up by date, which needs a selected week and a real week number. The
    // covering teacher goes on a line below the struck-out one.
    if (changes)
      if (TLehrerVE* r = plan.LehrerVEListe().FindAufsichtAmDatum(
              a, zeitlib::GetPlanDatum(e, week, a->Tag)))
        addLine(*it, GetKuerzelText(r->GetVLehrer()), f.VInfos);
  }
}

void FillAufsichtsplan(ScheduleGridCore& grid, Plan& plan, TLehrer* teacher, int week,
                       const TWochenplanUmgebung& env) {
  TUpdateScope scope(grid.Items());
  setup(grid, plan, week, env, teacher != nullptr);
  if (!teacher) return;
  const TEigenschaft& e = plan.Eigenschaft();
  const TStundenplanFarben& f = env.Farben;
  for (TTermin* a : teacher->Termine) {
    if (a->WochenNr != week && a->WochenNr != 0) continue;
    // Each duty gets its own item, without the search for an existing one that the area plan
    // makes.
    TScheduleGridItem& it = grid.Items().Add();
    it.Data = a;
    it.SetCol(a->Tag - 1);
    it.SetRow(a->Position - 1);
    it.SetSubRow(a->Einheit);
    // The grid's sub-rows are supervision units.
    it.SetHeight(std::max(1, zeitlib::AufsichtDauerToEinheiten(e, a->Dauer)));
    TBereich* area = a->GetBereich();
    addLine(it, GetKuerzelOderNN(area ? area->Kuerzel : std::string()), f.Text);
    if (verfuegbarkeit(plan, *a, week, env) == aufsicht::Fehlt) {
      // Here the whole item is struck out, not just the text line as in the area plan.
      it.SetStrikeOut(true);
      it.SetStrikeOutColor(f.VInfos);
    }
  }
  if (!env.HasAusgewaehlteWoche() || week <= 0) return;
  for (int d = 1; d <= e.GetTageProWoche(); ++d) {
    const TDateTime date = zeitlib::GetPlanDatum(e, week, d);
    for (int v = 0; v < e.AufsichtTagPos; ++v) {
      TLehrerVE* r = plan.LehrerVEListe().FindAufsichtVertreter(
          teacher, zeitlib::GetAufsichtPosition(e, v + 1), date);
      if (!r) continue;
      // Second pass: duties this teacher takes over for others. A cover reuses an item already at
      // the slot's first sub-row, so its line joins the text there.
      TScheduleGridItem* it = grid.Items().FindItem(d - 1, 0, v, 0, 0);
      if (!it) {
        it = &grid.Items().Add();
        it->SetCol(d - 1);
        it->SetRow(v);
      }
      // Data now refers to the cover record instead of a supervision, so code reading it has to
      // tell the two apart.
      it->Data = r;
      it->SetHeight(1);
      TBereich* area = r->GetTermin() ? r->GetTermin()->GetBereich() : nullptr;
      addLine(*it, "+" + GetKuerzelText(area), f.VInfos);
    }
  }
}

void GetPositionHeaderAttr(const Plan& plan, TPlanStammdatum* item, int row,
                           TColor& horzLineColor, TColor& bannerColor, std::string& text) {
  (void)bannerColor;
  const TEigenschaft& e = plan.Eigenschaft();
  horzLineColor = 0;
  // Leaves text as the caller passed it; the line colour has already been set to 0.
  if (!item || row < 0 || row >= static_cast<int>(e.Aufsichtsbeginn.size())) return;
  const int start = e.Aufsichtsbeginn[static_cast<size_t>(row)];
  // MinutenToZeitStr raises an error from 24:00 on, so a start of 1440 or a negative one yields an
  // empty time.
  const std::string time =
      start >= 0 && start < 24 * 60 ? zeitlib::MinutenToZeitStr(start) : std::string();
  const std::string number = std::to_string(row + e.AufsichtPos1);
  // The separator is a backslash followed by the letter n, two characters and not a line feed.
  text = e.AufsichtSpalte1 == 1 ? time : e.AufsichtSpalte1 == 2 ? number + "\\n" + time : number;
}

std::string GetKuerzelOderNN(const std::string& text) { return text.empty() ? "N.N." : text; }

}  // namespace tessera
