// Throughput of the filer on a large mixed stream, beside a plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>

#include "foundation/io/filer.h"

namespace tessera {

namespace {

constexpr int kRecords = 1'000'000;  // three values each

void writeMixed(TStream& stream) {
  TWriter w(stream);
  for (int i = 0; i < kRecords; ++i) {
    w.WriteInteger(i % 40000);
    w.WriteString(i % 3 ? "Mathematik" : "Deutsch Grundkurs");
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

void BM_FilerWrite(benchmark::State& state) {
  for (auto _ : state) {
    TMemoryStream s;
    writeMixed(s);
    benchmark::DoNotOptimize(s.Bytes().data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(mixedBytes().size()));
}

void BM_FilerRead(benchmark::State& state) {
  const auto& bytes = mixedBytes();
  for (auto _ : state) {
    TMemoryStream s(bytes);
    TReader r(s);
    int64_t sum = 0;
    for (int i = 0; i < kRecords; ++i) {
      sum += r.ReadInteger();
      sum += static_cast<int64_t>(r.ReadString().size());
      sum += static_cast<int64_t>(r.ReadFloat());
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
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
BENCHMARK(BM_FilerRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace tessera
