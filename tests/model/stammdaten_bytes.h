// Hand-made stream bytes of master data as each format version stores them, for the tests of
// the version gates; written from the file layout, not from the readers under test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "encoder.h"
#include "foundation/io/filer.h"
#include "foundation/io/stream.h"

namespace tessera {

namespace bytes {

inline Encoder& date(Encoder& e, double d) { return e.byte(17).rawDouble(d); }

inline Encoder& linkSet(Encoder& e, const std::vector<int32_t>& ids) {
  e.integer(static_cast<int64_t>(ids.size()));
  for (int32_t id : ids) e.raw32(id);
  return e;
}

// The common part: node id, ID, IDExtern (77 from 101), short and long name.
inline Encoder& stammdatum(Encoder& e, int v, int32_t node, int32_t id, const std::string& k,
                           const std::string& lang = "Lang") {
  e.raw32(node).integer(id);
  if (v > 100) e.integer(77);
  return e.str(k).str(lang);
}

// Continues with note "Notiz", changed 45000.5, extra date 45001 (from 101), colour 0xFF00
// and the element set.
inline Encoder& planStammdatum(Encoder& e, int v, int32_t node, int32_t id, const std::string& k,
                               const std::vector<int32_t>& elemente = {}) {
  stammdatum(e, v, node, id, k).str("Notiz").rawDouble(45000.5);
  if (v > 100) date(e, 45001);
  e.raw32(0x00FF00);
  return linkSet(e, elemente);
}

}  // namespace bytes

// Reads `count` records of a list from hand-made bytes at version v.
template <class List>
void readList(List& list, Encoder&& e, int v) {
  TMemoryStream s = std::move(e).stream();
  TReader r(s);
  list.LoadFromReader(r, v);
}

// Writes a list in the current version.
template <class List>
std::vector<uint8_t> writeList(List& list) {
  TMemoryStream s;
  {
    TWriter w(s);
    list.SaveToWriter(w);
  }
  return s.Bytes();
}

template <class List>
void readBytes(List& list, const std::vector<uint8_t>& b, int v) {
  TMemoryStream s(b);
  TReader r(s);
  list.LoadFromReader(r, v);
}

}  // namespace tessera
