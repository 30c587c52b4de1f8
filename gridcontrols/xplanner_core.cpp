/*
 * Turns the generic grid into a calendar in which each column is one day, counted from the
 * planner's start date. Bars and the selection keep only column positions and widths; their start
 * and stop dates are worked out from the planner's start on every read and turned back into
 * columns on every write. Changing the planner's start or stop recomputes the number of columns,
 * and header texts and Sunday marks are derived from start plus column while painting. Dates are
 * day numbers held as doubles, which the helpers at the top convert to calendar fields.
 */
#include "gridcontrols/xplanner_core.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>

namespace tessera {

namespace {

using namespace std::chrono;

// Day number 0; 1 January 1900 is therefore day 2.
constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};
// Far dates are held within the years the calendar can name.
constexpr double kDayLimit = 2.9e6;

// The program speaks German whatever the machine's locale.
constexpr std::array<const char*, 12> kMonths = {"Januar", "Februar", "März", "April",
                                                 "Mai", "Juni", "Juli", "August",
                                                 "September", "Oktober", "November", "Dezember"};
// Sunday comes first because the index is weekday::c_encoding(), where Sunday is 0.
constexpr std::array<const char*, 7> kShortDays = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};

// Rounds down, not towards zero, so a time of day is dropped on both sides of the epoch: 2.75 is
// day 2 and -0.25 is day -1. Clamping comes first to keep the integer conversion in range.
sys_days daysOf(double date) {
  return kEpoch + days{static_cast<long long>(std::floor(std::clamp(date, -kDayLimit, kDayLimit)))};
}

year_month_day ymdOf(double date) { return year_month_day{daysOf(date)}; }

double countOf(sys_days d) { return static_cast<double>((d - kEpoch).count()); }

// An update bracket that holds also when a handler throws.
struct Bracket {
  explicit Bracket(XGridCore& g) : grid(g) { grid.BeginUpdate(); }
  ~Bracket() { grid.EndUpdate(); }
  XGridCore& grid;
};

}  // namespace

// Weighs green most and blue least; the sum runs from 0 to 2040 and flips at about half. Pure
// green gives 1275 and black text, pure red 510 and white text.
TColor ContrastTextColor(TColor color) {
  const int sum = 2 * GetRValue(color) + 5 * GetGValue(color) + GetBValue(color);
  return sum >= 1024 ? clBlack : clWhite;
}

namespace plannerdates {

double Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// The month must be 1 to 12, as it isn't checked here. A day past the month's end runs on into the
// next month: 31 February 2023 becomes 3 March.
double EncodeDate(int y, int m, int d) {
  return countOf(sys_days{year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}});
}

bool IsSunday(double date) { return weekday{daysOf(date)}.c_encoding() == 0; }

// The result is later than the date even when that is itself a 1st. Adding to a year_month carries
// December over into January of the next year.
double NextFirstOfMonth(double date) {
  const year_month_day ymd = ymdOf(date);
  const year_month next = year_month{ymd.year(), ymd.month()} + months{1};
  return countOf(sys_days{next / day{1}});
}

bool IsFirstOfMonth(double date) { return ymdOf(date).day() == day{1}; }

std::string MonthYearText(double date) {
  const year_month_day ymd = ymdOf(date);
  return std::string(kMonths[static_cast<unsigned>(ymd.month()) - 1]) + ' ' +
         std::to_string(static_cast<int>(ymd.year()));
}

std::string ShortDayName(double date) { return kShortDays[weekday{daysOf(date)}.c_encoding()]; }

std::string DayText(double date) {
  return std::to_string(static_cast<unsigned>(ymdOf(date).day()));
}

std::string MonthName(int month) { return month >= 1 && month <= 12 ? kMonths[month - 1] : ""; }

// Returns 0 for a month outside 1 to 12; February follows the leap year rule through
// year_month_day_last.
int DaysInMonth(int y, int m) {
  if (m < 1 || m > 12) return 0;
  const year_month_day_last last{year{y} / month{static_cast<unsigned>(m)} / std::chrono::last};
  return static_cast<int>(static_cast<unsigned>(last.day()));
}

}  // namespace plannerdates

// ---- TXPlannerElement ----

TXPlannerElement::TXPlannerElement(XPlannerCore& planner)
    : TXGridElement(planner), planner_(planner) {
  // The base starts a bar at column and row -1; a planner bar begins in the first cell.
  SetCol(0);
  SetRow(0);
}

void TXPlannerElement::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  Changed();
}

