// The message list of a long job (warnings and notes of an import or export) as a text file.
#pragma once

#include <string>
#include <vector>

#include "foundation/core/errors.h"

namespace tessera {

// One line per entry, each ended by CR LF.
std::string messageListText(const std::vector<std::string>& lines);

// Replaces the file with the list. The old file stays intact when writing fails, and the
// failure raises EFCreateError naming the file and why.
void saveMessageList(const std::string& path, const std::vector<std::string>& lines);

}  // namespace tessera
