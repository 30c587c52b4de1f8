// The plain rules of the form property saver: its entry lines, the window placement text, the
// table of the windows' property names, and bringing a stored placement back onto a screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessera {

// One entry of a saver's property list, e.g. `Width,"","Weite",` or `cbtBlocken.Checked,,,EPR`.
struct TkvProperty {
  std::string Path;
  std::string KeyName;  // may be empty: the path is the key then
  std::string Default;
  bool Enabled = true;
  char Source = 'P';     // P published, C custom, U user, V none
  char Direction = 'D';  // D load and save, R load only, W save only
  bool Encrypt = false;

  static TkvProperty Parse(std::string_view line);
  const std::string& StoreKey() const { return KeyName.empty() ? Path : KeyName; }
  bool Loads() const { return Direction != 'W'; }
  bool Saves() const { return Direction != 'R'; }
};

// A window's placement as the text "flags,show,minX,minY,maxX,maxY,left,top,right,bottom".
struct WindowPlacement {
  int Flags = 0;
  int ShowCmd = 1;  // 1 normal, 2 minimised, 3 maximised
  int MinX = -1, MinY = -1, MaxX = -1, MaxY = -1;
  int Left = 0, Top = 0, Right = 0, Bottom = 0;

  std::string Format() const;
  // Nothing unless the text has exactly ten fields; a field that is no number raises
  // EConvertError.
  static std::optional<WindowPlacement> Parse(const std::string& text);
};

struct PlaceRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool operator==(const PlaceRect&) const = default;
};

// Where a window may lie: wholly on the screen that shows most of it (the nearest when none
// does), moved there and, when larger, made to fit it. For the child windows of an area the
// area is the one screen.
PlaceRect PlaceOnScreens(const PlaceRect& window, const std::vector<PlaceRect>& screens);

// How a property name of the windows' forms is kept and which Qt properties mean the same.
enum class PropKind { Integer, Boolean, String, Float, WindowState, GeometryLeft, GeometryTop,
                      GeometryWidth, GeometryHeight, Generic };
struct PropertyAlias {
  const char* Name;
  PropKind Kind;
  std::vector<const char*> QtNames;  // tried in order on the object
};
// The alias of a name (ASCII case ignored); Generic with the name itself for any other.
PropertyAlias FindPropertyAlias(std::string_view name);

// "wsNormal", "wsMinimized", "wsMaximized" and back (0, 1, 2).
const char* WindowStateName(int state);
std::optional<int> WindowStateOf(std::string_view name);

}  // namespace tessera