void TXPlannerElement::SetFont(const TXFont& v) {
  if (v == font_) return;
  font_ = v;
  Changed();
}

void TXPlannerElement::SetText(const std::string& v) {
  if (v == text_) return;
  text_ = v;
  Changed();
}

double TXPlannerElement::StartDate() const { return planner_.StartDate() + Col(); }

// Moves the bar without touching its width, so the stop date moves along. With the planner
// starting at 100, a date of 103 gives column 3.
void TXPlannerElement::SetStartDate(double v) {
  if (v != StartDate()) SetCol(std::trunc(v - planner_.StartDate()));
}

double TXPlannerElement::StopDate() const { return planner_.StartDate() + Col() + Width() - 1; }

// Both end days count, hence the + 1: start 103 and stop 105 make a width of 3. The start must
// already be right, since the width is measured from it.
void TXPlannerElement::SetStopDate(double v) {
  if (v != StopDate()) SetWidth(std::trunc(v - StartDate()) + 1);
}

void TXPlannerElement::Assign(const TXGridElement& other) {
  Bracket bracket(Grid());
  TXGridElement::Assign(other);
  if (const auto* o = dynamic_cast<const TXPlannerElement*>(&other)) {
    SetColor(o->color_);
    SetFont(o->font_);
    // Dates are copied, not just columns, because the other bar may belong to a planner with a
    // different start. Column 5 in a planner starting at 100 is day 105, which is column 3 in one
    // starting at 102. Start goes before stop, as the width depends on it.
    SetStartDate(o->StartDate());
    SetStopDate(o->StopDate());
    SetText(o->text_);
  }
}

void TXPlannerElement::Draw(TXGridCanvas& canvas, TXGridOverhang&) {
  const TGridRect r = Rect();
  const int margin = planner_.VertMargin();
  // The whole rectangle gets the planner's background first, so that the margins above and below
  // the bar hide what was painted underneath.
  canvas.FillRect(r, planner_.Color());
  canvas.FillRect({r.Left, r.Top + margin, r.Right, r.Bottom - margin}, color_);
  TXFont f = font_;
  // Only the colour of the bar's font is overridden, to keep the text readable on the bar.
  f.Color = ContrastTextColor(color_);
  canvas.DrawCellText(text_, r, f, taCenter, TXVertAlign::Center, true, false);
}

// ---- TXPlannerElements ----

TXPlannerElements::TXPlannerElements(XPlannerCore& planner)
    : TXGridElements(planner, [&planner](XGridCore&) -> std::unique_ptr<TXGridElement> {
        // Captures the planner because the factory receives only the base grid type. Since it
        // creates nothing but TXPlannerElement, the static_casts in Add and operator[] hold.
        return std::make_unique<TXPlannerElement>(planner);
      }) {}

TXPlannerElement& TXPlannerElements::Add() {
  return static_cast<TXPlannerElement&>(TXGridElements::Add());
}

TXPlannerElement& TXPlannerElements::operator[](int index) const {
  return static_cast<TXPlannerElement&>(TXGridElements::operator[](index));
}

// ---- TXPlannerSelection ----

TXPlannerSelection::TXPlannerSelection(XPlannerCore& planner)
    : TXGridSelection(planner), planner_(planner) {}

double TXPlannerSelection::StartDate() const { return planner_.StartDate() + Col(); }

void TXPlannerSelection::SetStartDate(double v) {
  if (v != StartDate()) SetBounds(std::trunc(v - planner_.StartDate()), Row(), Width(), Height());
}

// An empty selection, of width 0, reports the day before its start.
double TXPlannerSelection::StopDate() const {
  return planner_.StartDate() + Col() + Width() - 1;
}

void TXPlannerSelection::SetStopDate(double v) {
  if (v != StopDate()) SetBounds(Col(), Row(), std::trunc(v - StartDate()) + 1, Height());
}

// ---- XPlannerCore ----

XPlannerCore::XPlannerCore()
    : startDate_(plannerdates::Today()), stopDate_(startDate_ + 30) {}

std::unique_ptr<TXGridElements> XPlannerCore::CreateElements() {
  return std::make_unique<TXPlannerElements>(*this);
}

std::unique_ptr<TXGridSelection> XPlannerCore::CreateSelection() {
  return std::make_unique<TXPlannerSelection>(*this);
}

// Counts both end days: start 100 and stop 130 give 31 columns. A stop one day before the start
// gives 0 columns; from two days before, the count is negative and is skipped.
void XPlannerCore::updateColCount() {
  const double days = std::trunc(std::clamp(stopDate_ - startDate_, -kDayLimit, kDayLimit)) + 1;
  // While the start lies after the stop the columns stay as they were.
  if (days >= 0) SetColCount(static_cast<int>(days));
}

