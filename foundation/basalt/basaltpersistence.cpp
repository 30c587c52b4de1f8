/*
 * Streams persistent objects to and from bytes, and settles who owns what was read. The buffered
 * adapters sit next to the stream; above them the object writer numbers each object so that a
 * repeat costs only its id, and the object reader rebuilds the graph from those ids and class
 * names. Content comes from the published property table, walked in the same order on both sides.
 * While reading, property code reports owners and holders to the reader, which keeps a state per
 * object; when the outermost read ends, that state decides what is adopted, kept or freed.
 */
#include "foundation/basalt/basaltpersistence.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "foundation/basalt/basaltrtti.h"
#include "foundation/io/filer.h"

namespace tessera {

using namespace tessera;

namespace basalt {
// Null passes through as null; only an object of a class that cannot be streamed raises.
TBasaltPersistent* asPersistent(TBasaltObject* object, const char* what) {
  if (!object) return nullptr;
  auto* p = dynamic_cast<TBasaltPersistent*>(object);
  if (!p) throw EBasaltPersistentError(fmt::sprintf(basaltmsg::PropertyNotSerializable, what));
  return p;
}

void extendedToBytes(long double v, uint8_t out[10]) {
  // A 64-bit significand marks the 80-bit format, whose first ten bytes hold the value and the
  // rest padding. Elsewhere the value goes through double and keeps at most its 53 bits.
  if constexpr (std::numeric_limits<long double>::digits == 64) {
    std::memcpy(out, &v, 10);  // the x87 format itself
  } else {
    DoubleToExtended(static_cast<double>(v), out);
  }
}

long double bytesToExtended(const uint8_t in[10]) {
  if constexpr (std::numeric_limits<long double>::digits == 64) {
    long double v = 0;
    std::memcpy(&v, in, 10);
    return v;
  } else {
    return ExtendedToDouble(in);
  }
}
}  // namespace basalt

// --- stream writer and reader

TBasaltStreamWriter::TBasaltStreamWriter(TStream& stream, int bufferSize)
    : stream_(stream),
      buffer_(bufferSize > 0 ? static_cast<size_t>(bufferSize) : 0),
      uncaught_(std::uncaught_exceptions()) {}

TBasaltStreamWriter::~TBasaltStreamWriter() noexcept(false) {
  // While an error unwinds, the stream is left as it is.
  if (std::uncaught_exceptions() == uncaught_) Flush();
}

void TBasaltStreamWriter::Put(const void* data, size_t count) {
  if (count != 0 && stream_.Write(data, count) != count)
    throw EBasaltStreamWriterError(basaltmsg::NotAllWritten);
}

// Between calls bufferPos_ stays below the buffer size, so each piece has at least one byte. With
// a buffer of 8 holding 6, writing 5 bytes copies 2, flushes, then copies 3.
void TBasaltStreamWriter::Write(const void* buffer, size_t count) {
  if (buffer_.empty()) return Put(buffer, count);
  const auto* p = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    size_t piece = std::min(count, buffer_.size() - bufferPos_);
    std::memcpy(buffer_.data() + bufferPos_, p, piece);
    bufferPos_ += piece;
    p += piece;
    count -= piece;
    if (bufferPos_ == buffer_.size()) Flush();
  }
}

void TBasaltStreamWriter::Flush() {
  // The position is reset before the write, so bytes whose write fails are dropped and a later
  // Flush does not send them again.
  size_t n = std::exchange(bufferPos_, 0);
  Put(buffer_.data(), n);
}

TBasaltStreamReader::TBasaltStreamReader(TStream& stream, int bufferSize)
    : stream_(stream), buffer_(bufferSize > 0 ? static_cast<size_t>(bufferSize) : 0) {}

TBasaltStreamReader::~TBasaltStreamReader() {
  // With 4096 bytes buffered and 100 consumed, the stream moves back 3996. Without a buffer both
  // counters stay 0 and nothing moves.
  if (bufferFill_ > bufferPos_)
    stream_.Seek(-static_cast<int64_t>(bufferFill_ - bufferPos_), SeekOrigin::Current);
}

void TBasaltStreamReader::Read(void* buffer, size_t count) {
  auto* p = static_cast<uint8_t*>(buffer);
  if (buffer_.empty()) {
    // Unbuffered, a short read is an error at once. The buffered path below accepts short fills
    // and fails only when the stream gives nothing.
    if (count != 0 && stream_.Read(p, count) != count)
      throw EBasaltStreamReaderError(basaltmsg::NotAllRead);
    return;
  }
  while (count > 0) {
    if (bufferPos_ == bufferFill_) {
      bufferPos_ = 0;
      bufferFill_ = stream_.Read(buffer_.data(), buffer_.size());
      if (bufferFill_ == 0) throw EBasaltStreamReaderError(basaltmsg::NotAllRead);
    }
    size_t piece = std::min(count, bufferFill_ - bufferPos_);
    std::memcpy(p, buffer_.data() + bufferPos_, piece);
    bufferPos_ += piece;
    p += piece;
    count -= piece;
  }
}

