// The year view without its window: dates of the cells, the geometry, the mouse selection and
// year stepping, and what the painting puts where.
#include "gridcontrols/jahresansicht.h"

#include <gtest/gtest.h>

#include <vector>

#include "gridcontrols/xplanner_core.h"

namespace tessera {

namespace {

using plannerdates::EncodeDate;

// Keeps the fills and texts of one paint.
class JahresCanvas : public TXGridCanvas {
 public:
  struct Fill {
    TGridRect r;
    TColor c;
  };
  // Clipping is ignored, so a fill counts over its whole rectangle even where the painter has
  // excluded a part.
  void IntersectClip(const TGridRect&) override {}
  void ExcludeClip(const TGridRect&) override {}
  void ResetClip() override {}
  void FillRect(const TGridRect& r, TColor c) override { fills.push_back({r, c}); }
  void FillMarked(const TGridRect& r, TColor c) override { fills.push_back({r, c}); }
  // Lines are dropped, so whatever a test finds through At has to come from a fill.
  void Line(int, int, int, int, TColor) override {}
  void InvertRect(const TGridRect&) override {}
  void DrawCellText(const std::string& t, const TGridRect&, const TXFont&, TAlignment, TXVertAlign, bool,
                    bool) override {
    texts.push_back(t);
  }
  // The last fill that covers the point.
  TColor At(int x, int y) const {
    // Later fills paint over earlier ones, so the search runs to the end; clNone means that no
    // fill reached the point.
    TColor c = clNone;
    for (const Fill& f : fills)
      if (f.r.Contains(x, y)) c = f.c;
    return c;
  }
  std::vector<Fill> fills;
  std::vector<std::string> texts;
};

// Returns a point in the shape of a rectangle: Left and Top hold the centre, while Right and
// Bottom are 0 and carry no meaning. A cell from 10 to 30 across gives Left 20.
TGridRect jahresZentrum(const TGridRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, 0, 0}; }

TEST(Jahresansicht, CellsCarryTheDatesOfTheirYear) {
  TJahresansichtCore v;
  // 29 February exists in 2024 but not in 2025; month 13 and day 0 lie outside the calendar and
  // must be refused as well.
  struct Case {
    int jahr, monat, tag;
    bool hatDatum;
  } cases[] = {{2024, 2, 29, true}, {2025, 2, 29, false}, {2026, 4, 31, false}, {2026, 12, 31, true},
               {2026, 1, 1, true},  {2026, 13, 1, false}, {2026, 1, 0, false}};
  for (const Case& c : cases) {
    v.SetJahr(c.jahr);
    const double d = v.CellDate(c.monat, c.tag);
    SCOPED_TRACE(std::to_string(c.jahr) + "-" + std::to_string(c.monat) + "-" + std::to_string(c.tag));
    if (!c.hatDatum) {
      // 0 or less is the answer for a cell without a date, so there is nothing to convert back.
      EXPECT_LE(d, 0);
      continue;
    }
    EXPECT_EQ(d, EncodeDate(c.jahr, c.monat, c.tag));
    EXPECT_EQ(v.CellOf(d), (TJahresZelle{c.monat, c.tag}));
  }
  v.SetJahr(2026);
  EXPECT_FALSE(v.CellOf(EncodeDate(2027, 1, 1)).has_value());
  // Colours only land on dates of the shown year.
  v.SetColor(EncodeDate(2026, 3, 5), clRed);
  // The date lies in 2025 while 2026 is shown, so it must not colour the cell of 6 March.
  v.SetColor(EncodeDate(2025, 3, 6), clRed);
  EXPECT_EQ(v.Color(3, 5), clRed);
  EXPECT_EQ(v.Color(3, 6), clNone);
  v.ClearColors();
  EXPECT_EQ(v.Color(3, 5), clNone);
}

TEST(Jahresansicht, CellsTileTheViewAndHitTestFindsEach) {
  for (auto [w, h] : {std::pair{720, 330}, std::pair{420, 220}, std::pair{1300, 700}}) {
    const TJahresLayout l = MakeJahresLayout(w, h);
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    EXPECT_LE(l.CellRect(12, 31).Right, w);
    EXPECT_LE(l.CellRect(12, 31).Bottom, h);
    EXPECT_GT(l.Links, 2 * l.ZellBreite);  // room for "September"
    // The hit test must find all 12 x 31 = 372 cells, even where the month has no such day: the
    // layout knows no year.
    for (int m = 1; m <= 12; ++m)
      for (int t = 1; t <= 31; ++t) {
        const TGridRect c = jahresZentrum(l.CellRect(m, t));
        ASSERT_EQ(l.HitTest(c.Left, c.Top), (TJahresZelle{m, t}));
      }
    // One pixel left of the cells or above them is outside. Right is exclusive, so the last cell's
    // Right is outside too.
    EXPECT_FALSE(l.HitTest(l.Links - 1, l.Oben + 1).has_value());
    EXPECT_FALSE(l.HitTest(l.Links + 1, l.Oben - 1).has_value());
    EXPECT_FALSE(l.HitTest(l.CellRect(12, 31).Right, l.Oben + 1).has_value());
  }
}

TEST(Jahresansicht, DragSelectsARangeInEitherDirectionAndArrowsStepTheYear) {
  TJahresansichtCore v;
  v.SetJahr(2026);
  int clicks = 0, years = 0;
  v.OnClick = [&] { ++clicks; };
  v.OnYearChanged = [&] { ++years; };
  const TJahresLayout l = MakeJahresLayout(720, 330);
  auto at = [&](int m, int t) { return jahresZentrum(l.CellRect(m, t)); };
  EXPECT_TRUE(v.MouseDown(l, at(3, 3).Left, at(3, 3).Top, false));
  EXPECT_TRUE(v.MouseMove(l, at(2, 27).Left, at(2, 27).Top));
  // Over a cell without a date the selection stays.
  EXPECT_FALSE(v.MouseMove(l, at(2, 30).Left, at(2, 30).Top));
  v.MouseUp();
  // The drag ran backwards from 3 March to 27 February, yet start and end come out in calendar
  // order.
  EXPECT_EQ(v.SelStart(), EncodeDate(2026, 2, 27));
  EXPECT_EQ(v.SelEnd(), EncodeDate(2026, 3, 3));
  EXPECT_TRUE(v.IsSelected(EncodeDate(2026, 3, 1)));
  EXPECT_FALSE(v.IsSelected(EncodeDate(2026, 3, 4)));
  EXPECT_EQ(clicks, 2);
  // A move without a pressed button selects nothing.
  EXPECT_FALSE(v.MouseMove(l, at(5, 5).Left, at(5, 5).Top));
  // Shift extends from the first pressed day.
  v.MouseDown(l, at(3, 10).Left, at(3, 10).Top, true);
  v.MouseUp();
  // The anchor is still 3 March, where the drag began, although the selection then started on 27
  // February.
  EXPECT_EQ(v.SelStart(), EncodeDate(2026, 3, 3));
  EXPECT_EQ(v.SelEnd(), EncodeDate(2026, 3, 10));
  // A press on a cell without a date changes nothing.
  EXPECT_FALSE(v.MouseDown(l, at(4, 31).Left, at(4, 31).Top, false));
  EXPECT_EQ(v.SelEnd(), EncodeDate(2026, 3, 10));

  const TGridRect next = jahresZentrum(l.NaechstesJahr), prev = jahresZentrum(l.VorigesJahr);
  v.MouseDown(l, next.Left, next.Top, false);
  EXPECT_EQ(v.Jahr(), 2027);
  v.MouseDown(l, prev.Left, prev.Top, false);
  v.MouseDown(l, prev.Left, prev.Top, false);
  EXPECT_EQ(v.Jahr(), 2025);
  // One step forward and two back, through 2027, 2026 and 2025, make three notifications.
  EXPECT_EQ(years, 3);
  // Setting the year that is already shown must not notify again.
  v.SetJahr(2025);
  EXPECT_EQ(years, 3);
}

TEST(Jahresansicht, PaintShowsOwnColoursEmptyCellsAndTheSelectionFrame) {
  TJahresansichtCore v;
  v.SetJahr(2026);
  v.SetColor(EncodeDate(2026, 7, 20), clLime);
  v.SetColor(EncodeDate(2026, 7, 21), clLime);
  v.Select(EncodeDate(2026, 7, 21), EncodeDate(2026, 7, 21));
  const TJahresLayout l = MakeJahresLayout(930, 330);
  JahresCanvas c;
  v.Paint(c, l, TXFont{});
  // 19 July 2026 is a Sunday without a colour of its own and is still expected white.
  const TGridRect plain = jahresZentrum(l.CellRect(7, 19)), own = jahresZentrum(l.CellRect(7, 20)),
                  none = jahresZentrum(l.CellRect(2, 30));
  const TGridRect sel = l.CellRect(7, 21);
  EXPECT_EQ(c.At(plain.Left, plain.Top), clWhite);
  EXPECT_EQ(c.At(own.Left, own.Top), clLime);
  // An empty cell must be filled, but in a colour that tells it apart from a plain day.
  const TColor empty = c.At(none.Left, none.Top);
  EXPECT_NE(empty, clWhite);
  EXPECT_NE(empty, clNone);
  // The selected day keeps its colour inside a frame of another.
  EXPECT_EQ(c.At(jahresZentrum(sel).Left, jahresZentrum(sel).Top), clLime);
  // One pixel in from the corner lies on the frame, which must arrive as a fill because Line
  // records nothing.
  EXPECT_NE(c.At(sel.Left + 1, sel.Top + 1), clLime);
  for (const char* text : {"2026", "Januar", "Dezember", "31", "Mo", "So"})
    EXPECT_NE(std::find(c.texts.begin(), c.texts.end(), text), c.texts.end()) << text;
}

}  // namespace

}  // namespace tessera
