// TScheduleGrid: the week timetable control of every plan view. Days are columns, periods
// rows; item boxes cover runs of sub-cells. The plain part (dimensions, current cell,
// layout) lives in ScheduleGridCore; this class paints it and answers keys and mouse.
#pragma once

#include "gridcontrols/schedgrd_actions.h"
#include "gridcontrols/schedgrd_core.h"
#include "gridcontrols/schedgrd_paint.h"

#include <QFont>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QMenu;
class QTabBar;
class QToolButton;

namespace tessera {

// Equally sized pictures, drawn by index (symbols, hatching patterns).
class TImageList : public TCustomImageList {
 public:
  TImageList(int width, int height) : width_(width), height_(height) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  int Count() const override { return static_cast<int>(images_.size()); }
  void Add(const QImage& image) { images_.push_back(image); }
  const QImage& Image(int i) const { return images_.at(i); }

 private:
  int width_, height_;
  std::vector<QImage> images_;
};

// A picture for an item's icon.
class TQtBitmap : public TBitmap {
 public:
  explicit TQtBitmap(QImage image) : image_(std::move(image)) {}
  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  const QImage& Image() const { return image_; }

 private:
  QImage image_;
};

enum TBorderStyle { bsNone, bsSingle };

class TGridTextCache;

class TScheduleGrid;

// The sixteen navigation buttons and the tab set the grid places on itself.
class TChildControls {
 public:
  explicit TChildControls(TScheduleGrid* grid);
  std::array<QToolButton*, kGridButtonCount> Buttons{};
  QTabBar* TabSet = nullptr;
};

class TScheduleGrid : public QWidget, public ScheduleGridCore {
  Q_OBJECT

 public:
  explicit TScheduleGrid(QWidget* parent = nullptr);
  ~TScheduleGrid() override;

  // Events; each is skipped while unassigned.
  std::function<void(TScheduleGrid&, int col, int subCol, int row, int subRow, std::string& text,
                     TColor& bkgrdColor)>
      OnGetCellAttr;
  std::function<void(TScheduleGrid&, int row, std::string& text, TColor& bannerColor,
                     TColor& horzLineColor)>
      OnGetLeftHeaderAttr;
  std::function<void(TScheduleGrid&, int col, int dataIndex, std::string& text)>
      OnGetTopHeaderAttr;
  std::function<void(QAbstractButton&)> OnButtonClick;
  std::function<void(TScheduleGrid&)> OnDropDown, OnGotoNextData, OnGotoPrevData, OnClick,
      OnDblClick;
  std::function<void(TScheduleGrid&, int newTab, bool& allowChange)> OnTabSetChange;
  std::function<void(TScheduleGrid&, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)>
      OnMouseDown;
  // May set key to 0 to keep the grid from handling it.
  std::function<void(TScheduleGrid&, int& key, Qt::KeyboardModifiers)> OnKeyDown;

  bool FlatGrid() const { return flatGrid_; }
  void SetFlatGrid(bool v);
  bool FlatButtons() const { return flatButtons_; }
  void SetFlatButtons(bool v);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  bool ShowDataButtons() const;
  void SetShowDataButtons(bool v);
  bool ShowSizeButtons() const;
  void SetShowSizeButtons(bool v);
  bool ShowTabSet() const;
  void SetShowTabSet(bool v);
  const QStringList& ButtonHints() const { return buttonHints_; }
  void SetButtonHints(const QStringList& v);
  QStringList TabSetRegister() const;
  void SetTabSetRegister(const QStringList& v);
  int TabSetIndex() const;
  void SetTabSetIndex(int v);
  const QFont& LeftHeaderFont() const { return leftHeaderFont_; }
  void SetLeftHeaderFont(const QFont& f);
  const QFont& TopHeaderFont() const { return topHeaderFont_; }
  void SetTopHeaderFont(const QFont& f);
  const QImage& BlockImage() const { return blockImage_; }
  void SetBlockImage(const QImage& v);
  // The form's context menu (not owned), opened on the cell under a right click.
  QMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(QMenu* m) { popupMenu_ = m; }

  TChildControls& ChildControls() { return *children_; }
  // Lays out buttons and tab set; the form calls it once it has set the grid up.
  void LayoutChildControls();

  // The choice among overlapping items at the current cell, at a client point.
  void OpenDropDown(const QPoint& clientPos);
  QMenu* DropDownMenu() const { return dropDownMenu_; }
  // Shows the filled drop-down menu; by default a non-blocking popup. Tests replace it.
  std::function<void(QMenu&, const QPoint& globalPos)> ShowDropDownMenu;

  QSize sizeHint() const override { return {200, 200}; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void changeEvent(QEvent* e) override;

  void Invalidate() override { update(); }
  void InvalidateRect(const TGridRect& r) override;
  void FontSizeChanged() override;

 private:
  friend class TChildControls;
  void buttonClicked(int index);
  void applyButtonStyles();
  void leftPress(int x, int y, bool dbl, Qt::KeyboardModifiers mods);
  int border() const { return borderStyle_ == bsSingle ? 2 : 0; }
  void syncClientSize();

  int tabShown_ = -1;  // the tab shown before a change the owner may refuse
  bool flatGrid_ = false, flatButtons_ = true;
  TBorderStyle borderStyle_ = bsSingle;
  QStringList buttonHints_;
  QFont leftHeaderFont_, topHeaderFont_;
  QImage blockImage_;
  QMenu* popupMenu_ = nullptr;
  QMenu* dropDownMenu_ = nullptr;
  std::unique_ptr<TChildControls> children_;
  std::unique_ptr<TGridTextCache> texts_;
};

// The face installed here for a Windows font face ("Small Fonts", "Tahoma", "Arial", ...).
QString InstalledFace(const std::string& windowsFace);
QFont GridFont(const TFontSpec& spec);

}  // namespace tessera
