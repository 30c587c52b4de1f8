/*
 * Holds the state of the import and export dialogs and the rules that depend on the chosen file
 * type. A form is built from the settings, its public members are then edited, and Uebernehmen
 * writes them back once OkErlaubt permits it. The type number is the index into Dateitypen and
 * also the value that page, filter and OK rule switch on, so the order of those lists must match
 * the settings' numbering.
 */
#include "exchange/dialogformen.h"
#include "exchange/meldungen.h"

#include <algorithm>

namespace tessera {

namespace {

// A text of blanks alone counts as not filled in.
bool gesetzt(const std::string& s) { return s.find_first_not_of(' ') != std::string::npos; }

}  // namespace

// ---- import ----

const std::vector<std::string>& TImportForm::Dateitypen() {
  static const std::vector<std::string> t = {
      "Tessera-Schuldatentransferdatei", "Tessera-Schlüsseldatei", msg::SpezielleDateiformate,
      "ASD-BW Standardpaket (Baden Württemberg)", "ASD-BW Korrekturpaket (Baden Württemberg)",
      "LUSD-Datei (Hessen)"};
  return t;
}

const std::vector<std::string>& TImportForm::Schluesseltypen() {
  // The index is stored as Schluesseltyp, so a new entry must not shift the existing ones.
  static const std::vector<std::string> t = {"Klassen", "Lehrer", "Räume", "Fächer", "Abteilungen",
                                             "Lehrer-Soll/Ist-Schluessel"};
  return t;
}

const std::vector<std::string>& TImportForm::Trennzeichen() {
  // The order follows TrennzeichenVonIndex: index 0 gives ';', and index 3 falls into its default,
  // the blank.
  static const std::vector<std::string> t = {"Semikolon ", "Tab", "Komma", "Leerzeichen"};
  return t;
}

// The type is clamped to the list, so a stored 9 opens as 5 and a negative value as 0.
TImportForm::TImportForm(const TImportEinstellungen& e)
    : Dateityp(std::clamp(e.Importtyp, 0, 5)), Dateiname(e.Dateiname), Skript(e.Skript),
      Veranstaltungen(e.Veranstaltungen), Stammdaten(e.Stammdaten), Schueler(e.Schueler),
      GleicheBlockNr(e.GleicheBlockNr), Sperrungen(e.Sperrungen), Schluesseltyp(e.Schluesseltyp),
      Trennzeichen_(e.Trennzeichen), LUSD(e.LUSD) {
  // A file name remembered in the user's option takes precedence over the one in the settings.
  if (e.OptionDatei && !e.OptionDatei->empty()) Dateiname = *e.OptionDatei;
}

std::string TImportForm::Seite() const {
  switch (Dateityp) {
    case 0: return "Vorgabe";
    case 1: return "Schluessel";
    case 2: return "Skript";
    case 3:
    case 4: return "ESTAT";
    default: return "LUSD";
  }
}

// A file name is needed for each type. Type 0 also needs a kind of data to import, type 1 both
// list choices, type 2 a script and type 5 at least one LUSD part; types 3 and 4 need nothing
// more.
bool TImportForm::OkErlaubt() const {
  if (!gesetzt(Dateiname)) return false;
  switch (Dateityp) {
    case 0: return Veranstaltungen || Stammdaten || Schueler;
    case 1: return Schluesseltyp >= 0 && Trennzeichen_ >= 0;
    case 2: return gesetzt(Skript);
    case 5: return std::any_of(LUSD.begin(), LUSD.end(), [](bool b) { return b; });
    default: return true;
  }
}

std::string TImportForm::Filter() const {
  if (Dateityp == 3 || Dateityp == 4)
    return "ASD-BW Importpaket (*.ese)|*.ese|ESTAT Importdatei (*.xml)|*.xml|Alle Dateien|*.*";
  if (Dateityp == 5) return msg::LusdDateifilter;
  return "Schuldatentransferdateien (*.txt)|*.txt|Alle Dateien|*.*";
}

std::string TImportForm::SkriptFilter() {
  return "Tessera-Skriptdateien (*.dws;*.lua)|*.dws;*.lua|Alle Dateien|*.*";
}

bool TImportForm::Uebernehmen(TImportEinstellungen& e, std::string& meldung) const {
  meldung.clear();
  TEntpackErgebnis paket;
  if (Dateityp == 3 || Dateityp == 4) {
    // Unpacking comes before the first assignment to the settings, so a failure leaves them as
    // they were.
    paket = UnpackPaket(Dateiname);
    if (!paket.Erfolg) {
      meldung = paket.Meldung;
      return false;
    }
  }
  e.Veranstaltungen = Veranstaltungen;
  e.Stammdaten = Stammdaten;
  e.Schueler = Schueler;
  e.GleicheBlockNr = GleicheBlockNr;
  e.Sperrungen = Sperrungen;
  e.Importtyp = Dateityp;
  e.Schluesseltyp = Schluesseltyp;
  e.Trennzeichen = Trennzeichen_;
  e.Skript = Skript;
  e.LUSD = LUSD;
  e.Dateiname = Dateiname;
  if (e.OptionDatei) *e.OptionDatei = Dateiname;
  // For types that unpack nothing, `paket` is still in its default state and replaces what an
  // earlier package left in the settings.
  e.Entpackt = paket.Datei;
  e.EntpacktOrdner = paket.Ordner;
  return true;
}

// ---- export ----

const std::vector<std::string>& TExportForm::Dateitypen() {
  static const std::vector<std::string> t = {
      "Tessera-Schuldatentransferdatei", "Tessera-Raumbelegungen", "LATTICE-Plantransferdatei",
      msg::SpezielleDateiformate, "Niedersachsen Statistik BBS",
      "Nordrhein-Westfalen Statistik ABS 2004", "Nordrhein-Westfalen Statistik BBS 2004",
      "Nordrhein-Westfalen Statistik (SchildNRW)", "Bayern Statistik BBS (WinLD)",
      "Baden Württemberg Statistik (ASD-BW)", "Hessen (LUSD)", "Rheinland-Pfalz",
      "Schleswig-Holstein"};
  return t;
}

// The school number box starts ticked when a number is stored. The section is kept within 1 to 9,
// so a stored 0 becomes 1.
TExportForm::TExportForm(const TExportEinstellungen& e)
    : Dateityp(std::clamp(e.Exporttyp, 0, 12)), Dateiname(e.Dateiname), Skript(e.Skript),
      Schulnummer(e.Schulnummer), Veranstaltungen(e.Veranstaltungen),
      Fachkombinationen(e.Fachkombinationen), Schueler(e.Schueler), Stammdaten(e.Stammdaten),
      SchulnummerBeachten(!e.Schulnummer.empty()), Jahr(e.NRWJahr),
      Abschnitt(std::clamp(e.NRWAbschnitt, 1, 9)) {
  if (e.OptionDatei && !e.OptionDatei->empty()) Dateiname = *e.OptionDatei;
}

std::string TExportForm::Seite() const {
  switch (Dateityp) {
    case 0:
    case 2: return "Vorgabe";
    case 3: return "Skript";
    case 7: return "NRW";
    default: return "KeineFilter";
  }
}

bool TExportForm::OkErlaubt() const {
  if (!gesetzt(Dateiname)) return false;
  if (Dateityp == 0) return Veranstaltungen || Fachkombinationen || Schueler || Stammdaten;
  if (Dateityp == 3) return gesetzt(Skript);
  return true;
}

// Type 10 is Hessen (LUSD); the table's "type 9" names Baden-Württemberg.
std::string TExportForm::Filter() const {
  if (Dateityp == 10) return msg::LusdDateifilter;
  return "Schuldatentransferdateien (*.txt, *.ptd)|*.txt;*.ptd|Alle Dateien|*.*";
}

void TExportForm::SetDateityp(int typ) {
  Dateityp = std::clamp(typ, 0, 12);
  // An empty name stays empty; otherwise the extension alone would pass as a file name and enable
  // OK.
  if (!Dateiname.empty()) Dateiname = ErsetzeErweiterung(Dateiname, Dateityp == 2 ? ".ptd" : ".txt");
}

void TExportForm::Uebernehmen(TExportEinstellungen& e) const {
  e.Dateiname = Dateiname;
  if (e.OptionDatei) *e.OptionDatei = Dateiname;
  e.Veranstaltungen = Veranstaltungen;
  e.Fachkombinationen = Fachkombinationen;
  e.Schueler = Schueler;
  e.Stammdaten = Stammdaten;
  e.Exporttyp = Dateityp;
  e.Skript = Skript;
  e.NRWJahr = Jahr;
  e.NRWAbschnitt = Abschnitt;
  // An unticked box stores an empty number, which the export settings read as all schools; the
  // next form built from them starts unticked.
  e.Schulnummer = SchulnummerBeachten ? Schulnummer : std::string();
}

std::string ErsetzeErweiterung(const std::string& name, const std::string& ext) {
  // The length test keeps a single quote character from counting as both the opening and the
  // closing one.
  const bool quoted = name.size() >= 2 && name.front() == '"' && name.back() == '"';
  std::string s = quoted ? name.substr(1, name.size() - 2) : name;
  size_t slash = s.find_last_of('/');
  size_t dot = s.find_last_of('.');
  // A dot counts as the start of an extension only behind the last slash: "/a.b/plan" becomes
  // "/a.b/plan.txt", while "/a.b/plan.x.txt" with ".ptd" becomes "/a.b/plan.x.ptd".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) s.erase(dot);
  s += ext;
  return quoted ? "\"" + s + "\"" : s;
}

}  // namespace tessera
