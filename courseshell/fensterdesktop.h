// The window desktop of both planners: the child windows open at the last close question,
// kept as registry records (one subkey per window, numbered from the bottom of the z-order,
// with "WinType" and "WinID"), and read back at the next start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessera {

class Registry;

inline constexpr const char* KursplanDesktopKey =
    "Software\\Orvane Software\\Tessera 5\\KursplanDesktop";
inline constexpr const char* VertretungsplanDesktopKey =
    "Software\\Orvane Software\\Tessera 5\\VertretungsplanDesktop";

// The course planner's area-plan window.
inline constexpr uint8_t WinTypeBereichsplan = 8;

struct TDesktopEintrag {
  std::string Name;  // the subkey: the window's position from the bottom
  int WinType = 0;
  std::string WinID;
  bool operator==(const TDesktopEintrag&) const = default;
};

// One window of the frame's client area, bottom first; a window of another class is null in
// the list and leaves a gap in the numbers.
struct TDesktopFenster {
  bool Recorded = false;
  uint8_t WinType = 0;
  std::string WinID;
};

// Erases the key with everything below it and writes one record per recorded window.
void SaveDesktop(Registry& registry, const std::string& key,
                 const std::vector<TDesktopFenster>& bottomToTop);
// The records, their names sorted as text ("10" before "2"); none when the key is missing.
std::vector<TDesktopEintrag> ReadDesktop(const Registry& registry, const std::string& key);

}  // namespace tessera