bool TBasaltStreamReader::HasData(int64_t count) {
  return stream_.Size() - Position() >= count;
}

int64_t TBasaltStreamReader::Position() {
  // The stream stands at the end of what was buffered, so the unread part is subtracted: at 4096
  // with 3996 bytes unread, the position is 100.
  return stream_.Position() - static_cast<int64_t>(bufferFill_ - bufferPos_);
}

// --- object writer and reader

void TBasaltObjectWriter::WriteObject(TBasaltPersistent* object) {
  if (!object) return WriteInteger(0);
  // Ids count from 1 in the order of first writing. The entry is made before the content, so a
  // cycle ends: if A refers to B and B back to A, the inner reference is just the id 1. The key is
  // the address, so objects must outlive the writer's use, or a new one at the same place would
  // pass as already written.
  auto [it, added] = written_.try_emplace(object, static_cast<int32_t>(written_.size() + 1));
  WriteInteger(it->second);
  if (!added) return;
  WriteString(object->GetClassName());
  object->WriteObject(*this);
}

// Assigns no id, so a reference to this object from elsewhere is written as an object of its own.
void TBasaltObjectWriter::WriteInline(TBasaltPersistent* object) {
  if (!object) throw EBasaltPersistentError(basaltmsg::InstanceIsNil);
  object->WriteObject(*this);
}

void TBasaltObjectReader::Refuse() { throw EBasaltStreamReaderError(basaltmsg::NotAllRead); }

void TBasaltObjectReader::CheckCount(int64_t count, int64_t itemBytes) {
  // Dividing avoids the overflow that multiplying count by itemBytes could cause. With 100 bytes
  // left and items of 8, a count of 12 passes and 13 is refused.
  if (count < 0 || count > Remaining() / std::max<int64_t>(itemBytes, 1)) Refuse();
}

void TBasaltObjectReader::Enter(TBasaltPersistent* object, int32_t id) {
  State& s = states_[object];
  // An entry left under the same address must not lend its owner or height to this object.
  s = State{};
  s.id = id;
  if (id == 0) {
    // Read inline: it belongs to the object it is part of, or to the caller.
    s.owner = reading_.empty() ? nullptr : reading_.back();
    s.caller = reading_.empty();
    inline_.push_back(object);
  }
  reading_.push_back(object);
}

void TBasaltObjectReader::Leave(TBasaltPersistent* object) {
  reading_.pop_back();
  State& s = states_[object];
  s.reading = false;
  // An inline object has its owner from Enter and is not claimed later, so its height goes to the
  // parent here. A created object raises its owner's height in Claim or Hold instead.
  if (s.id == 0 && !reading_.empty()) {
    State& parent = states_[reading_.back()];
    parent.height = std::max(parent.height, s.height + 1);
  }
}

// An id of 0 gives null and a known id gives the same object again. A new id is followed by a
// class name and the content, and the object is then the caller's to claim, hold or keep.
TBasaltPersistent* TBasaltObjectReader::ReadObject() {
  lastWasNew_ = false;
  int32_t id = ReadInteger();
  if (id == 0) return nullptr;
  if (auto it = known_.find(id); it != known_.end()) {
    // The id belongs to an object that was freed or whose read failed.
    if (!it->second) Refuse();
    return it->second;
  }
  std::string name = ReadString();
  if (name.empty()) throw EBasaltPersistentError(basaltmsg::NoClassName);
  TBasaltClassRef classRef = ClassRegistry().FindClass(name);
  if (!classRef || classRef->IsAbstract())
    throw EBasaltPersistentError(fmt::sprintf(basaltmsg::ClassNotRegistered, name));
  // ReadInto pushes onto the same stack, so this limits the recursion of both kinds of read
  // together.
  if (reading_.size() >= static_cast<size_t>(MaxNesting)) Refuse();
  const bool outer = reading_.empty();
  std::unique_ptr<TBasaltPersistent> object = classRef->Create();
  // Entered before the content, so that references back to it resolve.
  known_[id] = object.get();
  created_.push_back(object.get());
  Enter(object.get(), id);
  try {
    object->ReadObject(*this);
  } catch (...) {
    reading_.pop_back();
    // Without a state, Settle skips this object, which is destroyed here and would otherwise be
    // deleted a second time. The null under its id makes later references to it fail.
    states_.erase(object.get());
    known_[id] = nullptr;
    object.reset();
    if (outer) Settle(false);
    throw;
  }
  Leave(object.get());
  if (outer) {
    // Must be set before Settle, which would otherwise find no owner and free the object about to
    // be returned.
    states_[object.get()].caller = true;
    Settle(true);
  }
  // Set last, because reads nested in the content change the flag too.
  lastWasNew_ = true;
  return object.release();
}

