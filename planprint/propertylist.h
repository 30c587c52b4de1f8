// The property-list form of the filer encoding in which the print formats and the screen
// layouts are stored: a list of named values, sub-objects under dotted names, collections
// with their items. Each format class lists its stored properties once (VisitProperties); the
// writer and the reader below walk that list.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/colors.h"
#include "foundation/io/filer.h"
#include "planprint/druckfont.h"
#include "planprint/formatcollection.h"

namespace tessera {

namespace proplist {

// A collection read from a file holds at most this many items: more is no format file.
inline constexpr int MaxItems = 10000;

inline constexpr const char* const PitchNames[] = {"fpDefault", "fpVariable", "fpFixed"};
inline constexpr const char* const FontStyleNames[] = {"fsBold", "fsItalic", "fsUnderline",
                                                       "fsStrikeOut"};

// A string value: the ANSI forms when every character fits the code page, else UTF-8.
void WriteText(TWriter& writer, const std::string& text);
void WriteColor(TWriter& writer, TColor color);
void WriteCharset(TWriter& writer, uint8_t charset);
void WriteIdentValue(TWriter& writer, std::span<const char* const> names, int index);
void WriteSetValue(TWriter& writer, std::span<const char* const> names, uint32_t bits);

[[noreturn]] void InvalidValue();
[[noreturn]] void UnknownProperty(std::string_view name);
bool ReadBool(TReader& reader);
int32_t ReadInt(TReader& reader, int64_t lo, int64_t hi);
int ReadIdentIndex(TReader& reader, std::span<const char* const> names);
uint32_t ReadSetValue(TReader& reader, std::span<const char* const> names);
TColor ReadColor(TReader& reader);
uint8_t ReadCharset(TReader& reader);
std::vector<std::string> ReadLines(TReader& reader);
bool IsIntegerTag(TValueType t);
// A property name, or empty at the end of the list.
std::string ReadName(TReader& reader);

class Writer {
 public:
  Writer(TWriter& writer, std::string prefix) : w_(writer), prefix_(std::move(prefix)) {}

  void Bool(const char* n, const bool& x) {
    Name(n);
    w_.WriteBoolean(x);
  }
  template <class E>
  void Enum(const char* n, const E& x, std::span<const char* const> names) {
    Name(n);
    WriteIdentValue(w_, names, static_cast<int>(x));
  }
  void Int(const char* n, const int32_t& x) { Integer(n, x); }
  void UInt8(const char* n, const uint8_t& x) { Integer(n, x); }
  void Pos(const char* n, const uint16_t& x) { Integer(n, x); }
  void Color(const char* n, const TColor& x) {
    Name(n);
    WriteColor(w_, x);
  }
  template <class S>
  void Set(const char* n, const S& bits, std::span<const char* const> names) {
    Name(n);
    WriteSetValue(w_, names, bits);
  }
  void String(const char* n, const std::string& x) {
    if (x.empty()) return;
    Name(n);
    WriteText(w_, x);
  }
  void Strings(const char* n, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    w_.WriteStr(prefix_ + n + ".Strings");
    w_.WriteListBegin();
    for (const auto& line : lines) WriteText(w_, line);
    w_.WriteListEnd();
  }
  void Font(const char* n, const TFormatFont& f) {
    Writer sub(w_, prefix_ + n + ".");
    sub.Name("Charset");
    WriteCharset(w_, f.Charset);
    sub.Color("Color", f.Color);
    sub.Int("Height", f.Height);
    sub.String("Name", f.Name);
    if (f.Pitch != fpDefault) sub.Enum("Pitch", f.Pitch, PitchNames);
    sub.Set("Style", f.Style, FontStyleNames);
  }
  template <class T>
  void Object(const char* n, T& obj) {
    Writer sub(w_, prefix_ + n + ".");
    obj.VisitProperties(sub);
  }
  template <class Item>
  void Collection(const char* n, TFormatCollection<Item>& c) {
    Name(n);
    w_.WriteCollectionBegin();
    for (const auto& item : c) WriteList(w_, *item);
    w_.WriteListEnd();
  }

  // One object as a whole list: 0x01, its properties, 0x00. The writer never changes the
  // object; the property list is shared with the reader, hence the cast.
  template <class T>
  static void WriteList(TWriter& writer, const T& obj) {
    writer.WriteListBegin();
    Writer sub(writer, "");
    const_cast<T&>(obj).VisitProperties(sub);
    writer.WriteListEnd();
  }

