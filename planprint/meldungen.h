// The user texts of the print library that more than one place shows.
#pragma once

namespace tessera::msg {

inline constexpr const char* KeinDrucker = "Es ist kein Drucker installiert.";

}  // namespace tessera::msg
