/*
 * Drives a button widget with synthetic mouse and key events and with its setters, then checks its
 * pressed, hot and checked state, its colours, painted pixels, layout rectangles and width. The
 * helpers hand events to the widget with sendEvent, so its handlers have run by the time the next
 * expectation is read, and the buttons need not be shown. Grouped buttons are siblings under one
 * parent with the same group index, and a change to one can change the other. State, look and
 * layout are read straight from the widget, while painting is checked on an image taken with
 * grab().
 */
#include "foundation/ui/basaltbutton.h"
#include "foundation/ui/colormap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tessera {

namespace {

// buttons() has to describe the state after the event: a release reports nothing held, while a
// press or a move reports the left button held, which makes every move sent here a drag.
void mouse(TBasaltButton& b, QEvent::Type type, QPoint pos) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, QPointF(pos), b.mapToGlobal(QPointF(pos)), Qt::LeftButton, held,
                Qt::NoModifier);
  QCoreApplication::sendEvent(&b, &e);
}

void click(TBasaltButton& b) {
  mouse(b, QEvent::MouseButtonPress, {5, 5});
  mouse(b, QEvent::MouseButtonRelease, {5, 5});
}

void key(TBasaltButton& b, int k) {
  QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
  QCoreApplication::sendEvent(&b, &e);
}

// Both buttons are children of parent, which deletes them, so the struct needs no destructor. They
// start unchecked in group 1.
struct Group {
  QWidget parent;
  TBasaltButton* a;
  TBasaltButton* b;
  explicit Group(bool allowAllUnChecked) {
    a = new TBasaltButton(&parent);
    b = new TBasaltButton(&parent);
    for (TBasaltButton* x : {a, b}) {
      x->resize(60, 24);
      x->SetGroupIndex(1);
    }
    a->SetAllowAllUnChecked(allowAllUnChecked);
    b->SetAllowAllUnChecked(allowAllUnChecked);
  }
};

TColor pixel(const QImage& img, int x, int y) { return fromQColor(img.pixelColor(x, y)); }

}  // namespace

// No group index is set, so SetChecked(true) has no effect. The three clicks are one by mouse, one
// by Return and one by Space; key() sends just the key press, so the keys fire without a release.
TEST(BasaltButton, PushButtonClicksButNeverChecks) {
  TBasaltButton b;
  b.resize(60, 24);
  QSignalSpy clicks(&b, &TBasaltButton::clicked);
  click(b);
  key(b, Qt::Key_Return);
  key(b, Qt::Key_Space);
  b.SetChecked(true);
  EXPECT_EQ(clicks.count(), 3);
  EXPECT_FALSE(b.Checked());
  EXPECT_FALSE(b.Pressed());
}

TEST(BasaltButton, GroupKeepsOneCheckedAndLocksIt) {
  Group g(false);
  QSignalSpy clicksA(g.a, &TBasaltButton::clicked);
  click(*g.a);
  EXPECT_TRUE(g.a->Checked());
  EXPECT_FALSE(g.a->Hot());  // locked now, so no hot colours
  click(*g.b);
  EXPECT_TRUE(g.b->Checked());
  EXPECT_FALSE(g.a->Checked());

  QSignalSpy clicksB(g.b, &TBasaltButton::clicked);
  click(*g.b);  // the checked one: nothing happens
  key(*g.b, Qt::Key_Space);
  EXPECT_EQ(clicksB.count(), 0);
  EXPECT_FALSE(g.b->Pressed());
  EXPECT_FALSE(g.b->Hot());
  // Clearing the checked button from code is refused as well, since the group would then have none
  // checked.
  g.b->SetChecked(false);
  EXPECT_TRUE(g.b->Checked());
  // Clicking b unchecked a, but that sent no clicked signal from a: its count is still the one
  // from its own click.
  EXPECT_EQ(clicksA.count(), 1);
}

