// The schedule grid's data model: item boxes with text lines and symbols, cell labels, cell
// markers and marker lines, in collections that tell the grid what changed.
#pragma once

#include "foundation/controls/pluscontrols.h"
#include "foundation/core/colors.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tessera {

class ScheduleGridCore;
class TScheduleGridItem;

// A rectangle in client pixels; Right and Bottom lie just outside it.
struct TGridRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool ContainsInclusive(int x, int y) const {
    return x >= Left && x <= Right && y >= Top && y <= Bottom;
  }
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  bool operator==(const TGridRect&) const = default;
};

// TAlignment is the one of the controls (foundation/controls/pluscontrols.h), so that the
// screen layouts' label alignments reach the text lines unchanged.
enum TSymbolAlignment { saTop, saBottom };

// Face and style of a text line's font; its size is always the grid's.
struct TFontInfo {
  std::string Name = "Tahoma";
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  bool operator==(const TFontInfo&) const = default;
};

// A picture that the widget layer knows how to draw (item icons, image lists).
class TBitmap {
 public:
  virtual ~TBitmap() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

class TCustomImageList {
 public:
  virtual ~TCustomImageList() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int Count() const = 0;
};

// Owning, ordered collection with an update bracket; the owner hears of every change.
class TCollectionBase {
 public:
  virtual ~TCollectionBase() = default;
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  // item is null when every item may have changed.
  void Changed(const void* item);
  bool Updating() const { return updateCount_ > 0; }

 protected:
  virtual void Update(const void* item) = 0;

 private:
  int updateCount_ = 0;
};

// Keeps an update bracket open for its lifetime, also when the filling code throws.
class TUpdateScope {
 public:
  explicit TUpdateScope(TCollectionBase& c) : c_(c) { c_.BeginUpdate(); }
  ~TUpdateScope() { c_.EndUpdate(); }
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

 private:
  TCollectionBase& c_;
};

template <class T>
class TCollection : public TCollectionBase {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  T& operator[](int i) const { return *items_.at(i); }
  T& Add() { return Insert(Count()); }
  T& Insert(int index);
  void Delete(int index);
  void Clear();
  void Move(int from, int to);
  int IndexOf(const T* item) const;
  void Assign(const TCollection& other);
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 protected:
  virtual std::unique_ptr<T> NewItem() { return std::make_unique<T>(this); }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

class TTextLine {
 public:
  explicit TTextLine(TCollectionBase* owner) : owner_(owner) {}
  void Assign(const TTextLine& o);

  const std::string& Text() const { return text_; }
  void SetText(const std::string& v) { set(text_, v); }
  // Shorter forms of the text, longest first: drawn in its place when the text does not fit.
  const std::vector<std::string>& ShortTexts() const { return shortTexts_; }
  void SetShortTexts(const std::vector<std::string>& v) { set(shortTexts_, v); }
  const TFontInfo& Font() const { return font_; }
  void SetFont(const TFontInfo& v) { set(font_, v); }
  TColor Color() const { return color_; }
  void SetColor(TColor v) { set(color_, v); }
  bool Bold() const { return bold_; }
  void SetBold(bool v) { set(bold_, v); }
  bool Italic() const { return italic_; }
  void SetItalic(bool v) { set(italic_, v); }
  bool Underline() const { return underline_; }
  void SetUnderline(bool v) { set(underline_, v); }
  bool StrikeOut() const { return strikeOut_; }
  void SetStrikeOut(bool v) { set(strikeOut_, v); }
  TAlignment Aligned() const { return aligned_; }
  void SetAligned(TAlignment v) { set(aligned_, v); }
  int LineIndex() const { return lineIndex_; }
  void SetLineIndex(int v) { set(lineIndex_, v); }

 private:
  template <class V>
  void set(V& field, const V& v) {
    if (field == v) return;
    field = v;
    owner_->Changed(nullptr);
  }
  TCollectionBase* owner_;
  std::string text_;
  std::vector<std::string> shortTexts_;
  TFontInfo font_;
  TColor color_ = clBlack;
  bool bold_ = false, italic_ = false, underline_ = false, strikeOut_ = false;
  TAlignment aligned_ = taLeftJustify;
  int lineIndex_ = -1;
};

class TSymbol {
 public:
  explicit TSymbol(TCollectionBase* owner) : owner_(owner) {}
  void Assign(const TSymbol& o);
  int Image() const { return image_; }
  void SetImage(int v);
  TSymbolAlignment Alignment() const { return alignment_; }
  void SetAlignment(TSymbolAlignment v);

 private:
  TCollectionBase* owner_;
  int image_ = 0;
  TSymbolAlignment alignment_ = saTop;
};

// Collections owned by an item: any change is a change of that one item.
class TTextLines : public TCollection<TTextLine> {
 public:
  explicit TTextLines(TScheduleGridItem* item) : item_(item) {}
  std::string GetText() const;
  int GetMaxLineIndex() const;
  void NumberLines();

