/*
 * Holds the geometry of a grid, its bars and one selected rectangle, and turns mouse and scroll
 * input into changes of them, drawing on an abstract canvas. MouseDown sets the selection and the
 * kind of drag, MouseMove reshapes the selection through dragTo and asks a handler for consent,
 * and MouseUp applies the difference from the start to the selected bars. The drag state lives in
 * TXGridSelection, whose SetBounds acts differently for each kind of drag. Bars have fractional
 * positions that are rounded to whole cells for display. Invalidate asks the host for a repaint
 * unless an update bracket is open; Rebuild also has it set the scroll bars.
 */
#include "gridcontrols/xgridclasses_core.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tessera {

namespace {

constexpr const char* kIndexOutOfRange = "Index out of range!";
// How close to an edge of the single selected bar Ctrl turns a click into a resize.
constexpr int kEdgeReach = 8;

// Holds the grid's update bracket open, also when an event handler throws.
class UpdateBracket {
 public:
  explicit UpdateBracket(XGridCore& grid) : grid_(grid) { grid_.BeginUpdate(); }
  ~UpdateBracket() { grid_.EndUpdate(); }
  UpdateBracket(const UpdateBracket&) = delete;
  UpdateBracket& operator=(const UpdateBracket&) = delete;

 private:
  XGridCore& grid_;
};

// Ranges include their start and exclude their end, so neighbours do not overlap: a bar at column
// 1 with width 3 ends at 4 and misses one that starts at 4.
bool overlaps(double a, double aLength, double b, double bLength) {
  return a < b + bLength && b < a + aLength;
}

bool isResize(TXGridDragKind k) {
  return k == TXGridDragKind::SizeTop || k == TXGridDragKind::SizeLeft ||
         k == TXGridDragKind::SizeBottom || k == TXGridDragKind::SizeRight;
}

bool isVertical(TXGridDragKind k) {
  return k == TXGridDragKind::SizeTop || k == TXGridDragKind::SizeBottom;
}

}  // namespace

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0. The clamp keeps the
// conversion to int in range, and NaN, which a clamp would let through, becomes 0.
int RoundHalfEven(double v) {
  if (std::isnan(v)) return 0;
  v = std::clamp(v, -1e9, 1e9);
  const double down = std::floor(v), rest = v - down;
  double r = down;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0)) r = down + 1;
  return static_cast<int>(r);
}

// ---- TXGridIntArray ----

void TXGridIntArray::SetCount(int count) {
  if (count < 0) throw EXGridIntArrayError(kIndexOutOfRange);
  // New entries start with Default. Shrinking drops the sizes at the end, so growing again does
  // not bring them back.
  items_.resize(static_cast<size_t>(count), Default);
}

int TXGridIntArray::Get(int index) const {
  if (index < 0 || index >= Count()) throw EXGridIntArrayError(kIndexOutOfRange);
  return items_[static_cast<size_t>(index)];
}

void TXGridIntArray::Set(int index, int value) {
  if (index < 0 || index >= Count()) throw EXGridIntArrayError(kIndexOutOfRange);
  items_[static_cast<size_t>(index)] = value;
}

// ---- TXGridElement ----

TXGridElement::~TXGridElement() {
  // The selection holds plain pointers, so a bar takes itself out before it goes. While the grid
  // is being destroyed this is skipped, because Selection() could create a new one on a
  // half-destroyed grid.
  if (!grid_.destroying_) grid_.Selection().Forget(this);
}

void TXGridElement::set(double& field, double v) {
  if (field == v) return;
  field = v;
  Changed();
}

void TXGridElement::SetCol(double v) { set(col_, v); }
void TXGridElement::SetRow(double v) { set(row_, v); }
// A width that is not above zero is ignored without an error and the old one stays; SetHeight()
// does the same.
void TXGridElement::SetWidth(double v) {
  if (v > 0) set(width_, v);
}
void TXGridElement::SetHeight(double v) {
  if (v > 0) set(height_, v);
}

void TXGridElement::Assign(const TXGridElement& other) {
  UpdateBracket bracket(grid_);
  SetCol(other.col_);
  SetRow(other.row_);
  SetWidth(other.width_);
  SetHeight(other.height_);
}

void TXGridElement::Draw(TXGridCanvas&, TXGridOverhang&) {}

TGridRect TXGridElement::Rect() const { return grid_.ElementRect(col_, row_, width_, height_); }

void TXGridElement::Changed() { grid_.Invalidate(); }

// ---- TXGridElements ----

TXGridElements::TXGridElements(XGridCore& grid, Factory factory)
    : grid_(grid), factory_(std::move(factory)) {}

TXGridElements::~TXGridElements() = default;

