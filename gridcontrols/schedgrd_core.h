// The schedule grid without its window: dimensions, scrolling, the current cell, the cell
// geometry and the layout pass that decides where each item is shown.
#pragma once

#include "gridcontrols/schedgrd_items.h"

#include <functional>
#include <span>
#include <vector>

namespace tessera {

// One step of painting the visible sub-cells, in paint order.
struct TCellOp {
  enum Kind { Empty, Item } kind = Empty;
  int Col = 0, SubCol = 0, Row = 0, SubRow = 0;
  TScheduleGridItem* item = nullptr;
  TGridRect Full;                  // Item: the item's whole rectangle; Empty: the sub-cell
  TGridRect Dest;                  // the part shown
  // Item: sub-columns and sub-rows of the item left off before Full; they are not zero when
  // the item's own start is taken by another item and it shows from a later sub-cell.
  int SkipCols = 0, SkipRows = 0;
};

class ScheduleGridCore {
 public:
  using TCompareDataEvent =
      std::function<void(TScheduleGridItems& sender, void* data1, void* data2, bool& equal)>;

  ScheduleGridCore();
  virtual ~ScheduleGridCore();
  ScheduleGridCore(const ScheduleGridCore&) = delete;
  ScheduleGridCore& operator=(const ScheduleGridCore&) = delete;

  // Dimensions.
  int ColCount() const { return colCount_; }
  void SetColCount(int v);
  int RowCount() const { return rowCount_; }
  void SetRowCount(int v);
  int SubColCount() const { return subColCount_; }
  void SetSubColCount(int v);
  int SubRowCount() const { return subRowCount_; }
  void SetSubRowCount(int v);
  int VisibleCols() const { return visibleCols_; }
  void SetVisibleCols(int v);
  int VisibleRows() const { return visibleRows_; }
  void SetVisibleRows(int v);
  int LeftCol() const { return leftCol_; }
  void SetLeftCol(int v);
  int TopRow() const { return topRow_; }
  void SetTopRow(int v);
  int LeftHeaderWidth() const { return leftHeaderWidth_; }
  void SetLeftHeaderWidth(int v) { setLayout(leftHeaderWidth_, v); }
  int LeftBannerWidth() const { return leftBannerWidth_; }
  void SetLeftBannerWidth(int v) { setLayout(leftBannerWidth_, v); }
  int TopHeaderHeight() const { return topHeaderHeight_; }
  void SetTopHeaderHeight(int v) { setLayout(topHeaderHeight_, v); }
  int MinCellWidth() const { return minCellWidth_; }
  void SetMinCellWidth(int v);
  int MinCellHeight() const { return minCellHeight_; }
  void SetMinCellHeight(int v);
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  void SetClientSize(int w, int h);

  // Font size of the item texts, and the bounds of the font-size buttons.
  int FontSize() const { return fontSize_; }
  void SetFontSize(int v);
  int MinFontSize = 6;
  int MaxFontSize = 32;

  // Looks.
  TColor BkgrdColor() const { return bkgrdColor_; }
  void SetBkgrdColor(TColor v) { setLook(bkgrdColor_, v); }
  TColor FrameColor() const { return frameColor_; }
  void SetFrameColor(TColor v) { setLook(frameColor_, v); }
  TColor ColLineColor() const { return colLineColor_; }
  void SetColLineColor(TColor v) { setLook(colLineColor_, v); }
  TColor FocusColor() const { return focusColor_; }
  void SetFocusColor(TColor v) { setLook(focusColor_, v); }
  TColor MarkColor() const { return markColor_; }
  void SetMarkColor(TColor v) { setLook(markColor_, v); }
  bool FocusVisible() const { return focusVisible_; }
  void SetFocusVisible(bool v) { setLook(focusVisible_, v); }
  bool Hatching() const { return hatching_; }
  void SetHatching(bool v) { setLook(hatching_, v); }
  bool ShowLabel() const { return showLabel_; }
  void SetShowLabel(bool v) { setLook(showLabel_, v); }
  bool UseSmallFont() const { return useSmallFont_; }
  void SetUseSmallFont(bool v) { setLook(useSmallFont_, v); }
  bool UseTextComplementColor() const { return useTextComplementColor_; }
  void SetUseTextComplementColor(bool v) { setLook(useTextComplementColor_, v); }
  bool DropDown = true;
  bool AlwaysOverlapping = true;
  bool DropDownOnDblClick = false;
  int DataIndex = 0;
  void* CompareData = nullptr;
  int CurrentLayer = 0;
  const TCustomImageList* ImageList() const { return imageList_; }
  void SetImageList(const TCustomImageList* v) { setLook(imageList_, v); }
  const TCustomImageList* HatchingImages() const { return hatchingImages_; }
  void SetHatchingImages(const TCustomImageList* v) { setLook(hatchingImages_, v); }

  // While a form streams the grid in, item sizes are not clipped.
  bool Loading() const { return loading_; }
  void SetLoading(bool v) { loading_ = v; }

  TCompareDataEvent OnCompareData;

