/*
 * Drives a date planner through its public calls and checks columns, bars, selection, painting and
 * hints. A test first sets the date range, because column c then stands for the start date plus c
 * days and bar dates are turned into columns against it. Painting goes into a canvas that records
 * rectangles and texts, which are compared with pixels worked out by hand: x is the column less
 * the scrolled columns times 20, y is 30 plus the row times 20. The month, weekday, day and
 * contrast functions are checked on their own, without a planner.
 */
#include "gridcontrols/xplanner_core.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessera {

namespace {

using plannerdates::EncodeDate;

// One recorded drawing call. Fills and marks use it too and then leave the text empty, so a single
// type serves the three lists of the canvas.
struct Text {
  std::string text;
  TGridRect r;
  TColor color;
};

// Keeps the texts and fills; the rest is not looked at here.
class TextCanvas : public TXGridCanvas {
 public:
  void IntersectClip(const TGridRect&) override {}
  void ExcludeClip(const TGridRect&) override {}
  void ResetClip() override {}
  // Calls are appended in the order they arrive, so an index into fills also tells what was
  // painted before what.
  void FillRect(const TGridRect& r, TColor c) override { fills.push_back({"", r, c}); }
  void FillMarked(const TGridRect& r, TColor c) override { marks.push_back({"", r, c}); }
  void Line(int, int, int, int, TColor) override {}
  void InvertRect(const TGridRect&) override {}
  void DrawCellText(const std::string& t, const TGridRect& r, const TXFont& f, TAlignment,
                    TXVertAlign, bool, bool) override {
    // Of the font just the colour is kept; a test on size or style would need another field here.
    texts.push_back({t, r, f.Color});
  }
  // The texts drawn in the band starting at y.
  std::vector<Text> band(int top) const {
    // The top must match exactly. With a header of 30 pixels the bands start at 0, 10 and 20, and
    // the result keeps the paint order, which the header tests read as left to right.
    std::vector<Text> out;
    for (const Text& t : texts)
      if (t.r.Top == top) out.push_back(t);
    return out;
  }
  std::vector<Text> texts, fills, marks;
};

// Days of 20 pixels under a date header of 30 pixels (three bands of 10).
class PlannerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Room for 40 day columns and for the header plus three rows, 800 by 90 pixels. Changing this
    // moves the expected rectangles in the tests below.
    planner.SetClientSize(20 * 40, 30 + 3 * 20);
    planner.SetHorzHeaderHeight(30);
    planner.SetRowCount(3);
  }
  // The start goes in first and may lie after the old stop for a moment. The planner then keeps
  // its columns until the stop is set as well.
  void range(double start, double stop) {
    planner.SetStartDate(start);
    planner.SetStopDate(stop);
  }
  XPlannerCore planner;
};

}  // namespace

TEST_F(PlannerFixture, OneColumnPerDayAndSundaysMarked) {
  range(EncodeDate(2027, 3, 1), EncodeDate(2027, 3, 31));
  // Both ends count: 1 to 31 March gives 31 columns.
  EXPECT_EQ(planner.ColCount(), 31);
  std::vector<int> sundays;
  for (int c = 0; c < planner.ColCount(); ++c)
    if (planner.IsColMarked(c)) sundays.push_back(c);
  EXPECT_EQ(sundays, (std::vector<int>{6, 13, 20, 27}));  // 7, 14, 21 and 28 March
  TextCanvas canvas;
  planner.Paint(canvas);
  ASSERT_EQ(canvas.marks.size(), 4u);
  // Column 6 is 7 March: 6 x 20 = 120 to 140 across. The mark runs from the header's lower edge at
  // 30 down over the three rows to 90.
  EXPECT_EQ(canvas.marks[0].r, (TGridRect{120, 30, 140, 90}));
  EXPECT_EQ(canvas.marks[0].color, clYellow);
}

TEST_F(PlannerFixture, AStartAfterTheStopLeavesTheColumns) {
  range(EncodeDate(2027, 3, 1), EncodeDate(2027, 3, 31));
  // 5 April lies after the stop of 31 March, so the count stays at 31. Once the stop is 6 April
  // the range is valid again and covers two days, the 5th and the 6th.
  planner.SetStartDate(EncodeDate(2027, 4, 5));
  EXPECT_EQ(planner.ColCount(), 31);
  planner.SetStopDate(EncodeDate(2027, 4, 6));
  EXPECT_EQ(planner.ColCount(), 2);
}

