/*
 * Spreads a matrix of columns and rows over as many pages as it needs and records it on a print
 * job. PrintAt is the way in: it sorts overlapping cells into lanes, measures the header bands,
 * then picks for each page the columns and rows that fit and hands them to drawPage as a Page.
 * Lane numbers, colWidths_ and rowHeights_ must be computed before columns and rows are placed,
 * because the drawing helpers read them. The host takes part through callbacks before the grid,
 * after it and at each drawn cell.
 */
#include "planprint/lumengridoutput.h"

#include <algorithm>

namespace tessera {

// A header number past the end gives the total length of all headers, as the sum stops at Count().
int TlumenGridHeaders::StartOf(int header) const {
  int start = 0;
  for (int i = 0; i < header && i < Count(); ++i) start += Items(i).Length;
  return start;
}

// Spans are half-open: with lengths 2 and 3 the headers hold 0 to 1 and 2 to 4, so index 2 gives
// header 1 and index 5 gives -1.
int TlumenGridHeaders::FirstHeaderAt(int index) const {
  int start = 0;
  for (int i = 0; i < Count(); ++i) {
    const int end = start + Items(i).Length;
    if (index >= start && index < end) return i;
    start = end;
  }
  return -1;
}

// Does not check where the span ends, unlike FirstHeaderAt: with lengths 2 and 3, index 9 still
// gives header 1. Bands that end before the page's last column or row are therefore drawn up to
// their final header.
int TlumenGridHeaders::LastHeaderAt(int index) const {
  int start = 0, last = -1;
  for (int i = 0; i < Count(); ++i) {
    if (start <= index) last = i;
    start += Items(i).Length;
  }
  return last;
}

// A real column takes the row away, which keeps the two exclusive. A negative value clears the
// column and leaves the row as it is.
void TlumenSplitter::SetCol(int value) {
  col_ = value;
  if (value >= 0) row_ = -1;
}

void TlumenSplitter::SetRow(int value) {
  row_ = value;
  if (value >= 0) col_ = -1;
}

// Output is copied as a pointer, so both grids then draw on the same job. HostObject, IsFirstPage
// and the computed sizes stay those of the target.
void TlumenGrid::Assign(const TlumenGrid& s) {
  if (&s == this) return;
  BorderLeft = s.BorderLeft;
  BorderTop = s.BorderTop;
  BorderRight = s.BorderRight;
  BorderBottom = s.BorderBottom;
  Cells.Assign(s.Cells);
  CellBorder = s.CellBorder;
  CellHeight = s.CellHeight;
  CellWidth = s.CellWidth;
  CellOrientation = s.CellOrientation;
  CellDefaultColor = s.CellDefaultColor;
  ColCount = s.ColCount;
  RowCount = s.RowCount;
  EdgeColor = s.EdgeColor;
  HorzHeaderBands.Assign(s.HorzHeaderBands);
  VertHeaderBands.Assign(s.VertHeaderBands);
  MaxOffset = s.MaxOffset;
  LabelHeight = s.LabelHeight;
  LabelWidth = s.LabelWidth;
  LabelFont = s.LabelFont;
  DrawColLines = s.DrawColLines;
  HorzAlign = s.HorzAlign;
  VertAlign = s.VertAlign;
  Output = s.Output;
  RepeatHeader = s.RepeatHeader;
  Splitters.Assign(s.Splitters);
}

// The result is never below min. A horizontal cell at Row 3 with Length 2 needs 5 rows; in
// vertical orientation Length counts columns, so the same cell needs 4.
void TlumenGrid::SetRowCountFromCells(int min) {
  int n = min;
  for (int i = 0; i < Cells.Count(); ++i) {
    const TlumenCell& c = Cells.Items(i);
    n = std::max(n, CellOrientation == goVertical ? c.Row + 1 : c.Row + c.Length);
  }
  RowCount = n;
}

// PrintAt calls this before anything else touches the job, which is why the private helpers can
// use Output directly.
TlumenOutput& TlumenGrid::out() {
  if (!Output) throw Exception("Dem Raster ist keine Druckausgabe zugeordnet.");
  return *Output;
}

namespace {

// Both ranges include their ends, so 0 to 2 and 2 to 4 overlap while 0 to 2 and 3 to 4 do not.
bool Overlap(int a0, int a1, int b0, int b1) { return a0 <= b1 && b0 <= a1; }

const TlumenPenStyle kLinePen = MakePenStyle(clBlack, pmCopy, psSolid, 1);

}  // namespace

// Gives each cell the lowest lane not taken by an overlapping cell before it in the list, so list
// order decides who stays in lane 0. In one column, cells on rows 0 to 2, 1 to 3 and 3 to 4 get
// lanes 0, 1 and 0, and the column becomes two CellWidth wide.
void TlumenGrid::computeLanes() {
  const bool horizontal = CellOrientation == goHorizontal;
  for (int i = 0; i < Cells.Count(); ++i) {
    TlumenCell& c = Cells.Items(i);
    int lane = 0;
    // After a step to the next lane the search starts again at the first cell, because a cell
    // already passed may sit in the new lane. It ends since each earlier cell can block just one
    // lane.
    for (bool moved = true; moved;) {
      moved = false;
      for (int j = 0; j < i && !moved; ++j) {
        const TlumenCell& e = Cells.Items(j);
        const bool collides =
            horizontal ? e.HorzOffset == lane && e.Col == c.Col &&
                             Overlap(e.Row, e.Row + e.Length - 1, c.Row, c.Row + c.Length - 1)
                       : e.UseOffset && e.VertOffset == lane && e.Row == c.Row &&
                             Overlap(e.Col, e.Col + e.Length - 1, c.Col, c.Col + c.Length - 1);
        if (collides) {
          ++lane;
          moved = true;
        }
      }
    }
    (horizontal ? c.HorzOffset : c.VertOffset) = lane;
    // Lanes count from 0, so a MaxOffset of 1 allows two lanes. A cell beyond that is neither
    // drawn nor given room.
    c.Fits = lane <= MaxOffset;
  }
  // Each column and row starts at the plain cell size and grows below to hold its highest lane in
  // use.
  colWidths_.assign(std::size_t(ColCount), CellWidth);
  rowHeights_.assign(std::size_t(RowCount), CellHeight);
  for (int i = 0; i < Cells.Count(); ++i) {
    const TlumenCell& c = Cells.Items(i);
    if (!c.Fits) continue;
    if (horizontal && c.Col >= 0 && c.Col < ColCount)
      colWidths_[std::size_t(c.Col)] =
          std::max(colWidths_[std::size_t(c.Col)], (c.HorzOffset + 1) * CellWidth);
    if (!horizontal && c.Row >= 0 && c.Row < RowCount)
      rowHeights_[std::size_t(c.Row)] =
          std::max(rowHeights_[std::size_t(c.Row)], (c.VertOffset + 1) * CellHeight);
  }
}

// Runs through PrintAt's guard, so lane numbers do not outlive a print. Fits keeps its last value.
void TlumenGrid::resetLanes() {
  for (int i = 0; i < Cells.Count(); ++i) {
    Cells.Items(i).HorzOffset = 0;
    Cells.Items(i).VertOffset = 0;
  }
}

// An index outside the computed sizes counts as a plain cell, so a span reaching past the matrix
// still has a width.
int TlumenGrid::cw(int k) const {
  return k >= 0 && k < int(colWidths_.size()) ? colWidths_[std::size_t(k)] : CellWidth;
}

int TlumenGrid::rh(int r) const {
  return r >= 0 && r < int(rowHeights_.size()) ? rowHeights_[std::size_t(r)] : CellHeight;
}

// Both ends are included, and from greater than to gives 0. The cell and header code relies on
// that for the first column of a page.
int TlumenGrid::sumCW(int from, int to) const {
  int s = 0;
  for (int k = from; k <= to; ++k) s += cw(k);
  return s;
}

int TlumenGrid::sumRH(int from, int to) const {
  int s = 0;
  for (int r = from; r <= to; ++r) s += rh(r);
  return s;
}

// The tallest caption with its border above and below sets the height. Half of LabelHeight is
// added because labels are centred on row lines, so those on the page's top line reach up into the
// bands.
int TlumenGrid::horzBandHeight(int band) const {
  const TlumenGridHeaders& hs = HorzHeaderBands.Items(band).Headers;
  int h = 0;
  for (int i = 0; i < hs.Count(); ++i) {
    const TlumenGridHeader& hd = hs.Items(i);
    const TlumenTextLayout l = FontToTextLayout(hd.Font, hd.HorzAlign, hd.VertAlign, false);
    h = std::max(h, Output->TextHeight(hd.Caption, l) + 2 * hd.Border);
  }
  if (hs.Count() > 0 && LabelHeight > 0) h += LabelHeight / 2;
  return h;
}

int TlumenGrid::vertBandWidth(int band) const {
  const TlumenGridHeaders& hs = VertHeaderBands.Items(band).Headers;
  int w = 0;
  for (int i = 0; i < hs.Count(); ++i) {
    const TlumenGridHeader& hd = hs.Items(i);
    const TlumenTextLayout l = FontToTextLayout(hd.Font, hd.HorzAlign, hd.VertAlign, false);
    w = std::max(w, Output->TextWidth(hd.Caption, l) + 2 * hd.Border);
  }
  return w;
}

// The part of the matrix on one page, with c0 to c1 and r0 to r1 both inclusive. GX and GY, the
// corner where the cells begin, are derived from VR, so moving VR for alignment moves the cells
// and headers along with it.
struct TlumenGrid::Page {
  int c0, c1, r0, r1;
  TlumenRect VR;
  int HH, VW, W, H;
  std::vector<int> bandHeights, bandWidths;  // of the bands shown on this page
  int GX() const { return VR.Left + VW; }
  int GY() const { return VR.Top + HH; }
};

int TlumenGrid::PrintAt(int topOffset) {
  if (ColCount < 1 || RowCount < 1) return 0;
  TlumenOutput& o = out();
  // Set up before the lanes are computed, so they are reset even when a host callback or the job
  // throws.
  struct LaneGuard {
    TlumenGrid& g;
    ~LaneGuard() { g.resetLanes(); }
  } guard{*this};
  computeLanes();
  std::vector<int> hHeights, vWidths;
  for (int b = 0; b < HorzHeaderBands.Count(); ++b) hHeights.push_back(horzBandHeight(b));
  for (int b = 0; b < VertHeaderBands.Count(); ++b) vWidths.push_back(vertBandWidth(b));

  // The job keeps the paper size as for portrait, so landscape swaps the sides here.
  const bool landscape = o.Orientation == ortLandscape;
  const int paperW = landscape ? o.PaperHeight() : o.PaperWidth();
  const int paperH = landscape ? o.PaperWidth() : o.PaperHeight();
  IsFirstPage = true;
  int c0 = 0, r0 = 0, result = 0;
  for (bool first = true; c0 < ColCount; first = false) {
    if (!first) {
      // The first part goes on the job's current page, below whatever the host has drawn there.
      // IsFirstPage changes before the callback below, so PageHeading already gives the continued
      // form.
      o.NewPage();
      IsFirstPage = false;
    }
    Page p{};
    p.VR = {BorderLeft, BorderTop + (first ? topOffset : 0), paperW - BorderRight,
            paperH - BorderBottom};
    // The host gets VR by reference and may shrink it, so this must come before the columns and
    // rows are fitted.
    if (OnDrawBeforeGrid) OnDrawBeforeGrid(*this, p.VR);
    p.c0 = c0;
    p.r0 = r0;
    // Without RepeatHeader the top bands appear just on pages that start at row 0 and the side
    // bands on those that start at column 0. Elsewhere the lists stay empty, take no room and draw
    // nothing.
    if (r0 == 0 || RepeatHeader) p.bandHeights = hHeights;
    if (c0 == 0 || RepeatHeader) p.bandWidths = vWidths;
    for (int h : p.bandHeights) p.HH += h;
    for (int w : p.bandWidths) p.VW += w;

    // The first column is taken even if it is too wide, so the loop always moves on. With 1800 of
    // width, 300 of side bands and columns of 100, 1400 is left after the first column, which
    // makes 15 in all. Rows work the same way.
    int k = c0, left = p.VR.Width() - p.VW - cw(c0);
    while (k + 1 < ColCount && left >= cw(k + 1)) left -= cw(++k);
    p.c1 = k;
    int r = r0, below = p.VR.Height() - p.HH - rh(r0);
    while (r + 1 < RowCount && below >= rh(r + 1)) below -= rh(++r);
    p.r1 = r;
    p.W = sumCW(p.c0, p.c1);
    p.H = sumRH(p.r0, p.r1);

    // Alignment has to wait until W and H are known from the fitting above.
    if (HorzAlign == haCenter) p.VR.Left = (paperW - (p.VW + p.W)) / 2;
    if (HorzAlign == haRight) p.VR.Left = paperW - (p.VW + p.W);
    if (VertAlign == vaCenter) p.VR.Top = (paperH - (p.HH + p.H)) / 2;
    if (VertAlign == vaBottom) p.VR.Top = paperH - (p.HH + p.H) - BorderBottom;

    drawPage(p);
    if (OnDrawAfterGrid) OnDrawAfterGrid(*this, p.VR);
    result = p.GY() + p.H - BorderTop;

    // Rows run out first, then the next columns start again at row 0. If 10 columns and 30 rows
    // fit, a matrix of 12 by 50 takes four pages: columns 0 to 9 twice, then 10 to 11 twice.
    if (p.r1 == RowCount - 1) {
      r0 = 0;
      c0 = p.c1 + 1;
    } else {
      r0 = p.r1 + 1;
    }
  }
  return result;
}

void TlumenGrid::drawHeader(const TlumenGridHeader& h, const TlumenRect& r, bool vertical) {
  TlumenOutput& o = *Output;
  o.FillRect(r, MakeBrushStyle(h.Color, bsSolid));
  o.DrawTextInset(r, h.Border, h.Caption,
                  FontToTextLayout(h.Font, h.HorzAlign, h.VertAlign, false));
  if (DrawColLines) o.DrawLine(r.Left, r.Top, r.Left, r.Bottom, kLinePen);
  o.DrawLine(r.Left, r.Top, r.Right, r.Top, kLinePen);
  if (vertical)
    o.DrawLine(r.Left, r.Bottom, r.Right, r.Bottom, kLinePen);
  else
    o.DrawLine(r.Right, r.Top, r.Right, r.Bottom, kLinePen);
}

void TlumenGrid::drawHeaders(const Page& p) {
  TlumenOutput& o = *Output;
  // The corner between side and top bands is filled only where both kinds are shown.
  if (EdgeColor != clNone && ((p.c0 == 0 && p.r0 == 0) || RepeatHeader)) {
    o.FillRect({p.VR.Left, p.VR.Top, p.GX(), p.GY()}, MakeBrushStyle(EdgeColor, bsSolid));
    o.DrawLine(p.VR.Left, p.VR.Top, p.VR.Left, p.GY(), kLinePen);
    o.DrawLine(p.VR.Left, p.VR.Top, p.GX(), p.VR.Top, kLinePen);
  }
  int x = p.VR.Left;
  for (std::size_t b = 0; b < p.bandWidths.size(); ++b) {
    const TlumenGridHeaders& hs = VertHeaderBands.Items(int(b)).Headers;
    const int first = hs.FirstHeaderAt(p.r0), last = hs.LastHeaderAt(p.r1);
    int y = p.GY();
    for (int i = std::max(first, 0); first >= 0 && i <= last; ++i) {
      // The header is cut to the rows of this page: one over rows 4 to 9 on a page with rows 6 to
      // 12 gets the height of 6 to 9, and its caption is placed within that part.
      const int s = hs.StartOf(i), e = s + hs.Items(i).Length - 1;
      const int h = sumRH(std::max(s, p.r0), std::min(e, p.r1));
      drawHeader(hs.Items(i), {x, y, x + p.bandWidths[b], y + h}, true);
      y += h;
    }
    x += p.bandWidths[b];
  }
  int y = p.VR.Top;
  for (std::size_t b = 0; b < p.bandHeights.size(); ++b) {
    const TlumenGridHeaders& hs = HorzHeaderBands.Items(int(b)).Headers;
    const int first = hs.FirstHeaderAt(p.c0), last = hs.LastHeaderAt(p.c1);
    int hx = p.GX();
    for (int i = std::max(first, 0); first >= 0 && i <= last; ++i) {
      const int s = hs.StartOf(i), e = s + hs.Items(i).Length - 1;
      const int w = sumCW(std::max(s, p.c0), std::min(e, p.c1));
      drawHeader(hs.Items(i), {hx, y, hx + w, y + p.bandHeights[b]}, false);
      hx += w;
    }
    y += p.bandHeights[b];
  }
}

void TlumenGrid::drawCells(const Page& p) {
  TlumenOutput& o = *Output;
  const int gx = p.GX(), gy = p.GY();
  // Cells are not cut to the page by hand: a cell running past the last row gets its full
  // rectangle, and the clip trims it. The guard lifts the clip even if OnDrawCell throws.
  o.SetClipRect({p.VR.Left, p.VR.Top, gx + p.W, gy + p.H});
  struct ClipGuard {
    TlumenOutput& o;
    ~ClipGuard() { o.ResetClipRect(); }
  } guard{o};
  for (int i = 0; i < Cells.Count(); ++i) {
    TlumenCell& c = Cells.Items(i);
    if (!c.Fits || c.Col < p.c0 || c.Col > p.c1) continue;
    // A cell that spans columns sits in a single row, so it cannot continue on a page further
    // down.
    const bool spansCols = CellOrientation == goVertical && c.UseOffset;
    const int lastRow = spansCols ? c.Row : c.Row + c.Length - 1;
    const bool here = c.Row >= p.r0 && c.Row <= p.r1;
    // A cell begun on an earlier page goes on over every page its rows reach.
    const bool continued = p.r0 > 0 && c.Row < p.r0 && lastRow >= p.r0;
    if (!here && !continued) continue;
    const int firstRow = here ? c.Row : p.r0;
    TlumenRect r;
    // The lane shifts the cell inside its column: at column 4 in lane 1, on a page from column 2
    // with columns 2 and 3 each 100 wide, it starts 300 right of gx.
    r.Left = gx + sumCW(p.c0, c.Col - 1) + c.HorzOffset * CellWidth;
    r.Top = gy + sumRH(p.r0, firstRow - 1) + c.VertOffset * CellHeight;
    if (spansCols) {
      r.Right = r.Left + sumCW(c.Col, c.Col + c.Length - 1);
      r.Bottom = r.Top + CellHeight;
    } else {
      r.Right = r.Left + CellWidth;
      r.Bottom = r.Top + sumRH(firstRow, lastRow);
    }
    o.FillRect(r, MakeBrushStyle(c.Color, bsSolid));
    o.DrawLine(r.Left, r.Top, r.Right, r.Top, kLinePen);
    if (DrawColLines) {
      o.DrawLine(r.Left, r.Top, r.Left, r.Bottom, kLinePen);
      o.DrawLine(r.Right, r.Top, r.Right, r.Bottom, kLinePen);
      o.DrawLine(r.Left, r.Bottom, r.Right, r.Bottom, kLinePen);
    }
    if (OnDrawCell) OnDrawCell(*this, c, r);
  }
}

void TlumenGrid::drawSplitters(const Page& p) {
  TlumenOutput& o = *Output;
  const int gx = p.GX(), gy = p.GY();
  // The first match in the list wins when several splitters name the same column or row.
  auto firstSplitter = [this](bool col, int index) -> const TlumenSplitter* {
    for (int i = 0; i < Splitters.Count(); ++i) {
      const TlumenSplitter& s = Splitters.Items(i);
      if ((col ? s.Col() : s.Row()) == index) return &s;
    }
    return nullptr;
  };
  // Gives the size of the outer bands the line leaves out. With bands of 50 and 40, Bands 0 starts
  // the line below both, Bands 1 starts it 50 down so it crosses the inner band, and 2 or more
  // starts it at the top.
  auto bandsExceptLast = [](const std::vector<int>& sizes, int keep) {
    int s = 0;
    for (int i = 0; i < int(sizes.size()) - keep; ++i) s += sizes[std::size_t(i)];
    return s;
  };
  int x = gx;
  for (int k = p.c0; k <= p.c1; ++k) {
    x += cw(k);
    if (const TlumenSplitter* s = firstSplitter(true, k))
      o.DrawLine(x, p.VR.Top + bandsExceptLast(p.bandHeights, s->Bands) + 1, x, gy + p.H - 1,
                 MakePenStyle(s->Color, pmCopy, psSolid, s->Thickness));
  }
  int y = gy;
  for (int r = p.r0; r <= p.r1; ++r) {
    y += rh(r);
    if (const TlumenSplitter* s = firstSplitter(false, r))
      o.DrawLine(p.VR.Left + bandsExceptLast(p.bandWidths, s->Bands) + 1, y, gx + p.W - 1, y,
                 MakePenStyle(s->Color, pmCopy, psSolid, s->Thickness));
  }
}

void TlumenGrid::drawLabels(const Page& p) {
  if (Labels.Count() == 0) return;
  TlumenOutput& o = *Output;
  const TlumenTextLayout layout = FontToTextLayout(LabelFont, haCenter, vaCenter, false);
  int y = p.GY();
  for (int r = p.r0; r <= p.r1; ++r) {
    int x = p.GX();
    for (int k = p.c0; k <= p.c1; ++k) {
      for (int i = 0; i < Labels.Count(); ++i) {
        const TlumenLabel& l = Labels.Items(i);
        if (l.Col != k || l.Row != r) continue;
        // Centres a box of LabelWidth in the column: 300 wide with a LabelWidth of 200 leaves 50
        // on either side. A narrower column is filled completely.
        const int f = std::max(0, (cw(k) - LabelWidth) / 2);
        const TlumenRect box{x + f, y - LabelHeight / 2, x + cw(k) - f, y + LabelHeight / 2};
        o.DrawRectangle(box, kLinePen, MakeBrushStyle(l.Color, bsSolid));
        o.DrawText(box, l.Text, layout);
        break;
      }
      x += cw(k);
    }
    y += rh(r);
  }
}

// The order matters, as later drawing covers earlier: background and grid lines first, then cells,
// splitters and, on top, the labels.
void TlumenGrid::drawPage(Page& p) {
  TlumenOutput& o = *Output;
  drawHeaders(p);
  const int gx = p.GX(), gy = p.GY();
  o.FillRect({gx, gy, gx + p.W, gy + p.H}, MakeBrushStyle(CellDefaultColor, bsSolid));
  if (DrawColLines) {
    int x = gx;
    o.DrawLine(x, gy, x, gy + p.H, kLinePen);
    for (int k = p.c0; k <= p.c1; ++k) {
      x += cw(k);
      o.DrawLine(x, gy, x, gy + p.H, kLinePen);
    }
  }
  int y = gy;
  o.DrawLine(gx, y, gx + p.W, y, kLinePen);
  for (int r = p.r0; r <= p.r1; ++r) {
    y += rh(r);
    o.DrawLine(gx, y, gx + p.W, y, kLinePen);
  }
  if (!DrawColLines) {
    // VR is narrowed to the columns drawn before the frame goes round it, and OnDrawAfterGrid then
    // receives the narrowed rectangle.
    p.VR.Right = gx + p.W;
    o.DrawFrame(p.VR, kLinePen);
  }
  drawCells(p);
  drawSplitters(p);
  drawLabels(p);
}

}  // namespace tessera
