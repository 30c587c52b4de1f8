/*
 * Turns the students' choices into course counts, course elements and blocks for a year group.
 * Counts are held per course kind and per place in the plan's subject list; they are either read
 * from existing courses or preset from the choices, then handed to the creation step, which
 * replaces the old courses. Since only the place ties a count to its subject, the subject list
 * must not change between filling the counts and creating the courses. Blocks are set up
 * separately and checked against the student with the most choices. The student defaults are read
 * and written in the same kind order 0, 1, 2.
 */
#include "courseplanning/kurseerstellen.h"

#include <algorithm>
#include <unordered_set>

#include "courseplanning/kursanalyse.h"
#include "model/bloecke.h"
#include "model/eigenschaften.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

namespace {

using KS = TKursanzahlSpalte;
using KZ = TKursanzahlZeile;

std::string fachName(const KZ& z) {
  std::string name = z.Fach.GetBezeichnung();
  if (name != z.Fach.Kuerzel) name += ", " + z.Fach.Kuerzel;
  return name;
}
// The kind is a template argument because a column's text function receives nothing but the row.
template <int Kind>
std::string wahlen(const KZ& z) {
  return std::to_string(z.Fach.CountKurswahlen(&z.Jahrgang, Kind));
}
template <int Kind>
std::string kurse(const KZ& z) {
  return std::to_string(z.Anzahlen[Kind][size_t(z.Nr)]);
}

}  // namespace

const TSpalten<TKursanzahlSpalte, TKursanzahlZeile>& KursanzahlSpalten(bool lkgk) {
  constexpr auto R = TAusrichtung::Rechts;
  static const TSpalten<KS, KZ> einfach = {
      {KS::Fach, "Fach", 0, fachName},
      {KS::Wahlen, "", 50, wahlen<0>, R},
      {KS::Kurse, "Kurse", 50, kurse<0>, R, true},
  };
  static const TSpalten<KS, KZ> lkGk = {
      {KS::Fach, "Fach", 0, fachName},
      {KS::WahlenLK, "", 50, wahlen<2>, R},
      {KS::KurseLK, "LK", 50, kurse<2>, R, true},
      {KS::WahlenGK, "", 50, wahlen<1>, R},
      {KS::KurseGK, "GK", 50, kurse<1>, R, true},
  };
  return lkgk ? lkGk : einfach;
}

int KursanzahlArt(TKursanzahlSpalte spalte) {
  switch (spalte) {
    case KS::Wahlen:
    case KS::Kurse: return 0;
    case KS::WahlenGK:
    case KS::KurseGK: return 1;
    case KS::WahlenLK:
    case KS::KurseLK: return 2;
    case KS::Fach: break;
  }
  return -1;
}

// Not a full inverse of KursanzahlArt: values other than 1 and 2, including -1, lead to the plain
// count column.
TKursanzahlSpalte KursanzahlSpalte(int kind) {
  return kind == 2 ? KS::KurseLK : kind == 1 ? KS::KurseGK : KS::Kurse;
}

int KursanzahlVorbesetzt(int wahlen, int durchschnitt, int maximum) {
  if (wahlen <= 0) return 0;
  const int teiler = durchschnitt > 0 ? durchschnitt : maximum > 0 ? maximum : wahlen;
  // Rounds up without floating point: 45 choices at an average of 20 give 44 / 20 + 1 = 3 courses,
  // 40 choices give 39 / 20 + 1 = 2. With neither average nor maximum the divisor is the number of
  // choices itself, which gives 1.
  return (wahlen - 1) / teiler + 1;
}

std::vector<int32_t> Kursnummern(int anzahl) {
  if (anzahl <= 0) return {};
  // A single course needs no number to tell it apart, so it gets 0, while three courses get 1, 2
  // and 3.
  if (anzahl == 1) return {0};
  std::vector<int32_t> out;
  for (int i = 1; i <= anzahl; ++i) out.push_back(i);
  return out;
}

