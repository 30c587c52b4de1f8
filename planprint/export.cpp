/*
 * Writes a table of captions and text rows to an Excel workbook or an HTML page and then has the
 * file opened. ExportTableToFile is the entry that picks the writer by kind. The Excel path fills
 * a reserved temporary file beside the target and renames it over the target once it is complete;
 * the HTML path builds the page as a string and hands it to ReplaceFileContents. The captions set
 * the number of columns in both formats: surplus cells are dropped and short rows are filled up or
 * left blank. Failures surface as EFCreateError with the target's name, not that of the temporary
 * file.
 */
#include "planprint/export.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <xlsxwriter.h>

#include "foundation/core/errors.h"
#include "foundation/core/systemerror.h"
#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "foundation/io/atomicfile.h"
#include "planprint/meldungen.h"

namespace tessera {

namespace {

// Supplies the fallback for an untitled table, used for both the sheet name and the HTML title.
std::string TitleOf(const ExportTable& table) {
  return table.Title.empty() ? std::string("Liste") : table.Title;
}

[[noreturn]] void CreateFailed(const std::string& fileName, const std::string& reason) {
  throw EFCreateError(FormatTemplate(msg::FCreateError, fileName, reason));
}

// Counts the bytes that do not continue a UTF-8 sequence: "Größe" has 7 bytes but 5 characters.
// Column widths would come out too large for umlauts if bytes were counted.
std::size_t CodePoints(const std::string& text) {
  return std::size_t(std::count_if(text.begin(), text.end(),
                                   [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A sheet name may not hold []:*?/\ and has at most 31 characters.
std::string SheetName(const std::string& title) {
  std::string name;
  std::size_t points = 0;
  for (std::size_t i = 0; i < title.size(); ++i) {
    const char c = title[i];
    // The count rises at the first byte of a character, and the 32nd such byte ends the loop
    // before it is copied. The 31st character thus keeps its continuation bytes and no sequence is
    // cut in half.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++points > 31) break;
    // For example "7a/7b" becomes "7a_7b". The bytes of a multi-byte character can't match, as the
    // forbidden characters are ASCII.
    name += std::string("[]:*?/\\").find(c) == std::string::npos ? c : '_';
  }
  // Names may not start or end with an apostrophe either.
  if (!name.empty() && name.front() == '\'') name.front() = '_';
  // Checked after the shortening, because the cut may leave an apostrophe at the end that stood
  // inside the title.
  if (!name.empty() && name.back() == '\'') name.back() = '_';
  return name.empty() ? std::string("Liste") : name;
}

// A free file name beside the target, created empty so that no one else takes it.
std::string ReserveTempFile(const std::string& fileName) {
  // Keeps the names of concurrent exports in one process apart; the process id does so between
  // processes.
  static std::atomic<unsigned> counter{0};
  const std::size_t slash = fileName.find_last_of('/');
  // Same directory as the target, so that the later rename stays within one file system.
  // "out/liste.xlsx" in process 4711 gives "out/.liste.xlsx.4711.0.tmp" at first.
  const std::string dir = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string tmp = dir + "." + base + "." + std::to_string(getpid()) + "." +
                            std::to_string(counter++) + ".tmp";
    // O_EXCL makes creation fail if the name exists, so check and reservation are one step. The
    // mode is 0666 less the umask, as for an ordinary new file.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return tmp;
    }
    // A taken name is worth another try with the next counter value; a missing directory or
    // lacking permission would fail the same way again.
    if (errno != EEXIST) CreateFailed(fileName, SystemErrorText(errno));
  }
  CreateFailed(fileName, SystemErrorText(EEXIST));
}

}  // namespace

// Gives the reason part that CreateFailed puts into its message. Codes without a text of their own
// fall to the default, which shows the number.
std::string XlsxFehlerText(int error) {
  switch (error) {
    case LXW_NO_ERROR: return "Kein Fehler.";
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return SystemErrorText(ENOMEM);
    case LXW_ERROR_CREATING_XLSX_FILE: return "Die Datei kann nicht angelegt werden.";
    case LXW_ERROR_CREATING_TMPFILE: return "Eine temporäre Datei kann nicht angelegt werden.";
    case LXW_ERROR_READING_TMPFILE: return "Eine temporäre Datei kann nicht gelesen werden.";
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return "Die Datei kann nicht geschrieben werden.";
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR: return "Die Datei kann nicht gepackt werden.";
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
      return "Der Name des Tabellenblatts ist länger als 31 Zeichen.";
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
      return "Der Name des Tabellenblatts enthält eines der Zeichen [ ] : * ? / \\.";
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
      return "Der Name des Tabellenblatts beginnt oder endet mit einem Apostroph.";
    case LXW_ERROR_SHEETNAME_ALREADY_USED: return "Der Name des Tabellenblatts ist schon vergeben.";
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED: return "Ein Text ist länger als 32 Zeichen.";
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED: return "Ein Text ist länger als 128 Zeichen.";
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED: return "Ein Text ist länger als 255 Zeichen.";
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
      return "Ein Zelltext ist länger als 32.767 Zeichen.";
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
      return "Die Tabelle hat mehr Zeilen oder Spalten, als ein Tabellenblatt fasst.";
    case LXW_ERROR_WORKSHEET_MAX_URL_LENGTH_EXCEEDED:
    case LXW_ERROR_WORKSHEET_MAX_NUMBER_URLS_EXCEEDED:
      return "Die Tabelle enthält zu viele oder zu lange Verweise.";
    default: return FormatTemplate("Fehler %d beim Schreiben der Excel-Datei.", error);
  }
}

namespace {

// Owns the library's workbook and turns its error codes into exceptions. The normal way out is
// close(), which reports errors; the destructor handles the way out by an exception.
class Workbook {
 public:
  Workbook(const std::string& tmp, const std::string& fileName) : fileName_(fileName) {
    book_ = workbook_new(tmp.c_str());
    // EIO is used when errno has no reason to offer. A throw here skips the destructor, which has
    // nothing to close yet.
    if (!book_) CreateFailed(fileName_, SystemErrorText(errno ? errno : EIO));
  }
  ~Workbook() {
    // Closing also frees the workbook, so it is needed even when the file is to be thrown away.
    // The result is ignored, since a destructor that runs during unwinding must not throw.
    if (book_) workbook_close(book_);
  }
  lxw_workbook* get() { return book_; }
  void check(lxw_error error) {
    if (error != LXW_NO_ERROR) CreateFailed(fileName_, XlsxFehlerText(error));
  }
  void close() {
    lxw_workbook* book = book_;
    // Cleared before closing, because workbook_close frees the workbook even on failure; otherwise
    // the throw below would let the destructor close it a second time.
    book_ = nullptr;
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
      CreateFailed(fileName_, error == LXW_ERROR_CREATING_XLSX_FILE
                                  ? SystemErrorText(errno ? errno : EIO)
                                  : XlsxFehlerText(error));
  }

 private:
  lxw_workbook* book_ = nullptr;
  std::string fileName_;
};

void FillWorkbook(Workbook& book, const ExportTable& table) {
  lxw_worksheet* sheet = workbook_add_worksheet(book.get(), SheetName(TitleOf(table)).c_str());
  if (!sheet) book.check(LXW_ERROR_MEMORY_MALLOC_FAILED);
  lxw_format* bold = workbook_add_format(book.get());
  format_set_bold(bold);
  // Dates as dates, so that a spreadsheet sorts and filters them; shown as the grid shows them.
  lxw_format* dateFormat = workbook_add_format(book.get());
  format_set_num_format(dateFormat, "dd.mm.yyyy");
  // Longest text per column in characters, collected while the cells are written and used for the
  // column widths at the end.
  std::vector<std::size_t> widths(table.Captions.size(), 0);
  for (std::size_t c = 0; c < table.Captions.size(); ++c) {
    book.check(worksheet_write_string(sheet, 0, lxw_col_t(c), table.Captions[c].c_str(), bold));
    widths[c] = CodePoints(table.Captions[c]);
  }
  for (std::size_t r = 0; r < table.Rows.size(); ++r) {
    // Sheet row 0 holds the captions, so table row r goes to r + 1, which must stay below
    // LXW_ROW_MAX. The test comes before the cast to the library's row type.
    if (r + 1 >= LXW_ROW_MAX) book.check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
    const auto& row = table.Rows[r];
    for (std::size_t c = 0; c < table.Captions.size() && c < row.size(); ++c) {
      const std::string& text = row[c];
      if (text.empty()) continue;
      double number = 0;
      ExportDate date;
      const lxw_row_t at = lxw_row_t(r + 1);
      // Number and date can't both match, as a date has two dots and a number may hold none.
      // Whatever fits neither is written as text, so "007" keeps its zeros.
      if (IsExportNumber(text, &number)) {
        book.check(worksheet_write_number(sheet, at, lxw_col_t(c), number, nullptr));
      } else if (IsExportDate(text, &date)) {
        lxw_datetime when{date.Year, date.Month, date.Day, 0, 0, 0};
        book.check(worksheet_write_datetime(sheet, at, lxw_col_t(c), &when, dateFormat));
      } else {
        // A text beyond the library's cell limit comes back as an error and ends the whole export
        // through check.
        book.check(worksheet_write_string(sheet, at, lxw_col_t(c), text.c_str(), nullptr));
      }
      widths[c] = std::max(widths[c], CodePoints(text));
    }
  }
  // Two characters of margin, at most 60 in total: a longest text of 10 gives 12, one of 80 gives
  // 60.
  for (std::size_t c = 0; c < widths.size(); ++c)
    book.check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                                    double(std::min<std::size_t>(widths[c] + 2, 60)), nullptr));
}

}  // namespace

// Index 2 means HTML; other values, 0 included, fall back to Excel.
ExportKind ExportKindOfFilter(int filterIndex) {
  return filterIndex == 2 ? ExportKind::Html : ExportKind::Xlsx;
}

const char* ExportExtension(ExportKind kind) { return kind == ExportKind::Html ? "html" : "xlsx"; }

// An extension that is already there is kept, even if it does not fit the kind: "liste.txt" stays
// as it is for Excel.
std::string WithExportExtension(const std::string& fileName, ExportKind kind) {
  const std::size_t slash = fileName.find_last_of('/');
  const std::size_t dot = fileName.find_last_of('.');
  // A dot counts if it lies in the last path part, not directly behind the slash, and has
  // something after it. "a.b/liste" becomes "a.b/liste.xlsx", "dir/.liste" becomes
  // "dir/.liste.xlsx", and "liste." gets no second dot.
  const bool hasExtension = dot != std::string::npos &&
                            (slash == std::string::npos || dot > slash + 1) &&
                            dot + 1 < fileName.size();
  return hasExtension ? fileName : fileName + (fileName.ends_with('.') ? "" : ".") +
                                       ExportExtension(kind);
}

// Works in one pass, so the ampersands of inserted entities are not escaped again: "a<b & c" gives
// "a&lt;b &amp; c". Bytes of multi-byte characters that are kept go through unchanged.
std::string HtmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Control characters and noncharacters are no characters of an HTML page; its white
    // space stays.
    if (size_t n = text::controlLength(std::string_view(text).substr(i), "\t\n\r")) {
      // The loop's own ++i makes the last step, so a two-byte character advances i by one here.
      i += n - 1;
      continue;
    }
    const char c = text[i];
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string ExportHtml(const ExportTable& table) {
  const std::string title = HtmlEscape(TitleOf(table));
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
      "</title>\n<style>\ntable { border-collapse: collapse; font-family: sans-serif; }\n"
      "th, td { border: 1px solid #808080; padding: 2px 6px; text-align: left; "
      "vertical-align: top; }\nth { background: #e0e0e0; }\n</style>\n</head>\n<body>\n"
      "<table>\n<thead>\n<tr>";
  for (const std::string& caption : table.Captions) html += "<th>" + HtmlEscape(caption) + "</th>";
  html += "</tr>\n</thead>\n<tbody>\n";
  for (const auto& row : table.Rows) {
    html += "<tr>";
    // Runs over the captions, not the cells: with three captions a row of two cells gets an empty
    // third one, and a fourth cell is left out.
    for (std::size_t c = 0; c < table.Captions.size(); ++c)
      html += "<td>" + (c < row.size() ? HtmlEscape(row[c]) : std::string()) + "</td>";
    html += "</tr>\n";
  }
  html += "</tbody>\n</table>\n</body>\n</html>\n";
  return html;
}

// Accepts an optional minus, digits, and an optional comma with decimals; thousands dots, plus
// signs and blanks make it text. The value is written on success only and may be null when just
// the answer matters.
bool IsExportNumber(const std::string& text, double* value) {
  std::size_t i = text.starts_with('-') ? 1 : 0;
  const std::size_t intStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  const std::size_t intDigits = i - intStart;
  // A leading zero marks a code rather than a quantity: "007" is refused, while "0" and "0,5"
  // pass.
  if (intDigits == 0 || (intDigits > 1 && text[intStart] == '0')) return false;
  std::size_t fracDigits = 0;
  if (i < text.size() && text[i] == ',') {
    const std::size_t fracStart = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    fracDigits = i - fracStart;
    if (fracDigits == 0) return false;
  }
  // A double holds 15 significant decimal digits reliably; a longer number such as a 16-digit id
  // would change its last digits, so it stays text.
  if (i != text.size() || intDigits + fracDigits > 15) return false;
  if (value) {
    std::string c = text;
    std::replace(c.begin(), c.end(), ',', '.');
    *value = std::strtod(c.c_str(), nullptr);
  }
  return true;
}

// Takes exactly dd.mm.yyyy with leading zeros, so "1.2.2024" is text. As with the numbers, the
// result may be null and is left alone on failure.
bool IsExportDate(const std::string& text, ExportDate* date) {
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 3, 6}, lengths[3] = {2, 2, 4};
  for (int p = 0; p < 3; ++p)
    for (std::size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      parts[p] = parts[p] * 10 + (text[i] - '0');
    }
  const std::chrono::year_month_day ymd{std::chrono::year(parts[2]),
                                        std::chrono::month(unsigned(parts[1])),
                                        std::chrono::day(unsigned(parts[0]))};
  // The calendar check refuses days that do not exist: 29.02.2024 passes, 29.02.2023 does not.
  // Years before 1900 stay text, as Excel's date count starts there.
  if (!ymd.ok() || parts[2] < 1900) return false;
  if (date) *date = {parts[0], parts[1], parts[2]};
  return true;
}

