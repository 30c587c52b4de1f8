// The distribution of the automatic: every open choice of a student gets a course, by a
// backtracking search and, when that fails, the best of a bounded number of combinations.
#include <algorithm>
#include <unordered_map>

#include "courseplanning/automatik.h"
#include "courseplanning/jahrgangsbild.h"
#include "courseplanning/kursanalyse.h"
#include "courseplanning/zuordnung.h"
#include "foundation/core/errors.h"
#include "foundation/core/userservices.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

namespace {

const char* const TitelFehler = "Fehler";

// A course filled exactly to its maximum is full, not over capacity.
bool isUeberbelegt(TKlasse& klasse, TFach* fach, int kind, int32_t nummer) {
  if (!fach) return false;
  const int32_t n = CountKursSchueler(klasse, fach, kind, nummer);
  TVeranstaltung* v = FindKursVeranstaltung(klasse, &klasse, fach, kind, nummer);
  const int32_t max =
      v && v->SchuelerMax != 0 ? v->SchuelerMax : GetKursMaximum(klasse.GetPlan(), kind);
  return n > max;
}

}  // namespace

void TAutomatik::DoVerteilen() {
  if (Jahrgang->Schueler.Count() == 0) return;
  SchuelerGefunden = true;
  BuildSchuelerInfos();
  // The search runs on a copy of the year group; each student's result goes into the plan
  // before the next student starts.
  Jahrgangsbild bild(*Jahrgang, MaxEchteVerteilKnoten, [this] { pumpAndCheck(); });
  // A started student is always finished: within his search the window is only kept alive, and
  // an abort counts before the next student.
  bild.SetPruefung([this] {
    if (pumpFaellig()) Services().Pump();
  });
  // Without a blocking before, the bar is the distribution's alone.
  if (!geplant_) planeFortschritt({0, 0, int64_t{1}, 0});
  const int64_t anzahl = static_cast<int64_t>(SchuelerInfos.size());
  int64_t getan = 0;
  for (const auto& info : SchuelerInfos) {
    zeigeFortschritt(StufeVerteilen, getan++, anzahl);
    pumpAndCheck();
    TSchueler& s = *info->Schueler;
    if (s.Kurswahlen.Count() == 0) continue;
    WahlenGefunden = true;
    const Jahrgangsbild::Verteilung v = bild.VerteileEcht(bild.IndexOf(&s), Kursart, MaxBewertungen);
    KurseGefunden |= v.probe.kurse;
    stat_.EchteKnotenabbrueche += v.probe.knotenGrenze ? 1 : 0;
    stat_.MatchingSchnitte += v.probe.matchingSchnitt ? 1 : 0;
    for (const auto& [wahl, nummer] : v.nummern) s.Kurswahlen.Items(wahl)->SetKursnummer(nummer);
    if (!v.probe.ok && !v.nummern.empty()) {
      Bewertungszaehler = v.bewertungen;
      BesteKonflikte = v.besteKonflikte;
      BesteUeberbelegungen = v.besteUeberbelegungen;
    }
  }
  SchuelerInfos.clear();
  beendeStufe(StufeVerteilen);
}

void TAutomatik::BuildSchuelerInfos() {
  SchuelerInfos.clear();
  for (TSchueler* s : Jahrgang->Schueler) {
    auto info = std::make_unique<TSchuelerInfo>();
    info->Wahlanzahl = s->Kurswahlen.Count();
    info->Schueler = s;
    SchuelerInfos.push_back(std::move(info));
  }
  std::stable_sort(SchuelerInfos.begin(), SchuelerInfos.end(),
                   [](const auto& a, const auto& b) { return a->Wahlanzahl > b->Wahlanzahl; });
}

bool TAutomatik::VerteileSchuelerSicher(TSchueler& schueler, bool strict) {
  pumpAndCheck();
  if (strict) ++stat_.Probeverteilungen;
  try {
    return VerteileSchueler(schueler, strict);
  } catch (const EStreamError& e) {
    MessageBoxRequest box;
    box.caption = TitelFehler;
    box.buttons = mbbAbortRetry;
    // Retry goes on with the next step; Abort stops the run at the next check.
    if (ShowMessageText(box, e.Message()) != idRetry) abbruch_ = true;
    return false;
  }
}

