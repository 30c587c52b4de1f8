#include "model/objectnet.h"

#include <fmt/printf.h>

#include <algorithm>
#include <climits>

#include "foundation/core/errors.h"

namespace tessera {

// ---- ObjectNet ----

int32_t ObjectNet::NextID() {
  // Past MaxInt every node would share one id; refuse instead.
  if (counter_ == INT32_MAX) throw EListError("Die Objekt-IDs des Plans sind erschöpft.");
  return ++counter_;
}

void ObjectNet::RaiseIDCounter(int32_t id) { counter_ = std::max(counter_, id); }

void ObjectNet::Add(TNode& node) {
  if (node.registered_ && node.registeredId_ != node.id_) Remove(node);
  TNode* old = nodes_.Put(node.id_, &node);
  if (old && old != &node) old->registered_ = false;
  node.registered_ = true;
  node.registeredId_ = node.id_;
}

void ObjectNet::Remove(TNode& node) {
  if (!node.registered_) return;
  if (nodes_.Get(node.registeredId_) == &node) nodes_.Remove(node.registeredId_);
  node.registered_ = false;
}

TNode* ObjectNet::Find(int32_t id) const {
  return nodes_.Get(id);
}

void ObjectNet::Clear() {
  for (auto& [id, node] : nodes_) node->registered_ = false;
  nodes_.Clear();
}

void ObjectNet::RenumberNegativeIDs() {
  // Counted first, so that exhausted ids leave every node as it was.
  int64_t run = 0;
  for (int64_t k = -1; k >= INT32_MIN && Find(static_cast<int32_t>(k)); --k) ++run;
  if (run > int64_t{INT32_MAX} - std::max(counter_, 0))
    throw EListError("Die Objekt-IDs des Plans sind erschöpft.");
  for (int32_t k = -1;; --k) {
    TNode* node = Find(k);
    if (!node) break;
    Remove(*node);
    node->id_ = NextID();
    Add(*node);
    // A link holding -1 is an empty link: only -2, -3, ... can be rewritten.
    std::vector<TNodeLink*> holders;
    for (TNodeLink* l = linksTo_.Get(k); l; l = l->next_)
      holders.push_back(l);
    for (TNodeLink* l : holders) l->setId(node->id_);
    if (k == INT32_MIN) break;
  }
}

void ObjectNet::ClearLinksTo(int32_t id) {
  TNodeLink* head = linksTo_.Get(id);
  if (!head) return;
  // Clearing a link takes it out of the chain, so the chain is read first. Clearing never
  // frees a node, so the scratch lists cannot be reentered. A set holding the id several
  // times is taken once: it carries the mark of this pass.
  scratchLinks_.clear();
  scratchSets_.clear();
  const uint64_t mark = ++setMark_;
  for (TNodeLink* l = head; l; l = l->next_) {
    if (!l->set_) {
      scratchLinks_.push_back(l);
    } else if (l->set_->mark_ != mark) {
      l->set_->mark_ = mark;
      scratchSets_.push_back(l->set_);
    }
  }
  for (TNodeLink* l : scratchLinks_) l->ClearIfID(id);
  for (TNodeLinkSet* s : scratchSets_) s->RemoveID(id);
}

size_t ObjectNet::LinkCountTo(int32_t id) const {
  size_t n = 0;
  for (TNodeLink* l = linksTo_.Get(id); l; l = l->next_) ++n;
  return n;
}

void ObjectNet::index(TNodeLink& link) {
  if (link.id_ == NoNodeID) return;
  TNodeLink*& head = linksTo_[link.id_];
  link.prev_ = nullptr;
  link.next_ = head;
  if (head) head->prev_ = &link;
  head = &link;
}

void ObjectNet::unindex(TNodeLink& link) {
  if (link.id_ == NoNodeID) return;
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
  Remove(node);
  for (TNodeLink* l = linksTo_.Get(node.id_); l; l = l->next_)
    if (l->node_ == &node) l->node_ = nullptr;
}

BulkFreeScope::BulkFreeScope(ObjectNet& net)
    : net_(net), bulk_(net.bulkFree_), noResolve_(net.noResolve_) {
  net_.bulkFree_ = net_.noResolve_ = true;
}

BulkFreeScope::~BulkFreeScope() {
  net_.bulkFree_ = bulk_;
  net_.noResolve_ = noResolve_;
}

// ---- TNode ----

TNode::TNode(ObjectNet& net) : net_(&net), id_(net.NextID()) { net.Add(*this); }

TNode::~TNode() {
  if (net_->bulkFree_) {
    net_->forgetNode(*this);
    return;
  }
  net_->Remove(*this);
  net_->ClearLinksTo(id_);
}

// ---- TNodeLink ----

TNodeLink::~TNodeLink() { net_->unindex(*this); }

void TNodeLink::setId(int32_t id) {
  if (id == id_) return;
  net_->unindex(*this);
  id_ = id;
  net_->index(*this);
}

TNode* TNodeLink::GetNode() {
  if (net_->noResolve_) return nullptr;
  if (!net_->bulkFree_ && !node_ && id_ != NoNodeID) node_ = net_->Find(id_);
  return node_;
}

void TNodeLink::SetNode(TNode* node) {
  // A link to a node under -1 holds the empty id: no index would clear a cached pointer.
  if (node && node->ID() == NoNodeID) node = nullptr;
  node_ = node;
  if (!net_->bulkFree_) setId(node ? node->ID() : NoNodeID);
}

void TNodeLink::ClearIfID(int32_t id) {
  if (id_ != id) return;
  setId(NoNodeID);
  node_ = nullptr;
}

// ---- TNodeLinkSet ----

TNodeLinkSet::~TNodeLinkSet() = default;

void TNodeLinkSet::checkIndex(int32_t index, bool forInsert) const {
  if (index < 0 || index > Count() || (!forInsert && index == Count()))
    throw EListError(fmt::sprintf(tessera::msg::ListIndexError, index));
}

TNodeLink& TNodeLinkSet::appendLink() {
  links_.push_back(std::unique_ptr<TNodeLink>(new TNodeLink(*net_, this)));
  return *links_.back();
}

void TNodeLinkSet::Add(TNode* node) { Insert(Count(), node); }

void TNodeLinkSet::Insert(int32_t index, TNode* node) {
  checkIndex(index, true);
  auto link = std::unique_ptr<TNodeLink>(new TNodeLink(*net_, this));
  link->SetNode(node);
  links_.insert(links_.begin() + index, std::move(link));
}

void TNodeLinkSet::Delete(int32_t index) {
  checkIndex(index);
  links_.erase(links_.begin() + index);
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
  if (!node) return IndexOf(nullptr) >= 0;
  for (TNodeLink* l = net_->linksTo_.Get(node->ID()); l; l = l->next_)
    if (l->set_ == this && l->GetNode() == node) return true;
  return false;
}

void TNodeLinkSet::Move(int32_t curIndex, int32_t newIndex) {
  checkIndex(curIndex);
  checkIndex(newIndex);
  auto link = std::move(links_[curIndex]);
  links_.erase(links_.begin() + curIndex);
  links_.insert(links_.begin() + newIndex, std::move(link));
}

void TNodeLinkSet::Clear() { links_.clear(); }

void TNodeLinkSet::RemoveID(int32_t id) {
  links_.erase(std::remove_if(links_.begin(), links_.end(),
                              [id](const std::unique_ptr<TNodeLink>& l) { return l->id_ == id; }),
               links_.end());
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
                   [&](const std::unique_ptr<TNodeLink>& a, const std::unique_ptr<TNodeLink>& b) {
                     return compare(*a, *b) < 0;
                   });
}

}  // namespace tessera
