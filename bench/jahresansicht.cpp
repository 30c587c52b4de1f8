// The calendar's year view: colouring a year from a school calendar of 14 periods and
// painting the view offscreen, each beside a plain baseline of the same run (a constant
// colour set into every cell; the same number of cell fills and texts with QPainter alone).
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "offscreen_app.h"
#include "courseshell/kalender.h"
#include "gridcontrols/ui/jahresansicht.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// A plan whose calendar holds the 14 periods, all in 2026. The views have to be set to that year,
// or the periods fall outside what they show.
struct Schuljahr {
  Plan plan;
  std::array<TColor, 5> farben = {0x8080FF, 0x80FF80, 0x4040FF, 0xFFFF80, 0x80FFFF};
  Schuljahr() {
    TKalender& k = plan.Kalender();
    // A one-day entry passes the same day twice, so BisDatum is the last day itself and not the
    // day after it.
    auto add = [&](int m1, int d1, int m2, int d2, uint8_t art) {
      auto f = std::make_unique<TFreizeit>();
      f->VonDatum = zeitlib::EncodeDate(2026, m1, d1);
      f->BisDatum = zeitlib::EncodeDate(2026, m2, d2);
      f->Art = art;
      k.AddFreizeit(std::move(f));
    };
    add(1, 1, 1, 6, taFerien);
    add(2, 16, 2, 17, taFrei);
    add(3, 30, 4, 10, taFerien);
    // 3 and 6 April lie within the period from 30 March to 10 April, so these days carry two
    // entries and the calendar holds overlaps.
    add(4, 3, 4, 3, taFeiertag);
    add(4, 6, 4, 6, taFeiertag);
    add(5, 1, 5, 1, taFeiertag);
    add(5, 14, 5, 14, taFeiertag);
    add(5, 25, 5, 26, taFeiertag);
    add(6, 4, 6, 4, taFeiertag);
    add(7, 6, 8, 14, taFerien);
    add(9, 24, 9, 24, taEreignis);
    add(10, 3, 10, 3, taFeiertag);
    add(10, 12, 10, 24, taFerien);
    add(12, 21, 12, 31, taFerien);
  }
};

void BM_JahrFaerben(benchmark::State& state) {
  Schuljahr s;
  TKalenderForm form(s.plan.Kalender(), s.plan.Eigenschaft(), s.farben);
  TJahresansichtCore view;
  view.SetJahr(2026);
  for (auto _ : state) {
    form.Malen(view);
    benchmark::DoNotOptimize(view.Color(10, 14));
  }
}

void BM_JahrFaerbenBaseline(benchmark::State& state) {
  TJahresansichtCore view;
  view.SetJahr(2026);
  for (auto _ : state) {
    view.ClearColors();
    // Twelve months of 31 cells make 372, but 2026 has 365 days. A cell whose CellDate is not
    // above 0 is left without a colour.
    for (int m = 1; m <= 12; ++m)
      for (int t = 1; t <= 31; ++t)
        if (const double d = view.CellDate(m, t); d > 0) view.SetColor(d, 0x80FF80);
    benchmark::DoNotOptimize(view.Color(10, 14));
  }
}

void BM_JahresansichtZeichnen(benchmark::State& state) {
  // Qt needs the application object before the first widget is created, so this precedes the view.
  bench::EnsureOffscreenApp();
  Schuljahr s;
  TKalenderForm form(s.plan.Kalender(), s.plan.Eigenschaft(), s.farben);
  TYearPlanner view;
  view.resize(900, 330);
  view.SetJahr(2026);
  // Coloured once before the loop, so that the passes time the painting alone.
  form.Malen(view);
  view.Select(zeitlib::EncodeDate(2026, 10, 12), zeitlib::EncodeDate(2026, 10, 16));
  QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    // Paints the widget straight into the image, without a window being shown or an event loop
    // running.
    view.render(&image);
    benchmark::DoNotOptimize(image.bits());
  }
}

void BM_JahresansichtZeichnenBaseline(benchmark::State& state) {
  bench::EnsureOffscreenApp();
  QImage image(900, 330, QImage::Format_ARGB32_Premultiplied);
  QFont font("Tahoma");
  font.setPointSize(7);
  const TJahresLayout l = MakeJahresLayout(900, 330);
  for (auto _ : state) {
    QPainter p(&image);
    p.setFont(font);
    // Fills and letters all 372 cells, including the seven that are no day of 2026.
    for (int m = 1; m <= 12; ++m)
      for (int t = 1; t <= 31; ++t) {
        const TGridRect r = l.CellRect(m, t);
        const QRect q(r.Left, r.Top, r.Width(), r.Height());
        p.fillRect(q, QColor(128, 255, 128));
        p.drawText(q, Qt::AlignCenter, QStringLiteral("Mo"));
      }
    // The painter has to finish with the image before its bits are read.
    p.end();
    benchmark::DoNotOptimize(image.bits());
  }
}

}  // namespace

BENCHMARK(BM_JahrFaerben)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JahrFaerbenBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JahresansichtZeichnen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JahresansichtZeichnenBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace tessera