int GetKursDurchschnitt(const Plan& plan, int kind) {
  const TEigenschaft& e = plan.Eigenschaft();
  return kind == 2 ? e.LKDurch : kind == 1 ? e.GKDurch : e.KursDurch;
}

TKursanzahlen KursanzahlenLesen(TKlasse& jahrgang) {
  TKursanzahlen out;
  // Each kind gets one entry per subject, zeros included, so that an entry's index stays the
  // subject's place in the plan's list.
  for (int kind = 0; kind < 3; ++kind)
    for (TStammdatum* f : jahrgang.GetPlan().Faecher())
      out[size_t(kind)].push_back(static_cast<TFach*>(f)->CountKurse(&jahrgang, kind));
  return out;
}

TKursanzahlen KursanzahlenVorbesetzen(TKlasse& jahrgang) {
  const Plan& plan = jahrgang.GetPlan();
  TKursanzahlen out;
  for (int kind = 0; kind < 3; ++kind)
    for (TStammdatum* f : plan.Faecher())
      out[size_t(kind)].push_back(KursanzahlVorbesetzt(static_cast<TFach*>(f)->CountKurswahlen(&jahrgang, kind),
                                                       GetKursDurchschnitt(plan, kind),
                                                       GetKursMaximum(plan, kind)));
  return out;
}

void LoescheJahrgangsKurse(TKlasse& jahrgang) {
  std::vector<TElement*> elemente;
  // Elements are gathered first because freeing them changes the links being walked. The set keeps
  // an element linked twice from being handled twice, which after the first deletion would touch
  // freed memory.
  std::unordered_set<TElement*> seen;
  const int32_t n = jahrgang.VeranstaltungCount();
  for (int32_t i = 0; i < n; ++i)
    if (auto* e = dynamic_cast<TElement*>(jahrgang.Elemente.GetNode(i)); e && seen.insert(e).second)
      elemente.push_back(e);
  TElementliste& liste = jahrgang.GetPlan().Elementliste();
  for (TElement* e : elemente) {
    // For an element of classes A and B, dissolving A's courses only takes A off, and the element
    // lives on for B. It reaches the deletion below only when no class is left or it had at most
    // one to begin with.
    if (e->GetKlassenCount() > 1) {
      for (int32_t k = e->GetKlassenCount() - 1; k >= 0; --k)
        if (e->GetKlasse(k) == &jahrgang) e->DeleteKlasse(k);
      if (e->GetKlassenCount() > 0) continue;
    }
    if (const int index = liste.IndexOf(e); index >= 0) liste.Delete(index);
  }
}

void KurseErstellen(TKlasse& jahrgang, const TKursanzahlen& anzahlen) {
  // The old courses go first, so counts taken from them must have been read before this call.
  LoescheJahrgangsKurse(jahrgang);
  Plan& plan = jahrgang.GetPlan();
  const int faecher = plan.Faecher().Count();
  for (int f = 0; f < faecher; ++f)
    for (int kind = 0; kind < 3; ++kind) {
      const std::vector<int>& a = anzahlen[size_t(kind)];
      // A kind with fewer entries than the plan has subjects creates no courses for the remaining
      // ones.
      if (size_t(f) >= a.size()) continue;
      for (int32_t nummer : Kursnummern(a[size_t(f)])) {
        TVeranstaltung* v = plan.Elementliste().AddVeranstaltung();
        v->AddKlasse(&jahrgang);
        v->SetFach(static_cast<TFach*>(plan.Faecher()[f]));
        v->SetUnterrichtsartCode(kind);
        v->Kursnummer = nummer;
      }
    }
}

// The maximum is taken per student, not over the class total: students with 2, 5 and 3 choices of
// the kind give 5. BloeckeErstellen uses it as the number of blocks needed.
int MaxWahlenJeKursart(const TKlasse& klasse, int kind) {
  int best = 0;
  for (TSchueler* s : klasse.Schueler) {
    int n = 0;
    for (TKurswahl* w : s->Kurswahlen)
      if (w->GetKursart() == kind) ++n;
    best = std::max(best, n);
  }
  return best;
}

