/*
 * Turns whole text files into UTF-8 lines and lines back into files. Reading goes from
 * ReadBoundedFile to DecodeTextLines, which settles the encoding before SplitTextLines cuts and
 * converts the text, then checks the finished lines. Writing builds the complete output in
 * JoinTextLines before the file is replaced. A failure raises an exception, so a caller never gets
 * part of a file.
 */
#include "foundation/io/textlines.h"

#include <sys/stat.h>

#include <cstdint>

#include <fmt/printf.h>

#include "foundation/core/errors.h"
#include "foundation/core/systemerror.h"
#include "foundation/core/text.h"
#include "foundation/io/atomicfile.h"
#include "foundation/io/filecontents.h"

namespace tessera {

bool LooksLikeUtf8(std::string_view bytes) {
  // The mark alone decides, even if malformed bytes follow; DecodeTextLines finds those line by
  // line.
  if (bytes.starts_with("\xEF\xBB\xBF")) return true;
  bool nonAscii = false;
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) {
      nonAscii = true;
      break;
    }
  // Pure ASCII gives false, as it reads the same in either code page and needs no switch.
  return nonAscii && text::isValidUtf8(bytes);
}

std::string WithoutControls(std::string_view s, bool* dropped) {
  std::string out;
  out.reserve(s.size());
  bool any = false;
  for (size_t i = 0; i < s.size();) {
    // A control character can take several bytes in UTF-8, so the whole length is skipped. Nothing
    // takes its place: "a", tab, "b" becomes "ab".
    if (size_t n = text::controlLength(s.substr(i))) {
      any = true;
      i += n;
      continue;
    }
    out += s[i++];
  }
  if (dropped) *dropped = any;
  return out;
}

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
    // The LF of a CR LF pair is skipped here, or each such ending would add an empty line.
    // "a\r\nb\n\nc" gives a, b, an empty line and c.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) take(bytes.size());
  return lines;
}

std::string ReadBoundedFile(const std::string& fileName, size_t maxBytes,
                            const std::string& shownName) {
  const std::string& name = shownName.empty() ? fileName : shownName;
  struct stat st {};
  // A failing stat is not reported here; the read below then supplies the system's error text.
  if (::stat(fileName.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) throw EFOpenError(fmt::sprintf(msg::TextFileIsFolder, name));
    if (static_cast<uint64_t>(st.st_size) > maxBytes)
      throw EFOpenError(
          fmt::sprintf(msg::TextFileTooLarge, name, static_cast<size_t>(st.st_size), maxBytes));
  }
  std::string bytes;
  if (int err = ReadFileContents(fileName, bytes))
    throw EFOpenError(fmt::sprintf(msg::TextFileNotReadable, name, SystemErrorText(err)));
  if (bytes.size() > maxBytes)
    throw EFOpenError(fmt::sprintf(msg::TextFileTooLarge, name, bytes.size(), maxBytes));
  return bytes;
}

std::optional<std::string> Utf16WithMarkToUtf8(std::string_view bytes, const std::string& fileName) {
  const bool le = bytes.starts_with("\xFF\xFE"), be = bytes.starts_with("\xFE\xFF");
  if (!le && !be) return std::nullopt;
  // A surrogate without its partner makes the conversion fail instead of being replaced, so
  // damaged text is refused.
  auto utf8 = text::fromUtf16(bytes.substr(2), be, text::LoneSurrogate::Refuse);
  if (!utf8) throw EFOpenError(fmt::sprintf(msg::TextFileBadUtf16, fileName));
  return utf8;
}

std::vector<std::string> ReadTextFileLines(const std::string& fileName, TCodePage codePage,
                                           const TTextFileLimits& limits, std::string* readAs) {
  return DecodeTextLines(ReadBoundedFile(fileName, limits.MaxBytes), fileName, codePage, limits, readAs);
}

std::vector<std::string> DecodeTextLines(std::string bytes, const std::string& fileName, TCodePage codePage,
                                         const TTextFileLimits& limits, std::string* readAs) {
  if (readAs) readAs->clear();
  // This must precede the NUL check, since "A" in UTF-16 is 41 and 00. Setting the code page to
  // UTF-8 also skips the detection below, so readAs stays "UTF-16".
  if (auto utf8 = Utf16WithMarkToUtf8(bytes, fileName)) {
    bytes = std::move(*utf8);
    codePage = TCodePage::Utf8;
    if (readAs) *readAs = "UTF-16";
  }
  // NUL is no character of any text these files hold: the file is of another kind, or
  // UTF-16 without its mark.
  if (bytes.find('\0') != std::string::npos)
    throw EFOpenError(fmt::sprintf(msg::TextFileNotText, fileName));
  // The view points into bytes, which must stay unchanged from here on.
  std::string_view text = bytes;
  if (codePage != TCodePage::Utf8 && LooksLikeUtf8(text)) {
    codePage = TCodePage::Utf8;
    if (readAs) *readAs = "UTF-8";
  }
  // Left in place, the mark would become the first character of the first line.
  if (codePage == TCodePage::Utf8 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<std::string> lines = SplitTextLines(text, codePage);
  // A mark says UTF-8 while a line was added in another code page: which one is a guess.
  if (codePage == TCodePage::Utf8)
    for (size_t i = 0; i < lines.size(); ++i)
      if (!text::isValidUtf8(lines[i]))
        throw EFOpenError(fmt::sprintf(msg::TextFileBadUtf8, fileName, static_cast<int>(i) + limits.FirstLineNumber));
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].size() > limits.MaxLineLength)
      throw EFOpenError(fmt::sprintf(msg::TextLineTooLong, fileName, static_cast<int>(i) + limits.FirstLineNumber,
                                     lines[i].size(), limits.MaxLineLength));
  return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines, TCodePage codePage) {
  std::string out;
  size_t total = 0;
  // The 2 is for CR LF.
  for (const auto& l : lines) total += l.size() + 2;
  out.reserve(total);
  for (const auto& l : lines) {
    if (codePage == TCodePage::Utf8) {
      out += l;
    } else {
      bool ascii = true;
      for (char c : l)
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
      // ASCII bytes are the same in both code pages, so such lines need no conversion.
      if (ascii) {
        out += l;
      } else if (auto bytes = text::toCp1252(l)) {
        out += *bytes;
      } else {
        for (char c : l) out += static_cast<unsigned char>(c) >= 0x80 ? '?' : c;
      }
    }
    // The last line gets its break too, so a trailing empty line survives being split again; an
    // empty list gives an empty file.
    out += "\r\n";
  }
  return out;
}

void WriteTextFileLines(const std::string& fileName, const std::vector<std::string>& lines,
                        TCodePage codePage) {
  // No byte-order mark is added for UTF-8.
  if (int err = ReplaceFileContents(fileName, JoinTextLines(lines, codePage)))
    throw EFCreateError(fmt::sprintf(msg::TextFileNotWritten, fileName, SystemErrorText(err)));
}

}  // namespace tessera
