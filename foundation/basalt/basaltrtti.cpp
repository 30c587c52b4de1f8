/*
 * Reads and writes an object's published properties through property tables, and turns enumeration
 * and set values into text and back. A TBasaltClassRTTI flattens a class and its ancestors into
 * one list of property pointers, and positions in that list are the indexes the accessors take. A
 * TBasaltInstanceRTTI ties such a list to one object: a name becomes an index, Expect or
 * ExpectWritable checks index, kind and, for setters, writability, and then the property's own
 * accessor runs on the object. Since the checks come first, a refused call never reaches the
 * setter.
 */
#include "foundation/basalt/basaltrtti.h"

#include <fmt/format.h>

#include <vector>

#include "foundation/core/text.h"

namespace tessera {

using namespace tessera;

namespace basalt {
void throwPropertyNotFound() { throw EBasaltRTTIError(basaltmsg::PropertyNotFound); }

// Both bounds are tested before the cast, so a negative or too large value comes back as digits:
// with three names, 1 gives the second name and 7 gives "7".
std::string enumName(const TBasaltPropInfo& p, int64_t value) {
  if (value >= 0 && static_cast<size_t>(value) < p.Names.size())
    return p.Names[static_cast<size_t>(value)];
  return std::to_string(value);
}

// Matches names only and parses no digits, so number text that enumName made for an unnamed value
// is not turned back into that value.
int64_t enumValue(const TBasaltPropInfo& p, std::string_view ident) {
  for (size_t i = 0; i < p.Names.size(); ++i)
    if (text::sameAscii(p.Names[i], ident)) return static_cast<int64_t>(i);
  return -1;
}

std::string setToText(const TBasaltPropInfo& p, int64_t bits) {
  std::string out;
  // Bit i stands for Names[i]: with names a, b, c the value 5 (bits 0 and 2) gives "a,c". Set bits
  // without a name are left out, and the limit of 64 keeps the shift inside an int64_t.
  for (size_t i = 0; i < p.Names.size() && i < 64; ++i) {
    if (!(bits & (int64_t{1} << i))) continue;
    if (!out.empty()) out += ',';
    out += p.Names[i];
  }
  return out;
}

// Reads what setToText writes, in any order and with spaces around the elements: "c, a" with names
// a, b, c gives 4 | 1 = 5. Empty elements are skipped and repeated ones change nothing.
int64_t textToSet(const TBasaltPropInfo& p, std::string_view text) {
  int64_t bits = 0;
  while (!text.empty()) {
    size_t comma = text.find(',');
    std::string_view element = text.substr(0, comma);
    while (!element.empty() && element.front() == ' ') element.remove_prefix(1);
    while (!element.empty() && element.back() == ' ') element.remove_suffix(1);
    if (!element.empty()) {
      int64_t v = enumValue(p, element);
      // The upper bound matters for a type with more than 64 names, whose later names have no bit
      // to shift to.
      if (v < 0 || v >= 64) throw EConvertError(msg::InvalidPropertyValue);
      bits |= int64_t{1} << v;
    }
    // Without this break the last element would loop forever, because npos + 1 wraps to 0 and
    // nothing would be removed from text.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return bits;
}
}  // namespace basalt

TBasaltClassRTTI::TBasaltClassRTTI(const TBasaltClass& classRef) : class_(&classRef) {
  // The walk goes from the class up to its root, so the chain is read backwards to put inherited
  // properties first. props_ keeps pointers into the OwnProps lists, which must stay in place
  // while this object is in use.
  std::vector<const TBasaltClass*> chain;
  for (const TBasaltClass* c = &classRef; c; c = c->Parent) chain.push_back(c);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const TBasaltPropInfo& p : (*it)->OwnProps) props_.push_back(&p);
}

const TBasaltPropInfo& TBasaltClassRTTI::Prop(int index) const {
  if (index < 0 || index >= PropCount()) basalt::throwPropertyNotFound();
  return *props_[static_cast<size_t>(index)];
}

// The first match wins, so if an ancestor and a descendant both list a name, the ancestor's index
// is returned.
int TBasaltClassRTTI::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < props_.size(); ++i)
    if (text::sameAscii(props_[i]->Name, name)) return static_cast<int>(i);
  return -1;
}

const TBasaltClass* TBasaltClassRTTI::GetClassType(int index) const {
  const TBasaltPropInfo& p = Prop(index);
  return p.ClassType ? &p.ClassType() : nullptr;
}

// Only a reference to the instance is kept, so the object must outlive this accessor.
TBasaltInstanceRTTI::TBasaltInstanceRTTI(TBasaltObject& instance)
    : instance_(instance), rtti_(instance.GetClass()) {}

