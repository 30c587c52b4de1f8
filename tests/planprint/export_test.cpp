// The list export: the workbook read back with a spreadsheet reader and the HTML page parsed
// again, cell by cell, and the writer's behaviour on failure.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "foundation/core/userservices.h"
#include "foundation/system/process.h"
#include "foundation/tempdir.h"
#include "planprint/export.h"

namespace tessera {

namespace {

// Reads the workbook's first sheet or the page's table and writes one line per cell:
// row, column, kind (s text, n number, h head cell) and the value as UTF-8 hex.
constexpr const char* ReaderScript = R"PY(
import sys
kind, source, target = sys.argv[1], sys.argv[2], sys.argv[3]
out = open(target, "w")
def put(r, c, k, v):
    out.write("%d\t%d\t%s\t%s\n" % (r, c, k, v.encode("utf-8").hex()))
if kind == "xlsx":
    import datetime, openpyxl
    book = openpyxl.load_workbook(source)
    sheet = book.worksheets[0]
    out.write("sheet\t%s\n" % sheet.title.encode("utf-8").hex())
    for r, row in enumerate(sheet.iter_rows()):
        for c, cell in enumerate(row):
            if cell.value is None:
                continue
            if isinstance(cell.value, datetime.datetime):
                put(r, c, "d", cell.value.strftime("%Y-%m-%d") + " " + cell.number_format)
            elif isinstance(cell.value, str):
                put(r, c, "b" if cell.font.b else "s", cell.value)
            else:
                put(r, c, "n", repr(float(cell.value)))
else:
    from html.parser import HTMLParser
    class P(HTMLParser):
        def __init__(self):
            super().__init__(convert_charrefs=True)
            self.r, self.c, self.cell, self.text, self.style = -1, -1, None, "", False
        def handle_starttag(self, tag, attrs):
            self.style = tag == "style"
            if tag == "tr":
                self.r, self.c = self.r + 1, -1
            elif tag in ("td", "th"):
                self.c, self.cell, self.text = self.c + 1, tag, ""
        def handle_endtag(self, tag):
            self.style = False
            if tag in ("td", "th") and self.cell:
                put(self.r, self.c, "b" if tag == "th" else "s", self.text)
                self.cell = None
        def handle_data(self, data):
            if self.cell:
                self.text += data
            elif data.strip() and not self.style:
                put(-1, -1, "x", data.strip())
    P().feed(open(source, encoding="utf-8").read())
out.close()
)PY";

// Takes the hex text two digits at a time and appends one byte per pair, so "4dc39c4c" gives
// "MÜL". A single digit left at the end is skipped, and an empty text gives an empty string.
std::string Unhex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// One reader run, decoded. Kinds are b for a bold or head cell, s for other text, n for a number
// and d for a date. A workbook cell without a value has no entry in the map, while an empty cell
// of the page has one with an empty text, so the two formats need different expectations.
struct ReadBack {
  std::string sheet;
  // (row, column) -> kind and value
  std::map<std::pair<int, int>, std::pair<std::string, std::string>> cells;
  std::vector<std::string> strayTexts;
};

// Writes the reader script into the test's folder, runs it on the file and decodes the lines it
// leaves in cells.txt. Hex keeps tabs and line breaks inside a value from being taken for
// separators. Both files stay in the folder, which a test that counts its files has to reckon
// with, and a second call there overwrites them.
ReadBack ReadWithPython(const TempDir& dir, const std::string& kind, const std::string& file) {
  const std::string script = dir / "reader.py", result = dir / "cells.txt";
  // The unnamed stream is destroyed at the end of this statement, which closes the file; a named
  // one could still hold unwritten text when Python reads the script.
  std::ofstream(script) << ReaderScript;
  ProgramStart start{"/usr/bin/python3", {script, kind, file, result}, "", std::nullopt};
  // EXPECT and not ASSERT, because gtest's fatal checks return without a value and this function
  // has a result.
  EXPECT_EQ(RunProgramAndWait(start), 0);
  ReadBack back;
  std::ifstream in(result);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string a, b, k, v;
    std::getline(fields, a, '\t');
    if (a == "sheet") {
      std::getline(fields, v);
      back.sheet = Unhex(v);
      continue;
    }
    std::getline(fields, b, '\t');
    std::getline(fields, k, '\t');
    std::getline(fields, v);
    // Stray texts come with row and column -1, so in the map each would replace the one before.
    if (k == "x")
      back.strayTexts.push_back(Unhex(v));
    else
      back.cells[{std::stoi(a), std::stoi(b)}] = {k, Unhex(v)};
  }
  return back;
}

