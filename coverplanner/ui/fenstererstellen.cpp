/*
 * Builds the window in which a missing teacher or room is chosen, then one of the affected items,
 * then a substitute, and carries the chosen action out on the plan. A selection made in a list is
 * written into the model's Zustand, the model recomputes what depends on it, and the window
 * refills the lists below and the plan half beside them. Programmatic refills run with updating_
 * set, which makes most handlers return at once. The grids read the model's lists live through
 * callbacks, so a model change needs a Refresh() of their sources before it shows.
 */
#include "coverplanner/ui/fenstererstellen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIcon>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "coverplanner/meldungen.h"
#include "coverplanner/ui/erstellungsdialoge.h"
#include "coverplanner/ui/fensterapplikation.h"
#include "coverplanner/ui/vertretungsbilder.h"
#include "coverplanner/ui/vertretungsplanframe.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/basaltimagelist.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/datagrid.h"
#include "foundation/ui/qtext.h"
#include "gridcontrols/ui/schedgrd.h"
#include "model/covermodel/velisten.h"
#include "model/covermodel/wochensuche.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/schluessel.h"
#include "model/voptionen.h"
#include "model/zeitlib.h"
#include "planprint/screenlayouts.h"
#include "planprint/ui/stundenplanframe.h"

namespace tessera::coverdesk {

namespace {

// The open window, or null. Set as the last step of build() and cleared first in the destructor;
// the commands registered at the end reach the window through it by Instance().
TErstellenFenster* gErstellenFenster = nullptr;

// Where the two grids keep their column layout.
constexpr const char* kTermineLayout =
    "Software\\ORVANE SOFTWARE\\Tessera 5\\Fenster\\Vertretungserstellung\\grdTermine";
constexpr const char* kVertreterLayout =
    "Software\\ORVANE SOFTWARE\\Tessera 5\\Fenster\\Vertretungserstellung\\grdVertreter";

// A Windows colour value (0x00BBGGRR).
QColor efFarbe(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Adds the fields in the order of the column list, so a field's Index() equals the column's place.
// The data callbacks rely on this when they pass Index() to SpalteAnPlatz; extra fields may
// therefore only be added after these. String fields get the size 255, the others 0.
template <class Id>
void efFelder(TVirtualData& data, const std::vector<TErstellungSpalte<Id>>& liste) {
  for (const TErstellungSpalte<Id>& s : liste) {
    TField& f = data.AddField(s.Name, s.Typ, s.Typ == TFieldType::ftString ? 255 : 0);
    f.DisplayLabel = s.Caption;
    f.ReadOnly = !s.Editierbar;
  }
}

// Chooses the editor by the first test that fits: image column, read-only, integer, then text. A
// column that is both image and read-only thus still becomes a Symbol column.
template <class Id>
std::vector<TDataGridColumn> efSpalten(const std::vector<TErstellungSpalte<Id>>& liste) {
  std::vector<TDataGridColumn> out;
  for (const TErstellungSpalte<Id>& s : liste) {
    TDataGridColumn c;
    c.Name = s.Name;
    c.FieldName = s.Name;
    c.Caption = s.Caption;
    c.ReadOnly = !s.Editierbar;
    c.Width = s.Breite;
    c.Editor = s.Art == TSpaltenArt::Bild       ? TSpaltenEditor::Symbol
               : !s.Editierbar                  ? TSpaltenEditor::Lesen
               : s.Typ == TFieldType::ftInteger ? TSpaltenEditor::Zahl
                                                : TSpaltenEditor::Text;
    // A choice column's entry comes by its index in the key field after the columns.
    if (s.Editierbar && s.Art == TSpaltenArt::Auswahl) {
      // Replaces the editor chosen above. The key field's name is the column's name plus "Nr", so
      // "Art" writes to "ArtNr"; buildGrids adds the field and eintragSpalte recognises it by the
      // same rule, and the three must stay in step.
      c.Editor = TSpaltenEditor::Auswahl;
      c.KeyField = std::string(s.Name) + "Nr";
    }
    out.push_back(std::move(c));
  }
  return out;
}

// Keeps the directory's order, so entry i of the choice list is entry i of the directory and the
// index alone identifies it.
std::vector<std::string> Bezeichnungen(const TSchluesselVerzeichnis& dir) {
  std::vector<std::string> out;
  for (int i = 0; i < dir.Count(); ++i) out.push_back(dir[i]->Bezeichnung);
  return out;
}

// The missing teachers: the row's colours, the release mark in the first 16 pixels, the name
// after them.
class TFehlendDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Takes the icon and text out of a copy of the option, lets the style draw the bare row with its
  // background and selection, and then paints both itself. That way the text starts at pixel 16
  // whether or not the row has a mark. In a row 20 pixels high the mark stands (20 - 16) / 2 = 2
  // pixels below the top.
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o = option;
    initStyleOption(&o, index);
    const QIcon mark = o.icon;
    o.icon = QIcon();
    o.features &= ~QStyleOptionViewItem::HasDecoration;
    const QString text = o.text;
    o.text.clear();
    const QWidget* w = o.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, p, w);
    const QRect r = o.rect;
    if (!mark.isNull()) mark.paint(p, QRect(r.left(), r.top() + (r.height() - 16) / 2, 16, 16));
    p->save();
    p->setPen(o.palette.color(o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    p->drawText(r.adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    p->restore();
  }
};

QPushButton* efKnopf(const char* text, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

TErstellenFenster::TErstellenFenster(TMDIHost& host, uint8_t type) : TMDIFenster(host, type) {
  build();
}

TErstellenFenster::TErstellenFenster(TMDIHost& host, const std::string& key,
                                     const std::string& section, uint8_t type,
                                     const std::string& winID)
    : TMDIFenster(host, key, section, type, winID) {
  build();
}

TErstellenFenster::~TErstellenFenster() {
  if (gErstellenFenster == this) gErstellenFenster = nullptr;
  // The layouts have to be stored before the body is deleted, since the grids are its descendants
  // by then. Without a settings store nothing is kept.
  if (TkvStorage* store = Host().SettingsStore(); store && grdTermine2) {
    grdTermine2->StoreLayout(kTermineLayout);
    grdVertreter->StoreLayout(kVertreterLayout);
  }
  // The grids go before the record sources they read, and no control calls back meanwhile.
  if (QWidget* body = widget()) {
    for (QObject* c : body->findChildren<QObject*>()) c->disconnect(this);
    delete body;
  }
  auto* a = dynamic_cast<TAppFenster*>(&Host());
  // Takes the edit menu away only if it is still this window's; another child may have put up its
  // own by now. The global pointer is already cleared, so the enable checks asked from here on
  // find no window and answer false.
  if (a && a->SichtbaresBearbeitenMenue() == ErstellenMenue) a->ZeigeBearbeitenMenue("");
  if (a) a->UpdateMenus();
}

TErstellenFenster* TErstellenFenster::Instance() { return gErstellenFenster; }

// The reference cast throws std::bad_cast if the host is not the planner's main window. The
// destructor uses the pointer form instead, which gives null and cannot throw.
TAppFenster& TErstellenFenster::app() { return dynamic_cast<TAppFenster&>(Host()); }

// Creates the model first, because the grid callbacks and the plan half use it, then the controls
// from left to right, and connects the handlers last, so that filling the tabs here does not
// trigger them.
void TErstellenFenster::build() {
  setObjectName("ErstellenFenster");
  setWindowTitle("Vertretungserstellung");
  ui::setHelpContext(this, HilfeErstellen);
  TAppFenster& a = app();
  modell_ = std::make_unique<TVertretungserstellung>(a.Plandatei().GetPlan());
  TErstellenZustand& z = modell_->Zustand;
  // An option of 0 or less counts as not set and gives 14 days; a setting of 7 stays 7.
  z.TageDanach = a.Optionen().TageDanach > 0 ? a.Optionen().TageDanach : 14;
  z.TageVorziehbar = a.Optionen().TageVorziehbar > 0 ? a.Optionen().TageVorziehbar : 14;
  // The model puts its questions through these callbacks, which keeps the dialogs and the settings
  // store out of it. They capture this window, which owns the model.
  modell_->Fragen.Verbuchen = [this](TLehrer* t, int month) {
    return ShowVerbuchenDialog(*t, month, Host().SettingsStore(), this);
  };
  modell_->Fragen.Vorziehen = [this](TLehrer* t, TElement* event, int32_t period,
                                     TDateTime& date) {
    return ShowVorziehenDialog(modell_->GetPlan(), t, event, period, date,
                               modell_->Zustand.TageVorziehbar, Host().SettingsStore(), this);
  };

  auto* body = new QWidget(this);
  auto* outer = new QVBoxLayout(body);
  outer->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QHBoxLayout;
  btnVorher = new QToolButton(body);
  btnVorher->setArrowType(Qt::LeftArrow);
  btnVorher->setToolTip("Vorheriges Datum");
  btnNachher = new QToolButton(body);
  btnNachher->setArrowType(Qt::RightArrow);
  btnNachher->setToolTip("Nächstes Datum");
  cbxNurDatum = new QCheckBox("&Nur dieses Datum", body);
  cbxNurDatum->setObjectName("cbxNurDatum");
  cbxNurDatum->setChecked(true);
  edtDatum = new QDateEdit(body);
  edtDatum->setCalendarPopup(true);
  edtDatum->setDisplayFormat("dd.MM.yyyy");
  btnHeute = efKnopf("Heute", body);
  bar->addWidget(btnVorher);
  bar->addWidget(edtDatum);
  bar->addWidget(btnNachher);
  bar->addWidget(btnHeute);
  bar->addWidget(cbxNurDatum);
  bar->addStretch();
  outer->addLayout(bar);

  auto* split = new QSplitter(Qt::Horizontal, body);
  auto* left = new QSplitter(Qt::Vertical, split);
  auto* oben = new QSplitter(Qt::Horizontal, left);
  oben->setObjectName("pnlFehlend");
  pgcFehlend = new QTabWidget(oben);
  lstLehrer = new QListWidget(pgcFehlend);
  lstRaeume = new QListWidget(pgcFehlend);
  // A teacher's name stands 16 pixels in, his release mark left of it.
  lstLehrer->setItemDelegate(new TFehlendDelegate(lstLehrer));
  pgcFehlend->addTab(lstLehrer, "Lehrer");
  pgcFehlend->addTab(lstRaeume, "Räume");
  // Both tabs stay in sight however the plan half is widened.
  pgcFehlend->setMinimumWidth(pgcFehlend->tabBar()->sizeHint().width() + 8);
  auto* termine = new QWidget(oben);
  auto* tv = new QVBoxLayout(termine);
  tv->setContentsMargins(0, 0, 0, 0);
  lblTermine = new QLabel(termine);
  QFont bold = lblTermine->font();
  bold.setBold(true);
  lblTermine->setFont(bold);
  tv->addWidget(lblTermine);
  // The three grids are created with this window as parent. setParent() below and the later
  // addTab() calls move them under the body, so that deleting the body in the destructor takes
  // them down while their record sources, members of this window, still exist.
  buildGrids();
  grdTermine2->setParent(termine);
  tv->addWidget(grdTermine2);
  auto* knoepfe = new QHBoxLayout;
  btnLoeschen = efKnopf("Lös&chen", termine);
  btnFrei = efKnopf("&Frei", termine);
  btnEinsetzen = efKnopf("&Einsetzen", termine);
  btnStillarbeit = efKnopf("&Stillarbeit", termine);
  cbxTermineUnabhaengig = new QCheckBox("&Termine unabhängig", termine);
  cbxTermineUnabhaengig->setObjectName("cbxTermineUnabhaengig");
  for (QWidget* w : {static_cast<QWidget*>(btnLoeschen), static_cast<QWidget*>(btnFrei),
                     static_cast<QWidget*>(btnEinsetzen), static_cast<QWidget*>(btnStillarbeit)})
    knoepfe->addWidget(w);
  knoepfe->addStretch();
  tv->addLayout(knoepfe);
  // Below the buttons: beside them the pane's least width cuts its caption.
  tv->addWidget(cbxTermineUnabhaengig);
  oben->setStretchFactor(1, 3);

  auto* unten = new QWidget(left);
  unten->setObjectName("pnlStundenplan");
  auto* uv = new QVBoxLayout(unten);
  uv->setContentsMargins(0, 0, 0, 0);
  auto* kopf = new QHBoxLayout;
  auto* moeglich = new QLabel("    Mögliche Änderungen", unten);
  moeglich->setFont(bold);
  rbDirekt = new QRadioButton("direkte Vertreter", unten);
  rbIndirekt = new QRadioButton("indirekte Vertreter", unten);
  rbDirekt->setChecked(true);
  kopf->addWidget(moeglich);
  kopf->addStretch();
  kopf->addWidget(rbDirekt);
  kopf->addWidget(rbIndirekt);
  uv->addLayout(kopf);
  pgcVertreter = new QTabWidget(unten);
  tabLehrer = grdVertreter;
  tabRaeume = grdRaeume;
  lstFaecher = new QListWidget(pgcVertreter);
  tabFaecher = lstFaecher;
  frmAufsicht = new TAufsichtslehrerFrame(pgcVertreter);
  tabAufsicht = frmAufsicht;
  // The order of the four tabs is fixed: their indexes are cast to TUntenTab when the user
  // switches, and UpdateAktionen shows and hides them by the numbers 0 to 3. The first and the
  // last share the caption "Lehrer"; the last one is for supervisions.
  pgcVertreter->addTab(tabLehrer, "Lehrer");
  pgcVertreter->addTab(tabRaeume, "Räume");
  pgcVertreter->addTab(tabFaecher, "Fächer");
  pgcVertreter->addTab(tabAufsicht, "Lehrer");
  uv->addWidget(pgcVertreter);
  left->setStretchFactor(1, 1);

  auto* right = new QWidget(split);
  right->setObjectName("pnlRight");
  auto* rv = new QVBoxLayout(right);
  rv->setContentsMargins(0, 0, 0, 0);
  tabPlaene = new QTabBar(right);
  // This first tab stays for good. ShowPlaene only renames it and adds or removes the ones after
  // it.
  tabPlaene->addTab("");
  frmPlan = new TVertretungsplanFrame(modell_->GetPlan(), right);
  // An edit in the plan half changes what this window lists.
  frmPlan->Geaendert = [this] {
    Aktualisieren();
    app().BroadcastPlanChange(this);
  };
  rv->addWidget(tabPlaene);
  rv->addWidget(frmPlan, 1);
  // The plan half keeps its width, as saved; the lists take what the window gains or loses.
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 0);
  outer->addWidget(split, 1);
  setWidget(body);
  resize(1180, 640);
  planBreite_ =
      new TWochenBreite(*split, *frmPlan, int(modell_->GetPlan().Eigenschaft().GetTageProWoche()));

  // The buttons and menu commands run the same actions.
  connect(btnEinsetzen, &QPushButton::clicked, this, [this] { Einsetzen(); });
  connect(btnFrei, &QPushButton::clicked, this, [this] { Frei(); });
  connect(btnStillarbeit, &QPushButton::clicked, this, [this] { Stillarbeit(); });
  connect(btnLoeschen, &QPushButton::clicked, this, [this] { Loeschen(); });
  // The arrow buttons and "Heute" only set the date field; its dateChanged signal, connected in
  // FormCreate, does the refresh. If the field already shows today, "Heute" causes no signal and
  // no refresh.
  connect(btnVorher, &QToolButton::clicked, this,
          [this] { edtDatum->setDate(edtDatum->date().addDays(-1)); });
  connect(btnNachher, &QToolButton::clicked, this,
          [this] { edtDatum->setDate(edtDatum->date().addDays(1)); });
  connect(btnHeute, &QPushButton::clicked, this,
          [this] { edtDatum->setDate(AlsQDate(zeitlib::Today())); });
  connect(cbxTermineUnabhaengig, &QCheckBox::toggled, this, [this](bool on) {
    modell_->Zustand.TermineUnabhaengig = on;
  });
  // One handler serves both radio buttons: they share a parent and so exclude each other, and
  // rbDirekt toggles whichever of them is clicked.
  connect(rbDirekt, &QRadioButton::toggled, this, [this](bool on) {
    if (updating_) return;
    modell_->Zustand.Direkt = on;
    modell_->UpdateVertreterListen();
    fillVertreter();
    UpdateAktionen();
  });
  // Reads both lists, whichever tab is in front, so the choice in the hidden one is kept too. The
  // list rows match the model's vectors one to one: with three missing teachers row 2 is
  // FehlendeLehrer[2], while row -1 (nothing chosen) or 3 gives null.
  auto fehlendGewaehlt = [this] {
    if (updating_) return;
    TErstellenZustand& z = modell_->Zustand;
    z.Oben = pgcFehlend->currentIndex() == 1 ? TObenTab::Raeume : TObenTab::Lehrer;
    const int lr = lstLehrer->currentRow(), rr = lstRaeume->currentRow();
    z.Lehrer = lr >= 0 && lr < int(modell_->FehlendeLehrer.size()) ? modell_->FehlendeLehrer[size_t(lr)] : nullptr;
    z.Raum = rr >= 0 && rr < int(modell_->FehlendeRaeume.size()) ? modell_->FehlendeRaeume[size_t(rr)] : nullptr;
    AuswahlAktualisieren();
  };
  connect(lstLehrer, &QListWidget::currentRowChanged, this, fehlendGewaehlt);
  connect(lstRaeume, &QListWidget::currentRowChanged, this, fehlendGewaehlt);
  connect(pgcFehlend, &QTabWidget::currentChanged, this, fehlendGewaehlt);
  // Qt reports index -1 when no tab is current; clamping turns it into 0 before the cast, so Unten
  // keeps a valid value.
  connect(pgcVertreter, &QTabWidget::currentChanged, this, [this](int index) {
    if (updating_) return;
    modell_->Zustand.Unten = TUntenTab(std::clamp(index, 0, 3));
    UpdateAktionen();
  });
  // Hands the model the record behind the visible row, or -1 without a current row. The candidates
  // depend on the item, so they are refilled before the plans and the allowed actions are worked
  // out.
  connect(grdTermine2, &TDataGrid::CurrentRecordChanged, this, [this] {
    if (updating_) return;
    const QModelIndex i = grdTermine2->currentIndex();
    modell_->TerminGewaehlt(i.isValid() ? grdTermine2->RecordOfRow(i.row()) : -1);
    fillVertreter();
    ShowPlaene(nullptr);
    UpdateAktionen();
  });
  connect(grdVertreter, &TDataGrid::CurrentRecordChanged, this, [this] { vertreterGewaehlt(); });
  connect(grdRaeume, &TDataGrid::CurrentRecordChanged, this, [this] { vertreterGewaehlt(); });
  connect(lstFaecher, &QListWidget::currentRowChanged, this, [this](int row) {
    modell_->Zustand.Fach = row;
    UpdateAktionen();
  });
  connect(frmAufsicht, &QTreeWidget::currentItemChanged, this, [this] {
    modell_->Zustand.Aufsichtslehrer = frmAufsicht->GetLehrer();
    ShowPlaene(modell_->Zustand.Aufsichtslehrer);
    UpdateAktionen();
  });
  // A double click on a candidate runs "Einsetzen" when it may.
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(grdVertreter),
                               static_cast<QAbstractItemView*>(grdRaeume),
                               static_cast<QAbstractItemView*>(lstFaecher),
                               static_cast<QAbstractItemView*>(frmAufsicht)})
    connect(v, &QAbstractItemView::doubleClicked, this, [this] {
      if (aktionen_.Einsetzen) Einsetzen();
    });
  connect(tabPlaene, &QTabBar::currentChanged, this, [this](int i) { planTabGewaehlt(i); });
  // The candidate lists' popup menu: the same four actions.
  auto* popup = new QMenu(this);
  actEinsetzen = popup->addAction("&Einsetzen", this, [this] { Einsetzen(); });
  actStillarbeit = popup->addAction("&Stillarbeit", this, [this] { Stillarbeit(); });
  actFrei = popup->addAction("&Frei", this, [this] { Frei(); });
  actLoeschen = popup->addAction(msg::Loeschen, this, [this] { Loeschen(); });
  for (QWidget* v : {static_cast<QWidget*>(grdVertreter), static_cast<QWidget*>(grdRaeume),
                     static_cast<QWidget*>(lstFaecher), static_cast<QWidget*>(frmAufsicht)}) {
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(v, &QWidget::customContextMenuRequested, this,
            [popup, v](const QPoint& at) { popup->popup(v->mapToGlobal(at)); });
  }
  // The one open instance only once it is whole: a construction that throws leaves none.
  gErstellenFenster = this;
}

void TErstellenFenster::buildGrids() {
  TerminBilder = new TBasaltImageList(16, 16, this);
  // The order gives the image numbers: 0 done, 1 conflict, 2 release. TerminStatus() is used
  // directly as such a number, and fillFehlend asks for image 2 by its literal value.
  for (int bild : {vbild::Erledigt, vbild::Widerspruch, vbild::Freistellung})
    TerminBilder->Add(VertretungsBild(bild));
  efFelder(termineDS_, TerminSpalten());
  // The entry indexes behind the choice columns ("Art", "Qualität"); null for none.
  for (const auto& s : TerminSpalten())
    if (s.Editierbar && s.Art == TSpaltenArt::Auswahl)
      termineDS_.AddField(std::string(s.Name) + "Nr", TFieldType::ftInteger);
  TextAuswahl(artenDS_, &arten_);
  TextAuswahl(qualitaetenDS_, &qualitaeten_);
  efFelder(vertreterDS_, VertreterSpalten());
  efFelder(raeumeDS_, VRaumSpalten());
  // The count and value callbacks read the model's vectors at the moment of the call; nothing is
  // copied into the sources.
  termineDS_.OnCountRecords = [this](TVirtualData&, int& n) { n = int(modell_->TermineListe.size()); };
  // Answers for two sorts of field: a "Nr" field gives the index of the chosen entry, so the third
  // entry is 2, and a column field gives its text. Without an entry v is left as it came.
  termineDS_.OnGetFieldValue = [this](TVirtualData&, int pos, const TField& f, Variant& v) {
    if (const auto c = eintragSpalte(f)) {
      const int i = modell_->TerminEintrag(pos, *c);
      if (i >= 0) v = int64_t{i};
      return;
    }
    v = modell_->TerminText(pos, SpalteAnPlatz(TerminSpalten(), f.Index()));
  };
  // The reverse of the callback above: a null in a "Nr" field becomes -1, a null text the empty
  // string. Only when the model reports a real change do the other windows hear of it, with this
  // window as sender, so that it does not refresh itself while the cell is being posted.
  termineDS_.OnSetFieldValue = [this](TVirtualData&, int pos, const TField& f, const Variant& v) {
    bool changed = false;
    if (const auto c = eintragSpalte(f))
      changed = modell_->SetTerminEintrag(pos, *c, VarIsNull(v) ? -1 : int(std::get<int64_t>(v)));
    else
      changed = modell_->SetTerminText(pos, SpalteAnPlatz(TerminSpalten(), f.Index()),
                                       VarIsNull(v) ? std::string() : std::get<std::string>(v));
    if (changed) app().BroadcastPlanChange(this);
  };
  // An edited row is its change record: the items are collected anew on every refresh.
  termineDS_.OnGetRecordHandle = [this](TVirtualData&, int pos) -> const void* {
    return modell_->TermineListe[size_t(pos)].Aenderung;
  };
  // Only a row with a change record can be edited.
  termineDS_.BeforeEdit = [this](TVirtualData& d) {
    // RecNo() counts from 1 and the model's rows from 0, so record 1 asks about row 0. The
    // exception keeps the edit from starting.
    if (!modell_->IsTerminEditierbar(d.RecNo() - 1)) throw EAbort();
  };
  vertreterDS_.OnCountRecords = [this](TVirtualData&, int& n) { n = int(modell_->VertreterListe.size()); };
  vertreterDS_.OnGetFieldValue = [this](TVirtualData&, int pos, const TField& f, Variant& v) {
    const TVertreterSpalte c = SpalteAnPlatz(VertreterSpalten(), f.Index());
    // The number columns sort by value.
    if (f.DataType() == TFieldType::ftFloat)
      v = modell_->VertreterWert(pos, c);
    else
      v = modell_->VertreterText(pos, c);
  };
  raeumeDS_.OnCountRecords = [this](TVirtualData&, int& n) { n = int(modell_->VRaeumeListe.size()); };
  raeumeDS_.OnGetFieldValue = [this](TVirtualData&, int pos, const TField& f, Variant& v) {
    v = modell_->RaumText(pos, SpalteAnPlatz(VRaumSpalten(), f.Index()));
  };
  // Opened only now that the fields and callbacks are in place, and before the grids are built on
  // the sources.
  for (TVirtualData* d : {&termineDS_, &vertreterDS_, &raeumeDS_}) d->Open();
  grdTermine2 = new TDataGrid(termineDS_, this);
  grdTermine2->setObjectName("grdTermine2");
  grdTermine2->SetColumns(efSpalten(TerminSpalten()));
  grdTermine2->FindColumn("Art")->Lookup = &artenDS_;
  grdTermine2->FindColumn("Qualitaet")->Lookup = &qualitaetenDS_;
  grdTermine2->PostAtOnce = true;
  // Centres the image by subtracting its own centre from that of the cell: in a cell of 20 by 20
  // at the origin the centre is (9, 9), that of a 16 pixel image (7, 7), so it is drawn from (2,
  // 2).
  grdTermine2->DrawSymbol = [this](QPainter& p, const QRect& r, int record) {
    const QPixmap bild = TerminBilder->Image(modell_->TerminStatus(record));
    if (!bild.isNull()) p.drawPixmap(r.center() - bild.rect().center(), bild);
    return true;
  };
  // Returning false leaves the drawing to the grid, true means the cell is finished. Only cells of
  // a completed row or with a changed value are drawn here. A selected row gets neither the
  // completed colour nor the changed text colour, so that the highlight stays readable; bold type
  // still marks the change.
  grdTermine2->DrawCell = [this](QPainter& p, const QStyleOptionViewItem& o,
                                 const TDataGridColumn& c, int record) {
    const TOptLokal& opt = app().Optionen();
    const bool selected = o.state & QStyle::State_Selected;
    const bool komplett = !selected && modell_->IsTerminKomplett(record);
    if (c.Editor == TSpaltenEditor::Symbol) {
      // The status image comes on top of the row's colour.
      if (komplett) p.fillRect(o.rect, efFarbe(opt.VPlanVollstaendig));
      return false;
    }
    const TField* f = termineDS_.FindField(c.FieldName);
    const bool geaendert = f && modell_->IsGeaendert(record, SpalteAnPlatz(TerminSpalten(), f->Index()));
    if (!komplett && !geaendert) return false;
    QStyleOptionViewItem v = o;
    if (komplett) v.backgroundBrush = efFarbe(opt.VPlanVollstaendig);
    if (geaendert) {
      v.font.setBold(true);
      if (!selected) v.palette.setColor(QPalette::Text, efFarbe(opt.StundenplanVInfos));
    }
    const QWidget* w = v.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &v, &p, w);
    return true;
  };
  grdVertreter = new TDataGrid(vertreterDS_, this);
  grdVertreter->setObjectName("grdVertreter");
  grdVertreter->SetColumns(efSpalten(VertreterSpalten()));
  // Target and difference in the plan's decimal places; they sort by value.
  for (const char* spalte : {"Soll", "Differenz"})
    grdVertreter->FindColumn(spalte)->FloatText = [this](double x) {
      return zeitlib::FloatToSummeStr(modell_->GetPlan().Eigenschaft(), x);
    };
  // Once sorted, a visible row no longer equals the record number, so handlers must go through
  // RecordOfRow() before they index the model's candidate list.
  grdVertreter->SetSortByHeader(true);
  grdRaeume = new TDataGrid(raeumeDS_, this);
  grdRaeume->setObjectName("grdRaeume");
  grdRaeume->SetColumns(efSpalten(VRaumSpalten()));
  grdRaeume->SetSortByHeader(true);
  {
    // The status column holds its longest text whole.
    const QFontMetrics fm(grdRaeume->font());
    const int status = PlatzVonSpalte(VRaumSpalten(), TVRaumSpalte::Status);
    // Starts from the present width, so the column can only grow. With 60 pixels now and a longest
    // text of 90 the result is 90 + 16 = 106.
    int breite = grdRaeume->horizontalHeader()->sectionSize(status);
    for (const char* t : TVertretungserstellung::RaumStatusTexte)
      breite = std::max(breite, fm.horizontalAdvance(QString::fromUtf8(t)) + 16);
    grdRaeume->horizontalHeader()->resizeSection(status, breite);
  }
  for (TDataGrid* g : {grdTermine2, grdVertreter, grdRaeume}) {
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
  }
}

