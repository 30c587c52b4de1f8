// The column layout of a view's header kept in the user's registry tree: one value per column,
// named by the column's name, holding "visible,width,position".
#pragma once

#include <string>
#include <vector>

class QHeaderView;

namespace tessera {

// names: one per logical column of the header, in logical order.
void StoreSpaltenLayout(const QHeaderView& header, const std::vector<std::string>& names,
                        const std::string& key);
// Columns without a value, or with one that does not read, keep their layout.
void RestoreSpaltenLayout(QHeaderView& header, const std::vector<std::string>& names,
                          const std::string& key);

}  // namespace tessera