// The second click on a unchecks it and b does not take over. SetChecked(false) follows the same
// rule as the click.
TEST(BasaltButton, AllowAllUnCheckedLetsTheGroupBeEmpty) {
  Group g(true);
  click(*g.a);
  click(*g.a);
  EXPECT_FALSE(g.a->Checked());
  EXPECT_FALSE(g.b->Checked());
  g.b->SetChecked(true);
  g.b->SetChecked(false);
  EXPECT_FALSE(g.b->Checked());
}

TEST(BasaltButton, GroupTakesTheSendersAllowAllUnChecked) {
  Group g(false);
  g.a->SetAllowAllUnChecked(true);
  g.a->SetChecked(true);
  EXPECT_TRUE(g.b->AllowAllUnChecked());
  // A new group number tells the group too.
  g.b->SetChecked(true);
  TBasaltButton c(&g.parent);
  // Set before c joins group 1, so a and b learn of the value through the SetGroupIndex call that
  // follows.
  c.SetAllowAllUnChecked(false);
  c.SetGroupIndex(1);
  EXPECT_FALSE(g.a->AllowAllUnChecked());
  EXPECT_FALSE(g.b->AllowAllUnChecked());
}

// The button is 60 wide, so x = 100 is outside and x = 10 is back inside. Pressed follows the
// pointer during the drag, while hot lasts until the release; the click depends on where the
// release happens.
TEST(BasaltButton, ReleasingOutsideFiresNoClick) {
  TBasaltButton b;
  b.resize(60, 24);
  QSignalSpy clicks(&b, &TBasaltButton::clicked);
  mouse(b, QEvent::MouseButtonPress, {5, 5});
  EXPECT_TRUE(b.Pressed());
  mouse(b, QEvent::MouseMove, {100, 5});
  EXPECT_FALSE(b.Pressed());
  EXPECT_TRUE(b.Hot());  // still held
  mouse(b, QEvent::MouseMove, {10, 5});
  EXPECT_TRUE(b.Pressed());
  EXPECT_EQ(b.Look().fill, b.GetColor(TBasaltButton::cPressedColor));
  mouse(b, QEvent::MouseMove, {100, 5});
  mouse(b, QEvent::MouseButtonRelease, {100, 5});
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_FALSE(b.Hot());
  EXPECT_FALSE(b.Checked());
}

TEST(BasaltButton, LookFollowsTheStateTable) {
  TBasaltButton b;
  b.resize(60, 24);
  b.SetImageIndex(3);
  // Red stands out from the other colours, so finding it in the disabled look shows which entry
  // was used for both text and frame.
  b.SetColor(TBasaltButton::cDisabledTextColor, clRed);
  // Normal: frame only with both frame switches.
  EXPECT_FALSE(b.Look().frame);
  EXPECT_EQ(b.Look().gradientTop, clBtnHighlight);
  EXPECT_EQ(b.Look().gradientBottom, clBtnShadow);
  b.PointerEntered();
  EXPECT_TRUE(b.Look().frame);
  EXPECT_EQ(b.Look().gradientTop, clBtnShadow);  // hot colours 1 and 2
  b.PointerLeft();

  b.setEnabled(false);
  TBasaltButtonLook l = b.Look();
  EXPECT_EQ(l.imageIndex, 3);  // no disabled image: the normal one
  EXPECT_EQ(l.textColor, clRed);
  EXPECT_EQ(l.frameColor, clRed);
  EXPECT_FALSE(l.frame);
  // The always-frame switch alone is not enough: turning ShowFrame off removes the frame again.
  b.SetShowAlwaysFrame(true);
  EXPECT_TRUE(b.Look().frame);
  b.SetShowFrame(false);
  EXPECT_FALSE(b.Look().frame);
  b.SetDisabledImageIndex(5);
  EXPECT_EQ(b.Look().imageIndex, 5);
  b.PointerEntered();  // a disabled button does not become hot
  EXPECT_FALSE(b.Hot());
}

