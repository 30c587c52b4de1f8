// The message list of a long job (warnings and notes of an import or export) as a text file.
#pragma once

#include <string>
#include <vector>

#include "foundation/core/errors.h"

namespace tessera {

class EFCreateError : public EStreamError { using EStreamError::EStreamError; };

// One line per entry, each ended by CR LF.
std::string messageListText(const std::vector<std::string>& lines);

// Replaces the file with the list. The old file stays intact when writing fails, and the
// failure raises EFCreateError with the file's name.
void saveMessageList(const std::string& path, const std::vector<std::string>& lines);

}  // namespace tessera
