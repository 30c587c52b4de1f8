/*
 * Reports every effective change made through the items' setters upward, and answers which item
 * stands for a sub-cell or meets another item. A setter that really changes a value calls Changed
 * on its owning collection, which forwards it to Update unless an update bracket is open. Text
 * lines and symbols pass it on to their item, the item to its collection, and that collection to
 * the grid. Positions are compared as absolute sub-cells, cell index times sub-cells per cell plus
 * the sub-cell, so the grid's sub-cell counts feed into nearly every lookup here.
 */
#include "gridcontrols/schedgrd_items.h"

#include "gridcontrols/schedgrd_core.h"

#include <algorithm>

namespace tessera {

// Brackets nest, and just the outermost close reports. It sends null even when nothing changed in
// between, because Changed keeps no record while a bracket is open. A surplus call is ignored, so
// the count can't go negative.
void TCollectionBase::EndUpdate() {
  if (updateCount_ == 0) return;
  if (--updateCount_ == 0) Update(nullptr);
}

void TCollectionBase::Changed(const void* item) {
  if (updateCount_ == 0) Update(item);
}

void NotifyControlChanged(ScheduleGridCore* grid) {
  if (grid) grid->OwnedCollectionChanged();
}

// ---- text lines and symbols ----

void TTextLine::Assign(const TTextLine& o) {
  // Without the bracket each differing property would trigger its own notification.
  TUpdateScope scope(*owner_);
  SetText(o.text_);
  SetShortTexts(o.shortTexts_);
  SetFont(o.font_);
  SetColor(o.color_);
  SetBold(o.bold_);
  SetItalic(o.italic_);
  SetUnderline(o.underline_);
  SetStrikeOut(o.strikeOut_);
  SetAligned(o.aligned_);
  SetLineIndex(o.lineIndex_);
}

void TSymbol::Assign(const TSymbol& o) {
  SetImage(o.image_);
  SetAlignment(o.alignment_);
}

void TSymbol::SetImage(int v) {
  if (image_ == v) return;
  image_ = v;
  owner_->Changed(nullptr);
}

void TSymbol::SetAlignment(TSymbolAlignment v) {
  if (alignment_ == v) return;
  alignment_ = v;
  owner_->Changed(nullptr);
}

// Joins in collection order, not by line index. Empty lines keep their separator: "A", "" and "B"
// give "A, , B".
std::string TTextLines::GetText() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    if (i > 0) out += ", ";
    out += (*this)[i].Text();
  }
  return out;
}

int TTextLines::GetMaxLineIndex() const {
  int m = -1;
  for (const auto& line : *this) m = std::max(m, line->LineIndex());
  return m;
}

// Numbers continue after the highest one in use, and gaps are not filled: indexes 2, -1, 0, -1
// become 2, 3, 0, 4. With no numbered line the maximum is -1, so numbering starts at 0.
void TTextLines::NumberLines() {
  int next = GetMaxLineIndex() + 1;
  TUpdateScope scope(*this);
  for (const auto& line : *this)
    if (line->LineIndex() == -1) line->SetLineIndex(next++);
}

void TTextLines::Update(const void*) { item_->ChangedLook(); }

const TSymbol* TSymbols::FindImage(int image) const {
  for (const auto& s : *this)
    if (s->Image() == image) return s.get();
  return nullptr;
}

void TSymbols::Update(const void*) { item_->ChangedLook(); }

// ---- items ----

TScheduleGridItem::TScheduleGridItem(TCollectionBase* owner)
    : owner_(owner), textLines_(this), symbols_(this) {}

void TScheduleGridItem::Assign(const TScheduleGridItem& o) {
  TUpdateScope scope(*owner_);
  Data = o.Data;
  // Column and row come before width and height, because those setters clip against the item's
  // current start.
  SetCol(o.col_);
  SetRow(o.row_);
  SetWidth(o.width_);
  SetHeight(o.height_);
  SetColor(o.color_);
  SetOverlappedGroup(o.overlappedGroup_);
  SetStrikeOut(o.strikeOut_);
  SetStrikeOutColor(o.strikeOutColor_);
  SetStripeColor(o.stripeColor_);
  SetStripeThickness(o.stripeThickness_);
  SetStripeGradientFill(o.stripeGradientFill_);
  SetMarkColor(o.markColor_);
  SetMarked(o.marked_);
  // The nested collections close their own brackets here, but the reports end at the owner's open
  // bracket and merge into its single update.
  textLines_.Assign(o.textLines_);
  symbols_.Assign(o.symbols_);
  icon_ = o.icon_;
  SetSubCol(o.subCol_);
  SetSubRow(o.subRow_);
}

// The cast requires that the owner really is a TScheduleGridItems; the constructor accepts any
// collection and does not check.
ScheduleGridCore* TScheduleGridItem::Grid() const {
  return static_cast<TScheduleGridItems*>(owner_)->Grid();
}

int TScheduleGridItem::Index() const {
  return static_cast<TScheduleGridItems*>(owner_)->IndexOf(this);
}

