// Demo data: a filled week of a class, shown among the screens and painted by the tests.
#include "support/schedgrd_sample.h"

#include <QPainter>

#include <array>

namespace tessera {

namespace {

// Draws one 12 x 12 icon on a transparent ground; a kind other than 0 or 1 gives the star. The
// grid's items pick these images by the same numbers, because the list is filled in the order 0,
// 1, 2.
QImage symbolImage(int kind) {
  QImage img(12, 12, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  if (kind == 0) {  // a changed lesson: a red dot
    p.setBrush(QColor(200, 30, 30));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(2, 2, 8, 8));
  } else if (kind == 1) {  // a lock
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half of the
    // ellipse. It ends at y = 4.5, just above the body that starts at 5.
    p.drawArc(QRectF(3, 1, 6, 7), 0, 180 * 16);
    p.fillRect(QRectF(2, 5, 8, 6), QColor(90, 90, 90));
  } else {  // a star
    QPolygonF star;
    for (int k = 0; k < 10; ++k) {
      // Ten corners 36 degrees apart alternate between the outer radius 5.5 and the inner 2.4.
      // Taking off a quarter turn puts the first at the top: k = 0 gives (6, 0.5).
      const double r = k % 2 ? 2.4 : 5.5, a = k * 3.14159265 / 5 - 3.14159265 / 2;
      star << QPointF(6 + r * std::cos(a), 6 + r * std::sin(a));
    }
    p.setBrush(QColor(230, 170, 0));
    p.setPen(QPen(QColor(150, 100, 0), 0.8));
    p.drawPolygon(star);
  }
  return img;
}

// Draws one diagonal through an 8 x 8 tile: kind 0 falls from the top left, the others rise from
// the bottom left, and kind 2 adds the falling one for a cross. The ink is translucent, so what
// lies below shows through.
QImage hatchImage(int kind) {
  QImage img(8, 8, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  const QColor ink(0, 0, 0, 70);
  for (int i = 0; i < 8; ++i) {
    img.setPixelColor(kind == 0 ? i : 7 - i, i, ink);
    if (kind == 2) img.setPixelColor(i, i, ink);
  }
  return img;
}

// One table row of the sample. Day and period count from 0 and become the item's column and row;
// height is the number of periods it spans.
struct Lesson {
  int day, period, height;
  const char* subject;
  const char* teacher;
  const char* room;
  TColor color;
};

}  // namespace

void fillScheduleGridSample(TScheduleGrid& grid) {
  grid.resize(780, 580);
  // The grid does not own its image lists: these live as long as the program.
  static TImageList symbols(12, 12);
  static TImageList patterns(8, 8);
  // The lists outlive the call, so a second call must not append the images again. Both are filled
  // together, so one count answers for both.
  if (symbols.Count() == 0) {
    for (int k = 0; k < 3; ++k) symbols.Add(symbolImage(k));
    for (int k = 0; k < 3; ++k) patterns.Add(hatchImage(k));
  }
  grid.SetImageList(&symbols);
  grid.SetHatchingImages(&patterns);
  grid.SetHatching(true);
  grid.SetShowLabel(true);
  grid.SetColCount(5);
  grid.SetRowCount(8);
  grid.SetLeftHeaderWidth(56);
  grid.SetTopHeaderHeight(24);
  grid.SetLeftBannerWidth(6);
  grid.SetFontSize(8);
  grid.SetBkgrdColor(RGB(246, 246, 242));
  grid.SetTabSetRegister({"Klasse 7a", "Klasse 7b", "Klasse 8a"});
  grid.SetTabSetIndex(0);
  static const std::array<const char*, 5> days = {"Montag", "Dienstag", "Mittwoch", "Donnerstag",
                                           "Freitag"};
  static const std::array<const char*, 8> times = {"08:00", "08:50", "09:50", "10:40",
                                            "11:40", "12:30", "13:30", "14:20"};
  // The names are static, so the handlers need no capture and can still read them after this
  // function has returned. The column indexes five names and the row eight, matching the counts
  // set above.
  grid.OnGetTopHeaderAttr = [](TScheduleGrid&, int c, int, std::string& text) { text = days[c]; };
  grid.OnGetLeftHeaderAttr = [](TScheduleGrid&, int r, std::string& text, TColor& banner,
                                 TColor& horz) {
    // This puts a backslash and the letter n into the text, not a line feed.
    text = std::to_string(r + 1) + ". Std.\\n" + times[r];
    banner = r < 6 ? RGB(120, 170, 220) : RGB(230, 170, 90);
    horz = r == 6 ? clRed : 0;  // only the break line; cells draw their own
  };

  const TColor ma = RGB(255, 224, 178), de = RGB(200, 230, 201), en = RGB(187, 222, 251),
               nw = RGB(225, 190, 231), sp = RGB(255, 245, 157), ku = RGB(248, 187, 208),
               ge = RGB(215, 204, 200);
  // Later code picks entries by position: 7 is Tuesday's Ma, 12 the Ph double period and 14
  // Thursday's Ge. A row inserted or moved ahead of them shifts those effects to other lessons.
  const Lesson lessons[] = {
      {0, 0, 2, "Ma", "MÜL", "R 104", ma}, {0, 2, 1, "De", "SCH", "R 104", de},
      {0, 3, 1, "En", "BRA", "R 104", en}, {0, 4, 2, "Bio", "KLE", "NW 2", nw},
      {1, 0, 1, "De", "SCH", "R 104", de}, {1, 1, 1, "Ge", "WEB", "R 104", ge},
      {1, 2, 2, "Sp", "HOF", "TH 1", sp},  {1, 4, 1, "Ma", "MÜL", "R 104", ma},
      {2, 0, 1, "En", "BRA", "R 104", en}, {2, 1, 2, "Ku", "LEH", "KU 1", ku},
      {2, 3, 1, "Ma", "MÜL", "R 104", ma}, {2, 4, 1, "De", "SCH", "R 104", de},
      {3, 0, 2, "Ph", "ZIM", "NW 1", nw},  {3, 2, 1, "Ma", "MÜL", "R 104", ma},
      {3, 3, 1, "Ge", "WEB", "R 104", ge}, {3, 6, 2, "Sp", "HOF", "TH 2", sp},
      {4, 0, 1, "De", "SCH", "R 104", de}, {4, 1, 1, "En", "BRA", "R 104", en},
      {4, 2, 1, "Ma", "MÜL", "R 104", ma},
  };
  // Only the addresses are used here, as a distinct Data pointer for each lesson. The 19 table
  // rows and four courses stay below 32, so the index does not wrap.
  static int data[32];
  int n = 0;
  TScheduleGridItems& items = grid.Items();
  {
    TUpdateScope fill(items);
    auto lesson = [&](const Lesson& l) -> TScheduleGridItem& {
      TScheduleGridItem& I = items.Add();
      I.Data = &data[n++ % 32];
      I.SetCol(l.day);
      I.SetRow(l.period);
      I.SetHeight(l.height);
      I.SetColor(l.color);
      I.SetStripeThickness(5);
      // The stripe is the cell's colour at three fifths of each channel, rounded down: 255, 224,
      // 178 becomes 153, 134, 106.
      I.SetStripeColor(RGB(GetRValue(l.color) * 3 / 5, GetGValue(l.color) * 3 / 5,
                           GetBValue(l.color) * 3 / 5));
      TTextLine& s = I.TextLines().Add();
      s.SetText(l.subject);
      s.SetBold(true);
      s.SetLineIndex(0);
      // Subject and teacher share line index 0, one with the default alignment and one set to the
      // right; the room below keeps the default index.
      TTextLine& t = I.TextLines().Add();
      t.SetText(l.teacher);
      t.SetAligned(taRightJustify);
      t.SetLineIndex(0);
      I.TextLines().Add().SetText(l.room);
      return I;
    };
    for (const Lesson& l : lessons) lesson(l);
    // Overlapping courses: the religion and ethics groups share Tuesday's fifth and sixth
    // periods; the ethics course runs one period only.
    TScheduleGridItem& rel = lesson({1, 5, 2, "ev. Rel", "KRA", "R 201", RGB(178, 223, 219)});
    rel.SetOverlappedGroup(0);
    TScheduleGridItem& eth = lesson({1, 5, 1, "Ethik", "NOV", "R 202", RGB(255, 204, 188)});
    eth.SetOverlappedGroup(1);
    // Wednesday afternoon: two language courses at once.
    TScheduleGridItem& fr = lesson({2, 5, 2, "Fr", "DUB", "R 105", RGB(197, 202, 233)});
    fr.SetOverlappedGroup(0);
    // Fr covers rows 5 and 6 but La only row 6, so the two meet in the seventh period alone.
    TScheduleGridItem& la = lesson({2, 6, 1, "La", "CAE", "R 106", RGB(220, 237, 200)});
    la.SetOverlappedGroup(2);
    // A gradient stripe and symbols on the physics double period.
    TScheduleGridItem& ph = items[12];
    ph.SetStripeThickness(8);
    ph.SetStripeGradientFill(true);
    ph.SetStripeColor(RGB(120, 60, 150));
    ph.Symbols().Add().SetImage(2);
    TSymbol& lock = ph.Symbols().Add();
    lock.SetImage(1);
    lock.SetAlignment(saBottom);
    // A cancelled lesson, struck out; a lesson moved here, marked.
    TScheduleGridItem& cancelled = items[14];
    cancelled.SetStrikeOut(true);
    cancelled.SetStrikeOutColor(RGB(200, 0, 0));
    cancelled.Symbols().Add().SetImage(0);
    TScheduleGridItem& moved = items[7];
    moved.SetMarked(true);
    moved.SetMarkColor(RGB(230, 40, 40));
    // Friday afternoon is a school trip: a calendar box behind the cells.
    TScheduleGridItem& trip = items.Add();
    // Built without the lesson helper, so it gets no Data pointer and no stripe settings. Row 4
    // with height 4 covers rows 4 to 7, the last of the eight.
    trip.Kind = 1;
    trip.SetCol(4);
    trip.SetRow(4);
    trip.SetHeight(4);
    trip.SetOverlappedGroup(-2);
    trip.SetColor(RGB(236, 239, 241));
    TTextLine& tripText = trip.TextLines().Add();
    tripText.SetText("Wandertag");
    tripText.SetItalic(true);
    tripText.SetColor(RGB(90, 100, 110));
  }
  TGridLabel& supervision = grid.Labels().Add();
  supervision.Text = "Aufsicht";
  supervision.Col = 0;
  supervision.Row = 2;
  supervision.Color = RGB(255, 249, 196);
  TGridLabel& bus = grid.Labels().Add();
  bus.Text = "Bus";
  bus.Col = 3;
  bus.Row = 4;
  bus.Color = RGB(255, 249, 196);
  for (int r : {6, 7}) {
    TGridMarker& m = grid.Markers().Add();
    m.Col = 0;
    m.Row = r;
    m.SubRow = 0;
  }
  TMarkerLine& lunch = grid.MarkerLines().Add();
  lunch.Row = 5;
  lunch.SetSubRow(0);
  lunch.Color = RGB(0, 120, 215);
  grid.MoveCurrentCell(3, 0, 2, 0);
}

// The grid is never shown: grab() paints it off screen at the size the fill gave it. QPixmap takes
// the image format from the path's suffix.
void renderScheduleGridSample(const QString& pngPath) {
  TScheduleGrid grid;
  fillScheduleGridSample(grid);
  grid.grab().save(pngPath);
}

}  // namespace tessera
