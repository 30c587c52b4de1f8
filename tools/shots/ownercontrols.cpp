// The own controls: the record-source grid, the owner-drawn grid, labels, panels and buttons.
#include <QGridLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <string>
#include <vector>

#include "camera.h"
#include "foundation/ui/plusdrawgrid.h"
#include "foundation/ui/pluscontrols.h"
#include "foundation/ui/virtualdatamodel.h"

namespace tessera {

namespace {

// Builds sample windows for the program's own controls and photographs them, one function for each
// window. The two grids hold no cell texts themselves: they ask callbacks for record count,
// values, cell content, mode and look, so the callbacks must be set before the picture is taken.
// Each function keeps its data and widgets on its own stack until the camera is done, and the
// three share nothing but the camera.
void recordSourceGrid(shots::Camera& camera) {
  struct Teacher {
    std::string kuerzel, name;
    int64_t stunden;
    bool aktiv;
  };
  std::vector<Teacher> teachers = {{"MEI", "Meier, Anna", 24, true},
                                   {"MÜL", "Müller-Lüdenscheidt, Bernd", 26, true},
                                   {"SCH", "Schulz, Carla", 12, false},
                                   {"ÖZT", "Öztürk, Deniz", 25, true}};
  TVirtualData ds;
  // The order of the AddField calls fixes the Index() that the switch below relies on: Kuerzel is
  // 0, Name 1, Stunden 2 and Aktiv 3. A new field in between shifts the cases.
  ds.AddField("Kuerzel", TFieldType::ftString, 6).DisplayLabel = "Kürzel";
  ds.AddField("Name", TFieldType::ftString, 20);
  ds.AddField("Stunden", TFieldType::ftInteger).DisplayLabel = "Soll";
  ds.AddField("Aktiv", TFieldType::ftBoolean);
  // Both callbacks refer to teachers, which is declared before ds and so outlives it. They are in
  // place before Open().
  ds.OnCountRecords = [&](TVirtualData&, int& n) { n = static_cast<int>(teachers.size()); };
  ds.OnGetFieldValue = [&](TVirtualData&, int pos, const TField& f, Variant& v) {
    const Teacher& t = teachers[static_cast<size_t>(pos)];
    switch (f.Index()) {
      case 0: v = t.kuerzel; break;
      case 1: v = t.name; break;
      case 2: v = t.stunden; break;
      default: v = t.aktiv;
    }
  };
  ds.Open();
  // Data set, model and view are declared in this order so that they are destroyed in reverse,
  // each before the one it reads from.
  TVirtualDataModel model(ds);
  QTableView view;
  view.setWindowTitle("Lehrer");
  view.setModel(&model);
  view.resize(460, 180);
  view.horizontalHeader()->setStretchLastSection(true);
  // Column widths follow the contents, so this has to wait until the view has its model.
  view.resizeColumnsToContents();
  camera.take("datenmenge-tabelle", &view);
}

void drawGrid(shots::Camera& camera) {
  TPlusDrawGrid grid;
  grid.setWindowTitle("Wochen");
  grid.SetColCount(6);
  grid.SetRowCount(8);
  grid.SetDefaultRowHeight(20);
  grid.SetColWidths(0, 70);
  grid.SetHeader({"Woche", "Mo", "Di", "Mi", "Do", "Fr"});
  grid.SetOptions(grid.Options() | Opt(xgoMultiSelect) | Opt(xgoRightColAligned));
  QPixmap tick(12, 12);
  // A new pixmap has undefined contents; it needs a fill before the tick is drawn on it.
  tick.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the pixmap is handed on.
    QPainter p(&tick);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1d, 0x7f, 0x35), 2));
    p.drawPolyline(QPolygon({QPoint(2, 6), QPoint(5, 9), QPoint(10, 2)}));
  }
  // The tick is the only image, so its index is 0, the value the content callback assigns to bmp.
  grid.SetImageList({tick});
  // Row 0 is left to the header. Column 0 counts weeks from KW 36 in row 1 to KW 42 in row 7.
  // Elsewhere a tick stands where column plus row is divisible by 3, as in (1, 2). The tick is
  // tested first, but (3, 4) adds up to 7, so that cell reaches its text.
  grid.OnGetCellContent = [](TPlusDrawGrid&, int c, int r, QString& s, int& bmp) {
    if (r == 0) return;
    if (c == 0) s = QString("KW %1").arg(35 + r);
    else if ((c + r) % 3 == 0) bmp = 0;
    else if (c == 3 && r == 4) s = "Ferien";
  };
  // Cell (3, 4) is named in all three callbacks, for its text, its lock and its look. To move it,
  // change all three, and choose a cell whose sum is not divisible by 3, or the tick takes the
  // place of the text.
  grid.OnGetCellMode = [](TPlusDrawGrid&, int c, int r, TCellMode& m) {
    if (c == 3 && r == 4) m = cmLocked;
  };
  grid.OnGetCellLookAndFeel = [](TPlusDrawGrid&, int c, int r, TCellLookAndFeel& lf) {
    if (c == 3 && r == 4) {
      lf.Color = tessera::RGB(0xE8, 0xE8, 0xE8);
      lf.Alignment = 2;
    }
  };
  grid.resize(420, 190);
  // Two neighbouring cells and one apart, which needs the multiple selection switched on above.
  grid.SetCellSelected(2, 2, true);
  grid.SetCellSelected(2, 3, true);
  grid.SetCellSelected(4, 6, true);
  grid.FocusCell(1, 1);
  camera.take("zeichenraster", &grid);
}

