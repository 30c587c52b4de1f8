// German texts of menu shortcuts ("Strg+F5", "Umsch+Strg+Entf").
#pragma once

#include <cstdint>
#include <string>

namespace tessera {

inline constexpr std::uint16_t scShift = 0x2000;
inline constexpr std::uint16_t scCtrl = 0x4000;
inline constexpr std::uint16_t scAlt = 0x8000;

// The German name of a virtual key (low byte of a shortcut); empty when it has none.
std::string KeyNameText(std::uint8_t virtualKey);
// Modifiers in the order Shift, Ctrl, Alt, then the key name; empty without a key name.
std::string ShortCutText(std::uint16_t shortCut);

}  // namespace tessera
