// Plain text helpers for blanks, padding and quoting.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessera {

// The text in the OEM code page (850), byte for byte as DOS programs read it; nothing when a
// character has no place in that code page.
std::optional<std::string> ConvertToOem(std::string_view text);
std::string RemoveChar(std::string_view text, char ch);
// Only the blank ' ' counts as a space here.
std::string TrimLeadingSpaces(std::string_view text);
std::string TrimTrailingSpaces(std::string_view text);
std::string TrimSpaces(std::string_view text);
std::string RepeatChar(char ch, int n);
// Pads to width characters (not bytes), so umlauts count once.
std::string PadRight(char ch, std::string_view text, int width);
// The quoted part at the start of the text with doubled quotes made single; what follows
// the closing quote is dropped. A text that does not start with the quote is returned as is.
std::string UnquoteText(std::string_view text, char quote);

}  // namespace tessera
