/*
 * Edits the plan's master data in a tab widget with one page, one data source and one grid for
 * each kind of record. The constructor builds pages, popup and callbacks; Erzeugen then restores
 * the settings and loads the plan through Reload. Menu commands find the window through theWindow
 * and work on the active page and its current record. Most of them first post the pending cell
 * edit, then change the record directly or through its data fields, and report the change to the
 * main window. UpdateCommands recomputes which commands are visible and enabled. Before the plan
 * goes away DropPlan must run, because the sources, the window's own lookup lists and KopierQuelle
 * point into it.
 */
#include "courseshell/ui/fensterstammdaten.h"

#include <QAction>
#include <QBuffer>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

#include "courseplanning/ui/dialogfachwahl.h"
#include "courseplanning/ui/dialogschueler.h"
#include "courseplanning/ui/fensterstundenplan.h"
#include "courseplanning/ui/listezuordnen.h"
#include "courseshell/meldungen.h"
#include "courseshell/plansitzung.h"
#include "courseshell/stammdatenbefehle.h"
#include "courseshell/ui/dialogfarbenvorbesetzen.h"
#include "courseshell/ui/dialoglehrersoll.h"
#include "courseshell/ui/dialogprofilauswahl.h"
#include "courseshell/ui/dialogsortierenstammdaten.h"
#include "courseshell/ui/dialogstundentafel.h"
#include "courseshell/ui/dialogstammdatenloeschen.h"
#include "courseshell/ui/dialogwocheneingeben.h"
#include "courseshell/ui/einrichtungsbefehle.h"
#include "courseshell/ui/fensterapplikation.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/datagrid.h"
#include "foundation/ui/filedialogs.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "model/auswahllisten.h"
#include "model/eigenschaften.h"
#include "model/elementhilfen.h"
#include "model/lokaleoptionen.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/plandatenoperationen.h"
#include "model/schluesselestat.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_perioden.h"
#include "model/stammdaten_raeume.h"
#include "model/stammdaten_stundentafeln.h"
#include "model/zeitlib.h"
#include "planprint/ui/exportgrid.h"
#include "planprint/ui/listendruckdlg.h"

namespace tessera::coursedesk {

namespace {

using A = TStammdatenArt;

// Set by the constructor and by Aktivieren. The registered commands go through it and do nothing
// while it is null.
TStammdatenFenster* theWindow = nullptr;


// These three tables are indexed by the TStammdatenArt value, which is also the tab index because
// the constructor adds the pages in that order. A new or moved kind has to change in the enum and
// in all three tables together.
constexpr const char* SeitenNamen[StammdatenArten] = {
    "tshJahrgaenge",     "tshLehrer",  "tshRaeume",     "tshFaecher",      "tshStundentafeln",
    "tshBereiche",       "tshLehrerSchluessel", "tshPerioden", "tshGebaeude", "tshAbteilungen",
    "tshFachkombinationen"};
constexpr const char* GridNamen[StammdatenArten] = {
    "grdKlassen",     "grdLehrer",   "grdRaeume",      "grdFaecher",  "grdStundentafeln",
    "grdBereiche",    "grdSollSchluessel", "grdPerioden", "grdGebaeude", "grdAbteilungen",
    "grdFachkombinationen"};
constexpr const char* Standardtitel[StammdatenArten] = {
    "Klassen",  "Lehrer",  "Räume",   "Fächer",      "Stundentafeln", "Aufsichtsbereiche",
    kursplan::LehrerSollSchluessel, "Perioden", "Gebäude", "Abteilungen", "Fachkombinationen"};

// Translates name by name, so the two enums may differ in order. A value outside the cases falls
// back to the plain text editor.
TSpaltenEditor EditorOf(TFeldEditor e) {
  switch (e) {
    case TFeldEditor::Text: return TSpaltenEditor::Text;
    case TFeldEditor::Lesen: return TSpaltenEditor::Lesen;
    case TFeldEditor::Farbe: return TSpaltenEditor::Farbe;
    case TFeldEditor::Symbol: return TSpaltenEditor::Symbol;
    case TFeldEditor::Auswahl: return TSpaltenEditor::Auswahl;
    case TFeldEditor::Knopf: return TSpaltenEditor::Knopf;
    case TFeldEditor::Zahl: return TSpaltenEditor::Zahl;
    case TFeldEditor::Haken: return TSpaltenEditor::Haken;
  }
  return TSpaltenEditor::Text;
}

// A symbol file larger than this is refused before it is read.
constexpr qint64 MaxSymbolBytes = 1 << 20;
// Longest side in pixels; SymbolLaden compares it with the size the image reader reports before it
// decodes the picture.
constexpr int MaxSymbolSeite = 256;
constexpr const char* FehlerSymbol =
    "Die Datei \"%s\" enthält kein verwendbares Symbol (eine Bilddatei bis 256 x 256 Punkte).";

}  // namespace

// One page's source and grid. The grid shows the source's data and callbacks hold references into
// it, so the object lives behind a unique_ptr and keeps its address.
struct TStammdatenFenster::Seite {
  Seite(A art, TLookupModul* lookup) : quelle(art, lookup) {}
  TStammdatenQuelle quelle;
  TDataGrid* grid = nullptr;
};

TStammdatenFenster* StammdatenFenster() { return theWindow; }

TStammdatenFenster::TStammdatenFenster(TAppFenster& app, QWidget* parent)
    : QWidget(parent), app_(app), lookup_(app.Lookup()),
      random_(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())) {
  ui::setHelpContext(this, 90100);
  setObjectName("StammdatenFenster");
  setWindowTitle("Stammdaten");
  if (!lookup_) {
    // Without the program's module the window keeps its own selection lists.
    ownLookup_ = std::make_unique<TLookupModul>();
    // The plan has to be known before the lists are created. From here on Reload and DropPlan pass
    // plan changes on to this own module only; the program's module gets its plan from elsewhere.
    ownLookup_->SetPlan(&app_.Plandatei().GetPlan());
    ownLookup_->LookupModulCreate();
    lookup_ = ownLookup_.get();
  }
  Editierbar = app_.Optionen().ImmerEditierbar;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  layout->addWidget(PageControl);
  for (int i = 0; i < StammdatenArten; ++i) buildPage(static_cast<A>(i));
  buildPopup();
  // Connected after the pages are built, so adding the first tab does not run this handler.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
    // Leaving a page posts its pending edit; a refused one keeps the page.
    if (zurueck_) return;
    // seite_ remembers the page being left, since the tab widget has already switched. Going from
    // page 1 to 3 with a refused edit sets seite_ to 3, then setCurrentIndex(1) enters this
    // handler again, where zurueck_ ends it at once, and seite_ goes back to 1.
    const int vorher = std::exchange(seite_, index);
    if (vorher >= 0 && vorher < StammdatenArten && vorher != index && !seitePosten(A(vorher))) {
      zurueck_ = true;
      PageControl->setCurrentIndex(vorher);
      seite_ = vorher;
      zurueck_ = false;
      return;
    }
    // The copied record is of the old page's kind. Clearing it here ensures that DetailsEinfuegen
    // gets source and target of the same kind.
    KopierQuelle = nullptr;
    UpdateBeschriftungen();
    UpdateCommands();
  });
  // Both run as the program's other dialogs do, through the one modal runner.
  AskColor = [this](tessera::TColor start) -> std::optional<tessera::TColor> {
    // A TColor holds red in the lowest byte, then green, then blue. Red 255, green 128, blue 0 is
    // 255 + 256 * 128 = 33023, and the shifts here take the same three values out again.
    const auto bgr = static_cast<uint32_t>(start);
    QColorDialog dlg(QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)), this);
    if (ui::runModal(dlg) != QDialog::Accepted) return std::nullopt;
    const QColor c = dlg.selectedColor();
    if (!c.isValid()) return std::nullopt;
    return static_cast<tessera::TColor>(c.red() + 256 * c.green() + 65536 * c.blue());
  };
  AskSymbolFile = [this]() -> std::optional<std::string> {
    const QString file = ui::askOpenFileName(
        this, kursplan::DateiOeffnen, {}, "Tessera-Symboldateien (*.bmp)|*.bmp|Alle Dateien (*.*)|*.*");
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
  };
  theWindow = this;
}

