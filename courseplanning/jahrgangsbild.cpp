/*
 * Copies a year group's courses, blocks, students and choices into index-based tables, so that
 * course distributions can be tried without changing the plan. The constructor reads the plan
 * once; after that SetBlock moves courses between blocks in the copy, and the conflict tests work
 * on the copy alone. Each choice points to an entry for its subject, kind and number, and
 * setEintrag keeps number, entry, course and student count in step. Verteile and VerteileEcht
 * collect a student's open choices, rule out hopeless cases by a matching and then search by
 * backtracking. They share scratch buffers and counters, so one search must end before another
 * starts.
 */
#include "courseplanning/jahrgangsbild.h"

#include <algorithm>

#include "courseplanning/kursanalyse.h"
#include "courseplanning/zuordnung.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

Jahrgangsbild::Jahrgangsbild(TKlasse& jahrgang, int maxKnoten, std::function<void()> pruefe)
    : jahrgang_(&jahrgang), pruefe_(std::move(pruefe)), maxKnoten_(maxKnoten) {
  const Plan& plan = jahrgang.GetPlan();
  defaultMax_ = {GetKursMaximum(plan, 0), GetKursMaximum(plan, 1), GetKursMaximum(plan, 2)};
  // Registers the null subject first, which gives it index 0. The tests for fach == 0 and the
  // subject loop that starts at 1 depend on this.
  fachIndex(nullptr);
  for (int32_t i = 0; i < jahrgang.VeranstaltungCount(); ++i) {
    auto* v = dynamic_cast<TVeranstaltung*>(jahrgang.Elemente.GetNode(i));
    // Skips elements that are not courses, courses that do not list this year group, and a second
    // link to a course already taken, so each course has exactly one index.
    if (!v || v->IndexOfKlasse(&jahrgang) < 0 || kursIndex_.count(v)) continue;
    Kurs k;
    k.v = v;
    k.fach = fachIndex(v->GetFach());
    k.code = v->GetUnterrichtsartCode();
    k.aufgestockt = v->IsAufgestockt();
    k.nummer = v->Kursnummer;
    k.max = v->SchuelerMax;
    k.nurJahrgang = true;
    for (int32_t c = 0; c < v->GetKlassenCount(); ++c)
      if (v->GetKlasse(c) != &jahrgang) k.nurJahrgang = false;
    aufgestockte_ |= k.aufgestockt;
    const int index = static_cast<int>(kurse_.size());
    kursIndex_.emplace(v, index);
    kurse_.push_back(k);
    // k has already been copied into kurse_, so the block must go into the stored element;
    // addMitglied reads it from there.
    if (TBlock* b = v->GetBlock()) {
      kurse_.back().block = blockIndex(b);
      addMitglied(index);
    }
    // An ordinary course is entered under its own kind, an aufgestockt one under kinds 0, 1 and 2.
    // The lists keep link order, and their first course is the one a choice with that number is
    // given.
    for (int kind = 0; kind < 3; ++kind)
      if (k.code == kind || k.aufgestockt) nummerEintrag(k.fach, kind, k.nummer).passend.push_back(index);
    gruppe(k.fach, k.code).kurseDerArt.push_back(index);
  }
  // The first matching course sets the maximum, and its 0 means the default of the kind. The kind
  // is the low two bits of the group index: group 9 is subject 2, kind 1.
  for (size_t g = 0; g < gruppen_.size(); ++g)
    for (Nummer& x : gruppen_[g].nummern) {
      const Kurs* v = x.passend.empty() ? nullptr : &kurse_[static_cast<size_t>(x.passend.front())];
      x.max = v && v->max != 0 ? v->max : defaultMax(static_cast<int>(g & 3u));
    }
  const size_t n = kurse_.size();
  ueberlappt_.assign(n * n, 0);
  for (size_t q = 0; q < n; ++q) {
    // The parameter of the same name hides the method and has been moved from, hence this->.
    if (q % 8 == 7) this->pruefe();
    // Row q, column p: with 3 courses, the pair q = 2, p = 1 is at index 7.
    for (size_t p = 0; p < n; ++p)
      if (q != p) ueberlappt_[q * n + p] = ElementeUeberschneiden(*kurse_[q].v, *kurse_[p].v);
  }
  // Marks each course that some other course overlaps, so hasWahlKonflikt can skip its loop over
  // the choices for the rest.
  ueberlapptEinen_.assign(n, 0);
  for (size_t q = 0; q < n; ++q)
    for (size_t p = 0; p < n; ++p) ueberlapptEinen_[p] |= ueberlappt_[q * n + p];

  for (TSchueler* st : jahrgang.Schueler) {
    if (schueler_.size() % 64 == 63) this->pruefe();
    schuelerIndex_.emplace(st, static_cast<int>(schueler_.size()));
    Schueler s;
    for (TKurswahl* c : st->Kurswahlen) {
      Wahl w;
      w.fach = fachIndex(c->GetFach());
      w.kind = c->GetKursart();
      w.nummer = c->Kursnummer;
      // Only a student's first choice of a subject counts towards the number of students, so a
      // subject chosen twice does not count him twice.
      w.ersteDesFachs = st->Kurswahlen.FindByFach(c->GetFach()) == c;
      if (w.ersteDesFachs) ++nummerEintrag(w.fach, w.kind, w.nummer).zaehler;
      s.wahlen.push_back(w);
    }
    schueler_.push_back(std::move(s));
  }
  // The courses are all known now.
  for (Schueler& s : schueler_) {
    // The list of choices must be complete by now: ersteMitArt is compared by address, and
    // wahlFuerKurs is computed from pointer differences. Entries are kept as indexes because
    // eintragIndex may still enlarge their vector.
    for (Wahl& w : s.wahlen) {
      w.kurs = kurswahlKurs(w);
      w.eintrag = eintragIndex(w.fach, w.kind, w.nummer);
      w.offen = eintragIndex(w.fach, w.kind, -1);
      w.ersteMitArt = ersteMitArt(s, w.fach, w.kind) == &w;
      s.doppelt |= !w.ersteMitArt;
    }
    s.wahlFuerKurs.assign(kurse_.size(), -1);
    for (size_t k = 0; k < kurse_.size(); ++k)
      if (const Wahl* w = ersteMitArt(s, kurse_[k].fach, kurse_[k].code))
        s.wahlFuerKurs[k] = static_cast<int>(w - s.wahlen.data());
  }
  kursSchueler_.assign(kurse_.size(), {});
  for (size_t i = 0; i < schueler_.size(); ++i) {
    Schueler& s = schueler_[i];
    // Lists per block the courses whose subject and kind he has chosen. Whether he attends one
    // depends on the choice's current number, so that is tested at each query, and the lists need
    // no update when a number changes.
    s.inBlock.resize(bloecke_.size());
    for (size_t k = 0; k < kurse_.size(); ++k) {
      if (s.wahlFuerKurs[k] < 0) continue;
      kursSchueler_[k].push_back(static_cast<int>(i));
      const Kurs& v = kurse_[k];
      if (v.block >= 0)
        s.inBlock[static_cast<size_t>(v.block)].push_back(
            {static_cast<int>(k), v.fach, v.nummer, v.code, v.aufgestockt, s.wahlFuerKurs[k]});
    }
  }

  // The subjects' own order decides GetKurse and the first unlocked course.
  fachHatElemente_.assign(faecher_.size(), 0);
  for (size_t f = 1; f < faecher_.size(); ++f) {
    TFach* fach = faecher_[f];
    fachHatElemente_[f] = fach->ElementCount() > 0;
    for (int32_t i = 0; i < fach->VeranstaltungCount(); ++i) {
      auto* v = dynamic_cast<TVeranstaltung*>(fach->Elemente.GetNode(i));
      if (!v || v->IndexOfKlasse(&jahrgang) < 0) continue;
      auto it = kursIndex_.find(v);
      if (it == kursIndex_.end()) continue;
      const Kurs& k = kurse_[static_cast<size_t>(it->second)];
      Gruppe& g = gruppe(static_cast<int>(f), k.code);
      g.kurseDesFachs.push_back(it->second);
      if (!v->IsGesperrt() && g.ersterOffenerKurs < 0) g.ersterOffenerKurs = it->second;
    }
  }
  // eintraegeDesFachs runs parallel to kurseDesFachs, so buildWahlInfos finds the entry of each
  // course without a search.
  for (size_t g = 0; g < gruppen_.size(); ++g)
    for (size_t i = 0; i < gruppen_[g].kurseDesFachs.size(); ++i) {
      const int32_t nummer = kurse_[static_cast<size_t>(gruppen_[g].kurseDesFachs[i])].nummer;
      const int eintrag = eintragIndex(static_cast<int>(g / 4), static_cast<int>(g % 4), nummer);
      gruppen_[g].eintraegeDesFachs.push_back(eintrag);
    }
}