int TScheduleGridItem::subColCount() const { return Grid() ? Grid()->SubColCount() : 1; }
int TScheduleGridItem::subRowCount() const { return Grid() ? Grid()->SubRowCount() : 1; }

int TScheduleGridItem::AbsCol() const { return col_ * subColCount() + subCol_; }
int TScheduleGridItem::AbsRow() const { return row_ * subRowCount() + subRow_; }

void TScheduleGridItem::SetSubRow(int v) { setPlace(subRow_, std::min(v, subRowCount() - 1)); }

// Inverse of AbsCol for values from 0 up: with 4 sub-columns, 11 becomes column 2, sub-column 3.
// Both fields are stored before the one notification, so the grid is not told of a half-moved
// item.
void TScheduleGridItem::SetAbsCol(int v) {
  const int n = subColCount();
  if (v / n == col_ && v % n == subCol_) return;
  col_ = v / n;
  subCol_ = v % n;
  owner_->Changed(nullptr);
}

void TScheduleGridItem::SetAbsRow(int v) {
  const int n = subRowCount();
  if (v / n == row_ && v % n == subRow_) return;
  row_ = v / n;
  subRow_ = v % n;
  owner_->Changed(nullptr);
}

void TScheduleGridItem::SetWidth(int v) {
  if (v == width_) return;
  width_ = v;
  const ScheduleGridCore* g = Grid();
  if (g && !g->Loading()) {
    const int total = g->ColCount() * g->SubColCount();
    // With 4 columns of 2 sub-columns, an item at absolute column 6 asked for width 5 gets 2. The
    // clip happens only here, so moving the item later does not repeat it.
    if (AbsCol() + width_ > total) width_ = total - AbsCol();
  }
  owner_->Changed(nullptr);
}

void TScheduleGridItem::SetHeight(int v) {
  if (v == height_) return;
  height_ = v;
  const ScheduleGridCore* g = Grid();
  if (g && !g->Loading()) {
    const int total = g->RowCount() * g->SubRowCount();
    if (AbsRow() + height_ > total) height_ = total - AbsRow();
  }
  owner_->Changed(nullptr);
}

// The end is exclusive: start 3 and width 2 cover 3 and 4, but not 5.
bool TScheduleGridItem::CoversCell(int absCol, int absRow) const {
  if (col_ < 0 || row_ < 0) return false;  // never placed
  const int c = AbsCol(), r = AbsRow();
  return absCol >= c && absCol < c + width_ && absRow >= r && absRow < r + height_;
}

void TScheduleGridItem::ChangedLook() { owner_->Changed(this); }

// ---- item collection ----

void TScheduleGridItems::Update(const void* item) {
  if (grid_) grid_->ItemsUpdated(static_cast<const TScheduleGridItem*>(item));
}

namespace {

// These overloads let choose walk both the owning collection and a span of plain pointers.
TScheduleGridItem* itemOf(const std::unique_ptr<TScheduleGridItem>& owned) { return owned.get(); }
TScheduleGridItem* itemOf(TScheduleGridItem* item) { return item; }

}  // namespace

// Keeps a running best among the items of the layer that cover the sub-cell, and returns null if
// there are none. Among negative groups the lowest wins: -3 beats -1.
template <class It>
TScheduleGridItem* TScheduleGridItems::choose(It first, It last, int C, int R, int layer) const {
  TScheduleGridItem* best = nullptr;
  TScheduleGridItem* match = nullptr;
  for (; first != last; ++first) {
    TScheduleGridItem* I = itemOf(*first);
    if (I->Layer != layer || !I->CoversCell(C, R)) continue;
    const int g = I->OverlappedGroup();
    if (!best) {
      best = I;
    } else if (g < 0) {
      // A background box gives way to every box of a real group, whatever the order.
      if (best->OverlappedGroup() < 0 && g < best->OverlappedGroup()) best = I;
    } else if (best->OverlappedGroup() < 0) {
      best = I;
    } else {
      // Group 1 beats group 0, but from 2 up the number gives no advantage; starting at this
      // column or row, or being larger from there, decides. One clause is enough to win, so of two
      // items in the same group, one starting at C and the other at R, the later takes over.
      // Candidates must therefore come in collection order.
      const int bg = best->OverlappedGroup();
      const bool iAtC = I->AbsCol() == C, bAtC = best->AbsCol() == C;
      const bool iAtR = I->AbsRow() == R, bAtR = best->AbsRow() == R;
      if ((g > bg && g < 2) || (iAtC && !bAtC) || (iAtC && I->Width() > best->Width()) ||
          (iAtR && !bAtR) || (iAtR && I->Height() > best->Height()))
        best = I;
    }
    if (grid_ && grid_->CompareData && best && best->Data && grid_->OnCompareData) {
      bool equal = false;
      // The handler must not add or remove items, since this loop is still walking them.
      grid_->OnCompareData(const_cast<TScheduleGridItems&>(*this), grid_->CompareData, I->Data,
                           equal);
      // A match outranks best in the end, even if it lost the ranking above; of several matches
      // the last one counts.
      if (equal) match = I;
    }
  }
  return match ? match : best;
}

