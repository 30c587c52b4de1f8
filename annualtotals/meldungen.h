// The user texts of the annual totals program that more than one place shows.
#pragma once

namespace tessera::msg {

// The product as the title bar and the update check name it.
inline constexpr const char* Produktname = "Tessera 5";

}  // namespace tessera::msg
