#include "tests/foundation/basalt_counted.h"
#include "foundation/basalt/basaltpersistence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "foundation/basalt/basaltlists.h"
#include "foundation/basalt/basaltmaps.h"
#include "foundation/basalt/basaltrtti.h"

namespace tessera {

namespace {

namespace props = tessera::basalt::props;
using Bytes = std::vector<uint8_t>;

// A streamed class with one property of each kind the tables support.
class TShape : public TBasaltPersistent {
  BASALT_CLASS(TShape)
  ~TShape() override { delete child_; }
  std::string Name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  uint8_t Colours() const { return colours_; }
  void SetColours(uint8_t c) { colours_ = c; }
  int16_t Size() const { return size_; }
  void SetSize(int16_t s) { size_ = s; }
  long double Price() const { return price_; }
  void SetPrice(long double p) { price_ = p; }
  TBasaltPersistent* Child() const { return child_; }
  void SetChild(TBasaltPersistent* c) {
    if (c != child_) delete child_;
    child_ = c;
  }
  TBasaltString* Label() const { return label_.get(); }

 private:
  std::string name_;
  uint8_t colours_ = 0;
  int16_t size_ = 0;
  long double price_ = 0;
  TBasaltPersistent* child_ = nullptr;
  std::unique_ptr<TBasaltString> label_ = std::make_unique<TBasaltString>();
};

constexpr const char* const ColourIdents[] = {"Rot", "Gruen", "Blau"};
const TBasaltPropInfo ShapeProps[] = {
    props::Str<TShape, &TShape::Name, &TShape::SetName>("Name"),
    props::Ord<TShape, &TShape::Colours, &TShape::SetColours>("Colours", TTypeKind::tkSet,
                                                              TOrdType::otUByte, ColourIdents),
    props::Ord<TShape, &TShape::Size, &TShape::SetSize>("Size", TTypeKind::tkInteger,
                                                        TOrdType::otSWord),
    props::Float<TShape, &TShape::Price, &TShape::SetPrice>("Price", TFloatType::ftCurr),
    props::Object<TShape, TBasaltPersistent, &TShape::Child, &TShape::SetChild>("Child"),
    props::Object<TShape, TBasaltString, &TShape::Label, nullptr>("Label"),
};
BASALT_DEFINE_CLASS(TShape, TBasaltPersistent, BASALT_FACTORY(TShape), ShapeProps)

class ObjectStreams : public ::testing::Test {
 protected:
  void SetUp() override { ClassRegistry().Register(&TShape::ClassInfo()); }