TStammdatenFenster::~TStammdatenFenster() {
  if (theWindow == this) theWindow = nullptr;
  if (QMenu* m = app_.Menue("BearbeitenStammdaten")) m->menuAction()->setVisible(false);
  // The callback set by Aktivieren captures this window and must not outlive it.
  app_.MenusAktualisiert = nullptr;
  if (propSaver_) propSaver_->SaveProperties();
  // The grids go before the sources they show.
  for (auto& s : seiten_) {
    // The members are destroyed before the QWidget base deletes its children, so without this step
    // the grids would outlive seiten_ and their data. A deleted grid takes itself out of its
    // parent, so it is not deleted twice.
    delete s->grid;
    s->grid = nullptr;
  }
}

// Turns the column and field tables of one kind into grid columns, connects the grid's signals and
// the source's callbacks, and adds the page as the next tab.
void TStammdatenFenster::buildPage(A art) {
  auto seite = std::make_unique<Seite>(art, lookup_);
  auto* page = new QWidget(PageControl);
  page->setObjectName(SeitenNamen[int(art)]);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(2, 2, 2, 2);
  TStammdatenQuelle& quelle = seite->quelle;
  auto* grid = new TDataGrid(quelle.Daten(), page);
  grid->setObjectName(GridNamen[int(art)]);
  layout->addWidget(grid);
  seite->grid = grid;
  std::vector<TDataGridColumn> columns;
  for (const TStammdatenSpalteDef& c : StammdatenSpalten(art)) {
    // Each column's Feld has to exist in the field table of the same kind, because the entry found
    // is used directly below.
    const TStammdatenFeld* f = FindStammdatenFeld(art, c.Feld);
    TDataGridColumn col;
    col.Name = c.Name;
    col.FieldName = c.Feld;
    col.Caption = c.Titel;
    col.Editor = EditorOf(f->Editor);
    col.Maximum = f->Maximum;
    col.DropDownRows = f->Zeilen;
    col.Visible = !c.Verborgen;
    if (f->IsLookup()) {
      col.KeyField = f->Schluesselfeld;
      // The column keeps the address of the lookup list, so the lookup module has to live as long
      // as the grid.
      col.Lookup = &lookup_->Dataset(static_cast<TLookupModul::Liste>(f->Auswahl));
      // The profile takes its value from the profile chooser.
      if (f->Editor == TFeldEditor::Knopf) col.Editor = TSpaltenEditor::Knopf;
    }
    if (col.Editor == TSpaltenEditor::Farbe || col.Editor == TSpaltenEditor::Symbol) col.Width = 24;
    columns.push_back(std::move(col));
  }
  grid->SetColumns(std::move(columns));
  // Editierbar is read at each call, so switching it takes effect without rebuilding the columns.
  grid->CanEdit = [this](const TDataGridColumn&) { return Editierbar; };
  grid->DisplayText = [](const TField& f, const std::string& text) {
    // A field size of 0 means no limit; otherwise the shown text is cut to the size of the field,
    // while the stored value stays as it is.
    return f.Size() > 0 ? namen::TruncateText(text, f.Size()) : text;
  };
  if (art == A::Lehrer) {
    // Decodes the stored bytes at each paint and draws the picture unscaled at the cell's top left
    // corner. False means that nothing was drawn: no teacher in this row, no symbol, or bytes that
    // do not load as an image.
    grid->DrawSymbol = [this](QPainter& p, const QRect& r, int record) {
      auto* t = static_cast<TLehrer*>(Quelle(A::Lehrer).Item(record));
      if (!t || t->Symbol.empty()) return false;
      QImage image;
      if (!image.loadFromData(t->Symbol.data(), static_cast<int>(t->Symbol.size())) || image.width() <= 0)
        return false;
      p.drawImage(r.topLeft(), image);
      return true;
    };
  }
  // Compares by enum order: teacher keys and the kinds after them can be sorted by a click on the
  // header. Moving a kind in the enum changes this as well.
  if (int(art) >= int(A::LehrerSchluessel)) grid->SetSortByHeader(true);
  // The filter gives Ctrl+X its meaning on these two grids, see eventFilter.
  if (art == A::Lehrer || art == A::Stundentafeln) grid->installEventFilter(this);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid, &QWidget::customContextMenuRequested, this,
          [this, grid](const QPoint& p) { PopupMenu->popup(grid->viewport()->mapToGlobal(p)); });
  connect(grid, &QAbstractItemView::doubleClicked, this, [this, art] { gridDoubleClicked(art); });
  connect(grid, &QAbstractItemView::clicked, this, [this] { UpdateCommands(); });
  connect(grid, &TDataGrid::KeyReleased, this, [this, art](int key) { gridKeyUp(art, key); });
  connect(grid, &TDataGrid::CurrentRecordChanged, this, [this] { UpdateCommands(); });
  // The field name alone does not decide: "_Faecher" is a button both for teachers and for subject
  // combinations, and each opens a different dialog.
  connect(grid, &TDataGrid::EditButtonClicked, this, [this, art](const QString& field) {
    const std::string f = field.toStdString();
    if (art == A::Lehrer && f == "_Faecher") LehrerFaecherBearbeiten();
    if (art == A::Lehrer && f == "_Abteilungen") LehrerAbteilungenBearbeiten();
    if (art == A::Faecher && f == "_Fachraeume") FachRaeumeBearbeiten();
    if (art == A::Bereiche && f == "_Raeume") BereichRaeumeBearbeiten();
    if (art == A::Perioden && f == "_Wochen") PeriodeWochenBearbeiten();
    if (art == A::Stundentafeln && f == "_Profil") StundentafelProfilWaehlen();
    if (art == A::Fachkombinationen && f == "_Faecher") KombinationFaecherBearbeiten();
  });

  quelle.Schliesst = [this] { return app_.Sitzung().Closing; };
  quelle.Geaendert = [this] { app_.Plandatei().SetModified(); };
  // Puts the cursor back on the short name after the source has refused it, so the user can
  // correct it in place.
  quelle.KuerzelAbgelehnt = [grid] { grid->FocusColumn("_Kuerzel", true); };
  quelle.Gepostet = [this, art] { NachPost(art); };
  PageControl->addTab(page, Standardtitel[int(art)]);
  // Only the pointer moves, so the reference `quelle` and what the grid holds stay valid.
  // Grid(art) and Quelle(art) work from here on and not before.
  seiten_[size_t(art)] = std::move(seite);
}

