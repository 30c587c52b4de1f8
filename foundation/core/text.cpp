/*
 * Converts between UTF-8 and code pages 1252 and 850, Latin-1 and UTF-16, and compares, case-maps
 * and checks UTF-8 text. The code pages are read from ICU once, on first use, and then served from
 * tables. Collators are kept per thread and per case mode. Conversions into a code page either
 * succeed for the whole text or return nothing; the fitting function is the one that substitutes
 * characters instead.
 */
#include "foundation/core/text.h"

#include <unicode/coll.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace tessera {

namespace text {
namespace {

// A single-byte code page, decoded once through ICU into tables both ways.
struct CodePage {
  std::array<std::string, 256> toUtf8;
  std::unordered_map<char32_t, unsigned char> fromUnicode;

  // Decodes each byte value on its own to fill both tables. A missing converter throws, and since
  // the page is a function-local static, the next call tries again.
  explicit CodePage(const char* icuName) {
    UErrorCode err = U_ZERO_ERROR;
    UConverter* conv = ucnv_open(icuName, &err);
    if (U_FAILURE(err)) throw std::runtime_error(std::string("ICU converter missing: ") + icuName);
    for (int b = 0; b < 256; ++b) {
      char in = static_cast<char>(b);
      UChar out[4];
      // ICU functions return at once when handed a failed status, so it is reset for each byte;
      // otherwise one failure would stop the remaining bytes from being converted.
      err = U_ZERO_ERROR;
      int32_t n = ucnv_toUChars(conv, out, 4, &in, 1, &err);
      if (U_FAILURE(err) || n < 1) continue;
      UChar32 cp;
      int32_t i = 0;
      U16_NEXT(out, i, n, cp);
      if (cp == 0xFFFD || cp == 0x1A) cp = b;  // unassigned bytes pass as their own code point
      std::string utf8;
      icu::UnicodeString(cp).toUTF8String(utf8);
      toUtf8[b] = std::move(utf8);
      // emplace keeps the first entry, so if two bytes decode to the same code point, the lower
      // byte is used for encoding.
      fromUnicode.emplace(static_cast<char32_t>(cp), static_cast<unsigned char>(b));
    }
    ucnv_close(conv);
  }

  std::string decode(std::string_view bytes) const {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
      if (c < 0x80)
        out.push_back(static_cast<char>(c));
      else
        out += toUtf8[c];
    }
    return out;
  }

  // ASCII is copied without a lookup. Malformed UTF-8 or a character the page lacks gives up the
  // whole text: "€" becomes 0x80 in windows-1252 but yields nothing in code page 850.
  std::optional<std::string> encode(std::string_view utf8) const {
    std::string out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    int32_t len = static_cast<int32_t>(utf8.size());
    int32_t i = 0;
    while (i < len) {
      if (s[i] < 0x80) {
        out.push_back(static_cast<char>(s[i++]));
        continue;
      }
      UChar32 cp;
      U8_NEXT(s, i, len, cp);
      if (cp < 0) return std::nullopt;
      auto it = fromUnicode.find(static_cast<char32_t>(cp));
      if (it == fromUnicode.end()) return std::nullopt;
      out.push_back(static_cast<char>(it->second));
    }
    return out;
  }
};

const CodePage& cp1252() {
  static const CodePage page("windows-1252");
  return page;
}

const CodePage& cp850() {
  static const CodePage page("ibm-850");
  return page;
}

// ICU collators are cheap to clone and not meant to be shared between threads while set up.
icu::Collator& collator(Case mode) {
  // One collator per thread and mode, created at its first use, so no locking is needed when
  // comparing.
  thread_local std::unique_ptr<icu::Collator> insensitive, sensitive;
  auto& slot = mode == Case::Insensitive ? insensitive : sensitive;
  if (!slot) {
    UErrorCode err = U_ZERO_ERROR;
    slot.reset(icu::Collator::createInstance(icu::Locale("de", "DE"), err));
    if (U_FAILURE(err) || !slot) throw std::runtime_error("ICU collator for German missing");
    // Secondary strength ignores case but still tells accents apart; tertiary strength also
    // distinguishes case.
    slot->setStrength(mode == Case::Insensitive ? icu::Collator::SECONDARY
                                                : icu::Collator::TERTIARY);
  }
  return *slot;
}

}  // namespace

