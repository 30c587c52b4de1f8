/*
 * Builds the whole text in memory first, then hands it over in a single call that replaces the
 * file.
 */
#include "foundation/io/messagelist.h"

#include "foundation/core/systemerror.h"
#include "foundation/io/atomicfile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <fmt/printf.h>

namespace tessera {

std::string messageListText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

void saveMessageList(const std::string& path, const std::vector<std::string>& lines) {
  // Zero means success; any other result is taken as a system error number and put into words for
  // the exception.
  if (int err = ReplaceFileContents(path, messageListText(lines)))
    throw EFCreateError(fmt::sprintf(msg::FCreateError, path, SystemErrorText(err)));
}

}  // namespace tessera
