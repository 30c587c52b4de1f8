// Versioned record streams declared once as a table of fields: each field with its filer kind
// and the format versions it is stored in. Reading, writing and the tests' encoder of old
// versions all walk the same table, so they cannot drift apart.
//
// Usage (a record of format version 124 whose fields came and went over the years):
//
//   const FieldTable<TThing>& thingFields() {
//     static const FieldTable<TThing> table = [] {
//       using V = Versions;
//       FieldTable<TThing> t(124);                          // the version the writer writes
//       t.Add<filer::Integer>(&TThing::Nummer);              // in every version
//       t.Add<filer::String>(&TThing::Name, V::After(11));   // read when version > 11
//       t.Add<filer::Int32>(&TThing::Farbe, V::From(110))    // raw 4 bytes, version >= 110
//           .Otherwise([](TThing& x, int) { x.Farbe = clWhite; });  // older: not stored
//       t.Add<filer::Float>(&TThing::Wochen, V::After(58)); // today's form ...
//       t.Add<filer::Integer>(&TThing::Wochen, V::Between(19, 58));  // ... and the old one
//       t.Add<filer::Integer>(&TThing::Art, V::Before(40))  // a code swapped in version 40
//           .Decode([](int32_t code) { return oldArt(code); })
//           .Encode([](TArt art) { return oldCode(art); });
//       t.Add<filer::String>([](auto& x) -> auto& { return x.Reserve.Text; });  // nested field
//       t.Skip<filer::String>(V::Between(22, 101));          // read and dropped
//       t.Skip<filer::Integer>(V::All(), 0);                 // always there, written as 0
//       t.List(&TThing::Zeilen, zeileFields(), V::From(60)); // counted sub-records
//       t.Step(V::Before(64), [](TThing& x, int) { ... });   // a fix-up after older fields
//       t.Custom(V::From(90), readLinks, writeLinks);       // hand code where a table can't say it
//       return t;
//     }();
//     return table;
//   }
//   void TThing::LoadFromReader(TReader& r, int v) { thingFields().Read(r, *this, v); }
//   void TThing::SaveToWriter(TWriter& w) const { thingFields().Write(w, *this); }
//
// Fields are read and written in table order; the entries of one member for different
// versions (its old and new forms) must not overlap. A field given by a member pointer or by
// an accessor `[](auto& x) -> auto& { ... }` (called with the record and the const record).
// Member and filer value convert with static_cast unless Decode/Encode say otherwise; hooks
// may take the record as second argument (`Decode([](std::string s, const TThing& x) {...})`).
// A table of a base class joins a derived one with Include. Counts of lists are checked against
// what the stream still holds before anything is allocated.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/core/errors.h"
#include "foundation/io/filer.h"
#include "foundation/io/rawio.h"

namespace tessera {

// The format versions a field is stored in, both ends included.
struct Versions {
  int from = INT_MIN;
  int to = INT_MAX;

  constexpr bool Contains(int version) const { return from <= version && version <= to; }

