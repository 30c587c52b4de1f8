// The state school databases on the large sample plan: the LUSD data set written (x_pugi:
// beside pugixml alone parsing and writing the same XML; x_write: beside a plain write of its
// bytes) and read back into the plan (x_pugi: beside pugixml alone parsing it), GnuPG's
// encryption and decryption of it timed apart, and a value-table package of that size
// imported (x_pugi beside pugixml alone). Figures in milliseconds per run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <string>

#include "exchange/estatimport.h"
#include "exchange/gnupg.h"
#include "exchange/lusdexport.h"
#include "exchange/lusdimport.h"
#include "exchange/statusfenster.h"
#include "exchange/xmldaten.h"
#include "foundation/core/speicher.h"
#include "foundation/io/atomicfile.h"
#include "foundation/system/process.h"
#include "model/plan.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/zeitlib.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace fs = std::filesystem;

namespace {

// As the programs' start does, before any row.
const bool speicher = (BehalteFreienSpeicher(), true);

// Input shared by the benchmarks that call lusdFixture(): one large plan, the data set exported
// from it and a value-table package of about the same size. Both texts are made once here,
// untimed, so the timed loops only consume them; folder takes the files written along the way and
// goes with the fixture.
struct LusdFixture {
  std::unique_ptr<Plan> plan;
  std::string xml, werte;
  std::string folder;
  LusdFixture() {
    // The clock is set before the plan is built and the data set written, so both see the same
    // fixed time whenever the benchmark runs.
    zeitlib::SetUhr(46400.5);
    plan = samples::MakeLargePlan();
    // As after an import from the state database: every teacher and student has its id.
    int id = 1;
    // One counter runs through teachers and then students, so no id occurs twice: with three
    // teachers they get 1 to 3 and the first student 4.
    for (TLehrer* l : plan->Lehrer()) l->IDExtern = id++;
    for (TKlasse* c : plan->Klassen())
      for (TSchueler* s : c->Schueler) s->IDExtern = id++;
    TStatusFenster f(ProgressSettings{});
    // Must follow the numbering above, since this text is what BM_LUSDImport reads back into the
    // same plan.
    xml = TLUSDExportModule(*plan).Datensatz(f);
    werte = wertetabellen(xml.size());
    // mkdtemp writes the name it chose over the X characters, so the pattern has to be a writable
    // array and not a string literal.
    char pattern[] = "/tmp/tsgb-XXXXXX";
    folder = ::mkdtemp(pattern);
  }
  ~LusdFixture() {
    std::string ignore;
    RunProgramAndWait({"gpgconf", {"--homedir", folder, "--kill", "gpg-agent"}, {}, std::nullopt, &ignore});
    // Takes along whatever the benchmarks left in it: the key ring, plain.xml, lusd.txt and
    // dec.xml.
    fs::remove_all(folder);
  }
  // Teachers with their bookings, as many rows as make the package the data set's size.
  static std::string wertetabellen(size_t groesse) {
    // Two strings because the tables stand one after the other in the package while each pass adds
    // a row to both.
    std::string lehrer, vorgang;
    int n = 0;
    // Only the rows are counted, so the finished package exceeds groesse by the table heads and up
    // to one pair of rows. A size of 0 gives two tables without rows.
    while (lehrer.size() + vorgang.size() < groesse) {
      ++n;
      lehrer += "<row><c>" + std::to_string(n) + "</c><c>L" + std::to_string(n) + "</c><c>Name</c><c>Vorname</c></row>\n";
      // n is both the booking's own id and the teacher id it refers to, so every booking finds the
      // teacher row of the same pass.
      vorgang += "<row><c>" + std::to_string(n) + "</c><c>" + std::to_string(n) +
                 "</c><c></c><c>7</c><c>1</c><c>01.08.2026</c><c>31.07.2027</c><c>2,5</c></row>\n";
    }
    // The cells carry no names, so their order must match these columns. The first booking reads
    // VO_VORGANG_ID 1, VO_LEH_LEHRER_ID 1, an empty VO_DST_DIENSTSTELLE_ID, then 7, 1, the two
    // dates and 2,5 in VO_ANZAHL_STUNDEN.
    return "<x><table name=\"SVN_LEHRER\"><columns><column>LEH_LEHRER_ID</column><column>LEH_KUERZEL</column>"
           "<column>LEH_NACHNAME</column><column>LEH_VORNAME</column></columns><rows>" + lehrer +
           "</rows></table><table name=\"SVN_VORGANG\"><columns><column>VO_VORGANG_ID</column>"
           "<column>VO_LEH_LEHRER_ID</column><column>VO_DST_DIENSTSTELLE_ID</column>"
           "<column>VO_WL_VORGANG_ART_ID</column><column>VO_IST_IMPORT</column><column>VO_VON</column>"
           "<column>VO_BIS</column><column>VO_ANZAHL_STUNDEN</column></columns><rows>" + vorgang +
           "</rows></table></x>";
  }
};

LusdFixture& lusdFixture() {
  // Built at the first call and kept until the program ends, so a run filtered to BM_LUSDRaeume
  // never pays for it, and repeated calls of a benchmark reuse it.
  static LusdFixture f;
  return f;
}

// Mean seconds per iteration, taken with its own clock because the ratios need the figure inside
// the benchmark, where the library does not hand out its result.
template <class F>
double timedRuns(benchmark::State& state, F f) {
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) f();
  std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
  return d.count() / static_cast<double>(state.iterations());
}

