// Loading and saving the large sample plan, plain and with a password, beside the time to read and
// write its bytes and to run the cipher alone over them. Each plan row prints its time as a
// multiple of the byte row of the same direction (x_bytes) and of the cipher (x_cipher). Freeing
// the loaded plan prints its time as a multiple of loading it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/io/atomicfile.h"
#include "foundation/io/filecontents.h"
#include "foundation/io/securefilestream.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"
#include "samples/sampleplans.h"

namespace tessera {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPassword = "Stundenplan2026";
using Clock = std::chrono::steady_clock;

std::string benchPath(const std::string& name) {
  return (fs::temp_directory_path() / (name + std::to_string(::getpid()) + ".tsr")).string();
}

struct Fixture {
  std::string plain = benchPath("bench-plan-plain-"), locked = benchPath("bench-plan-locked-");
  std::string bytesPlain, bytesLocked;
  Fixture() {
    zeitlib::SetUhr(46400.5);
    auto plan = samples::MakeLargePlan();
    for (const std::string* file : {&plain, &locked}) {
      TSecureFileStream s(*file, FileMode::fmCreate);
      WritePlan(s, *plan, file == &locked ? kPassword : "", TZeitstempel{});
    }
    ReadFileContents(plain, bytesPlain);
    ReadFileContents(locked, bytesLocked);
  }
  ~Fixture() {
    fs::remove(plain);
    fs::remove(locked);
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

std::map<std::string, double>& baselines() {
  static std::map<std::string, double> b;
  return b;
}

void report(benchmark::State& state, const std::string& key, double seconds, size_t bytes,
            const char* bytesKey, const char* cipherKey) {
  const double each = seconds / static_cast<double>(state.iterations());
  baselines()[key] = each;
  state.counters["ms"] = each * 1e3;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  if (bytesKey && baselines().count(bytesKey))
    state.counters["x_bytes"] = each / baselines()[bytesKey];
  if (cipherKey && baselines().count(cipherKey))
    state.counters["x_cipher"] = each / baselines()[cipherKey];
}

template <class F>
double timed(benchmark::State& state, F f) {
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    f();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  return seconds;
}

void BM_ReadBytes(benchmark::State& state) {
  Fixture& f = fixture();
  std::string content;
  double s = timed(state, [&] {
    ReadFileContents(f.plain, content);
    benchmark::DoNotOptimize(content.data());
  });
  report(state, "read", s, f.bytesPlain.size(), nullptr, nullptr);
}

// Writes the bytes as the plan save does: temporary file, sync, rename.
void BM_WriteBytes(benchmark::State& state) {
  Fixture& f = fixture();
  const std::string target = benchPath("bench-plan-bytes-");
  double s = timed(state, [&] { ReplaceFileContents(target, f.bytesPlain); });
  report(state, "write", s, f.bytesPlain.size(), nullptr, nullptr);
  fs::remove(target);
}

// 8-bit CFB in the plan file's 1024-byte calls, the key schedule made once, as the stream does.
void BM_DecipherAlone(benchmark::State& state) {
  Fixture& f = fixture();
  TBlowfish bf(kPassword);
  const auto* in = reinterpret_cast<const uint8_t*>(f.bytesLocked.data());
  const size_t n = f.bytesLocked.size();
  std::vector<uint8_t> out(n), window(8 + 1024), key(1024);
  double s = timed(state, [&] {
    for (size_t done = 0; done < n; done += 1024) {
      size_t len = std::min<size_t>(1024, n - done);
      std::memcpy(window.data(), "KMRQTWZP", 8);
      std::memcpy(window.data() + 8, in + done, len);
      bf.FirstBytes(window.data(), len, key.data());
      for (size_t i = 0; i < len; ++i) out[done + i] = in[done + i] ^ key[i];
    }
    benchmark::DoNotOptimize(out.data());
  });
  report(state, "decipher", s, n, nullptr, nullptr);
}

void BM_EncipherAlone(benchmark::State& state) {
  Fixture& f = fixture();
  TBlowfish bf(kPassword);
  const auto* in = reinterpret_cast<const uint8_t*>(f.bytesPlain.data());
  const size_t n = f.bytesPlain.size();
  std::vector<uint8_t> out(n);
  double s = timed(state, [&] {
    for (size_t done = 0; done < n; done += 1024) {
      size_t len = std::min<size_t>(1024, n - done);
      uint8_t reg[8];
      std::memcpy(reg, "KMRQTWZP", 8);
      for (size_t i = 0; i < len; ++i) {
        uint8_t o = in[done + i] ^ bf.FirstByte(reg);
        out[done + i] = o;
        std::memmove(reg, reg + 1, 7);
        reg[7] = o;
      }
    }
    benchmark::DoNotOptimize(out.data());
  });
  report(state, "encipher", s, n, nullptr, nullptr);
}

void BM_Load(benchmark::State& state, bool locked) {
  Fixture& f = fixture();
  const std::string& file = locked ? f.locked : f.plain;
  double s = timed(state, [&] {
    auto plan = LoadPlanFile(file, [] { return std::optional<std::string>(kPassword); });
    benchmark::DoNotOptimize(plan.get());
  });
  report(state, locked ? "load-locked" : "load", s, f.bytesPlain.size(), "read",
         locked ? "decipher" : nullptr);
}

// Freeing the loaded plan beside loading it (x_load): a small part of it. Loading is timed
// here with its own free left out. The plan goes whole (destroyed), or its lists are emptied
// and its parts started anew (reset), as a new plan does.
void BM_FreeLoadedPlan(benchmark::State& state, bool reset) {
  Fixture& f = fixture();
  double loading = 0, freeing = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    auto plan = LoadPlanFile(f.plain, [] { return std::optional<std::string>(); });
    auto t1 = Clock::now();
    if (reset) plan->Clear();
    else plan.reset();
    auto t2 = Clock::now();
    loading += std::chrono::duration<double>(t1 - t0).count();
    freeing += std::chrono::duration<double>(t2 - t1).count();
    state.PauseTiming();
    plan.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["load_ms"] = loading * 1e3 / n;
  state.counters["free_ms"] = freeing * 1e3 / n;
  state.counters["x_load"] = freeing / loading;
}

void BM_Save(benchmark::State& state, bool locked) {
  Fixture& f = fixture();
  TPlandatei pd;
  pd.SetFileName(f.plain);
  pd.Load(false);
  pd.Backup = false;
  pd.SetFileName(benchPath("bench-plan-save-"));
  if (locked) pd.Kennwort = kPassword;
  double s = timed(state, [&] { pd.Save(); });
  report(state, locked ? "save-locked" : "save", s, f.bytesPlain.size(), "write",
         locked ? "encipher" : nullptr);
  fs::remove(pd.FileName);
}

}  // namespace

BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecipherAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncipherAlone)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, password, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FreeLoadedPlan, destroyed, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FreeLoadedPlan, reset, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, password, true)->Unit(benchmark::kMillisecond);

}  // namespace tessera
