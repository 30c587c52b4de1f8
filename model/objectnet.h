// The object net of a plan: nodes with persistent integer ids in the plan's id map, and links
// and link sets that hold a target's id and resolve it lazily through that same map.
// Deleting a node clears every link to it, found through an index from target id to links.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/basalt/basaltmaps.h"

namespace tessera {

class Plan;
class TNode;
class TNodeLink;
class TNodeLinkSet;
class TReader;
class TWriter;

inline constexpr int32_t NoNodeID = -1;

class ObjectNet {
 public:
  explicit ObjectNet(Plan* plan = nullptr) : plan_(plan) {}
  ObjectNet(const ObjectNet&) = delete;
  ObjectNet& operator=(const ObjectNet&) = delete;

  Plan* GetPlan() const { return plan_; }

  // The id counter only grows: by NextID, by loading and by RaiseIDCounter.
  int32_t NextID();
  int32_t IDCounter() const { return counter_; }
  void RaiseIDCounter(int32_t id);

  // The id map. Add replaces an entry under the same id; Remove removes the node's own
  // entry only, never another node's that has its id.
  void Add(TNode& node);
  void Remove(TNode& node);
  TNode* Find(int32_t id) const;
  size_t NodeCount() const { return static_cast<size_t>(nodes_.Count()); }
  // Empties the id map (after a mass free); the counter stays.
  void Clear();

  // Gives the nodes stored under -1, -2, ... (an unbroken run) fresh ids and rewrites the
  // links that hold those ids.
  void RenumberNegativeIDs();

  // Every stand-alone link to the id becomes empty; every link to it leaves its set.
  void ClearLinksTo(int32_t id);
  // How many links (stand-alone or in sets) hold the id.
  size_t LinkCountTo(int32_t id) const;

  // Set while a plan file is read.
  bool Loading = false;
  // Set together during a mass free: no link upkeep, and links resolve to nothing.
  bool BulkFree() const { return bulkFree_; }
  bool NoResolve() const { return noResolve_; }

 private:
  friend class TNode;
  friend class TNodeLink;
  friend class TNodeLinkSet;
  friend class BulkFreeScope;

  void index(TNodeLink& link);
  void unindex(TNodeLink& link);
  void forgetNode(TNode& node);

  Plan* plan_;
  int32_t counter_ = -1;
  TBasaltIntegerHashMap<TNode*> nodes_;
  // Head of the chain of links that hold an id; the chain runs through the links themselves.
  TBasaltIntegerHashMap<TNodeLink*> linksTo_;
  bool bulkFree_ = false;
  bool noResolve_ = false;
  std::vector<TNodeLink*> scratchLinks_;
  std::vector<TNodeLinkSet*> scratchSets_;
  uint64_t setMark_ = 0;
};

// A mass free: sets both flags for its lifetime.
class BulkFreeScope {
 public:
  explicit BulkFreeScope(ObjectNet& net);
  ~BulkFreeScope();
  BulkFreeScope(const BulkFreeScope&) = delete;
  BulkFreeScope& operator=(const BulkFreeScope&) = delete;

 private:
  ObjectNet& net_;
  bool bulk_, noResolve_;
};

// Every object that others refer to.
class TNode {
 public:
  explicit TNode(ObjectNet& net);
  virtual ~TNode();
  TNode(const TNode&) = delete;
  TNode& operator=(const TNode&) = delete;

  int32_t ID() const { return id_; }
  // Changes the field only; the node stays registered under its old id until registered again.
  void SetID(int32_t id) { id_ = id; }
  ObjectNet& Net() const { return *net_; }

  // The id as 4 raw bytes, first in every node record. Loading refuses an id that would make
  // the counter overflow.
  virtual void LoadFromReader(TReader& reader);
  virtual void SaveToWriter(TWriter& writer) const;

 private:
  friend class ObjectNet;
  ObjectNet* net_;
  int32_t id_;
  bool registered_ = false;
  bool loaded_ = false;  // the id came from a stream
  int32_t registeredId_ = NoNodeID;
};

// A link to one node, or none.
class TNodeLink {
 public:
  // A stand-alone link, owned by the object that holds it.
  explicit TNodeLink(ObjectNet& net) : TNodeLink(net, nullptr) {}
  virtual ~TNodeLink();
  TNodeLink(const TNodeLink&) = delete;
  TNodeLink& operator=(const TNodeLink&) = delete;

  int32_t ID() const { return id_; }
  TNode* GetNode();
  template <class T>
  T* GetNodeAs() {
    return dynamic_cast<T*>(GetNode());
  }
  void SetNode(TNode* node);
  void ClearIfID(int32_t id);
  ObjectNet& Net() const { return *net_; }

  // The target id as 4 raw bytes; the stored value is always the id field.
  virtual void LoadFromReader(TReader& reader);
  virtual void SaveToWriter(TWriter& writer) const;

 private:
  friend class ObjectNet;
  friend class TNodeLinkSet;
  TNodeLink(ObjectNet& net, TNodeLinkSet* set) : net_(&net), set_(set) {}
  void setId(int32_t id);

  ObjectNet* net_;
  TNodeLinkSet* set_;  // the set that owns this link, or none
  int32_t id_ = NoNodeID;
  TNode* node_ = nullptr;
  TNodeLink* prev_ = nullptr;  // chain of the links that hold the same id
  TNodeLink* next_ = nullptr;
};

// An ordered list of links; duplicates are allowed.
class TNodeLinkSet {
 public:
  using Compare = std::function<int(TNodeLink& a, TNodeLink& b)>;

  explicit TNodeLinkSet(ObjectNet& net) : net_(&net) {}
  virtual ~TNodeLinkSet();
  TNodeLinkSet(const TNodeLinkSet&) = delete;
  TNodeLinkSet& operator=(const TNodeLinkSet&) = delete;

  virtual void Add(TNode* node);
  void Insert(int32_t index, TNode* node);
  void Delete(int32_t index);
  void Remove(TNode* node);
  int32_t IndexOf(TNode* node);
  // Whether a link of the set resolves to node. Walks the links that hold the node's id, not
  // the set, so a record with thousands of elements answers as fast as one with few.
  bool Contains(TNode* node);
  void Move(int32_t curIndex, int32_t newIndex);
  void Clear();
  void RemoveID(int32_t id);
  TNode* GetNode(int32_t index);
  template <class T>
  T* GetNodeAs(int32_t index) {
    return dynamic_cast<T*>(GetNode(index));
  }
  int32_t GetID(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(links_.size()); }
  void Sort(const Compare& compare);
  ObjectNet& Net() const { return *net_; }

  // The count as a filer integer, then 4 raw bytes per link; loading appends.
  void LoadFromReader(TReader& reader);
  void SaveToWriter(TWriter& writer) const;

 private:
  void checkIndex(int32_t index, bool forInsert = false) const;
  TNodeLink& appendLink();

  friend class ObjectNet;
  ObjectNet* net_;
  std::vector<std::unique_ptr<TNodeLink>> links_;
  uint64_t mark_ = 0;  // the last link-clearing pass that took this set
};

}  // namespace tessera
