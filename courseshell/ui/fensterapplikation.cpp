#include "courseshell/ui/fensterapplikation.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>
#include <set>

#include "courseplanning/ui/bloeckefenster.h"
#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseplanning/ui/fensterschueler.h"
#include "courseplanning/ui/kursefenster.h"
#include "courseplanning/ui/fensterstundenplan.h"
#include "courseplanning/ui/kursanalysedialoge.h"
#include "courseshell/fensterdesktop.h"
#include "courseshell/kennwortformen.h"
#include "courseshell/kuerzelvergabe.h"
#include "courseshell/ui/druckereinrichtung.h"
#include "courseshell/ui/einrichtungsbefehle.h"
#include "courseshell/ui/fensterbereichsplan.h"
#include "courseshell/ui/kennwortdlg.h"
#include "courseshell/ui/fensterstammdatenc.h"
#include "courseshell/ui/kommentardlg.h"
#include "courseshell/ui/kursmdifenster.h"
#include "courseshell/ui/mrudateien.h"
#include "courseshell/ui/planerfenster.h"
#include "courseshell/ui/welcomeform.h"
#include "foundation/core/userservices.h"
#include "foundation/net/basaltupdatechecker.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/settings/registry.h"
#include "foundation/system/installpaths.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/infowindow.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "model/auswahllisten.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "planprint/druckformate.h"
#include "planprint/screenlayouts.h"
#include "planprint/ui/druckformatedlg.h"
#include "planprint/ui/listendruckdlg.h"
#include "planprint/ui/schuelerplaenedlg.h"

namespace tessera::coursedesk {

namespace {

const UpdateProduct& produkt() {
  static const UpdateProduct p{{}, "5.0", "Tessera 5"};
  return p;
}

// The edit menus stand in the menu bar only while their view is shown.
bool istBearbeitenMenue(const TMenue& m) { return !m.Sichtbar && !*m.Parent; }

}  // namespace

TAppFenster::TAppFenster(TPlandatei& datei, TOptLokal& optionen, TkvStorage* storage,
                         TLookupModul* lookup, QWidget* parent)
    : QMainWindow(parent),
      datei_(datei),
      optionen_(optionen),
      storage_(storage),
      lookup_(lookup),
      sitzung_(datei, optionen, *this) {
  setObjectName("AppFenster");
  setWindowTitle(kursplan::Titel);
  resize(1024, 720);
  SetKursplanHost(this);
  ui::setMainWindow(this);

  auto* central = new QWidget(this);
  auto* grid = new QGridLayout(central);
  grid->setContentsMargins(0, 0, 0, 0);
  formContainer = new QWidget(central);
  formContainer->setObjectName("formContainer");
  auto* panel = new QVBoxLayout(formContainer);
  panel->setContentsMargins(0, 0, 0, 0);
  mdiArea = new QMdiArea(central);
  mdiArea->setObjectName("mdiArea");
  // The child windows lie above the view; the area shows only while it holds one.
  grid->addWidget(formContainer, 0, 0);
  grid->addWidget(mdiArea, 0, 0);
  mdiArea->hide();
  connect(mdiArea, &QMdiArea::subWindowActivated, this, [this] { updateMdiArea(); });
  setCentralWidget(central);

  cmdDateiMRUDateien = new TMRUDateien(sitzung_.MRU, this);
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });

  AskOpenFile = [this](const QString& title, const QString& folder) {
    return ShowOeffnenDialog(this, title, folder, PlanOeffnenFilter);
  };
  AskSaveFile = [this](const QString& current) {
    return ShowSpeichernDialog(this, current, PlanSpeichernFilter);
  };
  // The list print dialogs keep their settings in the window's store and choose its year group.
  ListenDruckUmgebung().storage = storage_;
  ListenDruckUmgebung().setJahrgang = [this](const std::string& kuerzel) {
    sitzung_.WaehleJahrgang(kuerzel);
    RefreshAll(this);
  };

  registerOwnCommands();
  buildMenus();
  RegisterStammdatenBefehle(*this);
  RegisterEinrichtungBefehle(*this);
  buildToolBar();
  buildStatusBar();
  buildSettings();
  ui::setHelpContext(this, HilfeFenster);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { ShowHilfe(); });
  UpdateMenus();
  UpdateStatusCaption();
}

