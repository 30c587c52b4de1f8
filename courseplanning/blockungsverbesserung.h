// The improvement of a blocking and distribution, on numbers alone: blocks as bits, courses as
// units of one subject and number (a unit may have elements in several blocks), students with
// the choices it may re-assign. It moves and swaps the movable elements and re-assigns the free
// choices, and keeps a result only when it is better in this order: students with a clash,
// students beyond their courses' limits, the largest spread of a subject's parallel courses,
// the sum of the spreads, parallel courses of a subject in one block. Students beyond the limits count, not courses: a subject of 55 in two
// courses of at most 25 is better at 28 and 27 than at 30 and a full 25. Every loop is bounded by counts and every choice among equals is the first, so
// the result depends on the input alone.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace tessera {

struct Verbesserungsaufgabe {
  int bloecke = 0;  // at most 64
  // Starts of the searches, each from the passes' result with a random stream of its own and
  // ending at the bounds; the best of them is kept.
  int starts = 6;
  struct Element {
    int einheit = -1;  // -1: an element of the blocks that is no unit of the kind
    int block = -1;    // -1: in no block of the set
    bool beweglich = false;
    int lehrer = -1;   // -1: none
    int kuerzel = 0;   // elements of one teacher with different labels never share a block
  };
  struct Einheit {
    int fach = 0;
    int32_t min = 0, max = 0;
    int gewicht = 1;  // elements, as the counters of courses outside their limits see them
    int32_t fest = 0;  // students on it whom the improvement does not move
  };
  struct Schueler {
    uint64_t fest = 0;                // blocks taken by courses outside the units
    std::vector<int> festeEinheiten;  // units he keeps
    std::vector<int> wahlen;          // subjects of the free choices
    std::vector<int> einheiten;       // their units as they stand
  };
  int faecher = 0;
  std::vector<Element> elemente;
  std::vector<Einheit> einheiten;
  std::vector<Schueler> schueler;
};

struct Verbesserungsguete {
  // Students beyond the limits: by how many each element's course lies outside them, summed.
  int konflikte = 0, ueberRahmen = 0, spreizungMax = 0, spreizungSumme = 0;
  // Elements of a subject in a block beside another one (a parallel course's, or the other
  // part of one course): the last of the measures.
  int parallele = 0;
  int64_t kosten = 0;  // balance, only to compare within the search
  bool besserAls(const Verbesserungsguete& o) const;  // the first five, in this order
  bool operator<(const Verbesserungsguete& o) const;  // all six
  bool operator<=(const Verbesserungsguete& o) const { return !(o < *this); }
};

class Blockungsverbesserung {
 public:
  // Steps of the searches; counts, so the result never depends on the machine.
  static constexpr int BlockungsSchritte = 20000;
  static constexpr int GemeinsameSchritte = 8000;
  // Student evaluations (or 256 search nodes) between two calls of the check; it may throw to
  // end the search.
  static constexpr int PruefAbstand = 16;

  Blockungsverbesserung(Verbesserungsaufgabe aufgabe, std::function<void()> pruefe);

  void Laufe();
  // How far the search is, in thousandths; it may end before the last.
  int Fortschritt() const;
  Verbesserungsguete Anfang() const { return anfang_; }
  Verbesserungsguete Ergebnis() const { return beste_; }
  bool Besser() const { return beste_.besserAls(anfang_); }
  // The best state: each element's block, each student's units of his free choices.
  const std::vector<int>& Bloecke() const { return besteBloecke_; }
  const std::vector<std::vector<int>>& Zuordnung() const { return besteZuordnung_; }
  int Bewertungen() const { return bewertungen_; }