// The same mean for a baseline. It runs after the state's loop has ended, so its time stays out of
// the time the library reports. n must be above 0, as it is the divisor.
template <class F>
double repeatedRuns(int64_t n, F f) {
  auto start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < n; ++i) f();
  std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
  return d.count() / static_cast<double>(n);
}

// pugixml hands over the document in several pieces, so each one is appended; assigning would keep
// only the last.
struct StringSink : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

double pugiAlone(int64_t n, const std::string& xml, bool schreiben) {
  return repeatedRuns(n, [&] {
    pugi::xml_document doc;
    // load_buffer works on its own copy, so xml stays unchanged and every run parses the same
    // text.
    doc.load_buffer(xml.data(), xml.size());
    if (schreiben) {
      // A new sink per run, so each starts empty and pays for growing its string.
      StringSink s;
      doc.save(s, "  ");
      benchmark::DoNotOptimize(s.out);
    }
  });
}

void BM_LUSDExport(benchmark::State& state) {
  LusdFixture& f = lusdFixture();
  std::string xml;
  double each = timedRuns(state, [&] {
    TStatusFenster w(ProgressSettings{});
    // Assigned to the outer string so that the last run's data set is still there for both
    // baselines and the byte count.
    xml = TLUSDExportModule(*f.plan).Datensatz(w);
  });
  const std::string out = f.folder + "/plain.xml";
  double write = repeatedRuns(state.iterations(), [&] { ReplaceFileContents(out, xml); });
  double pugi = pugiAlone(state.iterations(), xml, true);
  state.counters["ms"] = each * 1e3;
  state.counters["pugi_ms"] = pugi * 1e3;
  // Both are seconds per run: an export of 20 ms beside 5 ms for pugixml gives 4.
  state.counters["x_pugi"] = each / pugi;
  state.counters["x_write"] = each / write;
  state.counters["bytes"] = static_cast<double>(xml.size());
}

void BM_LUSDImport(benchmark::State& state) {
  LusdFixture& f = lusdFixture();
  double each = timedRuns(state, [&] {
    // Parsing belongs to the timed part here, unlike in BM_LUSDRaeume, where the document is
    // loaded while the timer is paused.
    TXmlDatei doc;
    doc.LadenAus(f.xml, "lusd.txt");
    // The target is the shared plan the data set came from, and it is not rebuilt between runs.
    // The first switch, master data, is off and the other four are on.
    TLUSDImportModule m(*f.plan, {false, true, true, true, true});
    benchmark::DoNotOptimize(m.ImportDokument(doc, "lusd.txt"));
  });
  double pugi = pugiAlone(state.iterations(), f.xml, false);
  state.counters["ms"] = each * 1e3;
  state.counters["pugi_ms"] = pugi * 1e3;
  state.counters["x_pugi"] = each / pugi;
}

