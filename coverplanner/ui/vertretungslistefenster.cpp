/*
 * Shows the plan's three change lists in a tabbed MDI window and lets the user edit, delete and
 * export their rows. The grids keep no copy of the rows: virtual data sources fetch count, values
 * and record identity from the current plan through callbacks, and write cell edits straight back.
 * A successful change is broadcast to the other windows with this window as sender, so each method
 * here refreshes its own grids itself. Menu commands find the window through one shared instance
 * pointer, and what they may do follows from the active tab and its current row.
 */
#include "coverplanner/ui/vertretungslistefenster.h"

#include <QAction>
#include <QHeaderView>
#include <QScrollBar>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

#include "coverplanner/fehlendfenster.h"
#include "coverplanner/ui/erstellungsdialoge.h"
#include "coverplanner/ui/fensterapplikation.h"
#include "coverplanner/ui/vertretungsbilder.h"
#include "coverplanner/ui/verschiebendlg.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/datagrid.h"
#include "model/covermodel/velisten.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/voptionen.h"
#include "model/zeitlib.h"
#include "planprint/ui/exportgrid.h"

namespace tessera::coverdesk {

namespace {

// The one open window, or null. build() sets it as its last step and the destructor clears it
// first, so a command that looks here finds either a fully built window or none.
TVertretungslisteFenster* gListe = nullptr;

// Prefix only: the grid's name is appended directly, so the trailing backslash is needed. Saving
// and restoring must append the same names or a stored layout is not found again.
constexpr const char* kLayoutKey = "\\Software\\ORVANE SOFTWARE\\Tessera 5\\Fenster\\Aenderungsliste\\";

// Adds one field per list column, in the order of ListenSpalten. The value callbacks pass
// f.Index() on as the column number, so nothing may be added to a source before these fields.
void vlfFelder(TVirtualData& data, TListenTab tab) {
  for (const TListenSpalte& s : ListenSpalten(tab)) {
    TField& f = data.AddField(s.Name, s.Typ, s.Typ == TFieldType::ftString ? 255 : 0);
    f.DisplayLabel = s.Caption;
    f.ReadOnly = !s.Editierbar;
  }
}

// Adds a display-only companion to an index field: the value in key is matched against _RecID of
// the list, and that row's _Kuerzel is shown. The field keeps the address of the list, which must
// therefore live as long as the data source.
void vlfLookupFeld(TVirtualData& data, const char* name, const char* key, TVirtualData& list) {
  TField& shown = data.AddField(name, TFieldType::ftString, 0, TFieldKind::fkLookup);
  shown.KeyFields = key;
  shown.LookupKeyFields = "_RecID";
  shown.LookupResultField = "_Kuerzel";
  shown.LookupDataSet = &list;
}

// Turns the column descriptions of a tab into grid columns. A choice column needs a lookup field
// named with a leading underscore in its data source: VRaum is shown through _VRaum and stored
// through VRaum. Tabs without choice columns pass null for both lists.
std::vector<TDataGridColumn> vlfSpalten(TListenTab tab, TVirtualData* raeume,
                                        TVirtualData* gruende) {
  std::vector<TDataGridColumn> out;
  for (const TListenSpalte& s : ListenSpalten(tab)) {
    TDataGridColumn c;
    c.Name = s.Name;
    c.FieldName = s.Name;
    c.Caption = s.Caption;
    c.ReadOnly = !s.Editierbar;
    c.Editor = s.Editierbar ? TSpaltenEditor::Text : TSpaltenEditor::Lesen;
    if (s.Breite > 0) c.Width = s.Breite;
    // Comes after the general choice of editor because it replaces it: a picture column gets the
    // symbol editor whether or not it is marked editable.
    if (s.Art == TSpaltenArt::Bild) c.Editor = TSpaltenEditor::Symbol;
    if (s.Art == TSpaltenArt::Auswahl) {
      // The grid shows the lookup field beside the index it stores.
      c.FieldName = std::string("_") + s.Name;
      c.KeyField = s.Name;
      c.Editor = TSpaltenEditor::Auswahl;
      // VRaum takes the room list, and any other choice column takes the reasons. A third kind of
      // choice column would need its own case here. The string_view makes this a comparison of
      // text, not of pointers.
      c.Lookup = std::string_view(s.Name) == "VRaum" ? raeume : gruende;
    }
    out.push_back(std::move(c));
  }
  return out;
}

// The band captions above a grid's header, over the columns of each band as they stand.
class TBandKopf : public QWidget {
 public:
  // The bar stores no column positions. Resizing, moving, relayout and scrolling each trigger a
  // repaint, which reads the positions from the header again.
  TBandKopf(TDataGrid* grid, TListenTab tab, QWidget* parent) : QWidget(parent), grid_(grid), tab_(tab) {
    setFixedHeight(fontMetrics().height() + 6);
    QHeaderView* h = grid->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, [this] { update(); });
    connect(h, &QHeaderView::sectionMoved, this, [this] { update(); });
    connect(h, &QHeaderView::geometriesChanged, this, [this] { update(); });
    connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
  }

