// The user texts of the course planner's shell that more than one place shows: the session's
// messages about plan files, and the buttons, labels and command captions its dialogs share.
#pragma once

namespace tessera::kursplan {

// The plan session and its files.
inline constexpr const char* Titel = "Tessera 5 :: Kursplan";
// Kept without parentheses: StatusText and the question before closing add them.
inline constexpr const char* Unbenannt = "unbenannt";
// StatusText sets this in parentheses behind the file name.
inline constexpr const char* Schreibgeschuetzt = "schreibgeschützt";

// The %s takes the file name. LoadPlanDatei may add the cause on a line of its own, so the text
// has to be a complete sentence.
inline constexpr const char* FehlerDateiLesen = "Datei \"%s\" konnte nicht geöffnet werden.";
inline constexpr const char* VersionError =
    "Die Datei \"%s\" wurde mit neuerer Tessera-Ausgabe erstellt und kann mit dieser "
    "Programmausgabe nicht geladen werden. Updaten Sie Ihre Tessera-Ausgabe.";
inline constexpr const char* HinweisDateiSchreiben =
    "Die Datei \"%s\" wird bereits von einem anderen Anwender genutzt. Änderungen an den Daten "
    "können nur unter einem neuen Dateinamen gespeichert werden.";
// Has no placeholder, because the session passes it on without arguments. It serves a failed save
// as well as a failed step after saving.
inline constexpr const char* FehlerDateiSchreiben = "Aktuelle Datei konnte nicht gespeichert werden.";
// For a plan without a file name the %s receives "(unbenannt)".
inline constexpr const char* FrageAenderungen = "Änderungen in Datei \"%s\" speichern?";
// Shown when the name chosen for saving is that of the file the read-only plan was loaded from.
inline constexpr const char* NurUnterNeuemNamen =
    "Die Datei \"%s\" ist schreibgeschützt geöffnet. Änderungen an den Daten können nur unter "
    "einem neuen Dateinamen gespeichert werden.";
// Asked with "No" preselected before AlleFachwahlenLoeschen deletes anything.
inline constexpr const char* FachwahlenLoeschen =
    "Wollen Sie wirklich für alle Schüler aller Jahrgänge bzw. Klassen die Fachwahlen bzw. "
    "Kurszuordnungen löschen?";
// The blank line sets the failure apart from what it means for the display.
inline constexpr const char* FehlerTSFDateiLesen =
    "Datei \"%s\" konnte nicht geöffnet werden. \n\nDiese Datei enthält Layoutinformationen für "
    "Termineinträge in Plänen, d.h. Planeinträge können nicht korrekt dargestellt werden.";

// Buttons and labels of the dialogs.
inline constexpr const char* Schliessen = "Schließen";
// By the usual convention & marks the next letter as the access key and is not shown itself, so it
// must stay in front of a letter.
inline constexpr const char* Loeschen = "&Löschen";
inline constexpr const char* Einfuegen = "Einfügen";
inline constexpr const char* ZeileEinfuegen = "Zeile einfügen";
inline constexpr const char* ZeileLoeschen = "Zeile löschen";
inline constexpr const char* Weiter = "Weiter >";
inline constexpr const char* DateiOeffnen = "Datei öffnen";
inline constexpr const char* VerfuegbareRaeume = "Verfügbare Räume";
inline constexpr const char* LehrerSollSchluessel = "Lehrer-Soll-Schlüssel";

// The time frame dialog.
inline constexpr const char* DauerEinerPosition = "&Dauer einer Position";
inline constexpr const char* EinheitenJePosition = "&Einheiten je Position";
// The access key is the b of the second word, not the first letter.
inline constexpr const char* TagBestehtAus = "Tag &besteht aus";
inline constexpr const char* ErstePositionAmTag = "&Nr. der ersten Position am Tag";
inline constexpr const char* ErsteSpalteImPlan = "&Erste Spalte im Plan ";
inline constexpr const char* PositionsnummernAnzeigen = "Positionsnummern anzeigen";
inline constexpr const char* UhrzeitenAnzeigen = "Uhrzeiten anzeigen";
inline constexpr const char* PositionsnrUndUhrzeiten = "Positionsnr. und Uhrzeiten anzeigen";
// The leading blank belongs to the text, so that it can follow a number directly: 6 becomes "6
// Positionen".
inline constexpr const char* SuffixPositionen = " Positionen";

// Command captions.
inline constexpr const char* FaecherBearbeiten = "&Fächer bearbeiten...";
// The dots tell the user, as is common in menus, that the command asks for more in a dialog.
inline constexpr const char* RaeumeBearbeiten = "&Räume bearbeiten...";
inline constexpr const char* SchuelerAnzeigen = "S&chüler anzeigen";

}  // namespace tessera::kursplan
