/*
 * Supplies the working parts behind the boxed value types: hashing, conversion to and from text,
 * the property tables and the class registrations that use them. The value box template calls the
 * hashOf, toText and fromText overloads, and those lean on the local helpers for parsing and float
 * formatting. Parsers finish their checks before they store a result, so a thrown EConvertError
 * leaves the target unchanged. Currency, GUID, reference, binary and graphic boxes differ from the
 * plain scheme in scaling, streaming, ownership or comparison, and their own methods follow the
 * registrations.
 */
#include "foundation/basalt/basaltboxed.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "foundation/basalt/basalthash.h"
#include "foundation/basalt/basaltpersistence.h"
#include "foundation/core/dates.h"
#include "foundation/core/decimalcomma.h"
#include "foundation/core/errors.h"
#include "foundation/core/text.h"

namespace tessera {

using namespace tessera;
namespace props = tessera::basalt::props;

namespace {
// Builds the one "Value" entry of an integer box from its getter and setter; O must match the
// width and sign of the box's value type.
template <class C, TOrdType O>
constexpr TBasaltPropInfo IntValue() {
  return props::Ord<C, &C::Value, &C::SetValue>("Value", TTypeKind::tkInteger, O);
}
template <class C, TFloatType F>
constexpr TBasaltPropInfo FloatValue() {
  return props::Float<C, &C::Value, &C::SetValue>("Value", F);
}

// Value stands before Owner, and TBasaltReference::ReadObject settles ownership once both have
// been read.
const TBasaltPropInfo ReferenceProps[] = {
    props::Object<TBasaltReference, TBasaltObject, &TBasaltReference::Value,
                  &TBasaltReference::SetValue>("Value"),
    props::Ord<TBasaltReference, &TBasaltReference::Owner, &TBasaltReference::SetOwner>(
        "Owner", TTypeKind::tkEnumeration, TOrdType::otUByte, BooleanIdents)};
// The held pointer itself is not published, just the flag.
const TBasaltPropInfo BinaryProps[] = {
    props::Ord<TBasaltBinary, &TBasaltBinary::Owner, &TBasaltBinary::SetOwner>(
        "Owner", TTypeKind::tkEnumeration, TOrdType::otUByte, BooleanIdents)};
const TBasaltPropInfo BooleanProps[] = {
    props::Ord<TBasaltBoolean, &TBasaltBoolean::Value, &TBasaltBoolean::SetValue>(
        "Value", TTypeKind::tkEnumeration, TOrdType::otUByte, BooleanIdents)};
const TBasaltPropInfo CharProps[] = {
    props::Ord<TBasaltChar, &TBasaltChar::Value, &TBasaltChar::SetValue>(
        "Value", TTypeKind::tkChar, TOrdType::otUByte)};
// The signed integers publish their value too, so that a clone keeps it.
const TBasaltPropInfo SmallIntProps[] = {IntValue<TBasaltSmallInt, TOrdType::otSWord>()};
const TBasaltPropInfo ShortIntProps[] = {IntValue<TBasaltShortInt, TOrdType::otSByte>()};
const TBasaltPropInfo LongIntProps[] = {IntValue<TBasaltLongInt, TOrdType::otSLong>()};
const TBasaltPropInfo Int64Props[] = {props::Ord<TBasaltInt64, &TBasaltInt64::Value,
                                                 &TBasaltInt64::SetValue>(
    "Value", TTypeKind::tkInt64, TOrdType::otSLong)};
const TBasaltPropInfo ByteProps[] = {IntValue<TBasaltByte, TOrdType::otUByte>()};
const TBasaltPropInfo WordProps[] = {IntValue<TBasaltWord, TOrdType::otUWord>()};
const TBasaltPropInfo LongWordProps[] = {IntValue<TBasaltLongWord, TOrdType::otULong>()};
const TBasaltPropInfo SingleProps[] = {FloatValue<TBasaltSingle, TFloatType::ftSingle>()};
const TBasaltPropInfo DoubleProps[] = {FloatValue<TBasaltDouble, TFloatType::ftDouble>()};
const TBasaltPropInfo ExtendedProps[] = {FloatValue<TBasaltExtended, TFloatType::ftExtended>()};
// Goes through AsFloat and SetAsFloat, so the property shows the amount and not the scaled
// integer: 12.5 where value_ is 125000.
const TBasaltPropInfo CurrencyProps[] = {
    props::Float<TBasaltCurrency, &TBasaltCurrency::AsFloat, &TBasaltCurrency::SetAsFloat>(
        "Value", TFloatType::ftCurr)};
const TBasaltPropInfo DateTimeProps[] = {FloatValue<TBasaltDateTime, TFloatType::ftDouble>()};
const TBasaltPropInfo StringProps[] = {
    props::Str<TBasaltString, &TBasaltString::Value, &TBasaltString::SetValue>("Value")};

[[noreturn]] void notInteger(const std::string& text) {
  throw EConvertError(fmt::sprintf(msg::InvalidInteger, text));
}
[[noreturn]] void notFloat(const std::string& text) {
  throw EConvertError(fmt::sprintf(msg::InvalidFloat, text));
}

// Strips spaces but not tabs or line breaks. The result points into the caller's characters, so
// these must outlive it.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Decimal text within [lo, hi]; anything else is refused rather than wrapped.
int64_t parseInteger(const std::string& text, int64_t lo, int64_t hi) {
  std::string_view s = trimmed(text);
  // std::from_chars accepts a minus sign but no plus sign, so the plus is dropped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be consumed: "12a" stops at the "a" and is refused, as is a number too big
  // for int64_t, which is reported through ec. The error quotes the text as it came in, before
  // trimming.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi)
    notInteger(text);
  return v;
}

// Takes the range from the target type, so "128" is refused for int8_t. A throw happens before the
// assignment, which leaves v as it was.
template <class T>
void parseInto(const std::string& text, T& v) {
  v = static_cast<T>(parseInteger(text, std::numeric_limits<T>::min(),
                                  std::numeric_limits<T>::max()));
}

// Accepts a comma or a point as the decimal sign, but no grouping: "1,5" gives 1.5, while
// "1.234,5" becomes "1.234.5", stops at the second point and is refused. std::from_chars also
// understands "inf" and "nan"; the isfinite test turns those away, so the "INF" and "NAN" that
// floatText writes cannot be read back.
long double parseFloat(const std::string& text) {
  std::string s(trimmed(text));
  for (char& c : s)
    if (c == ',') c = '.';
  if (!s.empty() && s.front() == '+') s.erase(0, 1);
  long double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v))
    notFloat(text);
  return v;
}

