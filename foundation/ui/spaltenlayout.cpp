/*
 * Keeps a header's columns in the current user's registry tree and puts them back later. Both
 * functions pair header columns with names by logical index and stop at the shorter of the two.
 * Restoring applies visibility and width column by column, but gathers the positions first, since
 * moving sections needs the whole order.
 */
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
    // Qt gives a hidden section the size 0, so a hidden column is stored with width 0, which
    // restoring passes over.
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
  // The stored columns in their stored order; the others follow the column before them, so
  // that columns added since the layout was stored stay where they belong.
  std::vector<std::pair<int, int>> positions;
  std::vector<bool> known(size_t(header.count()), false);
  for (int i = 0; i < n; ++i) {
    const auto value = reg.ReadString(RegRoot::CurrentUser, key, names[size_t(i)]);
    if (!value) continue;
    int visible = 1, width = 0, position = -1;
    if (std::sscanf(value->c_str(), "%d,%d,%d", &visible, &width, &position) != 3) continue;
    header.setSectionHidden(i, visible == 0);
    if (width > 0 && width < 5000) header.resizeSection(i, width);
    if (position >= 0) {
      positions.emplace_back(position, i);
      known[size_t(i)] = true;
    }
  }
  if (positions.empty()) return;
  // With columns 0, 1 and 3 stored at positions 2, 0 and 1, order becomes 1, 3, 0; the new column
  // 2 then goes in behind column 1: 1, 2, 3, 0.
  std::sort(positions.begin(), positions.end());
  std::vector<int> order;
  for (const auto& p : positions) order.push_back(p.second);
  for (int i = 0; i < header.count(); ++i) {
    if (known[size_t(i)]) continue;
    auto after = i == 0 ? order.begin() : std::find(order.begin(), order.end(), i - 1);
    order.insert(after == order.end() ? after : (i == 0 ? after : after + 1), i);
  }
  // Filled from the left: a later section comes from further right, so places already set stay
  // put.
  for (int v = 0; v < int(order.size()); ++v) header.moveSection(header.visualIndex(order[size_t(v)]), v);
}

}  // namespace tessera
