// Text files as a list of lines in a code page: the exchange files of other programs, read
// and written whole. Lines are UTF-8 in memory.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessera {

enum class TCodePage { Windows1252, Utf8 };

namespace msg {
inline constexpr const char* TextFileNotReadable = "Die Datei \"%s\" kann nicht gelesen werden. %s";
inline constexpr const char* TextFileIsFolder = "\"%s\" ist ein Ordner und keine Datei.";
inline constexpr const char* TextFileTooLarge =
    "Die Datei \"%s\" ist mit %zu Bytes größer als die erlaubten %zu Bytes.";
inline constexpr const char* TextLineTooLong =
    "Die Datei \"%s\", Zeile %d ist mit %zu Zeichen länger als die erlaubten %zu.";
inline constexpr const char* TextFileNotWritten = "Die Datei \"%s\" konnte nicht geschrieben werden. %s";
inline constexpr const char* TextFileNotText =
    "Die Datei \"%s\" ist keine Textdatei (sie enthält Nullbytes) und wurde nicht gelesen.";
inline constexpr const char* TextFileBadUtf16 =
    "Die Datei \"%s\" ist als UTF-16 gekennzeichnet, enthält aber Bytes, die kein UTF-16-Text "
    "sind, und wurde nicht gelesen.";
inline constexpr const char* TextFileBadUtf8 =
    "Die Datei \"%s\" ist als UTF-8 gekennzeichnet, Zeile %d enthält aber Bytes, die kein UTF-8 "
    "sind; sie wurde nicht gelesen.";
}  // namespace msg

struct TTextFileLimits {
  size_t MaxBytes = 256u << 20;
  size_t MaxLineLength = 1u << 20;
  // The number the first line has in messages: formats whose own messages count lines from 0
  // say so here, so that one import speaks of one line by one number.
  int FirstLineNumber = 1;
};

// Whether the bytes of a file that a format defines in a one-byte code page were written in
// UTF-8 all the same: a byte-order mark, or well-formed UTF-8 holding a non-ASCII character
// (which a real Windows-1252 or code page 850 text almost never is).
bool LooksLikeUtf8(std::string_view bytes);

// The text without control characters (C0 with the tab, DEL, C1) and without noncharacters
// such as U+FFFE: names and texts from outside must not carry them into the plan and its
// pages. `dropped` tells whether any went.
std::string WithoutControls(std::string_view s, bool* dropped = nullptr);

// Splits at CR LF, LF or a lone CR; a last line without an end is a line, an ending line
// break adds none. Bytes of Windows-1252 become UTF-8.
std::vector<std::string> SplitTextLines(std::string_view bytes, TCodePage codePage);

// The bytes of a file that a reader of its own format takes whole, refused over maxBytes before
// they are read (and after, for a file that grew meanwhile). Raises EFOpenError with a German
// message naming the file as `shownName` (its file name when empty) for a folder, a missing or
// unreadable file, or one over the bound.
std::string ReadBoundedFile(const std::string& fileName, size_t maxBytes,
                            const std::string& shownName = {});

// The whole file as lines. Raises EFOpenError with a German message naming the file for a
// missing or unreadable file, a folder, a file that is not text (a NUL byte outside UTF-16,
// or broken UTF-16), a file or line over the limits (naming the line by the limits' numbering).
// A file of a one-byte code page that was written in UTF-8 all the same (LooksLikeUtf8), or
// in UTF-16 with a byte-order mark (what Windows editors save as "Unicode"), is read in that
// encoding without its mark; `readAs` then names it ("UTF-8", "UTF-16"), else it is empty.
std::vector<std::string> ReadTextFileLines(const std::string& fileName, TCodePage codePage,
                                           const TTextFileLimits& limits = {},
                                           std::string* readAs = nullptr);

// Bytes that begin with a UTF-16 byte-order mark (what Windows editors save as "Unicode"), as
// UTF-8 without the mark; nothing for other bytes. Raises EFOpenError naming the file for
// bytes that are no UTF-16 after their mark.
std::optional<std::string> Utf16WithMarkToUtf8(std::string_view bytes, const std::string& fileName);

// The same for the bytes of the file `fileName`, read already (limits.MaxBytes is not checked).
std::vector<std::string> DecodeTextLines(std::string bytes, const std::string& fileName, TCodePage codePage,
                                         const TTextFileLimits& limits = {}, std::string* readAs = nullptr);

// The lines, each ended by CR LF, in the code page. The caller has checked that Windows-1252
// holds every character; one it cannot hold becomes '?'.
std::string JoinTextLines(const std::vector<std::string>& lines, TCodePage codePage);

// Replaces the file with the lines (ReplaceFileContents: a failure keeps the old file, a link
// at the name is replaced, not followed). Raises EFCreateError naming the file.
void WriteTextFileLines(const std::string& fileName, const std::vector<std::string>& lines,
                        TCodePage codePage);

}  // namespace tessera