// Fills the popup with the main window's own actions, so the states set in UpdateCommands apply
// here as well. A name for which the main window has no action is left out, and "-" stands for a
// separator.
void TStammdatenFenster::buildPopup() {
  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName("PopupMenu");
  for (const char* name : {"cmdStammNeu", "cmdStammLoeschen", "-", "cmdStammFaecherKopieren",
                           "cmdStammFaecherEinfuegen", "cmdStammRaeumeKopieren", "cmdStammRaeumeEinfuegen",
                           "cmdStammWochenKopieren", "cmdStammWochenEinfuegen", "-", "cmdStammDrucken",
                           "-", "cmdStammSollBerechnung", "cmdStammLehrerFaecher", "cmdStammAbteilungen",
                           "cmdStammStundentafelFaecher", "cmdStammFachRaeume", "cmdStammBereichRaeume",
                           "cmdStammWochen", "cmdStammSchuelerVersetzen", "-"}) {
    if (std::string(name) == "-") {
      PopupMenu->addSeparator();
    } else if (QAction* a = app_.Befehl(name)) {
      PopupMenu->addAction(a);
    }
  }
  popEditierbar = PopupMenu->addAction("E&ditierbar");
  popEditierbar->setObjectName("popEditierbar");
  popEditierbar->setCheckable(true);
  connect(popEditierbar, &QAction::triggered, this, [this](bool on) {
    Editierbar = on;
    UpdateCommands();
  });
}

// Second step after the constructor: restores the settings, selects the first page, restores the
// grid layouts and loads the plan last. The settings saver is created once and only if the program
// has a store.
void TStammdatenFenster::Erzeugen() {
  if (!propSaver_ && app_.SettingsStore()) {
    propSaver_ = new TkvPropSaver(this);
    propSaver_->Storage = app_.SettingsStore();
    propSaver_->RootSection = "StammdatenFenster";
    // Embedded in the main window the view has no placement of its own.
    propSaver_->Options = isWindow() ? poStoreFormPlacement : 0;
    propSaver_->LoadProperties();
  }
  PageControl->setCurrentIndex(0);
  UpdateBeschriftungen();
  KopierQuelle = nullptr;
  for (int i = 0; i < StammdatenArten; ++i)
    if (std::string key = LayoutKey(A(i)); !key.empty()) seiten_[size_t(i)]->grid->RestoreLayout(key);
  Reload();
}

