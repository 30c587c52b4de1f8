// The improvement after the blocking and distribution passes: the year group and kind at work
// as numbers for the search, and its result written into the plan through the same calls the
// passes use, kept only when the counters of the plan say it is better.
#include <algorithm>
#include <exception>
#include <fmt/printf.h>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "courseplanning/automatik.h"
#include "courseplanning/blockungsverbesserung.h"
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

struct Messung {
  int konflikte = 0, offen = 0, ueberRahmen = 0, spreizungMax = 0, spreizungSumme = 0, parallele = 0;
  bool besserAls(const Messung& o) const {
    return std::tie(konflikte, offen, ueberRahmen, spreizungMax, spreizungSumme, parallele) <
           std::tie(o.konflikte, o.offen, o.ueberRahmen, o.spreizungMax, o.spreizungSumme, o.parallele);
  }
};

int countOffeneWahlen(TKlasse& k) {
  int n = 0;
  for (TSchueler* s : k.Schueler)
    for (TKurswahl* w : s->Kurswahlen) n += w->Kursnummer == -1 ? 1 : 0;
  return n;
}

std::vector<TVeranstaltung*> kurseDerKlasse(TKlasse& k) {
  std::vector<TVeranstaltung*> out;
  std::unordered_set<TVeranstaltung*> gesehen;
  for (int32_t i = 0; i < k.VeranstaltungCount(); ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(k.Elemente.GetNode(i));
        v && v->IndexOfKlasse(&k) >= 0 && gesehen.insert(v).second)
      out.push_back(v);
  return out;
}

// The plan's counters, restricted to what the improvement of the kind can change: the clashes
// of the given students only, whom the result touches (the others' clashes stay as they are);
// the check runs between the parts, which are long on a large year group.
template <class Pruefe>
Messung messe(TKlasse& k, int kind, const std::vector<TSchueler*>& schueler, Pruefe pruefe) {
  Messung m;
  m.konflikte = CountKonflikteDerSchueler(k, schueler, pruefe);
  m.offen = countOffeneWahlen(k);
  pruefe();
  std::map<std::pair<int, int32_t>, int> groesse;  // (subject's place, number): students
  std::unordered_map<const TFach*, int> platz;
  std::map<std::pair<const TBlock*, int>, int> imBlock;  // elements by block, subject
  int gezaehlt = 0;
  for (TVeranstaltung* v : kurseDerKlasse(k)) {
    if (!v->GetFach() || v->GetUnterrichtsartCode() != kind) continue;
    // Each course's counts read its students' choices: on a large year group a check between.
    if (++gezaehlt % 8 == 0) pruefe();
    m.ueberRahmen += SchuelerAusserhalbRahmen(*v);
    const int f = platz.emplace(v->GetFach(), static_cast<int>(platz.size())).first->second;
    groesse.emplace(std::pair{f, v->Kursnummer}, v->CountKurswahlen());
    // Beside another element of its subject: a parallel course, or the other part of its own.
    if (v->GetBlock()) m.parallele += imBlock[{v->GetBlock(), f}]++ > 0 ? 1 : 0;
  }
  std::map<int, std::pair<int, int>> spanne;
  std::map<int, int> zahl;
  for (const auto& [key, n] : groesse) {
    auto [it, neu] = spanne.emplace(key.first, std::pair{n, n});
    it->second.first = std::min(it->second.first, n);
    it->second.second = std::max(it->second.second, n);
    ++zahl[key.first];
  }
  for (const auto& [f, s] : spanne) {
    if (zahl[f] < 2) continue;
    m.spreizungMax = std::max(m.spreizungMax, s.second - s.first);
    m.spreizungSumme += s.second - s.first;
  }
  return m;
}

}  // namespace

void TAutomatik::MerkeOffeneWahlen() {
  offeneWahlen_.clear();
  if (!Jahrgang) return;
  for (TSchueler* s : Jahrgang->Schueler)
    for (TKurswahl* w : s->Kurswahlen)
      if (w->GetKursart() == Kursart && w->Kursnummer == -1) offeneWahlen_.push_back(w);
}