TXGridElement& TXGridElements::operator[](int index) const {
  if (index < 0 || index >= Count()) detail::throwListIndexError(index);
  return *items_[static_cast<size_t>(index)];
}

// Clears the selection before the new bar joins. The returned reference stays valid when more bars
// are added, as the list stores pointers and the bars themselves do not move.
TXGridElement& TXGridElements::Add() {
  UpdateBracket bracket(grid_);
  grid_.Selection().Clear();
  items_.push_back(factory_ ? factory_(grid_) : std::make_unique<TXGridElement>(grid_));
  return *items_.back();
}

void TXGridElements::Delete(int index) {
  if (index < 0 || index >= Count()) detail::throwListIndexError(index);
  // Erasing destroys the bar, whose destructor removes it from the selection, so no dangling
  // pointer stays there. Later bars move down by one index.
  items_.erase(items_.begin() + index);
  grid_.Invalidate();
}

void TXGridElements::Clear() {
  if (items_.empty()) return;
  items_.clear();
  grid_.Invalidate();
}

int TXGridElements::IndexOf(const TXGridElement* e) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == e) return static_cast<int>(i);
  return -1;
}

void TXGridElements::BeginUpdate() { grid_.BeginUpdate(); }
void TXGridElements::EndUpdate() { grid_.EndUpdate(); }

// ---- TXGridSelection ----

void TXGridSelection::Assign(const TXGridSelection& other) {
  UpdateBracket bracket(grid_);
  SetBounds(other.b_.Col, other.b_.Row, other.b_.Width, other.b_.Height);
  options_ = other.options_;
}

// Grows b until it encloses each bar it touches, and lists those bars. With A at column 5, width
// 1, listed before B at column 2, width 4, in the same row, a click on column 2 passes A, takes B
// and widens to columns 2 to 5; the restart then finds A. Bars already taken are skipped, so the
// restarts come to an end.
void TXGridSelection::collect(TXGridBounds& b) {
  elements_.clear();
  const TXGridElements& all = grid_.Elements();
  for (int i = 0; i < all.Count(); ++i) {
    TXGridElement& e = all[i];
    if (std::find(elements_.begin(), elements_.end(), &e) != elements_.end()) continue;
    if (!overlaps(e.Col(), e.Width(), b.Col, b.Width) ||
        !overlaps(e.Row(), e.Height(), b.Row, b.Height))
      continue;
    elements_.push_back(&e);
    const double right = std::max(b.Col + b.Width, e.Col() + e.Width());
    const double bottom = std::max(b.Row + b.Height, e.Row() + e.Height());
    const TXGridBounds widened{std::min(b.Col, e.Col()), std::min(b.Row, e.Row()),
                               right - std::min(b.Col, e.Col()), bottom - std::min(b.Row, e.Row())};
    if (widened != b) {
      b = widened;
      i = -1;  // a larger rectangle may reach bars already passed
    }
  }
}

void TXGridSelection::SetBounds(double col, double row, double width, double height) {
  TXGridBounds n{col, row, width, height};
  if (n == b_) return;
  switch (drag_) {
    case TXGridDragKind::Move:
      if (!Has(gsoEnableHorzMoving)) n.Col = b_.Col;
      if (!Has(gsoEnableVertMoving)) n.Row = b_.Row;
      break;
    case TXGridDragKind::SizeTop:
    case TXGridDragKind::SizeBottom:
      if (!Has(gsoEnableVertSizing)) {
        n.Row = b_.Row;
        n.Height = b_.Height;
      }
      break;
    case TXGridDragKind::SizeLeft:
    case TXGridDragKind::SizeRight:
      if (!Has(gsoEnableHorzSizing)) {
        n.Col = b_.Col;
        n.Width = b_.Width;
      }
      break;
    // Bars are gathered only for a plain selection or a range. While moving or sizing, the list
    // has to stay the bars that were grabbed, because drop() applies the change to them.
    case TXGridDragKind::None:
    case TXGridDragKind::Range:
      collect(n);
      break;
  }
  // This comes after collect(), so a direction without sizing is one cell long even if a larger
  // bar was picked up. The start of a drag passed the same limit, so drop() sees no change of size
  // there.
  if (!Has(gsoEnableHorzSizing)) n.Width = 1;
  if (!Has(gsoEnableVertSizing)) n.Height = 1;
  if (n == b_) return;
  b_ = n;
  grid_.Invalidate();
}

// Compares the pointer without using what it points to, so a bar can call this from its
// destructor. The selected rectangle stays as it is.
void TXGridSelection::Forget(const TXGridElement* e) {
  std::erase(elements_, e);
}