// Covers markup with both kinds of quote, a whole number and one with a decimal comma, leading
// zeros, an empty cell and a row shorter than the captions.
ExportTable Sample() {
  ExportTable t;
  t.Title = "Lehrer";
  t.Captions = {"Kürzel", "Name", "Stunden", "SchulNr"};
  t.Rows = {{"MÜL", "Müller <b>&\"Co\" 'x'</b>", "24", "007"},
            {"SCH", "Schäfer", "12,5", ""},
            {"ZZ"}};  // a short row leaves its last cells empty
  return t;
}

class Export : public ::testing::Test {
 protected:
  Export() { old_ = InstallUserServices(&ui_); }
  // The body runs before ui_ is destroyed, so the former services are back in place while the
  // scripted ones still exist.
  ~Export() override { InstallUserServices(old_); }
  TempDir dir_;
  ScriptedUserServices ui_;

 private:
  UserServices* old_ = nullptr;
};

}  // namespace

TEST_F(Export, WorkbookReadsBackCellByCell) {
  const std::string file = dir_ / "liste.xlsx";
  WriteExportXlsx(Sample(), file);
  const ReadBack back = ReadWithPython(dir_, "xlsx", file);
  EXPECT_EQ(back.sheet, "Lehrer");
  using Cell = std::pair<std::string, std::string>;
  // The reader prints numbers as Python floats, so "24" comes back as 24.0 and "12,5" as 12.5,
  // while "007" stays text and keeps its zeros. Cells (2, 3) and (3, 1) to (3, 3) are absent
  // because they have no value. Comparing whole maps also catches a cell too many.
  const std::map<std::pair<int, int>, Cell> expected = {
      {{0, 0}, {"b", "Kürzel"}}, {{0, 1}, {"b", "Name"}}, {{0, 2}, {"b", "Stunden"}},
      {{0, 3}, {"b", "SchulNr"}},
      {{1, 0}, {"s", "MÜL"}}, {{1, 1}, {"s", "Müller <b>&\"Co\" 'x'</b>"}},
      {{1, 2}, {"n", "24.0"}}, {{1, 3}, {"s", "007"}},
      {{2, 0}, {"s", "SCH"}}, {{2, 1}, {"s", "Schäfer"}}, {{2, 2}, {"n", "12.5"}},
      {{3, 0}, {"s", "ZZ"}}};
  EXPECT_EQ(back.cells, expected);
}

TEST_F(Export, DatesGoIntoTheWorkbookAsDatesWithTheGermanFormat) {
  const std::string file = dir_ / "daten.xlsx";
  ExportTable t;
  t.Captions = {"Datum"};
  t.Rows = {{"01.09.2026"}, {"29.02.2028"}, {"31.02.2026"}, {"1.9.2026"}, {"01.09.26"},
            {"01.13.2026"}, {"31.12.1899"}};
  WriteExportXlsx(t, file);
  const ReadBack back = ReadWithPython(dir_, "xlsx", file);
  using Cell = std::pair<std::string, std::string>;
  // A real date comes back as kind d, the day in ISO order followed by the cell's number format,
  // so one comparison covers both the value and its display.
  const std::map<std::pair<int, int>, Cell> expected = {
      {{0, 0}, {"b", "Datum"}},
      {{1, 0}, {"d", "2026-09-01 dd.mm.yyyy"}},
      {{2, 0}, {"d", "2028-02-29 dd.mm.yyyy"}},
      // Not a day, another spelling, or before the spreadsheet's dates: kept as typed.
      {{3, 0}, {"s", "31.02.2026"}},
      {{4, 0}, {"s", "1.9.2026"}},
      {{5, 0}, {"s", "01.09.26"}},
      {{6, 0}, {"s", "01.13.2026"}},
      {{7, 0}, {"s", "31.12.1899"}}};
  EXPECT_EQ(back.cells, expected);
}