// Bars derive their dates from their columns, so a bar that keeps its column changes its dates
// when the start moves.
void XPlannerCore::SetStartDate(double v) {
  if (v == startDate_) return;
  startDate_ = v;
  updateColCount();
  Invalidate();
}

void XPlannerCore::SetStopDate(double v) {
  if (v == stopDate_) return;
  stopDate_ = v;
  updateColCount();
  Invalidate();
}

void XPlannerCore::rebuild(TColor& field, TColor v) {
  if (field == v) return;
  field = v;
  Rebuild();
}

// Rounds towards zero and doesn't check against the column count, so the result can be negative or
// lie past the last column.
int XPlannerCore::ColOfDate(double date) const {
  return static_cast<int>(std::trunc(std::clamp(date - startDate_, -kDayLimit, kDayLimit)));
}

bool XPlannerCore::IsColMarked(int col) const { return plannerdates::IsSunday(startDate_ + col); }

void XPlannerCore::headerBand(TXGridCanvas& canvas, const TGridRect& r, const std::string& text) {
  if (r.IsEmpty()) return;
  canvas.FillRect(r, horzHeaderColor_);
  // The lines sit on the last pixel column and row inside r, because its right and bottom edges
  // are exclusive.
  canvas.Line(r.Right - 1, r.Top, r.Right - 1, r.Bottom, headerGridColor_);
  canvas.Line(r.Left, r.Bottom - 1, r.Right, r.Bottom - 1, headerGridColor_);
  if (!text.empty())
    canvas.DrawCellText(text, r, HorzHeaderFont(), taCenter, TXVertAlign::Center, false, false);
}

void XPlannerCore::DrawHorzHeaderCell(TXGridCanvas& canvas, int col, const TGridRect& r) {
  if (col < 0) {
    headerBand(canvas, r, {});
    return;
  }
  // The bottom band takes the remainder of the division: a height of 50 splits into 16, 16 and 18.
  const int third = r.Height() / 3;
  const TGridRect month{r.Left, r.Top, r.Right, r.Top + third};
  const TGridRect weekday{r.Left, r.Top + third, r.Right, r.Top + 2 * third};
  const TGridRect dayOfMonth{r.Left, r.Top + 2 * third, r.Right, r.Bottom};
  const double date = startDate_ + col;
  // The month name is painted once per visible month: at its 1st, or at the leftmost column when
  // the month began further left. Other columns leave the top third alone, as the band from an
  // earlier column already covers it.
  if (col == LeftCol() || plannerdates::IsFirstOfMonth(date)) {
    TGridRect band = month;
    if (col < LastVisibleCol()) {
      // To the day before the next 1st of a month.
      const int days = static_cast<int>(plannerdates::NextFirstOfMonth(date) - std::floor(date));
      // Reaches beyond r across the following days, so painting must not be clipped to the single
      // cell. From 29 January, 3 days remain until 1 February and the band spans three columns.
      band.Right = band.Left + CellsRect(col, TopRow(), days, 1).Width();
    }
    headerBand(canvas, band, plannerdates::MonthYearText(date));
  }
  headerBand(canvas, weekday, plannerdates::ShortDayName(date));
  headerBand(canvas, dayOfMonth, plannerdates::DayText(date));
}

std::string XPlannerCore::HintAt(int x, int y) const {
  // With no bar at the point the cast of null stays null, and the hint is empty.
  const auto* bar = dynamic_cast<const TXPlannerElement*>(ElementAt(x, y));
  return bar ? bar->Text() : std::string();
}

void XPlannerCore::DrawVertHeaderCell(TXGridCanvas& canvas, int row, const TGridRect& r) {
  canvas.FillRect(r, vertHeaderColor_);
  canvas.Line(r.Right - 1, r.Top, r.Right - 1, r.Bottom, headerGridColor_);
  canvas.Line(r.Left, r.Bottom - 1, r.Right, r.Bottom - 1, headerGridColor_);
  // The piece beside the column strip has no row to ask about.
  if (!OnGetVertHeaderStr || row < 0) return;
  std::string text;
  // The text starts out empty, so a handler that leaves it alone gets a plain header cell.
  OnGetVertHeaderStr(*this, row, text);
  if (!text.empty())
    canvas.DrawCellText(text, r, VertHeaderFont(), taCenter, TXVertAlign::Center, false, false);
}

}  // namespace tessera