// An old target file stays untouched until the rename, so a failed export does not damage it.
void WriteExportXlsx(const ExportTable& table, const std::string& fileName) {
  const std::string tmp = ReserveTempFile(fileName);
  try {
    Workbook book(tmp, fileName);
    FillWorkbook(book, table);
    // The library writes the file on closing, so this has to come before the rename, and its
    // errors must be seen first.
    book.close();
    if (std::rename(tmp.c_str(), fileName.c_str()) != 0) CreateFailed(fileName, SystemErrorText(errno));
  } catch (...) {
    // The workbook is already destroyed when the handler runs, so its destructor can't write the
    // file again after this removal. A failed rename ends up here too.
    std::remove(tmp.c_str());
    throw;
  }
}

void WriteExportHtml(const ExportTable& table, const std::string& fileName) {
  // Returns an error number instead of throwing; 0 means success.
  const int err = ReplaceFileContents(fileName, ExportHtml(table));
  if (err != 0) CreateFailed(fileName, SystemErrorText(err));
}

void ExportTableToFile(const ExportTable& table, const std::string& fileName, ExportKind kind) {
  {
    // The inner block ends the busy state before the document is opened or the message waits for
    // an answer. A failed export leaves by exception and opens nothing.
    BusyScope busy;
    if (kind == ExportKind::Html)
      WriteExportHtml(table, fileName);
    else
      WriteExportXlsx(table, fileName);
  }
  // False means that nothing opened the file. The export itself has succeeded, hence an
  // information box that names the file instead of an error.
  if (Services().OpenDocument(fileName)) return;
  MessageBoxRequest box;
  box.caption = msg::ListeExportieren;
  box.icon = mbiInformation;
  ShowMessageFmt(box,
                 "Die Liste wurde in die Datei \"%s\" geschrieben. Es ist kein Programm "
                 "eingerichtet, das diese Datei öffnet.",
                 fileName);
}

}  // namespace tessera
