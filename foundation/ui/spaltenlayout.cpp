#include "foundation/ui/spaltenlayout.h"

#include <QHeaderView>

#include <algorithm>
#include <cstdio>

#include "foundation/settings/registry.h"

namespace tessera {

void StoreSpaltenLayout(const QHeaderView& header, const std::vector<std::string>& names,
                        const std::string& key) {
  Registry& reg = TheRegistry();
  const int n = std::min(header.count(), int(names.size()));
  for (int i = 0; i < n; ++i) {
    const std::string value = std::to_string(header.isSectionHidden(i) ? 0 : 1) + "," +
                              std::to_string(header.sectionSize(i)) + "," +
                              std::to_string(header.visualIndex(i));
    reg.WriteString(RegRoot::CurrentUser, key, names[size_t(i)], value);
  }
}

void RestoreSpaltenLayout(QHeaderView& header, const std::vector<std::string>& names,
                          const std::string& key) {
  const Registry& reg = TheRegistry();
  const int n = std::min(header.count(), int(names.size()));
  std::vector<std::pair<int, int>> positions;
  for (int i = 0; i < n; ++i) {
    const auto value = reg.ReadString(RegRoot::CurrentUser, key, names[size_t(i)]);
    if (!value) continue;
    int visible = 1, width = 0, position = -1;
    if (std::sscanf(value->c_str(), "%d,%d,%d", &visible, &width, &position) != 3) continue;
    header.setSectionHidden(i, visible == 0);
    if (width > 0 && width < 5000) header.resizeSection(i, width);
    if (position >= 0 && position < header.count()) positions.emplace_back(position, i);
  }
  std::sort(positions.begin(), positions.end());
  for (const auto& [position, logical] : positions)
    header.moveSection(header.visualIndex(logical), position);
}

}  // namespace tessera
