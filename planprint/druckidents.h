// The identifiers under which colours and font character sets are stored in the format files,
// both ways. Values without a name are stored as numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "foundation/core/colors.h"

namespace tessera {

// The name of a colour, when it has one ("clWhite", "clWindowText").
std::optional<std::string_view> ColorToIdent(TColor color);
// The colour of a name (compared without ASCII case).
std::optional<TColor> IdentToColor(std::string_view ident);

std::optional<std::string_view> CharsetToIdent(uint8_t charset);
std::optional<uint8_t> IdentToCharset(std::string_view ident);

}  // namespace tessera
