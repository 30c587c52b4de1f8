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

// The student timetable print's refusal while no format of that kind exists.
inline constexpr const char* KeinSchuelerplanFormat =
    "Es gibt noch kein Druckformat für Schülerpläne. Legen Sie unter \"Datei > Druckformate\" "
    "ein Format der Art \"Schülerplan\" an.";

// The names of the fixed print formats: the format files store them, the format list and the
// editors show them. They must not change.
inline constexpr const char* FormatKonferenzliste = "Konferenzliste";
inline constexpr const char* FormatKlassenlehrerliste = "Klassenlehrerliste";
inline constexpr const char* FormatLehrerSollIstSchluessel = "Lehrer-Soll-Ist-Schlüssel";
inline constexpr const char* FormatLehrerSollIstVergleich = "Lehrer-Soll-Ist-Vergleich";
inline constexpr const char* FormatFachSollIstVergleich = "Fach-Soll-Ist-Vergleich";
inline constexpr const char* FormatSchuelerliste = "Schülerliste";
inline constexpr const char* FormatListeDerKurse = "Liste der Kurse";
inline constexpr const char* FormatStammdatenliste = "Stammdatenliste";
inline constexpr const char* FormatAufsichtsplan = "Aufsichtsplan";
inline constexpr const char* FormatTagesvertretungenNachStunden = "Tagesvertretungen nach Stunden";
inline constexpr const char* FormatTagesvertretungenNachLehrern = "Tagesvertretungen nach Lehrern";
inline constexpr const char* FormatTagesvertretungenNachKlassen = "Tagesvertretungen nach Klassen";
inline constexpr const char* FormatKlassenvertretungen = "Klassenvertretungen";
inline constexpr const char* FormatLehrervertretungen = "Lehrervertretungen";
inline constexpr const char* FormatVertretungslehrer = "Vertretungslehrer";

// What a new format and a substitution list's extra lines are called until the user names them
// (stored with the format).
inline constexpr const char* NeuesFormat = "Neues Format";
inline constexpr const char* FehlendeLehrer = "Fehlende Lehrer";
inline constexpr const char* FehlendeKlassen = "Fehlende Klassen";

// The links of an HTML timetable: their labels in the editor and their default texts.
inline constexpr const char* LinkAuswahl = "Auswahl";
inline constexpr const char* LinkVorheriger = "Vorheriger";
inline constexpr const char* LinkNaechster = "Nächster";
inline constexpr const char* LinkKalenderwochen = "Kalenderwochen";

// The info fields of a lesson cell, as the timetable format's layout, its editor's choice list
// and the screen layouts name them (the screen layouts store these names).
inline constexpr const char* InfoLehrerKuerzel = "Lehrer - Kürzel";
inline constexpr const char* InfoLehrerLangname = "Lehrer - Langname";
inline constexpr const char* InfoKlasseKuerzel = "Klasse - Kürzel";
inline constexpr const char* InfoRaumKuerzel = "Raum - Kürzel";
inline constexpr const char* InfoRaumLangname = "Raum - Langname";
inline constexpr const char* InfoFachKuerzel = "Fach - Kürzel";
inline constexpr const char* InfoFachLangname = "Fach - Langname";
inline constexpr const char* InfoBlocknummer = "Blocknummer";
inline constexpr const char* InfoVeranstaltungsnr = "Veranstaltungsnr";
inline constexpr const char* InfoWochen = "Wochen";
inline constexpr const char* InfoPeriode = "Periode";
inline constexpr const char* InfoBemerkung = "Bemerkung";

}  // namespace tessera::msg
