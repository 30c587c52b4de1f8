// Small file, process, registry, message and record-line helpers used throughout the programs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/settings/registry.h"
#include "foundation/core/userservices.h"

namespace tessera {

// Files and processes.
// Copies file into folder (or onto itself plus suffix when no folder is given), replacing an
// existing target; false when the target would be the source or the copy failed.
bool CopyFileTo(const std::string& file, const std::string& folder, const std::string& suffix);
std::string RemoveFileExt(const std::string& name);
// 0: the file can be opened while denying writers; 1: only sharing with a writer who holds
// it; 2: it cannot be opened (also for an empty name or a folder).
int GetFileAccessState(const std::string& name);
// 0 removable, 1 fixed, 2 remote, 3 CD-ROM, 4 RAM disk, 5 unknown or no file system.
int GetDriveKind(const std::string& path);
// folder + "/" + name without doubling the folder's trailing "/".
std::string JoinPath(std::string_view folder, std::string_view name);
// The temporary folder with its trailing "/".
std::string GetTempFolder();
// Creates a new empty file in the temporary folder whose name starts with the first three
// characters of prefix; empty when that failed.
std::string CreateTempFileName(const std::string& prefix);
// The string value, empty when the key or value is missing.
std::string ReadRegistryString(RegRoot root, std::string_view key, std::string_view value);

// Window mode of a started program; the desktop decides on Linux, the value is kept for
// callers that pass it through.
enum ShowMode { swNormal = 0, swMinimized = 1, swMaximized = 2, swHidden = 3 };
// Starts a program with its arguments, or opens a document (no arguments) with the desktop's
// program for it; returns at once. False when nothing could be started.
bool ExecuteFile(const std::string& file, const std::vector<std::string>& args,
                 const std::string& folder, int show);
// Starts a program and waits (see RunProgramAndWait); -1 when it cannot be started.
int ExecuteFileAndWait(const std::string& file, const std::vector<std::string>& args,
                       const std::string& folder, int show,
                       const std::optional<std::string>& stdinLine = std::nullopt);

// Messages. The caption of the application's boxes.
void SetApplicationTitle(const std::string& title);
const std::string& ApplicationTitle();
void ShowErrorBox(const std::string& text);
// kind 0: Yes and No; 1: Yes, No and Cancel; both with the question icon. The pressed
// button's identifier.
int ShowMessageBox(const std::string& caption, const std::string& text, int kind);

// Separated record lines. A value holding a character up to the blank, a double quote or the
// separator is quoted with inner quotes doubled; any other value, an empty one too, is
// written as it stands, so an empty value is an empty field between two separators.
void AddField(std::string& line, std::string_view value, char sep = ';');

// Reads the fields of one line in order, each once: the reader of the import files, which
// would rescan the line for every field with GetField.
class TFieldCursor {
 public:
  TFieldCursor(std::string_view line, char sep);
  bool AtEnd() const { return pos_ >= line_.size(); }
  // The next field with its quotes removed; empty beyond the end of the line.
  std::string Next();

 private:
  void skipFiller();
  std::string_view line_;
  char sep_;
  size_t pos_ = 0;
};

// Follows a record through its lines by the reader's rules, to tell where a quoted field
// runs on past a line end (a spreadsheet's cell with a line break) and where a closing quote
// is followed by more text before the separator, where no reader can tell the next field.
class TQuoteScanner {
 public:
  explicit TQuoteScanner(char sep) : sep_(sep) {}
  void Feed(std::string_view text);
  // Inside a quoted field that the text so far has not closed.
  bool Open() const { return state_ == State::Quoted; }
  bool TextAfterQuote() const { return textAfterQuote_; }
  // The field (from 0) that is open or has text after its quotes.
  int Field() const { return field_; }

 private:
  enum class State { FieldStart, Unquoted, Quoted, QuoteSeen, AfterQuote };
  char sep_;
  State state_ = State::FieldStart;
  int field_ = 0;
  bool textAfterQuote_ = false;
};

std::string GetField(int index, std::string_view line, char sep = ';');
int GetFieldCount(std::string_view line, char sep = ';');
bool SplitAtDelimiter(std::string_view text, std::string_view delimiter, std::string& left,
                      std::string& right);
std::string ConcatWithSeparator(std::string_view first, std::string_view second,
                                std::string_view sep);

// "2 KB", "3 MB", "1.024 Bytes": whole units, halves rounded to even, German thousands dots.
std::string FormatFileSize(std::int64_t size, bool minOneKB);

}  // namespace tessera