  static Bytes streamed(TBasaltPersistent* object, int bufferSize = 0) {
    TMemoryStream stream;
    {
      TBasaltStreamWriter writer(stream, bufferSize);
      TBasaltObjectWriter objects(writer);
      objects.WriteObject(object);
    }
    return stream.Bytes();
  }
  static std::unique_ptr<TBasaltPersistent> read(const Bytes& bytes, int bufferSize = 0) {
    TMemoryStream stream(bytes);
    TBasaltStreamReader reader(stream, bufferSize);
    TBasaltObjectReader objects(reader);
    return std::unique_ptr<TBasaltPersistent>(objects.ReadObject());
  }
  static size_t occurrences(const Bytes& bytes, const std::string& text) {
    size_t n = 0;
    for (auto it = bytes.begin();
         (it = std::search(it, bytes.end(), text.begin(), text.end())) != bytes.end(); ++it)
      ++n;
    return n;
  }
};

TEST_F(ObjectStreams, BooleanWritesItsIdentifier) {
  TBasaltBoolean yes(true);
  Bytes expected = {1, 0, 0, 0, 14, 0, 0, 0};
  for (char c : std::string("TBasaltBoolean")) expected.push_back(static_cast<uint8_t>(c));
  for (uint8_t b : Bytes{4, 0, 0, 0, 'T', 'r', 'u', 'e'}) expected.push_back(b);
  EXPECT_EQ(streamed(&yes), expected);
  EXPECT_EQ(streamed(nullptr), (Bytes{0, 0, 0, 0}));
}

TEST_F(ObjectStreams, SameObjectIsWrittenOnceDistinctEqualObjectsTwice) {
  TBasaltArrayList list;
  auto* shared = new TBasaltString("Raum 12");
  list.Add(shared);
  list.Add(shared);
  list.Add(new TBasaltString("Raum 12"));
  Bytes bytes = streamed(&list, 16);
  EXPECT_EQ(occurrences(bytes, "TBasaltString"), 2u);
  EXPECT_EQ(occurrences(bytes, "Raum 12"), 2u);
  auto back = read(bytes, 16);
  auto* copy = dynamic_cast<TBasaltArrayList*>(back.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->Count(), 3);
  EXPECT_EQ(copy->Get(0), copy->Get(1));
  EXPECT_NE(copy->Get(0), copy->Get(2));
  EXPECT_TRUE(copy->Get(2)->Equals(*shared));
}

TEST_F(ObjectStreams, MapOfBoxedValuesRoundTrips) {
  TBasaltHashMap map(64, 0.5);
  map.PutString("Mathe", new TBasaltDouble(4.5));
  map.PutString("Deutsch", new TBasaltDouble(-1.25));
  map.PutString("Sport", nullptr);
  map.Put(new TBasaltGuid(TGuid{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}), new TBasaltCurrency(5));
  for (int bufferSize : {0, 16, 1024}) {
    auto back = read(streamed(&map, bufferSize), bufferSize);
    auto* copy = dynamic_cast<TBasaltHashMap*>(back.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Capacity(), 64);
    EXPECT_EQ(copy->LoadFactor(), 0.5);
    EXPECT_EQ(copy->Threshold(), 32);
    EXPECT_EQ(copy->Count(), 4);
    EXPECT_TRUE(copy->GetByString("Mathe")->Equals(TBasaltDouble(4.5)));
    EXPECT_TRUE(copy->GetByString("Deutsch")->Equals(TBasaltDouble(-1.25)));
    EXPECT_TRUE(copy->ContainsString("Sport"));
    TBasaltGuid guid(TGuid{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}});
    EXPECT_TRUE(copy->Get(&guid)->Equals(TBasaltCurrency(5)));
  }
}

TEST_F(ObjectStreams, SetRoundTripsWithItsShapeAndOwnership) {
  TBasaltHashSet set(4, 2.0);
  set.SetItemOwner(false);
  TBasaltString a("a"), b("b");
  set.Add(&a);
  set.Add(&b);
  auto back = set.Clone();
  auto* copy = static_cast<TBasaltHashSet*>(back.get());
  EXPECT_EQ(copy->Capacity(), 4);
  EXPECT_EQ(copy->LoadFactor(), 2.0);
  EXPECT_EQ(copy->Count(), 2);
  EXPECT_TRUE(copy->Contains(&a));
  EXPECT_FALSE(copy->ItemOwner());
  copy->SetItemOwner(true);  // the copies are the clone's own
}

TEST_F(ObjectStreams, CloneKeepsIntegerValuesAndIntegerKeyedMaps) {
  auto seven = TBasaltLongInt(7).Clone();
  EXPECT_EQ(static_cast<TBasaltLongInt*>(seven.get())->Value(), 7);
  struct Case {
    std::unique_ptr<TBasaltPersistent> box;
  } cases[] = {{std::make_unique<TBasaltSmallInt>(int16_t{-300})},
               {std::make_unique<TBasaltShortInt>(int8_t{-7})},
               {std::make_unique<TBasaltInt64>(int64_t{1} << 40)},
               {std::make_unique<TBasaltExtended>(1.0L / 3)},
               {std::make_unique<TBasaltChar>('x')},
               {std::make_unique<TBasaltDateTime>(45352.5)}};
  for (auto& c : cases) EXPECT_TRUE(c.box->Clone()->Equals(*c.box)) << c.box->GetClassName();

  TBasaltHashMap ids;
  for (int i = 1; i <= 3; ++i) ids.PutInteger(i * 100, new TBasaltString(std::to_string(i)));
  auto clone = ids.Clone();
  auto* copy = static_cast<TBasaltHashMap*>(clone.get());
  EXPECT_EQ(copy->Count(), 3);
  EXPECT_TRUE(copy->GetByInteger(200)->Equals(TBasaltString("2")));
  EXPECT_NE(copy->GetByInteger(200), ids.GetByInteger(200));
}

TEST_F(ObjectStreams, PropertiesOfEveryKindRoundTrip) {
  TShape shape;
  shape.SetName("Würfel");
  shape.SetColours(0b101);
  shape.SetSize(-12);
  shape.SetPrice(19.99L);
  shape.SetChild(new TBasaltDouble(0.25));
  shape.Label()->SetValue("innen");
  auto back = shape.Clone();
  auto* copy = dynamic_cast<TShape*>(back.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Würfel");
  EXPECT_EQ(copy->Colours(), 0b101);
  EXPECT_EQ(copy->Size(), -12);
  EXPECT_NEAR(static_cast<double>(copy->Price()), 19.99, 1e-9);
  ASSERT_NE(copy->Child(), nullptr);
  EXPECT_TRUE(copy->Child()->Equals(TBasaltDouble(0.25)));
  EXPECT_EQ(copy->Label()->Value(), "innen");
  Bytes bytes = streamed(&shape);
  EXPECT_EQ(occurrences(bytes, "Rot,Blau"), 1u);
}

TEST_F(ObjectStreams, ErrorsOfWritingAndReading) {
  TBasaltString target("x");
  TBasaltReference ref(&target);
  EXPECT_EQ(messageOf([&] { streamed(&ref); }),
            "Serialisierung der Eigenschaft \"Value\" wird nicht unterstützt.");
  TMemoryStream sink;
  TBasaltStreamWriter writer(sink, 0);
  TBasaltObjectWriter objects(writer);
  EXPECT_EQ(messageOf([&] { objects.WriteInline(nullptr); }),
            "Objektinstanz darf nicht NIL sein.");

  auto withName = [](const std::string& name) {
    Bytes b = {1, 0, 0, 0, static_cast<uint8_t>(name.size()), 0, 0, 0};
    b.insert(b.end(), name.begin(), name.end());
    return b;
  };
  EXPECT_EQ(messageOf([&] { read(withName("TNirgends")); }),
            "Klasse \"TNirgends\" wurde nicht registriert.");
  EXPECT_EQ(messageOf([&] { read(withName("TBasaltType")); }),
            "Klasse \"TBasaltType\" wurde nicht registriert.");
  EXPECT_EQ(messageOf([&] { read(withName("")); }), "Kein Klassenname gefunden.");

  // Truncated or corrupt data: the reader's error, nothing leaks.
  TBasaltHashMap map;
  map.PutString("Schlüssel", new TBasaltDouble(1));
  Bytes whole = streamed(&map);
  for (size_t cut : {size_t{3}, size_t{30}, whole.size() - 1}) {
    Bytes part(whole.begin(), whole.begin() + static_cast<long>(cut));
    EXPECT_EQ(messageOf([&] { read(part, 16); }), "Es konnten nicht alle Daten gelesen werden.");
  }
  Bytes badCapacity = whole;
  size_t capacityAt = 4 + 4 + std::string("TBasaltHashMap").size();
  badCapacity[capacityAt] = 3;
  EXPECT_THROW(read(badCapacity), EBasaltStreamReaderError);
  Bytes hugeString = withName("TBasaltString");
  for (uint8_t b : Bytes{0xF0, 0xFF, 0xFF, 0x7F}) hugeString.push_back(b);
  EXPECT_THROW(read(hugeString), EBasaltStreamReaderError);
}

TEST(BasaltStreams, TypedValuesAreLittleEndianWithoutTags) {
  struct Case {
    std::function<void(TBasaltWriter&)> write;
    Bytes bytes;
  } cases[] = {
      {[](TBasaltWriter& w) { w.WriteBoolean(true); }, {1}},
      {[](TBasaltWriter& w) { w.WriteSmallInt(-2); }, {0xFE, 0xFF}},
      {[](TBasaltWriter& w) { w.WriteInteger(0x01020304); }, {4, 3, 2, 1}},
      {[](TBasaltWriter& w) { w.WriteInt64(-1); }, Bytes(8, 0xFF)},
      {[](TBasaltWriter& w) { w.WriteSingle(1.0f); }, {0, 0, 0x80, 0x3F}},
      {[](TBasaltWriter& w) { w.WriteDouble(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {[](TBasaltWriter& w) { w.WriteExtended(1.0L); }, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {[](TBasaltWriter& w) { w.WriteString("ab"); }, {2, 0, 0, 0, 'a', 'b'}},
      {[](TBasaltWriter& w) { w.WriteBlob({9}); }, {1, 0, 0, 0, 9}},
      {[](TBasaltWriter& w) { w.WriteGuid(TGuid{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}); },
       {1, 0, 0, 0, 2, 0, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const Case& c : cases) {
    TMemoryStream stream;
    {
      TBasaltStreamWriter writer(stream, 4);
      c.write(writer);
    }
    EXPECT_EQ(stream.Bytes(), c.bytes);
  }
}

TEST(BasaltStreams, BufferedReaderGivesBackWhatItDidNotConsume) {
  TMemoryStream stream(Bytes(40, 7));
  stream.SetPosition(5);
  {
    TBasaltStreamReader reader(stream, 16);
    uint8_t three[3];
    reader.Read(three, 3);
    EXPECT_EQ(reader.Position(), 8);
    EXPECT_TRUE(reader.HasData(32));
    EXPECT_FALSE(reader.HasData(33));
  }
  EXPECT_EQ(stream.Position(), 8);
}

// Accepts only a few bytes, then nothing more.
class ShortStream : public TMemoryStream {
 public:
  explicit ShortStream(size_t room) : room_(room) {}
  size_t Write(const void* b, size_t n) override {
    size_t taken = std::min(n, room_);
    room_ -= taken;
    return TMemoryStream::Write(b, taken);
  }

 private:
  size_t room_;
};

TEST(BasaltStreams, ShortWritesAndReadsRaise) {
  for (int bufferSize : {0, 4}) {
    ShortStream stream(2);
    TBasaltStreamWriter writer(stream, bufferSize);
    EXPECT_EQ(messageOf([&] {
                writer.WriteInteger(1);
                writer.Flush();
              }),
              "Es konnten nicht alle Daten geschrieben werden.");
  }
  for (int bufferSize : {0, 16}) {
    TMemoryStream stream(Bytes{1, 2});
    TBasaltStreamReader reader(stream, bufferSize);
    EXPECT_THROW(reader.ReadInteger(), EBasaltStreamReaderError);
  }
}

TEST(BasaltRTTI, ClassPropertiesInheritedFirst) {
  TBasaltClassRTTI rtti(TBasaltArrayList::ClassInfo());
  ASSERT_EQ(rtti.PropCount(), 3);
  EXPECT_EQ(rtti.GetName(0), "ItemOwner");
  EXPECT_EQ(rtti.GetName(1), "Duplicates");
  EXPECT_EQ(rtti.GetName(2), "Sorted");
  EXPECT_EQ(rtti.GetKind(1), TTypeKind::tkEnumeration);
  EXPECT_TRUE(rtti.IsWritable(2));
  EXPECT_EQ(messageOf([&] { rtti.GetName(3); }), "Eigenschaft wurde nicht gefunden.");
  EXPECT_EQ(messageOf([&] { rtti.GetKind(-1); }), "Eigenschaft wurde nicht gefunden.");

  TBasaltClassRTTI shape(TShape::ClassInfo());
  EXPECT_EQ(shape.GetClassType(4), &TBasaltPersistent::ClassInfo());
  EXPECT_FALSE(shape.IsWritable(5));
  EXPECT_EQ(shape.GetFloatKind(3), TFloatType::ftCurr);
  EXPECT_EQ(shape.GetOrdKind(2), TOrdType::otSWord);
  EXPECT_EQ(TBasaltClassRTTI(TBasaltReference::ClassInfo()).GetClassType(0),
            &TBasaltObject::ClassInfo());
}

TEST(BasaltRTTI, InstanceAccessByNameAndIndex) {
  TShape shape;
  TBasaltInstanceRTTI rtti(shape);
  rtti.SetSetProp("Colours", "Blau, Rot");
  EXPECT_EQ(shape.Colours(), 0b101);
  EXPECT_EQ(rtti.GetSetProp(1), "Rot,Blau");
  EXPECT_THROW(rtti.SetSetProp("Colours", "Lila"), EConvertError);
  rtti.SetStrProp("name", "Kegel");
  EXPECT_EQ(rtti.GetStrProp(0), "Kegel");
  rtti.SetOrdProp("Size", 9);
  EXPECT_EQ(rtti.GetInt64Prop("Size"), 9);
  rtti.SetFloatProp("Price", 2.5L);
  EXPECT_EQ(rtti.GetFloatProp(3), 2.5L);
  rtti.SetObjectProp("Child", new TBasaltLongInt(1), false);
  EXPECT_TRUE(rtti.GetObjectProp("Child")->Equals(TBasaltLongInt(1)));
  EXPECT_EQ(rtti.GetObjectProp("Label"), shape.Label());

  for (auto wrong : std::initializer_list<std::function<void()>>{
           [&] { rtti.GetOrdProp("Name"); }, [&] { rtti.SetObjectProp("Label", nullptr, false); },
           [&] { rtti.GetStrProp("Farbe"); }, [&] { rtti.GetEnumProp(0); }}) {
    EXPECT_EQ(messageOf(wrong), "Eigenschaft wurde nicht gefunden.");
  }

  TBasaltArrayList list;
  TBasaltInstanceRTTI listRtti(list);
  listRtti.SetEnumProp("Duplicates", "dupError");
  EXPECT_EQ(list.Duplicates(), TDuplicates::dupError);
  EXPECT_EQ(listRtti.GetEnumProp("ItemOwner"), "True");
  EXPECT_THROW(listRtti.SetEnumProp("Duplicates", "dupMaybe"), EConvertError);
}

// Object streams written by hand, as a hostile file would hold them.
class StreamBytes {
 public:
  StreamBytes& i32(int32_t v) {
    objects_.WriteInteger(v);
    return *this;
  }
  StreamBytes& text(const std::string& v) {
    objects_.WriteString(v);
    return *this;
  }
  StreamBytes& dbl(double v) {
    objects_.WriteDouble(v);
    return *this;
  }
  StreamBytes& ref(int32_t id) { return i32(id); }
  StreamBytes& string(int32_t id, const std::string& v) {
    return i32(id).text("TBasaltString").text(v);
  }
  StreamBytes& list(int32_t id, bool owner, int32_t count, const char* cls = "TBasaltArrayList") {
    return i32(id).text(cls).text(owner ? "True" : "False").text("dupAccept").text("False").i32(
        count);
  }
  StreamBytes& set(int32_t id, int32_t capacity, double loadFactor, bool owner, int32_t count) {
    return i32(id).text("TBasaltHashSet").i32(capacity).dbl(loadFactor).text(
        owner ? "True" : "False").i32(count);
  }
  StreamBytes& map(int32_t id, int32_t capacity, double loadFactor, int32_t count) {
    return i32(id).text("TBasaltHashMap").i32(capacity).dbl(loadFactor).i32(count);
  }
  StreamBytes& matrix(int32_t id, int32_t rows, int32_t cols) {
    return i32(id).text("TBasaltShortIntMatrix").i32(rows).i32(cols);
  }
  Bytes bytes() {
    writer_.Flush();
    return stream_.Bytes();
  }

 private:
  TMemoryStream stream_;
  TBasaltStreamWriter writer_{stream_, 0};
  TBasaltObjectWriter objects_{writer_};
};

std::unique_ptr<TBasaltPersistent> readBytes(const Bytes& bytes) {
  TMemoryStream stream(bytes);
  TBasaltStreamReader reader(stream, 64);
  TBasaltObjectReader objects(reader);
  return std::unique_ptr<TBasaltPersistent>(objects.ReadObject());
}

TEST(HostileObjectStreams, HandWrittenStreamsMatchTheWriter) {
  TBasaltArrayList list;
  list.Add(new TBasaltString("a"));
  list.Add(list.Get(0));
  TMemoryStream stream;
  {
    TBasaltStreamWriter writer(stream, 0);
    TBasaltObjectWriter objects(writer);
    objects.WriteObject(&list);
  }
  EXPECT_EQ(StreamBytes().list(1, true, 2).string(2, "a").ref(2).bytes(), stream.Bytes());
}

TEST(HostileObjectStreams, OwnershipThatIsNoForestIsRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"list holding itself", StreamBytes().list(1, true, 1).ref(1).bytes()},
      {"linked list holding itself",
       StreamBytes().list(1, true, 1, "TBasaltLinkedList").ref(1).bytes()},
      {"set holding itself", StreamBytes().set(1, 16, 0.75, true, 1).ref(1).bytes()},
      {"set of huge capacity holding itself",
       StreamBytes().set(1, 1 << 30, 0.75, true, 1).ref(1).bytes()},
      {"map holding itself as a value",
       StreamBytes().map(1, 16, 0.75, 1).string(2, "k").ref(1).bytes()},
      {"map key is a list holding the map",
       StreamBytes().map(1, 16, 0.75, 1).list(2, true, 1).ref(1).ref(0).bytes()},
      {"list owning its owner",
       StreamBytes().list(1, true, 1).list(2, true, 1).ref(1).bytes()},
      {"two owning lists share an item",
       StreamBytes().list(1, true, 2).list(2, true, 1).string(3, "x").list(4, true, 1).ref(3).bytes()},
      {"a key stored twice",
       StreamBytes().map(1, 16, 0.75, 2).string(2, "k").ref(0).string(3, "k").ref(0).bytes()},
  };
  for (const Case& c : cases)
    EXPECT_THROW(readBytes(c.bytes), EBasaltStreamReaderError) << c.what;
}

TEST(HostileObjectStreams, HalfReadObjectsAreFreedOnce) {
  // Cut after each byte: every prefix fails cleanly, with nothing freed twice or leaked.
  Bytes whole = StreamBytes()
                    .list(1, true, 3)
                    .list(2, false, 2)
                    .string(3, "a")
                    .ref(1)
                    .map(4, 16, 0.75, 1)
                    .string(5, "k")
                    .ref(3)
                    .ref(5)
                    .bytes();
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    Bytes part(whole.begin(), whole.begin() + static_cast<long>(cut));
    EXPECT_ANY_THROW(readBytes(part)) << cut;
  }
}

TEST(HostileObjectStreams, SharedObjectsAreFreedOnce) {
  // A map whose key is its value, and an item both a non-owning and an owning list hold.
  auto map = readBytes(StreamBytes().map(1, 16, 0.75, 1).string(2, "x").ref(2).bytes());
  auto* m = dynamic_cast<TBasaltHashMap*>(map.get());
  ASSERT_NE(m, nullptr);
  TBasaltString x("x");
  EXPECT_EQ(m->Get(&x), m->Iterator()->NextKey());
  EXPECT_EQ(m->Remove(&x, true), nullptr);  // key and value freed once
  EXPECT_EQ(m->Count(), 0);
  map = readBytes(StreamBytes().map(1, 16, 0.75, 1).string(2, "x").ref(2).bytes());

  auto lists = readBytes(
      StreamBytes().list(1, true, 2).list(2, false, 1).string(3, "a").list(4, true, 1).ref(3).bytes());
  auto* outer = dynamic_cast<TBasaltArrayList*>(lists.get());
  ASSERT_NE(outer, nullptr);
  auto* holder = dynamic_cast<TBasaltArrayList*>(outer->Get(0));
  auto* owner = dynamic_cast<TBasaltArrayList*>(outer->Get(1));
  ASSERT_TRUE(holder && owner);
  EXPECT_EQ(holder->Get(0), owner->Get(0));
  EXPECT_TRUE(owner->Get(0)->Equals(TBasaltString("a")));
}

TEST(HostileObjectStreams, NonOwningListKeepsWhatTheReaderCreatedForIt) {
  auto read = readBytes(StreamBytes().list(1, false, 2).string(2, "a").string(3, "b").bytes());
  auto* list = dynamic_cast<TBasaltArrayList*>(read.get());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 2);
  EXPECT_TRUE(list->Get(1)->Equals(TBasaltString("b")));
  EXPECT_EQ(list->Delete(0, true), nullptr);  // freed once, here
  // Freed with the list: the leak checker of the test run sees the rest.
}

TEST(HostileObjectStreams, SizesBeyondSaneBoundsOrTheStreamAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"load factor near zero", StreamBytes().map(1, 16, 1e-300, 0).bytes()},
      {"load factor huge", StreamBytes().set(1, 16, 1e300, true, 0).bytes()},
      {"matrix of MaxInt empty rows", StreamBytes().matrix(1, 0x7FFFFFFF, 0).bytes()},
      {"matrix row of MaxInt columns", StreamBytes().matrix(1, 1, 0x7FFFFFFF).bytes()},
      {"list of MaxInt items", StreamBytes().list(1, true, 0x7FFFFFFF).bytes()},
      {"map of MaxInt pairs", StreamBytes().map(1, 16, 0.75, 0x7FFFFFFF).bytes()},
  };
  for (const Case& c : cases)
    EXPECT_THROW(readBytes(c.bytes), EBasaltStreamReaderError) << c.what;

  // A huge stored capacity is only a hint: the empty table stays small.
  auto read = readBytes(StreamBytes().map(1, 1 << 30, 0.75, 0).bytes());
  auto* map = dynamic_cast<TBasaltHashMap*>(read.get());
  ASSERT_NE(map, nullptr);
  EXPECT_LE(map->Capacity(), 1 << 12);
}

TEST(HostileObjectStreams, NestingBeyondTheLimitIsRefused) {
  auto nested = [](int levels) {
    StreamBytes b;
    for (int i = 1; i <= levels; ++i) b.list(i, true, 1);
    return b.ref(0).bytes();
  };
  EXPECT_NO_THROW(readBytes(nested(TBasaltObjectReader::MaxNesting)));
  EXPECT_THROW(readBytes(nested(20000)), EBasaltStreamReaderError);

  // A chain of owners built from siblings: each list owns the one before it.
  StreamBytes chain;
  chain.list(1, false, 2000).list(2, true, 0);
  for (int i = 3; i <= 2001; ++i) chain.list(i, true, 1).ref(i - 1);
  EXPECT_THROW(readBytes(chain.bytes()), EBasaltStreamReaderError);
}

}  // namespace

}  // namespace tessera