// General format with the decimal comma and an exponent as "1E20" or "1E-5".
std::string floatText(long double v, int digits) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  // digits counts significant digits, not decimal places, and G drops trailing zeros.
  std::string s = fmt::format("{:.{}G}", v, digits);
  size_t e = s.find('E');
  // Without an exponent e is npos, and substr then takes the whole text as the mantissa.
  std::string mantissa = s.substr(0, e), exponent;
  if (e != std::string::npos) {
    std::string_view x(s.c_str() + e + 1);
    // The formatter puts a sign and at least two digits after the E. For "1E-05" the sign is noted
    // and removed, "05" shrinks to "5" and the result is "E-5"; "1E+20" becomes "E20". The loop
    // keeps the last digit, so the exponent cannot end up empty.
    bool negative = x.front() == '-';
    x.remove_prefix(1);
    while (x.size() > 1 && x.front() == '0') x.remove_prefix(1);
    exponent = std::string("E") + (negative ? "-" : "") + std::string(x);
  }
  return tessera::WithDecimalComma(mantissa) + exponent;
}

}  // namespace

namespace basalt {
int32_t hashOf(bool v) { return v ? 1 : 0; }
// The cast keeps bytes above 127 positive even where char is signed.
int32_t hashOf(char v) { return static_cast<uint8_t>(v); }
int32_t hashOf(int8_t v) { return v; }
int32_t hashOf(uint8_t v) { return v; }
int32_t hashOf(int16_t v) { return v; }
int32_t hashOf(uint16_t v) { return v; }
int32_t hashOf(int32_t v) { return v; }
int32_t hashOf(uint32_t v) { return static_cast<int32_t>(v); }
// Folds the upper half into the lower one. Non-negative values below 2^31 hash to themselves, as
// they do for int32_t, whereas -1 gives 0 because both halves are equal.
int32_t hashOf(int64_t v) {
  auto u = static_cast<uint64_t>(v);
  return static_cast<int32_t>(static_cast<uint32_t>(u) ^ static_cast<uint32_t>(u >> 32));
}
int32_t hashOf(long double v) {
  long double whole = std::trunc(v);
  if (!std::isfinite(whole)) return 0;
  auto low = static_cast<int64_t>(std::fmod(whole, 4294967296.0L));
  return static_cast<int32_t>(static_cast<uint32_t>(low));
}
int32_t hashOf(const std::string& v) { return ELFHash(v); }
// Hashes the braced upper-case text, so a change to that format changes the hashes too.
int32_t hashOf(const TGuid& v) { return ELFHash(toText(v)); }

std::string toText(bool v) { return v ? "J" : "N"; }
std::string toText(char v) { return std::string(1, v); }
std::string toText(int8_t v) { return std::to_string(v); }
std::string toText(uint8_t v) { return std::to_string(v); }
std::string toText(int16_t v) { return std::to_string(v); }
std::string toText(uint16_t v) { return std::to_string(v); }
std::string toText(int32_t v) { return std::to_string(v); }
std::string toText(uint32_t v) { return std::to_string(v); }
std::string toText(int64_t v) { return std::to_string(v); }
// Seven significant digits hide the noise of widening a float: 0.1f is shown as "0,1" and not as
// 0,100000001490116.
std::string toText(float v) { return floatText(v, 7); }
std::string toText(double v) { return floatText(v, 15); }
std::string toText(long double v) { return floatText(v, 18); }
std::string toText(const std::string& v) { return v; }
// Produces the 38-character form, braces included, that the GUID overload of fromText expects.
std::string toText(const TGuid& g) {
  return fmt::format("{{{:08X}-{:04X}-{:04X}-{:02X}{:02X}-{:02X}{:02X}{:02X}{:02X}{:02X}{:02X}}}",
                     g.D1, g.D2, g.D3, g.D4[0], g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5],
                     g.D4[6], g.D4[7]);
}

