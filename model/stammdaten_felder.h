// Field-table entries shared by the stream forms of master data: node ids, links, link sets,
// owned sub-record lists and key-directory entries that old files stored as an index.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/core/errors.h"
#include "foundation/io/fieldtable.h"
#include "foundation/io/filer.h"
#include "foundation/io/rawio.h"
#include "model/altcodes.h"
#include "model/objectnet.h"
#include "model/schluessel.h"

namespace tessera {

namespace felder {

// Key-directory codes an old layout stored as they are, and the subject status codes of files
// before version 47, for IndexLink.
inline int64_t Unveraendert(int64_t code) { return code; }
inline int64_t AltFachstatus(int64_t code) {
  return altcodes::TranslateAltFachstatus(static_cast<int>(code));
}

// The filer's untagged short string of old files: a length byte and the characters.
struct ShortString {
  using type = std::string;
  static constexpr int64_t MinBytes = 1;
  static type Read(TReader& r) { return r.ReadStr(); }
  static void Write(TWriter& w, const type& v) { w.WriteStr(v); }
};

// Raw little-endian IEEE single and unsigned 16-bit values of old layouts.
struct RawSingle {
  using type = float;
  static constexpr int64_t MinBytes = 4;
  static type Read(TReader& r) {
    uint32_t bits = static_cast<uint32_t>(rawio::ReadInt32(r));
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  static void Write(TWriter& w, type v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    rawio::WriteInt32(w, static_cast<int32_t>(bits));
  }
};
struct RawUInt16 {
  using type = uint16_t;
  static constexpr int64_t MinBytes = 2;
  static type Read(TReader& r) {
    uint8_t b[2];
    r.Read(b, 2);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
  }
  static void Write(TWriter& w, type v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    w.Write(b, 2);
  }
};

// The record's node id, first in every node record.
template <class R>
void NodeID(FieldTable<R>& t) {
  t.Custom(
      Versions::All(), [](TReader& r, R& rec, int) { rec.TNode::LoadFromReader(r); },
      [](TWriter& w, const R& rec, int) { rec.TNode::SaveToWriter(w); }, 4);
}

// A link or link set reached by `access` (called with the record and the const record).
template <class R, class A>
void Link(FieldTable<R>& t, A access, Versions in = Versions::All()) {
  t.Custom(
      in, [access](TReader& r, R& rec, int) { access(rec).LoadFromReader(r); },
      [access](TWriter& w, const R& rec, int) { access(rec).SaveToWriter(w); }, 4);
}

template <class R, class A>
void LinkSet(FieldTable<R>& t, A access, Versions in = Versions::All()) {
  t.Custom(
      in, [access](TReader& r, R& rec, int) { access(rec).LoadFromReader(r); },
      [access](TWriter& w, const R& rec, int) { access(rec).SaveToWriter(w); },
      filer::Integer::MinBytes);
}

// An owned list of sub-records (a count, then each), laid out by the items' table. `make(rec)`
// creates one item for the list. The count is checked against what the stream still holds
// before anything is made.
template <class S, class R, class A, class Make>
void Owned(FieldTable<R>& t, A access, Make make, const FieldTable<S>& (*items)(),
           Versions in = Versions::All()) {
  t.Custom(
      in,
      [access, make, items](TReader& r, R& rec, int v) {
        int32_t n = r.ReadInteger();
        if (n < 0) throw EReadError(tessera::msg::ReadError);
        r.CheckAvailable(int64_t{n} * std::max<int64_t>(1, items().MinBytes(v)));
        auto& list = access(rec);
        for (int32_t i = 0; i < n; ++i) {
          std::unique_ptr<S> item = make(rec);
          items().Read(r, *item, v);
          list.Add(std::move(item));
        }
      },
      [access, items](TWriter& w, const R& rec, int v) {
        const auto& list = access(rec);
        w.WriteInteger(list.Count());
        for (const S* item : list) items().WriteVersion(w, *item, v);
      },
      filer::Integer::MinBytes);
}

// A key-directory entry that old files stored as an index of kind K into `dir(rec)`. An index
// outside the directory leaves the link empty; `translate` maps old codes first.
template <class K, class R, class A, class Dir, class Translate>
void IndexLink(FieldTable<R>& t, A access, Dir dir, Translate translate, Versions in,
               bool outsideToFirst = false) {
  t.Custom(
      in,
      [access, dir, translate, outsideToFirst](TReader& r, R& rec, int) {
        int64_t index = translate(static_cast<int64_t>(K::Read(r)));
        TSchluesselVerzeichnis& d = dir(rec);
        if (outsideToFirst && (index < 0 || index >= d.Count())) index = 0;
        access(rec).Set(index >= 0 && index < d.Count() ? d[static_cast<int>(index)] : nullptr);
      },
      [access, dir, translate](TWriter& w, const R& rec, int) {
        int64_t index = dir(const_cast<R&>(rec)).IndexOf(access(rec).Get());
        if (index < 0) index = 0;
        // The old code that translates to the index; the index itself where none does.
        int64_t code = index;
        for (int64_t c = 0; c < 256; ++c)
          if (translate(c) == index) {
            code = c;
            break;
          }
        K::Write(w, static_cast<typename K::type>(code));
      },
      K::MinBytes);
}

}  // namespace felder

}  // namespace tessera
