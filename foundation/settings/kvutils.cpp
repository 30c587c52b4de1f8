/*
 * Text helpers for the settings store: taking paths apart, ordering names and giving bytes a
 * hexadecimal or Base64 form. They work on their arguments alone, except BytesToHex, which takes
 * its steering from the one shared HexOptions object and resets the one-call fields there. Errors
 * take two routes: RaiseError throws a TkvException whose text begins with ErrorPrefix, while
 * Base64Decode answers bad input with an empty result.
 */
#include "foundation/settings/kvutils.h"

#include <algorithm>

namespace tessera {

TkvException::TkvException(int code, const std::string& detail)
    : Exception(kvUtils::ErrorPrefix(code) + " " + detail), code_(code) {}

namespace kvUtils {

std::string ErrorPrefix(int code) {
  switch (code) {
    case 0: return "TkvStorage get key value error:";
    case 1: return "TkvXMLData parser error:";
    case 2: return "TkvStorage set key value error:";
    case 3: return "TkvSearch prepare search error:";
    case 4: return "TkvSearch error:";
    case 5: return "TkvRegData error:";
    default: return "Storage library error:";
  }
}

void RaiseError(int code, const std::string& detail) { throw TkvException(code, detail); }

// The separator is not skipped: a caller must advance pos by one before asking for the next part,
// or it gets an empty string each time.
std::string NextPathComponent(std::string_view text, size_t& pos) {
  size_t start = std::min(pos, text.size());
  size_t end = start;
  while (end < text.size() && !IsPathSeparator(text[end])) ++end;
  pos = end;
  return std::string(text.substr(start, end - start));
}

int CompareNames(std::string_view a, std::string_view b) {
  auto fold = [](char c) {
    // The cast to unsigned sorts bytes above 127 after ASCII whether or not char is signed on the
    // platform.
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  };
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int d = fold(a[i]) - fold(b[i]);
    if (d != 0) return d;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

HexSettings& HexOptions() {
  static HexSettings settings;
  return settings;
}

std::string BytesToHex(const uint8_t* bytes, size_t count) {
  static const char digits[] = "0123456789ABCDEF";
  HexSettings& opt = HexOptions();
  bool plain = opt.plainOnce;
  int column = opt.startColumnOnce + 1;
  // Reset before the loop, so a call with count 0 uses up the settings too.
  opt.plainOnce = false;
  opt.startColumnOnce = 0;
  std::string out;
  out.reserve(count * 3);
  for (size_t i = 0; i < count; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
    if (plain || i + 1 == count) continue;
    out += ',';
    column += 3;
    // From start column 0, column is 1 + 3k after k pairs, so the 26th pair gives 79 and a break.
    // The second test keeps a single last byte on the line.
    if (column > 77 && count - i - 1 >= 2) {
      out += opt.lineBreak;
      column = 1;
    }
  }
  return out;
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string Base64Encode(const uint8_t* bytes, size_t count) {
  std::string out;
  out.reserve((count + 2) / 3 * 4);
  for (size_t i = 0; i < count; i += 3) {
    size_t n = std::min<size_t>(3, count - i);
    uint32_t v = static_cast<uint32_t>(bytes[i]) << 16;
    if (n > 1) v |= static_cast<uint32_t>(bytes[i + 1]) << 8;
    if (n > 2) v |= bytes[i + 2];
    // n bytes give n + 1 characters: the lone byte 77 becomes "TQ".
    for (size_t k = 0; k < n + 1; ++k) out += kAlphabet[(v >> (18 - 6 * k)) & 63];
  }
  return out;
}

std::vector<uint8_t> Base64Decode(std::string_view text) {
  if (text.size() % 4 == 1) return {};
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3 + 2);
  for (size_t i = 0; i < text.size(); i += 4) {
    size_t n = std::min<size_t>(4, text.size() - i);
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      // Places missing from a short last group count as zero bits; n characters yield n - 1 bytes
      // below.
      int s = k < n ? sextet(text[i + k]) : 0;
      if (s < 0) return {};
      v = (v << 6) | static_cast<uint32_t>(s);
    }
    for (size_t k = 0; k + 1 < n; ++k) out.push_back(static_cast<uint8_t>(v >> (16 - 8 * k)));
  }
  return out;
}

}  // namespace kvUtils

}  // namespace tessera
