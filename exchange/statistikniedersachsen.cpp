/*
 * Writes one fixed-width line per pair of course and class, with hours as whole thousandths.
 * Erzeugen numbers the classes and then visits the courses block by block through KurseBlockweise,
 * and element makes the lines. A set that lives for the whole run keeps a course reached through
 * several classes from being written again. Saving comes last, so a value refused by the code page
 * leaves the target file untouched.
 */
#include "exchange/statistikniedersachsen.h"

#include <fmt/printf.h>

#include "exchange/meldungen.h"
#include "exchange/statistiknrw.h"
#include "exchange/zahltext.h"
#include "foundation/core/userservices.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stundenstatistik.h"

namespace tessera {

// 0.75 hours give "750".
std::string NiedersachsenTausendstel(double stunden) {
  return std::to_string(RundeGerade(stunden * 1000));
}

namespace {

// LK, GK and FP are written as they are and Kurs as two blanks; other types fall back to the
// subject status, which Fest cuts to two characters.
std::string nsKursmarke(TVeranstaltung& v) {
  std::string art = v.GetUnterrichtsartKuerzel();
  if (art == "LK" || art == "GK" || art == "FP") return art;
  if (art == "Kurs") return "  ";
  return v.GetFachstatusKuerzel();
}

}  // namespace

void TStatistikNiedersachsenModul::element(
    TVeranstaltung& v, int b, std::set<std::pair<const void*, const void*>>& geschrieben) {
  TFach* fach = v.GetFach();
  if (!fach || v.GetKlassenCount() == 0) return;
  TLehrer* lehrer = v.GetLehrer();
  for (int j = 0; j < v.GetKlassenCount(); ++j) {
    TKlasse* k = v.GetKlasse(j);
    if (!k) continue;
    // Each class's line once, named by the class whose hours it carries.
    if (!geschrieben.insert({&v, k}).second) continue;
    // The zeros remain when the class is reported in an earlier course of the same block, so
    // parallel courses do not count its hours twice.
    std::string zielKlasse = "0", istKlasse = "0";
    if (!IsInFruehererBlockVeranstaltung(v, b, k)) {
      int i = k->IndexOfElement(&v);
      double diff = 0;
      // If the class has the subject in an earlier course, the target here is 0. A negative target
      // is not written; the actual hours replace it, so -1 with 4 actual hours gives 4000 in both
      // fields.
      double ziel = HasFruehereFachVeranstaltung(*k, i, fach) ? 0 : GetStundentafelWert(*k, v, diff);
      double ist = CalcElementStunden(*k, v, 0, false);
      istKlasse = NiedersachsenTausendstel(ist);
      zielKlasse = ziel >= 0 ? NiedersachsenTausendstel(ziel) : istKlasse;
    }
    // Worked out from the teacher's own place in the block, independently of the class, so the
    // lines of one course carry the same figure. A course without a teacher gives 0.
    std::string istLehrer = "0";
    if (!lehrer || !IsInFruehererBlockVeranstaltung(v, b, lehrer))
      istLehrer = NiedersachsenTausendstel(lehrer ? CalcElementStunden(*lehrer, v, 0, false) : 0);

    Datei.Element(fmt::sprintf(msg::KlasseUndKurs, k->Kuerzel, v.GetKursKuerzel()));
    // The widths add up to 53, and the fields have no separators: changing one width shifts
    // whatever follows.
    Datei.Fest("Schulnummer", schulnummer_, 5);
    Datei.Fest("Klasse", k->Kuerzel, 10);
    Datei.Fest("Klassenindex", std::to_string(klassenIndex_[k]), 3);
    Datei.Fest("Unterrichtsart", v.GetUnterrichtsartKuerzel() == "Kurs" ? "KL" : "KU", 2);
    Datei.Fest("Fach", fach->Schluessel, 2);
    Datei.Fest("Soll Klasse", zielKlasse, 6);
    Datei.Fest("Ist Klasse", istKlasse, 6);
    Datei.Fest("Soll Lehrer", "0", 6);
    Datei.Fest("Ist Lehrer", istLehrer, 6);
    Datei.Fest("Lehrer", v.GetLehrerKuerzel(), 5);
    Datei.Fest("Kursmarke", nsKursmarke(v), 2);
    Datei.Ende();
  }
}

void TStatistikNiedersachsenModul::Erzeugen() {
  Datei.Leeren();
  std::set<std::pair<const void*, const void*>> geschrieben;
  klassenIndex_.clear();
  // Indexes start at 0 in the plan's order. The map must be complete before the first line,
  // because element also meets classes further down the list, and the lookup would silently give 0
  // for a missing one.
  for (int i = 0; i < plan_.Klassen().Count(); ++i) klassenIndex_[plan_.Klassen()[i]] = i;
  for (TKlasse* c : plan_.Klassen())
    KurseBlockweise(*c, [&](TVeranstaltung& v, int b) { element(v, b, geschrieben); });
}

void TStatistikNiedersachsenModul::Export(const std::string& fileName) {
  auto job = StartStatistikFortschritt(fileName, plan_.Klassen().Count());
  Erzeugen();
  job->SetPosition(plan_.Klassen().Count());
  Datei.Speichern(fileName);
}

int ExportStatistikNiedersachsen(Plan& plan, const std::string& schulnummer,
                                 const std::string& fileName) {
  TStatistikNiedersachsenModul m(plan, schulnummer);
  m.Export(fileName);
  return 0;
}

}  // namespace tessera
