// Run control and the blocking passes of the automatic.
#include "courseplanning/automatik.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <fmt/printf.h>
#include <sched.h>

#include "courseplanning/arbeiterpool.h"
#include "courseplanning/jahrgangsbild.h"
#include "courseplanning/kursanalyse.h"
#include "foundation/core/errors.h"
#include "foundation/core/userservices.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

namespace {

const char* const InfoBlocken = "%s in Jahrgang \"%s\"";

const char* kursartName(int kind) {
  return kind == 1 ? "Grundkurse" : kind == 2 ? "Leistungskurse" : "Kurse";
}

int countKurse(TBlock& b) {
  int n = 0;
  for (int32_t i = 0; i < b.VeranstaltungCount(); ++i)
    if (b.GetVeranstaltung(i)) ++n;
  return n;
}

// A course put into a block only to test it leaves again, whatever happens meanwhile.
class ProbeScope {
 public:
  ProbeScope(TBlock& b, TVeranstaltung& k) : b_(b), k_(k) { b_.AddVeranstaltung(&k_); }
  ~ProbeScope() { b_.RemoveVeranstaltung(&k_); }
  ProbeScope(const ProbeScope&) = delete;
  ProbeScope& operator=(const ProbeScope&) = delete;

 private:
  TBlock& b_;
  TVeranstaltung& k_;
};

// The elements of a course over several blocks are taught at their blocks' times: two of them
// in one block would lose the other block's lessons.
bool haeltTeilDesKurses(TBlock& b, TVeranstaltung& kurs) {
  for (int32_t i = 0; i < b.VeranstaltungCount(); ++i)
    if (TVeranstaltung* e = b.GetVeranstaltung(i);
        e && e != &kurs && e->GetFach() == kurs.GetFach() &&
        e->GetUnterrichtsartCode() == kurs.GetUnterrichtsartCode() && e->Kursnummer == kurs.Kursnummer)
      return true;
  return false;
}

// Ends a further thread's share of the trials once the caller has stopped.
struct Angehalten {};

// Trials between two checks: a trial takes microseconds, and checking before each one cost more
// than the trials themselves; a trial that searches long checks within itself.
constexpr int ProbenJePumpe = 16;

// The window's events go through at most this often; the abort flag is read at every check.
// Checks follow each other within microseconds, and handling the events at each of them took a
// few hundredths of the run.
constexpr auto PumpAbstand = std::chrono::milliseconds(5);

// The strict pass's planned work takes this share of its part of the bar: going back may take
// it past the plan, and the bar then still moves, ever slower, through the rest.
constexpr double StrengLinear = 0.85;

}  // namespace

TAutomatik::TAutomatik(Plan& plan) : plan_(&plan) {}
TAutomatik::~TAutomatik() = default;

unsigned TAutomatik::ErlaubteKerne() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<unsigned>(n);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

bool TAutomatik::pumpFaellig() {
  const auto jetzt = std::chrono::steady_clock::now();
  if (jetzt - letztePumpe_ < PumpAbstand) return false;
  letztePumpe_ = jetzt;
  return true;
}

void TAutomatik::pumpAndCheck() {
  if (pumpFaellig()) Services().Pump();
  if (abbruch_ || (job_ && job_->Aborted())) {
    abbruch_ = true;
    throw EAbort();
  }
}

void TAutomatik::Run(ProgressJob& job) {
  job_ = &job;
  abbruch_ = false;
  letztePumpe_ = {};
  VerbesserungVerworfen = false;
  stat_ = {};
  struct Detach {
    TAutomatik& a;
    ~Detach() { a.job_ = nullptr; }
  } detach{*this};
  RunJahrgaenge();
}