bool TAutomatik::VerteileSchueler(TSchueler& schueler, bool strict) {
  if (schueler.Kurswahlen.Count() == 0) return true;
  WahlenGefunden = true;
  Ueberbelegungen = Konflikte = 0;
  BesteKonflikte = BesteUeberbelegungen = 10000;
  BuildWahlInfos(schueler);
  if (WahlInfos.empty()) return true;
  verteilKnoten_ = 0;
  knotenGrenzeErreicht_ = false;
  bool ok = false;
  if (matchingMoeglich(schueler)) {
    ok = VerteileWahlen(schueler, 0, strict);
    if (knotenGrenzeErreicht_) ++(strict ? stat_.Knotenabbrueche : stat_.EchteKnotenabbrueche);
  } else {
    ++stat_.MatchingSchnitte;
  }
  if (ok) return true;
  if (!strict) {
    // The combinations rank clashes before overfull courses: the one the search finds when
    // full courses are admitted starts the evaluation, which keeps it unless a combination
    // is better.
    verteilKnoten_ = 0;
    knotenGrenzeErreicht_ = false;
    ohneGrenze_ = true;
    const bool gefunden = matchingMoeglich(schueler) && VerteileWahlen(schueler, 0, false);
    ohneGrenze_ = false;
    if (gefunden) {
      BewerteKombination(schueler);
      BesteKonflikte = Konflikte;
      BesteUeberbelegungen = Ueberbelegungen;
      SaveKombination();
      for (const auto& w : WahlInfos) w->Kurswahl->ClearKurs();
    }
    SucheBesteKombination(schueler, 0);
    UebernehmeBesteKombination();
  }
  return false;
}

void TAutomatik::BuildWahlInfos(TSchueler& schueler) {
  WahlInfos.clear();
  if (schueler.Kurswahlen.Count() > 0) WahlenGefunden = true;
  TKlasse* klasse = schueler.GetKlasse();
  for (int i = schueler.Kurswahlen.Count() - 1; i >= 0; --i) {
    TKurswahl* w = schueler.Kurswahlen.Items(i);
    if (w->GetKursart() != Kursart || w->Kursnummer != -1) continue;
    if (!HasGeblocktenKurs(klasse, w->GetFach(), Kursart)) continue;
    auto info = std::make_unique<TWahlInfo>();
    info->Kurswahl = w;
    BuildKursKandidaten(*info);
    WahlInfos.push_back(std::move(info));
    KurseGefunden = true;
  }
  // Stable, so that equal counts keep their order and runs repeat.
  std::stable_sort(WahlInfos.begin(), WahlInfos.end(), [](const auto& a, const auto& b) {
    return a->Kandidaten.size() < b->Kandidaten.size();
  });
}

void TAutomatik::BuildKursKandidaten(TWahlInfo& info) {
  info.Kandidaten.clear();
  TFach* fach = info.Kurswahl->GetFach();
  const int kind = info.Kurswahl->GetKursart();
  for (TVeranstaltung* v : fach->GetKurse(Jahrgang, kind))
    info.Kandidaten.push_back({v->Kursnummer, CountKursSchueler(*Jahrgang, fach, kind, v->Kursnummer)});
  std::stable_sort(info.Kandidaten.begin(), info.Kandidaten.end(),
                   [](const TKursInfo& a, const TKursInfo& b) {
                     return a.Schuelerzahl != b.Schuelerzahl ? a.Schuelerzahl < b.Schuelerzahl
                                                             : a.Kursnummer < b.Kursnummer;
                   });
}

