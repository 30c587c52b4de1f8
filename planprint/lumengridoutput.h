// A timetable-like grid printed through a print job: columns and rows under header bands,
// coloured cells spanning rows or columns and spread into lanes where they overlap, labels on
// row lines and splitter lines. The grid computes the geometry, pages the matrix (rows first,
// then column bands) and draws it; the host draws each cell's content in OnDrawCell.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "planprint/lumeninterface.h"

namespace tessera {

enum TlumenGridOrientation : std::uint8_t { goHorizontal, goVertical };

// An owned list whose items keep their place in memory.
template <typename T>
class TlumenCollection {
 public:
  T& Add() {
    items_.push_back(std::make_unique<T>());
    return *items_.back();
  }
  int Count() const { return int(items_.size()); }
  T& Items(int index) { return *items_.at(std::size_t(index)); }
  const T& Items(int index) const { return *items_.at(std::size_t(index)); }
  void Clear() { items_.clear(); }
  void Assign(const TlumenCollection& s) {
    if (&s == this) return;
    items_.clear();
    for (int i = 0; i < s.Count(); ++i) Add() = s.Items(i);
  }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

struct TlumenGridHeader {
  int Border = 10;
  std::string Caption;
  TColor Color = clWhite;
  TlumenFont Font;
  TlumenHorzAlignment HorzAlign = haCenter;
  int Length = 1;
  TlumenVertAlignment VertAlign = vaCenter;
};

class TlumenGridHeaders : public TlumenCollection<TlumenGridHeader> {
 public:
  // The first header whose span holds the index; -1 when none.
  int FirstHeaderAt(int index) const;
  // The last header that starts at or before the index; -1 when none.
  int LastHeaderAt(int index) const;
  // Where a header starts: the sum of the lengths before it.
  int StartOf(int header) const;
};

struct TlumenGridHeaderBand {
  TlumenGridHeaders Headers;
  TlumenGridHeaderBand() = default;
  TlumenGridHeaderBand(const TlumenGridHeaderBand& s) { Headers.Assign(s.Headers); }
  TlumenGridHeaderBand& operator=(const TlumenGridHeaderBand& s) {
    Headers.Assign(s.Headers);
    return *this;
  }
};

struct TlumenLabel {
  int Col = -1;
  TColor Color = clWhite;
  int Row = -1;
  std::string Text;
};

struct TlumenCell {
  int Col = -1;
  TColor Color = clWhite;
  int Length = 1;
  int Row = -1;
  std::string Text;  // for the host; the grid does not draw it
  int Typ = 0;
  bool UseOffset = true;
  std::any Data;  // the host's object, not owned
  // Lanes, valid during a print.
  int HorzOffset = 0, VertOffset = 0;
  bool Fits = true;
};

class TlumenCells : public TlumenCollection<TlumenCell> {
 public:
  template <typename T>
  bool ContainsData(const T* object) const {
    for (int i = 0; i < Count(); ++i) {
      const std::any& d = Items(i).Data;
      if (const auto* p = std::any_cast<T*>(&d); p && *p == object) return true;
      if (const auto* p = std::any_cast<const T*>(&d); p && *p == object) return true;
    }
    return false;
  }
};

// A column splitter (Col >= 0) or a row splitter (Row >= 0), never both.
class TlumenSplitter {
 public:
  int Col() const { return col_; }
  int Row() const { return row_; }
  void SetCol(int value);
  void SetRow(int value);
  TColor Color = clBlack;
  int Bands = 0;
  int Thickness = 5;

 private:
  int col_ = -1, row_ = -1;
};

class TlumenGrid {
 public:
  int BorderLeft = 200, BorderTop = 100, BorderRight = 100, BorderBottom = 100;
  TlumenCells Cells;
  int CellBorder = 10;
  int CellHeight = 100, CellWidth = 100;
  TlumenGridOrientation CellOrientation = goHorizontal;
  TColor CellDefaultColor = clWhite;
  int ColCount = 10, RowCount = 10;
  TColor EdgeColor = clNone;
  TlumenCollection<TlumenGridHeaderBand> HorzHeaderBands, VertHeaderBands;
  int MaxOffset = 99;
  int LabelHeight = 0, LabelWidth = 200;
  TlumenFont LabelFont;
  TlumenCollection<TlumenLabel> Labels;
  bool DrawColLines = true;
  TlumenHorzAlignment HorzAlign = haLeft;
  TlumenVertAlignment VertAlign = vaTop;
  TlumenOutput* Output = nullptr;
  bool RepeatHeader = false;
  TlumenCollection<TlumenSplitter> Splitters;

  std::function<void(TlumenGrid&, TlumenRect& validRect)> OnDrawBeforeGrid;
  std::function<void(TlumenGrid&, TlumenRect validRect)> OnDrawAfterGrid;
  std::function<void(TlumenGrid&, TlumenCell& cell, TlumenRect r)> OnDrawCell;

  bool IsFirstPage = false;
  std::any HostObject;

  // The host's heading for the current page: marked as continued after the first.
  std::string PageHeading(const std::string& heading) const {
    return IsFirstPage ? heading : ContinuedHeading(heading);
  }

  // Copies every setting except the labels and the events.
  void Assign(const TlumenGrid& source);
  void Print() { PrintAt(0); }
  // Prints the whole matrix from TopOffset below BorderTop on the job's current page; gives
  // the position below the grid on the last page, less BorderTop.
  int PrintAt(int topOffset);
  void SetRowCountFromCells(int min);

 private:
  struct Page;
  void computeLanes();
  void resetLanes();
  int cw(int k) const;
  int rh(int r) const;
  int sumCW(int from, int to) const;
  int sumRH(int from, int to) const;
  int horzBandHeight(int band) const;
  int vertBandWidth(int band) const;
  void drawPage(Page& p);
  void drawHeader(const TlumenGridHeader& h, const TlumenRect& r, bool vertical);
  void drawHeaders(const Page& p);
  void drawCells(const Page& p);
  void drawSplitters(const Page& p);
  void drawLabels(const Page& p);
  TlumenOutput& out();

  std::vector<int> colWidths_, rowHeights_;
};

}  // namespace tessera