void TAutomatik::RunJahrgaenge() {
  if (plan_->Klassen().Count() == 0) return;
  gewaehlteKursart_ = Kursart;
  if (job_) job_->SetMax(1);
  TKlasse* gewaehlt = Jahrgang;
  // The flags say what any year group of the run had, also after an abort.
  struct Combine {
    TAutomatik& a;
    bool schueler = false, wahlen = false, bloecke = false, kurse = false;
    void take() {
      schueler |= a.SchuelerGefunden;
      wahlen |= a.WahlenGefunden;
      bloecke |= a.BloeckeGefunden;
      kurse |= a.KurseGefunden;
    }
    ~Combine() {
      take();
      a.SchuelerGefunden = schueler;
      a.WahlenGefunden = wahlen;
      a.BloeckeGefunden = bloecke;
      a.KurseGefunden = kurse;
    }
  } combine{*this};
  struct RestoreChoice {
    TAutomatik& a;
    TKlasse* jahrgang;
    int kursart;
    ~RestoreChoice() {
      a.Jahrgang = jahrgang;
      a.Kursart = static_cast<uint8_t>(kursart);
    }
  } restoreChoice{*this, gewaehlt, gewaehlteKursart_};
  if (gewaehlt) {
    RunJahrgang(*gewaehlt);
    return;
  }
  std::vector<TKlasse*> klassen;
  for (TKlasse* k : plan_->Klassen()) klassen.push_back(k);
  for (size_t i = 0; i < klassen.size(); ++i) {
    if (i > 0) combine.take();
    RunJahrgang(*klassen[i]);
  }
}

std::vector<int> TAutomatik::GetKursartBereich(const TKlasse& jahrgang) const {
  if (gewaehlteKursart_ == 0 && jahrgang.Kursmodus == 2) return {2, 1};
  if (jahrgang.Kursmodus == 1) return {0};
  return {gewaehlteKursart_};
}

int TAutomatik::GetKursart() const {
  return Jahrgang && Jahrgang->GetBlockmodus() == 2 ? Kursart : 0;
}

const std::vector<TBlock*>& TAutomatik::workingSet() const {
  workingSet_.clear();
  if (!Jahrgang) return workingSet_;
  const TLinkSetOf<TBlock>& set = Jahrgang->GetBloecke(GetKursart());
  for (int32_t i = 0; i < set.Count(); ++i)
    if (TBlock* b = set.Get(i)) workingSet_.push_back(b);
  return workingSet_;
}

void TAutomatik::RunJahrgang(TKlasse& jahrgang) {
  SchuelerGefunden = WahlenGefunden = BloeckeGefunden = KurseGefunden = false;
  Jahrgang = &jahrgang;
  for (int kind : GetKursartBereich(jahrgang)) {
    Kursart = static_cast<uint8_t>(kind);
    pumpAndCheck();
    geplant_ = false;
    balken_ = 0;
    if (job_) {
      job_->SetMax(Skala);
      job_->SetPosition(0);
    }
    Reset();
    struct Release {
      TAutomatik& a;
      ~Release() {
        a.FachInfos.clear();
        a.WahlInfos.clear();
        a.Kursliste.clear();
        a.SchuelerInfos.clear();
        a.BlockKollisionen.clear();
        a.offeneWahlen_.clear();
        a.kollisionen_.clear();
        a.fachIndex_.clear();
        a.kursAnzahl_.clear();
        a.dropJahrgangsbild();
      }
    } release{*this};
    MerkeOffeneWahlen();
    if (Blocken) DoBlocken();
    if (Verteilen) DoVerteilen();
    if (Blocken && Verteilen) Verbessere();
    setzeBalken(Skala);
  }
}

void TAutomatik::Reset() {
  for (TBlock* b : workingSet())
    if (countKurse(*b) == 0) b->MaxDauer = 0;
}

void TAutomatik::DoBlocken() {
  if (job_)
    job_->SetStatusText1(fmt::sprintf(InfoBlocken, kursartName(Kursart), Jahrgang->Kuerzel));
  BuildKollisionsMatrix();
  if (Jahrgang->BlockCount() > 0) {
    BuildKursliste();
    BuildJahrgangsbild();
    BlockungsDurchlauf();
  }
  kollisionen_.clear();
  fachIndex_.clear();
  kursAnzahl_.clear();
  dropJahrgangsbild();
}

