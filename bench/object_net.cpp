// Cost of deleting nodes one by one in a large net, and of clearing it in one mass free.
// The per-node delete cost must not grow with the number of nodes and links in the plan: the
// larger nets print their cost as a multiple of the smallest one, measured in the same run.
// Building and tearing down the net stay out of the timing.
#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "model/objectnet.h"

namespace tessera {

namespace {

// The thread's processor time: on a shared machine the waits for a processor stay out.
struct Clock {
  using time_point = double;
  static double now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
};

double secondsSince(Clock::time_point t0) { return Clock::now() - t0; }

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

// As a plan frees itself: the whole net at once.
void massFree(ObjectNet& net, std::vector<std::unique_ptr<Item>>& items) {
  {
    TeardownScope teardown(net);
    items.clear();
  }
  net.Clear();
}

// Nanoseconds per deleted node, by net size, for the multiple printed beside the larger nets.
std::map<int, double>& perNodeBySize() {
  static std::map<int, double> costs;
  return costs;
}

void BM_DeleteTenPercent(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  int64_t deleted = 0;
  double seconds = 0;
  for (auto _ : state) {
    ObjectNet net;
    auto items = build(net, n);
    auto t0 = Clock::now();
    for (int i = 0; i < n; i += 10) {
      items[i].reset();
      ++deleted;
    }
    double s = secondsSince(t0);
    seconds += s;
    state.SetIterationTime(s);
    massFree(net, items);
  }
  const double ns = seconds * 1e9 / static_cast<double>(deleted);
  state.counters["ns_per_node"] = ns;
  auto& costs = perNodeBySize();
  if (costs.empty() || costs.begin()->first >= n) costs[n] = ns;
  state.counters["x_smallest"] = ns / costs.begin()->second;
}

// One node with 10,000 incoming links, held in three ways: stand-alone, all in one set, and
// each in a set of its own. Deleting the node clears them all; the cost per link is printed.
enum class Holding { StandAlone, OneSet, OwnSets };

void BM_DeleteNodeWithManyLinks(benchmark::State& state) {
  constexpr int kLinks = 10'000;
  const auto holding = static_cast<Holding>(state.range(0));
  double seconds = 0;
  for (auto _ : state) {
    ObjectNet net;
    auto target = std::make_unique<Item>(net);
    std::vector<std::unique_ptr<Item>> holders;
    const int holderCount = holding == Holding::OneSet ? 1 : kLinks;
    for (int i = 0; i < holderCount; ++i) holders.push_back(std::make_unique<Item>(net));
    for (int i = 0; i < kLinks; ++i) {
      if (holding == Holding::StandAlone)
        holders[i]->link.SetNode(target.get());
      else
        holders[holding == Holding::OneSet ? 0 : i]->set.Add(target.get());
    }
    auto t0 = Clock::now();
    target.reset();
    double s = secondsSince(t0);
    seconds += s;
    state.SetIterationTime(s);
    massFree(net, holders);
  }
  state.counters["ns_per_link"] = seconds * 1e9 / (double(kLinks) * double(state.iterations()));
}

void BM_ClearPlan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double clear = 0, building = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ObjectNet net;
    auto items = build(net, n);
    building += secondsSince(t0);
    t0 = Clock::now();
    massFree(net, items);
    double s = secondsSince(t0);
    clear += s;
    state.SetIterationTime(s);
  }
  // Building stands in for loading: a mass free should cost a small part of it.
  state.counters["build_ms"] = building * 1e3 / double(state.iterations());
  state.counters["x_build"] = clear / building;
}

}  // namespace

BENCHMARK(BM_DeleteTenPercent)->Arg(20000)->Arg(200000)->Arg(2000000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();
BENCHMARK(BM_DeleteNodeWithManyLinks)->ArgName("holding")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_ClearPlan)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace tessera