 protected:
  // Walks the columns in the order they appear on screen and draws one box for neighbours of the
  // same band. In an unscrolled grid with widths 40, 60 and 50 and bands A, A, B, the third column
  // closes A as 0 to 100, and B is drawn after the loop as 100 to 150. A band whose columns the
  // user has moved apart gets several boxes.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QHeaderView* h = grid_->horizontalHeader();
    const std::vector<TListenSpalte>& spalten = ListenSpalten(tab_);
    // The header bar and the grid are siblings in one box.
    const int x0 = grid_->viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
    // Goes by column name, since the logical index says nothing about the order of ListenSpalten.
    // A column without a match yields an empty band and so gets a box without text.
    auto band = [&](int logical) {
      const TDataGridColumn* c = grid_->ColumnAt(logical);
      for (const TListenSpalte& s : spalten)
        if (c && c->Name == s.Name) return QString::fromUtf8(s.Band);
      return QString();
    };
    int start = -1;
    QString current;
    auto draw = [&](int from, int to, const QString& text) {
      const QRect r(x0 + from, 0, to - from, height() - 1);
      p.fillRect(r, palette().button());
      p.setPen(palette().mid().color());
      p.drawRect(r.adjusted(0, 0, -1, 0));
      p.setPen(palette().buttonText().color());
      p.drawText(r, Qt::AlignCenter, text);
    };
    int end = 0;
    for (int v = 0; v < h->count(); ++v) {
      const int logical = h->logicalIndex(v);
      // A hidden column neither ends nor starts a band, so columns of one band on both sides of it
      // still share a box.
      if (h->isSectionHidden(logical)) continue;
      const int left = h->sectionViewportPosition(logical);
      const QString b = band(logical);
      if (start >= 0 && b != current) {
        draw(start, left, current);
        start = -1;
      }
      if (start < 0) {
        start = left;
        current = b;
      }
      end = left + h->sectionSize(logical);
    }
    if (start >= 0) draw(start, end, current);
  }

 private:
  TDataGrid* grid_;
  TListenTab tab_;
};

// The grid with its band captions above it.
QWidget* vlfMitBaendern(TDataGrid* grid, TListenTab tab, QWidget* parent) {
  // The bar and the grid must sit in the same box: paintEvent maps the grid's viewport into the
  // bar's parent, which works only if that parent is an ancestor of the grid. With no margins and
  // no spacing the captions touch the header.
  auto* box = new QWidget(parent);
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  v->addWidget(new TBandKopf(grid, tab, box));
  grid->setParent(box);
  v->addWidget(grid, 1);
  return box;
}

}  // namespace

TVertretungslisteFenster::TVertretungslisteFenster(TMDIHost& host, uint8_t type)
    : TMDIFenster(host, type) {
  build();
}

TVertretungslisteFenster::TVertretungslisteFenster(TMDIHost& host, const std::string& key,
                                                   const std::string& section, uint8_t type,
                                                   const std::string& winID)
    : TMDIFenster(host, key, section, type, winID) {
  build();
}

