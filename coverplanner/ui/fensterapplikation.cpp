/*
 * Main window for substitution planning: it registers the commands, builds the week box and links
 * the child windows with rahmen_, which handles weeks, plan file and start-up. A change is
 * reported to rahmen_ with its sender as a plain pointer, and SendPlanChange() and
 * SendWocheChange() pass notices on to the child windows except the sender. The constructor first
 * completes the base window with the session, then registers the commands and the window modules,
 * and updates menus and caption last.
 */
#include "coverplanner/ui/fensterapplikation.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

#include <filesystem>

#include "courseshell/kennwortformen.h"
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
#include "foundation/settings/registry.h"
#include "foundation/system/installpaths.h"
#include "foundation/ui/qtext.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "planprint/ui/druckformatedlg.h"

namespace tessera::coverdesk {

namespace {

// The base class receives this object by reference; being static, it is built once and stays valid
// for as long as a window can use it.
const TPlanerArt& vertretungsplanArt() {
  static const TPlanerArt art{.Titel = Titel,
                              .StoreSection = StoreSection,
                              .Menues = VertretungsplanMenues(),
                              .Befehle = VertretungsplanBefehle(),
                              .Symbolleiste = VertretungsplanSymbolleiste(),
                              .HilfeFenster = HilfeFenster,
                              .HilfeThemen = HilfeFenster,
                              .InfoName = "Vertretungsplan",
                              .Willkommen = TWelcomeVariante::Vertretungsplan,
                              .DesktopKey = VertretungsplanDesktopKey,
                              .DesktopSection = DesktopSection,
                              .Fensterliste = "Fenster",
                              .KlammerDoppelklick = true,
                              .MdiHintergrund = true};
  return art;
}

// A notice's sender as the plain code passes it on.
const void* absender(QObject* sender) { return static_cast<const void*>(sender); }

}  // namespace

TAppFenster::TAppFenster(TPlandatei& datei, TOptLokal& optionen, TAusgewaehlteWoche& woche,
                         TkvStorage* storage, TLookupModul* lookup, QWidget* parent)
    : TPlanerFenster(vertretungsplanArt(), datei, optionen, storage, lookup, parent),
      woche_(woche),
      rahmen_(datei, optionen, woche, *this, *this, absender(this)) {
  rahmen_.Beispieldatei = (std::filesystem::path(SampleFolder) / BeispielDatei).string();
  // The base class is constructed before the member rahmen_, so it cannot get the session through
  // its constructor and is completed here.
  Fertigstellen(rahmen_.Sitzung());
  registerOwnCommands();
  RegisterErstellenFenster(*this);
  RegisterBereichsplanFenster(*this);
  RegisterFehlendFenster(*this);
  RegisterStundenkontenDialoge(*this);
  RegisterVertretungsliste(*this);
  RegisterVertretungsplanFenster(*this);
  InstallDateiFunktionen(*this);
  UpdateMenus();
  UpdateStatusCaption();
}

TAppFenster::~TAppFenster() {
  // Closing is set before the windows are released, so that rahmen_ already knows about it during
  // the release. Both steps belong in this body, because rahmen_ is destroyed before the base
  // class destructor runs.
  rahmen_.Closing = true;
  FensterFreigeben();
}

// Commands.

void TAppFenster::registerOwnCommands() {
  auto reg = [this](const char* name, std::function<void()> f) {
    befehle_.Register(name, std::move(f));
  };
  // The tabs of the substitution lists and the HTML substitution lists.
  reg("cmdDateiDruckformate", [] {
    InstallVertretungsformatEditoren();
    ShowDruckformateDialog(8 | 32);
  });
  // The substitution lists' dialogs see the plan, options and settings of this window.
  auto listen = [this](bool html) {
    // The environment is shared, so it is filled at each call; the lists then work with the plan
    // and file name of that moment, even if another file was opened since the start.
    TVertretungslistenUmgebung& env = VertretungslistenUmgebung();
    env.plan = &Sitzung().GetPlan();
    env.optionen = &optionen_;
    env.storage = storage_;
    env.planFileName = datei_.FileName;
    html ? ShowVertretungenHTMLExport() : ShowVertretungenDrucken();
  };
  // Captured by copy, as the local listen no longer exists when the command runs.
  reg("cmdDateiDrucken", [listen] { listen(false); });
  reg("cmdDateiHTMLExport", [listen] { listen(true); });
  reg("cmdExtrasBezeichnungen", [this] {
    // The callback names no sender, so no child window is left out of the notice.
    ShowBezeichnungenAnpassen(Sitzung().GetPlan().Eigenschaft(),
                              [this] { BroadcastPlanChange(nullptr); });
  });
  // The plan is looked up when the import runs, not when the hook is set. The hook holds this
  // window and must not be called after its end.
  SchluesselImport.Importieren = [this](const std::string& datei, int trennzeichen, TSchluesselVerzeichnis& dir) {
    ImportSchluesselDatei(Plandatei().GetPlan(), datei, trennzeichen, &dir);
  };
  reg("cmdBearbeitenDieseWoche", [this] { rahmen_.AktuelleWoche(); });
  reg("cmdBearbeitenVorherigeWoche", [this] { rahmen_.VorherigeWoche(); });
  reg("cmdBearbeitenNaechsteWoche", [this] { rahmen_.NaechsteWoche(); });
  reg("cmdBearbeitenAlleWochen", [this] { rahmen_.AlleWochen(); });
  reg("cmdExtrasInitialisieren", [this] { rahmen_.InitialisierenPlan(); });
  reg("cmdExtrasReparieren", [this] { rahmen_.Reparieren(); });
  reg("cmdExtrasOptionen", [this] { ShowOptionen(); });
}

// Shows the edit menu with this key and hides the other edit menus; a key that matches none hides
// them all. Menus without the Bearbeiten mark are left alone.
void TAppFenster::ZeigeBearbeitenMenue(const std::string& key) {
  bearbeiten_ = key;
  // The shortcuts follow the menus' visibility.
  for (const TMenue& m : VertretungsplanMenues())
    if (m.Bearbeiten) Menue(m.Key)->menuAction()->setVisible(key == m.Key);
}

void TAppFenster::SymbolleistenFeld(QToolBar& bar, const std::string& name) {
  // Only this name gets a field here. The box must exist before ShowWochen() or ShowWoche() is
  // called, as both use it without a check.
  if (name != "Wochen") return;
  cmdBearbeitenWochen = new QComboBox(&bar);
  cmdBearbeitenWochen->setObjectName("cmdBearbeitenWochen");
  cmdBearbeitenWochen->setMaxVisibleItems(18);
  cmdBearbeitenWochen->setMinimumContentsLength(18);
  bar.addWidget(cmdBearbeitenWochen);
  // activated comes only from a choice by the user, so an index set by ShowWoche() does not lead
  // back into WaehleWoche().
  connect(cmdBearbeitenWochen, &QComboBox::activated, this,
          [this](int index) { rahmen_.WaehleWoche(index); });
}

// Start-up.

void TAppFenster::StartdateiLaden() {
  // Counts as a first start only if there are neither recent files nor a stored desktop; one of
  // them is enough to make it false. It is worked out before loading, which could change either.
  const bool ersterStart = Sitzung().MRU.Items.empty() &&
                           ReadDesktop(TheRegistry(), VertretungsplanDesktopKey).empty();
  rahmen_.StartupLaden(rahmen_.StartDatei(Argumente, ersterStart));
  FillWochen();
}

// Plan file.

void TAppFenster::OpenDatei(const std::string& name, bool readOnly) {
  rahmen_.OpenDatei(name, readOnly);
  fillMRUMenu();
}

// States and notices.

TFreigabeZustand TAppFenster::FreigabeZustand() const {
  TFreigabeZustand z;
  z.Speichern = !IsReadOnly();
  // Archiving needs write access and an installed ArchivAlles. A writable plan without that
  // function can be saved but not archived.
  z.Archiv = z.Speichern && bool(rahmen_.ArchivAlles);
  return z;
}

template <class F>
void TAppFenster::forEachKind(F f) {
  // The list is a copy, so a window opened by f during the pass is not visited. Subwindows that
  // are no TVertretungsKind are skipped. f also gets the window as QObject, the form in which
  // senders are compared.
  for (QMdiSubWindow* w : mdiArea->subWindowList())
    if (auto* k = dynamic_cast<TVertretungsKind*>(w)) f(*k, static_cast<QObject*>(w));
}

void TAppFenster::BroadcastPlanChange(QObject* sender) { rahmen_.BroadcastPlanChange(absender(sender)); }

void TAppFenster::BroadcastWocheChange(QObject* sender) {
  rahmen_.BroadcastWocheChange(absender(sender));
}

void TAppFenster::SetWoche(QObject* sender) { rahmen_.SetWoche(absender(sender)); }

void TAppFenster::SendPlanChange(const void* sender) {
  // The cast back is valid only for a pointer that was a QObject* when it became void*, as
  // absender() ensures. A null sender matches no window, so all of them are told.
  QObject* from = const_cast<QObject*>(static_cast<const QObject*>(sender));
  // A held notice ends here without reaching a window; SendeGehalteneMeldung() delivers it later.
  if (MeldungHalten(from)) return;
  forEachKind([&](TVertretungsKind& k, QObject* self) {
    if (self != from) k.PlanGeaendert(from);
  });
}

void TAppFenster::SendeGehalteneMeldung(QObject* sender) {
  // Passes through MeldungHalten() again, so the reason for holding must be gone by now, or the
  // notice is held once more.
  SendPlanChange(sender);
  UpdateMenus();
}

// Week notices are sent at once; unlike plan changes they are not held back.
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
  // clear() and the first addItem() change the current index, and the blocker keeps this from
  // listeners. Afterwards the first week is current until ShowWoche() sets the right one.
  const QSignalBlocker block(cmdBearbeitenWochen);
  cmdBearbeitenWochen->clear();
  for (const std::string& s : items) cmdBearbeitenWochen->addItem(q(s));
}

