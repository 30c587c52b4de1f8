// Import of a plan transfer file (records) or a key file (a plain list) into a plan. The run
// works on a copy of the plan and hands it back only when every line was read: an error or a
// confirmed cancel leaves the plan as it was.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "exchange/meldungen.h"
#include "exchange/speicherwache.h"
#include "foundation/io/textlines.h"

namespace tessera {

class Plan;
class TSchluesselVerzeichnis;

// Results of the entries: done (also with warnings), refused with a message, cancelled, and
// a file without anything to import (the plan stays as it was, a warning says so).
enum TImportErgebnis { ieFertig = 0, ieAbgelehnt = 1, ieAbgebrochen = 2, ieLeer = 3 };

// Bounds of a file the import reads; lines count from 0, as in the line messages.
inline constexpr TTextFileLimits TransferGrenzen{64u << 20, 256u << 10, 0};

// Where a message points in the user's file: the line to name and the field there ("Feld 3",
// "Spalten 8 bis 25"; empty for the line as a whole).
struct TFeldOrt {
  int Zeile = 0;
  std::string Feld;
};
// The place in the user's file of field `feld` (-1: the record itself) of the record in line
// `zeile` of the file the import reads.
using THerkunft = std::function<TFeldOrt(int zeile, int feld)>;

class TPTDImportModule {
 public:
  explicit TPTDImportModule(Plan& plan) : plan_(plan) {}

  // The run behind every entry: record by record, or in list mode the lines of a key file
  // (into `verzeichnis`, or without one into the list chosen by `schluesseltyp`).
  int Import(const std::string& fileName, bool stammdaten, bool schueler, bool veranstaltungen,
             bool sperrungen, bool verwaltung, int trennzeichen, TSchluesselVerzeichnis* verzeichnis,
             bool listenModus = false, int schluesseltyp = 0, bool gleicheBlockNr = false);
  int ImportTransfer(const std::string& fileName, bool stammdaten, bool schueler,
                     bool veranstaltungen, bool sperrungen, bool verwaltung) {
    return Import(fileName, stammdaten, schueler, veranstaltungen, sperrungen, verwaltung, 0, nullptr);
  }

  // The line messages and warnings of the last run, as the progress window lists them.
  std::vector<std::string> Meldungen;
  // The message of a refused run.
  std::string Fehler;
  // The file the messages name when the run reads a converted copy of the user's file.
  std::string Anzeigename;
  // Off: a refused run only keeps its message in `Fehler`, for a caller that shows it itself.
  bool FehlerZeigen = true;
  // What the user's file was written in before the conversion ("UTF-8", "UTF-16"; empty for
  // its own code page); the message list says so, as for a transfer file in UTF-8.
  std::string QuelleKodierung;
  // The fixed part of the run's memory bound.
  size_t SpeicherFreibetrag = TSpeicherWache::Freibetrag;
  // For a converted copy: where its records and fields stand in the user's file, for every
  // message. Empty: the file's own lines (from 0) and fields.
  THerkunft Herkunft;

 private:
  Plan& plan_;
};

// The import dialog's transfer import (also for a script's result and the converted Untis file).
int ImportPTD(Plan& plan, const std::string& fileName, bool stammdaten, bool schueler,
              bool veranstaltungen, bool sperrungen, bool gleicheBlockNr = false);
// The school-administration import: the same with the administration layout switchable.
int ImportPTDTransfer(Plan& plan, const std::string& fileName, bool stammdaten, bool schueler,
                      bool veranstaltungen, bool sperrungen, bool verwaltung);
// A key file: into the directory when one is given, else into the list of `schluesseltyp`
// (0 Klassen, 1 Lehrer, 2 Räume, 3 Fächer, 4 Abteilungen, 5 Lehrer-Soll/Ist-Schlüssel).
int ImportSchluesselDatei(Plan& plan, const std::string& fileName, int trennzeichen,
                          TSchluesselVerzeichnis* verzeichnis, int schluesseltyp = 0);

}  // namespace tessera