TVertretungslisteFenster::~TVertretungslisteFenster() {
  if (gListe == this) gListe = nullptr;
  // Layouts are saved while the grids still exist, and only if the host has a settings store.
  // FormCreate reads them back under the same keys.
  if (Host().SettingsStore() && grdLehrer) {
    grdLehrer->StoreLayout(std::string(kLayoutKey) + "grdLehrer");
    grdKlassen->StoreLayout(std::string(kLayoutKey) + "grdKlassen");
    grdZurueckgesetzt->StoreLayout(std::string(kLayoutKey) + "grdZurueckgesetzt");
  }
  // The grids go before the record sources they read.
  if (QWidget* body = widget()) {
    // Deleting the grids and the tab widget can still emit signals such as a change of current
    // record or tab. Cutting the connections first keeps those from calling UpdateAktionen on
    // grids that are already gone.
    for (QObject* c : body->findChildren<QObject*>()) c->disconnect(this);
    // Deleted by hand because the base class would delete its child widgets only after the data
    // source members of this class have been destroyed.
    delete body;
  }
  // The pointer form of the cast gives null for a host of another type, where app() would throw,
  // which a destructor must not do. The edit menu is taken down only if it is still the one of
  // this window.
  auto* a = dynamic_cast<TAppFenster*>(&Host());
  if (a && a->SichtbaresBearbeitenMenue() == ListeMenue) a->ZeigeBearbeitenMenue("");
  if (a) a->UpdateMenus();
}

TVertretungslisteFenster* TVertretungslisteFenster::Instance() { return gListe; }

// Throws std::bad_cast if the host is not a TAppFenster.
TAppFenster& TVertretungslisteFenster::app() { return dynamic_cast<TAppFenster&>(Host()); }

// The teacher source has two kinds of fields: the list columns, numbered 0 to n-1, and after them
// the two lookup fields. Each callback asks the document for its plan anew, so no reference to a
// plan is held between calls.
void TVertretungslisteFenster::buildLehrerDS() {
  vlfFelder(lehrerDS_, TListenTab::Lehrer);
  vlfLookupFeld(lehrerDS_, "_VRaum", "VRaum", raumLookup_);
  vlfLookupFeld(lehrerDS_, "_Grund", "Grund", grundLookup_);
  const int n = int(ListenSpalten(TListenTab::Lehrer).size());
  lehrerDS_.OnCountRecords = [this](TVirtualData&, int& count) {
    count = app().Plandatei().GetPlan().LehrerVEListe().Count();
  };
  lehrerDS_.OnGetFieldValue = [this, n](TVirtualData&, int pos, const TField& f, Variant& v) {
    // Fields from n on are the lookup fields, which have no column in LehrerWert. Leaving v
    // untouched keeps their index from being taken for a column number.
    if (f.Index() >= n) return;
    Plan& plan = app().Plandatei().GetPlan();
    v = LehrerWert(plan, *plan.LehrerVEListe()[pos], f.Index());
  };
  lehrerDS_.OnSetFieldValue = [this](TVirtualData&, int pos, const TField& f, const Variant& v) {
    Plan& plan = app().Plandatei().GetPlan();
    // The other windows are told only if the setter reports true, so an edit that it does not take
    // up causes no broadcast.
    if (SetLehrerWert(plan, *plan.LehrerVEListe()[pos], f.Index(), v)) geaendert();
  };
}