// Each considered choice needs a block of its own: when the choices cannot be matched to
// distinct blocks among their candidates (blocks the student already attends excluded), the
// search must fail, and is not started. Only where the clash tests surely see two courses of
// one block: no two choices of one subject and kind, no upgraded course.
bool TAutomatik::matchingMoeglich(TSchueler& schueler) {
  TKlasse* klasse = schueler.GetKlasse();
  if (!klasse) return true;
  for (size_t a = 0; a < static_cast<size_t>(schueler.Kurswahlen.Count()); ++a)
    for (size_t b = a + 1; b < static_cast<size_t>(schueler.Kurswahlen.Count()); ++b) {
      TKurswahl* x = schueler.Kurswahlen.Items(static_cast<int>(a));
      TKurswahl* y = schueler.Kurswahlen.Items(static_cast<int>(b));
      if (x->GetFach() == y->GetFach() && x->GetKursart() == y->GetKursart()) return true;
    }
  std::vector<TBlock*> belegt;
  std::unordered_map<TBlock*, int> slotOf;
  int freieSlots = 0;
  std::vector<std::vector<int>> slots(WahlInfos.size());
  const int32_t n = klasse->VeranstaltungCount();
  std::vector<TVeranstaltung*> kurse;
  for (int32_t i = 0; i < n; ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(klasse->Elemente.GetNode(i));
        v && v->IndexOfKlasse(klasse) >= 0) {
      if (v->IsAufgestockt()) return true;
      kurse.push_back(v);
      if (v->GetBlock() && v->Kursnummer >= 0 &&
          HatSchuelerKurs(&schueler, v->GetFach(), v->GetUnterrichtsartCode(), v->Kursnummer))
        belegt.push_back(v->GetBlock());
    }
  for (size_t w = 0; w < WahlInfos.size(); ++w) {
    TKurswahl& wahl = *WahlInfos[w]->Kurswahl;
    for (TVeranstaltung* v : kurse) {
      if (v->GetFach() != wahl.GetFach() || v->GetUnterrichtsartCode() != wahl.GetKursart()) continue;
      TBlock* b = v->GetBlock();
      if (!b) {
        slots[w].push_back(-1 - freieSlots++);  // an unblocked course clashes with no block
        continue;
      }
      if (std::find(belegt.begin(), belegt.end(), b) != belegt.end()) continue;
      auto it = slotOf.emplace(b, static_cast<int>(slotOf.size())).first;
      slots[w].push_back(it->second);
    }
  }
  // Unblocked courses take slots after the blocks.
  const int blockSlots = static_cast<int>(slotOf.size());
  for (auto& list : slots)
    for (int& s : list)
      if (s < 0) s = blockSlots + (-1 - s);
  return HatVolleZuordnung(slots, blockSlots + freieSlots);
}

bool TAutomatik::VerteileWahlen(TSchueler& schueler, size_t index, bool strict) {
  if (++verteilKnoten_ > (strict ? MaxVerteilKnoten : MaxEchteVerteilKnoten)) {
    knotenGrenzeErreicht_ = true;
    return false;
  }
  TWahlInfo& w = *WahlInfos[index];
  TKurswahl& wahl = *w.Kurswahl;
  TKlasse* klasse = schueler.GetKlasse();
  bool result = false;
  for (const TKursInfo& c : w.Kandidaten) {
    if (result || knotenGrenzeErreicht_) break;
    if (!IsKursZuweisbar(klasse, schueler, wahl, c.Kursnummer, !ohneGrenze_)) continue;
    wahl.SetKursnummer(c.Kursnummer);
    if (index + 1 == WahlInfos.size() || VerteileWahlen(schueler, index + 1, strict))
      result = true;
    else
      wahl.ClearKurs();
  }
  // A trial leaves every considered choice open.
  if (strict) wahl.ClearKurs();
  return result;
}

void TAutomatik::SucheBesteKombination(TSchueler& schueler, size_t index) {
  if (index == 0) Bewertungszaehler = 0;
  TWahlInfo& w = *WahlInfos[index];
  for (const TKursInfo& c : w.Kandidaten) {
    w.Kurswahl->SetKursnummer(c.Kursnummer);
    if (index + 1 == WahlInfos.size()) {
      BewerteKombination(schueler);
      if (Konflikte < BesteKonflikte ||
          (Konflikte == BesteKonflikte && Ueberbelegungen < BesteUeberbelegungen)) {
        BesteKonflikte = Konflikte;
        BesteUeberbelegungen = Ueberbelegungen;
        SaveKombination();
      }
    } else {
      SucheBesteKombination(schueler, index + 1);
    }
    w.Kurswahl->ClearKurs();
    if (Bewertungszaehler > MaxBewertungen) break;
  }
}

void TAutomatik::BewerteKombination(TSchueler& schueler) {
  ++Bewertungszaehler;
  Ueberbelegungen = Konflikte = 0;
  for (const auto& w : WahlInfos) {
    TKurswahl& wahl = *w->Kurswahl;
    if (isUeberbelegt(*Jahrgang, wahl.GetFach(), wahl.GetKursart(), wahl.Kursnummer))
      ++Ueberbelegungen;
    if (HasWahlKonflikt(schueler, wahl)) ++Konflikte;
  }
}

void TAutomatik::SaveKombination() {
  for (const auto& w : WahlInfos) w->BesteKursnummer = w->Kurswahl->Kursnummer;
}

void TAutomatik::UebernehmeBesteKombination() {
  for (const auto& w : WahlInfos) w->Kurswahl->SetKursnummer(w->BesteKursnummer);
}

}  // namespace tessera
