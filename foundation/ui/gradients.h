// Drawing helpers shared by the own controls: banded gradients, stretched bitmaps with a
// transparent colour, and painting what lies behind a transparent control.
#pragma once

#include "foundation/core/colors.h"

#include <QImage>
#include <QPainter>
#include <QRect>

#include <cstdint>

class QWidget;

namespace tessera {

enum TFillDirection { fdTopToBottom, fdBottomToTop, fdLeftToRight, fdRightToLeft };

// Fills rect with up to steps solid bands from beginColor to endColor.
void FillGradient(QPainter& canvas, const QRect& rect, TColor beginColor, std::uint8_t steps,
                  TFillDirection direction, TColor endColor);

// Stretches the source part of bitmap onto the canvas, leaving out the pixels of
// transparentColor (clNone: opaque; clDefault: the bitmap's bottom-left pixel; a monochrome
// bitmap uses white). A destination size below 1 takes the bitmap's size; a source size
// below 1 takes the whole bitmap.
void DrawBitmapTransparent(QPainter& canvas, const QImage& bitmap, TColor transparentColor,
                           int dstX, int dstY, int dstW, int dstH, int srcX = 0, int srcY = 0,
                           int srcW = 0, int srcH = 0);
void DrawBitmapRectTransparent(QPainter& canvas, int dstX, int dstY, int dstW, int dstH,
                               const QRect& srcRect, const QImage& bitmap,
                               TColor transparentColor);

// Stretches src's part onto dst without the pixels equal to transparentRgb (an RGB colour
// number, compared without alpha).
void BlitTransparentStretched(QPainter& dst, const QRect& dstRect, const QImage& src,
                              const QRect& srcRect, TColor transparentRgb);

// Paints onto the canvas (in control coordinates) what lies behind the control: the
// parent's background and the siblings below it in z-order.
void PaintParentBackground(QWidget* control, QPainter& canvas);

// True while a widget is being painted as the background copy of a transparent control.
bool IsPaintingCopy(const QWidget* widget);

}  // namespace tessera
