#include "model/redolib.h"

#include <gtest/gtest.h>

#include "foundation/core/errors.h"
#include "model/encoder.h"

namespace tessera {

namespace {

std::vector<uint8_t> savedActions(TActions& list) {
  TMemoryStream out;
  {
    TWriter w(out);
    list.SaveToWriter(w);
  }
  return out.Bytes();
}

}  // namespace

TEST(RedoLib, ActionStreamFormFieldByField) {
  ObjectNet net;
  TNode a(net), b(net), c(net);  // ids 0, 1, 2
  TActions list(net);
  auto action = std::make_unique<TAction>(net);
  action->Art1 = 1;
  action->Art2 = 2;
  action->Element.SetNode(&b);
  action->Links1.Add(&a);
  action->Links1.Add(&c);
  action->Link2.SetNode(&c);
  action->Vorher[0] = 4;
  action->Nachher[20] = 9;
  list.Add(std::move(action));

  Encoder e;
  e.integer(1).byte(1).byte(2).raw32(1);
  e.integer(2).raw32(0).raw32(2);  // Links1
  e.integer(0);                    // Links2
  e.raw32(-1).raw32(2);            // Link1 empty, Link2
  e.byte(4).zeros(20).zeros(20).byte(9);
  ASSERT_EQ(savedActions(list), e.bytes);

  TActions back(net);
  TMemoryStream in(e.bytes);
  TReader r(in);
  back.LoadFromReader(r);
  ASSERT_EQ(back.Count(), 1);
  TAction& read = *back[0];
  EXPECT_EQ(read.Art2, 2);
  EXPECT_EQ(read.Element.GetNode(), &b);
  EXPECT_EQ(read.Links1.GetNode(1), &c);
  EXPECT_EQ(read.Links2.Count(), 0);
  EXPECT_EQ(read.Link1.ID(), -1);
  EXPECT_EQ(read.Nachher[20], 9);
  EXPECT_EQ(r.Remaining(), 0);
}

TEST(RedoLib, UndoneListStoresItsCountOnlyAndRefusesItems) {
  TRedoneActions undone;
  TMemoryStream out;
  {
    TWriter w(out);
    undone.SaveToWriter(w);
  }
  EXPECT_EQ(out.Bytes(), Encoder().integer(0).bytes);
  for (int32_t count : {0, 3}) {
    TMemoryStream in(Encoder().integer(count).bytes);
    TReader r(in);
    if (count == 0)
      EXPECT_NO_THROW(undone.LoadFromReader(r));
    else
      EXPECT_THROW(undone.LoadFromReader(r), EReadError);
  }
}

// The log object holds no owned object and no module-wide flag: nothing ever logs through it,
// and a flag shared by every plan would tie plans read side by side together.
TEST(RedoLib, LogStartsEmptyInMode2) {
  TProtokolldatei log;
  EXPECT_EQ(log.Dateiname, "");
  EXPECT_EQ(log.Modus, 2);
  for (uint8_t b : log.Position) EXPECT_EQ(b, 0);
}

}  // namespace tessera