void labelsPanelsButtons(shots::Camera& camera) {
  QWidget window;
  window.setWindowTitle("Eigene Steuerelemente");
  // The layout belongs to the window, and each widget added to it becomes the window's child. That
  // is why the controls are created with new and never deleted here.
  auto* grid = new QGridLayout(&window);

  auto* panel = new TPlusPanel;
  panel->SetCaption("Panel mit Verlauf");
  panel->GradientFill().SetBeginColor(tessera::RGB(0xFF, 0xFF, 0xFF));
  panel->GradientFill().SetEndColor(tessera::RGB(0x9C, 0xB8, 0xDC));
  panel->GradientFill().SetVisible(true);
  panel->SetBevelInner(bvLowered);
  panel->setMinimumHeight(40);
  grid->addWidget(panel, 0, 0, 1, 3);

  auto* plain = new TPlusPanel;
  plain->SetCaption("Links ausgerichtet");
  plain->SetAlignment(taLeftJustify);
  plain->SetBevelOuter(bvLowered);
  plain->setMinimumHeight(30);
  grid->addWidget(plain, 1, 0, 1, 3);

  auto* label = new TPlusLabel;
  label->SetDisplayFormat("Woche %d von %d");
  // Fills the two placeholders in order, giving "Woche 12 von 40".
  label->FormatCaption(12, 40);
  grid->addWidget(label, 2, 0);
  auto* path = new TPlusLabel;
  path->setText("/home/planung/Schuljahr 2026-27/Oberstufe/Stundenplan.tsr");
  path->SetEllipsis(elPath);
  // Much narrower than the path, so the text has to be shortened and the ellipsis shows.
  path->setFixedWidth(150);
  grid->addWidget(path, 2, 1);
  auto* off = new TPlusLabel;
  off->setText("Gesperrt");
  off->setEnabled(false);
  grid->addWidget(off, 2, 2);

  const TPlusColorStyle styles[] = {csStandard, csNET, csUltraFlat, csGold, csChrome,
                                    csBlue, csRed, csAqua};
  const char* names[] = {"Standard", ".NET", "Flach", "Gold", "Chrom", "Blau", "Rot", "Aqua"};
  // Styles and names are parallel arrays of eight, so both must grow together with the loop limit.
  // Three buttons go in a row starting at row 3: i = 7 lands in row 5, column 1, and row 6 stays
  // free for the buttons below.
  for (int i = 0; i < 8; ++i) {
    auto* b = new TPlusButton;
    b->setText(names[i]);
    b->SetColorStyle(styles[i]);
    b->setMinimumSize(90, 26);
    grid->addWidget(b, 3 + i / 3, i % 3);
  }

  // Two 16 x 16 images side by side on magenta: a blue square and, 16 pixels further right, the
  // same square in grey. One of the buttons that get the strip is enabled, the other disabled.
  QImage strip(32, 16, QImage::Format_RGB32);
  strip.fill(QColor(255, 0, 255));
  {
    QPainter p(&strip);
    p.fillRect(3, 3, 10, 10, QColor(0x1d, 0x5f, 0xb5));
    p.fillRect(19, 3, 10, 10, QColor(0xa0, 0xa0, 0xa0));
  }
  // The button is given only the menu's address, so the menu has to stay alive until the picture
  // is taken.
  QMenu menu;
  menu.addAction("Drucken");
  auto* bit = new TPlusBitBtn;
  bit->setText("Drucken");
  bit->SetGlyph(strip);
  bit->SetDropDownMenu(&menu);
  bit->setMinimumSize(90, 26);
  grid->addWidget(bit, 6, 0);
  auto* below = new TPlusBitBtn;
  below->setText("Oben");
  below->SetGlyph(strip);
  below->SetLayout(blGlyphTop);
  below->setMinimumSize(90, 44);
  below->setEnabled(false);
  grid->addWidget(below, 6, 1);
  auto* color = new TPlusColorBtn;
  color->setText("Farbe");
  color->SetSelectedColor(tessera::RGB(0x40, 0xA0, 0x40));
  color->setMinimumSize(90, 26);
  grid->addWidget(color, 6, 2);
  window.resize(330, 330);
  camera.take("eigene-steuerelemente", &window);
}

}  // namespace

TESSERA_SHOTS(ownercontrols) {
  recordSourceGrid(camera);
  drawGrid(camera);
  labelsPanelsButtons(camera);
}

}  // namespace tessera
