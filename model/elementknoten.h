// The element behind a node of a record's element set, for the scans that ask each link of a
// set: the two kinds of element are told by their exact type, which costs a fraction of a
// dynamic_cast; any other node takes the dynamic_cast.
#pragma once

#include <typeinfo>

#include "model/plandaten.h"

namespace tessera {

inline TElement* AlsElement(TNode* node) {
  if (!node) return nullptr;
  const std::type_info& art = typeid(*node);
  if (art == typeid(TVeranstaltung) || art == typeid(TSperrung)) return static_cast<TElement*>(node);
  return dynamic_cast<TElement*>(node);
}

}  // namespace tessera
