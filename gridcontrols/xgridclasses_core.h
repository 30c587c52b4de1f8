// The generic grid without its window: column and row sizes, the geometry of cells and bars,
// the bars and the selection with its pick-up of touching bars, the mouse drags that select,
// move and resize, the scrolling rules and the painting order onto a drawing surface.
#pragma once

#include "foundation/core/colors.h"
#include "foundation/core/errors.h"
#include "foundation/io/containers.h"
#include "gridcontrols/schedgrd_items.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessera {

class EXGridIntArrayError : public Exception {
  using Exception::Exception;
};

// A growable array of integers; new entries take Default.
class TXGridIntArray {
 public:
  explicit TXGridIntArray(int defaultValue = 0) : Default(defaultValue) {}
  int Default;
  int Count() const { return static_cast<int>(items_.size()); }
  void SetCount(int count);
  int Get(int index) const;
  void Set(int index, int value);
  int operator[](int index) const { return Get(index); }

 private:
  std::vector<int> items_;
};

enum TXGridSelOption : unsigned {
  gsoEnableMultiSelect = 1,
  gsoEnableHorzSizing = 2,
  gsoEnableVertSizing = 4,
  gsoEnableHorzMoving = 8,
  gsoEnableVertMoving = 16,
};
using TXGridSelOptions = unsigned;
inline constexpr TXGridSelOptions kXGridDefaultSelOptions =
    gsoEnableHorzSizing | gsoEnableVertSizing | gsoEnableHorzMoving | gsoEnableVertMoving;

enum class TXGridDragKind { None, Range, Move, SizeTop, SizeLeft, SizeBottom, SizeRight };

// The cursor the whole application shows while the pointer is over the grid or dragging.
enum class TXGridCursor { Default, NoDrop, SizeVert, SizeHorz };

struct TXGridShift {
  bool Shift = false, Ctrl = false, Alt = false;
};

// How far an element's painting reaches beyond its rectangle, in pixels.
struct TXGridOverhang {
  uint8_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// A font as the controls keep it: face, size in points, style and colour.
struct TXFont {
  std::string Name = "MS Sans Serif";
  int Size = 8;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  TColor Color = clWindowText;
  bool operator==(const TXFont&) const = default;
};

enum class TXVertAlign { Top = 0, Center = 1, Bottom = 2 };

// The drawing surface of one paint. Rectangles exclude their right and bottom edges.
class TXGridCanvas {
 public:
  virtual ~TXGridCanvas() = default;
  virtual void IntersectClip(const TGridRect& r) = 0;
  virtual void ExcludeClip(const TGridRect& r) = 0;
  virtual void ResetClip() = 0;
  virtual void FillRect(const TGridRect& r, TColor color) = 0;
  // A marked column: the mark picture as pattern when the grid has one, else the colour.
  virtual void FillMarked(const TGridRect& r, TColor color) = 0;
  // A one-pixel line from (x0, y0) towards (x1, y1), the end point left out.
  virtual void Line(int x0, int y0, int x1, int y1, TColor color) = 0;
  // Inverts every pixel of r (drawing it twice restores the picture).
  virtual void InvertRect(const TGridRect& r) = 0;
  // Transparent text without prefix characters, tabs expanded; the vertical alignment applies
  // when the measured text fits the rectangle, else it starts at the top.
  virtual void DrawCellText(const std::string& text, const TGridRect& r, const TXFont& font,
                            TAlignment align, TXVertAlign vert, bool endEllipsis,
                            bool wordBreak) = 0;
};

// What the grid asks of its window.
class TXGridHost {
 public:
  virtual ~TXGridHost() = default;
  virtual void GridInvalidate() = 0;
  // Ranges and pages of the scroll bars, and the scroll boxes at LeftCol and TopRow.
  virtual void GridRebuild() = 0;
  virtual void GridScreenCursor(TXGridCursor cursor) = 0;
};

class XGridCore;

// One bar over a range of cells; positions and sizes in cell units.
class TXGridElement {
 public:
  explicit TXGridElement(XGridCore& grid) : grid_(grid) {}
  virtual ~TXGridElement();
  TXGridElement(const TXGridElement&) = delete;
  TXGridElement& operator=(const TXGridElement&) = delete;