// No text is refused here; whatever does not match "J" reads as false.
void fromText(const std::string& text, bool& v) { v = text::sameAscii(text, "J"); }
// Text that is not exactly one byte long leaves v alone. SetAsString passes in a copy of the
// current value, so the box then keeps what it had.
void fromText(const std::string& text, char& v) {
  if (text.size() == 1) v = text[0];
}
void fromText(const std::string& text, int8_t& v) { parseInto(text, v); }
void fromText(const std::string& text, uint8_t& v) { parseInto(text, v); }
void fromText(const std::string& text, int16_t& v) { parseInto(text, v); }
void fromText(const std::string& text, uint16_t& v) { parseInto(text, v); }
void fromText(const std::string& text, int32_t& v) { parseInto(text, v); }
// A negative 32-bit text keeps its bit pattern, as it always has.
void fromText(const std::string& text, uint32_t& v) {
  // The range runs from the lowest int32_t to the highest uint32_t, so "-1" is stored as
  // 4294967295 and "-2147483649" is refused.
  v = static_cast<uint32_t>(parseInteger(text, std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<uint32_t>::max()));
}
void fromText(const std::string& text, int64_t& v) { parseInto(text, v); }
void fromText(const std::string& text, float& v) {
  long double f = parseFloat(text);
  // Checked before the narrowing cast, which is undefined for values beyond the target's range.
  // "1E39" is a valid long double but too large for a float.
  if (std::fabs(f) > std::numeric_limits<float>::max()) notFloat(text);
  v = static_cast<float>(f);
}
void fromText(const std::string& text, double& v) {
  long double f = parseFloat(text);
  if (std::fabs(f) > std::numeric_limits<double>::max()) notFloat(text);
  v = static_cast<double>(f);
}
void fromText(const std::string& text, long double& v) { v = parseFloat(text); }
void fromText(const std::string& text, std::string& v) { v = text; }
void fromText(const std::string& text, TGuid& v) {
  auto bad = [&]() { throw EConvertError(fmt::format("'{}' ist keine gültige GUID", text)); };
  // Positions count the opening brace as 0, so the first dash follows eight digits at index 9.
  static constexpr size_t Dashes[] = {9, 14, 19, 24};
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') bad();
  std::string hex;
  for (size_t i = 1; i < 37; ++i) {
    bool dash = std::find(std::begin(Dashes), std::end(Dashes), i) != std::end(Dashes);
    // Works both ways: a missing dash and a dash in the wrong place are both refused.
    if (dash != (text[i] == '-')) bad();
    if (!dash) {
      // std::isxdigit is undefined for negative arguments, hence the cast to unsigned char.
      if (!std::isxdigit(static_cast<unsigned char>(text[i]))) bad();
      hex += text[i];
    }
  }
  // Cuts a group out of the 32 collected digits, which no longer contain dashes. They are known to
  // be hexadecimal by now, so std::stoul finds nothing to reject.
  auto part = [&](size_t at, size_t len) {
    return static_cast<uint32_t>(std::stoul(hex.substr(at, len), nullptr, 16));
  };
  TGuid g;
  g.D1 = part(0, 8);
  g.D2 = static_cast<uint16_t>(part(8, 4));
  g.D3 = static_cast<uint16_t>(part(12, 4));
  // Digits 16 to 31 fill D4 byte by byte, in written order; the dash after the second byte is
  // already gone.
  for (size_t i = 0; i < 8; ++i) g.D4[i] = static_cast<uint8_t>(part(16 + 2 * i, 2));
  v = g;
}

