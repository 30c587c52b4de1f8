// The export of a list or grid view: its visible columns with their captions and all its rows,
// written to an Excel workbook (.xlsx) or to an HTML page, then opened with the desktop's
// program for the file.
#pragma once

#include <string>
#include <vector>

namespace tessera {

// What a view shows, as texts: the captions of its visible columns in display order and
// one line of cell texts per row (a shorter line leaves its last cells empty).
struct ExportTable {
  std::string Title;  // the sheet's and page's title; "Liste" when empty
  std::vector<std::string> Captions;
  std::vector<std::vector<std::string>> Rows;
  // By column: true for a column of text, whose cells the workbook keeps as typed even when
  // they read as a number or a date (a remark "12" or a short name "05"). A column without an
  // entry is told cell by cell.
  std::vector<bool> TextColumns;
};

enum class ExportKind { Xlsx, Html };

// The save dialog's settings; the filter's first entry is preselected on every export.
inline constexpr const char* ExportDialogTitle = "Liste exportieren nach";
inline constexpr const char* ExportFilter =
    "Excel-Arbeitsmappe (*.xlsx)|*.xlsx|HTML-Format (*.html)|*.html";
// The kind of a 1-based filter index (1 workbook, 2 HTML) and its file extension.
ExportKind ExportKindOfFilter(int filterIndex);
const char* ExportExtension(ExportKind kind);
// The name with the kind's extension appended when it has none.
std::string WithExportExtension(const std::string& fileName, ExportKind kind);

// The whole HTML page; every text is escaped.
std::string ExportHtml(const ExportTable& table);
std::string HtmlEscape(const std::string& text);
// True for a text the workbook stores as a number: an integer or decimal-comma number of at
// most 15 digits, without leading zeros (so "007" and "1.5" stay texts).
bool IsExportNumber(const std::string& text, double* value = nullptr);
// True for a text the workbook stores as a date: "dd.mm.yyyy" naming a real day of the years
// 1900 to 9999 (a spreadsheet's date range); the day, month and year come back.
struct ExportDate {
  int Day = 0, Month = 0, Year = 0;
};
bool IsExportDate(const std::string& text, ExportDate* date = nullptr);

// The German text of an error of the spreadsheet writer.
std::string XlsxFehlerText(int error);

// Write the file in one piece: a failure leaves an existing file as it was and raises
// EFCreateError with the reason.
void WriteExportXlsx(const ExportTable& table, const std::string& fileName);
void WriteExportHtml(const ExportTable& table, const std::string& fileName);

// Writes the file under the wait cursor and opens it through the user services; when no
// program opens it the user is told where it was written. Write errors raise.
void ExportTableToFile(const ExportTable& table, const std::string& fileName, ExportKind kind);

}  // namespace tessera