  double Col() const { return col_; }
  void SetCol(double v);
  double Row() const { return row_; }
  void SetRow(double v);
  // Values of 0 or below are ignored.
  double Width() const { return width_; }
  void SetWidth(double v);
  double Height() const { return height_; }
  void SetHeight(double v);

  virtual void Assign(const TXGridElement& other);
  // Paints the bar; the base draws nothing.
  virtual void Draw(TXGridCanvas& canvas, TXGridOverhang& overhang);

  XGridCore& Grid() const { return grid_; }
  // In client pixels, from the values rounded half to even.
  TGridRect Rect() const;

 protected:
  void Changed();

 private:
  void set(double& field, double v);
  XGridCore& grid_;
  double col_ = -1, row_ = -1, width_ = 1, height_ = 1;
};

// The grid's bars in drawing order.
class TXGridElements {
 public:
  using Factory = std::function<std::unique_ptr<TXGridElement>(XGridCore&)>;
  explicit TXGridElements(XGridCore& grid, Factory factory = {});
  virtual ~TXGridElements();
  TXGridElements(const TXGridElements&) = delete;
  TXGridElements& operator=(const TXGridElements&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  TXGridElement& operator[](int index) const;
  // Clears the selection and appends a bar of the collection's class.
  TXGridElement& Add();
  void Delete(int index);
  void Clear();
  int IndexOf(const TXGridElement* e) const;
  void BeginUpdate();
  void EndUpdate();
  XGridCore& Grid() const { return grid_; }

 private:
  XGridCore& grid_;
  Factory factory_;
  std::vector<std::unique_ptr<TXGridElement>> items_;
};

// Bounds in cell units; a selection of zero size selects nothing.
struct TXGridBounds {
  double Col = 0, Row = 0, Width = 0, Height = 0;
  bool operator==(const TXGridBounds&) const = default;
};

// The selected rectangle of cells, the bars it covers and the state of a mouse drag.
class TXGridSelection {
 public:
  explicit TXGridSelection(XGridCore& grid) : grid_(grid) {}
  virtual ~TXGridSelection() = default;
  TXGridSelection(const TXGridSelection&) = delete;
  TXGridSelection& operator=(const TXGridSelection&) = delete;

  double Col() const { return b_.Col; }
  void SetCol(double v) { SetBounds(v, b_.Row, b_.Width, b_.Height); }
  double Row() const { return b_.Row; }
  void SetRow(double v) { SetBounds(b_.Col, v, b_.Width, b_.Height); }
  double Width() const { return b_.Width; }
  void SetWidth(double v) { SetBounds(b_.Col, b_.Row, v, b_.Height); }
  double Height() const { return b_.Height; }
  void SetHeight(double v) { SetBounds(b_.Col, b_.Row, b_.Width, v); }
  const TXGridBounds& Bounds() const { return b_; }
  TXGridSelOptions Options() const { return options_; }
  void SetOptions(TXGridSelOptions v) { options_ = v; }
  bool Has(TXGridSelOption o) const { return (options_ & o) != 0; }

  virtual void Assign(const TXGridSelection& other);
  void SetBounds(double col, double row, double width, double height);
  void Clear() { SetBounds(0, 0, 0, 0); }

  // The bars the selection covers, in the order they were picked up.
  const std::vector<TXGridElement*>& Elements() const { return elements_; }
  void Forget(const TXGridElement* e);

  TXGridDragKind DragKind() const { return drag_; }
  int GrabCol() const { return grabCol_; }
  int GrabRow() const { return grabRow_; }
  const TXGridBounds& StartBounds() const { return start_; }
  bool Accept() const { return accept_; }

  XGridCore& Grid() const { return grid_; }

 private:
  friend class XGridCore;
  void collect(TXGridBounds& b);

