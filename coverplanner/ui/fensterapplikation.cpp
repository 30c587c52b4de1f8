#include "coverplanner/ui/fensterapplikation.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>

#include "courseshell/formatdateien.h"
#include "courseshell/kennwortformen.h"
#include "courseshell/ui/dialogeigenschaften.h"
#include "courseshell/ui/dialogkalender.h"
#include "courseshell/ui/dialogschluessel.h"
#include "courseshell/ui/dialogzeitrahmen.h"
#include "courseshell/ui/druckereinrichtung.h"
#include "courseshell/ui/kennwortdlg.h"
#include "courseshell/ui/kommentardlg.h"
#include "courseshell/ui/mrudateien.h"
#include "courseshell/ui/planerfenster.h"
#include "courseshell/ui/welcomeform.h"
#include "coverplanner/befehle.h"
#include "coverplanner/ui/archivierendlg.h"
#include "coverplanner/ui/bezeichnungendlg.h"
#include "coverplanner/ui/fensterbereichsplan.h"
#include "coverplanner/ui/fenstererstellen.h"
#include "coverplanner/ui/fensterfehlend.h"
#include "coverplanner/ui/optionendlg.h"
#include "coverplanner/ui/stundenkontendialoge.h"
#include "coverplanner/ui/vertretungendruckendlg.h"
#include "coverplanner/ui/vertretungsformatdlg.h"
#include "coverplanner/ui/vertretungslistefenster.h"
#include "coverplanner/ui/vertretungsplanfenster.h"
#include "coverplanner/ui/vertretungskind.h"
#include "exchange/ptdimport.h"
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
#include "planprint/ui/druckformatedlg.h"

namespace tessera::coverdesk {

namespace {

const UpdateProduct& produkt() {
  static const UpdateProduct p{{}, "5.0", "Tessera 5"};
  return p;
}

// A notice's sender as the plain code passes it on.
const void* absender(QObject* sender) { return static_cast<const void*>(sender); }

}  // namespace

TAppFenster::TAppFenster(TPlandatei& datei, TOptLokal& optionen, TAusgewaehlteWoche& woche,
                         TkvStorage* storage, TLookupModul* lookup, QWidget* parent)
    : QMainWindow(parent),
      datei_(datei),
      optionen_(optionen),
      woche_(woche),
      storage_(storage),
      lookup_(lookup),
      rahmen_(datei, optionen, woche, *this, *this, absender(this)),
      befehle_([](const std::string& name) { return FindBefehl(name) != nullptr; }) {
  setObjectName("AppFenster");
  setWindowTitle(Titel);
  resize(1024, 720);
  ui::setMainWindow(this);
  rahmen_.Beispieldatei = (std::filesystem::path(SampleFolder) / BeispielDatei).string();

  auto* central = new QWidget(this);
  auto* grid = new QGridLayout(central);
  grid->setContentsMargins(0, 0, 0, 0);
  formContainer = new QWidget(central);
  formContainer->setObjectName("formContainer");
  auto* panel = new QVBoxLayout(formContainer);
  panel->setContentsMargins(0, 0, 0, 0);
  mdiArea = new QMdiArea(central);
  mdiArea->setObjectName("mdiArea");
  mdiArea->setBackground(palette().dark());
  // The welcome page lies below the area, which shows once it holds a child.
  grid->addWidget(formContainer, 0, 0);
  grid->addWidget(mdiArea, 0, 0);
  connect(mdiArea, &QMdiArea::subWindowActivated, this, [this] { updateMdiArea(); });
  setCentralWidget(central);

  cmdDateiMRUDateien = new coursedesk::TMRUDateien(Sitzung().MRU, this);
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });

  AskOpenFile = [this](const QString& title, const QString& folder) {
    return ShowOeffnenDialog(this, title, folder, PlanOeffnenFilter);
  };
  AskSaveFile = [this](const QString& current) {
    return ShowSpeichernDialog(this, current, PlanSpeichernFilter);
  };

  registerOwnCommands();
  buildMenus();
  RegisterErstellenFenster(*this);
  RegisterBereichsplanFenster(*this);
  RegisterFehlendFenster(*this);
  RegisterStundenkontenDialoge(*this);
  RegisterVertretungsliste(*this);
  RegisterVertretungsplanFenster(*this);
  buildToolBar();
  buildStatusBar();
  buildSettings();
  ui::setHelpContext(this, HilfeFenster);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { ShowHilfe(); });
  updateKuerzel();
  InstallDateiFunktionen(*this);
  UpdateMenus();
  UpdateStatusCaption();
}

