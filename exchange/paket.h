// Unpacking a state-statistics package (*.ese, *.zip) for the import: its XML entries go into
// a private temporary folder that lives as long as the folder object, never beside the package.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tessera {

namespace msg {
inline constexpr const char* PaketCaption = "Statistik";
inline constexpr const char* PaketFehler = "Beim Entpacken trat ein Fehler auf:\n";
inline constexpr const char* PaketOhneXML =
    "Kein Importpaket im Archiv gefunden.\nBitte entpacken Sie das Archiv manuell.";
inline constexpr const char* PaketUnvollstaendig =
    "Das Paket \"%s\" ist nicht vollständig. Es wurden keine Dateien gefunden.";
inline constexpr const char* PaketEintragName =
    "Das Paket \"%s\" enthält den Eintrag \"%s\", dessen Name einen Ordner, \"..\" oder "
    "Steuerzeichen enthält; es wurde nichts entpackt.";
inline constexpr const char* PaketVerschluesselt =
    "Der Eintrag \"%s\" des Pakets \"%s\" ist verschlüsselt und kann nicht entpackt werden.";
inline constexpr const char* PaketZuGross =
    "Der Eintrag \"%s\" des Pakets \"%s\" ist entpackt größer als die erlaubten %llu Bytes.";
inline constexpr const char* PaketZuGrossGesamt =
    "Die Einträge des Pakets \"%s\" sind entpackt zusammen größer als die erlaubten %llu Bytes.";
inline constexpr const char* PaketBeschaedigt =
    "Das Paket \"%s\" ist beschädigt und kann nicht entpackt werden (%s).";
inline constexpr const char* PaketNichtGeschrieben =
    "Das Paket \"%s\" konnte nicht in den Ordner zum Entpacken geschrieben werden (%s).";
inline constexpr const char* PaketOrdner = "Der Ordner zum Entpacken konnte nicht angelegt werden (%s).";
}  // namespace msg

// The temporary folder of one unpacked package, removed with everything in it on destruction.
class TEntpackOrdner {
 public:
  TEntpackOrdner();  // raises EFCreateError when the folder cannot be made
  ~TEntpackOrdner();
  TEntpackOrdner(const TEntpackOrdner&) = delete;
  TEntpackOrdner& operator=(const TEntpackOrdner&) = delete;
  const std::string& Pfad() const { return path_; }

 private:
  std::string path_;
};

struct TEntpackGrenzen {
  uint64_t MaxBytesJeEintrag = 256ull << 20;
  uint64_t MaxBytesGesamt = 512ull << 20;
};

struct TEntpackErgebnis {
  bool Erfolg = false;
  // The first XML entry's file in the folder; empty when the file needed no unpacking.
  std::string Datei;
  // The message box's text when unpacking failed.
  std::string Meldung;
  std::shared_ptr<TEntpackOrdner> Ordner;
};

// The zip library's fault in German, with the system's error number where the fault carries one.
std::string ZipFehlerText(int code, int systemFehler = 0);

// A file whose extension is neither .ese nor .zip succeeds with no unpacked name.
TEntpackErgebnis UnpackPaket(const std::string& fileName, const TEntpackGrenzen& grenzen = {});

}  // namespace tessera