void TAutomatik::BuildJahrgangsbild() {
  dropJahrgangsbild();
  bild_ = std::make_unique<Jahrgangsbild>(*Jahrgang, MaxVerteilKnoten, [this] { pumpAndCheck(); });
  unsigned n = Threads > 0 ? Threads : ErlaubteKerne();
  // A call tries at most every block of the set, and few students gain nothing from threads.
  n = std::min(n, static_cast<unsigned>(workingSet().size()));
  if (n < 2 || bild_->SchuelerCount() < 2) return;
  for (unsigned i = 1; i < n; ++i) {
    pumpAndCheck();
    kopien_.push_back(std::make_unique<Jahrgangsbild>(*bild_));
    kopien_.back()->SetPruefung([this] {
      if (anhalten_) throw Angehalten();
    });
  }
  pool_ = std::make_unique<Arbeiterpool>(kopien_.size());
}

void TAutomatik::dropJahrgangsbild() {
  pool_.reset();
  kopien_.clear();
  bild_.reset();
}

void TAutomatik::setBlock(TVeranstaltung& kurs, TBlock* block) {
  if (block)
    block->AddVeranstaltung(&kurs);
  else if (TBlock* alt = kurs.GetBlock())
    alt->RemoveVeranstaltung(&kurs);
  if (bild_ && bild_->Kennt(kurs)) {
    bild_->SetBlock(kurs, block);
    for (auto& k : kopien_) k->SetBlock(kurs, block);
  }
}

bool TAutomatik::isZulaessigStreng(TVeranstaltung& kurs, TBlock& block) {
  if (!bild_ || !bild_->NurJahrgang(kurs)) return IsKursBlockZulaessig(&kurs, &block, true);
  return !HasLehrerBlockKonflikt(kurs.GetLehrer(), kurs, &block) &&
         !bild_->HasBlockSchuelerKonfliktStreng(kurs, block);
}

// ---- collision measure ----

void TAutomatik::BuildKollisionsMatrix() {
  fachIndex_.clear();
  kursAnzahl_.clear();
  kollisionen_.clear();
  schuelerzahl_ = Jahrgang->Schueler.Count();
  // Only the subjects chosen with the kind get cells, in the order of the subject list.
  std::unordered_map<const TFach*, bool> gewaehlt;
  for (TSchueler* s : Jahrgang->Schueler)
    for (TKurswahl* w : s->Kurswahlen)
      if (w->GetFach() && w->GetKursart() == Kursart) gewaehlt[w->GetFach()] = true;
  for (TFach* f : plan_->Faecher())
    if (gewaehlt.count(f)) fachIndex_.emplace(f, static_cast<int>(fachIndex_.size()));
  const size_t n = fachIndex_.size();
  kollisionen_.assign(n * n / 2 + 1, 0);
  std::vector<int> chosen;
  for (TSchueler* s : Jahrgang->Schueler) {
    chosen.clear();
    for (TKurswahl* w : s->Kurswahlen) {
      if (w->GetKursart() != Kursart) continue;
      auto it = fachIndex_.find(w->GetFach());
      if (it != fachIndex_.end() && std::find(chosen.begin(), chosen.end(), it->second) == chosen.end())
        chosen.push_back(it->second);
    }
    std::sort(chosen.begin(), chosen.end());
    for (size_t a = 0; a < chosen.size(); ++a)
      for (size_t b = a + 1; b < chosen.size(); ++b) {
        const size_t i = static_cast<size_t>(chosen[a]), j = static_cast<size_t>(chosen[b]);
        ++kollisionen_[i * (2 * n - i - 1) / 2 + (j - i - 1)];
      }
  }
}