int Jahrgangsbild::fachIndex(TFach* f) {
  auto [it, neu] = fachIndex_.emplace(f, static_cast<int>(faecher_.size()));
  if (neu) faecher_.push_back(f);
  return it->second;
}

// A new block gets its member list at once, but the students' inBlock lists do not grow here.
// addMitglied enlarges them when needed, and hasBlockKonflikt treats a missing list as empty.
int Jahrgangsbild::blockIndex(TBlock* b) {
  auto [it, neu] = blockIndex_.emplace(b, static_cast<int>(bloecke_.size()));
  if (neu) {
    bloecke_.push_back(b);
    mitglieder_.emplace_back();
  }
  return it->second;
}

bool Jahrgangsbild::NurJahrgang(TVeranstaltung& kurs) const {
  auto it = kursIndex_.find(&kurs);
  return it != kursIndex_.end() && kurse_[static_cast<size_t>(it->second)].nurJahrgang;
}

// Null takes the course out of its block. The removal must come before the assignment, because
// removeMitglied reads the old block from the course. A course that is not in the image makes at()
// throw.
void Jahrgangsbild::SetBlock(TVeranstaltung& kurs, TBlock* block) {
  Kurs& k = kurse_[static_cast<size_t>(kursIndex_.at(&kurs))];
  const int index = static_cast<int>(&k - kurse_.data());
  if (k.block >= 0) removeMitglied(index);
  k.block = block ? blockIndex(block) : -1;
  if (k.block >= 0) addMitglied(index);
}

