/*
 * Prints a list as a ruled table, pulling row count and cell texts from the host's events. PrintAt
 * measures the columns once, then runs a page loop in which printPage sets the free rectangle,
 * lets the host draw its parts, and has printRows place rows until one no longer fits. The steps
 * share vr_, whose Top moves down as things are drawn, and nextRow_, the first row still to print.
 * done_ ends the loop on a later page, but on the starting page it only asks for a new one.
 */
#include "planprint/lumentableoutput.h"

#include <algorithm>

namespace tessera {

// CaptionLayout, DataLayout and Width are left out because measureColumns derives them again for
// each print.
void TlumenTableColumn::Assign(const TlumenTableColumn& s) {
  Caption = s.Caption;
  CaptionFont = s.CaptionFont;
  CaptionHorzAlign = s.CaptionHorzAlign;
  Font = s.Font;
  HorzAlign = s.HorzAlign;
  Style = s.Style;
  VertAlign = s.VertAlign;
  Visible = s.Visible;
  WordWrap = s.WordWrap;
}

std::string TlumenTableColumn::DisplayName() const {
  return Caption.empty() ? "TlumenTableColumn" : Caption;
}

// Columns are held by pointer, so a reference returned here stays valid when later additions make
// the vector grow.
TlumenTableColumn& TlumenTableColumns::Add() {
  items_.push_back(std::make_unique<TlumenTableColumn>());
  return *items_.back();
}

void TlumenTableColumns::Assign(const TlumenTableColumns& s) {
  if (&s == this) return;
  while (Count() > s.Count()) items_.pop_back();
  while (Count() < s.Count()) Add();
  for (int i = 0; i < Count(); ++i) Items(i).Assign(s.Items(i));
}

// Copies the settings but neither the event handlers nor the page state; both tables then point to
// the same Output.
void TlumenTable::Assign(const TlumenTable& s) {
  if (&s == this) return;
  AutoWidthCol = s.AutoWidthCol;
  BorderLeft = s.BorderLeft;
  BorderTop = s.BorderTop;
  BorderRight = s.BorderRight;
  BorderBottom = s.BorderBottom;
  ColMargin = s.ColMargin;
  Columns.Assign(s.Columns);
  Data = s.Data;
  Options = s.Options;
  Output = s.Output;
  RowMargin = s.RowMargin;
}

void TlumenTable::ClearPageState() {
  Reserve = 0;
  PageTableCount = 0;
}

TlumenOutput& TlumenTable::out() {
  if (!Output) throw Exception("Der Tabelle ist keine Druckausgabe zugeordnet.");
  return *Output;
}

std::string TlumenTable::cellText(int col, int row) {
  if (row < 0) return Columns.Items(col).Caption;
  std::string text;
  // The first row of a page skips the repeat question and shows its value. During column measuring
  // PageFirstRow is 0, so repeated cells count as empty there and the row they repeat supplies the
  // width.
  if (row > PageFirstRow && OnGetRepeat) {
    bool repeat = false;
    OnGetRepeat(*this, col, row, repeat);
    if (repeat) return text;
  }
  if (OnGetItem) OnGetItem(*this, col, row, text);
  return text;
}

// Extra space above a row, 0 without a handler; the caption asks with row -1.
int TlumenTable::lineWidth(int row) {
  int w = 0;
  if (OnGetLineWidth) OnGetLineWidth(*this, row, w);
  return w;
}

void TlumenTable::measureColumns() {
  TlumenOutput& o = out();
  int available = (o.Orientation == ortLandscape ? o.PaperHeight() : o.PaperWidth()) -
                  BorderRight - BorderLeft;
  for (int c = 0; c < Columns.Count(); ++c) {
    TlumenTableColumn& col = Columns.Items(c);
    // Layouts are set before the skip below, since the fill column is drawn with them too although
    // its width is not measured from its texts.
    col.CaptionLayout = FontToTextLayout(col.CaptionFont, col.CaptionHorzAlign, vaCenter, false);
    col.DataLayout = FontToTextLayout(col.Font, col.HorzAlign, col.VertAlign, col.WordWrap);
    if (c == AutoWidthCol || !col.Visible) continue;
    col.Width = o.TextWidth(col.Caption, col.CaptionLayout) + 2 * ColMargin;
    for (int r = 0; r < rowCount_; ++r)
      col.Width = std::max(col.Width, o.TextWidth(cellText(c, r), col.DataLayout) + 2 * ColMargin);
    // With 1900 between the borders and 1200 used by the measured columns, the fill column gets
    // 700.
    available -= col.Width;
  }
  // A table wider than the page leaves the fill column no room rather than a negative width.
  if (AutoWidthCol >= 0 && AutoWidthCol < Columns.Count())
    Columns.Items(AutoWidthCol).Width = std::max(0, available);
}

int TlumenTable::measureRow(int row) {
  TlumenOutput& o = out();
  int h = 0, x = vr_.Left;
  for (int c = 0; c < Columns.Count(); ++c) {
    const TlumenTableColumn& col = Columns.Items(c);
    if (!col.Visible) continue;
    const std::string text = cellText(c, row);
    if (!text.empty()) {
      // The width matches the text rectangle in drawRow, which runs from x + ColMargin to x +
      // col.Width; if the two differed, wrapped text could need more lines than the row has room
      // for.
      const TlumenRect m = o.MeasureText(text, x, vr_.Top, col.Width - ColMargin, 0,
                                         row < 0 ? col.CaptionLayout : col.DataLayout);
      h = std::max(h, m.Bottom - m.Top + 2 * RowMargin);
    }
    x += col.Width;
  }
  return h;
}

bool TlumenTable::drawRow(int row, bool clipped) {
  TlumenOutput& o = out();
  int h = measureRow(row);
  // A clipped call repeats one that failed and had already added this space, so it must not be
  // added twice.
  if (!clipped) vr_.Top += lineWidth(row);
  if (vr_.Bottom - vr_.Top < h) {
    if (!clipped) return false;
    // A row higher than the page: what fits is printed, the rest is cut off.
    h = std::max(0, vr_.Bottom - vr_.Top);
    o.SetClipRect({vr_.Left, vr_.Top, vr_.Right, vr_.Bottom});
  }
  const TlumenPenStyle pen = MakePenStyle(clBlack, pmCopy, psSolid, 2);
  int right = vr_.Right;
  if ((Options & toFrameToColumns) && (AutoWidthCol < 0 || AutoWidthCol >= Columns.Count())) {
    int x = vr_.Left;
    for (int c = 0; c < Columns.Count(); ++c)
      if (Columns.Items(c).Visible) x += Columns.Items(c).Width;
    right = std::min(right, x);
  }
  o.DrawFrame({vr_.Left, vr_.Top, right, vr_.Top + h}, pen);
  int x = vr_.Left;
  for (int c = 0; c < Columns.Count(); ++c) {
    const TlumenTableColumn& col = Columns.Items(c);
    if (!col.Visible) continue;
    const TlumenRect text{x + ColMargin, vr_.Top + RowMargin, x + col.Width,
                          vr_.Top + h - RowMargin};
    o.DrawLine(x + col.Width, vr_.Top, x + col.Width, vr_.Top + h, pen);
    o.DrawText(text, cellText(c, row), row < 0 ? col.CaptionLayout : col.DataLayout);
    x += col.Width;
  }
  if (clipped) o.ResetClipRect();
  vr_.Top += h;
  if (row < 0 && (Options & toCaptionUnderline)) vr_.Top += lineWidth(-1);
  return true;
}

void TlumenTable::printRows() {
  PageFirstRow = nextRow_;
  vr_.Top += 8;
  if (nextRow_ == 0 || (Options & toCaptionOnEveryPage)) {
    // Without room for the caption no row is tried: on the starting page PrintAt then moves to a
    // new page, on a later one it stops.
    if (!drawRow(-1)) {
      done_ = true;
      return;
    }
  }
  ++PageTableCount;
  int drawn = 0;
  while (nextRow_ < rowCount_) {
    if (drawRow(nextRow_)) {
      ++nextRow_;
      ++drawn;
      continue;
    }
    // Clipping waits until a fresh page has been tried. It also guarantees progress, as each later
    // page that gets past its caption prints at least one row.
    if (drawn == 0 && !startPage_) {
      // Not even a fresh page holds this row: print it clipped here and go on.
      drawRow(nextRow_, true);
      ++nextRow_;
      ++drawn;
      continue;
    }
    done_ = drawn == 0;
    return;
  }
}

void TlumenTable::printPage() {
  TlumenOutput& o = out();
  const bool landscape = o.Orientation == ortLandscape;
  const int paperW = landscape ? o.PaperHeight() : o.PaperWidth();
  const int paperH = landscape ? o.PaperWidth() : o.PaperHeight();
  vr_.Left = BorderLeft;
  vr_.Top = BorderTop + (startPage_ ? topOffset_ : 0);
  vr_.Right = paperW - BorderRight;
  vr_.Bottom = paperH - BorderBottom - Reserve;
  printed_ = true;
  // HeaderHeight still holds the height of the block above an earlier table; if that was 150, less
  // than 300 of free height counts as too little to start.
  if (vr_.Bottom - vr_.Top < 2 * HeaderHeight) {
    done_ = true;
    return;
  }
  // Below something else on this page, the block above the table goes to the next page with
  // the table's first rows rather than stand alone at the bottom.
  const bool movable = startPage_ && nextRow_ == 0 && (topOffset_ > 0 || PageTableCount > 0);
  const int tablesBefore = PageTableCount;
  const int b = vr_.Bottom;
  if (OnDrawHeaderFooter) OnDrawHeaderFooter(*this, vr_);
  Reserve = b - vr_.Bottom + 80;
  // Taken after the header and footer are drawn, so dropping back to the mark removes the heading
  // and rows but leaves those on the page.
  const int mark = o.PageMark();
  const TlumenRect start = vr_;
  const int t = vr_.Top;
  if (OnDrawBeforeTable) OnDrawBeforeTable(*this, vr_);
  if (PageTableCount == 0) HeaderHeight = vr_.Top - t;
  printRows();
  // With 30 rows, a page that took only row 0 is undone, as 1 < 2; a table of a single row is
  // content with that one. Resetting nextRow_ and setting done_ makes PrintAt start over on a new
  // page.
  if (movable && nextRow_ < std::min(rowCount_, HeadingKeepRows)) {
    o.DropSince(mark);
    vr_ = start;
    nextRow_ = 0;
    PageTableCount = tablesBefore;
    done_ = true;
    return;
  }
  if (OnDrawAfterTable) OnDrawAfterTable(*this, vr_);
}

int TlumenTable::PrintAt(int topOffset) {
  if (Columns.Count() == 0) return 0;
  rowCount_ = 0;
  if (OnGetItemCount) OnGetItemCount(*this, rowCount_);
  topOffset_ = topOffset;
  printed_ = false;
  // Must be reset before measuring, because cellText compares rows with it.
  PageFirstRow = 0;
  measureColumns();
  IsFirstPage = true;
  startPage_ = true;
  done_ = false;
  nextRow_ = 0;
  if (rowCount_ == 0 && (Options & toCaptionWhenEmpty)) printPage();
  // done_ is ignored while startPage_ holds, which gives a table that found no room one more try
  // on a new page. An empty list never enters the loop.
  while ((!done_ || startPage_) && nextRow_ < rowCount_) {
    if (nextRow_ > 0 || (done_ && startPage_)) {
      out().NewPage();
      done_ = false;
      // The host's heading goes on the page where the first rows are printed.
      IsFirstPage = nextRow_ == 0;
      startPage_ = false;
      ClearPageState();
    }
    printPage();
  }
  return printed_ ? vr_.Top - BorderTop : 0;
}

}  // namespace tessera