 private:
  struct Zustand;
  int64_t kosten(int u, int32_t n) const;
  int32_t ausserhalb(int u) const;
  int32_t mindestensAusserhalb(int f) const;
  // What one student more on the unit costs: kosten(u, n + 1) - kosten(u, n).
  int64_t grenzkosten(int u) const;
  void pruefe();
  uint64_t zufall();
  int zufall(int n) { return static_cast<int>(zufall() % static_cast<uint64_t>(n)); }
  void maskeNeu(int u);
  bool verschiebbar(int e, int b, int ohne) const;
  bool zweiterDesFachs(const std::vector<int>& liste, size_t i, bool alle = false) const;
  void trenneParallele();
  // Each student's clash flag and their count anew, after blocks moved.
  void zaehleKonflikte();
  void setzeBlock(int e, int b);
  // The blocks the student's fixed courses take; `kollisionen` counts those that meet another.
  uint64_t festBelegt(const Verbesserungsaufgabe::Schueler& st, int* kollisionen = nullptr) const;
  int fewestKollisionen(int s);
  int dfsKollisionen(int s);
  int mindestensKollisionen(int s) const;
  void fachNeu(int f);
  // Free choices of the student whose subject has a course over several blocks or in none:
  // the searches try their courses in turn; the others are an assignment to blocks.
  void teileWahlen(const Verbesserungsaufgabe::Schueler& st);
  int matchingKollisionen(const Verbesserungsaufgabe::Schueler& st, uint64_t belegt);
  // The combinations of courses for mehrfach_ (the forced subject's one course), beyond
  // MaxKombinationen counted as one more.
  size_t kombinationen(const Verbesserungsaufgabe::Schueler& st, int zwangFach) const;
  // The next choice of courses for mehrfach_ in stelle_; false after the last.
  bool naechsteKombination(const Verbesserungsaufgabe::Schueler& st, int zwangFach);
  bool konflikt(int s) const;
  void entferne(int s);
  void fuegeEin(int s);
  // With a subject and unit: that choice is forced onto the unit.
  bool besteAntwort(int s, int zwangFach = -1, int zwangEinheit = -1);
  int64_t freiMin(const Verbesserungsaufgabe::Schueler& st, uint64_t belegt, int zwangFach,
                  int zwangEinheit, int64_t sonst) const;
  bool zertifikat(const Verbesserungsaufgabe::Schueler& st, int s, uint64_t belegt);
  void sucheTief(const Verbesserungsaufgabe::Schueler& st, uint64_t basis, int basisKol,
                 int zwangFach, int zwangEinheit, int& besteKol, int64_t& besteKosten);
  // The cheapest assignment of the student's choices in einzeln_ to free blocks, choices
  // left out counted as collisions; into aktWahl_. Returns (collisions, cost). With
  // `mitKollision` (no clash-free assignment exists) only the assignment with choices left out.
  // `grenze`: a clash-free assignment that costs as much or more is cut short (collisions
  // returned very high).
  std::pair<int, int64_t> zuordnung(const Verbesserungsaufgabe::Schueler& st, uint64_t belegt,
                                    int zwangFach, int zwangEinheit, bool mitKollision = false,
                                    int64_t grenze = std::numeric_limits<int64_t>::max());
  std::pair<int, int64_t> ungarisch(const Verbesserungsaufgabe::Schueler& st, uint64_t belegt,
                                    int zwangFach, int zwangEinheit, size_t ersatz,
                                    int64_t grenze = std::numeric_limits<int64_t>::max());
  Verbesserungsguete guete() const;
  Verbesserungsguete untereSchranke() const;
  void verteileRunden();
  void blockungsSuche();
  bool kette(int e, int b2, std::vector<int>& menge);
  void gemeinsameSuche();
  void merke();
  bool festhalten(const Verbesserungsguete& g, int& still);
  void stelleHer(const std::vector<int>& bloecke, const std::vector<std::vector<int>>& zuordnung);
  // Keeps the state as the best when it is better and its spreads allow it.
  bool nimm(const Verbesserungsguete& g);

  Verbesserungsaufgabe a_;
  std::function<void()> pruefe_;
  int bis_ = PruefAbstand;
  int blockungsSchritt_ = 0, gemeinsamerSchritt_ = 0, start_ = 0;
  int bewertungen_ = 0;
  uint64_t zustand_ = 0x9E3779B97F4A7C15ull;
  std::vector<uint64_t> maske_;  // by unit: the blocks of its elements
  std::vector<int32_t> anzahl_;  // by unit
  std::vector<int64_t> kurszahl_;  // by unit: its subject's units
  std::vector<int32_t> nachfrage_;  // by subject: every student on one of its units
  std::vector<uint8_t> mehrfachFach_;  // by subject: a unit over several blocks or in none
  std::vector<uint64_t> fachMaske_;    // by subject: the blocks of its units
  std::vector<std::vector<int>> einheitenDesFachs_, beweglicheDesFachs_, schuelerDesFachs_;
  std::vector<std::vector<int>> imBlock_;  // elements by block
  std::vector<uint8_t> konflikt_;         // by student
  int konflikte_ = 0;
  Verbesserungsguete anfang_, beste_;
  std::vector<int> besteBloecke_;
  std::vector<std::vector<int>> besteZuordnung_;
  // Work memory of one evaluation.
  std::vector<int> reihe_, bestWahl_, aktWahl_, mehrfach_, einzeln_, stelle_;
  std::vector<int64_t> rest_, grenz_;
  int knoten_ = 0;
  std::vector<int> spalten_, einheitIn_, zeile_, weg_;
  std::vector<int64_t> matrix_, potU_, potV_, minv_, zeilenRest_;
  std::vector<uint8_t> benutzt_;
  // The students a step changed, with their units before, while the protocol is kept.
  std::vector<std::pair<int, std::vector<int>>> protokoll_;
  bool protokolliere_ = false;
  // By student and block: the column potentials of his last assignment (Hungarian method),
  // which prove it the cheapest while the costs allow; the last run's, the best's, his own's.
  std::vector<int64_t> potential_, potentiale_, bestePotentiale_, eigenePotentiale_;
  std::vector<uint8_t> hatPotential_;
  // By unit: when its blocks or size last changed; by student: the time of his last answer
  // that would come again from the same courses (0: none).
  std::vector<uint64_t> stempel_, gesehen_;
  uint64_t uhr_ = 0;
  void markiere(int u) { stempel_[static_cast<size_t>(u)] = ++uhr_; }
  bool unveraendert(int s) const;
};

}  // namespace tessera
