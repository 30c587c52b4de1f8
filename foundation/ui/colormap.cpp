/*
 * Turns colour numbers into Qt colours and back. A system colour carries an index, which
 * paletteRole maps to a palette group and role, so that the result follows the palette of the
 * moment; other numbers are split into red, green and blue, with clNone and clDefault treated on
 * their own. The functions that return a TColor build on toQColor with the application palette.
 */
#include "foundation/ui/colormap.h"

#include <QGuiApplication>

namespace tessera {

namespace {

struct RoleOf {
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// Several indices share a role, such as COLOR_MENU and COLOR_MENUBAR, so the mapping cannot be
// turned round; an index without a case gets the window's text colour.
RoleOf paletteRole(int index) {
  using P = QPalette;
  switch (index) {
    case COLOR_SCROLLBAR: return {P::Active, P::Mid};
    case COLOR_BACKGROUND: return {P::Active, P::Dark};
    case COLOR_ACTIVECAPTION: return {P::Active, P::Highlight};
    case COLOR_INACTIVECAPTION: return {P::Active, P::Mid};
    case COLOR_MENU: return {P::Active, P::Window};
    case COLOR_WINDOW: return {P::Active, P::Base};
    case COLOR_WINDOWFRAME: return {P::Active, P::Shadow};
    case COLOR_MENUTEXT: return {P::Active, P::WindowText};
    case COLOR_WINDOWTEXT: return {P::Active, P::Text};
    case COLOR_CAPTIONTEXT: return {P::Active, P::HighlightedText};
    case COLOR_ACTIVEBORDER: return {P::Active, P::Window};
    case COLOR_INACTIVEBORDER: return {P::Active, P::Window};
    case COLOR_APPWORKSPACE: return {P::Active, P::Dark};
    case COLOR_HIGHLIGHT: return {P::Active, P::Highlight};
    case COLOR_HIGHLIGHTTEXT: return {P::Active, P::HighlightedText};
    case COLOR_BTNFACE: return {P::Active, P::Button};
    case COLOR_BTNSHADOW: return {P::Active, P::Dark};
    case COLOR_GRAYTEXT: return {P::Disabled, P::Text};
    case COLOR_BTNTEXT: return {P::Active, P::ButtonText};
    case COLOR_INACTIVECAPTIONTEXT: return {P::Inactive, P::WindowText};
    case COLOR_BTNHIGHLIGHT: return {P::Active, P::Light};
    case COLOR_3DDKSHADOW: return {P::Active, P::Shadow};
    case COLOR_3DLIGHT: return {P::Active, P::Midlight};
    case COLOR_INFOTEXT: return {P::Active, P::ToolTipText};
    case COLOR_INFOBK: return {P::Active, P::ToolTipBase};
    case COLOR_HOTLIGHT: return {P::Active, P::Link};
    case COLOR_GRADIENTACTIVECAPTION: return {P::Active, P::Highlight};
    case COLOR_GRADIENTINACTIVECAPTION: return {P::Active, P::Mid};
    case COLOR_MENUHILIGHT: return {P::Active, P::Highlight};
    case COLOR_MENUBAR: return {P::Active, P::Window};
    default: return {P::Active, P::WindowText};
  }
}

}  // namespace

QColor toQColor(TColor c, const QPalette& palette) {
  if (c == clNone) return QColor(Qt::transparent);
  if (c == clDefault) return palette.color(QPalette::Active, QPalette::WindowText);
  if (IsSystemColor(c)) {
    const RoleOf r = paletteRole(SystemColorIndex(c));
    return palette.color(r.group, r.role);
  }
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// clNone ends up transparent whichever way it goes: if it counted as a system colour, the other
// overload would still test for it first.
QColor toQColor(TColor c) {
  if (IsSystemColor(c) || c == clDefault) return toQColor(c, QGuiApplication::palette());
  if (c == clNone) return QColor(Qt::transparent);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The alpha channel is dropped, so clNone, which is transparent black in Qt, leaves ColorToRGB as
// plain 0.
TColor fromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

TColor ColorToRGB(TColor c) { return fromQColor(toQColor(c)); }

// A system colour number holds an index rather than channels, so it is resolved before the offsets
// are added.
TColor SysColorOffset(int sysColorIndex, int dr, int dg, int db) {
  return OffsetRGB(ColorToRGB(SystemColor(sysColorIndex)), dr, dg, db);
}

TColor ScreenNearestColor(TColor c) { return ColorToRGB(c); }

}  // namespace tessera
