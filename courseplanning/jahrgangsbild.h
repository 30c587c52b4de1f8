// A compact copy of one year group for the trials of the blocking: its courses with their
// blocks, its students' choices, the course counts and which courses overlap in time. The
// trials and the strict admissibility test run on it with the same rules as on the model
// (courseplanning/kursanalyse.h, the automatic's distribution) and change nothing in the plan;
// the automatic mirrors every block placement into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <unordered_map>
#include <vector>

#include "courseplanning/zuordnung.h"

namespace tessera {

class TBlock;
class TFach;
class TKlasse;
class TSchueler;
class TVeranstaltung;

class Jahrgangsbild {
 public:
  // The check (see SetPruefung) also runs while the copy is made.
  Jahrgangsbild(TKlasse& jahrgang, int maxKnoten, std::function<void()> pruefe = {});

  // Search nodes between two calls of the check (32 students in the strict admissibility
  // test): an abort check that may throw, or a pump that keeps the window alive. A count, so
  // the check only cuts the work short and never changes its result.
  static constexpr int PruefKnoten = 512;
  void SetPruefung(std::function<void()> pruefe) { pruefe_ = std::move(pruefe); }

  // The course's block as the automatic changes it; none for nullptr.
  void SetBlock(TVeranstaltung& kurs, TBlock* block);
  // Whether the copy covers the course (it includes the year group).
  bool Kennt(TVeranstaltung& kurs) const { return kursIndex_.count(&kurs) > 0; }
  // Whether all of the course's students are in the copy: its only class is the year group.
  bool NurJahrgang(TVeranstaltung& kurs) const;

  struct Probe {
    bool ok = true;
    bool wahlen = false;  // the student has choices
    bool kurse = false;   // a choice was considered
    bool knotenGrenze = false, matchingSchnitt = false;
  };
  // The trial distribution of one student (index in the class's list) for the kind.
  Probe Verteile(int schueler, int kind);
  // The real distribution of one student: the search, else the best of at most
  // maxBewertungen + 1 combinations; the copy keeps the numbers, and the result names them
  // by the choice's place in the student's list for the model.
  struct Verteilung {
    Probe probe;
    std::vector<std::pair<int, int32_t>> nummern;
    int bewertungen = 0, besteKonflikte = 0, besteUeberbelegungen = 0;
  };
  Verteilung VerteileEcht(int schueler, int kind, int maxBewertungen);
  int IndexOf(const TSchueler* schueler) const;
  // Same as the trials of `kurs` in `block`: the students who chose its subject with the kind
  // and could no longer be placed, counted up to `bis`; calls `vorJeder` before each trial
  // (the abort check) and `nachJeder` with its outcome.
  template <class F, class G>
  int CountUnplatzierbar(TBlock& block, TVeranstaltung& kurs, int kind, F vorJeder,
                         G nachJeder, int bis = std::numeric_limits<int>::max()) {
    TBlock* eine[] = {&block};
    return CountUnplatzierbar(std::span<TBlock* const>(eine), kurs, kind, vorJeder, nachJeder,
                              bis)[0];
  }
  // The same for each of the blocks. A student's trials in all blocks follow each other, with
  // the course moved in his own data only, which thus stays at hand; each block gets the same
  // trials as on its own.
  template <class F, class G>
  std::vector<int> CountUnplatzierbar(std::span<TBlock* const> bloecke, TVeranstaltung& kurs,
                                      int kind, F vorJeder, G nachJeder,
                                      int bis = std::numeric_limits<int>::max());
  // Whether a strict blocking of `kursliste` into `bloecke` must fail: a student has more open
  // choices of the kind, each of a subject whose every course will then be in a block, than
  // those courses can take blocks (the blocks given and those of its courses already blocked),
  // and one of these subjects has a course in the list. The trial of the last such course
  // then fails in every block, so no order of placements gets past it.
  bool StrengUnmoeglich(int kind, std::span<TVeranstaltung* const> kursliste,
                        std::span<TBlock* const> bloecke) const;
  // IsKursBlockZulaessig's student part in strict mode, for a course of the year group alone.
  bool HasBlockSchuelerKonfliktStreng(TVeranstaltung& kurs, TBlock& block);
  int SchuelerCount() const { return static_cast<int>(schueler_.size()); }
  bool HatWahlMitArt(int schueler, TFach* fach, int kind) const;

