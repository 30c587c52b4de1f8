/*
 * Shows the recorded pages of a print job in a modal window and lets the user print from there.
 * Menus, toolbar, context menu and shortcuts share one set of actions; those for paging and zoom
 * change pageIndex_ or zoom_ and end in LayoutPages, which derives page controls, enabled actions
 * and status texts from these two and the viewport's size. The window's place is read from the
 * registry when it is shown and written back once when it closes. The dialog's result tells
 * ShowPreview's caller whether a print command ended it.
 */
#include "planprint/ui/lumenpreview.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/settings/registry.h"
#include "foundation/ui/colormap.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "planprint/lumeninterface.h"
#include "planprint/meldungen.h"
#include "planprint/ui/lumeninfodlg.h"
#include "planprint/ui/lumenmetafilectrl.h"
#include "planprint/ui/lumenpainter.h"
#include "planprint/ui/lumenpreviewjumpdlg.h"
#include "planprint/ui/lumenprintdlg.h"
#include "planprint/ui/lumenqtprinter.h"

namespace tessera {

namespace {

QRect ToQRect(const TlumenRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

// Yields the fallback when the value is absent, does not start with a number or does not fit an
// int, since std::stoi throws in the last two cases. Trailing text is ignored: "120x" reads as
// 120.
int ReadInt(const std::string& key, const char* name, int fallback) {
  const auto v = TheRegistry().ReadString(HKEY_CURRENT_USER, key, name);
  if (!v) return fallback;
  try {
    return std::stoi(*v);
  } catch (const std::exception&) {
    return fallback;
  }
}

}  // namespace

TPreviewWnd::TPreviewWnd(TlumenOutput& job, QWidget* parent) : QDialog(parent), job_(job) {
  ui::setHelpContext(this, 89001);
  setWindowTitle(QString::fromStdString(job.PreviewTitle));
  if (!job.PreviewIcon.empty()) setWindowIcon(QIcon(QString::fromStdString(job.PreviewIcon)));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  // Pages want room: without a saved place the preview takes most of the screen it opens on.
  QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QRect frei = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  // 85 percent of the available area, multiplied first so that the integer division loses less
  // than a pixel: 1920 becomes 1632. readPlacement later takes this size as its fallback.
  resize(frei.width() * 17 / 20, frei.height() * 17 / 20);

  QStyle* st = style();
  cmdDocumentPrint = command(QStringLiteral("Sofort drucken"),
                             QStringLiteral("Dokument sofort drucken"), {});
  cmdDocumentPrintDlg = command(QStringLiteral("&Drucken..."), QStringLiteral("Dokument drucken"),
                                QKeySequence(Qt::CTRL | Qt::Key_P));
  cmdDocumentAbort = command(QStringLiteral("&Fenster schließen"),
                             QStringLiteral("Vorschau verlassen"), {});
  cmdViewFirstPage = command(QString(msg::ErsteSeite), QString(msg::ErsteSeite),
                             QKeySequence(Qt::Key_Home));
  cmdViewPriorPage = command(QString(msg::VorherigeSeite),
                             QString(msg::VorherigeSeite), QKeySequence(Qt::Key_PageUp));
  cmdViewNextPage = command(QString(msg::NaechsteSeite), QString(msg::NaechsteSeite),
                            QKeySequence(Qt::Key_PageDown));
  cmdViewLastPage = command(QString(msg::LetzteSeite), QString(msg::LetzteSeite),
                            QKeySequence(Qt::Key_End));
  cmdViewJumpToPage = command(QStringLiteral("&Springe zur Seite..."),
                              QString(msg::SpringeZurSeite), QKeySequence(Qt::Key_F5));
  cmdViewZoom100 = command(QStringLiteral("&Originalgröße"), QStringLiteral("Originalgröße"),
                           QKeySequence(Qt::CTRL | Qt::Key_F5));
  cmdViewZoomHoleWidth = command(QStringLiteral("Ganze Seiten&breite"),
                                 QStringLiteral("Ganze Seitenbreite"),
                                 QKeySequence(Qt::CTRL | Qt::Key_F6));
  cmdViewZoomHolePage = command(QStringLiteral("&Ganze Seite"), QStringLiteral("Ganze Seite"),
                                QKeySequence(Qt::CTRL | Qt::Key_F7));
  cmdView2Pages = command(QStringLiteral("&2 Seiten"), QString(msg::ZweiSeiten),
                          QKeySequence(Qt::CTRL | Qt::Key_F8));
  cmdHelpThemes = command(QStringLiteral("&Hilfethemen"), QStringLiteral("Hilfethemen"), {});
  cmdHelpInfo = command(QStringLiteral("&Info..."), QStringLiteral("Infos über Lumen"), {});

  cmdViewFirstPage->setIcon(st->standardIcon(QStyle::SP_MediaSkipBackward));
  cmdViewPriorPage->setIcon(st->standardIcon(QStyle::SP_MediaSeekBackward));
  cmdViewNextPage->setIcon(st->standardIcon(QStyle::SP_MediaSeekForward));
  cmdViewLastPage->setIcon(st->standardIcon(QStyle::SP_MediaSkipForward));

  // The group is exclusive, so checking one zoom action unchecks the others.
  auto* zoomGroup = new QActionGroup(this);
  for (QAction* a : {cmdViewZoom100, cmdViewZoomHoleWidth, cmdViewZoomHolePage, cmdView2Pages}) {
    a->setCheckable(true);
    zoomGroup->addAction(a);
  }
  cmdViewZoom100->setChecked(true);

  connect(cmdDocumentPrint, &QAction::triggered, this, &TPreviewWnd::printNow);
  connect(cmdDocumentPrintDlg, &QAction::triggered, this, &TPreviewWnd::printWithDialog);
  connect(cmdDocumentAbort, &QAction::triggered, this, &QDialog::reject);
  connect(cmdViewFirstPage, &QAction::triggered, this, [this] { SetPageIndex(FirstPageIndex()); });
  connect(cmdViewPriorPage, &QAction::triggered, this,
          [this] { SetPageIndex(PriorPageIndex(zoom_, pageIndex_)); });
  connect(cmdViewNextPage, &QAction::triggered, this,
          [this] { SetPageIndex(NextPageIndex(zoom_, pageIndex_)); });
  // The page count is asked at the click, not when the window is built.
  connect(cmdViewLastPage, &QAction::triggered, this,
          [this] { SetPageIndex(LastPageIndex(job_.Metafiles().GetCount())); });
  connect(cmdViewJumpToPage, &QAction::triggered, this, [this] {
    // The dialog works on a copy, so cancelling leaves the shown page alone. Indexes count from 0
    // but JumpPageIndex gets the number counted from 1: index 4 goes in as 5.
    int index = pageIndex_;
    if (ExecuteJumpDlg(job_, index, this))
      SetPageIndex(JumpPageIndex(index + 1, job_.Metafiles().GetCount()));
  });
  connect(cmdViewZoom100, &QAction::triggered, this, [this] { SetZoom(TlumenZoom::ActualSize); });
  connect(cmdViewZoomHoleWidth, &QAction::triggered, this,
          [this] { SetZoom(TlumenZoom::PageWidth); });
  connect(cmdViewZoomHolePage, &QAction::triggered, this,
          [this] { SetZoom(TlumenZoom::WholePage); });
  connect(cmdView2Pages, &QAction::triggered, this, [this] { SetZoom(TlumenZoom::TwoPages); });
  connect(cmdHelpThemes, &QAction::triggered, this, [this] {
    // A handler set by the job takes the place of the built-in help; the info command below works
    // the same way.
    if (job_.OnHelp)
      job_.OnHelp();
    else
      ui::showHelpContext(0);
  });
  connect(cmdHelpInfo, &QAction::triggered, this, [this] {
    if (job_.OnAbout)
      job_.OnAbout();
    else
      ShowInfoDlg(job_, this);
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // Needs the commands to exist, and itself creates the menu bar and toolbar that the next two
  // lines put into the layout.
  buildMenus();
  layout->setMenuBar(menuBar);
  layout->addWidget(toolBar);

  scrollBox = new QScrollArea(this);
  // The page host keeps the size LayoutPages gives it; if the area resized it to the viewport, a
  // page larger than the window could not be scrolled.
  scrollBox->setWidgetResizable(false);
  scrollBox->setFrameShape(QFrame::NoFrame);
  QPalette pal = scrollBox->palette();
  pal.setColor(QPalette::Window, toQColor(clAppWorkSpace));
  scrollBox->setPalette(pal);
  scrollBox->setBackgroundRole(QPalette::Window);
  pageHost_ = new QWidget;
  pageHost_->setAutoFillBackground(true);
  pageHost_->setPalette(pal);
  for (auto& c : pageControls) {
    c = new TlumenMetafileControl(pageHost_);
    // Hidden until LayoutPages decides which controls the zoom needs.
    c->hide();
  }
  scrollBox->setWidget(pageHost_);
  // With this policy the actions added to the scroll area form its context menu.
  scrollBox->setContextMenuPolicy(Qt::ActionsContextMenu);
  scrollBox->addActions({cmdDocumentPrintDlg, cmdViewJumpToPage, cmdViewZoom100,
                         cmdViewZoomHoleWidth, cmdViewZoomHolePage, cmdView2Pages});
  // See eventFilter: the viewport can change its size without the window doing so.
  scrollBox->viewport()->installEventFilter(this);
  layout->addWidget(scrollBox, 1);

  auto* status = new QStatusBar(this);
  statusPanel0 = new QLabel(status);
  statusPanel1 = new QLabel(status);
  statusPanel0->setMinimumWidth(150);
  statusPanel1->setMinimumWidth(150);
  status->addWidget(statusPanel0);
  status->addWidget(statusPanel1, 1);
  status->setSizeGripEnabled(false);
  layout->addWidget(status);
}

TPreviewWnd::~TPreviewWnd() = default;

QAction* TPreviewWnd::command(const QString& text, const QString& hint,
                              const QKeySequence& key) {
  auto* a = new QAction(text, this);
  a->setToolTip(hint);
  a->setStatusTip(hint);
  if (!key.isEmpty()) a->setShortcut(key);
  // The shortcut works wherever the focus is in the window. Adding the action to the window itself
  // makes this hold for commands that are in no menu, such as the four for paging.
  a->setShortcutContext(Qt::WindowShortcut);
  addAction(a);
  return a;
}

void TPreviewWnd::buildMenus() {
  menuBar = new QMenuBar(this);
  QMenu* doc = menuBar->addMenu(QStringLiteral("&Dokument"));
  doc->addAction(cmdDocumentPrintDlg);
  doc->addSeparator();
  doc->addAction(cmdDocumentAbort);
  QMenu* view = menuBar->addMenu(QStringLiteral("&Ansicht"));
  view->addAction(cmdViewJumpToPage);
  view->addSeparator();
  for (QAction* a : {cmdViewZoom100, cmdViewZoomHoleWidth, cmdViewZoomHolePage, cmdView2Pages})
    view->addAction(a);
  QMenu* help = menuBar->addMenu(QStringLiteral("&Hilfe"));
  help->addAction(cmdHelpThemes);
  help->addAction(cmdHelpInfo);

  toolBar = new QToolBar(this);
  toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  auto* close = toolBar->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                   QString(msg::VorschauSchliessen));
  close->setToolTip(QStringLiteral("Fenster schließen"));
  connect(close, &QAction::triggered, this, &QDialog::reject);
  toolBar->addAction(cmdDocumentPrint);
  toolBar->addAction(cmdDocumentPrintDlg);
  toolBar->addSeparator();
  // These texts must stay in the order of the actions in the loop below, which pairs them by i.
  const QString zoomTexts[] = {QStringLiteral("100 %"), QStringLiteral("Breite"),
                               QStringLiteral("Seite"), QString(msg::ZweiSeiten)};
  int i = 0;
  for (QAction* a : {cmdViewZoom100, cmdViewZoomHoleWidth, cmdViewZoomHolePage, cmdView2Pages}) {
    toolBar->addAction(a);
    if (auto* b = toolBar->widgetForAction(a)) b->setProperty("text", zoomTexts[i]);
    ++i;
  }
  toolBar->addSeparator();
  for (QAction* a : {cmdViewFirstPage, cmdViewPriorPage, cmdViewNextPage, cmdViewLastPage}) {
    toolBar->addAction(a);
    if (auto* b = toolBar->widgetForAction(a))
      b->setProperty("toolButtonStyle", int(Qt::ToolButtonIconOnly));
  }
  toolBar->addSeparator();
  toolBar->addAction(cmdHelpThemes);
  if (auto* b = toolBar->widgetForAction(cmdHelpThemes)) b->setProperty("text", QStringLiteral("Hilfe"));
}

// Does no range check: the callers pass indexes that come from the paging helpers. An unchanged
// index returns early and so keeps the scroll position.
void TPreviewWnd::SetPageIndex(int index) {
  if (index == pageIndex_) return;
  pageIndex_ = index;
  LayoutPages();
}

// Unlike SetPageIndex this has no early return: choosing the current zoom again lays the pages out
// anew and scrolls back to the top left.
void TPreviewWnd::SetZoom(TlumenZoom zoom) {
  zoom_ = zoom;
  QAction* a = zoom == TlumenZoom::TwoPages    ? cmdView2Pages
               : zoom == TlumenZoom::WholePage ? cmdViewZoomHolePage
               : zoom == TlumenZoom::PageWidth ? cmdViewZoomHoleWidth
                                               : cmdViewZoom100;
  // Keeps the check mark right when the zoom is set from code. setChecked does not emit triggered,
  // so this does not call SetZoom again.
  a->setChecked(true);
  LayoutPages();
}

// Brings the whole window in line with zoom_, pageIndex_ and the viewport's size. LayoutPreview
// works out the places, enabled flags and status texts, and the rest only applies them. It changes
// neither the zoom nor the page, so resize and show events can call it at any time.
void TPreviewWnd::LayoutPages() {
  const TlumenMetafiles& pages = job_.Metafiles();
  const QSize client = scrollBox->viewport()->size();
  // May be null; the page then counts as 0 by 0 in the layout.
  const TlumenPage* shown = pages.Get(pageIndex_);
  const TlumenPreviewState s =
      LayoutPreview(zoom_, client.width(), client.height(), pageIndex_, pages.GetCount(),
                    shown ? shown->Width : 0, shown ? shown->Height : 0, logicalDpiX(),
                    logicalDpiY());
  // Each layout starts at the top left corner, whether a new page, another zoom or a resize caused
  // it.
  scrollBox->horizontalScrollBar()->setValue(0);
  scrollBox->verticalScrollBar()->setValue(0);
  QRect extent(0, 0, 0, 0);
  for (std::size_t i = 0; i < pageControls.size(); ++i) {
    const TlumenPageControlPlace& place = s.Controls[i];
    TlumenMetafileControl* c = pageControls[i];
    // A hidden control is given nullptr, so it holds no pointer to a page it does not show.
    c->SetMetafile(place.Visible ? pages.Get(place.Page) : nullptr);
    c->setVisible(place.Visible);
    if (place.Visible) {
      c->setGeometry(ToQRect(place.Bounds));
      extent = extent.united(ToQRect(place.Bounds));
    }
  }
  // QRect::right() is the last pixel inside, so 11 more leaves a margin of 10: a page at 10 with a
  // width of 600 ends at 609 and the host becomes 620 wide. With no visible control the extent is
  // empty and the viewport's size wins, so the host fills at least the visible area.
  pageHost_->resize(std::max(client.width(), extent.right() + 11),
                    std::max(client.height(), extent.bottom() + 11));
  cmdViewFirstPage->setEnabled(s.FirstPrior);
  cmdViewPriorPage->setEnabled(s.FirstPrior);
  cmdViewNextPage->setEnabled(s.NextLast);
  cmdViewLastPage->setEnabled(s.NextLast);
  for (QAction* a : {cmdViewJumpToPage, cmdViewZoom100, cmdViewZoomHoleWidth, cmdViewZoomHolePage,
                     cmdView2Pages, cmdDocumentPrint})
    a->setEnabled(s.JumpZoomPrint);
  // Has a flag of its own, apart from the one that governs direct printing.
  cmdDocumentPrintDlg->setEnabled(s.PrintDialog);
  statusPanel0->setText(QString::fromStdString(s.Status0));
  statusPanel1->setText(QString::fromStdString(s.Status1));
}

// Prints with the job's current settings and closes the preview as accepted.
void TPreviewWnd::printNow() {
  job_.Print();
  accept();
}

void TPreviewWnd::printWithDialog() {
  // The dialog works on the job itself, so its settings are copied beforehand. They go back only
  // after Print, which needs the dialog's choices. On cancel the preview stays open and nothing is
  // printed.
  TlumenOutput saved;
  saved.Assign(job_);
  if (!ExecutePrintDlg(job_, this)) return;
  job_.Print();
  job_.Assign(saved);  // the dialog's choices hold for this one print
  accept();
}

// The place is kept under the job's own key, so jobs with different keys remember separate places;
// those without one share "Preview".
std::string TPreviewWnd::PlacementKey() const {
  return job_.RegistryKey.empty() ? std::string("Preview") : job_.RegistryKey + "\\Preview";
}

// Each missing value falls back to the window's present geometry, and the size is at least 200 by
// 150. The normal geometry is set before the state, so that a maximized window has a place to
// return to.
void TPreviewWnd::readPlacement() {
  const std::string key = PlacementKey();
  const int state = ReadInt(key, "WindowState", 0);
  const QRect g = geometry();
  setGeometry(ReadInt(key, "Left", g.left()), ReadInt(key, "Top", g.top()),
              std::max(200, ReadInt(key, "Width", g.width())),
              std::max(150, ReadInt(key, "Height", g.height())));
  // The numbers are those of writePlacement: 0 normal, 1 minimized, 2 maximized.
  if (state == 2) setWindowState(windowState() | Qt::WindowMaximized);
  if (state == 1) setWindowState(windowState() | Qt::WindowMinimized);
}

void TPreviewWnd::writePlacement() {
  // Closing by the title bar comes here twice, from closeEvent and then from done, which QDialog
  // reaches through reject. Only the first call writes.
  if (placementWritten_) return;
  placementWritten_ = true;
  const std::string key = PlacementKey();
  const Qt::WindowStates ws = windowState();
  // Minimized is tested first, so a window with both flags is stored as 1.
  const int state = ws & Qt::WindowMinimized ? 1 : ws & Qt::WindowMaximized ? 2 : 0;
  // For a minimized or maximized window the place it would return to is stored, not the one it has
  // now.
  const QRect g = (ws & (Qt::WindowMinimized | Qt::WindowMaximized)) ? normalGeometry()
                                                                      : geometry();
  Registry& reg = TheRegistry();
  reg.WriteString(HKEY_CURRENT_USER, key, "WindowState", std::to_string(state));
  reg.WriteString(HKEY_CURRENT_USER, key, "Left", std::to_string(g.left()));
  reg.WriteString(HKEY_CURRENT_USER, key, "Top", std::to_string(g.top()));
  reg.WriteString(HKEY_CURRENT_USER, key, "Width", std::to_string(g.width()));
  reg.WriteString(HKEY_CURRENT_USER, key, "Height", std::to_string(g.height()));
  reg.Flush();
}

// Updates are held back so that the window is not painted at its default place first. The pages
// are laid out after the placement is read, as they depend on the size it sets.
void TPreviewWnd::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  setUpdatesEnabled(false);
  readPlacement();
  LayoutPages();
  setUpdatesEnabled(true);
}

void TPreviewWnd::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutPages();
}

// Catches viewport resizes that come without a window resize, for example when a scroll bar
// appears or goes. The event is only observed: it goes on to the base class, and its result is
// returned.
bool TPreviewWnd::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scrollBox->viewport() && event->type() == QEvent::Resize) LayoutPages();
  return QDialog::eventFilter(watched, event);
}

// Writes the placement before the base class goes on to close the window.
void TPreviewWnd::closeEvent(QCloseEvent* event) {
  writePlacement();
  QDialog::closeEvent(event);
}

// accept and reject both end here, so the close commands, the Escape key and both print commands
// store the placement too, while the window still has its state.
void TPreviewWnd::done(int result) {
  writePlacement();
  QDialog::done(result);
}

// Blocks until the preview closes and returns true if it was accepted, which both print commands
// do once Print has returned; closing the window any other way gives false. Without a parent it
// belongs to the main window.
bool ShowPreview(TlumenOutput& job, QWidget* parent) {
  TPreviewWnd wnd(job, parent ? parent : ui::mainWindow());
  job.DoTranslate(&wnd);
  return ui::runModal(wnd) == QDialog::Accepted;
}

}  // namespace tessera