// ---- XGridCore ----

XGridCore::XGridCore() = default;

XGridCore::~XGridCore() {
  destroying_ = true;
  elements_.reset();
  selection_.reset();
}

// Created on first use because CreateElements() is virtual: a call from this constructor would not
// reach an override such as the one in a derived grid. Selection() works the same way.
TXGridElements& XGridCore::Elements() const {
  if (!elements_) elements_ = const_cast<XGridCore*>(this)->CreateElements();
  return *elements_;
}

TXGridSelection& XGridCore::Selection() const {
  if (!selection_) selection_ = const_cast<XGridCore*>(this)->CreateSelection();
  return *selection_;
}

std::unique_ptr<TXGridElements> XGridCore::CreateElements() {
  return std::make_unique<TXGridElements>(*this);
}

std::unique_ptr<TXGridSelection> XGridCore::CreateSelection() {
  return std::make_unique<TXGridSelection>(*this);
}

void XGridCore::SetColCount(int v) {
  if (v < 0 || v == ColCount()) return;
  widths_.SetCount(v);
  // Keeps the first visible column within the new count, or at 0 when no column is left.
  leftCol_ = std::clamp(leftCol_, 0, std::max(0, v - 1));
  Rebuild();
}

void XGridCore::SetRowCount(int v) {
  if (v < 0 || v == RowCount()) return;
  heights_.SetCount(v);
  topRow_ = std::clamp(topRow_, 0, std::max(0, v - 1));
  Rebuild();
}

void XGridCore::SetLeftCol(int v) {
  v = std::clamp(v, 0, std::max(0, ColCount() - 1));
  if (v == leftCol_) return;
  leftCol_ = v;
  Rebuild();
}

void XGridCore::SetTopRow(int v) {
  v = std::clamp(v, 0, std::max(0, RowCount() - 1));
  if (v == topRow_) return;
  topRow_ = v;
  Rebuild();
}

void XGridCore::SetClientSize(int width, int height) {
  // Setting the scroll bars can resize the viewport, which leads back here; the unchanged size
  // ends that round.
  if (width == clientWidth_ && height == clientHeight_) return;
  clientWidth_ = width;
  clientHeight_ = height;
  Rebuild();
}

// Brackets nest, and the repaint goes out when the outermost one closes, whether or not anything
// changed. A call without a matching BeginUpdate() does nothing.
void XGridCore::EndUpdate() {
  if (updateCount_ <= 0) return;
  --updateCount_;
  Invalidate();
}

void XGridCore::Invalidate() {
  if (updateCount_ > 0 || !host_) return;
  host_->GridInvalidate();
}

void XGridCore::Rebuild() {
  // The scroll bars follow at once even inside an update bracket; only the repaint waits.
  if (host_) host_->GridRebuild();
  Invalidate();
}

// ---- geometry ----

TGridRect XGridCore::CellArea() const {
  return {rowStripWidth_ + vertHeaderWidth_, colStripHeight_ + horzHeaderHeight_, clientWidth_,
          clientHeight_};
}

// Indexes outside the array add nothing, so callers may pass ranges that run past either end. The
// limits are computed in long long because first + count could overflow an int.
int XGridCore::span(const TXGridIntArray& sizes, int first, int count) const {
  const long long lo = std::max<long long>(first, 0);
  const long long hi = std::min<long long>(static_cast<long long>(first) + count, sizes.Count());
  int total = 0;
  for (long long i = lo; i < hi; ++i) total += sizes[static_cast<int>(i)];
  return total;
}

// Negative for a cell before the first visible one: with widths of 34 and a first column of 3,
// column 1 lies at -68. That is how bars partly scrolled out keep their true position.
int XGridCore::offset(const TXGridIntArray& sizes, int from, int to) const {
  return to >= from ? span(sizes, from, to - from) : -span(sizes, to, from - to);
}

TGridRect XGridCore::CellsRect(int col, int row, int width, int height) const {
  const TGridRect a = CellArea();
  const int x = a.Left + offset(widths_, leftCol_, col);
  const int y = a.Top + offset(heights_, topRow_, row);
  return {x, y, x + span(widths_, col, width), y + span(heights_, row, height)};
}

// Start and length are rounded separately: a bar at column 1.5 with width 1.5 covers columns 2 and
// 3, while a width of 0.5 rounds to 0 and gives an empty rectangle.
TGridRect XGridCore::ElementRect(double col, double row, double width, double height) const {
  return CellsRect(RoundHalfEven(col), RoundHalfEven(row), RoundHalfEven(width),
                   RoundHalfEven(height));
}