void Jahrgangsbild::addMitglied(int kurs) {
  const Kurs& k = kurse_[static_cast<size_t>(kurs)];
  const auto b = static_cast<size_t>(k.block);
  const Mitglied m{kurs, k.fach, k.nummer, k.code, k.aufgestockt};
  mitglieder_[b].push_back(m);
  // Before the students are in, the constructor fills their lists itself.
  if (kursSchueler_.empty()) return;
  for (int i : kursSchueler_[static_cast<size_t>(kurs)]) {
    Schueler& s = schueler_[static_cast<size_t>(i)];
    if (s.inBlock.size() <= b) s.inBlock.resize(b + 1);
    Mitglied eigen = m;
    eigen.wahl = s.wahlFuerKurs[static_cast<size_t>(kurs)];
    s.inBlock[b].push_back(eigen);
  }
}

void Jahrgangsbild::removeMitglied(int kurs) {
  const auto b = static_cast<size_t>(kurse_[static_cast<size_t>(kurs)].block);
  entferne(mitglieder_[b], kurs);
  if (kursSchueler_.empty()) return;
  for (int i : kursSchueler_[static_cast<size_t>(kurs)])
    entferne(schueler_[static_cast<size_t>(i)].inBlock[b], kurs);
}

// A call with a higher index may move all groups, so a reference obtained earlier must not be used
// after it.
Jahrgangsbild::Gruppe& Jahrgangsbild::gruppe(int fach, int kind) {
  const size_t g = gruppenIndex(fach, kind);
  if (g >= gruppen_.size()) gruppen_.resize(g + 1);
  return gruppen_[g];
}

const Jahrgangsbild::Nummer* Jahrgangsbild::findNummer(int fach, int kind, int32_t nummer) const {
  const Gruppe* g = findGruppe(fach, kind);
  if (!g) return nullptr;
  for (const Nummer& n : g->nummern)
    if (n.nummer == nummer) return &n;
  return nullptr;
}

Jahrgangsbild::Nummer& Jahrgangsbild::nummerEintrag(int fach, int kind, int32_t nummer) {
  const int i = eintragIndex(fach, kind, nummer);
  return gruppen_[gruppenIndex(fach, kind)].nummern[static_cast<size_t>(i)];
}

// Finds the entry or appends one with no students, no courses and the default maximum. In a group
// holding numbers 1 and 2, asking for 7 returns index 2. Entries are not removed, so an index
// stays valid.
int Jahrgangsbild::eintragIndex(int fach, int kind, int32_t nummer) {
  Gruppe& g = gruppe(fach, kind);
  for (size_t i = 0; i < g.nummern.size(); ++i)
    if (g.nummern[i].nummer == nummer) return static_cast<int>(i);
  g.nummern.push_back({nummer, 0, {}, defaultMax(kind)});
  return static_cast<int>(g.nummern.size()) - 1;
}

int Jahrgangsbild::count(int fach, int kind, int32_t nummer) const {
  const Nummer* n = findNummer(fach, kind, nummer);
  return n ? n->zaehler : 0;
}

void Jahrgangsbild::setNummer(Schueler&, Wahl& w, int32_t nummer) {
  if (nummer == w.nummer) return;
  // Reopening is the most frequent step of a search; the stored index of the open entry saves
  // looking it up.
  setEintrag(w, nummer, nummer == -1 ? w.offen : eintragIndex(w.fach, w.kind, nummer));
}

