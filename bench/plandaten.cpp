// Plan elements: making 5,000 lessons with three appointments each, writing and reading them,
// and deleting a teacher who teaches 300 of them. Beside each, the object net's own cost of
// the same number of bare nodes and links, measured in the same run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "foundation/io/rawio.h"
#include "foundation/io/stream.h"
#include "model/plan.h"
#include "model/planversion.h"

namespace tessera {

namespace {

constexpr int Elements = 5000;
constexpr int TermineJe = 3;
constexpr int Teachers = 50;
constexpr int Lessons = 300;  // of the first teacher

void masterData(Plan& plan) {
  plan.Eigenschaft().StdProTag = 8;
  plan.SchluesselVerzeichnisse().SetDefaults();
  for (int i = 0; i < 40; ++i) plan.Klassen().AddNew()->Kuerzel = "K" + std::to_string(i);
  for (int i = 0; i < Teachers; ++i) plan.Lehrer().AddNew()->Kuerzel = "L" + std::to_string(i);
  for (int i = 0; i < 60; ++i) plan.Raeume().AddNew()->Kuerzel = "R" + std::to_string(i);
  for (int i = 0; i < 20; ++i) plan.Faecher().AddNew()->Kuerzel = "F" + std::to_string(i);
}

// Lesson i: a class, a subject, a teacher (the first teacher has the first 300), a room, and
// three appointments of which two are placed.
void lessons(Plan& plan) {
  for (int i = 0; i < Elements; ++i) {
    TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
    v->AddKlasse(plan.Klassen()[i % 40]);
    v->SetFach(plan.Faecher()[i % 20]);
    v->SetLehrer(plan.Lehrer()[i < Lessons ? 0 : 1 + i % (Teachers - 1)]);
    v->SetRaum(plan.Raeume()[i % 60]);
    for (int k = 0; k < TermineJe; ++k) {
      TTermin* t = v->AddTermin(TDauer{1, 0});
      if (k < 2) t->SetTagPosition(TTagPosition{uint8_t(1 + k), 1 + i % 8, 0});
    }
  }
}

// Links an element holds: class, subject, teacher, room, and per appointment its owner,
// teacher and room; and the entries in the four records' element sets.
constexpr int LinksPerElement = 4 + 4 + TermineJe * 3;

std::vector<uint8_t> saved(Plan& plan) {
  TMemoryStream out;
  {
    TWriter w(out);
    plan.Elementliste().SaveToWriter(w);
  }
  return out.Bytes();
}

void perItem(benchmark::State& state, const char* name, int64_t items) {
  state.counters[name] = benchmark::Counter(double(items), benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

void BM_CreateElements(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto plan = std::make_unique<Plan>();
    masterData(*plan);
    state.ResumeTiming();
    lessons(*plan);
    state.PauseTiming();
    plan.reset();
    state.ResumeTiming();
  }
  perItem(state, "per_element", Elements);
  perItem(state, "per_link", int64_t{Elements} * LinksPerElement);
}

void BM_SaveElements(benchmark::State& state) {
  Plan plan;
  masterData(plan);
  lessons(plan);
  // One stream for every round, so that growing its memory is not measured.
  TMemoryStream out;
  int64_t bytes = 0;
  for (auto _ : state) {
    out.Seek(0, SeekOrigin::Begin);
    {
      TWriter w(out);
      plan.Elementliste().SaveToWriter(w);
    }
    bytes = out.Seek(0, SeekOrigin::Current);
  }
  perItem(state, "per_element", Elements);
  state.counters["bytes"] = double(bytes);
}

void BM_LoadElements(benchmark::State& state) {
  std::vector<uint8_t> file;
  {
    Plan plan;
    masterData(plan);
    lessons(plan);
    file = saved(plan);
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto plan = std::make_unique<Plan>();
    masterData(*plan);
    TMemoryStream in(file);
    state.ResumeTiming();
    {
      TReader reader(in);
      plan->Elementliste().LoadFromReader(reader, PlanFileVersion);
    }
    state.PauseTiming();
    plan.reset();
    state.ResumeTiming();
  }
  perItem(state, "per_element", Elements);
}

// The teacher is linked by 300 elements, their 900 appointments and its own element set.
void BM_DeleteTeacherOf300Lessons(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto plan = std::make_unique<Plan>();
    masterData(*plan);
    lessons(*plan);
    state.ResumeTiming();
    plan->Lehrer().DeleteStammdatum(plan->Lehrer()[0]);
    state.PauseTiming();
    plan.reset();
    state.ResumeTiming();
  }
  perItem(state, "per_link", Lessons * (1 + TermineJe));
}

// Whether an element is in a record's set, asked as an element setter asks it: for each of
// the 300 lessons of the first teacher against his set. The scan of the set is the baseline.
template <bool chain>
void membership(benchmark::State& state) {
  Plan plan;
  masterData(plan);
  lessons(plan);
  TLehrer* teacher = plan.Lehrer()[0];
  std::vector<TNode*> asked;
  for (int i = 0; i < Lessons; ++i) asked.push_back(plan.Elementliste()[i]);
  int64_t found = 0;
  for (auto _ : state)
    for (TNode* e : asked)
      found += chain ? teacher->Elemente.Contains(e) : teacher->Elemente.IndexOf(e) >= 0;
  benchmark::DoNotOptimize(found);
  perItem(state, "per_query", Lessons);
}
void BM_MembershipByScan(benchmark::State& state) { membership<false>(state); }
void BM_MembershipByIdChain(benchmark::State& state) { membership<true>(state); }

// ---- the object net alone ----

class Bare : public TNode {
 public:
  explicit Bare(ObjectNet& net) : TNode(net), link(net), set(net) {}
  TNodeLink link;
  TNodeLinkSet set;
};

// As many nodes as the lessons and appointments, each with one stand-alone link, and as
// many set entries as the lessons' back-references.
void BM_NetCreateNodesAndLinks(benchmark::State& state) {
  const int nodes = Elements * (1 + TermineJe);
  for (auto _ : state) {
    ObjectNet net;
    std::vector<std::unique_ptr<Bare>> items;
    items.reserve(nodes);
    for (int i = 0; i < 200; ++i) items.push_back(std::make_unique<Bare>(net));
    for (int i = 200; i < nodes; ++i) {
      items.push_back(std::make_unique<Bare>(net));
      items.back()->link.SetNode(items[i % 200].get());
    }
    for (int i = 0; i < Elements * 4; ++i) items[i % 200]->set.Add(items[200 + i % (nodes - 200)].get());
    state.PauseTiming();
    {
      BulkFreeScope bulk(net);
      items.clear();
    }
    state.ResumeTiming();
  }
  perItem(state, "per_element", Elements);
  perItem(state, "per_link", int64_t{nodes - 200} + Elements * 4);
}

// One target with as many links to it as the teacher has, in a net of the same size.
void BM_NetDeleteNodeWith1200Links(benchmark::State& state) {
  const int nodes = Elements * (1 + TermineJe);
  for (auto _ : state) {
    state.PauseTiming();
    ObjectNet net;
    auto target = std::make_unique<Bare>(net);
    std::vector<std::unique_ptr<Bare>> items;
    items.reserve(nodes);
    for (int i = 0; i < nodes; ++i) {
      items.push_back(std::make_unique<Bare>(net));
      if (i < Lessons * (1 + TermineJe)) items.back()->link.SetNode(target.get());
      else items.back()->link.SetNode(items[i % 100].get());
    }
    state.ResumeTiming();
    target.reset();
    state.PauseTiming();
    {
      BulkFreeScope bulk(net);
      items.clear();
    }
    state.ResumeTiming();
  }
  perItem(state, "per_link", Lessons * (1 + TermineJe));
}

// The filer alone: the same number of bytes as the saved lessons, as raw 4-byte values.
constexpr int64_t SavedBytes = 1458000;

void BM_FilerWriteSameBytes(benchmark::State& state) {
  TMemoryStream out;
  for (auto _ : state) {
    out.Seek(0, SeekOrigin::Begin);
    {
      TWriter w(out);
      for (int64_t i = 0; i < SavedBytes / 4; ++i) rawio::WriteInt32(w, int32_t(i));
    }
    benchmark::DoNotOptimize(out.Bytes().data());
  }
  perItem(state, "per_element", Elements);
}

void BM_FilerReadSameBytes(benchmark::State& state) {
  std::vector<uint8_t> bytes(SavedBytes, 1);
  for (auto _ : state) {
    TMemoryStream in(bytes);
    TReader r(in);
    int64_t sum = 0;
    for (int64_t i = 0; i < SavedBytes / 4; ++i) sum += rawio::ReadInt32(r);
    benchmark::DoNotOptimize(sum);
  }
  perItem(state, "per_element", Elements);
}

}  // namespace

BENCHMARK(BM_CreateElements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NetCreateNodesAndLinks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveElements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilerWriteSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadElements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilerReadSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MembershipByScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MembershipByIdChain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteTeacherOf300Lessons)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NetDeleteNodeWith1200Links)->Unit(benchmark::kMicrosecond);

}  // namespace tessera
