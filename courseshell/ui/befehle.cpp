/*
 * Holds the main window's menus, commands and tool bar as constant tables linked by text keys. A
 * command names its menu by the menu's key, a submenu names its parent in the same way, and the
 * tool bar refers to commands by name. The compiler does not check these links, so a key has to be
 * spelled alike wherever it is used. Each table is built on the first call of its function and
 * stays unchanged until the program ends, which lets callers keep references to it.
 */
#include "courseshell/meldungen.h"
#include "courseshell/ui/befehle.h"

namespace tessera::coursedesk {

using F = TFreigabe;

// The key, not the caption, tells the menus apart, since five of them are captioned "&Bearbeiten".
// The third value is the parent's key: Drucken lies under Datei and Aktualisieren under Extras,
// while BearbeitenPlan and Fenster have "-" in that place. The fourth value of a submenu names a
// command of its parent, namely the parent's first row after the submenu's own rows in
// KursplanBefehle. Whoever renames or moves that command has to adjust the value here as well.
const std::vector<TMenue>& KursplanMenues() {
  // The designated initialisers set only key, caption and the Bearbeiten flag, so parent and
  // command name keep their defaults. BearbeitenPlan shares the caption but not the flag, and no
  // command row names it as its menu.
  static const std::vector<TMenue> menues = {
      {"Datei", "&Datei"},
      {"Drucken", "&Drucken", "Datei", "cmdDateiDruckerinstallation"},
      {.Key = "BearbeitenStammdaten", .Text = "&Bearbeiten", .Bearbeiten = true},
      {.Key = "BearbeitenKurse", .Text = "&Bearbeiten", .Bearbeiten = true},
      {.Key = "BearbeitenBloecke", .Text = "&Bearbeiten", .Bearbeiten = true},
      {.Key = "BearbeitenSchueler", .Text = "&Bearbeiten", .Bearbeiten = true},
      {"Ansicht", "&Ansicht"},
      {"Uebersichten", "Ü&bersichten"},
      {"Extras", "&Extras"},
      {"Aktualisieren", "Akt&ualisieren", "Extras", "cmdExtrasArchivieren"},
      {"Hilfe", "&Hilfe"},
      {"BearbeitenPlan", "&Bearbeiten", "-"},
      {"Fenster", "&Fenster", "-"},
  };
  return menues;
}

// A row gives name, menu key, caption, shortcut and enabling rule; with only four values the rule
// keeps the default of TBefehl. Shortcuts are not unique: Ctrl+X stands for sorting courses,
// sorting students and deleting the blocking, and Ins appears once in each of four edit menus.
// Even within BearbeitenStammdaten, Ctrl+Ins belongs to three paste commands, for subjects, rooms
// and weeks. A shortcut alone therefore does not identify a command. Names other than "-" must
// stay unique, because FindBefehl has nothing but the name to go by.
const std::vector<TBefehl>& KursplanBefehle() {
  // The rows of Drucken and Aktualisieren stand between rows of their parent menus, at the place
  // where the submenu belongs. A separator is tied to its menu only by its second value, so a "-"
  // row moved to another block still names the old menu until that value is changed. Captions used
  // twice come from constants in kursplan, such as Loeschen for cmdStammLoeschen and
  // cmdSchuelerLoeschen; editing the constant changes both rows.
  static const std::vector<TBefehl> befehle = {
      {"cmdDateiNeu", "Datei", "&Neu", ""},
      {"cmdDateiOeffnen", "Datei", "&Öffnen...", "Ctrl+O", F::Immer},
      {"cmdDateiSpeichern", "Datei", "&Speichern", "Ctrl+S", F::Speichern},
      {"cmdDateiSpeichernUnter", "Datei", "&Speichern unter...", ""},
      {"cmdDateiEigenschaften", "Datei", "&Eigenschaften...", ""},
      {"cmdDateiKennwort", "Datei", "&Kennwort...", ""},
      {"-", "Datei", "", ""},
      {"cmdDateiKurslisten", "Drucken", "&Kurslisten...", "Ctrl+F5", F::Jahrgang},
      {"cmdDateiSchuelerplaene", "Drucken", "&Schülerpläne...", "Ctrl+F6", F::Jahrgang},
      {"cmdDateiSchuelerlisten", "Drucken", "S&chülerlisten...", "Ctrl+F7", F::Jahrgang},
      {"cmdDateiDruckerinstallation", "Datei", "Dru&ckerinstallation...", ""},
      {"cmdDateiDruckformate", "Datei", "Druckf&ormate...", ""},
      {"-", "Datei", "", ""},
      {"cmdDateiBeenden", "Datei", "&Beenden", ""},

      {"cmdStammNeu", "BearbeitenStammdaten", "&Neu", "Ins"},
      {"cmdStammLoeschen", "BearbeitenStammdaten", kursplan::Loeschen, "Ctrl+Del"},
      {"cmdStammFaecherKopieren", "BearbeitenStammdaten", "Fächer &kopieren", ""},
      {"cmdStammFaecherEinfuegen", "BearbeitenStammdaten", "Fächer &einfügen", "Ctrl+Ins"},
      {"cmdStammRaeumeKopieren", "BearbeitenStammdaten", "Räume &kopieren", ""},
      {"cmdStammRaeumeEinfuegen", "BearbeitenStammdaten", "Räume &einfügen", "Ctrl+Ins"},
      {"cmdStammWochenKopieren", "BearbeitenStammdaten", "Wochen &kopieren", ""},
      {"cmdStammWochenEinfuegen", "BearbeitenStammdaten", "Wochen &einfügen", "Ctrl+Ins"},
      {"cmdStammDrucken", "BearbeitenStammdaten", "&Drucken...", ""},
      {"cmdStammExportieren", "BearbeitenStammdaten", "E&xportieren...", ""},
      {"cmdStammPlanfenster", "BearbeitenStammdaten", "&Planfenster anzeigen", "F8"},
      {"cmdStammSortieren", "BearbeitenStammdaten", "&Sortieren...", ""},
      {"cmdStammFarbe", "BearbeitenStammdaten", "&Farbe ändern...", ""},
      {"cmdStammFarbenVorbesetzen", "BearbeitenStammdaten", "Farben &vorbesetzen...", ""},
      {"cmdStammSpalten", "BearbeitenStammdaten", "Spalten &bearbeiten", ""},
      {"cmdStammSollBerechnung", "BearbeitenStammdaten", "&Soll-Berechnung bearbeiten...", ""},
      {"cmdStammLehrerFaecher", "BearbeitenStammdaten", kursplan::FaecherBearbeiten, ""},
      {"cmdStammStundentafelFaecher", "BearbeitenStammdaten", kursplan::FaecherBearbeiten, ""},
      {"cmdStammAbteilungen", "BearbeitenStammdaten", "&Abteilungen bearbeiten...", ""},
      {"cmdStammFachRaeume", "BearbeitenStammdaten", kursplan::RaeumeBearbeiten, ""},
      {"cmdStammBereichRaeume", "BearbeitenStammdaten", kursplan::RaeumeBearbeiten, ""},
      {"cmdStammWochen", "BearbeitenStammdaten", "&Wochen bearbeiten...", ""},
      {"cmdStammWochenAktualisieren", "BearbeitenStammdaten", "Wochen &aktualisieren...", ""},
      {"cmdStammSchuelerVersetzen", "BearbeitenStammdaten", "Schüler &versetzen/löschen....", ""},

      {"cmdKurseEinfuegen", "BearbeitenKurse", "Kurselement &einfügen...", "Ins"},
      {"cmdKurseEditieren", "BearbeitenKurse", "Kurselement e&ditieren...", ""},
      {"cmdKurseAufloesen", "BearbeitenKurse", "Kurselement &auflösen", "Ctrl+Del"},
      {"cmdKurseDuplizieren", "BearbeitenKurse", "Kurselement &duplizieren", ""},
      {"cmdKurseBloecke", "BearbeitenKurse", "Passende &Blöcke anzeigen", "Ctrl+B"},
      {"cmdKurseLehrer", "BearbeitenKurse", "Passende &Lehrer anzeigen", "Ctrl+L"},
      {"cmdKurseSchueler", "BearbeitenKurse", kursplan::SchuelerAnzeigen, "Ctrl+C"},
      {"cmdKurseSortieren", "BearbeitenKurse", "&Kurse sortieren...", "Ctrl+X"},
      {"cmdKurseErstellen", "BearbeitenKurse", "Kurse &erstellen...", ""},
      {"cmdKurseAlleLoeschen", "BearbeitenKurse", "&Alle Kurse löschen...", ""},
      {"cmdKurseBloeckeKorrigieren", "BearbeitenKurse", "Blöcke &korrigieren...", ""},
      {"cmdKurseKopieren", "BearbeitenKurse", "Kurse k&opieren...", ""},
      {"cmdKurseExportieren", "BearbeitenKurse", "Exportieren...", ""},

      {"cmdBloeckeSetzen", "BearbeitenBloecke", "Kursblockung &setzen", "Ins"},
      {"cmdBloeckeLoeschen", "BearbeitenBloecke", "Kursblockung l&öschen", "Ctrl+Del"},
      {"cmdBloeckeKursVerteilungLoeschen", "BearbeitenBloecke", "K&urs-Verteilung löschen", "Alt+Del"},
      {"cmdBloeckeKurseigenschaften", "BearbeitenBloecke", "Kurs&eigenschaften...", ""},
      {"cmdBloeckeErstellen", "BearbeitenBloecke", "Blöcke er&stellen", ""},
      {"cmdBloeckeBloeckeLoeschen", "BearbeitenBloecke", "Blöcke lös&chen", ""},
      {"cmdBloeckeVerteilungLoeschen", "BearbeitenBloecke", "Block-Verteilung löschen", ""},
      {"cmdBloeckeSchueler", "BearbeitenBloecke", kursplan::SchuelerAnzeigen, "Ctrl+C"},
      {"cmdBloeckeExportieren", "BearbeitenBloecke", "E&xportieren...", ""},

      {"cmdSchuelerEinfuegen", "BearbeitenSchueler", "&Einfügen", "Ins"},
      {"cmdSchuelerLoeschen", "BearbeitenSchueler", kursplan::Loeschen, "Ctrl+Del"},
      {"cmdSchuelerFachwahl", "BearbeitenSchueler", "&Fachwahl...", "Ctrl+F"},
      {"cmdSchuelerMehrfachzuweisung", "BearbeitenSchueler", "&Mehrfachzuweisung...", ""},
      {"cmdSchuelerKurse", "BearbeitenSchueler", "Passende &Kurse", "Ctrl+K"},
      {"cmdSchuelerAnzeigen", "BearbeitenSchueler", "Schüler &anzeigen", "Ctrl+C"},
      {"cmdSchuelerStundenplan", "BearbeitenSchueler", "St&undenplan anzeigen", "F9"},
      {"cmdSchuelerSchluessel", "BearbeitenSchueler", "Schlüssel/&Bemerkung aktualisieren", ""},
      {"cmdSchuelerVersetzen", "BearbeitenSchueler", "Schüler &versetzen/löschen...", ""},
      {"cmdSchuelerFachwahlenLoeschen", "BearbeitenSchueler", "F&achwahlen löschen...", ""},
      {"cmdSchuelerSortieren", "BearbeitenSchueler", "Schüler &sortieren...", "Ctrl+X"},
      {"cmdSchuelerFachstatusSortieren", "BearbeitenSchueler", "F&achstatus sortieren...", ""},
      {"cmdSchuelerExportieren", "BearbeitenSchueler", "E&xportieren...", ""},

      {"cmdAnsichtStammdaten", "Ansicht", "&Stammdaten", "F4", F::Immer},
      {"cmdAnsichtSchueler", "Ansicht", "S&chüler", "F5", F::Kursmodus},
      {"cmdAnsichtKurse", "Ansicht", "&Kurse", "F6", F::Kursmodus},
      {"cmdAnsichtBloecke", "Ansicht", "&Blöcke", "F7", F::Kursmodus},
      {"cmdAnsichtStundenplan", "Ansicht", "St&undenplan...", "F9", F::Jahrgang},
      {"-", "Ansicht", "", ""},
      {"cmdAnsichtWillkommen", "Ansicht", "&Willkommen", ""},

      {"cmdUebersichtenMatrix", "Uebersichten", "Schüler-&Blöcke-Matrix...", "Ctrl+B", F::Jahrgang},
      {"cmdUebersichtenSchnittmenge", "Uebersichten", "&Kursschnittmenge...", "Ctrl+Q", F::Jahrgang},
      {"cmdUebersichtenSchnittmengenMatrix", "Uebersichten", "Kursschnitt&mengen-Matrix...",
       "Ctrl+M", F::Jahrgang},

      {"cmdExtrasAutomatikStarten", "Extras", "&Automatik starten...", "Ctrl+A", F::Jahrgang},
      {"cmdExtrasStatusAnzeigen", "Extras", "&Status anzeigen", "Ctrl+F", F::Jahrgang},
      {"cmdExtrasHinweise", "Extras", "&Hinweise anzeigen...", "Ctrl+W"},
      {"cmdExtrasBlockungLoeschen", "Extras", "&Blockung/Verteilung löschen...", "Ctrl+X",
       F::Kursmodus},
      {"cmdExtrasFachwahlenLoeschen", "Extras", "&Schülerfachwahlen löschen...", ""},
      {"-", "Extras", "", ""},
      {"cmdExtrasZeitrahmen", "Extras", "&Zeitrahmen...", ""},
      {"cmdExtrasSchuelervorgaben", "Extras", "Schüler&vorgaben...", ""},
      {"cmdExtrasKalender", "Extras", "&Kalender...", ""},
      {"-", "Extras", "", ""},
      {"cmdExtrasExportieren", "Extras", "&Exportieren...", ""},
      {"cmdExtrasImportieren", "Extras", "&Importieren...", ""},
      {"cmdExtrasKestrelTessera", "Aktualisieren", "&Kestrel --> Tessera...", ""},
      {"cmdExtrasTesseraKestrel", "Aktualisieren", "&Tessera --> Kestrel...", ""},
      {"cmdExtrasIDsLoeschen", "Aktualisieren", "I&Ds löschen...", ""},
      {"cmdExtrasArchivieren", "Extras", "Archi&vieren...", ""},
      {"-", "Extras", "", ""},
      {"cmdExtrasReparieren", "Extras", "&Reparieren...", ""},
      {"cmdExtrasSchluesselverzeichnisse", "Extras", "Schlüssel&verzeichnisse...", ""},
      {"cmdExtrasOptionen", "Extras", "&Optionen...", ""},

      {"cmdHilfeThemen", "Hilfe", "&Hilfethemen", ""},
      {"cmdHilfeDirekthilfe", "Hilfe", "&Direkthilfe", "", F::Nie},
      {"-", "Hilfe", "", ""},
      {"cmdHilfeUpdate", "Hilfe", "Auf &Update prüfen", ""},
      {"cmdHilfeInfo", "Hilfe", "&Info über...", ""},

      {"cmdFensterNebeneinander", "Fenster", "&Nebeneinander", ""},
      {"cmdFensterUeberlappend", "Fenster", "&Überlappend", ""},
      {"cmdFensterAnordnen", "Fenster", "&Alle anordnen", ""},
      {"cmdFensterAlleSchliessen", "Fenster", "Alle &schließen", ""},
  };
  return befehle;
}

// Ten commands in eight groups, with the year-group box as a group of its own. "-" and "Jahrgang"
// have to be handled before a name is looked up: the first is shared by all separators and the
// second has no row in KursplanBefehle. The view commands do not follow the Ansicht menu, as Kurse
// comes before Schueler here and after it there.
const std::vector<const char*>& KursplanSymbolleiste() {
  // The vector stores bare pointers, which stay valid because string literals last as long as the
  // program. An entry added here needs a lifetime just as long.
  static const std::vector<const char*> leiste = {
      "cmdDateiOeffnen",       "cmdDateiSpeichern",    "-",
      "cmdDateiKurslisten",    "cmdExtrasAutomatikStarten", "cmdExtrasStatusAnzeigen", "-",
      "Jahrgang",              "-",                    "cmdAnsichtStammdaten", "-",
      "cmdAnsichtKurse",       "-",                    "cmdAnsichtSchueler",   "-",
      "cmdAnsichtBloecke",     "-",                    "cmdAnsichtStundenplan"};
  return leiste;
}

// Searches this window's table only. The tessera:: prefix selects the two-argument search of the
// enclosing namespace, because ordinary lookup of the bare name would stop at this one-argument
// function. The table passed in is the static one and not a temporary, so a pointer into it does
// not expire.
const TBefehl* FindBefehl(const std::string& name) {
  return tessera::FindBefehl(KursplanBefehle(), name);
}

}  // namespace tessera::coursedesk
