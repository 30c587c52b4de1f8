/*
 * Encodes and decodes single property values for the stored formats. A value goes out as a type
 * tag followed by its content, and the readers turn a tag, name or number they do not accept into
 * a read error. Enumerations and sets travel as identifier names, and a name's position in the
 * caller's table is the value, so writer and reader must pass the same table. The functions keep
 * no state beyond the stream position, so they must be called in the order in which the data lies
 * in the stream.
 */
#include "planprint/propertylist.h"

#include <fmt/printf.h>

#include "foundation/core/errors.h"
#include "foundation/core/text.h"
#include "planprint/druckidents.h"

namespace tessera::proplist {

void WriteText(TWriter& writer, const std::string& text) {
  auto ansi = text::toCp1252(text);
  if (!ansi) {
    // The code page cannot hold it: UTF-8 keeps every character.
    writer.WriteValue(TValueType::vaUTF8String);
    uint32_t n = static_cast<uint32_t>(text.size());
    // The length counts bytes, not characters, and goes out lowest byte first whatever the
    // machine's byte order: 300 becomes 2C 01 00 00.
    uint8_t len[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    writer.Write(len, 4);
    writer.Write(text.data(), text.size());
    return;
  }
  // The short form has a single length byte, so 255 bytes still fit and 256 need the long form.
  if (ansi->size() <= 255) {
    writer.WriteValue(TValueType::vaString);
    uint8_t len = static_cast<uint8_t>(ansi->size());
    writer.Write(&len, 1);
  } else {
    writer.WriteValue(TValueType::vaLString);
    uint32_t n = static_cast<uint32_t>(ansi->size());
    uint8_t len[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    writer.Write(len, 4);
  }
  writer.Write(ansi->data(), ansi->size());
}

void WriteColor(TWriter& writer, TColor color) {
  if (auto ident = ColorToIdent(color)) {
    writer.WriteValue(TValueType::vaIdent);
    writer.WriteStr(*ident);
  } else {
    writer.WriteInteger(color);
  }
}

void WriteCharset(TWriter& writer, uint8_t charset) {
  if (auto ident = CharsetToIdent(charset)) {
    writer.WriteValue(TValueType::vaIdent);
    writer.WriteStr(*ident);
  } else {
    writer.WriteInteger(charset);
  }
}

void WriteIdentValue(TWriter& writer, std::span<const char* const> names, int index) {
  // Checked before the tag is written, so a bad index cannot leave a tag without its identifier.
  if (index < 0 || index >= static_cast<int>(names.size())) throw EWriteError(msg::WriteError);
  writer.WriteValue(TValueType::vaIdent);
  writer.WriteStr(names[static_cast<size_t>(index)]);
}

// Bit i stands for names[i]: bits 5 with FontStyleNames writes fsBold and fsUnderline. Bits beyond
// the table are dropped, and the table may hold at most 32 names because of the shift.
void WriteSetValue(TWriter& writer, std::span<const char* const> names, uint32_t bits) {
  std::vector<std::string> members;
  for (size_t i = 0; i < names.size(); ++i)
    if (bits & (1u << i)) members.emplace_back(names[i]);
  writer.WriteSet(members);
}

void InvalidValue() { throw EReadError(msg::InvalidPropertyValue); }

void UnknownProperty(std::string_view name) {
  throw EReadError(fmt::sprintf("Eigenschaft %s existiert nicht", std::string(name)));
}

// A length byte of 0 gives an empty name, which ReadList takes as the end of the list.
std::string ReadName(TReader& reader) {
  uint8_t length = 0;
  reader.Read(&length, 1);
  reader.CheckAvailable(length);
  std::string bytes(length, '\0');
  reader.Read(bytes.data(), length);
  return text::fromCp1252(bytes);
}

bool IsIntegerTag(TValueType t) {
  return t == TValueType::vaInt8 || t == TValueType::vaInt16 || t == TValueType::vaInt32;
}

bool ReadBool(TReader& reader) {
  switch (reader.ReadValue()) {
    case TValueType::vaFalse: return false;
    case TValueType::vaTrue: return true;
    default: InvalidValue();
  }
}

// The bounds are 64 bits wide and are tested before the caller narrows the result, so 256 for a
// UInt8 property is an error and does not wrap to 0.
int32_t ReadInt(TReader& reader, int64_t lo, int64_t hi) {
  int32_t v = reader.ReadInteger();
  if (v < lo || v > hi) InvalidValue();
  return v;
}

int ReadIdentIndex(TReader& reader, std::span<const char* const> names) {
  if (reader.NextValue() != TValueType::vaIdent) InvalidValue();
  std::string ident = reader.ReadIdent();
  for (size_t i = 0; i < names.size(); ++i)
    if (text::sameAscii(names[i], ident)) return static_cast<int>(i);
  InvalidValue();
}

uint32_t ReadSetValue(TReader& reader, std::span<const char* const> names) {
  uint32_t bits = 0;
  for (const auto& member : reader.ReadSet()) {
    size_t i = 0;
    while (i < names.size() && !text::sameAscii(names[i], member)) ++i;
    // One unknown member rejects the whole set; a repeated member just sets its bit again.
    if (i == names.size()) InvalidValue();
    bits |= 1u << i;
  }
  return bits;
}

// Takes both forms WriteColor produces: an identifier for a named colour, a plain integer for the
// rest.
TColor ReadColor(TReader& reader) {
  if (reader.NextValue() == TValueType::vaIdent) {
    auto color = IdentToColor(reader.ReadIdent());
    if (!color) InvalidValue();
    return *color;
  }
  return reader.ReadInteger();
}

uint8_t ReadCharset(TReader& reader) {
  if (reader.NextValue() == TValueType::vaIdent) {
    auto charset = IdentToCharset(reader.ReadIdent());
    if (!charset) InvalidValue();
    return *charset;
  }
  return static_cast<uint8_t>(ReadInt(reader, 0, 255));
}

std::vector<std::string> ReadLines(TReader& reader) {
  reader.ReadListBegin();
  std::vector<std::string> lines;
  while (!reader.EndOfList()) lines.push_back(reader.ReadString());
  reader.ReadListEnd();
  return lines;
}

}  // namespace tessera::proplist