void Jahrgangsbild::setEintrag(Wahl& w, int32_t nummer, int eintrag) {
  if (nummer == w.nummer) return;
  if (w.ersteDesFachs) --eintragVon(w).zaehler;
  w.nummer = nummer;
  w.eintrag = eintrag;
  const Nummer& n = eintragVon(w);
  if (w.ersteDesFachs) ++eintragVon(w).zaehler;
  w.kurs = n.passend.empty() ? -1 : n.passend.front();
}

const Jahrgangsbild::Wahl* Jahrgangsbild::ersteMitArt(const Schueler& s, int fach, int kind) const {
  for (const Wahl& w : s.wahlen)
    if (w.fach == fach && w.kind == kind) return &w;
  return nullptr;
}

const Jahrgangsbild::Wahl* Jahrgangsbild::ersteDesFachs(const Schueler& s, int fach) const {
  for (const Wahl& w : s.wahlen)
    if (w.fach == fach) return &w;
  return nullptr;
}

bool Jahrgangsbild::HatWahlMitArt(int schueler, TFach* fach, int kind) const {
  auto it = fachIndex_.find(fach);
  return it != fachIndex_.end() &&
         ersteMitArt(schueler_[static_cast<size_t>(schueler)], it->second, kind);
}

// The position is computed from the address, so v must be an element of kurse_ and not a copy. A
// course numbered BeliebigeKursnummer is attended by everyone with a matching choice, whatever its
// number.
bool Jahrgangsbild::attends(const Schueler& s, const Kurs& v) const {
  const int w = s.wahlFuerKurs[static_cast<size_t>(&v - kurse_.data())];
  return w >= 0 && (v.nummer == BeliebigeKursnummer ||
                    s.wahlen[static_cast<size_t>(w)].nummer == v.nummer);
}

bool Jahrgangsbild::passtZuWahl(const Kurs& v, const Wahl& w) const {
  return w.fach != 0 && v.fach == w.fach && (v.code == w.kind || v.aufgestockt);
}

int Jahrgangsbild::kurswahlKurs(const Wahl& w) const {
  const std::vector<int>* p = passend(w.fach, w.kind, w.nummer);
  return p ? p->front() : -1;
}

int32_t Jahrgangsbild::kursMax(const Nummer* n, int kind) const {
  return n ? n->max : defaultMax(kind);
}

int32_t Jahrgangsbild::kursMax(int fach, int kind, int32_t nummer) const {
  return kursMax(findNummer(fach, kind, nummer), kind);
}

bool Jahrgangsbild::hasBlockKonflikt(const Schueler& s, int block, const Wahl& w) const {
  const auto b = static_cast<size_t>(block);
  if (b >= s.inBlock.size()) return false;
  // He attends few of a block's courses: that test first.
  for (const Mitglied& m : s.inBlock[b]) {
    if (m.nummer != BeliebigeKursnummer && s.wahlen[static_cast<size_t>(m.wahl)].nummer != m.nummer)
      continue;
    // The course the choice itself asks for is no clash, so a choice tried with number 2 does not
    // collide with its own course number 2.
    if (m.fach == w.fach && (m.code == w.kind || m.aufgestockt) && m.nummer == w.nummer) continue;
    return true;
  }
  return false;
}

// Checks blocks first, for every course that fits the choice's number, then time overlaps, for the
// first such course only. Without a fitting course there is no conflict. It reads w as it stands,
// so a trial must set number, entry and course together.
bool Jahrgangsbild::hasWahlKonflikt(const Schueler& s, const Wahl& w) const {
  const std::vector<int>* liste = &eintragVon(w).passend;
  if (liste->empty()) return false;
  for (int v : *liste) {
    const int b = kurse_[static_cast<size_t>(v)].block;
    if (b >= 0 && hasBlockKonflikt(s, b, w)) return true;
  }
  const int p = liste->front();
  if (!ueberlapptEinen_[static_cast<size_t>(p)]) return false;
  const size_t n = kurse_.size();
  for (const Wahl& o : s.wahlen) {
    if (&o == &w) continue;
    const int q = o.kurs;
    // Two choices can lead to the same course, which does not count as overlapping itself.
    if (q >= 0 && q != p && ueberlappt_[static_cast<size_t>(q) * n + static_cast<size_t>(p)])
      return true;
  }
  return false;
}

bool Jahrgangsbild::isKursZuweisbar(Schueler& s, Wahl& w, int32_t nummer) {
  return isKursZuweisbar(s, w, nummer, eintragIndex(w.fach, w.kind, nummer));
}

