// The lines of a statistics file in its code page: fields are converted as they are added,
// so a value the code page cannot hold stops the export with its item and field named, and
// fixed widths count characters of the converted text.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessera {

enum class TZeichensatz { Windows1252, Oem850 };

class TStatistikDatei {
 public:
  explicit TStatistikDatei(TZeichensatz zeichensatz) : zeichensatz_(zeichensatz) {}

  // Names the item of the following fields in a refusal ("Klasse 10a, Kurs D").
  void Element(std::string text) { element_ = std::move(text); }
  // The value as it stands; raises EExportFehler when the code page cannot hold it.
  void Feld(std::string_view name, std::string_view value);
  // Padded with blanks on the right to `breite` characters, converted, cut to the width.
  void Fest(std::string_view name, std::string_view value, int breite);
  // Separators and other text of the format itself.
  void Roh(std::string_view bytes) { zeile_ += bytes; }
  void Ende();

  // The converted lines, without their ends.
  const std::vector<std::string>& Zeilen() const { return zeilen_; }
  void Leeren() { zeilen_.clear(); }
  // Every line with CR LF.
  std::string Bytes() const;
  // Replaces the file whole; raises EFCreateError naming it.
  void Speichern(const std::string& fileName) const;

 private:
  std::string convert(std::string_view name, std::string_view value) const;
  TZeichensatz zeichensatz_;
  std::string element_, zeile_;
  std::vector<std::string> zeilen_;
};

class ProgressJob;

// The progress window of the statistics exports: "Exportieren", "Exportiere in Datei ...".
std::unique_ptr<ProgressJob> StartStatistikFortschritt(
    const std::string& fileName, int max, std::function<void(bool&)> onUserAbort = {});

// Replaces the files with their contents together: all are written to temporary files
// first, so a failure leaves every old file as it was.
void SpeichereDateienZusammen(const std::vector<std::pair<std::string, std::string>>& dateien);

}  // namespace tessera
