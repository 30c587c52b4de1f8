// Cost of deleting nodes one by one in a large net, and of clearing it in one mass free.
// The per-node delete cost must not grow with the number of links in the plan.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "model/objectnet.h"

namespace tessera {

namespace {

class Item : public TNode {
 public:
  explicit Item(ObjectNet& net) : TNode(net), link(net), set(net) {}
  TNodeLink link;
  TNodeLinkSet set;
};

// n nodes and 2.5 n links: one stand-alone link per node, 1.5 set links per node on average.
std::vector<std::unique_ptr<Item>> build(ObjectNet& net, int n) {
  std::vector<std::unique_ptr<Item>> items;
  items.reserve(n);
  for (int i = 0; i < n; ++i) items.push_back(std::make_unique<Item>(net));
  std::mt19937 rng(42);
  std::uniform_int_distribution<int> pick(0, n - 1);
  for (auto& item : items) item->link.SetNode(items[pick(rng)].get());
  for (int i = 0; i < n * 3 / 2; ++i) items[pick(rng)]->set.Add(items[pick(rng)].get());
  return items;
}

void BM_DeleteTenPercent(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  int64_t deleted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ObjectNet net;
    auto items = build(net, n);
    state.ResumeTiming();
    for (int i = 0; i < n; i += 10) {
      items[i].reset();
      ++deleted;
    }
    state.PauseTiming();
    {
      BulkFreeScope bulk(net);
      items.clear();
    }
    net.Clear();
    state.ResumeTiming();
  }
  state.counters["per_node"] =
      benchmark::Counter(double(deleted), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ClearPlan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    ObjectNet net;
    auto items = build(net, n);
    state.ResumeTiming();
    {
      BulkFreeScope bulk(net);
      items.clear();
    }
    net.Clear();
  }
}

}  // namespace

BENCHMARK(BM_DeleteTenPercent)->Arg(20000)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClearPlan)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace tessera
