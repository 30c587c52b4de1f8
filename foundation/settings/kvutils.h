// Helpers of the settings store: path splitting, name comparison, text forms of bytes and the
// store's exception.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/errors.h"

namespace tessera {

// The store's error: a prefix chosen by the code, a blank and the detail.
class TkvException : public Exception {
 public:
  TkvException(int code, const std::string& detail);
  int Code() const { return code_; }

 private:
  int code_;
};

namespace kvUtils {

inline constexpr int ecGetKeyValue = 0;
inline constexpr int ecSetKeyValue = 2;
inline constexpr int ecRegData = 5;

std::string ErrorPrefix(int code);
[[noreturn]] void RaiseError(int code, const std::string& detail);

inline bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// The text from pos up to the next separator; pos is left on that separator or at the end.
std::string NextPathComponent(std::string_view text, size_t& pos);

// Case-insensitive with ASCII folding only: <0, 0 or >0.
int CompareNames(std::string_view a, std::string_view b);

// Steering of BytesToHex; the plain switch and the start column apply to one call only.
struct HexSettings {
  bool plainOnce = false;
  int startColumnOnce = 0;
  std::string lineBreak = "\r\n";
};
HexSettings& HexOptions();

// Upper-case hexadecimal pairs, separated by commas with a line break after about 78 columns.
std::string BytesToHex(const uint8_t* bytes, size_t count);

// Standard alphabet, no padding, no line breaks.
std::string Base64Encode(const uint8_t* bytes, size_t count);
// Empty for any character outside the alphabet (padding included) or a lone final character.
std::vector<uint8_t> Base64Decode(std::string_view text);

}  // namespace kvUtils

}  // namespace tessera
