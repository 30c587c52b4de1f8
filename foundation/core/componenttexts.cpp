/*
 * Holds a fixed table that maps English interface texts to German ones and builds the German
 * wording for repeating appointments. Each row carries a group number, because the same English
 * key can need another German form elsewhere; a lookup scans the rows and falls back to the key.
 * DescribeRecurrence joins two fragments, how often from PatternText and at what time from
 * TimeText, and on request wraps them in a sentence with the range of the series. Durations take
 * their unit words from group 10 of the table, while day, month and ordinal names come from small
 * arrays. No mutable state is kept, so calls may come in any order.
 */
#include "foundation/core/componenttexts.h"

#include "foundation/core/dates.h"

#include <array>
#include <chrono>
#include <cmath>
#include <vector>

#include <fmt/format.h>
#include <fmt/printf.h>

namespace tessera {

namespace {

// Rows of the page-control painter errors, the chart view, design-time descriptions and the
// menu and toolbar customisation are left out: those parts are Qt's own, translated by Qt.
constexpr TComponentText kTexts[] = {
    {2, "You cannot create recursive levels", "Rekursive Ebenen können nicht erzeugt werden"},
    {2, "Confirm", "Bestätigen"},
    {2, "Delete record?", "Datensatz löschen?"},
    {2, "Delete all selected records?", "Alle markierten Datensätze löschen?"},
    {2, "<No data to display>", "<Keine Daten anzuzeigen>"},
    {2, "Click here to add a new row", "Klicken Sie hier um eine neue Reihe zu erzeugen"},
    {2, "<Filter is Empty>", "<Filter ist leer>"},
    {2, "Customization", "Anpassen"},
    {2, "Columns", "Spalten"},
    {2, "Drag a column header here to group by that column",
     "Ziehen Sie eine Spalte hierher, um nach dieser Spalte zu gruppieren"},
    {2, "Customize...", "Anpassen..."},
    {2, "Click here to show/hide/move columns",
     "Hier klicken, um Spalten anzuzeigen, auszublenden oder zu verschieben"},
    {2, "Bands", "Bänder"},
    {2, "Click here to show/hide/move bands", "Click here to show/hide/move bands"},
    {2, "Rows", "Zeilen"},
    {2, "Missing an intermediary component!\r\nPlease add a %s component to the form.",
     "Fehlende Zwischenkomponente!"},
    {2, "cxGrid does not exist", "Das Grid existiert nicht"},
    {2, "Component does not exist", "Die Komponente existiert nicht"},
    {2, "Import error", "Importfehler"},
    {2, "Grid view does not exist", "Die Grid-Ansicht existiert nicht"},
    {2, "Active grid level does not exist", "Die aktive Grid-Ebene existiert nicht"},
    {2, "Can't create the export output file", "Die Exportdatei kann nicht erzeugt werden"},
    {2, "Apply Filter", "Hier anklicken um einen Filter zu definieren"},
    {2, "Yesterday", "Gestern"},
    {2, "Today", "Heute"},
    {2, "Tomorrow", "Morgen"},
    {2, "Last 30 days", "Letzte 30 Tage"},
    {2, "Last 14 days", "Letzte 14 Tage"},
    {2, "Last 7 days", "Letzte 7 Tage"},
    {2, "Next 7 days", "Nächste 7 Tage"},
    {2, "Next 14 days", "Nächste 14 Tage"},
    {2, "Next 30 days", "Nächste 30 Tage"},
    {2, "Last two weeks", "Letzte zwei Wochen"},
    {2, "Last week", "Letzte Woche"},
    {2, "This week", "Diese Woche"},
    {2, "Next week", "Nächste Woche"},
    {2, "Next two weeks", "Nächste zwei Wochen"},
    {2, "Last month", "Letzter Monat"},
    {2, "This month", "Dieser Monat"},
    {2, "Next month", "Nächster Monat"},
    {2, "Last year", "Letztes Jahr"},
    {2, "This year", "Dieses Jahr"},
    {2, "Next year", "Nächstes Jahr"},
    {2, "Past", "Vergangenheit"},
    {2, "Future", "Zukunft"},
    {2, "mmmm yyyy", "mmmm yyyy"},
    {2, "yyyy", "yyyy"},
    {3, "Cancel", "Abbrechen"},
    {3, "OK", "OK"},
    {3, "Could not convert to date", "Kann nicht in ein Datum konvertiert werden"},
    {3, "The repository item is not acceptable", "Das Repository-Element ist nicht zulässig"},
    {3, "Could not convert to numeric value",
     "Kann nicht in einen numerischen Wert konvertiert werden"},
    {3, "Circular referencing is not allowed", "Zirkuläre Verweise sind nicht erlaubt"},
    {3, "An error occured during posting edit value",
     "Beim Übernehmen des Eingabewerts ist ein Fehler aufgetreten"},
    {3, "Could not convert to time", "Kann nicht in eine Zeit konvertiert werden"},
    {3, "Invalid input value. Use escape key to abandon changes",
     "Ungültiger Eingabewert. Mit Esc verwerfen Sie die Änderungen"},
    {3, "Value out of bounds", "Wert außerhalb des gültigen Bereichs"},
    {3, "True", "Wahr"},
    {3, "False", "Falsch"},
    {3, "&OK", "&OK"},
    {3, "&Cancel", "&Abbrechen"},
    {3, "&Close", "&Schließen"},
    {3, "(MEMO)", "(MEMO)"},
    {3, "(memo)", "(Memo)"},
    {3, "(PICTURE)", "(BILD)"},
    {3, "(picture)", "(Bild)"},
    {3, "Cu&t", "&Ausschneiden"},
    {3, "&Copy", "&Kopieren"},
    {3, "&Paste", "&Einfügen"},
    {3, "&Delete", "&Löschen"},
    {3, "&Load...", "&Laden..."},
    {3, "Save &As...", "Speichern &unter..."},
    {3, "Clear", "Leeren"},
    {3, "Now", "Jetzt"},
    {3, "Today", "Heute"},
    {3, "Invalid Date", "Ungültiges Datum"},
    {3, "today", "heute"},
    {3, "yesterday", "gestern"},
    {3, "tomorrow", "morgen"},
    {3, "Sunday", "Sonntag"},
    {3, "Monday", "Montag"},
    {3, "Tuesday", "Dienstag"},
    {3, "Wednesday", "Mittwoch"},
    {3, "Thursday", "Donnerstag"},
    {3, "Friday", "Freitag"},
    {3, "Saturday", "Samstag"},
    {3, "first", "erster"},
    {3, "second", "zweiter"},
    {3, "third", "dritter"},
    {3, "fourth", "vierter"},
    {3, "fifth", "fünfter"},
    {3, "sixth", "sechster"},
    {3, "seventh", "siebter"},
    {3, "bom", "Monatsanfang"},
    {3, "eom", "Monatsende"},
    {3, "now", "jetzt"},
    {3, "Error", "Fehler"},
    {3, "http://", "http://"},
    {3, "//", "//"},
    {3, "Regular expression errors:", "Fehler im regulären Ausdruck:"},
    {3, "The edit value is invalid", "Der eingegebene Wert ist ungültig"},
    {3, "None", "Keine"},
    {3, "Illegal file format", "Ungültiges Dateiformat"},
    {3, "The mask collection file is empty", "Die Datei der Eingabemasken ist leer"},
    {3, "Mask collection files", "Dateien mit Eingabemasken"},
    {3, "Invalid numeric value", "Ungültiger numerischer Wert"},
    {4, "Stream read error", "Stream-Lesefehler"},
    {4, "Stream write error", "Stream-Schreibfehler"},
    {4, "Item already exists", "Eintrag existiert schon"},
    {4, "RecordIndex out of range", "RecordIndex außerhalb des gültigen Bereichs"},
    {4, "ItemIndex out of range", "ItemIndex außerhalb des gültigen Bereichs"},
    {4, "This operation is not supported in provider mode",
     "Diese Operation wird im Provider-Modus nicht unterstützt"},
    {4, "Invalid stream format", "Ungültiges Stream-Format"},
    {4, "RowIndex out of range", "RowIndex außerhalb des gültigen Bereichs"},
    {4, "GetInfoForCompare not implemented", "GetInfoForCompare ist nicht implementiert"},
    {4, "DetailFilterController not found", "DetailFilterController nicht gefunden"},
    {4, "DataController not in GridMode", "DataController ist nicht im GridMode"},
    {4, "Key Field not found", "Schlüsselfeld nicht gefunden"},
    {5, "equals", "gleich"},
    {5, "does not equal", "ungleich"},
    {5, "is less than", "ist kleiner als"},
    {5, "is less than or equal to", "ist kleiner oder gleich"},
    {5, "is greater than", "ist größer als"},
    {5, "is greater than or equal to", "ist größer oder gleich"},
    {5, "like", "wie"},
    {5, "not like", "nicht wie"},
    {5, "between", "zwischen"},
    {5, "not between", "nicht zwischen"},
    {5, "in", "in"},
    {5, "not in", "nicht in"},
    {5, "is yesterday", "ist Gestern"},
    {5, "is today", "ist Heute"},
    {5, "is tomorrow", "ist Morgen"},
    {5, "is last week", "ist letzte Woche"},
    {5, "is last month", "ist letzter Monat"},
    {5, "is last year", "ist letztes Jahr"},
    {5, "is this week", "ist diese Woche"},
    {5, "is this month", "ist dieser Monat"},
    {5, "is this year", "ist dieses Jahr"},
    {5, "is next week", "ist nächste Woche"},
    {5, "is next month", "ist nächster Monat"},
    {5, "is next year", "ist nächstes Jahr"},
    {5, "is last 7 days", "ist in den letzten 7 Tagen"},
    {5, "is last 14 days", "ist in den letzten 14 Tagen"},
    {5, "is last two weeks", "ist in den letzten zwei Wochen"},
    {5, "is last 30 days", "ist in den letzten 30 Tagen"},
    {5, "is past", "ist vergangen"},
    {5, "is next 7 days", "ist in den nächsten 7 Tagen"},
    {5, "is next 14 days", "ist in den nächsten 14 Tagen"},
    {5, "is next two weeks", "ist in den nächsten zwei Wochen"},
    {5, "is next 30 days", "ist in den nächsten 30 Tagen"},
    {5, "is future", "ist in der Zukunft"},
    {5, "and", "und"},
    {5, "or", "oder"},
    {5, "not", "nicht"},
    {5, "blank", "leer"},
    {5, "is blank", "ist leer"},
    {5, "is not blank", "ist nicht leer"},
    {5, "begins with", "beginnt mit"},
    {5, "does not begin with", "beginnt nicht mit"},
    {5, "ends with", "endet mit"},
    {5, "does not end with", "endet nicht mit"},
    {5, "contains", "enthält"},
    {5, "does not contain", "enthält nicht"},
    {5, "(All)", "(Alle)"},
    {5, "(Custom...)", "(Benutzerdefiniert...)"},
    {5, "(Blanks)", "(Leere)"},
    {5, "(NonBlanks)", "(Nicht leere)"},
    {5, "AND", "UND"},
    {5, "OR", "ODER"},
    {5, "NOT AND", "NICHT UND"},
    {5, "NOT OR", "NICHT ODER"},
    {5, "Filter", "Filter"},
    {5, "Add &Condition", "&Bedingung hinzufügen"},
    {5, "Add &Group", "&Gruppe hinzufügen"},
    {5, "&Remove Row", "Zeile &entfernen"},
    {5, "Clear &All", "&Alles löschen"},
    {5, "press the button to add a new condition",
     "Schaltfläche drücken, um eine neue Bedingung hinzuzufügen"},
    {5, "applies to the following conditions", "gilt für die folgenden Bedingungen"},
    {5, "<root>", "<Wurzel>"},
    {5, "<empty>", "<leer>"},
    {5, "Can't build filter from source", "Der Filter kann nicht aus der Quelle erzeugt werden"},
    {5, "Custom Filter", "Benutzerdefinierter Filter"},
    {5, "Invalid value", "Ungültiger Wert"},
    {5, "Use", "Verwenden Sie"},
    {5, "to represent any single character", "für ein beliebiges einzelnes Zeichen"},
    {5, "to represent any series of characters", "für eine beliebige Zeichenfolge"},
    {5, "Show rows where:", "Zeilen anzeigen, für die gilt:"},
    {5, "Filter builder", "Filterdefinition"},
    {5, "untitled.flt", "unbenannt.flt"},
    {5, "Open an existing filter", "Vorhandenen Filter öffnen"},
    {5, "Save the active filter to file", "Aktiven Filter in einer Datei speichern"},
    {5, "&Save As...", "Speichern &unter..."},
    {5, "&Open...", "Ö&ffnen..."},
    {5, "&Apply", "&Anwenden"},
    {5, "OK", "OK"},
    {5, "Cancel", "Abbrechen"},
    {5, "flt", "flt"},
    {5, "Filters (*.flt)|*.flt", "Filter (*.flt)|*.flt"},
    {6, "None", "Keine"},
    {6, "Sort Ascending", "Aufsteigend sortieren"},
    {6, "Sort Descending", "Absteigend sortieren"},
    {6, "Clear Sorting", "Sortierung aufheben"},
    {6, "Group By This Field", "Nach diesem Feld gruppieren"},
    {6, "Remove from grouping", "Aus der Gruppierung entfernen"},
    {6, "Group By Box", "Gruppierungsfeld"},
    {6, "Alignment", "Ausrichtung"},
    {6, "Align Left", "Linksbündig"},
    {6, "Align Right", "Rechtsbündig"},
    {6, "Align Center", "Zentriert"},
    {6, "Remove This Column", "Diese Spalte entfernen"},
    {6, "Field Chooser", "Feldauswahl"},
    {6, "Best Fit", "Optimale Breite"},
    {6, "Best Fit (all columns)", "Optimale Breite (alle Spalten)"},
    {6, "Footer", "Fußzeile"},
    {6, "Group Footers", "Gruppenfußzeilen"},
    {6, "Sum", "Summe"},
    {6, "Min", "Minimum"},
    {6, "Max", "Maximum"},
    {6, "Count", "Anzahl"},
    {6, "Average", "Durchschnitt"},
    {7, "Unsupported export type: %1", "Nicht unterstützter Exporttyp: %1"},
    {7, "The Style Manager is currently being used elsewhere and can not be released at this stage",
     "Die Stilverwaltung wird gerade an anderer Stelle verwendet und kann jetzt "
     "nicht freigegeben werden"},
    {7, "Can't create style manager", "Die Stilverwaltung kann nicht erzeugt werden"},
    {7, "Export to Web page (*.html)", "Export als Webseite (*.html)"},
    {7, "Export to XML document (*.xml)", "Export als XML-Dokument (*.xml)"},
    {7, "Export to text format (*.txt)", "Export im Textformat (*.txt)"},
    {7, "Export cache is empty", "Der Zwischenspeicher des Exports ist leer"},
    {7, "Incorrect union of cells", "Ungültige Verbindung von Zellen"},
    {7, "Illegal width of the column", "Ungültige Spaltenbreite"},
    {7, "Invalid column or row count", "Ungültige Spalten- oder Zeilenanzahl"},
    {7, "Illegal height of the row", "Ungültige Zeilenhöhe"},
    {7, "The column index %d out of bounds",
     "Der Spaltenindex %d liegt außerhalb des gültigen Bereichs"},
    {7, "The row index %d out of bounds",
     "Der Zeilenindex %d liegt außerhalb des gültigen Bereichs"},
    {7, "Invalid style index %d", "Ungültiger Stilindex %d"},
    {7, "Export to MS Excel (*.xls)", "Export nach MS Excel (*.xls)"},
    {7, "Error write XLS file", "Fehler beim Schreiben der XLS-Datei"},
    {7, "Invalid cell dimension", "Ungültige Zellengröße"},
    {7, "True", "Wahr"},
    {7, "False", "Falsch"},
    {8, "First record", "Erster Datensatz"},
    {8, "Prior record", "Vorheriger Datensatz"},
    {8, "Prior page", "Vorherige Seite"},
    {8, "Next record", "Nächster Datensatz"},
    {8, "Next page", "Nächste Seite"},
    {8, "Last record", "Letzter Datensatz"},
    {8, "Insert record", "Datensatz einfügen"},
    {8, "Delete record", "Datensatz löschen"},
    {8, "Append record", "Datensatz anhängen"},
    {8, "Edit record", "Datensatz bearbeiten"},
    {8, "Post edit", "Änderungen übernehmen"},
    {8, "Cancel edit", "Änderungen verwerfen"},
    {8, "Refresh data", "Daten aktualisieren"},
    {8, "Save Bookmark", "Lesezeichen setzen"},
    {8, "Goto Bookmark", "Zum Lesezeichen gehen"},
    {8, "Filter data", "Daten filtern"},
    {8, "Delete record?", "Datensatz löschen?"},
    {9, "Select value", "Wert auswählen"},
    {9, "OK", "OK"},
    {9, "Cancel", "Abbrechen"},
    {9, "Black", "Schwarz"},
    {9, "Maroon", "Kastanienbraun"},
    {9, "Green", "Grün"},
    {9, "Olive", "Olivgrün"},
    {9, "Navy", "Marineblau"},
    {9, "Purple", "Violett"},
    {9, "Teal", "Blaugrün"},
    {9, "Gray", "Grau"},
    {9, "Silver", "Silber"},
    {9, "Red", "Rot"},
    {9, "Lime", "Hellgrün"},
    {9, "Yellow", "Gelb"},
    {9, "Blue", "Blau"},
    {9, "Fuchsia", "Fuchsie"},
    {9, "Aqua", "Aquamarin"},
    {9, "White", "Weiß"},
    {9, "(automatic)", "(Automatisch)"},
    {9, "(custom)", "(Benutzerdefiniert)"},
    {9, "Today", "Heute"},
    {9, "Clear", "Leeren"},
    {9, "Select the date", "Datum auswählen"},
    {9, "Select item", "Eintrag auswählen"},
    {9, "Image Index", "Bildindex"},
    {9, "Text", "Text"},
    {10, "Untitled event", "Unbenanntes Ereignis"},
    {10, "Vertical", "Vertikal"},
    {10, "Horizontal", "Horizontal"},
    {10, "TimeGrid", "Zeitraster"},
    {10, "Minute", "Minute"},
    {10, "Minutes", "Minuten"},
    {10, "Hour", "Stunde"},
    {10, "Hours", "Stunden"},
    {10, "One day", "Ein Tag"},
    {10, "Next appointment", "Nächster Termin"},
    {10, "Previous appointment", "Vorheriger Termin"},
    {10, "is a recurring event. Do you want to delete only this occurrence or the series?",
     "ist eine Terminserie. Möchten Sie nur diesen Termin oder die Terminserie löschen?"},
    {10, "is a recurring event. Do you want to open only this occurrence or the series?",
     "ist eine Terminserie. Möchten Sie nur diesen Termin oder die Terminserie öffnen?"},
    {10, "Go To Date", "Gehe zu Datum"},
    {10, "Confirm Delete", "Löschen bestätigen"},
    {10, "Delete this occurrence", "Diesen Termin löschen"},
    {10, "Delete the series", "Die Terminserie löschen"},
    {10, "Open Recurring Item", "Terminserie öffnen"},
    {10, "Open this occurrence", "Diesen Termin öffnen"},
    {10, "Open the series", "Die Terminserie öffnen"},
    {10, "Event", "Termin"},
    {10, "Untitled", "Unbenannt"},
    {10, "minute", "Minute"},
    {10, "minutes", "Minuten"},
    {10, "hour", "Stunde"},
    {10, "hours", "Stunden"},
    {10, "day", "Tag"},
    {10, "days", "Tage"},
    {10, "week", "Woche"},
    {10, "weeks", "Wochen"},
    {10, "&Daily", "&Täglich"},
    {10, "&Weekly", "&Wöchentlich"},
    {10, "&Quarterly", "&Vierteljährlich"},
    {10, "&Monthly", "&Monatlich"},
    {10, "&Yearly", "&Jährlich"},
    {10, "E&very", "&Alle"},
    {10, "Every wee&kday", "&Jeden Arbeitstag"},
    {10, "day(s)", "Tag(e)"},
    {10, "week(s) on:", "Woche(n) am:"},
    {10, "Rec&ur every", "&Wiederholen alle"},
    {10, "of every", "jeden"},
    {10, "month(s)", "Monat(e)"},
    {10, "T&he", "&Am"},
    {10, "of", "of"},
    {10, "first", "ersten"},
    {10, "second", "zweiten"},
    {10, "third", "dritten"},
    {10, "fourth", "vierten"},
    {10, "last", "letzten"},
    {10, "D&ay", "&Tag"},
    {10, "weekday", "Arbeitstag"},
    {10, "weekend day", "Wochenendtag"},
    {10, "&No end date", "&Kein Enddatum"},
    {10, "End a&fter:", "Endet &nach:"},
    {10, "End &by:", "End &by:"},
    {10, "occurrences", "Terminen"},
    {10, "Add", "Hinzufügen"},
    {10, "&Apply", "&Anwenden"},
    {10, "Find available time", "Freie Zeit suchen"},
    {10, "&OK", "&OK"},
    {10, "&Cancel", "&Abbrechen"},
    {10, "&Close", "&Schließen"},
    {10, "&Down", "Nach &unten"},
    {10, "Delete", "Löschen"},
    {10, "Edit", "Bearbeiten"},
    {10, "&Import", "&Importieren"},
    {10, "&Export", "&Exportieren"},
    {10, "&Remove recurrence", "Serie &entfernen"},
    {10, "Select &all", "&Alle auswählen"},
    {10, "Select &none", "&Keine auswählen"},
    {10, "&Up", "Nach &oben"},
    {10, "0 minutes", "0 Minuten"},
    {10, "5 minutes", "5 Minuten"},
    {10, "10 minutes", "10 Minuten"},
    {10, "15 minutes", "15 Minuten"},
    {10, "20 minutes", "20 Minuten"},
    {10, "30 minutes", "30 Minuten"},
    {10, "1 hour", "1 Stunde"},
    {10, "2 hours", "2 Stunden"},
    {10, "3 hours", "3 Stunden"},
    {10, "4 hours", "4 Stunden"},
    {10, "5 hours", "5 Stunden"},
    {10, "6 hours", "6 Stunden"},
    {10, "7 hours", "7 Stunden"},
    {10, "8 hours", "8 Stunden"},
    {10, "9 hours", "9 Stunden"},
    {10, "10 hours", "10 Stunden"},
    {10, "11 hours", "11 Stunden"},
    {10, "12 hours", "12 Stunden"},
    {10, "18 hours", "18 Stunden"},
    {10, "1 day", "1 Tag"},
    {10, "2 days", "2 Tage"},
    {10, "3 days", "3 Tage"},
    {10, "4 days", "4 Tage"},
    {10, "1 week", "1 Woche"},
    {10, "2 weeks", "2 Wochen"},
    {10, "0 hours before start", "0 Stunden vor Beginn"},
    {10, "5 minutes before start", "5 Minuten vor Beginn"},
    {10, "10 minutes before start", "10 Minuten vor Beginn"},
    {10, "15 minutes before start", "15 Minuten vor Beginn"},
};

// The program speaks German whatever the machine's locale, so the names are fixed here.
constexpr std::array<const char*, 7> kDayNames = {"Sonntag", "Montag", "Dienstag", "Mittwoch",
                                                  "Donnerstag", "Freitag", "Samstag"};
// January is at index 0, so MonthName subtracts 1 from a 1-based month.
constexpr std::array<const char*, 12> kMonthNames = {
    "Januar", "Februar", "März", "April", "Mai", "Juni",
    "Juli", "August", "September", "Oktober", "November", "Dezember"};
// Inflected to follow "am", as in "am ersten Montag". The fifth entry is "letzten", so a DayNumber
// of 5 reads as the last such day of the month, not as the fifth.
constexpr std::array<const char*, 5> kOrdinals = {"ersten", "zweiten", "dritten", "vierten",
                                                  "letzten"};

// Gives the word for a DayNumber that counts days of one kind within a month. Numbers outside 1 to
// 5 give an empty string, which leaves a gap in the sentence but keeps the array access in range.
std::string Ordinal(int dayNumber) {
  return dayNumber >= 1 && dayNumber <= 5 ? kOrdinals[static_cast<size_t>(dayNumber - 1)] : "";
}

// Names the kind of day that an ordinal counts, such as "Tag" in "am letzten Tag". Used by the
// monthly and yearly patterns of PatternText, there only when DayType is something other than Day.
std::string DayText(TDayType type) {
  switch (type) {
    case TDayType::Day:
    case TDayType::EveryDay: return "Tag";
    case TDayType::WeekDay: return "Arbeitstag";
    case TDayType::WeekEndDay: return "Wochenendtag";
    default:
      // The remaining values are taken as the single weekdays. The distance from Sunday is the
      // index into kDayNames, so these enumerators must run from Sunday to Saturday without gaps;
      // the index itself is not checked, and a new enumerator of another kind needs its own case
      // above.
      return kDayNames[static_cast<size_t>(type) - static_cast<size_t>(TDayType::Sunday)];
  }
}

// Takes a month from 1 to 12, so 3 gives "März"; other numbers give an empty string instead of
// reading past the array.
std::string MonthName(int month) {
  return month >= 1 && month <= 12 ? kMonthNames[static_cast<size_t>(month - 1)] : "";
}

// "Montag", "Montag und Freitag", "Montag, Mittwoch und Freitag".
std::string DayList(uint8_t days) {
  // The names are collected first because the separators depend on how many there are and on which
  // one is last.
  std::vector<const char*> names;
  // Bit 0 stands for Sunday and bit 6 for Saturday, the order of kDayNames; bit 7 is ignored. For
  // example 0x22 has bits 1 and 5 set and yields Montag and Freitag. A Sunday therefore comes
  // first in the list, before Monday.
  for (size_t d = 0; d < 7; ++d)
    if (days & (1u << d)) names.push_back(kDayNames[d]);
  std::string s;
  for (size_t i = 0; i < names.size(); ++i) {
    // The i > 0 test keeps a single day free of "und". The blank before "und" was already written
    // in the previous pass.
    if (i > 0 && i + 1 == names.size()) s += "und ";
    s += names[i];
    // Decides what follows a name by how many are still to come: a comma with two or more left, a
    // bare blank before the last one, nothing after it. With three names, i = 0 adds ", ", i = 1
    // adds " " and i = 2 adds nothing.
    if (i + 2 < names.size()) s += ", ";
    else if (i + 2 == names.size()) s += " ";
  }
  return s;
}

// Builds the "how often" part without a leading blank or a full stop, so that DescribeRecurrence
// can use it alone or inside a sentence. Which fields count depends on the kind of recurrence:
// OccurDays is read only for weekly ones, Month only for yearly ones, and yearly ones ignore
// Periodicity.
std::string PatternText(const TRecurrenceInfo& r) {
  // Tells the two readings of DayNumber apart. With DayType Day it is a date in the month, as in
  // "am 15."; with another type it is an ordinal for that kind of day, as in "am zweiten Montag".
  const bool dayKind = r.DayType != TDayType::Day;
  switch (r.Recurrence) {
    case TRecurrence::Daily:
      // Tested before Periodicity, which has no influence on the text of a workday pattern.
      if (r.DayType == TDayType::WeekDay) return "jeden Arbeitstag";
      // An interval of 1 has its own wording, here and in the weekly and monthly cases, because
      // German uses the singular "jeden Tag" where 3 gives "alle 3 Tage".
      return r.Periodicity == 1 ? "jeden Tag" : fmt::sprintf("alle %d Tage", r.Periodicity);
    case TRecurrence::Weekly:
      // With Monday and Friday set this reads "jeden Montag und Freitag"; the week itself is not
      // mentioned.
      if (r.Periodicity == 1) return "jeden " + DayList(r.OccurDays);
      // With an interval of 2 and the same days: "alle 2 Wochen am Montag und Freitag".
      return fmt::sprintf("alle %d Wochen am %s", r.Periodicity, DayList(r.OccurDays));
    case TRecurrence::Monthly:
      if (dayKind) {
        if (r.Periodicity == 1)
          return fmt::sprintf("jeden Monat am %s %s", Ordinal(r.DayNumber), DayText(r.DayType));
        // The interval becomes an ordinal number here: Periodicity 3, DayNumber 2 and Monday give
        // "jeden 3. Monat am zweiten Montag". The full stop after %d is the German mark of an
        // ordinal, not the end of a sentence.
        return fmt::sprintf("jeden %d. Monat am %s %s", r.Periodicity, Ordinal(r.DayNumber),
                            DayText(r.DayType));
      }
      // DayNumber is printed as it stands, without a check against the length of a month: 15 gives
      // "jeden Monat am 15.".
      if (r.Periodicity == 1) return fmt::sprintf("jeden Monat am %d.", r.DayNumber);
      return fmt::sprintf("alle %d Monate am %d.", r.Periodicity, r.DayNumber);
    case TRecurrence::Yearly:
      // DayNumber 5, Friday and month 10 give "am letzten Freitag im Oktober". The arguments are
      // in the order of the German sentence, so they must move together with the placeholders.
      if (dayKind)
        return fmt::sprintf("am %s %s im %s", Ordinal(r.DayNumber), DayText(r.DayType),
                            MonthName(r.Month));
      return fmt::sprintf("jedes Jahr am %d. %s", r.DayNumber, MonthName(r.Month));
    case TRecurrence::None: break;
  }
  // An empty pattern for no recurrence. DescribeRecurrence returns before calling this for None,
  // so its sentence is not built around an empty pattern.
  return {};
}

// Turns a time or a span in days into whole minutes. It rounds because most clock times have no
// exact binary fraction of a day: 10:20 is 620/1440, and cutting off a product slightly below 620
// would show 10:19.
int64_t MinutesOf(double days) { return std::llround(days * 1440.0); }

// The clock time of a day-count value as HH:MM with leading zeros; the date part is dropped.
std::string ShortTime(double when) {
  // Subtracting the floor leaves the fraction of the day: 45000.375 leaves 0.375, which is 540
  // minutes or 09:00. The modulo is needed because rounding can reach a full day: 23:59:45 is
  // 1439.75 minutes, rounds to 1440 and is shown as 00:00 rather than 24:00.
  int64_t m = MinutesOf(when - std::floor(when)) % 1440;
  return fmt::format("{:02}:{:02}", m / 60, m % 60);
}

std::string ShortDate(double when) { return tessera::dates::DateText(when); }

// Builds the time part of the description. Any text it returns starts with a blank, so the caller
// can append it directly, and an empty result leaves no stray blank before the closing full stop.
std::string TimeText(const TRecurrenceInfo& r) {
  // Taken from the full values including their dates, so an event from 22:00 to 02:00 on the next
  // day has 240 minutes and not a negative length.
  int64_t minutes = MinutesOf(r.EventFinish - r.EventStart);
  // An all-day event of exactly one day needs no time. A longer all-day event goes on and gets its
  // start and duration, for example " von 00:00 für 2 Tage".
  if (r.AllDay && minutes == 1440) return {};
  std::string s = " von " + ShortTime(r.EventStart);
  // From one day on, an end time alone would not say on which day the event ends, so the length is
  // given instead: 09:00 to 09:00 two days later reads " von 09:00 für 2 Tage".
  if (minutes >= 1440) return s + " für " + DurationText(minutes);
  // Below 24 hours the end time is unambiguous, even past midnight.
  return s + " bis " + ShortTime(r.EventFinish);
}

}  // namespace

// The span refers to the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const TComponentText> ComponentTexts() { return kTexts; }

// Looks a text up without regard to its group; the comparison is exact, including case and "&"
// marks. The first row in table order wins, so "first" gives "erster" from group 3, although group
// 10 has "ersten". Where the form matters, use the overload with a group. Row order is therefore
// part of the behaviour.
std::string_view ComponentText(std::string_view key) {
  for (const auto& row : kTexts)
    if (row.Key == key) return row.German;
  // An unknown key comes back unchanged, so the interface shows the English text instead of
  // nothing. The result then views the caller's own characters and is valid only as long as they
  // are.
  return key;
}

// Searches one group only, which picks the right form when a key occurs in several: "first" in
// group 10 gives "ersten". There is no second search in the other groups; a miss returns the key,
// with the same lifetime condition as in the overload above.
std::string_view ComponentText(int group, std::string_view key) {
  for (const auto& row : kTexts)
    if (row.Group == group && row.Key == key) return row.German;
  return key;
}

// Expresses a length in the largest unit that divides it without remainder, so no precision is
// lost: 2880 gives "2 Tage", 1500 gives "25 Stunden" and 90 stays "90 Minuten".
std::string DurationText(int64_t minutes) {
  struct Unit {
    int64_t size;
    const char* one;
    const char* many;
  };
  // Sizes in minutes, from largest to smallest. The order matters because the first match returns:
  // 20160 is also divisible by a day and an hour, and only the week coming first makes it "2
  // Wochen" and not "336 Stunden".
  static constexpr Unit units[] = {
      {10080, "week", "weeks"}, {1440, "day", "days"}, {60, "hour", "hours"}};
  // Zero is divisible by every unit and would come out as "0 Wochen"; the test for a positive
  // value sends it to the minutes below, as it does with negative lengths.
  for (const auto& u : units)
    if (minutes > 0 && minutes % u.size == 0) {
      int64_t n = minutes / u.size;
      // The unit words are keys of group 10 and must match its rows exactly, since a miss would
      // put the English word into the German text.
      return fmt::format("{} {}", n, ComponentText(10, n == 1 ? u.one : u.many));
    }
  // Reached when no larger unit fits. Only 1 takes the singular, so 0 gives "0 Minuten".
  return fmt::format("{} {}", minutes, ComponentText(10, minutes == 1 ? "minute" : "minutes"));
}

// Describes a repeating appointment. Without the range the result is a fragment such as "jeden
// Montag von 09:00 bis 10:30"; with it, a full sentence that also names the first day of the
// series and, if there is one, its end.
std::string DescribeRecurrence(const TRecurrenceInfo& info, bool withRange) {
  // A single appointment has no description, whatever withRange says.
  if (info.Recurrence == TRecurrence::None) return {};
  std::string pattern = PatternText(info);
  std::string time = TimeText(info);
  if (!withRange) return pattern + time;
  // The pattern stands between "steht" and "an", the two parts of the German verb, so every text
  // from PatternText has to fit there: "Dieser Termin steht jeden Montag an, beginnend am ...".
  std::string s = "Dieser Termin steht " + pattern + " an, beginnend am " +
                  ShortDate(info.SeriesStart);
  // A series without an end simply omits this part; SeriesFinish must be tested before it is read.
  if (info.SeriesFinish) s += " bis " + ShortDate(*info.SeriesFinish);
  // The time comes after the dates here, while the short form puts it right after the pattern. It
  // brings its own leading blank or is empty, so the full stop always follows the last word
  // directly.
  return s + time + ".";
}

}  // namespace tessera
