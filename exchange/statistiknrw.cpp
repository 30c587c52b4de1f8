/*
 * Holds two exports and the helpers that decide which courses they visit. TStatistikNRWModul fills
 * a course file and a teacher file in one pass, divided by the teacher role of the course, and
 * saves the two together. TStatistikNRWModul2004 writes a single file of fixed-width lines, one
 * per course and class. Both start from each class and the class linked to it, so courses can turn
 * up repeatedly; the first export drops repeats with CountGleicheVorher, the second with a set of
 * pairs already written.
 */
#include "exchange/statistiknrw.h"

#include <algorithm>
#include <set>

#include <fmt/printf.h>

#include "exchange/meldungen.h"
#include "exchange/zahltext.h"
#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "foundation/system/filesystem.h"
#include "foundation/system/toolbox.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/schluessel.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stundenstatistik.h"

namespace tessera {

namespace {

// The names stand in the order in which zeile writes its fields, so the two have to be changed
// together.
constexpr const char* NRWKopfKurse =
    "KursBez|Jahr|Abschnitt|Jahrgang|Fach|Kursart|Wochenstd.|Wochenstd. KL|Kursleiter|"
    "Klassenunterricht";
constexpr const char* NRWKopfLehrer = "KursBez|Jahr|Abschnitt|Lehrkraft|Wochenstd";
// Course types that are written out; for others the Kursart field stays empty.
constexpr const char* NRWKursarten[] = {"SWFB", "SWFF", "FU",  "EWFA", "EWF",
                                        "EWBF", "VUW",  "NPG", "EV",   "SF"};

bool nrwZusatzlehrer(const TVeranstaltung& v) { return text::sameAscii(v.Lehrerrolle, "Zusatzlehrer"); }

std::string nrwElementText(TKlasse& k, TVeranstaltung& v) {
  return fmt::sprintf(msg::KlasseUndKurs, k.Kuerzel, v.GetKursKuerzel());
}

}  // namespace

// One or two entries, the class itself first. The pointers belong to the plan, and a class linked
// to itself is not listed twice.
std::vector<TPlanStammdatum*> KlasseUndIntegrierte(TKlasse& klasse) {
  std::vector<TPlanStammdatum*> out{&klasse};
  if (TKlasse* i = klasse.GetIntegrKlasse(); i && i != &klasse) out.push_back(i);
  return out;
}

// Null when the element at this index is not a course, so callers have to test the result.
TVeranstaltung* KursAn(TPlanStammdatum& record, int i) {
  return dynamic_cast<TVeranstaltung*>(record.Elemente.GetNode(i));
}

// A course without a block is passed on with index 0. A block is passed on whole, in its own
// order, when its first member is met, so `f` can also receive courses the record does not hold.
// Meeting another member does nothing: a record holding just the second of three courses reports
// none of them. If two classes share the first member, the block is passed on for each, which is
// why the callers keep a set.
void KurseBlockweise(TPlanStammdatum& record,
                     const std::function<void(TVeranstaltung&, int)>& f) {
  const int n = record.VeranstaltungCount();
  for (int i = 0; i < n; ++i) {
    TVeranstaltung* v = KursAn(record, i);
    if (!v) continue;
    TBlock* b = v->GetBlock();
    if (!b) {
      f(*v, 0);
    } else if (b->GetVeranstaltung(0) == v) {
      for (int j = 0; j < b->VeranstaltungCount(); ++j)
        if (TVeranstaltung* w = b->GetVeranstaltung(j)) f(*w, j);
    }
  }
}

// Types with a code other than 1 or 2 are named by the class alone. For the others, course D1 of
// class 10a with type GK and teacher ABC gives "D1_10a_GK_GK_ABC"; without a teacher the last part
// is missing.
std::string NRWKursBez(TVeranstaltung& kurs, TKlasse& klasse) {
  int code = kurs.GetUnterrichtsartCode();
  if (code != 1 && code != 2) return klasse.Kuerzel;
  std::string art = kurs.GetUnterrichtsartKuerzel();
  std::string s = ConcatWithSeparator(kurs.GetKursKuerzel(), klasse.Kuerzel, "_");
  s = ConcatWithSeparator(s, art, "_");
  s = ConcatWithSeparator(s, art, "_");
  if (kurs.GetLehrer()) s = ConcatWithSeparator(s, kurs.GetLehrerKuerzel(), "_");
  return s;
}

// The first three columns are common to both files and `lehrkraft` picks the rest. The class is
// passed separately from the course because a course of the linked class is written under the name
// of the class being processed.
void TStatistikNRWModul::zeile(TStatistikDatei& d, TKlasse& k, TVeranstaltung& v,
                               bool lehrkraft) {
  d.Element(nrwElementText(k, v));
  // The last field takes no bar, as that would add an empty column.
  auto feld = [&d](const char* name, const std::string& value, bool last = false) {
    d.Feld(name, value);
    if (!last) d.Roh("|");
  };
  feld("KursBez", NRWKursBez(v, k));
  feld("Jahr", std::to_string(jahr_));
  feld("Abschnitt", std::to_string(abschnitt_));
  if (lehrkraft) {
    feld("Lehrkraft", v.GetLehrerKuerzel());
    TLehrer* t = v.GetLehrer();
    feld("Wochenstd", FloatToStr(t ? CalcVeranstaltungStunden(*t, v, 0, false) : 0), true);
  } else {
    std::string art = v.GetUnterrichtsartKuerzel();
    bool behalten = std::find(std::begin(NRWKursarten), std::end(NRWKursarten), art) !=
                    std::end(NRWKursarten);
    feld("Jahrgang", GetSchluesselKuerzel(k.GetKursMerkmal()));
    // The subject is not tested here; Erzeugen passes on only courses that have one.
    feld("Fach", v.GetFach()->Kuerzel);
    feld("Kursart", behalten ? art : "");
    // The course file carries the number of weekly positions, the teacher file calculated hours.
    feld("Wochenstd.", std::to_string(v.GetWochenDauerRec().Positionen));
    feld("Wochenstd. KL", "");
    feld("Kursleiter", v.GetLehrerKuerzel());
    feld("Klassenunterricht", v.GetUnterrichtsartCode() == 0 ? "J" : "", true);
  }
  d.Ende();
}

// The headings are added as the first line after clearing, so a repeated call does not double
// them.
void TStatistikNRWModul::Erzeugen() {
  Kurse.Leeren();
  Lehrkraefte.Leeren();
  Kurse.Roh(NRWKopfKurse);
  Kurse.Ende();
  Lehrkraefte.Roh(NRWKopfLehrer);
  Lehrkraefte.Ende();
  for (TKlasse* c : plan_.Klassen()) {
    for (TPlanStammdatum* r : KlasseUndIntegrierte(*c)) {
      const int n = r->VeranstaltungCount();
      for (int i = 0; i < n; ++i) {
        TVeranstaltung* v = KursAn(*r, i);
        if (!v || !v->GetFach()) continue;
        // A course with the role Zusatzlehrer goes to the teacher file alone, and only if a
        // teacher is set. Other courses go to the course file unless an equal one comes earlier in
        // the same record.
        if (nrwZusatzlehrer(*v)) {
          if (v->GetLehrer()) zeile(Lehrkraefte, *c, *v, true);
        } else if (r->CountGleicheVorher(i) == 0) {
          zeile(Kurse, *c, *v, false);
        }
      }
    }
  }
}

void TStatistikNRWModul::Export(const std::string& fileName) {
  auto job = StartStatistikFortschritt(fileName, plan_.Klassen().Count());
  Erzeugen();
  job->SetPosition(plan_.Klassen().Count());
  std::string folder = TBasaltFilePath::ExtractDirectory(fileName);
  // The teacher file has a fixed name and is placed beside the chosen file; a name without a
  // folder leaves it relative as well.
  std::string zweite = folder.empty() ? NRWLehrerDatei : TBasaltFilePath::Combine(folder, NRWLehrerDatei);
  // Both contents are complete before either file is replaced, so a character the code page cannot
  // hold changes neither.
  SpeichereDateienZusammen({{fileName, Kurse.Bytes()}, {zweite, Lehrkraefte.Bytes()}});
}

void TStatistikNRWModul2004::element(TVeranstaltung& v,
                                     std::set<std::pair<const void*, const void*>>& geschrieben) {
  TFach* fach = v.GetFach();
  if (!fach || v.GetKlassenCount() == 0) return;
  for (int j = 0; j < v.GetKlassenCount(); ++j) {
    TKlasse* k = v.GetKlasse(j);
    if (!k) continue;
    // Each class's line once, named by the class whose hours it carries.
    if (!geschrieben.insert({&v, k}).second) continue;
    Datei.Element(nrwElementText(*k, v));
    // `abs_` chooses between two layouts: the class takes 4 characters and 2 blanks, or 6
    // characters and 3 blanks. With the differing filler before the closing point, a line has 24
    // characters in the first and 26 in the second.
    Datei.Fest("Klasse", k->Kuerzel, abs_ ? 4 : 6);
    if (abs_) {
      Datei.Roh("  ");
    } else {
      Datei.Roh(" ");
      Datei.Roh("  ");
    }
    Datei.Fest("Stunden", FormatFest(CalcVeranstaltungStunden(*k, v, 0, false), 2, 0), 2);
    // A subject without a key is represented by the short name of the course.
    Datei.Fest("Fach", fach->Schluessel.empty() ? v.GetKursKuerzel() : fach->Schluessel, 4);
    Datei.Fest("Lehrer", v.GetLehrerKuerzel(), 4);
    Datei.Fest("Schüler", std::to_string(v.GetSchuelerAnzahl()), 2);
    Datei.Roh(abs_ ? "     " : "    ");
    Datei.Roh(".");
    Datei.Ende();
  }
}

void TStatistikNRWModul2004::Erzeugen() {
  Datei.Leeren();
  // The set spans the loop over the classes, because a course with several classes can be reached
  // from each of them while element writes the lines of its classes at the first visit.
  std::set<std::pair<const void*, const void*>> geschrieben;
  for (TKlasse* c : plan_.Klassen())
    for (TPlanStammdatum* r : KlasseUndIntegrierte(*c))
      KurseBlockweise(*r, [&](TVeranstaltung& v, int) { element(v, geschrieben); });
}

void TStatistikNRWModul2004::Export(const std::string& fileName) {
  auto job = StartStatistikFortschritt(fileName, plan_.Klassen().Count());
  Erzeugen();
  job->SetPosition(plan_.Klassen().Count());
  Datei.Speichern(fileName);
}

int ExportStatistikNRW(Plan& plan, const std::string& fileName, int jahr, int abschnitt) {
  TStatistikNRWModul m(plan, jahr, abschnitt);
  m.Export(fileName);
  return 0;
}

int ExportStatistikNRW2004(Plan& plan, int flag, const std::string& fileName) {
  TStatistikNRWModul2004 m(plan, flag);
  m.Export(fileName);
  return 0;
}

}  // namespace tessera
