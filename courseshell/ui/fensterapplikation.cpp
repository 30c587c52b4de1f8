/*
 * The course planner's main window: it ties the session, the plan file and the open views
 * together. Commands and the year group box act on sitzung_, and the window then spreads the
 * result: PlanModified and RefreshAll after changes to the plan, BroadcastSelection after a mere
 * change of selection. The constructor also enters the window in program-wide places, the course
 * plan host and the list print environment, which the destructor clears again.
 */
#include "courseshell/ui/fensterapplikation.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

#include <filesystem>

#include "courseplanning/ui/bloeckefenster.h"
#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseplanning/ui/fensterschueler.h"
#include "courseplanning/ui/kursefenster.h"
#include "courseplanning/ui/fensterstundenplan.h"
#include "courseplanning/ui/kursanalysedialoge.h"
#include "courseshell/ui/einrichtungsbefehle.h"
#include "courseshell/ui/fensterbereichsplan.h"
#include "courseshell/ui/fensterstammdatenc.h"
#include "courseshell/ui/welcomeform.h"
#include "foundation/settings/registry.h"
#include "foundation/system/installpaths.h"
#include "foundation/ui/qtext.h"
#include "model/auswahllisten.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "planprint/ui/druckformatedlg.h"
#include "planprint/ui/listendruckdlg.h"
#include "planprint/ui/schuelerplaenedlg.h"