  static constexpr Versions All() { return {}; }
  static constexpr Versions From(int v) { return {v, INT_MAX}; }     // version >= v
  static constexpr Versions After(int v) { return {v + 1, INT_MAX}; }  // version > v
  static constexpr Versions Until(int v) { return {INT_MIN, v}; }    // version <= v
  static constexpr Versions Before(int v) { return {INT_MIN, v - 1}; }  // version < v
  static constexpr Versions Between(int a, int b) { return {a, b}; }   // a <= version <= b
};

// The filer kinds a field can be stored as: the value type, how it is read and written, and
// the fewest bytes it takes in a stream.
namespace filer {

struct Integer {  // tagged, smallest integer form
  using type = int32_t;
  static constexpr int64_t MinBytes = 2;
  static type Read(TReader& r) { return r.ReadInteger(); }
  static void Write(TWriter& w, type v) { w.WriteInteger(v); }
};
struct Int64 {
  using type = int64_t;
  static constexpr int64_t MinBytes = 2;
  static type Read(TReader& r) { return r.ReadInt64(); }
  static void Write(TWriter& w, type v) { w.WriteInteger(v); }
};
struct Boolean {
  using type = bool;
  static constexpr int64_t MinBytes = 1;
  static type Read(TReader& r) { return r.ReadBoolean(); }
  static void Write(TWriter& w, type v) { w.WriteBoolean(v); }
};
struct Float {  // tagged x87 extended
  using type = double;
  static constexpr int64_t MinBytes = 2;
  static type Read(TReader& r) { return r.ReadFloat(); }
  static void Write(TWriter& w, type v) { w.WriteFloat(v); }
};
struct Single {
  using type = float;
  static constexpr int64_t MinBytes = 2;
  static type Read(TReader& r) { return r.ReadSingle(); }
  static void Write(TWriter& w, type v) { w.WriteSingle(v); }
};
struct Date {
  using type = double;
  static constexpr int64_t MinBytes = 2;
  static type Read(TReader& r) { return r.ReadDate(); }
  static void Write(TWriter& w, type v) { w.WriteDate(v); }
};
struct Currency {  // scaled by 10000
  using type = int64_t;
  static constexpr int64_t MinBytes = 2;
  static type Read(TReader& r) { return r.ReadCurrency(); }
  static void Write(TWriter& w, type v) { w.WriteCurrency(v); }
};
struct String {
  using type = std::string;
  static constexpr int64_t MinBytes = 2;
  static type Read(TReader& r) { return r.ReadString(); }
  static void Write(TWriter& w, const type& v) { w.WriteString(v); }
};
struct Ident {
  using type = std::string;
  static constexpr int64_t MinBytes = 1;
  static type Read(TReader& r) { return r.ReadIdent(); }
  static void Write(TWriter& w, const type& v) { w.WriteIdent(v); }
};
struct Byte {  // raw, untagged
  using type = uint8_t;
  static constexpr int64_t MinBytes = 1;
  static type Read(TReader& r) { return rawio::ReadByte(r); }
  static void Write(TWriter& w, type v) { rawio::WriteByte(w, v); }
};
struct Int32 {  // raw little-endian, untagged
  using type = int32_t;
  static constexpr int64_t MinBytes = 4;
  static type Read(TReader& r) { return rawio::ReadInt32(r); }
  static void Write(TWriter& w, type v) { rawio::WriteInt32(w, v); }
};
struct UInt64 {  // raw little-endian, untagged
  using type = uint64_t;
  static constexpr int64_t MinBytes = 8;
  static type Read(TReader& r) { return rawio::ReadUInt64(r); }
  static void Write(TWriter& w, type v) { rawio::WriteUInt64(w, v); }
};
struct Double {  // raw IEEE double, untagged
  using type = double;
  static constexpr int64_t MinBytes = 8;
  static type Read(TReader& r) { return rawio::ReadDouble(r); }
  static void Write(TWriter& w, type v) { rawio::WriteDouble(w, v); }
};
template <size_t N>
struct Bytes {  // N raw bytes
  using type = std::array<uint8_t, N>;
  static constexpr int64_t MinBytes = N;
  static type Read(TReader& r) {
    type a;
    r.Read(a.data(), N);
    return a;
  }
  static void Write(TWriter& w, const type& a) { w.Write(a.data(), N); }
};

// A count (tagged integer) followed by that many values of kind K.
template <class K>
struct CountedList {
  using type = std::vector<typename K::type>;
  static constexpr int64_t MinBytes = Integer::MinBytes;
  static type Read(TReader& r) {
    int32_t n = r.ReadInteger();
    if (n < 0) throw EReadError(msg::ReadError);
    r.CheckAvailable(int64_t{n} * K::MinBytes);
    type values(static_cast<size_t>(n));
    for (auto& v : values) v = K::Read(r);
    return values;
  }
  static void Write(TWriter& w, const type& values) {
    w.WriteInteger(static_cast<int64_t>(values.size()));
    for (const auto& v : values) K::Write(w, v);
  }
};
using Integers = CountedList<Integer>;
using Strings = CountedList<String>;

}  // namespace filer

template <class R>
class FieldTable {
  struct Entry;  // declared before the hooks name it, as clang requires

