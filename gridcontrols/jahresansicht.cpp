/*
 * Drives and paints a year calendar of twelve month rows by 31 day columns. MakeJahresLayout turns
 * a size into geometry, and both the mouse handlers and Paint take that layout from the caller, so
 * they must be given the same one for clicks to match the picture. A press goes from pixel to cell
 * through HitTest and from cell to date through CellDate, where 0 means no date. The selection is
 * held as dates, the colours by month and day.
 */
#include "gridcontrols/jahresansicht.h"

#include <cmath>

#include "gridcontrols/xplanner_core.h"

namespace tessera {

namespace {

// With the 3 pixel selection frame on each side, a cell of this size still shows 2 by 2 pixels of
// its own colour.
constexpr int MinZelle = 8;
constexpr TColor GitterFarbe = 0xA0A0A0, LeerFarbe = 0xE4E4E4, TagFarbe = clWhite,
                 KopfFarbe = 0xF0F0F0, AuswahlFarbe = 0x8B2A00;

// TGridRect holds edges, not a size: rect(60, 30, 20, 20) gives {60, 30, 80, 50}.
TGridRect rect(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

}  // namespace

TGridRect TJahresLayout::CellRect(int monat, int tag) const {
  return rect(Links + (tag - 1) * ZellBreite, Oben + (monat - 1) * ZellHoehe, ZellBreite, ZellHoehe);
}

TGridRect TJahresLayout::MonatRect(int monat) const {
  return rect(0, Oben + (monat - 1) * ZellHoehe, Links, ZellHoehe);
}

TGridRect TJahresLayout::TagRect(int tag) const {
  return rect(Links + (tag - 1) * ZellBreite, 0, ZellBreite, Oben);
}

std::optional<TJahresZelle> TJahresLayout::HitTest(int x, int y) const {
  // The left and top checks must come before the division, which truncates toward zero: a point
  // one pixel left of the cells would otherwise count as day 1. The size checks keep a
  // default-made layout from dividing by zero.
  if (x < Links || y < Oben || ZellBreite <= 0 || ZellHoehe <= 0) return std::nullopt;
  const int tag = (x - Links) / ZellBreite + 1, monat = (y - Oben) / ZellHoehe + 1;
  if (tag > 31 || monat > 12) return std::nullopt;
  // The cell may still have no date, such as 31 April; callers find out through CellDate.
  return TJahresZelle{monat, tag};
}

TJahresLayout MakeJahresLayout(int width, int height) {
  TJahresLayout l;
  l.Breite = width;
  l.Hoehe = height;
  // The month names take about three cells, the header about one row and a half.
  l.ZellBreite = std::max(MinZelle, width / 34);
  // The month column takes what the 31 cells leave, rounding included: a width of 700 gives cells
  // of 20 and a column of 80. At a width of 200 the cells stay at 8, the column shrinks to 0 and
  // the cells run past the right edge.
  l.Links = std::max(0, width - 31 * l.ZellBreite);
  l.ZellHoehe = std::max(MinZelle, height * 2 / 27);
  l.Oben = std::max(0, height - 12 * l.ZellHoehe);
  const int pfeil = std::min(l.Oben, std::max(MinZelle, l.Links / 4));
  l.VorigesJahr = rect(0, 0, pfeil, l.Oben);
  l.NaechstesJahr = rect(l.Links - pfeil, 0, pfeil, l.Oben);
  l.Jahr = {pfeil, 0, l.Links - pfeil, l.Oben};
  return l;
}

TJahresansichtCore::TJahresansichtCore() {
  const double today = plannerdates::Today();
  // Starts at the year of the day count's origin and steps on until the next 1 January lies after
  // today.
  jahr_ = 1899;
  while (plannerdates::EncodeDate(jahr_ + 1, 1, 1) <= today) ++jahr_;
  ClearColors();
}

void TJahresansichtCore::SetJahr(int jahr) {
  jahr = std::clamp(jahr, 1900, 9999);
  if (jahr == jahr_) return;
  // The colour table is left as it is, so a listener that wants other colours for the new year has
  // to clear and refill it. The new year is stored before the callback, which can therefore
  // already use CellDate and SetColor.
  jahr_ = jahr;
  if (OnYearChanged) OnYearChanged();
}

double TJahresansichtCore::CellDate(int monat, int tag) const {
  if (monat < 1 || monat > 12 || tag < 1 || tag > plannerdates::DaysInMonth(jahr_, monat)) return 0;
  return plannerdates::EncodeDate(jahr_, monat, tag);
}

std::optional<TJahresZelle> TJahresansichtCore::CellOf(double date) const {
  // Drops the time of day. In 1900, 40.5 becomes 40; February starts at 33, so the result is month
  // 2, day 8.
  const double d = std::floor(date);
  for (int m = 1; m <= 12; ++m) {
    const double first = plannerdates::EncodeDate(jahr_, m, 1);
    const int n = plannerdates::DaysInMonth(jahr_, m);
    if (d >= first && d < first + n) return TJahresZelle{m, int(d - first) + 1};
  }
  return std::nullopt;
}

void TJahresansichtCore::ClearColors() {
  for (auto& monat : farben_) monat.fill(clNone);
}

void TJahresansichtCore::SetColor(double date, TColor color) {
  if (auto c = CellOf(date)) farben_[size_t(c->Monat - 1)][size_t(c->Tag - 1)] = color;
}

TColor TJahresansichtCore::Color(int monat, int tag) const {
  if (monat < 1 || monat > 12 || tag < 1 || tag > 31) return clNone;
  return farben_[size_t(monat - 1)][size_t(tag - 1)];
}

void TJahresansichtCore::Select(double from, double to) {
  // The ends may come in either order, since SelStart and SelEnd sort them. An anchor of 0 counts
  // as no selection.
  anker_ = std::floor(from);
  ende_ = std::floor(to);
}

bool TJahresansichtCore::IsSelected(double date) const {
  const double d = std::floor(date);
  return anker_ > 0 && d >= SelStart() && d <= SelEnd();
}

bool TJahresansichtCore::MouseDown(const TJahresLayout& layout, int x, int y, bool shift) {
  if (layout.VorigesJahr.Contains(x, y) || layout.NaechstesJahr.Contains(x, y)) {
    SetJahr(jahr_ + (layout.VorigesJahr.Contains(x, y) ? -1 : 1));
    return true;
  }
  const auto cell = layout.HitTest(x, y);
  const double date = cell ? CellDate(cell->Monat, cell->Tag) : 0;
  if (date <= 0) return false;
  // Shift moves only the free end: with the anchor at 10, a press on 7 selects 7 to 10. As the
  // anchor is a date, the range can reach across a year step.
  if (shift && anker_ > 0)
    ende_ = date;
  else
    anker_ = ende_ = date;
  ziehen_ = true;
  if (OnClick) OnClick();
  return true;
}

bool TJahresansichtCore::MouseMove(const TJahresLayout& layout, int x, int y) {
  if (!ziehen_) return false;
  const auto cell = layout.HitTest(x, y);
  const double date = cell ? CellDate(cell->Monat, cell->Tag) : 0;
  // Outside the days the range keeps its last end, and staying within one cell asks for no
  // repaint.
  if (date <= 0 || date == ende_) return false;
  ende_ = date;
  return true;
}

void TJahresansichtCore::MouseUp() {
  if (!ziehen_) return;
  ziehen_ = false;
  // The buttons follow the finished selection as well as the first press.
  if (OnClick) OnClick();
}

void TJahresansichtCore::Paint(TXGridCanvas& canvas, const TJahresLayout& l, const TXFont& font) const {
  canvas.FillRect(rect(0, 0, l.Breite, l.Hoehe), KopfFarbe);
  TXFont kopf = font;
  kopf.Bold = true;
  canvas.DrawCellText("<", l.VorigesJahr, kopf, taCenter, TXVertAlign::Center, false, false);
  canvas.DrawCellText(std::to_string(jahr_), l.Jahr, kopf, taCenter, TXVertAlign::Center, false, false);
  canvas.DrawCellText(">", l.NaechstesJahr, kopf, taCenter, TXVertAlign::Center, false, false);
  for (int t = 1; t <= 31; ++t)
    canvas.DrawCellText(std::to_string(t), l.TagRect(t), font, taCenter, TXVertAlign::Center, false, false);
  TXFont klein = font;
  klein.Size = std::max(1, font.Size - 1);
  // Weekday names are left out of cells too small for them.
  const bool kuerzel = l.ZellBreite >= 18 && l.ZellHoehe >= 12;
  for (int m = 1; m <= 12; ++m) {
    TGridRect name = l.MonatRect(m);
    name.Left += 3;
    canvas.DrawCellText(plannerdates::MonthName(m), name, font, taLeftJustify, TXVertAlign::Center, true, false);
    for (int t = 1; t <= 31; ++t) {
      const TGridRect r = l.CellRect(m, t);
      const double date = CellDate(m, t);
      const TColor own = Color(m, t);
      canvas.FillRect(r, date <= 0 ? LeerFarbe : own != clNone ? own : TagFarbe);
      if (date > 0 && IsSelected(date)) {
        // A frame, so that the day's colour stays visible inside it.
        const TGridRect innen{r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3};
        canvas.FillRect(r, AuswahlFarbe);
        canvas.FillRect(innen, own != clNone ? own : TagFarbe);
      }
      if (date > 0 && kuerzel)
        canvas.DrawCellText(plannerdates::ShortDayName(date), r, klein, taCenter, TXVertAlign::Center, false, false);
    }
  }
  // The grid lines, right and bottom edges included.
  for (int t = 0; t <= 31; ++t) {
    // The lines come last because the cell fills above cover the pixels they run on.
    const int x = l.Links + t * l.ZellBreite;
    canvas.Line(x, l.Oben, x, l.Oben + 12 * l.ZellHoehe + 1, GitterFarbe);
  }
  for (int m = 0; m <= 12; ++m) {
    const int y = l.Oben + m * l.ZellHoehe;
    canvas.Line(0, y, l.Links + 31 * l.ZellBreite + 1, y, GitterFarbe);
  }
}

}  // namespace tessera
