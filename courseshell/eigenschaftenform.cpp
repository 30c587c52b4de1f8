/*
 * Gathers what the plan properties dialog shows and carries its edited texts to and from the plan.
 * The file details draw on both the plan file object and the plan's own properties, while the
 * record counts are taken afresh on each call. The texts are handed out as a copy, and the plan
 * changes only when that copy is written back.
 */
#include "courseshell/eigenschaftenform.h"

#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "courseshell/meldungen.h"
#include "foundation/core/dates.h"
#include "foundation/system/toolbox.h"
#include "model/bloecke.h"
#include "model/covermodel/velisten.h"
#include "model/eigenschaften.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandatei.h"
#include "model/schluesselestat.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

namespace {

// The long date speaks German whatever the machine's locale.
constexpr const char* Wochentage[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
constexpr const char* Monate[] = {"Januar", "Februar", "März",     "April",   "Mai",      "Juni",
                                  "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

}  // namespace

std::vector<TPlanAnzahl> PlanAnzahlen(const Plan& plan) {
  // Students are held by their classes, so their number is the sum over the classes: two classes
  // with 28 and 25 students give 53.
  int schueler = 0;
  for (int i = 0; i < plan.Klassen().Count(); ++i) schueler += plan.Klassen()[i]->Schueler.Count();
  // A row need not stand for one list: the teacher and room VE entries are added up in a single
  // count.
  return {{"Klassen/Jahrgänge", plan.Klassen().Count()},
          {"Lehrer", plan.Lehrer().Count()},
          {"Fächer", plan.Faecher().Count()},
          {"Schüler", schueler},
          {"Veranstaltungen", plan.Elementliste().Count()},
          {"Blöcke", plan.Blockliste().Count()},
          {"Räume", plan.Raeume().Count()},
          {"Stundentafeln", plan.Stundentafeln().Count()},
          {"Gebäude", plan.Gebaeude().Count()},
          {kursplan::LehrerSollSchluessel, plan.LehrerSchluessel().Count()},
          {"Abteilungen", plan.Abteilungen().Count()},
          {"Perioden", plan.Perioden().Count()},
          {"Aufsichtsbereiche", plan.Bereiche().Count()},
          {"Fachkombinationen", plan.Fachkombinationen().Count()},
          {"Lehrer/Raum-VE", plan.LehrerVEListe().Count() + plan.RaumVEListe().Count()},
          {"Klassen-VE", plan.KlassenVEListe().Count()},
          {"Zurückgesetzt-VE", plan.ZurueckVEListe().Count()},
          {"Anrechenstunden-Einträge", plan.AnrechenStunden().Count()},
          {"in Standardverzeichissen", plan.SchluesselVerzeichnisse().CountEintraege()},
          {"in versteckten Verzeichnissen", plan.ESTATSchluessel().CountEintraege()}};
}

std::string DatumZeitLang(TDateTime t) {
  // Only -1 is caught here. A 0 passes this test, so DateiAngaben checks for it before it calls.
  if (t == -1) return {};
  const int64_t day = dates::DayOf(t);
  const std::chrono::year_month_day ymd = dates::DateOfDay(day);
  // A day number that yields no valid date gives an empty text; this also keeps the month index
  // below within its table.
  if (!ymd.ok()) return {};
  // c_encoding counts from Sunday as 0, which is why the table of weekday names must start with
  // Sonntag.
  const unsigned weekday = std::chrono::weekday(std::chrono::sys_days(ymd)).c_encoding();
  // The fraction of the day becomes whole seconds: 0.75 gives 64800, shown as 18:00:00. The
  // absolute value keeps the count from going negative, and since rounding can reach 86400, the
  // remainder keeps the hour below 24.
  const auto seconds = static_cast<int64_t>(std::llround(std::fabs(t - static_cast<double>(day)) * 86400.0)) % 86400;
  return fmt::format("{}, {}. {} {}, {:02}:{:02}:{:02}", Wochentage[weekday], unsigned(ymd.day()),
                     Monate[unsigned(ymd.month()) - 1], int(ymd.year()), seconds / 3600, seconds / 60 % 60,
                     seconds % 60);
}

TDateiAngaben DateiAngaben(const TPlandatei& datei) {
  TDateiAngaben a;
  const TEigenschaft& e = datei.GetPlan().Eigenschaft();
  // Without a file name the file's fields keep their defaults, "(Unbekannt)" for both dates. The
  // change time of the data and the version line are filled all the same.
  if (!datei.FileName.empty()) {
    const std::filesystem::path p(datei.FileName);
    a.Name = p.filename().string();
    a.Ort = p.parent_path().string();
    a.Groesse = FormatFileSize(datei.Dateigroesse, false);
    // Both -1 and 0 mean that the date is not known and leave the default text standing.
    if (datei.DateiErstellt != -1 && datei.DateiErstellt != 0) a.Erstellt = DatumZeitLang(datei.DateiErstellt);
    if (datei.DateiGeaendert != -1 && datei.DateiGeaendert != 0) a.Geaendert = DatumZeitLang(datei.DateiGeaendert);
  }
  if (e.Geaendert != 0) a.DatenGeaendert = DatumZeitLang(e.Geaendert);
  // Without a stored program date the file's own date stands in.
  const std::string datum = !e.ProgrammDatum.empty() ? e.ProgrammDatum
                            : datei.DateiGeaendert > 0 ? dates::DateText(datei.DateiGeaendert)
                                                        : std::string();
  // With a date the line ends in four spaces and the date in brackets; without one it stops after
  // the version.
  a.Version = "Geändert mit Version: " + e.ProgrammVersion + (datum.empty() ? "" : "    (" + datum + ")");
  const std::string wer = ConcatWithSeparator(e.UserName, e.UserSite, ", ");
  if (!wer.empty()) a.GeaendertVon = "Geändert von: " + wer;
  return a;
}

TEigenschaftenTexte LeseEigenschaftenTexte(const Plan& plan) {
  const TEigenschaft& e = plan.Eigenschaft();
  return {e.Titel, e.Kommentar, e.KommentarAnzeigen};
}

// All three values are overwritten, even by empty ones, so the texts should start from
// LeseEigenschaftenTexte and not from a blank structure.
void SchreibeEigenschaftenTexte(Plan& plan, const TEigenschaftenTexte& texte) {
  TEigenschaft& e = plan.Eigenschaft();
  e.Titel = texte.Titel;
  e.SetKommentar(texte.Kommentar);
  e.KommentarAnzeigen = texte.KommentarAnzeigen;
}

}  // namespace tessera
