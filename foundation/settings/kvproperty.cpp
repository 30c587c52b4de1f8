/*
 * Turns stored text into values for saving and restoring form properties, and back, without
 * keeping state between calls. Entry lines are split into path, key, default and option letters; a
 * window placement is written as ten comma-separated integers and read back strictly. A restored
 * rectangle can then be shrunk and moved onto one of the given screens. Two lookups translate
 * property names and window states, and both compare names through sameAscii.
 */
#include "foundation/settings/kvproperty.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "foundation/core/errors.h"
#include "foundation/core/text.h"

namespace tessera {

namespace {

std::string stripQuotes(std::string s) {
  // The size check keeps a lone quote from counting as both ends; only one outer pair goes, inner
  // quotes stay.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

// True when a comma stands just before the last three or four characters, as in `,EPR`. A final
// comma marks the form without letters.
bool isLetterCode(std::string_view line) {
  const size_t n = line.size();
  if (n == 0 || line.back() == ',') return false;
  return (n >= 4 && line[n - 4] == ',') || (n >= 5 && line[n - 5] == ',');
}

}  // namespace

TkvProperty TkvProperty::Parse(std::string_view line) {
  TkvProperty p;
  std::string rest(line);
  if (isLetterCode(line)) {
    const size_t comma = rest.rfind(',');
    const std::string code = rest.substr(comma + 1);
    // The comma stays, so the remainder ends like an entry without letters, which the check for a
    // default below requires.
    rest.erase(comma + 1);
    p.Enabled = code[0] == 'E';
    p.Source = code[1];
    p.Direction = code[2];
    p.Encrypt = code.size() > 3 && code[3] == 'C';
  }
  const size_t first = rest.find(',');
  p.Path = rest.substr(0, first);
  if (first != std::string::npos && !rest.empty() && rest.back() == ',') {
    // For `Width,` the length wraps round to the largest size_t, and substr at the end of the text
    // gives an empty body.
    std::string body = rest.substr(first + 1, rest.size() - first - 2);  // without final comma
    // With `Width,"","Weite",` the body is `"","Weite"` and the separator is found at 1: the key
    // is taken from 3 on, and the first two characters, an empty quoted text, become the default.
    const size_t sep = body.find("\",\"");
    if (sep != std::string::npos) {
      p.KeyName = stripQuotes(body.substr(sep + 2));
      body = body.substr(0, sep + 1);
    }
    p.Default = stripQuotes(body);
  }
  return p;
}

std::string WindowPlacement::Format() const {
  return fmt::format("{},{},{},{},{},{},{},{},{},{}", Flags, ShowCmd, MinX, MinY, MaxX, MaxY,
                     Left, Top, Right, Bottom);
}

std::optional<WindowPlacement> WindowPlacement::Parse(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (fields.size() != 10) return std::nullopt;
  int v[10];
  for (size_t i = 0; i < 10; ++i) {
    const std::string& f = fields[i];
    // from_chars takes no leading blank or plus sign and reports overflow; comparing the end also
    // rejects trailing characters such as `12x`.
    const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v[i]);
    if (ec != std::errc() || end != f.data() + f.size() || f.empty())
      throw EConvertError(fmt::sprintf(msg::InvalidInteger, f));
  }
  WindowPlacement w;
  w.Flags = v[0];
  w.ShowCmd = v[1];
  w.MinX = v[2];
  w.MinY = v[3];
  w.MaxX = v[4];
  w.MaxY = v[5];
  w.Left = v[6];
  w.Top = v[7];
  w.Right = v[8];
  w.Bottom = v[9];
  return w;
}

// Without screens the window comes back unchanged.
PlaceRect PlaceOnScreens(const PlaceRect& window, const std::vector<PlaceRect>& screens) {
  if (screens.empty()) return window;
  auto shown = [&](const PlaceRect& s) {
    const long w = std::min(window.Left + window.Width, s.Left + s.Width) - std::max(window.Left, s.Left);
    const long h = std::min(window.Top + window.Height, s.Top + s.Height) - std::max(window.Top, s.Top);
    return w > 0 && h > 0 ? w * h : 0L;
  };
  // Squared gap between the edges, 0 on an axis where the two overlap or touch.
  auto distance = [&](const PlaceRect& s) {
    const long dx = std::max({0L, long(s.Left) - (window.Left + window.Width),
                              long(window.Left) - (s.Left + s.Width)});
    const long dy = std::max({0L, long(s.Top) - (window.Top + window.Height),
                              long(window.Top) - (s.Top + s.Height)});
    return dx * dx + dy * dy;
  };
  // The screen that shows most of it, else the nearest.
  const PlaceRect* best = &screens.front();
  // Distance counts only while the best screen so far shows nothing; on a tie the earlier screen
  // stays.
  for (const PlaceRect& s : screens)
    if (shown(s) > shown(*best) || (shown(*best) == 0 && distance(s) < distance(*best))) best = &s;
  PlaceRect r = window;
  // Shrinking must come before clamping: a window wider than the screen would put the upper bound
  // below the lower, which std::clamp does not allow. On a screen from 0 to 1920, a window at 1800
  // with width 400 moves to 1520.
  r.Width = std::min(r.Width, best->Width);
  r.Height = std::min(r.Height, best->Height);
  r.Left = std::clamp(r.Left, best->Left, best->Left + best->Width - r.Width);
  r.Top = std::clamp(r.Top, best->Top, best->Top + best->Height - r.Height);
  return r;
}

// Geometry and WindowState rows have no Qt names, so a caller must go by their Kind. ClientWidth
// and Width give the same Kind, and only Name still tells them apart.
PropertyAlias FindPropertyAlias(std::string_view name) {
  static const PropertyAlias table[] = {
      {"Left", PropKind::GeometryLeft, {}},
      {"Top", PropKind::GeometryTop, {}},
      {"Width", PropKind::GeometryWidth, {}},
      {"Height", PropKind::GeometryHeight, {}},
      {"ClientWidth", PropKind::GeometryWidth, {}},
      {"ClientHeight", PropKind::GeometryHeight, {}},
      {"WindowState", PropKind::WindowState, {}},
      {"Checked", PropKind::Boolean, {"checked"}},
      {"Down", PropKind::Boolean, {"checked", "down"}},
      {"Visible", PropKind::Boolean, {"visible"}},
      {"Enabled", PropKind::Boolean, {"enabled"}},
      {"ItemIndex", PropKind::Integer, {"currentIndex", "currentRow"}},
      {"TabIndex", PropKind::Integer, {"currentIndex"}},
      {"ActivePageIndex", PropKind::Integer, {"currentIndex"}},
      {"Position", PropKind::Integer, {"value", "sliderPosition"}},
      {"Value", PropKind::Integer, {"value"}},
      {"Text", PropKind::String, {"text", "plainText", "currentText"}},
      {"Caption", PropKind::String, {"windowTitle", "text", "title"}},
      {"Directory", PropKind::String, {"text"}},
      {"FileName", PropKind::String, {"text"}},
  };
  for (const auto& a : table)
    if (tessera::text::sameAscii(a.Name, name)) return a;
  // Name is null here, so check Kind before using it.
  return {nullptr, PropKind::Generic, {}};
}

// These numbers are not those of ShowCmd, where normal is 1 and maximised 3. A value outside 0 to
// 2 also gives "wsNormal".
const char* WindowStateName(int state) {
  switch (state) {
    case 1: return "wsMinimized";
    case 2: return "wsMaximized";
    default: return "wsNormal";
  }
}

// Searches through WindowStateName, so a further state needs both a case there and a higher loop
// bound here.
std::optional<int> WindowStateOf(std::string_view name) {
  for (int s = 0; s < 3; ++s)
    if (tessera::text::sameAscii(WindowStateName(s), name)) return s;
  return std::nullopt;
}

}  // namespace tessera