std::string fromCp1252(std::string_view bytes) { return cp1252().decode(bytes); }
std::optional<std::string> toCp1252(std::string_view utf8) { return cp1252().encode(utf8); }
std::string fromCp850(std::string_view bytes) { return cp850().decode(bytes); }
std::optional<std::string> toCp850(std::string_view utf8) { return cp850().encode(utf8); }
bool fitsCp1252(std::string_view utf8) { return toCp1252(utf8).has_value(); }

// Returns a text that fits unchanged and otherwise replaces character by character: "Łódź" becomes
// "Lódz", as "ó" exists in the page while "Ł" (index 0x41) and "ź" (index 0x7A) come from the
// table. Characters outside both, and malformed sequences, become "?".
std::string fittedToCp1252(std::string_view utf8) {
  if (fitsCp1252(utf8)) return std::string(utf8);
  // U+0100 to U+017F without their marks; the ligatures, "ĸ" and "ŉ" have no single letter.
  static constexpr std::string_view latinA =
      "AaAaAaCcCcCcCcDd" "DdEeEeEeEeEeGgGg" "GgGgHhHhIiIiIiIi" "Ii??JjKk?LlLlLlL"
      "lLlNnNnNn???OoOo" "OoOoRrRrRrSsSsSs" "SsTtTtTtUuUuUuUu" "UuUuWwYyYZzZzZzs";
  const CodePage& page = cp1252();
  std::string out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto len = static_cast<int32_t>(utf8.size());
  for (int32_t i = 0; i < len;) {
    const int32_t at = i;
    UChar32 cp;
    U8_NEXT(s, i, len, cp);
    // The page is asked before the table, so letters such as "Š" that windows-1252 contains keep
    // their marks.
    if (cp >= 0 && page.fromUnicode.contains(static_cast<char32_t>(cp)))
      out.append(utf8.substr(at, i - at));
    else if (cp >= 0x100 && cp <= 0x17F)
      out += latinA[cp - 0x100];
    else
      out += '?';
  }
  return out;
}

// Returns the byte length of a control character or Unicode noncharacter at the start of the text,
// or 0 when there is none, so a caller can skip that many bytes. The kept characters matter only
// below 0x20; DEL is reported even if listed there. The bytes are matched as well-formed UTF-8 and
// are not validated.
size_t controlLength(std::string_view s, std::string_view kept) {
  if (s.empty()) return 0;
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  if (c < 0x20) return kept.find(static_cast<char>(c)) == std::string_view::npos ? 1 : 0;
  if (c == 0x7F) return 1;
  if (c == 0xC2 && s.size() >= 2 && b(1) >= 0x80 && b(1) <= 0x9F) return 2;  // C1
  if (c == 0xEF && s.size() >= 3) {
    if (b(1) == 0xB7 && b(2) >= 0x90 && b(2) <= 0xAF) return 3;  // U+FDD0-U+FDEF
    if (b(1) == 0xBF && b(2) >= 0xBE) return 3;                  // U+FFFE, U+FFFF
  }
  if (c >= 0xF0 && c <= 0xF4 && s.size() >= 4) {
    const uint32_t cp = (uint32_t(c & 0x07) << 18) | (uint32_t(b(1) & 0x3F) << 12) |
                        (uint32_t(b(2) & 0x3F) << 6) | uint32_t(b(3) & 0x3F);
    // Masking out the plane and the lowest bit catches both code points: F0 9F BF BF decodes to
    // 0x1FFFF, and 0x1FFFF & 0xFFFE is 0xFFFE.
    if ((cp & 0xFFFE) == 0xFFFE) return 4;  // the last two of every plane
  }
  return 0;
}

