// The own labels, panels and buttons, painting themselves: a label with a format template,
// ellipsis and hot-link colour; a panel with its own bevel colours and an optional gradient;
// a push button in nine colour schemes and three styles; a glyph button with a drop-down
// menu; and a colour-choice button.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <string>

#include "foundation/core/colors.h"
#include "foundation/controls/pluscontrols.h"
#include "foundation/ui/gradients.h"
#include "foundation/core/userservices.h"

#include <QMenu>

namespace tessera {

class TPlusLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TPlusLabel(QWidget* parent = nullptr);

  const QString& DisplayFormat() const { return displayFormat_; }
  // The caption becomes the template itself until FormatCaption fills it.
  void SetDisplayFormat(const QString& format);
  template <typename... Args>
  void FormatCaption(const Args&... args) {
    setText(QString::fromStdString(
        tessera::FormatTemplate(displayFormat_.toStdString(), args...)));
  }
  TEllipsis Ellipsis() const { return ellipsis_; }
  void SetEllipsis(TEllipsis value);
  tessera::TColor HotLinkColor() const { return hotLinkColor_; }
  void SetHotLinkColor(tessera::TColor value);
  bool HotLinkEnabled() const { return hotLinkEnabled_; }
  void SetHotLinkEnabled(bool value);
  bool Hot() const { return hot_; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  tessera::TColor Color() const { return color_; }
  void SetColor(tessera::TColor value);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout value);
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool value);

  // The rectangle the text is drawn in, for the client size and the current font.
  QRect TextRect() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  int TextFlags() const;
  QString ShownText(const QRect& box) const;

  QString displayFormat_;
  TEllipsis ellipsis_ = elNone;
  tessera::TColor hotLinkColor_ = tessera::clRed;
  bool hotLinkEnabled_ = false;
  bool hot_ = false;
  bool autoSize_ = true;
  bool transparent_ = false;
  tessera::TColor color_ = tessera::clBtnFace;
  TTextLayout layout_ = tlTop;
  bool showAccelChar_ = true;
};

class TPlusPanel;

// The gradient background of a panel; every change repaints the panel.
class TGradientFill {
 public:
  explicit TGradientFill(TPlusPanel* owner) : owner_(owner) {}
  tessera::TColor BeginColor() const { return begin_; }
  void SetBeginColor(tessera::TColor value);
  tessera::TColor EndColor() const { return end_; }
  void SetEndColor(tessera::TColor value);
  tessera::TFillDirection FillDirection() const { return direction_; }
  void SetFillDirection(tessera::TFillDirection value);
  int NumberOfColors() const { return colors_; }
  void SetNumberOfColors(int value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  void Assign(const TGradientFill& other);

 private:
  void Changed();
  TPlusPanel* owner_;
  tessera::TColor begin_ = tessera::clBtnHighlight;
  tessera::TColor end_ = tessera::clBtnFace;
  tessera::TFillDirection direction_ = tessera::fdLeftToRight;
  int colors_ = 96;
  bool visible_ = false;
};

class TPlusPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TPlusPanel(QWidget* parent = nullptr);

  tessera::TColor BevelHighlightColor() const { return bevelHighlight_; }
  void SetBevelHighlightColor(tessera::TColor value);
  tessera::TColor BevelShadowColor() const { return bevelShadow_; }
  void SetBevelShadowColor(tessera::TColor value);
  TGradientFill& GradientFill() { return gradient_; }
  void SetGradientFill(const TGradientFill& value) { gradient_.Assign(value); }
  TPanelBevel BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel value);
  TPanelBevel BevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel value);
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int value);
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int value);
  tessera::TColor Color() const { return color_; }
  void SetColor(tessera::TColor value);
  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  // Copies the bevel colours and the gradient, then the panel's own look.
  void Assign(const TPlusPanel& other);

  // What lies inside the bevels and the border: the background and caption area.
  QRect ContentRect() const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void DrawBevel(QPainter& p, QRect& r, TPanelBevel bevel);

  tessera::TColor bevelHighlight_ = tessera::clBtnHighlight;
  tessera::TColor bevelShadow_ = tessera::clBtnShadow;
  TGradientFill gradient_{this};
  TPanelBevel bevelOuter_ = bvRaised, bevelInner_ = bvNone;
  int bevelWidth_ = 1, borderWidth_ = 0;
  tessera::TColor color_ = tessera::clBtnFace;
  QString caption_;
  TAlignment alignment_ = taCenter;
};