// Finds the choice column whose key field this is, so "ArtNr" leads to the column named "Art". For
// an ordinary column field the result is empty, which tells the data callbacks to work with text.
std::optional<TTerminSpalte> TErstellenFenster::eintragSpalte(const TField& field) const {
  for (const auto& s : TerminSpalten())
    if (s.Art == TSpaltenArt::Auswahl && field.FieldName() == std::string(s.Name) + "Nr") return s.Spalte;
  return std::nullopt;
}

// The section and the saved properties are named before the base class call. The state is read
// from the controls after it, so that values restored there count, and the handlers for the date
// and cbxNurDatum are connected last, so that setting them up causes no refresh of its own.
void TErstellenFenster::FormCreate() {
  SettingsSection = "VertretungserstellungFenster";
  PropSaver()->OnSetProperty = [this](TkvPropSaver*, QObject* instance, const std::string& name,
                                      TkvVariant&, bool&) {
    // The plan frame's parent is the pane named "pnlRight". Its width is the one property that
    // planBreite_ has to be told about.
    if (instance == frmPlan->parentWidget() && name == "Width") planBreite_->Gespeichert();
  };
  PropSaver()->Properties << "cbxNurDatum.Checked" << "cbxTermineUnabhaengig.Checked"
                          << "pnlRight.Width" << "pnlFehlend.Height" << "pnlStundenplan.Height";
  TMDIFenster::FormCreate();
  if (TkvStorage* store = Host().SettingsStore(); store) {
    grdTermine2->RestoreLayout(kTermineLayout);
    grdVertreter->RestoreLayout(kVertreterLayout);
  }
  TAppFenster& a = app();
  // A member, because the environment given to the plan frame points into it and the frame
  // outlives this method. Default layouts are added to this copy only, not to the program's shared
  // layouts.
  layouts_ = std::make_unique<TScreenLayouts>();
  *layouts_ = ScreenLayouts();
  if (layouts_->VPlan.Count() == 0) layouts_->VPlan.AddDefaults();
  TWochenplanUmgebung env;
  env.Layouts = &layouts_->VPlan;
  env.AusgewaehlteWoche = a.Rahmen().Woche();
  env.Farben = TStundenplanFarben::FromOptionen(a.Optionen());
  frmPlan->SetUmgebung(env, a.Optionen().UseTextComplementColor);
  frmPlan->Init(modell_->GetPlan().Eigenschaft().StdSichtbar);
  modell_->Zustand.Datum = std::floor(zeitlib::Today());
  // Copied by hand because this box has no handler yet. cbxTermineUnabhaengig was connected in
  // build(), so a tick set since then has already reached the model.
  modell_->Zustand.NurDatum = cbxNurDatum->isChecked();
  updating_ = true;
  edtDatum->setDate(AlsQDate(modell_->Zustand.Datum));
  updating_ = false;
  Aktualisieren();
  connect(cbxNurDatum, &QCheckBox::toggled, this, [this](bool on) {
    modell_->Zustand.NurDatum = on;
    Aktualisieren();
  });
  connect(edtDatum, &QDateEdit::dateChanged, this, [this](const QDate& d) {
    if (!updating_) SetDatum(AlsDatum(d));
  });
}

