// Throughput of the filer on a large mixed stream, beside a plain copy of the same bytes
// measured in the same run: each filer row prints its time as a multiple of that copy.
#include "foundation/io/filer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string_view>

namespace tessera {

namespace {

constexpr int kRecords = 1'000'000;  // three values each
// Texts of known length, as a caller's names are.
constexpr std::string_view kCourses[] = {"Deutsch Grundkurs", "Mathematik"};

void writeMixed(TStream& stream) {
  TWriter w(stream);
  for (int i = 0; i < kRecords; ++i) {
    w.WriteInteger(i % 40000);
    w.WriteString(kCourses[i % 3 ? 1 : 0]);
    w.WriteFloat(i * 0.25);
  }
}

const std::vector<uint8_t>& mixedBytes() {
  static const std::vector<uint8_t> bytes = [] {
    TMemoryStream s;
    writeMixed(s);
    return s.Bytes();
  }();
  return bytes;
}

// The median of several plain copies of the mixed bytes into a buffer already in use.
double plainCopySeconds() {
  static const double seconds = [] {
    const auto& bytes = mixedBytes();
    std::vector<uint8_t> out(bytes.size());
    std::vector<double> runs;
    for (int k = 0; k < 15; ++k) {
      auto t0 = std::chrono::steady_clock::now();
      std::memcpy(out.data(), bytes.data(), bytes.size());
      benchmark::DoNotOptimize(out.data());
      benchmark::ClobberMemory();
      runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
    return runs[runs.size() / 2];
  }();
  return seconds;
}

// Times the body alone, after the setup, so that the row can show its multiple of the plain
// copy.
template <class Setup, class Body>
void runBesideCopy(benchmark::State& state, Setup setup, Body body) {
  const double copy = plainCopySeconds();
  double total = 0;
  for (auto _ : state) {
    auto stream = setup();
    auto t0 = std::chrono::steady_clock::now();
    body(*stream);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double each = total / static_cast<double>(state.iterations());
  state.counters["copy_ms"] = copy * 1e3;
  state.counters["x_copy"] = each / copy;
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(mixedBytes().size()));
}

// Into memory already in use, as the plain copy's is: here the filer's own work shows.
void BM_FilerWrite(benchmark::State& state) {
  auto stream = std::make_shared<TMemoryStream>();
  writeMixed(*stream);  // brings the memory in
  runBesideCopy(
      state,
      [&] {
        stream->Clear();  // keeps the memory
        return stream;
      },
      [](TMemoryStream& s) {
        writeMixed(s);
        benchmark::DoNotOptimize(s.Bytes().data());
      });
}

// Into a new memory stream each time: adds what the system charges for fresh pages as the
// stream grows.
void BM_FilerWriteFreshStream(benchmark::State& state) {
  runBesideCopy(
      state, [] { return std::make_shared<TMemoryStream>(); },
      [](TMemoryStream& s) {
        writeMixed(s);
        benchmark::DoNotOptimize(s.Bytes().data());
      });
}

// Reads the mixed stream back; readText takes each text and gives its length.
template <class ReadText>
void readMixed(benchmark::State& state, ReadText readText) {
  const auto& bytes = mixedBytes();
  runBesideCopy(
      state, [&] { return std::make_shared<TMemoryStream>(bytes); },
      [&](TMemoryStream& s) {
        TReader r(s);
        std::string text;
        int64_t sum = 0;
        for (int i = 0; i < kRecords; ++i) {
          sum += r.ReadInteger();
          sum += static_cast<int64_t>(readText(r, text));
          sum += static_cast<int64_t>(r.ReadFloat());
        }
        benchmark::DoNotOptimize(sum);
      });
}

// Each text a new string.
void BM_FilerRead(benchmark::State& state) {
  readMixed(state, [](TReader& r, std::string&) { return r.ReadString().size(); });
}

// The same into one string that the loop keeps: the filer's own cost without an allocation
// per text.
void BM_FilerReadInto(benchmark::State& state) {
  readMixed(state, [](TReader& r, std::string& text) {
    r.ReadString(text);
    return text.size();
  });
}

void BM_PlainCopy(benchmark::State& state) {
  const auto& bytes = mixedBytes();
  std::vector<uint8_t> out(bytes.size());
  for (auto _ : state) {
    std::memcpy(out.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

}  // namespace

BENCHMARK(BM_FilerWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilerWriteFreshStream)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilerRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilerReadInto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace tessera