 private:
  struct Kurs {
    TVeranstaltung* v = nullptr;
    int fach = 0;
    int code = 0;
    bool aufgestockt = false;
    int32_t nummer = 0;
    int32_t max = 0;
    int block = -1;
    bool nurJahrgang = false;
  };
  struct Wahl {
    int fach = 0;
    int kind = 0;
    int32_t nummer = -1;
    int kurs = -1;               // kurswahlKurs for the number, kept with it
    int eintrag = -1;            // the number's place in its group's list
    int offen = -1;              // the same for an open choice
    bool ersteDesFachs = false;  // FindByFach finds this one
    bool ersteMitArt = false;    // the first of its subject and kind
  };
  // A block's courses with what the conflict tests read of them, side by side: the tests run
  // through a block for every candidate of every trial.
  struct Mitglied {
    int kurs = 0;
    int fach = 0;
    int32_t nummer = 0;
    int code = 0;
    bool aufgestockt = false;
    int wahl = -1;  // in a student's list: his choice that the course may serve
  };
  struct Schueler {
    std::vector<Wahl> wahlen;
    bool doppelt = false;  // two choices of one subject and kind
    // By course: the student's first choice of its subject and kind, -1 for none.
    std::vector<int> wahlFuerKurs;
    // By block: its courses that one of his choices may take; he attends no other.
    std::vector<std::vector<Mitglied>> inBlock;
  };
  struct Kandidat {
    int32_t nummer = 0;
    int32_t schuelerzahl = 0;
    int eintrag = -1;  // as Wahl::eintrag
  };
  struct WahlInfo {
    int wahl = 0;
    std::vector<Kandidat> kandidaten;
  };

