// Where the maker's school-administration product is installed, read once from the machine
// settings; an empty folder means that version is not installed.
#pragma once

#include <string>

namespace tessera {

class Registry;

struct KestrelPfade {
  std::string Version5Ordner;
  std::string Version6Ordner;

  static KestrelPfade Lesen(const tessera::Registry& registry);
  // The folder joined with the file name; empty when the folder is empty (not installed).
  static std::string Verbinden(const std::string& ordner, const std::string& datei);
};

}  // namespace tessera
