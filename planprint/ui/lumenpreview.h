// The modal print preview: one or two recorded pages in four zoom modes, page navigation,
// printing at once or through the print dialog, and its placement kept in the registry.
#pragma once

#include <QAction>
#include <QDialog>
#include <array>

#include "planprint/lumenpreviewlogic.h"

class QLabel;
class QMenu;
class QMenuBar;
class QScrollArea;
class QToolBar;

namespace tessera {

class TlumenOutput;
class TlumenMetafileControl;

class TPreviewWnd : public QDialog {
  Q_OBJECT
 public:
  explicit TPreviewWnd(TlumenOutput& job, QWidget* parent = nullptr);
  ~TPreviewWnd() override;

  int PageIndex() const { return pageIndex_; }
  // Lays out again only when the index changes.
  void SetPageIndex(int index);
  TlumenZoom Zoom() const { return zoom_; }
  void SetZoom(TlumenZoom zoom);
  void LayoutPages();

  QAction *cmdDocumentPrint, *cmdDocumentPrintDlg, *cmdDocumentAbort, *cmdViewFirstPage,
      *cmdViewPriorPage, *cmdViewNextPage, *cmdViewLastPage, *cmdViewJumpToPage,
      *cmdViewZoom100, *cmdViewZoomHoleWidth, *cmdViewZoomHolePage, *cmdView2Pages,
      *cmdHelpThemes, *cmdHelpInfo;
  QMenuBar* menuBar = nullptr;
  QToolBar* toolBar = nullptr;
  QScrollArea* scrollBox = nullptr;
  QLabel* statusPanel0 = nullptr;
  QLabel* statusPanel1 = nullptr;
  std::array<TlumenMetafileControl*, 4> pageControls{};

  // The registry key of the placement: the job's key and "Preview".
  std::string PlacementKey() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* command(const QString& text, const QString& hint, const QKeySequence& key);
  void buildMenus();
  void printNow();
  void printWithDialog();
  void readPlacement();
  void writePlacement();

  TlumenOutput& job_;
  int pageIndex_ = 0;
  TlumenZoom zoom_ = TlumenZoom::ActualSize;
  QWidget* pageHost_ = nullptr;
  bool placementWritten_ = false;
};

// Shows the preview of the job modally; true when it was closed by printing.
bool ShowPreview(TlumenOutput& job, QWidget* parent = nullptr);

}  // namespace tessera
