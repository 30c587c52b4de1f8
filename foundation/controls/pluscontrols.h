// Layout and colour rules of the own labels, panels and buttons, without any toolkit: where a
// button puts its caption and glyph, the bands of its modern face, and its colour schemes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/core/alignment.h"
#include "foundation/core/colors.h"

namespace tessera {

enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TEllipsis { elNone, elEnd, elPath };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum TPlusButtonStyle { bsNormal, bsEncarta, bsModern };
enum TPlusColorStyle {
  csCustom, csStandard, csNET, csUltraFlat, csGold, csChrome, csBlue, csRed, csAqua
};
enum TPanelBevel { bvNone, bvLowered, bvRaised };

namespace plus {

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// Top-left corners of the caption and the glyph on a button of width x height; tw/th the
// caption's size, gw/gh one glyph's (0 without), pressOffset 1 while pressed.
struct ButtonPlacement {
  Point text, glyph;
  bool operator==(const ButtonPlacement&) const = default;
};
ButtonPlacement PlaceButtonContent(int width, int height, int tw, int th, int gw, int gh,
                                   TButtonLayout layout, TAlignment alignment, int pressOffset);

// The caption with the two blanks that part it from a glyph.
std::string ButtonCaption(const std::string& caption, bool hasGlyph, TButtonLayout layout);
// Glyphs in a strip: width div height, 0 for an empty strip.
int NumGlyphsOf(int width, int height);
// 1 while pressed in the styles whose face moves, else 0.
int PressOffset(bool pressed, TPlusButtonStyle style);

// The face colour by state; clNone in the hot or down colour means "no change".
TColor FaceColor(TColor color, TColor hotTrackColor, TColor colorWhenDown, bool hot,
                 bool pressed);

// One band of the modern face: 32 bands from top to bottom, from one colour to the other.
struct Band {
  int top = 0, height = 0;
  TColor color = 0;
};
std::vector<Band> ModernBands(int top, int bottom, TColor from, TColor to);

struct SchemeColors {
  TColor Color, LightColor, ShadowColor, ColorWhenDown, HotTrackColor;
  TPlusButtonStyle Style;
};
// The colours of a scheme (not csCustom). nearest gives the colour the screen shows;
// faceOffset the button face with the values added to its channels; highlight the system
// highlight colour as RGB.
SchemeColors SchemeOf(TPlusColorStyle style, const std::function<TColor(TColor)>& nearest,
                      const std::function<TColor(int dr, int dg, int db)>& faceOffset,
                      TColor highlight);

// A path shortened to `width` as a path ellipsis does: whole folders are dropped from the end of
// the folder part and replaced by "…"; the file name always stays ("/home/…/Stundenplan.tsr",
// "…/Stundenplan.tsr"). measure gives a text's width.
std::string ElidePath(const std::string& path, int width,
                      const std::function<int(const std::string&)>& measure);

// Where a label's text block starts, for its vertical layout.
int LabelTextTop(TTextLayout layout, int clientHeight, int textHeight);

// What lies inside a panel's bevels and border, as insets from each edge.
int PanelInset(TPanelBevel outer, TPanelBevel inner, int bevelWidth, int borderWidth);

// The colour swatch of a colour button: square of the client height less 12 with a caption,
// else the client less 12 each way.
struct Size {
  int width = 0, height = 0;
  bool operator==(const Size&) const = default;
};
Size ColorSwatchSize(int clientWidth, int clientHeight, bool hasCaption);

}  // namespace plus

}  // namespace tessera
