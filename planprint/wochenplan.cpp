/*
 * Builds the item boxes, labels and marker lines of a schedule grid for the week plan of a class,
 * teacher, room, other master record or student, and supplies header texts and a print colour.
 * FillStundenplan clears the grid, sets up one Fill with item, week and layout, settles the week
 * kind through tabs, and then adds calendar boxes and planned lessons. If a week is selected,
 * movedIn and overlay follow and put the substitution records on top of what is there. The steps
 * share the Fill members and the grid's item list, so their order matters: later steps look up or
 * cover boxes of earlier ones. Days, positions and units count from 1 in the plan, columns and
 * rows from 0 in the grid.
 */
#include "planprint/wochenplan.h"

#include <algorithm>
#include <string>

#include "foundation/core/dates.h"
#include "model/aufsichten.h"
#include "model/covermodel/wochensuche.h"
#include "model/elementhilfen.h"
#include "model/covermodel/velisten.h"
#include "model/fehlzeiten.h"
#include "model/kalender.h"
#include "model/lokaleoptionen.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "planprint/screenlayouts.h"

namespace tessera {

// Copies the colours field by field, so a colour added to the struct needs its own line here, or
// it keeps the default from the header whatever the options say.
TStundenplanFarben TStundenplanFarben::FromOptionen(const TOptLokal& o) {
  TStundenplanFarben f;
  f.Text = static_cast<TColor>(o.StundenplanText);
  f.Gesetzt = static_cast<TColor>(o.StundenplanGesetzt);
  f.Gesperrt = static_cast<TColor>(o.StundenplanGesperrt);
  f.VInfos = static_cast<TColor>(o.StundenplanVInfos);
  f.NN = static_cast<TColor>(o.StundenplanNN);
  f.Cursor = static_cast<TColor>(o.StundenplanCursor);
  f.Hintergrund = static_cast<TColor>(o.StundenplanHintergrund);
  f.Wochenende = static_cast<TColor>(o.StundenplanWochenende);
  f.Ferien = static_cast<TColor>(o.StundenplanFerien);
  f.Feiertage = static_cast<TColor>(o.StundenplanFeiertage);
  f.Frei = static_cast<TColor>(o.StundenplanFrei);
  f.Ereignis = static_cast<TColor>(o.StundenplanEreignis);
  f.Terminmarkierung = static_cast<TColor>(o.StundenplanTerminmarkierung);
  f.Aufsichten = static_cast<TColor>(o.StundenplanAufsichten);
  return f;
}

namespace {

const char* const kNN = "N.N.";

// Zero counts as unset just like KeineFarbe, so a record whose stored colour is 0 is treated as
// having none.
bool isFarbe(TColor c) { return c != KeineFarbe && c != 0; }
TColor farbeVon(const TPlanStammdatum* r) { return r && isFarbe(r->Farbe) ? r->Farbe : KeineFarbe; }
std::string orNN(const std::string& s) { return s.empty() ? kNN : s; }

TFontInfo fontOf(const TFormatFont& f) {
  TFontInfo i;
  i.Name = f.Name;
  i.Bold = f.Style & fsBold;
  i.Italic = f.Style & fsItalic;
  i.Underline = f.Style & fsUnderline;
  i.StrikeOut = f.Style & fsStrikeOut;
  return i;
}

TTextLine& addLine(TScheduleGridItem& it, const std::string& text, TColor color,
                   const TLabelInfo* label, bool placeAlways = false) {
  TTextLine& l = it.TextLines().Add();
  l.SetText(text);
  l.SetColor(color);
  if (label && (label->Line > 0 || placeAlways)) {
    l.SetLineIndex(label->Line - 1);
    l.SetAligned(label->Alignment);
    l.SetFont(fontOf(label->Font));
  }
  return l;
}

void addSymbol(TScheduleGridItem& it, int image, TSymbolAlignment a) {
  TSymbol& s = it.Symbols().Add();
  s.SetImage(image);
  s.SetAlignment(a);
}

// Joins day and month, a star and the position. Position 3 gives the date followed by "*3", and
// with brackets the whole stands in "[" and "]".
std::string movedText(TDateTime date, int position, bool brackets) {
  std::string s = zeitlib::DateToStrTagMonat(date) + "*" + std::to_string(position);
  return brackets ? "[" + s + "]" : s;
}

void strike(TScheduleGridItem& it, TColor c) {
  it.SetStrikeOut(true);
  it.SetStrikeOutColor(c);
}

// One fill: the grid, the item and the week, and what the program passed in.
struct Fill {
  ScheduleGridCore& grid;
  Plan& plan;
  const TEigenschaft& e;
  const TWochenplanUmgebung& env;
  const TStundenplanFarben& f;
  TPlanStammdatum* item = nullptr;
  TKlasse* klasse = nullptr;
  TLehrer* lehrer = nullptr;
  TRaum* raum = nullptr;
  const TScreenPlanLayout* layout = nullptr;
  int week = 0;
  TDateTime start = 0;
  int weekKind = 0;
  bool split = false;
  TAusgewaehlteWoche sel;  // none leaves every change out
  bool changes = false;   // a week is selected and shown
  int upp = 1;            // units per position
  int upd = 0;            // units per day

  // The members grid, plan, e, env and f are references, so the arguments must outlive the Fill.
  // setItem and setWeek have to run before anything is drawn, and layout must be set before
  // lessonItem or recordItem, which dereference it unchecked. The lower bound of 1 for upp keeps
  // positionOf and overlay from dividing by zero.
  Fill(ScheduleGridCore& g, Plan& p, const TWochenplanUmgebung& en)
      : grid(g), plan(p), e(p.Eigenschaft()), env(en), f(en.Farben) {
    upp = std::max(1, e.EinheitenProStd);
    upd = e.GetEinheitenProTag();
    sel = en.AusgewaehlteWoche;
  }

