// The substitution-creation window on the large sample (120 teachers, 10,000 change records):
// the ranked candidates of one lesson (direct with bring-forward, indirect) beside the plain
// availability look-up of every teacher at that slot; the missing lists up to the planning end
// beside those of one date; and covering a whole day of one teacher, then deleting the covers,
// beside the refreshes alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "coverplanner/vertretungserstellung.h"
#include "foundation/core/userservices.h"
#include "model/covermodel/verfuegbarkeit.h"
#include "model/fehlzeiten.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "samples/sampleplans.h"

namespace tessera {
namespace {

using coverdesk::TVertretungserstellung;

// The large plan with one more teacher absent on a Tuesday, and the window's model on him.
struct Morgen {
  std::unique_ptr<Plan> plan = samples::MakeLargePlan();
  TDateTime tag = zeitlib::EncodeDate(2026, 11, 10);
  TVertretungserstellung m{*plan};
  TLehrer* krank = nullptr;
  ScriptedUserServices services;
  UserServices* old = InstallUserServices(&services);

  Morgen() {
    zeitlib::SetUhr(tag + 0.3);
    m.Zustand.Datum = tag;
    m.Fragen.Verbuchen = [](TLehrer*, int) { return 1; };
    m.Fragen.Vorziehen = [](TLehrer*, TElement*, int32_t, TDateTime&) { return true; };
    for (TLehrer* t : plan->Lehrer()) {
      TFehlzeit* f = t->Fehlzeiten.Add();
      f->VonDatum = tag;
      f->BisDatum = tag;
      m.Aktualisieren();
      m.Zustand.Lehrer = t;
      m.AuswahlAktualisieren();
      if (m.TermineListe.size() >= 4) {
        krank = t;
        break;
      }
      t->Fehlzeiten.Remove(f);
    }
    m.TerminGewaehlt(0);
  }
  ~Morgen() {
    zeitlib::ResetUhr();
    InstallUserServices(old);
  }
};

Morgen& morgen() {
  static Morgen m;
  return m;
}

void BM_KandidatenDirekt(benchmark::State& state) {
  Morgen& w = morgen();
  w.m.Zustand.Direkt = true;
  for (auto _ : state) {
    w.m.CollectVertreter();
    benchmark::DoNotOptimize(w.m.VertreterListe.data());
  }
  state.counters["Zeilen"] = double(w.m.VertreterListe.size());
}
BENCHMARK(BM_KandidatenDirekt)->Unit(benchmark::kMillisecond);

void BM_KandidatenIndirekt(benchmark::State& state) {
  Morgen& w = morgen();
  w.m.Zustand.Direkt = false;
  for (auto _ : state) {
    w.m.CollectVertreter();
    benchmark::DoNotOptimize(w.m.VertreterListe.data());
  }
  state.counters["Zeilen"] = double(w.m.VertreterListe.size());
  w.m.Zustand.Direkt = true;
}
BENCHMARK(BM_KandidatenIndirekt)->Unit(benchmark::kMillisecond);

// Baseline: the availability check of every teacher at the lesson's slot, nothing more.
void BM_VerfuegbarkeitAllerLehrer(benchmark::State& state) {
  Morgen& w = morgen();
  const coverdesk::TXTermin& item = *w.m.GetTermin();
  const TEigenschaft& e = w.plan->Eigenschaft();
  std::vector<TTermin*> list;
  for (auto _ : state)
    for (TLehrer* t : w.plan->Lehrer()) {
      TVerfuegbarkeit out;
      benchmark::DoNotOptimize(GetVerfuegbarkeit(
          t, zeitlib::GetWochentagNr(item.Datum), zeitlib::GetPlanWocheVonDatum(e, item.Datum),
          item.Datum, zeitlib::GetMonat(item.Datum), item.Position, nullptr, false, list, out));
    }
}
BENCHMARK(BM_VerfuegbarkeitAllerLehrer)->Unit(benchmark::kMillisecond);

void fehlendeListen(benchmark::State& state, bool nurDatum) {
  Morgen& w = morgen();
  w.m.Zustand.NurDatum = nurDatum;
  for (auto _ : state) {
    w.m.FehlendeLehrer.clear();
    w.m.FehlendeRaeume.clear();
    for (TLehrer* t : w.plan->Lehrer())
      if (w.m.IsLehrerFehlend(t)) w.m.FehlendeLehrer.push_back(t);
    for (TRaum* r : w.plan->Raeume())
      if (w.m.IsRaumFehlend(r)) w.m.FehlendeRaeume.push_back(r);
  }
  state.counters["Lehrer"] = double(w.m.FehlendeLehrer.size());
  w.m.Zustand.NurDatum = true;
}
void BM_FehlendBisPlanungsende(benchmark::State& state) { fehlendeListen(state, false); }
void BM_FehlendAmDatum(benchmark::State& state) { fehlendeListen(state, true); }
BENCHMARK(BM_FehlendBisPlanungsende)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FehlendAmDatum)->Unit(benchmark::kMillisecond);

// Every lesson of the day covered by its top candidate, then every cover deleted again.
void BM_TagAbdeckenUndLoeschen(benchmark::State& state) {
  Morgen& w = morgen();
  int covered = 0;
  for (auto _ : state) {
    covered = 0;
    for (size_t i = 0; i < w.m.TermineListe.size(); ++i) {
      w.m.TerminGewaehlt(int(i));
      if (w.m.GetAenderung() || w.m.VertreterListe.empty()) continue;
      w.m.Zustand.Vertreter = 0;
      covered += w.m.Einsetzen();
    }
    for (size_t i = 0; i < w.m.TermineListe.size(); ++i) {
      w.m.TerminGewaehlt(int(i));
      if (w.m.GetAenderung() && w.m.UpdateAktionen().Loeschen) w.m.Loeschen();
    }
  }
  state.counters["Abgedeckt"] = covered;
}
BENCHMARK(BM_TagAbdeckenUndLoeschen)->Unit(benchmark::kMillisecond);

// Baseline: the refreshes the actions run, twice per lesson, without writing.
void BM_TagNurAktualisieren(benchmark::State& state) {
  Morgen& w = morgen();
  for (auto _ : state)
    for (size_t i = 0; i < 2 * w.m.TermineListe.size(); ++i) w.m.Aktualisieren();
}
BENCHMARK(BM_TagNurAktualisieren)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessera
