/*
 * Collects the blocks, teachers, courses and students that go with a course or a choice, formats
 * their texts, and carries out the assignments made from them. The lists hold pointers to the
 * plan's own objects and are built anew on each call. Both course lists start from jahrgangsKurse
 * and use hasKuerzel against repeated short names. The assigning functions do not run the fitting
 * tests of the lists again, so a caller that wants only fitting assignments has to pick from the
 * lists or test first.
 */
#include "courseplanning/arbeitslisten.h"

#include <algorithm>

#include "courseplanning/kursanalyse.h"
#include "foundation/core/text.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"

namespace tessera {

bool IsSeiteSichtbar(int seite, int ansicht) {
  switch (seite) {
    case asLehrer:
    case asBloecke: return ansicht == aaKurse;
    case asSchueler: return ansicht == aaKurse || ansicht == aaSchueler || ansicht == aaBloecke;
    case asKurse: return ansicht == aaSchueler;
    default: return false;
  }
}

bool IsSchuelerImPlan(const Plan& plan, const TSchueler* schueler) {
  if (!schueler) return false;
  for (const TKlasse* k : plan.Klassen())
    if (k->Schueler.IndexOf(schueler) >= 0) return true;
  return false;
}

// The order of the tests matters: schueler is dereferenced only after IsSchuelerImPlan has found
// it in a class, so a null student or choice gives false.
bool IsKurswahlImPlan(const Plan& plan, const TSchueler* schueler, const TKurswahl* wahl) {
  return wahl && IsSchuelerImPlan(plan, schueler) && schueler->Kurswahlen.IndexOf(wahl) >= 0;
}

std::string ArbeitsfensterHeader(int ansicht, TVeranstaltung* element, TKurswahl* wahl) {
  if (ansicht == aaKurse) return element ? element->GetKursBezeichnung() : std::string();
  std::string text;
  // The course gives the text only if it is of the choice's subject. Otherwise the subject's short
  // name stands in, its case showing the kind: "Ma" becomes "ma" for kind 1 and "MA" for kind 2,
  // and another kind adds no text.
  if (element && wahl && element->GetFach() == wahl->GetFach()) {
    text = element->GetKursBezeichnung();
  } else if (wahl && wahl->GetFach()) {
    const int art = wahl->GetKursart();
    if (art == 1) text = text::lowerCase(wahl->GetFach()->Kuerzel);
    if (art == 2) text = text::upperCase(wahl->GetFach()->Kuerzel);
  }
  if (wahl && wahl->GetSchueler()) text += "   (" + wahl->GetSchueler()->GetName() + ")";
  return text;
}

// Blocks come class by class, and within a class kind 2 before 1 before 0. Without alleJahrgaenge
// only the class from GetJahrgang is searched, and the list is empty if there is none. alleBloecke
// skips the admissibility test, but the course's own block is left out either way.
std::vector<TBlock*> PassendeBloecke(Plan& plan, TVeranstaltung& element, bool alleBloecke,
                                     bool alleJahrgaenge) {
  std::vector<TKlasse*> klassen;
  if (alleJahrgaenge) {
    for (TKlasse* k : plan.Klassen()) klassen.push_back(k);
  } else if (TKlasse* j = plan.GetJahrgang()) {
    klassen.push_back(j);
  }
  std::vector<TBlock*> out;
  TBlock* eigener = element.GetBlock();
  for (TKlasse* k : klassen)
    for (int art : {2, 1, 0}) {
      TLinkSetOf<TBlock>& set = k->GetBloecke(art);
      for (int32_t i = 0; i < set.Count(); ++i) {
        TBlock* b = set.Get(i);
        if (!b || b == eigener) continue;
        if (alleBloecke || IsKursBlockZulaessig(&element, b, false)) out.push_back(b);
      }
    }
  return out;
}

std::vector<TLehrer*> PassendeLehrer(Plan& plan, TVeranstaltung& element, bool alleLehrer) {
  std::vector<TLehrer*> out;
  TLehrer* eigener = element.GetLehrer();
  for (TLehrer* t : plan.Lehrer()) {
    if (t == eigener) continue;
    if (alleLehrer || IsLehrerZulaessig(&element, t)) out.push_back(t);
  }
  return out;
}

std::vector<TKursSchuelerZeile> KursSchueler(TVeranstaltung& element) {
  std::vector<TKursSchuelerZeile> out;
  for (int32_t i = 0; i < element.GetKlassenCount(); ++i) {
    TKlasse* k = element.GetKlasse(i);
    if (!k) continue;
    for (TSchueler* s : k->Schueler) {
      TKurswahl* w = s->Kurswahlen.FindByVeranstaltung(&element);
      // Being in one of the course's classes is not enough: a student is listed only with a choice
      // that is found for this very course.
      if (!w) continue;
      std::string text = s->GetName() + "  (" + k->Kuerzel + ") ";
      if (element.HasBlock()) {
        const std::string konflikte = GetBlockKonfliktText(*w);
        if (!konflikte.empty()) text += "  =  " + konflikte;
      }
      out.push_back({s, std::move(text)});
    }
  }
  return out;
}

namespace {

std::vector<TVeranstaltung*> jahrgangsKurse(Plan& plan) {
  std::vector<TVeranstaltung*> out;
  TKlasse* j = plan.GetJahrgang();
  if (!j) return out;
  const int32_t n = j->VeranstaltungCount();
  // Elements of another type fail the cast and are skipped, so the result can be shorter than n.
  for (int32_t i = 0; i < n; ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(j->Elemente.GetNode(i))) out.push_back(v);
  return out;
}

bool hasKuerzel(const std::vector<TVeranstaltung*>& list, TVeranstaltung& v) {
  const std::string k = v.GetKursKuerzel();
  return std::any_of(list.begin(), list.end(), [&](TVeranstaltung* o) { return o->GetKursKuerzel() == k; });
}

}  // namespace

std::vector<TVeranstaltung*> PassendeKurse(Plan& plan, TKurswahl& wahl, bool alleDesFachs) {
  std::vector<TVeranstaltung*> out;
  TSchueler* s = wahl.GetSchueler();
  for (TVeranstaltung* v : jahrgangsKurse(plan)) {
    // The comparison is with the courses already accepted, not with all earlier ones. If a first
    // course "ma1" fails a test below, a second "ma1" without number text still gets its chance;
    // once one is in the list, such a second is dropped.
    if (v->NummerText.empty() && hasKuerzel(out, *v)) continue;
    if (!PasstZuWahl(*v, wahl)) continue;
    // alleDesFachs lifts only this test; PasstZuWahl applies in both cases. The student is
    // dereferenced here, so without alleDesFachs the choice must belong to one.
    if (!alleDesFachs && !IsKursZuweisbar(wahl.GetKlasse(), *s, wahl, v->Kursnummer)) continue;
    out.push_back(v);
  }
  return out;
}

bool BlockZuweisen(TElement& element, TBlock* block) {
  if (!element.IsUnplaced()) return false;
  element.SetBlock(block);
  return true;
}

bool BlockEntfernen(TElement& element) {
  if (!element.IsUnplaced()) return false;
  element.SetBlock(nullptr);
  return true;
}

// A choice that has a link gets link and number together, so both name the same course. One
// without a link stays unlinked and takes only the number.
void KursZuweisen(TKurswahl& wahl, TVeranstaltung& kurs) {
  if (wahl.GetVeranstaltungNode()) wahl.SetVeranstaltung(&kurs);
  wahl.SetKursnummer(kurs.Kursnummer);
}

// The choice is looked up by the course's subject, not by the course, so the list must hold
// students of this course: a choice of the same subject is cleared whichever course it names.
void SchuelerAusKursEntfernen(const std::vector<TSchueler*>& schueler, TVeranstaltung& kurs) {
  for (TSchueler* s : schueler)
    if (TKurswahl* w = s->Kurswahlen.FindByFach(kurs.GetFach())) w->ClearKurs();
}

const TSpalten<TAlternativkursSpalte, TAlternativkursZeile>& AlternativkursSpalten() {
  using S = TAlternativkursSpalte;
  using Z = TAlternativkursZeile;
  static const TSpalten<S, Z> spalten = {
      {S::Kuerzel, "Kürzel", 80, [](const Z& z) { return z.Kurs.GetKursKuerzel(); }},
      {S::Schueler, "Schüler", 55, [](const Z& z) { return std::to_string(z.Kurs.CountKurswahlen()); },
       TAusrichtung::Rechts},
  };
  return spalten;
}

std::vector<TVeranstaltung*> Alternativkurse(Plan& plan, TVeranstaltung& kurs) {
  std::vector<TVeranstaltung*> out;
  TKlasse* j = plan.GetJahrgang();
  // Without a year group jahrgangsKurse is empty, so PasstZuKurs is not reached with a null j.
  for (TVeranstaltung* v : jahrgangsKurse(plan)) {
    if (v == &kurs || hasKuerzel(out, *v)) continue;
    if (PasstZuKurs(kurs, *v, j)) out.push_back(v);
  }
  return out;
}

bool PasstAlternativkurs(TSchueler& schueler, TVeranstaltung& alternative) {
  TKurswahl* w = schueler.Kurswahlen.FindByFach(alternative.GetFach());
  return w && IsKursZuweisbar(schueler.GetKlasse(), schueler, *w, alternative.Kursnummer);
}

bool AlternativkursZuweisen(TSchueler& schueler, TVeranstaltung& alternative) {
  TKurswahl* w = schueler.Kurswahlen.FindByFach(alternative.GetFach());
  if (!w) return false;
  // As the tool window does: a choice linked to a course is linked to the alternative.
  KursZuweisen(*w, alternative);
  return true;
}

// The student takes precedence over the item. One without a class still gets the brackets, as in
// "Name  ()".
std::string StundenplanCaption(const TStammdatum* item, const TSchueler* schueler) {
  if (schueler) {
    const TKlasse* k = schueler->GetKlasse();
    return schueler->GetName() + "  (" + (k ? k->Kuerzel : std::string()) + ")";
  }
  return item ? item->Kuerzel : std::string();
}

std::string KlassenleiterText(const TKlasse& klasse) {
  std::string namen;
  for (const TLehrer* t : {klasse.GetLehrer1(), klasse.GetLehrer2()}) {
    if (!t) continue;
    if (!namen.empty()) namen += "; ";
    namen += t->GetName();
  }
  // Two teachers are joined as "A; B"; with none the text is empty rather than a label without
  // names.
  return namen.empty() ? std::string() : "Klassenleiter(in): " + namen;
}

}  // namespace tessera
