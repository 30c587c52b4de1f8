/*
 * Loads format files whole into memory and writes them back whole, with failures raised as
 * exceptions that name the file. LoadInto in the header asks Exists, then ReadAll, and wraps a
 * parse error with Damaged; WriteAll is the way back.
 */
#include "planprint/formatfile.h"

#include <filesystem>
#include <string_view>

#include <fmt/printf.h>

#include "foundation/core/systemerror.h"
#include "foundation/io/atomicfile.h"
#include "foundation/io/filecontents.h"
#include "foundation/io/securefilestream.h"

namespace tessera {

namespace {

constexpr const char* MsgOpenError = "Datei \"%s\" konnte nicht geöffnet werden. %s";
constexpr const char* MsgDamaged = "Datei \"%s\" konnte nicht gelesen werden: %s";
constexpr const char* MsgCreateError = "Datei \"%s\" kann nicht erstellt werden.";

}  // namespace

namespace formatfile {

bool Exists(const std::string& fileName) {
  std::error_code ec;
  // An error while probing counts as no file, so LoadInto returns false instead of raising.
  return std::filesystem::exists(fileName, ec);
}

std::vector<uint8_t> ReadAll(const std::string& fileName) {
  std::string content;
  if (const int err = ReadFileContents(fileName, content); err != 0)
    throw EFOpenError(fmt::sprintf(MsgOpenError, fileName, SystemErrorText(err)));
  return std::vector<uint8_t>(content.begin(), content.end());
}

EReadError Damaged(const std::string& fileName, const std::exception& e) {
  return EReadError(fmt::sprintf(MsgDamaged, fileName, e.what()));
}

void WriteAll(const std::string& fileName, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  auto folder = std::filesystem::path(fileName).parent_path();
  // A bare file name has an empty parent path and needs no folder. An error in creating one stays
  // in ec; the result of the replacement below decides whether EFCreateError is raised.
  if (!folder.empty() && !std::filesystem::exists(folder, ec))
    std::filesystem::create_directories(folder, ec);
  std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (ReplaceFileContents(fileName, view) != 0)
    throw EFCreateError(fmt::sprintf(MsgCreateError, fileName));
}

}  // namespace formatfile

}  // namespace tessera