TAppFenster::~TAppFenster() {
  CloseWelcomeForm();
  delete StammdatenFenster();
  delete SchuelerFenster();
  delete KurseFenster();
  delete BloeckeFenster();
  CloseStundenplan();
  // The children go before the host they call, also those closed whose deletion still waits.
  QList<QPointer<QMdiSubWindow>> children;
  for (QMdiSubWindow* w : mdiArea->findChildren<QMdiSubWindow*>()) children.append(w);
  for (const QPointer<QMdiSubWindow>& w : children) delete w.data();
  if (KursplanHost() == this) SetKursplanHost(nullptr);
  if (ui::mainWindow() == this) ui::setMainWindow(nullptr);
  ListenDruckUmgebung().storage = nullptr;
  ListenDruckUmgebung().setJahrgang = {};
}

// Commands.

void TAppFenster::registerOwnCommands() {
  auto reg = [this](const char* name, std::function<void()> f) { befehle_.Register(name, std::move(f)); };
  reg("cmdDateiOeffnen", [this] { cmdDateiOeffnenClick(); });
  reg("cmdDateiSpeichern", [this] { cmdDateiSpeichernClick(); });
  reg("cmdDateiSpeichernUnter", [this] { cmdDateiSpeichernUnterClick(); });
  reg("cmdDateiKennwort", [this] { cmdDateiKennwortClick(); });
  reg("cmdDateiBeenden", [this] { close(); });
  reg("cmdAnsichtWillkommen", [this] { ShowWelcome(); });
  reg("cmdAnsichtStammdaten", [this] { ShowStammdatenFenster(*this, formContainer); });
  reg("cmdExtrasFachwahlenLoeschen", [this] { AlleFachwahlenLoeschen(); });
  reg("cmdDateiKurslisten", [] { ShowKurslistenDrucken(); });
  reg("cmdDateiSchuelerplaene", [] { ShowSchuelerplaeneDrucken(); });
  reg("cmdDateiSchuelerlisten", [] { ShowSchuelerlisteDrucken(); });
  reg("cmdDateiDruckerinstallation", [this] { ShowDruckereinrichtung(this); });
  // The lists and plans tabs.
  reg("cmdDateiDruckformate", [] { ShowDruckformateDialog(5); });
  RegisterSchuelerBefehle(reg, *this, formContainer);
  RegisterKurseBefehle(reg, *this, formContainer);
  RegisterBloeckeBefehle(reg, *this, formContainer);
  RegisterAnalyseBefehle(reg, [this]() -> Plan& { return Plandatei().GetPlan(); }, this);
  reg("cmdHilfeThemen", [] { ui::showHelpContext(0); });
  reg("cmdHilfeDirekthilfe", [] {});
  reg("cmdHilfeUpdate", [this] {
    if (CheckForUpdate(optionen_.AutoUpdatePackage, true, produkt())) close();
  });
  reg("cmdHilfeInfo", [this] { ShowInfoWindow(this, "Kursplan"); });
  reg("cmdFensterNebeneinander", [this] { mdiArea->tileSubWindows(); });
  reg("cmdFensterUeberlappend", [this] { mdiArea->cascadeSubWindows(); });
  reg("cmdFensterAnordnen", [this] { mdiArea->tileSubWindows(); });
  reg("cmdFensterAlleSchliessen", [this] { CloseAllMDIChildren(); });
}

bool TAppFenster::RegisterBefehl(const std::string& name, std::function<void()> handler) {
  if (!befehle_.Register(name, std::move(handler))) return false;
  UpdateMenus();
  return true;
}

