/*
 * Holds the array list and the linked list to the same behaviour where they agree, and tests them
 * apart where they differ, as in growth and error texts. bothLists supplies an empty list of each
 * kind, and values turns a list into plain integers for comparison. Lists own their items by
 * default, so tests pass fresh objects and delete by hand only what a list handed back or never
 * owned. Counted objects log when, and in which order, items are freed.
 */
#include "foundation/basalt/basaltlists.h"

#include <gtest/gtest.h>

#include "foundation/basalt/basaltboxed.h"
#include "tests/foundation/basalt_counted.h"

namespace tessera {

namespace {

// Compares by value, so that sorting has something to order.
class Num : public TBasaltLongInt {
 public:
  using TBasaltLongInt::TBasaltLongInt;
  // Casts without a check, so a list sorted this way may hold Num items only. Comparing rather
  // than subtracting keeps extreme values from overflowing.
  int CompareTo(const TBasaltObject& other) const override {
    int b = static_cast<const Num&>(other).Value();
    return Value() < b ? -1 : Value() > b;
  }
};

// A nil item appears as -1; other items must be boxed integers, as the cast is unchecked.
std::vector<int> values(TBasaltAbstractList& list) {
  std::vector<int> out;
  for (auto it = list.Iterator(); it->HasNext();) {
    auto* n = static_cast<TBasaltLongInt*>(it->Next());
    out.push_back(n ? n->Value() : -1);
  }
  return out;
}

std::vector<std::unique_ptr<TBasaltAbstractList>> bothLists() {
  std::vector<std::unique_ptr<TBasaltAbstractList>> lists;
  lists.push_back(std::make_unique<TBasaltArrayList>());
  lists.push_back(std::make_unique<TBasaltLinkedList>());
  return lists;
}

TEST(BasaltArrayList, GrowthAndCapacityErrors) {
  TBasaltArrayList list;
  std::vector<int> capacities;
  for (int i = 0; i < 9; ++i) {
    list.Add(new TBasaltLongInt(i));
    // Notes a capacity only when it changed, so the vector holds the growth steps.
    if (capacities.empty() || capacities.back() != list.Capacity())
      capacities.push_back(list.Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12}));
  for (int i = 9; i < 77; ++i) list.Add(nullptr);
  // Growth widens with size: steps of four alone would have stopped at 80 for these 77 items.
  EXPECT_EQ(list.Capacity(), 95);
  // 77 items do not fit into 3 slots, so shrinking below Count raises instead of cutting items
  // off.
  EXPECT_EQ(messageOf([&] { list.SetCapacity(3); }), "Kapazität der Liste ist erschöpft (3)");
  EXPECT_THROW(list.SetCapacity(134217728), EBasaltCollectionError);
  list.Clear();
  EXPECT_EQ(list.Capacity(), 0);
}

TEST(BasaltArrayList, IndexErrorsNameTheIndex) {
  TBasaltArrayList list;
  list.Add(new TBasaltLongInt(1));
  list.Add(new TBasaltLongInt(2));
  // With two items the valid indices are 0 and 1. The message carries the offending index, for
  // Exchange the bad one of the two, and the failed calls leave the items unchanged.
  EXPECT_EQ(messageOf([&] { list.Get(2); }), "Listenindex überschreitet das Maximum (2)");
  EXPECT_EQ(messageOf([&] { list.Delete(-1, true); }), "Listenindex überschreitet das Maximum (-1)");
  EXPECT_EQ(messageOf([&] { list.Put(5, nullptr); }), "Listenindex überschreitet das Maximum (5)");
  EXPECT_EQ(messageOf([&] { list.Exchange(0, 7); }), "Listenindex überschreitet das Maximum (7)");
  EXPECT_EQ(messageOf([&] { list.Insert(3, nullptr); }),
            "Listenindex überschreitet das Maximum (3)");
  list.Insert(2, new TBasaltLongInt(3));  // at Count appends
  EXPECT_EQ(values(list), (std::vector<int>{1, 2, 3}));
}

TEST(BasaltLists, InsertDeleteExchangeRemoveAndPack) {
  for (auto& list : bothLists()) {
    auto* a = new TBasaltLongInt(1);
    list->Add(a);
    list->Add(nullptr);
    list->Add(new TBasaltLongInt(2));
    list->Add(nullptr);
    list->Insert(0, new TBasaltLongInt(0));
    // Turns 0, 1, nil, 2, nil into 0, 1, 2.
    list->Pack();
    EXPECT_EQ(values(*list), (std::vector<int>{0, 1, 2}));
    list->Exchange(0, 2);
    EXPECT_EQ(values(*list), (std::vector<int>{2, 1, 0}));
    list->Add(new TBasaltLongInt(1));
    // Removes only the first equal item and hands it back.
    TBasaltLongInt probe(1);
    // The probe is a different object and matches by Equals. With false the item is not freed, so
    // the caller has to delete it.
    EXPECT_EQ(list->Remove(&probe, false), a);
    delete a;
    EXPECT_EQ(values(*list), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(list->IndexOf(&probe), 2);
    EXPECT_TRUE(list->Contains(&probe));
    EXPECT_EQ(list->IndexOf(nullptr), -1);
    // With true the item is freed, so there is nothing to hand back.
    EXPECT_EQ(list->Delete(0, true), nullptr);
    EXPECT_EQ(list->Count(), 2);
  }
}

TEST(BasaltLists, ClearFreesOwnedItemsLastFirst) {
  std::vector<int> freed;
  {
    TBasaltArrayList list;
    for (int i = 1; i <= 3; ++i) list.Add(new Counted(i, freed));
    list.Clear();
    // The array list frees from the end to the front.
    EXPECT_EQ(freed, (std::vector<int>{3, 2, 1}));
  }
  freed.clear();
  {
    TBasaltLinkedList list;
    auto* shared = new Counted(7, freed);
    list.Add(shared);
    list.Add(shared);  // held twice, freed once
    list.Add(new Counted(8, freed));
  }
  // The linked list frees from the front, and must notice the repeated pointer or it would delete
  // the object twice.
  EXPECT_EQ(freed, (std::vector<int>{7, 8}));
  freed.clear();
  auto* kept = new Counted(9, freed);
  {
    // Built with false, the list does not own its items, and the object outlives it.
    TBasaltArrayList list(false);
    list.Add(kept);
  }
  EXPECT_TRUE(freed.empty());
  delete kept;
}

TEST(BasaltLists, SortedAddAndDuplicates) {
  struct Case {
    TDuplicates dup;
    bool added;
    std::string error;
  } cases[] = {{TDuplicates::dupIgnore, false, ""},
               {TDuplicates::dupError, false, "Keine Duplikate in der Liste erlaubt."},
               {TDuplicates::dupAccept, true, ""}};
  for (const Case& c : cases) {
    for (auto& list : bothLists()) {
      for (int v : {5, 1, 3}) list->Add(new Num(v));
      // Switching sorting on also orders the items that are already there.
      list->SetSorted(true);
      EXPECT_EQ(values(*list), (std::vector<int>{1, 3, 5}));
      list->SetDuplicates(c.dup);
      auto dup = std::make_unique<Num>(3);
      bool added = false;
      // When Add refuses, by returning false or by raising, the object still belongs to the
      // caller. The unique_ptr therefore keeps it until the list has really taken it.
      EXPECT_EQ(messageOf([&] { added = list->Add(dup.get()); }), c.error);
      EXPECT_EQ(added, c.added);
      if (added) {
        // A new duplicate lands in front of its equals.
        EXPECT_EQ(list->Get(1), dup.get());
        // The list owns it now; without the release it would be freed twice.
        dup.release();
      } else {
        EXPECT_EQ(list->Count(), 3);
      }
    }
  }
}

TEST(BasaltLists, SortUsesTheCompareEventAndInsertIgnoresSorting) {
  for (auto& list : bothLists()) {
    for (int v : {2, 9, 4, 7}) list->Add(new Num(v));
    list->OnCompare = [](TBasaltAbstractList&, TBasaltObject* a, TBasaltObject* b, int& r) {
      // The event replaces CompareTo and returns its verdict through r; b minus a gives descending
      // order.
      r = static_cast<Num*>(b)->Value() - static_cast<Num*>(a)->Value();
    };
    list->Sort();
    EXPECT_EQ(values(*list), (std::vector<int>{9, 7, 4, 2}));
    list->SetSorted(true);
    // Insert obeys the index even in a sorted list, so 1 stands before 9 and the order is broken
    // until it is deleted below.
    list->Insert(0, new Num(1));
    EXPECT_EQ(values(*list), (std::vector<int>{1, 9, 7, 4, 2}));
    int index;
    Num probe(7);
    list->SetSorted(false);
    list->Delete(0, true);
    EXPECT_TRUE(list->Find(&probe, index));
    EXPECT_EQ(index, 1);
  }
}

TEST(BasaltLists, IteratorAddAndRemove) {
  for (auto& list : bothLists()) {
    list->Add(new TBasaltLongInt(1));
    list->Add(new TBasaltLongInt(2));
    // The cursor starts between 1 and 2. Add inserts there and steps past the new item, so Next
    // returns 2 and not 5. Previous goes back over the same 2, which makes it the item that Remove
    // takes.
    auto it = list->ListIterator(1);
    it->Add(new TBasaltLongInt(5));
    EXPECT_EQ(static_cast<TBasaltLongInt*>(it->Next())->Value(), 2);
    EXPECT_EQ(values(*list), (std::vector<int>{1, 5, 2}));
    EXPECT_EQ(static_cast<TBasaltLongInt*>(it->Previous())->Value(), 2);
    EXPECT_EQ(it->Remove(true), nullptr);  // after Previous
    // The cursor now stands at the end of the two items left.
    EXPECT_EQ(it->NextIndex(), 2);
    EXPECT_FALSE(it->HasNext());
    EXPECT_EQ(values(*list), (std::vector<int>{1, 5}));
  }
}

TEST(BasaltArrayList, SecondIteratorRemoveRaisesTheIndexError) {
  TBasaltArrayList list;
  list.Add(new TBasaltLongInt(1));
  list.Add(new TBasaltLongInt(2));
  auto it = list.ListIterator(0);
  it->Next();
  it->Remove(true);
  // The first Remove used up the item that Next returned; the array list reports the missing one
  // as index -1.
  EXPECT_EQ(messageOf([&] { it->Remove(true); }), "Listenindex überschreitet das Maximum (-1)");
  EXPECT_EQ(values(list), std::vector<int>{2});
}

TEST(BasaltLinkedList, IteratorErrors) {
  TBasaltLinkedList list;
  list.Add(new TBasaltLongInt(1));
  // Count itself is a valid start, the position behind the last item; one further raises.
  auto end = list.ListIterator(1);
  EXPECT_FALSE(end->HasNext());
  EXPECT_EQ(messageOf([&] { end->Next(); }), "Angefordertes Listenelement nicht gefunden.");
  // Remove needs an item returned by Next or Previous before it, and the failed Next does not
  // count.
  EXPECT_EQ(messageOf([&] { end->Remove(true); }), "Illegaler Befehlsaufruf.");
  EXPECT_EQ(messageOf([&] { list.ListIterator(2); }), "Listenindex überschreitet das Maximum (2)");
  EXPECT_EQ(messageOf([&] { list.ListIterator(0)->Previous(); }),
            "Angefordertes Listenelement nicht gefunden.");
  // For the same mistake the linked list has another message than the array list.
  EXPECT_EQ(messageOf([&] { list.Get(1); }), "Angefordertes Listenelement nicht gefunden.");
}

TEST(BasaltLists, AssignCopiesItemsDeeply) {
  TBasaltArrayList source;
  source.Add(new TBasaltString("a"));
  source.Add(nullptr);
  source.Add(new TBasaltDouble(2.5));
  TBasaltLinkedList copy;
  // Assign discards this item before it takes the copies.
  copy.Add(new TBasaltLongInt(9));
  copy.Assign(source);
  ASSERT_EQ(copy.Count(), 3);
  // The copies are equal but separate objects, so each list can free its own; nil stays nil.
  EXPECT_NE(copy.Get(0), source.Get(0));
  EXPECT_TRUE(copy.Get(0)->Equals(*source.Get(0)));
  EXPECT_EQ(copy.Get(1), nullptr);
  EXPECT_TRUE(copy.Get(2)->Equals(*source.Get(2)));
  copy.Assign(copy);  // keeps its items
  EXPECT_EQ(copy.Count(), 3);
  TBasaltLongInt notAList;
  EXPECT_THROW(copy.Assign(notAList), EBasaltAssignError);
}

}  // namespace

}  // namespace tessera