 public:
  using ReadFn = std::function<void(TReader&, R&, int version)>;
  using WriteFn = std::function<void(TWriter&, const R&, int version)>;
  using StepFn = std::function<void(R&, int version)>;

  // `currentVersion` is the version Write writes.
  explicit FieldTable(int currentVersion) : current_(currentVersion) {}

  int CurrentVersion() const { return current_; }

  // Hooks of the field just added.
  template <class K, class A>
  class Field {
   public:
    using Wire = typename K::type;
    using Member = std::remove_cvref_t<std::invoke_result_t<A&, R&>>;

    // Turns the stored value into the member's value: fn(stored) or fn(stored, record).
    template <class F>
    Field& Decode(F fn) {
      entry().read = [access = access_, fn](TReader& r, R& rec, int) {
        Wire stored = K::Read(r);
        if constexpr (std::is_invocable_v<F&, Wire&&, const R&>)
          access(rec) = fn(std::move(stored), std::as_const(rec));
        else
          access(rec) = fn(std::move(stored));
      };
      return *this;
    }
    // Turns the member's value into the stored one: fn(member) or fn(member, record).
    template <class F>
    Field& Encode(F fn) {
      entry().write = [access = access_, fn](TWriter& w, const R& rec, int) {
        if constexpr (std::is_invocable_v<F&, const Member&, const R&>)
          K::Write(w, fn(access(rec), rec));
        else
          K::Write(w, fn(access(rec)));
      };
      return *this;
    }
    // Runs when reading a version that does not store the field: fn(record, version), e.g. to
    // take the value from another field read before.
    Field& Otherwise(StepFn fn) {
      entry().otherwise = std::move(fn);
      return *this;
    }

   private:
    friend class FieldTable;
    Field(FieldTable& table, size_t index, A access)
        : table_(table), index_(index), access_(std::move(access)) {}
    typename FieldTable::Entry& entry() { return table_.entries_[index_]; }

    FieldTable& table_;
    size_t index_;
    A access_;
  };

  // A field of kind K held by `member` (a member pointer or an accessor).
  template <class K, class M>
  auto Add(M member, Versions in = {}) {
    auto access = accessor(std::move(member));
    using A = decltype(access);
    using Wire = typename K::type;
    using Member = std::remove_cvref_t<std::invoke_result_t<A&, R&>>;
    Entry e{in, K::MinBytes, {}, {}, {}};
    if constexpr (requires(Wire w) { static_cast<Member>(std::move(w)); })
      e.read = [access](TReader& r, R& rec, int) { access(rec) = static_cast<Member>(K::Read(r)); };
    if constexpr (std::is_same_v<Member, Wire>)
      e.write = [access](TWriter& w, const R& rec, int) { K::Write(w, access(rec)); };
    else if constexpr (requires(const Member& m) { static_cast<Wire>(m); })
      e.write = [access](TWriter& w, const R& rec, int) { K::Write(w, static_cast<Wire>(access(rec))); };
    entries_.push_back(std::move(e));
    return Field<K, A>(*this, entries_.size() - 1, std::move(access));
  }

  // A value of kind K that is read and dropped; where the version stores it, `written` is
  // written in its place.
  template <class K>
  void Skip(Versions in, typename K::type written = {}) {
    entries_.push_back(Entry{
        in, K::MinBytes, [](TReader& r, R&, int) { K::Read(r); },
        [written](TWriter& w, const R&, int) { K::Write(w, written); }, {}});
  }

