/*
 * Wraps file, program and message box calls in small functions, and reads and writes separated
 * record lines. Program starts go to the process functions, documents and boxes to Services(). In
 * the record part AddField writes fields, TFieldCursor reads them in order and serves GetField and
 * GetFieldCount, and TQuoteScanner follows the reader's rules one character at a time across
 * lines. These share one idea of quotes and filler, so a change to one must be carried into the
 * others.
 */
#include "foundation/system/toolbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fmt/printf.h>

#include "foundation/system/filesystem.h"
#include "foundation/system/process.h"

namespace tessera {

namespace fs = std::filesystem;

bool CopyFileTo(const std::string& file, const std::string& folder, const std::string& suffix) {
  std::string target = folder.empty() ? file : JoinPath(folder, fs::path(file).filename().string());
  target += suffix;
  std::error_code ec;
  // equivalent also recognises the source behind another spelling or a link, where overwriting
  // would hit the file being read. For a target that does not exist yet it returns false and the
  // copy goes ahead.
  if (target == file || fs::equivalent(target, file, ec)) return false;
  return fs::copy_file(file, target, fs::copy_options::overwrite_existing, ec) && !ec;
}

std::string RemoveFileExt(const std::string& name) {
  size_t dot = name.rfind('.');
  size_t slash = name.rfind('/');
  // A dot before the last slash belongs to a folder: "a.b/c" stays whole, "a.b/c.txt" becomes
  // "a.b/c".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
  return name.substr(0, dot);
}

int GetFileAccessState(const std::string& name) {
  if (name.empty()) return 2;
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 2;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return 2;
  }
  // A writer holds a write lock (the plan-file lock); denying writers means taking a read lock.
  struct flock lock {};
  // Start and length 0 cover the whole file, and the OFD commands require l_pid to be 0.
  // F_OFD_GETLK sets no lock: it answers F_UNLCK when the read lock would be granted, otherwise it
  // describes the lock in the way.
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  int state = 0;
  if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) {
    state = 2;
  } else if (lock.l_type != F_UNLCK) {
    state = 1;
  }
  ::close(fd);
  return state;
}

