#include "courseplanning/blockungsverbesserung.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <tuple>
#include <utility>

namespace tessera {

namespace {

// A student over a course's limits weighs more than any imbalance of sizes.
constexpr int64_t Strafe = 1'000'000;
// Nodes of one student's search; the start is his assignment as it stands, so a cut search
// keeps the best found so far.
constexpr int MaxKnoten = 20000;
// Steps the late acceptance looks back, and steps without a new best before it returns there.
constexpr int Rueckblick = 40;
constexpr int Stillstand = 1500;
// The joint search of one start waits longer: its steps re-assign students across subjects, and
// a balance that needs several of them in turn shows late.
constexpr int GemeinsamerStillstand = 1000;
// An assignment cut short because it cannot come below the bound it was given.
constexpr int Verworfen = std::numeric_limits<int>::max() / 4;
// Combinations of the courses over several blocks that one student's evaluation tries in turn.
constexpr size_t MaxKombinationen = 512;

uint64_t bit(int b) { return uint64_t{1} << static_cast<unsigned>(b); }

}  // namespace

bool Verbesserungsguete::besserAls(const Verbesserungsguete& o) const {
  return std::tie(konflikte, ueberRahmen, spreizungMax, spreizungSumme, parallele) <
         std::tie(o.konflikte, o.ueberRahmen, o.spreizungMax, o.spreizungSumme, o.parallele);
}

bool Verbesserungsguete::operator<(const Verbesserungsguete& o) const {
  return std::tie(konflikte, ueberRahmen, spreizungMax, spreizungSumme, parallele, kosten) <
         std::tie(o.konflikte, o.ueberRahmen, o.spreizungMax, o.spreizungSumme, o.parallele, o.kosten);
}

Blockungsverbesserung::Blockungsverbesserung(Verbesserungsaufgabe aufgabe,
                                             std::function<void()> pruefe)
    : a_(std::move(aufgabe)), pruefe_(std::move(pruefe)) {
  const size_t nu = a_.einheiten.size();
  const auto nf = static_cast<size_t>(a_.faecher);
  maske_.assign(nu, 0);
  anzahl_.assign(nu, 0);
  nachfrage_.assign(nf, 0);
  einheitenDesFachs_.assign(nf, {});
  beweglicheDesFachs_.assign(nf, {});
  schuelerDesFachs_.assign(nf, {});
  imBlock_.assign(static_cast<size_t>(a_.bloecke), {});
  for (size_t u = 0; u < nu; ++u) {
    einheitenDesFachs_[static_cast<size_t>(a_.einheiten[u].fach)].push_back(static_cast<int>(u));
    anzahl_[u] = a_.einheiten[u].fest;
  }
  for (size_t e = 0; e < a_.elemente.size(); ++e) {
    const auto& el = a_.elemente[e];
    if (el.block >= 0) imBlock_[static_cast<size_t>(el.block)].push_back(static_cast<int>(e));
    if (el.einheit < 0) continue;
    if (el.block >= 0) maske_[static_cast<size_t>(el.einheit)] |= bit(el.block);
    if (el.beweglich)
      beweglicheDesFachs_[static_cast<size_t>(a_.einheiten[static_cast<size_t>(el.einheit)].fach)]
          .push_back(static_cast<int>(e));
  }
  std::vector<int> zuletzt(nf, -1);
  for (size_t s = 0; s < a_.schueler.size(); ++s) {
    const auto& st = a_.schueler[s];
    const auto nimm = [&](int f) {
      if (zuletzt[static_cast<size_t>(f)] == static_cast<int>(s)) return;
      zuletzt[static_cast<size_t>(f)] = static_cast<int>(s);
      schuelerDesFachs_[static_cast<size_t>(f)].push_back(static_cast<int>(s));
    };
    for (int u : st.festeEinheiten) nimm(a_.einheiten[static_cast<size_t>(u)].fach);
    for (int f : st.wahlen) nimm(f);
    for (int u : st.einheiten) ++anzahl_[static_cast<size_t>(u)];
  }
  for (size_t u = 0; u < nu; ++u) nachfrage_[static_cast<size_t>(a_.einheiten[u].fach)] += anzahl_[u];
  kurszahl_.resize(nu);
  for (size_t u = 0; u < nu; ++u)
    kurszahl_[u] = static_cast<int64_t>(einheitenDesFachs_[static_cast<size_t>(a_.einheiten[u].fach)].size());
  mehrfachFach_.assign(nf, 0);
  fachMaske_.assign(nf, 0);
  for (size_t f = 0; f < nf; ++f) fachNeu(static_cast<int>(f));
  konflikt_.assign(a_.schueler.size(), 0);
  zaehleKonflikte();
  grenz_.assign(nu, 0);
  stempel_.assign(nu, 0);
  gesehen_.assign(a_.schueler.size(), 0);
  potential_.assign(a_.schueler.size() * static_cast<size_t>(std::max(0, a_.bloecke)), 0);
  hatPotential_.assign(a_.schueler.size(), 0);
  anfang_ = beste_ = guete();
  merke();
}

int64_t Blockungsverbesserung::kosten(int u, int32_t n) const {
  const auto& e = a_.einheiten[static_cast<size_t>(u)];
  const int64_t k = kurszahl_[static_cast<size_t>(u)];
  const int64_t d = k * n - nachfrage_[static_cast<size_t>(e.fach)];
  const int64_t ueber = std::max<int64_t>(0, n - e.max) + std::max<int64_t>(0, e.min - n);
  return d * d + ueber * Strafe;
}

int64_t Blockungsverbesserung::grenzkosten(int u) const {
  // (d + k)² - d², and one student more beyond the limits or one fewer below them.
  const auto& e = a_.einheiten[static_cast<size_t>(u)];
  const int32_t n = anzahl_[static_cast<size_t>(u)];
  const int64_t k = kurszahl_[static_cast<size_t>(u)];
  const int64_t d = k * n - nachfrage_[static_cast<size_t>(e.fach)];
  const int64_t ueber = (n >= e.max ? 1 : 0) - (n < e.min ? 1 : 0);
  return k * (2 * d + k) + ueber * Strafe;
}

int32_t Blockungsverbesserung::ausserhalb(int u) const {
  const auto& e = a_.einheiten[static_cast<size_t>(u)];
  const int32_t n = anzahl_[static_cast<size_t>(u)];
  return n < e.min ? e.min - n : n > e.max ? n - e.max : 0;
}

// What no distribution avoids: the subject's students beyond the sum of its courses' limits.
int32_t Blockungsverbesserung::mindestensAusserhalb(int f) const {
  int64_t min = 0, max = 0;
  for (int u : einheitenDesFachs_[static_cast<size_t>(f)]) {
    min += a_.einheiten[static_cast<size_t>(u)].min;
    max += a_.einheiten[static_cast<size_t>(u)].max;
  }
  const int64_t n = nachfrage_[static_cast<size_t>(f)];
  return static_cast<int32_t>(std::max<int64_t>(0, n - max) + std::max<int64_t>(0, min - n));
}

void Blockungsverbesserung::pruefe() {
  ++bewertungen_;
  if (--bis_ > 0) return;
  bis_ = PruefAbstand;
  if (pruefe_) pruefe_();
}

uint64_t Blockungsverbesserung::zufall() {
  // splitmix64: the same sequence everywhere.
  uint64_t z = (zustand_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Blockungsverbesserung::maskeNeu(int u) {
  uint64_t m = 0;
  for (size_t e = 0; e < a_.elemente.size(); ++e)
    if (a_.elemente[e].einheit == u && a_.elemente[e].block >= 0) m |= bit(a_.elemente[e].block);
  maske_[static_cast<size_t>(u)] = m;
  markiere(u);
  fachNeu(a_.einheiten[static_cast<size_t>(u)].fach);
}

bool Blockungsverbesserung::verschiebbar(int e, int b, int ohne) const {
  if (b < 0 || b >= a_.bloecke) return false;
  const auto& el = a_.elemente[static_cast<size_t>(e)];
  if (el.block == b) return false;
  for (int f : imBlock_[static_cast<size_t>(b)]) {
    if (f == ohne || f == e) continue;
    const auto& o = a_.elemente[static_cast<size_t>(f)];
    // The parts of one course stay apart, and so do the parallel courses of a subject.
    if (el.einheit >= 0 && o.einheit >= 0 &&
        (o.einheit == el.einheit || (a_.einheiten[static_cast<size_t>(o.einheit)].fach ==
                                                      a_.einheiten[static_cast<size_t>(el.einheit)].fach)))
      return false;
    if (el.lehrer >= 0 && o.lehrer == el.lehrer && o.kuerzel != el.kuerzel) return false;
  }
  return true;
}

void Blockungsverbesserung::setzeBlock(int e, int b) {
  auto& el = a_.elemente[static_cast<size_t>(e)];
  if (el.block == b) return;
  if (el.block >= 0) {
    auto& liste = imBlock_[static_cast<size_t>(el.block)];
    liste.erase(std::find(liste.begin(), liste.end(), e));
  }
  el.block = b;
  if (b >= 0) {
    auto& liste = imBlock_[static_cast<size_t>(b)];
    liste.insert(std::lower_bound(liste.begin(), liste.end(), e), e);
  }
  if (el.einheit >= 0) maskeNeu(el.einheit);
}

bool Blockungsverbesserung::konflikt(int s) const {
  const auto& st = a_.schueler[static_cast<size_t>(s)];
  uint64_t gesehen = st.fest, doppelt = 0;
  const auto nimm = [&](int u) {
    const uint64_t m = maske_[static_cast<size_t>(u)];
    doppelt |= gesehen & m;
    gesehen |= m;
  };
  for (int u : st.festeEinheiten) nimm(u);
  for (int u : st.einheiten) nimm(u);
  return doppelt != 0;
}

uint64_t Blockungsverbesserung::festBelegt(const Verbesserungsaufgabe::Schueler& st,
                                           int* kollisionen) const {
  uint64_t belegt = st.fest;
  for (int u : st.festeEinheiten) {
    const uint64_t m = maske_[static_cast<size_t>(u)];
    if (kollisionen && (belegt & m)) ++*kollisionen;
    belegt |= m;
  }
  return belegt;
}

// The fewest collisions the blocking leaves the student, sizes aside: for every choice of the
// courses over several blocks, his other free choices minus a largest matching of them to
// the blocks still free.
int Blockungsverbesserung::fewestKollisionen(int s) {
  pruefe();
  const auto& st = a_.schueler[static_cast<size_t>(s)];
  int fest = 0;
  const uint64_t belegt = festBelegt(st, &fest);
  teileWahlen(st);
  if (kombinationen(st, -1) > MaxKombinationen || einzeln_.size() > 64) return fest + dfsKollisionen(s);
  stelle_.assign(mehrfach_.size(), 0);
  int beste = std::numeric_limits<int>::max();
  for (;;) {
    uint64_t bel = belegt;
    int kol = 0;
    for (size_t k = 0; k < mehrfach_.size(); ++k) {
      const auto& liste = einheitenDesFachs_[static_cast<size_t>(st.wahlen[static_cast<size_t>(mehrfach_[k])])];
      const uint64_t m = maske_[static_cast<size_t>(liste[static_cast<size_t>(stelle_[k])])];
      kol += (bel & m) ? 1 : 0;
      bel |= m;
    }
    if (kol < beste) beste = std::min(beste, kol + matchingKollisionen(st, bel));
    if (beste == 0 || !naechsteKombination(st, -1)) break;
  }
  return fest + beste;
}

size_t Blockungsverbesserung::kombinationen(const Verbesserungsaufgabe::Schueler& st, int zwangFach) const {
  size_t zahl = 1;
  for (int i : mehrfach_) {
    const int f = st.wahlen[static_cast<size_t>(i)];
    zahl *= f == zwangFach ? 1 : einheitenDesFachs_[static_cast<size_t>(f)].size();
    if (zahl > MaxKombinationen) return MaxKombinationen + 1;
  }
  return zahl;
}

bool Blockungsverbesserung::naechsteKombination(const Verbesserungsaufgabe::Schueler& st, int zwangFach) {
  for (size_t k = 0; k < mehrfach_.size(); ++k) {
    const int f = st.wahlen[static_cast<size_t>(mehrfach_[k])];
    const size_t zahl = f == zwangFach ? 1 : einheitenDesFachs_[static_cast<size_t>(f)].size();
    if (static_cast<size_t>(++stelle_[k]) < zahl) return true;
    stelle_[k] = 0;
  }
  return false;
}

void Blockungsverbesserung::teileWahlen(const Verbesserungsaufgabe::Schueler& st) {
  mehrfach_.clear();
  einzeln_.clear();
  for (size_t i = 0; i < st.wahlen.size(); ++i)
    (mehrfachFach_[static_cast<size_t>(st.wahlen[i])] ? mehrfach_ : einzeln_).push_back(static_cast<int>(i));
}

void Blockungsverbesserung::fachNeu(int f) {
  bool mehr = false;
  uint64_t alle = 0;
  for (int u : einheitenDesFachs_[static_cast<size_t>(f)]) {
    mehr |= std::popcount(maske_[static_cast<size_t>(u)]) != 1;
    alle |= maske_[static_cast<size_t>(u)];
  }
  mehrfachFach_[static_cast<size_t>(f)] = mehr ? 1 : 0;
  fachMaske_[static_cast<size_t>(f)] = alle;
}

// The choices of einzeln_ that no matching to the free blocks reaches (augmenting paths).
int Blockungsverbesserung::matchingKollisionen(const Verbesserungsaufgabe::Schueler& st, uint64_t belegt) {
  uint64_t kand[64];
  const size_t n = einzeln_.size();
  for (size_t i = 0; i < n; ++i)
    kand[i] = fachMaske_[static_cast<size_t>(st.wahlen[static_cast<size_t>(einzeln_[i])])] & ~belegt;
  int besitzer[64];
  std::fill(besitzer, besitzer + 64, -1);
  uint64_t besucht = 0;
  const auto versuche = [&](auto&& self, int i) -> bool {
    for (uint64_t frei = kand[i] & ~besucht; frei; frei = kand[i] & ~besucht) {
      const int b = std::countr_zero(frei);
      besucht |= bit(b);
      if (besitzer[b] < 0 || self(self, besitzer[b])) {
        besitzer[b] = i;
        return true;
      }
    }
    return false;
  };
  int zugeordnet = 0;
  for (size_t i = 0; i < n; ++i) {
    besucht = 0;
    zugeordnet += versuche(versuche, static_cast<int>(i)) ? 1 : 0;
  }
  return static_cast<int>(n) - zugeordnet;
}

// What no blocking avoids: the collisions of his fixed courses, and a choice for which no
// free block is left.
int Blockungsverbesserung::mindestensKollisionen(int s) const {
  const auto& st = a_.schueler[static_cast<size_t>(s)];
  int fest = 0;
  const uint64_t belegt = festBelegt(st, &fest);
  int wahlen = 0;
  for (int f : st.wahlen) {
    bool inBloecken = true;
    for (int u : einheitenDesFachs_[static_cast<size_t>(f)]) inBloecken &= maske_[static_cast<size_t>(u)] != 0;
    wahlen += inBloecken ? 1 : 0;
  }
  return fest + std::max(0, wahlen - (a_.bloecke - std::popcount(belegt)));
}

// The same for a student with a course over several blocks: a bounded search.
int Blockungsverbesserung::dfsKollisionen(int s) {
  const auto& st = a_.schueler[static_cast<size_t>(s)];
  uint64_t belegt = festBelegt(st);
  const int n = static_cast<int>(st.wahlen.size());
  int beste = n;
  knoten_ = 0;
  const auto suche = [&](auto&& self, int i, uint64_t bel, int kol) -> void {
    if (kol >= beste || ++knoten_ > MaxKnoten) return;
    if ((knoten_ & 255) == 0) pruefe();
    if (i == n) {
      beste = kol;
      return;
    }
    for (int u : einheitenDesFachs_[static_cast<size_t>(st.wahlen[static_cast<size_t>(i)])]) {
      const uint64_t m = maske_[static_cast<size_t>(u)];
      self(self, i + 1, bel | m, kol + ((bel & m) ? 1 : 0));
      if (beste == 0) return;
    }
  };
  suche(suche, 0, belegt, 0);
  return beste;
}

void Blockungsverbesserung::entferne(int s) {
  for (int u : a_.schueler[static_cast<size_t>(s)].einheiten) --anzahl_[static_cast<size_t>(u)];
}

void Blockungsverbesserung::fuegeEin(int s) {
  for (int u : a_.schueler[static_cast<size_t>(s)].einheiten) ++anzahl_[static_cast<size_t>(u)];
}

std::pair<int, int64_t> Blockungsverbesserung::zuordnung(const Verbesserungsaufgabe::Schueler& st,
                                                         uint64_t belegt, int zwangFach,
                                                         int zwangEinheit, bool mitKollision,
                                                         int64_t grenze) {
  const size_t n = einzeln_.size();
  if (n == 0) return {0, 0};
  const int frei = a_.bloecke - std::popcount(belegt & (a_.bloecke >= 64 ? ~uint64_t{0} : bit(a_.bloecke) - 1));
  if (!mitKollision && n <= static_cast<size_t>(frei)) {
    const auto r = ungarisch(st, belegt, zwangFach, zwangEinheit, 0, grenze);
    // Cut: not below the bound, and neither is any assignment with a choice left out.
    if (r.first == 0 || r.first == Verworfen) return r;
  }
  // No clash-free assignment: as many choices as needed go to courses whose block is taken.
  return ungarisch(st, belegt, zwangFach, zwangEinheit, n);
}

// The Hungarian method on choices against free blocks and `ersatz` columns for a choice left
// out (it costs a collision, far above any course cost, and takes its cheapest course).
// Collisions -1: the assignment needs a forbidden cell.
std::pair<int, int64_t> Blockungsverbesserung::ungarisch(const Verbesserungsaufgabe::Schueler& st,
                                                         uint64_t belegt, int zwangFach,
                                                         int zwangEinheit, size_t ersatz,
                                                         int64_t grenze) {
  constexpr int64_t Verboten = int64_t{1} << 45;
  constexpr int64_t Auslassen = int64_t{1} << 40;
  const size_t n = einzeln_.size();
  spalten_.clear();
  int spalteVon[64];
  for (int b = 0; b < a_.bloecke; ++b)
    if (!(belegt & bit(b))) {
      spalteVon[b] = static_cast<int>(spalten_.size());
      spalten_.push_back(b);
    }
  const size_t echt = spalten_.size();
  const size_t m = echt + ersatz;
  matrix_.assign((n + 1) * (m + 1), Verboten);
  einheitIn_.assign((n + 1) * (m + 1), -1);
  for (size_t i = 0; i < n; ++i) {
    const int f = st.wahlen[static_cast<size_t>(einzeln_[i])];
    int billigste = -1;
    for (int u : einheitenDesFachs_[static_cast<size_t>(f)]) {
      if (f == zwangFach && u != zwangEinheit) continue;
      const int64_t g = grenz_[static_cast<size_t>(u)];
      if (billigste < 0 || g < grenz_[static_cast<size_t>(billigste)]) billigste = u;
      const uint64_t mk = maske_[static_cast<size_t>(u)];
      if (mk & belegt) continue;
      const auto j = static_cast<size_t>(spalteVon[std::countr_zero(mk)]);
      const size_t z = (i + 1) * (m + 1) + j + 1;
      if (g < matrix_[z]) {
        matrix_[z] = g;
        einheitIn_[z] = u;
      }
    }
    for (size_t j = echt; j < m; ++j) {
      const size_t z = (i + 1) * (m + 1) + j + 1;
      matrix_[z] = Auslassen + grenz_[static_cast<size_t>(billigste)];
      einheitIn_[z] = billigste;
    }
  }
  potU_.assign(n + 1, 0);
  potV_.assign(m + 1, 0);
  zeile_.assign(m + 1, 0);
  weg_.assign(m + 1, 0);
  minv_.resize(m + 1);
  benutzt_.resize(m + 1);
  // Each row's cheapest cell, and what the rows after each one cost at least: with the
  // optimum of the rows so far (-pv[0]) a bound on the whole.
  zeilenRest_.assign(n + 1, 0);
  if (grenze != std::numeric_limits<int64_t>::max())
    for (size_t i = n; i >= 1; --i) {
      int64_t tiefst = Verboten;
      for (size_t j = 1; j <= m; ++j) tiefst = std::min(tiefst, matrix_[i * (m + 1) + j]);
      zeilenRest_[i - 1] = zeilenRest_[i] + tiefst;
    }
  // Plain pointers: the inner loops then keep them in registers.
  int64_t* const pu = potU_.data();
  int64_t* const pv = potV_.data();
  int64_t* const minv = minv_.data();
  int* const zeile = zeile_.data();
  int* const weg = weg_.data();
  uint8_t* const benutzt = benutzt_.data();
  const int64_t* const zellen = matrix_.data();
  for (size_t i = 1; i <= n; ++i) {
    zeile[0] = static_cast<int>(i);
    size_t j0 = 0;
    std::fill(minv, minv + m + 1, std::numeric_limits<int64_t>::max());
    std::fill(benutzt, benutzt + m + 1, uint8_t{0});
    do {
      benutzt[j0] = 1;
      const auto i0 = static_cast<size_t>(zeile[j0]);
      const int64_t* const reihe = zellen + i0 * (m + 1);
      const int64_t u0 = pu[i0];
      int64_t delta = std::numeric_limits<int64_t>::max();
      size_t j1 = 0;
      for (size_t j = 1; j <= m; ++j) {
        if (benutzt[j]) continue;
        const int64_t cur = reihe[j] - u0 - pv[j];
        if (cur < minv[j]) {
          minv[j] = cur;
          weg[j] = static_cast<int>(j0);
        }
        if (minv[j] < delta) {
          delta = minv[j];
          j1 = j;
        }
      }
      for (size_t j = 0; j <= m; ++j) {
        if (benutzt[j]) {
          pu[static_cast<size_t>(zeile[j])] += delta;
          pv[j] -= delta;
        } else {
          minv[j] -= delta;
        }
      }
      j0 = j1;
    } while (zeile[j0] != 0);
    do {
      const auto j1 = static_cast<size_t>(weg[j0]);
      zeile[j0] = zeile[j1];
      j0 = j1;
    } while (j0 != 0);
    if (grenze != std::numeric_limits<int64_t>::max() && -pv[0] + zeilenRest_[i] >= grenze) return {Verworfen, 0};
  }
  if (ersatz == 0) {
    potentiale_.assign(static_cast<size_t>(a_.bloecke), 0);
    for (size_t j = 0; j < echt; ++j) potentiale_[static_cast<size_t>(spalten_[j])] = pv[j + 1];
  }
  int kol = 0;
  int64_t kosten = 0;
  for (size_t j = 1; j <= m; ++j) {
    if (zeile_[j] == 0) continue;
    const auto i = static_cast<size_t>(zeile_[j]);
    const int u = einheitIn_[i * (m + 1) + j];
    if (u < 0) return {-1, 0};
    kol += j > echt ? 1 : 0;
    kosten += grenz_[static_cast<size_t>(u)];
    aktWahl_[static_cast<size_t>(einzeln_[i - 1])] = u;
  }
  return {kol, kosten};
}

// What the choices of einzeln_ cost at least with each on a course in a block outside
// `belegt`; `sonst` where a choice has none there.
int64_t Blockungsverbesserung::freiMin(const Verbesserungsaufgabe::Schueler& st, uint64_t belegt,
                                       int zwangFach, int zwangEinheit, int64_t sonst) const {
  int64_t summe = 0;
  for (int i : einzeln_) {
    const int f = st.wahlen[static_cast<size_t>(i)];
    int64_t tiefst = std::numeric_limits<int64_t>::max();
    for (int u : einheitenDesFachs_[static_cast<size_t>(f)])
      if ((f != zwangFach || u == zwangEinheit) && !(maske_[static_cast<size_t>(u)] & belegt))
        tiefst = std::min(tiefst, grenz_[static_cast<size_t>(u)]);
    if (tiefst == std::numeric_limits<int64_t>::max()) return sonst;
    summe += tiefst;
  }
  return summe;
}

// Whether potentials kept from his last evaluation prove the assignment of his choices in
// einzeln_ the cheapest into the blocks outside `belegt`: every course's reduced cost is not
// negative, his own courses' are 0, a block he leaves free has potential 0.
bool Blockungsverbesserung::zertifikat(const Verbesserungsaufgabe::Schueler& st, int s, uint64_t belegt) {
  const int64_t* v = &potential_[static_cast<size_t>(s) * static_cast<size_t>(a_.bloecke)];
  uint64_t eigene = belegt;
  for (int i : einzeln_) {
    const uint64_t m = maske_[static_cast<size_t>(st.einheiten[static_cast<size_t>(i)])];
    if (eigene & m) return false;
    eigene |= m;
  }
  const auto pot = [&](uint64_t m) {
    const int b = std::countr_zero(m);
    return (eigene & ~belegt & m) ? std::min<int64_t>(v[b], 0) : 0;
  };
  for (int i : einzeln_) {
    const int u0 = st.einheiten[static_cast<size_t>(i)];
    const int64_t zeile = grenz_[static_cast<size_t>(u0)] - pot(maske_[static_cast<size_t>(u0)]);
    for (int u : einheitenDesFachs_[static_cast<size_t>(st.wahlen[static_cast<size_t>(i)])]) {
      const uint64_t m = maske_[static_cast<size_t>(u)];
      if (m & belegt) continue;
      if (grenz_[static_cast<size_t>(u)] - zeile - pot(m) < 0) return false;
    }
  }
  return true;
}

// The student's best assignment given everybody else: fewest collisions, then the least rise
// of the course costs; he changes only for a strictly better one, so every change lowers the
// total and the rounds end.
bool Blockungsverbesserung::besteAntwort(int s, int zwangFach, int zwangEinheit) {
  auto& st = a_.schueler[static_cast<size_t>(s)];
  const size_t n = st.wahlen.size();
  if (n == 0) return false;
  pruefe();
  // Nothing he sees has changed since his last answer: it would be the same. (The check
  // above still counts it, so an abort comes at the same answers as when it is evaluated.)
  if (zwangFach < 0 && unveraendert(s)) return false;
  entferne(s);
  int basisKol = 0;
  const uint64_t basis = festBelegt(st, &basisKol);
  // His assignment as it stands, and whether each choice holds a cheapest course: without a
  // collision nothing then beats it.
  int altKol = basisKol;
  int64_t altKosten = 0;
  bool billigst = true;
  {
    uint64_t bel = basis;
    for (size_t i = 0; i < n; ++i) {
      int64_t tiefst = std::numeric_limits<int64_t>::max();
      for (int u : einheitenDesFachs_[static_cast<size_t>(st.wahlen[i])]) {
        grenz_[static_cast<size_t>(u)] = grenzkosten(u);
        tiefst = std::min(tiefst, grenz_[static_cast<size_t>(u)]);
      }
      const int u = st.einheiten[i];
      const uint64_t m = maske_[static_cast<size_t>(u)];
      altKol += (bel & m) ? 1 : 0;
      bel |= m;
      altKosten += grenz_[static_cast<size_t>(u)];
      billigst &= grenz_[static_cast<size_t>(u)] == tiefst;
    }
  }
  bool anders = false, tief = false;
  if (zwangFach >= 0 || altKol > basisKol || !billigst) {
    // A forced course starts from nothing: whatever the search finds is taken.
    constexpr int Keine = std::numeric_limits<int>::max() / 2;
    int besteKol = zwangFach >= 0 ? Keine : altKol;
    int64_t besteKosten = zwangFach >= 0 ? std::numeric_limits<int64_t>::max() / 2 : altKosten;
    bestWahl_ = st.einheiten;
    aktWahl_ = st.einheiten;
    teileWahlen(st);
    int neuPot = 0, eigenPot = 0;
    if (kombinationen(st, zwangFach) <= MaxKombinationen) {
      // What the choices of einzeln_ cost at least, each on its cheapest course.
      int64_t einzelnMin = 0;
      for (int i : einzeln_) {
        const int f = st.wahlen[static_cast<size_t>(i)];
        int64_t tiefst = std::numeric_limits<int64_t>::max();
        for (int u : einheitenDesFachs_[static_cast<size_t>(f)])
          if (f != zwangFach || u == zwangEinheit) tiefst = std::min(tiefst, grenz_[static_cast<size_t>(u)]);
        einzelnMin += tiefst;
      }
      // The potentials of his last evaluation may prove his assignment as it stands the best
      // for its courses over several blocks.
      const bool bewiesen = zwangFach < 0 && altKol == basisKol && hatPotential_[static_cast<size_t>(s)] &&
                            zertifikat(st, s, basis);
      // Potentials for the best combination so far, and for his own: they are kept for him.
      bool besteMitPot = false, eigeneMitPot = false;
      stelle_.assign(mehrfach_.size(), 0);
      for (int kombi = 1;; ++kombi) {
        if (kombi % 16 == 0) pruefe();
        uint64_t bel = basis;
        int kol = basisKol;
        int64_t kost = 0;
        bool eigene = true;
        for (size_t k = 0; k < mehrfach_.size(); ++k) {
          const auto i = static_cast<size_t>(mehrfach_[k]);
          const int f = st.wahlen[i];
          const int u = f == zwangFach ? zwangEinheit
                                       : einheitenDesFachs_[static_cast<size_t>(f)][static_cast<size_t>(stelle_[k])];
          aktWahl_[i] = u;
          eigene &= u == st.einheiten[i];
          const uint64_t m = maske_[static_cast<size_t>(u)];
          kol += (bel & m) ? 1 : 0;
          bel |= m;
          kost += grenz_[static_cast<size_t>(u)];
        }
        const int64_t untergrenze = kost + einzelnMin;
        // The choices no matching reaches are left out by every assignment: with them the
        // bound may already lose (his own combination still runs where it keeps potentials).
        const bool offen = !(bewiesen && eigene) && std::tie(kol, untergrenze) < std::tie(besteKol, besteKosten);
        const int fehlend = offen && einzeln_.size() <= 64 ? matchingKollisionen(st, bel) : 0;
        // Without a choice left out each one takes a course in a block still free.
        const int64_t grenze = offen && !(eigene && fehlend == 0)
                                   ? kost + (fehlend == 0 ? freiMin(st, bel, zwangFach, zwangEinheit, einzelnMin) : einzelnMin)
                                   : untergrenze;
        if (offen && ((eigene && fehlend == 0) ||
                      std::pair(kol + fehlend, grenze) < std::pair(besteKol, besteKosten))) {
          // Of equal collisions only a cheaper one counts; his own combination runs whole, its
          // potentials are kept.
          const int64_t schnitt = !eigene && kol == besteKol ? besteKosten - kost : std::numeric_limits<int64_t>::max();
          const auto [k2, c2] = zuordnung(st, bel, zwangFach, zwangEinheit, fehlend > 0, schnitt);
          kol += k2;
          kost += c2;
          if (std::tie(kol, kost) < std::tie(besteKol, besteKosten)) {
            besteKol = kol;
            besteKosten = kost;
            bestWahl_ = aktWahl_;
            besteMitPot = k2 == 0;
            if (besteMitPot) bestePotentiale_ = potentiale_;
          }
          if (eigene && k2 == 0) {
            eigeneMitPot = true;
            eigenePotentiale_ = potentiale_;
          }
        }
        if (!naechsteKombination(st, zwangFach)) break;
      }
      neuPot = besteMitPot ? 1 : 0;
      eigenPot = bewiesen ? 2 : eigeneMitPot ? 1 : 0;
    } else {
      // A cut search may end elsewhere from another start: it proves nothing for next time.
      tief = true;
      sucheTief(st, basis, basisKol, zwangFach, zwangEinheit, besteKol, besteKosten);
    }
    anders = zwangFach >= 0 ? besteKol < Keine && bestWahl_ != st.einheiten
                            : std::tie(besteKol, besteKosten) < std::tie(altKol, altKosten);
    if (anders) {
      std::swap(st.einheiten, bestWahl_);
      if (protokolliere_) protokoll_.emplace_back(s, bestWahl_);
      for (size_t i = 0; i < n; ++i)
        if (st.einheiten[i] != bestWahl_[i]) {
          markiere(st.einheiten[i]);
          markiere(bestWahl_[i]);
        }
    }
    // What proves his assignment next time.
    const int pot = anders ? neuPot : eigenPot;
    if (pot == 1)
      std::copy((anders ? bestePotentiale_ : eigenePotentiale_).begin(),
                (anders ? bestePotentiale_ : eigenePotentiale_).end(),
                potential_.begin() + static_cast<std::ptrdiff_t>(s) * a_.bloecke);
    hatPotential_[static_cast<size_t>(s)] = pot != 0 ? 1 : 0;
  }
  fuegeEin(s);
  const uint8_t k = konflikt(s) ? 1 : 0;
  konflikte_ += k - konflikt_[static_cast<size_t>(s)];
  konflikt_[static_cast<size_t>(s)] = k;
  // A forced course gives no answer to keep.
  gesehen_[static_cast<size_t>(s)] = zwangFach < 0 && !tief ? uhr_ : 0;
  return anders;
}

bool Blockungsverbesserung::unveraendert(int s) const {
  const uint64_t seit = gesehen_[static_cast<size_t>(s)];
  if (seit == 0) return false;
  const auto& st = a_.schueler[static_cast<size_t>(s)];
  for (int f : st.wahlen)
    for (int u : einheitenDesFachs_[static_cast<size_t>(f)])
      if (stempel_[static_cast<size_t>(u)] > seit) return false;
  for (int u : st.festeEinheiten)
    if (stempel_[static_cast<size_t>(u)] > seit) return false;
  return true;
}

// Where the courses over several blocks offer too many combinations: a branch and bound over
// all choices, the choices with the fewest courses first, cut after MaxKnoten nodes.
void Blockungsverbesserung::sucheTief(const Verbesserungsaufgabe::Schueler& st, uint64_t basis,
                                      int basisKol, int zwangFach, int zwangEinheit, int& besteKol,
                                      int64_t& besteKosten) {
  const size_t n = st.wahlen.size();
  reihe_.resize(n);
  for (size_t i = 0; i < n; ++i) reihe_[i] = static_cast<int>(i);
  const auto zahl = [&](int i) {
    return einheitenDesFachs_[static_cast<size_t>(st.wahlen[static_cast<size_t>(i)])].size();
  };
  std::stable_sort(reihe_.begin(), reihe_.end(), [&](int x, int y) { return zahl(x) < zahl(y); });
  rest_.assign(n + 1, 0);
  for (size_t k = n; k-- > 0;) {
    int64_t m = std::numeric_limits<int64_t>::max();
    const int fach = st.wahlen[static_cast<size_t>(reihe_[k])];
    for (int u : einheitenDesFachs_[static_cast<size_t>(fach)])
      if (fach != zwangFach || u == zwangEinheit) m = std::min(m, grenz_[static_cast<size_t>(u)]);
    rest_[k] = rest_[k + 1] + m;
  }
  knoten_ = 0;
  const int knotenGrenze = zwangFach >= 0 ? MaxKnoten / 10 : MaxKnoten;
  const auto suche = [&](auto&& self, size_t k, uint64_t bel, int kol, int64_t kost) -> void {
    if (kol > besteKol || (kol == besteKol && kost + rest_[k] >= besteKosten)) return;
    if (k == n) {
      besteKol = kol;
      besteKosten = kost;
      bestWahl_ = aktWahl_;
      return;
    }
    if (++knoten_ > knotenGrenze) return;
    if ((knoten_ & 255) == 0) pruefe();
    const int i = reihe_[k];
    const auto& einheiten = einheitenDesFachs_[static_cast<size_t>(st.wahlen[static_cast<size_t>(i)])];
    // Free blocks first, then the cheapest course; the first of equals wins.
    struct Kand {
      int u;
      int kol;
      int64_t kost;
    };
    Kand kand[16];
    size_t nk = 0;
    const bool zwang = st.wahlen[static_cast<size_t>(i)] == zwangFach;
    for (int u : einheiten) {
      if (nk == 16) break;
      if (zwang && u != zwangEinheit) continue;
      const uint64_t m = maske_[static_cast<size_t>(u)];
      Kand c{u, (bel & m) ? 1 : 0, grenz_[static_cast<size_t>(u)]};
      size_t j = nk++;
      while (j > 0 && std::tie(c.kol, c.kost) < std::tie(kand[j - 1].kol, kand[j - 1].kost)) {
        kand[j] = kand[j - 1];
        --j;
      }
      kand[j] = c;
    }
    for (size_t j = 0; j < nk; ++j) {
      aktWahl_[static_cast<size_t>(i)] = kand[j].u;
      self(self, k + 1, bel | maske_[static_cast<size_t>(kand[j].u)], kol + kand[j].kol,
           kost + kand[j].kost);
    }
  };
  suche(suche, 0, basis, basisKol, 0);
}

Verbesserungsguete Blockungsverbesserung::guete() const {
  Verbesserungsguete g;
  g.konflikte = konflikte_;
  for (size_t u = 0; u < a_.einheiten.size(); ++u) {
    const auto& e = a_.einheiten[u];
    g.ueberRahmen += e.gewicht * ausserhalb(static_cast<int>(u));
    g.kosten += kosten(static_cast<int>(u), anzahl_[u]);
  }
  for (const auto& liste : einheitenDesFachs_) {
    if (liste.size() < 2) continue;
    int32_t lo = anzahl_[static_cast<size_t>(liste[0])], hi = lo;
    for (int u : liste) {
      lo = std::min(lo, anzahl_[static_cast<size_t>(u)]);
      hi = std::max(hi, anzahl_[static_cast<size_t>(u)]);
    }
    g.spreizungMax = std::max(g.spreizungMax, hi - lo);
    g.spreizungSumme += hi - lo;
  }
  for (const auto& liste : imBlock_)
    for (size_t i = 0; i < liste.size(); ++i)
      g.parallele += zweiterDesFachs(liste, i) ? 1 : 0;
  return g;
}

Verbesserungsguete Blockungsverbesserung::untereSchranke() const {
  Verbesserungsguete g;
  // Elements of a subject that stay side by side in a block: none of them may move.
  std::vector<int> fest;
  for (const auto& liste : imBlock_) {
    fest.clear();
    for (int e : liste)
      if (!a_.elemente[static_cast<size_t>(e)].beweglich) fest.push_back(e);
    for (size_t i = 0; i < fest.size(); ++i) g.parallele += zweiterDesFachs(fest, i) ? 1 : 0;
  }
  for (size_t s = 0; s < a_.schueler.size(); ++s) g.konflikte += mindestensKollisionen(static_cast<int>(s)) > 0 ? 1 : 0;
  for (size_t f = 0; f < einheitenDesFachs_.size(); ++f) {
    // Each student beyond the limits weighs as the elements of his course, at least the
    // fewest of the subject's.
    int gewicht = std::numeric_limits<int>::max();
    for (int u : einheitenDesFachs_[f]) gewicht = std::min(gewicht, a_.einheiten[static_cast<size_t>(u)].gewicht);
    if (!einheitenDesFachs_[f].empty()) g.ueberRahmen += gewicht * mindestensAusserhalb(static_cast<int>(f));
    const auto k = static_cast<int32_t>(einheitenDesFachs_[f].size());
    if (k < 2) continue;
    const int s = nachfrage_[f] % k != 0 ? 1 : 0;
    g.spreizungMax = std::max(g.spreizungMax, s);
    g.spreizungSumme += s;
  }
  return g;
}

void Blockungsverbesserung::merke() {
  besteBloecke_.resize(a_.elemente.size());
  for (size_t e = 0; e < a_.elemente.size(); ++e) besteBloecke_[e] = a_.elemente[e].block;
  besteZuordnung_.resize(a_.schueler.size());
  for (size_t s = 0; s < a_.schueler.size(); ++s) besteZuordnung_[s] = a_.schueler[s].einheiten;
}

void Blockungsverbesserung::verteileRunden() {
  for (int runde = 0; runde < 100; ++runde) {
    bool geaendert = false;
    for (size_t s = 0; s < a_.schueler.size(); ++s) geaendert |= besteAntwort(static_cast<int>(s));
    if (!geaendert) break;
  }
}

void Blockungsverbesserung::blockungsSuche() {
  const size_t ns = a_.schueler.size();
  std::vector<int> kol(ns), mindestens(ns);
  int summe = 0, schranke = 0;
  for (size_t s = 0; s < ns; ++s) {
    summe += kol[s] = fewestKollisionen(static_cast<int>(s));
    schranke += mindestens[s] = mindestensKollisionen(static_cast<int>(s));
  }
  if (summe == schranke) return;
  std::vector<int> besteBloecke;
  for (const auto& e : a_.elemente) besteBloecke.push_back(e.block);
  int besteSumme = summe, still = 0;
  std::vector<int> rueck(Rueckblick, summe);
  std::vector<int> betroffen, marke(ns, -1), alt;
  std::vector<int> mitKol, faecher, kand;
  const auto zurueck = [&](const std::vector<int>& bloecke) {
    for (size_t e = 0; e < bloecke.size(); ++e) setzeBlock(static_cast<int>(e), bloecke[e]);
  };
  for (int schritt = 0; schritt < BlockungsSchritte && besteSumme > schranke; ++schritt) {
    blockungsSchritt_ = schritt;
    mitKol.clear();
    for (size_t s = 0; s < ns; ++s)
      if (kol[s] > mindestens[s]) mitKol.push_back(static_cast<int>(s));
    if (mitKol.empty()) break;
    const auto& st = a_.schueler[static_cast<size_t>(mitKol[static_cast<size_t>(zufall(static_cast<int>(mitKol.size())))])];
    faecher.clear();
    for (int f : st.wahlen)
      if (!beweglicheDesFachs_[static_cast<size_t>(f)].empty()) faecher.push_back(f);
    for (int u : st.festeEinheiten) {
      const int f = a_.einheiten[static_cast<size_t>(u)].fach;
      if (!beweglicheDesFachs_[static_cast<size_t>(f)].empty()) faecher.push_back(f);
    }
    if (faecher.empty()) continue;
    const int f = faecher[static_cast<size_t>(zufall(static_cast<int>(faecher.size())))];
    const auto& beweglich = beweglicheDesFachs_[static_cast<size_t>(f)];
    const int e = beweglich[static_cast<size_t>(zufall(static_cast<int>(beweglich.size())))];
    const int von = a_.elemente[static_cast<size_t>(e)].block;
    const int nach = zufall(a_.bloecke);
    int e2 = -1;
    if (von >= 0 && zufall(2) == 0) {
      kand.clear();
      for (int x : imBlock_[static_cast<size_t>(nach)])
        if (a_.elemente[static_cast<size_t>(x)].beweglich) kand.push_back(x);
      if (!kand.empty()) e2 = kand[static_cast<size_t>(zufall(static_cast<int>(kand.size())))];
    }
    if (!verschiebbar(e, nach, e2) || (e2 >= 0 && !verschiebbar(e2, von, e))) continue;
    setzeBlock(e, nach);
    if (e2 >= 0) setzeBlock(e2, von);
    betroffen.clear();
    const auto sammle = [&](int fach) {
      for (int s : schuelerDesFachs_[static_cast<size_t>(fach)])
        if (marke[static_cast<size_t>(s)] != schritt) {
          marke[static_cast<size_t>(s)] = schritt;
          betroffen.push_back(s);
        }
    };
    sammle(f);
    if (e2 >= 0)
      sammle(a_.einheiten[static_cast<size_t>(a_.elemente[static_cast<size_t>(e2)].einheit)].fach);
    alt.clear();
    int neu = summe;
    for (int s : betroffen) {
      alt.push_back(kol[static_cast<size_t>(s)]);
      neu -= kol[static_cast<size_t>(s)];
      kol[static_cast<size_t>(s)] = fewestKollisionen(s);
      neu += kol[static_cast<size_t>(s)];
    }
    const size_t stelle = static_cast<size_t>(schritt % Rueckblick);
    if (neu <= summe || neu <= rueck[stelle]) {
      summe = neu;
    } else {
      if (e2 >= 0) setzeBlock(e2, nach);
      setzeBlock(e, von);
      for (size_t i = 0; i < betroffen.size(); ++i) kol[static_cast<size_t>(betroffen[i])] = alt[i];
    }
    rueck[stelle] = summe;
    if (summe < besteSumme) {
      besteSumme = summe;
      for (size_t x = 0; x < a_.elemente.size(); ++x) besteBloecke[x] = a_.elemente[x].block;
      still = 0;
    } else if (++still > Stillstand) {
      zurueck(besteBloecke);
      for (size_t s = 0; s < ns; ++s) kol[s] = fewestKollisionen(static_cast<int>(s));
      summe = besteSumme;
      std::fill(rueck.begin(), rueck.end(), summe);
      still = 0;
    }
  }
  zurueck(besteBloecke);
  zaehleKonflikte();
}

// The closed set of elements of two blocks that shares students with the element: swapped
// between the blocks, no student gains a collision and no course changes its size. Empty when
// the set holds an element that may not move or grows too large.
bool Blockungsverbesserung::kette(int e, int b2, std::vector<int>& menge) {
  const int b1 = a_.elemente[static_cast<size_t>(e)].block;
  menge.clear();
  if (b1 < 0 || b1 == b2) return false;
  const uint64_t beide = bit(b1) | bit(b2);
  menge.push_back(e);
  for (size_t i = 0; i < menge.size(); ++i) {
    const auto& x = a_.elemente[static_cast<size_t>(menge[i])];
    if (!x.beweglich || x.einheit < 0 || menge.size() > 48) return false;
    const int ander = x.block == b1 ? b2 : b1;
    const int fach = a_.einheiten[static_cast<size_t>(x.einheit)].fach;
    for (int s : schuelerDesFachs_[static_cast<size_t>(fach)]) {
      const auto& st = a_.schueler[static_cast<size_t>(s)];
      bool auf = false;
      for (int u : st.einheiten) auf |= u == x.einheit;
      for (int u : st.festeEinheiten) auf |= u == x.einheit;
      if (!auf) continue;
      if (st.fest & bit(ander)) return false;
      const auto nimm = [&](int u) {
        if (!(maske_[static_cast<size_t>(u)] & beide)) return;
        for (int y : imBlock_[static_cast<size_t>(ander)])
          if (a_.elemente[static_cast<size_t>(y)].einheit == u &&
              std::find(menge.begin(), menge.end(), y) == menge.end())
            menge.push_back(y);
      };
      for (int u : st.einheiten) nimm(u);
      for (int u : st.festeEinheiten) nimm(u);
    }
    // The other parts of its course in the other block go along.
    for (int y : imBlock_[static_cast<size_t>(ander)])
      if (a_.elemente[static_cast<size_t>(y)].einheit == x.einheit &&
          std::find(menge.begin(), menge.end(), y) == menge.end())
        menge.push_back(y);
  }
  // Whatever stays in the blocks must accept what comes.
  for (int x : menge) {
    const auto& el = a_.elemente[static_cast<size_t>(x)];
    const int ziel = el.block == b1 ? b2 : b1;
    for (int f : imBlock_[static_cast<size_t>(ziel)]) {
      if (std::find(menge.begin(), menge.end(), f) != menge.end()) continue;
      const auto& o = a_.elemente[static_cast<size_t>(f)];
      // The parts of one course stay apart, and so do the parallel courses of a subject.
      if (o.einheit >= 0 && el.einheit >= 0 &&
          a_.einheiten[static_cast<size_t>(o.einheit)].fach == a_.einheiten[static_cast<size_t>(el.einheit)].fach)
        return false;
      if (el.lehrer >= 0 && o.lehrer == el.lehrer && o.kuerzel != el.kuerzel) return false;
    }
  }
  return true;
}

void Blockungsverbesserung::gemeinsameSuche() {
  const size_t ns = a_.schueler.size();
  const Verbesserungsguete schranke = untereSchranke();
  Verbesserungsguete g = guete();
  std::vector<Verbesserungsguete> rueck(Rueckblick, g);
  std::vector<int> betroffen, marke(ns, -1), faecher, kand, menge;
  std::vector<int> fachMarke(static_cast<size_t>(a_.faecher), -1);
  std::vector<std::pair<int, int>> zuege;  // element, its block before
  // Without a movable course only students move.
  bool beweglich = false;
  for (const auto& liste : beweglicheDesFachs_) beweglich |= !liste.empty();
  const auto waehlbar = [&](size_t x) {
    return beweglich ? !beweglicheDesFachs_[x].empty() : einheitenDesFachs_[x].size() > 1;
  };
  // Undoes the students' changes since the step began, the last first.
  const auto zuruecknehmen = [&] {
    for (auto it = protokoll_.rbegin(); it != protokoll_.rend(); ++it) {
      auto& einheiten = a_.schueler[static_cast<size_t>(it->first)].einheiten;
      for (int u : einheiten) markiere(u);
      for (int u : it->second) markiere(u);
      entferne(it->first);
      einheiten = std::move(it->second);
      fuegeEin(it->first);
    }
  };
  const auto konflikteNeu = [&](const std::vector<int>& schueler) {
    for (int s : schueler) {
      const uint8_t k = konflikt(s) ? 1 : 0;
      konflikte_ += k - konflikt_[static_cast<size_t>(s)];
      konflikt_[static_cast<size_t>(s)] = k;
    }
  };
  int still = 0;
  protokolliere_ = true;
  for (int schritt = 0; schritt < GemeinsameSchritte; ++schritt) {
    gemeinsamerSchritt_ = schritt;
    if (!schranke.besserAls(g)) break;
    // The subject to work on: of a student with a clash, the one with the largest spread or a
    // course outside its limits, or any.
    int f = -1;
    const int art = zufall(3);
    if (art == 0 && g.konflikte > 0) {
      kand.clear();
      for (size_t s = 0; s < ns; ++s)
        if (konflikt_[s]) kand.push_back(static_cast<int>(s));
      const auto& st = a_.schueler[static_cast<size_t>(kand[static_cast<size_t>(zufall(static_cast<int>(kand.size())))])];
      faecher.clear();
      for (int x : st.wahlen)
        if (waehlbar(static_cast<size_t>(x))) faecher.push_back(x);
      if (!faecher.empty()) f = faecher[static_cast<size_t>(zufall(static_cast<int>(faecher.size())))];
    } else if (art == 1) {
      int bester = -1;
      for (size_t x = 0; x < einheitenDesFachs_.size(); ++x) {
        if (!waehlbar(x)) continue;
        int32_t lo = std::numeric_limits<int32_t>::max(), hi = 0, jenseits = 0;
        for (int u : einheitenDesFachs_[x]) {
          lo = std::min(lo, anzahl_[static_cast<size_t>(u)]);
          hi = std::max(hi, anzahl_[static_cast<size_t>(u)]);
          jenseits += ausserhalb(u);
        }
        // Students beyond the limits that a distribution could avoid come first, half of the
        // time: where none can be avoided, the spread alone decides.
        const bool vermeidbar = jenseits > mindestensAusserhalb(static_cast<int>(x)) && zufall(2) == 0;
        const int wert = (vermeidbar ? 1 << 20 : 0) + (hi - lo) * 16 + zufall(16);
        if (wert > bester) {
          bester = wert;
          f = static_cast<int>(x);
        }
      }
    }
    if (f < 0) {
      faecher.clear();
      for (size_t x = 0; x < einheitenDesFachs_.size(); ++x)
        if (waehlbar(x)) faecher.push_back(static_cast<int>(x));
      if (faecher.empty()) break;
      f = faecher[static_cast<size_t>(zufall(static_cast<int>(faecher.size())))];
    }
    protokoll_.clear();
    if (!beweglich || (art == 1 && zufall(2) == 0)) {
      // A student of the subject's largest course into its smallest, his other choices anew.
      const auto& liste = einheitenDesFachs_[static_cast<size_t>(f)];
      int gross = liste[0], klein = liste[0];
      for (int u : liste) {
        if (anzahl_[static_cast<size_t>(u)] > anzahl_[static_cast<size_t>(gross)]) gross = u;
        if (anzahl_[static_cast<size_t>(u)] < anzahl_[static_cast<size_t>(klein)]) klein = u;
      }
      kand.clear();
      for (int s : schuelerDesFachs_[static_cast<size_t>(f)]) {
        const auto& eigene = a_.schueler[static_cast<size_t>(s)].einheiten;
        if (std::find(eigene.begin(), eigene.end(), gross) != eigene.end()) kand.push_back(s);
      }
      if (gross == klein || kand.empty()) continue;
      const int s = kand[static_cast<size_t>(zufall(static_cast<int>(kand.size())))];
      const int altKonflikte = konflikte_;
      const uint8_t altK = konflikt_[static_cast<size_t>(s)];
      if (!besteAntwort(s, f, klein)) continue;
      const Verbesserungsguete neu = guete();
      const size_t stelle = static_cast<size_t>(schritt % Rueckblick);
      if (neu <= g || neu <= rueck[stelle]) {
        g = neu;
      } else {
        zuruecknehmen();
        konflikt_[static_cast<size_t>(s)] = altK;
        konflikte_ = altKonflikte;
      }
      rueck[stelle] = g;
      if (festhalten(g, still)) break;
      continue;
    }
    const auto& bewegliche = beweglicheDesFachs_[static_cast<size_t>(f)];
    if (bewegliche.empty()) continue;
    const int e = bewegliche[static_cast<size_t>(zufall(static_cast<int>(bewegliche.size())))];
    const int von = a_.elemente[static_cast<size_t>(e)].block;
    const int nach = zufall(a_.bloecke);
    zuege.clear();
    const int zug = zufall(3);
    if (zug == 0 && von >= 0 && von != nach) {
      // A closed set between two blocks.
      if (!kette(e, nach, menge)) continue;
      for (int x : menge) zuege.emplace_back(x, a_.elemente[static_cast<size_t>(x)].block);
    } else {
      int e2 = -1;
      if (zug == 1 && von >= 0) {
        kand.clear();
        for (int x : imBlock_[static_cast<size_t>(nach)])
          if (a_.elemente[static_cast<size_t>(x)].beweglich) kand.push_back(x);
        if (!kand.empty()) e2 = kand[static_cast<size_t>(zufall(static_cast<int>(kand.size())))];
      }
      if (!verschiebbar(e, nach, e2) || (e2 >= 0 && !verschiebbar(e2, von, e))) continue;
      zuege.emplace_back(e, von);
      if (e2 >= 0) zuege.emplace_back(e2, nach);
    }
    betroffen.clear();
    for (const auto& [x, alt] : zuege) {
      const int fach = a_.einheiten[static_cast<size_t>(a_.elemente[static_cast<size_t>(x)].einheit)].fach;
      if (fachMarke[static_cast<size_t>(fach)] == schritt) continue;
      fachMarke[static_cast<size_t>(fach)] = schritt;
      for (int s : schuelerDesFachs_[static_cast<size_t>(fach)])
        if (marke[static_cast<size_t>(s)] != schritt) {
          marke[static_cast<size_t>(s)] = schritt;
          betroffen.push_back(s);
        }
    }
    std::sort(betroffen.begin(), betroffen.end());
    const int altKonflikte = konflikte_;
    for (const auto& [x, alt] : zuege) {
      const int ziel = x == e && zuege.size() <= 2 ? nach
                       : zuege.size() <= 2        ? von
                                                  : (alt == von ? nach : von);
      setzeBlock(x, ziel);
    }
    konflikteNeu(betroffen);
    // Every student of a subject whose course moves takes his best assignment.
    for (int runde = 0; runde < 2; ++runde) {
      bool geaendert = false;
      for (int s : betroffen) geaendert |= besteAntwort(s);
      if (!geaendert) break;
    }
    const Verbesserungsguete neu = guete();
    const size_t stelle = static_cast<size_t>(schritt % Rueckblick);
    if (neu <= g || neu <= rueck[stelle]) {
      g = neu;
    } else {
      for (auto it = zuege.rbegin(); it != zuege.rend(); ++it) setzeBlock(it->first, it->second);
      zuruecknehmen();
      konflikteNeu(betroffen);
      konflikte_ = altKonflikte;
    }
    rueck[stelle] = g;
    if (festhalten(g, still)) break;
  }
  protokolliere_ = false;
  protokoll_.clear();
  gemeinsamerSchritt_ = GemeinsameSchritte;
}

// Keeps a new best; true once the search has gone too long without one.
bool Blockungsverbesserung::festhalten(const Verbesserungsguete& g, int& still) {
  if (nimm(g)) {
    still = 0;
    return false;
  }
  return ++still > GemeinsamerStillstand;
}

bool Blockungsverbesserung::nimm(const Verbesserungsguete& g) {
  if (!(g < beste_)) return false;
  // Without fewer clashes or students beyond the limits, the spreads together never grow
  // beyond what the passes left: a lower largest spread is no gain at that price.
  if (std::tie(g.konflikte, g.ueberRahmen) >= std::tie(anfang_.konflikte, anfang_.ueberRahmen) &&
      g.spreizungSumme > anfang_.spreizungSumme)
    return false;
  beste_ = g;
  merke();
  return true;
}

int Blockungsverbesserung::Fortschritt() const {
  // Each start its share; in it the blocking search takes the first tenths, the joint search
  // the rest.
  const int starts = std::max(1, a_.starts);
  const int start = std::min(start_, starts);
  if (start == starts) return 1000;
  return (1000 * start + 300 * std::min(blockungsSchritt_, BlockungsSchritte) / BlockungsSchritte +
          700 * std::min(gemeinsamerSchritt_, GemeinsameSchritte) / GemeinsameSchritte) /
         starts;
}

// Whether another element of the same subject, a parallel course's or one of its own course,
// comes before liste[i] in the block (or anywhere in it, with `alle`).
bool Blockungsverbesserung::zweiterDesFachs(const std::vector<int>& liste, size_t i, bool alle) const {
  const int u = a_.elemente[static_cast<size_t>(liste[i])].einheit;
  if (u < 0) return false;
  const int f = a_.einheiten[static_cast<size_t>(u)].fach;
  for (size_t j = 0; j < (alle ? liste.size() : i); ++j) {
    const int w = a_.elemente[static_cast<size_t>(liste[j])].einheit;
    if (j != i && w >= 0 && a_.einheiten[static_cast<size_t>(w)].fach == f) return true;
  }
  return false;
}

// Parallel courses of one subject that the passes left in one block go apart where a block
// takes them; the searches then never bring them together again.
void Blockungsverbesserung::trenneParallele() {
  for (int b = 0; b < a_.bloecke; ++b)
    for (size_t i = 0; i < imBlock_[static_cast<size_t>(b)].size(); ++i) {
      const auto& liste = imBlock_[static_cast<size_t>(b)];
      const int e = liste[i];
      if (!a_.elemente[static_cast<size_t>(e)].beweglich || !zweiterDesFachs(liste, i, true)) continue;
      // Of the blocks that take it, and of the movable elements of other blocks that take its
      // place (the teacher of both may hold a course in every other block), the one that leaves
      // the fewest students with a clash; the first of equals.
      int ziel = -1, tausch = -1, wenigste = std::numeric_limits<int>::max();
      const auto probiere = [&](int z, int x) {
        pruefe();
        setzeBlock(e, z);
        if (x >= 0) setzeBlock(x, b);
        zaehleKonflikte();
        if (konflikte_ < wenigste) {
          wenigste = konflikte_;
          ziel = z;
          tausch = x;
        }
        if (x >= 0) setzeBlock(x, z);
        setzeBlock(e, b);
      };
      for (int z = 0; z < a_.bloecke; ++z)
        if (verschiebbar(e, z, -1)) probiere(z, -1);
      for (int z = 0; z < a_.bloecke; ++z) {
        if (z == b) continue;
        for (size_t j = 0; j < imBlock_[static_cast<size_t>(z)].size(); ++j) {
          const int x = imBlock_[static_cast<size_t>(z)][j];
          if (a_.elemente[static_cast<size_t>(x)].beweglich && verschiebbar(e, z, x) && verschiebbar(x, b, e))
            probiere(z, x);
        }
      }
      if (ziel < 0) continue;
      setzeBlock(e, ziel);
      if (tausch >= 0) setzeBlock(tausch, b);
      i = static_cast<size_t>(-1);
    }
  // The courses keep their students; who has a clash changes with the blocks.
  zaehleKonflikte();
}

void Blockungsverbesserung::Laufe() {
  if (a_.bloecke <= 0 || a_.bloecke > 64) return;
  if (anfang_.parallele > 0) trenneParallele();
  nimm(guete());
  const Verbesserungsguete schranke = untereSchranke();
  // Every start begins where the passes left it, with a random stream of its own.
  std::vector<int> startBloecke;
  for (const auto& e : a_.elemente) startBloecke.push_back(e.block);
  std::vector<std::vector<int>> startZuordnung;
  for (const auto& st : a_.schueler) startZuordnung.push_back(st.einheiten);
  for (start_ = 0; start_ < a_.starts && schranke.besserAls(beste_); ++start_) {
    if (start_ > 0) stelleHer(startBloecke, startZuordnung);
    zustand_ = 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(start_) * 0xD1B54A32D192ED03ull;
    blockungsSchritt_ = gemeinsamerSchritt_ = 0;
    blockungsSuche();
    blockungsSchritt_ = BlockungsSchritte;
    verteileRunden();
    nimm(guete());
    gemeinsameSuche();
  }
  start_ = a_.starts;
  // From the best state, every student once more until nobody changes.
  stelleHer(besteBloecke_, besteZuordnung_);
  verteileRunden();
  nimm(guete());
}

void Blockungsverbesserung::stelleHer(const std::vector<int>& bloecke, const std::vector<std::vector<int>>& zuordnung) {
  for (size_t e = 0; e < bloecke.size(); ++e) setzeBlock(static_cast<int>(e), bloecke[e]);
  for (size_t u = 0; u < anzahl_.size(); ++u) anzahl_[u] = a_.einheiten[u].fest;
  for (size_t s = 0; s < a_.schueler.size(); ++s) {
    a_.schueler[s].einheiten = zuordnung[s];
    fuegeEin(static_cast<int>(s));
  }
  std::fill(gesehen_.begin(), gesehen_.end(), 0);
  zaehleKonflikte();
}

void Blockungsverbesserung::zaehleKonflikte() {
  konflikte_ = 0;
  for (size_t s = 0; s < a_.schueler.size(); ++s) {
    konflikt_[s] = konflikt(static_cast<int>(s)) ? 1 : 0;
    konflikte_ += konflikt_[s];
  }
}

}  // namespace tessera
