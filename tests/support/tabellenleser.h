// Reads an exported workbook or HTML page back with a spreadsheet reader and an HTML parser,
// cell by cell, as another program sees it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/system/process.h"
#include "foundation/tempdir.h"

namespace tessera::tabellenleser {

// Reads the workbook's first sheet or the page's table and writes one line per cell:
// row, column, kind (s text, n number, h head cell) and the value as UTF-8 hex.
inline constexpr const char* ReaderScript = R"PY(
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

// Two hex digits make one byte: "4b31" becomes 0x4b, 0x31, that is "K1". The bound i + 1 drops a
// single digit left at the end, and an empty string gives an empty one. The script writes values
// in hex so that tabs and line breaks inside a cell cannot split a line of its output.
inline std::string Unhex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// Places count from 0. An empty workbook cell has no entry in the map, whereas an empty HTML cell
// is there with an empty text. Kind "b" stands for a bold text cell of a workbook and for a th
// cell of a page; "d" is a date followed by its number format.
struct ReadBack {
  // Stays empty for an HTML page, since the script writes the sheet line only for workbooks.
  std::string sheet;
  // (row, column) -> kind and value
  std::map<std::pair<int, int>, std::pair<std::string, std::string>> cells;
  // Page text found outside td and th, without style content and trimmed at both ends.
  std::vector<std::string> strayTexts;
};

// The kind "xlsx" picks the workbook branch of the script; whatever else is passed is parsed as
// HTML.
inline ReadBack ReadWithPython(const TempDir& dir, const std::string& kind, const std::string& file) {
  const std::string script = dir / "reader.py", result = dir / "cells.txt";
  // The unnamed stream closes at the end of this statement, so the script is complete on disk
  // before the interpreter starts.
  std::ofstream(script) << ReaderScript;
  ProgramStart start{"/usr/bin/python3", {script, kind, file, result}, "", std::nullopt};
  // ASSERT_EQ needs a function returning void, so a failed run is only recorded here. Reading goes
  // on with the lines that were written, possibly none.
  EXPECT_EQ(RunProgramAndWait(start), 0);
  ReadBack back;
  std::ifstream in(result);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string a, b, k, v;
    std::getline(fields, a, '\t');
    // The sheet line has two fields instead of four and must be taken out before std::stoi sees
    // its first field.
    if (a == "sheet") {
      std::getline(fields, v);
      back.sheet = Unhex(v);
      continue;
    }
    std::getline(fields, b, '\t');
    std::getline(fields, k, '\t');
    std::getline(fields, v);
    // Stray texts all carry the place -1, -1 and would overwrite one another in the map, so they
    // go to the list. A normal line such as 2, 1, s, 4b31 becomes cells[{2, 1}] = {"s", "K1"}.
    if (k == "x")
      back.strayTexts.push_back(Unhex(v));
    else
      back.cells[{std::stoi(a), std::stoi(b)}] = {k, Unhex(v)};
  }
  return back;
}

}  // namespace tessera::tabellenleser
