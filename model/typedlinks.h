// Links and link sets that hand back their target as the kind of node they are meant for; a
// target of another kind (from a damaged file) reads as no target.
#pragma once

#include <cstdint>

#include "model/objectnet.h"

namespace tessera {

template <class T>
class TLinkTo : public TNodeLink {
 public:
  using TNodeLink::TNodeLink;

  T* Get() const { return const_cast<TLinkTo*>(this)->template GetNodeAs<T>(); }
  void Set(T* node) { SetNode(node); }
};

template <class T>
class TLinkSetOf : public TNodeLinkSet {
 public:
  using TNodeLinkSet::TNodeLinkSet;

  T* Get(int32_t index) const { return const_cast<TLinkSetOf*>(this)->template GetNodeAs<T>(index); }
  bool Contains(const T* node) const {
    return const_cast<TLinkSetOf*>(this)->TNodeLinkSet::Contains(const_cast<T*>(node));
  }
  int32_t IndexOfNode(const T* node) const {
    return const_cast<TLinkSetOf*>(this)->IndexOf(const_cast<T*>(node));
  }
};

}  // namespace tessera
