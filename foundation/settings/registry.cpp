/*
 * Keeps two trees of keys and typed values, one for the user and one for the machine, and stores
 * the user's tree in a line-based text file. Reads are answered from memory; a write changes the
 * tree at once and, in a file-backed registry, is also queued as an Op. Flush takes the file lock,
 * reads the file afresh, replays the queue on it and replaces the file, so that changes saved
 * meanwhile by another process survive. Problems with the files are collected as texts until
 * TakeProblems fetches them. TheRegistry opens a shared instance on first use, and
 * SaveRegistryAtExit flushes it.
 */
#include "foundation/settings/registry.h"

#include "foundation/core/systemerror.h"
#include "foundation/core/userservices.h"
#include "foundation/io/atomicfile.h"
#include "foundation/io/filecontents.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fmt/printf.h>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <unicode/unistr.h>

namespace tessera {

namespace registry_testing {
// Handed to ReplaceFileContents at each save; null means no hook.
void (*beforeReplace)() = nullptr;
}

// Relies on the order of the alternatives in RegValue: text first, then integer, then binary.
// Reordering the variant would mislabel values here and so write wrong line types to the file.
RegValueType TypeOf(const RegValue& value) {
  switch (value.index()) {
    case 0: return RegValueType::String;
    case 1: return RegValueType::Integer;
    default: return RegValueType::Binary;
  }
}

namespace {

// Full Unicode case folding, which can change the length: "Straße" and "STRASSE" both become
// "strasse" and so name the same entry. The result serves as map key only; the spelling to show is
// stored beside it.
std::string Fold(std::string_view name) {
  std::string out;
  icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size())))
      .foldCase()
      .toUTF8String(out);
  return out;
}

// Empty parts are dropped, so "\a\\b\" gives "a" and "b", and an empty key gives no parts, which
// means the root. Only the backslash separates; a slash stays part of the name.
std::vector<std::string> SplitKey(std::string_view key) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= key.size()) {
    size_t end = key.find('\\', start);
    if (end == std::string_view::npos) end = key.size();
    if (end > start) parts.emplace_back(key.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}


}  // namespace

namespace detail {

// One node of the tree, owning its subkeys. Both maps are keyed by the folded name, which makes
// lookups ignore case and fixes the order in which names are listed and written.
struct RegKey {
  std::string name;
  std::map<std::string, std::pair<std::string, RegValue>> values;  // folded name -> (name, value)
  std::map<std::string, std::unique_ptr<RegKey>> subkeys;

  std::unique_ptr<RegKey> Clone() const {
    auto copy = std::make_unique<RegKey>();
    copy->name = name;
    copy->values = values;
    for (const auto& [folded, sub] : subkeys) copy->subkeys.emplace(folded, sub->Clone());
    return copy;
  }
};

class RegTree {
 public:
  RegTree() : root_(std::make_unique<RegKey>()) {}
  std::unique_ptr<RegTree> Clone() const {
    auto copy = std::make_unique<RegTree>();
    copy->root_ = root_->Clone();
    return copy;
  }

  const RegKey* Find(const std::vector<std::string>& path) const {
    const RegKey* key = root_.get();
    for (const auto& part : path) {
      auto it = key->subkeys.find(Fold(part));
      if (it == key->subkeys.end()) return nullptr;
      key = it->second.get();
    }
    return key;
  }

  // Creates what is missing along the path. An existing key keeps the spelling it was first made
  // with, even if this path writes it differently.
  RegKey& Make(const std::vector<std::string>& path) {
    RegKey* key = root_.get();
    for (const auto& part : path) {
      auto& slot = key->subkeys[Fold(part)];
      if (!slot) {
        slot = std::make_unique<RegKey>();
        slot->name = part;
      }
      key = slot.get();
    }
    return *key;
  }

