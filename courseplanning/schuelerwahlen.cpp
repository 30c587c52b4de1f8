/*
 * Turns course codes typed into a grid of student choices into stored choices, and derives what
 * that grid shows. A typed code goes through leseKurswahl, which resolves subject, kind, number
 * and position without changing the student; KurswahlFehler passes on its message and SetKurswahl
 * writes its result. Icons, status order and lesson-kind codes are worked out from the stored
 * choices. TPruefCache keeps check results by student address, so a changed or deleted student
 * needs Invalidate before the next Get.
 */
#include "courseplanning/schuelerwahlen.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <tuple>

#include "courseplanning/fachwahlscript.h"
#include "courseplanning/kursanalyse.h"
#include "foundation/core/strtools.h"
#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/schluessel.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

int KurswahlSpaltenAnzahl(const TKlasse& klasse, int kursSpaltenMin) {
  // An option of 5 with a student of 8 choices gives 8 columns; a student with 120 still gives 99,
  // and an option of 0 starts from 1.
  int n = std::clamp(kursSpaltenMin, 1, MaxKurswahlSpalten);
  for (const TSchueler* s : klasse.Schueler) n = std::max(n, s->Kurswahlen.Count());
  return std::min(n, MaxKurswahlSpalten);
}

int KurswahlSpaltenweite(int option) { return std::clamp(option, 16, 400); }

int32_t ParseSchuelerID(const std::string& text) {
  const std::string t = TrimSpaces(text);
  int32_t value = -1;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The end check refuses trailing text such as "12a", and a number too large for int32_t leaves
  // an error in ec.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || value < 0) return -1;
  return value;
}

std::string SchuelerIDText(int32_t id) { return id < 0 ? std::string() : std::to_string(id); }

namespace {

// A typed code read as the choice at a column: subject, kind code, course number and the
// position it takes.
struct TGetippteWahl {
  TFach* Fach = nullptr;
  int Code = 0;
  int32_t Nummer = 0;
  int Pos = 0;
  bool KursDa = false;  // the year group has the course of that subject, kind and number
};

// Empty when the code names a subject, and a course where it gives a number; else the
// message. A student still being entered (none yet) has no choices of his own.
std::string leseKurswahl(TKlasse& klasse, TSchueler* schueler, int spalte,
                         const std::string& text, TGetippteWahl& out) {
  Plan& plan = klasse.GetPlan();
  TSchluessel& keys = plan.SchluesselVerzeichnisse();
  TSchluesselEintrag* art = keys.GetUnterrichtsartKurs();
  // Outside mode 1 the letter case picks the kind: a code without a lower-case letter, such as
  // "M1", is advanced, while "m1" or "Mu1" is basic.
  if (klasse.Kursmodus != 1)
    art = text != text::upperCase(text) ? keys.GetUnterrichtsartGK() : keys.GetUnterrichtsartLK();
  bool beifach = false;
  if (!ParseKursKuerzel(plan, text, out.Fach, beifach, out.Nummer, art))
    return FormatTemplate(KurswahlOhneFach, TrimSpaces(text));
  const int anzahl = schueler ? schueler->Kurswahlen.Count() : 0;
  out.Pos = std::clamp(spalte, 0, anzahl);
  if (klasse.Kursmodus == 2) {
    const int lk = schueler ? GetSchuelerLKAnzahl(*schueler)
                            : GetLKAnzahl(plan, klasse.GetStufe());
    // The position outranks the letter case: with two advanced courses, positions 0 and 1 give
    // code 2 even for "m1", and from position 2 on the case decides.
    out.Code = out.Pos < lk ? 2 : keys.GetUnterrichtsartCode(art);
  }
  out.KursDa = FindKursVeranstaltung(klasse, &klasse, out.Fach, out.Code, out.Nummer) != nullptr;
  // A missing course is an error only when a positive number was typed; a code without one still
  // gives an open choice.
  if (out.Nummer > 0 && !out.KursDa) return FormatTemplate(KurswahlOhneKurs, TrimSpaces(text));
  return {};
}

}  // namespace

std::string KurswahlFehler(TKlasse& klasse, TSchueler* schueler, int spalte,
                           const std::string& text) {
  if (TrimSpaces(text).empty()) return {};
  TGetippteWahl w;
  return leseKurswahl(klasse, schueler, spalte, text, w);
}

