// String helpers over character lists, the text form of fonts, version comparison, the wait
// cursor and the lock object of the base library. Positions are 1-based byte positions.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "foundation/basalt/basaltobjects.h"

namespace tessera {

int IndexOfAnyChar(std::string_view text, std::string_view chars);
int LastIndexOfAnyChar(std::string_view text, std::string_view chars);
// head = the part before the first character of chars, rest = the part after it.
void SplitAtAnyChar(std::string_view text, std::string_view chars, std::string& rest,
                    std::string& head);
bool ContainsChar(char c, std::string_view text);
std::string ExtractTrailingChars(std::string_view text, std::string_view chars);
std::string DefaultIfEmpty(std::string_view text, std::string_view defaultText);
std::string JoinNonEmpty(std::string_view a, std::string_view b, std::string_view separator);
std::string DeletedCopy(std::string_view text, int index, int count);
std::string RemoveChars(std::string_view text, std::string_view chars);
std::string TrimRightChars(std::string_view text, std::string_view chars);
std::string TrimLeftChars(std::string_view text, std::string_view chars);
std::string TrimChars(std::string_view text, std::string_view chars);

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// What the text form of a font carries.
struct FontDescription {
  std::string Name;
  int Size = 0;
  std::uint32_t Color = 0;  // colour number, red in the low byte
  TFontStyles Style = 0;
};

std::string FontStylesToText(TFontStyles styles);
TFontStyles TextToFontStyles(std::string_view text);
std::string FontToText(const FontDescription& font);
// Applies the parts of the text to font: parts that are empty or not numbers keep its values.
FontDescription TextToFont(std::string_view text, FontDescription font);

// Compares the first four "."-separated numbers: <0, 0 or >0.
int CompareVersion(std::string_view a, std::string_view b);

// The nested wait cursor of the base library: the same nesting as BeginWaitCursor. A singleton:
// WaitCursor() is the one instance, and a second one raises EBasaltSingletonError.
class TBasaltWaitCursor : public TBasaltSingleton<TBasaltWaitCursor> {
 public:
  TBasaltWaitCursor() : TBasaltSingleton("TBasaltWaitCursor") {}
  void BeginWait();
  void EndWait();
  int Level() const;
};
TBasaltWaitCursor& WaitCursor();

// The base library's lock object; a thread may enter it again while it holds it.
class TBasaltCriticalSection {
 public:
  void Enter() { mutex_.lock(); }
  void Leave() { mutex_.unlock(); }

 private:
  std::recursive_mutex mutex_;
};

}  // namespace tessera
