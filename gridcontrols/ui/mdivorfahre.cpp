#include "gridcontrols/ui/mdivorfahre.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "foundation/ui/datagrid.h"
#include "foundation/ui/dialogknoepfe.h"
#include "foundation/ui/fensterplatz.h"

namespace tessera {

namespace {

// A new child frees the welcome page before any of its form is built.
QWidget* closeWelcomeFirst(TMDIHost& host) {
  host.CloseWelcomePage();
  return nullptr;
}

const char* const kDesktopPrefix = "VertretungsplanDesktop\\";

}  // namespace

TMDIFenster::TMDIFenster(TMDIHost& host, uint8_t winType)
    : QMdiSubWindow(closeWelcomeFirst(host)), WinType(winType), host_(host) {
  setUp();
}

TMDIFenster::TMDIFenster(TMDIHost& host, const std::string& desktopKey,
                         const std::string& desktopSection, uint8_t winType,
                         const std::string& winID)
    : QMdiSubWindow(nullptr),
      DesktopKey(desktopKey),
      DesktopSection(desktopSection),
      WinType(winType),
      WinID(winID),
      host_(host),
      restored_(true) {
  setUp();
}

TMDIFenster::~TMDIFenster() { FormDestroy(); }

void TMDIFenster::setUp() {
  resize(275, 180);
  setMinimumSize(50, 100);
  // The saver takes the first window among its owners as its form: made while this window
  // has no parent yet, that is this window and not the main window around the area.
  propSaver_ = new TkvPropSaver(this);
  propSaver_->setObjectName("PropSaver");
  propSaver_->Active = false;
  propSaver_->Storage = host_.SettingsStore();
  propSaver_->SetWhenLoad(wlManual);
  propSaver_->SetWhenSave(wsOnClose);
  propSaver_->Properties = FensterEinstellungen();
  connect(this, &QMdiSubWindow::aboutToActivate, this, [this] {
    FormActivate();
    host_.ChildActivated(*this);
  });
  if (QMdiArea* area = host_.MdiArea()) area->addSubWindow(this);
}

void TMDIFenster::FormCreate() {
  const bool fromDesktop = !DesktopKey.empty() && !DesktopSection.empty();
  const bool own = !restored_ && !SettingsSection.empty() && propSaver_->Storage;
  if (fromDesktop || own) {
    propSaver_->Active = true;
    propSaver_->RootSection = fromDesktop ? kDesktopPrefix + DesktopSection : SettingsSection;
  }
  host_.CloseWelcomePage();
  host_.AddWindowListLine(windowTitle(), this);
  hasLine_ = true;
  if (fromDesktop || own) propSaver_->LoadProperties();
}

void TMDIFenster::FormDestroy() {
  if (!hasLine_) return;
  hasLine_ = false;
  host_.RemoveWindowListLine(this);
  host_.ChildDestroyed(this);
}

void TMDIFenster::Finish() {
  FormCreate();
  if (!restored_) WinID = windowTitle().toStdString();
  // A window kept maximised is maximised once shown: the state set on the hidden window would
  // keep the normal size the saver gives it, small and without its frame.
  const bool maximiert = windowState() & Qt::WindowMaximized;
  if (maximiert) setWindowState(windowState() & ~Qt::WindowMaximized);
  show();
  // After the area placed it: wholly in the area, however large its form or saved size.
  ui::placeOnScreen(*this);
  if (maximiert) showMaximized();
}

bool TMDIFenster::PostGridEdits() {
  for (TDataGrid* grid : findChildren<TDataGrid*>())
    if (!grid->PostEdit()) return false;
  return true;
}

void TMDIFenster::closeEvent(QCloseEvent* e) {
  // An edit still open in one of the window's grids is posted, as saving and quitting do; a
  // post the record refuses keeps the window open on it with its message.
  if (!PostGridEdits()) {
    e->ignore();
    return;
  }
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) {
    e->ignore();
    return;
  }
  TCloseAction action = caHide;
  FormClose(action);
  switch (action) {
    case caNone:
      e->ignore();
      return;
    case caMinimize:
      e->ignore();
      showMinimized();
      return;
    case caFree:
      setAttribute(Qt::WA_DeleteOnClose);
      break;
    case caHide:
      break;
  }
  QMdiSubWindow::closeEvent(e);
}

void SetWindowCaption(QWidget* form, const QString& caption) {
  if (!form) return;
  form->setWindowTitle(caption);
  if (auto* child = qobject_cast<TMDIFenster*>(form); child && child->HasWindowListLine())
    child->Host().RenameWindowListLine(child, caption);
}

void TMDIWindowTypes::Register(uint8_t winType, Factory factory) {
  factories_[winType] = std::move(factory);
}

TMDIFenster* TMDIWindowTypes::Restore(TMDIHost& host, const std::string& desktopKey,
                                      const std::string& desktopSection, uint8_t winType,
                                      const std::string& winID) const {
  const auto it = factories_.find(winType);
  return it == factories_.end() ? nullptr : it->second(host, desktopKey, desktopSection, winID);
}

}  // namespace tessera