  // Removes the key with everything below it; the result tells whether there was something to
  // remove. The root itself cannot go, so an empty path swaps in a fresh, empty root instead.
  bool Erase(const std::vector<std::string>& path) {
    if (path.empty()) {
      bool had = !root_->values.empty() || !root_->subkeys.empty();
      root_ = std::make_unique<RegKey>();
      return had;
    }
    std::vector<std::string> parent(path.begin(), path.end() - 1);
    const RegKey* p = Find(parent);
    if (!p) return false;
    return const_cast<RegKey*>(p)->subkeys.erase(Fold(path.back())) > 0;
  }

  const RegKey& Root() const { return *root_; }

 private:
  std::unique_ptr<RegKey> root_;
};

}  // namespace detail

using detail::RegKey;
using detail::RegTree;

// One change in a form that can be applied twice: to the tree in memory when it is made, and to
// the newly read file in Flush. The name matters for Set and DeleteValue only, the value for Set
// only.
struct Registry::Op {
  enum Kind { Set, DeleteValue, EraseKey, CreateKey } kind;
  std::vector<std::string> path;
  std::string name;
  RegValue value;
};

namespace {

bool Apply(RegTree& tree, const Registry::Op& op);

// --- file format: a header line, one line per key and per value, an end line ---------------

constexpr const char* kHeader = "TESSERA-REGISTRY 1";
constexpr const char* kEnd = "END";

// Encodes the characters that carry structure in the file: control characters would break the
// line, "=" ends a value's name, a backslash separates keys and "%" starts an escape. "a=b"
// becomes "a%3Db". UTF-8 bytes above 127 pass unchanged.
std::string Escape(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7f || c == '%' || c == '=' || c == '\\') {
      out += fmt::sprintf("%%%02X", c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Reverses Escape. A "%" without two digits after it, or with lower-case hexadecimal digits, makes
// the whole text invalid rather than being taken literally.
std::optional<std::string> Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // For "%41" at i = 0 the last digit is at index 2, below the size 3, so it passes; "%4" does
    // not.
    if (i + 2 >= s.size()) return std::nullopt;
    int value = 0;
    for (int k = 1; k <= 2; ++k) {
      char h = s[i + k];
      int d = (h >= '0' && h <= '9') ? h - '0' : (h >= 'A' && h <= 'F') ? h - 'A' + 10 : -1;
      if (d < 0) return std::nullopt;
      value = value * 16 + d;
    }
    out += static_cast<char>(value);
    i += 2;
  }
  return out;
}

// The path arrives already escaped, so only the new part is escaped on the way down. Each key
// below the root gets its own line even without values, which is how an empty key survives a save.
// The root's line, "K " with nothing after it, appears only when the root holds values.
void WriteKey(std::ostringstream& out, const RegKey& key, const std::string& path, bool isRoot) {
  if (!isRoot || !key.values.empty()) out << "K " << path << '\n';
  for (const auto& [folded, entry] : key.values) {
    const auto& [name, value] = entry;
    switch (TypeOf(value)) {
      case RegValueType::String:
        out << "S " << Escape(name) << '=' << Escape(std::get<std::string>(value)) << '\n';
        break;
      case RegValueType::Integer:
        out << "I " << Escape(name) << '=' << std::get<std::int32_t>(value) << '\n';
        break;
      case RegValueType::Binary: {
        out << "B " << Escape(name) << '=';
        for (auto b : std::get<RegBinary>(value)) out << fmt::sprintf("%02X", b);
        out << '\n';
        break;
      }
    }
  }
  for (const auto& [folded, sub] : key.subkeys) {
    std::string subPath = isRoot ? Escape(sub->name) : path + '\\' + Escape(sub->name);
    WriteKey(out, *sub, subPath, false);
  }
}

// A key App holding the integer Width = 80 gives four lines: the header, "K App", "I Width=80" and
// "END".
std::string Serialize(const RegTree& tree) {
  std::ostringstream out;
  out << kHeader << '\n';
  WriteKey(out, tree.Root(), "", true);
  out << kEnd << '\n';
  return out.str();
}

// Reads the part of a line after "=". Kinds other than 'S' and 'I' are taken as binary, so the
// caller must have checked the letter first.
std::optional<RegValue> ParseValue(char kind, std::string_view text) {
  if (kind == 'S') {
    auto s = Unescape(text);
    if (!s) return std::nullopt;
    return RegValue(*s);
  }
  if (kind == 'I') {
    // The longest valid number, -2147483648, has 11 characters.
    if (text.empty() || text.size() > 11) return std::nullopt;
    size_t pos = 0;
    long long v = 0;
    try {
      v = std::stoll(std::string(text), &pos);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    // stoll stops at the first character it cannot use; comparing pos with the length rejects text
    // such as "12x".
    if (pos != text.size() || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return RegValue(static_cast<std::int32_t>(v));
  }
  if (text.size() % 2) return std::nullopt;
  RegBinary bytes;
  for (size_t i = 0; i < text.size(); i += 2) {
    // Putting "%" in front lets Unescape check and convert the pair: "4F" is read as "%4F" and
    // gives the byte 79.
    auto b = Unescape("%" + std::string(text.substr(i, 2)));
    if (!b) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>((*b)[0]));
  }
  return RegValue(std::move(bytes));
}

// All or nothing: a single malformed line gives null, and the caller then treats the file as
// damaged. The end line must be present and last, so a file cut off after a complete line is
// noticed as well.
std::unique_ptr<RegTree> Parse(const std::string& content) {
  auto tree = std::make_unique<RegTree>();
  std::istringstream in(content);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return nullptr;
  std::vector<std::string> current;
  bool haveKey = false, ended = false;
  while (std::getline(in, line)) {
    if (ended) return nullptr;
    if (line == kEnd) {
      ended = true;
      continue;
    }
    // The shortest valid line is "K " for the root, so the blank after the letter counts even when
    // nothing follows it.
    if (line.size() < 2 || line[1] != ' ') return nullptr;
    std::string_view rest = std::string_view(line).substr(2);
    if (line[0] == 'K') {
      current.clear();
      // Split first, decode afterwards: a backslash inside a name is stored as %5C and must not
      // act as a separator.
      for (const auto& part : SplitKey(rest)) {
        auto name = Unescape(part);
        if (!name || name->empty()) return nullptr;
        current.push_back(*name);
      }
      tree->Make(current);
      haveKey = true;
      continue;
    }
    // A value belongs to the key line before it, so a value line ahead of the first key is an
    // error.
    if ((line[0] != 'S' && line[0] != 'I' && line[0] != 'B') || !haveKey) return nullptr;
    // The first "=" is the right one, since Escape encodes those inside names.
    size_t eq = rest.find('=');
    if (eq == std::string_view::npos) return nullptr;
    auto name = Unescape(rest.substr(0, eq));
    auto value = ParseValue(line[0], rest.substr(eq + 1));
    if (!name || !value) return nullptr;
    // Going through Apply means that if a name occurs twice under a key, even in different case,
    // the later line sets the value.
    Apply(*tree, Registry::Op{Registry::Op::Set, current, *name, std::move(*value)});
  }
  if (!ended) return nullptr;
  return tree;
}

// Shared by Parse, Record and Flush, so a change has the same effect on the tree in memory and on
// the one read from the file. Set and CreateKey make missing keys on the way; the two deletions
// create nothing and return false when there was nothing to delete.
bool Apply(RegTree& tree, const Registry::Op& op) {
  switch (op.kind) {
    case Registry::Op::Set: {
      auto& key = tree.Make(op.path);
      auto [it, added] = key.values.try_emplace(Fold(op.name), op.name, op.value);
      // try_emplace leaves an existing entry alone, so the value is replaced here while the name
      // keeps its first spelling.
      if (!added) it->second.second = op.value;
      return true;
    }
    case Registry::Op::DeleteValue: {
      const RegKey* key = tree.Find(op.path);
      return key && const_cast<RegKey*>(key)->values.erase(Fold(op.name)) > 0;
    }
    case Registry::Op::EraseKey:
      return tree.Erase(op.path);
    case Registry::Op::CreateKey:
      tree.Make(op.path);
      return true;
  }
  return false;
}

// --- files -------------------------------------------------------------------------------------

enum class ReadResult { Ok, Missing, Failed };

// Separates a file that does not exist, which is normal on a first start, from one that exists but
// cannot be read and must not be replaced.
ReadResult ReadWholeFile(const std::string& file, std::string& content, int& err) {
  err = ReadFileContents(file, content);
  if (err == 0) return ReadResult::Ok;
  return err == ENOENT ? ReadResult::Missing : ReadResult::Failed;
}

// The user's settings are the user's alone: the file is readable by its owner only.
bool ReplaceFile(const std::string& file, const std::string& content, std::string& error) {
  int err = ReplaceFileContents(file, content, 0600, registry_testing::beforeReplace);
  if (err) error = SystemErrorText(err);
  return err == 0;
}

// An exclusive lock on "<file>.lock", held while the file is read, merged and replaced.
class FileLock {
 public:
  // The lock sits on a file of its own because the settings file can be renamed away while the
  // lock is held. The constructor waits without a time limit and does not throw; Held tells
  // whether it worked. A second FileLock on the same name in this process would wait for the first
  // as well, so do not nest them.
  explicit FileLock(const std::string& file) {
    std::error_code ec;
    auto dir = std::filesystem::path(file).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    fd_ = ::open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      error_ = SystemErrorText(errno);
      return;
    }
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        // The text is fetched before close, which may change errno.
        error_ = SystemErrorText(errno);
        ::close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~FileLock() {
    if (fd_ >= 0) {
      ::flock(fd_, LOCK_UN);
      ::close(fd_);
    }
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  bool Held() const { return fd_ >= 0; }
  const std::string& Error() const { return error_; }

 private:
  int fd_ = -1;
  std::string error_;
};

// Appends the local time to the second and, if that name is taken, "-2", "-3" and so on, so that
// an earlier damaged copy is not overwritten.
std::string SetAsideName(const std::string& file) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = file + ".beschaedigt-" + stamp;
  std::string name = base;
  for (int n = 2; std::filesystem::exists(name); ++n) name = fmt::sprintf("%s-%d", base, n);
  return name;
}

// The order of the arguments is fixed by the text: first the settings file, then the name it was
// given.
constexpr const char* kCorruptText =
    "Die Einstellungsdatei \"%s\" ist beschädigt. Sie wurde als \"%s\" beiseitegelegt; "
    "es gelten die Standardeinstellungen.";
constexpr const char* kUnreadableText =
    "Die Einstellungsdatei \"%s\" kann nicht gelesen werden (%s); es gelten die "
    "Standardeinstellungen.";
constexpr const char* kUnwritableText =
    "Die Einstellungen konnten nicht in \"%s\" gespeichert werden (%s).";
constexpr const char* kMachineReadOnlyText =
    "Die Einstellungen der Installation können nicht geändert werden.";

}  // namespace

// --- Registry ----------------------------------------------------------------------------------

Registry::Registry() : user_(std::make_unique<RegTree>()), machine_(std::make_unique<RegTree>()) {}
Registry::~Registry() {
  // Too late for a message box: the user interface may be gone already.
  if (!Flush())
    for (const auto& problem : TakeProblems()) std::fprintf(stderr, "%s\n", problem.c_str());
}

std::unique_ptr<Registry> Registry::InMemory() { return std::unique_ptr<Registry>(new Registry()); }

// Does not fail on bad files: the tree concerned stays empty and the reason goes to problems_. A
// damaged machine file is only reported, not renamed as the user's file is. An empty machine file
// name skips that tree.
std::unique_ptr<Registry> Registry::OpenFiles(const std::string& userFile,
                                              const std::string& machineFile) {
  std::unique_ptr<Registry> reg(new Registry());
  reg->fileBacked_ = true;
  reg->userFile_ = userFile;
  reg->LoadUserFile();
  if (!machineFile.empty()) {
    std::string content;
    int err = 0;
    switch (ReadWholeFile(machineFile, content, err)) {
      case ReadResult::Ok:
        if (auto tree = Parse(content)) {
          reg->machine_ = std::move(tree);
        } else {
          reg->problems_.push_back(fmt::sprintf(kUnreadableText, machineFile, "beschädigt"));
        }
        break;
      case ReadResult::Missing:
        break;
      case ReadResult::Failed:
        reg->problems_.push_back(fmt::sprintf(kUnreadableText, machineFile, SystemErrorText(err)));
        break;
    }
  }
  return reg;
}

std::string Registry::DefaultUserFile() {
  std::string base;
  // A relative path is ignored, since it would make the file depend on the working directory. The
  // fallbacks are HOME, then the home directory in the password database, then /tmp.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      const passwd* pw = ::getpwuid(::getuid());
      home = pw ? pw->pw_dir : "/tmp";
    }
    base = std::string(home) + "/.config";
  }
  return base + "/tessera/user.reg";
}

