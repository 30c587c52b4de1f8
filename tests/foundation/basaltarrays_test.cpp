/*
 * Streams the string, integer and matrix containers out and back and provokes their capacity,
 * index and size errors. RoundTrip carries the streaming tests: it writes an object to memory,
 * rewinds and lets the object reader build a new instance, which the tests cast to the expected
 * class. The size test goes around it and writes two dimensions by hand, and the last test looks
 * up class names in the registry.
 */
#include "foundation/basalt/basaltarrays.h"

#include <gtest/gtest.h>

#include "foundation/basalt/basaltboxed.h"
#include "foundation/basalt/basaltexceptions.h"
#include "foundation/basalt/basaltpersistence.h"

namespace tessera {

namespace {

// Writes the object into a memory stream and reads a new one back by its class name.
std::unique_ptr<TBasaltPersistent> RoundTrip(TBasaltPersistent& object) {
  TBasaltMemoryStream stream;
  {
    // The writers end with this block, before the stream is rewound and read.
    TBasaltStreamWriter writer(stream, 0);
    TBasaltObjectWriter objects(writer);
    objects.WriteObject(&object);
  }
  stream.SetPosition(0);
  TBasaltStreamReader reader(stream, 0);
  TBasaltObjectReader objects(reader);
  return std::unique_ptr<TBasaltPersistent>(objects.ReadObject());
}

}  // namespace

TEST(BasaltArrays, ArraysStreamTheirUsedSlots) {
  TBasaltStringArray strings(4);
  strings.Put(0, "Mathe");
  strings.Put(2, "Deutsch");
  auto back = RoundTrip(strings);
  auto* copy = dynamic_cast<TBasaltStringArray*>(back.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Capacity(), 4);
  // Count is the highest used slot plus one: slots 0 and 2 give 3, and the untouched slot 1 reads
  // as an empty text.
  EXPECT_EQ(copy->Count(), 3);
  EXPECT_EQ(copy->Get(0), "Mathe");
  EXPECT_EQ(copy->Get(1), "");
  EXPECT_EQ(copy->Get(2), "Deutsch");

  TBasaltIntegerArray ints(2);
  ints.Put(1, -7);
  auto intsBack = RoundTrip(ints);
  EXPECT_EQ(dynamic_cast<TBasaltIntegerArray&>(*intsBack).Get(1), -7);
}

TEST(BasaltArrays, CapacityAndIndexErrors) {
  TBasaltStringArray strings(3);
  strings.Put(2, "x");
  try {
    // Slot 2 is in use, so two slots cannot hold the content; the message names the refused
    // capacity.
    strings.SetCapacity(2);
    FAIL();
  } catch (const EBasaltStringArrayError& e) {
    EXPECT_EQ(e.Message(), "Kapazität der Liste ist erschöpft (2)");
  }
  EXPECT_THROW(TBasaltIntegerArray(134217728), EBasaltIntegerArrayError);
  EXPECT_THROW(strings.Get(3), EBasaltStringArrayError);
  EXPECT_THROW(strings.Put(-1, "x"), EBasaltStringArrayError);
  strings.Clear();
  EXPECT_EQ(strings.Capacity(), 0);
  EXPECT_EQ(strings.Count(), 0);
}

TEST(BasaltArrays, MatrixKeepsCellsAndStreams) {
  TBasaltShortIntMatrix m(2, 3);
  m.Put(0, 0, -5);
  m.Put(1, 2, 7);
  auto back = RoundTrip(m);
  auto& copy = dynamic_cast<TBasaltShortIntMatrix&>(*back);
  EXPECT_EQ(copy.RowCount(), 2);
  EXPECT_EQ(copy.ColCount(), 3);
  EXPECT_EQ(copy.Get(0, 0), -5);
  EXPECT_EQ(copy.Get(1, 2), 7);
  EXPECT_EQ(copy.Get(1, 1), 0);
  // Cells inside both shapes stay and new ones start at 0; (1, 2) held 7, but column 2 is gone
  // now, so reading it raises.
  m.SetSize(3, 2);
  EXPECT_EQ(m.Get(0, 0), -5);
  EXPECT_EQ(m.Get(2, 1), 0);
  EXPECT_THROW(m.Get(1, 2), EBasaltCollectionError);
  EXPECT_TRUE(TBasaltShortIntMatrix(0, 5).IsEmpty());
}

TEST(BasaltArrays, HugeSizesFromAStreamFailWithoutAllocating) {
  TBasaltMemoryStream stream;
  {
    TBasaltStreamWriter writer(stream, 0);
    // 2^30 rows times 2^30 columns is 2^60 cells, far beyond 32 bits, while a single cell follows.
    writer.WriteInteger(1 << 30);
    writer.WriteInteger(1 << 30);
    writer.WriteShortInt(1);
  }
  stream.SetPosition(0);
  TBasaltStreamReader reader(stream, 0);
  TBasaltObjectReader objects(reader);
  TBasaltShortIntMatrix m;
  EXPECT_THROW(m.ReadObject(objects), EBasaltStreamReaderError);
}

TEST(BasaltArrays, ContainersAreRegistered) {
  for (const char* name : {"TBasaltStringArray", "TBasaltIntegerArray", "TBasaltShortIntMatrix",
                           "TBasaltStack", "TBasaltQueue"})
    EXPECT_NE(ClassRegistry().FindClass(name), nullptr) << name;
}

}  // namespace tessera
