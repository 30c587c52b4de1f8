#include "foundation/io/textlines.h"

#include <sys/stat.h>


#include <fmt/printf.h>

#include "foundation/core/errors.h"
#include "foundation/core/systemerror.h"
#include "foundation/core/text.h"
#include "foundation/io/atomicfile.h"
#include "foundation/io/filecontents.h"

namespace tessera {

std::vector<std::string> SplitTextLines(std::string_view bytes, TCodePage codePage) {
  std::vector<std::string> lines;
  size_t start = 0;
  auto take = [&](size_t end) {
    std::string_view raw = bytes.substr(start, end - start);
    lines.push_back(codePage == TCodePage::Windows1252 ? text::fromCp1252(raw) : std::string(raw));
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    take(i);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) take(bytes.size());
  return lines;
}

std::vector<std::string> ReadTextFileLines(const std::string& fileName, TCodePage codePage,
                                           const TTextFileLimits& limits) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) throw EFOpenError(fmt::sprintf(msg::TextFileIsFolder, fileName));
    if (static_cast<uint64_t>(st.st_size) > limits.MaxBytes)
      throw EFOpenError(fmt::sprintf(msg::TextFileTooLarge, fileName,
                                     static_cast<size_t>(st.st_size), limits.MaxBytes));
  }
  std::string bytes;
  if (int err = ReadFileContents(fileName, bytes))
    throw EFOpenError(fmt::sprintf(msg::TextFileNotReadable, fileName, SystemErrorText(err)));
  if (bytes.size() > limits.MaxBytes)
    throw EFOpenError(fmt::sprintf(msg::TextFileTooLarge, fileName, bytes.size(), limits.MaxBytes));
  std::vector<std::string> lines = SplitTextLines(bytes, codePage);
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].size() > limits.MaxLineLength)
      throw EFOpenError(fmt::sprintf(msg::TextLineTooLong, fileName, static_cast<int>(i + 1),
                                     lines[i].size(), limits.MaxLineLength));
  return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines, TCodePage codePage) {
  std::string out;
  size_t total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  out.reserve(total);
  for (const auto& l : lines) {
    if (codePage == TCodePage::Utf8) {
      out += l;
    } else {
      bool ascii = true;
      for (char c : l)
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
      if (ascii) {
        out += l;
      } else if (auto bytes = text::toCp1252(l)) {
        out += *bytes;
      } else {
        for (char c : l) out += static_cast<unsigned char>(c) >= 0x80 ? '?' : c;
      }
    }
    out += "\r\n";
  }
  return out;
}

void WriteTextFileLines(const std::string& fileName, const std::vector<std::string>& lines,
                        TCodePage codePage) {
  if (int err = ReplaceFileContents(fileName, JoinTextLines(lines, codePage)))
    throw EFCreateError(fmt::sprintf(msg::TextFileNotWritten, fileName, SystemErrorText(err)));
}

}  // namespace tessera
