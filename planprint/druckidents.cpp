/*
 * Translates colours and character sets to their stored names and back by linear search through
 * two constant tables. Both directions of a pair read the same table, so a new entry works for
 * writing and reading at once. A value or name that is not in the table gives nullopt, and the
 * caller then has to deal with the plain number. The returned names are views of string literals
 * and stay valid for the whole run.
 */
#include "planprint/druckidents.h"

#include <array>
#include <utility>

#include "foundation/core/text.h"

namespace tessera {

namespace {

// One entry serves both directions; the name is a view of a literal, so nothing is allocated.
struct ColorName {
  TColor value;
  std::string_view name;
};

// In the order the names are looked for: the first name of a value is the one written.
constexpr ColorName kColors[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"},
    {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},
    {0xA4A0A0, "clMedGray"},
    {SystemColor(COLOR_ACTIVEBORDER), "clActiveBorder"},
    {SystemColor(COLOR_ACTIVECAPTION), "clActiveCaption"},
    {SystemColor(COLOR_APPWORKSPACE), "clAppWorkSpace"},
    {SystemColor(COLOR_BACKGROUND), "clBackground"},
    {SystemColor(COLOR_BTNFACE), "clBtnFace"},
    {SystemColor(COLOR_BTNHIGHLIGHT), "clBtnHighlight"},
    {SystemColor(COLOR_BTNSHADOW), "clBtnShadow"},
    {SystemColor(COLOR_BTNTEXT), "clBtnText"},
    {SystemColor(COLOR_CAPTIONTEXT), "clCaptionText"},
    {clDefault, "clDefault"},
    {SystemColor(COLOR_GRADIENTACTIVECAPTION), "clGradientActiveCaption"},
    {SystemColor(COLOR_GRADIENTINACTIVECAPTION), "clGradientInactiveCaption"},
    {SystemColor(COLOR_GRAYTEXT), "clGrayText"},
    {SystemColor(COLOR_HIGHLIGHT), "clHighlight"},
    {SystemColor(COLOR_HIGHLIGHTTEXT), "clHighlightText"},
    {SystemColor(COLOR_HOTLIGHT), "clHotLight"},
    {SystemColor(COLOR_INACTIVEBORDER), "clInactiveBorder"},
    {SystemColor(COLOR_INACTIVECAPTION), "clInactiveCaption"},
    {SystemColor(COLOR_INACTIVECAPTIONTEXT), "clInactiveCaptionText"},
    {SystemColor(COLOR_INFOBK), "clInfoBk"},
    {SystemColor(COLOR_INFOTEXT), "clInfoText"},
    {SystemColor(COLOR_MENU), "clMenu"},
    {SystemColor(COLOR_MENUBAR), "clMenuBar"},
    {SystemColor(COLOR_MENUHILIGHT), "clMenuHighlight"},
    {SystemColor(COLOR_MENUTEXT), "clMenuText"},
    {clNone, "clNone"},
    {SystemColor(COLOR_SCROLLBAR), "clScrollBar"},
    {SystemColor(COLOR_3DDKSHADOW), "cl3DDkShadow"},
    {SystemColor(COLOR_3DLIGHT), "cl3DLight"},
    {SystemColor(COLOR_WINDOW), "clWindow"},
    {SystemColor(COLOR_WINDOWFRAME), "clWindowFrame"},
    {SystemColor(COLOR_WINDOWTEXT), "clWindowText"},
};

// Values and names each occur once, so a listed character set survives writing and reading
// unchanged. The spellings are what the format files contain: changing one makes existing files
// unreadable at that place.
constexpr std::pair<uint8_t, std::string_view> kCharsets[] = {
    {0, "ANSI_CHARSET"},        {1, "DEFAULT_CHARSET"},      {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},        {128, "SHIFTJIS_CHARSET"},   {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},     {134, "GB2312_CHARSET"},     {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},     {162, "TURKISH_CHARSET"},    {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},    {178, "ARABIC_CHARSET"},     {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"},   {222, "THAI_CHARSET"},       {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
};

}  // namespace

// Compares the whole value, so a colour that is off by one in a single channel has no name.
std::optional<std::string_view> ColorToIdent(TColor color) {
  for (const auto& c : kColors)
    if (c.value == color) return c.name;
  return std::nullopt;
}

// Does not parse numbers: a colour stored as a number gives nullopt here and has to be read by the
// caller.
std::optional<TColor> IdentToColor(std::string_view ident) {
  for (const auto& c : kColors)
    if (text::sameAscii(c.name, ident)) return c.value;
  return std::nullopt;
}

// For example 238 gives "EASTEUROPE_CHARSET", while 3 is not listed and gives nullopt.
std::optional<std::string_view> CharsetToIdent(uint8_t charset) {
  for (const auto& [value, name] : kCharsets)
    if (value == charset) return name;
  return std::nullopt;
}

// Test the result for presence, not for a non-zero value: "ANSI_CHARSET" is found and gives 0.
// ASCII case does not matter, as with the colours.
std::optional<uint8_t> IdentToCharset(std::string_view ident) {
  for (const auto& [value, name] : kCharsets)
    if (text::sameAscii(name, ident)) return value;
  return std::nullopt;
}

}  // namespace tessera
