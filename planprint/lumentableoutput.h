// A list printed as a ruled table through a print job: the host gives the rows and cell texts
// through events; the table measures the columns, lays the rows out page by page under a
// caption row, lets the host draw header, footer and a block above the table, and opens new
// pages itself.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "planprint/lumeninterface.h"

namespace tessera {

enum TlumenTableColumnStyle : std::uint8_t { tcsFix, tcsVariable };
// toFrameToColumns: a table without a fill column ends its frame at its last column rather
// than at the right margin, which would leave an empty column there.
// toCaptionWhenEmpty: a table without rows still prints its page, the block above it and its
// caption row, rather than nothing (a list printed on its own would be a blank sheet).
enum TlumenTableOption : unsigned {
  toCaptionOnEveryPage = 1,
  toCaptionUnderline = 2,
  toFrameToColumns = 4,
  toCaptionWhenEmpty = 8
};
using TlumenTableOptions = unsigned;

class TlumenTableColumn {
 public:
  std::string Caption;
  TlumenFont CaptionFont;
  TlumenHorzAlignment CaptionHorzAlign = haLeft;
  TlumenFont Font;
  TlumenHorzAlignment HorzAlign = haLeft;
  TlumenTableColumnStyle Style = tcsVariable;
  TlumenVertAlignment VertAlign = vaTop;
  bool Visible = true;
  bool WordWrap = false;

  // Derived while printing.
  TlumenTextLayout CaptionLayout, DataLayout;
  int Width = 0;

  void Assign(const TlumenTableColumn& source);
  std::string DisplayName() const;
};

class TlumenTableColumns {
 public:
  TlumenTableColumn& Add();
  int Count() const { return int(items_.size()); }
  TlumenTableColumn& Items(int index) { return *items_.at(std::size_t(index)); }
  const TlumenTableColumn& Items(int index) const { return *items_.at(std::size_t(index)); }
  void Clear() { items_.clear(); }
  // Assigns item by item, adding or dropping columns to match.
  void Assign(const TlumenTableColumns& source);

 private:
  std::vector<std::unique_ptr<TlumenTableColumn>> items_;
};

// A heading keeps at least this many of its table's first rows on its page.
inline constexpr int HeadingKeepRows = 2;

class TlumenTable {
 public:
  int AutoWidthCol = -1;
  int BorderLeft = 100, BorderTop = 100, BorderRight = 100, BorderBottom = 100;
  int ColMargin = 10;
  TlumenTableColumns Columns;
  int RowMargin = 5;
  TlumenTableOptions Options = toCaptionUnderline;
  TlumenOutput* Output = nullptr;

  std::function<void(TlumenTable&, int& count)> OnGetItemCount;
  std::function<void(TlumenTable&, int col, int row, std::string& text)> OnGetItem;
  // True when the cell repeats the row above and prints empty; the first row of every page
  // shows all its values, or a reader of a continued page could not tell what it belongs to.
  std::function<void(TlumenTable&, int col, int row, bool& repeat)> OnGetRepeat;
  std::function<void(TlumenTable&, int row, int& lineWidth)> OnGetLineWidth;
  std::function<void(TlumenTable&, TlumenRect& validRect)> OnDrawHeaderFooter;
  std::function<void(TlumenTable&, TlumenRect& validRect)> OnDrawBeforeTable;
  std::function<void(TlumenTable&, TlumenRect validRect)> OnDrawAfterTable;
  std::function<void(TlumenTable&, TlumenRect& validRect)> OnCalcTableHeader;  // never raised

  std::any Data;  // the host's object, not owned
  // True until the table opens a new page after its first rows: the host draws its heading
  // while it is, so a table that cannot start on its first page keeps its heading.
  bool IsFirstPage = false;
  // The first row printed on the current page.
  int PageFirstRow = 0;
  int Reserve = 0;
  int PageTableCount = 0;
  int HeaderHeight = 0;

  void Assign(const TlumenTable& source);
  int Print() { return PrintAt(0); }
  // Prints all rows from TopOffset below BorderTop on the job's current page; the position
  // below the last row, less BorderTop, on the page where the table ended.
  int PrintAt(int topOffset);
  void ClearPageState();
  // The host's heading for the current page: marked as continued after the first.
  std::string PageHeading(const std::string& heading) const {
    return IsFirstPage ? heading : ContinuedHeading(heading);
  }

 private:
  std::string cellText(int col, int row);
  int lineWidth(int row);
  void measureColumns();
  int measureRow(int row);
  bool drawRow(int row, bool clipped = false);
  void printRows();
  void printPage();
  TlumenOutput& out();

  TlumenRect vr_;
  int topOffset_ = 0;
  int rowCount_ = 0;
  int nextRow_ = 0;
  bool done_ = false;
  bool printed_ = false;
  bool startPage_ = false;  // on the page PrintAt started on
};

}  // namespace tessera
