#include "model/objectnet.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "foundation/core/errors.h"
#include "model/encoder.h"
#include "model/plan.h"

namespace tessera {

namespace {

// A node with one stand-alone link and one link set, as model objects hold them.
class Item : public TNode {
 public:
  explicit Item(ObjectNet& net) : TNode(net), link(net), set(net) {}
  TNodeLink link;
  TNodeLinkSet set;
};

void loadId(TNode& node, int32_t id) {
  auto s = Encoder().raw32(id).stream();
  TReader r(s);
  node.LoadFromReader(r);
}

void loadLink(TNodeLink& link, int32_t id) {
  auto s = Encoder().raw32(id).stream();
  TReader r(s);
  link.LoadFromReader(r);
}

}  // namespace

TEST(ObjectNet, FirstNodesCountFromZero) {
  ObjectNet net;
  TNode a(net), b(net);
  EXPECT_EQ(a.ID(), 0);
  EXPECT_EQ(b.ID(), 1);
  EXPECT_EQ(net.Find(1), &b);
}

TEST(ObjectNet, LoadingRaisesTheCounterOnly) {
  struct Case { int32_t stored; int32_t next; };
  for (Case c : {Case{500, 501}, Case{7, 21}, Case{-3, 21}}) {
    ObjectNet net;
    net.RaiseIDCounter(20);
    TNode n(net);  // 21
    loadId(n, c.stored);
    EXPECT_EQ(net.Find(c.stored), &n);
    EXPECT_EQ(net.Find(21) == &n, c.stored == 21);
    TNode next(net);
    EXPECT_EQ(next.ID(), c.stored == 500 ? 501 : 22) << c.stored;
  }
}

TEST(ObjectNet, LoadRefusesAnIdTheCounterCouldNotPass) {
  ObjectNet net;
  TNode n(net);
  EXPECT_THROW(loadId(n, INT32_MAX), EReadError);
  EXPECT_EQ(net.Find(0), &n);  // left as it was
  loadId(n, INT32_MAX - 1);
  TNode last(net);
  EXPECT_EQ(last.ID(), INT32_MAX);
  EXPECT_THROW(TNode{net}, EListError);  // never a shared id
}

TEST(ObjectNet, DeletingANodeClearsEveryLinkToIt) {
  ObjectNet net;
  auto target = std::make_unique<TNode>(net);
  TNode other(net);
  Item holder(net);
  TNodeLink standalone(net);
  standalone.SetNode(target.get());
  holder.link.SetNode(target.get());
  for (TNode* n : {target.get(), &other, target.get(), target.get()}) holder.set.Add(n);
  // A set that holds the target once, between other links.
  TNodeLinkSet once(net);
  for (TNode* n : {&other, target.get(), static_cast<TNode*>(&holder)}) once.Add(n);
  ASSERT_EQ(net.LinkCountTo(target->ID()), 6u);

  target.reset();
  EXPECT_EQ(standalone.ID(), NoNodeID);
  EXPECT_EQ(standalone.GetNode(), nullptr);
  EXPECT_EQ(holder.link.ID(), NoNodeID);
  ASSERT_EQ(holder.set.Count(), 1);
  EXPECT_EQ(holder.set.GetNode(0), &other);
  ASSERT_EQ(once.Count(), 2);
  EXPECT_EQ(once.GetNode(0), &other);
  EXPECT_EQ(once.GetNode(1), &holder);
}

TEST(ObjectNet, LinksResolveLazilyAndRetryUntilFound) {
  ObjectNet net;
  TNodeLink link(net);
  loadLink(link, 42);  // read before its target
  EXPECT_EQ(link.GetNode(), nullptr);
  TNode target(net);
  EXPECT_EQ(link.GetNode(), nullptr);
  loadId(target, 42);
  EXPECT_EQ(link.GetNode(), &target);
  EXPECT_EQ(link.ID(), 42);
}

// Reading another id into a link drops the node cached for the old one, so that the link
// never hands out its former target.
TEST(ObjectNet, LoadingAnotherIdDropsTheCachedNode) {
  ObjectNet net;
  TNode a(net), b(net);
  TNodeLink link(net);
  link.SetNode(&a);
  loadLink(link, b.ID());
  EXPECT_EQ(link.GetNode(), &b);
  loadLink(link, b.ID());  // the same id keeps its resolved node
  EXPECT_EQ(link.GetNode(), &b);
  loadLink(link, 999);
  EXPECT_EQ(link.GetNode(), nullptr);
}

TEST(ObjectNet, RemoveTakesOnlyTheNodesOwnEntry) {
  ObjectNet net;
  auto first = std::make_unique<TNode>(net);  // 0
  TNode second(net);                          // 1
  second.SetID(0);
  net.Add(second);  // replaces first's entry
  EXPECT_EQ(net.Find(0), &second);
  EXPECT_EQ(net.Find(1), nullptr);  // moved, not registered twice
  net.Remove(*first);
  EXPECT_EQ(net.Find(0), &second);
}

TEST(ObjectNet, RenumberingGivesTheNegativeRunFreshIdsAndRewritesLinks) {
  ObjectNet net;
  Item holder(net);
  std::vector<std::unique_ptr<Item>> items;
  for (int32_t stored : {-1, -2, -3, -5, 30}) {
    items.push_back(std::make_unique<Item>(net));
    loadId(*items.back(), stored);
  }
  loadLink(holder.link, -2);
  for (int32_t id : {-2, -3, -5, -1}) {
    auto s = Encoder().integer(1).raw32(id).stream();
    TReader r(s);
    holder.set.LoadFromReader(r);
  }
  net.RenumberNegativeIDs();

  EXPECT_EQ(items[0]->ID(), 31);
  EXPECT_EQ(items[1]->ID(), 32);
  EXPECT_EQ(items[2]->ID(), 33);
  EXPECT_EQ(items[3]->ID(), -5);  // -4 breaks the run
  EXPECT_EQ(net.Find(-1), nullptr);
  EXPECT_EQ(holder.link.ID(), 32);
  EXPECT_EQ(holder.link.GetNode(), items[1].get());
  const int32_t expected[] = {32, 33, -5, -1};  // -1 is the empty link, never a target
  for (int i = 0; i < 4; ++i) EXPECT_EQ(holder.set.GetID(i), expected[i]);
  items[1].reset();  // the rewritten links are known as links to it
  EXPECT_EQ(holder.link.ID(), NoNodeID);
  EXPECT_EQ(holder.set.Count(), 3);
}

TEST(ObjectNet, MassFreeResolvesNothingAndLeavesNoDanglingLink) {
  ObjectNet net;
  auto target = std::make_unique<TNode>(net);
  TNode other(net);
  Item holder(net);
  holder.link.SetNode(target.get());
  holder.set.Add(target.get());
  ASSERT_EQ(holder.link.GetNode(), target.get());
  {
    BulkFreeScope bulk(net);
    EXPECT_TRUE(net.BulkFree() && net.NoResolve());
    EXPECT_EQ(holder.link.GetNode(), nullptr);  // even with a cached node
    holder.link.SetNode(&other);
    EXPECT_EQ(holder.link.ID(), 0);  // ids stay during a mass free
    holder.link.SetNode(target.get());
    target.reset();
  }
  EXPECT_FALSE(net.BulkFree() || net.NoResolve());
  EXPECT_EQ(holder.set.Count(), 1);  // no link upkeep ran
  EXPECT_EQ(holder.link.GetNode(), nullptr);
  EXPECT_EQ(holder.set.GetNode(0), nullptr);
}

// Freeing the whole net leaves the index alone and empties it at the end. What outlives the
// teardown is unknown to the net: its links hold their ids, resolve to nothing while no node
// has the id, and go back into the index when used.
TEST(ObjectNet, TeardownEmptiesTheNetAndLeavesSurvivorsSafe) {
  ObjectNet net;
  Item survivor(net);
  TNodeLinkSet survivorSet(net);
  TNodeLink relinked(net), reread(net);
  int32_t goneId = 0;
  {
    auto holder = std::make_unique<Item>(net);
    auto target = std::make_unique<TNode>(net);
    goneId = target->ID();
    holder->link.SetNode(target.get());
    for (int i = 0; i < 3000; ++i) holder->set.Add(target.get());  // several pool blocks
    for (TNodeLink* l : {&survivor.link, &relinked, &reread}) {
      l->SetNode(target.get());
      ASSERT_EQ(l->GetNode(), target.get());  // cached
    }
    survivorSet.Add(target.get());
    survivorSet.Add(holder.get());
    TeardownScope teardown(net);
    EXPECT_TRUE(net.TearingDown() && net.BulkFree() && net.NoResolve());
    EXPECT_FALSE(survivorSet.Contains(target.get()));
    EXPECT_EQ(net.LinkCountTo(goneId), 0u);
    target.reset();
    holder.reset();
  }
  EXPECT_FALSE(net.TearingDown() || net.BulkFree() || net.NoResolve());
  EXPECT_EQ(net.NodeCount(), 0u);
  EXPECT_EQ(net.LinkCountTo(goneId), 0u);
  EXPECT_EQ(survivor.link.ID(), goneId);
  EXPECT_EQ(survivor.link.GetNode(), nullptr);
  EXPECT_EQ(survivorSet.GetNode(0), nullptr);
  EXPECT_EQ(survivorSet.GetNode(1), nullptr);

  // A node read under the old id: the links find it, and lose it when it dies.
  auto loaded = std::make_unique<TNode>(net);
  loadId(*loaded, goneId);
  loadLink(reread, goneId);  // same id as before, but the cached node is gone
  EXPECT_EQ(survivor.link.GetNode(), loaded.get());
  EXPECT_EQ(survivorSet.GetNode(0), loaded.get());
  EXPECT_EQ(reread.GetNode(), loaded.get());
  EXPECT_EQ(net.LinkCountTo(goneId), 3u);
  loaded.reset();
  EXPECT_EQ(survivor.link.ID(), NoNodeID);
  EXPECT_EQ(reread.ID(), NoNodeID);
  EXPECT_EQ(survivorSet.Count(), 1);

  // Linked anew straight away: the link goes back into the index with its new node.
  auto fresh = std::make_unique<TNode>(net);
  relinked.SetNode(fresh.get());
  EXPECT_EQ(relinked.GetNode(), fresh.get());
  EXPECT_EQ(net.LinkCountTo(fresh->ID()), 1u);
  fresh.reset();
  EXPECT_EQ(relinked.ID(), NoNodeID);
}

TEST(ObjectNet, LinkSetOperations) {
  ObjectNet net;
  TNode a(net), b(net), c(net);
  TNodeLinkSet set(net);
  set.Add(&b);
  set.Insert(0, &a);
  set.Add(nullptr);
  set.Add(&c);
  EXPECT_EQ(set.IndexOf(nullptr), 2);
  EXPECT_EQ(set.IndexOf(&c), 3);
  set.Move(3, 0);
  EXPECT_EQ(set.GetNode(0), &c);
  set.Remove(nullptr);
  set.Sort([](TNodeLink& x, TNodeLink& y) { return x.ID() - y.ID(); });
  EXPECT_EQ(set.GetID(0), a.ID());
  EXPECT_EQ(set.GetID(2), c.ID());
  set.Delete(0);
  EXPECT_EQ(set.Count(), 2);
  EXPECT_THROW(set.GetNode(2), EListError);
  EXPECT_THROW(set.GetID(-1), EListError);
  EXPECT_THROW(set.Insert(3, &a), EListError);
  set.Clear();
  EXPECT_EQ(net.LinkCountTo(b.ID()), 0u);
}

TEST(ObjectNet, StreamForms) {
  ObjectNet net;
  TNode a(net), b(net);
  loadId(b, 300);
  TNodeLinkSet set(net);
  set.Add(&b);
  set.Add(&a);
  set.Add(&b);
  TNodeLink empty(net);
  TMemoryStream out;
  {
    TWriter w(out);
    a.SaveToWriter(w);
    empty.SaveToWriter(w);
    set.SaveToWriter(w);
  }
  auto expected = Encoder().raw32(0).raw32(-1).integer(3).raw32(300).raw32(0).raw32(300).bytes;
  EXPECT_EQ(out.Bytes(), expected);

  TNodeLinkSet back(net);
  back.Add(&a);
  out.SetPosition(8);
  TReader r(out);
  back.LoadFromReader(r);  // appends
  ASSERT_EQ(back.Count(), 4);
  EXPECT_EQ(back.GetNode(1), &b);
  EXPECT_EQ(back.GetNode(2), &a);
}

TEST(ObjectNet, LinkSetRefusesACountBeyondTheStream) {
  ObjectNet net;
  TNodeLinkSet set(net);
  for (auto bytes : {Encoder().integer(1000000).raw32(1).bytes, Encoder().integer(-1).bytes}) {
    TMemoryStream s(bytes);
    TReader r(s);
    EXPECT_THROW(set.LoadFromReader(r), EReadError);
  }
  EXPECT_EQ(set.Count(), 0);
}

TEST(Plan, TwoPlansNeverSeeEachOthersNodes) {
  Plan one, two;
  TNode a(one.Net()), b(two.Net());
  ASSERT_EQ(a.ID(), b.ID());
  TNodeLink inOne(one.Net()), inTwo(two.Net());
  loadLink(inOne, a.ID());
  loadLink(inTwo, b.ID());
  EXPECT_EQ(inOne.GetNode(), &a);
  EXPECT_EQ(inTwo.GetNode(), &b);
  TNode late(two.Net());
  loadId(late, 77);
  loadLink(inOne, 77);
  EXPECT_EQ(inOne.GetNode(), nullptr);
}

TEST(Plan, TheIdCounterNeverGoesBackWithinARun) {
  auto current = std::make_unique<Plan>();
  for (int i = 0; i < 5; ++i) TNode{current->Net()};
  current->Clear();  // the plan reset keeps the counter
  EXPECT_EQ(TNode{current->Net()}.ID(), 5);

  auto loaded = std::make_unique<Plan>();  // read elsewhere, counter of its own
  TNode fromFile(loaded->Net());
  loadId(fromFile, 2);
  ReplacePlan(current, std::move(loaded));
  TNode fresh(current->Net());
  EXPECT_EQ(fresh.ID(), 6);
}

// A file may hold one id twice: the node read later takes it, the earlier waits for it.
TEST(ObjectNet, ALaterNodeTakesAnIdAndTheEarlierGetsItBackWhenItLeaves) {
  ObjectNet net;
  auto first = std::make_unique<Item>(net), second = std::make_unique<Item>(net),
       third = std::make_unique<Item>(net);
  TNode fresh(net);
  loadId(*first, 40);
  TNodeLink toFirst(net);
  toFirst.SetNode(first.get());  // resolved before the others were read
  loadId(*second, 40);
  loadId(*third, 40);
  EXPECT_EQ(net.Find(40), third.get());
  EXPECT_EQ(toFirst.GetNode(), first.get());
  // The last to wait takes the id back first.
  third.reset();
  EXPECT_EQ(net.Find(40), second.get());
  second.reset();
  EXPECT_EQ(net.Find(40), first.get());
  EXPECT_EQ(toFirst.GetNode(), first.get());
  first.reset();
  EXPECT_EQ(net.Find(40), nullptr);
  EXPECT_EQ(toFirst.GetNode(), nullptr);
  // An id a node only got when it was made is taken over just the same, and given up when the
  // node is read.
  TNode reader(net);
  const int32_t freshId = fresh.ID();
  loadId(reader, freshId);
  EXPECT_EQ(net.Find(freshId), &reader);
  loadId(fresh, 41);
  EXPECT_EQ(net.Find(freshId), &reader);
  EXPECT_EQ(net.Find(41), &fresh);
}

// Whichever of two nodes under one id dies, the links that resolved to it go, and only those.
TEST(ObjectNet, LinksToOneOfTwoNodesUnderAnIdGoWithIt) {
  for (bool laterDies : {false, true}) {
    SCOPED_TRACE(laterDies);
    ObjectNet net;
    auto earlier = std::make_unique<Item>(net), later = std::make_unique<Item>(net);
    loadId(*earlier, 40);
    Item holder(net);
    holder.set.Add(earlier.get());
    TNodeLink toEarlier(net);
    toEarlier.SetNode(earlier.get());
    loadId(*later, 40);
    loadLink(holder.link, 40);  // not resolved yet: it resolves to the holder of the id
    holder.set.Add(later.get());
    auto s = Encoder().integer(1).raw32(40).stream();
    TReader r(s);
    holder.set.LoadFromReader(r);
    ASSERT_EQ(holder.set.Count(), 3);
    if (laterDies) {
      later.reset();
      EXPECT_EQ(net.Find(40), earlier.get());
      EXPECT_EQ(holder.link.ID(), NoNodeID);  // it would have resolved to the one that went
      ASSERT_EQ(holder.set.Count(), 1);
      EXPECT_EQ(holder.set.GetNode(0), earlier.get());
      EXPECT_EQ(toEarlier.GetNode(), earlier.get());
      earlier.reset();
      EXPECT_EQ(holder.set.Count(), 0);
      EXPECT_EQ(toEarlier.GetNode(), nullptr);
    } else {
      earlier.reset();
      EXPECT_EQ(toEarlier.ID(), NoNodeID);
      EXPECT_EQ(toEarlier.GetNode(), nullptr);
      EXPECT_EQ(net.Find(40), later.get());
      EXPECT_EQ(holder.link.GetNode(), later.get());
      ASSERT_EQ(holder.set.Count(), 2);
      EXPECT_EQ(holder.set.GetNode(0), later.get());
      EXPECT_EQ(holder.set.GetNode(1), later.get());
    }
    EXPECT_EQ(net.LinkCountTo(40), laterDies ? 0u : 3u);
  }
}

// Two nodes stored under -2 both get fresh ids; each link follows the node it resolves to.
TEST(ObjectNet, RenumberingGivesEachNodeUnderANegativeIdItsOwn) {
  ObjectNet net;
  net.RaiseIDCounter(50);
  Item holder(net);
  auto one = std::make_unique<Item>(net), earlier = std::make_unique<Item>(net),
       later = std::make_unique<Item>(net);
  loadId(*one, -1);
  loadId(*earlier, -2);
  TNodeLink toEarlier(net);
  toEarlier.SetNode(earlier.get());
  loadId(*later, -2);
  loadLink(holder.link, -2);
  net.RenumberNegativeIDs();
  EXPECT_EQ(one->ID(), 55);
  EXPECT_EQ(later->ID(), 56);
  EXPECT_EQ(earlier->ID(), 57);
  EXPECT_EQ(net.Find(-2), nullptr);
  EXPECT_EQ(net.Find(57), earlier.get());
  EXPECT_EQ(toEarlier.ID(), 57);
  EXPECT_EQ(holder.link.ID(), 56);
  earlier.reset();
  EXPECT_EQ(toEarlier.GetNode(), nullptr);
  EXPECT_EQ(holder.link.GetNode(), later.get());
}

TEST(ObjectNet, LinkToANodeUnderMinusOneIsEmpty) {
  ObjectNet net;
  Item holder(net);
  auto node = std::make_unique<TNode>(net);
  loadId(*node, -1);
  holder.link.SetNode(node.get());
  EXPECT_EQ(holder.link.ID(), NoNodeID);
  node.reset();
  EXPECT_EQ(holder.link.GetNode(), nullptr);
}

TEST(ObjectNet, RenumberingThatWouldExhaustTheIdsChangesNothing) {
  ObjectNet net;
  TNode a(net), b(net), c(net);
  loadId(a, -1);
  loadId(b, -2);
  loadId(c, INT32_MAX - 1);
  EXPECT_THROW(net.RenumberNegativeIDs(), EListError);
  EXPECT_EQ(net.Find(-1), &a);
  EXPECT_EQ(net.Find(-2), &b);
  EXPECT_EQ(a.ID(), -1);
  EXPECT_EQ(net.IDCounter(), INT32_MAX - 1);
}

}  // namespace tessera