TAppFenster::~TAppFenster() {
  rahmen_.Closing = true;
  CloseWelcomeForm();
  // The children go before the host they call, also those closed whose deletion still waits.
  QList<QPointer<QMdiSubWindow>> children;
  for (QMdiSubWindow* w : mdiArea->findChildren<QMdiSubWindow*>()) children.append(w);
  for (const QPointer<QMdiSubWindow>& w : children) delete w.data();
  if (ui::mainWindow() == this) ui::setMainWindow(nullptr);
}

// Commands.

void TAppFenster::registerOwnCommands() {
  auto reg = [this](const char* name, std::function<void()> f) {
    befehle_.Register(name, std::move(f));
  };
  reg("cmdDateiOeffnen", [this] { cmdDateiOeffnenClick(); });
  reg("cmdDateiSpeichern", [this] { cmdDateiSpeichernClick(); });
  reg("cmdDateiSpeichernUnter", [this] { cmdDateiSpeichernUnterClick(); });
  reg("cmdDateiKennwort", [this] { ShowKennwortVergeben(Sitzung(), this); });
  reg("cmdDateiDruckerinstallation", [this] { ShowDruckereinrichtung(this); });
  // The tabs of the substitution lists and the HTML substitution lists.
  reg("cmdDateiDruckformate", [] {
    InstallVertretungsformatEditoren();
    ShowDruckformateDialog(8 | 32);
  });
  // The substitution lists' dialogs see the plan, options and settings of this window.
  // An edit still open in a window's grid goes into the lists too.
  auto listen = [this](bool html) {
    PostEdits();
    TVertretungslistenUmgebung& env = VertretungslistenUmgebung();
    env.plan = &Sitzung().GetPlan();
    env.optionen = &optionen_;
    env.storage = storage_;
    env.planFileName = datei_.FileName;
    html ? ShowVertretungenHTMLExport() : ShowVertretungenDrucken();
  };
  reg("cmdDateiDrucken", [listen] { listen(false); });
  reg("cmdDateiHTMLExport", [listen] { listen(true); });
  reg("cmdExtrasBezeichnungen", [this] {
    ShowBezeichnungenAnpassen(Sitzung().GetPlan().Eigenschaft(),
                              [this] { BroadcastPlanChange(nullptr); });
  });
  reg("cmdDateiBeenden", [this] { close(); });
  reg("cmdDateiEigenschaften", [this] {
    if (ShowEigenschaften(Plandatei(), false, this)) UpdateStatusCaption();
  });
  EditDateiInfo = [this](QWidget* parent) { return ShowEigenschaften(Plandatei(), true, parent); };
  reg("cmdExtrasSchluesselverzeichnisse", [this] { ShowSchluesselVerzeichnisse(*this, this); });
  SchluesselImport.Importieren = [this](const std::string& datei, int trennzeichen, TSchluesselVerzeichnis& dir) {
    ImportSchluesselDatei(Plandatei().GetPlan(), datei, trennzeichen, &dir);
  };
  reg("cmdExtrasKalender", [this] {
    if (ShowKalender(*this, this)) BroadcastPlanChange(this);
  });
  reg("cmdExtrasZeitrahmen", [this] {
    if (ShowZeitrahmen(*this, this)) rahmen_.FillWochen();
  });
  reg("cmdBearbeitenDieseWoche", [this] { rahmen_.AktuelleWoche(); });
  reg("cmdBearbeitenVorherigeWoche", [this] { rahmen_.VorherigeWoche(); });
  reg("cmdBearbeitenNaechsteWoche", [this] { rahmen_.NaechsteWoche(); });
  reg("cmdBearbeitenAlleWochen", [this] { rahmen_.AlleWochen(); });
  reg("cmdAnsichtWillkommen", [this] { ShowWelcome(); });
  reg("cmdExtrasInitialisieren", [this] { rahmen_.InitialisierenPlan(); });
  reg("cmdExtrasReparieren", [this] { rahmen_.Reparieren(); });
  reg("cmdExtrasOptionen", [this] { ShowOptionen(); });
  reg("cmdFensterUntereinander", [this] { mdiArea->tileSubWindows(); });
  reg("cmdFensterUeberlappend", [this] { mdiArea->cascadeSubWindows(); });
  reg("cmdFensterAnordnen", [this] { mdiArea->tileSubWindows(); });
  reg("cmdFensterAlleSchliessen", [this] { CloseAllMDIChildren(); });
  reg("cmdHilfeThemen", [] { ui::showHelpContext(HilfeFenster); });
  reg("cmdHilfeDirekthilfe", [] {});
  reg("cmdHilfeUpdate", [this] {
    if (CheckForUpdate(optionen_.AutoUpdatePackage, true, produkt())) close();
  });
  reg("cmdHilfeInfo", [this] { ShowInfoWindow(this, "Vertretungsplan"); });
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
  for (const TMenue& m : VertretungsplanMenues()) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.Text));
    menu->setObjectName(QString("mnu") + m.Key);
    menu->menuAction()->setVisible(!m.Bearbeiten);
    menus_[m.Key] = menu;
  }
  for (const TBefehl& b : VertretungsplanBefehle()) {
    QMenu* menu = menus_.at(b.Menue);
    if (std::string(b.Name) == "-") {
      menu->addSeparator();
      continue;
    }
    auto* a = new QAction(QString::fromUtf8(b.Text), this);
    a->setObjectName(b.Name);
    // The key shows in the menu even while another command owns it (updateKuerzel).
    a->setProperty("kuerzel", QString(b.Kuerzel));
    const std::string name = b.Name;
    connect(a, &QAction::triggered, this, [this, name] { runBefehl(name); });
    menu->addAction(a);
    actions_[name] = a;
  }
  cmdFensterListe = menus_["Fenster"]->addMenu("Fensterliste");
  cmdFensterListe->setObjectName("cmdFensterListe");
  connect(cmdFensterListe, &QMenu::aboutToShow, this, [this] { fillFensterListe(); });
  menus_["Datei"]->insertSeparator(actions_["cmdDateiBeenden"]);
  fillMRUMenu();
}