TDataGrid& TStammdatenFenster::Grid(A art) const { return *seiten_[size_t(art)]->grid; }
TStammdatenQuelle& TStammdatenFenster::Quelle(A art) const { return seiten_[size_t(art)]->quelle; }

// The last page, an index beyond it and -1 (no tab at all) all give Fachkombinationen, so callers
// get a usable kind in every case.
A TStammdatenFenster::AktiveArt() const {
  const int i = PageControl->currentIndex();
  return i >= 0 && i < StammdatenArten - 1 ? A(i) : A::Fachkombinationen;
}

TStammdatum* TStammdatenFenster::Aktuell() const { return AktiveQuelle().Aktuell(); }

Plan& TStammdatenFenster::GetPlan() const { return app_.Plandatei().GetPlan(); }

void TStammdatenFenster::UpdateBeschriftungen() {
  const auto& b = GetPlan().Eigenschaft().Bezeichnungen;
  // An index beyond the list or an empty name gives the built-in German word. With "Dozent" at
  // index 2 the two class columns become "Dozent 1" and "Dozent 2".
  auto name = [&b](size_t i, const char* fallback) {
    return i < b.size() && !b[i].empty() ? b[i] : std::string(fallback);
  };
  auto caption = [this](A art, const char* column, const std::string& text) {
    if (TDataGridColumn* c = Grid(art).FindColumn(column)) c->Caption = text;
  };
  PageControl->setTabText(int(A::Klassen), q(name(1, "Klassen")));
  caption(A::Klassen, "grdKlassenLehrer1", name(2, "Lehrer") + " 1");
  caption(A::Klassen, "grdKlassenLehrer2", name(2, "Lehrer") + " 2");
  caption(A::Klassen, "grdKlassenSchueler", name(9, "Schüler"));
  PageControl->setTabText(int(A::Lehrer), q(name(3, "Lehrer")));
  caption(A::Lehrer, "grdLehrerRaum", name(4, "Raum"));
  caption(A::Lehrer, "grdLehrerFaecher", name(7, "Fächer"));
  PageControl->setTabText(int(A::Raeume), q(name(5, "Räume")));
  PageControl->setTabText(int(A::Faecher), q(name(7, "Fächer")));
  // The captions were changed inside the column records, so the headers have to be told to paint
  // again.
  for (auto& s : seiten_) s->grid->horizontalHeader()->viewport()->update();
}

// Closes every source before the lookup lists are rebuilt and opens them only afterwards, so no
// page shows records through half-refreshed lists. A caller that wants to keep a pending edit
// posts it first, as FarbenSetzen does.
void TStammdatenFenster::Reload() {
  static constexpr A order[] = {A::Klassen,  A::Lehrer,   A::Faecher,      A::Raeume,
                                A::Abteilungen, A::Perioden, A::LehrerSchluessel, A::Bereiche,
                                A::Gebaeude, A::Stundentafeln, A::Fachkombinationen};
  Plan* plan = &GetPlan();
  for (A a : order) Quelle(a).Daten().Close();
  if (ownLookup_) ownLookup_->SetPlan(plan);
  lookup_->RefreshLookups();
  for (A a : order) {
    Quelle(a).SetPlan(plan);
    Quelle(a).Daten().Open();
  }
  // The copied record may belong to the previous plan or be gone.
  KopierQuelle = nullptr;
}

// Lets go of every pointer into the plan. The pages stay closed until Reload gives them a plan
// again.
void TStammdatenFenster::DropPlan() {
  for (auto& s : seiten_) {
    s->quelle.Daten().Close();
    s->quelle.SetPlan(nullptr);
  }
  if (ownLookup_) ownLookup_->SetPlan(nullptr);
  KopierQuelle = nullptr;
}

// With itself as sender the window skips the reload, so a method that reports with `this` has to
// bring its own grid up to date. A null sender counts as foreign and reloads.
void TStammdatenFenster::PlanGeaendert(QObject* sender) {
  if (sender != this) {
    UpdateBeschriftungen();
    Reload();
  }
  UpdateCommands();
}

void TStammdatenFenster::EingabeUebernehmen() { seitePosten(AktiveArt()); }

// Returns false only when the grid refuses the edit; a closed source or one with nothing pending
// counts as success. The plan file is marked as modified only when something was really posted.
bool TStammdatenFenster::seitePosten(A art) {
  TVirtualData& data = Quelle(art).Daten();
  if (!data.Active()) return true;
  const TDataSetState s = data.State();
  if (s != TDataSetState::dsEdit && s != TDataSetState::dsInsert) return true;
  if (!Grid(art).PostEdit()) return false;
  app_.Plandatei().SetModified();
  return true;
}

void TStammdatenFenster::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  Aktivieren();
}

// Ctrl+X on the teachers and hour-tables grids is the popup's target-hours and subjects item;
// an open cell editor keeps it for cutting text.
bool TStammdatenFenster::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_X || key->modifiers() != Qt::ControlModifier) return QWidget::eventFilter(watched, event);
  // The page entries are still null while the window is being built, hence the first test.
  auto is = [this, watched](A art) { return seiten_[size_t(art)] && watched == seiten_[size_t(art)]->grid; };
  const char* command = nullptr;
  if (is(A::Lehrer)) command = "cmdStammSollBerechnung";
  if (is(A::Stundentafeln)) command = "cmdStammStundentafelFaecher";
  QAction* action = command ? app_.Befehl(command) : nullptr;
  if (!action) return QWidget::eventFilter(watched, event);
  // Accepting the ShortcutOverride makes Qt deliver the key as an ordinary KeyPress instead of
  // running a shortcut bound to it. The action is therefore triggered once, on the KeyPress that
  // follows.
  event->accept();
  if (event->type() == QEvent::KeyPress) {
    // The enabled state may be out of date, so it is computed again before it is tested; this also
    // posts a pending edit.
    UpdateCommands();
    if (action->isEnabled()) action->trigger();
  }
  return true;
}

