// A recorded page: the list of drawing operations in tenths of a millimetre that the preview,
// the printer and the PDF file all paint; and the owning list of a job's pages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "planprint/lumentext.h"
#include "planprint/lumentypes.h"

namespace tessera {

enum class TlumenOpKind { Text, Line, Frame, Fill, Rectangle, ClipSet, ClipReset };

struct TlumenPageOp {
  TlumenOpKind Kind = TlumenOpKind::Text;
  // Text: its rectangle (the text is clipped to it); Line: (X1, Y1, X2, Y2); Frame, Fill and
  // Rectangle: the rectangle; ClipSet: the clip, right and bottom edge included.
  TlumenRect Rect;
  TlumenPenStyle Pen;      // Line, Frame, Rectangle
  TlumenBrushStyle Brush;  // Fill, Rectangle
  // Text: the text as drawn (variables replaced), its layout and its lines as laid out.
  std::string Text;
  TlumenTextLayout Layout;
  std::vector<TlumenTextLine> Lines;
};

class TlumenPage {
 public:
  TlumenPage(int width, int height, int pixelWidth, int pixelHeight, int resolutionX,
             int resolutionY)
      : Width(width), Height(height), PixelWidth(pixelWidth), PixelHeight(pixelHeight),
        ResolutionX(resolutionX), ResolutionY(resolutionY) {}

  // The sheet as laid (landscape sheets are wider than high), in tenths of a millimetre and
  // in printer pixels; the resolution converts pen widths.
  int Width, Height;
  int PixelWidth, PixelHeight;
  int ResolutionX, ResolutionY;
  std::vector<TlumenPageOp> Ops;

  // The texts drawn on the page, in drawing order.
  std::vector<std::string> Texts() const;
};

class TlumenMetafiles {
 public:
  void Add(std::unique_ptr<TlumenPage> page) { pages_.push_back(std::move(page)); }
  void Delete(int index);
  void Clear() { pages_.clear(); }
  int GetCount() const { return int(pages_.size()); }
  // Nothing when the index is out of range.
  const TlumenPage* Get(int index) const;

 private:
  std::vector<std::unique_ptr<TlumenPage>> pages_;
};

}  // namespace tessera