TEST(BasaltButton, PaintsItsGradientTopToBottomOrThePlainFill) {
  TBasaltButton b;
  b.resize(40, 30);
  b.SetColor(TBasaltButton::cColor1, RGB(255, 0, 0));
  b.SetColor(TBasaltButton::cColor2, RGB(0, 0, 255));
  QImage img = b.grab().toImage();
  EXPECT_EQ(pixel(img, 20, 0), RGB(255, 0, 0));
  // 29 * 256 / 30 is 247 in whole numbers, so the last row has lost 247 of its red, 255 - 247 = 8,
  // and gained 247 of blue.
  EXPECT_EQ(pixel(img, 20, 29), RGB(8, 0, 247));  // ramp entry 29 * 256 / 30
  b.SetGradient(false);
  b.SetColor(TBasaltButton::cColor, RGB(0, 128, 0));
  img = b.grab().toImage();
  EXPECT_EQ(pixel(img, 20, 15), RGB(0, 128, 0));
  b.SetShowAlwaysFrame(true);
  b.SetColor(TBasaltButton::cFrameColor, RGB(1, 2, 3));
  img = b.grab().toImage();
  // The two opposite corners of the 40 x 30 image show that the frame covers the outermost pixels
  // on all sides.
  EXPECT_EQ(pixel(img, 0, 0), RGB(1, 2, 3));
  EXPECT_EQ(pixel(img, 39, 29), RGB(1, 2, 3));
}

TEST(BasaltButton, ImageAndTextPlacesFollowTheLayout) {
  TBasaltImageList images(16, 16);
  QPixmap px(16, 16);
  px.fill(Qt::green);
  images.Add(px);
  TBasaltButton b;
  b.resize(100, 40);  // content rectangle 4..95 x 4..35
  b.SetImageList(&images);
  b.SetImageMargin(2);
  b.SetImageSpacing(3);
  // The content is 92 wide and 32 high, so its centre is 46 and 16 in from the corner at 4. Half
  // the image size back from there gives (42, 12); margin and spacing do not count without a
  // caption.
  EXPECT_EQ(b.ContentLayout().image, QRect(4 + 46 - 8, 4 + 16 - 8, 16, 16));  // no caption
  b.SetCaption("Text");
  EXPECT_EQ(b.ContentLayout().image, QRect(6, 12, 16, 16));
  EXPECT_EQ(b.ContentLayout().text.left(), 6 + 16 + 3);
  b.SetButtonLayout(blGlyphRight);
  EXPECT_EQ(b.ContentLayout().image.left(), 96 - 16 - 2);
  // QRect::right() is the last pixel inside, hence the + 1 to compare with the outer edge 96 - 16
  // - 2 - 3 = 75.
  EXPECT_EQ(b.ContentLayout().text.right() + 1, 96 - 16 - 2 - 3);
  b.SetButtonLayout(blGlyphBottom);
  EXPECT_EQ(b.ContentLayout().image, QRect(4 + 38, 36 - 16 - 2, 16, 16));
  // Destroying the list leaves the button without one.
  auto* gone = new TBasaltImageList(8, 8);
  b.SetImageList(gone);
  delete gone;
  EXPECT_EQ(b.ImageList(), nullptr);
  // Paints once more, to show that drawing copes with the list being gone.
  b.grab();
}

TEST(BasaltButton, AutoSizeFollowsCaptionAndImage) {
  TBasaltImageList images(16, 16);
  TBasaltButton b;
  b.resize(10, 22);
  b.SetCaption("Fehlgrund");
  b.SetAutoSize(true);
  const QFontMetrics fm(b.font());
  // The caption gets the width of two X as padding on top of its own.
  const int textWidth = fm.horizontalAdvance("Fehlgrund") + fm.horizontalAdvance("XX");
  EXPECT_EQ(b.width(), textWidth);
  EXPECT_EQ(b.height(), 22);
  b.SetImageList(&images);
  // No picture was added to the list, yet its image width of 16 is counted in the new width.
  EXPECT_EQ(b.width(), textWidth + 4 + 8 + 16);
}

}  // namespace tessera
