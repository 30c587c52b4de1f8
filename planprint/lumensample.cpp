/*
 * Records two fixed specimen documents into a print output supplied by the caller: a paged student
 * list and a two-week timetable. Each recorder sets up a local table or grid, attaches lambdas for
 * texts and headings, and calls Print last, when all that the job needs is in place. The list
 * fetches its cell texts through an event from a row generator, while the timetable's lessons are
 * stored in the grid beforehand. Cell texts depend only on the arguments and constants, so
 * repeated recordings contain the same ones.
 */
#include "planprint/lumensample.h"

#include <fmt/printf.h>

#include "planprint/lumengridoutput.h"
#include "planprint/lumentableoutput.h"

namespace tessera {

namespace {

// The row generator indexes these three lists modulo the literals 20, 20 and 5, so shortening a
// list means changing its literal too.
const char* const kSurnames[] = {"Albrecht", "Bauer",  "Çelik",    "Dietrich", "Engel",
                                 "Fischer",  "Günther", "Hoffmann", "Ivanova",  "Jäger",
                                 "Krämer",   "Lorenz", "Möller",   "Nowak",    "Oswald",
                                 "Peters",   "Quandt", "Richter",  "Schäfer",  "Thiele"};
const char* const kFirstNames[] = {"Anna", "Ben", "Clara", "David", "Elif", "Finn", "Greta",
                                   "Hannes", "Ida", "Jonas", "Lea", "Mats", "Nele", "Ole",
                                   "Paula", "Rafael", "Sophie", "Tom", "Uma", "Yusuf"};
const char* const kCourses[] = {"Mathematik, Englisch", "Deutsch, Kunst, Sport",
                                "Biologie, Chemie", "Latein, Geschichte, Musik, Religion",
                                "Informatik"};

}  // namespace

// The index must not be negative, as it selects array entries. Index 1 gives "2", "Bauer",
// "David", "08.06.2013", "Deutsch, Kunst, Sport". Names pair up again after 20 rows: index 20 is
// Albrecht, Anna once more, but with the date 01.05.2014.
std::vector<std::string> SampleStudentRow(int i) {
  // i * 7 modulo 28 is 0, 7, 14 or 21, so the day is 1, 8, 15 or 22 and exists in every month; the
  // step of 5 reaches all twelve months.
  const int day = 1 + (i * 7) % 28, month = 1 + (i * 5) % 12;
  return {std::to_string(i + 1), kSurnames[i % 20], kFirstNames[(i * 3) % 20],
          fmt::sprintf("%02d.%02d.%04d", day, month, 2012 + i % 3), kCourses[i % 5]};
}

void RecordSampleTable(TlumenOutput& out, int rows) {
  TlumenTable table;
  table.Output = &out;
  table.Options = toCaptionOnEveryPage | toCaptionUnderline;
  const TlumenFont caption{"Arial", 10, fsBold};
  const TlumenFont data{"Arial", 10};
  for (const char* c : {"Nr.", "Name", "Vorname", "Geburtsdatum", "Kurse"}) {
    TlumenTableColumn& col = table.Columns.Add();
    col.Caption = c;
    col.CaptionFont = caption;
    col.Font = data;
  }
  table.Columns.Items(0).HorzAlign = haRight;
  table.Columns.Items(4).WordWrap = true;
  // The course column takes the width the other four leave. As it also wraps, a long course list
  // makes its row taller instead of wider.
  table.AutoWidthCol = 4;
  table.OnGetItemCount = [rows](TlumenTable&, int& n) { n = rows; };
  // The table asks for the same cell several times, to measure and then to draw it, so the answer
  // for a given row and column must not change in between.
  table.OnGetItem = [](TlumenTable&, int col, int row, std::string& text) {
    text = SampleStudentRow(row)[std::size_t(col)];
  };
  table.OnDrawHeaderFooter = [&out](TlumenTable&, TlumenRect& r) {
    const auto left = MakeParagraphLayout(clGray, "Arial", 8, 0, haLeft, true);
    const auto right = MakeParagraphLayout(clGray, "Arial", 8, 0, haRight, true);
    // The left paragraph works on a copy, so both footer paragraphs start from the same rectangle;
    // r itself goes back to the table, which takes its Bottom as the limit for the rows.
    TlumenRect footer = r;
    out.DrawParagraph("Tessera 5 – gedruckt am <Date> um <Time>", left, 0, footer);
    out.DrawParagraph("Seite <Page>", right, 10, r);
  };
  table.OnDrawBeforeTable = [&out](TlumenTable& t, TlumenRect& r) {
    if (!t.IsFirstPage) return;
    out.DrawParagraph("Schülerliste Klasse 7a",
                      MakeParagraphLayout(clBlack, "Arial", 16, fsBold, haLeft, false), 10, r);
    out.DrawParagraph("Gesamtschule am Lindenhof, Schuljahr 2026/27",
                      MakeParagraphLayout(clBlack, "Arial", 10, 0, haLeft, false), 40, r);
  };
  table.Print();
}

void RecordSampleGrid(TlumenOutput& out) {
  TlumenGrid grid;
  grid.Output = &out;
  grid.ColCount = 10;
  grid.RowCount = 12;
  grid.CellWidth = 270;  // a week per column band, with two lanes on Thursday
  grid.CellHeight = 250;
  grid.RepeatHeader = true;
  grid.EdgeColor = RGB(0xE8, 0xE8, 0xE8);
  const TlumenFont headerFont{"Arial", 10, fsBold};
  auto& weeks = grid.HorzHeaderBands.Add().Headers;
  for (const char* w : {"1. Woche", "2. Woche"}) {
    TlumenGridHeader& h = weeks.Add();
    h.Caption = w;
    // Two week headers of length 5 cover the ten columns; the day headers below keep the default
    // length.
    h.Length = 5;
    h.Font = headerFont;
    h.Color = RGB(0xD0, 0xDC, 0xEC);
  }
  auto& days = grid.HorzHeaderBands.Add().Headers;
  for (int k = 0; k < 10; ++k) {
    TlumenGridHeader& h = days.Add();
    static const char* const names[] = {"Mo", "Di", "Mi", "Do", "Fr"};
    h.Caption = names[k % 5];
    h.Font = headerFont;
    h.Color = RGB(0xEE, 0xF2, 0xF8);
  }
  auto& periods = grid.VertHeaderBands.Add().Headers;
  for (int r = 0; r < 12; ++r) {
    TlumenGridHeader& h = periods.Add();
    h.Caption = std::to_string(r + 1) + ".";
    h.Font = headerFont;
  }
  struct Lesson {
    int col, row, length;
    const char* text;
    TColor color;
  };
  // Columns and rows count from 0: {6, 4, 2} is Tuesday of the second week, starting in the fifth
  // period. The two entries at column 3, row 0 share one slot on purpose of the two lanes, and the
  // last rows used, 9 + 3 and 8 + 4, end exactly at RowCount.
  const Lesson lessons[] = {
      {0, 0, 2, "Ma\nMÜL\nR 104", RGB(0xFF, 0xE0, 0xB0)},
      {0, 2, 1, "De\nSCH\nR 104", RGB(0xC8, 0xE6, 0xC9)},
      {1, 0, 1, "En\nBAU\nR 201", RGB(0xBB, 0xDE, 0xFB)},
      {1, 1, 2, "Sp\nKRA\nHalle", RGB(0xF8, 0xBB, 0xD0)},
      {2, 3, 2, "Bi\nENG\nR 12", RGB(0xDC, 0xED, 0xC8)},
      {3, 0, 1, "Ku\nLOR\nR 7", RGB(0xFF, 0xF9, 0xC4)},
      {3, 0, 1, "Mu\nPET\nR 8", RGB(0xE1, 0xBE, 0xE7)},
      {4, 9, 3, "Projekttag\nalle", RGB(0xB2, 0xEB, 0xF2)},
      {6, 4, 2, "Ch\nTHI\nR 15", RGB(0xFF, 0xCC, 0xBC)},
      {9, 8, 4, "Exkursion\nRIC", RGB(0xD7, 0xCC, 0xC8)},
  };
  for (const Lesson& l : lessons) {
    TlumenCell& c = grid.Cells.Add();
    c.Col = l.col;
    c.Row = l.row;
    c.Length = l.length;
    c.Text = l.text;
    c.Color = l.color;
  }
  TlumenSplitter& week = grid.Splitters.Add();
  // Column 4 is the Friday of the first week, the last one under "1. Woche".
  week.SetCol(4);
  week.Bands = 1;
  week.Thickness = 6;
  grid.OnDrawBeforeGrid = [&out](TlumenGrid&, TlumenRect& r) {
    out.DrawParagraph("Stundenplan Klasse 7a – Seite <Page>",
                      MakeParagraphLayout(clBlack, "Arial", 14, fsBold, haLeft, false), 20, r);
  };
  grid.OnDrawCell = [&out](TlumenGrid&, TlumenCell& c, TlumenRect r) {
    out.DrawTextInset(r, 15, c.Text, MakeTextLayout(clBlack, "Arial", 9, 0, haCenter, vaTop, true));
  };
  grid.Print();
}

}  // namespace tessera