  // The current cell.
  int Col() const { return col_; }
  void SetCol(int v);
  int Row() const { return row_; }
  void SetRow(int v);
  int SubCol() const { return subCol_; }
  void SetSubCol(int v);
  int SubRow() const { return subRow_; }
  void SetSubRow(int v);
  int AbsCol() const { return col_ * subColCount_ + subCol_; }
  void SetAbsCol(int v);
  int AbsRow() const { return row_ * subRowCount_ + subRow_; }
  void SetAbsRow(int v);
  // Makes the sub-cell current, snapped to the start of the item standing for it.
  void MoveCurrentCell(int col, int subCol, int row, int subRow);
  bool IsCurrentCell(int col, int subCol, int row, int subRow) const {
    return col == col_ && subCol == subCol_ && row == row_ && subRow == subRow_;
  }

  TScheduleGridItems& Items() { return items_; }
  const TScheduleGridItems& Items() const { return items_; }
  TGridLabels& Labels() { return labels_; }
  const TGridLabels& Labels() const { return labels_; }
  TGridMarkers& Markers() { return markers_; }
  const TGridMarkers& Markers() const { return markers_; }
  TMarkerLines& MarkerLines() { return markerLines_; }
  const TMarkerLines& MarkerLines() const { return markerLines_; }
  void Clear();
  TScheduleGridItem* GetCurrentItem();

  // Geometry, in client pixels.
  int CW() const;
  int CH() const;
  int X(int col, int subCol) const;
  int Y(int row, int subRow) const;
  TGridRect CellsRect(int col, int subCol, int row, int subRow, int w, int h) const;
  TGridRect SubCellRect(int col, int subCol, int row, int subRow) const {
    return CellsRect(col, subCol, row, subRow, 1, 1);
  }
  TGridRect CornerRect() const;
  TGridRect BannerCornerRect() const;
  TGridRect LeftHeaderRect(int row) const;
  TGridRect BannerRect(int row) const;
  TGridRect TopHeaderRect(int col) const;
  TGridRect RestBelowRect() const;
  TGridRect RestRightRect() const;
  int LastVisibleCol() const { return leftCol_ + visibleCols_ - 1; }
  int LastVisibleRow() const { return topRow_ + visibleRows_ - 1; }
  bool IsCellVisible(int col, int row) const {
    return col >= leftCol_ && col <= LastVisibleCol() && col < colCount_ && row >= topRow_ &&
           row <= LastVisibleRow() && row < rowCount_;
  }

  // The paint steps of the visible sub-cells; items get their Bounds and Layer here.
  const std::vector<TCellOp>& Layout();
  // The rectangle to repaint when the sub-cell changes: the shown item there, else the cell.
  TGridRect CellRepaintRect(int col, int subCol, int row, int subRow);

  // Selects what lies at a client point; false when nothing does.
  bool HitTest(int x, int y);

  // Called by the collections.
  void ItemsUpdated(const TScheduleGridItem* item);
  void OwnedCollectionChanged() { ControlChanged(); }

 protected:
  virtual void Invalidate() {}
  virtual void InvalidateRect(const TGridRect&) {}
  virtual void ControlChanged() {}
  virtual void FontSizeChanged() {}
  // Client size, visible counts or scrolling changed.
  virtual void GeometryChanged() {}
  void InvalidateLayout() { layoutValid_ = false; }
  void ComputeVisibleCounts();

 private:
  template <class V>
  void setLayout(V& field, const V& v) {
    if (field == v) return;
    field = v;
    relayout();
  }
  template <class V>
  void setLook(V& field, const V& v) {
    if (field == v) return;
    field = v;
    InvalidateLayout();
    Invalidate();
  }
  void relayout();
  void repaintCurrentCell();
  void snapCurrentCell();
  void placeItem(TScheduleGridItem& item, TCellOp& op, int fromAbsCol, int fromAbsRow) const;
  void indexCells(int absCol0, int absCol1, int absRow0, int absRow1);
  std::span<TScheduleGridItem* const> cellItems(int absCol, int absRow) const;

  int colCount_ = 4, rowCount_ = 4, subColCount_ = 1, subRowCount_ = 1;
  int requestedCols_ = 4, requestedRows_ = 4, visibleCols_ = 4, visibleRows_ = 4;
  int leftCol_ = 0, topRow_ = 0;
  int leftHeaderWidth_ = 40, leftBannerWidth_ = 0, topHeaderHeight_ = 20;
  int minCellWidth_ = 10, minCellHeight_ = 1;
  int clientWidth_ = 200, clientHeight_ = 200;
  int fontSize_ = 8;
  TColor bkgrdColor_ = clBtnFace, frameColor_ = clBtnShadow, colLineColor_ = clBtnShadow;
  TColor focusColor_ = clBlue, markColor_ = 0x80FFFF;
  bool focusVisible_ = true, hatching_ = false, showLabel_ = false, useSmallFont_ = true;
  bool useTextComplementColor_ = false, loading_ = false;
  const TCustomImageList* imageList_ = nullptr;
  const TCustomImageList* hatchingImages_ = nullptr;
  int col_ = 0, row_ = 0, subCol_ = 0, subRow_ = 0;

  TScheduleGridItems items_;
  TGridLabels labels_;
  TGridMarkers markers_;
  TMarkerLines markerLines_;

  bool layoutValid_ = false;
  std::vector<TCellOp> ops_;
  // The layout pass's index of the visible sub-cells: the items covering each, in collection
  // order. Valid during the pass only; kept to reuse its memory.
  int indexCol0_ = 0, indexRow0_ = 0, indexRows_ = 0;
  std::vector<int> cellStart_, cellNext_;
  std::vector<TScheduleGridItem*> cellItems_;
};

}  // namespace tessera
