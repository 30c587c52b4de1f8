/*
 * Checks the text forms of saved window settings and the arithmetic that brings a saved window
 * back onto a screen. Entry lines and placement texts are parsed and compared with expected
 * values, rectangles are fitted to a list of screens, and property and window state names are
 * looked up. The tests share no state.
 */
#include "foundation/settings/kvproperty.h"

#include <gtest/gtest.h>

#include "foundation/core/errors.h"

namespace tessera {

namespace {

TEST(kvProperty, EntryLinesOfEveryForm) {
  struct Case { const char* line; const char* path; const char* def; const char* key;
                bool enabled; char source, direction; bool encrypt; };
  // A line holds path, default, key name and a flag word, and later parts may be missing. EUDC
  // reads as enabled, source U, direction D, encrypted; without flags the result is enabled, P, D,
  // not encrypted. In edtPfad.Text,EPW the flags follow the path directly.
  const Case cases[] = {
      {"Left", "Left", "", "", true, 'P', 'D', false},
      {"cbtBlocken.Checked", "cbtBlocken.Checked", "", "", true, 'P', 'D', false},
      {"Left,100,", "Left", "100", "", true, 'P', 'D', false},
      {"Caption,\"Kurs, neu\",", "Caption", "Kurs, neu", "", true, 'P', 'D', false},
      {"Width,\"\",\"Weite\",", "Width", "", "Weite", true, 'P', 'D', false},
      {"Height,\"\",\"Höhe\",EPR", "Height", "", "Höhe", true, 'P', 'R', false},
      {"edtPfad.Text,EPW", "edtPfad.Text", "", "", true, 'P', 'W', false},
      {"Kennung,\"\",\"Code\",EUDC", "Kennung", "", "Code", true, 'U', 'D', true},
      {"Top,xPD", "Top", "", "", false, 'P', 'D', false},
  };
  for (const auto& c : cases) {
    const TkvProperty p = TkvProperty::Parse(c.line);
    EXPECT_EQ(p.Path, c.path) << c.line;
    EXPECT_EQ(p.Default, c.def) << c.line;
    EXPECT_EQ(p.KeyName, c.key) << c.line;
    EXPECT_EQ(p.Enabled, c.enabled) << c.line;
    EXPECT_EQ(p.Source, c.source) << c.line;
    EXPECT_EQ(p.Direction, c.direction) << c.line;
    EXPECT_EQ(p.Encrypt, c.encrypt) << c.line;
  }
  // The key name wins over the path; the path serves when no key name is given.
  EXPECT_EQ(TkvProperty::Parse("Width,\"\",\"Weite\",").StoreKey(), "Weite");
  EXPECT_EQ(TkvProperty::Parse("Left").StoreKey(), "Left");
}

TEST(kvProperty, PlacementTextNeedsExactlyTenNumbers) {
  WindowPlacement w;
  w.ShowCmd = 3;
  w.Left = 10;
  w.Top = 20;
  w.Right = 610;
  w.Bottom = 420;
  EXPECT_EQ(w.Format(), "0,3,-1,-1,-1,-1,10,20,610,420");
  const auto back = WindowPlacement::Parse(w.Format());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Format(), w.Format());
  // A wrong count, here nine, eleven or no numbers, gives an empty result, but ten parts with one
  // that is not a number throw.
  EXPECT_FALSE(WindowPlacement::Parse("0,1,-1,-1,-1,-1,10,20,610"));
  EXPECT_FALSE(WindowPlacement::Parse("0,1,-1,-1,-1,-1,10,20,610,420,5"));
  EXPECT_FALSE(WindowPlacement::Parse(""));
  EXPECT_THROW(WindowPlacement::Parse("0,1,-1,-1,-1,-1,10,x,610,420"), EConvertError);
}

TEST(kvProperty, PlacementLiesWhollyOnOneScreen) {
  // Rectangles are left, top, width, height. The screen with the largest overlap wins: 1800 to
  // 2600 has 120 pixels on the first and 680 on the second, so left becomes 1920. At 1500 the
  // first screen holds 420 of 800, and left becomes 1920 - 800 = 1120.
  const std::vector<PlaceRect> screens = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1000}};
  struct Case { PlaceRect in, out; };
  const Case cases[] = {
      {{100, 100, 800, 600}, {100, 100, 800, 600}},        // on the first screen
      {{1800, 50, 800, 600}, {1920, 50, 800, 600}},        // mostly on the second
      {{1500, 100, 800, 600}, {1120, 100, 800, 600}},      // mostly on the first
      {{4000, 200, 800, 600}, {2400, 200, 800, 600}},      // right of the second
      {{-900, -700, 800, 600}, {0, 0, 800, 600}},          // above left of the first
      {{300, 1040, 800, 600}, {300, 450, 800, 600}},       // only a sliver visible
      {{5000, 0, 3000, 2000}, {1920, 0, 1280, 1000}},      // larger than the screen
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceOnScreens(c.in, screens), c.out) << c.in.Left;
  // With no screens to fit to, the rectangle comes back unchanged.
  EXPECT_EQ(PlaceOnScreens({-5000, 0, 10, 10}, {}), (PlaceRect{-5000, 0, 10, 10}));
  // A timetable window beside the main window of a 1024 pixel screen; an MDI child wider than
  // its area.
  EXPECT_EQ(PlaceOnScreens({600, 100, 720, 480}, {{0, 0, 1024, 768}}),
            (PlaceRect{304, 100, 720, 480}));
  EXPECT_EQ(PlaceOnScreens({30, 30, 1180, 640}, {{0, 0, 1000, 560}}),
            (PlaceRect{0, 0, 1000, 560}));
}

TEST(kvProperty, WindowNamesMapToQtProperties) {
  // Lookup also finds names in lower case, and an unknown name such as Spalten yields Generic
  // instead of failing.
  EXPECT_EQ(FindPropertyAlias("itemindex").Kind, PropKind::Integer);
  EXPECT_STREQ(FindPropertyAlias("Checked").QtNames.at(0), "checked");
  EXPECT_EQ(FindPropertyAlias("WindowState").Kind, PropKind::WindowState);
  EXPECT_EQ(FindPropertyAlias("Width").Kind, PropKind::GeometryWidth);
  EXPECT_EQ(FindPropertyAlias("Spalten").Kind, PropKind::Generic);
  EXPECT_STREQ(WindowStateName(2), "wsMaximized");
  EXPECT_EQ(WindowStateOf("wsminimized"), 1);
  EXPECT_FALSE(WindowStateOf("wsGross"));
}

}  // namespace

}  // namespace tessera