 protected:
  void Update(const void* item) override;

 private:
  TScheduleGridItem* item_;
};

class TSymbols : public TCollection<TSymbol> {
 public:
  explicit TSymbols(TScheduleGridItem* item) : item_(item) {}
  const TSymbol* FindImage(int image) const;

 protected:
  void Update(const void* item) override;

 private:
  TScheduleGridItem* item_;
};

class TScheduleGridItems;

class TScheduleGridItem {
 public:
  explicit TScheduleGridItem(TCollectionBase* owner);
  TScheduleGridItem(const TScheduleGridItem&) = delete;
  TScheduleGridItem& operator=(const TScheduleGridItem&) = delete;
  void Assign(const TScheduleGridItem& o);

  void* Data = nullptr;  // the model object shown; not owned
  int Kind = -1;
  int Layer = 0;
  TGridRect Bounds;      // where the item is shown, clipped to the visible cells

  int Col() const { return col_; }
  void SetCol(int v) { setPlace(col_, v); }
  int Row() const { return row_; }
  void SetRow(int v) { setPlace(row_, v); }
  int SubCol() const { return subCol_; }
  void SetSubCol(int v) { setPlace(subCol_, v); }
  int SubRow() const { return subRow_; }
  void SetSubRow(int v);
  int AbsCol() const;
  void SetAbsCol(int v);
  int AbsRow() const;
  void SetAbsRow(int v);
  int Width() const { return width_; }
  void SetWidth(int v);
  int Height() const { return height_; }
  void SetHeight(int v);

  TColor Color() const { return color_; }
  void SetColor(TColor v) { setStyle(color_, v); }
  int OverlappedGroup() const { return overlappedGroup_; }
  void SetOverlappedGroup(int v) { setStyle(overlappedGroup_, v); }
  TColor MarkColor() const { return markColor_; }
  void SetMarkColor(TColor v) { setStyle(markColor_, v); }
  bool Marked() const { return marked_; }
  void SetMarked(bool v) { setPlace(marked_, v); }
  TColor StripeColor() const { return stripeColor_; }
  void SetStripeColor(TColor v) { setStyle(stripeColor_, v); }
  int StripeThickness() const { return stripeThickness_; }
  void SetStripeThickness(int v) { setStyle(stripeThickness_, v); }
  bool StripeGradientFill() const { return stripeGradientFill_; }
  void SetStripeGradientFill(bool v) { setStyle(stripeGradientFill_, v); }
  bool StrikeOut() const { return strikeOut_; }
  void SetStrikeOut(bool v) { setStyle(strikeOut_, v); }
  TColor StrikeOutColor() const { return strikeOutColor_; }
  void SetStrikeOutColor(TColor v) { setStyle(strikeOutColor_, v); }
  bool ShowBlockIcon() const { return showBlockIcon_; }
  void SetShowBlockIcon(bool v) { setStyle(showBlockIcon_, v); }
  const TBitmap* Icon() const { return icon_; }
  void SetIcon(const TBitmap* v) { icon_ = v; }

  TTextLines& TextLines() { return textLines_; }
  const TTextLines& TextLines() const { return textLines_; }
  void SetTextLines(const TTextLines& v) { textLines_.Assign(v); }
  TSymbols& Symbols() { return symbols_; }
  const TSymbols& Symbols() const { return symbols_; }
  void SetSymbols(const TSymbols& v) { symbols_.Assign(v); }

  int Index() const;
  ScheduleGridCore* Grid() const;
  bool CoversCell(int absCol, int absRow) const;
  // Shown in the last layout pass (an item hidden or scrolled away is not).
  bool Shown() const { return shown_; }

  // One-item change: the item's look changed, not its place.
  void ChangedLook();

 private:
  friend class ScheduleGridCore;
  template <class V>
  void setPlace(V& field, const V& v) {
    if (field == v) return;
    field = v;
    owner_->Changed(nullptr);
  }
  template <class V>
  void setStyle(V& field, const V& v) {
    if (field == v) return;
    field = v;
    ChangedLook();
  }
  int subColCount() const;
  int subRowCount() const;

