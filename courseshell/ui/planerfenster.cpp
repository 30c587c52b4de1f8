/*
 * Runs the main window shared by the planners: it turns the command table into menus and a tool
 * bar and joins the plan session with the child windows. A triggered command first posts the open
 * edits of the child windows, then runs its handler, and only then are the held change notices
 * sent. The constructor builds what needs no session; Fertigstellen must come before anything that
 * uses the session. The first show queues the start-up, which creates a plan, loads the start file
 * and opens the welcome page or the recorded windows. Closing asks the session first and clears
 * the plan last.
 */
#include "courseshell/ui/planerfenster.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "courseshell/formatdateien.h"
#include "courseshell/kennwortformen.h"
#include "courseshell/kuerzelvergabe.h"
#include "courseshell/meldungen.h"
#include "courseshell/ui/dialogeigenschaften.h"
#include "courseshell/ui/dialogkalender.h"
#include "courseshell/ui/dialogschluessel.h"
#include "courseshell/ui/dialogzeitrahmen.h"
#include "courseshell/ui/druckereinrichtung.h"
#include "courseshell/ui/kennwortdlg.h"
#include "courseshell/ui/kommentardlg.h"
#include "courseshell/ui/mrudateien.h"
#include "courseshell/ui/welcomeform.h"
#include "foundation/core/version.h"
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
#include "model/plandatei.h"

namespace tessera {

namespace {

// Built at the first call and shared by the start-up check and the menu command.
const UpdateProduct& produkt() {
  static const UpdateProduct p{{}, "5.0", msg::Produktname};
  return p;
}

// Draws the paper clip in code: a rounded outline from x 5 to 11 with one stroke down its middle
// at x 8, on a transparent ground.
QPixmap klammer() {
  QPixmap px(16, 16);
  px.fill(Qt::transparent);
  QPainter p(&px);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(90, 90, 110), 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(5, 1.5, 6, 13), 3, 3);
  p.drawLine(QPointF(8, 4), QPointF(8, 11));
  return px;
}

}  // namespace

// The art is copied, but its menu, command and tool-bar tables are references, so those tables
// must outlive the window. The session pointer stays null here, which is why nothing in this
// constructor may update the command states or the caption.
TPlanerFenster::TPlanerFenster(const TPlanerArt& art, TPlandatei& datei, TOptLokal& optionen,
                               TkvStorage* storage, TLookupModul* lookup, QWidget* parent)
    : QMainWindow(parent),
      datei_(datei),
      optionen_(optionen),
      storage_(storage),
      lookup_(lookup),
      befehle_(art.Befehle),
      art_(art) {
  setObjectName("AppFenster");
  setWindowTitle(art_.Titel);
  // Smaller, the caption, the tool bar and the status line cut their texts.
  setMinimumSize(800, 600);
  resize(1024, 720);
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
  // The child windows lie above the client panel, which holds the welcome page or a view.
  grid->addWidget(formContainer, 0, 0);
  grid->addWidget(mdiArea, 0, 0);
  // Without the background the area starts hidden, as it would cover the client panel in the same
  // grid cell; updateMdiArea shows it once it holds a child.
  if (art_.MdiHintergrund)
    mdiArea->setBackground(palette().dark());
  else
    mdiArea->hide();
  connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
    // The window the user leaves posts its open edit before anything in the next one can
    // change the plan under it.
    const QPointer<QMdiSubWindow> vorher = aktivesKind_;
    // The new window is noted before the post, so an activation that the post might cause already
    // compares against the right one.
    aktivesKind_ = w;
    // The guarded pointer is null once the window left behind has been deleted, and the cast
    // passes null through. When w is null because no window is active any more, the edit is still
    // posted.
    if (auto* k = qobject_cast<TMDIFenster*>(vorher.data()); k && vorher != w) k->PostGridEdits();
    updateMdiArea();
  });
  setCentralWidget(central);

  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });

  AskOpenFile = [this](const QString& title, const QString& folder) {
    return ShowOeffnenDialog(this, title, folder, PlanOeffnenFilter);
  };
  AskSaveFile = [this](const QString& current) {
    return ShowSpeichernDialog(this, current, PlanSpeichernFilter);
  };

  registerRahmenBefehle();
  buildMenus();

  imgKlammer = new QLabel(this);
  imgKlammer->setObjectName("imgKlammer");
  imgKlammer->setPixmap(klammer());
  imgKlammer->setFixedWidth(20);
  imgKlammer->setAlignment(Qt::AlignCenter);
  imgKlammer->setToolTip("Kommentar anzeigen");
  // A QLabel has no click signal, so its mouse events are caught in eventFilter.
  imgKlammer->installEventFilter(this);
  statusPanel = new QLabel(this);
  statusPanel->setObjectName("statusPanel");
  statusBar()->addWidget(imgKlammer);
  statusBar()->addWidget(statusPanel, 1);

  ui::setHelpContext(this, art_.HilfeFenster);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] { ShowHilfe(); });
}

TPlanerFenster::~TPlanerFenster() {
  // Clears the entry only while it still names this window, so another one registered since then
  // stays.
  if (ui::mainWindow() == this) ui::setMainWindow(nullptr);
}

void TPlanerFenster::Fertigstellen(TPlanSitzung& sitzung) {
  sitzung_ = &sitzung;
  // Done here and not in the constructor, because SymbolleistenFeld is virtual and reaches the
  // program's own version only once the base constructor has finished.
  buildToolBar();
  // Must exist before LoadProperties, which fills the session's recent files through its Items
  // property; fillMRUMenu below then shows the loaded list.
  cmdDateiMRUDateien = new TMRUDateien(sitzung.MRU, this);
  if (storage_) {
    saver_ = new TkvPropSaver(this);
    saver_->Storage = storage_;
    saver_->RootSection = art_.StoreSection;
    saver_->Options = 0;
    saver_->Properties = {"Width,\"\",\"Weite\",", "Height,\"\",\"Höhe\",",
                          "WindowState,\"\",\"Status\",", "Left", "Top",
                          "cmdDateiMRUDateien.Items"};
    saver_->LoadProperties();
  }
  fillMRUMenu();
}

void TPlanerFenster::FensterFreigeben() {
  CloseWelcomeForm();
  // Guarded pointers, because deleting one window may take another along; that entry then reads
  // null and its delete does nothing. The children are searched by type rather than through
  // subWindowList so that closed windows waiting for deletion are found too.
  QList<QPointer<QMdiSubWindow>> children;
  for (QMdiSubWindow* w : mdiArea->findChildren<QMdiSubWindow*>()) children.append(w);
  for (const QPointer<QMdiSubWindow>& w : children) delete w.data();
}

void TPlanerFenster::LookupFolgen() {
  if (!lookup_) return;
  // The module must hold the current plan before the refresh, or the lists would be built from the
  // one it had before.
  lookup_->SetPlan(&datei_.GetPlan());
  lookup_->RefreshLookups();
}

void TPlanerFenster::LookupLoslassen() {
  if (lookup_) lookup_->SetPlan(nullptr);
}

// Commands.

void TPlanerFenster::registerRahmenBefehle() {
  // Goes straight to the table and not through RegisterBefehl, whose UpdateMenus would ask the
  // session for its read-only state while there is no session yet.
  auto reg = [this](const char* name, std::function<void()> f) {
    befehle_.Register(name, std::move(f));
  };
  reg("cmdDateiOeffnen", [this] { cmdDateiOeffnenClick(); });
  reg("cmdDateiSpeichern", [this] { cmdDateiSpeichernClick(); });
  reg("cmdDateiSpeichernUnter", [this] { cmdDateiSpeichernUnterClick(); });
  reg("cmdDateiEigenschaften", [this] {
    if (ShowEigenschaften(datei_, false, this)) UpdateStatusCaption();
  });
  // Passes the other flag and returns the dialog's result, so the caller, and not this command,
  // decides what to update afterwards.
  EditDateiInfo = [this](QWidget* parent) { return ShowEigenschaften(datei_, true, parent); };
  reg("cmdDateiKennwort", [this] { cmdDateiKennwortClick(); });
  reg("cmdDateiDruckerinstallation", [this] { ShowDruckereinrichtung(this); });
  reg("cmdDateiBeenden", [this] { close(); });
  reg("cmdAnsichtWillkommen", [this] { ShowWelcome(); });
  reg("cmdExtrasKalender", [this] {
    // The notice goes out only when the dialog reports a change, with the frame itself as the
    // sender.
    if (ShowKalender(*this, this)) DatenGeaendert(this);
  });
  reg("cmdExtrasZeitrahmen", [this] {
    if (ShowZeitrahmen(*this, this)) ZeitrahmenGeaendert();
  });
  reg("cmdExtrasSchluesselverzeichnisse", [this] { ShowSchluesselVerzeichnisse(*this, this); });
  // The tile command: "&Nebeneinander" in the one program, "&Untereinander" in the other.
  for (const char* kacheln : {"cmdFensterNebeneinander", "cmdFensterUntereinander"})
    if (FindBefehl(art_.Befehle, kacheln)) reg(kacheln, [this] { mdiArea->tileSubWindows(); });
  reg("cmdFensterUeberlappend", [this] { mdiArea->cascadeSubWindows(); });
  reg("cmdFensterAnordnen", [this] { mdiArea->tileSubWindows(); });
  reg("cmdFensterAlleSchliessen", [this] { schliesseKinder(false); });
  reg("cmdHilfeThemen", [this] { ui::showHelpContext(art_.HilfeThemen); });
  reg("cmdHilfeDirekthilfe", [] {});
  reg("cmdHilfeUpdate", [this] {
    // A true result closes the window the normal way, so the question about an unsaved plan still
    // comes.
    if (CheckForUpdate(optionen_.AutoUpdatePackage, true, produkt())) close();
  });
  reg("cmdHilfeInfo", [this] { ShowInfoWindow(this, art_.InfoName); });
}

