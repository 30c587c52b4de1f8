// Text helpers: the files' code pages to and from UTF-8, and German name comparison.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessera {

namespace text {

// Bytes of the ANSI code page (Windows-1252) as UTF-8. Every byte maps to a character.
std::string fromCp1252(std::string_view bytes);
// UTF-8 as Windows-1252; nothing when a character has no place in that code page.
std::optional<std::string> toCp1252(std::string_view utf8);

// The same for the OEM code page 850.
std::string fromCp850(std::string_view bytes);
std::optional<std::string> toCp850(std::string_view utf8);

// True when every character of the text can be held by Windows-1252.
bool fitsCp1252(std::string_view utf8);
// The text with each character Windows-1252 lacks replaced: a letter of Latin Extended-A
// ("Ł", "ő", "ş") by its letter without the mark, anything else (and a byte that is no UTF-8)
// by "?". Text that fits stays as it is.
std::string fittedToCp1252(std::string_view utf8);

// The length of the control character (C0, DEL, C1) or noncharacter (U+FDD0 to U+FDEF and the
// last two of every plane, such as U+FFFE) at the start of UTF-8 text; 0 when an ordinary
// character stands there or the text is empty. The C0 characters in `kept` count as ordinary.
size_t controlLength(std::string_view utf8, std::string_view kept = {});

// Bytes of ISO-8859-1 as UTF-8.
std::string fromLatin1(std::string_view bytes);

// What a surrogate without its partner makes of UTF-16: text from outside that carries one is
// broken and refused; a string of our own files gets the replacement character.
enum class LoneSurrogate { Refuse, Replace };
// UTF-16 without its byte-order mark as UTF-8. Refusing, an odd length or a lone surrogate
// gives nothing; replacing, an odd last byte is dropped.
std::optional<std::string> fromUtf16(std::string_view bytes, bool bigEndian, LoneSurrogate lone);

enum class Case { Insensitive, Sensitive };

// Compares names in German collation: <0, 0 or >0.
int compareNames(std::string_view a, std::string_view b, Case mode = Case::Insensitive);
inline bool sameName(std::string_view a, std::string_view b, Case mode = Case::Insensitive) {
  return compareNames(a, b, mode) == 0;
}

// ASCII-only case folding, for names defined on ASCII case (settings keys, class names).
std::string asciiLower(std::string_view s);
std::string asciiUpper(std::string_view s);
bool sameAscii(std::string_view a, std::string_view b);

// Letter case of every character by itself, as the platform's upper- and lower-casing of
// names does it (so "ß" stays "ß"). Bytes that are not UTF-8 pass unchanged.
std::string upperCase(std::string_view s);
std::string lowerCase(std::string_view s);

// Checks that the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view s);

}  // namespace text

}  // namespace tessera