std::string Registry::DefaultMachineFile() { return "/etc/tessera/machine.reg"; }

// A missing file counts as success and leaves the tree empty. A damaged one is renamed, which
// keeps its content for the user and clears the way for the next Flush to write a new file.
bool Registry::LoadUserFile() {
  if (userFile_.empty()) return true;
  FileLock lock(userFile_);
  std::string content;
  int err = 0;
  switch (ReadWholeFile(userFile_, content, err)) {
    case ReadResult::Missing:
      return true;
    case ReadResult::Failed:
      problems_.push_back(fmt::sprintf(kUnreadableText, userFile_, SystemErrorText(err)));
      return false;
    case ReadResult::Ok:
      break;
  }
  if (auto tree = Parse(content)) {
    user_ = std::move(tree);
    return true;
  }
  std::string aside = SetAsideName(userFile_);
  if (::rename(userFile_.c_str(), aside.c_str()) != 0) {
    problems_.push_back(fmt::sprintf(kUnreadableText, userFile_, SystemErrorText(errno)));
    return false;
  }
  problems_.push_back(fmt::sprintf(kCorruptText, userFile_, aside));
  return false;
}

RegTree& Registry::Tree(RegRoot root) {
  return root == RegRoot::CurrentUser ? *user_ : *machine_;
}
const RegTree& Registry::Tree(RegRoot root) const {
  return root == RegRoot::CurrentUser ? *user_ : *machine_;
}