void TAppFenster::ShowWoche(int index) {
  const QSignalBlocker block(cmdBearbeitenWochen);
  cmdBearbeitenWochen->setCurrentIndex(index);
}

void TAppFenster::RefreshAll() {
  LookupFolgen();
  UpdateMenus();
  UpdateStatusCaption();
}

void TAppFenster::ShowPlanFenster(int kind) {
  if (PlanFensterZeigen) PlanFensterZeigen(kind);
}

void TAppFenster::PostPlanAnzeigen(TNode* item) {
  if (!item) return;
  // Runs from the event loop, after the current handler has returned. The timer is dropped if this
  // window goes first, but item is a bare pointer and must live until then. PlanAnzeigen is
  // checked only when the timer fires.
  QTimer::singleShot(0, this, [this, item] {
    if (PlanAnzeigen) PlanAnzeigen(item);
  });
}

void TAppFenster::ShowOptionen() {
  // On cancel nothing is sent. After OK all child windows are told, and the timer is brought in
  // line with the options.
  if (!ShowVertretungsOptionen(optionen_, datei_.GetPlan().Eigenschaft(), this)) return;
  BroadcastPlanChange(nullptr);
  UpdateTimer();
}

// Windows.

std::vector<TDesktopEintrag> TAppFenster::DesktopEintraege() const {
  // The predicate lets RestoreListe() ask this window which types of stored entries it knows.
  return TVertretungsRahmen::RestoreListe(TheRegistry(),
                                          [this](int type) { return DesktopTypBekannt(type); });
}

}  // namespace tessera::coverdesk