int32_t TAutomatik::CountGemeinsameWahlen(TFach* f, TFach* g) const {
  if (!Jahrgang || Jahrgang->Schueler.Count() == 0 || f == g) return 0;
  int32_t n = 0;
  for (TSchueler* s : Jahrgang->Schueler)
    if (HatSchuelerKurs(s, f, Kursart, BeliebigeKursnummer) &&
        HatSchuelerKurs(s, g, Kursart, BeliebigeKursnummer))
      ++n;
  return n;
}

int32_t TAutomatik::GetKollisionen(TFach* f, TFach* g) const {
  if (f == g) return schuelerzahl_;
  auto a = fachIndex_.find(f), b = fachIndex_.find(g);
  if (a == fachIndex_.end() || b == fachIndex_.end()) return 0;
  const size_t n = fachIndex_.size();
  const size_t i = static_cast<size_t>(std::min(a->second, b->second));
  const size_t j = static_cast<size_t>(std::max(a->second, b->second));
  return kollisionen_[i * (2 * n - i - 1) / 2 + (j - i - 1)];
}

int64_t TAutomatik::SumKollisionen(TFach* f) const {
  int64_t sum = schuelerzahl_;
  for (const auto& [g, index] : fachIndex_)
    if (g != f) sum += GetKollisionen(f, const_cast<TFach*>(g));
  return sum;
}

int64_t TAutomatik::CalcKursBlockKollisionen(TBlock& block, TVeranstaltung& kurs) const {
  TFach* f = kurs.GetFach();
  int64_t w = 0;
  int members = 0;
  for (int32_t i = 0; i < block.VeranstaltungCount(); ++i)
    if (TVeranstaltung* e = block.GetVeranstaltung(i)) {
      w += GetKollisionen(f, e->GetFach());
      ++members;
    }
  if (members == 0) w = GetKollisionen(f, f);
  return w * 10 / (kursAnzahl(f) + 1);
}

int64_t TAutomatik::kursAnzahl(TFach* f) const {
  if (!f) return 0;
  if (!bild_) return f->CountKurse(Jahrgang, Kursart);
  auto [it, neu] = kursAnzahl_.emplace(f, 0);
  if (neu) it->second = f->CountKurse(Jahrgang, Kursart);
  return it->second;
}

int64_t TAutomatik::GetBlockKollisionen(TBlock& block) const {
  int64_t sum = 0;
  for (int32_t i = 0; i < block.VeranstaltungCount(); ++i)
    if (TVeranstaltung* e = block.GetVeranstaltung(i)) sum += CalcKursBlockKollisionen(block, *e);
  return sum;
}

// ---- course list ----

TVeranstaltung* TAutomatik::FindUngeblocktenKurs(TFach& fach) const {
  const int32_t n = fach.VeranstaltungCount();
  for (int32_t i = 0; i < n; ++i) {
    auto* v = dynamic_cast<TVeranstaltung*>(fach.Elemente.GetNode(i));
    if (v && UmfasstKlasse(*v, Jahrgang) && v->GetUnterrichtsartCode() == Kursart &&
        !v->IsGesperrt() && !v->HasBlock())
      return v;
  }
  return nullptr;
}

void TAutomatik::BuildFachPrioritaet() {
  FachInfos.clear();
  for (TFach* f : plan_->Faecher()) {
    if (!FindUngeblocktenKurs(*f)) continue;
    const int64_t kurse = std::max(1, f->CountKurse(Jahrgang, Kursart));
    const int64_t sum = SumKollisionen(f) * 100;
    auto info = std::make_unique<TFachInfo>();
    info->Fach = f;
    info->Prioritaet = Kursart == 2 ? sum / kurse
                                    : int64_t{f->CountKurswahlen(Jahrgang, Kursart)} * sum / kurse;
    FachInfos.push_back(std::move(info));
    KurseGefunden = true;
  }
  // Stable: equal priorities keep the order of the subject list, so runs repeat.
  std::stable_sort(FachInfos.begin(), FachInfos.end(), [&](const auto& a, const auto& b) {
    return Kursart == 1 ? a->Prioritaet < b->Prioritaet : a->Prioritaet > b->Prioritaet;
  });
}

