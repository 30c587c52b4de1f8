// The user texts of the print library that more than one place shows.
#pragma once

namespace tessera::msg {

inline constexpr const char* KeinDrucker = "Es ist kein Drucker installiert.";

// Labels of the print-format dialogs.
inline constexpr const char* Ueberschrift = "Überschrift";
inline constexpr const char* Schriftgroesse = "S&chriftgröße";
inline constexpr const char* KopfUndFusszeile = "Kopfzeile && Fußzeile";
inline constexpr const char* Fusszeile = "Fußzeile";
inline constexpr const char* Seitenraender = "Seitenränder";
inline constexpr const char* LinkerRand = "Linker Rand";
inline constexpr const char* RechterRand = "Rechter Rand";
inline constexpr const char* ObererRand = "Oberer Rand";
inline constexpr const char* UntererRand = "Unterer Rand";
inline constexpr const char* TageVon = "Tage von";
inline constexpr const char* PositionVon = "Position von";
inline constexpr const char* MindestensBisPosition = "Mindestens bis Position";
inline constexpr const char* AnfangszeitenDrucken = "Anfangszeiten drucken";
inline constexpr const char* EndzeitenDrucken = "Endzeiten drucken";
inline constexpr const char* SperrungenDrucken = "Sperrungen drucken";
inline constexpr const char* PositionenNichtDrucken = "Positionen nicht drucken";
inline constexpr const char* PositionenZusammenfassen = "Positionen zusammenfassen";
inline constexpr const char* KurzeTagbezeichnungen = "Kurze Tagbezeichnungen (z.B. Mo, Di, ...)";
inline constexpr const char* LangeTagbezeichnungen = "Lange Tagbezeichnungen (z.B. Montag, Dienstag, ...)";
inline constexpr const char* DruckformatName = "Druckformat \"%s\"";
inline constexpr const char* DruckformatBearbeiten = "Druckformat bearbeiten";
inline constexpr const char* ListeDerSchueler = "&Liste der Schüler";
inline constexpr const char* AlleKurseMarkieren = "Alle Kurse markieren";
inline constexpr const char* SchuelerplaeneDrucken = "Schülerpläne drucken";

// The print preview and the printer's paper trays.
inline constexpr const char* ErsteSeite = "Erste Seite";
inline constexpr const char* VorherigeSeite = "Vorherige Seite";
inline constexpr const char* NaechsteSeite = "Nächste Seite";
inline constexpr const char* LetzteSeite = "Letzte Seite";
inline constexpr const char* SpringeZurSeite = "Springe zur Seite";
inline constexpr const char* ZweiSeiten = "2 Seiten";
inline constexpr const char* VorschauSchliessen = "Schließen";
inline constexpr const char* ObereZufuhr = "Oberes Fach";
inline constexpr const char* UntereZufuhr = "Unteres Fach";
inline constexpr const char* ManuelleZufuhr = "Manuelle Zufuhr";

// Exports.
inline constexpr const char* ListeExportieren = "Liste exportieren";

}  // namespace tessera::msg
