#include "foundation/messagelist.h"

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
  const std::string temp = path + ".tmp";
  const std::string text = messageListText(lines);
  bool ok = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      out.close();
      ok = static_cast<bool>(out);
    }
  }
  std::error_code ec;
  if (ok) std::filesystem::rename(temp, path, ec);
  if (!ok || ec) {
    std::filesystem::remove(temp, ec);
    throw EFCreateError(fmt::sprintf("Datei \"%s\" kann nicht erstellt werden.", path));
  }
}

}  // namespace tessera
