// The substitution planner's command table against its menus and shortcuts, and who owns a
// shortcut while an edit menu shows.
#include "coverplanner/befehle.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tessera::coverdesk {
namespace {

// Holds the planner's command table against a list written out by hand, then checks the menu bar
// and the shortcuts. Menu, text and shortcut are compared as sorted triples, so the order of the
// rows is free, but a missing, extra or doubled row fails. The shortcut test asks AktiveKuerzel
// once for each edit menu that may be showing, and once for none. Tables and list are only read,
// so the tests do not depend on each other.
struct Erwartet {
  const char* menue;
  const char* text;
  const char* kuerzel;
};

// Every command of the main window with its menu and shortcut.
const Erwartet alle[] = {
    {"Datei", "&Öffnen...", "Ctrl+O"},
    {"Datei", "&Speichern", "Ctrl+S"},
    {"Datei", "&Speichern unter...", ""},
    {"Datei", "&Eigenschaften...", ""},
    {"Datei", "&Kennwort...", ""},
    {"Datei", "&Drucken...", "Ctrl+P"},
    {"Datei", "&HTML exportieren...", "Ctrl+H"},
    {"Datei", "Dru&ckerinstallation...", ""},
    {"Datei", "Druckf&ormate...", ""},
    {"Datei", "&Beenden", ""},
    {"Ansicht", "&Änderungszeiträume", "F2"},
    {"Ansicht", "&Vertretungserstellung", "F3"},
    {"Ansicht", "Ä&nderungsliste", "F4"},
    {"Ansicht", "&Lehrerpläne...", "Ctrl+L"},
    {"Ansicht", "&Klassenpläne...", "Ctrl+K"},
    {"Ansicht", "&Raumpläne...", "Ctrl+R"},
    {"Ansicht", "Stundenpläne...", "Ctrl+D"},
    {"Ansicht", "&Aktuelle Woche", ""},
    {"Ansicht", "&Vorherige Woche", ""},
    {"Ansicht", "&Nächste Woche", ""},
    {"Ansicht", "&Alle Wochen", ""},
    {"Ansicht", "&Willkommen", ""},
    {"Uebersichten", "&Vertretungs-/Ausfallstunden...", ""},
    {"Uebersichten", "&Fehlgründe...", ""},
    {"Uebersichten", "F&ehlzeiten...", "F6"},
    {"Uebersichten", "&Zurücksetzen...", ""},
    {"Extras", "&Kalender...", ""},
    {"Extras", "&Zeitrahmen...", ""},
    {"Extras", "Archi&vieren...", ""},
    {"Extras", "&Initialisieren...", ""},
    {"Extras", "&Reparieren...", ""},
    {"Extras", "S&chlüsselverzeichnisse...", ""},
    {"Extras", "Bezeichnungen &anpassen...", ""},
    {"Extras", "&Fehlgründe/Infos...", ""},
    {"Extras", "&Optionen...", ""},
    {"Fenster", "&Untereinander", ""},
    {"Fenster", "&Überlappend", ""},
    {"Fenster", "&Alle anordnen", ""},
    {"Fenster", "Alle &schließen", ""},
    {"Hilfe", "&Hilfethemen", ""},
    {"Hilfe", "&Direkthilfe", ""},
    {"Hilfe", "Auf &Update prüfen", ""},
    {"Hilfe", "&Info über...", ""},
    {"BearbeitenAbwesenheiten", "Zeitraum &eintragen...", "F5"},
    {"BearbeitenAbwesenheiten", "Zeitraum &löschen", ""},
    {"BearbeitenAbwesenheiten", "&Zeitraum ändern...", "F6"},
    {"BearbeitenAbwesenheiten", "&Anrechenstunde eintragen", "F8"},
    {"BearbeitenAbwesenheiten", "&Plan anzeigen", "F9"},
    {"BearbeitenVertretung", "&Einsetzen", "F5"},
    {"BearbeitenVertretung", "&Stillarbeit", "F6"},
    {"BearbeitenVertretung", "&Frei", "F7"},
    {"BearbeitenVertretung", "&Löschen", "F8"},
    {"BearbeitenAenderungsliste", "Info &einfügen...", "Ins"},
    {"BearbeitenAenderungsliste", "Info &bearbeiten", "Return"},
    {"BearbeitenAenderungsliste", "Zusatzunterricht &einfügen...", "F7"},
    {"BearbeitenAenderungsliste", "Zusatzunterricht &bearbeiten...", "F8"},
    {"BearbeitenAenderungsliste", "Z&eile löschen", "Ctrl+Del"},
    {"BearbeitenAenderungsliste", "&Exportieren...", ""},
    {"BearbeitenAenderungsliste", "&Widerspruchsmarkierung löschen", "F5"},
    {"BearbeitenPlanfenster", "&Markieren", "F5"},
    {"BearbeitenPlanfenster", "Termin &verschieben/vertauschen...", "F6"},
    {"BearbeitenPlanfenster", "&Lehrer/Raum vertauschen...", ""},
    {"BearbeitenPlanfenster", "&Zurücksetzen", "Del"},
    {"BearbeitenPlanfenster", "Zusatzunterricht &einfügen...", "F7"},
    {"BearbeitenPlanfenster", "Zusatzunterricht &bearbeiten...", "F8"},
    {"BearbeitenPlanfenster", "Zusatzunterricht e&ntfernen", ""},
    {"BearbeitenPlanfenster", "Lehrer &freistellen...", ""},
    {"BearbeitenPlanfenster", "&Erster", "Ctrl+Home"},
    {"BearbeitenPlanfenster", "&Letzter", "Ctrl+End"},
    {"BearbeitenPlanfenster", "&Nächster", "Ctrl+PgDown"},
    {"BearbeitenPlanfenster", "&Vorheriger", "Ctrl+PgUp"},
};

TEST(Befehle, TheTableHoldsEveryCommandWithItsMenuAndShortcut) {
  std::vector<std::tuple<std::string, std::string, std::string>> table, expected;
  // Rows named "-" are no commands and would only add entries that the list does not have.
  for (const TBefehl& b : VertretungsplanBefehle())
    if (std::string(b.Name) != "-") table.emplace_back(b.Menue, b.Text, b.Kuerzel);
  for (const Erwartet& e : alle) expected.emplace_back(e.menue, e.text, e.kuerzel);
  // Both sides have to be sorted, since vectors compare element by element.
  std::sort(table.begin(), table.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(table, expected);
  // Names are unique, so that one registration reaches one command.
  std::set<std::string> names;
  for (const TBefehl& b : VertretungsplanBefehle())
    if (std::string(b.Name) != "-") {
      // The second member is false when the name was there already. The triples above leave names
      // out, so two rows sharing a name would pass that comparison and fail only here.
      EXPECT_TRUE(names.insert(b.Name).second) << b.Name;
    }
  // The toolbar refers to commands by name, so a command renamed in the table alone shows up here.
  // "Wochen" is exempt, as it is an entry without a command of that name.
  for (const char* item : VertretungsplanSymbolleiste())
    if (std::string(item) != "-" && std::string(item) != "Wochen") {
      EXPECT_NE(FindBefehl(item), nullptr) << item;
    }
}

TEST(Befehle, TheMenuBarHasItsMenusAndHidesTheFourEditMenus) {
  std::vector<std::string> shown, hidden;
  // The conditional yields one of the two vectors itself, not a copy, so push_back fills it. The
  // order of the table is kept, and the comparison below therefore checks the order of the menus
  // too.
  for (const TMenue& m : VertretungsplanMenues()) (m.Bearbeiten ? hidden : shown).push_back(m.Text);
  EXPECT_EQ(shown, (std::vector<std::string>{"&Datei", "&Ansicht", "&Übersichten", "&Extras",
                                             "&Fenster", "&Hilfe"}));
  // All four hidden menus carry the same text, so only their keys, such as BearbeitenVertretung,
  // tell them apart.
  EXPECT_EQ(hidden, std::vector<std::string>(4, "&Bearbeiten"));
}

// F6 shows the rule best, as four commands carry it. With no edit menu it opens the Fehlzeiten;
// with BearbeitenVertretung showing it means Stillarbeit. BearbeitenAenderungsliste has no F6 of
// its own, so there the key falls back to the Fehlzeiten.
TEST(Befehle, EachShortcutHasOneOwnerAndTheVisibleEditMenuWins) {
  struct Fall {
    std::string menue;
    std::map<std::string, std::string> owners;  // key -> command
  } faelle[] = {
      {"", {{"F6", "cmdUebersichtenFehlzeiten"}, {"F2", "cmdAnsichtAenderungszeitraeume"}}},
      {"BearbeitenVertretung",
       {{"F6", "cmdVertretungStillarbeit"}, {"F5", "cmdVertretungEinsetzen"}}},
      {"BearbeitenAbwesenheiten", {{"F6", "cmdAbwesenheitAendern"}, {"F9", "cmdAbwesenheitPlan"}}},
      {"BearbeitenAenderungsliste",
       {{"F6", "cmdUebersichtenFehlzeiten"}, {"Return", "cmdListeInfoBearbeiten"}}},
      {"BearbeitenPlanfenster", {{"F6", "cmdPlanVerschieben"}, {"Del", "cmdPlanZuruecksetzen"}}},
  };
  for (const Fall& f : faelle) {
    const auto aktiv = AktiveKuerzel(f.menue);
    // AktiveKuerzel maps command to key; turned round, a key with two commands becomes a list of
    // two. Commands without a shortcut must not be in its result, or they would all gather under
    // the empty key and fail the check for one owner.
    std::map<std::string, std::vector<std::string>> byKey;
    for (const auto& [name, key] : aktiv) byKey[key].push_back(name);
    for (const auto& [key, names] : byKey) EXPECT_EQ(names.size(), 1u) << f.menue << " " << key;
    for (const auto& [key, owner] : f.owners)
      EXPECT_EQ(byKey[key], std::vector<std::string>{owner}) << f.menue << " " << key;
    // The keys of the hidden edit menus are free; Ctrl+S always works.
    EXPECT_EQ(aktiv.count("cmdDateiSpeichern"), 1u);
    // Only the plan window menu uses Del; Ctrl+Del in the change list is a different key. Note
    // that byKey[key] above inserts a key it does not find, so naming Del among the owners of
    // another case would make this count 1.
    if (f.menue != "BearbeitenPlanfenster") {
      EXPECT_EQ(byKey.count("Del"), 0u) << f.menue;
    }
  }
}

}  // namespace
}  // namespace tessera::coverdesk
