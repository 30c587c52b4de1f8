// The automatic of the course planner: puts the unblocked courses of a year group into its
// blocks so that the students can still attend all their courses, and distributes the open
// choices onto courses; an improvement then moves the courses this run placed and re-assigns
// the choices it assigned where that gives fewer clashes or courses of more even size. The
// run reports through a progress job of the user services and stops
// at the next check after an abort (EAbort); what it placed or assigned until then stays.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace tessera {

class Arbeiterpool;
class Jahrgangsbild;
class Plan;
class ProgressJob;
class TBlock;
class TFach;
class TKlasse;
class TKurswahl;
class TSchueler;
class TVeranstaltung;

struct TFachInfo {
  TFach* Fach = nullptr;
  int64_t Prioritaet = 0;
};

struct TAutomatikBlockInfo {
  TBlock* Block = nullptr;
  int64_t Kosten = 0;
};

struct TKursInfo {
  int32_t Kursnummer = 0;
  int32_t Schuelerzahl = 0;
};

struct TWahlInfo {
  TKurswahl* Kurswahl = nullptr;
  std::vector<TKursInfo> Kandidaten;
  int32_t BesteKursnummer = -1;
};

struct TSchuelerInfo {
  int Wahlanzahl = 0;
  TSchueler* Schueler = nullptr;
};

class TAutomatik {
 public:
  // Calls of BlockeKurse that the strict pass may spend on backtracking, beyond one call per
  // course of the list.
  static constexpr int MaxSchritte = 100;
  // Combinations the fallback of one student evaluates at most, plus one.
  static constexpr int MaxBewertungen = 500;
  // Search nodes of one student's trial assignment; a trial that needs more counts as failed.
  static constexpr int MaxVerteilKnoten = 20000;
  // The same for the real assignment, which the trials may cut where it must not: only a
  // search that would explode meets it.
  static constexpr int MaxEchteVerteilKnoten = 2000000;
  // Threads one per core the process may use.
  static unsigned ErlaubteKerne();

  explicit TAutomatik(Plan& plan);
  ~TAutomatik();
  TAutomatik(const TAutomatik&) = delete;
  TAutomatik& operator=(const TAutomatik&) = delete;

  // Set by the start dialog; during the run the year group and kind at work.
  TKlasse* Jahrgang = nullptr;  // none: every class of the plan
  uint8_t Kursart = 0;          // 0 all, 1 GK only, 2 LK only
  bool Blocken = true;
  bool Verteilen = true;
  // The improvement after blocking and distribution (with both of them).
  bool Verbessern = true;
  // Calls the strict pass may spend on going back; a count, so results never depend on the
  // machine.
  int Schrittbudget = MaxSchritte;
  // Starts of the improvement's search, each with a random stream of its own; more find better
  // results in longer runs.
  int Verbesserungsstarts = 6;
  // Threads for the trials of the candidate blocks, the caller's own included; 0 for one per
  // core. The result is the same for every number.
  unsigned Threads = 0;

  // Set when an abort ended the run during an improvement, which then changed nothing.
  bool VerbesserungVerworfen = false;

  std::vector<std::unique_ptr<TFachInfo>> FachInfos;
  std::vector<std::unique_ptr<TWahlInfo>> WahlInfos;
  std::vector<std::unique_ptr<TSchuelerInfo>> SchuelerInfos;
  std::vector<TVeranstaltung*> Kursliste;
  int Ueberbelegungen = 0, Konflikte = 0, BesteKonflikte = 0, BesteUeberbelegungen = 0;
  // After a run over several year groups: whether any of them had it.
  bool SchuelerGefunden = false, WahlenGefunden = false, BloeckeGefunden = false,
       KurseGefunden = false;
  // Collision sum of every block of the working set, by its place in the set.
  std::vector<int64_t> BlockKollisionen;
  int Schrittzaehler = 0;
  int Bewertungszaehler = 0;

  // What the last run did, for the run dialog and the benchmarks.
  struct Statistik {
    int StrengeDurchlaeufe = 0, StrengErfolgreich = 0, StrengeAufrufe = 0;
    int Probeverteilungen = 0, Knotenabbrueche = 0, MatchingSchnitte = 0;
    int EchteKnotenabbrueche = 0;  // of the real distribution
    int Verbesserungsbewertungen = 0, Verbesserungen = 0;
  };
  const Statistik& GetStatistik() const { return stat_; }

  // Run control.
  void Run(ProgressJob& job);
  void RunJahrgaenge();
  void RunJahrgang(TKlasse& jahrgang);
  std::vector<int> GetKursartBereich(const TKlasse& jahrgang) const;
  int GetKursart() const;

  // Blocking. The trials and the strict admissibility test run on a compact copy of the year
  // group while one exists (made by DoBlocken, or here for a test), else on the model.
  void BuildJahrgangsbild();
  void Reset();
  void DoBlocken();
  void BuildKollisionsMatrix();
  int32_t GetKollisionen(TFach* f, TFach* g) const;
  int64_t SumKollisionen(TFach* f) const;
  int32_t CountGemeinsameWahlen(TFach* f, TFach* g) const;
  int64_t CalcKursBlockKollisionen(TBlock& block, TVeranstaltung& kurs) const;
  int64_t GetBlockKollisionen(TBlock& block) const;
  void BuildFachPrioritaet();
  TVeranstaltung* FindUngeblocktenKurs(TFach& fach) const;
  void BuildKursliste();
  // Counted up to `bis`: the strict pass only asks whether there is one.
  int CountUnplatzierbareSchueler(TBlock& block, TVeranstaltung& kurs,
                                  int bis = std::numeric_limits<int>::max());
  int64_t CalcBlockBelastung(TBlock& block, TVeranstaltung& kurs, bool strict, int& u);
  std::vector<TAutomatikBlockInfo> BuildBlockKandidaten(TVeranstaltung& kurs, bool strict);
  bool BlockeKurse(size_t index, bool strict);
  void BlockungsDurchlauf();