bool Jahrgangsbild::isKursZuweisbar(Schueler& s, Wahl& w, int32_t nummer, int eintrag) {
  const Gruppe& g = gruppen_[gruppenIndex(w.fach, w.kind)];
  const Nummer& n = g.nummern[static_cast<size_t>(eintrag)];
  // One more student has to fit: with a maximum of 20, a count of 19 passes and 20 does not.
  // ohneGrenze_ lifts the limit for the second search of VerteileEcht.
  if (!ohneGrenze_ && w.fach != 0 && kursMax(&n, w.kind) < n.zaehler + 1) return false;
  // The number alone, counts untouched: the conflicts ignore them.
  const int32_t altNummer = w.nummer;
  const int altEintrag = w.eintrag, altKurs = w.kurs;
  w.nummer = nummer;
  w.eintrag = eintrag;
  w.kurs = n.passend.empty() ? -1 : n.passend.front();
  const bool frei = !hasWahlKonflikt(s, w);
  w.nummer = altNummer;
  w.eintrag = altEintrag;
  w.kurs = altKurs;
  return frei;
}

// Tells whether the student's open choice could still go to another course, one outside both the
// given block and the course's present block. Courses without a block qualify. Only the first
// choice of the subject is considered, and it must be open and of the course's kind.
bool Jahrgangsbild::hasAusweichkurs(Schueler& s, int kurs, int block) {
  const Kurs& k = kurse_[static_cast<size_t>(kurs)];
  auto* w = const_cast<Wahl*>(ersteDesFachs(s, k.fach));
  if (k.fach == 0 || !w || w->nummer != -1 || w->kind != k.code ||
      !fachHatElemente_[static_cast<size_t>(k.fach)])
    return false;
  for (size_t v = 0; v < kurse_.size(); ++v) {
    if (static_cast<int>(v) == kurs) continue;
    const int vb = kurse_[v].block;
    if (vb >= 0 && (vb == block || vb == k.block)) continue;
    if (passtZuWahl(kurse_[v], *w) && isKursZuweisbar(s, *w, kurse_[v].nummer)) return true;
  }
  return false;
}

// True when no course with a different number can take the open choice. Courses sharing this
// number are passed over, since picking them would leave the choice's number the same.
bool Jahrgangsbild::isEinzigerKurs(Schueler& s, int kurs) {
  const Kurs& k = kurse_[static_cast<size_t>(kurs)];
  auto* w = const_cast<Wahl*>(ersteDesFachs(s, k.fach));
  if (k.fach == 0 || !w || w->nummer != -1 || w->kind != k.code ||
      !fachHatElemente_[static_cast<size_t>(k.fach)])
    return false;
  for (const Kurs& v : kurse_)
    if (v.nummer != k.nummer && passtZuWahl(v, *w) && isKursZuweisbar(s, *w, v.nummer))
      return false;
  return true;
}

// A clash arises when he attends another course of the block, or when he has no alternative to
// this course while another member is the only one left for an open choice. The alternative is
// looked up at most once, on first need; -1 means not yet known.
bool Jahrgangsbild::hasSchuelerBlockKonflikt(int kurs, Schueler& s, int block) {
  int ausweich = -1;
  for (const Mitglied& m : mitglieder_[static_cast<size_t>(block)]) {
    const int v = m.kurs;
    if (v == kurs) continue;
    if (attends(s, kurse_[static_cast<size_t>(v)])) return true;
    if (ausweich < 0) ausweich = hasAusweichkurs(s, kurs, block) ? 1 : 0;
    if (ausweich == 0 && isEinzigerKurs(s, v)) return true;
  }
  return false;
}

bool Jahrgangsbild::HasBlockSchuelerKonfliktStreng(TVeranstaltung& kurs, TBlock& block) {
  const int k = kursIndex_.at(&kurs);
  const int b = blockIndex(&block);
  const Kurs& kk = kurse_[static_cast<size_t>(k)];
  int n = 0;
  for (Schueler& s : schueler_) {
    if (++n % 32 == 0) pruefe();
    const Wahl* w = ersteMitArt(s, kk.fach, kk.code);
    // Students whose matching choice is still open count as well, since they may yet end up in
    // this course.
    const bool counted = attends(s, kk) || (w && w->nummer == -1);
    if (counted && hasSchuelerBlockKonflikt(k, s, b)) return true;
  }
  return false;
}

