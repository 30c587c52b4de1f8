// Layout and paint of a six-day, twelve-period week grid into an offscreen image, filled with
// 300 items and empty. One paint should stay well under a frame (16 ms); the filled grid
// prints its time beside the empty one of the same run.
#include "offscreen_app.h"
#include "gridcontrols/ui/schedgrd.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>

namespace tessera {

using namespace tessera;

namespace {

void fill(TScheduleGrid& grid, TImageList& symbols) {
  static int data[300];
  TUpdateScope scope(grid.Items());
  for (int k = 0; k < 300; ++k) {
    TScheduleGridItem& I = grid.Items().Add();
    I.Data = &data[k];
    I.SetCol(k % 6);
    I.SetRow((k / 6) % 12);
    I.SetSubCol((k / 72) % 2);
    I.SetHeight(1 + k % 3);
    I.SetOverlappedGroup(k % 4 == 0 ? 1 : 0);
    I.SetColor(RGB(150 + k % 100, 200, 255 - k % 90));
    I.SetStripeThickness(4);
    I.SetStripeColor(RGB(40, 80, 160));
    I.SetStripeGradientFill(k % 5 == 0);
    I.SetMarked(k % 17 == 0);
    I.SetStrikeOut(k % 23 == 0);
    for (int line = 0; line < 3; ++line) {
      TTextLine& t = I.TextLines().Add();
      t.SetText(line == 0 ? "Ma" : line == 1 ? "MÜL" : "R 104");
      t.SetBold(line == 0);
      t.SetAligned(line == 1 ? taRightJustify : taLeftJustify);
      t.SetLineIndex(line == 1 ? 0 : -1);
    }
    if (k % 7 == 0) I.Symbols().Add().SetImage(k % symbols.Count());
  }
}

void paintGrid(benchmark::State& state, bool filled) {
  bench::EnsureOffscreenApp();
  TScheduleGrid grid;
  grid.resize(1200, 800);
  grid.SetColCount(6);
  grid.SetRowCount(12);
  grid.SetSubColCount(2);
  grid.SetHatching(true);
  grid.SetShowLabel(true);
  TImageList symbols(12, 12);
  for (int k = 0; k < 4; ++k) {
    QImage img(12, 12, QImage::Format_ARGB32);
    img.fill(QColor(40 * k, 100, 200));
    symbols.Add(img);
  }
  grid.SetImageList(&symbols);
  grid.OnGetTopHeaderAttr = [](TScheduleGrid&, int c, int, std::string& t) {
    t = "Tag " + std::to_string(c + 1);
  };
  grid.OnGetLeftHeaderAttr = [](TScheduleGrid&, int r, std::string& t, TColor&, TColor&) {
    t = std::to_string(r + 1) + ". Std.\\n08:00";
  };
  if (filled) fill(grid, symbols);
  for (int k = 0; k < 20; ++k) {
    TGridLabel& l = grid.Labels().Add();
    l.Col = k % 6;
    l.Row = k % 12;
    l.Text = "A";
  }
  QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    // An empty update bracket marks every item changed: the layout runs again.
    grid.Items().BeginUpdate();
    grid.Items().EndUpdate();
    grid.render(&image);
    benchmark::DoNotOptimize(image.constBits());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  // The empty grid runs first; the filled one prints its multiple of it.
  static double emptyMs = 0;
  const double ms = seconds * 1e3 / static_cast<double>(state.iterations());
  if (!filled) emptyMs = ms;
  state.counters["ms"] = ms;
  if (filled && emptyMs > 0) state.counters["x_empty"] = ms / emptyMs;
}

void BM_ScheduleGridEmpty(benchmark::State& state) { paintGrid(state, false); }
void BM_ScheduleGridFilled(benchmark::State& state) { paintGrid(state, true); }

}  // namespace

BENCHMARK(BM_ScheduleGridEmpty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScheduleGridFilled)->Unit(benchmark::kMillisecond);

}  // namespace tessera
