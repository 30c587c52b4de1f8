/*
 * Builds the German text of a menu shortcut from its packed 16-bit value. The low byte is the key
 * and three high bits are the modifiers. The key name is sought in a fixed switch, then in the
 * ranges that can be computed, and last in a table of layout-dependent keys. A key found in none
 * of them makes the whole shortcut text empty.
 */
#include "foundation/core/keynames.h"

#include <map>

namespace tessera {

namespace {

// Keys that have no fixed name of their own: the names a German keyboard layout gives them.
const std::map<int, const char*>& LayoutNames() {
  static const std::map<int, const char*> names = {
      {19, "Pause"},  {20, "Feststell"}, {44, "Druck"}, {106, "Num *"}, {107, "Num +"},
      {109, "Num -"}, {110, "Num ,"},    {111, "Num /"}, {144, "Num"},  {145, "Rollen"},
      {186, "Ü"},     {187, "+"},        {188, ","},    {189, "-"},     {190, "."},
      {191, "#"},     {192, "Ö"},        {219, "ß"},    {220, "^"},     {221, "´"},
      {222, "Ä"},     {226, "<"},
  };
  return names;
}

}  // namespace

std::string KeyNameText(std::uint8_t key) {
  switch (key) {
    case 8: return "Rück";
    case 9: return "Tab";
    case 13: return "Enter";
    case 27: return "Esc";
    case 32: return "Leerzeichen";
    case 33: return "BildAuf";
    case 34: return "BildAb";
    case 35: return "Ende";
    case 36: return "Start";
    case 37: return "Links";
    case 38: return "Nach oben";
    case 39: return "Rechts";
    case 40: return "Nach unten";
    case 45: return "Einfg";
    case 46: return "Entf";
    default: break;
  }
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key));
  // The digits of the number pad read like those of the main row: 101 gives "5".
  if (key >= 96 && key <= 105) return std::string(1, char('0' + key - 96));
  // 112 is F1 and 135 is F24, so 116 gives "F5".
  if (key >= 112 && key <= 135) return "F" + std::to_string(key - 111);
  auto it = LayoutNames().find(key);
  return it == LayoutNames().end() ? "" : it->second;
}

// 0x4074 splits into key 0x74 (116, "F5") and scCtrl, giving "Strg+F5".
std::string ShortCutText(std::uint16_t shortCut) {
  std::string name = KeyNameText(static_cast<std::uint8_t>(shortCut & 0xFF));
  if (name.empty()) return "";
  std::string text;
  if (shortCut & scShift) text += "Umsch+";
  if (shortCut & scCtrl) text += "Strg+";
  if (shortCut & scAlt) text += "Alt+";
  return text + name;
}

}  // namespace tessera