TEST_F(PlannerFixture, ElementsAndSelectionReadAndWriteDates) {
  range(EncodeDate(2027, 3, 1), EncodeDate(2027, 3, 31));
  TXPlannerElement& bar = planner.Elements().Add();
  // A new element covers one cell at the top left until it is given a place.
  EXPECT_EQ((std::vector<double>{bar.Col(), bar.Row(), bar.Width(), bar.Height()}),
            (std::vector<double>{0, 0, 1, 1}));
  bar.SetStartDate(EncodeDate(2027, 3, 5));
  bar.SetStopDate(EncodeDate(2027, 3, 7));
  // Dates become cells: the 5th is four days after the start, hence column 4, and 5 to 7 March
  // inclusive is a width of 3. The stop date is read back from column and width.
  EXPECT_EQ(bar.Col(), 4);
  EXPECT_EQ(bar.Width(), 3);
  EXPECT_EQ(bar.StopDate(), EncodeDate(2027, 3, 7));
  bar.SetStopDate(EncodeDate(2027, 3, 1));  // before its start: ignored
  EXPECT_EQ(bar.Width(), 3);

  TXPlannerSelection& s = planner.Selection();
  s.SetHeight(1);
  s.SetStartDate(EncodeDate(2027, 3, 10));
  s.SetStopDate(EncodeDate(2027, 3, 12));
  EXPECT_EQ(s.Col(), 9);
  EXPECT_EQ(s.Width(), 3);
  EXPECT_EQ(s.StartDate(), EncodeDate(2027, 3, 10));
  EXPECT_EQ(s.StopDate(), EncodeDate(2027, 3, 12));
  // The bar covers 5 to 7 March in row 0. A selection that starts inside it widens to the bar's
  // start, so the start date reads back as the 5th and not as the 6th that was set.
  s.SetStartDate(EncodeDate(2027, 3, 6));  // onto the bar, which it picks up
  EXPECT_EQ(s.Elements().size(), 1u);
  EXPECT_EQ(s.StartDate(), EncodeDate(2027, 3, 5));
}

TEST_F(PlannerFixture, DateHeaderOverTheYearsEnd) {
  range(EncodeDate(2026, 12, 28), EncodeDate(2027, 1, 5));
  TextCanvas canvas;
  planner.Paint(canvas);
  // The upper band has one text per month, not per day, so its rectangles span several columns:
  // four December days make 4 x 20 = 80 pixels, and five January days add 100 to reach 180.
  const auto months = canvas.band(0);
  ASSERT_EQ(months.size(), 2u);
  EXPECT_EQ(months[0].text, "Dezember 2026");
  EXPECT_EQ(months[0].r, (TGridRect{0, 0, 80, 10}));  // 28 to 31 December
  EXPECT_EQ(months[1].text, "Januar 2027");
  EXPECT_EQ(months[1].r, (TGridRect{80, 0, 180, 10}));  // the five January days there are
  std::string days, weekdays;
  // Joining the texts checks their number, order and content at once; 28 December 2026 is a
  // Monday.
  for (const Text& t : canvas.band(10)) weekdays += t.text + " ";
  for (const Text& t : canvas.band(20)) days += t.text + " ";
  EXPECT_EQ(weekdays, "Mo Di Mi Do Fr Sa So Mo Di ");
  EXPECT_EQ(days, "28 29 30 31 1 2 3 4 5 ");
}

TEST_F(PlannerFixture, TheFirstVisibleColumnShowsItsMonth) {
  range(EncodeDate(2027, 2, 20), EncodeDate(2027, 4, 10));
  // The left column is an index from 0 into the range: 20 February plus 10 days is 2 March. No
  // first of the month is in view for March, yet its heading must still appear, starting at x 0.
  planner.SetLeftCol(10);  // 2 March
  TextCanvas canvas;
  planner.Paint(canvas);
  const auto months = canvas.band(0);
  ASSERT_EQ(months.size(), 2u);
  EXPECT_EQ(months[0].text, "März 2027");
  EXPECT_EQ(months[0].r, (TGridRect{0, 0, 30 * 20, 10}));  // 2 to 31 March
  EXPECT_EQ(months[1].text, "April 2027");
  // The 30 March days in view take 30 x 20 = 600 pixels, so April begins there.
  EXPECT_EQ(months[1].r.Left, 600);
}

