// Throughput of the plan-file stream in the filer's 1024-byte calls, plain and enciphered,
// beside a plain copy of a file of the same size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "foundation/io/securefilestream.h"

namespace tessera {

namespace fs = std::filesystem;

namespace {

constexpr size_t kFileSize = 4 << 20;
constexpr size_t kCall = 1024;

std::string benchPath(const char* name) {
  return (fs::temp_directory_path() / (std::string(name) + std::to_string(::getpid()))).string();
}

void writeFile(const std::string& path, const std::string& password) {
  std::vector<uint8_t> buffer(kCall);
  for (size_t i = 0; i < kCall; ++i) buffer[i] = static_cast<uint8_t>(i * 31);
  TSecureFileStream s(path, FileMode::fmCreate);
  s.SetKennwort(password);
  for (size_t done = 0; done < kFileSize; done += kCall) s.WriteBuffer(buffer.data(), kCall);
}

void BM_Write(benchmark::State& state, const std::string& password) {
  std::string path = benchPath("bench-write-");
  for (auto _ : state) writeFile(path, password);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
  fs::remove(path);
}

void BM_Read(benchmark::State& state, const std::string& password) {
  std::string path = benchPath("bench-read-");
  writeFile(path, password);
  std::vector<uint8_t> buffer(kCall);
  for (auto _ : state) {
    TSecureFileStream s(path, FileMode::fmOpenRead | FileMode::fmShareDenyNone);
    s.SetKennwort(password);
    while (s.Read(buffer.data(), kCall) == kCall) {
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
  fs::remove(path);
}

void BM_PlainFileCopy(benchmark::State& state) {
  std::string from = benchPath("bench-copy-from-"), to = benchPath("bench-copy-to-");
  writeFile(from, "");
  for (auto _ : state) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
  fs::remove(from);
  fs::remove(to);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Write, plain, std::string());
BENCHMARK_CAPTURE(BM_Write, password, std::string("Stundenplan"));
BENCHMARK_CAPTURE(BM_Read, plain, std::string());
BENCHMARK_CAPTURE(BM_Read, password, std::string("Stundenplan"));
BENCHMARK(BM_PlainFileCopy);

}  // namespace tessera