// Includes an entry that is partly cut off. For an area from 46 to 200 and widths of 34, the ends
// are 80, 114, 148, 182 and 216, so the result is 4. With no entry at or after first it returns
// first - 1, which makes loops from first to last run zero times.
int XGridCore::lastVisible(const TXGridIntArray& sizes, int first, int areaStart,
                           int areaEnd) const {
  const int count = sizes.Count();
  if (first >= count) return first - 1;
  int i = first;
  int next = areaStart + sizes[i];
  while (i + 1 < count && next < areaEnd) {
    ++i;
    next += sizes[i];
  }
  return i;
}

int XGridCore::LastVisibleCol() const {
  const TGridRect a = CellArea();
  return lastVisible(widths_, leftCol_, a.Left, a.Right);
}

int XGridCore::LastVisibleRow() const {
  const TGridRect a = CellArea();
  return lastVisible(heights_, topRow_, a.Top, a.Bottom);
}

bool XGridCore::IsVisibleRange(int col, int row, int width, int height) const {
  return overlaps(col, width, leftCol_, LastVisibleCol() - leftCol_ + 1) &&
         overlaps(row, height, topRow_, LastVisibleRow() - topRow_ + 1);
}

bool XGridCore::IsElementVisible(const TXGridElement& e) const {
  return IsVisibleRange(RoundHalfEven(e.Col()), RoundHalfEven(e.Row()), RoundHalfEven(e.Width()),
                        RoundHalfEven(e.Height()));
}

// The first bar in the list wins where several overlap, which matches paintCells(), where earlier
// bars cover later ones. The area is tested first because the rectangle of a scrolled bar can
// reach under the headers.
TXGridElement* XGridCore::ElementAt(int x, int y) const {
  if (!CellArea().Contains(x, y)) return nullptr;
  const TXGridElements& all = Elements();
  for (int i = 0; i < all.Count(); ++i)
    if (IsElementVisible(all[i]) && all[i].Rect().Contains(x, y)) return &all[i];
  return nullptr;
}

std::string XGridCore::HintAt(int, int) const { return {}; }

// Leaves col and row untouched when no cell is hit. The last cell may run past the client edge,
// and a point in that part still counts as a hit.
bool XGridCore::CellAt(int x, int y, int& col, int& row) const {
  const int lastCol = LastVisibleCol(), lastRow = LastVisibleRow();
  for (int c = leftCol_; c <= lastCol; ++c) {
    const TGridRect rc = CellsRect(c, topRow_, 1, 1);
    if (x < rc.Left || x >= rc.Right) continue;
    for (int r = topRow_; r <= lastRow; ++r) {
      const TGridRect rr = CellsRect(c, r, 1, 1);
      if (rr.Contains(x, y)) {
        col = c;
        row = r;
        return true;
      }
    }
  }
  return false;
}

// ---- mouse ----

TXGridDragKind XGridCore::EdgeAt(int x, int y) const {
  const TXGridSelection& s = Selection();
  if (s.Elements().size() != 1) return TXGridDragKind::None;
  const TGridRect r = s.Elements().front()->Rect();
  // Only near the bar itself, not anywhere along the lines its edges lie on.
  if (x < r.Left - kEdgeReach || x > r.Right + kEdgeReach || y < r.Top - kEdgeReach ||
      y > r.Bottom + kEdgeReach)
    return TXGridDragKind::None;
  // Top and bottom are tested first and so win at the corners. On a bar 24 pixels high, offsets up
  // to 8 give the top and from 16 the bottom, leaving 9 to 15 for the sides.
  if (std::abs(y - r.Top) <= kEdgeReach) return TXGridDragKind::SizeTop;
  if (std::abs(y - r.Bottom) <= kEdgeReach) return TXGridDragKind::SizeBottom;
  if (std::abs(x - r.Left) <= kEdgeReach) return TXGridDragKind::SizeLeft;
  if (std::abs(x - r.Right) <= kEdgeReach) return TXGridDragKind::SizeRight;
  return TXGridDragKind::None;
}

void XGridCore::MouseDown(int x, int y, TXGridShift shift, bool doubleClick) {
  int c = 0, r = 0;
  if (doubleClick || !CellAt(x, y, c, r)) return;
  TXGridSelection& s = Selection();
  // Without this reset, a kind left from an earlier drag would keep SetBounds() from gathering the
  // bars under the cell.
  s.drag_ = TXGridDragKind::None;
  s.SetBounds(c, r, 1, 1);
  // The edge test needs the selection just made. A plain press on a bar moves it; a press on an
  // empty cell, or with a modifier and away from the edges, starts a range.
  TXGridDragKind kind = shift.Ctrl ? EdgeAt(x, y) : TXGridDragKind::None;
  if (kind == TXGridDragKind::None)
    kind = !shift.Shift && !shift.Alt && !shift.Ctrl && !s.elements_.empty()
               ? TXGridDragKind::Move
               : TXGridDragKind::Range;
  s.drag_ = kind;
  // The distance from the rectangle's corner to the pressed cell keeps the bar from jumping:
  // grabbed at column 3 with its left at 1, the offset is 2, and a pointer at column 5 puts the
  // left at 3.
  s.grabCol_ = static_cast<int>(std::trunc(c - s.b_.Col));
  s.grabRow_ = static_cast<int>(std::trunc(r - s.b_.Row));
  s.start_ = s.b_;
  s.accept_ = false;
}

