// Reading and replacing the format files whole.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/errors.h"
#include "foundation/core/userservices.h"

namespace tessera::formatfile {

bool Exists(const std::string& fileName);
// EFOpenError "Datei "…" konnte nicht geöffnet werden. <reason>" when it cannot be read.
std::vector<uint8_t> ReadAll(const std::string& fileName);
// The read error of a damaged file, naming it.
EReadError Damaged(const std::string& fileName, const std::exception& e);
// A temporary file renamed over the old one; EFCreateError when that fails.
void WriteAll(const std::string& fileName, const std::vector<uint8_t>& bytes);

// Reads the file into `target` whole, or leaves it as it was: false when there is no file,
// Damaged when its content does not read. What was read is marked as present.
template <class T>
bool LoadInto(T& target, const std::string& fileName) {
  if (!Exists(fileName)) return false;
  BusyScope busy;
  auto bytes = ReadAll(fileName);
  T fresh;
  try {
    fresh.FromBytes(bytes);
  } catch (const Exception& e) {
    throw Damaged(fileName, e);
  }
  fresh.Vorhanden = true;
  target = std::move(fresh);
  return true;
}

}  // namespace tessera::formatfile