void TVertretungslisteFenster::build() {
  setObjectName("VertretungslisteFenster");
  setWindowTitle("Änderungsliste");
  ui::setHelpContext(this, HilfeVertretungsliste);
  // The lookups are given the addresses of raeume_ and gruende_, so Aktualisieren can assign new
  // contents to the same objects and then only has to refresh.
  TextAuswahl(raumLookup_, &raeume_);
  TextAuswahl(grundLookup_, &gruende_);
  buildLehrerDS();
  // This source and the next have no lookup fields, so every field index is a list column and
  // needs no check against a limit.
  vlfFelder(klassenDS_, TListenTab::Klassen);
  klassenDS_.OnCountRecords = [this](TVirtualData&, int& count) {
    count = app().Plandatei().GetPlan().KlassenVEListe().Count();
  };
  klassenDS_.OnGetFieldValue = [this](TVirtualData&, int pos, const TField& f, Variant& v) {
    Plan& plan = app().Plandatei().GetPlan();
    v = KlassenWert(plan, *plan.KlassenVEListe()[pos], f.Index());
  };
  klassenDS_.OnSetFieldValue = [this](TVirtualData&, int pos, const TField& f, const Variant& v) {
    if (SetKlassenWert(*app().Plandatei().GetPlan().KlassenVEListe()[pos], f.Index(), v))
      geaendert();
  };
  vlfFelder(zurueckDS_, TListenTab::Zurueckgesetzt);
  zurueckDS_.OnCountRecords = [this](TVirtualData&, int& count) {
    count = app().Plandatei().GetPlan().ZurueckVEListe().Count();
  };
  zurueckDS_.OnGetFieldValue = [this](TVirtualData&, int pos, const TField& f, Variant& v) {
    v = ZurueckWert(*app().Plandatei().GetPlan().ZurueckVEListe()[pos], f.Index());
  };
  zurueckDS_.OnSetFieldValue = [this](TVirtualData&, int pos, const TField& f, const Variant& v) {
    if (SetZurueckWert(*app().Plandatei().GetPlan().ZurueckVEListe()[pos], f.Index(), v))
      geaendert();
  };
  // An edit left open follows its record while other windows change the lists.
  lehrerDS_.OnGetRecordHandle = [this](TVirtualData&, int pos) -> const void* {
    // The address of the row object identifies the record. It stays the same when rows before it
    // are inserted or removed, whereas the position shifts.
    return app().Plandatei().GetPlan().LehrerVEListe()[pos];
  };
  klassenDS_.OnGetRecordHandle = [this](TVirtualData&, int pos) -> const void* {
    return app().Plandatei().GetPlan().KlassenVEListe()[pos];
  };
  zurueckDS_.OnGetRecordHandle = [this](TVirtualData&, int pos) -> const void* {
    return app().Plandatei().GetPlan().ZurueckVEListe()[pos];
  };
  // Opened only now that all fields and callbacks are in place, and before the grids are built on
  // the sources.
  for (TVirtualData* d : {&lehrerDS_, &klassenDS_, &zurueckDS_}) d->Open();

  auto* body = new QWidget(this);
  auto* v = new QVBoxLayout(body);
  v->setContentsMargins(2, 2, 2, 2);
  pgcListen = new QTabWidget(body);
  pgcListen->setObjectName("pgcListen");
  grdLehrer = new TDataGrid(lehrerDS_, pgcListen);
  grdLehrer->setObjectName("grdLehrer");
  grdLehrer->SetColumns(vlfSpalten(TListenTab::Lehrer, &raumLookup_, &grundLookup_));
  grdKlassen = new TDataGrid(klassenDS_, pgcListen);
  grdKlassen->setObjectName("grdKlassen");
  grdKlassen->SetColumns(vlfSpalten(TListenTab::Klassen, nullptr, nullptr));
  grdZurueckgesetzt = new TDataGrid(zurueckDS_, pgcListen);
  grdZurueckgesetzt->setObjectName("grdZurueckgesetzt");
  grdZurueckgesetzt->SetColumns(vlfSpalten(TListenTab::Zurueckgesetzt, nullptr, nullptr));
  // The order of the tabs must match the values of TListenTab, because Tab() casts the tab index
  // directly to that type.
  pgcListen->addTab(vlfMitBaendern(grdLehrer, TListenTab::Lehrer, pgcListen), "Lehrer");
  pgcListen->addTab(vlfMitBaendern(grdKlassen, TListenTab::Klassen, pgcListen), "Klassen");
  pgcListen->addTab(vlfMitBaendern(grdZurueckgesetzt, TListenTab::Zurueckgesetzt, pgcListen),
                    "Zurückgesetzte Lehrerstunden");
  v->addWidget(pgcListen);
  setWidget(body);
  resize(900, 420);

  // Draws the picture columns of the teacher list itself and returns false for all others. The
  // column is looked up by name because its place in the grid can change.
  grdLehrer->DrawCell = [this](QPainter& p, const QStyleOptionViewItem& o,
                               const TDataGridColumn& c, int record) {
    const int spalte = ListenSpalte(TListenTab::Lehrer, c.Name);
    if (spalte < 0 || ListenSpalten(TListenTab::Lehrer)[size_t(spalte)].Art != TSpaltenArt::Bild)
      return false;
    Plan& plan = app().Plandatei().GetPlan();
    // A record number that no longer fits the list is turned away before the list is indexed with
    // it.
    if (record < 0 || record >= plan.LehrerVEListe().Count()) return false;
    const Variant value = LehrerWert(plan, *plan.LehrerVEListe()[record], spalte);
    p.fillRect(o.rect, o.palette.base());
    // A value that is not an integer draws no picture, and the cell keeps just the background
    // filled in above.
    if (auto i = std::get_if<int64_t>(&value)) ZeichneVertretungsBild(p, o.rect, int(*i));
    return true;
  };
  PopupMenu = new QMenu(this);
  // The key names after the tab character are only shown beside the entry; they do not give the
  // action a shortcut.
  popInfoEinfuegen = PopupMenu->addAction("Info &einfügen...\tEinfg", this, [this] { InfoEinfuegen(); });
  popInfoBearbeiten = PopupMenu->addAction("Info &bearbeiten\tEingabe", this, [this] { InfoBearbeiten(); });
  popZusatzEinfuegen =
      PopupMenu->addAction("Zusatz&unterricht einfügen...\tF7", this, [this] { ZusatzunterrichtEinfuegen(); });
  popZusatzBearbeiten = PopupMenu->addAction("Zusatzunterricht be&arbeiten...\tF8", this,
                                             [this] { ZusatzunterrichtBearbeiten(); });
  PopupMenu->addSeparator();
  popZeileLoeschen = PopupMenu->addAction("Zeile lö&schen\tStrg+Entf", this, [this] { ZeileLoeschen(); });
  popWiderspruch = PopupMenu->addAction("&Widerspruchsmarkierung löschen\tF5", this,
                                        [this] { WiderspruchLoeschen(); });
  // All three grids share one menu and select a single whole row, so the actions have one current
  // record to work on.
  for (TDataGrid* g : {grdLehrer, grdKlassen, grdZurueckgesetzt}) {
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->SetSortByHeader(true);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as this grid the signal reports the point relative to the viewport,
    // so the viewport has to convert it, not the grid.
    connect(g, &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint& at) { PopupMenu->popup(g->viewport()->mapToGlobal(at)); });
    connect(g, &TDataGrid::CurrentRecordChanged, this, [this] { UpdateAktionen(); });
  }
  connect(pgcListen, &QTabWidget::currentChanged, this, [this] { UpdateAktionen(); });
  // The one open instance only once it is whole: a construction that throws leaves none.
  gListe = this;
}