void TAutomatik::BuildKursliste() {
  BloeckeGefunden = true;
  BuildFachPrioritaet();
  Kursliste.clear();
  for (const auto& info : FachInfos) {
    pumpAndCheck();
    if (job_) {
      job_->StepIt();
      ++balken_;
    }
    TFach& f = *info->Fach;
    const int32_t n = f.VeranstaltungCount();
    for (int32_t i = 0; i < n; ++i) {
      auto* v = dynamic_cast<TVeranstaltung*>(f.Elemente.GetNode(i));
      if (v && UmfasstKlasse(*v, Jahrgang) && !v->IsGesperrt() &&
          v->GetUnterrichtsartCode() == Kursart && !v->HasBlock())
        Kursliste.push_back(v);
    }
  }
}

// ---- blocking passes ----

int TAutomatik::CountUnplatzierbareSchueler(TBlock& block, TVeranstaltung& kurs, int bis) {
  if (bild_ && bild_->Kennt(kurs)) {
    TBlock* eine[] = {&block};
    return countUnplatzierbarImBild(eine, kurs, bis)[0];
  }
  ProbeScope probe(block, kurs);
  int u = 0;
  TFach* f = kurs.GetFach();
  for (TSchueler* s : Jahrgang->Schueler)
    if (HatSchuelerKurs(s, f, Kursart, BeliebigeKursnummer) && !VerteileSchuelerSicher(*s, true) &&
        ++u >= bis)
      break;
  return u;
}

std::vector<int> TAutomatik::countUnplatzierbarImBild(std::span<TBlock* const> bloecke,
                                                      TVeranstaltung& kurs, int bis) {
  return bild_->CountUnplatzierbar(
      bloecke, kurs, Kursart,
      [&] {
        ++aufrufProben_;
        if (stat_.Probeverteilungen++ % ProbenJePumpe == 0) {
          zeigeAufruf();
          pumpAndCheck();
        }
      },
      [&](const Jahrgangsbild::Probe& p) {
        WahlenGefunden |= p.wahlen;
        KurseGefunden |= p.kurse;
        stat_.Knotenabbrueche += p.knotenGrenze ? 1 : 0;
        stat_.MatchingSchnitte += p.matchingSchnitt ? 1 : 0;
      },
      bis);
}

int64_t TAutomatik::CalcBlockBelastung(TBlock& block, TVeranstaltung& kurs, bool strict, int& u) {
  // A strict pass drops every block where one student fails, whatever the count.
  u = CountUnplatzierbareSchueler(block, kurs, strict ? 1 : std::numeric_limits<int>::max());
  return belastung(block, kurs, u);
}

int64_t TAutomatik::belastung(TBlock& block, TVeranstaltung& kurs, int u) const {
  return countKurse(block) + CalcKursBlockKollisionen(block, kurs) + int64_t{1000} * u;
}