  TCollectionBase* owner_;
  int col_ = -1, row_ = -1, subCol_ = 0, subRow_ = 0, width_ = 1, height_ = 1;
  TColor color_ = clWhite;
  int overlappedGroup_ = 0;
  TColor markColor_ = 0x80FFFF;
  bool marked_ = false;
  TColor stripeColor_ = clWhite;
  int stripeThickness_ = 0;
  bool stripeGradientFill_ = false, strikeOut_ = false;
  TColor strikeOutColor_ = clBlack;
  bool showBlockIcon_ = false;
  const TBitmap* icon_ = nullptr;
  TTextLines textLines_;
  TSymbols symbols_;
  bool shown_ = false, everPlaced_ = false;
};

class TScheduleGridItems : public TCollection<TScheduleGridItem> {
 public:
  explicit TScheduleGridItems(ScheduleGridCore* grid) : grid_(grid) {}
  ScheduleGridCore* Grid() const { return grid_; }
  TScheduleGridItem& InsertFirst() { return Insert(0); }
  TScheduleGridItem* FindItem(int col, int subCol, int row, int subRow, int layer) const;
  // FindItem's choice at a sub-cell among candidates in collection order that include every
  // item covering it (the layout pass hands in its cell index).
  TScheduleGridItem* ChooseItem(std::span<TScheduleGridItem* const> candidates, int absCol,
                                int absRow, int layer) const;
  TScheduleGridItem* ItemAtPoint(int x, int y) const;

 protected:
  void Update(const void* item) override;

 private:
  template <class It>
  TScheduleGridItem* choose(It first, It last, int absCol, int absRow, int layer) const;
  ScheduleGridCore* grid_;
};

class TMarkerLine {
 public:
  explicit TMarkerLine(TCollectionBase* owner);
  void Assign(const TMarkerLine& o);
  int Row = 1;
  int SubRow() const { return subRow_; }
  void SetSubRow(int v);
  TColor Color = clRed;
  int AbsRow() const;
  void SetAbsRow(int v);
  ScheduleGridCore* Grid() const;

 private:
  TCollectionBase* owner_;
  int subRow_ = 1;
};

class TGridLabel {
 public:
  explicit TGridLabel(TCollectionBase*) {}
  void Assign(const TGridLabel& o) { *this = o; }
  std::string Text;
  int Col = 1, Row = 1;
  TColor TextColor = clBlack;
  TColor Color = clWindowText;
};

class TGridMarker {
 public:
  explicit TGridMarker(TCollectionBase*) {}
  void Assign(const TGridMarker& o) { *this = o; }
  int Row = 1, SubRow = 0, Col = 1;
};

void NotifyControlChanged(ScheduleGridCore* grid);

// Label, marker and marker-line changes reach the grid as a control change only.
template <class T>
class TGridOwnedCollection : public TCollection<T> {
 public:
  explicit TGridOwnedCollection(ScheduleGridCore* grid) : grid_(grid) {}
  ScheduleGridCore* Grid() const { return grid_; }

 protected:
  void Update(const void*) override { NotifyControlChanged(grid_); }

 private:
  ScheduleGridCore* grid_;
};

class TMarkerLines : public TGridOwnedCollection<TMarkerLine> {
 public:
  using TGridOwnedCollection::TGridOwnedCollection;
  const TMarkerLine* FindMarkerLine(int row, int subRow) const;
};

class TGridLabels : public TGridOwnedCollection<TGridLabel> {
 public:
  using TGridOwnedCollection::TGridOwnedCollection;
  const TGridLabel* FindLabel(int col, int row) const;
};

class TGridMarkers : public TGridOwnedCollection<TGridMarker> {
 public:
  using TGridOwnedCollection::TGridOwnedCollection;
  const TGridMarker* FindMarker(int col, int row, int subRow) const;
};

// The other items whose sub-cell ranges meet one item's range, in collection order.
class TScheduleGridOverlappedItems {
 public:
  explicit TScheduleGridOverlappedItems(const TScheduleGridItem& item);
  // With the item itself first.
  TScheduleGridOverlappedItems(const TScheduleGridItem& item, bool includeSelf);
  int Count() const { return static_cast<int>(items_.size()); }
  TScheduleGridItem* operator[](int i) const { return items_.at(i); }
  // The highest group among the listed items covering the sub-cell, -1 when none does.
  int HighestGroupAt(int absCol, int absRow) const;

 private:
  void collect(const TScheduleGridItem& item);
  std::vector<TScheduleGridItem*> items_;
};

// ---- template members ----

template <class T>
T& TCollection<T>::Insert(int index) {
  if (index < 0 || index > Count()) index = Count();
  auto it = items_.insert(items_.begin() + index, NewItem());
  T& added = **it;
  Changed(nullptr);
  return added;
}

template <class T>
void TCollection<T>::Delete(int index) {
  items_.erase(items_.begin() + index);
  Changed(nullptr);
}

template <class T>
void TCollection<T>::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Changed(nullptr);
}

template <class T>
void TCollection<T>::Move(int from, int to) {
  if (from == to || from < 0 || from >= Count() || to < 0 || to >= Count()) return;
  auto item = std::move(items_[from]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(item));
  Changed(nullptr);
}

template <class T>
int TCollection<T>::IndexOf(const T* item) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[i].get() == item) return i;
  return -1;
}

template <class T>
void TCollection<T>::Assign(const TCollection& other) {
  if (&other == this) return;
  TUpdateScope scope(*this);
  Clear();
  for (const auto& item : other.items_) Add().Assign(*item);
}

}  // namespace tessera