class TPlusButton : public QPushButton {
  Q_OBJECT
 public:
  explicit TPlusButton(QWidget* parent = nullptr);

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  tessera::TColor Color() const { return color_; }
  void SetColor(tessera::TColor value);
  TPlusColorStyle ColorStyle() const { return colorStyle_; }
  void SetColorStyle(TPlusColorStyle value);
  tessera::TColor ColorWhenDown() const { return colorWhenDown_; }
  void SetColorWhenDown(tessera::TColor value);
  bool Default() const { return isDefault(); }
  void SetDefault(bool value);
  bool Flat() const { return flat_; }
  void SetFlat(bool value);
  tessera::TColor HotTrackColor() const { return hotTrackColor_; }
  void SetHotTrackColor(tessera::TColor value);
  tessera::TColor LightColor() const { return lightColor_; }
  void SetLightColor(tessera::TColor value);
  tessera::TColor ShadowColor() const { return shadowColor_; }
  void SetShadowColor(tessera::TColor value);
  TPlusButtonStyle Style() const { return style_; }
  void SetStyle(TPlusButtonStyle value);
  bool Hot() const { return hot_; }

  // Where the caption and the glyph go in the current state.
  tessera::plus::ButtonPlacement ContentPlacement() const;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void changeEvent(QEvent* e) override;
  // The glyph strip drawn on the button; empty for a plain button.
  QImage glyph_;
  TButtonLayout glyphLayout_ = blGlyphLeft;
  int numGlyphs_ = 0;
  bool glyphTransparent_ = true;
  virtual void PrepareGlyph() {}

 private:
  void ApplyScheme();
  void Customised();
  bool Pressed() const { return isDown(); }
  QString ShownCaption() const;

  TAlignment alignment_ = taCenter;
  tessera::TColor color_ = tessera::clBtnFace;
  TPlusColorStyle colorStyle_ = csStandard;
  tessera::TColor colorWhenDown_ = tessera::clNone;
  bool flat_ = false;
  tessera::TColor hotTrackColor_ = tessera::clBtnFace;
  tessera::TColor lightColor_ = tessera::clBtnHighlight;
  tessera::TColor shadowColor_ = tessera::clBtnShadow;
  TPlusButtonStyle style_ = bsNormal;
  bool hot_ = false;
  bool applying_ = false;
};

class TPlusBitBtn : public TPlusButton {
  Q_OBJECT
 public:
  explicit TPlusBitBtn(QWidget* parent = nullptr);

  const QImage& Glyph() const { return glyph_; }
  // Copies the strip; NumGlyphs becomes its width div its height.
  void SetGlyph(const QImage& strip);
  TButtonLayout Layout() const { return glyphLayout_; }
  void SetLayout(TButtonLayout value);
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int value);
  QMenu* DropDownMenu() const { return menu_; }
  void SetDropDownMenu(QMenu* menu);

 private:
  void OpenMenu();
  QPointer<QMenu> menu_;
};

class TPlusColorBtn : public TPlusButton {
  Q_OBJECT
 public:
  explicit TPlusColorBtn(QWidget* parent = nullptr);

  tessera::TColor SelectedColor() const { return selected_; }
  void SetSelectedColor(tessera::TColor value);
  std::function<void(TPlusColorBtn&)> OnChange;

 protected:
  void PrepareGlyph() override;
  // Lets the user choose a colour, starting from the selected one.
  virtual void ChooseColor();

 private:
  tessera::TColor selected_ = 0xFFFFFF;
};

}  // namespace tessera
