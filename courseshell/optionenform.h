// The course planner's options dialog without widgets: the per-user options and the four
// settings kept in the plan, read for the dialog and written back on OK.
#pragma once

#include <array>
#include <string>

#include "model/lokaleoptionen.h"

namespace tessera {

class TEigenschaft;

namespace optionen {
inline constexpr const char* SkriptMitOrdner =
    "Als Skriptdatei \"%s\" ist nur ein Dateiname ohne Ordner erlaubt; die Datei wird im Ordner \"Fachwahl\" gesucht.";
}  // namespace optionen

struct TOptionenWerte {
  std::string Startdatei;
  bool LetzteDateiMerken = false, WillkommenFenster = false, ShareWarning = false, Backup = false;
  bool AutoSicherung = false;
  int AutoIntervall = 1, MRUDateienAnzahl = 0;
  bool GrossKleinschreibung = false, ImmerEditierbar = false, NurOberstufe = false;
  int KursSpaltenMin = 1;
  std::array<TOptionsFachstatus, 5> Fachstatus;
  int FarbeText = 0, FarbeGesetzt = 0, FarbeGesperrt = 0, FarbeKorrespondierend = 0, FarbeBlockungsmatrix = 0;
  TOptFont Jahrgangsuebergreifend, Spezielle;
  int FachSpaltenweite = 0;
  std::array<std::string, 3> Skripte;  // grades 11, 12, 13: names without folder
  bool Kestrel5 = true;
  bool MerkmalUebernehmen = false;
  bool AutoUpdate = false;
  std::string AutoUpdatePackage;
};

TOptionenWerte LeseOptionen(const TOptLokal& o, const TEigenschaft& e);
// A script name with a folder part is refused with a message and nothing is written;
// otherwise every value goes back (automatic saving only with an interval above 0).
bool SchreibeOptionen(const TOptionenWerte& w, TOptLokal& o, TEigenschaft& e);
// The name the script edit takes of a chosen file: without its folder.
std::string SkriptDateiname(const std::string& path);

}  // namespace tessera
