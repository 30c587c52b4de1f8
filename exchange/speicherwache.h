// The memory bound of an import, and the refusal of a file that passes it.
#pragma once

#include <cstddef>
#include <string>

namespace tessera {

// What the heap may grow by while an import reads its records: a fixed allowance beside JeByte
// bytes per byte of the file. A file of millions of short records is refused there, not when
// memory runs out; handing the copy back takes as much again.
class TSpeicherWache {
 public:
  static constexpr size_t Freibetrag = size_t(256) << 20;
  static constexpr size_t JeByte = 8;
  explicit TSpeicherWache(size_t dateiBytes, size_t freibetrag = Freibetrag);
  // True once the heap has grown past the bound. The heap's figure is read once per 64 KiB of
  // input told (a record told as 64 bytes), so that asking per record costs nothing.
  bool Ueberschritten(size_t gelesen = 64);
  // The refusal of the file, naming where reading stopped (its line, or a table's row) and the
  // bound.
  std::string Ablehnung(const std::string& datei, int zeile) const;
  std::string Ablehnung(const std::string& datei, const std::string& tabelle, int zeile) const;

 private:
  std::string grund() const;

  size_t start_, grenze_, bisPruefung_ = 0;
};

}  // namespace tessera
