// The user texts of the course planning layer that more than one place shows: the buttons and
// labels its dialogs share, and the captions of confirmations.
#pragma once

#include "foundation/core/errors.h"

namespace tessera::msg {

// Buttons and labels of the dialogs.
inline constexpr const char* Schliessen = "Schließen";
inline constexpr const char* FaecherEinfuegen = "Fächer einfügen";
inline constexpr const char* FaecherEntfernen = "Fächer entfernen";
inline constexpr const char* AlleSchuelerMarkieren = "&Alle Schüler markieren";
inline constexpr const char* ListeDerKurse = "Liste der &Kurse";
inline constexpr const char* ListeDerFaecher = "Liste der &Fächer";
inline constexpr const char* FaecherStattKurse = "F&ächer anstatt Kurse anzeigen";
inline constexpr const char* SortiereNach = "&Sortiere nach";
inline constexpr const char* Aufwaerts = "Aufwärts";
inline constexpr const char* AlleJahrgaenge = "Alle Jahrgänge";
inline constexpr const char* OhneKursnummerErstellen = "&Ohne Kursnummer erstellen";
inline constexpr const char* SieheSchuelerFenster = "siehe Schüler-Fenster";

// Counts and window titles; %1 is a Qt argument, %s an fmt::sprintf one.
inline constexpr const char* AnzahlQt = "Anzahl: %1";
inline constexpr const char* FachwahlFuer = "Fachwahl für \"%s\"";
inline constexpr const char* LehrerUndDauer = " Lehrer: \"%s\"   Dauer: %s";

// Captions of the confirmation boxes; "Bestätigen" is the platform's (msg::Bestaetigen).
inline constexpr const char* Bestaetigung = "Bestätigung";

}  // namespace tessera::msg
