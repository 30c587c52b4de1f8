/*
 * Creates, copies, dissolves, orders and reassigns course elements, working on the plan's element
 * list and the year group's links at once. A new element first enters the plan's list and is then
 * filled in, and adding its class comes before any positioning, because the position is looked up
 * among the year group's elements. Sorting a kind of course rests on one three-way comparison that
 * breaks ties by label. The class and list helpers at the end change their containers in place, so
 * they delete from the back and insert afterwards.
 */
#include "courseplanning/kursdialoge.h"

#include <algorithm>

#include "courseplanning/kursanalyse.h"
#include "foundation/core/strtools.h"
#include "foundation/core/text.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/zeitlib.h"

namespace tessera {

TVeranstaltung* KurselementEinfuegen(TKlasse& jahrgang, TFach& fach, int kindCode, int32_t nummer) {
  TVeranstaltung* v = jahrgang.GetPlan().Elementliste().AddVeranstaltung();
  v->AddKlasse(&jahrgang);
  v->SetFach(&fach);
  v->SetUnterrichtsartCode(kindCode);
  v->Kursnummer = nummer;
  return v;
}

std::string KursDauerText(TVeranstaltung& kurs) {
  return TrimSpaces(zeitlib::DauerToStr(kurs.Eigenschaft(), kurs.GetWochenDauerRec(), false));
}

void SetzeKursPosition(TKlasse& jahrgang, TVeranstaltung& kurs, int32_t position) {
  const int32_t from = jahrgang.IndexOfElement(&kurs);
  // An invalid target is ignored, not clamped: with 5 elements, position 5 leaves the order as it
  // is.
  if (from < 0 || position < 0 || position >= jahrgang.ElementCount() || from == position) return;
  jahrgang.MoveElement(from, position);
}

TVeranstaltung* KurselementDuplizieren(TKlasse& jahrgang, TVeranstaltung& kurs) {
  TVeranstaltung* v = jahrgang.GetPlan().Elementliste().AddVeranstaltung();
  for (int32_t i = 0; i < kurs.GetKlassenCount(); ++i) v->AddKlasse(kurs.GetKlasse(i));
  v->SetLehrer(kurs.GetLehrer());
  v->SetFach(kurs.GetFach());
  v->SetUnterrichtsartCode(kurs.GetUnterrichtsartCode());
  v->Kursnummer = kurs.Kursnummer;
  v->SetFachstatus(kurs.GetFachstatus());
  v->Merkmale = kurs.Merkmale;
  v->Bemerkung = kurs.Bemerkung;
  // Looked up only now, with the copy already linked, so that index + 1 fits the list as it
  // stands. If the year group does not hold the original, the copy stays where linking put it.
  const int32_t index = jahrgang.IndexOfElement(&kurs);
  if (index >= 0) SetzeKursPosition(jahrgang, *v, index + 1);
  return v;
}

bool KurselementAufloesen(TKlasse& jahrgang, TVeranstaltung& kurs) {
  TElementliste& liste = jahrgang.GetPlan().Elementliste();
  if (!HasDoppeltesKurselement(jahrgang, kurs)) {
    for (TSchueler* s : jahrgang.Schueler)
      if (TKurswahl* w = s->Kurswahlen.FindByVeranstaltung(&kurs)) w->ClearKurs();
    // Only this year group's students were detached above, so choices elsewhere can still name the
    // course and keep it alive. A false result therefore does not mean that nothing changed: the
    // local choices are already cleared. After a true result the caller must not use kurs again.
    if (kurs.CountKurswahlen() != 0) return false;
  }
  if (const int index = liste.IndexOf(&kurs); index >= 0) liste.Delete(index);
  return true;
}

namespace {

int kursVergleichKriterium(TVeranstaltung& a, TVeranstaltung& b, TKursSortierung kriterium) {
  auto texte = [](const std::string& x, const std::string& y) { return text::compareNames(x, y, text::Case::Sensitive); };
  auto zahl = [](int32_t x, int32_t y) { return x < y ? -1 : x > y ? 1 : 0; };
  switch (kriterium) {
    // A tie on purpose: KursVergleich then decides by the course label, which is this criterion.
    case TKursSortierung::Kuerzel: return 0;
    case TKursSortierung::Bloecke: {
      // Courses without a block compare as empty names, which makes them one group ordered by
      // label.
      auto name = [](TVeranstaltung& v) { return v.GetBlock() ? v.GetBlock()->GetBezeichnung() : std::string(); };
      return texte(name(a), name(b));
    }
    case TKursSortierung::Lehrer: return texte(a.GetLehrerKuerzel(), b.GetLehrerKuerzel());
    case TKursSortierung::Stundenzahlen: return zahl(a.GetWochenDauer(), b.GetWochenDauer());
    case TKursSortierung::Schuelerzahlen: return zahl(a.CountKurswahlen(), b.CountKurswahlen());
  }
  return 0;
}

}  // namespace

int KursVergleich(TVeranstaltung& a, TVeranstaltung& b, TKursSortierung kriterium, bool abwaerts) {
  int r = a.GetUnterrichtsartCode() - b.GetUnterrichtsartCode();
  if (r == 0) r = kursVergleichKriterium(a, b, kriterium);
  if (r == 0) r = text::compareNames(a.GetKursKuerzel(), b.GetKursKuerzel(), text::Case::Sensitive);
  // Descending order flips the whole result, including kind and label: kinds 2 and 1 give 1
  // ascending and -1 descending, so kind 2 comes first.
  return abwaerts ? -r : r;
}

void KurseSortieren(TKlasse& jahrgang, int kindCode, TKursSortierung kriterium, bool abwaerts) {
  // The courses are collected before any link is removed, since removal shifts the positions this
  // loop reads. Elements of other kinds are never touched and keep their relative order.
  std::vector<TVeranstaltung*> kurse;
  for (int32_t i = 0; i < jahrgang.ElementCount(); ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(jahrgang.Elemente.GetNode(i)); v && v->GetUnterrichtsartCode() == kindCode)
      kurse.push_back(v);
  for (TVeranstaltung* v : kurse) jahrgang.RemoveElement(v);
  std::stable_sort(kurse.begin(), kurse.end(), [&](TVeranstaltung* a, TVeranstaltung* b) {
    return KursVergleich(*a, *b, kriterium, abwaerts) < 0;
  });
  for (TVeranstaltung* v : kurse) jahrgang.AddElement(v);
}

bool IsAbteilungPassend(TKlasse& klasse, TVeranstaltung& kurs, TKlasse* jahrgang) {
  TAbteilung* abteilung = klasse.GetAbteilung();
  if (!abteilung) return true;
  // A course without classes is judged by the year group instead; with a null jahrgang the answer
  // is false.
  if (kurs.GetKlassenCount() == 0) return jahrgang && jahrgang->GetAbteilung() == abteilung;
  for (int32_t i = 0; i < kurs.GetKlassenCount(); ++i)
    if (TKlasse* k = kurs.GetKlasse(i); k && k->GetAbteilung() == abteilung) return true;
  return false;
}

void SetKursKlassen(TVeranstaltung& kurs, const std::vector<TKlasse*>& gewaehlt) {
  // Runs backwards because each deletion shifts the later classes down. Classes that stay keep
  // their entry: with B and C on the course and A and C chosen, B leaves and only A is added. The
  // index check below also skips a class chosen twice.
  for (int32_t i = kurs.GetKlassenCount() - 1; i >= 0; --i)
    if (std::find(gewaehlt.begin(), gewaehlt.end(), kurs.GetKlasse(i)) == gewaehlt.end()) kurs.DeleteKlasse(i);
  for (TKlasse* k : gewaehlt)
    if (k && kurs.IndexOfKlasse(k) < 0) kurs.AddKlasse(k);
}

int VerschiebeEintraege(std::vector<int>& von, std::vector<int> auswahl, std::vector<int>& nach, int index) {
  // Sorted and without duplicates, the positions can be erased from the back without shifting the
  // ones still to come; a repeated position would take out a neighbour as well.
  std::sort(auswahl.begin(), auswahl.end());
  auswahl.erase(std::unique(auswahl.begin(), auswahl.end()), auswahl.end());
  std::vector<int> moved;
  for (int pos : auswahl)
    if (pos >= 0 && pos < static_cast<int>(von.size())) moved.push_back(von[size_t(pos)]);
  if (moved.empty()) return -1;
  if (index < 0 || index > static_cast<int>(nach.size())) index = static_cast<int>(nach.size());
  for (auto it = auswahl.rbegin(); it != auswahl.rend(); ++it)
    if (*it >= 0 && *it < static_cast<int>(von.size())) von.erase(von.begin() + *it);
  // Within one list the moved entry takes the place of the one it was dropped on.
  index = std::clamp(index, 0, static_cast<int>(nach.size()));
  // Example within one list: moving position 0 of {10, 20, 30, 40} to index 2 first leaves {20,
  // 30, 40}, then gives {20, 30, 10, 40}. An index of 4 would be clamped to 3, the new end.
  nach.insert(nach.begin() + index, moved.begin(), moved.end());
  return index;
}

}  // namespace tessera
