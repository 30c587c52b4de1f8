// The user texts of the exchange layer that more than one place shows: the refusal of an import
// and its reasons, the lines of the message list, the progress windows' lines, and the names of
// file kinds. Templates are formatted with fmt::sprintf.
#pragma once

namespace tessera::msg {

// An import refused whole: the file's name, then on the next line the reason.
inline constexpr const char* NichtImportiert =
    "Die Datei \"%s\" wurde nicht importiert, der Plan bleibt unverändert.\n%s";
// A reason found in one line of the file, or of one of its tables.
inline constexpr const char* InZeile = "Zeile %d: %s";
inline constexpr const char* InTabelle = "Tabelle \"%s\", Zeile %d: %s";
inline constexpr const char* ImportZuGross =
    "Die Datei legt so viele Einträge an, dass der Import mehr als %zu MB Arbeitsspeicher "
    "bräuchte.";
inline constexpr const char* KeinDatensatz =
    "Die Datei \"%s\" enthält keinen Datensatz einer Tessera-Schuldatentransferdatei; es wurde "
    "nichts importiert.";
inline constexpr const char* KeineSchluesselzeile =
    "Die Datei \"%s\" enthält keine Zeile mit einem Kürzel; es wurde nichts importiert.";
inline constexpr const char* NichtGenugSpeicher = "nicht genug Speicher";
inline constexpr const char* KeineGanzeZahl = "keine ganze Zahl";
inline constexpr const char* KeineZahl = "keine Zahl";
// The class and course a line of a state statistics file stands for, as its refusal names them.
inline constexpr const char* KlasseUndKurs = "Klasse %s, Kurs %s";

// The message list: a line of the file, and a field whose control characters were dropped.
inline constexpr const char* ZeilenMeldung = "[Zeile %d]  %s";
inline constexpr const char* SteuerzeichenEntfernt = "Steuerzeichen entfernt, es gilt \"%s\".";
// A message about a field: where, then what.
inline constexpr const char* AmFeld = "%s: %s";
// A text with a character the transfer file's code page lacks: read as it is, and what the
// export writes in its place.
inline constexpr const char* NichtWindows1252 =
    "\"%s\" enthält ein Zeichen, das Windows-1252 nicht kennt; der Export einer "
    "Transferdatei schreibt dafür \"%s\".";
inline constexpr const char* ExportErsetzt =
    "%s \"%s\", Feld %d: \"%s\" enthält ein Zeichen, das Windows-1252 nicht kennt; geschrieben "
    "wurde \"%s\".";

// The progress windows of imports and exports.
inline constexpr const char* ImportiereDatei = "Importiere Datei \"%s\"";
inline constexpr const char* ImportBeendet = "Importieren beendet!";
inline constexpr const char* ExportiereDatei = "Exportiere Datei";
inline constexpr const char* ExportBeendet = "Exportieren beendet!";
inline constexpr const char* KonvertierungAbbrechen = "Möchten Sie die Konvertierung wirklich abbrechen?";

// File kinds and the file choosers.
inline constexpr const char* SpezielleDateiformate = "Spezielle Dateiformate";
inline constexpr const char* LusdDateifilter = "LUSD-Dateien (*.txt)|*.txt|Alle Dateien|*.*";
inline constexpr const char* DateiWaehlen = "Datei wählen";

}  // namespace tessera::msg