std::string dateToText(double days) { return tessera::dates::DateText(days); }

// "d.m.yyyy" or "d.m.yy"; two-digit years fall within 50 years of the current one.
double textToDate(const std::string& text) {
  // Declared to return double so that "return bad()" fits the function, although it leaves by
  // throwing.
  auto bad = [&]() -> double {
    throw EConvertError(fmt::format("'{}' ist kein gültiges Datum", text));
  };
  std::string_view s = trimmed(text);
  int parts[3];
  size_t digits[3];
  for (int i = 0; i < 3; ++i) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), parts[i]);
    if (ec != std::errc() || parts[i] < 0) return bad();
    // The number of digits is kept because it decides how the year is read: "24" is completed to a
    // full year, "0024" is taken as the year 24.
    digits[i] = static_cast<size_t>(end - s.data());
    s.remove_prefix(digits[i]);
    if (i < 2) {
      if (s.empty() || s.front() != '.') return bad();
      s.remove_prefix(1);
    }
  }
  if (!s.empty()) return bad();
  int year = parts[2];
  if (digits[2] <= 2) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    int current = local.tm_year + 1900;
    // With 2024 as the current year the base is (2024 - 50) / 100 * 100 = 1900. "74" gives 1974
    // and stays; "73" gives 1973, which is below 1974, and moves to 2073. The window is therefore
    // 1974 to 2073 and shifts with the system clock.
    year += (current - 50) / 100 * 100;
    if (year < current - 50) year += 100;
  }
  std::chrono::year_month_day d{std::chrono::year{year},
                                std::chrono::month{static_cast<unsigned>(parts[1])},
                                std::chrono::day{static_cast<unsigned>(parts[0])}};
  // The calendar check refuses days that the month does not have, such as 31.2.2024 or 29.2.2023.
  if (!d.ok()) return bad();
  return static_cast<double>(tessera::dates::DayOfDate(d));
}
}  // namespace basalt