// Runs after build(), since the saved layouts are applied to finished columns. The closing
// Aktualisieren is what first fills the room and reason lists. The window starts on the teacher
// tab.
void TVertretungslisteFenster::FormCreate() {
  SettingsSection = "VertretungslisteFenster";
  TMDIFenster::FormCreate();
  if (Host().SettingsStore()) {
    grdLehrer->RestoreLayout(std::string(kLayoutKey) + "grdLehrer");
    grdKlassen->RestoreLayout(std::string(kLayoutKey) + "grdKlassen");
    grdZurueckgesetzt->RestoreLayout(std::string(kLayoutKey) + "grdZurueckgesetzt");
  }
  pgcListen->setCurrentIndex(0);
  Aktualisieren();
}

void TVertretungslisteFenster::FormActivate() {
  app().ZeigeBearbeitenMenue(ListeMenue);
  UpdateAktionen();
}

// Skips the window's own notice. A cell edit broadcasts from inside the field setter, and a full
// refresh at that point would reload the source while it is still storing the value.
void TVertretungslisteFenster::PlanGeaendert(QObject* sender) {
  if (sender != this) Aktualisieren();
}

// Covers all three grids, not just the one on the visible tab.
void TVertretungslisteFenster::PostEdits() {
  for (TDataGrid* g : {grdLehrer, grdKlassen, grdZurueckgesetzt}) g->PostEdit();
}