// The stream holds neither id nor class name here, so the caller must know the type. After a
// failure a new instance is destroyed, while an object passed in remains, possibly partly filled.
TBasaltPersistent* TBasaltObjectReader::ReadInto(TBasaltPersistent* object,
                                                 TBasaltClassRef classRef) {
  std::unique_ptr<TBasaltPersistent> created;
  if (!object) {
    if (!classRef || classRef->IsAbstract())
      throw EBasaltPersistentError(basaltmsg::InstanceIsNil);
    created = classRef->Create();
    object = created.get();
  }
  if (reading_.size() >= static_cast<size_t>(MaxNesting)) Refuse();
  const bool outer = reading_.empty();
  Enter(object, 0);
  try {
    object->ReadObject(*this);
  } catch (...) {
    reading_.pop_back();
    states_.erase(object);
    created.reset();
    if (outer) Settle(false);
    throw;
  }
  Leave(object);
  if (outer) Settle(true);
  created.release();
  return object;
}

// Objects without an id, inline or unknown to this reader, pass unchecked. An object still being
// read is an ancestor of the current read, so owning it would close a cycle. The same owner may
// take its object again.
void TBasaltObjectReader::CheckClaim(const TBasaltObject* owner, const TBasaltObject* object) {
  if (!object) return;
  auto it = states_.find(object);
  if (it == states_.end() || it->second.id == 0) return;
  const State& s = it->second;
  if (object == owner || s.reading || s.caller || (s.owner && s.owner != owner) ||
      s.height >= MaxNesting)
    Refuse();
}

// Call after the owner has really taken the object and CheckClaim has passed. An earlier holder
// loses its turn to adopt. A child of height 2 makes its owner at least 3 high.
void TBasaltObjectReader::Claim(const TBasaltObject* owner, const TBasaltObject* object) {
  if (!object) return;
  auto it = states_.find(object);
  if (it == states_.end() || it->second.id == 0) return;
  it->second.owner = owner;
  it->second.holder = nullptr;
  int height = it->second.height + 1;
  if (auto o = states_.find(owner); o != states_.end())
    o->second.height = std::max(o->second.height, height);
}

void TBasaltObjectReader::Hold(TBasaltPersistent* holder, const TBasaltObject* object) {
  if (!object) return;
  auto it = states_.find(object);
  if (it == states_.end() || it->second.id == 0) return;
  // The first holder stays; later ones change nothing.
  State& s = it->second;
  // An object still being read goes to the one it is read for.
  if (s.owner || s.holder || s.caller || s.reading || object == holder) return;
  if (s.height >= MaxNesting) Refuse();
  // Only noted for now, since an owner may still appear later in the stream. The holder's height
  // grows already, as if it had adopted the object.
  s.holder = holder;
  if (auto h = states_.find(holder); h != states_.end())
    h->second.height = std::max(h->second.height, s.height + 1);
}

// Follows the owners upwards. Reaching the caller's object, or one without a state here, means the
// object is kept; ending at an object with no owner means it is not.
bool TBasaltObjectReader::Survives(const TBasaltObject* object) const {
  // Ownership is a forest no higher than MaxNesting, so the walk ends.
  for (int steps = 0; steps <= 2 * MaxNesting + 2; ++steps) {
    auto it = states_.find(object);
    if (it == states_.end() || it->second.caller) return true;
    if (!it->second.owner) return false;
    object = it->second.owner;
  }
  return false;
}

