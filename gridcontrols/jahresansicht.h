// The year view's rules, no widget (that is gridcontrols/ui/jahresansicht.h): one row per month and
// one cell per day of the month (1 to 31), a colour per cell, a selected range of days made by a
// mouse drag, the geometry of headers and cells, year stepping in the corner, and the painting onto
// a drawing surface. Dates are day counts from 30 December 1899.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "gridcontrols/xgridclasses_core.h"

namespace tessera {

struct TJahresZelle {
  int Monat = 0;  // 1 .. 12
  int Tag = 0;    // 1 .. 31
  bool operator==(const TJahresZelle&) const = default;
};

// Where things lie at one size of the view.
struct TJahresLayout {
  int Breite = 0, Hoehe = 0;
  int Links = 0, Oben = 0;  // width of the month names, height of the day numbers
  int ZellBreite = 0, ZellHoehe = 0;
  TGridRect VorigesJahr, Jahr, NaechstesJahr;

  TGridRect CellRect(int monat, int tag) const;
  TGridRect MonatRect(int monat) const;
  TGridRect TagRect(int tag) const;
  std::optional<TJahresZelle> HitTest(int x, int y) const;
};

TJahresLayout MakeJahresLayout(int width, int height);

class TJahresansichtCore {
 public:
  TJahresansichtCore();

  int Jahr() const { return jahr_; }
  // Runs OnYearChanged when the year changes; the selection stays where it was.
  void SetJahr(int jahr);

  // The cell's date, 0 for a cell without one (30 February) or out of range.
  double CellDate(int monat, int tag) const;
  // The cell of a date of the shown year.
  std::optional<TJahresZelle> CellOf(double date) const;

  void ClearColors();
  // Nothing for a date outside the shown year.
  void SetColor(double date, TColor color);
  // clNone when the cell has no colour of its own.
  TColor Color(int monat, int tag) const;
  TColor WeekendColor = 0x8080FF;

  // The selected range, first <= last; both 0 before anything was selected.
  double SelStart() const { return std::min(anker_, ende_); }
  double SelEnd() const { return std::max(anker_, ende_); }
  void Select(double from, double to);
  bool IsSelected(double date) const;

  // Mouse use at a size of the view: a press on a day selects it (with Shift: extends the
  // selection), a move with the button held extends it; the year arrows step the year.
  // True when the picture changed.
  bool MouseDown(const TJahresLayout& layout, int x, int y, bool shift);
  bool MouseMove(const TJahresLayout& layout, int x, int y);
  void MouseUp();

  void Paint(TXGridCanvas& canvas, const TJahresLayout& layout, const TXFont& font) const;

  std::function<void()> OnClick;
  std::function<void()> OnYearChanged;

 private:
  int jahr_;
  std::array<std::array<TColor, 31>, 12> farben_{};
  double anker_ = 0, ende_ = 0;
  bool ziehen_ = false;
};

}  // namespace tessera