// Proof by counting: open choices that can only go to blocked courses need a different block each.
// With 2 blocks given and 3 such choices the answer is true; if one of them also has a course in a
// third block, 3 blocks are enough and nothing is proven. False therefore does not mean that a
// distribution exists.
bool Jahrgangsbild::StrengUnmoeglich(int kind, std::span<TVeranstaltung* const> kursliste,
                                     std::span<TBlock* const> bloecke) const {
  // A course that serves another kind too could take a choice beside its own: no proof then.
  if (aufgestockte_) return false;
  std::vector<uint8_t> inListe(kurse_.size(), 0);
  for (TVeranstaltung* v : kursliste) {
    auto it = kursIndex_.find(v);
    // A course missing from the image allows no proof, so the answer is false.
    if (it == kursIndex_.end()) return false;
    inListe[static_cast<size_t>(it->second)] = 1;
  }
  std::vector<const TBlock*> frei, eigene;
  for (const Schueler& s : schueler_) {
    frei.assign(bloecke.begin(), bloecke.end());
    int wahlen = 0;
    bool geprueft = false;
    for (const Wahl& w : s.wahlen) {
      // Only choices the trials take, one per subject: two of them then clash in one block.
      if (w.kind != kind || w.nummer != -1 || w.fach == 0 || !w.ersteMitArt) continue;
      const Gruppe* g = findGruppe(w.fach, kind);
      if (!g || g->ersterOffenerKurs < 0) continue;
      bool alleGeblockt = true, inDerListe = false;
      eigene.clear();
      for (int x : g->kurseDerArt) {
        const Kurs& k = kurse_[static_cast<size_t>(x)];
        if (k.nummer < 0 || (k.block < 0 && !inListe[static_cast<size_t>(x)])) {
          alleGeblockt = false;  // a course that stays out of the blocks takes the choice
          break;
        }
        if (k.block >= 0)
          eigene.push_back(bloecke_[static_cast<size_t>(k.block)]);
        else
          inDerListe = true;
      }
      if (!alleGeblockt) continue;
      ++wahlen;
      // At least one counted choice must depend on a course from the list; otherwise the shortage
      // would have nothing to do with placing the list.
      geprueft |= inDerListe;
      // Blocks that already hold a course for one of the choices are also available, each counted
      // once.
      for (const TBlock* b : eigene)
        if (std::find(frei.begin(), frei.end(), b) == frei.end()) frei.push_back(b);
    }
    if (geprueft && wahlen > static_cast<int>(frei.size())) return true;
  }
  return false;
}

// A necessary condition only: each open choice must get a slot of its own, where a slot is a block
// or a course without one. Maxima and time overlaps are ignored, so true just lets the search go
// ahead. With double choices or aufgestockte courses the slot model does not hold, so nothing is
// ruled out.
bool Jahrgangsbild::matching(const Schueler& s, std::span<const WahlInfo> infos) {
  if (s.doppelt || aufgestockte_) return true;
  // Blocks taken by the student's courses: only courses of a (subject, kind) he chose can be
  // attended, and the first choice of each pair decides.
  std::vector<int>& belegt = belegt_;
  belegt.clear();
  for (const Wahl& w : s.wahlen) {
    if (!w.ersteMitArt) continue;
    const Gruppe* g = findGruppe(w.fach, w.kind);
    if (!g) continue;
    for (int x : g->kurseDerArt) {
      const Kurs& v = kurse_[static_cast<size_t>(x)];
      if (v.code == w.kind && v.block >= 0 && v.nummer >= 0 &&
          (v.nummer == BeliebigeKursnummer || w.nummer == v.nummer))
        belegt.push_back(v.block);
    }
  }
  std::vector<int>& slotOf = slotOf_;  // by block, in order of first appearance
  slotOf.assign(bloecke_.size(), -1);
  int blockSlots = 0;
  int freie = 0;
  std::vector<std::vector<int>>& slots = slots_;
  // The buffer only grows and may hold more lists than needed, so the call below passes just the
  // first infos.size().
  if (slots.size() < infos.size()) slots.resize(infos.size());
  for (size_t i = 0; i < infos.size(); ++i) slots[i].clear();
  for (size_t i = 0; i < infos.size(); ++i) {
    const Wahl& w = s.wahlen[static_cast<size_t>(infos[i].wahl)];
    const Gruppe* g = findGruppe(w.fach, w.kind);
    if (!g) continue;
    for (int x : g->kurseDerArt) {
      const Kurs& v = kurse_[static_cast<size_t>(x)];
      if (v.code != w.kind) continue;
      if (v.block < 0) {
        // The number of block slots is not known yet, so courses without a block get -1, -2 and so
        // on. The loop below moves them behind the blocks: with 3 block slots, -1 becomes 3 and -2
        // becomes 4.
        slots[i].push_back(-1 - freie++);
        continue;
      }
      if (std::find(belegt.begin(), belegt.end(), v.block) != belegt.end()) continue;
      int& slot = slotOf[static_cast<size_t>(v.block)];
      if (slot < 0) slot = blockSlots++;
      slots[i].push_back(slot);
    }
  }
  for (size_t i = 0; i < infos.size(); ++i)
    for (int& x : slots[i])
      if (x < 0) x = blockSlots + (-1 - x);
  return HatVolleZuordnung(std::span<const std::vector<int>>(slots.data(), infos.size()),
                           blockSlots + freie, zuordnung_);
}