int GetDriveKind(const std::string& path) {
  switch (TBasaltFileSystem::GetDriveKind(path)) {
    case dkRemovable: return 0;
    case dkFixed: return 1;
    case dkRemote: return 2;
    case dkCDROM: return 3;
    case dkRamDisk: return 4;
    default: return 5;
  }
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

std::string GetTempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && *tmp == '/' ? tmp : "/tmp";
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string CreateTempFileName(const std::string& prefix) {
  // A slash in the prefix would lead into another folder: "a/bc" is cut to "a/b" and becomes
  // "a_b".
  std::string head = prefix.substr(0, 3);
  for (char& c : head)
    if (c == '/') c = '_';
  std::string name = GetTempFolder() + head + "XXXXXX";
  // mkostemp replaces the six X in place and creates the file in the same step, so the name cannot
  // be taken in between. The file stays until the caller deletes it.
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return "";
  ::close(fd);
  return name;
}

std::string ReadRegistryString(RegRoot root, std::string_view key, std::string_view value) {
  return TheRegistry().ReadString(root, key, value).value_or("");
}

namespace {

// A bare name that is no file here is a program looked up on PATH.
bool IsProgram(const std::string& file) {
  struct stat st {};
  // A bare name that exists in the working folder is no program here, so ExecuteFile treats it as
  // a document; "./tool" is the way to name a program there.
  if (::stat(file.c_str(), &st) != 0) return file.find('/') == std::string::npos;
  return file.find('/') != std::string::npos && S_ISREG(st.st_mode) &&
         ::access(file.c_str(), X_OK) == 0;
}

}  // namespace

bool ExecuteFile(const std::string& file, const std::vector<std::string>& args,
                 const std::string& folder, int /*show*/) {
  if (file.empty()) return false;
  if (IsProgram(file)) return StartProgram({file, args, folder, std::nullopt});
  if (!args.empty()) return false;
  return Services().OpenDocument(file);
}

int ExecuteFileAndWait(const std::string& file, const std::vector<std::string>& args,
                       const std::string& folder, int /*show*/,
                       const std::optional<std::string>& stdinLine) {
  if (file.empty() || !IsProgram(file)) return -1;
  return RunProgramAndWait({file, args, folder, stdinLine});
}

namespace {
std::string& Title() {
  static std::string title;
  return title;
}
}  // namespace

void SetApplicationTitle(const std::string& title) { Title() = title; }
const std::string& ApplicationTitle() { return Title(); }

void ShowErrorBox(const std::string& text) {
  MessageBoxRequest box;
  box.caption = ApplicationTitle();
  box.text = text;
  box.applicationOwner = true;
  Services().ShowMessageBox(box);
}

int ShowMessageBox(const std::string& caption, const std::string& text, int kind) {
  MessageBoxRequest box;
  box.caption = caption;
  box.text = text;
  box.icon = mbiQuestion;
  // Any kind other than 1 gets Yes and No.
  box.buttons = kind == 1 ? mbbYesNoCancel : mbbYesNo;
  box.applicationOwner = true;
  return Services().ShowMessageBox(box);
}

// --- record lines ------------------------------------------------------------------------------

namespace {

bool IsFiller(char c) {
  auto u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

// A tab separator is no filler: two tabs are an empty field between them, as a spreadsheet
// writes an empty cell. Blanks run together, as in a list aligned in columns.
bool IsFiller(char c, char sep) { return IsFiller(c) && (c != sep || sep == ' '); }

}  // namespace

TFieldCursor::TFieldCursor(std::string_view line, char sep) : line_(line), sep_(sep) {
  skipFiller();
}

// For the line "a""b" ;c the quoted branch turns the doubled quote into one and yields a"b; the
// blank and the separator are then skipped, leaving the position on c. Before the end each call
// moves forward at least one character, so loops on AtEnd() finish.
std::string TFieldCursor::Next() {
  std::string field;
  if (AtEnd()) return field;
  if (line_[pos_] == '"') {
    ++pos_;
    while (pos_ < line_.size()) {
      char c = line_[pos_++];
      if (c != '"') {
        field += c;
      } else if (pos_ < line_.size() && line_[pos_] == '"') {
        field += '"';
        ++pos_;
      } else {
        break;
      }
    }
  } else {
    // An unquoted field keeps its trailing blanks, and a quote inside it is plain text. A
    // separator at this position gives an empty field: a;;b reads as a, empty, b.
    size_t end = line_.find(sep_, pos_);
    if (end == std::string_view::npos) end = line_.size();
    field = line_.substr(pos_, end - pos_);
    pos_ = end;
  }
  skipFiller();
  // With a blank as separator skipFiller has already passed the whole run, so there is nothing
  // left to step over.
  if (pos_ < line_.size() && line_[pos_] == sep_) {
    ++pos_;
    skipFiller();
  }
  return field;
}

void TFieldCursor::skipFiller() {
  while (pos_ < line_.size() && IsFiller(line_[pos_], sep_)) ++pos_;
}

void TQuoteScanner::Feed(std::string_view text) {
  for (char c : text) {
    switch (state_) {
      case State::FieldStart:
        if (c == '"')
          state_ = State::Quoted;
        else if (c == sep_ && !IsFiller(c, sep_))
          ++field_;
        else if (!IsFiller(c, sep_))
          state_ = State::Unquoted;
        break;
      case State::Unquoted:
        if (c == sep_) {
          ++field_;
          state_ = State::FieldStart;
        }
        break;
      case State::Quoted:
        if (c == '"') state_ = State::QuoteSeen;
        break;
      case State::QuoteSeen:
        // The character after a quote decides, and it may arrive with the next Feed: a second
        // quote belongs to the text and the field goes on, anything else means the field was
        // closed.
        if (c == '"') {
          state_ = State::Quoted;
          break;
        }
        state_ = State::AfterQuote;
        [[fallthrough]];
      case State::AfterQuote:
        if (c == sep_) {
          ++field_;
          state_ = State::FieldStart;
        } else if (!IsFiller(c, sep_) && !textAfterQuote_) {
          // Leaves at once so that Field() still names this field; feeding on would move it at the
          // next separator.
          textAfterQuote_ = true;
          return;
        }
        break;
    }
  }
}

void AddField(std::string& line, std::string_view value, char sep) {
  bool quote = false;
  // Without the cast, bytes above 127 could be negative and force quotes. Blanks need quotes
  // because the reader drops filler at the start of a field: " x" would come back as "x".
  for (char c : value)
    if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == sep) quote = true;
  if (!line.empty()) line += sep;
  if (!quote) {
    line += value;
    return;
  }
  line += '"';
  for (char c : value) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

std::string GetField(int index, std::string_view line, char sep) {
  TFieldCursor reader(line, sep);
  for (int i = 0; !reader.AtEnd(); ++i) {
    std::string field = reader.Next();
    if (i == index) return field;
  }
  return "";
}

int GetFieldCount(std::string_view line, char sep) {
  TFieldCursor reader(line, sep);
  int count = 0;
  // A separator at the end opens no further field: "a;b;" counts 2.
  for (; !reader.AtEnd(); ++count) reader.Next();
  return count;
}

bool SplitAtDelimiter(std::string_view text, std::string_view delimiter, std::string& left,
                      std::string& right) {
  // find would report an empty delimiter at position 0; here it counts as not found. The first
  // match splits, so "a=b=c" at "=" gives "a" and "b=c".
  size_t at = delimiter.empty() ? std::string_view::npos : text.find(delimiter);
  if (at == std::string_view::npos) {
    left = text;
    right.clear();
    return false;
  }
  left = text.substr(0, at);
  right = text.substr(at + delimiter.size());
  return true;
}

std::string ConcatWithSeparator(std::string_view first, std::string_view second,
                                std::string_view sep) {
  std::string out(first);
  if (!first.empty() && !second.empty()) out += sep;
  out += second;
  return out;
}

// --- numbers -----------------------------------------------------------------------------------

namespace {

std::string WithThousands(long long n) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    // Digits are added from the last to the first, with a dot before each further group of three:
    // 1234567 becomes "1.234.567".
    if (count && count % 3 == 0) out.insert(out.begin(), '.');
    out.insert(out.begin(), *it);
    ++count;
  }
  return n < 0 ? "-" + out : out;
}

long long RoundEven(double v) { return static_cast<long long>(std::nearbyint(v)); }

}  // namespace

std::string FormatFileSize(std::int64_t size, bool minOneKB) {
  constexpr double KiB = 1024.0, MiB = KiB * 1024, GiB = MiB * 1024;
  const double s = static_cast<double>(size);
  // The limits are strict: exactly 1 MiB is not above MiB and shows as "1.024 KB", while 2.5 MiB
  // shows as "2 MB".
  if (s > GiB) return WithThousands(RoundEven(s / GiB)) + " GB";
  if (s > MiB) return WithThousands(RoundEven(s / MiB)) + " MB";
  if (minOneKB) {
    long long kb = RoundEven(s / KiB);
    // 100 bytes round to 0 and are raised to 1 KB; an empty file stays "0 KB".
    if (kb == 0 && size > 0) kb = 1;
    return WithThousands(kb) + " KB";
  }
  if (size <= 1024) return WithThousands(size) + " Bytes";
  return WithThousands(RoundEven(s / KiB)) + " KB";
}

}  // namespace tessera
