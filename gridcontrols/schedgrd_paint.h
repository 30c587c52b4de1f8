// What painting an item box draws where: stripe, mark border, hatching passes, symbols,
// text pieces and lines, computed without a display so that tests can check them.
#pragma once

#include "gridcontrols/schedgrd_core.h"

#include <map>
#include <string>
#include <vector>

namespace tessera {

// The text colour on an item: black text turns white on dark item colours.
TColor ComplementTextColor(TColor back, TColor fore);

struct TFontSpec {
  std::string Name;
  int Size = 8;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
};

class TTextMeasurer {
 public:
  virtual ~TTextMeasurer() = default;
  virtual int TextHeight(const TFontSpec& font) const = 0;
  virtual int TextWidth(const TFontSpec& font, const std::string& text) const = 0;
};

struct TSymbolPlace {
  int Image = 0;
  int X = 0, Y = 0;
};

struct TTextPiece {
  const TTextLine* Line = nullptr;
  std::string Text;  // the line's text or the shorter form that fits
  TFontSpec Font;
  TColor Color = clBlack;
  TGridRect Rect;  // drawn left and top aligned, clipped
};

struct THatchPass {
  int Pass = 0;  // 0: solid item colour; i > 0: hatching image i - 1 when there is one
  std::vector<TGridRect> Rects;
};

// Everything in item coordinates: (0, 0) is the top left of the item's full rectangle.
struct TItemPaintPlan {
  TGridRect Outer;         // the whole item
  TGridRect Stripe;        // empty when the stripe has no thickness
  bool StripeGradient = false;
  bool Marked = false;     // Outer is filled with the mark colour; P lies one pixel inside
  TGridRect P;             // the item's face
  TGridRect Body;          // filled with the item colour unless hatching passes are given
  std::vector<THatchPass> Hatch;
  bool HasIcon = false;
  int IconX = 0, IconY = 0;
  std::vector<TSymbolPlace> Symbols;
  std::vector<TTextPiece> Texts;
  bool StrikeOut = false;  // from (P.Left, P.Top + CH) to (P.Right - 1, P.Top)
  bool Focus = false;      // frame around P
};

// The face name a text line is drawn with at the given grid font size.
std::string TextFaceFor(const ScheduleGridCore& grid, const TTextLine& line);

// The text rows of an item by row index; when a row would fall below the fit rows the face
// holds, the rows close up and the rest share the last row.
void FitTextRows(std::map<int, std::vector<const TTextLine*>>& rows, int fit);

// skipCols and skipRows: sub-cells of the item left off before the painted face.
TItemPaintPlan PlanItemPaint(const ScheduleGridCore& grid, const TScheduleGridItem& item,
                             int width, int height, bool focused, const TTextMeasurer& measure,
                             int skipCols = 0, int skipRows = 0);

// The label drawn at the top edge of a cell, or null; its box in client pixels.
const TGridLabel* LabelAt(const ScheduleGridCore& grid, int col, int row);
TGridRect LabelRect(const ScheduleGridCore& grid, int col, int row);

}  // namespace tessera