  // For another kind of item, such as a subject, the three typed pointers stay null, and the
  // methods below take their last, general branch. A null item is accepted here and leaves them
  // null too.
  void setItem(TPlanStammdatum* it) {
    item = it;
    klasse = dynamic_cast<TKlasse*>(it);
    lehrer = dynamic_cast<TLehrer*>(it);
    raum = dynamic_cast<TRaum*>(it);
  }
  // Reads sel, which the constructor has filled. Week 0 stands for all weeks, so it has no changes
  // even while a week is selected.
  void setWeek(int w) {
    week = w;
    start = zeitlib::GetPlanWocheStart(e, w);
    changes = HasAusgewaehlteWoche(sel) && w > 0;
  }
  // Day 1 is the start date of the week itself.
  TDateTime dateOfDay(int day) const { return start + day - 1; }
  // The calendar counts positions, the grid units.
  int positionOf(int unit) const { return (unit - 1) / upp + 1; }
  // With two units per position, units 1 and 2 ask the calendar about position 1, units 3 and 4
  // about position 2.
  bool isEinheitFrei(int unit, TDateTime d) const {
    const int p = positionOf(unit);
    return plan.Kalender().IsFrei(p, p, d);
  }
  int dayOfDate(TDateTime d) const {
    return zeitlib::WochentagToTagIndex(e, zeitlib::GetWochentagNr(d)) + 1;
  }

  void placeAbs(TScheduleGridItem& it, int col, int absRow, int height) {
    it.SetCol(col);
    it.SetAbsRow(absRow);
    it.SetHeight(height);
  }

