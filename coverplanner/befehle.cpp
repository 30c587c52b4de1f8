/*
 * Holds the menus, commands and tool bar of the main window as constant tables and works out which
 * command owns a shortcut at a given moment. The tables are tied together by text keys: a command
 * names its menu by the menu's Key, and the tool bar names commands by their name, so renaming one
 * means changing the others. Each table is built at its first use and then shared by reference.
 * AktiveKuerzel reads the menu and command tables to settle the keys that several edit menus use.
 */
#include "coverplanner/befehle.h"

#include <set>

#include "courseshell/kuerzelvergabe.h"
#include "coverplanner/meldungen.h"

namespace tessera::coverdesk {

using F = TFreigabe;

// The four edit menus carry the same caption but different keys, because each belongs to another
// view and has its own commands. The Bearbeiten flag is what sets them apart for AktiveKuerzel: an
// edit menu without it would have its keys compete at all times, not only while it is shown.
const std::vector<TMenue>& VertretungsplanMenues() {
  // A function-local static is initialised once, on the first call, and lives to the end of the
  // program, so callers may keep the reference.
  static const std::vector<TMenue> menues = {
      {"Datei", "&Datei"},
      {.Key = "BearbeitenAbwesenheiten", .Text = "&Bearbeiten", .Bearbeiten = true},
      {.Key = "BearbeitenVertretung", .Text = "&Bearbeiten", .Bearbeiten = true},
      {.Key = "BearbeitenAenderungsliste", .Text = "&Bearbeiten", .Bearbeiten = true},
      {.Key = "BearbeitenPlanfenster", .Text = "&Bearbeiten", .Bearbeiten = true},
      {"Ansicht", "&Ansicht"},
      {"Uebersichten", "&Übersichten"},
      {"Extras", "&Extras"},
      {"Fenster", "&Fenster"},
      {"Hilfe", "&Hilfe"},
  };
  return menues;
}

// Each row gives name, menu key, caption, shortcut and, where needed, the enabling rule; a row
// that stops earlier keeps the rule's default. The menu key decides where a command stands, not
// its name: cmdBearbeitenDieseWoche sits in "Ansicht". Rows appear within a menu in table order,
// so a new command goes where it shall be shown, with its separators around it. An empty shortcut
// means the command is reached without a key.
const std::vector<TBefehl>& VertretungsplanBefehle() {
  // Shortcuts may repeat between edit menus: F5 stands in all four. F6 stands in three of them and
  // also at cmdUebersichtenFehlzeiten, outside the edit menus. Within one edit menu, or among the
  // other menus, a key must stay unique, since no rule on the visible menu could then choose
  // between the two. Captions used in two menus, such as msg::ZusatzEinfuegen, come from a shared
  // constant so that both read the same.
  static const std::vector<TBefehl> befehle = {
      {"cmdDateiOeffnen", "Datei", "&Öffnen...", "Ctrl+O"},
      {"cmdDateiSpeichern", "Datei", "&Speichern", "Ctrl+S", F::Speichern},
      {"cmdDateiSpeichernUnter", "Datei", "&Speichern unter...", ""},
      {"-", "Datei", "", ""},
      {"cmdDateiEigenschaften", "Datei", "&Eigenschaften...", ""},
      {"cmdDateiKennwort", "Datei", "&Kennwort...", ""},
      {"-", "Datei", "", ""},
      {"cmdDateiDrucken", "Datei", "&Drucken...", "Ctrl+P"},
      {"cmdDateiHTMLExport", "Datei", "&HTML exportieren...", "Ctrl+H"},
      {"cmdDateiDruckerinstallation", "Datei", "Dru&ckerinstallation...", ""},
      {"cmdDateiDruckformate", "Datei", "Druckf&ormate...", ""},
      {"-", "Datei", "", ""},
      {"cmdDateiBeenden", "Datei", "&Beenden", ""},

      {"cmdAbwesenheitEintragen", "BearbeitenAbwesenheiten", "Zeitraum &eintragen...", "F5"},
      {"cmdAbwesenheitLoeschen", "BearbeitenAbwesenheiten", "Zeitraum &löschen", ""},
      {"cmdAbwesenheitAendern", "BearbeitenAbwesenheiten", "&Zeitraum ändern...", "F6"},
      {"cmdAbwesenheitAnrechenstunde", "BearbeitenAbwesenheiten", "&Anrechenstunde eintragen", "F8"},
      {"cmdAbwesenheitPlan", "BearbeitenAbwesenheiten", "&Plan anzeigen", "F9"},

      {"cmdVertretungEinsetzen", "BearbeitenVertretung", "&Einsetzen", "F5"},
      {"cmdVertretungStillarbeit", "BearbeitenVertretung", "&Stillarbeit", "F6"},
      {"cmdVertretungFrei", "BearbeitenVertretung", "&Frei", "F7"},
      {"cmdVertretungLoeschen", "BearbeitenVertretung", msg::Loeschen, "F8"},

      {"cmdListeInfoEinfuegen", "BearbeitenAenderungsliste", "Info &einfügen...", "Ins"},
      {"cmdListeInfoBearbeiten", "BearbeitenAenderungsliste", "Info &bearbeiten", "Return"},
      {"cmdListeZusatzEinfuegen", "BearbeitenAenderungsliste", msg::ZusatzEinfuegen, "F7"},
      {"cmdListeZusatzBearbeiten", "BearbeitenAenderungsliste", msg::ZusatzBearbeiten,
       "F8"},
      {"cmdListeZeileLoeschen", "BearbeitenAenderungsliste", "Z&eile löschen", "Ctrl+Del"},
      {"cmdListeExportieren", "BearbeitenAenderungsliste", "&Exportieren...", ""},
      {"cmdListeWiderspruchLoeschen", "BearbeitenAenderungsliste",
       "&Widerspruchsmarkierung löschen", "F5"},

      {"cmdPlanMarkieren", "BearbeitenPlanfenster", "&Markieren", "F5"},
      {"cmdPlanVerschieben", "BearbeitenPlanfenster", "Termin &verschieben/vertauschen...", "F6"},
      {"cmdPlanLehrerRaumTauschen", "BearbeitenPlanfenster", "&Lehrer/Raum vertauschen...", ""},
      {"cmdPlanZuruecksetzen", "BearbeitenPlanfenster", msg::Zuruecksetzen, "Del"},
      {"cmdPlanZusatzEinfuegen", "BearbeitenPlanfenster", msg::ZusatzEinfuegen, "F7"},
      {"cmdPlanZusatzBearbeiten", "BearbeitenPlanfenster", msg::ZusatzBearbeiten, "F8"},
      {"cmdPlanZusatzEntfernen", "BearbeitenPlanfenster", msg::ZusatzEntfernen, ""},
      {"cmdPlanFreistellen", "BearbeitenPlanfenster", msg::LehrerFreistellen, ""},
      {"-", "BearbeitenPlanfenster", "", ""},
      {"cmdPlanErster", "BearbeitenPlanfenster", "&Erster", "Ctrl+Home"},
      {"cmdPlanLetzter", "BearbeitenPlanfenster", "&Letzter", "Ctrl+End"},
      {"cmdPlanNaechster", "BearbeitenPlanfenster", "&Nächster", "Ctrl+PgDown"},
      {"cmdPlanVorheriger", "BearbeitenPlanfenster", "&Vorheriger", "Ctrl+PgUp"},

      {"cmdAnsichtAenderungszeitraeume", "Ansicht", "&Änderungszeiträume", "F2"},
      {"cmdAnsichtVertretungserstellung", "Ansicht", "&Vertretungserstellung", "F3"},
      {"cmdAnsichtAenderungsliste", "Ansicht", "Ä&nderungsliste", "F4"},
      {"-", "Ansicht", "", ""},
      {"cmdAnsichtLehrerplaene", "Ansicht", "&Lehrerpläne...", "Ctrl+L"},
      {"cmdAnsichtKlassenplaene", "Ansicht", "&Klassenpläne...", "Ctrl+K"},
      {"cmdAnsichtRaumplaene", "Ansicht", "&Raumpläne...", "Ctrl+R"},
      {"cmdAnsichtStundenplaene", "Ansicht", "Stundenpläne...", "Ctrl+D"},
      {"-", "Ansicht", "", ""},
      {"cmdBearbeitenDieseWoche", "Ansicht", msg::AktuelleWoche, ""},
      {"cmdBearbeitenVorherigeWoche", "Ansicht", msg::VorherigeWoche, ""},
      {"cmdBearbeitenNaechsteWoche", "Ansicht", msg::NaechsteWoche, ""},
      {"cmdBearbeitenAlleWochen", "Ansicht", "&Alle Wochen", ""},
      {"-", "Ansicht", "", ""},
      {"cmdAnsichtWillkommen", "Ansicht", "&Willkommen", ""},

      {"cmdUebersichtenStunden", "Uebersichten", "&Vertretungs-/Ausfallstunden...", ""},
      {"cmdUebersichtenFehlgruende", "Uebersichten", "&Fehlgründe...", ""},
      {"cmdUebersichtenFehlzeiten", "Uebersichten", "F&ehlzeiten...", "F6"},
      {"-", "Uebersichten", "", ""},
      {"cmdUebersichtenZuruecksetzen", "Uebersichten", msg::ZuruecksetzenDialog, ""},

      {"cmdExtrasKalender", "Extras", "&Kalender...", ""},
      {"cmdExtrasZeitrahmen", "Extras", "&Zeitrahmen...", ""},
      {"-", "Extras", "", ""},
      {"cmdExtrasArchivieren", "Extras", "Archi&vieren...", "", F::Archiv},
      {"cmdExtrasInitialisieren", "Extras", "&Initialisieren...", "", F::Archiv},
      {"cmdExtrasReparieren", "Extras", "&Reparieren...", ""},
      {"-", "Extras", "", ""},
      {"cmdExtrasSchluesselverzeichnisse", "Extras", "S&chlüsselverzeichnisse...", ""},
      {"cmdExtrasBezeichnungen", "Extras", "Bezeichnungen &anpassen...", ""},
      {"cmdExtrasFehlgruendeInfos", "Extras", "&Fehlgründe/Infos...", ""},
      {"-", "Extras", "", ""},
      {"cmdExtrasOptionen", "Extras", "&Optionen...", ""},

      {"cmdFensterUntereinander", "Fenster", "&Untereinander", ""},
      {"cmdFensterUeberlappend", "Fenster", "&Überlappend", ""},
      {"cmdFensterAnordnen", "Fenster", "&Alle anordnen", ""},
      {"cmdFensterAlleSchliessen", "Fenster", "Alle &schließen", ""},
      {"-", "Fenster", "", ""},

      {"cmdHilfeThemen", "Hilfe", "&Hilfethemen", ""},
      {"cmdHilfeDirekthilfe", "Hilfe", "&Direkthilfe", "", F::Nie},
      {"-", "Hilfe", "", ""},
      {"cmdHilfeUpdate", "Hilfe", "Auf &Update prüfen", ""},
      {"cmdHilfeInfo", "Hilfe", "&Info über...", ""},
  };
  return befehle;
}

// The entries are plain text that the compiler does not check against the command table, so a
// misspelt name goes unnoticed here. "Wochen" and "-" are not commands and need their own handling
// before a lookup by name.
const std::vector<const char*>& VertretungsplanSymbolleiste() {
  static const std::vector<const char*> leiste = {
      "cmdDateiOeffnen",         "cmdDateiSpeichern",           "-",
      "cmdDateiDrucken",         "cmdDateiHTMLExport",          "-",
      "cmdBearbeitenVorherigeWoche", "Wochen",                  "cmdBearbeitenNaechsteWoche",
      "cmdBearbeitenDieseWoche", "cmdBearbeitenAlleWochen",     "-",
      "cmdAnsichtAenderungszeitraeume", "cmdAnsichtVertretungserstellung",
      "cmdAnsichtAenderungsliste"};
  return leiste;
}

// Searches this window's own table with the general lookup of the enclosing namespace. Separators
// share the name "-", so that name does not single out a row.
const TBefehl* FindBefehl(const std::string& name) {
  return tessera::FindBefehl(VertretungsplanBefehle(), name);
}

// While BearbeitenVertretung is shown, F6 belongs to cmdVertretungStillarbeit. While
// BearbeitenAenderungsliste is shown, which has no F6, the key falls to cmdUebersichtenFehlzeiten.
// With an empty `sichtbar`, F5 has no owner, because only edit menus use it. The result holds for
// one visible menu and must be fetched again when another one is shown.
std::map<std::string, std::string> AktiveKuerzel(const std::string& sichtbar) {
  std::set<std::string> bearbeiten;
  // The edit menus are gathered from the flags and not listed by name, so a newly flagged menu
  // takes part in the assignment without a change here.
  for (const TMenue& m : VertretungsplanMenues())
    if (m.Bearbeiten) bearbeiten.insert(m.Key);
  return VergebeKuerzel(VertretungsplanBefehle(), bearbeiten, sichtbar);
}

}  // namespace tessera::coverdesk