QAction* TAppFenster::Befehl(const std::string& name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* TAppFenster::Menue(const std::string& key) const {
  auto it = menus_.find(key);
  return it == menus_.end() ? nullptr : it->second;
}

void TAppFenster::runBefehl(const std::string& name) {
  QAction* a = Befehl(name);
  if (a && a->isEnabled()) befehle_.Run(name);
}

void TAppFenster::buildMenus() {
  for (const TMenue& m : KursplanMenues()) {
    // Submenus are placed below; the menus marked "-" exist without a place.
    QMenu* menu = *m.Parent ? new QMenu(m.Text, this) : menuBar()->addMenu(m.Text);
    menu->setObjectName(QString("mnu") + m.Key);
    menu->menuAction()->setVisible(m.Sichtbar);
    menus_[m.Key] = menu;
    if (istBearbeitenMenue(m))
      connect(menu->menuAction(), &QAction::visibleChanged, this, [this] { applyKuerzel(); });
  }
  for (const TBefehl& b : KursplanBefehle()) {
    QMenu* menu = menus_.at(b.Menue);
    if (std::string(b.Name) == "-") {
      menu->addSeparator();
      continue;
    }
    auto* a = new QAction(QString::fromUtf8(b.Text), this);
    a->setObjectName(b.Name);
    if (*b.Kuerzel) a->setShortcut(QKeySequence(b.Kuerzel));
    const std::string name = b.Name;
    connect(a, &QAction::triggered, this, [this, name] { runBefehl(name); });
    menu->addAction(a);
    actions_[name] = a;
  }
  // Submenus: "Drucken" before the printer set-up, "Aktualisieren" before "Archivieren".
  menus_["Datei"]->insertMenu(actions_["cmdDateiDruckerinstallation"], menus_["Drucken"]);
  menus_["Extras"]->insertMenu(actions_["cmdExtrasArchivieren"], menus_["Aktualisieren"]);
  // The recent files stand before "Beenden".
  QAction* beenden = actions_["cmdDateiBeenden"];
  menus_["Datei"]->insertSeparator(beenden);
  fillMRUMenu();
  applyKuerzel();
}

// The edit menu of the shown view takes its keys, the hidden ones hold theirs back.
void TAppFenster::applyKuerzel() {
  std::set<std::string> bearbeiten;
  std::string sichtbar;
  for (const TMenue& m : KursplanMenues())
    if (istBearbeitenMenue(m)) {
      bearbeiten.insert(m.Key);
      if (sichtbar.empty() && menus_.at(m.Key)->menuAction()->isVisible()) sichtbar = m.Key;
    }
  const auto aktiv = VergebeKuerzel(KursplanBefehle(), bearbeiten, sichtbar);
  for (const TBefehl& b : KursplanBefehle())
    if (QAction* a = Befehl(b.Name); a && *b.Kuerzel)
      a->setShortcut(aktiv.count(b.Name) ? QKeySequence(b.Kuerzel) : QKeySequence());
}

void TAppFenster::fillMRUMenu() {
  FillMRUMenu(menus_["Datei"], actions_["cmdDateiBeenden"], sitzung_.MRU,
              [this](const std::string& file) { OpenMRUDatei(file); });
}

void TAppFenster::buildToolBar() {
  QToolBar* bar = addToolBar("Symbolleiste");
  bar->setObjectName("Symbolleiste");
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const char* item : KursplanSymbolleiste()) {
    const std::string name = item;
    if (name == "-") {
      bar->addSeparator();
    } else if (name == "Jahrgang") {
      auto* label = new QLabel(" Jahrgang ", bar);
      cbxJahrgang = new QComboBox(bar);
      cbxJahrgang->setObjectName("cbxJahrgang");
      cbxJahrgang->setFixedWidth(109);
      bar->addWidget(label);
      bar->addWidget(cbxJahrgang);
      connect(cbxJahrgang, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        sitzung_.WaehleJahrgang(cbxJahrgang->itemText(index).toStdString());
        RefreshAll(this);
      });
    } else {
      bar->addAction(actions_.at(name));
    }
  }
}