// Tries the candidates of one choice and recurses for the next; infos must not be empty. With
// strict, each level reopens its choice even after success, so only the answer remains. Without
// it, a found distribution stays in the choices.
bool Jahrgangsbild::verteileWahlen(Schueler& s, std::span<WahlInfo> infos, size_t index,
                                   bool strict) {
  // The budget covers the whole search, not one branch: grenze_ ends the loops of all levels
  // above, and the failure then means undecided rather than impossible.
  if (++knoten_ > maxKnoten_) {
    grenze_ = true;
    return false;
  }
  if (knoten_ % PruefKnoten == 0) pruefe();
  Wahl& w = s.wahlen[static_cast<size_t>(infos[index].wahl)];
  bool result = false;
  for (const Kandidat& c : infos[index].kandidaten) {
    if (result || grenze_) break;
    // Tested against the current state, which includes the choices already set by the levels
    // above.
    if (!isKursZuweisbar(s, w, c.nummer, c.eintrag)) continue;
    setEintrag(w, c.nummer, c.eintrag);
    if (index + 1 == infos.size() || verteileWahlen(s, infos, index + 1, strict))
      result = true;
    else
      setNummer(s, w, -1);
  }
  if (strict) setNummer(s, w, -1);
  return result;
}

namespace {

// Stable and without memory of its own: the lists are a few entries long.
template <class T, class Less>
void insertionSort(std::span<T> list, Less less) {
  for (size_t i = 1; i < list.size(); ++i)
    for (size_t j = i; j > 0 && less(list[j], list[j - 1]); --j) std::swap(list[j], list[j - 1]);
}

}  // namespace

// Collects the open choices of the kind with their candidate courses. The result points into
// infoPool_, which the next call overwrites, so it must be used up before then.
std::span<Jahrgangsbild::WahlInfo> Jahrgangsbild::buildWahlInfos(Schueler& s, int kind, Probe& p) {
  size_t n = 0;
  if (s.wahlen.empty()) return {};
  p.wahlen = true;
  for (int i = static_cast<int>(s.wahlen.size()) - 1; i >= 0; --i) {
    const Wahl& w = s.wahlen[static_cast<size_t>(i)];
    if (w.kind != kind || w.nummer != -1 || w.fach == 0) continue;
    const Gruppe* g = findGruppe(w.fach, kind);
    // The first unlocked course in the subject's order decides for the whole subject: if it is in
    // no block, the choice is left out.
    if (!g || g->ersterOffenerKurs < 0 ||
        kurse_[static_cast<size_t>(g->ersterOffenerKurs)].block < 0)
      continue;
    if (n == infoPool_.size()) infoPool_.emplace_back();
    WahlInfo& info = infoPool_[n++];
    info.wahl = i;
    info.kandidaten.clear();
    for (size_t k = 0; k < g->kurseDesFachs.size(); ++k) {
      const int eintrag = g->eintraegeDesFachs[k];
      const Nummer& x = g->nummern[static_cast<size_t>(eintrag)];
      info.kandidaten.push_back({x.nummer, x.zaehler, eintrag});
    }
    // The emptiest course comes first, then the lower number: courses 1, 2 and 3 with 15, 14 and
    // 14 students are tried as 2, 3, 1.
    insertionSort(std::span<Kandidat>(info.kandidaten), [](const Kandidat& a, const Kandidat& b) {
      return a.schuelerzahl != b.schuelerzahl ? a.schuelerzahl < b.schuelerzahl
                                              : a.nummer < b.nummer;
    });
    p.kurse = true;
  }
  const std::span<WahlInfo> infos(infoPool_.data(), n);
  // Choices with few candidates go first, so dead ends show up near the root of the search.
  insertionSort(infos, [](const WahlInfo& a, const WahlInfo& b) {
    return a.kandidaten.size() < b.kandidaten.size();
  });
  return infos;
}

// Starts each search with a fresh node budget. The probe records whether the matching or the
// budget ended it, so a caller can tell a proven failure from an abandoned search.
bool Jahrgangsbild::suche(Schueler& s, std::span<WahlInfo> infos, Probe& p, bool strict) {
  knoten_ = 0;
  grenze_ = false;
  if (!matching(s, infos)) {
    p.matchingSchnitt = true;
    return false;
  }
  const bool ok = verteileWahlen(s, infos, 0, strict);
  p.knotenGrenze = grenze_;
  return ok;
}

