// A school of 2,000 students with 12 course choices each, 120 teachers and 60 rooms: cost of
// creating it, streaming its master data out and reading them back, per record, beside a
// plain copy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "foundation/io/filer.h"
#include "foundation/io/stream.h"
#include "model/plan.h"

namespace tessera {

namespace {

constexpr int Klassen = 80, SchuelerProKlasse = 25, Wahlen = 12, Lehrer = 120, Raeume = 60,
              Faecher = 24;
constexpr int Records = Klassen + Klassen * SchuelerProKlasse * (1 + Wahlen) + Lehrer + Raeume;

void buildSchool(Plan& plan) {
  plan.SchluesselVerzeichnisse().SetDefaults();
  CreateStandardLehrerSchluessel(plan.LehrerSchluessel());
  std::vector<TFach*> faecher;
  for (int f = 0; f < Faecher; ++f) {
    TFach* fach = plan.Faecher().AddNew();
    fach->Kuerzel = "F" + std::to_string(f);
    faecher.push_back(fach);
  }
  for (int r = 0; r < Raeume; ++r) plan.Raeume().AddNew()->Kuerzel = "R" + std::to_string(r);
  for (int l = 0; l < Lehrer; ++l) {
    TLehrer* t = plan.Lehrer().AddNew();
    t->Kuerzel = "L" + std::to_string(l);
    t->Nachname = "Lehrer";
    t->AddFach(faecher[l % Faecher]);
    t->SetRaum(plan.Raeume()[l % Raeume]);
  }
  for (int k = 0; k < Klassen; ++k) {
    TKlasse* klasse = plan.Klassen().AddNew();
    klasse->Kuerzel = "K" + std::to_string(k);
    klasse->SetLehrer1(plan.Lehrer()[k % Lehrer]);
    for (int s = 0; s < SchuelerProKlasse; ++s) {
      TSchueler* st = klasse->Schueler.AddNew();
      st->Nachname = "Schüler";
      st->Vorname = std::to_string(s);
      for (int w = 0; w < Wahlen; ++w) {
        TKurswahl* c = st->Kurswahlen.AddNew();
        c->SetFach(faecher[(s + w) % Faecher]);
        c->SetKursart(w < 2 ? 2 : 1);
        c->Kursnummer = 1;
      }
    }
  }
}

std::vector<uint8_t> writeSchool(Plan& plan) {
  TMemoryStream out;
  {
    TWriter w(out);
    plan.Raeume().SaveToWriter(w);
    plan.Lehrer().SaveToWriter(w);
    plan.Klassen().SaveToWriter(w);
  }
  return out.Bytes();
}

void readSchool(Plan& plan, const std::vector<uint8_t>& bytes) {
  TMemoryStream in(bytes);
  TReader r(in);
  plan.Raeume().LoadFromReader(r, PlanFileVersion);
  plan.Lehrer().LoadFromReader(r, PlanFileVersion);
  plan.Klassen().LoadFromReader(r, PlanFileVersion);
}

void perRecord(benchmark::State& state) {
  state.counters["records"] = Records;
  state.counters["per_record"] = benchmark::Counter(
      static_cast<double>(Records) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SchoolCreate(benchmark::State& state) {
  for (auto _ : state) {
    Plan plan;
    buildSchool(plan);
    benchmark::DoNotOptimize(plan.Klassen().Count());
  }
  perRecord(state);
}
BENCHMARK(BM_SchoolCreate)->Unit(benchmark::kMillisecond);

void BM_SchoolStreamOut(benchmark::State& state) {
  Plan plan;
  buildSchool(plan);
  size_t size = 0;
  for (auto _ : state) size = writeSchool(plan).size();
  state.counters["bytes"] = static_cast<double>(size);
  perRecord(state);
}
BENCHMARK(BM_SchoolStreamOut)->Unit(benchmark::kMillisecond);

void BM_SchoolStreamIn(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  {
    Plan plan;
    buildSchool(plan);
    bytes = writeSchool(plan);
  }
  for (auto _ : state) {
    Plan plan;
    plan.SchluesselVerzeichnisse().SetDefaults();
    readSchool(plan, bytes);
    benchmark::DoNotOptimize(plan.Klassen().Count());
  }
  perRecord(state);
}
BENCHMARK(BM_SchoolStreamIn)->Unit(benchmark::kMillisecond);

// Baseline: a plain copy of the same bytes.
void BM_SchoolPlainCopy(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  {
    Plan plan;
    buildSchool(plan);
    bytes = writeSchool(plan);
  }
  for (auto _ : state) {
    std::vector<uint8_t> copy(bytes.size());
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  perRecord(state);
}
BENCHMARK(BM_SchoolPlainCopy)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace tessera