void TAppFenster::buildStatusBar() {
  const TPlanerStatus status = BuildPlanerStatusBar(*this, this);
  imgKlammer = status.Klammer;
  statusPanel = status.Panel;
}

bool TAppFenster::eventFilter(QObject* watched, QEvent* e) {
  // A click on the paper clip shows the comment.
  if (watched == imgKlammer && e->type() == QEvent::MouseButtonRelease) {
    ShowKommentar();
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

void TAppFenster::buildSettings() {
  saver_ = MakePlanerSaver(this, storage_, StoreSection);
  fillMRUMenu();
}

// Start-up.

void TAppFenster::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (started_) return;
  started_ = true;
  QTimer::singleShot(0, this, [this] { StartupMessage(); });
}

void TAppFenster::StartupMessage() {
  if (optionen_.AutoUpdate && CheckForUpdate(optionen_.AutoUpdatePackage, false, produkt())) {
    close();
    return;
  }
  DropPlan();
  datei_.NewPlan();
  datei_.FileName.clear();
  LoadFormatDateien(optionen_);
  std::string start = optionen_.Startdatei;
  if (!Argumente.empty()) start = Argumente.front();
  // The very first start opens the small sample under the welcome page.
  if (start.empty() && sitzung_.MRU.Items.empty()) {
    const std::string sample = (std::filesystem::path(SampleFolder) / BeispielDatei).string();
    if (std::filesystem::is_regular_file(sample)) start = sample;
  }
  if (!start.empty()) LoadPlanDatei(start);
  UpdateStatusCaption();
  FillJahrgangCombo();
  UpdateTimer();
  if (optionen_.WillkommenFenster)
    ShowWelcome();
  else if (mdiArea->subWindowList().isEmpty())
    RestoreDesktop();
}

// Plan file.

void TAppFenster::LoadPlanDatei(const std::string& name, bool readOnly) {
  sitzung_.LoadPlanDatei(name, readOnly);
  fillMRUMenu();
}

void TAppFenster::cmdDateiOeffnenClick() {
  auto wahl = AskOpenFile("Datei öffnen", q(optionen_.Datenordner));
  if (!wahl || !CloseQueryPlan()) return;
  LoadPlanDatei(wahl->Datei, wahl->ReadOnly);
}

void TAppFenster::OpenBeispieldatei() {
  auto wahl = AskOpenFile("Beispieldatei öffnen", q(SampleFolder));
  if (!wahl || !CloseQueryPlan()) return;
  LoadPlanDatei(wahl->Datei, wahl->ReadOnly);
}

void TAppFenster::OpenMRUDatei(const std::string& name) {
  if (!CloseQueryPlan()) return;
  LoadPlanDatei(name);
}

void TAppFenster::cmdDateiSpeichernClick() {
  sitzung_.Speichern();
  fillMRUMenu();
  UpdateMenus();
  UpdateStatusCaption();
}

void TAppFenster::cmdDateiSpeichernUnterClick() {
  sitzung_.SpeichernUnter();
  fillMRUMenu();
}

void TAppFenster::cmdDateiKennwortClick() { ShowKennwortVergeben(sitzung_, this); }

void TAppFenster::ShowKommentar() { tessera::ShowKommentar(*this, this); }

void TAppFenster::ShowKennwortEingabe(TKennwortEingabe& form) {
  tessera::ShowKennwortEingabe(form, this);
}

std::optional<std::string> TAppFenster::AskSaveFileName(const std::string& current) {
  return AskSaveFile(q(current));
}

void TAppFenster::AlleFachwahlenLoeschen() {
  if (sitzung_.AlleFachwahlenLoeschen()) PlanModified(this);
}

// Autosave.

void TAppFenster::UpdateTimer() { UpdateAutosaveTimer(Timer, sitzung_); }

void TAppFenster::TimerTimer() {
  AutosaveTick(Timer, sitzung_, this, [this] { TimerTimer(); });
  UpdateMenus();
  UpdateStatusCaption();
}

// States and notices.

void TAppFenster::UpdateMenus() {
  const TMenuZustand z = sitzung_.MenuZustand();
  for (const TBefehl& b : KursplanBefehle()) {
    QAction* a = Befehl(b.Name);
    if (!a) continue;
    bool on = befehle_.Has(b.Name);
    switch (b.Freigabe) {
      case TFreigabe::Immer: break;
      case TFreigabe::Speichern: on = on && z.Speichern; break;
      case TFreigabe::Jahrgang: on = on && z.Jahrgang; break;
      case TFreigabe::Kursmodus: on = on && z.Kursmodus; break;
      case TFreigabe::Nie: on = false; break;
    }
    a->setEnabled(on);
  }
  if (MenusAktualisiert) MenusAktualisiert();
  if (TSchuelerFenster* f = SchuelerFenster()) f->UpdateCommands();
  if (TKurseFenster* f = KurseFenster()) f->UpdateCommands();
  if (TBloeckeFenster* f = BloeckeFenster()) f->UpdateCommands();
}

void TAppFenster::UpdateStatusCaption() {
  ShowPlanerStatus(*this, {imgKlammer, statusPanel}, sitzung_);
}

void TAppFenster::FillJahrgangCombo() {
  const TJahrgangAuswahl a = sitzung_.FillJahrgangCombo();
  const QSignalBlocker block(cbxJahrgang);
  cbxJahrgang->clear();
  for (TKlasse* k : a.Klassen) cbxJahrgang->addItem(q(k->Kuerzel));
  cbxJahrgang->setCurrentIndex(a.Index);
  cbxJahrgang->setEnabled(a.Enabled);
  UpdateMenus();
}

void TAppFenster::PlanModified(QObject* sender) {
  datei_.SetModified();
  RefreshAll(sender);
}

void TAppFenster::RefreshAll(QObject* sender) {
  if (lookup_) {
    lookup_->SetPlan(&datei_.GetPlan());
    lookup_->RefreshLookups();
  }
  FillJahrgangCombo();
  PruefeStundenplan();
  SendPlanGeaendert(*this, sender);
  // The area-plan windows would keep supervisions of records deleted meanwhile.
  for (QMdiSubWindow* w : mdiArea->subWindowList())
    if (auto* b = dynamic_cast<TBereichsplanFenster*>(w)) b->PlanGeaendert(sender);
  UpdateMenus();
  UpdateStatusCaption();
  RefreshArbeitsfenster();
}

void TAppFenster::BroadcastSelection(QObject* selection) {
  FillJahrgangCombo();
  SendAuswahlGeaendert(*this, selection);
  UpdateMenus();
  UpdateStatusCaption();
  RefreshArbeitsfenster();
}

void TAppFenster::RefreshArbeitsfenster() {
  // Its lists would still offer records that the change removed.
  if (TArbeitsfenster* a = Arbeitsfenster()) a->Refresh();
}

void TAppFenster::SetView(TKursViewArt art, TKursView* view) { views_[art] = view; }

TKursView* TAppFenster::View(TKursViewArt art) const { return views_[art]; }

void TAppFenster::DropPlan() {
  // The timetable's frame reads the plan that goes.
  CloseStundenplan();
  SendDropPlan(*this);
  if (lookup_) lookup_->SetPlan(nullptr);
}

void TAppFenster::PostPendingEdits() { SendPostPendingEdits(*this); }

void TAppFenster::ClearToolElement() {
  if (TArbeitsfenster* a = Arbeitsfenster()) {
    a->SetElement(nullptr);
    a->SetKurswahl(nullptr);
  }
}

void TAppFenster::ShowEditMenu(TKursViewArt art, bool visible) {
  static const char* const menues[kvAnzahl] = {"BearbeitenStammdaten", "BearbeitenSchueler",
                                              "BearbeitenKurse", "BearbeitenBloecke"};
  if (art < kvAnzahl)
    if (QMenu* m = Menue(menues[art])) m->menuAction()->setVisible(visible);
}

void TAppFenster::CloseWelcome() { CloseWelcomeForm(); }

void TAppFenster::EnableBefehl(const std::string& name, bool enabled) {
  if (QAction* a = Befehl(name)) a->setEnabled(enabled && befehle_.Has(name));
}

// Windows.

void TAppFenster::ShowWelcome() {
  // The panel shows one view at a time.
  delete StammdatenFenster();
  delete SchuelerFenster();
  delete KurseFenster();
  delete BloeckeFenster();
  ShowWelcomeForm(*this, TWelcomeVariante::Kursplan, formContainer);
}

// Every new child window calls it once it lies in the area.
void TAppFenster::CloseWelcomePage() {
  CloseWelcomeForm();
  updateMdiArea();
}

void TAppFenster::CloseAllMDIChildren() {
  for (QMdiSubWindow* w : mdiArea->subWindowList()) delete w;
  updateMdiArea();
}

void TAppFenster::ChildActivated(TMDIFenster& child) {
  // The window kind selects the tool window's mode.
  if (TArbeitsfenster* a = Arbeitsfenster()) a->SetAnsicht(child.WinType);
}

void TAppFenster::ChildDestroyed(const TMDIFenster* child) {
  bool andere = false;
  for (QMdiSubWindow* w : mdiArea->subWindowList())
    if (w != child) andere = true;
  if (!andere) ClearToolElement();
  QTimer::singleShot(0, this, [this] { updateMdiArea(); });
}

void TAppFenster::updateMdiArea() { mdiArea->setVisible(!mdiArea->subWindowList().isEmpty()); }

void TAppFenster::SaveDesktop() {
  std::vector<TDesktopFenster> list;
  for (QMdiSubWindow* w : mdiArea->subWindowList(QMdiArea::StackingOrder)) {
    auto* k = dynamic_cast<TKursMDIFenster*>(w);
    list.push_back(k ? TDesktopFenster{true, k->WinType, k->WinID} : TDesktopFenster{});
  }
  tessera::SaveDesktop(TheRegistry(), KursplanDesktopKey, list);
}

void TAppFenster::RestoreDesktop() {
  if (optionen_.Jahrgang.empty()) return;
  // Kinds without a registered window are passed over; a factory returns null for a window
  // whose item is gone (an area plan of a deleted area).
  for (const TDesktopEintrag& e : ReadDesktop(TheRegistry(), KursplanDesktopKey))
    if (e.WinType >= 0 && e.WinType < 256 && WindowTypes.Has(uint8_t(e.WinType)))
      WindowTypes.Restore(*this, KursplanDesktopKey, e.Name, uint8_t(e.WinType), e.WinID);
  updateMdiArea();
}

void TAppFenster::ShowHilfe() {
  QWidget* focus = focusWidget();
  ui::showHelpContext(ui::helpContextOf(focus ? focus : this));
}

// Shut-down.

void TAppFenster::closeEvent(QCloseEvent* e) {
  if (closed_) {
    QMainWindow::closeEvent(e);
    return;
  }
  if (!CloseQueryPlan()) {
    e->ignore();
    return;
  }
  closed_ = true;
  if (saver_) {
    saver_->SaveProperties();
    storage_->Save();
  }
  if (optionen_.LetzteDateiMerken) optionen_.Startdatei = datei_.FileName;
  hide();
  DropPlan();
  datei_.Clear();
  QMainWindow::closeEvent(e);
}

}  // namespace tessera::coursedesk