// The abstract classes pass nullptr for the factory; the concrete ones pass BASALT_FACTORY.
// Graphics and the GUID publish no properties because their own WriteObject and ReadObject carry
// the content.
BASALT_DEFINE_CLASS(TBasaltType, TBasaltPersistent, nullptr, {})
BASALT_DEFINE_CLASS(TBasaltSimpleType, TBasaltType, nullptr, {})
BASALT_DEFINE_CLASS(TBasaltGraphicType, TBasaltType, nullptr, {})
BASALT_DEFINE_CLASS(TBasaltReference, TBasaltType, BASALT_FACTORY(TBasaltReference),
                    ReferenceProps)
BASALT_DEFINE_CLASS(TBasaltBinary, TBasaltType, BASALT_FACTORY(TBasaltBinary), BinaryProps)
BASALT_DEFINE_CLASS(TBasaltBitmap, TBasaltGraphicType, BASALT_FACTORY(TBasaltBitmap), {})
BASALT_DEFINE_CLASS(TBasaltIcon, TBasaltGraphicType, BASALT_FACTORY(TBasaltIcon), {})
#define BASALT_SIMPLE(T, Props) \
  BASALT_DEFINE_CLASS(T, TBasaltSimpleType, BASALT_FACTORY(T), Props)
BASALT_SIMPLE(TBasaltBoolean, BooleanProps)
BASALT_SIMPLE(TBasaltChar, CharProps)
BASALT_SIMPLE(TBasaltSmallInt, SmallIntProps)
BASALT_SIMPLE(TBasaltShortInt, ShortIntProps)
BASALT_SIMPLE(TBasaltLongInt, LongIntProps)
BASALT_SIMPLE(TBasaltInt64, Int64Props)
BASALT_SIMPLE(TBasaltByte, ByteProps)
BASALT_SIMPLE(TBasaltWord, WordProps)
BASALT_SIMPLE(TBasaltLongWord, LongWordProps)
BASALT_SIMPLE(TBasaltSingle, SingleProps)
BASALT_SIMPLE(TBasaltDouble, DoubleProps)
BASALT_SIMPLE(TBasaltExtended, ExtendedProps)
BASALT_SIMPLE(TBasaltCurrency, CurrencyProps)
BASALT_SIMPLE(TBasaltDateTime, DateTimeProps)
BASALT_SIMPLE(TBasaltString, StringProps)
BASALT_SIMPLE(TBasaltGuid, {})
#undef BASALT_SIMPLE

// --- currency

void TBasaltCurrency::SetAsFloat(long double value) {
  // Rounds to four decimal places, halves away from zero: 1.23456 becomes 12346.
  long double scaled = std::round(value * 10000);
  // Keeps the cast within int64_t. The test is written as a negation so that NaN, for which both
  // comparisons are false, is refused as well.
  if (!(scaled >= -9.2233720368547758e18L && scaled < 9.2233720368547758e18L))
    throw EConvertError(msg::InvalidPropertyValue);
  value_ = static_cast<int64_t>(scaled);
}

int32_t TBasaltCurrency::HashCode() const {
  // Integer division drops the decimals first, so 12.5, held as 125000, hashes like 12. This
  // agrees with how the float boxes hash their whole part.
  return basalt::hashOf(static_cast<long double>(value_ / 10000));
}

// An int64_t has up to 19 decimal digits, hence the precision.
std::string TBasaltCurrency::GetAsString() const { return floatText(AsFloat(), 19); }