// Reloads everything the window shows. The room and reason lists are renewed before the three row
// sources, so that the lookup fields resolve against the new entries.
void TVertretungslisteFenster::Aktualisieren() {
  setUpdatesEnabled(false);
  try {
    const Plan& plan = app().Plandatei().GetPlan();
    raeume_ = RaumAngebote(plan);
    gruende_ = GrundAngebote(plan);
    // Offers the remembered info texts as suggestions. This relies on the teacher list having a
    // column named Info.
    grdLehrer->FindColumn("Info")->Vorgaben = plan.VOptionen().LehrerInfos;
    raumLookup_.Refresh();
    grundLookup_.Refresh();
    for (TVirtualData* d : {&lehrerDS_, &klassenDS_, &zurueckDS_}) d->Refresh();
  } catch (...) {
    // Without this an exception would leave the window with painting switched off for good.
    setUpdatesEnabled(true);
    throw;
  }
  setUpdatesEnabled(true);
  UpdateAktionen();
}

TListenTab TVertretungslisteFenster::Tab() const { return TListenTab(pgcListen->currentIndex()); }

TDataGrid& TVertretungslisteFenster::AktivesGrid() const {
  switch (Tab()) {
    case TListenTab::Lehrer: return *grdLehrer;
    case TListenTab::Klassen: return *grdKlassen;
    default: return *grdZurueckgesetzt;
  }
}

// Returns the current row of a list, but only while its grid is on the active tab, so at most one
// of the three callers below gets a record. Headers can sort the grid, so the row number must go
// through RecordOfRow first. No current row gives -1 and thus null, as does record 5 in a list of
// 5.
template <class R>
R* TVertretungslisteFenster::aktuell(const TDataGrid* grid, const TObjectContainer<R>& list) const {
  if (&AktivesGrid() != grid) return nullptr;
  const QModelIndex i = grid->currentIndex();
  const int record = i.isValid() ? grid->RecordOfRow(i.row()) : -1;
  return record >= 0 && record < list.Count() ? list[record] : nullptr;
}

TLehrerVE* TVertretungslisteFenster::AktuellerLehrerVE() const {
  // Repeats the cast because app() is not const and cannot be called from this const method.
  return aktuell(grdLehrer, dynamic_cast<TAppFenster&>(Host()).Plandatei().GetPlan().LehrerVEListe());
}

TKlassenVE* TVertretungslisteFenster::AktuellerKlassenVE() const {
  return aktuell(grdKlassen, dynamic_cast<TAppFenster&>(Host()).Plandatei().GetPlan().KlassenVEListe());
}

TZurueckVE* TVertretungslisteFenster::AktuellerZurueckVE() const {
  return aktuell(grdZurueckgesetzt,
                 dynamic_cast<TAppFenster&>(Host()).Plandatei().GetPlan().ZurueckVEListe());
}

// Works out the permitted actions from the tab and the current teacher row, which is null on the
// other two tabs. The four info and extra-lesson entries are hidden as a group, while single
// entries are only greyed out. The result is stored before the host updates its menus.
void TVertretungslisteFenster::UpdateAktionen() {
  aktionen_ = ListenAktionen(Tab(), AktuellerLehrerVE());
  for (QAction* a : {popInfoEinfuegen, popInfoBearbeiten, popZusatzEinfuegen, popZusatzBearbeiten})
    a->setVisible(aktionen_.Einfuegen);
  popInfoBearbeiten->setEnabled(aktionen_.InfoBearbeiten);
  popZusatzBearbeiten->setEnabled(aktionen_.ZusatzBearbeiten);
  popWiderspruch->setEnabled(aktionen_.Widerspruch);
  TAppFenster& a = app();
  for (const char* name : {"cmdListeInfoEinfuegen", "cmdListeInfoBearbeiten",
                           "cmdListeZusatzEinfuegen", "cmdListeZusatzBearbeiten"})
    if (QAction* cmd = a.Befehl(name)) cmd->setVisible(aktionen_.Einfuegen);
  a.UpdateMenus();
}