void TErstellenFenster::FormActivate() {
  app().ZeigeBearbeitenMenue(ErstellenMenue);
  UpdateAktionen();
}

void TErstellenFenster::PlanGeaendert(QObject* sender) {
  // Notices sent by this window are ignored. The actions and the plan half have refreshed it
  // before they broadcast, and after a cell edit the rows are to stay as they are.
  if (sender != this) Aktualisieren();
}

// Empty because the window goes by its own date field: planTabGewaehlt derives the week of the
// plan half from the item's date or that field, not from the selected week.
void TErstellenFenster::WocheGeaendert(QObject*) {}

// Only the item grid can hold an open edit; the two candidate grids have no write callback.
void TErstellenFenster::PostEdits() { grdTermine2->PostEdit(); }

void TErstellenFenster::SetDatum(TDateTime date) {
  // Drops the time of day, the fraction of the value: 45000.75 becomes 45000.
  modell_->Zustand.Datum = std::floor(double(date));
  Aktualisieren();
}

// The full refresh. The names for the choice columns come first, then the model's lists, then the
// missing teachers and rooms, and at the end what depends on the selection. Painting is off
// meanwhile, so the half-filled lists do not flicker.
void TErstellenFenster::Aktualisieren() {
  BusyScope busy;
  updating_ = true;
  setUpdatesEnabled(false);
  try {
    const TSchluessel& keys = modell_->GetPlan().SchluesselVerzeichnisse();
    arten_ = Bezeichnungen(keys.Vertretungslehrerarten());
    qualitaeten_ = Bezeichnungen(keys.Vertretungsqualitaeten());
    artenDS_.Refresh();
    qualitaetenDS_.Refresh();
    modell_->Aktualisieren();
    fillFehlend();
    updating_ = false;
    AuswahlAktualisieren();
  } catch (...) {
    // Both switches must be put back before the exception goes on; otherwise the handlers would go
    // on ignoring the user and the window would no longer repaint.
    updating_ = false;
    setUpdatesEnabled(true);
    throw;
  }
  setUpdatesEnabled(true);
}

