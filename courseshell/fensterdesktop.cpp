/*
 * Writes the recorded child windows to the registry and reads them back as plain records. Saving
 * replaces the whole key, so that windows of an earlier session do not linger. Reading puts 0 or
 * an empty text where a value is missing or malformed, and leaves it to the caller to judge such a
 * record.
 */
#include "courseshell/fensterdesktop.h"

#include <algorithm>
#include <charconv>

#include "foundation/settings/registry.h"

namespace tessera {

namespace {

int alsZahl(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "8" gives 8, while "8x", an empty text or a value too large
  // for int gives 0.
  return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

void SaveDesktop(Registry& registry, const std::string& key,
                 const std::vector<TDesktopFenster>& bottomToTop) {
  registry.EraseKey(HKEY_CURRENT_USER, key);
  for (size_t n = 0; n < bottomToTop.size(); ++n) {
    const TDesktopFenster& w = bottomToTop[n];
    if (!w.Recorded) continue;
    // The number is the place in the full list: if windows 0 and 2 are recorded and 1 is not, the
    // subkeys are "0" and "2".
    const std::string sub = key + "\\" + std::to_string(n);
    registry.WriteString(HKEY_CURRENT_USER, sub, "WinType", std::to_string(w.WinType));
    registry.WriteString(HKEY_CURRENT_USER, sub, "WinID", w.WinID);
  }
}

std::vector<TDesktopEintrag> ReadDesktop(const Registry& registry, const std::string& key) {
  std::vector<TDesktopEintrag> records;
  if (!registry.KeyExists(HKEY_CURRENT_USER, key)) return records;
  std::vector<std::string> names = registry.SubKeys(HKEY_CURRENT_USER, key);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string sub = key + "\\" + name;
    TDesktopEintrag e;
    e.Name = name;
    e.WinType = alsZahl(registry.ReadString(HKEY_CURRENT_USER, sub, "WinType").value_or(""));
    e.WinID = registry.ReadString(HKEY_CURRENT_USER, sub, "WinID").value_or("");
    records.push_back(std::move(e));
  }
  return records;
}

}  // namespace tessera