void TAppFenster::updateKuerzel() {
  const auto aktiv = AktiveKuerzel(bearbeiten_);
  for (const TBefehl& b : VertretungsplanBefehle()) {
    QAction* a = Befehl(b.Name);
    if (!a || !*b.Kuerzel) continue;
    auto it = aktiv.find(b.Name);
    a->setShortcut(it == aktiv.end() ? QKeySequence() : QKeySequence(q(it->second)));
  }
}

void TAppFenster::ZeigeBearbeitenMenue(const std::string& key) {
  bearbeiten_ = key;
  for (const TMenue& m : VertretungsplanMenues())
    if (m.Bearbeiten) menus_[m.Key]->menuAction()->setVisible(key == m.Key);
  updateKuerzel();
}

void TAppFenster::fillMRUMenu() {
  FillMRUMenu(menus_["Datei"], actions_["cmdDateiBeenden"], Sitzung().MRU,
              [this](const std::string& file) { CheckAndOpenDatei(file); });
}

void TAppFenster::buildToolBar() {
  QToolBar* bar = addToolBar("Symbolleiste");
  bar->setObjectName("Symbolleiste");
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const char* item : VertretungsplanSymbolleiste()) {
    const std::string name = item;
    if (name == "-") {
      bar->addSeparator();
    } else if (name == "Wochen") {
      cmdBearbeitenWochen = new QComboBox(bar);
      cmdBearbeitenWochen->setObjectName("cmdBearbeitenWochen");
      cmdBearbeitenWochen->setMaxVisibleItems(18);
      cmdBearbeitenWochen->setMinimumContentsLength(18);
      bar->addWidget(cmdBearbeitenWochen);
      connect(cmdBearbeitenWochen, &QComboBox::activated, this,
              [this](int index) { rahmen_.WaehleWoche(index); });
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
  // A click or a double click on the paper clip shows the comment.
  if (watched == imgKlammer &&
      (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseButtonDblClick)) {
    if (Sitzung().KlammerSichtbar()) ShowKommentar();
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
  const bool ersterStart = Sitzung().MRU.Items.empty() &&
                           ReadDesktop(TheRegistry(), VertretungsplanDesktopKey).empty();
  rahmen_.StartupLaden(rahmen_.StartDatei(Argumente, ersterStart));
  fillMRUMenu();
  FillWochen();
  UpdateStatusCaption();
  UpdateTimer();
  if (optionen_.WillkommenFenster)
    ShowWelcome();
  else if (mdiArea->subWindowList().isEmpty())
    RestoreDesktop();
  updateMdiArea();
}

// Plan file.

void TAppFenster::OpenDatei(const std::string& name, bool readOnly) {
  rahmen_.OpenDatei(name, readOnly);
  fillMRUMenu();
}

void TAppFenster::CheckAndOpenDatei(const std::string& name) {
  rahmen_.CheckAndOpenDatei(name);
  fillMRUMenu();
}

void TAppFenster::cmdDateiOeffnenClick() {
  auto wahl = AskOpenFile("Datei öffnen", q(optionen_.Datenordner));
  if (!wahl || !CheckSpeichern()) return;
  OpenDatei(wahl->Datei, wahl->ReadOnly);
}

void TAppFenster::OpenBeispieldatei() {
  auto wahl = AskOpenFile("Beispieldatei öffnen", q(SampleFolder));
  if (!wahl || !CheckSpeichern()) return;
  OpenDatei(wahl->Datei, wahl->ReadOnly);
}

void TAppFenster::cmdDateiSpeichernClick() {
  rahmen_.Speichern();
  fillMRUMenu();
  UpdateMenus();
  UpdateStatusCaption();
}

void TAppFenster::cmdDateiSpeichernUnterClick() {
  rahmen_.SpeichernUnter();
  fillMRUMenu();
}

void TAppFenster::ShowKommentar() { tessera::ShowKommentar(*this, this); }

void TAppFenster::ShowKennwortEingabe(TKennwortEingabe& form) {
  tessera::ShowKennwortEingabe(form, this);
}

std::optional<std::string> TAppFenster::AskSaveFileName(const std::string& current) {
  return AskSaveFile(q(current));
}

// Autosave.

void TAppFenster::UpdateTimer() { UpdateAutosaveTimer(Timer, Sitzung()); }

void TAppFenster::TimerTimer() {
  AutosaveTick(Timer, Sitzung(), this, [this] { TimerTimer(); });
  UpdateMenus();
  UpdateStatusCaption();
}

// States and notices.

void TAppFenster::UpdateMenus() {
  const bool speichern = !Sitzung().IsReadOnly();
  for (const TBefehl& b : VertretungsplanBefehle()) {
    QAction* a = Befehl(b.Name);
    if (!a) continue;
    bool on = befehle_.Has(b.Name);
    switch (b.Freigabe) {
      case TFreigabe::Immer: break;
      case TFreigabe::Speichern: on = on && speichern; break;
      case TFreigabe::Archiv: on = on && speichern && bool(rahmen_.ArchivAlles); break;
      case TFreigabe::Nie: on = false; break;
    }
    if (auto f = Freigaben.find(b.Name); on && f != Freigaben.end()) on = f->second();
    a->setEnabled(on);
  }
}

void TAppFenster::UpdateStatusCaption() {
  ShowPlanerStatus(*this, {imgKlammer, statusPanel}, Sitzung());
}

template <class F>
void TAppFenster::forEachKind(F f) {
  for (QMdiSubWindow* w : mdiArea->subWindowList())
    if (auto* k = dynamic_cast<TVertretungsKind*>(w)) f(*k, static_cast<QObject*>(w));
}

void TAppFenster::BroadcastPlanChange(QObject* sender) { rahmen_.BroadcastPlanChange(absender(sender)); }

void TAppFenster::BroadcastWocheChange(QObject* sender) {
  rahmen_.BroadcastWocheChange(absender(sender));
}

void TAppFenster::SetWoche(QObject* sender) { rahmen_.SetWoche(absender(sender)); }

void TAppFenster::SendPlanChange(const void* sender) {
  QObject* from = const_cast<QObject*>(static_cast<const QObject*>(sender));
  forEachKind([&](TVertretungsKind& k, QObject* self) {
    if (self != from) k.PlanGeaendert(from);
  });
}

void TAppFenster::SendWocheChange(const void* sender) {
  QObject* from = const_cast<QObject*>(static_cast<const QObject*>(sender));
  forEachKind([&](TVertretungsKind& k, QObject* self) {
    if (self != from) k.WocheGeaendert(from);
  });
}

void TAppFenster::SendPostEdits() {
  forEachKind([](TVertretungsKind& k, QObject*) { k.PostEdits(); });
}

void TAppFenster::ShowWochen(const std::vector<std::string>& items) {
  const QSignalBlocker block(cmdBearbeitenWochen);
  cmdBearbeitenWochen->clear();
  for (const std::string& s : items) cmdBearbeitenWochen->addItem(q(s));
}

void TAppFenster::ShowWoche(int index) {
  const QSignalBlocker block(cmdBearbeitenWochen);
  cmdBearbeitenWochen->setCurrentIndex(index);
}

void TAppFenster::DropPlan() {
  if (lookup_) lookup_->SetPlan(nullptr);
}

void TAppFenster::RefreshAll() {
  if (lookup_) {
    lookup_->SetPlan(&datei_.GetPlan());
    lookup_->RefreshLookups();
  }
  UpdateMenus();
  UpdateStatusCaption();
}

void TAppFenster::ShowPlanFenster(int kind) {
  if (PlanFensterZeigen) PlanFensterZeigen(kind);
}

void TAppFenster::PostPlanAnzeigen(TNode* item) {
  if (!item) return;
  QTimer::singleShot(0, this, [this, item] {
    if (PlanAnzeigen) PlanAnzeigen(item);
  });
}

void TAppFenster::ShowOptionen() {
  if (!ShowVertretungsOptionen(optionen_, datei_.GetPlan().Eigenschaft(), this)) return;
  BroadcastPlanChange(nullptr);
  UpdateTimer();
}

// Windows.

void TAppFenster::ShowWelcome() {
  ShowWelcomeForm(*this, TWelcomeVariante::Vertretungsplan, formContainer);
  updateMdiArea();
}

void TAppFenster::CloseWelcomePage() {
  CloseWelcomeForm();
  updateMdiArea();
}

void TAppFenster::CloseAllMDIChildren() {
  for (QMdiSubWindow* w : mdiArea->subWindowList()) delete w;
  updateMdiArea();
}

void TAppFenster::ChildDestroyed(const TMDIFenster*) {
  QTimer::singleShot(0, this, [this] { updateMdiArea(); });
}

void TAppFenster::updateMdiArea() {
  // The welcome page stands in the client area while it is open.
  mdiArea->setVisible(!WelcomeForm() || !mdiArea->subWindowList().isEmpty());
}

void TAppFenster::AddWindowListLine(const QString& text, QWidget* window) {
  fensterListe_.emplace_back(window, text);
}

void TAppFenster::RenameWindowListLine(QWidget* window, const QString& text) {
  for (auto& line : fensterListe_)
    if (line.first == window) line.second = text;
}

void TAppFenster::RemoveWindowListLine(QWidget* window) {
  std::erase_if(fensterListe_, [window](const auto& line) { return line.first == window; });
}

void TAppFenster::fillFensterListe() {
  cmdFensterListe->clear();
  QWidget* active = mdiArea->activeSubWindow();
  for (const auto& [window, text] : fensterListe_) {
    QAction* a = cmdFensterListe->addAction(text);
    a->setCheckable(true);
    a->setChecked(window == active);
    QWidget* w = window;
    connect(a, &QAction::triggered, this, [this, w] {
      for (QMdiSubWindow* sub : mdiArea->subWindowList())
        if (sub == w) {
          sub->showNormal();
          mdiArea->setActiveSubWindow(sub);
        }
    });
  }
}

void TAppFenster::SaveDesktop() {
  std::vector<TDesktopFenster> list;
  int n = 0;
  for (QMdiSubWindow* w : mdiArea->subWindowList(QMdiArea::StackingOrder)) {
    auto* k = dynamic_cast<TMDIFenster*>(w);
    list.push_back(k ? TDesktopFenster{true, k->WinType, k->WinID} : TDesktopFenster{});
    // Each window keeps its own properties under its number.
    if (k && k->PropSaver() && storage_) {
      k->PropSaver()->Active = true;
      k->PropSaver()->RootSection = std::string(DesktopSection) + "\\" + std::to_string(n);
      k->PropSaver()->SaveProperties();
    }
    ++n;
  }
  tessera::SaveDesktop(TheRegistry(), VertretungsplanDesktopKey, list);
}

void TAppFenster::RestoreDesktop() {
  const auto list = TVertretungsRahmen::RestoreListe(TheRegistry(), [this](int type) {
    return type >= 0 && type < 256 && WindowTypes.Has(uint8_t(type));
  });
  for (const TDesktopEintrag& e : list)
    WindowTypes.Restore(*this, VertretungsplanDesktopKey, e.Name, uint8_t(e.WinType), e.WinID);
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
  activateWindow();
  if (!CheckSpeichern()) {
    e->ignore();
    return;
  }
  closed_ = true;
  if (saver_) {
    saver_->SaveProperties();
    storage_->Save();
  }
  if (optionen_.LetzteDateiMerken) optionen_.Startdatei = datei_.FileName;
  rahmen_.Closing = true;
  hide();
  DropPlan();
  datei_.Clear();
  QMainWindow::closeEvent(e);
}

}  // namespace tessera::coverdesk