void TPlanerFenster::RegisterBefehl(const std::string& name, std::function<void()> handler) {
  befehle_.Register(name, std::move(handler));
  // Updating the command states needs the session, so programs may call this only after
  // Fertigstellen.
  UpdateMenus();
}

QAction* TPlanerFenster::Befehl(const std::string& name) const {
  // An unknown name gives null, as it does for the separators of the table, which have no action.
  // Callers either test for it or hand it to Qt as an insert position, where null means the end.
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* TPlanerFenster::Menue(const std::string& key) const {
  auto it = menus_.find(key);
  return it == menus_.end() ? nullptr : it->second;
}

void TPlanerFenster::runBefehl(const std::string& name) {
  QAction* a = Befehl(name);
  // An unknown or disabled command ends here, before any open edit is posted.
  if (!a || !a->isEnabled()) return;
  // Whatever the command changes, an edit still open in a window goes in first.
  NachOffenenEingaben([&] { befehle_.Run(name); });
}

bool TPlanerFenster::MeldungHalten(QObject* sender) {
  // Outside the posting phase nothing is held, and false tells the caller to send the notice
  // itself.
  if (!gehalten_) return false;
  // Each sender is kept once however often it reports: notices from A, B and A again leave the
  // list A, B. A notice without a sender sets only the flag.
  if (!sender)
    gehalten_->OhneAbsender = true;
  else if (std::find(gehalten_->Absender.begin(), gehalten_->Absender.end(), sender) ==
           gehalten_->Absender.end())
    gehalten_->Absender.emplace_back(sender);
  return true;
}

void TPlanerFenster::NachOffenenEingaben(const std::function<void()>& befehl) {
  TGehalten gehalten;
  auto senden = [&] {
    // One window's notice goes out as it was raised; several, or one whose window the command
    // closed, reach every window.
    const bool einer = !gehalten.OhneAbsender && gehalten.Absender.size() == 1 && gehalten.Absender[0];
    // With A alone held, the notice goes out for A. With A and B, or with A deleted meanwhile so
    // that its guarded pointer reads null, it goes out for null. With nothing held, nothing is
    // sent.
    if (einer)
      SendeGehalteneMeldung(gehalten.Absender[0]);
    else if (gehalten.OhneAbsender || !gehalten.Absender.empty())
      SendeGehalteneMeldung(nullptr);
  };
  // The former holder is put back later, so a nested call collects its own notices and leaves the
  // outer collection untouched.
  TGehalten* vorher = gehalten_;
  gehalten_ = &gehalten;
  try {
    PostPendingEdits();
  } catch (...) {
    // A failed post keeps the command from running, but edits of other windows may already be in
    // the plan, so their notices are sent before the exception goes on.
    gehalten_ = vorher;
    senden();
    throw;
  }
  // Holding ends before the command starts, so the command's own notices go out at once.
  gehalten_ = vorher;
  try {
    befehl();
  } catch (...) {
    // The posted edits stay in the plan even when the command fails, so the windows must hear of
    // them here too.
    senden();
    throw;
  }
  senden();
}

void TPlanerFenster::buildMenus() {
  // Works in passes: all menus first, then the commands inside them, and the submenus last,
  // because a submenu is placed in front of an action that has to exist by then.
  for (const TMenue& m : art_.Menues) {
    // Submenus are placed below; the menus marked "-" exist without a place.
    QMenu* menu = *m.Parent ? new QMenu(QString::fromUtf8(m.Text), this)
                            : menuBar()->addMenu(QString::fromUtf8(m.Text));
    menu->setObjectName(QString("mnu") + m.Key);
    // Edit menus start hidden. The connection below is made after this call, so hiding them here
    // does not yet reassign any keys.
    menu->menuAction()->setVisible(!m.Bearbeiten);
    menus_[m.Key] = menu;
    if (m.Bearbeiten)
      connect(menu->menuAction(), &QAction::visibleChanged, this, [this] { applyKuerzel(); });
  }
  for (const TBefehl& b : art_.Befehle) {
    // at() throws when a command names a menu that the table does not have, so a wrong table shows
    // up at construction.
    QMenu* menu = menus_.at(b.Menue);
    if (std::string(b.Name) == "-") {
      menu->addSeparator();
      continue;
    }
    auto* a = new QAction(QString::fromUtf8(b.Text), this);
    a->setObjectName(b.Name);
    const std::string name = b.Name;
    connect(a, &QAction::triggered, this, [this, name] { runBefehl(name); });
    menu->addAction(a);
    actions_[name] = a;
  }
  for (const TMenue& m : art_.Menues)
    if (*m.Parent && std::string(m.Parent) != "-")
      menus_.at(m.Parent)->insertMenu(Befehl(m.Vor), menus_.at(m.Key));
  if (art_.Fensterliste) {
    cmdFensterListe = menus_.at(art_.Fensterliste)->addMenu("Fensterliste");
    cmdFensterListe->setObjectName("cmdFensterListe");
    // Filled each time it opens, so renamed and closed windows need no update of the menu itself.
    connect(cmdFensterListe, &QMenu::aboutToShow, this, [this] { fillFensterListe(); });
  }
  // The recent files stand before "Beenden".
  menus_.at("Datei")->insertSeparator(Befehl("cmdDateiBeenden"));
  applyKuerzel();
}

// The edit menu on show takes its keys, the hidden ones hold theirs back.
void TPlanerFenster::applyKuerzel() {
  std::set<std::string> bearbeiten;
  std::string sichtbar;
  for (const TMenue& m : art_.Menues)
    if (m.Bearbeiten) {
      bearbeiten.insert(m.Key);
      // Only the first visible edit menu in table order counts, should more than one be on show.
      if (sichtbar.empty() && menus_.at(m.Key)->menuAction()->isVisible()) sichtbar = m.Key;
    }
  const auto aktiv = VergebeKuerzel(art_.Befehle, bearbeiten, sichtbar);
  for (const TBefehl& b : art_.Befehle)
    if (QAction* a = Befehl(b.Name); a && *b.Kuerzel) {
      auto it = aktiv.find(b.Name);
      // A command left out of the result gets an empty sequence, which takes its key away. Two
      // enabled actions with the same shortcut would be ambiguous to Qt, and neither would be
      // triggered.
      a->setShortcut(it == aktiv.end() ? QKeySequence() : QKeySequence(q(it->second)));
    }
}

void TPlanerFenster::fillMRUMenu() {
  QMenu* datei = menus_.at("Datei");
  // actions() returns a list of its own, so removing entries from the menu does not disturb the
  // loop.
  for (QAction* a : datei->actions())
    if (a->property("mru").toBool()) {
      datei->removeAction(a);
      // Deletion is put off so that a refill started from an entry's own triggered signal does not
      // destroy the sender.
      a->deleteLater();
    }
  // In front of the separator before "Beenden".
  QAction* before = Befehl("cmdDateiBeenden");
  // Read again after the old entries are gone, so the position is right: with "Beenden" at index
  // 9, the separator at 8 becomes the insert point.
  const auto list = datei->actions();
  const int at = list.indexOf(before);
  if (at > 0) before = list[at - 1];
  int n = 0;
  for (const std::string& file : sitzung_->MRU.Items) {
    // The running number is the entry's access key: the first file reads "&1" followed by its
    // name.
    auto* a = new QAction(QString("&%1 %2").arg(++n).arg(q(file)), datei);
    // Marks the entry for removal at the next refill.
    a->setProperty("mru", true);
    a->setObjectName(QString("mru%1").arg(n));
    connect(a, &QAction::triggered, this, [this, file] { OpenMRUDatei(file); });
    datei->insertAction(before, a);
  }
}

void TPlanerFenster::buildToolBar() {
  QToolBar* bar = addToolBar("Symbolleiste");
  bar->setObjectName("Symbolleiste");
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // A command's button is the same QAction as its menu entry, so both are enabled and disabled
  // together. A name that is neither a break nor a command goes to the program's own
  // SymbolleistenFeld.
  for (const char* item : art_.Symbolleiste) {
    const std::string name = item;
    if (name == "-")
      bar->addSeparator();
    else if (QAction* a = Befehl(name))
      bar->addAction(a);
    else
      SymbolleistenFeld(*bar, name);
  }
}

TFreigabeZustand TPlanerFenster::FreigabeZustand() const {
  TFreigabeZustand z;
  z.Speichern = !IsReadOnly();
  return z;
}

void TPlanerFenster::UpdateMenus() {
  const TFreigabeZustand z = FreigabeZustand();
  for (const TBefehl& b : art_.Befehle) {
    QAction* a = Befehl(b.Name);
    if (!a) continue;
    bool on = befehle_.Has(b.Name) && z.Erlaubt(b.Freigabe);
    // The extra condition can only switch a command off: it is asked when the handler and the
    // table's rule already allow the command, and is not called otherwise.
    if (auto f = Freigaben.find(b.Name); on && f != Freigaben.end()) on = f->second();
    a->setEnabled(on);
  }
  MenusAktualisieren();
}

void TPlanerFenster::UpdateStatusCaption() {
  imgKlammer->setVisible(sitzung_->KlammerSichtbar());
  statusPanel->setText(q(sitzung_->StatusText()));
  setWindowTitle(q(sitzung_->Caption()));
}

bool TPlanerFenster::eventFilter(QObject* watched, QEvent* e) {
  // A click on the paper clip shows the comment.
  if (watched == imgKlammer &&
      (e->type() == QEvent::MouseButtonRelease ||
       (art_.KlammerDoppelklick && e->type() == QEvent::MouseButtonDblClick))) {
    // The event is consumed even when the clip should not be shown, but the comment opens only
    // while the session wants the clip visible.
    if (sitzung_->KlammerSichtbar()) ShowKommentar();
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

// Start-up.

void TPlanerFenster::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // A window is shown again after being hidden, but the start-up may run only once. The zero timer
  // lets the caller of show finish before StartupMessage runs from the event loop.
  if (started_) return;
  started_ = true;
  QTimer::singleShot(0, this, [this] { StartupMessage(); });
}

void TPlanerFenster::StartupMessage() {
  // Comes before any plan is made, so an accepted update ends the program without loading
  // anything.
  if (optionen_.AutoUpdate && CheckForUpdate(optionen_.AutoUpdatePackage, false, produkt())) {
    close();
    return;
  }
  // The plan is let go before it is replaced; closeEvent keeps the same order before clearing it.
  DropPlan();
  datei_.NewPlan();
  datei_.FileName.clear();
  LoadFormatDateien(optionen_);
  StartdateiLaden();
  // Follows the start file, whose loading may have changed the list of recent files.
  fillMRUMenu();
  UpdateStatusCaption();
  UpdateTimer();
  // The welcome page goes before the recorded windows. Those are reopened only if the start file's
  // own steps have not already opened a child window.
  if (optionen_.WillkommenFenster)
    ShowWelcome();
  else if (mdiArea->subWindowList().isEmpty())
    RestoreDesktop();
  updateMdiArea();
}

// Plan file.

void TPlanerFenster::cmdDateiOeffnenClick() {
  auto wahl = AskOpenFile(kursplan::DateiOeffnen, q(optionen_.Datenordner));
  // The file is chosen first and the question about the current plan comes second, so cancelling
  // the dialog leaves the plan alone without a question.
  if (!wahl || !sitzung_->CloseQueryPlan()) return;
  OeffneDatei(wahl->Datei, wahl->ReadOnly);
}

void TPlanerFenster::OpenBeispieldatei() {
  auto wahl = AskOpenFile("Beispieldatei öffnen", q(SampleFolder));
  if (!wahl || !sitzung_->CloseQueryPlan()) return;
  OeffneDatei(wahl->Datei, wahl->ReadOnly);
}

void TPlanerFenster::OpenMRUDatei(const std::string& name) {
  if (!sitzung_->CloseQueryPlan()) return;
  OeffneDatei(name, false);
}

void TPlanerFenster::cmdDateiSpeichernClick() {
  sitzung_->Speichern();
  fillMRUMenu();
  UpdateMenus();
  UpdateStatusCaption();
}

void TPlanerFenster::cmdDateiSpeichernUnterClick() {
  sitzung_->SpeichernUnter();
  fillMRUMenu();
}

void TPlanerFenster::cmdDateiKennwortClick() { ShowKennwortVergeben(*sitzung_, this); }

// The qualified name reaches the free function; unqualified, the member of the same name would
// hide it.
void TPlanerFenster::ShowKommentar() { tessera::ShowKommentar(*this, this); }

void TPlanerFenster::ShowKennwortEingabe(TKennwortEingabe& form) {
  tessera::ShowKennwortEingabe(form, this);
}

std::optional<std::string> TPlanerFenster::AskSaveFileName(const std::string& current) {
  return AskSaveFile(q(current));
}

// Autosave.

void TPlanerFenster::UpdateTimer() {
  Timer->setInterval(sitzung_->AutosaveIntervallMs());
  // Starting a timer that already runs begins its interval afresh, so each call puts the next
  // autosave a full interval away.
  if (sitzung_->AutosaveAktiv())
    Timer->start();
  else
    Timer->stop();
}

void TPlanerFenster::TimerTimer() {
  // Stopped during the save so that it cannot fire again if the session runs an event loop;
  // UpdateTimer starts it again.
  Timer->stop();
  const TAutosave result = sitzung_->TimerTimer();
  UpdateTimer();
  // An autosave that was put off comes back soon rather than a whole interval later.
  if (result == TAutosave::Aufgeschoben && Timer->isActive())
    QTimer::singleShot(10000, this, [this] { TimerTimer(); });
  UpdateMenus();
  UpdateStatusCaption();
}

// Windows.

void TPlanerFenster::ShowWelcome() {
  ShowWelcomeForm(*this, art_.Willkommen, formContainer);
  // Runs after the page exists, because the area's visibility depends on WelcomeForm().
  updateMdiArea();
}

void TPlanerFenster::CloseWelcomePage() {
  CloseWelcomeForm();
  updateMdiArea();
}

void TPlanerFenster::CloseAllMDIChildren() { schliesseKinder(true); }

void TPlanerFenster::schliesseKinder(bool alle) {
  // Each window closes as its X closes it, posting its open edit. "Alle schliessen" leaves one
  // whose record refuses the post open on it; a plan that goes takes every window with it.
  const QList<QMdiSubWindow*> kinder = mdiArea->subWindowList();
  for (const QPointer<QMdiSubWindow> w : kinder) {
    const bool zu = w && w->close();
    // The pointer is tested again because closing may already have deleted the window. The delete
    // is immediate, so the update below counts only the windows that remain.
    if (w && (zu || alle)) delete w.data();
  }
  updateMdiArea();
}

void TPlanerFenster::ChildDestroyed(const TMDIFenster*) {
  // Put off to the next pass of the event loop, when the window being destroyed no longer counts
  // in the area's list.
  QTimer::singleShot(0, this, [this] { updateMdiArea(); });
}

void TPlanerFenster::updateMdiArea() {
  const bool kinder = !mdiArea->subWindowList().isEmpty();
  // Any child makes the area visible. Without one it shows only for a program with a background,
  // and then only while the welcome page is closed.
  mdiArea->setVisible(kinder || (art_.MdiHintergrund && !WelcomeForm()));
}

void TPlanerFenster::AddWindowListLine(const QString& text, QWidget* window) {
  fensterListe_.emplace_back(window, text);
}

void TPlanerFenster::RenameWindowListLine(QWidget* window, const QString& text) {
  for (auto& line : fensterListe_)
    if (line.first == window) line.second = text;
}

void TPlanerFenster::RemoveWindowListLine(QWidget* window) {
  // The list holds plain pointers used as keys, so a window's line has to go with the window; a
  // window without a line changes nothing.
  std::erase_if(fensterListe_, [window](const auto& line) { return line.first == window; });
}

void TPlanerFenster::fillFensterListe() {
  cmdFensterListe->clear();
  QWidget* active = mdiArea->activeSubWindow();
  for (const auto& [window, text] : fensterListe_) {
    QAction* a = cmdFensterListe->addAction(text);
    a->setCheckable(true);
    a->setChecked(window == active);
    QWidget* w = window;
    // The stored pointer is only compared with the windows now in the area and never followed, so
    // a window closed while the menu was open is simply not found.
    connect(a, &QAction::triggered, this, [this, w] {
      for (QMdiSubWindow* sub : mdiArea->subWindowList())
        if (sub == w) {
          sub->showNormal();
          mdiArea->setActiveSubWindow(sub);
        }
    });
  }
}

void TPlanerFenster::SaveDesktop() {
  std::vector<TDesktopFenster> list;
  int n = 0;
  // Stacking order lists the topmost window last, so reopening the records in sequence puts the
  // same window on top again.
  for (QMdiSubWindow* w : mdiArea->subWindowList(QMdiArea::StackingOrder)) {
    auto* k = dynamic_cast<TMDIFenster*>(w);
    // A window of another kind still gets an empty record, which keeps n equal to the position in
    // the list.
    list.push_back(k ? TDesktopFenster{true, k->WinType, k->WinID} : TDesktopFenster{});
    // Each window keeps its own properties under its number.
    if (k && art_.DesktopSection && k->PropSaver() && storage_) {
      k->PropSaver()->Active = true;
      // The third window, n = 2, keeps its properties in the subsection "2" of the desktop
      // section.
      k->PropSaver()->RootSection = std::string(art_.DesktopSection) + "\\" + std::to_string(n);
      k->PropSaver()->SaveProperties();
    }
    ++n;
  }
  tessera::SaveDesktop(TheRegistry(), art_.DesktopKey, list);
}

bool TPlanerFenster::DesktopTypBekannt(int winType) const {
  // The range is checked before the narrowing, since 260 would turn into 4 as a uint8_t and pass
  // for another kind.
  return winType >= 0 && winType < 256 && WindowTypes.Has(uint8_t(winType));
}

void TPlanerFenster::RestoreDesktop() {
  // A factory returns null for a window whose item is gone (an area plan of a deleted area).
  for (const TDesktopEintrag& e : DesktopEintraege())
    if (DesktopTypBekannt(e.WinType))
      WindowTypes.Restore(*this, art_.DesktopKey, e.Name, uint8_t(e.WinType), e.WinID);
  updateMdiArea();
}

void TPlanerFenster::ShowHilfe() {
  // The window's F1 also serves its tool windows (the timetable, the work window) while one of
  // them is active: the help is that of the control in the active window.
  QWidget* focus = QApplication::focusWidget();
  // Without a focused control the active window decides, and without that this frame does.
  if (!focus) focus = QApplication::activeWindow();
  ui::showHelpContext(ui::helpContextForF1(focus ? focus : this));
}

// Shut-down.

void TPlanerFenster::closeEvent(QCloseEvent* e) {
  // A close event after the shut-down passes straight through, without asking again or saving
  // twice.
  if (closed_) {
    QMainWindow::closeEvent(e);
    return;
  }
  activateWindow();
  // Asked before anything is changed, so a refusal leaves the window, plan and settings as they
  // were.
  if (!sitzung_->CloseQueryPlan()) {
    e->ignore();
    return;
  }
  closed_ = true;
  // The saver exists only when there is a settings store, so storage_ needs no test of its own.
  if (saver_) {
    saver_->SaveProperties();
    storage_->Save();
  }
  // The file name has to be read before the plan file is cleared below.
  if (optionen_.LetzteDateiMerken) optionen_.Startdatei = datei_.FileName;
  // The program's own steps still find the plan here; only after them is it let go and then
  // cleared.
  Beenden();
  hide();
  DropPlan();
  datei_.Clear();
  QMainWindow::closeEvent(e);
}

}  // namespace tessera
