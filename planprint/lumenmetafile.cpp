/*
 * Collects a page's texts in drawing order and checks page indexes, so a wrong one deletes nothing
 * or yields null.
 */
#include "planprint/lumenmetafile.h"

namespace tessera {

std::vector<std::string> TlumenPage::Texts() const {
  std::vector<std::string> out;
  for (const TlumenPageOp& op : Ops)
    if (op.Kind == TlumenOpKind::Text) out.push_back(op.Text);
  return out;
}

void TlumenMetafiles::Delete(int index) {
  if (index >= 0 && index < GetCount()) pages_.erase(pages_.begin() + index);
}

// The list keeps ownership; the pointer dies with Delete or Clear.
const TlumenPage* TlumenMetafiles::Get(int index) const {
  return index >= 0 && index < GetCount() ? pages_[std::size_t(index)].get() : nullptr;
}

}  // namespace tessera
