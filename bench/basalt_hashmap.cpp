// The id map of the object net: insert, look up and erase a million integer keys, in the
// integer-keyed map beside std::unordered_map, and in the boxed-key hash map for comparison.
#include <benchmark/benchmark.h>

#include <unordered_map>

#include "foundation/basalt/basaltboxed.h"
#include "foundation/basalt/basaltmaps.h"

namespace tessera {

namespace {

constexpr int Keys = 1'000'000;

// Ids as the object net hands them out: ascending, with gaps from deleted nodes.
int32_t idOf(int i) { return i * 3 + 1; }

void BM_StdUnorderedMap(benchmark::State& state) {
  int node = 0;
  for (auto _ : state) {
    std::unordered_map<int32_t, int*> map;
    map.max_load_factor(0.75f);
    for (int i = 0; i < Keys; ++i) map.try_emplace(idOf(i), &node);
    int64_t found = 0;
    for (int i = 0; i < Keys; ++i) {
      auto it = map.find(idOf(i));
      found += it != map.end() && it->second;
    }
    for (int i = 0; i < Keys; ++i) map.erase(idOf(i));
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_StdUnorderedMap)->Unit(benchmark::kMillisecond);

void BM_BasaltIntegerHashMap(benchmark::State& state) {
  int node = 0;
  for (auto _ : state) {
    TBasaltIntegerHashMap<int*> map;
    for (int i = 0; i < Keys; ++i) map.Put(idOf(i), &node);
    int64_t found = 0;
    for (int i = 0; i < Keys; ++i) found += map.Get(idOf(i)) != nullptr;
    for (int i = 0; i < Keys; ++i) map.Remove(idOf(i));
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_BasaltIntegerHashMap)->Unit(benchmark::kMillisecond);

void BM_BasaltHashMapBoxedKeys(benchmark::State& state) {
  TBasaltString node("n");
  for (auto _ : state) {
    TBasaltHashMap map;
    map.SetOwnsValues(false);
    for (int i = 0; i < Keys; ++i) map.PutInteger(idOf(i), &node);
    int64_t found = 0;
    for (int i = 0; i < Keys; ++i) found += map.GetByInteger(idOf(i)) != nullptr;
    for (int i = 0; i < Keys; ++i) {
      TBasaltLongInt key(idOf(i));
      map.Remove(&key, false);
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_BasaltHashMapBoxedKeys)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tessera
