/*
 * Pure arithmetic behind the owner-drawn labels, panels and buttons: nothing here draws or keeps
 * state, so results depend only on the arguments and the functions passed in. A button's results
 * feed one another: the caption gets its blanks, its measured size goes into the placement, and
 * the press offset shifts caption and glyph together. Scheme colours likewise go on to the face
 * colour, where clNone leaves the previous choice standing.
 */
#include "foundation/controls/pluscontrols.h"

#include <algorithm>
#include <cmath>

namespace tessera {

namespace plus {

// Caption and glyph are laid out as one block along the layout's axis, with a margin of 4 at the
// aligned edge. Centred with the glyph left, width 100, tw 40 and gw 16 give f = 22, so the glyph
// starts at 22 and the text at 38; p is added to both.
ButtonPlacement PlaceButtonContent(int width, int height, int tw, int th, int gw, int gh,
                                   TButtonLayout layout, TAlignment alignment, int p) {
  ButtonPlacement out;
  if (layout == blGlyphLeft || layout == blGlyphRight) {
    out.text.y = p + (height - th) / 2;
    out.glyph.y = p + (height - gh) / 2;
    if (layout == blGlyphLeft) {
      if (alignment == taLeftJustify) {
        out.glyph.x = 4 + p;
        out.text.x = 4 + p + gw;
      } else if (alignment == taRightJustify) {
        out.text.x = width - tw - 4 + p;
        out.glyph.x = out.text.x - gw;
      } else {
        int f = (width - tw - gw) / 2;
        out.glyph.x = f + p;
        out.text.x = f + p + gw;
      }
    } else {
      if (alignment == taLeftJustify) {
        out.text.x = 4 + p;
        out.glyph.x = p + tw + 4;
      } else if (alignment == taRightJustify) {
        out.text.x = width + p - tw - gw - 4;
        out.glyph.x = p + width - gw - 4;
      } else {
        int f = p + (width - tw - gw) / 2;
        out.text.x = f;
        out.glyph.x = f + tw;
      }
    }
    return out;
  }
  if (layout == blGlyphTop) {
    int f = (height - th - gh) / 2;
    out.glyph.y = p + f;
    out.text.y = p + f + gh;
  } else {
    int e = p + (height - th - gh) / 2;
    out.text.y = e;
    out.glyph.y = e + th;
  }
  // With the glyph above or below, the two no longer share a row, so each is aligned by its own
  // width.
  if (alignment == taLeftJustify) {
    out.text.x = out.glyph.x = 4 + p;
  } else if (alignment == taRightJustify) {
    out.text.x = width + p - tw - 4;
    out.glyph.x = p + width - gw - 4;
  } else {
    out.text.x = p + (width - tw) / 2;
    out.glyph.x = p + (width - gw) / 2;
  }
  return out;
}

// The blanks lead for blGlyphLeft and trail for the other layouts. An empty caption would become
// just two blanks and push a centred glyph aside, so it stays empty.
std::string ButtonCaption(const std::string& caption, bool hasGlyph, TButtonLayout layout) {
  if (!hasGlyph) return caption;
  std::string s = layout == blGlyphLeft ? "  " + caption : caption + "  ";
  return s == "  " ? std::string() : s;
}

std::string ElidePath(const std::string& path, int width,
                      const std::function<int(const std::string&)>& measure) {
  if (measure(path) <= width) return path;
  static const std::string kEllipsis = "\u2026";
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return path;  // a bare file name is never cut
  const std::string name = path.substr(slash);  // with its "/"
  // Whole folders go, the last first.
  for (size_t end = slash; end > 0;) {
    // Searching from end - 1 steps over the slash just used; the loop's end > 0 keeps that from
    // wrapping. "/home/a/b/X.tsr" is tried as "/home/a/…/X.tsr", "/home/…/X.tsr" and "/…/X.tsr".
    end = path.rfind('/', end - 1);
    if (end == std::string::npos) break;
    std::string shown = path.substr(0, end + 1) + kEllipsis + name;
    if (measure(shown) <= width) return shown;
  }
  // The last resort is returned even when it is wider than width.
  return kEllipsis + name;
}

int NumGlyphsOf(int width, int height) { return height <= 0 ? 0 : width / height; }

int PressOffset(bool pressed, TPlusButtonStyle style) {
  return pressed && (style == bsNormal || style == bsModern) ? 1 : 0;
}

TColor FaceColor(TColor color, TColor hotTrackColor, TColor colorWhenDown, bool hot,
                 bool pressed) {
  TColor face = color;
  if (hot && hotTrackColor != clNone) face = hotTrackColor;
  // Tested after hot, so a pressed button under the mouse shows the down colour.
  if (pressed && colorWhenDown != clNone) face = colorWhenDown;
  return face;
}

std::vector<Band> ModernBands(int top, int bottom, TColor from, TColor to) {
  std::vector<Band> bands;
  const int span = bottom - top;
  // Rounded up past span / 31 so that neighbouring bands leave no gap. A span of 62 gives size 3
  // with starts 2 apart: each band overlaps the next by one row, so they must be painted in order.
  const int size = span / 31 + 1;
  auto channel = [](int a, int b, int i) {
    return a + static_cast<int>(std::lround((b - a) * i / 31.0));
  };
  for (int i = 0; i < 32; ++i) {
    int start = top + span * i / 31;
    // Clipped at bottom; an empty or reversed range yields no bands.
    int height = std::min(size, bottom - start);
    if (height <= 0) continue;
    bands.push_back({start, height,
                     RGB(channel(GetRValue(from), GetRValue(to), i),
                         channel(GetGValue(from), GetGValue(to), i),
                         channel(GetBValue(from), GetBValue(to), i))});
  }
  return bands;
}

SchemeColors SchemeOf(TPlusColorStyle style, const std::function<TColor(TColor)>& nearest,
                      const std::function<TColor(int, int, int)>& faceOffset,
                      TColor highlight) {
  switch (style) {
    case csNET: {
      TColor light = nearest(faceOffset(20, 20, 20));
      return {clBtnFace, clBtnHighlight, clBtnShadow, light, light, bsNormal};
    }
    case csUltraFlat:
      return {clBtnFace, clBtnShadow, clBtnShadow, nearest(faceOffset(0, 0, 16)),
              nearest(OffsetRGB(highlight, 172, 153, 104)), bsNormal};
    case csGold:
      return {nearest(0x00C0C0), 0x00FFFF, 0x008080, clNone, nearest(0x00DFDF), bsModern};
    case csChrome: return {0xC0C0C0, 0xFFFFFF, 0x808080, clNone, clNone, bsModern};
    case csBlue: return {0xFF8000, 0xFFFF00, 0xFF0000, clNone, clNone, bsModern};
    case csRed: return {0x0000FF, nearest(0xC0C0FF), nearest(0x0000C0), clNone, clNone, bsModern};
    case csAqua:
      return {nearest(0xDCA53F), nearest(0xFCE6D4), 0, nearest(0xECCE94), nearest(0xECCE94),
              bsModern};
    default:
      return {clBtnFace, clBtnHighlight, clBtnShadow, clBtnFace, clBtnFace, bsNormal};
  }
}

int LabelTextTop(TTextLayout layout, int clientHeight, int textHeight) {
  // Negative when the text is taller than the label: 30 in 20 gives -10 at the bottom and -5
  // centred, so the top is cut off.
  int free = clientHeight - textHeight;
  if (layout == tlBottom) return free;
  if (layout == tlCenter) return free / 2;
  return 0;
}

int PanelInset(TPanelBevel outer, TPanelBevel inner, int bevelWidth, int borderWidth) {
  return (outer != bvNone ? bevelWidth : 0) + borderWidth + (inner != bvNone ? bevelWidth : 0);
}

Size ColorSwatchSize(int clientWidth, int clientHeight, bool hasCaption) {
  // Clamped because a client area under 12 would give a negative size.
  int h = std::max(clientHeight - 12, 0);
  return hasCaption ? Size{h, h} : Size{std::max(clientWidth - 12, 0), h};
}

}  // namespace plus

}  // namespace tessera