bool Registry::KeyExists(RegRoot root, std::string_view key) const {
  return Tree(root).Find(SplitKey(key)) != nullptr;
}

bool Registry::ValueExists(RegRoot root, std::string_view key, std::string_view name) const {
  return Read(root, key, name).has_value();
}

// A missing key and a missing value give the same empty result. The value is returned as a copy,
// so it stays valid after later writes and after Flush has exchanged the tree.
std::optional<RegValue> Registry::Read(RegRoot root, std::string_view key,
                                       std::string_view name) const {
  const RegKey* k = Tree(root).Find(SplitKey(key));
  if (!k) return std::nullopt;
  auto it = k->values.find(Fold(name));
  if (it == k->values.end()) return std::nullopt;
  return it->second.second;
}

// Does not convert: an integer asked for as a string gives the same empty result as a value that
// does not exist.
template <typename T>
static std::optional<T> ReadAs(const std::optional<RegValue>& v) {
  if (!v || !std::holds_alternative<T>(*v)) return std::nullopt;
  return std::get<T>(*v);
}

std::optional<std::string> Registry::ReadString(RegRoot root, std::string_view key,
                                                std::string_view name) const {
  return ReadAs<std::string>(Read(root, key, name));
}
std::optional<std::int32_t> Registry::ReadInteger(RegRoot root, std::string_view key,
                                                  std::string_view name) const {
  return ReadAs<std::int32_t>(Read(root, key, name));
}
std::optional<RegBinary> Registry::ReadBinary(RegRoot root, std::string_view key,
                                              std::string_view name) const {
  return ReadAs<RegBinary>(Read(root, key, name));
}