  // One course number of a (subject, kind): how many first choices of the subject hold it,
  // and the courses that fit such a choice, first the first in class order.
  struct Nummer {
    int32_t nummer = 0;
    int zaehler = 0;
    std::vector<int> passend;
    int32_t max = 0;  // the first fitting course's maximum, else the plan's default
  };
  // Everything looked up by (subject, kind); a year group has few numbers per subject, so a
  // short list beats hashing in the trials' inner loops.
  struct Gruppe {
    std::vector<Nummer> nummern;
    std::vector<int> kurseDesFachs;  // the subject's own order (GetKurse)
    std::vector<int> eintraegeDesFachs;  // each one's number's place in `nummern`
    int ersterOffenerKurs = -1;      // the first unlocked course in that order
    std::vector<int> kurseDerArt;    // class order, the kind exactly
  };
  static size_t gruppenIndex(int fach, int kind) {
    return static_cast<size_t>(fach) * 4 + (static_cast<unsigned>(kind) & 3u);
  }
  Gruppe& gruppe(int fach, int kind);
  const Gruppe* findGruppe(int fach, int kind) const {
    const size_t g = gruppenIndex(fach, kind);
    return g < gruppen_.size() ? &gruppen_[g] : nullptr;
  }
  const Nummer* findNummer(int fach, int kind, int32_t nummer) const;
  Nummer& nummerEintrag(int fach, int kind, int32_t nummer);
  int eintragIndex(int fach, int kind, int32_t nummer);
  Nummer& eintragVon(const Wahl& w) { return gruppen_[gruppenIndex(w.fach, w.kind)].nummern[static_cast<size_t>(w.eintrag)]; }
  const Nummer& eintragVon(const Wahl& w) const { return gruppen_[gruppenIndex(w.fach, w.kind)].nummern[static_cast<size_t>(w.eintrag)]; }
  // The number with its known place in the group's list.
  void setEintrag(Wahl& w, int32_t nummer, int eintrag);
  const std::vector<int>* passend(int fach, int kind, int32_t nummer) const {
    const Nummer* n = findNummer(fach, kind, nummer);
    return n && !n->passend.empty() ? &n->passend : nullptr;
  }
  int fachIndex(TFach* f);
  int blockIndex(TBlock* b);
  int count(int fach, int kind, int32_t nummer) const;
  void setNummer(Schueler& s, Wahl& w, int32_t nummer);
  const Wahl* ersteMitArt(const Schueler& s, int fach, int kind) const;
  const Wahl* ersteDesFachs(const Schueler& s, int fach) const;
  bool attends(const Schueler& s, const Kurs& v) const;
  bool passtZuWahl(const Kurs& v, const Wahl& w) const;
  int kurswahlKurs(const Wahl& w) const;
  int32_t kursMax(int fach, int kind, int32_t nummer) const;
  int32_t kursMax(const Nummer* n, int kind) const;
  int32_t defaultMax(int kind) const { return defaultMax_[kind == 1 || kind == 2 ? kind : 0]; }
  bool hasBlockKonflikt(const Schueler& s, int block, const Wahl& w) const;
  bool hasWahlKonflikt(const Schueler& s, const Wahl& w) const;
  bool isKursZuweisbar(Schueler& s, Wahl& w, int32_t nummer);
  bool isKursZuweisbar(Schueler& s, Wahl& w, int32_t nummer, int eintrag);
  bool hasAusweichkurs(Schueler& s, int kurs, int block);
  bool isEinzigerKurs(Schueler& s, int kurs);
  bool hasSchuelerBlockKonflikt(int kurs, Schueler& s, int block);
  bool matching(const Schueler& s, std::span<const WahlInfo> infos);
  // The student's open choices of the kind, in the order the search takes them; the entries
  // live in a pool of the copy that keeps its memory from one trial to the next.
  std::span<WahlInfo> buildWahlInfos(Schueler& s, int kind, Probe& p);
  bool suche(Schueler& s, std::span<WahlInfo> infos, Probe& p, bool strict);
  bool verteileWahlen(Schueler& s, std::span<WahlInfo> infos, size_t index, bool strict);
  struct Bewertung {
    int zaehler = 0, max = 0, konflikte = 10000, ueberbelegungen = 10000;
    std::vector<int32_t> beste;
  };
  void sucheBeste(Schueler& s, std::span<WahlInfo> infos, size_t index, Bewertung& b);
  // The student's combination as it stands becomes the best when it is better.
  void bewerte(const Schueler& s, std::span<const WahlInfo> infos, Bewertung& b) const;
  bool isUeberbelegt(const Wahl& w) const;

  void pruefe() {
    if (pruefe_) pruefe_();
  }

