// The object net of a plan: nodes with persistent integer ids in the plan's id map, and links
// and link sets that hold a target's id and resolve it lazily through that same map.
// Deleting a node clears every link to it, found through an index from target id to links.
// The links of sets come from the net's own pool, so that freeing a whole plan frees them in
// blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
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

  // The id map. Add replaces an entry under the same id: the node that held it waits,
  // displaced, and takes the id back when the newer holder leaves (a file may hold an id
  // twice, and the later node takes it). Remove removes the node's own entry only, never
  // another node's that has its id.
  void Add(TNode& node);
  void Remove(TNode& node);
  TNode* Find(int32_t id) const;
  size_t NodeCount() const { return static_cast<size_t>(nodes_.Count()); }
  // Empties the id map (after a mass free); the counter stays.
  void Clear();

  // Gives the nodes stored under -1, -2, ... (an unbroken run) fresh ids, displaced ones as
  // well, and rewrites the links that hold those ids to the node they resolve to.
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
  // Set while the whole net is freed (TeardownScope).
  bool TearingDown() const { return teardown_; }
  // Grows with every mass free and every emptying of the id map: what a cache holds of the
  // nodes from before may be gone.
  uint64_t FreiStand() const { return freiStand_; }

 private:
  friend class TNode;
  friend class TNodeLink;
  friend class TNodeLinkSet;
  friend class BulkFreeScope;
  friend class TeardownScope;

  // Fixed-size slots for the links of sets, handed out from blocks and taken back on a free
  // list. Slots given up in a teardown are not put back one by one: once no slot is in use,
  // the blocks go whole.
  class LinkPool {
   public:
    void* Take();
    void Give(void* slot);
    void Abandon(size_t count) { inUse_ -= count; }
    void ReleaseIfUnused();

   private:
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
    size_t usedInLast_ = 0;  // slots of the last block
    void* free_ = nullptr;   // each free slot starts with the next one's address
    size_t inUse_ = 0;
  };

  // Whether the link is in the index of this net's present generation; a link from before a
  // teardown is not, and its chain pointers are left over.
  bool indexed(const TNodeLink& link) const;
  void index(TNodeLink& link);
  void unindex(TNodeLink& link);
  void forgetNode(TNode& node);
  void endTeardown();
  void displace(TNode& node);
  void undisplace(TNode& node);
  size_t displacedCount(int32_t id) const;
  // The links to a dying node: those that resolved to it, and those that have not resolved
  // yet when nobody else holds its id.
  void clearLinksToNode(TNode& node, bool unresolvedToo);
  void clearLinks(int32_t id, const TNode* node, bool unresolvedToo);

  Plan* plan_;
  int32_t counter_ = -1;
  TBasaltIntegerHashMap<TNode*> nodes_;
  // Nodes whose id a later node took, by that id; the last one in takes it back first.
  std::unordered_map<int32_t, std::vector<TNode*>> displaced_;
  // Head of the chain of links that hold an id; the chain runs through the links themselves.
  TBasaltIntegerHashMap<TNodeLink*> linksTo_;
  // Counts the teardowns: the index of an earlier generation is gone.
  uint32_t generation_ = 0;
  bool bulkFree_ = false;
  bool noResolve_ = false;
  bool teardown_ = false;
  uint64_t freiStand_ = 0;
  LinkPool linkPool_;
  std::vector<TNodeLink*> scratchLinks_;
  std::vector<TNodeLink*> scratchSets_;  // the first link of each set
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

// The whole net is freed: a mass free that also leaves the id map and the link index alone,
// which it empties at its end. Objects that outlive it are not known to the net any more; a
// link among them goes back into the index when it is next used.
class TeardownScope {
 public:
  explicit TeardownScope(ObjectNet& net);
  ~TeardownScope();
  TeardownScope(const TeardownScope&) = delete;
  TeardownScope& operator=(const TeardownScope&) = delete;

 private:
  ObjectNet& net_;
  BulkFreeScope bulk_;
  bool outer_;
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
  // the counter overflow; an id another node holds is taken over (see ObjectNet::Add).
  virtual void LoadFromReader(TReader& reader);
  virtual void SaveToWriter(TWriter& writer) const;

 private:
  friend class ObjectNet;
  ObjectNet* net_;
  int32_t id_;
  bool registered_ = false;
  bool displaced_ = false;  // waits under registeredId_ for its holder to leave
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
  TNodeLink(ObjectNet& net, TNodeLinkSet* set)
      : net_(&net), set_(set), generation_(net.generation_) {}
  void setId(int32_t id);

  ObjectNet* net_;
  TNodeLinkSet* set_;  // the set that owns this link, or none
  int32_t id_ = NoNodeID;
  uint32_t generation_;  // of the net's index when the link was put into it
  TNode* node_ = nullptr;
  TNodeLink* prev_ = nullptr;  // chain of the links that hold the same id
  TNodeLink* next_ = nullptr;
};

// An ordered list of links; duplicates are allowed.
class TNodeLinkSet {
 public:
  using Compare = std::function<int(TNodeLink& a, TNodeLink& b)>;

  explicit TNodeLinkSet(ObjectNet& net) : net_(&net) {}
  virtual ~TNodeLinkSet() { freeLinks(); }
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
  // Grows with every change of which links the set holds or of their order; a cache of the
  // set compares it.
  uint64_t Changes() const { return changes_; }

  // The count as a filer integer, then 4 raw bytes per link; loading appends.
  void LoadFromReader(TReader& reader);
  void SaveToWriter(TWriter& writer) const;

 private:
  void checkIndex(int32_t index, bool forInsert = false) const;
  void roomForOne();
  TNodeLink* newLink();
  void freeLink(TNodeLink* link);
  void freeLinks();
  TNodeLink& appendLink();

  friend class ObjectNet;
  ObjectNet* net_;
  std::vector<TNodeLink*> links_;  // owned, from the net's pool
  uint64_t mark_ = 0;  // the last link-clearing pass that took this set
  uint64_t changes_ = 0;
};

}  // namespace tessera