// Works from the rectangle at the start of the drag and not from the last one, so steps do not add
// up and moving back restores the start. A range from column 4 to a pointer at column 2 begins at
// 2 with width |2 - 4| + 1 = 3.
void XGridCore::dragTo(int c, int r) {
  TXGridSelection& s = Selection();
  const TXGridBounds st = s.start_;
  switch (s.drag_) {
    case TXGridDragKind::Range:
      // The range runs from the smaller of start and pointer, downwards as upwards.
      s.SetBounds(std::min(st.Col, double(c)), std::min(st.Row, double(r)),
                  std::abs(c - st.Col) + 1, std::abs(r - st.Row) + 1);
      break;
    case TXGridDragKind::Move:
      s.SetBounds(c - s.grabCol_, r - s.grabRow_, st.Width, st.Height);
      break;
    case TXGridDragKind::SizeTop: {
      // The bottom row stays fixed and at least one row remains: from row 2 with height 3 the
      // bottom row is 4, and a pointer at row 6 gives row 4 with height 1. The other sizing cases
      // hold their opposite edge the same way.
      const double bottomRow = st.Row + st.Height - 1;
      const double row = std::min(double(r), bottomRow);
      s.SetBounds(st.Col, row, st.Width, bottomRow - row + 1);
      break;
    }
    case TXGridDragKind::SizeLeft: {
      const double rightCol = st.Col + st.Width - 1;
      const double col = std::min(double(c), rightCol);
      s.SetBounds(col, st.Row, rightCol - col + 1, st.Height);
      break;
    }
    case TXGridDragKind::SizeBottom:
      s.SetBounds(st.Col, st.Row, st.Width, std::max(r - st.Row, 0.0) + 1);
      break;
    case TXGridDragKind::SizeRight:
      s.SetBounds(st.Col, st.Row, std::max(c - st.Col, 0.0) + 1, st.Height);
      break;
    case TXGridDragKind::None:
      break;
  }
}

// Consent is reset before each question, so without a handler, or with one that leaves the flag
// alone, the drop is refused. It is asked on each move of a drag and once more on release.
void XGridCore::askAccept() {
  TXGridSelection& s = Selection();
  if (s.drag_ == TXGridDragKind::Move) {
    s.accept_ = false;
    if (OnMove) OnMove(*this, s.accept_);
  } else if (isResize(s.drag_)) {
    s.accept_ = false;
    if (OnSize) OnSize(*this, s.accept_);
  }
}

void XGridCore::showCursor(TXGridShift shift, int x, int y) {
  if (!host_) return;
  const TXGridSelection& s = Selection();
  auto sizing = [&](TXGridDragKind k) {
    if (isVertical(k))
      return s.Has(gsoEnableVertSizing) ? TXGridCursor::SizeVert : TXGridCursor::Default;
    return s.Has(gsoEnableHorzSizing) ? TXGridCursor::SizeHorz : TXGridCursor::Default;
  };
  TXGridCursor cursor = TXGridCursor::Default;
  // During a move or resize the cursor shows the handler's answer. With no drag under way, Ctrl
  // over an edge previews the resize, provided the options allow that direction.
  if (s.drag_ == TXGridDragKind::Move || isResize(s.drag_)) {
    if (!s.accept_) cursor = TXGridCursor::NoDrop;
    else if (isResize(s.drag_)) cursor = sizing(s.drag_);
  } else if (s.drag_ == TXGridDragKind::None && shift.Ctrl) {
    const TXGridDragKind edge = EdgeAt(x, y);
    if (edge != TXGridDragKind::None) cursor = sizing(edge);
  }
  host_->GridScreenCursor(cursor);
}