// Runs each time the window is shown: makes it the target of the commands, shows its edit menu and
// has the main window call UpdateCommands after each menu update.
void TStammdatenFenster::Aktivieren() {
  theWindow = this;
  if (QMenu* m = app_.Menue("BearbeitenStammdaten")) m->menuAction()->setVisible(true);
  app_.MenusAktualisiert = [this] { UpdateCommands(); };
  UpdateCommands();
}

// Posts the pending edit, then derives the state of each command from the active page and its
// current record. Since clicks and record changes lead here, an open edit does not survive them
// unless it is refused.
void TStammdatenFenster::UpdateCommands() {
  // A post below refills the main window's menus, which ask again.
  if (updating_) return;
  updating_ = true;
  // Clears the flag on every way out, an exception included; a flag left set would switch off all
  // later updates.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{updating_};
  // Comes before the state is read, because posting can change the current record and the record
  // count.
  EingabeUebernehmen();
  const A art = AktiveArt();
  TStammdatum* aktuell = Aktuell();
  updateKursmodus();
  TKommandoLage lage;
  lage.Art = art;
  lage.Aktuell = aktuell != nullptr;
  lage.Anzahl = AktiveQuelle().Daten().RecordCount();
  lage.KopierQuelle = KopierQuelle != nullptr;
  lage.Editierbar = Editierbar;
  lage.Statistik = GetPlan().ESTATSchluessel().CountEintraege() > 0;
  for (const auto& [name, z] : BerechneKommandos(lage)) {
    if (QAction* a = app_.Befehl(name)) {
      a->setVisible(z.Sichtbar);
      // A command needs both a fitting state and a registered handler; without a handler it stays
      // grey.
      a->setEnabled(z.Aktiv && app_.HasHandler(name));
    }
  }
  popEditierbar->setChecked(Editierbar);
  // The profile column makes sense only for a plan whose statistics keys contain entries.
  Grid(A::Stundentafeln).SetColumnVisible("grdStundentafelnProfil", lage.Statistik);
}

// A class's course mode changes only while it has no students.
void TStammdatenFenster::updateKursmodus() {
  if (TDataGridColumn* c = Grid(A::Klassen).FindColumn("grdKlassenKursmodus")) {
    // The cast holds only on the class page, where the current record is a TKlasse. On other pages
    // or without a record k is null and the column stays editable.
    auto* k = AktiveArt() == A::Klassen ? static_cast<TKlasse*>(Aktuell()) : nullptr;
    c->ReadOnly = k && !k->IsSchuelerlisteLeer();
  }
}

// Commands.

void TStammdatenFenster::Neu() {
  TDataGrid& grid = AktivesGrid();
  grid.InsertRow();
  // The inserted row is now the current one, so the read-only state of the course mode has to
  // follow it before the user starts typing.
  updateKursmodus();
  grid.FocusColumn(grid.Columns().front().FieldName, false);
}

// Supplies the question and the announcement as callbacks and leaves the order of steps to the
// free function tessera::Loeschen. It has to be named with its namespace, because inside the class
// the plain name means this method.
void TStammdatenFenster::Loeschen() {
  TStammdatenQuelle& quelle = AktiveQuelle();
  TLoeschenSchritte schritte;
  schritte.Bestaetigen = [this](TStammdatum& r, bool option, bool& unterricht) {
    return ShowStammdatumLoeschen(r.Kuerzel, option, unterricht, app_.SettingsStore(), this);
  };
  schritte.Ankuendigen = [this](TStammdatum& r) {
    // The record is about to go, so a copy source pointing to it must be dropped first.
    if (KopierQuelle == &r) KopierQuelle = nullptr;
    // The other windows let go of the record; the autosave waits meanwhile.
    ui::JobStep job;
    ui::pumpEvents();
  };
  bool deleted = false;
  try {
    deleted = tessera::Loeschen(quelle, schritte);
  } catch (const EAbort&) {
    return;  // a pending edit was refused
  }
  if (deleted) app_.PlanModified(this);
  UpdateCommands();
}

void TStammdatenFenster::DetailsKopieren() {
  // Keeps a pointer and no copy: pasting takes the details the source has at that moment,
  // including changes made after copying.
  KopierQuelle = Aktuell();
  UpdateCommands();
}

// Puts the current row into edit mode and leaves it there; the value is posted by the next
// EingabeUebernehmen, for example from UpdateCommands.
void TStammdatenFenster::setTextFeld(const char* field, const std::string& text) {
  TVirtualData& data = AktiveQuelle().Daten();
  data.Edit();
  data.FieldByName(field).SetAsString(text);
}

void TStammdatenFenster::DetailsEinfuegen() {
  TStammdatum* item = Aktuell();
  if (!item || !KopierQuelle || item == KopierQuelle) return;
  EingabeUebernehmen();
  CopyStammdatumDetails(*KopierQuelle, *item);
  const A art = AktiveArt();
  // The lists were copied directly between the records, so the text fields that display them are
  // written again from the target. Lookup fields and fields without a print function are left out.
  for (const TStammdatenFeld& f : StammdatenFelder(art))
    if (f.Editor == TFeldEditor::Knopf && !f.IsLookup() && f.Druck) setTextFeld(f.Name, f.Druck(*item));
  Grid(art).viewport()->update();
}

void TStammdatenFenster::Drucken() {
  EingabeUebernehmen();
  std::vector<TStammdatenSpalte> columns;
  // The printout takes the columns that are visible in the grid, with their current captions.
  for (const TVisibleColumn& c : AktivesGrid().VisibleColumns())
    columns.push_back({c.Caption, c.FieldName, c.FieldIndex});
  TStammdaten* list = AktiveQuelle().Liste();
  if (list) ShowStammdatenDrucken(AktiveArt(), *list, columns);
}