void TBasaltCurrency::SetAsString(const std::string& text) {
  long double v = parseFloat(text);
  try {
    // An amount that is too large raises an error without the typed text; it is replaced by one
    // that quotes it. value_ is still untouched at that point.
    SetAsFloat(v);
  } catch (const EConvertError&) {
    notFloat(text);
  }
}

// --- guid

void TBasaltGuid::WriteObject(TBasaltObjectWriter& writer) { writer.WriteGuid(value_); }
void TBasaltGuid::ReadObject(TBasaltObjectReader& reader) { value_ = reader.ReadGuid(); }

// --- reference and binary

TBasaltReference::~TBasaltReference() {
  // Deleting a null pointer does nothing, so an empty owning reference needs no extra test.
  if (owner_) delete value_;
}

void TBasaltReference::SetValue(TBasaltObject* value) {
  // Must come before the release: setting the same object again on an owning reference would
  // otherwise free it and keep the dangling pointer.
  if (value == value_) return;
  if (owner_) FreeHeld(value_);
  value_ = value;
}

void TBasaltReference::ReadObject(TBasaltObjectReader& reader) {
  TBasaltPersistent::ReadObject(reader);
  // A borrowed or empty value needs no claim.
  if (!owner_ || !value_) return;
  try {
    reader.CheckClaim(this, value_);
  } catch (...) {
    // Without this the destructor would delete an object whose claim was refused.
    owner_ = false;  // what it refers to is not its own
    throw;
  }
  reader.Claim(this, value_);
}

bool TBasaltReference::Equals(const TBasaltObject& other) const {
  auto* r = dynamic_cast<const TBasaltReference*>(&other);
  // Compares the contents of the held objects and ignores the owner flags. An empty reference
  // equals nothing, not even itself.
  return r && &r->GetClass() == &GetClass() && value_ && r->value_ && value_->Equals(*r->value_);
}

TBasaltBinary::~TBasaltBinary() {
  if (owner_) delete value_;
}

// The qualified call bypasses any HashCode override of the held object, such as the value hash of
// a boxed integer, because Equals compares the pointer and not the content.
int32_t TBasaltBinary::HashCode() const { return value_ ? value_->TBasaltObject::HashCode() : 0; }

bool TBasaltBinary::Equals(const TBasaltObject& other) const {
  auto* b = dynamic_cast<const TBasaltBinary*>(&other);
  return b && &b->GetClass() == &GetClass() && value_ && value_ == b->value_;
}

// --- graphics

int32_t TBasaltGraphicType::HashCode() const {
  auto address = reinterpret_cast<uintptr_t>(graphic_.get());
  // Widening to 64 bits first keeps the shift by 32 defined where addresses have just 32 bits. The
  // hash follows the address, so it can change when the graphic is replaced.
  return static_cast<int32_t>(static_cast<uint32_t>(address ^ (uint64_t{address} >> 32)));
}

bool TBasaltGraphicType::Equals(const TBasaltObject& other) const {
  auto* g = dynamic_cast<const TBasaltGraphicType*>(&other);
  // Each box is the sole owner of its graphic, so in effect a box equals just itself, and only
  // while it holds a graphic. Identical picture bytes do not make two boxes equal.
  return g && &g->GetClass() == &GetClass() && graphic_ && graphic_ == g->graphic_;
}

void TBasaltGraphicType::WriteObject(TBasaltObjectWriter& writer) {
  writer.WriteBlob(graphic_ ? graphic_->Bytes : std::vector<uint8_t>());
}

void TBasaltGraphicType::ReadObject(TBasaltObjectReader& reader) {
  // Read before the old graphic is dropped, so a failing read leaves the box as it was.
  std::vector<uint8_t> bytes = reader.ReadBlob();
  graphic_.reset();
  // An empty blob stands for no graphic, so a graphic without bytes comes back as none.
  if (!bytes.empty()) graphic_ = std::make_unique<TBasaltGraphic>(TBasaltGraphic{std::move(bytes)});
}

}  // namespace tessera