  // A conversion that reads nothing, run at its place when reading one of the versions `in`.
  void Step(Versions in, StepFn fn) {
    entries_.push_back(Entry{
        in, 0, [fn](TReader&, R& rec, int v) { fn(rec, v); }, [](TWriter&, const R&, int) {}, {}});
  }

  // Hand code for what a table cannot say; `minBytes` is the least it reads.
  void Custom(Versions in, ReadFn read, WriteFn write, int64_t minBytes = 0) {
    entries_.push_back(Entry{in, minBytes, std::move(read), std::move(write), {}});
  }

  // A counted list of sub-records, each read and written by `items` at the record's version.
  template <class M, class S>
  void List(M member, const FieldTable<S>& items, Versions in = {}) {
    auto access = accessor(std::move(member));
    auto sub = std::make_shared<const FieldTable<S>>(items);
    entries_.push_back(Entry{
        in, filer::Integer::MinBytes,
        [access, sub](TReader& r, R& rec, int v) {
          int32_t n = r.ReadInteger();
          if (n < 0) throw EReadError(msg::ReadError);
          r.CheckAvailable(int64_t{n} * std::max<int64_t>(1, sub->MinBytes(v)));
          auto& list = access(rec);
          list.assign(static_cast<size_t>(n), S{});
          for (auto& item : list) sub->Read(r, item, v);
        },
        [access, sub](TWriter& w, const R& rec, int v) {
          const auto& list = access(rec);
          w.WriteInteger(static_cast<int64_t>(list.size()));
          for (const auto& item : list) sub->WriteVersion(w, item, v);
        },
        {}});
  }

  // The fields of a base class's table, at this point of the table.
  template <class B>
  void Include(const FieldTable<B>& base) {
    static_assert(std::is_base_of_v<B, R>);
    for (const auto& b : base.entries_) {
      Entry e{b.in, b.minBytes, {}, {}, {}};
      if (b.read) e.read = [f = b.read](TReader& r, R& rec, int v) { f(r, rec, v); };
      if (b.write) e.write = [f = b.write](TWriter& w, const R& rec, int v) { f(w, rec, v); };
      if (b.otherwise) e.otherwise = [f = b.otherwise](R& rec, int v) { f(rec, v); };
      entries_.push_back(std::move(e));
    }
  }

  // Reads a record stored in format version `version` into `rec`; fields the version does not
  // store keep their values unless an Otherwise hook says what they become.
  void Read(TReader& r, R& rec, int version) const {
    for (const Entry& e : entries_) {
      if (e.in.Contains(version)) {
        if (!e.read) throw EReadError(msg::ReadError);  // a table without a decoding
        e.read(r, rec, version);
      } else if (e.otherwise) {
        e.otherwise(rec, version);
      }
    }
  }

  // Writes the record in the current version.
  void Write(TWriter& w, const R& rec) const { WriteVersion(w, rec, current_); }

  // Writes the record as version `version` stored it; for the tests' encoder of old files.
  void WriteVersion(TWriter& w, const R& rec, int version) const {
    for (const Entry& e : entries_) {
      if (!e.in.Contains(version)) continue;
      if (!e.write) throw EWriteError(msg::WriteError);  // an old form without an encoding
      e.write(w, rec, version);
    }
  }

  // The fewest bytes a record of `version` takes in a stream.
  int64_t MinBytes(int version) const {
    int64_t n = 0;
    for (const Entry& e : entries_)
      if (e.in.Contains(version)) n += e.minBytes;
    return n;
  }

 private:
  template <class>
  friend class FieldTable;

  struct Entry {
    Versions in;
    int64_t minBytes;
    ReadFn read;
    WriteFn write;
    StepFn otherwise;
  };

  template <class M>
  static auto accessor(M member) {
    if constexpr (std::is_member_object_pointer_v<M>)
      return [member](auto& rec) -> auto& { return rec.*member; };
    else
      return member;
  }

  std::vector<Entry> entries_;
  int current_;
};

}  // namespace tessera