// Naming this window as sender makes PlanGeaendert ignore the notice, so callers that add, remove
// or alter rows must refresh their own source.
void TVertretungslisteFenster::geaendert() { app().BroadcastPlanChange(this); }

void TVertretungslisteFenster::InfoEinfuegen() {
  Plan& plan = app().Plandatei().GetPlan();
  const TLehrerVE* r = AktuellerLehrerVE();
  // The current row supplies position and date for the new entry. Without one the dialog starts at
  // position 0 and today, with floor dropping any time of day: 45000.75 becomes 45000.
  const int32_t p = r ? r->GetZielPosition() : 0;
  const TDateTime d = r ? r->GetZielDatum() : std::floor(double(zeitlib::Today()));
  if (!ShowInfoDialog(plan, nullptr, p, d, this)) return;
  lehrerDS_.Refresh();
  geaendert();
  UpdateAktionen();
}

void TVertretungslisteFenster::InfoBearbeiten() {
  TLehrerVE* r = AktuellerLehrerVE();
  // Checks the type itself, so calling it on a row of another kind does nothing, whatever state
  // the menu is in.
  if (!r || r->Typ != vetyp::Info) return;
  if (!ShowInfoDialog(app().Plandatei().GetPlan(), r, r->GetZielPosition(), r->GetZielDatum(), this))
    return;
  lehrerDS_.Refresh();
  geaendert();
  UpdateAktionen();
}

void TVertretungslisteFenster::ZusatzunterrichtEinfuegen() {
  Plan& plan = app().Plandatei().GetPlan();
  const TLehrerVE* r = AktuellerLehrerVE();
  // Without a current row the extra lesson is proposed for position 1, not 0 as for an info.
  const int32_t p = r ? r->GetZielPosition() : 1;
  const TDateTime d = r ? r->GetZielDatum() : zeitlib::Today();
  if (!EditZusatzunterricht(plan, nullptr, nullptr, p, d)) return;
  lehrerDS_.Refresh();
  geaendert();
  UpdateAktionen();
}

void TVertretungslisteFenster::ZusatzunterrichtBearbeiten() {
  TLehrerVE* r = AktuellerLehrerVE();
  if (!r || r->Typ != vetyp::Zusatz) return;
  if (!EditZusatzunterricht(app().Plandatei().GetPlan(), r, nullptr, r->GetZielPosition(),
                            r->GetZielDatum()))
    return;
  lehrerDS_.Refresh();
  geaendert();
  UpdateAktionen();
}

void TVertretungslisteFenster::ZeileLoeschen() {
  // Must come before the row pointers are fetched: posting an edit writes to the plan and notifies
  // other windows, which may change the lists.
  AktivesGrid().PostEdit();
  Plan& plan = app().Plandatei().GetPlan();
  TLehrerVE* lehrer = AktuellerLehrerVE();
  TKlassenVE* klasse = AktuellerKlassenVE();
  TZurueckVE* zurueck = AktuellerZurueckVE();
  if (!lehrer && !klasse && !zurueck) return;
  MessageBoxRequest box;
  box.caption = "Tessera";
  box.buttons = mbbYesNo;
  box.icon = mbiQuestion;
  // Any answer other than Yes keeps the row.
  if (ShowMessageText(box, ZeileFrageEntfernen) != idYes) return;
  if (lehrer) {
    LehrerZeileLoeschen(plan, lehrer);
  } else if (klasse) {
    LoescheKlassenVE(plan, klasse);
  } else {
    ZurueckZeileLoeschen(plan, zurueck);
  }
  // Refreshes before the broadcast, because this window skips its own notice and its grids would
  // go on showing the deleted row. All three lists are reloaded, not just the teacher source as
  // after an insertion.
  Aktualisieren();
  geaendert();
}

