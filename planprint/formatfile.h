// Reading and replacing the format files whole.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "foundation/core/errors.h"

namespace tessera::formatfile {

bool Exists(const std::string& fileName);
// EFOpenError "Datei "…" konnte nicht geöffnet werden. <reason>" when it cannot be read.
std::vector<uint8_t> ReadAll(const std::string& fileName);
// The read error of a damaged file, naming it.
EReadError Damaged(const std::string& fileName, const std::exception& e);
// A temporary file renamed over the old one; EFCreateError when that fails.
void WriteAll(const std::string& fileName, const std::vector<uint8_t>& bytes);

}  // namespace tessera::formatfile