// The names come in the order of their folded forms but in their stored spelling. They are copies,
// so a caller may erase keys while going through the list.
std::vector<std::string> Registry::SubKeys(RegRoot root, std::string_view key) const {
  std::vector<std::string> names;
  if (const RegKey* k = Tree(root).Find(SplitKey(key)))
    for (const auto& [folded, sub] : k->subkeys) names.push_back(sub->name);
  return names;
}

std::vector<std::string> Registry::ValueNames(RegRoot root, std::string_view key) const {
  std::vector<std::string> names;
  if (const RegKey* k = Tree(root).Find(SplitKey(key)))
    for (const auto& [folded, entry] : k->values) names.push_back(entry.first);
  return names;
}

void Registry::CheckWritable(RegRoot root) const {
  if (fileBacked_ && root == RegRoot::LocalMachine) throw ERegistryError(kMachineReadOnlyText);
}

// Every change made through the public methods passes through here. The tree is updated first
// because the move into pending_ empties the op. The queue keeps the order of the calls, which the
// replay in Flush depends on: a write followed by an erase must not end up the other way round.
void Registry::Record(RegRoot root, Op op) {
  CheckWritable(root);
  Apply(Tree(root), op);
  if (fileBacked_) pending_.push_back(std::move(op));
}

void Registry::Write(RegRoot root, std::string_view key, std::string_view name, RegValue value) {
  Record(root, Op{Op::Set, SplitKey(key), std::string(name), std::move(value)});
}
void Registry::WriteString(RegRoot root, std::string_view key, std::string_view name,
                           std::string_view value) {
  Write(root, key, name, RegValue(std::string(value)));
}
void Registry::WriteInteger(RegRoot root, std::string_view key, std::string_view name,
                            std::int32_t value) {
  Write(root, key, name, RegValue(value));
}
void Registry::WriteBinary(RegRoot root, std::string_view key, std::string_view name,
                           RegBinary value) {
  Write(root, key, name, RegValue(std::move(value)));
}
void Registry::CreateKey(RegRoot root, std::string_view key) {
  Record(root, Op{Op::CreateKey, SplitKey(key), {}, {}});
}