  XGridCore& grid_;
  TXGridBounds b_;
  TXGridSelOptions options_ = kXGridDefaultSelOptions;
  std::vector<TXGridElement*> elements_;
  TXGridDragKind drag_ = TXGridDragKind::None;
  int grabCol_ = 0, grabRow_ = 0;
  TXGridBounds start_;
  bool accept_ = false;
};

enum class TXScrollCode { LineBack, LineForward, PageBack, PageForward, Position, Other };

// The generic grid's state and rules; the window shows it through TXGridHost.
class XGridCore {
 public:
  XGridCore();
  virtual ~XGridCore();
  XGridCore(const XGridCore&) = delete;
  XGridCore& operator=(const XGridCore&) = delete;

  void SetHost(TXGridHost* host) { host_ = host; }

  // Looks.
  TColor Color() const { return color_; }
  void SetColor(TColor v) { look(color_, v); }
  TColor MarkColColor() const { return markColColor_; }
  void SetMarkColColor(TColor v) { look(markColColor_, v); }
  int VertMargin() const { return vertMargin_; }
  void SetVertMargin(int v) { look(vertMargin_, v); }
  TColor GridLineColor() const { return gridLineColor_; }
  void SetGridLineColor(TColor v) { look(gridLineColor_, v); }
  const TXFont& Font() const { return font_; }
  void SetFont(const TXFont& v) { look(font_, v); }
  const TXFont& HorzHeaderFont() const { return horzHeaderFont_; }
  void SetHorzHeaderFont(const TXFont& v) { look(horzHeaderFont_, v); }
  const TXFont& VertHeaderFont() const { return vertHeaderFont_; }
  void SetVertHeaderFont(const TXFont& v) { look(vertHeaderFont_, v); }
  int HorzHeaderHeight() const { return horzHeaderHeight_; }
  void SetHorzHeaderHeight(int v) { look(horzHeaderHeight_, v); }
  int VertHeaderWidth() const { return vertHeaderWidth_; }
  void SetVertHeaderWidth(int v) { look(vertHeaderWidth_, v); }
  int ColStripHeight() const { return colStripHeight_; }
  void SetColStripHeight(int v) { look(colStripHeight_, v); }
  int RowStripWidth() const { return rowStripWidth_; }
  void SetRowStripWidth(int v) { look(rowStripWidth_, v); }

  // Dimensions and scrolling.
  int ColCount() const { return widths_.Count(); }
  void SetColCount(int v);
  int RowCount() const { return heights_.Count(); }
  void SetRowCount(int v);
  int ColWidth() const { return widths_.Default; }
  void SetColWidth(int v) { widths_.Default = v; }
  int RowHeight() const { return heights_.Default; }
  void SetRowHeight(int v) { heights_.Default = v; }
  TXGridIntArray& ColWidths() { return widths_; }
  TXGridIntArray& RowHeights() { return heights_; }
  int LeftCol() const { return leftCol_; }
  void SetLeftCol(int v);
  int TopRow() const { return topRow_; }
  void SetTopRow(int v);
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  void SetClientSize(int width, int height);

  TXGridElements& Elements() const;
  TXGridSelection& Selection() const;

  // Repainting is held back while the count is above 0.
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  bool Updating() const { return updateCount_ > 0; }
  void Invalidate();
  void Rebuild();

  // Events; each is skipped while unassigned.
  std::function<void(XGridCore& sender, bool& accept)> OnMove, OnSize;
  std::function<void(XGridCore& sender)> OnMoved, OnSized;

  // Geometry, in client pixels.
  TGridRect CellArea() const;
  TGridRect CellsRect(int col, int row, int width, int height) const;
  TGridRect ElementRect(double col, double row, double width, double height) const;
  int LastVisibleCol() const;
  int LastVisibleRow() const;
  bool IsVisibleRange(int col, int row, int width, int height) const;
  bool IsElementVisible(const TXGridElement& e) const;
  // False when no visible cell contains the point.
  bool CellAt(int x, int y, int& col, int& row) const;
  // The bar seen at a point of the cell area, or null: the first in drawing order, as each
  // bar keeps its place from those drawn after it.
  TXGridElement* ElementAt(int x, int y) const;
  // The text shown while the pointer rests at a point; the base shows none.
  virtual std::string HintAt(int x, int y) const;