std::vector<int> TAutomatik::countUnplatzierbarParallel(const std::vector<TBlock*>& bloecke,
                                                        TVeranstaltung& kurs, int bis) {
  struct Ergebnis {
    int u = 0, proben = 0, knoten = 0, schnitte = 0;
    bool wahlen = false, kurse = false;
  };
  std::vector<Ergebnis> ergebnisse(bloecke.size());
  std::atomic<size_t> naechster{0};
  anhalten_ = false;
  // Each thread takes the next block; the copies are equal, so who takes which does not matter.
  auto arbeite = [&](Jahrgangsbild& bild, auto&& vorJeder) {
    for (size_t i; (i = naechster.fetch_add(1)) < bloecke.size();) {
      Ergebnis& e = ergebnisse[i];
      e.u = bild.CountUnplatzierbar(
          *bloecke[i], kurs, Kursart,
          [&] {
            vorJeder();
            ++e.proben;
          },
          [&](const Jahrgangsbild::Probe& p) {
            e.wahlen |= p.wahlen;
            e.kurse |= p.kurse;
            e.knoten += p.knotenGrenze ? 1 : 0;
            e.schnitte += p.matchingSchnitt ? 1 : 0;
          },
          bis);
    }
  };
  pool_->Starte([&](size_t t) {
    try {
      arbeite(*kopien_[t], [&] {
        if (anhalten_) throw Angehalten();
      });
    } catch (const Angehalten&) {
    }
  });
  // This thread pumps between its own trials, within them and while it waits for the others;
  // an abort stops them within their trials.
  struct Anhalten {
    Arbeiterpool& pool;
    std::atomic<bool>& anhalten;
    ~Anhalten() {
      anhalten = true;
      pool.Warte(-1);
    }
  };
  {
    Anhalten anhalten{*pool_, anhalten_};
    int proben = 0;
    arbeite(*bild_, [&] {
      if (proben++ % ProbenJePumpe == 0) pumpAndCheck();
    });
    while (!pool_->Warte(20)) pumpAndCheck();
  }
  pool_->Beende();
  std::vector<int> u;
  for (const Ergebnis& e : ergebnisse) {
    stat_.Probeverteilungen += e.proben;
    stat_.Knotenabbrueche += e.knoten;
    stat_.MatchingSchnitte += e.schnitte;
    WahlenGefunden |= e.wahlen;
    KurseGefunden |= e.kurse;
    u.push_back(e.u);
  }
  return u;
}

std::vector<TAutomatikBlockInfo> TAutomatik::BuildBlockKandidaten(TVeranstaltung& kurs,
                                                                  bool strict) {
  std::vector<TAutomatikBlockInfo> out;
  const std::vector<TBlock*> set = workingSet();
  const int bis = strict ? 1 : std::numeric_limits<int>::max();
  const bool parallel = pool_ && bild_ && bild_->Kennt(kurs);
  // The admissible blocks first, then their trials: on the copies side by side, or one block
  // after the other.
  std::vector<size_t> zulaessig;
  for (size_t pos = 0; pos < set.size(); ++pos) {
    // Each block's test is a step of its own, so an abort never waits for a whole call.
    if (pos > 0) pumpAndCheck();
    if (haeltTeilDesKurses(*set[pos], kurs)) continue;
    if (strict && !isZulaessigStreng(kurs, *set[pos])) continue;
    zulaessig.push_back(pos);
  }
  std::vector<int> u;
  std::vector<TBlock*> bloecke;
  for (size_t pos : zulaessig) bloecke.push_back(set[pos]);
  if (parallel) {
    u = countUnplatzierbarParallel(bloecke, kurs, bis);
  } else if (bild_ && bild_->Kennt(kurs)) {
    u = countUnplatzierbarImBild(bloecke, kurs, bis);
  } else {
    for (size_t i = 0; i < zulaessig.size(); ++i) {
      if (i > 0) pumpAndCheck();
      u.push_back(CountUnplatzierbareSchueler(*set[zulaessig[i]], kurs, bis));
    }
  }
  for (size_t i = 0; i < zulaessig.size(); ++i) {
    const size_t pos = zulaessig[i];
    TBlock& b = *set[pos];
    if (strict && u[i] > 0) continue;
    const int64_t n = countKurse(b);
    const int64_t v = belastung(b, kurs, u[i]);
    const int32_t maxDauer = b.CalcMaxDauer();
    const int64_t d = maxDauer != 0 ? std::llabs(int64_t{kurs.GetWochenDauer()} - maxDauer) : 0;
    out.push_back({&b, BlockKollisionen[pos] + (d + 1) * (v + 1) * (n + 1)});
  }
  return out;
}