void XGridCore::MouseMove(int x, int y, TXGridShift shift) {
  if (Dragging()) {
    const TGridRect a = CellArea();
    int c = 0, r = 0;
    // Outside the cells, each mouse move scrolls by one column or row and leaves the selection
    // alone until the pointer is over a cell again. The sides are tried in order, so above and
    // left of the area it scrolls sideways only.
    if (CellAt(x, y, c, r)) dragTo(c, r);
    else if (x < a.Left) Scroll(true, TXScrollCode::LineBack, 0);
    else if (y < a.Top) Scroll(false, TXScrollCode::LineBack, 0);
    else if (x >= a.Right) Scroll(true, TXScrollCode::LineForward, 0);
    else if (y >= a.Bottom) Scroll(false, TXScrollCode::LineForward, 0);
    askAccept();
  }
  showCursor(shift, x, y);
}

void XGridCore::drop() {
  TXGridSelection& s = Selection();
  const bool moving = s.drag_ == TXGridDragKind::Move;
  if ((!moving && !isResize(s.drag_)) || s.elements_.empty()) return;
  UpdateBracket bracket(*this);
  if (!s.accept_) {
    // Written directly, since SetBounds() would apply the limits of the drag still in progress.
    s.b_ = s.start_;
    Invalidate();
    return;
  }
  // The bars take the difference and not the rectangle itself, so several bars keep their
  // distances. Pulling the top from row 2, height 3 to row 3, height 2 adds 1 to the row and -1 to
  // the height, and the bottom stays.
  const TXGridBounds d{s.b_.Col - s.start_.Col, s.b_.Row - s.start_.Row,
                       s.b_.Width - s.start_.Width, s.b_.Height - s.start_.Height};
  // A copy, because deleting a bar in a handler changes the selection's own list during the loop.
  const std::vector<TXGridElement*> moved = s.elements_;
  for (TXGridElement* e : moved) {
    // An OnMoved handler may have deleted bars still waiting here.
    if (std::find(s.elements_.begin(), s.elements_.end(), e) == s.elements_.end()) continue;
    e->SetCol(e->Col() + d.Col);
    e->SetRow(e->Row() + d.Row);
    e->SetWidth(e->Width() + d.Width);
    e->SetHeight(e->Height() + d.Height);
    if (moving && OnMoved) OnMoved(*this);
    if (!moving && OnSized) OnSized(*this);
  }
}

void XGridCore::MouseUp(int x, int y, TXGridShift shift) {
  if (!Dragging()) return;
  askAccept();
  TXGridSelection& s = Selection();
  // Ends the drag even if a handler called from drop() throws. The explicit reset further down is
  // still needed, because showCursor() reads the drag kind before this destructor runs.
  struct EndDrag {
    TXGridSelection& s;
    ~EndDrag() { s.drag_ = TXGridDragKind::None; }
  } end{s};
  drop();
  s.drag_ = TXGridDragKind::None;
  showCursor(shift, x, y);
}

// ---- scrolling ----

int XGridCore::ScrollTarget(bool horizontal, TXScrollCode code, int position) const {
  const TXGridIntArray& sizes = horizontal ? widths_ : heights_;
  const int first = horizontal ? leftCol_ : topRow_;
  const int last = horizontal ? LastVisibleCol() : LastVisibleRow();
  const TGridRect a = CellArea();
  const int extent = horizontal ? a.Width() : a.Height();
  switch (code) {
    case TXScrollCode::LineBack: return std::max(first - 1, 0);
    case TXScrollCode::LineForward: return std::max(0, std::min(first + 1, sizes.Count() - 1));
    // Steps back over as many whole entries as fit: from column 10 with widths of 34 and an extent
    // of 150, four take 136 and the result is 6.
    case TXScrollCode::PageBack: {
      int i = first, total = 0;
      while (i > 0 && i - 1 < sizes.Count() && total + sizes[i - 1] <= extent) {
        total += sizes[i - 1];
        --i;
      }
      return i;
    }
    // The last visible entry, which may be cut off, becomes the first.
    case TXScrollCode::PageForward: return std::max(last, first);
    case TXScrollCode::Position: return position;
    case TXScrollCode::Other: break;
  }
  return first;
}

// Finds the smallest first index from which everything to the end fits. For 15 columns of 34 and
// an extent of 154, four columns take 136 and a fifth would make 170, so the result is 11. A
// negative extent stands for the current cell area.
int XGridCore::ScrollLimit(bool horizontal, int extent) const {
  const TXGridIntArray& sizes = horizontal ? widths_ : heights_;
  const TGridRect a = CellArea();
  if (extent < 0) extent = horizontal ? a.Width() : a.Height();
  int i = sizes.Count() - 1;
  if (i <= 0) return 0;
  int total = sizes[i];
  while (i > 0 && total + sizes[i - 1] <= extent) {
    total += sizes[i - 1];
    --i;
  }
  return i;
}