TEST_F(Export, HtmlParsesBackWithEveryTextEscaped) {
  const std::string file = dir_ / "liste.html";
  ExportTable t = Sample();
  t.Title = "A&B <Liste>";
  WriteExportHtml(t, file);
  const ReadBack back = ReadWithPython(dir_, "html", file);
  using Cell = std::pair<std::string, std::string>;
  std::map<std::pair<int, int>, Cell> expected;
  for (int c = 0; c < 4; ++c) expected[{0, c}] = {"b", t.Captions[std::size_t(c)]};
  // Unlike the workbook, the page has a cell for each column in every row: the row "ZZ" gives
  // four, the last three empty. Numbers are plain text here, "12,5" with its comma.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      const auto& row = t.Rows[std::size_t(r)];
      expected[{r + 1, c}] = {"s", std::size_t(c) < row.size() ? row[std::size_t(c)] : ""};
    }
  EXPECT_EQ(back.cells, expected);
  // The title is the only text outside the table.
  EXPECT_EQ(back.strayTexts, std::vector<std::string>{"A&B <Liste>"});
  std::ifstream in(file);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(raw.find("<b>"), std::string::npos);
}

// The comma is the decimal sign and needs a digit on both sides; a point, a blank, a letter or a
// leading zero before further digits makes the text no number. A spreadsheet keeps 15 significant
// digits, so the 16 digits of the last case would not survive as a number.
TEST(ExportText, NumbersAndEscapes) {
  struct Case {
    const char* text;
    bool number;
    double value;
  };
  const Case cases[] = {{"0", true, 0},        {"24", true, 24},      {"-3", true, -3},
                        {"12,5", true, 12.5},  {"007", false, 0},     {"1.5", false, 0},
                        {"12,", false, 0},     {",5", false, 0},      {"", false, 0},
                        {"-", false, 0},       {"1 000", false, 0},   {"3a", false, 0},
                        {"1234567890123456", false, 0}};
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(IsExportNumber(c.text, &v), c.number) << c.text;
    if (c.number) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  // The text checked after this one is built with its length of 24 bytes because it holds a zero
  // byte; without the length it would end at "rot" and the rest would go unchecked. The escape
  // byte is dropped but the "[31m" behind it stays, being ordinary characters.
  EXPECT_EQ(HtmlEscape("<a href=\"x\">&'</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;&lt;/a&gt;");
  // No control character reaches a page; white space and letters stay.
  EXPECT_EQ(HtmlEscape(std::string("5\x1b[31mrot\0\x7f\xc2\x85 \t\r\nMüller", 24)), "5[31mrot \t\r\nMüller");
}

// Names reach a page by typing, a plan file or a converted old plan as well as by an import:
// no control character and no noncharacter stands on any page, whichever list writes it.
TEST(ExportText, HtmlPagesCarryNoC1ControlsAndNoNoncharacters) {
  // Some literals are split before a letter because a hex escape takes in every hex digit that
  // follows, A to F included. The last case must come through unchanged, so a filter that drops
  // too much fails as well.
  const struct {
    const char* was;
    std::string text, seite;
  } faelle[] = {
      {"C1 controls", "M\xC2\x80ü\xC2\x9Fller", "Müller"},
      {"U+FFFE, U+FFFF", "A\xEF\xBF\xBE" "B\xEF\xBF\xBF", "AB"},
      {"U+FDD0 to U+FDEF", "\xEF\xB7\x90" "A\xEF\xB7\xAF", "A"},
      {"the last two of other planes", "A\xF0\x9F\xBF\xBE" "B\xF3\xBF\xBF\xBF" "C\xF4\x8F\xBF\xBF", "ABC"},
      {"their neighbours stay", "\xC2\xA0\xEF\xB7\x8F\xEF\xB7\xB0\xEF\xBF\xBD\xF0\x9F\x98\x80",
       "\xC2\xA0\xEF\xB7\x8F\xEF\xB7\xB0\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.was);
    EXPECT_EQ(HtmlEscape(f.text), f.seite);
    ExportTable t;
    t.Title = f.text;
    t.Captions = {f.text};
    t.Rows = {{f.text}};
    const std::string html = ExportHtml(t);
    // Where the text changes, its raw form must stand nowhere on the page. In the last case both
    // sides are the same search, so the check of the cell below carries that case.
    EXPECT_EQ(html.find(f.text), f.text == f.seite ? html.find(f.seite) : std::string::npos);
    EXPECT_NE(html.find("<td>" + f.seite + "</td>"), std::string::npos) << html;
  }
}

TEST(ExportText, ExtensionFollowsTheChosenFilter) {
  EXPECT_EQ(ExportKindOfFilter(1), ExportKind::Xlsx);
  EXPECT_EQ(ExportKindOfFilter(2), ExportKind::Html);
  EXPECT_EQ(WithExportExtension("/tmp/liste", ExportKind::Xlsx), "/tmp/liste.xlsx");
  EXPECT_EQ(WithExportExtension("/tmp/liste", ExportKind::Html), "/tmp/liste.html");
  // An extension that already fits the kind is kept. A dot in a folder name or at the start of the
  // file name begins no extension, so both of the last two paths get one added.
  EXPECT_EQ(WithExportExtension("/tmp/liste.htm", ExportKind::Html), "/tmp/liste.htm");
  EXPECT_EQ(WithExportExtension("/tmp/a.b/liste", ExportKind::Html), "/tmp/a.b/liste.html");
  EXPECT_EQ(WithExportExtension("/tmp/.liste", ExportKind::Xlsx), "/tmp/.liste.xlsx");
}

TEST_F(Export, WrittenFileIsOpenedOrTheUserIsTold) {
  const std::string file = dir_ / "liste.html";
  ExportTableToFile(Sample(), file, ExportKind::Html);
  ASSERT_EQ(ui_.CallsOf(ScriptedUserServices::Kind::OpenDocument).size(), 1u);
  EXPECT_EQ(ui_.CallsOf(ScriptedUserServices::Kind::OpenDocument)[0].text, file);
  EXPECT_TRUE(ui_.MessageBoxes().empty());
  EXPECT_FALSE(ui_.busy());

  ui_.Clear();
  ui_.SetOpenDocumentResult(false);
  ExportTableToFile(Sample(), dir_ / "liste.xlsx", ExportKind::Xlsx);
  ASSERT_EQ(ui_.MessageBoxes().size(), 1u);
  EXPECT_NE(ui_.MessageBoxes()[0].text.find(dir_ / "liste.xlsx"), std::string::npos);
}

TEST_F(Export, FailedWriteRaisesKeepsTheOldFileAndOpensNothing) {
  // The exception leaves the export early, so a busy state still set here would show that only the
  // normal way out restores it.
  for (const ExportKind kind : {ExportKind::Xlsx, ExportKind::Html}) {
    // A folder that does not exist: nothing is created, the cursor is restored.
    EXPECT_THROW(ExportTableToFile(Sample(), dir_ / "fehlt/liste", kind), EFCreateError);
    EXPECT_TRUE(ui_.CallsOf(ScriptedUserServices::Kind::OpenDocument).empty());
    EXPECT_FALSE(ui_.busy());
  }
  // A cell too long for a workbook fails after the old file was written: it stays whole.
  const std::string file = dir_ / "alt.xlsx";
  WriteExportXlsx(Sample(), file);
  ExportTable huge = Sample();
  huge.Rows[0][1] = std::string(40000, 'x');
  try {
    WriteExportXlsx(huge, file);
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_NE(std::string(e.what()).find("länger als 32.767 Zeichen"), std::string::npos) << e.what();
  }
  // at() throws for a missing cell, so an emptied workbook fails here. The read has to come before
  // the count, since it creates two of the three files counted.
  EXPECT_EQ(ReadWithPython(dir_, "xlsx", file).cells.at({1, 0}).second, "MÜL");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_.path())) ++files;
  EXPECT_EQ(files, 3u);  // alt.xlsx, reader.py, cells.txt: no temporary file left
}

// Every fault of the spreadsheet writer reaches the user in German, never in its own English.
TEST(XlsxFehler, EveryErrorHasAGermanText) {
  // Starts at the success code, which needs a text as well, and stops before LXW_MAX_ERRNO, which
  // marks the end of the codes.
  for (int e = LXW_NO_ERROR; e < LXW_MAX_ERRNO; ++e) {
    const std::string text = XlsxFehlerText(e);
    EXPECT_FALSE(text.empty()) << e;
    EXPECT_EQ(text.find(lxw_strerror(lxw_error(e))), std::string::npos) << e << " " << text;
  }
}

}  // namespace tessera