bool TAutomatik::BlockeKurse(size_t index, bool strict) {
  if (index == Kursliste.size()) return true;
  pumpAndCheck();
  if (job_) {
    job_->StepIt();
    ++balken_;
  }
  // A call of many trials moves the bar within its own share as its trials go on.
  aufrufStufe_ = strict ? StufeStreng : StufeLocker;
  aufrufVon_ = passGetan_;
  aufrufArbeit_ = kursArbeit_[index];
  aufrufPlan_ = kursProben_[index];
  aufrufProben_ = 0;
  zeigeAufruf();
  passGetan_ += kursArbeit_[index];
  ++Schrittzaehler;
  if (strict) ++stat_.StrengeAufrufe;
  std::vector<TAutomatikBlockInfo> kandidaten = BuildBlockKandidaten(*Kursliste[index], strict);
  aufrufPlan_ = 0;
  // Stable: blocks of equal cost keep the order of the set.
  std::stable_sort(kandidaten.begin(), kandidaten.end(),
                   [](const auto& a, const auto& b) { return a.Kosten < b.Kosten; });
  const std::vector<TBlock*> set = workingSet();
  // A course without an admissible block stays out; the relaxed pass goes on with the next.
  if (kandidaten.empty() && !strict) return BlockeKurse(index + 1, strict);
  bool erfolg = false;
  for (const TAutomatikBlockInfo& k : kandidaten) {
    if (erfolg || (strict && Schrittzaehler >= schrittGrenze_)) break;
    TVeranstaltung& kurs = *Kursliste[index];
    const size_t pos = static_cast<size_t>(std::find(set.begin(), set.end(), k.Block) - set.begin());
    setBlock(kurs, k.Block);
    const int64_t alt = BlockKollisionen[pos];
    BlockKollisionen[pos] = GetBlockKollisionen(*k.Block);
    // The relaxed pass never goes back: each course stays in its cheapest block.
    if (BlockeKurse(index + 1, strict) || !strict) {
      erfolg = true;
    } else {
      setBlock(kurs, nullptr);
      BlockKollisionen[pos] = alt;
    }
  }
  return erfolg;
}

void TAutomatik::BlockungsDurchlauf() {
  if (Kursliste.empty()) return;
  const std::vector<TBlock*> set = workingSet();
  BlockKollisionen.clear();
  for (TBlock* b : set) BlockKollisionen.push_back(GetBlockKollisionen(*b));
  const int n = static_cast<int>(Kursliste.size());
  Schrittzaehler = 0;
  schrittGrenze_ = n + Schrittbudget;
  ++stat_.StrengeDurchlaeufe;
  // A strict pass that cannot succeed would spend its whole budget and undo every step.
  const bool aussichtslos = bild_ && bild_->StrengUnmoeglich(Kursart, Kursliste, set);
  planePassArbeit(set.size(), aussichtslos);
  passGetan_ = 0;
  if (!aussichtslos && BlockeKurse(0, true)) {
    ++stat_.StrengErfolgreich;
  } else {
    beendeStufe(StufeStreng);
    Schrittzaehler = 0;
    passGetan_ = 0;
    BlockeKurse(0, false);
  }
  beendeStufe(StufeLocker);
  BlockKollisionen.clear();
}

// ---- progress ----