// Only asks whether a distribution exists: the strict search leaves all choices open again, also
// on success. Without suitable open choices the probe comes back as it was, without a search.
Jahrgangsbild::Probe Jahrgangsbild::Verteile(int schueler, int kind) {
  Probe p;
  Schueler& s = schueler_[static_cast<size_t>(schueler)];
  const std::span<WahlInfo> infos = buildWahlInfos(s, kind, p);
  if (infos.empty()) return p;
  try {
    p.ok = suche(s, infos, p, true);
  } catch (...) {
    // A check that ends the trial leaves every choice open, as the trial would.
    for (const WahlInfo& i : infos) setNummer(s, s.wahlen[static_cast<size_t>(i.wahl)], -1);
    throw;
  }
  return p;
}

int Jahrgangsbild::IndexOf(const TSchueler* schueler) const {
  auto it = schuelerIndex_.find(schueler);
  return it == schuelerIndex_.end() ? -1 : it->second;
}

bool Jahrgangsbild::isUeberbelegt(const Wahl& w) const {
  // Full to its maximum is allowed; only more is over capacity.
  return w.fach != 0 && count(w.fach, w.kind, w.nummer) > kursMax(w.fach, w.kind, w.nummer);
}

void Jahrgangsbild::bewerte(const Schueler& s, std::span<const WahlInfo> infos, Bewertung& b) const {
  int ueber = 0, konflikte = 0;
  for (const WahlInfo& i : infos) {
    const Wahl& x = s.wahlen[static_cast<size_t>(i.wahl)];
    ueber += isUeberbelegt(x) ? 1 : 0;
    konflikte += hasWahlKonflikt(s, x) ? 1 : 0;
  }
  // Clashes outweigh any number of overfull courses: 1 clash with 5 overfull beats 2 clashes with
  // none. A tie changes nothing, so the combination found first is kept.
  if (konflikte < b.konflikte || (konflikte == b.konflikte && ueber < b.ueberbelegungen)) {
    b.konflikte = konflikte;
    b.ueberbelegungen = ueber;
    b.beste.clear();
    for (const WahlInfo& i : infos) b.beste.push_back(s.wahlen[static_cast<size_t>(i.wahl)].nummer);
  }
}

// Enters every combination without testing it and rates it only when all choices are set, as
// overfull or clashing ones may still be the best available. The choices must be open on entry and
// are open again on return.
void Jahrgangsbild::sucheBeste(Schueler& s, std::span<WahlInfo> infos, size_t index,
                               Bewertung& b) {
  Wahl& w = s.wahlen[static_cast<size_t>(infos[index].wahl)];
  for (const Kandidat& c : infos[index].kandidaten) {
    setNummer(s, w, c.nummer);
    if (index + 1 == infos.size()) {
      ++b.zaehler;
      bewerte(s, infos, b);
    } else {
      sucheBeste(s, infos, index + 1, b);
    }
    setNummer(s, w, -1);
    // Checked after the evaluation, so the combination that takes the counter past the maximum is
    // still rated; then every level stops.
    if (b.zaehler > b.max) break;
  }
}

// Distributes for real within the image: the chosen numbers stay set and count in later queries.
// If no distribution without clashes and overfull courses is found, it settles for the best-rated
// combination.
Jahrgangsbild::Verteilung Jahrgangsbild::VerteileEcht(int schueler, int kind, int maxBewertungen) {
  Verteilung v;
  Schueler& s = schueler_[static_cast<size_t>(schueler)];
  const std::span<WahlInfo> infos = buildWahlInfos(s, kind, v.probe);
  if (infos.empty()) return v;
  v.probe.ok = suche(s, infos, v.probe, false);
  if (!v.probe.ok) {
    Bewertung b;
    b.max = maxBewertungen;
    // The combinations rank clashes before overfull courses: the one the search finds when
    // full courses are admitted starts the evaluation, which keeps it unless a combination
    // is better.
    Probe voll;
    ohneGrenze_ = true;
    const bool gefunden = suche(s, infos, voll, false);
    ohneGrenze_ = false;
    if (gefunden) {
      bewerte(s, infos, b);
      // The rated solution is already stored in b, and sucheBeste needs the choices open.
      for (const WahlInfo& i : infos) setNummer(s, s.wahlen[static_cast<size_t>(i.wahl)], -1);
    }
    sucheBeste(s, infos, 0, b);
    // beste was filled in the order of infos, so both share the same index.
    for (size_t i = 0; i < infos.size(); ++i) setNummer(s, s.wahlen[static_cast<size_t>(infos[i].wahl)], b.beste[i]);
    v.bewertungen = b.zaehler;
    v.besteKonflikte = b.konflikte;
    v.besteUeberbelegungen = b.ueberbelegungen;
  }
  for (const WahlInfo& i : infos) v.nummern.emplace_back(i.wahl, s.wahlen[static_cast<size_t>(i.wahl)].nummer);
  return v;
}

}  // namespace tessera
