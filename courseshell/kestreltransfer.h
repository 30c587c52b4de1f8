// The exchange with the school-administration product through its synchronisation tool: the
// tool exports into or imports from one plan transfer file, or archives the data-warehouse
// records. The tool, its start and the exchange jobs sit behind TKestrelUmgebung.
#pragma once

#include <string>
#include <vector>

namespace tessera {

namespace kestrel {
inline constexpr const char* FehlerAktualisierung = "Kann Daten nicht aktualisieren.";
inline constexpr const char* FrageArchivieren =
    "Möchten Sie die Plandaten wirklich ins Kestrel Data Warehouse archivieren?";
inline constexpr const char* NichtInstalliert =
    "Das Kestrel-Synchronisationsprogramm \"%s\" ist nicht installiert.";
inline constexpr const char* NichtGestartet =
    "Das Kestrel-Synchronisationsprogramm \"%s\" konnte nicht gestartet werden.";
inline constexpr const char* OrdnerFehler =
    "Der Austauschordner \"%s\" kann nicht sicher verwendet werden: %s";
inline constexpr const char* Austauschdatei = "Transfer.txt";
}  // namespace kestrel

class TKestrelUmgebung {
 public:
  virtual ~TKestrelUmgebung() = default;
  // The tool's full name, empty when it is not installed; the file name it would have.
  virtual std::string Programm() = 0;
  virtual std::string ProgrammName() = 0;
  // Starts the tool and waits for its end; false when it could not be started.
  virtual bool StarteUndWarte(const std::string& programm, const std::vector<std::string>& args) = 0;
  // Starts the tool and returns at once; false when it could not be started.
  virtual bool Starte(const std::string& programm, const std::vector<std::string>& args) = 0;
  // The jobs: 0 when done. The import leaves the plan as it was when it fails.
  virtual int Importieren(const std::string& datei) = 0;
  virtual int Exportieren(const std::string& datei) = 0;
  virtual bool DataWarehouse(const std::string& datei) = 0;
  // The plan file's modified mark, and the main window's notice with menus and caption.
  virtual void SetModified() = 0;
  virtual void Geaendert() = 0;
  // The views are filled again after an import that did not happen.
  virtual void Aktualisieren() = 0;
};

// The exchange file in a folder of the user's own below the temporary folder, made when
// missing; empty after a message when the folder is not the user's alone.
std::string KestrelAustauschdatei(const std::string& tempOrdner);

// The three commands; true when the plan changed or the tool was started.
bool KestrelImport(TKestrelUmgebung& u, const std::string& tempOrdner);
bool KestrelExport(TKestrelUmgebung& u, const std::string& tempOrdner);
bool KestrelArchivieren(TKestrelUmgebung& u, const std::string& tempOrdner);

}  // namespace tessera