  TKlasse* jahrgang_;
  std::function<void()> pruefe_;
  int maxKnoten_;
  int knoten_ = 0;
  bool grenze_ = false;
  bool ohneGrenze_ = false;  // the search admits full courses
  std::vector<int32_t> defaultMax_;  // by kind
  std::unordered_map<const TFach*, int> fachIndex_;
  std::vector<TFach*> faecher_;
  std::vector<char> fachHatElemente_;
  std::unordered_map<const TVeranstaltung*, int> kursIndex_;
  std::vector<Kurs> kurse_;  // the class's courses in its order
  bool aufgestockte_ = false;
  std::vector<uint8_t> ueberlappt_;  // kurse × kurse: ElementeUeberschneiden (q, p)
  std::vector<uint8_t> ueberlapptEinen_;  // by p: some q overlaps it
  std::vector<Gruppe> gruppen_;  // by gruppenIndex
  std::unordered_map<const TBlock*, int> blockIndex_;
  std::vector<TBlock*> bloecke_;
  std::vector<std::vector<Mitglied>> mitglieder_;
  void addMitglied(int kurs);
  void removeMitglied(int kurs);
  static void entferne(std::vector<Mitglied>& liste, int kurs) {
    for (auto it = liste.begin(); it != liste.end(); ++it)
      if (it->kurs == kurs) {
        liste.erase(it);
        return;
      }
  }
  // By course: the students with a choice it may serve.
  std::vector<std::vector<int>> kursSchueler_;
  std::vector<Schueler> schueler_;
  std::unordered_map<const TSchueler*, int> schuelerIndex_;
  // Work memory of the trials.
  std::vector<WahlInfo> infoPool_;
  std::vector<int> belegt_, slotOf_;
  std::vector<std::vector<int>> slots_;
  ZuordnungsSpeicher zuordnung_;
};

template <class F, class G>
std::vector<int> Jahrgangsbild::CountUnplatzierbar(std::span<TBlock* const> bloecke,
                                                   TVeranstaltung& kurs, int kind, F vorJeder,
                                                   G nachJeder, int bis) {
  const int k = kursIndex_.at(&kurs);
  std::vector<int> u(bloecke.size(), 0);
  std::vector<int> index(bloecke.size());
  for (size_t j = 0; j < bloecke.size(); ++j) index[j] = blockIndex(bloecke[j]);
  const size_t bloeckeBekannt = bloecke_.size();
  Kurs& kk = kurse_[static_cast<size_t>(k)];
  const int alt = kk.block;
  // The course's own students are those with a choice of its subject and kind; only they
  // see it among their blocks' courses.
  const bool eigene = kk.code == kind;
  const std::vector<int>& liste = kursSchueler_[static_cast<size_t>(k)];
  TFach* fach = faecher_[static_cast<size_t>(kk.fach)];
  const int n = eigene ? static_cast<int>(liste.size()) : SchuelerCount();
  for (int i = 0; i < n; ++i) {
    const int s = eigene ? liste[static_cast<size_t>(i)] : i;
    if (!eigene && !HatWahlMitArt(s, fach, kind)) continue;
    Schueler& st = schueler_[static_cast<size_t>(s)];
    if (st.inBlock.size() < bloeckeBekannt) st.inBlock.resize(bloeckeBekannt);
    const bool mitglied = st.wahlFuerKurs[static_cast<size_t>(k)] >= 0;
    const Mitglied m{k, kk.fach, kk.nummer, kk.code, kk.aufgestockt,
                     st.wahlFuerKurs[static_cast<size_t>(k)]};
    if (mitglied && alt >= 0) entferne(st.inBlock[static_cast<size_t>(alt)], k);
    // The course and the student's data as before on every way out.
    struct Zurueck {
      Kurs& kk;
      int alt;
      std::vector<Mitglied>* probe = nullptr;
      std::vector<Mitglied>* heim = nullptr;
      Mitglied m;
      ~Zurueck() {
        if (probe) probe->pop_back();
        if (heim) heim->push_back(m);
        kk.block = alt;
      }
    } zurueck{kk, alt, nullptr, mitglied && alt >= 0 ? &st.inBlock[static_cast<size_t>(alt)] : nullptr, m};
    for (size_t j = 0; j < bloecke.size(); ++j) {
      if (u[j] >= bis) continue;  // the block has its answer
      const auto b = static_cast<size_t>(index[j]);
      kk.block = index[j];
      if (mitglied) {
        st.inBlock[b].push_back(m);
        zurueck.probe = &st.inBlock[b];
      }
      vorJeder();
      const Probe p = Verteile(s, kind);
      nachJeder(p);
      if (zurueck.probe) {
        zurueck.probe->pop_back();
        zurueck.probe = nullptr;
      }
      if (!p.ok) ++u[j];
    }
  }
  return u;
}

}  // namespace tessera