void TVertretungslisteFenster::WiderspruchLoeschen() {
  // The qualifier is needed: inside this method the plain name would find the method itself. The
  // free function receives null when no teacher row is current, and a false result ends the call
  // without a refresh or broadcast.
  if (!coverdesk::WiderspruchLoeschen(AktuellerLehrerVE())) return;
  lehrerDS_.Refresh();
  geaendert();
  UpdateAktionen();
}

void TVertretungslisteFenster::Exportieren() {
  // Posts an edit still open in the grid first, so that the export contains it.
  AktivesGrid().PostEdit();
  ExportCxGrid(AktivesGrid(), false);
}

// Brings the open window to the front instead of creating a second one, which would take over the
// instance pointer and leave the first out of reach of the commands.
TVertretungslisteFenster* ShowVertretungsliste(TAppFenster& app) {
  if (TVertretungslisteFenster* w = TVertretungslisteFenster::Instance()) {
    w->show();
    if (QMdiArea* area = w->mdiArea()) area->setActiveSubWindow(w);
    return w;
  }
  return CreateMDIChild<TVertretungslisteFenster>(app, VertretungslisteArt);
}

void RegisterVertretungsliste(TAppFenster& app) {
  app.RegisterBefehl("cmdAnsichtAenderungsliste", [&app] { ShowVertretungsliste(app); });
  app.WindowTypes.Register<TVertretungslisteFenster>(VertretungslisteArt);
  struct Befehl {
    const char* Name;
    void (TVertretungslisteFenster::*Run)();
    bool (*An)(const TVertretungslisteFenster&);
  };
  // Ties each command to the method it runs and the test that enables it. Deleting and exporting
  // are enabled whenever the window exists; ZeileLoeschen itself copes with there being no current
  // row.
  static const Befehl befehle[] = {
      {"cmdListeInfoEinfuegen", &TVertretungslisteFenster::InfoEinfuegen,
       [](const TVertretungslisteFenster& w) { return w.Aktionen().Einfuegen; }},
      {"cmdListeInfoBearbeiten", &TVertretungslisteFenster::InfoBearbeiten,
       [](const TVertretungslisteFenster& w) { return w.Aktionen().InfoBearbeiten; }},
      {"cmdListeZusatzEinfuegen", &TVertretungslisteFenster::ZusatzunterrichtEinfuegen,
       [](const TVertretungslisteFenster& w) { return w.Aktionen().Einfuegen; }},
      {"cmdListeZusatzBearbeiten", &TVertretungslisteFenster::ZusatzunterrichtBearbeiten,
       [](const TVertretungslisteFenster& w) { return w.Aktionen().ZusatzBearbeiten; }},
      {"cmdListeZeileLoeschen", &TVertretungslisteFenster::ZeileLoeschen,
       [](const TVertretungslisteFenster&) { return true; }},
      {"cmdListeExportieren", &TVertretungslisteFenster::Exportieren,
       [](const TVertretungslisteFenster&) { return true; }},
      {"cmdListeWiderspruchLoeschen", &TVertretungslisteFenster::WiderspruchLoeschen,
       [](const TVertretungslisteFenster& w) { return w.Aktionen().Widerspruch; }},
  };
  for (const Befehl& b : befehle) {
    // Both handlers copy their function pointer and look the window up on each call. They can
    // therefore be registered once, before any window exists: with none open the command is
    // disabled, and running it does nothing.
    app.Freigaben[b.Name] = [an = b.An] {
      TVertretungslisteFenster* w = TVertretungslisteFenster::Instance();
      return w && an(*w);
    };
    app.RegisterBefehl(b.Name, [run = b.Run] {
      if (TVertretungslisteFenster* w = TVertretungslisteFenster::Instance()) (w->*run)();
    });
  }
}

}  // namespace tessera::coverdesk
