// The user texts of the substitution planner: the refusals of the handheld's extract and the
// archive, the command captions that the menus and the windows' own buttons share, and the
// dialogs' common labels. Templates are formatted with fmt::sprintf.
#pragma once

namespace tessera::msg {

// The handheld's extract.
inline constexpr const char* ExtraktZeileZuLang =
    "Die Zeile \"%s...\" des Auszugs ist mit %zu Zeichen länger als die erlaubten %zu. Der "
    "Auszug \"%s\" wurde nicht geschrieben.";
inline constexpr const char* ExtraktNichtGeschrieben =
    "Der Auszug \"%s\" konnte nicht geschrieben werden. %s";
inline constexpr const char* ExtraktNachSpeichern =
    "Der Plan wurde gespeichert, aber der Auszug für das Handgerät \"%s\" konnte nicht "
    "geschrieben werden; der bisherige Auszug bleibt. %s";

// The archive.
inline constexpr const char* ArchivNichtGeschrieben =
    "Die Archivdatei \"%s\" konnte nicht geschrieben werden. %s Es wurde nichts archiviert.";
inline constexpr const char* ArchivZeichen =
    "Der Text \"%s\" enthält Zeichen, die die Archivdatei nicht aufnehmen kann. Es wurde nichts "
    "archiviert.";

// Command captions, in the menus and on the windows' buttons.
inline constexpr const char* ZusatzEinfuegen = "Zusatzunterricht &einfügen...";
inline constexpr const char* ZusatzBearbeiten = "Zusatzunterricht &bearbeiten...";
inline constexpr const char* ZusatzEntfernen = "Zusatzunterricht e&ntfernen";
inline constexpr const char* LehrerFreistellen = "Lehrer &freistellen...";
inline constexpr const char* AktuelleWoche = "&Aktuelle Woche";
inline constexpr const char* VorherigeWoche = "&Vorherige Woche";
inline constexpr const char* NaechsteWoche = "&Nächste Woche";
inline constexpr const char* ZuruecksetzenDialog = "&Zurücksetzen...";
inline constexpr const char* Zuruecksetzen = "&Zurücksetzen";
inline constexpr const char* Loeschen = "&Löschen";
inline constexpr const char* AlsFehlstundenVerrechnen = "Als &Fehlstunden verrechnen";

// Buttons and labels of the dialogs.
inline constexpr const char* Schliessen = "Schließen";
inline constexpr const char* OrdnerWaehlen = "Ordner wählen";
inline constexpr const char* DateiOeffnen = "Datei öffnen";
inline constexpr const char* SpalteLehrer = "Spalte \"Lehrer\"";
inline constexpr const char* SpalteVLehrer = "Spalte \"VLehrer\"";

// A substitution that only moves the lesson to another room, as lists and marks name it.
inline constexpr const char* Raumaenderung = "Raumänderung";

}  // namespace tessera::msg