void TAutomatik::Verbessere() {
  if (!Jahrgang || !Verbessern) return;
  // An abort from here on drops the improvement: the plan keeps what the passes left.
  struct Verwerfen {
    TAutomatik& a;
    int ausnahmen = std::uncaught_exceptions();
    ~Verwerfen() {
      if (std::uncaught_exceptions() > ausnahmen && a.abbruch_) a.VerbesserungVerworfen = true;
    }
  } verwerfen{*this};
  const std::vector<TBlock*> set = workingSet();
  if (set.empty() || set.size() > 64) return;
  std::unordered_map<const TBlock*, int> blockIndex;
  for (size_t b = 0; b < set.size(); ++b) blockIndex.emplace(set[b], static_cast<int>(b));
  const std::unordered_set<TVeranstaltung*> beweglich(Kursliste.begin(), Kursliste.end());
  const std::unordered_set<TKurswahl*> frei(offeneWahlen_.begin(), offeneWahlen_.end());

  Verbesserungsaufgabe a;
  a.bloecke = static_cast<int>(set.size());
  a.starts = std::max(1, Verbesserungsstarts);
  std::vector<TVeranstaltung*> elemente;
  std::map<std::pair<int, int32_t>, int> einheitIndex;  // (subject's place, number)
  std::unordered_map<const TFach*, int> fachIndex;
  std::vector<TFach*> faecher;
  std::unordered_map<const TLehrer*, int> lehrerIndex;
  std::unordered_map<std::string, int> kuerzelIndex;
  std::vector<TVeranstaltung*> ersteDerEinheit;
  std::vector<TVeranstaltung*> fremde;  // blocked elements that are no unit of the kind
  for (TVeranstaltung* v : kurseDerKlasse(*Jahrgang)) {
    if (a.elemente.size() % 16 == 15) pumpAndCheck();
    auto bi = v->GetBlock() ? blockIndex.find(v->GetBlock()) : blockIndex.end();
    const int block = bi == blockIndex.end() ? -1 : bi->second;
    const bool einheit = v->GetFach() && v->GetUnterrichtsartCode() == Kursart &&
                         !v->IsAufgestockt() && v->Kursnummer >= 0;
    if (!einheit && block < 0) continue;
    Verbesserungsaufgabe::Element e;
    e.block = block;
    if (einheit) {
      const int f = fachIndex.emplace(v->GetFach(), static_cast<int>(faecher.size())).first->second;
      if (f == static_cast<int>(faecher.size())) faecher.push_back(v->GetFach());
      auto [it, neu] = einheitIndex.emplace(std::pair{f, v->Kursnummer},
                                            static_cast<int>(a.einheiten.size()));
      if (neu) {
        Verbesserungsaufgabe::Einheit u;
        u.fach = f;
        u.min = v->SchuelerMin != 0 ? v->SchuelerMin : GetKursMinimum(*plan_, Kursart);
        u.max = v->SchuelerMax != 0 ? v->SchuelerMax : GetKursMaximum(*plan_, Kursart);
        u.gewicht = 0;
        u.fest = v->CountKurswahlen();
        a.einheiten.push_back(u);
        ersteDerEinheit.push_back(v);
      }
      ++a.einheiten[static_cast<size_t>(it->second)].gewicht;
      e.einheit = it->second;
      // Only what this run placed moves; a lock never does.
      e.beweglich = block >= 0 && beweglich.count(v) && !v->IsGesperrt();
    } else {
      fremde.push_back(v);
    }
    if (TLehrer* t = v->GetLehrer())
      e.lehrer = lehrerIndex.emplace(t, static_cast<int>(lehrerIndex.size())).first->second;
    e.kuerzel = kuerzelIndex.emplace(v->GetKursKuerzel(), static_cast<int>(kuerzelIndex.size())).first->second;
    a.elemente.push_back(e);
    elemente.push_back(v);
  }
  a.faecher = static_cast<int>(faecher.size());
  if (a.einheiten.empty()) return;

  std::vector<std::vector<TKurswahl*>> freieWahlen;
  for (TSchueler* s : Jahrgang->Schueler) {
    if (a.schueler.size() % 16 == 15) pumpAndCheck();
    Verbesserungsaufgabe::Schueler st;
    std::vector<TKurswahl*> eigene;
    for (TKurswahl* w : s->Kurswahlen) {
      if (w->GetKursart() != Kursart || w->Kursnummer < 0 || !w->GetFach()) continue;
      auto f = fachIndex.find(w->GetFach());
      if (f == fachIndex.end()) continue;
      auto u = einheitIndex.find({f->second, w->Kursnummer});
      if (u == einheitIndex.end()) continue;
      // A second choice of one subject and kind is not what the counters read: it stays.
      const bool erste = s->Kurswahlen.FindByFachKursart(w->GetFach(), Kursart) == w;
      if (frei.count(w) && erste) {
        st.wahlen.push_back(f->second);
        st.einheiten.push_back(u->second);
        eigene.push_back(w);
        --a.einheiten[static_cast<size_t>(u->second)].fest;
      } else {
        st.festeEinheiten.push_back(u->second);
      }
    }
    for (TVeranstaltung* v : fremde)
      if (HatSchuelerKurs(s, v->GetFach(), v->GetUnterrichtsartCode(), v->Kursnummer))
        st.fest |= uint64_t{1} << static_cast<unsigned>(blockIndex.at(v->GetBlock()));
    a.schueler.push_back(std::move(st));
    freieWahlen.push_back(std::move(eigene));
  }
  for (auto& u : a.einheiten) u.fest = std::max(0, u.fest);

  if (job_) {
    const char* art = Kursart == 1 ? "Grundkurse" : Kursart == 2 ? "Leistungskurse" : "Kurse";
    job_->SetStatusText1(fmt::sprintf("Blockung der %s in Jahrgang \"%s\" verbessern", art, Jahrgang->Kuerzel));
  }
  pumpAndCheck();
  // The search takes the improvement's share of the bar but its last tenth, which is left for
  // writing and measuring the result.
  const Blockungsverbesserung* laufend = nullptr;
  Blockungsverbesserung verbesserung(std::move(a), [&] {
    if (laufend) zeigeFortschritt(StufeVerbessern, laufend->Fortschritt() * 9, 10000);
    pumpAndCheck();
  });
  laufend = &verbesserung;
  verbesserung.Laufe();
  zeigeFortschritt(StufeVerbessern, 9, 10);
  stat_.Verbesserungsbewertungen += verbesserung.Bewertungen();
  if (!verbesserung.Besser()) return;
  pumpAndCheck();

  // The students whom the result touches: a choice of the kind in a subject whose course moves
  // (a moved course is never an upgraded one, so it fits no choice of another kind), or a new
  // course number. The plan is as the passes left it until the result is written.
  const std::vector<int>& bloecke = verbesserung.Bloecke();
  const auto& zuordnung = verbesserung.Zuordnung();
  std::unordered_set<const TFach*> bewegteFaecher;
  for (size_t e = 0; e < elemente.size(); ++e) {
    TVeranstaltung& v = *elemente[e];
    const int alt = v.GetBlock() && blockIndex.count(v.GetBlock()) ? blockIndex.at(v.GetBlock()) : -1;
    if (bloecke[e] != alt) bewegteFaecher.insert(v.GetFach());
  }
  std::vector<TSchueler*> betroffen;
  size_t nr = 0;
  for (TSchueler* st : Jahrgang->Schueler) {
    if (nr % 32 == 31) pumpAndCheck();
    bool ja = false;
    for (TKurswahl* w : st->Kurswahlen)
      ja |= w->GetKursart() == Kursart && bewegteFaecher.count(w->GetFach()) > 0;
    const auto& eigene = freieWahlen[nr];
    for (size_t i = 0; i < eigene.size() && !ja; ++i)
      ja = eigene[i]->Kursnummer != ersteDerEinheit[static_cast<size_t>(zuordnung[nr][i])]->Kursnummer;
    if (ja) betroffen.push_back(st);
    ++nr;
  }
  const Messung vorher = messe(*Jahrgang, Kursart, betroffen, [&] { pumpAndCheck(); });
  pumpAndCheck();

  // Written whole, then measured on the plan; where the plan's counters disagree, everything
  // goes back as it was, in its order.
  std::vector<std::vector<TNode*>> alteBloecke(set.size());
  for (size_t b = 0; b < set.size(); ++b)
    for (int32_t i = 0; i < set[b]->Elemente.Count(); ++i) alteBloecke[b].push_back(set[b]->Elemente.GetNode(i));
  std::vector<std::pair<TKurswahl*, int32_t>> alteNummern;
  std::vector<TVeranstaltung*> verschoben;
  for (size_t e = 0; e < elemente.size(); ++e) {
    TVeranstaltung& v = *elemente[e];
    const int alt = v.GetBlock() && blockIndex.count(v.GetBlock()) ? blockIndex.at(v.GetBlock()) : -1;
    if (bloecke[e] == alt) continue;
    verschoben.push_back(&v);
    setBlock(v, nullptr);
  }
  for (size_t e = 0; e < elemente.size(); ++e)
    if (bloecke[e] >= 0 && !elemente[e]->GetBlock()) setBlock(*elemente[e], set[static_cast<size_t>(bloecke[e])]);
  for (size_t s = 0; s < freieWahlen.size(); ++s)
    for (size_t i = 0; i < freieWahlen[s].size(); ++i) {
      TKurswahl* w = freieWahlen[s][i];
      const int32_t nummer = ersteDerEinheit[static_cast<size_t>(zuordnung[s][i])]->Kursnummer;
      if (w->Kursnummer == nummer) continue;
      alteNummern.emplace_back(w, w->Kursnummer);
      w->SetKursnummer(nummer);
    }
  const auto zurueck = [&] {
    for (const auto& [w, nummer] : alteNummern) w->SetKursnummer(nummer);
    for (TVeranstaltung* v : verschoben) setBlock(*v, nullptr);
    for (size_t b = 0; b < set.size(); ++b)
      for (size_t i = 0; i < alteBloecke[b].size(); ++i) {
        auto* el = dynamic_cast<TElement*>(alteBloecke[b][i]);
        if (el && el->GetBlock() != set[b]) set[b]->InsertVeranstaltung(static_cast<int32_t>(i), el);
      }
  };
  Messung nachher;
  try {
    nachher = messe(*Jahrgang, Kursart, betroffen, [&] { pumpAndCheck(); });
  } catch (...) {
    // An abort while measuring leaves what the passes left.
    zurueck();
    throw;
  }
  if (nachher.besserAls(vorher)) {
    ++stat_.Verbesserungen;
    return;
  }
  zurueck();
}

}  // namespace tessera