 private:
  void Name(const char* n) { w_.WriteStr(prefix_ + n); }
  void Integer(const char* n, int64_t x) {
    Name(n);
    w_.WriteInteger(x);
  }

  TWriter& w_;
  std::string prefix_;
};

// Finds the property a (dotted) name stands for and reads its value into it.
class Reader {
 public:
  Reader(TReader& reader, std::string_view rest) : r_(reader), rest_(rest) {}

  bool Found() const { return found_; }

  void Bool(const char* n, bool& x) {
    if (Here(n)) x = ReadBool(r_);
  }
  template <class E>
  void Enum(const char* n, E& x, std::span<const char* const> names) {
    if (Here(n)) x = static_cast<E>(ReadIdentIndex(r_, names));
  }
  void Int(const char* n, int32_t& x) {
    if (Here(n)) x = ReadInt(r_, INT32_MIN, INT32_MAX);
  }
  void UInt8(const char* n, uint8_t& x) {
    if (Here(n)) x = static_cast<uint8_t>(ReadInt(r_, 0, 255));
  }
  void Pos(const char* n, uint16_t& x) {
    if (Here(n)) x = static_cast<uint16_t>(ReadInt(r_, 0, 1440));
  }
  void Color(const char* n, TColor& x) {
    if (Here(n)) x = ReadColor(r_);
  }
  template <class S>
  void Set(const char* n, S& bits, std::span<const char* const> names) {
    if (Here(n)) bits = static_cast<S>(ReadSetValue(r_, names));
  }
  void String(const char* n, std::string& x) {
    if (Here(n)) x = r_.ReadString();
  }
  void Strings(const char* n, std::vector<std::string>& lines) {
    if (found_ || !Below(n) || rest_.substr(std::string_view(n).size() + 1) != "Strings") return;
    found_ = true;
    lines = ReadLines(r_);
  }
  void Font(const char* n, TFormatFont& f) {
    if (found_ || !Below(n)) return;
    Reader sub(r_, rest_.substr(std::string_view(n).size() + 1));
    if (sub.Here("Charset")) f.Charset = ReadCharset(r_);
    sub.Color("Color", f.Color);
    sub.Int("Height", f.Height);
    sub.String("Name", f.Name);
    sub.Enum("Pitch", f.Pitch, PitchNames);
    sub.Set("Style", f.Style, FontStyleNames);
    found_ = sub.found_;
    done_ = true;
  }
  template <class T>
  void Object(const char* n, T& obj) {
    if (found_ || done_ || !Below(n)) return;
    Reader sub(r_, rest_.substr(std::string_view(n).size() + 1));
    obj.VisitProperties(sub);
    found_ = sub.found_;
    done_ = true;
  }
  template <class Item>
  void Collection(const char* n, TFormatCollection<Item>& c) {
    if (!Here(n)) return;
    if (r_.ReadValue() != TValueType::vaCollection) InvalidValue();
    bool first = true;
    while (!r_.EndOfList()) {
      if (IsIntegerTag(r_.NextValue())) r_.ReadInteger();  // the item's order index
      if (first) c.Clear();
      first = false;
      if (c.Count() >= MaxItems) InvalidValue();
      ReadList(r_, *c.Add());
    }
    r_.ReadListEnd();
  }

  // One whole list into obj: 0x01, named values, 0x00.
  template <class T>
  static void ReadList(TReader& reader, T& obj) {
    reader.ReadListBegin();
    // A name's length byte stands where the list's end would: 0 ends it.
    for (std::string name = ReadName(reader); !name.empty(); name = ReadName(reader)) {
      Reader finder(reader, name);
      obj.VisitProperties(finder);
      if (!finder.found_) UnknownProperty(name);
    }
  }

 private:
  bool Here(std::string_view n) {
    if (found_ || done_ || rest_ != n) return false;
    found_ = true;
    return true;
  }
  bool Below(std::string_view n) const {
    return rest_.size() > n.size() + 1 && rest_.substr(0, n.size()) == n &&
           rest_[n.size()] == '.';
  }

  TReader& r_;
  std::string_view rest_;
  bool found_ = false;
  bool done_ = false;  // the name led into a sub-object: no other property can match
};

}  // namespace proplist

}  // namespace tessera