// A call of a pass tries its course in every block of the set, for every student who chose its
// subject with the kind: the trials of the relaxed pass, the most the strict pass does. A trial
// costs the more the fewer blocks the student has left: each of his choices whose subject has a
// course placed before takes one.
void TAutomatik::planePassArbeit(size_t bloecke, bool ohneStreng) {
  std::unordered_map<const TFach*, size_t> erster;  // the subject's first call, or 0 when blocked
  for (size_t i = 0; i < Kursliste.size(); ++i) erster.emplace(Kursliste[i]->GetFach(), i + 1);
  for (int32_t i = 0; i < Jahrgang->VeranstaltungCount(); ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(Jahrgang->Elemente.GetNode(i));
        v && v->GetFach() && v->GetUnterrichtsartCode() == Kursart && v->HasBlock())
      erster[v->GetFach()] = 0;
  const auto b = static_cast<double>(bloecke);
  std::vector<double> kosten(bloecke + 2);
  for (size_t k = 0; k < kosten.size(); ++k)
    kosten[k] = 1000 / (b + 1 - std::min(b, static_cast<double>(k)));
  std::vector<int64_t> arbeit(Kursliste.size(), 0);
  kursProben_.assign(Kursliste.size(), 0);
  std::vector<const TFach*> faecher;
  std::vector<size_t> platz;
  for (TSchueler* st : Jahrgang->Schueler) {
    faecher.clear();
    for (TKurswahl* w : st->Kurswahlen)
      if (w->GetKursart() == Kursart && w->GetFach() &&
          std::find(faecher.begin(), faecher.end(), w->GetFach()) == faecher.end())
        faecher.push_back(w->GetFach());
    platz.clear();
    for (const TFach* f : faecher) {
      auto it = erster.find(f);
      platz.push_back(it == erster.end() ? SIZE_MAX : it->second);
    }
    // At the calls of each of his subjects' courses, one trial per block with as many choices
    // placed as come before it.
    for (size_t i = 0; i < Kursliste.size(); ++i) {
      const TFach* f = Kursliste[i]->GetFach();
      if (std::find(faecher.begin(), faecher.end(), f) == faecher.end()) continue;
      size_t vorher = 0;
      for (size_t p : platz) vorher += p <= i ? 1 : 0;
      arbeit[i] += static_cast<int64_t>(kosten[std::min(vorher + 1, kosten.size() - 1)] * b);
      kursProben_[i] += static_cast<int64_t>(bloecke);
    }
  }
  kursArbeit_.clear();
  kursArbeitSumme_ = 0;
  for (int64_t a : arbeit) {
    // A course nobody chose still costs its call.
    kursArbeit_.push_back(std::max<int64_t>(a, 1000));
    kursArbeitSumme_ += kursArbeit_.back();
  }
  const int64_t schuelerzahl = Jahrgang->Schueler.Count();
  planeFortschritt({ohneStreng ? 0 : kursArbeitSumme_, kursArbeitSumme_, Verteilen ? 2000 * schuelerzahl : 0,
                    Verteilen && Verbessern ? 2 * kursArbeitSumme_ : 0});
}

void TAutomatik::planeFortschritt(std::array<int64_t, Stufen> arbeit) {
  int64_t summe = 0;
  for (int64_t a : arbeit) summe += a;
  const int anfang = balken_;
  int64_t bisher = 0;
  for (size_t i = 0; i < arbeit.size(); ++i) {
    stufenAnfang_[i] = anfang + static_cast<int>(summe > 0 ? (Skala - anfang) * bisher / summe : 0);
    bisher += arbeit[i];
  }
  stufenAnfang_[Stufen] = Skala;
  geplant_ = true;
}

void TAutomatik::zeigeFortschritt(Stufe stufe, int64_t getan, int64_t geplant) {
  if (!geplant_) return;
  const int von = stufenAnfang_[stufe], bis = stufenAnfang_[stufe + 1];
  double x = geplant > 0 ? static_cast<double>(getan) / static_cast<double>(geplant) : 1;
  if (stufe == StufeStreng) x = x <= 1 ? StrengLinear * x : 1 - (1 - StrengLinear) / x;
  setzeBalken(von + static_cast<int>((bis - von) * std::min(1.0, x)));
}

void TAutomatik::zeigeAufruf() {
  if (aufrufPlan_ <= 0) return;
  zeigeFortschritt(aufrufStufe_, aufrufVon_ + aufrufArbeit_ * std::min(aufrufProben_, aufrufPlan_) / aufrufPlan_,
                   kursArbeitSumme_);
}

void TAutomatik::beendeStufe(Stufe stufe) {
  if (geplant_) setzeBalken(stufenAnfang_[stufe + 1]);
}

void TAutomatik::setzeBalken(int position) {
  if (!job_ || position <= balken_) return;
  balken_ = position;
  job_->SetPosition(position);
}

}  // namespace tessera
