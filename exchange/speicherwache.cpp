/*
 * Takes the heap's size as a baseline on construction and measures growth from there, so memory
 * held before the import does not count. The importer reports what it has read through
 * Ueberschritten and, once that returns true, gets its error text from Ablehnung.
 */
#include "exchange/speicherwache.h"

#include <fmt/printf.h>

#include "exchange/meldungen.h"
#include "foundation/core/speicher.h"

namespace tessera {

TSpeicherWache::TSpeicherWache(size_t dateiBytes, size_t freibetrag)
    : start_(BelegterSpeicher()), grenze_(freibetrag + JeByte * dateiBytes) {}

bool TSpeicherWache::Ueberschritten(size_t gelesen) {
  bisPruefung_ += gelesen;
  // At the default of 64 bytes per call the heap is read on every 1024th call; the calls between
  // return false even if the bound is already passed.
  if (bisPruefung_ < (size_t(64) << 10)) return false;
  bisPruefung_ = 0;
  return BelegterSpeicher() > start_ + grenze_;
}

// The shift turns bytes into whole MiB: an empty file with the default allowance gives 256.
std::string TSpeicherWache::grund() const { return fmt::sprintf(msg::ImportZuGross, grenze_ >> 20); }

std::string TSpeicherWache::Ablehnung(const std::string& datei, int zeile) const {
  return fmt::sprintf(msg::NichtImportiert, datei, fmt::sprintf(msg::InZeile, zeile, grund()));
}

std::string TSpeicherWache::Ablehnung(const std::string& datei, const std::string& tabelle,
                                      int zeile) const {
  return fmt::sprintf(msg::NichtImportiert, datei,
                      fmt::sprintf(msg::InTabelle, tabelle, zeile, grund()));
}

}  // namespace tessera
