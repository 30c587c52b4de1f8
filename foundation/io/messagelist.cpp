#include "foundation/io/messagelist.h"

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
  if (ReplaceFileContents(path, messageListText(lines)) != 0)
    throw EFCreateError(fmt::sprintf("Datei \"%s\" kann nicht erstellt werden.", path));
}

}  // namespace tessera