TScheduleGridItem* TScheduleGridItems::FindItem(int col, int subCol, int row, int subRow,
                                                int layer) const {
  const int sc = grid_ ? grid_->SubColCount() : 1;
  const int sr = grid_ ? grid_->SubRowCount() : 1;
  return choose(begin(), end(), col * sc + subCol, row * sr + subRow, layer);
}

TScheduleGridItem* TScheduleGridItems::ChooseItem(std::span<TScheduleGridItem* const> candidates,
                                                  int absCol, int absRow, int layer) const {
  return choose(candidates.begin(), candidates.end(), absCol, absRow, layer);
}

TScheduleGridItem* TScheduleGridItems::ItemAtPoint(int x, int y) const {
  // Bounds and Shown come from the layout pass, so it has to be current first. Edges count as
  // inside, so where two items touch, the earlier in the collection is found.
  if (grid_) grid_->Layout();
  for (const auto& item : *this)
    if (item->Shown() && item->Bounds.ContainsInclusive(x, y)) return item.get();
  return nullptr;
}

// ---- marker lines, labels, markers ----

TMarkerLine::TMarkerLine(TCollectionBase* owner) : owner_(owner) {}

ScheduleGridCore* TMarkerLine::Grid() const {
  return static_cast<TMarkerLines*>(owner_)->Grid();
}

void TMarkerLine::Assign(const TMarkerLine& o) {
  Row = o.Row;
  SetSubRow(o.subRow_);
  Color = o.Color;
}

// Clamps to the last sub-row, also when Assign copies from a grid with more of them. The owner is
// not notified.
void TMarkerLine::SetSubRow(int v) {
  subRow_ = Grid() ? std::min(v, Grid()->SubRowCount() - 1) : v;
}

int TMarkerLine::AbsRow() const { return Row * (Grid() ? Grid()->SubRowCount() : 1) + subRow_; }

void TMarkerLine::SetAbsRow(int v) {
  const int n = Grid() ? Grid()->SubRowCount() : 1;
  Row = v / n;
  subRow_ = v % n;
}

const TMarkerLine* TMarkerLines::FindMarkerLine(int row, int subRow) const {
  for (const auto& m : *this)
    if (m->Row == row && m->SubRow() == subRow) return m.get();
  return nullptr;
}

const TGridLabel* TGridLabels::FindLabel(int col, int row) const {
  for (const auto& l : *this)
    if (l->Col == col && l->Row == row) return l.get();
  return nullptr;
}

const TGridMarker* TGridMarkers::FindMarker(int col, int row, int subRow) const {
  for (const auto& m : *this)
    if (m->Col == col && m->Row == row && m->SubRow == subRow) return m.get();
  return nullptr;
}

// ---- overlapped items ----

namespace {

// Both ends are inclusive: 0..1 and 2..3 do not meet, 1..3 and 3..4 do. Two tests are needed
// because when 0..9 encloses 3..4, only the second range's start lies inside the other.
bool rangesMeet(int a0, int a1, int b0, int b1) {
  return (a0 >= b0 && a0 <= b1) || (b0 >= a0 && b0 <= a1);
}

}  // namespace

TScheduleGridOverlappedItems::TScheduleGridOverlappedItems(const TScheduleGridItem& item) {
  collect(item);
}

TScheduleGridOverlappedItems::TScheduleGridOverlappedItems(const TScheduleGridItem& item,
                                                           bool includeSelf) {
  // Added here because collect skips the item itself; it is listed even when there is no grid.
  if (includeSelf) items_.push_back(const_cast<TScheduleGridItem*>(&item));
  collect(item);
}

// Layers and groups are not compared, so items of other layers are listed too. The pointers are
// not owned and dangle once their item is deleted.
void TScheduleGridOverlappedItems::collect(const TScheduleGridItem& item) {
  const ScheduleGridCore* g = item.Grid();
  if (!g) return;
  const int c0 = item.AbsCol(), c1 = c0 + item.Width() - 1;
  const int r0 = item.AbsRow(), r1 = r0 + item.Height() - 1;
  // Every item of the collection shares the grid's sub-cell counts.
  const int sc = g->SubColCount(), sr = g->SubRowCount();
  for (const auto& other : g->Items()) {
    if (other.get() == &item) continue;
    const int oc0 = other->Col() * sc + other->SubCol(), oc1 = oc0 + other->Width() - 1;
    const int or0 = other->Row() * sr + other->SubRow(), or1 = or0 + other->Height() - 1;
    if (rangesMeet(c0, c1, oc0, oc1) && rangesMeet(r0, r1, or0, or1)) items_.push_back(other.get());
  }
}

int TScheduleGridOverlappedItems::HighestGroupAt(int absCol, int absRow) const {
  int g = -1;
  // Groups can be negative, so the first covering item must set the value: -3 and -2 give -2,
  // while a maximum started at -1 would stay at -1.
  bool any = false;
  for (const auto* o : items_) {
    if (!o->CoversCell(absCol, absRow)) continue;
    g = any ? std::max(g, o->OverlappedGroup()) : o->OverlappedGroup();
    any = true;
  }
  return any ? g : -1;
}

}  // namespace tessera
