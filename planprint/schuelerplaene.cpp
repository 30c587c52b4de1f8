/*
 * Builds one document with a timetable grid for each chosen student, then previews or prints it.
 * PrintSchuelerplaene creates the module, and BuildDocument takes over the format's page settings
 * and, student by student, lets BuildGrid fill cells and headers before the grid is printed. The
 * grid calls back into drawBeforeGrid for the text above it and drawCell for the lesson contents.
 * These callbacks get their data through the grid's HostObject, the Data of the cells and the
 * stored remark, so all three must be set before Print.
 */
#include "planprint/schuelerplaene.h"

#include <algorithm>

#include "foundation/core/userservices.h"
#include "model/bloecke.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandaten_termin.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"
#include "model/zeitlib.h"
#include "planprint/infotexte.h"
#include "planprint/wochenplan.h"

namespace tessera {

// The format is kept by reference and must outlive the module.
TSchuelerPlanDruckenModul::TSchuelerPlanDruckenModul(const TPlanDruckformat& format,
                                                     const std::string& planFileName)
    : format_(format) {
  Output.Metrics = pmLogical;
  Output.SetPaperWidth(2100);
  Output.SetPaperHeight(2970);
  Output.Title = "Tessera - Stundenpläne";
  Output.TitleIntern = "%s";
  Output.TextVariables = true;
  Output.PreviewTitle = "Vorschau \"Stundenpläne\"";
  Output.FileName = planFileName;
  Output.RegistryKey = DruckvorschauKey;
  GridOutput.Output = &Output;
  // Margins, cell size, orientation and colours are only starting values here: BuildDocument and
  // BuildGrid replace them with those of the format.
  GridOutput.BorderLeft = 200;
  GridOutput.BorderTop = GridOutput.BorderRight = GridOutput.BorderBottom = 100;
  GridOutput.CellBorder = 10;
  GridOutput.CellHeight = GridOutput.CellWidth = 100;
  GridOutput.CellOrientation = goVertical;
  GridOutput.CellDefaultColor = clWhite;
  GridOutput.EdgeColor = clNone;
  GridOutput.MaxOffset = 99;
  GridOutput.LabelHeight = 0;
  GridOutput.LabelWidth = 200;
  GridOutput.LabelFont.Name = "Arial";
  GridOutput.DrawColLines = true;
  GridOutput.HorzAlign = haLeft;
  GridOutput.VertAlign = vaTop;
  // A timetable continued on a further page keeps its days and periods above and beside it.
  GridOutput.RepeatHeader = true;
  // Both callbacks capture this, so the module must stay at its address for as long as the grid
  // can call them.
  GridOutput.OnDrawBeforeGrid = [this](TlumenGrid&, TlumenRect& r) { drawBeforeGrid(r); };
  GridOutput.OnDrawCell = [this](TlumenGrid&, TlumenCell& c, TlumenRect r) { drawCell(c, r); };
}

TSchueler* TSchuelerPlanDruckenModul::student() const {
  // The cast yields null when HostObject is empty or holds another type. It matches TSchueler*
  // exactly, so a pointer to const stored there would not be found.
  const auto* s = std::any_cast<TSchueler*>(&GridOutput.HostObject);
  return s ? *s : nullptr;
}

void TSchuelerPlanDruckenModul::addTermin(TTermin& t, TColor colour) {
  // A lesson already in the grid is skipped, so one reached through several courses of a block
  // appears once and keeps the colour it was first given. The test has to stand before the loop
  // below, which adds several cells with the same Data.
  if (GridOutput.Cells.ContainsData(&t) || !t.IsForWoche(0) || !t.IsPlaced()) return;
  // Tag counts from 1, the format's days from 0.
  const int day = t.Tag - 1;
  if (day < format_.TagVon || day > format_.TagBis) return;
  const int col = day - format_.TagVon;
  // Rows count units from the first unit of PosVon.
  const int firstRow = t.GetStartSlot() - ((format_.PosVon - 1) * units_ + 1);
  // A duration of 0 still gets one cell, otherwise the lesson would vanish from the plan.
  const int d = std::max(1, t.GetDauer());
  // Horizontal orientation gives the lesson one cell of length d; the other gives it d cells of
  // length 1 in consecutive rows. The orientation must therefore be set before the grid is filled.
  if (GridOutput.CellOrientation == goHorizontal) {
    TlumenCell& c = GridOutput.Cells.Add();
    c.Data = &t;
    c.Col = col;
    c.Row = firstRow;
    c.Length = d;
    c.Color = colour;
    return;
  }
  for (int i = 0; i < d; ++i) {
    TlumenCell& c = GridOutput.Cells.Add();
    c.Data = &t;
    c.Col = col;
    c.Row = firstRow + i;
    c.Length = 1;
    c.Color = colour;
  }
}

// The student must belong to a class, since the class supplies the plan, the lessons and the
// locks. The grid is reused from student to student, so cells and header bands are cleared first.
void TSchuelerPlanDruckenModul::BuildGrid(TSchueler& s) {
  TKlasse& klasse = *s.GetKlasse();
  const TEigenschaft& e = klasse.GetPlan().Eigenschaft();
  // Set before any lesson is added, because addTermin computes its rows from it. The lower bound
  // of 1 keeps the grid from having no rows.
  units_ = std::max(1, int(e.EinheitenProStd));
  const TTerminLayout& termine = format_.PlanLayout.Termine;
  GridOutput.Cells.Clear();
  GridOutput.HorzHeaderBands.Clear();
  GridOutput.VertHeaderBands.Clear();
  GridOutput.CellWidth = termine.Breite;
  GridOutput.CellHeight = termine.Hoehe;
  // Both ends count: days 0 to 4 give 5 columns, and periods 1 to 8 with 2 units each give 16
  // rows.
  GridOutput.ColCount = format_.TagBis - format_.TagVon + 1;
  GridOutput.RowCount = (format_.PosBis - format_.PosVon + 1) * units_;
  const bool ganzeBloecke = InSet(format_.Optionen, pdoGanzeBlockungenDrucken);
  for (int i = 0; i < klasse.VeranstaltungCount(); ++i) {
    auto* v = dynamic_cast<TVeranstaltung*>(klasse.Elemente.GetNode(i));
    // Only courses with a subject that the student has chosen and that have at least one lesson go
    // further.
    if (!v || !v->GetFach() || !s.Kurswahlen.HasVeranstaltung(v) || v->GetTerminCount() == 0)
      continue;
    for (int k = 0; k < v->GetTerminCount(); ++k) {
      TTermin& t = *v->GetTermin(k);
      // Periods are filtered here, as addTermin itself tests only the day.
      if (t.Position < format_.PosVon || t.Position > format_.PosBis) continue;
      const TColor colour = termine.HintergrundAusPlan ? GetTerminFarbe(t, termine.Hintergrund)
                                                       : termine.Hintergrund;
      TBlock* block = v->GetBlock();
      // Without the option, or for a course outside a block, just the student's own lesson is
      // entered.
      if (!ganzeBloecke || !block) {
        addTermin(t, colour);
        continue;
      }
      // With the option, the block's other courses held at the same day and period are entered
      // too, even if the student has not chosen them.
      for (int b = 0; b < block->VeranstaltungCount(); ++b) {
        TVeranstaltung* member = block->GetVeranstaltung(b);
        if (!member) continue;
        if (TTermin* same = member->FindTermin(t.GetTagPosition(), 0, true, nullptr))
          addTermin(*same, colour);
      }
    }
  }
  // Locks of the student's class are not among its course events; they print only when asked.
  if (InSet(format_.Optionen, pdoSperrungenDrucken)) {
    // The class's elements start with its course events, so the search for locks begins right
    // behind them.
    for (int i = klasse.VeranstaltungCount(); i < klasse.ElementCount(); ++i) {
      auto* lock = dynamic_cast<TElement*>(klasse.Elemente.GetNode(i));
      if (!lock || lock->IsVeranstaltung()) continue;
      for (int k = 0; k < lock->GetTerminCount(); ++k) {
        TTermin& t = *lock->GetTermin(k);
        if (t.Position >= format_.PosVon && t.Position <= format_.PosBis)
          addTermin(t, format_.Sperrungenfarbe);
      }
    }
  }
  // Must follow the filling, since the row count now comes from the cells. The argument is the
  // number of rows through PosMin: PosVon 1, PosMin 6 and 2 units give 12.
  GridOutput.SetRowCountFromCells((format_.PosMin - format_.PosVon + 1) * units_);
  GridOutput.EdgeColor = format_.PlanLayout.Tage.Hintergrund;
  GridOutput.CellDefaultColor = termine.LeerTerminfarbe;

  const TTageLayout& tage = format_.PlanLayout.Tage;
  TlumenGridHeaders& days = GridOutput.HorzHeaderBands.Add().Headers;
  for (int d = format_.TagVon; d <= format_.TagBis; ++d) {
    TlumenGridHeader& h = days.Add();
    // The loop runs over days counted from 0, while the name lookup counts from 1.
    h.Caption = namen::GetTagNameLangKurz(e, tage.TageLangnamen, d + 1);
    h.Font = LumenFont(tage.Schriftart);
    h.Color = tage.Hintergrund;
    h.HorzAlign = tage.Ausrichtung;
  }
  const TElementLayout& pos = format_.PlanLayout.Positionen;
  TlumenGridHeaders& rows = GridOutput.VertHeaderBands.Add().Headers;
  for (int p = format_.PosVon; p <= format_.PosBis; ++p) {
    TlumenGridHeader& h = rows.Add();
    // A period's header spans all its units, which keeps it beside the rows addTermin computed for
    // that period.
    h.Length = units_;
    h.VertAlign = vaTop;
    h.Caption = format_.GetPositionsBezeichnung(p, e);
    // The start time follows a blank and the end time a hyphen, so both options together read as
    // one span behind the period's label.
    if (InSet(format_.Optionen, pdoZeitangabenDrucken))
      h.Caption += FormatTemplate(" %s", zeitlib::PositionStartToStr(e, p, 0));
    if (InSet(format_.Optionen, pdoZeitBeginnEndeDrucken))
      h.Caption += FormatTemplate("-%s", zeitlib::PositionEndeToStr(e, p, 0, units_));
    h.Font = LumenFont(pos.Schriftart);
    h.Color = pos.Hintergrund;
    h.HorzAlign = pos.Ausrichtung;
  }
}

void TSchuelerPlanDruckenModul::drawBeforeGrid(TlumenRect& r) {
  const TInfozeile& kopf = format_.Kopfzeile;
  const TInfozeile& fuss = format_.Fusszeile;
  if (!kopf.Text.empty()) Output.DrawParagraph(kopf.Text, InfozeileLayout(kopf, false), 10, r);
  if (!fuss.Text.empty()) Output.DrawParagraph(fuss.Text, InfozeileLayout(fuss, true), 10, r);
  // Without a student, the header and footer lines are all that is drawn.
  TSchueler* s = student();
  if (!s) return;
  TKlasse& klasse = *s->GetKlasse();
  Output.DrawParagraph(GridOutput.PageHeading(s->GetName() + "  (" + klasse.GetName() + ")"),
                       FontToParagraphLayout(LumenFont(format_.PlanLayout.Ueberschrift.Schriftart),
                                             haLeft, false),
                       10, r);
  // The remarks and the class's details stand once, above the timetable's first page.
  if (!GridOutput.IsFirstPage) return;
  const TInfozeile& bem = format_.Bemerkung;
  if (!bem.Text.empty()) Output.DrawParagraph(bem.Text, InfozeileLayout(bem, false), 10, r);
  // The typed remark borrows the layout of the format's Bemerkung, even when that text itself is
  // empty.
  if (!remark_.empty()) Output.DrawParagraph(remark_, InfozeileLayout(bem, false), 10, r);
  if (!InSet(format_.Optionen, pdoZusatzinfosDrucken)) return;
  const TElementLayout& legende = format_.PlanLayout.Legende;
  const TlumenParagraphLayout layout =
      FontToParagraphLayout(LumenFont(legende.Schriftart), legende.Ausrichtung, false);
  std::string lehrer;
  // Either class teacher may be missing. Two are joined as "A / B", one stands alone, and with
  // none the line is left out.
  for (TLehrer* t : {klasse.GetLehrer1(), klasse.GetLehrer2()})
    if (t) lehrer += (lehrer.empty() ? "" : " / ") + t->GetName();
  if (!lehrer.empty())
    Output.DrawParagraph(FormatTemplate("Klassenleiter(in): %s", lehrer), layout, 10, r);
  if (TLehrer* tutor = s->GetTutor())
    Output.DrawParagraph(FormatTemplate("Tutor: %s", tutor->GetName()), layout, 10, r);
  if (TRaum* raum = klasse.GetRaum())
    Output.DrawParagraph(FormatTemplate("Klassenraum: %s", raum->GetName()), layout, 10, r);
}

void TSchuelerPlanDruckenModul::drawCell(const TlumenCell& cell, const TlumenRect& r) {
  const auto* t = std::any_cast<TTermin*>(&cell.Data);
  // A cell without a lesson is left as the grid draws it.
  if (!t || !*t) return;
  const TTerminLayout& termine = format_.PlanLayout.Termine;
  for (int a = 0; a < TerminAngabeCount; ++a) {
    const TTerminInfoLayout& info = termine.Info(TTerminAngabe(a));
    if (!info.Sichtbar) continue;
    // Field positions are relative to the cell: with the cell's left edge at 300, XPos 10 and
    // Breite 50, the box runs from 310 to 360.
    const TlumenRect box{r.Left + info.XPos, r.Top + info.YPos, r.Left + info.XPos + info.Breite,
                         r.Top + info.YPos + info.Hoehe};
    Output.DrawText(box, GetTerminAngabe(**t, TTerminAngabe(a)),
                    FontToTextLayout(LumenFont(info.Schriftart), info.Ausrichtung, vaCenter, false));
  }
}

// The pointers must not be null, and each student needs a class. An empty list still opens and
// closes the document.
void TSchuelerPlanDruckenModul::BuildDocument(const std::vector<TSchueler*>& students,
                                              const std::string& remark) {
  // Kept in a field because drawBeforeGrid reads it later, while the grid prints.
  remark_ = remark;
  const TSeitenraender& m = format_.Seitenraender;
  GridOutput.BorderLeft = m.LinkerRand;
  GridOutput.BorderTop = m.ObererRand;
  GridOutput.BorderRight = m.RechterRand;
  GridOutput.BorderBottom = m.UntererRand;
  GridOutput.CellOrientation = format_.Blockausrichtung == baVertikal ? goVertical : goHorizontal;
  // Any other page orientation value leaves the output's orientation as it is.
  if (format_.Seitenausrichtung == saHochformat) Output.Orientation = ortPortrait;
  if (format_.Seitenausrichtung == saQuerformat) Output.Orientation = ortLandscape;
  Output.BeginDoc();
  bool first = true;
  for (TSchueler* s : students) {
    // Only between students: three students cause two page breaks here, so the document gets no
    // empty page at the start or end.
    if (!first) Output.NewPage();
    first = false;
    BuildGrid(*s);
    // The page heading takes name and class from here, so it has to change together with the cells
    // and before Print.
    GridOutput.HostObject = s;
    GridOutput.Print();
  }
  Output.EndDoc();
}

void PrintSchuelerplaene(const TPlanDruckformat& format, bool preview,
                         const std::vector<TSchueler*>& students, const std::string& remark,
                         const std::string& planFileName, const TPrintDialogFn& printDialog) {
  TSchuelerPlanDruckenModul job(format, planFileName);
  // The document is built completely before the choice between preview and printer, so both use
  // the same pages.
  job.BuildDocument(students, remark);
  // A preview does not ask the print dialog. Otherwise the job goes out only if a dialog function
  // was given and returns true; if not, the built document is dropped without a message.
  if (preview) {
    job.Output.Preview();
  } else if (printDialog && printDialog(job.Output)) {
    job.Output.Print();
  }
}

}  // namespace tessera