TEST(XPlannerDates, GermanNames) {
  const char* const months[] = {"Januar", "Februar", "März",     "April",   "Mai",      "Juni",
                                "Juli",   "August",  "September", "Oktober", "November",
                                "Dezember"};
  // A day in the middle of the month shows that the text depends on month and year and not on the
  // first.
  for (int m = 1; m <= 12; ++m)
    EXPECT_EQ(plannerdates::MonthYearText(EncodeDate(2027, m, 15)),
              std::string(months[m - 1]) + " 2027");
  // 4 to 10 January 2027 run from Monday to Sunday.
  const char* const days[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
  for (int d = 0; d < 7; ++d)
    EXPECT_EQ(plannerdates::ShortDayName(EncodeDate(2027, 1, 4) + d), days[d]);
  EXPECT_EQ(plannerdates::DayText(EncodeDate(2027, 1, 4)), "4");
  // The 29th of a leap February must step to 1 March of the same year.
  EXPECT_EQ(plannerdates::NextFirstOfMonth(EncodeDate(2024, 2, 29)), EncodeDate(2024, 3, 1));
  EXPECT_TRUE(plannerdates::IsSunday(EncodeDate(2026, 12, 20)));
}

TEST(XPlannerDates, ContrastTextColor) {
  // The pairs sit on both sides of the limit. Dark blue gives 139 and gets white text; 5 x 204 + 3
  // = 1023 is still white, and one more in blue turns the text black.
  const struct {
    TColor color, text;
  } cases[] = {{clYellow, clBlack},          {RGB(0, 0, 139), clWhite},
               {clWhite, clBlack},           {clBlack, clWhite},
               {RGB(0, 204, 4), clBlack},    // 5 x 204 + 4 = 1024
               {RGB(0, 204, 3), clWhite}};
  for (const auto& c : cases) EXPECT_EQ(ContrastTextColor(c.color), c.text) << std::hex << c.color;
}

TEST_F(PlannerFixture, BarsDrawTheirTextInTheContrastColour) {
  range(EncodeDate(2027, 3, 1), EncodeDate(2027, 3, 31));
  planner.SetVertMargin(2);
  TXPlannerElement& bar = planner.Elements().Add();
  bar.SetRow(1);
  bar.SetStartDate(EncodeDate(2027, 3, 5));
  bar.SetStopDate(EncodeDate(2027, 3, 7));
  bar.SetColor(RGB(0, 0, 139));
  bar.SetText("Krank");
  TextCanvas canvas;
  planner.Paint(canvas);
  // Row 1 starts at 30 + 20 = 50. Columns 4 to 6 run from 4 x 20 = 80 to 7 x 20 = 140.
  const TGridRect r{80, 50, 140, 70};
  // The bar must come first among the fills: its whole cell area, then the coloured part, which
  // the margin of 2 shortens above and below to 52 and 68. Further fills may follow.
  ASSERT_GE(canvas.fills.size(), 2u);
  EXPECT_EQ(canvas.fills[0].r, r);
  EXPECT_EQ(canvas.fills[1].r, (TGridRect{80, 52, 140, 68}));
  EXPECT_EQ(canvas.fills[1].color, RGB(0, 0, 139));
  ASSERT_FALSE(canvas.texts.empty());
  EXPECT_EQ(canvas.texts[0].text, "Krank");
  // The text gets the whole cell area, not the part reduced by the margin.
  EXPECT_EQ(canvas.texts[0].r, r);
  EXPECT_EQ(canvas.texts[0].color, clWhite);
}

TEST_F(PlannerFixture, TheHintIsTheWholeTextOfTheBarSeenUnderThePointer) {
  // Days of 20 pixels from 1 March; rows of 20 under the 30-pixel header.
  range(EncodeDate(2027, 3, 1), EncodeDate(2027, 3, 31));
  // Takes days of March, both inclusive. Bars are added in call order, which decides which of two
  // overlapping bars is seen.
  auto add = [&](int row, int from, int to, const char* text) {
    TXPlannerElement& bar = planner.Elements().Add();
    bar.SetRow(row);
    bar.SetStartDate(EncodeDate(2027, 3, from));
    bar.SetStopDate(EncodeDate(2027, 3, to));
    bar.SetText(text);
  };
  add(0, 2, 2, "Sonderurlaub");
  add(1, 4, 6, "Fortbildung");
  add(1, 5, 5, "krank");  // under the bar before it, which is drawn first and keeps its place
  struct Case {
    int x, y;
    std::string hint;
  };
  // A point becomes a column and a row by whole division: (65, 55) is column 65 / 20 = 3, 4 March,
  // and row (55 - 30) / 20 = 1. (85, 55) falls on 5 March, where both bars of row 1 lie, and the
  // one added first answers.
  const Case cases[] = {
      {25, 35, "Sonderurlaub"}, {39, 49, "Sonderurlaub"}, {40, 35, ""},  // 2 March: x 20..39
      {19, 35, ""},             {85, 55, "Fortbildung"},  {65, 55, "Fortbildung"},
      {25, 55, ""},             {25, 25, ""},             // the header above the cells
  };
  for (const auto& c : cases)
    EXPECT_EQ(planner.HintAt(c.x, c.y), c.hint) << c.x << "," << c.y;
  // Scrolled by two days: 4 March is the second column.
  planner.SetLeftCol(2);
  // The same x of 25 now means column 1 + 2 = 3, so the hint must count the scrolled columns. Row
  // 0 has no bar on that day.
  EXPECT_EQ(planner.HintAt(25, 55), "Fortbildung");
  EXPECT_EQ(planner.HintAt(25, 35), "");
}

}  // namespace tessera