void SetBlockAnzahl(TKlasse& klasse, int kind, int anzahl) {
  TBlockliste& liste = klasse.GetPlan().Blockliste();
  TLinkSetOf<TBlock>& set = klasse.GetBloecke(kind);
  while (set.Count() < anzahl) liste.AddNew(&klasse, static_cast<uint8_t>(kind));
  // A negative target counts as 0. The block is unlinked from the set before it is freed, so the
  // loop advances even when the plan's list does not hold the block.
  while (set.Count() > std::max(anzahl, 0)) {
    TBlock* last = set.Get(set.Count() - 1);
    set.Delete(set.Count() - 1);
    if (const int index = liste.IndexOf(last); index >= 0) liste.Delete(index);
  }
}

std::vector<TBlockWarnung> BloeckeErstellen(TKlasse& klasse, bool getrennt, int anzahl, int anzahlLK,
                                            int anzahlGK) {
  std::vector<std::pair<int, int>> setzen;
  if (getrennt)
    setzen = {{2, anzahlLK}, {1, anzahlGK}};
  else
    setzen = {{0, anzahl}};
  std::vector<TBlockWarnung> warnungen;
  for (const auto& [kind, n] : setzen) {
    // The count is applied even if it is too low: 3 blocks where one student has 5 choices are
    // created all the same, and the kind is reported with 5 needed.
    SetBlockAnzahl(klasse, kind, n);
    const int benoetigt = MaxWahlenJeKursart(klasse, kind);
    if (klasse.GetBloecke(kind).Count() < benoetigt) warnungen.push_back({kind, benoetigt});
  }
  // Emptying the kinds of the other mode keeps plain blocks from existing beside LK and GK blocks.
  for (int kind : getrennt ? std::vector<int>{0} : std::vector<int>{2, 1}) SetBlockAnzahl(klasse, kind, 0);
  return warnungen;
}

// Keeps Min <= Durch <= Max, provided the values were in order before the change; the value just
// edited wins and the others give way. With 10, 20 and average 15, raising Min to 25 lifts both
// others to 25, while lowering Max to 12 only pulls the average down to 12.
void Abgleichen(TSchuelerVorgabe& v, TVorgabeFeld geaendert) {
  switch (geaendert) {
    case TVorgabeFeld::Min:
      v.Max = std::max(v.Max, v.Min);
      v.Durch = std::max(v.Durch, v.Min);
      break;
    case TVorgabeFeld::Max:
      v.Min = std::min(v.Min, v.Max);
      v.Durch = std::min(v.Durch, v.Max);
      break;
    case TVorgabeFeld::Durch:
      v.Max = std::max(v.Max, v.Durch);
      v.Min = std::min(v.Min, v.Durch);
      break;
  }
}

std::array<TSchuelerVorgabe, 3> LeseSchuelerVorgaben(const Plan& plan) {
  const TEigenschaft& e = plan.Eigenschaft();
  return {TSchuelerVorgabe{e.KursMin, e.KursMax, e.KursDurch}, TSchuelerVorgabe{e.GKMin, e.GKMax, e.GKDurch},
          TSchuelerVorgabe{e.LKMin, e.LKMax, e.LKDurch}};
}

// Stores the values as given, without aligning them; that is up to Abgleichen beforehand. The
// array order must match LeseSchuelerVorgaben, or the kinds would swap their defaults.
void SchreibeSchuelerVorgaben(Plan& plan, const std::array<TSchuelerVorgabe, 3>& v) {
  TEigenschaft& e = plan.Eigenschaft();
  e.KursMin = v[0].Min, e.KursMax = v[0].Max, e.KursDurch = v[0].Durch;
  e.GKMin = v[1].Min, e.GKMax = v[1].Max, e.GKDurch = v[1].Durch;
  e.LKMin = v[2].Min, e.LKMax = v[2].Max, e.LKDurch = v[2].Durch;
}

}  // namespace tessera