  TColor absenceColour(int day, int row);
  void colouring(TScheduleGridItem& it, TTermin* t, TColor absence);
  void calendarBoxes();
  void lessons(TPlanStammdatum& of, bool integrated);
  void placePart(TTermin& a, int s, int h, bool integrated);
  void movedIn();
  void lessonItem(TTermin& a, int day, int row, int h, bool integrated, bool inFront = false);
  void teacherLine(TScheduleGridItem& it, TTermin& a, const TTerminAenderung& info, int day,
                   int row);
  void roomLine(TScheduleGridItem& it, TTermin& a, const TTerminAenderung& info, int day,
                int row);
  void classLines(TScheduleGridItem& it, TElement* el, int day, int row, bool bold);
  void extraLines(TScheduleGridItem& it, TElement& el);
  void overlay();
  void recordItem(TLehrerVE& r, int day, int j);
  void supervisionLabels();
  void tabs(TWochenTabs& t);
};

// A teacher's colour comes from the reason of the absence, so an absence whose reason carries no
// colour entry yields KeineFarbe. Classes and rooms have one fixed colour each from the options.
// The row is a unit counted from 1.
TColor Fill::absenceColour(int day, int row) {
  if (week <= 0) return KeineFarbe;
  if (lehrer) {
    TLehrerVE* rec;
    TFehlzeit* abs;
    if (IsLehrerAbwesend(sel, lehrer, week, day, rec, abs, row) && abs)
      if (auto* g = dynamic_cast<TFarbSchluesselEintrag*>(abs->GetGrund())) return g->Farbe;
    return KeineFarbe;
  }
  if (klasse && FindKlasseAbwesendInWoche(sel, klasse, week, day, row))
    return plan.VOptionen().KlassenFarbe;
  if (raum && FindRaumAbwesendInWoche(sel, raum, week, day, row))
    return plan.VOptionen().RaumFarbe;
  return KeineFarbe;
}

// An absence wins over the lesson colours: it sets a stripe and leaves the fill alone. t may be
// null, as for records without a lesson, and then nothing but the absence can show.
void Fill::colouring(TScheduleGridItem& it, TTermin* t, TColor absence) {
  if (absence != KeineFarbe) {
    it.SetStripeColor(absence);
    it.SetStripeThickness(6);
    return;
  }
  if (!t || !t->GetElement() || !t->GetElement()->IsVeranstaltung()) return;
  TColor c = KeineFarbe;
  TElement* el = t->GetElement();
  // Picks the source of the colour: the general lesson colour, subject, first class, teacher or
  // room. A missing record or an unset colour leaves c at KeineFarbe.
  switch (e.Terminfarbe) {
    case 0: c = f.Gesetzt; break;
    case 1: c = farbeVon(t->GetFach()); break;
    case 2: c = farbeVon(el->GetKlassenCount() > 0 ? el->GetKlasse(0) : nullptr); break;
    case 3: c = farbeVon(t->GetLehrer()); break;
    case 4: c = farbeVon(t->GetRaum()); break;
    default: break;
  }
  TFach* fach = t->GetFach();
  // A subject flagged Hintergrund fills the box with its own colour and shuts out the general
  // setting. If it has no colour, the box stays as it was.
  if (fach && fach->Hintergrund) {
    if (isFarbe(farbeVon(fach))) it.SetColor(fach->Farbe);
  } else if (e.Farbanzeige == 0 || e.Farbanzeige == 1) {
    if (c != KeineFarbe) it.SetStripeColor(c);
    // The general lesson colour of case 0 gets thickness 0, so a stripe shows just where the
    // colour tells lessons apart.
    it.SetStripeThickness(e.Terminfarbe > 0 ? 3 : 0);
    it.SetStripeGradientFill(e.Farbanzeige == 1);
  } else if (c != KeineFarbe) {
    it.SetColor(c);
  }
}

// Takes the week from grid.DataIndex, not from the member week, and draws nothing if that week has
// no start date.
void Fill::calendarBoxes() {
  grid.SetBkgrdColor(f.Hintergrund);
  const TDateTime d = zeitlib::GetPlanWocheStart(e, grid.DataIndex);
  if (d == 0) return;
  for (int c = 1; c <= grid.ColCount(); ++c) {
    for (int p = 1; p <= e.StdProTag; ++p) {
      TDateInfo info;
      if (!plan.Kalender().GetDateInfo(p, p, d + c - 1, true, info)) continue;
      // A free weekday answers for every position; its one box starts at the first.
      if (info.VonPosition == -1 && p > 1) continue;
      TScheduleGridItem& it = grid.Items().Add();
      it.Kind = KindKalender;
      it.SetOverlappedGroup(-2);
      it.SetCol(c - 1);
      it.SetRow(0);
      // Full-day height is the starting value; the position limits below replace it where the
      // calendar entry names them.
      it.SetHeight(upd);
      it.SetColor(f.Gesetzt);
      // The calendar counts positions; the grid's rows are units.
      const int from = info.VonPosition == -1 ? 1 : info.VonPosition;
      // With two units per position, an entry for positions 3 to 4 starts at row (3 - 1) * 2 = 4
      // and is (4 - 3 + 1) * 2 = 4 rows high, which covers units 5 to 8.
      if (info.VonPosition != -1) it.SetAbsRow((from - 1) * upp);
      if (info.BisPosition != -1) it.SetHeight((info.BisPosition - from + 1) * upp);
      const std::string name =
          info.Name.empty() ? namen::NameAt(namen::TagesartNamen, info.Art) : info.Name;
      addLine(it, name, clBlack, nullptr);
      // Indexed by info.Art. Slot 0 is a filler that lets the kinds 1 to 5 be used directly as
      // index; other values keep the colour set above.
      const TColor kinds[] = {it.Color(), f.Wochenende, f.Ferien, f.Feiertage, f.Frei, f.Ereignis};
      if (info.Art >= 1 && info.Art <= 5) it.SetColor(kinds[info.Art]);
    }
  }
}

// Called for the item itself and, in a class plan, again for its integration class with integrated
// set, which adds a symbol to those boxes. weekKind must be settled by tabs beforehand, because it
// filters the lessons here.
void Fill::lessons(TPlanStammdatum& of, bool integrated) {
  grid.SetFocusColor(f.Cursor);
  for (int i = 0; i < of.Elemente.Count(); ++i) {
    auto* el = of.Elemente.GetNodeAs<TElement>(i);
    if (!el) continue;
    for (int k = 0; k < el->GetTerminCount(); ++k) {
      TTermin& a = *el->GetTermin(k);
      if (!IsTerminVonStammdatum(item, &a, weekKind)) continue;
      const int s = a.GetStartSlot();
      const int n = std::max(1, a.GetDauer());
      // A lesson stays one tall box unless its units may differ: when splitting is requested, when
      // a change record falls within its duration, or when the calendar frees one of its units. A
      // lesson of duration 2 from unit 3 then becomes two boxes, at units 3 and 4, and placePart
      // can drop or mark one without the other.
      bool parts = false;
      if (week > 0) {
        const TDateTime d = dateOfDay(a.Tag);
        parts = split || (changes && plan.LehrerVEListe().FindAenderungInDauer(s, &a, d));
        for (int u = 0; !parts && u < n; ++u) parts = isEinheitFrei(s + u, d);
      }
      if (parts) {
        for (int u = 0; u < n; ++u) placePart(a, s + u, 1, integrated);
      } else {
        placePart(a, s, n, integrated);
      }
    }
  }
}

// The checks look at the first unit s alone. That is enough for a taller part because lessons
// passes one on only if no change and no free unit lies inside it.
void Fill::placePart(TTermin& a, int s, int h, bool integrated) {
  if (week > 0) {
    const TDateTime d = dateOfDay(a.Tag);
    if (!IsTerminAmDatum(&a, positionOf(s), d)) return;
    if (changes) {
      TLehrerVEListe& ve = plan.LehrerVEListe();
      // Looks for a record that occupies the teacher or room in this unit. If it is an exchange,
      // the planned lesson is left out, since overlay draws the record's own box there. Class
      // plans have no such lookup and keep the planned lesson beneath.
      TLehrerVE* r = lehrer  ? ve.FindLehrerBelegung(lehrer, s, true, d, MovedIn::Skip)
                     : raum ? ve.FindRaumBelegung(raum, s, true, d, MovedIn::Skip)
                            : nullptr;
      if (r && r->Merkmal == vemerkmal::Getauscht) return;
    }
  }
  lessonItem(a, a.Tag, s, h, integrated);
}

// The lessons moved or swapped into the week, wherever they came from: each where it now takes
// place, in the plans of the teacher and room it has there and of its classes, and in front of
// whatever was moved away from that slot.
void Fill::movedIn() {
  TLehrerVEListe& ve = plan.LehrerVEListe();
  TKlasse* integr = klasse ? klasse->GetIntegrKlasse() : nullptr;
  // A class may name itself as its integration class; clearing the pointer keeps its own lessons
  // from being treated as integrated.
  if (integr == klasse) integr = nullptr;
  const int days = e.GetTageProWoche();
  for (int i = 1; i <= days; ++i) {
    const TDateTime d = dateOfDay(i);
    for (int32_t index : ve.IndizesAmDatum(d)) {
      TLehrerVE* r = ve.Items(index);
      // A record can be listed under a date that is not its target, so those whose Datum2 is
      // another day are passed over.
      if (!r->VerlegtTermin() || r->Datum2 != d) continue;
      TTermin& a = *r->GetTermin();
      TElement* el = a.GetElement();
      if (!el || !el->IsVeranstaltung() ||
          !IsUnterrichtszeit(plan, positionOf(r->Position2), week, r->Datum2))
        continue;
      // The week-kind tabs of a class filter what it shows.
      if (klasse && !IsTerminVonStammdatum(klasse, &a, weekKind)) continue;
      bool integrated = false;
      bool show = false;
      if (lehrer || raum) {
        show = r->BelegtAmZiel(item);
      } else if (klasse) {
        // A lesson of the class itself takes precedence: it counts as integrated only if the class
        // is not among its classes but the integration class is.
        show = el->IndexOfKlasse(klasse) >= 0;
        integrated = !show && integr && el->IndexOfKlasse(integr) >= 0;
        show = show || integrated;
      } else {
        show = item->Elemente.IndexOf(el) >= 0;
      }
      // Position2 is a unit, so the moved lesson is drawn as a single unit, however long the
      // planned lesson is.
      if (show) lessonItem(a, i, r->Position2, 1, integrated, true);
    }
  }
}

// Shows the new teacher in bold if the change info names one, otherwise the planned teacher,
// struck out when absent. An empty abbreviation of either turns into "N.N." in its own colour.
void Fill::teacherLine(TScheduleGridItem& it, TTermin& a, const TTerminAenderung& info, int day,
                       int row) {
  std::string text;
  TColor color = f.Text;
  bool bold = false, struck = false;
  if (HasAusgewaehlteWoche(sel) && info.NeuerLehrer) {
    text = info.NeuerLehrer->Kuerzel;
    bold = true;
    color = f.VInfos;
  } else {
    text = a.GetLehrerKuerzel();
    TLehrerVE* rec;
    TFehlzeit* abs;
    if (IsLehrerImTerminAbwesend(sel, a.GetLehrer(), &a, week, rec, abs, row, day)) {
      color = f.VInfos;
      struck = true;
    }
  }
  if (text.empty()) {
    text = kNN;
    color = f.NN;
  }
  TTextLine& l = addLine(it, text, color, &layout->LehrerKuerzel);
  l.SetBold(bold);
  l.SetStrikeOut(struck);
  // The symbol belongs to the planned teacher, even when the line shows a substitute.
  if (e.Lehrersymbole && a.GetLehrer() && env.LehrerSymbol)
    it.SetIcon(env.LehrerSymbol(*a.GetLehrer()));
}

// Works like teacherLine, with the room's absence deciding about the strike-out.
void Fill::roomLine(TScheduleGridItem& it, TTermin& a, const TTerminAenderung& info, int day,
                    int row) {
  std::string text;
  TColor color = f.Text;
  bool bold = false, struck = false;
  if (HasAusgewaehlteWoche(sel) && info.NeuerRaum) {
    text = info.NeuerRaum->Kuerzel;
    bold = true;
    color = f.VInfos;
  } else {
    text = a.GetRaumKuerzel();
    if (FindRaumAbwesendInWoche(sel, a.GetRaum(), week, day, row)) {
      color = f.VInfos;
      struck = true;
    }
  }
  if (text.empty()) {
    text = kNN;
    color = f.NN;
  }
  TTextLine& l = addLine(it, text, color, &layout->RaumKuerzel);
  l.SetBold(bold);
  l.SetStrikeOut(struck);
}

// bold marks the classes of a changed lesson: they are written in the change colour and not
// checked for absence. A null element or one without classes yields a single "N.N." line, so the
// plan shows that the class is open.
void Fill::classLines(TScheduleGridItem& it, TElement* el, int day, int row, bool bold) {
  const int n = el ? el->GetKlassenCount() : 0;
  if (n == 0) {
    TTextLine& l = addLine(it, kNN, bold ? f.VInfos : f.Text, &layout->KlassenKuerzel);
    l.SetBold(bold);
    return;
  }
  for (int i = 0; i < n; ++i) {
    TKlasse* k = el->GetKlasse(i);
    const bool absent = !bold && FindKlasseAbwesendInWoche(sel, k, week, day, row);
    TTextLine& l = addLine(it, orNN(GetKuerzelText(k)), bold || absent ? f.VInfos : f.Text,
                           &layout->KlassenKuerzel);
    l.SetBold(bold);
    l.SetStrikeOut(absent);
  }
}

void Fill::extraLines(TScheduleGridItem& it, TElement& el) {
  auto* v = dynamic_cast<TVeranstaltung*>(&el);
  // Optional texts appear only if the layout gives them a line and they are not empty.
  auto extra = [&](const TLabelInfo& label, const std::string& text) {
    if (label.Line > 0 && !text.empty()) addLine(it, text, f.Text, &label);
  };
  if (v) extra(layout->VeranstaltungsNr, v->NummerText);
  extra(layout->Bemerkung, el.Bemerkung);
  const std::string weeks = el.GetWochenText();
  if (!weeks.empty()) extra(layout->Wochen, "[" + weeks + "]");
  // A limited validity is shown even if the layout gives the Wochen label no line, hence
  // placeAlways. It shares that label with the week text above and with the target of a moved
  // lesson.
  if (v && (v->GueltigVon != LeeresDatum || v->GueltigBis != LeeresDatum)) {
    // Where the cell is too narrow, the years shorten and then go.
    addLine(it, "[" + v->GetGueltigkeitText() + "]", f.Text, &layout->Wochen, true)
        .SetShortTexts({"[" + v->GetGueltigkeitText(dates::ShortYearDateText) + "]",
                        "[" + v->GetGueltigkeitText(dates::DayMonthText) + "]"});
  }
  if (el.HasBlock()) extra(layout->Blocknummer, "#" + el.GetBlockName());
  extra(layout->Periode, el.GetPeriodeKuerzel());
}

// Draws one lesson, or one part of it, at a day and unit that may differ from the planned ones,
// which is why absence, date and change info are looked up by day and row and not by the lesson's
// own time. The item kind decides which lines appear and when the box is struck out; the symbols
// at the end are common to all kinds. Lines are added in reading order, with the name of the
// plan's own teacher or room left out.
void Fill::lessonItem(TTermin& a, int day, int row, int h, bool integrated, bool inFront) {
  TScheduleGridItem& it = inFront ? grid.Items().InsertFirst() : grid.Items().Add();
  it.Data = &a;
  placeAbs(it, day - 1, row - 1, h);
  const TColor absence = absenceColour(day, row);
  TElement* el = a.GetElement();
  // Entries that are not courses are locks: they get a symbol and the lock colour but no text, and
  // colouring can add no more than an absence stripe to them.
  if (!el || !el->IsVeranstaltung()) {
    it.SetOverlappedGroup(0);
    it.SetColor(f.Gesperrt);
    addSymbol(it, a.IsSperrVariante() ? plansymbol::SperrVariante : plansymbol::Sperrung, saTop);
    if (a.WochenNr > 0) addSymbol(it, plansymbol::Woche, saTop);
    colouring(it, &a, absence);
    return;
  }
  it.SetColor(f.Gesetzt);
  if (!el->HasBlock()) it.SetOverlappedGroup(1);
  const TDateTime d = dateOfDay(day);
  // Without shown changes the info keeps its initial state, and the tests below that read it
  // without checking changes rely on that.
  TTerminAenderung info;
  if (changes) info = GetTerminAenderungInfo(plan, item, row, &a, d);

  auto subject = [&] {
    TTextLine& l = addLine(it, orNN(a.GetKursKuerzel()), f.Text, &layout->FachKuerzel);
    if (!info.FachText.empty()) {
      l.SetText(info.FachText);
      l.SetBold(true);
      l.SetColor(f.VInfos);
    }
  };
  // Names the other day and position of a moved lesson. Markierung 1, the place it has left, is
  // put in brackets; Markierung 4 can also name the lesson it is paired with, which the general
  // plan leaves out.
  auto moved = [&](bool withOther) {
    if (info.AndererTag == 0) return;
    std::string s = movedText(info.AndererTag, info.AnderePosition, info.Markierung == 1);
    if (withOther && info.Markierung == 4 && info.AndererTermin)
      s += " " + info.AndererTermin->GetVeranstaltungText();
    addLine(it, s, f.VInfos, &layout->Wochen);
  };
  auto infoLine = [&] {
    if (info.Record && !info.Record->Info.empty()) addLine(it, info.Record->Info, f.VInfos, nullptr);
  };
  TLehrerVEListe& ve = plan.LehrerVEListe();

  if (klasse) {
    subject();
    teacherLine(it, a, info, day, row);
    roomLine(it, a, info, day, row);
    moved(true);
    extraLines(it, *el);
    colouring(it, &a, absence);
    if (FindKlasseAbwesendInWoche(sel, klasse, week, day, row)) strike(it, f.VInfos);
    infoLine();
  } else if (lehrer) {
    subject();
    classLines(it, el, day, row, false);
    roomLine(it, a, info, day, row);
    // The plan's own teacher needs no line, but another one taking over does.
    if (info.NeuerLehrer) teacherLine(it, a, info, day, row);
    moved(true);
    extraLines(it, *el);
    // Replaces the picture teacherLine may just have set, so that a teacher's plan shows its own
    // teacher throughout.
    if (e.Lehrersymbole && env.LehrerSymbol) it.SetIcon(env.LehrerSymbol(*lehrer));
    colouring(it, &a, absence);
    infoLine();
    TLehrerVE* rec;
    TFehlzeit* abs;
    // Where the teachers of two lessons were exchanged, the other one gives it.
    if (IsLehrerImTerminAbwesend(sel, lehrer, &a, week, rec, abs, row, day) ||
        info.Markierung == 1 ||
        (changes && a.GetLehrer() != info.NeuerLehrer && ve.IsTerminVerschoben(row, &a, d)) ||
        (changes && info.Art == vemerkmal::Getauscht && info.NeuerLehrer &&
         info.NeuerLehrer != lehrer))
      strike(it, f.VInfos);
  } else if (raum) {
    subject();
    classLines(it, el, day, row, false);
    teacherLine(it, a, info, day, row);
    if (info.NeuerRaum) roomLine(it, a, info, day, row);
    moved(true);
    extraLines(it, *el);
    colouring(it, &a, absence);
    infoLine();
    // A lesson exchanged into another room or cancelled leaves this one free.
    if (FindRaumAbwesendInWoche(sel, raum, week, day, row) ||
        (changes && info.NeuerRaum && info.NeuerRaum != a.GetRaum() &&
         ve.IsTerminVerschoben(row, &a, d)) ||
        (changes && info.Art == vemerkmal::Getauscht && info.NeuerRaum && info.NeuerRaum != raum) ||
        (changes && info.Art == vemerkmal::Frei))
      strike(it, f.VInfos);
  } else {
    classLines(it, el, day, row, false);
    teacherLine(it, a, info, day, row);
    roomLine(it, a, info, day, row);
    moved(false);
    extraLines(it, *el);
    colouring(it, &a, absence);
    infoLine();
  }

  if (el->HasBlock() || el->GetKlassenCount() > 1) addSymbol(it, plansymbol::Block, saTop);
  if (a.IsFixiert()) addSymbol(it, plansymbol::Fixiert, saTop);
  // Needed in the plan of all weeks only; in a single week placePart has already dropped lessons
  // that do not take place.
  if (!el->IsAlleWochen() && week == 0) addSymbol(it, plansymbol::Woche, saTop);
  if (integrated) addSymbol(it, plansymbol::Integriert, saTop);
  // Watch the names: Merkmal Frei gets the symbol Entfall, while Merkmal Entfall further down gets
  // Freigestellt.
  if (info.Art == vemerkmal::Frei) addSymbol(it, plansymbol::Entfall, saBottom);
  if (info.Art == vemerkmal::Stillarbeit) addSymbol(it, plansymbol::Stillarbeit, saBottom);
  // Markierung comes before Merkmal, so a lesson moved away or moved here shows its arrow and not
  // the symbol of the record's kind. At most one symbol of this chain is added, beside the two
  // above.
  if (info.Markierung == 1) {
    strike(it, f.VInfos);
    addSymbol(it, plansymbol::Weg, saBottom);
  } else if (info.Markierung == 2) {
    addSymbol(it, plansymbol::Hin, saBottom);
  } else if (info.Art == vemerkmal::Entfall) {
    addSymbol(it, plansymbol::Freigestellt, saBottom);
  } else if (info.Art == vemerkmal::Getauscht || info.Art == vemerkmal::Tausch) {
    addSymbol(it, plansymbol::Tausch, saBottom);
  }
}

// Draws a substitution record as a one-unit box inserted at the front of the list, ahead of the
// planned lesson in that slot. Data points to the lesson if the record has one and otherwise to
// the record itself; Kind tells the two apart, so code reading Data must check Kind first.
void Fill::recordItem(TLehrerVE& r, int day, int j) {
  TScheduleGridItem& it = grid.Items().InsertFirst();
  TTermin* l = r.GetTermin();
  if (l) {
    it.Data = l;
  } else {
    it.Data = &r;
    it.Kind = KindVEOhneTermin;
  }
  placeAbs(it, day - 1, j - 1, 1);
  it.SetOverlappedGroup(1);
  colouring(it, l, absenceColour(day, j));
  // A missing value still takes its line, as a plain "N.N." in the colour for open entries, so
  // that gaps in the record stand out.
  auto bold = [&](const std::string& text, const TLabelInfo& label) {
    const bool empty = text.empty();
    TTextLine& line = addLine(it, empty ? kNN : text, empty ? f.NN : f.VInfos, &label);
    line.SetBold(!empty);
  };
  if (l) {
    TElement* el = l->GetElement();
    // A value the record leaves open falls back to that of the lesson; the same holds for room and
    // teacher below.
    bold(r.GetVFach() ? r.GetVFach()->Kuerzel : l->GetKursKuerzel(), layout->FachKuerzel);
    classLines(it, el, day, j, true);
    if (klasse || lehrer)
      bold(GetKuerzelText(r.GetVRaum() ? r.GetVRaum() : l->GetRaum()), layout->RaumKuerzel);
    else
      bold(GetKuerzelText(r.GetVLehrer() ? r.GetVLehrer() : l->GetLehrer()),
           layout->LehrerKuerzel);
    if (!r.Info.empty()) addLine(it, r.Info, f.VInfos, nullptr);
    if (el && !el->Bemerkung.empty()) addLine(it, el->Bemerkung, f.Text, nullptr);
    if (r.Merkmal == vemerkmal::Anstatt) {
      addLine(it, movedText(r.Datum2, r.Position2, false), f.VInfos, &layout->Wochen);
      addSymbol(it, plansymbol::Hin, saBottom);
    } else if (r.Merkmal == vemerkmal::Getauscht) {
      std::string s = movedText(r.Datum2, r.Position2, true);
      if (TTermin* t2 = r.GetTermin2()) s += " " + t2->GetVeranstaltungText();
      addLine(it, s, f.VInfos, &layout->Wochen);
      addSymbol(it, plansymbol::Tausch, saBottom);
    } else {
      addSymbol(it, plansymbol::Aenderung, saBottom);
    }
    return;
  }
  bold(r.GetVFachText(), layout->FachKuerzel);
  const std::string klasseText = GetKuerzelText(r.GetKlasse());
  const std::string lehrerText = GetKuerzelText(r.GetVLehrer());
  const std::string raumText = GetKuerzelText(r.GetVRaum());
  if (klasse) {
    // A class plan leaves out a teacher or room the record does not name, whereas the other plans
    // show "N.N." for it.
    if (!lehrerText.empty()) bold(lehrerText, layout->LehrerKuerzel);
    if (!raumText.empty()) bold(raumText, layout->RaumKuerzel);
  } else if (lehrer) {
    bold(klasseText, layout->KlassenKuerzel);
    bold(raumText, layout->RaumKuerzel);
  } else {
    bold(klasseText, layout->KlassenKuerzel);
    bold(lehrerText, layout->LehrerKuerzel);
  }
  if (!r.Info.empty()) addLine(it, r.Info, f.Text, nullptr);
  addSymbol(it, plansymbol::Aenderung, saBottom);
}

// Goes through the days and units of the week and adds the records, then absence stripes in empty
// slots, then a teacher's credit hours. It needs the boxes of lessons and movedIn in place, since
// it looks up what already stands in a slot.
void Fill::overlay() {
  TLehrerVEListe& ve = plan.LehrerVEListe();
  const int days = e.GetTageProWoche();
  for (int i = 1; i <= days; ++i) {
    const TDateTime d = dateOfDay(i);
    for (int j = 1; j <= upd; ++j) {
      std::vector<TLehrerVE*> records;
      if (lehrer) {
        ve.GetLehrerBelegungen(lehrer, j, records, true, d, MovedIn::Skip);
        // A teacher without a record of their own may have been released in this unit; then the
        // partner of that release is shown, if there is one.
        if (records.empty())
          if (TLehrerVE* rel = ve.FindFreistellung(j, lehrer, d))
            if (TLehrerVE* p = rel->GetPartner()) records.push_back(p);
      } else if (klasse) {
        if (TLehrerVE* r = ve.FindKlasseVE(klasse, j, true, d, MovedIn::Skip))
          records.push_back(r);
      } else if (raum) {
        if (TLehrerVE* r = ve.FindRaumBelegung(raum, j, true, d, MovedIn::Skip))
          records.push_back(r);
      }
      // The lessons moved here are drawn by movedIn.
      for (TLehrerVE* r : records) recordItem(*r, i, j);

      // Splits the unit for the lookup: with two units per position, unit 4 is row 1, sub-row 1.
      // The search comes after recordItem, so a box just added counts as filling the slot.
      const int row = (j - 1) / upp, subRow = (j - 1) % upp;
      TScheduleGridItem* at = grid.Items().FindItem(i - 1, 0, row, subRow, 0);
      // An existing box got its absence stripe when it was drawn. For an empty slot a box in the
      // background colour is added just to carry the stripe.
      if (!at) {
        TColor c = KeineFarbe;
        if (lehrer) {
          c = absenceColour(i, j);
        } else if (klasse && FindKlasseAbwesendInWoche(sel, klasse, week, i, j)) {
          c = plan.VOptionen().KlassenFarbe;
        } else if (raum && FindRaumAbwesendInWoche(sel, raum, week, i, j)) {
          c = plan.VOptionen().RaumFarbe;
        }
        if (c != KeineFarbe) {
          TScheduleGridItem& box = grid.Items().Add();
          placeAbs(box, i - 1, j - 1, 1);
          box.SetOverlappedGroup(0);
          box.SetColor(grid.BkgrdColor());
          box.SetStripeColor(c);
          box.SetStripeThickness(6);
          at = &box;
        }
      }
      if (lehrer) {
        if (TAnrechenStd* a = plan.AnrechenStunden().FindAnrechenStd(lehrer, j, d)) {
          // Searched again because the absence box may have been added a moment ago; the hours
          // then go into it and not into a second box.
          TScheduleGridItem* target = grid.Items().FindItem(i - 1, 0, row, subRow, 0);
          if (!target) {
            target = &grid.Items().Add();
            placeAbs(*target, i - 1, j - 1, 1);
            target->SetOverlappedGroup(0);
            target->SetColor(grid.BkgrdColor());
          }
          const std::string n = std::to_string(a->Stunden);
          // Negative numbers bring their own sign: 2 becomes "+2", 0 becomes "+0" and -1 stays
          // "-1".
          addLine(*target, a->Stunden >= 0 ? "+" + n : n, f.Terminmarkierung, nullptr);
        }
      }
    }
  }
}

// Requires a teacher plan, which FillStundenplan ensures through showLabel. A supervision taken
// over for someone else comes first and is marked with "+"; without one, or if its area is
// unknown, the teacher's own supervision is shown. Units with neither get no label.
void Fill::supervisionLabels() {
  const int days = e.GetTageProWoche();
  for (int b = 1; b <= days; ++b) {
    const TDateTime d = dateOfDay(b);
    for (int p = 1; p <= upd; ++p) {
      std::string text;
      TLehrerVE* cover =
          changes ? plan.LehrerVEListe().FindAufsichtVertreter(lehrer, p, d) : nullptr;
      TBereich* area = cover && cover->GetTermin() ? cover->GetTermin()->GetBereich() : nullptr;
      if (area) {
        text = "+" + area->Kuerzel;
      } else if (TTermin* t = FindAufsichtTermin(lehrer, b, week, p)) {
        if (!t->GetBereich()) continue;
        text = t->GetBereich()->Kuerzel;
      } else {
        continue;
      }
      TGridLabel& label = grid.Labels().Add();
      label.Text = text;
      label.Color = f.Aufsichten;
      label.Col = b - 1;
      label.Row = p - 1;
    }
  }
}

// Rebuilds the captions and settles weekKind, which lessons and movedIn use as a filter, so it
// must run before them. Plans other than class plans have no tabs and use kind 0.
void Fill::tabs(TWochenTabs& t) {
  t.Captions.clear();
  t.Index = -1;
  if (!klasse) {
    weekKind = 0;
    return;
  }
  // A negative weekKind asks for the first tab. Otherwise the tab whose kind equals weekKind is
  // selected.
  auto add = [&](int kind) {
    t.Captions.push_back(zeitlib::GetWochenTypBuchstabe(kind));
    if (weekKind < 0) t.Index = 0;
    if (kind == weekKind) t.Index = static_cast<int>(t.Captions.size()) - 1;
  };
  for (int k = 1; k <= 4; ++k) {
    bool has = false;
    for (int i = 0; i < klasse->Elemente.Count() && !has; ++i)
      if (auto* el = klasse->Elemente.GetNodeAs<TElement>(i)) has = el->HasWochenTyp(k);
    if (!has) continue;
    // The tab of kind 0 is added along with the first kind found, so a class without week kinds
    // has no tabs at all. With kinds 1 and 2 in use, the tabs stand for 0, 1 and 2, and weekKind 2
    // selects index 2.
    if (t.Captions.empty()) add(0);
    add(k);
  }
  if (t.Captions.empty() || t.Index < 0) {
    weekKind = 0;
    t.Index = static_cast<int>(t.Captions.size()) - 1;
  } else {
    // Reads the kind back from the caption, so GetWochenTypBuchstabe and ParseWochenTyp must stay
    // inverse to each other.
    weekKind = zeitlib::ParseWochenTyp(t.Captions[static_cast<size_t>(t.Index)]);
  }
}

// The layouts are found by their order: class, teacher, room, then the rest. If there are fewer,
// the last one serves; with two layouts, a room plan uses index 1.
const TScreenPlanLayout* layoutFor(const TWochenplanUmgebung& env, TPlanStammdatum* item) {
  if (!env.Layouts || env.Layouts->Empty()) return nullptr;
  int index = dynamic_cast<TKlasse*>(item)  ? 0
              : dynamic_cast<TLehrer*>(item) ? 1
              : dynamic_cast<TRaum*>(item)   ? 2
                                             : 3;
  return env.Layouts->GetItem(std::min(index, env.Layouts->Count() - 1));
}

void setupGrid(ScheduleGridCore& grid, const TEigenschaft& e) {
  // Clearing comes first, so the early returns of the callers leave an empty grid and not the
  // previous plan.
  grid.Clear();
  grid.SetColCount(std::max(1, e.GetTageProWoche()));
  grid.SetSubRowCount(std::max(1, e.EinheitenProStd));
}

}  // namespace

void FillStundenplan(ScheduleGridCore& grid, Plan& plan, TPlanStammdatum* item, int& weekKind,
                     bool showAufsichten, bool splitUnits, int week,
                     const TWochenplanUmgebung& env) {
  TUpdateScope scope(grid.Items());
  const TEigenschaft& e = plan.Eigenschaft();
  setupGrid(grid, e);
  grid.DataIndex = week;
  Fill f(grid, plan, env);
  f.setItem(item);
  f.setWeek(week);
  f.split = splitUnits;
  f.layout = layoutFor(env, item);
  // Leaves weekKind and the caller's tabs untouched, as tabs has not run yet.
  if (!f.layout || !item) return;
  f.weekKind = weekKind;

  // The banner takes up space only if the class has block information; GetKlassenPositionHeader
  // colours it from the same source.
  grid.SetLeftBannerWidth(f.klasse && f.klasse->Blockinformationen.Count() > 0 ? 6 : 0);
  const bool showLabel = f.lehrer && e.Pausenaufsichten && showAufsichten;
  grid.SetShowLabel(showLabel);
  // tabs is needed even if the caller wants no captions, because it also corrects weekKind; the
  // result then goes into this throwaway object.
  TWochenTabs local;
  f.tabs(env.Tabs ? *env.Tabs : local);
  weekKind = f.weekKind;
  if (env.HasAusgewaehlteWoche()) f.calendarBoxes();
  f.lessons(*item, false);
  if (f.klasse)
    if (TKlasse* integr = f.klasse->GetIntegrKlasse(); integr && integr != f.klasse)
      f.lessons(*integr, true);
  // movedIn must precede overlay, which would otherwise take the target slots of moved lessons for
  // empty and put absence boxes there.
  if (f.changes) {
    f.movedIn();
    f.overlay();
  }
  for (const TMarkLine& m : e.MarkLines) {
    TMarkerLine& line = grid.MarkerLines().Add();
    line.Row = m.Position - 1;
    line.SetSubRow(m.Einheit - 1);
    line.Color = static_cast<TColor>(m.Farbe);
  }
  if (showLabel) f.supervisionLabels();
}

void FillStundenplanWoche(ScheduleGridCore& grid, Plan& plan, TPlanStammdatum* item, int week,
                          int& weekKind, bool showAufsichten, const TWochenplanUmgebung& env) {
  FillStundenplan(grid, plan, item, weekKind, showAufsichten, false, week, env);
}

// Draws the planned lessons of the courses the student has chosen, without substitutions. It
// writes its three lines without a layout; Fill is used for the calendar boxes and the position
// arithmetic, and its layout stays null, so lessonItem and its helpers must not be called from
// here.
void FillSchuelerplan(ScheduleGridCore& grid, Plan& plan, TSchueler* student, int week,
                      const TWochenplanUmgebung& env) {
  TUpdateScope scope(grid.Items());
  const TEigenschaft& e = plan.Eigenschaft();
  const TStundenplanFarben& c = env.Farben;
  grid.SetFocusColor(c.Cursor);
  setupGrid(grid, e);
  if (!student) return;
  grid.SetLeftBannerWidth(0);
  Fill f(grid, plan, env);
  TKlasse* klasse = student->GetKlasse();
  f.setItem(klasse);
  f.setWeek(week);
  if (env.HasAusgewaehlteWoche()) f.calendarBoxes();
  // Checked after the calendar boxes, so a student without a class still sees holidays and free
  // days.
  if (!klasse) return;
  const int courses = klasse->VeranstaltungCount();
  // Counts courses but indexes Elemente, so it relies on the courses standing at the front of that
  // list.
  for (int i = 0; i < courses; ++i) {
    auto* v = klasse->Elemente.GetNodeAs<TVeranstaltung>(i);
    if (!v || !student->Kurswahlen.HasVeranstaltung(v)) continue;
    for (int k = 0; k < v->GetTerminCount(); ++k) {
      TTermin& a = *v->GetTermin(k);
      if (!IsTerminAktiv(&a, week, f.positionOf(a.GetStartSlot())) ||
          !IsTerminVonStammdatum(klasse, &a, 0))
        continue;
      TScheduleGridItem& it = grid.Items().Add();
      it.Data = &a;
      it.SetCol(a.Tag - 1);
      it.SetRow(a.Position - 1);
      // Unlike Position, Einheit is passed on unshifted as the sub-row.
      it.SetSubRow(a.Einheit);
      it.SetHeight(std::max(1, a.GetDauer()));
      TFach* fach = a.GetFach();
      it.SetColor(fach && fach->Hintergrund && isFarbe(farbeVon(fach)) ? fach->Farbe : c.Gesetzt);
      addLine(it, orNN(a.GetKursKuerzel()), c.Text, nullptr);
      addLine(it, orNN(a.GetLehrerKuerzel()), c.Text, nullptr);
      addLine(it, orNN(a.GetRaumKuerzel()), clBlack, nullptr);
      if (v->HasBlock() || v->GetKlassenCount() >= 2) addSymbol(it, plansymbol::Block, saTop);
      if (a.IsFixiert()) addSymbol(it, plansymbol::Fixiert, saTop);
      if (!v->IsAlleWochen() && week == 0) addSymbol(it, plansymbol::Woche, saTop);
    }
  }
}

void GetTagHeaderText(const Plan& plan, int col, int week, const TWochenplanUmgebung& env,
                      std::string& text) {
  const TEigenschaft& e = plan.Eigenschaft();
  text = namen::GetTagKurzname(e, col + 1);
  // Week 0 has no dates, also while a week is selected elsewhere.
  if (env.HasAusgewaehlteWoche() && week > 0)
    text += " " + zeitlib::DateToStrTagMonat(zeitlib::GetPlanDatum(e, week, col + 1));
}

// Without an item, text and bannerColor keep the caller's values and only the line colour is set.
void GetKlassenPositionHeader(const Plan& plan, TPlanStammdatum* item, int row,
                              TColor& horzLineColor, TColor& bannerColor, std::string& text) {
  const TEigenschaft& e = plan.Eigenschaft();
  if (item) {
    const int start = e.GetPositionStart(row);
    // The start is in minutes since midnight; a value outside 0 to 1439 gives an empty time.
    const std::string time =
        start >= 0 && start < 24 * 60 ? zeitlib::MinutenToZeitStr(start) : std::string();
    const std::string number = std::to_string(row + e.Stundenbeginn);
    text = e.ErsteSpalte == 1 ? time : e.ErsteSpalte == 2 ? number + "\\n" + time : number;
    if (auto* k = dynamic_cast<TKlasse*>(item)) {
      const TColor c = k->Blockinformationen.GetFarbe(row);
      // Rows without a block colour leave the caller's banner colour in place.
      if (c != KeineFarbe) bannerColor = c;
    }
  }
  horzLineColor = static_cast<TColor>(e.GetTrennlinie(row));
}

// Reduces the rules of colouring to a single fill colour. Stripes cannot be expressed that way, so
// display modes other than 2 return def unless the subject has its own background colour. Locks
// return def as well.
TColor GetTerminFarbe(TTermin& lesson, TColor def) {
  TElement* el = lesson.GetElement();
  if (!el || !el->IsVeranstaltung()) return def;
  TFach* fach = lesson.GetFach();
  if (fach && fach->Hintergrund && isFarbe(farbeVon(fach))) return fach->Farbe;
  const TEigenschaft& e = lesson.Eigenschaft();
  if (e.Farbanzeige == 2) {
    TColor c = KeineFarbe;
    switch (e.Terminfarbe) {
      case 1: c = farbeVon(fach); break;
      case 2: c = farbeVon(el->GetKlassenCount() > 0 ? el->GetKlasse(0) : nullptr); break;
      case 3: c = farbeVon(lesson.GetLehrer()); break;
      case 4: c = farbeVon(lesson.GetRaum()); break;
      // Setting 0, the general lesson colour, ends here too and leaves the choice to def.
      default: break;
    }
    if (c != KeineFarbe) return c;
  }
  return def;
}

}  // namespace tessera
