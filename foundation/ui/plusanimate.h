// An animation stepping through the frames of one bitmap strip. Frames advance from a timer on
// the GUI thread; during a long job they advance at the job's event pumps.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

#include "foundation/core/colors.h"

namespace tessera {

class TPlusTimer;

enum TGlyphOrientation { goHorizontal, goVertical };

class TPlusAnimation : public QWidget {
  Q_OBJECT
 public:
  explicit TPlusAnimation(QWidget* parent = nullptr);
  ~TPlusAnimation() override;

  bool Active() const { return active_; }
  void SetActive(bool value);
  // Kept for the forms that set it: drawing always happens on the GUI thread.
  bool AsyncDrawing = false;
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool Center() const { return center_; }
  void SetCenter(bool value);
  const QImage& Glyph() const { return glyph_; }
  void SetGlyph(const QImage& glyph);
  int GlyphNum() const { return glyphNum_; }
  void SetGlyphNum(int value);
  int InactiveGlyph() const { return inactiveGlyph_; }
  void SetInactiveGlyph(int value);
  unsigned Interval() const;
  void SetInterval(unsigned ms);
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int value);
  bool Opaque() const { return opaque_; }
  void SetOpaque(bool value);
  TGlyphOrientation Orientation() const { return orientation_; }
  void SetOrientation(TGlyphOrientation value);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value);
  // Colour number (red in the low byte); clNone draws the glyph opaque.
  tessera::TColor TransparentColor() const { return transparentColor_; }
  void SetTransparentColor(tessera::TColor value);

  std::function<void(TPlusAnimation*)> OnFrameChanged;
  std::function<void(TPlusAnimation*)> OnStart;
  std::function<void(TPlusAnimation*)> OnStop;

  QSize frameSize() const { return frame_; }
  // The timer's tick: the next frame, skipping the inactive one.
  void FrameStep();
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void recomputeFrames();
  void updateFrameSize();
  void showInactive();
  void frameChanged();
  void pictureChanged();
  int shownFrame() const;

  TPlusTimer* timer_;
  QImage glyph_;
  bool active_ = false;
  bool autoSize_ = true;
  bool center_ = false;
  bool opaque_ = false;
  bool stretch_ = true;
  bool destroying_ = false;
  int glyphNum_ = 0;
  int inactiveGlyph_ = -1;
  int numGlyphs_ = 1;
  TGlyphOrientation orientation_ = goHorizontal;
  tessera::TColor transparentColor_ = tessera::clNone;
  QSize frame_;
};

}  // namespace tessera