  // Distribution.
  void DoVerteilen();
  void BuildSchuelerInfos();
  bool VerteileSchuelerSicher(TSchueler& schueler, bool strict);
  bool VerteileSchueler(TSchueler& schueler, bool strict);
  void BuildWahlInfos(TSchueler& schueler);
  void BuildKursKandidaten(TWahlInfo& info);
  bool VerteileWahlen(TSchueler& schueler, size_t index, bool strict);
  void SucheBesteKombination(TSchueler& schueler, size_t index);
  void BewerteKombination(TSchueler& schueler);
  void SaveKombination();
  void UebernehmeBesteKombination();

  // Improvement: the choices of the kind still open before the distribution, then the search.
  void MerkeOffeneWahlen();
  void Verbessere();

 private:
  // The bar of one kind runs once from empty to full over the stages, each stage's share by
  // the work it does at most: a trial distribution of one student per candidate block in each
  // pass, one student's distribution, the improvement's search about as long as a pass. A stage
  // that ends early or is left out jumps to its end.
  enum Stufe { StufeStreng, StufeLocker, StufeVerteilen, StufeVerbessern, Stufen };
  static constexpr int Skala = 10000;
  void planeFortschritt(std::array<int64_t, Stufen> arbeit);
  // Shows `getan` of `geplant` of the stage; beyond the plan the bar slows and never stops.
  void zeigeFortschritt(Stufe stufe, int64_t getan, int64_t geplant);
  void beendeStufe(Stufe stufe);
  // The call of the pass under way, by its trials so far.
  void zeigeAufruf();
  void setzeBalken(int position);
  void planePassArbeit(size_t bloecke, bool ohneStreng);
  // Whether the window's events are due; the checks between read the abort flag alone.
  bool pumpFaellig();
  void pumpAndCheck();
  bool isZulaessigStreng(TVeranstaltung& kurs, TBlock& block);
  void setBlock(TVeranstaltung& kurs, TBlock* block);
  bool matchingMoeglich(TSchueler& schueler);
  const std::vector<TBlock*>& workingSet() const;
  void dropJahrgangsbild();
  int64_t belastung(TBlock& block, TVeranstaltung& kurs, int u) const;
  // The trials of the course in each block, counted up to `bis`: on this thread's copy
  // student by student, or on the copies side by side.
  std::vector<int> countUnplatzierbarImBild(std::span<TBlock* const> bloecke,
                                            TVeranstaltung& kurs, int bis);
  std::vector<int> countUnplatzierbarParallel(const std::vector<TBlock*>& bloecke,
                                              TVeranstaltung& kurs, int bis);

  Plan* plan_;
  ProgressJob* job_ = nullptr;
  bool abbruch_ = false;
  int gewaehlteKursart_ = 0;
  int balken_ = 0;  // the bar's position as the job shows it
  bool geplant_ = false;
  std::array<int, Stufen + 1> stufenAnfang_{};
  std::vector<int64_t> kursArbeit_;  // trials of each call of the passes, by the course's place
  int64_t kursArbeitSumme_ = 0, passGetan_ = 0;
  std::vector<int64_t> kursProben_;  // the most trials of each call
  Stufe aufrufStufe_ = StufeStreng;
  int64_t aufrufVon_ = 0, aufrufArbeit_ = 0, aufrufPlan_ = 0, aufrufProben_ = 0;
  std::chrono::steady_clock::time_point letztePumpe_{};
  int schrittGrenze_ = 0;
  int verteilKnoten_ = 0;
  bool knotenGrenzeErreicht_ = false;
  bool ohneGrenze_ = false;  // the search admits full courses
  Statistik stat_;
  std::vector<TKurswahl*> offeneWahlen_;
  // Collision cells of the subjects chosen in the year group with the kind; every other
  // subject's cells are 0.
  std::unordered_map<const TFach*, int> fachIndex_;
  std::vector<int32_t> kollisionen_;
  int32_t schuelerzahl_ = 0;
  // Courses per subject of the year group and kind: the blocking moves courses, it never
  // makes or removes one, and the cost of every candidate block asks for the count.
  mutable std::unordered_map<const TFach*, int64_t> kursAnzahl_;
  int64_t kursAnzahl(TFach* f) const;
  mutable std::vector<TBlock*> workingSet_;
  // One copy of the year group per further thread, kept equal to the first one.
  std::vector<std::unique_ptr<Jahrgangsbild>> kopien_;
  std::unique_ptr<Arbeiterpool> pool_;
  // Set when the caller leaves the parallel trials: the further threads stop within theirs.
  std::atomic<bool> anhalten_{false};
  std::unique_ptr<Jahrgangsbild> bild_;
};

}  // namespace tessera