int TBasaltInstanceRTTI::Index(std::string_view name) const {
  int index = rtti_.IndexOf(name);
  if (index < 0) basalt::throwPropertyNotFound();
  return index;
}

namespace {
bool isOrdinal(TTypeKind k) {
  return k == TTypeKind::tkInteger || k == TTypeKind::tkChar ||
         k == TTypeKind::tkEnumeration || k == TTypeKind::tkSet || k == TTypeKind::tkInt64;
}
bool isEnum(TTypeKind k) { return k == TTypeKind::tkEnumeration; }
bool isSet(TTypeKind k) { return k == TTypeKind::tkSet; }
bool isFloat(TTypeKind k) { return k == TTypeKind::tkFloat; }
bool isString(TTypeKind k) {
  return k == TTypeKind::tkString || k == TTypeKind::tkLString || k == TTypeKind::tkWString;
}
bool isClass(TTypeKind k) { return k == TTypeKind::tkClass; }
}  // namespace

// The kind test guards the accessor call that follows in each getter, since a property is read
// through GetOrd, GetFloat, GetStr or GetObj according to its kind.
const TBasaltPropInfo& TBasaltInstanceRTTI::Expect(int index, bool (*kindOk)(TTypeKind)) const {
  const TBasaltPropInfo& p = rtti_.Prop(index);
  if (!kindOk(p.Kind)) basalt::throwPropertyNotFound();
  return p;
}

const TBasaltPropInfo& TBasaltInstanceRTTI::ExpectWritable(int index,
                                                           bool (*kindOk)(TTypeKind)) const {
  const TBasaltPropInfo& p = Expect(index, kindOk);
  if (!p.IsWritable()) basalt::throwPropertyNotFound();
  return p;
}

int64_t TBasaltInstanceRTTI::GetOrdProp(int index) const {
  return Expect(index, isOrdinal).GetOrd(instance_);
}
void TBasaltInstanceRTTI::SetOrdProp(int index, int64_t value) {
  ExpectWritable(index, isOrdinal).SetOrd(instance_, value);
}

std::string TBasaltInstanceRTTI::GetEnumProp(int index) const {
  const TBasaltPropInfo& p = Expect(index, isEnum);
  return basalt::enumName(p, p.GetOrd(instance_));
}
void TBasaltInstanceRTTI::SetEnumProp(int index, std::string_view ident) {
  const TBasaltPropInfo& p = ExpectWritable(index, isEnum);
  int64_t v = basalt::enumValue(p, ident);
  // Thrown before SetOrd, so an unknown identifier leaves the property unchanged.
  if (v < 0) throw EConvertError(msg::InvalidPropertyValue);
  p.SetOrd(instance_, v);
}

std::string TBasaltInstanceRTTI::GetSetProp(int index) const {
  const TBasaltPropInfo& p = Expect(index, isSet);
  return basalt::setToText(p, p.GetOrd(instance_));
}
void TBasaltInstanceRTTI::SetSetProp(int index, std::string_view text) {
  const TBasaltPropInfo& p = ExpectWritable(index, isSet);
  // textToSet finishes or throws before SetOrd is called, so a bad element never stores half a
  // set.
  p.SetOrd(instance_, basalt::textToSet(p, text));
}

long double TBasaltInstanceRTTI::GetFloatProp(int index) const {
  return Expect(index, isFloat).GetFloat(instance_);
}
void TBasaltInstanceRTTI::SetFloatProp(int index, long double value) {
  ExpectWritable(index, isFloat).SetFloat(instance_, value);
}

std::string TBasaltInstanceRTTI::GetStrProp(int index) const {
  return Expect(index, isString).GetStr(instance_);
}
void TBasaltInstanceRTTI::SetStrProp(int index, const std::string& value) {
  ExpectWritable(index, isString).SetStr(instance_, value);
}

// Accepts the same kinds as GetOrdProp, not tkInt64 alone.
int64_t TBasaltInstanceRTTI::GetInt64Prop(int index) const {
  return Expect(index, isOrdinal).GetOrd(instance_);
}
void TBasaltInstanceRTTI::SetInt64Prop(int index, int64_t value) {
  ExpectWritable(index, isOrdinal).SetOrd(instance_, value);
}

TBasaltObject* TBasaltInstanceRTTI::GetObjectProp(int index) const {
  return Expect(index, isClass).GetObj(instance_);
}
void TBasaltInstanceRTTI::SetObjectProp(int index, TBasaltObject* value, bool freeOld) {
  const TBasaltPropInfo& p = ExpectWritable(index, isClass);
  // The old object has to be fetched before the setter replaces it. Comparing it with value keeps
  // an object that is assigned to its own property from being deleted while still held there.
  TBasaltObject* old = p.GetObj(instance_);
  p.SetObj(instance_, value);
  if (freeOld && old != value) delete old;
}

}  // namespace tessera
