/*
 * Builds the lines of a file in its code page and puts finished contents in place of old files.
 * Feld, Fest and Roh append to one open line and Ende closes it; Bytes and Speichern see closed
 * lines only, so text without a following Ende does not reach the file. Element has to be set
 * before the fields it describes, as its text goes into the error message.
 * SpeichereDateienZusammen handles several files and takes back earlier renames when a later one
 * fails.
 */
#include "exchange/statistikdatei.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include <fmt/printf.h>

#include "exchange/ptdfelder.h"
#include "foundation/core/systemerror.h"
#include "foundation/core/strtools.h"
#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "foundation/io/atomicfile.h"
#include "foundation/io/textlines.h"

namespace tessera {

std::string TStatistikDatei::convert(std::string_view name, std::string_view value) const {
  std::optional<std::string> bytes = zeichensatz_ == TZeichensatz::Oem850
                                         ? ConvertToOem(value)
                                         : text::toCp1252(value);
  if (!bytes)
    throw ptd::EExportFehler(fmt::sprintf(
        "Der Export wurde abgebrochen: Der Text \"%s\" (%s, Feld \"%s\") enthält ein Zeichen, "
        "das die Datei (%s) nicht aufnehmen kann.",
        std::string(value), element_, std::string(name),
        zeichensatz_ == TZeichensatz::Oem850 ? "OEM 850" : "Windows-1252"));
  return *bytes;
}

void TStatistikDatei::Feld(std::string_view name, std::string_view value) {
  zeile_ += convert(name, value);
}

void TStatistikDatei::Fest(std::string_view name, std::string_view value, int breite) {
  // The cut is made on converted bytes, where one character is one byte, so it cannot split a
  // character: "Müller" at width 5 becomes "Mülle".
  std::string bytes = convert(name, PadRight(' ', value, breite));
  bytes.resize(static_cast<size_t>(breite));
  zeile_ += bytes;
}

void TStatistikDatei::Ende() {
  zeilen_.push_back(std::move(zeile_));
  // A string that was moved from has no guaranteed content, so it is cleared before the next line
  // begins.
  zeile_.clear();
}

std::string TStatistikDatei::Bytes() const {
  std::string out;
  for (const std::string& l : zeilen_) {
    out += l;
    out += "\r\n";
  }
  return out;
}

void TStatistikDatei::Speichern(const std::string& fileName) const {
  if (int err = ReplaceFileContents(fileName, Bytes()))
    throw EFCreateError(fmt::sprintf(msg::TextFileNotWritten, fileName, SystemErrorText(err)));
}

std::unique_ptr<ProgressJob> StartStatistikFortschritt(const std::string& fileName, int max,
                                                      std::function<void(bool&)> onUserAbort) {
  ProgressSettings ps;
  ps.caption = "Exportieren";
  ps.statusText1 = fmt::sprintf("Exportiere in Datei \"%s\"", fileName);
  ps.min = 0;
  ps.max = max;
  ps.immediateAbort = true;
  ps.onUserAbort = std::move(onUserAbort);
  return Services().StartProgress(ps);
}

void SpeichereDateienZusammen(const std::vector<std::pair<std::string, std::string>>& dateien) {
  // New contents beside the targets first; then every old file is kept under a second name
  // while the new ones take their places, so that a failing rename can put them back.
  std::vector<std::string> neu, alt;
  // Empty names are passed over; in `alt` they stand for targets that did not exist before.
  auto entfernen = [](const std::vector<std::string>& names) {
    for (const std::string& n : names)
      if (!n.empty()) ::unlink(n.c_str());
  };
  auto fehler = [](const std::string& name, int err) {
    return EFCreateError(fmt::sprintf(msg::TextFileNotWritten, name, SystemErrorText(err)));
  };
  for (const auto& [name, bytes] : dateien) {
    std::string temp = name + ".tessera-neu";
    // No target has been touched at this point, so removing the temporary files written so far is
    // enough.
    if (int err = ReplaceFileContents(temp, bytes)) {
      entfernen(neu);
      throw fehler(name, err);
    }
    neu.push_back(temp);
  }
  for (const auto& [name, bytes] : dateien) {
    // link fails if the second name already exists, so a leftover is removed first.
    std::string backup = name + ".tessera-alt";
    ::unlink(backup.c_str());
    // The hard link keeps the old content reachable without copying it once rename takes the
    // target's name away. When there was no old file, an empty entry keeps `alt` at the same
    // indexes as `dateien` and tells the rollback to delete instead of restore.
    if (::link(name.c_str(), backup.c_str()) == 0) {
      alt.push_back(backup);
    } else if (errno == ENOENT) {
      alt.push_back("");
    } else {
      int err = errno;
      entfernen(neu);
      entfernen(alt);
      throw fehler(name, err);
    }
  }
  for (size_t i = 0; i < dateien.size(); ++i) {
    if (std::rename(neu[i].c_str(), dateien[i].first.c_str()) == 0) continue;
    int err = errno;
    // If the third file fails, the first two get their old content back, or are deleted if they
    // had none.
    for (size_t j = 0; j < i; ++j) {
      if (alt[j].empty())
        ::unlink(dateien[j].first.c_str());
      else
        std::rename(alt[j].c_str(), dateien[j].first.c_str());
    }
    // The names renamed before the failure no longer exist, and unlink on them has no effect.
    entfernen(neu);
    entfernen(alt);
    throw fehler(dateien[i].first, err);
  }
  entfernen(alt);
}

}  // namespace tessera