void XGridCore::Scroll(bool horizontal, TXScrollCode code, int position) {
  const int target = ScrollTarget(horizontal, code, position);
  if (horizontal) SetLeftCol(target);
  else SetTopRow(target);
  // The scroll box goes back to the index even when it did not change.
  if (host_) host_->GridRebuild();
}

// ---- painting ----

void XGridCore::Paint(TXGridCanvas& canvas) {
  if (ColCount() < 1 || RowCount() < 1) {
    canvas.FillRect({0, 0, clientWidth_, clientHeight_}, color_);
    return;
  }
  const int lastCol = LastVisibleCol(), lastRow = LastVisibleRow();
  paintCells(canvas, lastCol, lastRow);
  // The bars were cut out of the clip, yet the frame has to cross them, and the header bands lie
  // outside the cell area.
  canvas.ResetClip();
  paintFrame(canvas);
  if (horzHeaderHeight_ >= 1 || colStripHeight_ > 0) paintTopBand(canvas, lastCol);
  if (vertHeaderWidth_ > 0 || rowStripWidth_ > 0) paintLeftBand(canvas, lastRow);
}

// Paints from front to back: each bar is taken out of the clip once drawn, so later bars, the
// background, the marks and the grid lines fill only what is left. The clip stays narrowed on
// return, and Paint() resets it.
void XGridCore::paintCells(TXGridCanvas& canvas, int lastCol, int lastRow) {
  const TGridRect area = CellArea();
  canvas.IntersectClip(area);
  const TXGridElements& all = Elements();
  for (int i = 0; i < all.Count(); ++i) {
    TXGridElement& e = all[i];
    if (!IsElementVisible(e)) continue;
    TXGridOverhang o;
    e.Draw(canvas, o);
    const TGridRect r = e.Rect();
    // The last pixel row and column stay open for the grid lines.
    canvas.ExcludeClip({r.Left - o.Left, r.Top - o.Top, r.Right + o.Right - 1,
                        r.Bottom + o.Bottom - 1});
  }
  canvas.FillRect(area, color_);
  const TGridRect cells = CellsRect(leftCol_, topRow_, lastCol - leftCol_ + 1,
                                    lastRow - topRow_ + 1);
  for (int c = leftCol_; c <= lastCol; ++c)
    if (IsColMarked(c)) canvas.FillMarked(CellsRect(c, topRow_, 1, lastRow - topRow_ + 1),
                                          markColColor_);
  for (int c = leftCol_; c <= lastCol; ++c) {
    const int x = CellsRect(c, topRow_, 1, 1).Right - 1;
    canvas.Line(x, cells.Top, x, cells.Bottom, gridLineColor_);
  }
  for (int r = topRow_; r <= lastRow; ++r) {
    const int y = CellsRect(leftCol_, r, 1, 1).Bottom - 1;
    canvas.Line(cells.Left, y, cells.Right, y, gridLineColor_);
  }
}

void XGridCore::paintFrame(TXGridCanvas& canvas) {
  const TXGridSelection& s = Selection();
  const TGridRect full = ElementRect(s.Col(), s.Row(), s.Width(), s.Height());
  const TGridRect area = CellArea();
  // Cutting the rectangle itself, instead of setting a clip, closes the frame at the edge of the
  // area when the selection is partly scrolled out.
  const TGridRect r{std::max(full.Left, area.Left), std::max(full.Top, area.Top),
                    std::min(full.Right, area.Right), std::min(full.Bottom, area.Bottom)};
  if (r.IsEmpty()) return;
  // A row of 24 pixels with a margin of 3 puts the lines on pixel rows 3 and 20. A rectangle too
  // low for both margins gets no frame.
  const int top = r.Top + vertMargin_, bottom = r.Bottom - 1 - vertMargin_;
  if (bottom < top) return;
  // Each pixel once: an inverted pixel inverted again would vanish.
  canvas.InvertRect({r.Left, top, r.Right, top + 1});
  if (bottom > top) canvas.InvertRect({r.Left, bottom, r.Right, bottom + 1});
  if (bottom - top > 1) {
    canvas.InvertRect({r.Left, top + 1, r.Left + 1, bottom});
    if (r.Right - 1 > r.Left) canvas.InvertRect({r.Right - 1, top + 1, r.Right, bottom});
  }
}