namespace tessera {

TEST(ObjectNet, ContainsAnswersAsIndexOfDoes) {
  ObjectNet net;
  Item holder(net), other(net);
  TNode inSet(net), twice(net), elsewhere(net), aloneLink(net), outside(net);
  auto gone = std::make_unique<TNode>(net);
  holder.set.Add(&inSet);
  holder.set.Add(&twice);
  holder.set.Add(&twice);
  holder.set.Add(gone.get());
  other.set.Add(&elsewhere);
  holder.link.SetNode(&aloneLink);
  holder.set.Remove(&twice);  // one of its two links goes
  gone.reset();
  // A link read before its node exists resolves once the node is read with that id.
  auto late = std::make_unique<TNode>(net);
  const int32_t lateId = net.IDCounter() + 100;
  holder.set.Add(nullptr);
  loadLink(other.link, lateId);
  {
    auto s = Encoder().integer(1).raw32(lateId).stream();
    TReader r(s);
    holder.set.LoadFromReader(r);
  }
  loadId(*late, lateId);
  for (TNode* node : {&inSet, &twice, &elsewhere, &aloneLink, &outside, late.get(),
                      static_cast<TNode*>(nullptr), static_cast<TNode*>(&holder)})
    EXPECT_EQ(holder.set.Contains(node), holder.set.IndexOf(node) >= 0)
        << (node ? node->ID() : -1);
  EXPECT_TRUE(holder.set.Contains(late.get()));
  EXPECT_TRUE(holder.set.Contains(&twice));
  EXPECT_FALSE(holder.set.Contains(&elsewhere));
}

}  // namespace tessera