namespace tessera::coursedesk {

namespace {

// Built once on the first call and kept until the program ends, so the reference passed to the
// base class stays valid for every window.
const TPlanerArt& kursplanArt() {
  static const TPlanerArt art{.Titel = kursplan::Titel,
                              .StoreSection = StoreSection,
                              .Menues = KursplanMenues(),
                              .Befehle = KursplanBefehle(),
                              .Symbolleiste = KursplanSymbolleiste(),
                              .HilfeFenster = HilfeFenster,
                              .HilfeThemen = 0,
                              .InfoName = "Kursplan",
                              .Willkommen = TWelcomeVariante::Kursplan,
                              .DesktopKey = KursplanDesktopKey};
  return art;
}

}  // namespace

// The base class is built before sitzung_, so it cannot use the session yet; Fertigstellen hands
// it over in the body, once the host is set.
TAppFenster::TAppFenster(TPlandatei& datei, TOptLokal& optionen, TkvStorage* storage,
                         TLookupModul* lookup, QWidget* parent)
    : TPlanerFenster(kursplanArt(), datei, optionen, storage, lookup, parent),
      sitzung_(datei, optionen, *this) {
  SetKursplanHost(this);
  Fertigstellen(sitzung_);
  // The list print dialogs keep their settings in the window's store and choose its year group.
  ListenDruckUmgebung().storage = storage_;
  // The callback captures this window, which is why the destructor has to empty it.
  ListenDruckUmgebung().setJahrgang = [this](const std::string& kuerzel) {
    sitzung_.WaehleJahrgang(kuerzel);
    RefreshAll(this);
  };
  registerOwnCommands();
  RegisterStammdatenBefehle(*this);
  RegisterEinrichtungBefehle(*this);
  UpdateMenus();
  UpdateStatusCaption();
}

// The views are deleted here, while sitzung_ and the other members still exist; left to Qt's
// clean-up of child widgets, they would go only after those members. Deleting a view that is not
// open does nothing, as the pointer is then null.
TAppFenster::~TAppFenster() {
  delete StammdatenFenster();
  delete SchuelerFenster();
  delete KurseFenster();
  delete BloeckeFenster();
  CloseStundenplan();
  FensterFreigeben();
  // Another window may have become the host in the meantime; its entry must stay.
  if (KursplanHost() == this) SetKursplanHost(nullptr);
  ListenDruckUmgebung().storage = nullptr;
  ListenDruckUmgebung().setJahrgang = {};
}

// Commands.

void TAppFenster::registerOwnCommands() {
  auto reg = [this](const char* name, std::function<void()> f) { befehle_.Register(name, std::move(f)); };
  reg("cmdAnsichtStammdaten", [this] { ShowStammdatenFenster(*this, formContainer); });
  reg("cmdExtrasFachwahlenLoeschen", [this] { AlleFachwahlenLoeschen(); });
  reg("cmdDateiKurslisten", [] { ShowKurslistenDrucken(); });
  reg("cmdDateiSchuelerplaene", [] { ShowSchuelerplaeneDrucken(); });
  reg("cmdDateiSchuelerlisten", [] { ShowSchuelerlisteDrucken(); });
  // The lists and plans tabs.
  reg("cmdDateiDruckformate", [] { ShowDruckformateDialog(5); });
  RegisterSchuelerBefehle(reg, *this, formContainer);
  RegisterKurseBefehle(reg, *this, formContainer);
  RegisterBloeckeBefehle(reg, *this, formContainer);
  // The plan is fetched anew at each call, so a command never holds on to a plan that was since
  // replaced. The explicit return type matters: without it the lambda would return a copy of the
  // plan.
  RegisterAnalyseBefehle(reg, [this]() -> Plan& { return Plandatei().GetPlan(); }, this);
}

void TAppFenster::SymbolleistenFeld(QToolBar& bar, const std::string& name) {
  if (name != "Jahrgang") return;
  auto* label = new QLabel(" Jahrgang ", &bar);
  cbxJahrgang = new QComboBox(&bar);
  cbxJahrgang->setObjectName("cbxJahrgang");
  cbxJahrgang->setFixedWidth(109);
  bar.addWidget(label);
  bar.addWidget(cbxJahrgang);
  // activated fires only when the user picks an entry, not on setCurrentIndex, so the refill by
  // RefreshAll does not lead back here.
  connect(cbxJahrgang, &QComboBox::activated, this, [this](int index) {
    if (index < 0) return;
    sitzung_.WaehleJahrgang(cbxJahrgang->itemText(index).toStdString());
    RefreshAll(this);
  });
}

// Start-up.

void TAppFenster::StartdateiLaden() {
  // Order of precedence: the first program argument, then the start file from the options, then
  // the sample. With both an argument and a start file set, the argument wins.
  std::string start = optionen_.Startdatei;
  if (!Argumente.empty()) start = Argumente.front();
  // The very first start opens the small sample under the welcome page.
  if (start.empty() && sitzung_.MRU.Items.empty()) {
    const std::string sample = (std::filesystem::path(SampleFolder) / BeispielDatei).string();
    // If the sample is not there, start stays empty and no plan is loaded.
    if (std::filesystem::is_regular_file(sample)) start = sample;
  }
  if (!start.empty()) LoadPlanDatei(start);
  // Needed without a loaded file too, so that the box and the menus match the session's state.
  FillJahrgangCombo();
}

// Plan file.

void TAppFenster::LoadPlanDatei(const std::string& name, bool readOnly) {
  sitzung_.LoadPlanDatei(name, readOnly);
  // Loading can change the list of recent files, so the menu is rebuilt afterwards.
  fillMRUMenu();
}

void TAppFenster::AlleFachwahlenLoeschen() {
  // The plan counts as modified only if the session reports that it deleted the choices.
  if (sitzung_.AlleFachwahlenLoeschen()) PlanModified(this);
}

// States and notices.

TFreigabeZustand TAppFenster::FreigabeZustand() const {
  const TMenuZustand z = sitzung_.MenuZustand();
  TFreigabeZustand f;
  f.Speichern = z.Speichern;
  f.Jahrgang = z.Jahrgang;
  f.Kursmodus = z.Kursmodus;
  return f;
}

void TAppFenster::MenusAktualisieren() {
  if (MenusAktualisiert) MenusAktualisiert();
  if (TSchuelerFenster* f = SchuelerFenster()) f->UpdateCommands();
  if (TKurseFenster* f = KurseFenster()) f->UpdateCommands();
  if (TBloeckeFenster* f = BloeckeFenster()) f->UpdateCommands();
}

// Rebuilds the box from the session, which decides on entries, current index and whether it is
// enabled. The box must already exist, so SymbolleistenFeld has to have run for "Jahrgang".
// Signals are blocked because clearing and refilling would otherwise report index changes that no
// user made.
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
  // The modified mark is set in any case; only the refresh is left out while MeldungHalten holds
  // the notice back.
  if (!MeldungHalten(sender)) RefreshAll(sender);
}