void TStammdatenFenster::Exportieren() {
  EingabeUebernehmen();
  ExportCxGrid(AktivesGrid(), false);
}

void TStammdatenFenster::Sortieren() {
  EingabeUebernehmen();
  TStammdaten* list = AktiveQuelle().Liste();
  // Null as sender, because the order of the records has changed and this window needs the reload
  // that PlanGeaendert would skip for `this`.
  if (list && ShowStammdatenSortieren(*list, AktiveArt(), this)) app_.PlanModified(nullptr);
}

// Writes the colour through the data field, so it is part of the row's pending edit. Kinds without
// lessons have no colour here and are ignored.
void TStammdatenFenster::SetFarbe(tessera::TColor colour) {
  if (!HatUnterricht(AktiveArt()) || !Aktuell()) return;
  TVirtualData& data = AktiveQuelle().Daten();
  data.Edit();
  data.FieldByName("_Farbe").SetAsInteger(colour);
  AktivesGrid().viewport()->update();
}

void TStammdatenFenster::FarbeAendern() {
  // Only kinds with lessons are TPlanStammdatum, so the kind is checked before the cast.
  auto* item = HatUnterricht(AktiveArt()) ? static_cast<TPlanStammdatum*>(Aktuell()) : nullptr;
  if (item && AskColor)
    if (auto colour = AskColor(item->Farbe)) SetFarbe(*colour);
  UpdateCommands();
}

void TStammdatenFenster::FarbenVorbesetzen() {
  auto choice = ShowFarbenVorbesetzen(this);
  if (!choice) return;
  // Choice 1 removes the colours, another choice assigns them; an empty answer has already
  // returned as cancelled.
  FarbenSetzen(*choice == 1);
}