// Refills both lists and finds the selected entry again by its pointer. If it is gone, row stays
// -1 and nothing is selected. Runs with updating_ set by the caller, so the row changes do not
// write to the model.
void TErstellenFenster::fillFehlend() {
  const QColor komplett = efFarbe(app().Optionen().VPlanVollstaendig);
  auto fill = [&](QListWidget* list, const auto& items, auto* selected, bool lehrer) {
    list->clear();
    int row = -1;
    for (size_t i = 0; i < items.size(); ++i) {
      auto* x = items[i];
      QString text = q(x->Kuerzel);
      // The name is added only if it differs from the short form: "MEI" with the name "Meier"
      // shows both, a room called "R12" in both fields shows it once.
      if (x->GetName() != x->Kuerzel) text += "    " + q(x->GetName());
      auto* item = new QListWidgetItem(lehrer ? text : " " + text, list);
      if (modell_->IsFehlendKomplett(x)) item->setBackground(komplett);
      // Resolved at compile time, so that HasFreistellung() is compiled for teachers only and not
      // for the room list.
      if constexpr (std::is_same_v<std::decay_t<decltype(x)>, TLehrer*>)
        if (lehrer && modell_->HasFreistellung(x)) item->setIcon(QIcon(TerminBilder->Image(2)));
      if (x == selected) row = int(i);
    }
    list->setCurrentRow(row);
  };
  fill(lstLehrer, modell_->FehlendeLehrer, modell_->Zustand.Lehrer, true);
  fill(lstRaeume, modell_->FehlendeRaeume, modell_->Zustand.Raum, false);
}

// The partial refresh after a different teacher, room or tab was chosen; the lists of missing
// teachers and rooms stay as they are.
void TErstellenFenster::AuswahlAktualisieren() {
  updating_ = true;
  modell_->AuswahlAktualisieren();
  lblTermine->setText(q(modell_->Kopfzeile()));
  fillTermine();
  fillVertreter();
  // Must be cleared before ShowPlaene: planTabGewaehlt returns while the flag is set, and the plan
  // half would keep showing the old plan.
  updating_ = false;
  tabs_.clear();
  ShowPlaene(nullptr);
  UpdateAktionen();
}

void TErstellenFenster::fillTermine() {
  // The infos offered follow the missing list shown.
  const TVOptionen& o = modell_->GetPlan().VOptionen();
  grdTermine2->FindColumn("Info")->Vorgaben =
      modell_->Zustand.Oben == TObenTab::Raeume ? o.RaumInfos : o.LehrerInfos;
  termineDS_.Refresh();
  grdTermine2->reset();
  const int row = modell_->Zustand.Termin;
  // reset() has dropped the grid's current cell, so the item chosen in the model is made current
  // again, its record number translated into a visible row. With -1 none becomes current.
  if (row >= 0) grdTermine2->setCurrentIndex(grdTermine2->model()->index(grdTermine2->RowOfRecord(row), 1));
}

