// The date-range planner without its window: one column per day between two dates, a
// three-band German date header with Sundays marked, and bars that cover ranges of days.
// Dates are day counts from 30 December 1899.
#pragma once

#include "gridcontrols/xgridclasses_core.h"

#include <functional>
#include <string>

namespace tessera {

// Black on light colours, white on dark ones.
TColor ContrastTextColor(TColor color);

namespace plannerdates {
double Today();
double EncodeDate(int year, int month, int day);
bool IsSunday(double date);
// The day count of the next 1st of a month after the date.
double NextFirstOfMonth(double date);
bool IsFirstOfMonth(double date);
// "März 2027"
std::string MonthYearText(double date);
// "Mo" .. "So"
std::string ShortDayName(double date);
// Day of the month without a leading zero.
std::string DayText(double date);
// "Januar" .. "Dezember" for 1 .. 12.
std::string MonthName(int month);
int DaysInMonth(int year, int month);
}  // namespace plannerdates

class XPlannerCore;

// A bar over the days StartDate .. StopDate of a row.
class TXPlannerElement : public TXGridElement {
 public:
  explicit TXPlannerElement(XPlannerCore& planner);

  TColor Color() const { return color_; }
  void SetColor(TColor v);
  const TXFont& Font() const { return font_; }
  void SetFont(const TXFont& v);
  const std::string& Text() const { return text_; }
  void SetText(const std::string& v);
  double StartDate() const;
  void SetStartDate(double v);
  double StopDate() const;
  void SetStopDate(double v);

  void Assign(const TXGridElement& other) override;
  void Draw(TXGridCanvas& canvas, TXGridOverhang& overhang) override;

 private:
  XPlannerCore& planner_;
  TColor color_ = clYellow;
  TXFont font_;
  std::string text_;
};

class TXPlannerElements : public TXGridElements {
 public:
  explicit TXPlannerElements(XPlannerCore& planner);
  TXPlannerElement& Add();
  TXPlannerElement& operator[](int index) const;
};

// The selection read and written as dates.
class TXPlannerSelection : public TXGridSelection {
 public:
  explicit TXPlannerSelection(XPlannerCore& planner);
  double StartDate() const;
  void SetStartDate(double v);
  double StopDate() const;
  void SetStopDate(double v);

 private:
  XPlannerCore& planner_;
};

class XPlannerCore : public XGridCore {
 public:
  XPlannerCore();

  double StartDate() const { return startDate_; }
  void SetStartDate(double v);
  double StopDate() const { return stopDate_; }
  void SetStopDate(double v);
  TColor HorzHeaderColor() const { return horzHeaderColor_; }
  void SetHorzHeaderColor(TColor v) { rebuild(horzHeaderColor_, v); }
  TColor VertHeaderColor() const { return vertHeaderColor_; }
  void SetVertHeaderColor(TColor v) { rebuild(vertHeaderColor_, v); }
  TColor HeaderGridColor() const { return headerGridColor_; }
  void SetHeaderGridColor(TColor v) { rebuild(headerGridColor_, v); }

  // The caption of a row; skipped while unassigned.
  std::function<void(XPlannerCore& sender, int row, std::string& text)> OnGetVertHeaderStr;

  TXPlannerElements& Elements() const {
    return static_cast<TXPlannerElements&>(XGridCore::Elements());
  }
  TXPlannerSelection& Selection() const {
    return static_cast<TXPlannerSelection&>(XGridCore::Selection());
  }
  // The column of a date; whole days from StartDate, truncated.
  int ColOfDate(double date) const;

  // The whole text of the bar under the point, which a narrow bar cuts short.
  std::string HintAt(int x, int y) const override;
  bool IsColMarked(int col) const override;
  void DrawHorzHeaderCell(TXGridCanvas& canvas, int col, const TGridRect& r) override;
  void DrawVertHeaderCell(TXGridCanvas& canvas, int row, const TGridRect& r) override;

 protected:
  std::unique_ptr<TXGridElements> CreateElements() override;
  std::unique_ptr<TXGridSelection> CreateSelection() override;

 private:
  void rebuild(TColor& field, TColor v);
  void updateColCount();
  void headerBand(TXGridCanvas& canvas, const TGridRect& r, const std::string& text);

  double startDate_, stopDate_;
  TColor horzHeaderColor_ = clSilver, vertHeaderColor_ = clWindow, headerGridColor_ = clGray;
};

}  // namespace tessera
