// The HTML pages of the substitution lists on the large sample plan: the daily lists of the
// whole school year and "Lehrervertretungen" of every teacher for a month. Beside each export:
// collecting the same rows alone, and writing the same bytes as the export wrote them (the
// files of one run read back and replaced again), so the figure shows what rows, texts and
// files each cost.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "coverplanner/htmlvertretungen.h"
#include "foundation/io/atomicfile.h"
#include "model/eigenschaften.h"
#include "model/plan.h"
#include "samples/sampleplans.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;

// The plan, list format and output directory shared by all six benchmarks. Members are initialised
// in the order they stand, so plan must stay ahead of von and bis, which read the school year from
// it.
struct Beispiel {
  std::unique_ptr<Plan> plan = samples::MakeLargePlan();
  TVertretungsHTMLformat format{"Tagesvertretungen nach Stunden"};
  fs::path dir = fs::temp_directory_path() / ("tessera-bench-vlisten-" + std::to_string(::getpid()));
  TDateTime von = plan->Eigenschaft().ZeitraumVon;
  TDateTime bis = plan->Eigenschaft().ZeitraumBis;
  Beispiel() {
    // Has to exist before the first benchmark, because directory_iterator throws on a missing
    // directory.
    fs::create_directories(dir);
    format.AufteilungAufBildschirme = true;
    format.MaxVZeilen = 12;
  }
  ~Beispiel() {
    std::error_code ec;
    // The overload with an error code does not throw when a file cannot be removed; an exception
    // leaving a destructor would end the program.
    fs::remove_all(dir, ec);
  }
  // One month from the first school day with records.
  TDateTime monatBis() const { return von + 30; }
};

Beispiel& Sample() {
  static Beispiel b;
  return b;
}

// Times the whole export, then measures the files it left. The runs share one directory, so the
// bytes found there are those of a single run.
void Export(benchmark::State& state, uint8_t art, TDateTime von, TDateTime bis) {
  Beispiel& b = Sample();
  // Clears what another list type or an earlier call left; otherwise those files would be counted
  // below.
  for (const auto& e : fs::directory_iterator(b.dir)) fs::remove(e.path());
  // Note the argument order: bis comes before von.
  for (auto _ : state)
    ExportiereVertretungslisten(*b.plan, b.format, art, "*", {}, false, 3, "index.html",
                                b.dir.string(), bis, von, nullptr, false);
  std::uintmax_t bytes = 0;
  int files = 0;
  for (const auto& e : fs::directory_iterator(b.dir)) {
    bytes += e.file_size();
    ++files;
  }
  state.counters["Dateien"] = files;
  // The library wants the total over all runs: 10 runs of 3 MB are reported as 30 MB, from which
  // it works out the rate.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// Does the collecting and the cell texts without making pages or files, following the two ways
// lists are built: day by day, or element by element over the whole period.
void Zeilen(benchmark::State& state, uint8_t art, TDateTime von, TDateTime bis) {
  Beispiel& b = Sample();
  for (auto _ : state) {
    TVertretungenDruckenModul m(*b.plan);
    // Set first, since neither ListenElemente nor SammleZeilen is given the list type.
    m.Listenart = art;
    std::size_t rows = 0;
    if (IsTagesliste(art)) {
      // Both ends count, so a period from von to von + 30 covers 31 days.
      for (TDateTime t = von; t <= bis; t += 1) {
        m.SammleZeilen(nullptr, t);
        // Every cell is asked for its text, so the figure includes making the texts and not just
        // finding the rows.
        for (int r = 0; r < int(m.Zeilen.size()); ++r)
          for (int c = 0; c < VESpaltenCount; ++c) benchmark::DoNotOptimize(m.GetZellText(r, c));
        rows += m.Zeilen.size();
        // Rows pile up from call to call, so without this each day would read the earlier days'
        // cells again and count their rows twice.
        m.ClearZeilen();
      }
    } else {
      for (TStammdatum* e : m.ListenElemente()) {
        // Here the piling up is wanted: all days of one element are gathered before the cells are
        // read once. Two rows on each of 31 days make 62.
        for (TDateTime t = von; t <= bis; t += 1) m.SammleZeilen(e, t);
        for (int r = 0; r < int(m.Zeilen.size()); ++r)
          for (int c = 0; c < VESpaltenCount; ++c) benchmark::DoNotOptimize(m.GetZellText(r, c));
        rows += m.Zeilen.size();
        m.ClearZeilen();
      }
    }
    // rows starts anew in each run, so the counter shows one run's rows, not the sum.
    state.counters["Zeilen"] = double(rows);
  }
}

// The files the export left, written again as they are.
void GleicheBytes(benchmark::State& state, uint8_t art, TDateTime von, TDateTime bis) {
  Beispiel& b = Sample();
  for (const auto& e : fs::directory_iterator(b.dir)) fs::remove(e.path());
  // One export ahead of the timed loop supplies the files; its arguments must match those in
  // Export, or the two figures would be about different bytes.
  ExportiereVertretungslisten(*b.plan, b.format, art, "*", {}, false, 3, "index.html",
                              b.dir.string(), bis, von, nullptr, false);
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& e : fs::directory_iterator(b.dir)) {
    // Binary mode keeps the line ends as they are on disk.
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // Path and content are held in memory, so the timed loop only writes.
    files.emplace_back(e.path().string(), s.str());
  }
  std::uintmax_t bytes = 0;
  for (const auto& f : files) bytes += f.second.size();
  for (auto _ : state)
    for (const auto& f : files) ReplaceFileContents(f.first, f.second, 0644);
  state.counters["Dateien"] = double(files.size());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_TageslistenSchuljahr_Export(benchmark::State& s) {
  Export(s, laTagesvertretungen, Sample().von, Sample().bis);
}
void BM_TageslistenSchuljahr_GleicheBytes(benchmark::State& s) {
  GleicheBytes(s, laTagesvertretungen, Sample().von, Sample().bis);
}
void BM_TageslistenSchuljahr_SammleZeilen(benchmark::State& s) {
  Zeilen(s, laTagesvertretungen, Sample().von, Sample().bis);
}
// The three month benchmarks must use the same list type and period, as the three for the school
// year do, for their figures to be comparable.
void BM_LehrervertretungenMonat_Export(benchmark::State& s) {
  Export(s, laLehrervertretungen, Sample().von, Sample().monatBis());
}
void BM_LehrervertretungenMonat_GleicheBytes(benchmark::State& s) {
  GleicheBytes(s, laLehrervertretungen, Sample().von, Sample().monatBis());
}
void BM_LehrervertretungenMonat_SammleZeilen(benchmark::State& s) {
  Zeilen(s, laLehrervertretungen, Sample().von, Sample().monatBis());
}

BENCHMARK(BM_TageslistenSchuljahr_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TageslistenSchuljahr_GleicheBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TageslistenSchuljahr_SammleZeilen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LehrervertretungenMonat_Export)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LehrervertretungenMonat_GleicheBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LehrervertretungenMonat_SammleZeilen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera
