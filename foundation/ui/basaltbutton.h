// The base library's owner-drawn button: a vertical gradient or plain fill, an optional frame,
// a focus rectangle, an image of an image list and one line of text, each in the colours of
// its state. Without a group number it is a push button; with one, a check button of which at
// most one per group and parent is checked.
#pragma once

#include "foundation/controls/pluscontrols.h"
#include "foundation/core/colors.h"
#include "foundation/ui/basaltimagelist.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace tessera {

class TBasaltButton;

// What a paint of the button uses, picked by its state.
struct TBasaltButtonLook {
  int imageIndex = -1;
  bool frame = false;
  TColor gradientTop = clNone, gradientBottom = clNone;
  TColor fill = clNone;
  TColor frameColor = clNone;
  TColor textColor = clNone;
  bool underline = false;
};

// Where image and text go inside the content rectangle.
struct TBasaltButtonLayout {
  QRect image;  // empty without image list
  QRect text;
  int textFlags = 0;
};

class TBasaltButton : public QWidget {
  Q_OBJECT
 public:
  explicit TBasaltButton(QWidget* parent = nullptr);
  ~TBasaltButton() override;

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v) { set(alignment_, v); }
  bool AllowAllUnChecked() const { return allowAllUnChecked_; }
  void SetAllowAllUnChecked(bool v) { set(allowAllUnChecked_, v); }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TButtonLayout ButtonLayout() const { return buttonLayout_; }
  void SetButtonLayout(TButtonLayout v) { set(buttonLayout_, v); }
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& v);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v);
  TBasaltImageList* ImageList() const { return imageList_; }
  void SetImageList(TBasaltImageList* list);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v) { set(imageIndex_, v); }
  int DisabledImageIndex() const { return disabledImageIndex_; }
  void SetDisabledImageIndex(int v) { set(disabledImageIndex_, v); }
  int ImageMargin() const { return imageMargin_; }
  void SetImageMargin(int v) { set(imageMargin_, v); }
  int ImageSpacing() const { return imageSpacing_; }
  void SetImageSpacing(int v) { set(imageSpacing_, v); }
  bool Gradient() const { return gradient_; }
  void SetGradient(bool v) { set(gradient_, v); }
  bool ShowFrame() const { return showFrame_; }
  void SetShowFrame(bool v) { set(showFrame_, v); }
  bool ShowAlwaysFrame() const { return showAlwaysFrame_; }
  void SetShowAlwaysFrame(bool v) { set(showAlwaysFrame_, v); }
  bool HotTextUnderline() const { return hotTextUnderline_; }
  void SetHotTextUnderline(bool v) { set(hotTextUnderline_, v); }
  bool CheckedHotTextUnderline() const { return checkedHotTextUnderline_; }
  void SetCheckedHotTextUnderline(bool v) { set(checkedHotTextUnderline_, v); }
  bool ParentBackground() const { return parentBackground_; }
  void SetParentBackground(bool v);

  // Colours (platform colour values; system colours allowed).
  enum ColorRole {
    cColor, cColor1, cColor2, cCheckedColor, cCheckedColor1, cCheckedColor2, cCheckedHotColor,
    cCheckedHotColor1, cCheckedHotColor2, cCheckedHotTextColor, cCheckedPressedColor,
    cCheckedTextColor, cDisabledTextColor, cFrameColor, cHotColor, cHotColor1, cHotColor2,
    cHotTextColor, cPressedColor, cFontColor, ColorRoleCount
  };
  TColor GetColor(ColorRole role) const { return colors_[role]; }
  void SetColor(ColorRole role, TColor value);

  // The inner state.
  bool Held() const { return held_; }
  bool Pressed() const { return pressed_; }
  bool Hot() const { return hot_; }
  // Checked while AllowAllUnChecked is off: mouse and keys leave it alone.
  bool Locked() const { return checked_ && !allowAllUnChecked_; }

  TBasaltButtonLook Look() const;
  TBasaltButtonLayout ContentLayout() const;

  // The group notice of a button that became checked or changed its group.
  void ButtonPressed(int group, TBasaltButton* sender);

  // Pointer crossing the edge; also driven by the mouse moves of a held button.
  void PointerEntered();
  void PointerLeft();

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  template <class T>
  void set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    update();
  }
  void notifyGroup();
  void adjustWidth();

  TAlignment alignment_ = taCenter;
  bool allowAllUnChecked_ = false;
  bool autoSize_ = false;
  TButtonLayout buttonLayout_ = blGlyphLeft;
  bool checked_ = false;
  QString caption_;
  int groupIndex_ = 0;
  QPointer<TBasaltImageList> imageList_;
  QMetaObject::Connection imageListLink_;
  int imageIndex_ = -1, disabledImageIndex_ = -1;
  int imageMargin_ = 4, imageSpacing_ = 8;
  bool gradient_ = true;
  bool showFrame_ = true, showAlwaysFrame_ = false;
  bool hotTextUnderline_ = false, checkedHotTextUnderline_ = false;
  bool parentBackground_ = false;
  TColor colors_[ColorRoleCount];
  bool held_ = false, pressed_ = false, hot_ = false;
  bool inside_ = false;
};

}  // namespace tessera
