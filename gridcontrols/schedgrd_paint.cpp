/*
 * Works out without a display what painting one schedule item puts where, and leaves the drawing
 * to the caller. PlanItemPaint shrinks the item's box to its face, then passes one plan through
 * the hatching, symbol and text steps in turn. The hatching step must come before the text step,
 * because it also reports a flag that decides how text is coloured. Text sizes come from the
 * measurer passed in, so boxes match the drawing only if the caller draws with the same metrics.
 * The label functions stand apart: they work on grid cells, not in item coordinates.
 */
#include "gridcontrols/schedgrd_paint.h"

#include <algorithm>
#include <map>

namespace tessera {

// A nonzero text colour is returned untouched. The weights add up to 8, so brightness runs from 0
// to 2040 and 1024 is about the middle: pure red gives 510 and white text, pure green gives 1275
// and black text.
TColor ComplementTextColor(TColor back, TColor fore) {
  if (fore != 0) return fore;
  const int brightness = 2 * GetRValue(back) + 5 * GetGValue(back) + GetBValue(back);
  return brightness < 1024 ? clWhite : clBlack;
}

std::string TextFaceFor(const ScheduleGridCore& grid, const TTextLine& line) {
  if (grid.FontSize() < 8 && grid.UseSmallFont()) return "Small Fonts";
  return line.Font().Name;
}

namespace {

// The hatching passes over the item's face, and whether the pass of the group at the last
// examined sub-cell painted a pattern.
std::vector<THatchPass> hatchPasses(const ScheduleGridCore& g, const TScheduleGridItem& I,
                                    const TGridRect& P, int ST, int skipCols, int skipRows,
                                    bool& patternAtLast) {
  std::vector<THatchPass> passes;
  patternAtLast = false;
  if (!g.Hatching()) return passes;
  const TScheduleGridOverlappedItems overlaps(I);
  // An empty list of passes tells the painter to fill the body with the plain item colour.
  if (overlaps.Count() == 0) return passes;
  const int images = g.HatchingImages() ? g.HatchingImages()->Count() : 0;
  // The highest group at each examined sub-cell, looked up once for all ten passes.
  std::vector<int> groups;
  // Sub-cells are visited column by column. The loop over the passes has to keep this order,
  // because it steps through the groups with an iterator instead of an index.
  for (int u = skipCols; u < I.Width(); ++u)
    for (int v = skipRows; v < I.Height(); ++v)
      groups.push_back(overlaps.HighestGroupAt(I.AbsCol() + u, I.AbsRow() + v));
  const int lastGroup = groups.empty() ? -1 : groups.back();
  for (int i = 0; i < 10; ++i) {
    THatchPass pass;
    pass.Pass = i;
    auto gu = groups.begin();
    // A sub-cell joins the pass of its highest group, or pass 0 when it has none. With a group it
    // also joins the pass of the item's own group: own group 2 under highest group 5 lands in
    // passes 2 and 5.
    for (int u = skipCols; u < I.Width(); ++u)
      for (int v = skipRows; v < I.Height(); ++v, ++gu)
        if (*gu == i || (*gu == -1 && i == 0) || (*gu != -1 && I.OverlappedGroup() == i)) {
          // The stripe's width is taken off at the left of every sub-column. With a stripe of 4
          // and columns of 20 the first box runs from 4 to 20, the second from 24 to 40.
          const int x = P.Left + ST + (u - skipCols) * g.CW();
          const int y = P.Top + (v - skipRows) * g.CH();
          pass.Rects.push_back({x, y, x + g.CW() - ST, y + g.CH()});
        }
    passes.push_back(std::move(pass));
  }
  patternAtLast = lastGroup > 0 && lastGroup <= images;
  return passes;
}

void placeSymbols(const ScheduleGridCore& g, const TScheduleGridItem& I, const TGridRect& P,
                  int M, TItemPaintPlan& plan) {
  const TCustomImageList* list = g.ImageList();
  // Without an image list the item's own icon is left out as well.
  if (!list) return;
  const int h = list->Height(), w = list->Width();
  // A is the height still free. The icon, the top symbols and the bottom symbols draw on it in
  // that order, so the bottom ones give way first.
  int A = P.Bottom - 1 - 2 * M;
  int y = P.Top + M;
  // The face must be at least four icon widths wide: a 16 pixel icon needs 64 pixels.
  if (const TBitmap* icon = I.Icon(); icon && h < A && P.Right + 1 - 4 * icon->Width() > P.Left) {
    plan.HasIcon = true;
    plan.IconX = P.Right - icon->Width() - 1;
    plan.IconY = y;
    A -= icon->Height();
    y += icon->Height() + 1;
  }
  for (const auto& s : I.Symbols()) {
    if (s->Alignment() != saTop) continue;
    if (!(h < A)) break;
    plan.Symbols.push_back({s->Image(), P.Right - w - 3, y});
    A -= h;
    y += h + 1;
  }
  if (I.Symbols().Count() == 0) return;
  y = P.Bottom - h - M;
  // Walking backwards puts the last bottom symbol lowest, with earlier ones stacked above it.
  for (int k = I.Symbols().Count() - 1; k >= 0; --k) {
    const TSymbol& s = I.Symbols()[k];
    if (s.Alignment() != saBottom) continue;
    if (!(h < A)) break;
    plan.Symbols.push_back({s.Image(), P.Right - w - 3, y});
    A -= h;
    y -= h;
  }
}

// How many text rows of the grid's plain font the face holds.
int TextRowsThatFit(const ScheduleGridCore& g, const TGridRect& P, int M,
                    const TTextMeasurer& measure) {
  TFontSpec plain;
  plain.Size = g.FontSize();
  // At least 1, since a height of 0 would keep the loop below from ending. With M 2, height 13 and
  // bottom 40 the rows end at 15, 28 and 41, so two fit.
  const int th = std::max(1, measure.TextHeight(plain));
  int n = 0;
  while (M + (n + 1) * th < P.Bottom - 1) ++n;
  return n;
}

}  // namespace

void FitTextRows(std::map<int, std::vector<const TTextLine*>>& rows, int fit) {
  // As long as the highest index fits, empty rows between the lines are kept as they are.
  if (rows.empty() || fit <= 0 || rows.rbegin()->first < fit) return;
  // A low cell (one period) would lose its last rows: the used rows move up over the empty
  // ones, and what still does not fit follows on the last row.
  std::map<int, std::vector<const TTextLine*>> packed;
  int j = 0;
  for (auto& [index, pieces] : rows) {
    if (index < 0) continue;
    // With rows 0, 2 and 5 and a fit of 2, row 0 stays, row 2 becomes 1 and row 5 is appended to
    // row 1.
    auto& to = packed[std::min(j++, fit - 1)];
    to.insert(to.end(), pieces.begin(), pieces.end());
  }
  rows = std::move(packed);
}

namespace {

// The line's text, or the first of its shorter forms that fits the room; the shortest when
// none does.
const std::string& fittingText(const TTextLine& line, int room, const TFontSpec& font,
                               const TTextMeasurer& measure) {
  const auto& shorter = line.ShortTexts();
  if (shorter.empty() || measure.TextWidth(font, line.Text()) <= room) return line.Text();
  // The forms are tried in stored order and the last is the fallback, so they belong in order from
  // longest to shortest.
  for (const std::string& s : shorter)
    if (measure.TextWidth(font, s) <= room) return s;
  return shorter.back();
}

void placeTexts(const ScheduleGridCore& g, const TScheduleGridItem& I, const TGridRect& P,
                int M, int ST, bool patternAtLast, const TTextMeasurer& measure,
                TItemPaintPlan& plan) {
  // The symbol column is kept free at the right whenever there is an image list, even if this item
  // has no symbols.
  const int R = g.ImageList() ? g.ImageList()->Width() : 0;
  // Unnumbered lines take the next indexes after the highest, as NumberLines gives them.
  const TTextLines& lines = I.TextLines();
  int next = lines.GetMaxLineIndex() + 1;
  std::map<int, std::vector<const TTextLine*>> rows;
  for (const auto& line : lines)
    rows[line->LineIndex() == -1 ? next++ : line->LineIndex()].push_back(line.get());
  FitTextRows(rows, TextRowsThatFit(g, P, M, measure));
  const int rightEnd = P.Right - ST - R - 5;
  for (const auto& [j, pieces] : rows) {
    if (j < 0) continue;
    const TTextLine* prev = nullptr;
    int prevStart = 0, prevTw = 0;
    for (const TTextLine* line : pieces) {
      TFontSpec font;
      font.Name = TextFaceFor(g, *line);
      font.Size = g.FontSize();
      font.Bold = line->Font().Bold || line->Bold();
      font.Italic = line->Font().Italic || line->Italic();
      font.Underline = line->Font().Underline || line->Underline();
      font.StrikeOut = line->Font().StrikeOut || line->StrikeOut();
      const int th = measure.TextHeight(font);
      const bool left = line->Aligned() == taLeftJustify;
      const bool follows = prev && prev->Aligned() == line->Aligned();
      const int leftEnd = P.Left + ST + 2;
      // The room has to be reckoned from the same start positions as are set further down, or a
      // form could be chosen for a different gap.
      const int room = left ? rightEnd - (follows ? prevStart + ST + 2 + prevTw : leftEnd)
                            : (follows ? prevStart : rightEnd) - leftEnd;
      const std::string& text = fittingText(*line, room, font, measure);
      const int tw = measure.TextWidth(font, text) + 8;
      int start, right = rightEnd;
      if (follows) {
        if (left) {
          start = prevStart + ST + 2 + prevTw;
        } else {
          // A further right-aligned piece goes left of the previous one instead of onto it.
          start = prevStart - tw;
          right = prevStart;
        }
      } else {
        start = left ? leftEnd : P.Right - ST - R - 4 - tw - 1;
      }
      // Remembered before the height test, so a piece dropped for its height still holds its place
      // in the row.
      prev = line;
      prevStart = start;
      prevTw = tw;
      if (!(M + (j + 1) * th < P.Bottom - 1)) continue;
      TTextPiece piece;
      piece.Line = line;
      piece.Text = text;
      piece.Font = font;
      piece.Color = line->Color();
      // Over a pattern the item colour says little about contrast, so the line keeps its own
      // colour.
      if (g.UseTextComplementColor() && !patternAtLast)
        piece.Color = ComplementTextColor(I.Color(), piece.Color);
      // A left-aligned piece gets a box up to the right end, not just its own width.
      piece.Rect = {start, P.Top + M + j * th, right, P.Top + M + (j + 1) * th};
      plan.Texts.push_back(piece);
    }
  }
}

}  // namespace

TItemPaintPlan PlanItemPaint(const ScheduleGridCore& g, const TScheduleGridItem& I, int width,
                             int height, bool focused, const TTextMeasurer& measure,
                             int skipCols, int skipRows) {
  TItemPaintPlan plan;
  plan.Outer = {0, 0, width, height};
  TGridRect P = plan.Outer;
  // With labels on, the content starts 8 pixels down, because a label's box reaches that far below
  // the cell's top edge.
  const int M = g.ShowLabel() ? 8 : 2;
  const int ST = I.StripeThickness();
  plan.Marked = I.Marked();
  // The mark border stays one pixel wide: the stripe goes inside it.
  if (plan.Marked) P = {P.Left + 1, P.Top + 1, P.Right - 1, P.Bottom - 1};
  plan.P = P;
  if (ST > 0) plan.Stripe = {P.Left, P.Top, P.Left + ST, P.Bottom};
  plan.StripeGradient = I.StripeGradientFill();
  plan.Body = {P.Left + ST, P.Top, P.Right, P.Bottom};
  bool patternAtLast = false;
  plan.Hatch = hatchPasses(g, I, P, ST, skipCols, skipRows, patternAtLast);
  placeSymbols(g, I, P, M, plan);
  placeTexts(g, I, P, M, ST, patternAtLast, measure, plan);
  plan.StrikeOut = I.StrikeOut();
  plan.Focus = focused && g.FocusVisible();
  return plan;
}

const TGridLabel* LabelAt(const ScheduleGridCore& g, int col, int row) {
  if (!g.ShowLabel() || g.Labels().Count() == 0) return nullptr;
  const TGridLabel* label = g.Labels().FindLabel(col, row);
  if (!label) return nullptr;
  // Only the cell's first sub-cell is looked at; an item of Kind 1 there suppresses the label.
  const TScheduleGridItem* I = g.Items().FindItem(col, 0, row, 0, 0);
  if (I && I->Kind == 1) return nullptr;
  return label;
}

// The box straddles the cell's top edge and spans one sub-column. With the cell at (100, 50) and
// CW 60 it runs from (108, 41) to (151, 58).
TGridRect LabelRect(const ScheduleGridCore& g, int col, int row) {
  const int left = g.X(col, 0), top = g.Y(row, 0);
  return {left + 8, top - 9, left + g.CW() - 9, top + 8};
}

}  // namespace tessera