bool Registry::DeleteValue(RegRoot root, std::string_view key, std::string_view name) {
  // Checked ahead of the lookup, so that deleting from a read-only root throws even if the value
  // does not exist, instead of returning false.
  CheckWritable(root);
  if (!ValueExists(root, key, name)) return false;
  Record(root, Op{Op::DeleteValue, SplitKey(key), std::string(name), {}});
  return true;
}

bool Registry::EraseKey(RegRoot root, std::string_view key) {
  CheckWritable(root);
  if (!KeyExists(root, key)) return false;
  Record(root, Op{Op::EraseKey, SplitKey(key), {}, {}});
  return true;
}

bool Registry::HasPendingWrites() const { return !pending_.empty(); }

// If it fails, the queue is kept and a later call tries again with the same changes. Where this
// process and another changed the same value, the change queued here wins.
bool Registry::Flush() {
  if (!fileBacked_ || pending_.empty()) return true;
  // Without a user file there is nowhere to save; the queue is dropped so that it does not grow,
  // while the tree in memory keeps the changes.
  if (userFile_.empty()) {
    pending_.clear();
    return true;
  }
  auto fail = [&](const std::string& why) {
    std::string text = fmt::sprintf(kUnwritableText, userFile_, why);
    problems_.push_back(text);
    return false;
  };
  FileLock lock(userFile_);
  if (!lock.Held()) return fail(lock.Error());
  std::string content;
  int err = 0;
  std::unique_ptr<RegTree> merged;
  switch (ReadWholeFile(userFile_, content, err)) {
    case ReadResult::Failed:
      // Never overwrite what could not be read: it may hold another program's settings.
      return fail(SystemErrorText(err));
    case ReadResult::Missing:
      merged = std::make_unique<RegTree>();
      break;
    case ReadResult::Ok:
      // The lock is held from before this read until the function returns, so no other process
      // using the same lock can save between the read and the replacement.
      merged = Parse(content);
      if (!merged) {
        std::string aside = SetAsideName(userFile_);
        if (::rename(userFile_.c_str(), aside.c_str()) != 0) return fail(SystemErrorText(errno));
        problems_.push_back(fmt::sprintf(kCorruptText, userFile_, aside));
        merged = std::make_unique<RegTree>();
      }
      break;
  }
  for (const auto& op : pending_) Apply(*merged, op);
  std::string error;
  if (!ReplaceFile(userFile_, Serialize(*merged), error)) return fail(error);
  // The merged tree takes over only after the file has been written; from here on, reads also see
  // what other processes had saved.
  user_ = std::move(merged);
  pending_.clear();
  return true;
}