void TStammdatenFenster::FarbenSetzen(bool loeschen) {
  EingabeUebernehmen();
  // Seeded from the clock on each run, so repeating the command can give another set of colours.
  random_.seed(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  if (TStammdaten* list = AktiveQuelle().Liste()) tessera::FarbenSetzen(*list, AktiveArt(), loeschen, random_);
  // The colours were changed in the records themselves. The report below names this window as
  // sender and so brings no reload, which is why it is done here.
  Reload();
  app_.PlanModified(this);
}

void TStammdatenFenster::SpaltenBearbeiten() { AktivesGrid().ShowCustomizeBox(); }

// Serves four commands with one dialog: collects the current assignment as indexes into the list
// of available records, lets the user change them, and rebuilds the record's list from the result.
// A command that does not fit the active page ends without effect, and so does a cancelled dialog.
void TStammdatenFenster::listeZuordnen(const char* command) {
  EingabeUebernehmen();
  TStammdatum* item = Aktuell();
  if (!item) return;
  Plan& plan = GetPlan();
  const std::string cmd = command;
  const A art = AktiveArt();
  TStammdaten* available = nullptr;
  std::vector<int> chosen;
  const char *caption = nullptr, *chosenTitle = nullptr, *availableTitle = nullptr, *field = nullptr;
  if (cmd == "LehrerFaecher" && art == A::Lehrer) {
    auto* t = static_cast<TLehrer*>(item);
    available = &plan.Faecher();
    // The order of the teacher's subjects is kept in `chosen`. A subject without an index in the
    // plan's list is left out, and so it is also missing from the list written back.
    for (int i = 0; i < t->FachCount(); ++i)
      if (auto index = available->IndexToVariant(t->GetFach(i))) chosen.push_back(*index);
    caption = "Fächer für \"%s\"", chosenTitle = "Gewählte Fächer", availableTitle = "Verfügbare Fächer";
    field = "_Faecher";
  } else if (cmd == "LehrerAbteilungen" && art == A::Lehrer) {
    auto* t = static_cast<TLehrer*>(item);
    available = &plan.Abteilungen();
    for (int i = 0; i < t->AbteilungCount(); ++i)
      if (auto index = available->IndexToVariant(t->GetAbteilung(i))) chosen.push_back(*index);
    caption = "Abteilungen für \"%s\"", chosenTitle = "Gewählte Abteilungen",
    availableTitle = "Verfügbare Abteilungen", field = "_Abteilungen";
  } else if (cmd == "FachRaeume" && art == A::Faecher) {
    auto* f = static_cast<TFach*>(item);
    available = &plan.Raeume();
    for (int i = 0; i < f->Fachraeume.Count(); ++i)
      if (auto index = available->IndexToVariant(f->Fachraeume.Get(i))) chosen.push_back(*index);
    caption = "Fachräume für \"%s\"", chosenTitle = "Gewählte Fachräume",
    availableTitle = kursplan::VerfuegbareRaeume, field = "_Fachraeume";
  } else if (cmd == "BereichRaeume" && art == A::Bereiche) {
    auto* b = static_cast<TBereich*>(item);
    available = &plan.Raeume();
    for (int i = 0; i < b->Raeume.Count(); ++i)
      if (auto index = available->IndexToVariant(b->Raeume.Get(i))) chosen.push_back(*index);
    caption = "Räume für \"%s\"", chosenTitle = "Gewählte Räume",
    availableTitle = kursplan::VerfuegbareRaeume;
    field = "_Raeume";
  } else {
    return;
  }
  std::vector<std::string> names;
  // The names are in the same order as the list itself, so an index chosen in the dialog is also
  // the index of the record.
  for (TStammdatum* r : *available) names.push_back(r->Kuerzel);
  if (!ShowListeZuordnen(this, FormatTemplate(caption, item->Kuerzel), chosenTitle, availableTitle,
                         names, chosen))
    return;
  if (cmd == "LehrerFaecher") {
    auto* t = static_cast<TLehrer*>(item);
    // Clearing first and appending at the current count keeps the chosen order: for {2, 0} subject
    // 2 goes to position 0 and subject 0 to position 1.
    t->ClearFaecher();
    for (int i : chosen) t->InsertFach(t->FachCount(), plan.Faecher()[i], -1);
  } else if (cmd == "LehrerAbteilungen") {
    auto* t = static_cast<TLehrer*>(item);
    t->ClearAbteilungen();
    for (int i : chosen) t->InsertAbteilung(t->AbteilungCount(), plan.Abteilungen()[i]);
  } else if (cmd == "FachRaeume") {
    auto* f = static_cast<TFach*>(item);
    f->ClearFachraeume();
    for (int i : chosen) f->InsertFachraum(f->Fachraeume.Count(), plan.Raeume()[i]);
  } else {
    auto* b = static_cast<TBereich*>(item);
    b->ClearRaeume();
    for (int i : chosen) b->InsertRaum(b->Raeume.Count(), plan.Raeume()[i]);
  }
  // The record's list is already changed; this brings the displayed text into line, using the same
  // print function the field table names.
  setTextFeld(field, FindStammdatenFeld(art, field)->Druck(*item));
  AktivesGrid().viewport()->update();
}

void TStammdatenFenster::SollBerechnungBearbeiten() {
  if (AktiveArt() != A::Lehrer) return;
  EingabeUebernehmen();
  if (ShowSollBerechnung(static_cast<TLehrer*>(Aktuell()), this)) app_.PlanModified(this);
}

void TStammdatenFenster::PeriodeWochenBearbeiten() {
  EingabeUebernehmen();
  auto* p = AktiveArt() == A::Perioden ? static_cast<TPeriode*>(Aktuell()) : nullptr;
  if (!p) return;
  // The dialog works on copies, so cancelling leaves the period as it was.
  TWochenMaske mask = p->Wochen;
  TBruch faktor = p->Faktor;
  if (!ShowWochen(GetPlan().Eigenschaft(), mask, faktor, app_.Optionen().StundenplanUebersichtseintrag,
                  app_.SettingsStore(), this))
    return;
  EingabeUebernehmen();
  p->Wochen = mask;
  p->Faktor = faktor;
  // Runs after the new mask and factor are in place and before the texts are read back, so that
  // both fields show the updated period.
  UpdatePeriodenWochen(GetPlan(), false);
  setTextFeld("_Faktor", zeitlib::BruchToStr(GetPlan().Eigenschaft(), faktor));
  setTextFeld("_Wochen", p->GetWochenText());
  AktivesGrid().viewport()->update();
}

void TStammdatenFenster::StundentafelFaecherBearbeiten() {
  EingabeUebernehmen();
  auto* t = AktiveArt() == A::Stundentafeln ? static_cast<TStundentafel*>(Aktuell()) : nullptr;
  if (!t || !ShowStundentafel(GetPlan(), *t, app_.SettingsStore(), this)) return;
  setTextFeld("_Faecher", t->GetFaecherText());
  AktivesGrid().viewport()->update();
  app_.PlanModified(this);
}

void TStammdatenFenster::StundentafelProfilWaehlen() {
  EingabeUebernehmen();
  auto* t = AktiveArt() == A::Stundentafeln ? static_cast<TStundentafel*>(Aktuell()) : nullptr;
  if (!t) return;
  // Cancelling keeps the profile.
  const auto profil = ShowProfilAuswahl(GetPlan(), t->GetBildungsgang(), app_.SettingsStore(), this);
  if (!profil) return;
  TVirtualData& data = AktiveQuelle().Daten();
  data.Edit();
  // The answer has two levels: an empty one was a cancel and has returned above, while a null
  // profile means none. None, or a profile not in the list, gives -1 and empties the field; the
  // third profile is stored as index 2.
  const int index = *profil ? GetPlan().SchluesselVerzeichnisse().Profile().IndexOf(*profil) : -1;
  data.FieldByName("_IDProfil").SetValue(index >= 0 ? Variant(int64_t{index}) : Variant());
  AktivesGrid().viewport()->update();
}

void TStammdatenFenster::WochenAktualisieren() {
  if (ShowWochenAktualisieren(GetPlan(), this)) app_.PlanModified(this);
}

void TStammdatenFenster::LehrerFaecherBearbeiten() { listeZuordnen("LehrerFaecher"); }
void TStammdatenFenster::LehrerAbteilungenBearbeiten() { listeZuordnen("LehrerAbteilungen"); }
void TStammdatenFenster::FachRaeumeBearbeiten() { listeZuordnen("FachRaeume"); }
void TStammdatenFenster::BereichRaeumeBearbeiten() { listeZuordnen("BereichRaeume"); }

void TStammdatenFenster::SchuelerVersetzen() {
  auto* k = AktiveArt() == A::Klassen ? static_cast<TKlasse*>(Aktuell()) : nullptr;
  // Acts only on the class page with a current class.
  if (!k) return;
  if (!ShowVersetzen(app_, *k, nullptr, this)) return;
  // Moved or deleted students change the class's student count and course mode.
  AktiveQuelle().Daten().Refresh();
  app_.PlanModified(this);
}

void TStammdatenFenster::PlanfensterAnzeigen() {
  EingabeUebernehmen();
  TStammdatum* item = Aktuell();
  if (!item) return;
  // Kinds with lessons open a timetable and supervision areas open their area plan; for the other
  // kinds nothing happens.
  if (HatUnterricht(AktiveArt()))
    ShowStundenplan(app_, item);
  else if (AktiveArt() == A::Bereiche)
    ShowBereichsplan(app_, static_cast<TBereich*>(item));
}

void TStammdatenFenster::KombinationFaecherBearbeiten() {
  auto* k = AktiveArt() == A::Fachkombinationen ? static_cast<TFachkombination*>(Aktuell()) : nullptr;
  if (!k) return;
  if (!ShowFachwahlKombi(GetPlan(), *k, this)) return;
  // The dialog changes the combination itself and not its data fields, so the source has to read
  // them again.
  AktiveQuelle().Daten().Refresh();
  app_.PlanModified(this);
}

void TStammdatenFenster::SymbolLaden() {
  auto* t = AktiveArt() == A::Lehrer ? static_cast<TLehrer*>(Aktuell()) : nullptr;
  if (!t || !AskSymbolFile) return;
  const auto file = AskSymbolFile();
  if (!file) return;
  // A picture that is no picture, damaged or huge leaves the symbol as it was.
  const QFileInfo info(q(*file));
  QImageReader reader(q(*file));
  // The reader reports the size without decoding the whole picture, so an oversized one is turned
  // away before it takes memory. 256 x 256 passes, 300 x 200 does not, and a format the reader
  // cannot measure gives an invalid size and is refused too.
  const QSize size = reader.size();
  QImage image;
  if (info.size() <= MaxSymbolBytes && size.isValid() && size.width() <= MaxSymbolSeite &&
      size.height() <= MaxSymbolSeite)
    image = reader.read();
  if (image.isNull()) {
    ShowMessageFmt(kursplan::FehlerBox(), FehlerSymbol, *file);
    return;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Stores the picture as BMP whatever format it was read from; DrawSymbol loads it from these
  // bytes.
  image.save(&buffer, "BMP");
  t->Symbol.assign(bytes.begin(), bytes.end());
  app_.PlanModified(this);
  AktivesGrid().viewport()->update();
}

void TStammdatenFenster::SymbolLoeschen() {
  auto* t = AktiveArt() == A::Lehrer ? static_cast<TLehrer*>(Aktuell()) : nullptr;
  if (!t) return;
  t->ClearSymbol();
  AktiveQuelle().Daten().Refresh();
  app_.PlanModified(this);
}

// A double click also switches editing on for all pages, because Editierbar is shared. On a colour
// or symbol cell it opens the matching dialog as well.
void TStammdatenFenster::gridDoubleClicked(A art) {
  Editierbar = true;
  popEditierbar->setChecked(true);
  const TDataGridColumn* c = Grid(art).ColumnAt(Grid(art).currentIndex().column());
  if (!c) return;
  if (c->FieldName == "_Farbe") FarbeAendern();
  if (c->FieldName == "_Symbol" && Aktuell()) SymbolLaden();
}

// Backspace and Delete empty a colour or symbol cell, which have no text editor that could do it.
void TStammdatenFenster::gridKeyUp(A art, int key) {
  if (key != Qt::Key_Backspace && key != Qt::Key_Delete) return;
  const TDataGridColumn* c = Grid(art).ColumnAt(Grid(art).currentIndex().column());
  if (!c) return;
  if (c->FieldName == "_Farbe" && HatUnterricht(art)) SetFarbe(KeineFarbe);
  if (c->FieldName == "_Symbol" && art == A::Lehrer && Aktuell()) SymbolLoeschen();
}

void RegisterStammdatenBefehle(TAppFenster& app) {
  // The handler stores only the method and looks the window up when the command runs. It can
  // therefore be registered without a window, outlives it, and does nothing while there is none.
  auto reg = [&app](const char* name, void (TStammdatenFenster::*op)()) {
    app.RegisterBefehl(name, [op] {
      if (TStammdatenFenster* w = StammdatenFenster()) (w->*op)();
    });
  };
  using W = TStammdatenFenster;
  reg("cmdStammNeu", &W::Neu);
  reg("cmdStammLoeschen", &W::Loeschen);
  // Three menu names share one method, since the active page already decides which details are
  // copied; pasting below works the same way.
  for (const char* c : {"cmdStammFaecherKopieren", "cmdStammRaeumeKopieren", "cmdStammWochenKopieren"})
    reg(c, &W::DetailsKopieren);
  for (const char* c : {"cmdStammFaecherEinfuegen", "cmdStammRaeumeEinfuegen", "cmdStammWochenEinfuegen"})
    reg(c, &W::DetailsEinfuegen);
  reg("cmdStammDrucken", &W::Drucken);
  reg("cmdStammExportieren", &W::Exportieren);
  reg("cmdStammSortieren", &W::Sortieren);
  reg("cmdStammFarbe", &W::FarbeAendern);
  reg("cmdStammFarbenVorbesetzen", &W::FarbenVorbesetzen);
  reg("cmdStammSpalten", &W::SpaltenBearbeiten);
  reg("cmdStammLehrerFaecher", &W::LehrerFaecherBearbeiten);
  reg("cmdStammStundentafelFaecher", &W::StundentafelFaecherBearbeiten);
  reg("cmdStammSollBerechnung", &W::SollBerechnungBearbeiten);
  reg("cmdStammWochen", &W::PeriodeWochenBearbeiten);
  reg("cmdStammWochenAktualisieren", &W::WochenAktualisieren);
  reg("cmdStammAbteilungen", &W::LehrerAbteilungenBearbeiten);
  reg("cmdStammFachRaeume", &W::FachRaeumeBearbeiten);
  reg("cmdStammBereichRaeume", &W::BereichRaeumeBearbeiten);
  reg("cmdStammSchuelerVersetzen", &W::SchuelerVersetzen);
  reg("cmdStammPlanfenster", &W::PlanfensterAnzeigen);
}

}  // namespace tessera::coursedesk