// A package of n rooms read into an empty plan (master data only), beside pugixml alone
// parsing it: the room table's look-up per row must not grow with the rooms read before.
void BM_LUSDRaeume(benchmark::State& state) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<StplExportImportDS>\n";
  // Counting from 1 without gaps gives each room its own short name, R1, R2 and so on, so every
  // row is a new room.
  for (int64_t i = 1; i <= state.range(0); ++i)
    xml += "<Raum><Kuerzel>R" + std::to_string(i) + "</Kuerzel><Bezeichnung>Raum " +
           std::to_string(i) + "</Bezeichnung></Raum>\n";
  xml += "</StplExportImportDS>\n";
  double each = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto plan = std::make_unique<Plan>();
    plan->SchluesselVerzeichnisse().SetDefaults();
    auto doc = std::make_unique<TXmlDatei>();
    doc->LadenAus(xml, "raeume.txt");
    state.ResumeTiming();
    // timedRuns would also count the paused parts, so this clock runs around the import module
    // alone and the sum is divided after the loop.
    auto start = std::chrono::steady_clock::now();
    TLUSDImportModule m(*plan, {true, false, false, false, false});
    benchmark::DoNotOptimize(m.ImportDokument(*doc, "raeume.txt"));
    each += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Tearing down a plan full of rooms is kept out of the library's time as well.
    state.PauseTiming();
    plan.reset();
    doc.reset();
    state.ResumeTiming();
  }
  each /= static_cast<double>(state.iterations());
  double pugi = pugiAlone(state.iterations(), xml, false);
  state.counters["ms"] = each * 1e3;
  state.counters["pugi_ms"] = pugi * 1e3;
  state.counters["x_pugi"] = each / pugi;
}

// gpg apart: a fresh key pair once, then the data set encrypted and decrypted per run.
void BM_LUSDGnuPG(benchmark::State& state) {
  LusdFixture& f = lusdFixture();
  const std::string home = f.folder + "/ring";
  fs::create_directory(home);
  std::string err;
  // Batch mode with loopback pinentry takes the passphrase from the command line, so no dialog can
  // stop the run. Decryption below must pass the same one.
  RunProgramAndWait({"gpg", {"--batch", "--homedir", home, "--pinentry-mode", "loopback", "--passphrase",
                             "bench", "--quick-gen-key", "Bench <bench@example.invalid>", "future-default",
                             "default", "0"}, {}, std::string(), &err});
  // Ends the agent started for the key generation, and with it any passphrase it had cached.
  RunProgramAndWait({"gpgconf", {"--homedir", home, "--kill", "gpg-agent"}, {}, std::nullopt, &err});
  const std::string plain = f.folder + "/plain.xml", enc = f.folder + "/lusd.txt", dec = f.folder + "/dec.xml";
  ReplaceFileContents(plain, f.xml);
  TGnuPG gpg("gpg", home);
  // Both directions go into one figure: ms is one encryption plus one decryption.
  double each = timedRuns(state, [&] {
    gpg.Verschluesseln(plain, enc, "bench@example.invalid");
    // Lets each decryption write a new file; in the first run there is nothing to remove, which
    // fs::remove accepts.
    fs::remove(dec);
    gpg.Entschluesseln(enc, dec, "bench");
  });
  double write = repeatedRuns(state.iterations(), [&] { ReplaceFileContents(dec, f.xml); });
  state.counters["ms"] = each * 1e3;
  state.counters["x_write"] = each / write;
}

void BM_WerteTabellen(benchmark::State& state) {
  LusdFixture& f = lusdFixture();
  // A plan of its own, so the bookings do not end up in the shared one. It is built once, so from
  // the second run on the import meets what the first one left.
  auto plan = samples::MakeLargePlan();
  double each = timedRuns(state, [&] {
    TXmlDatei doc;
    doc.LadenAus(f.werte, "werte.xml");
    TStatusFenster w(ProgressSettings{});
    TESTATImportModule(*plan).ImportWerteTabellen(*plan, doc, w);
  });
  double pugi = pugiAlone(state.iterations(), f.werte, false);
  state.counters["ms"] = each * 1e3;
  state.counters["pugi_ms"] = pugi * 1e3;
  state.counters["x_pugi"] = each / pugi;
  state.counters["bytes"] = static_cast<double>(f.werte.size());
}

}  // namespace

BENCHMARK(BM_LUSDExport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LUSDImport)->Unit(benchmark::kMillisecond)->Iterations(3);
// With a look-up that does not depend on the rooms already read, 100000 rooms take about ten times
// as long as 10000 and x_pugi stays roughly level; a search through all earlier rooms would make
// it climb.
BENCHMARK(BM_LUSDRaeume)->Unit(benchmark::kMillisecond)->Arg(10000)->Arg(20000)->Arg(100000)->Iterations(1);
BENCHMARK(BM_LUSDGnuPG)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WerteTabellen)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace tessera
