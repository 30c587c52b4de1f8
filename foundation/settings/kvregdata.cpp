/*
 * Copies a settings tree between a TkvStorage and a registry subtree. Loading walks the subtree
 * from the root path down and writes the values it finds into the store's current section, moving
 * that section along with the recursion. Saving takes a snapshot of the old subtree, erases it and
 * writes the store's sections and keys anew. Kinds the registry lacks travel as ten-byte binaries,
 * a kind word and eight payload bytes, so the encoding helpers and the load branches have to
 * agree.
 */
#include "foundation/settings/kvregdata.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include <fmt/printf.h>

#include "foundation/core/errors.h"

namespace tessera {

using tessera::RegBinary;
using tessera::Registry;
using tessera::RegRoot;
using tessera::RegValue;

namespace {

std::optional<RegRoot> registryRoot(TkvRegRootKey key) {
  switch (key) {
    case rkCurrentUser: return RegRoot::CurrentUser;
    case rkLocalMachine: return RegRoot::LocalMachine;
    default: return std::nullopt;  // no such tree here
  }
}

uint16_t firstWord(const uint8_t* b) { return static_cast<uint16_t>(b[0] | b[1] << 8); }

bool isTypedWord(uint16_t w) {
  return w == kkFloat || w == kkCurrency || w == kkDateTime || w == kkPoint || w == kkInt64;
}

// Binary data that a reader would take for a typed value, or for one of our escaped binaries.
bool looksTyped(const uint8_t* b, size_t n) {
  if (n == 10) return isTypedWord(firstWord(b));
  // An escaped binary is itself something to escape: without the recursion, a key already holding
  // the kind word and a typed-looking rest would lose two bytes on its way through the registry.
  // The shortest such form is 2 + 10 = 12 bytes.
  return n >= 12 && firstWord(b) == kkBinary && looksTyped(b + 2, n - 2);
}

// A binary key that looks typed is stored behind the binary kind word, so that it comes back
// as the binary it was. Every other binary keeps the registry form of old.
RegBinary encodeBinary(const std::string& data) {
  const auto* b = reinterpret_cast<const uint8_t*>(data.data());
  // Ten bytes that start with the kkFloat word are stored as twelve, and loadKey drops the two in
  // front again.
  size_t head = looksTyped(b, data.size()) ? 2 : 0;
  RegBinary out(head + data.size());
  if (head) out[0] = static_cast<uint8_t>(kkBinary);
  if (!data.empty()) std::memcpy(out.data() + head, b, data.size());
  return out;
}

RegBinary typedValue(uint16_t kind, const uint8_t payload[8]) {
  RegBinary out(10);
  out[0] = static_cast<uint8_t>(kind);
  out[1] = 0;
  std::memcpy(out.data() + 2, payload, 8);
  return out;
}

template <class T>
T payloadAt(const RegBinary& b) {
  T v;
  // Copied, because the payload starts at offset 2 and may be misaligned for T. The caller has
  // checked that the value is ten bytes long.
  std::memcpy(&v, b.data() + 2, sizeof v);
  return v;
}

// A key with its values and subkeys; a vector of the type itself, which the standard allows
// while the type is incomplete (a pair would not be).
struct Snapshot {
  std::string name;
  std::vector<std::pair<std::string, RegValue>> values;
  std::vector<Snapshot> subkeys;
};

Snapshot takeSnapshot(const Registry& reg, RegRoot root, const std::string& key) {
  Snapshot s;
  for (const auto& name : reg.ValueNames(root, key))
    if (auto v = reg.Read(root, key, name)) s.values.emplace_back(name, std::move(*v));
  for (const auto& sub : reg.SubKeys(root, key)) {
    s.subkeys.push_back(takeSnapshot(reg, root, key + "\\" + sub));
    // The recursive call doesn't know its own name. The outermost name stays empty, since
    // restoreSnapshot gets that path from its caller.
    s.subkeys.back().name = sub;
  }
  return s;
}

void restoreSnapshot(Registry& reg, RegRoot root, const std::string& key, const Snapshot& s) {
  reg.CreateKey(root, key);
  for (const auto& [name, value] : s.values) reg.Write(root, key, name, value);
  for (const Snapshot& child : s.subkeys) restoreSnapshot(reg, root, key + "\\" + child.name, child);
}

}  // namespace

// Separators inside the path stay. A path of separators alone becomes empty, and LoadTree and
// SaveTree then do nothing.
void TkvRegData::SetRootPath(const std::string& path) {
  size_t b = 0, e = path.size();
  while (b < e && kvUtils::IsPathSeparator(path[b])) ++b;
  while (e > b && kvUtils::IsPathSeparator(path[e - 1])) --e;
  rootPath_ = path.substr(b, e - b);
}

Registry& TkvRegData::registry() const { return registry_ ? *registry_ : tessera::TheRegistry(); }

int TkvRegData::countValues(RegRoot root, const std::string& key) const {
  const Registry& reg = registry();
  int n = static_cast<int>(reg.ValueNames(root, key).size());
  for (const auto& sub : reg.SubKeys(root, key)) n += countValues(root, key + "\\" + sub);
  return n;
}

void TkvRegData::LoadTree(TkvStorage& storage) {
  auto root = registryRoot(RootKey);
  // A missing key or a root without a tree here is no error on loading; the store just gets
  // nothing from it.
  if (rootPath_.empty() || !root || !registry().KeyExists(*root, rootPath_)) return;
  // Counting walks the whole subtree once more, so it is done only when progress is wanted.
  if (WantsProgress()) ResetProgress(countValues(*root, rootPath_));
  loadKey(storage, *root, rootPath_);
}

void TkvRegData::loadKey(TkvStorage& storage, RegRoot root, const std::string& key) {
  const Registry& reg = registry();
  for (const auto& name : reg.ValueNames(root, key)) {
    auto value = reg.Read(root, key, name);
    if (!value) continue;
    if (auto* s = std::get_if<std::string>(&*value)) {
      // Cut at the first NUL: "ab\0cd" gives "ab". Without one, find returns npos and the whole
      // text is kept.
      storage.WriteString(name, s->substr(0, s->find('\0')));
    } else if (auto* i = std::get_if<int32_t>(&*value)) {
      storage.WriteInteger(name, *i);
    } else if (auto* b = std::get_if<RegBinary>(&*value)) {
      uint16_t word = b->size() >= 2 ? firstWord(b->data()) : 0;
      if (b->size() == 10 && word == kkFloat) {
        storage.WriteFloat(name, payloadAt<double>(*b));
      } else if (b->size() == 10 && word == kkCurrency) {
        // The payload counts ten-thousandths: 12500 becomes 1.25. The key arrives as kkFloat, not
        // as kkCurrency.
        storage.WriteFloat(name, static_cast<double>(payloadAt<int64_t>(*b)) / 10000.0);
      } else if (b->size() == 10 && word == kkDateTime) {
        storage.WriteDateTime(name, payloadAt<double>(*b));
      } else if (b->size() == 10 && word == kkPoint) {
        storage.WritePoint(name, payloadAt<TkvPoint>(*b));
      } else if (b->size() == 10 && word == kkInt64) {
        storage.WriteInt64(name, payloadAt<int64_t>(*b));
      } else if (looksTyped(b->data(), b->size())) {
        // The typed forms of ten bytes were all taken above, so this is an escaped binary; its
        // kind word is dropped.
        storage.WriteBinary(name, b->data() + 2, b->size() - 2);
      } else {
        storage.WriteBinary(name, b->data(), b->size());
      }
    }
    StepProgress();
  }
  const std::string here = storage.RootSection();
  for (const auto& sub : reg.SubKeys(root, key)) {
    storage.CreateSection(sub);
    if (!storage.OpenSection(sub)) continue;
    loadKey(storage, root, key + "\\" + sub);
    // Back by name, not by one level: a subkey name with "/" spans several sections.
    storage.SetRootSection(here);
  }
}

void TkvRegData::SaveTree(TkvStorage& storage) {
  if (rootPath_.empty()) return;
  auto root = registryRoot(RootKey);
  // Unlike loading, saving to a root that has no tree here is reported, or the settings would be
  // lost without a word.
  if (!root) kvUtils::RaiseError(kvUtils::ecRegData, fmt::sprintf(msg::RegOpenCreateKey, ENOENT));
  Registry& reg = registry();
  // Kept so that a save failing half-way can put the old tree back.
  std::optional<Snapshot> old;
  if (reg.KeyExists(*root, rootPath_)) old = takeSnapshot(reg, *root, rootPath_);
  bool touched = false;
  auto rollBack = [&] {
    if (!touched) return;
    reg.EraseKey(*root, rootPath_);
    if (old) restoreSnapshot(reg, *root, rootPath_, *old);
  };
  try {
    if (old) reg.EraseKey(*root, rootPath_);
    reg.CreateKey(*root, rootPath_);
    touched = true;
    ResetProgress(static_cast<int>(storage.Keys().size()));
    saveSection(storage, 0, *root, rootPath_);
  } catch (const tessera::ERegistryError&) {
    rollBack();
    // Chooses the message by how far the save came: the root key itself, or something below it.
    kvUtils::RaiseError(kvUtils::ecRegData,
                        fmt::sprintf(touched ? msg::RegCreateKey : msg::RegOpenCreateKey,
                                     EACCES));
  } catch (...) {
    // Takes in what isn't a registry error, such as an exception from a progress handler, and
    // passes it on unchanged.
    rollBack();
    throw;
  }
  // A failed flush stays pending in the registry, which reports it itself.
  reg.Flush();
}

void TkvRegData::saveSection(TkvStorage& storage, int32_t sectionId, RegRoot root,
                             const std::string& key) {
  Registry& reg = registry();
  const auto& keys = storage.Keys();
  auto [kb, ke] = storage.KeyRange(sectionId);
  for (size_t i = kb; i < ke; ++i) {
    const TkvKey& k = keys[i];
    switch (k.Kind) {
      case kkString: reg.WriteString(root, key, k.Name, k.Data); break;
      case kkBinary: reg.WriteBinary(root, key, k.Name, encodeBinary(k.Data)); break;
      // One 32-bit registry integer serves the three kinds, so a boolean or DWORD key is loaded
      // again as kkInteger.
      case kkInteger: case kkBoolean: case kkDword: {
        int32_t v;
        std::memcpy(&v, k.Payload, 4);
        reg.WriteInteger(root, key, k.Name, v);
        break;
      }
      case kkFloat: case kkCurrency: case kkDateTime: case kkPoint: case kkInt64:
        reg.WriteBinary(root, key, k.Name, typedValue(k.Kind, k.Payload));
        break;
      default: break;  // an empty key has nothing to write
    }
    StepProgress();
  }
  const auto& sections = storage.Sections();
  auto [b, e] = storage.ChildRange(sectionId);
  for (size_t i = b; i < e; ++i) {
    int32_t id = sections[i].Id;
    auto [ckb, cke] = storage.KeyRange(id);
    auto [cb, ce] = storage.ChildRange(id);
    // Only direct contents count: with the option off, a section holding nothing but an empty
    // section is still created, while the inner one is left out.
    if (ckb == cke && cb == ce && !(storage.Options & soSaveEmptySection)) continue;
    std::string sub = key + "\\" + sections[i].Name;
    reg.CreateKey(root, sub);
    saveSection(storage, id, root, sub);
  }
}

}  // namespace tessera