// Runs once per outermost read: first adoptions, then the choice of what goes, then forgetting,
// and deletion last. States of kept objects remain, so later reads can still refer to them by id
// and a second owner is still refused.
void TBasaltObjectReader::Settle(bool succeeded) {
  std::vector<TBasaltPersistent*> orphans;
  if (succeeded) {
    for (TBasaltPersistent* o : created_) {
      auto it = states_.find(o);
      if (it == states_.end()) continue;
      State& s = it->second;
      if (!s.owner && !s.caller && s.holder) {
        s.holder->Adopt(o);
        s.owner = s.holder;
        s.holder = nullptr;
      }
    }
  }
  // What no one keeps is freed, and with it what it owns: none of them can be referred to
  // again. After a failure, everything this read created is gone.
  std::vector<TBasaltPersistent*> gone;
  for (TBasaltPersistent* o : created_) {
    auto it = states_.find(o);
    if (it == states_.end()) continue;
    if (!succeeded || !Survives(o)) gone.push_back(o);
    const State& s = it->second;
    // Only the roots are deleted, since what they own goes with them. If X is owned by the unowned
    // Y, both are in gone but only Y is here.
    if (!s.owner && !s.caller) orphans.push_back(o);
  }
  // Erasing waits until the loop above is done: Survives takes a missing state as kept, so an
  // object whose freed owner was erased first would seem to survive.
  for (TBasaltPersistent* o : gone) {
    known_[states_[o].id] = nullptr;
    states_.erase(o);
  }
  for (TBasaltObject* o : inline_) states_.erase(o);
  inline_.clear();
  created_.clear();
  for (TBasaltPersistent* o : orphans) delete o;
}

// --- published properties

