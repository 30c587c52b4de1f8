#include "model/objectnet.h"

#include <fmt/printf.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "foundation/core/errors.h"
#include "model/meldungen.h"

namespace tessera {

// ---- ObjectNet ----

int32_t ObjectNet::NextID() {
  // Past MaxInt every node would share one id; refuse instead.
  if (counter_ == INT32_MAX) throw EListError(msg::ObjektIDsErschoepft);
  return ++counter_;
}

void ObjectNet::RaiseIDCounter(int32_t id) { counter_ = std::max(counter_, id); }

void ObjectNet::Add(TNode& node) {
  if (node.displaced_) undisplace(node);
  if (node.registered_ && node.registeredId_ != node.id_) Remove(node);
  TNode* old = nodes_.Put(node.id_, &node);
  node.registered_ = true;
  node.registeredId_ = node.id_;
  if (old && old != &node) displace(*old);
}

void ObjectNet::Remove(TNode& node) {
  if (teardown_) return;
  if (node.displaced_) {
    undisplace(node);
    return;
  }
  if (!node.registered_) return;
  node.registered_ = false;
  const int32_t id = node.registeredId_;
  if (nodes_.Get(id) != &node) return;
  nodes_.Remove(id);
  if (displaced_.empty()) return;
  auto it = displaced_.find(id);
  if (it == displaced_.end()) return;
  TNode* back = it->second.back();
  it->second.pop_back();
  if (it->second.empty()) displaced_.erase(it);
  back->displaced_ = false;
  back->registered_ = true;
  nodes_.Put(id, back);
}

void ObjectNet::displace(TNode& node) {
  node.registered_ = false;
  node.displaced_ = true;
  displaced_[node.registeredId_].push_back(&node);
}

// A node that outlived a teardown may still carry the flag of a list that is gone.
void ObjectNet::undisplace(TNode& node) {
  node.displaced_ = false;
  auto it = displaced_.find(node.registeredId_);
  if (it == displaced_.end()) return;
  std::erase(it->second, &node);
  if (it->second.empty()) displaced_.erase(it);
}

size_t ObjectNet::displacedCount(int32_t id) const {
  if (displaced_.empty()) return 0;
  auto it = displaced_.find(id);
  return it == displaced_.end() ? 0 : it->second.size();
}

TNode* ObjectNet::Find(int32_t id) const {
  return nodes_.Get(id);
}

void ObjectNet::Clear() {
  ++freiStand_;
  for (auto& [id, node] : nodes_) node->registered_ = false;
  nodes_.Clear();
  for (auto& [id, nodes] : displaced_)
    for (TNode* node : nodes) node->displaced_ = false;
  displaced_.clear();
}

void ObjectNet::RenumberNegativeIDs() {
  // Counted first, so that exhausted ids leave every node as it was.
  int64_t run = 0;
  for (int64_t k = -1; k >= INT32_MIN && Find(static_cast<int32_t>(k)); --k)
    run += 1 + static_cast<int64_t>(displacedCount(static_cast<int32_t>(k)));
  if (run > int64_t{INT32_MAX} - std::max(counter_, 0))
    throw EListError(msg::ObjektIDsErschoepft);
  std::vector<TNodeLink*> holders;
  for (int32_t k = -1;; --k) {
    TNode* node = Find(k);
    if (!node) break;
    // The holder first, then each node it displaced, as each takes the id back. A link goes
    // with the node it resolves to; a link holding -1 is an empty link and stays so.
    for (; node; node = Find(k)) {
      holders.clear();
      for (TNodeLink* l = linksTo_.Get(k); l; l = l->next_)
        if (!l->node_ || l->node_ == node) holders.push_back(l);
      Remove(*node);
      node->id_ = NextID();
      Add(*node);
      for (TNodeLink* l : holders) l->setId(node->id_);
    }
    if (k == INT32_MIN) break;
  }
}

void ObjectNet::ClearLinksTo(int32_t id) { clearLinks(id, nullptr, true); }

void ObjectNet::clearLinksToNode(TNode& node, bool unresolvedToo) {
  clearLinks(node.id_, &node, unresolvedToo);
}

// With a node, only its own links go: a link that resolved to another node under the same id
// belongs to that one.
void ObjectNet::clearLinks(int32_t id, const TNode* node, bool unresolvedToo) {
  TNodeLink* head = linksTo_.Get(id);
  if (!head) return;
  auto mine = [&](const TNodeLink* l) {
    return !node || l->node_ == node || (unresolvedToo && !l->node_);
  };
  // Clearing a link takes it out of the chain, so the chain is read first. Clearing never
  // frees a node, so the scratch lists cannot be reentered. A set is taken once per pass: its
  // mark says whether it holds the id once (its link is then found by address, without
  // reading the set's other links) or several times.
  scratchLinks_.clear();
  scratchSets_.clear();
  setMark_ += 2;
  const uint64_t once = setMark_, several = setMark_ + 1;
  for (TNodeLink* l = head; l; l = l->next_) {
    if (!mine(l)) continue;
    if (!l->set_) {
      scratchLinks_.push_back(l);
    } else if (l->set_->mark_ == once || l->set_->mark_ == several) {
      l->set_->mark_ = several;
    } else {
      l->set_->mark_ = once;
      scratchSets_.push_back(l);
    }
  }
  for (TNodeLink* l : scratchLinks_) l->ClearIfID(id);
  for (TNodeLink* l : scratchSets_) {
    TNodeLinkSet* set = l->set_;
    if (set->mark_ == several) {
      auto kept = set->links_.begin();
      for (TNodeLink* x : set->links_) {
        if (x->id_ == id && mine(x))
          set->freeLink(x);
        else
          *kept++ = x;
      }
      set->links_.erase(kept, set->links_.end());
    } else {
      set->links_.erase(std::find(set->links_.begin(), set->links_.end(), l));
      set->freeLink(l);
    }
    ++set->changes_;
  }
}

size_t ObjectNet::LinkCountTo(int32_t id) const {
  if (teardown_) return 0;
  size_t n = 0;
  for (TNodeLink* l = linksTo_.Get(id); l; l = l->next_) ++n;
  return n;
}

bool ObjectNet::indexed(const TNodeLink& link) const {
  return link.id_ != NoNodeID && link.generation_ == generation_ && !teardown_;
}

void ObjectNet::index(TNodeLink& link) {
  link.generation_ = generation_;
  if (link.id_ == NoNodeID || teardown_) return;
  TNodeLink*& head = linksTo_[link.id_];
  link.prev_ = nullptr;
  link.next_ = head;
  if (head) head->prev_ = &link;
  head = &link;
}

void ObjectNet::unindex(TNodeLink& link) {
  if (!indexed(link)) return;
  if (link.next_) link.next_->prev_ = link.prev_;
  if (link.prev_) {
    link.prev_->next_ = link.next_;
  } else if (TNodeLink** head = linksTo_.Find(link.id_); head && *head == &link) {
    if (link.next_)
      *head = link.next_;
    else
      linksTo_.Remove(link.id_);
  }
  link.prev_ = link.next_ = nullptr;
}

// A node dying in a mass free: the links keep their ids, but none may keep a pointer to it.
void ObjectNet::forgetNode(TNode& node) {
  if (teardown_) return;
  Remove(node);
  for (TNodeLink* l = linksTo_.Get(node.id_); l; l = l->next_)
    if (l->node_ == &node) l->node_ = nullptr;
}

BulkFreeScope::BulkFreeScope(ObjectNet& net)
    : net_(net), bulk_(net.bulkFree_), noResolve_(net.noResolve_) {
  net_.bulkFree_ = net_.noResolve_ = true;
  ++net_.freiStand_;
}

BulkFreeScope::~BulkFreeScope() {
  ++net_.freiStand_;
  net_.bulkFree_ = bulk_;
  net_.noResolve_ = noResolve_;
}

void ObjectNet::endTeardown() {
  // What the map and the index still hold points at freed objects; the nodes are not touched.
  nodes_.Clear();
  displaced_.clear();
  linksTo_.Clear();
  ++generation_;
  teardown_ = false;
  linkPool_.ReleaseIfUnused();
}

TeardownScope::TeardownScope(ObjectNet& net) : net_(net), bulk_(net), outer_(!net.teardown_) {
  net_.teardown_ = true;
}

TeardownScope::~TeardownScope() {
  if (outer_) net_.endTeardown();
}

// ---- link pool ----

namespace {
constexpr size_t kLinkPoolBlock = 1024;
constexpr size_t kLinkSlot = (std::max(sizeof(TNodeLink), sizeof(void*)) + alignof(TNodeLink) - 1) /
                             alignof(TNodeLink) * alignof(TNodeLink);
static_assert(alignof(TNodeLink) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
}  // namespace

void* ObjectNet::LinkPool::Take() {
  void* slot = free_;
  if (slot) {
    std::memcpy(&free_, slot, sizeof free_);
  } else {
    if (blocks_.empty() || usedInLast_ == kLinkPoolBlock) {
      blocks_.push_back(std::make_unique_for_overwrite<unsigned char[]>(kLinkPoolBlock * kLinkSlot));
      usedInLast_ = 0;
    }
    slot = blocks_.back().get() + usedInLast_++ * kLinkSlot;
  }
  ++inUse_;
  return slot;
}

void ObjectNet::LinkPool::Give(void* slot) {
  std::memcpy(slot, &free_, sizeof free_);
  free_ = slot;
  --inUse_;
}

void ObjectNet::LinkPool::ReleaseIfUnused() {
  if (inUse_ != 0) return;
  blocks_.clear();
  usedInLast_ = 0;
  free_ = nullptr;
}

// ---- TNode ----

TNode::TNode(ObjectNet& net) : net_(&net), id_(net.NextID()) { net.Add(*this); }

TNode::~TNode() {
  if (net_->bulkFree_) {
    net_->forgetNode(*this);
    return;
  }
  // A link that has not resolved yet would resolve to this node, unless another holds its id.
  // Links need telling apart only where another node shares the id.
  const TNode* holder = net_->Find(id_);
  const bool unresolvedToo = !holder || holder == this;
  const bool shared = !unresolvedToo || net_->displacedCount(id_) > 0;
  net_->Remove(*this);
  if (shared)
    net_->clearLinksToNode(*this, unresolvedToo);
  else
    net_->ClearLinksTo(id_);
}

// ---- TNodeLink ----

TNodeLink::~TNodeLink() { net_->unindex(*this); }

void TNodeLink::setId(int32_t id) {
  if (generation_ != net_->generation_)
    node_ = nullptr;  // outlived a teardown: the cached node went with it
  else if (id == id_)
    return;
  net_->unindex(*this);
  id_ = id;
  net_->index(*this);
}

TNode* TNodeLink::GetNode() {
  if (net_->noResolve_) return nullptr;
  // Outlived a teardown: back into the index, without the node that went with it.
  if (generation_ != net_->generation_) setId(id_);
  if (!net_->bulkFree_ && !node_ && id_ != NoNodeID) node_ = net_->Find(id_);
  return node_;
}

void TNodeLink::SetNode(TNode* node) {
  // A link to a node under -1 holds the empty id: no index would clear a cached pointer.
  if (node && node->ID() == NoNodeID) node = nullptr;
  if (!net_->bulkFree_) setId(node ? node->ID() : NoNodeID);
  node_ = node;
}

void TNodeLink::ClearIfID(int32_t id) {
  if (id_ != id) return;
  setId(NoNodeID);
  node_ = nullptr;
}

// ---- TNodeLinkSet ----

void TNodeLinkSet::checkIndex(int32_t index, bool forInsert) const {
  if (index < 0 || index > Count() || (!forInsert && index == Count()))
    throw EListError(fmt::sprintf(tessera::msg::ListIndexError, index));
}

TNodeLink* TNodeLinkSet::newLink() {
  return new (net_->linkPool_.Take()) TNodeLink(*net_, this);
}

void TNodeLinkSet::freeLink(TNodeLink* link) {
  link->~TNodeLink();
  net_->linkPool_.Give(link);
}

void TNodeLinkSet::freeLinks() {
  if (net_->teardown_) {
    // Nothing to unindex: the pool's blocks go whole at the end.
    net_->linkPool_.Abandon(links_.size());
  } else {
    for (TNodeLink* link : links_) freeLink(link);
  }
  links_.clear();
  ++changes_;
}

// Room for one more link before its pool slot is taken, so that a failing allocation loses
// nothing; growing by doubling, as the vector itself would.
void TNodeLinkSet::roomForOne() {
  if (links_.size() == links_.capacity()) links_.reserve(std::max<size_t>(4, 2 * links_.size()));
}

TNodeLink& TNodeLinkSet::appendLink() {
  roomForOne();
  links_.push_back(newLink());
  ++changes_;
  return *links_.back();
}

void TNodeLinkSet::Add(TNode* node) { Insert(Count(), node); }

void TNodeLinkSet::Insert(int32_t index, TNode* node) {
  checkIndex(index, true);
  roomForOne();
  TNodeLink* link = newLink();
  link->SetNode(node);
  links_.insert(links_.begin() + index, link);
  ++changes_;
}

void TNodeLinkSet::Delete(int32_t index) {
  checkIndex(index);
  TNodeLink* link = links_[static_cast<size_t>(index)];
  links_.erase(links_.begin() + index);
  ++changes_;
  freeLink(link);
}

void TNodeLinkSet::Remove(TNode* node) {
  int32_t i = IndexOf(node);
  if (i >= 0) Delete(i);
}

int32_t TNodeLinkSet::IndexOf(TNode* node) {
  for (int32_t i = 0; i < Count(); ++i)
    if (links_[i]->GetNode() == node) return i;
  return -1;
}

bool TNodeLinkSet::Contains(TNode* node) {
  if (!node || net_->teardown_) return IndexOf(node) >= 0;
  for (TNodeLink* l = net_->linksTo_.Get(node->ID()); l; l = l->next_)
    if (l->set_ == this && l->GetNode() == node) return true;
  return false;
}

void TNodeLinkSet::Move(int32_t curIndex, int32_t newIndex) {
  checkIndex(curIndex);
  checkIndex(newIndex);
  TNodeLink* link = links_[curIndex];
  links_.erase(links_.begin() + curIndex);
  links_.insert(links_.begin() + newIndex, link);
  ++changes_;
}

void TNodeLinkSet::Clear() { freeLinks(); }

void TNodeLinkSet::RemoveID(int32_t id) {
  auto kept = links_.begin();
  for (TNodeLink* l : links_) {
    if (l->id_ == id)
      freeLink(l);
    else
      *kept++ = l;
  }
  links_.erase(kept, links_.end());
  ++changes_;
}

TNode* TNodeLinkSet::GetNode(int32_t index) {
  checkIndex(index);
  return links_[index]->GetNode();
}

int32_t TNodeLinkSet::GetID(int32_t index) const {
  checkIndex(index);
  return links_[index]->ID();
}

void TNodeLinkSet::Sort(const Compare& compare) {
  std::stable_sort(links_.begin(), links_.end(),
                   [&](TNodeLink* a, TNodeLink* b) { return compare(*a, *b) < 0; });
  ++changes_;
}

}  // namespace tessera