// Brings everything on screen in line with the plan after a change. The lookups and the year group
// come first, so that the views receiving the notice already find them up to date.
void TAppFenster::RefreshAll(QObject* sender) {
  LookupFolgen();
  FillJahrgangCombo();
  PruefeStundenplan();
  SendPlanGeaendert(*this, sender);
  // The area-plan windows would keep supervisions of records deleted meanwhile.
  for (QMdiSubWindow* w : mdiArea->subWindowList())
    if (auto* b = dynamic_cast<TBereichsplanFenster*>(w)) b->PlanGeaendert(sender);
  // FillJahrgangCombo has already updated the menus once; this second call takes in the state of
  // the views after the notices.
  UpdateMenus();
  UpdateStatusCaption();
  RefreshArbeitsfenster();
}

// The lighter counterpart of RefreshAll: the plan itself is unchanged, so lookups, timetable and
// area plans are left alone.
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
  LookupLoslassen();
}

void TAppFenster::PostPendingEdits() { SendPostPendingEdits(*this); }

void TAppFenster::ClearToolElement() {
  if (TArbeitsfenster* a = Arbeitsfenster()) {
    a->SetElement(nullptr);
    a->SetKurswahl(nullptr);
  }
}

void TAppFenster::ShowEditMenu(TKursViewArt art, bool visible) {
  // Indexed by TKursViewArt, so the names must stand in the order of that enumeration. The check
  // below keeps kvAnzahl itself from reading past the end.
  static const char* const menues[kvAnzahl] = {"BearbeitenStammdaten", "BearbeitenSchueler",
                                              "BearbeitenKurse", "BearbeitenBloecke"};
  if (art < kvAnzahl)
    if (QMenu* m = Menue(menues[art])) m->menuAction()->setVisible(visible);
}

void TAppFenster::CloseWelcome() { CloseWelcomeForm(); }

void TAppFenster::EnableBefehl(const std::string& name, bool enabled) {
  // A command without a registered handler stays disabled even when enabled is true.
  if (QAction* a = Befehl(name)) a->setEnabled(enabled && befehle_.Has(name));
}

// Windows.

void TAppFenster::ShowWelcome() {
  // The panel shows one view at a time.
  delete StammdatenFenster();
  delete SchuelerFenster();
  delete KurseFenster();
  delete BloeckeFenster();
  TPlanerFenster::ShowWelcome();
}

void TAppFenster::ChildActivated(TMDIFenster& child) {
  // The window kind selects the tool window's mode.
  if (TArbeitsfenster* a = Arbeitsfenster()) a->SetAnsicht(child.WinType);
}

// The closing window may still be in the list, so it is skipped by comparing pointers. If two
// windows are open and one closes, the other is found and the tool window keeps its element; when
// the last one closes, the element is cleared.
void TAppFenster::ChildDestroyed(const TMDIFenster* child) {
  bool andere = false;
  for (QMdiSubWindow* w : mdiArea->subWindowList())
    if (w != child) andere = true;
  if (!andere) ClearToolElement();
  TPlanerFenster::ChildDestroyed(child);
}

std::vector<TDesktopEintrag> TAppFenster::DesktopEintraege() const {
  // Only while a current year group is set.
  if (optionen_.Jahrgang.empty()) return {};
  return ReadDesktop(TheRegistry(), KursplanDesktopKey);
}

}  // namespace tessera::coursedesk
