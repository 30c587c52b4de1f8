// Recording and painting a student list of 1,000 rows (about 20 pages), per page, beside the
// library calls alone: measuring every cell text once, and drawing every cell text with
// QPainter at fixed places onto the same page image.
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "offscreen_app.h"
#include "planprint/lumensample.h"
#include "planprint/ui/lumenpainter.h"

namespace tessera {

namespace {

constexpr int kRows = 1000;

TQtTextMeasurer& measurer() {
  static TQtTextMeasurer m;
  return m;
}

void record(TlumenOutput& out) {
  out.BeginDoc();
  RecordSampleTable(out, kRows);
  out.EndDoc();
}

void PerPage(benchmark::State& state, int pages) {
  state.counters["pages"] = pages;
  state.counters["per_page"] =
      benchmark::Counter(double(pages), benchmark::Counter::kIsIterationInvariantRate |
                                            benchmark::Counter::kInvert);
}

void BM_RecordTable(benchmark::State& state) {
  bench::EnsureOffscreenApp();
  InstallTextMeasurer(&measurer());
  TlumenOutput out;
  int pages = 0;
  for (auto _ : state) {
    record(out);
    pages = out.Metafiles().GetCount();
  }
  PerPage(state, pages);
}
BENCHMARK(BM_RecordTable)->Unit(benchmark::kMillisecond);

// Baseline: each cell text measured once, as the table's width pass alone would.
void BM_MeasureCellsAlone(benchmark::State& state) {
  bench::EnsureOffscreenApp();
  const TlumenFont font{"Arial", 10};
  for (auto _ : state) {
    double sum = 0;
    for (int r = 0; r < kRows; ++r)
      for (const std::string& t : SampleStudentRow(r)) sum += measurer().TextWidth(font, t);
    benchmark::DoNotOptimize(sum);
  }
  PerPage(state, 20);
}
BENCHMARK(BM_MeasureCellsAlone)->Unit(benchmark::kMillisecond);

QImage& pageImage() {
  static QImage image(1240, 1754, QImage::Format_RGB32);  // A4 at 150 dpi
  return image;
}

void BM_PaintTable(benchmark::State& state) {
  bench::EnsureOffscreenApp();
  InstallTextMeasurer(&measurer());
  TlumenOutput out;
  record(out);
  QImage& image = pageImage();
  for (auto _ : state) {
    for (int i = 0; i < out.Metafiles().GetCount(); ++i) {
      image.fill(Qt::white);
      QPainter p(&image);
      PaintPage(p, *out.Metafiles().Get(i), QRectF(0, 0, image.width(), image.height()));
    }
  }
  PerPage(state, out.Metafiles().GetCount());
}
BENCHMARK(BM_PaintTable)->Unit(benchmark::kMillisecond);

// Baseline: the same texts drawn with QPainter alone, one line each, no ruling or clipping.
void BM_DrawTextsAlone(benchmark::State& state) {
  bench::EnsureOffscreenApp();
  InstallTextMeasurer(&measurer());
  TlumenOutput out;
  record(out);
  QImage& image = pageImage();
  QFont font("Arial");
  font.setPointSizeF(10 * 150.0 / image.logicalDpiY());
  for (auto _ : state) {
    for (int i = 0; i < out.Metafiles().GetCount(); ++i) {
      image.fill(Qt::white);
      QPainter p(&image);
      p.setFont(font);
      const TlumenPage& page = *out.Metafiles().Get(i);
      const double sx = double(image.width()) / page.Width;
      for (const TlumenPageOp& op : page.Ops)
        if (op.Kind == TlumenOpKind::Text)
          p.drawText(QPointF(op.Rect.Left * sx, (op.Rect.Top + 30) * sx),
                     QString::fromStdString(op.Text));
    }
  }
  PerPage(state, out.Metafiles().GetCount());
}
BENCHMARK(BM_DrawTextsAlone)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tessera