// Returns each text once, in the order of first occurrence, and empties the list. Repeated failed
// saves therefore show up as one message.
std::vector<std::string> Registry::TakeProblems() {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (auto& p : problems_)
    if (seen.insert(p).second) out.push_back(std::move(p));
  problems_.clear();
  return out;
}

// Writes the tree as it stands in memory, including changes not yet flushed, and leaves the queue
// untouched. Unlike Flush it takes no lock, merges nothing and reports failure by throwing. An
// error in creating the directory is not reported itself; it surfaces when the file cannot be
// written.
void Registry::ExportTree(RegRoot root, const std::string& file) const {
  std::error_code ec;
  auto dir = std::filesystem::path(file).parent_path();
  if (!dir.empty()) std::filesystem::create_directories(dir, ec);
  std::string error;
  if (!ReplaceFile(file, Serialize(Tree(root)), error))
    throw ERegistryError(fmt::sprintf(kUnwritableText, file, error));
}

// --- the program's registry --------------------------------------------------------------------

namespace {
std::mutex registryMutex;
std::unique_ptr<Registry>& Installed() {
  static std::unique_ptr<Registry> registry;
  return registry;
}
}  // namespace

// The mutex is held while the files are opened, so two threads cannot both create the instance. It
// guards the pointer only, not the calls on the registry, and the reference is good only as long
// as that instance stays alive.
Registry& TheRegistry() {
  std::lock_guard lock(registryMutex);
  auto& reg = Installed();
  if (!reg) reg = Registry::OpenFiles(Registry::DefaultUserFile(), Registry::DefaultMachineFile());
  return *reg;
}

void SaveRegistryAtExit() {
  Registry* reg;
  {
    // The lock ends with this block. Were it held during the message box, a call to TheRegistry
    // from there on the same thread would block, as the mutex is not recursive.
    std::lock_guard lock(registryMutex);
    reg = Installed().get();
  }
  // Without an instance nothing was read or written, so none is opened just to save it.
  if (!reg || reg->Flush()) return;
  std::string text;
  for (const auto& problem : reg->TakeProblems()) text += (text.empty() ? "" : "\n") + problem;
  MessageBoxRequest box;
  box.icon = mbiExclamation;
  ShowMessageText(box, text);
}

// Returns the previous instance, possibly null, and leaves its lifetime to the caller; when that
// is destroyed, its destructor flushes, outside the lock. Installing null makes the next
// TheRegistry call open the default files.
std::unique_ptr<Registry> InstallRegistry(std::unique_ptr<Registry> registry) {
  std::lock_guard lock(registryMutex);
  std::swap(Installed(), registry);
  return registry;
}

}  // namespace tessera
