#include "foundation/ui/colormap.h"
#include "foundation/ui/pluscontrols.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>

#include <gtest/gtest.h>

namespace tessera {

using namespace tessera;

namespace {

QImage Render(QWidget& w) { return w.grab().toImage(); }

bool Contains(const QImage& img, QColor c, QRect area) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (img.pixelColor(x, y) == c) return true;
  return false;
}

void Hover(QWidget& w, bool in) {
  if (in) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&w, &e);
  } else {
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(&w, &e);
  }
}

TEST(PlusLabel, FormatEllipsisAndHotLink) {
  TPlusLabel label;
  label.SetDisplayFormat("Woche %d von %d");
  EXPECT_EQ(label.text(), "Woche %d von %d");
  label.FormatCaption(3, 40);
  EXPECT_EQ(label.text(), "Woche 3 von 40");
  EXPECT_TRUE(label.AutoSize());
  label.SetEllipsis(elEnd);
  EXPECT_FALSE(label.AutoSize());

  Hover(label, true);
  EXPECT_FALSE(label.Hot());  // hot-link off: the colour never changes
  label.SetHotLinkEnabled(true);
  Hover(label, true);
  EXPECT_TRUE(label.Hot());
  Hover(label, false);
  EXPECT_FALSE(label.Hot());
}

TEST(PlusLabel, TextRectFollowsTheLayout) {
  TPlusLabel label;
  label.setText("Stundenplan");
  label.resize(120, 60);
  const int th = label.fontMetrics().height();
  struct Case {
    TTextLayout layout;
    int top;
  };
  const Case cases[] = {{tlTop, 0}, {tlCenter, (60 - th) / 2}, {tlBottom, 60 - th}};
  for (const auto& c : cases) {
    label.SetLayout(c.layout);
    EXPECT_EQ(label.TextRect().top(), c.top) << c.layout;
  }
}

TEST(PlusPanel, BevelsBorderAndGradient) {
  TPlusPanel panel;
  panel.resize(100, 40);
  EXPECT_EQ(panel.ContentRect(), QRect(1, 1, 98, 38));
  panel.SetBevelInner(bvLowered);
  panel.SetBevelWidth(2);
  panel.SetBorderWidth(3);
  EXPECT_EQ(panel.ContentRect(), QRect(7, 7, 86, 26));

  panel.SetBevelOuter(bvNone);
  panel.SetBevelInner(bvNone);
  panel.SetBorderWidth(0);
  panel.GradientFill().SetBeginColor(clBlack);
  panel.GradientFill().SetEndColor(clWhite);
  panel.GradientFill().SetVisible(true);
  QImage img = Render(panel);
  EXPECT_EQ(img.pixelColor(0, 20), QColor(Qt::black));
  EXPECT_EQ(img.pixelColor(99, 20), QColor(Qt::white));

  TPlusPanel copy;
  copy.Assign(panel);
  EXPECT_TRUE(copy.GradientFill().Visible());
  EXPECT_EQ(copy.GradientFill().EndColor(), clWhite);
}

TEST(PlusButton, ACustomColourLeavesTheSchemeAndKeepsItsOtherColours) {
  TPlusButton button;
  button.SetColorStyle(csBlue);
  EXPECT_EQ(button.Style(), bsModern);
  button.SetColor(clRed);
  EXPECT_EQ(button.ColorStyle(), csCustom);
  EXPECT_EQ(button.LightColor(), 0xFFFF00);
  EXPECT_EQ(button.ShadowColor(), 0xFF0000);

  // Hot tracking only where it shows.
  button.SetHotTrackColor(clRed);
  Hover(button, true);
  EXPECT_FALSE(button.Hot());
  button.SetHotTrackColor(clYellow);
  Hover(button, true);
  EXPECT_TRUE(button.Hot());
}

TEST(PlusButton, ADisabledNormalButtonShowsAnEmbossedCaption) {
  TPlusButton button;
  button.setText("Übernehmen");
  button.resize(120, 30);
  button.SetColor(clSilver);
  button.SetLightColor(clWhite);
  button.SetShadowColor(clGray);
  button.setEnabled(false);
  QRect inner(3, 3, 114, 24);  // inside the frame lines
  EXPECT_TRUE(Contains(Render(button), Qt::white, inner));
  button.SetLightColor(clGray);
  EXPECT_FALSE(Contains(Render(button), Qt::white, inner));
}

TEST(PlusBitBtn, GlyphStripAndItsDisabledHalf) {
  QImage strip(32, 16, QImage::Format_RGB32);
  strip.fill(Qt::red);
  for (int y = 0; y < 16; ++y)
    for (int x = 16; x < 32; ++x) strip.setPixelColor(x, y, Qt::blue);
  strip.setPixelColor(0, 15, Qt::green);  // the transparent colour: the bottom-left pixel
  TPlusBitBtn button;
  button.resize(90, 30);
  button.setText("Drucken");
  button.SetGlyph(strip);
  EXPECT_EQ(button.NumGlyphs(), 2);
  auto place = button.ContentPlacement();
  QPoint glyphCentre(place.glyph.x + 8, place.glyph.y + 8);
  EXPECT_EQ(Render(button).pixelColor(glyphCentre), QColor(Qt::red));
  button.setEnabled(false);
  EXPECT_EQ(Render(button).pixelColor(glyphCentre), QColor(Qt::blue));
  EXPECT_EQ(place.text.x, place.glyph.x + 16);  // glyph left, centred: caption follows it

  button.SetGlyph(QImage());
  EXPECT_EQ(button.NumGlyphs(), 0);
}

TEST(PlusColorBtn, SelectedColourShowsAsSwatchAndAnnouncesChanges) {
  TPlusColorBtn button;
  button.resize(60, 30);
  int changes = 0;
  button.OnChange = [&](TPlusColorBtn&) { ++changes; };
  button.SetSelectedColor(clLime);
  button.SetSelectedColor(clLime);
  EXPECT_EQ(changes, 1);
  QImage img = Render(button);
  auto place = button.ContentPlacement();  // the swatch is made when the button paints
  EXPECT_EQ(img.pixelColor(place.glyph.x + 10, place.glyph.y + 5), QColor(Qt::green));
  EXPECT_EQ(img.pixelColor(place.glyph.x, place.glyph.y), QColor(Qt::black));  // its frame
}

}  // namespace

}  // namespace tessera