void TErstellenFenster::fillVertreter() {
  // The old value is put back at the end instead of false, because AuswahlAktualisieren calls this
  // with the flag already set and still needs it afterwards. ShowPlaene and UpdateAktionen do the
  // same.
  const bool was = updating_;
  updating_ = true;
  vertreterDS_.Refresh();
  raeumeDS_.Refresh();
  grdVertreter->reset();
  grdRaeume->reset();
  if (lstFaecher->count() != int(modell_->Faecher.size())) {
    lstFaecher->clear();
    for (TFach* f : modell_->Faecher) lstFaecher->addItem(q(f->Kuerzel));
  }
  // The handler of this list does not look at updating_, so dropping a current row also sets
  // Zustand.Fach to -1.
  lstFaecher->setCurrentRow(-1);
  frmAufsicht->Leeren();
  const TXTermin* item = modell_->GetTermin();
  // The supervision list is filled only for an item that is a supervision; for others, or with no
  // item, it stays empty.
  if (item && item->IsAufsicht()) {
    frmAufsicht->SetAufsicht(TAufsichtsSlot::Fuer(*item->Termin, item->Datum));
    frmAufsicht->Fill(modell_->GetPlan(), app().Rahmen().Woche());
  }
  updating_ = was;
}

void TErstellenFenster::vertreterGewaehlt() {
  if (updating_) return;
  TErstellenZustand& z = modell_->Zustand;
  const QModelIndex v = grdVertreter->currentIndex();
  const QModelIndex r = grdRaeume->currentIndex();
  z.Vertreter = v.isValid() ? grdVertreter->RecordOfRow(v.row()) : -1;
  z.VRaum = r.isValid() ? grdRaeume->RecordOfRow(r.row()) : -1;
  // The plan to show first: the chosen room while the room tab is active, otherwise the teacher of
  // the chosen candidate. If there is neither, null goes to the model.
  TPlanStammdatum* lead = nullptr;
  if (z.Unten == TUntenTab::Raeume && z.VRaum >= 0 && z.VRaum < int(modell_->VRaeumeListe.size()))
    lead = modell_->VRaeumeListe[size_t(z.VRaum)].Raum;
  else if (const TVertreter* c = modell_->GetVertreter())
    lead = c->Lehrer;
  ShowPlaene(lead);
  UpdateAktionen();
}

// Keeps tab i of the bar in step with tabs_[i]. With three elements the first tab is renamed and
// two are added; with none a single blank tab remains and the plan half keeps its last plan.
void TErstellenFenster::ShowPlaene(TPlanStammdatum* lead) {
  const bool was = updating_;
  updating_ = true;
  tabs_ = modell_->Planelemente(lead);
  while (tabPlaene->count() > 1) tabPlaene->removeTab(tabPlaene->count() - 1);
  tabPlaene->setTabText(0, "");
  for (size_t i = 0; i < tabs_.size(); ++i) {
    if (i == 0)
      tabPlaene->setTabText(0, q(tabs_[0]->Kuerzel));
    else
      tabPlaene->addTab(q(tabs_[i]->Kuerzel));
  }
  tabPlaene->setCurrentIndex(0);
  updating_ = was;
  // Called directly, since the bar's own signal was held back above and would not come anyway if
  // tab 0 was current already. If the caller has updating_ set, this does nothing.
  planTabGewaehlt(0);
}

void TErstellenFenster::planTabGewaehlt(int index) {
  if (updating_ || index < 0 || index >= int(tabs_.size())) return;
  const TXTermin* item = modell_->GetTermin();
  const TEigenschaft& e = modell_->GetPlan().Eigenschaft();
  // The chosen item's date goes before that of the window, because the item can lie on another day
  // and even in another week.
  const TDateTime date = item ? item->Datum : modell_->Zustand.Datum;
  frmPlan->SetWoche(zeitlib::GetPlanWocheVonDatum(e, date));
  frmPlan->SetStammdatum(tabs_[size_t(index)]);
  frmPlan->Redraw();
  if (item) SetGridPosition(*frmPlan->grdPlan, e, zeitlib::GetWochentagNr(item->Datum), item->Position);
}

void TErstellenFenster::UpdateAktionen() {
  // Hiding or switching tabs makes Qt send currentChanged, whose handler calls this method again;
  // the flag stops that loop.
  const bool was = updating_;
  updating_ = true;
  aktionen_ = modell_->UpdateAktionen();
  const TVertreterTabs tabs = modell_->GetTabs();
  pgcVertreter->setTabVisible(0, tabs.Lehrer);
  pgcVertreter->setTabVisible(1, tabs.Raeume);
  pgcVertreter->setTabVisible(2, tabs.Faecher);
  pgcVertreter->setTabVisible(3, tabs.Aufsicht);
  pgcVertreter->setCurrentIndex(int(tabs.Aktiv));
  modell_->Zustand.Unten = tabs.Aktiv;
  // Asked once more because the active tab has just been written to the state, and the answer has
  // to fit that tab.
  aktionen_ = modell_->UpdateAktionen();
  btnEinsetzen->setEnabled(aktionen_.Einsetzen);
  btnFrei->setEnabled(aktionen_.Frei);
  btnStillarbeit->setEnabled(aktionen_.Stillarbeit);
  btnLoeschen->setEnabled(aktionen_.Loeschen);
  actEinsetzen->setEnabled(aktionen_.Einsetzen);
  actFrei->setEnabled(aktionen_.Frei);
  actStillarbeit->setEnabled(aktionen_.Stillarbeit);
  actLoeschen->setEnabled(aktionen_.Loeschen);
  cbxTermineUnabhaengig->setEnabled(aktionen_.Unabhaengig);
  rbDirekt->setEnabled(aktionen_.Modus);
  rbIndirekt->setEnabled(aktionen_.Modus);
  // Comes after aktionen_ is final, as the enable checks of the menu commands read it.
  app().UpdateMenus();
  updating_ = was;
}

// The common path of the four actions, given as a pointer to the model's method. False from the
// model means nothing was changed, and then there is neither a refresh nor a notice.
void TErstellenFenster::run(bool (TVertretungserstellung::*action)()) {
  // Every window's open edit goes in before the change, not only this window's; the item and
  // the candidate chosen stay chosen while it does.
  app().NachOffenenEingaben([&] {
    bool changed = false;
    try {
      changed = (modell_.get()->*action)();
    } catch (const std::exception& e) {
      MessageBoxRequest box;
      ShowMessageText(box, e.what());
      // Brings the lists back in line with whatever the model holds after the failure; the other
      // windows get no notice.
      Aktualisieren();
      return;
    }
    if (!changed) return;
    Aktualisieren();
    app().BroadcastPlanChange(this);
  });
}

void TErstellenFenster::Einsetzen() { run(&TVertretungserstellung::Einsetzen); }
void TErstellenFenster::Frei() { run(&TVertretungserstellung::Frei); }
void TErstellenFenster::Stillarbeit() { run(&TVertretungserstellung::Stillarbeit); }
void TErstellenFenster::Loeschen() { run(&TVertretungserstellung::Loeschen); }

// Periods count from 1 and grid rows from 0, so period 3 goes to row 2. Period -1 stands for no
// position and leaves the grid where it is.
void SetGridPosition(TScheduleGrid& grid, const TEigenschaft& e, int weekday, int period) {
  if (period == -1) return;
  grid.SetCol(zeitlib::WochentagToTagIndex(e, weekday));
  grid.SetRow(period - 1);
  grid.SetSubRow(1);
}

// Moves the grid to the current time. The position n counts from 1, the conversion from 0, so n =
// 5 is passed on as 4 and split into row p and sub-row u. With n at 0 or below neither the
// selected week nor the grid changes.
void SetGridJetzt(TScheduleGrid& grid, const TEigenschaft& e, TAusgewaehlteWoche& sel) {
  const int n = zeitlib::GetAktuellePosition(e);
  if (n <= 0) return;
  SetWocheHeute(e, sel);
  int p = 0, u = 0;
  zeitlib::EinheitenToPosition(e, n - 1, p, u);
  grid.SetCol(zeitlib::WochentagToTagIndex(e, zeitlib::GetHeutigerWochentag()));
  grid.SetRow(p);
  grid.SetSubRow(u);
}

TErstellenFenster* ShowErstellenFenster(TAppFenster& app) {
  // At most one such window is kept: an existing one is shown and activated instead of creating a
  // second.
  if (TErstellenFenster* w = TErstellenFenster::Instance()) {
    w->show();
    if (QMdiArea* area = w->mdiArea()) area->setActiveSubWindow(w);
    return w;
  }
  return CreateMDIChild<TErstellenFenster>(app, ErstellenFensterArt);
}

void RegisterErstellenFenster(TAppFenster& app) {
  app.RegisterBefehl("cmdAnsichtVertretungserstellung", [&app] { ShowErstellenFenster(app); });
  app.WindowTypes.Register<TErstellenFenster>(ErstellenFensterArt);
  // One row for each action command: its name, the window method to run and the flag in TAktionen
  // that permits it. Command, menu state and buttons thus depend on the same flags.
  struct Aktion {
    const char* Name;
    void (TErstellenFenster::*Run)();
    bool TAktionen::*An;
  };
  static const Aktion aktionen[] = {
      {"cmdVertretungEinsetzen", &TErstellenFenster::Einsetzen, &TAktionen::Einsetzen},
      {"cmdVertretungStillarbeit", &TErstellenFenster::Stillarbeit, &TAktionen::Stillarbeit},
      {"cmdVertretungFrei", &TErstellenFenster::Frei, &TAktionen::Frei},
      {"cmdVertretungLoeschen", &TErstellenFenster::Loeschen, &TAktionen::Loeschen},
  };
  for (const Aktion& a : aktionen) {
    // Both lambdas look the window up when they are called instead of capturing it, so they stay
    // valid after it is closed. Without a window the command is disabled and running it does
    // nothing.
    app.Freigaben[a.Name] = [an = a.An] {
      TErstellenFenster* w = TErstellenFenster::Instance();
      return w && w->Aktionen().*an;
    };
    app.RegisterBefehl(a.Name, [run = a.Run] {
      if (TErstellenFenster* w = TErstellenFenster::Instance()) (w->*run)();
    });
  }
}

}  // namespace tessera::coverdesk