bool SetKurswahl(TSchueler& schueler, int spalte, const std::string& text) {
  TKlasse& klasse = *schueler.GetKlasse();
  TGetippteWahl w;
  if (!leseKurswahl(klasse, &schueler, spalte, text, w).empty()) return false;
  TKurswahlen& wahlen = schueler.Kurswahlen;
  // leseKurswahl has clamped the position to the number of choices, so a column beyond them lands
  // just past the last one and a new choice is inserted there.
  TKurswahl* wahl = w.Pos < wahlen.Count() ? wahlen[w.Pos] : nullptr;
  if (!wahl) {
    wahlen.Insert(w.Pos, std::make_unique<TKurswahl>(schueler));
    wahl = wahlen[w.Pos];
  }
  wahl->SetFach(w.Fach);
  wahl->SetKursart(w.Code);
  // Through the helper, so a link to the old course does not keep the student counted there.
  wahl->SetKursnummer(w.KursDa ? w.Nummer : -1);
  return true;
}

int FindLeereKurswahl(const TSchueler& schueler, const std::vector<std::string>& zellen) {
  const int n = std::min(static_cast<int>(zellen.size()), schueler.Kurswahlen.Count());
  for (int i = 0; i < n; ++i)
    if (TrimSpaces(zellen[size_t(i)]).empty()) return i;
  return -1;
}

int KurswahlIcon(TSchueler& schueler, TKurswahl* wahl) {
  if (!wahl) return kiKeins;
  TKlasse* klasse = schueler.GetKlasse();
  TVeranstaltung* kurs = klasse && wahl->Kursnummer >= 0 ? FindKurswahlVeranstaltung(*klasse, wahl) : nullptr;
  // A number that no course has any more is as open as no number.
  if (!kurs) return kiOffen;
  const int icon = HasWahlKonflikt(schueler, *wahl) ? kiKonflikt : kiKeins;
  // A clash outranks a missing block, and a missing block outranks the limits: without a clash, a
  // course in no block shows kiOhneBlock even when its student count is outside the limits.
  if (icon == kiKeins && !kurs->HasBlock()) return kiOhneBlock;
  if (!IsSchuelerzahlImRahmen(*kurs)) return icon == kiKonflikt ? kiKonfliktRahmen : kiRahmen;
  return icon;
}

std::string SpezielleUnterrichtsart(const TKurswahl& wahl) {
  const TSchluesselEintrag* art = wahl.GetUnterrichtsart();
  TKlasse* klasse = wahl.GetKlasse();
  if (!art || !klasse) return {};
  const TSchluesselVerzeichnis& dir = klasse->GetPlan().SchluesselVerzeichnisse().Unterrichtsarten();
  const int i = dir.IndexOf(art);
  return i >= 0 && i < 3 ? std::string() : GetSchluesselCode(art);
}

namespace {

// Byte order, where a code sorts after every longer code it begins.
int compareStatusCode(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, non-ASCII bytes sort after ASCII. With the length rule below, the
    // codes A, B, AB and an empty one end up as AB, A, B, empty.
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? 1 : -1;
}

}  // namespace

bool CompareKurswahlFachstatus(const TKurswahl& a, int posA, const TKurswahl& b, int posB) {
  const int ka = 2 - a.GetKursart(), kb = 2 - b.GetKursart();
  if (ka != kb) return ka < kb;
  const int c = compareStatusCode(GetSchluesselCode(a.GetFachstatus()),
                                  GetSchluesselCode(b.GetFachstatus()));
  if (c != 0) return c < 0;
  return posA < posB;
}

void FachstatusSortieren(TSchueler& schueler) {
  TKurswahlen& wahlen = schueler.Kurswahlen;
  std::vector<std::pair<const TKurswahl*, int>> order;
  for (int i = 0; i < wahlen.Count(); ++i) order.emplace_back(wahlen[i], i);
  std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) {
    return CompareKurswahlFachstatus(*x.first, x.second, *y.first, y.second);
  });
  // Each move can shift other choices, so the current index is looked up again; places 0 to i-1
  // are already final. The old position as last criterion leaves no ties, so the unstable
  // std::sort still keeps equal choices in sequence.
  for (int i = 0; i < static_cast<int>(order.size()); ++i)
    wahlen.Move(wahlen.IndexOf(order[size_t(i)].first), i);
}

void FachwahlenLoeschen(TKlasse& klasse) {
  for (TSchueler* s : klasse.Schueler) s->Kurswahlen.FreeAll();
}

const TPruefErgebnis& TPruefCache::Get(TSchueler& schueler) {
  auto it = ergebnisse_.find(&schueler);
  if (it != ergebnisse_.end()) return it->second;
  TPruefErgebnis r;
  PruefeSchuelerFachwahl(schueler, r.Schluessel, r.Bemerkung);
  // The reference points into the map and lives until Clear or Invalidate removes the entry; later
  // insertions leave it valid.
  return ergebnisse_.emplace(&schueler, std::move(r)).first->second;
}

void TPruefCache::FachwahlenPruefen(TKlasse& klasse) {
  Clear();
  for (TSchueler* s : klasse.Schueler) {
    const TPruefErgebnis& r = Get(*s);
    s->Schluessel = r.Schluessel;
    s->Bemerkung = r.Bemerkung;
  }
}

}  // namespace tessera