namespace {
[[noreturn]] void throwNotSerializable(const TBasaltPropInfo& p) {
  throw EBasaltPersistentError(fmt::sprintf(basaltmsg::PropertyNotSerializable, p.Name));
}

// The declared class of the property decides, not the object it holds at the moment.
bool streamsAsReference(const TBasaltPropInfo& p) {
  return p.ClassType && p.ClassType().InheritsFrom(TBasaltPersistent::ClassInfo());
}

// Signed and unsigned types share a case because the low bytes are the same. -1 as otSByte is
// written as 255, and readOrdinal restores the sign from the type.
void writeOrdinal(TBasaltObjectWriter& w, TOrdType t, int64_t v) {
  switch (t) {
    case TOrdType::otSByte:
    case TOrdType::otUByte: return w.WriteByte(static_cast<uint8_t>(v));
    case TOrdType::otSWord:
    case TOrdType::otUWord: return w.WriteWord(static_cast<uint16_t>(v));
    case TOrdType::otSLong:
    case TOrdType::otULong: return w.WriteLongWord(static_cast<uint32_t>(v));
  }
}

int64_t readOrdinal(TBasaltObjectReader& r, TOrdType t) {
  switch (t) {
    case TOrdType::otSByte: return r.ReadShortInt();
    case TOrdType::otUByte: return r.ReadByte();
    case TOrdType::otSWord: return r.ReadSmallInt();
    case TOrdType::otUWord: return r.ReadWord();
    case TOrdType::otSLong: return r.ReadInteger();
    case TOrdType::otULong: return r.ReadLongWord();
  }
  return 0;
}

int64_t roundToInt64(long double v) {
  long double r = std::round(v);
  // Written as a negated range test so that NaN, which fails both comparisons, raises as well.
  if (!(r >= -9.2233720368547758e18L && r < 9.2233720368547758e18L))
    throw EConvertError(msg::InvalidPropertyValue);
  return static_cast<int64_t>(r);
}

void writeFloat(TBasaltObjectWriter& w, TFloatType t, long double v) {
  switch (t) {
    case TFloatType::ftSingle: return w.WriteSingle(static_cast<float>(v));
    case TFloatType::ftDouble: return w.WriteDouble(static_cast<double>(v));
    case TFloatType::ftExtended: return w.WriteExtended(v);
    case TFloatType::ftComp: return w.WriteComp(roundToInt64(v));
    // Four decimals are kept: 1.23456 becomes 12345.6, is stored as 12346 and reads back as
    // 1.2346.
    case TFloatType::ftCurr: return w.WriteCurrency(roundToInt64(v * 10000));
  }
}

long double readFloat(TBasaltObjectReader& r, TFloatType t) {
  switch (t) {
    case TFloatType::ftSingle: return r.ReadSingle();
    case TFloatType::ftDouble: return r.ReadDouble();
    case TFloatType::ftExtended: return r.ReadExtended();
    case TFloatType::ftComp: return static_cast<long double>(r.ReadComp());
    case TFloatType::ftCurr: return static_cast<long double>(r.ReadCurrency()) / 10000;
  }
  return 0;
}

void writeProperty(TBasaltObjectWriter& w, TBasaltPersistent& self, const TBasaltPropInfo& p) {
  switch (p.Kind) {
    case TTypeKind::tkInteger: return writeOrdinal(w, p.OrdType, p.GetOrd(self));
    case TTypeKind::tkChar: return w.WriteByte(static_cast<uint8_t>(p.GetOrd(self)));
    // Enumerations and sets go out as names, so reordering the identifiers does not disturb
    // existing streams, but renaming one does.
    case TTypeKind::tkEnumeration: return w.WriteString(basalt::enumName(p, p.GetOrd(self)));
    case TTypeKind::tkFloat: return writeFloat(w, p.FloatType, p.GetFloat(self));
    case TTypeKind::tkString:
    case TTypeKind::tkLString: return w.WriteString(p.GetStr(self));
    case TTypeKind::tkSet: return w.WriteString(basalt::setToText(p, p.GetOrd(self)));
    case TTypeKind::tkInt64: return w.WriteInt64(p.GetOrd(self));
    case TTypeKind::tkClass: {
      if (!streamsAsReference(p)) throwNotSerializable(p);
      auto* held = static_cast<TBasaltPersistent*>(p.GetObj(self));
      // The setter selects the format: with one, an id and perhaps class name and content; without
      // one, bare content. readProperty makes the same choice, so giving a property a setter or
      // taking it away changes the stream layout.
      if (p.SetObj) return w.WriteObject(held);
      return w.WriteInline(held);
    }
    default: throwNotSerializable(p);
  }
}

void readProperty(TBasaltObjectReader& r, TBasaltPersistent& self, const TBasaltPropInfo& p) {
  // A read-only value is taken from the stream and dropped.
  auto setOrd = [&](int64_t v) {
    if (p.SetOrd) p.SetOrd(self, v);
  };
  switch (p.Kind) {
    case TTypeKind::tkInteger: return setOrd(readOrdinal(r, p.OrdType));
    case TTypeKind::tkChar: return setOrd(r.ReadByte());
    case TTypeKind::tkEnumeration: {
      int64_t v = basalt::enumValue(p, r.ReadString());
      if (v < 0) throw EReadError(msg::InvalidPropertyValue);
      return setOrd(v);
    }
    case TTypeKind::tkFloat: {
      long double v = readFloat(r, p.FloatType);
      if (p.SetFloat) p.SetFloat(self, v);
      return;
    }
    case TTypeKind::tkString:
    case TTypeKind::tkLString: {
      std::string v = r.ReadString();
      if (p.SetStr) p.SetStr(self, v);
      return;
    }
    case TTypeKind::tkSet: return setOrd(basalt::textToSet(p, r.ReadString()));
    case TTypeKind::tkInt64: return setOrd(r.ReadInt64());
    case TTypeKind::tkClass: {
      if (!streamsAsReference(p)) throwNotSerializable(p);
      auto* held = static_cast<TBasaltPersistent*>(p.GetObj(self));
      if (!p.SetObj) {
        if (!held) throwNotSerializable(p);
        // The object made by its owner is filled in place, as there is no setter to replace it.
        r.ReadInto(held, nullptr);
        return;
      }
      TBasaltPersistent* read = r.ReadObject();
      // The class name came from the stream and may be any registered class, while the setter
      // casts to the declared type without a check.
      if (read && !read->GetClass().InheritsFrom(p.ClassType())) throwNotSerializable(p);
      const bool owns = self.OwnsObjectProperty(p);
      // Must come before the setter: a refusal afterwards would leave the object with two owners.
      if (owns) r.CheckClaim(&self, read);
      // The setter releases what it held before, as it does for any other caller.
      p.SetObj(self, read);
      if (owns)
        r.Claim(&self, read);
      else
        r.Hold(&self, read);
      return;
    }
    default: throwNotSerializable(p);
  }
}
}  // namespace

// No names, count or tags are written, so both sides must have the same property list in the same
// order. Read-only properties take their place too.
void TBasaltPersistent::WriteObject(TBasaltObjectWriter& writer) {
  TBasaltClassRTTI rtti(GetClass());
  for (const TBasaltPropInfo* p : rtti.PropList()) writeProperty(writer, *this, *p);
}

void TBasaltPersistent::ReadObject(TBasaltObjectReader& reader) {
  TBasaltClassRTTI rtti(GetClass());
  for (const TBasaltPropInfo* p : rtti.PropList()) readProperty(reader, *this, *p);
}

// The copy goes through the stream format, so the class must be registered and not abstract.
// Objects referred to are copied as well, and shared references stay shared within the copy.
std::unique_ptr<TBasaltPersistent> TBasaltPersistent::Clone() {
  TBasaltMemoryStream stream;
  {
    TBasaltStreamWriter writer(stream, 0);
    TBasaltObjectWriter objects(writer);
    objects.WriteObject(this);
  }
  stream.SetPosition(0);
  TBasaltStreamReader reader(stream, 0);
  TBasaltObjectReader objects(reader);
  return std::unique_ptr<TBasaltPersistent>(objects.ReadObject());
}

}  // namespace tessera