void XGridCore::paintTopBand(TXGridCanvas& canvas, int lastCol) {
  const int hh = horzHeaderHeight_, ch = colStripHeight_, vw = vertHeaderWidth_,
            rs = rowStripWidth_;
  auto header = [&](int col, const TGridRect& r) {
    if (!r.IsEmpty()) DrawHorzHeaderCell(canvas, col, r);
  };
  auto strip = [&](int col, const TGridRect& r) {
    if (!r.IsEmpty()) DrawColStripCell(canvas, col, r);
  };
  // Negative columns stand for the corners: -1 lies above the row strip and -2 above the row
  // headers. An override of the header drawing has to expect them.
  header(-1, {vw, 0, vw + rs, hh});
  header(-2, {0, 0, vw, hh});
  if (ch > 0 && rs > 0) strip(-1, {vw, hh, vw + rs, hh + ch});
  int right = CellArea().Left;
  for (int c = leftCol_; c <= lastCol; ++c) {
    const TGridRect cr = CellsRect(c, topRow_, 1, 1);
    header(c, {cr.Left, 0, cr.Right, hh});
    strip(c, {cr.Left, hh, cr.Right, hh + ch});
    right = cr.Right;
  }
  if (right < clientWidth_) canvas.FillRect({right, 0, clientWidth_, hh + ch}, color_);
}

void XGridCore::paintLeftBand(TXGridCanvas& canvas, int lastRow) {
  const int hh = horzHeaderHeight_, ch = colStripHeight_, vw = vertHeaderWidth_,
            rs = rowStripWidth_;
  // Row -1 is the corner beside the column strip.
  if (ch > 0 && vw > 0) DrawVertHeaderCell(canvas, -1, {0, hh, vw, hh + ch});
  int bottom = CellArea().Top;
  for (int r = topRow_; r <= lastRow; ++r) {
    const TGridRect rr = CellsRect(leftCol_, r, 1, 1);
    if (vw > 0 && !rr.IsEmpty()) DrawVertHeaderCell(canvas, r, {0, rr.Top, vw, rr.Bottom});
    if (rs > 0 && !rr.IsEmpty()) DrawRowStripCell(canvas, r, {vw, rr.Top, vw + rs, rr.Bottom});
    bottom = rr.Bottom;
  }
  if (bottom < clientHeight_) canvas.FillRect({0, bottom, vw + rs, clientHeight_}, color_);
}

// ---- drawing hooks ----

void XGridCore::DrawButtonFace(TXGridCanvas& canvas, const TGridRect& r) {
  canvas.FillRect(r, clBtnFace);
  canvas.FillRect({r.Left, r.Top, r.Right, r.Top + 1}, clBtnHighlight);
  canvas.FillRect({r.Left, r.Top, r.Left + 1, r.Bottom}, clBtnHighlight);
  // The shadow comes last and so takes the top right and bottom left corners.
  canvas.FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom}, clBtnShadow);
  canvas.FillRect({r.Right - 1, r.Top, r.Right, r.Bottom}, clBtnShadow);
}

bool XGridCore::IsColMarked(int) const { return false; }

void XGridCore::DrawHorzHeaderCell(TXGridCanvas& canvas, int col, const TGridRect& r) {
  DrawButtonFace(canvas, r);
  // Corner cells get the button face without a caption.
  if (col < 0) return;
  std::string text;
  GetHorzHeaderText(col, text);
  canvas.DrawCellText(text, r, font_, taCenter, TXVertAlign::Center, false, false);
}

void XGridCore::DrawColStripCell(TXGridCanvas& canvas, int col, const TGridRect& r) {
  canvas.FillRect(r, GetColStripColor(col));
  canvas.Line(r.Right - 1, r.Top, r.Right - 1, r.Bottom, clBlack);
  canvas.Line(r.Left, r.Bottom - 1, r.Right, r.Bottom - 1, clBlack);
}

void XGridCore::DrawVertHeaderCell(TXGridCanvas& canvas, int row, const TGridRect& r) {
  DrawButtonFace(canvas, r);
  if (row < 0) return;
  std::string text;
  GetVertHeaderText(row, text);
  canvas.DrawCellText(text, r, font_, taCenter, TXVertAlign::Center, false, false);
}

void XGridCore::DrawRowStripCell(TXGridCanvas& canvas, int row, const TGridRect& r) {
  canvas.FillRect(r, GetRowStripColor(row));
  canvas.Line(r.Right - 1, r.Top, r.Right - 1, r.Bottom, clBlack);
  canvas.Line(r.Left, r.Bottom - 1, r.Right, r.Bottom - 1, clBlack);
}

void XGridCore::GetHorzHeaderText(int col, std::string& text) const {
  // Captions count from 1, indexes from 0.
  text = std::to_string(col + 1);
}

TColor XGridCore::GetColStripColor(int) const { return clBtnFace; }

void XGridCore::GetVertHeaderText(int row, std::string& text) const {
  text = std::to_string(row + 1);
}

TColor XGridCore::GetRowStripColor(int) const { return clBtnFace; }

}  // namespace tessera