int compareNames(std::string_view a, std::string_view b, Case mode) {
  UErrorCode err = U_ZERO_ERROR;
  UCollationResult r = collator(mode).compareUTF8(
      icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
      icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), err);
  // If collation fails, plain byte order still gives a consistent result.
  if (U_FAILURE(err)) return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  // The collator can call differing texts equal. In sensitive mode the bytes then decide, so 0
  // means identical; in insensitive mode "Müller" and "MÜLLER" stay equal.
  if (r == UCOL_EQUAL && mode == Case::Sensitive && a != b) return a.compare(b) < 0 ? -1 : 1;
  return r;
}

std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string asciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Folds A to Z only. Other bytes must match exactly, so "Ä" and "ä" differ here.
bool sameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

namespace {

// Maps one code point to one code point, so upperCase leaves "ß" as it is instead of writing "SS".
// The byte length may still change. Malformed sequences are copied through untouched.
template <class Map>
std::string mapCase(std::string_view s, Map map) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  int32_t len = static_cast<int32_t>(s.size()), i = 0;
  std::string out;
  out.reserve(s.size());
  while (i < len) {
    int32_t start = i;
    UChar32 cp;
    U8_NEXT(p, i, len, cp);
    if (cp < 0) {
      out.append(s.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
      continue;
    }
    // A case mapping of a valid code point is a valid code point: it always fits.
    uint8_t buf[U8_MAX_LENGTH];
    int32_t n = 0;
    U8_APPEND_UNSAFE(buf, n, map(cp));
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
  }
  return out;
}

}  // namespace

std::string upperCase(std::string_view s) { return mapCase(s, [](UChar32 c) { return u_toupper(c); }); }
std::string lowerCase(std::string_view s) { return mapCase(s, [](UChar32 c) { return u_tolower(c); }); }

namespace {
// Writes one code point in one to four bytes, for example 0xFC as C3 BC. It does not check for
// surrogates or values above 0x10FFFF; its callers rule those out.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}
}  // namespace

// Latin-1 byte values equal their code points, so no table is needed. The extra eighth reserved is
// just an estimate for bytes that grow to two.
std::string fromLatin1(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (unsigned char c : bytes) appendUtf8(out, c);
  return out;
}

// Joins byte pairs into units and surrogate pairs into code points. Under Refuse, an odd byte
// count or a lone surrogate yields nothing; otherwise a trailing odd byte is dropped and each lone
// surrogate becomes U+FFFD. A byte order mark is not treated specially and comes out as a
// character.
std::optional<std::string> fromUtf16(std::string_view bytes, bool bigEndian, LoneSurrogate lone) {
  const bool refuse = lone == LoneSurrogate::Refuse;
  if (refuse && bytes.size() % 2 != 0) return std::nullopt;
  const size_t n = bytes.size() / 2;
  std::string out;
  out.reserve(bytes.size() + n);
  const auto unit = [&](size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    return bigEndian ? (char32_t(first) << 8) | second : (char32_t(second) << 8) | first;
  };
  for (size_t i = 0; i < n; ++i) {
    char32_t cp = unit(i);
    if (cp >= 0xD800 && cp <= 0xDFFF) {
      // Only a high surrogate with a unit after it looks ahead; 0 stands for no partner and fails
      // the range test below.
      const char32_t low = cp <= 0xDBFF && i + 1 < n ? unit(i + 1) : 0;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step then skips the
        // low half, which would otherwise be read as a lone surrogate.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      } else if (refuse) {
        return std::nullopt;
      } else {
        cp = 0xFFFD;
      }
    }
    appendUtf8(out, cp);
  }
  return out;
}

// U8_NEXT reports truncated, overlong and surrogate sequences as negative. An empty text is valid.
bool isValidUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  int32_t len = static_cast<int32_t>(s.size()), i = 0;
  while (i < len) {
    UChar32 cp;
    U8_NEXT(p, i, len, cp);
    if (cp < 0) return false;
  }
  return true;
}

}  // namespace text

}  // namespace tessera
