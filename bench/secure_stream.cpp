// Throughput of the plan-file stream in the filer's 1024-byte calls, plain and enciphered,
// beside a plain copy of a file of the same size. The enciphered rows print their time as a
// multiple of the plain row of the same run, which runs first.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <vector>

#include "foundation/io/securefilestream.h"

namespace tessera {

namespace fs = std::filesystem;

namespace {

// 4 << 20 is 4,194,304 bytes, exactly 4,096 calls of 1,024. The write loop relies on kFileSize
// being a multiple of kCall; otherwise it would write past that size.
constexpr size_t kFileSize = 4 << 20;
constexpr size_t kCall = 1024;

// The process id keeps simultaneous runs from sharing a file.
std::string benchPath(const char* name) {
  return (fs::temp_directory_path() / (std::string(name) + std::to_string(::getpid()))).string();
}

void writeFile(const std::string& path, const std::string& password) {
  std::vector<uint8_t> buffer(kCall);
  // The cast keeps the low byte: i = 9 gives 279, stored as 23.
  for (size_t i = 0; i < kCall; ++i) buffer[i] = static_cast<uint8_t>(i * 31);
  TSecureFileStream s(path, FileMode::fmCreate);
  // Set before the first write, so that it applies to the whole content; an empty password makes
  // the plain row.
  s.SetKennwort(password);
  for (size_t done = 0; done < kFileSize; done += kCall) s.WriteBuffer(buffer.data(), kCall);
}

using Clock = std::chrono::steady_clock;

// Seconds per file of the plain rows, by direction.
void reportBesidePlain(benchmark::State& state, const char* direction, bool plain,
                       double seconds) {
  // Static, because the plain and enciphered rows are separate calls. A repeated plain run
  // overwrites its value, and without a plain run the x_plain counter is left out.
  static std::map<std::string, double> plainSeconds;
  const double each = seconds / static_cast<double>(state.iterations());
  if (plain) plainSeconds[direction] = each;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
  state.counters["ms"] = each * 1e3;
  if (!plain && plainSeconds.count(direction))
    state.counters["x_plain"] = each / plainSeconds[direction];
}

void BM_Write(benchmark::State& state, const std::string& password) {
  std::string path = benchPath("bench-write-");
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    // The stream is closed when writeFile returns, so closing counts towards the write time.
    writeFile(path, password);
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  reportBesidePlain(state, "write", password.empty(), seconds);
  fs::remove(path);
}

void BM_Read(benchmark::State& state, const std::string& password) {
  std::string path = benchPath("bench-read-");
  writeFile(path, password);
  std::vector<uint8_t> buffer(kCall);
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    TSecureFileStream s(path, FileMode::fmOpenRead | FileMode::fmShareDenyNone);
    s.SetKennwort(password);
    // Stops at the first short read, which comes after the 4,096 full ones.
    while (s.Read(buffer.data(), kCall) == kCall) {
    }
    benchmark::DoNotOptimize(buffer.data());
    // Taken while the stream is still open, so closing is not in this figure.
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  reportBesidePlain(state, "read", password.empty(), seconds);
  fs::remove(path);
}

void BM_PlainFileCopy(benchmark::State& state) {
  std::string from = benchPath("bench-copy-from-"), to = benchPath("bench-copy-to-");
  writeFile(from, "");
  // From the second pass on the target exists, and without overwrite_existing the copy would fail.
  for (auto _ : state) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
  fs::remove(from);
  fs::remove(to);
}

}  // namespace

// Registration order is run order: plain has to precede password in both directions to supply the
// divisor.
BENCHMARK_CAPTURE(BM_Write, plain, std::string());
BENCHMARK_CAPTURE(BM_Write, password, std::string("Stundenplan"));
BENCHMARK_CAPTURE(BM_Read, plain, std::string());
BENCHMARK_CAPTURE(BM_Read, password, std::string("Stundenplan"));
BENCHMARK(BM_PlainFileCopy);

}  // namespace tessera