  // The grid's own mouse handling (left button).
  void MouseDown(int x, int y, TXGridShift shift, bool doubleClick);
  void MouseMove(int x, int y, TXGridShift shift);
  void MouseUp(int x, int y, TXGridShift shift);
  bool Dragging() const { return Selection().drag_ != TXGridDragKind::None; }

  // The first visible index a scroll request leads to.
  int ScrollTarget(bool horizontal, TXScrollCode code, int position) const;
  void Scroll(bool horizontal, TXScrollCode code, int position);
  // The first visible index from which the remaining columns (rows) all fit: the end of the
  // scroll bar's range, 0 when everything shows. extent: the cell area's width (height) to
  // reckon with, -1 for the present one.
  int ScrollLimit(bool horizontal, int extent = -1) const;

  void Paint(TXGridCanvas& canvas);

  // The drawing hooks of descendants.
  virtual bool IsColMarked(int col) const;
  virtual void DrawHorzHeaderCell(TXGridCanvas& canvas, int col, const TGridRect& r);
  virtual void DrawColStripCell(TXGridCanvas& canvas, int col, const TGridRect& r);
  virtual void DrawVertHeaderCell(TXGridCanvas& canvas, int row, const TGridRect& r);
  virtual void DrawRowStripCell(TXGridCanvas& canvas, int row, const TGridRect& r);
  virtual void GetHorzHeaderText(int col, std::string& text) const;
  virtual TColor GetColStripColor(int col) const;
  virtual void GetVertHeaderText(int row, std::string& text) const;
  virtual TColor GetRowStripColor(int row) const;

  // The edge of the single selected bar within reach of the point, or None.
  TXGridDragKind EdgeAt(int x, int y) const;
  // A sunken-free button face with a one-pixel bevel.
  static void DrawButtonFace(TXGridCanvas& canvas, const TGridRect& r);

 protected:
  virtual std::unique_ptr<TXGridElements> CreateElements();
  virtual std::unique_ptr<TXGridSelection> CreateSelection();

 private:
  friend class TXGridElement;
  template <class T>
  void look(T& field, const T& v) {
    if (field == v) return;
    field = v;
    Invalidate();
  }
  int span(const TXGridIntArray& sizes, int first, int count) const;
  int offset(const TXGridIntArray& sizes, int from, int to) const;
  int lastVisible(const TXGridIntArray& sizes, int first, int areaEnd, int areaStart) const;
  void dragTo(int col, int row);
  void askAccept();
  void showCursor(TXGridShift shift, int x, int y);
  void drop();
  void paintCells(TXGridCanvas& canvas, int lastCol, int lastRow);
  void paintFrame(TXGridCanvas& canvas);
  void paintTopBand(TXGridCanvas& canvas, int lastCol);
  void paintLeftBand(TXGridCanvas& canvas, int lastRow);

  TXGridHost* host_ = nullptr;
  TColor color_ = clWhite, markColColor_ = clYellow, gridLineColor_ = clSilver;
  int vertMargin_ = 0;
  TXFont font_, horzHeaderFont_, vertHeaderFont_;
  int horzHeaderHeight_ = 0, vertHeaderWidth_ = 0, colStripHeight_ = 0, rowStripWidth_ = 0;
  TXGridIntArray widths_{20}, heights_{20};
  int leftCol_ = 0, topRow_ = 0;
  int clientWidth_ = 200, clientHeight_ = 200;
  int updateCount_ = 0;
  // Made on first use, so that a descendant's CreateElements and CreateSelection are the ones run.
  mutable std::unique_ptr<TXGridElements> elements_;
  mutable std::unique_ptr<TXGridSelection> selection_;
  bool destroying_ = false;
};

// Nearest integer, halves to the even one; far values are held within the pixel range.
int RoundHalfEven(double v);

}  // namespace tessera
