/*
 * Lets the user enter, change and delete the absence periods of teachers, classes and rooms, with
 * one tabbed planner page per kind on the left and the week plan of the current item on the right.
 * Clicks in either half are written into one shared model (page, item, date, selected range, grid
 * cell), which then answers which commands are possible. Buttons, menu actions and registered
 * application commands follow that answer. A booking runs in the model, which asks its questions
 * through callbacks set here; afterwards the bars and the week plan are refreshed and the other
 * windows are told. The widgets are built in the constructor, while FormCreate supplies layouts
 * and colours and does the first fill.
 */
#include "coverplanner/ui/fensterfehlend.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

#include "coverplanner/meldungen.h"
#include "coverplanner/ui/erstellungsdialoge.h"
#include "coverplanner/ui/fehlzeitdialoge.h"
#include "coverplanner/ui/fensterapplikation.h"
#include "coverplanner/ui/fenstererstellen.h"
#include "coverplanner/ui/stundenkontendialoge.h"
#include "foundation/core/userservices.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/qtext.h"
#include "gridcontrols/ui/schedgrd.h"
#include "gridcontrols/ui/xplanner.h"
#include "model/fehlzeiten.h"
#include "model/covermodel/wochensuche.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/voptionen.h"
#include "model/zeitlib.h"
#include "planprint/screenlayouts.h"
#include "planprint/ui/stundenplanframe.h"

namespace tessera::coverdesk {

// The week plan of the current item; its data buttons step the window's week.
class TFehlendPlanFrame : public TStundenplanFrame {
 public:
  TFehlendPlanFrame(Plan& plan, TFehlendFenster& window, QWidget* parent)
      : TStundenplanFrame(plan, parent), window_(window) {}
  // Changes only the selected week in the frame's environment. Callers follow it with SetWoche and
  // a redraw, so that the plan shown and the environment agree.
  void SetWochenUmgebung(int week) {
    SetAusgewaehlteWoche(plan_.Eigenschaft(), env_.AusgewaehlteWoche, week);
  }

 protected:
  void grdPlanGotoNextData() override { window_.NaechsteWoche(); }
  void grdPlanGotoPrevData() override { window_.VorherigeWoche(); }

 private:
  TFehlendFenster& window_;
};

namespace {

// Does not own the window. It is set as the last step of build and reset by the destructor, so the
// commands registered below must test it for null each time they run.
TFehlendFenster* gFehlendFenster = nullptr;

// A day column holds its weekday and day of the month at least.
constexpr int kMindestTagesbreite = 24;

QPushButton* ffKnopf(const char* text, QWidget* parent, const char* name) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

// Turns a planner row into the list entry with the same index. Rows outside the list give null:
// with 5 entries, both -1 and 5 do. Callers rely on this for empty lists.
template <class L>
TPlanStammdatum* ffItem(L& list, int row) {
  return row >= 0 && row < list.Count() ? list[row] : nullptr;
}

}  // namespace

TFehlendFenster::TFehlendFenster(TMDIHost& host, uint8_t type) : TMDIFenster(host, type) {
  ui::setHelpContext(this, 20300);
  build();
}

TFehlendFenster::TFehlendFenster(TMDIHost& host, const std::string& key,
                                 const std::string& section, uint8_t type,
                                 const std::string& winID)
    : TMDIFenster(host, key, section, type, winID) {
  build();
}

TFehlendFenster::~TFehlendFenster() {
  // Reset first, so that an enable check from RegisterFehlendFenster that runs during the rest of
  // the teardown finds no window instead of a half-destroyed one.
  if (gFehlendFenster == this) gFehlendFenster = nullptr;
  if (QWidget* body = widget()) {
    // Deleting the widgets can still emit signals, for instance when the tab widget loses its
    // pages. The handlers connected with this window as receiver would then run on a window being
    // destroyed, so they are cut first.
    for (QObject* c : body->findChildren<QObject*>()) c->disconnect(this);
    // The widgets go while the members still exist. Their callbacks use the model, and the plan
    // frame was given a pointer into layouts_; left to the base class, they would outlive both.
    delete body;
  }
  // The pointer form of the cast yields null for a host of another type, where app() would throw
  // out of the destructor. The edit menu is put away only if it is still this window's, so that
  // another window's menu stays.
  auto* a = dynamic_cast<TAppFenster*>(&Host());
  if (a && a->SichtbaresBearbeitenMenue() == FehlendMenue) a->ZeigeBearbeitenMenue("");
  if (a) a->UpdateMenus();
}

TFehlendFenster* TFehlendFenster::Instance() { return gFehlendFenster; }

// The reference cast throws std::bad_cast when the host is not a TAppFenster. As build calls this
// early, such a window cannot be constructed.
TAppFenster& TFehlendFenster::app() { return dynamic_cast<TAppFenster&>(Host()); }

void TFehlendFenster::build() {
  setObjectName("FehlendFenster");
  setWindowTitle("Änderungszeiträume erfassen");
  TAppFenster& a = app();
  Plan& plan = a.Plandatei().GetPlan();
  modell_ = std::make_unique<TFehlendModell>(plan);
  // The model raises its questions through these three callbacks, which put up the dialogs with
  // this window as parent. They capture this, which is sound because the window owns the model.
  modell_->Fragen.Zeitraum = [this](TFehlzeitForm& form) {
    return ShowFehlzeitDialog(form, app().SettingsStore(), this);
  };
  modell_->Fragen.Verrechnen = [this](TKlasse* k, TKlassenVE* absence) {
    return ShowVerrechnenDialog(modell_->GetPlan(), k, absence, this);
  };
  modell_->Fragen.Anrechenstunde = [this](TLehrer* t, int32_t period, TDateTime date) {
    return ShowAnrechenStd(modell_->GetPlan(), t, period, date, this);
  };

  auto* body = new QWidget(this);
  auto* outer = new QHBoxLayout(body);
  outer->setContentsMargins(4, 4, 4, 4);
  splitter = new QSplitter(Qt::Horizontal, body);
  splitter->setObjectName("splitter");
  pgcSeiten = new QTabWidget(splitter);
  pgcSeiten->setObjectName("pgcSeiten");
  pgcSeiten->addTab(buildSeite(TFehlendSeite::Lehrer), "Lehrer");
  pgcSeiten->addTab(buildSeite(TFehlendSeite::Klassen), "Klassen");
  pgcSeiten->addTab(buildSeite(TFehlendSeite::Raeume), "Räume");
  auto* right = new QWidget(splitter);
  auto* rv = new QVBoxLayout(right);
  rv->setContentsMargins(0, 0, 0, 0);
  lblItem = new QLabel(right);
  lblItem->setObjectName("lblItem");
  QFont bold = lblItem->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  lblItem->setFont(bold);
  rv->addWidget(lblItem);
  frmPlan = new TFehlendPlanFrame(plan, *this, right);
  grdPlan = frmPlan->grdPlan;
  rv->addWidget(frmPlan, 1);
  // Once the user set the pages' width, they keep it; the week plan takes what the window gains
  // or loses. Until then the week plan shows every day with its date, and the pages keep their
  // standard width where there is room.
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  planBreite_ = new TWochenBreite(*splitter, *frmPlan, int(plan.Eigenschaft().GetTageProWoche()),
                                  StandardSeitenbreite);
  outer->addWidget(splitter);
  setWidget(body);
  resize(1180, 560);
  // The pages' width is kept as the splitter's, which a plain geometry would not move.
  PropSaver()->Properties.push_back("pgcSeiten.Width");
  // Restores the saved page width through the splitter, since a width set on the tab widget itself
  // would be undone by the splitter's layout. A value that is not a positive int32 is dropped. The
  // plan gets the rest but at least 1: with a splitter 1000 wide, a saved 400 gives 400 and 600;
  // with one 300 wide it gives 400 and 1.
  PropSaver()->OnSetProperty = [this](TkvPropSaver*, QObject* instance, const std::string& name,
                                      TkvVariant& value, bool& allow) {
    if (instance != pgcSeiten || name != "Width") return;
    allow = false;
    if (const int32_t* w = std::get_if<int32_t>(&value); w && *w > 0) {
      splitter->setSizes({*w, std::max(1, splitter->width() - *w)});
      planBreite_->Gespeichert();
    }
  };

  // The key names after the tab character are only shown in the menu's shortcut column; they bind
  // no key.
  popup = new QMenu(this);
  actEintragen = popup->addAction("Zeitraum &eintragen\tF5", this, [this] { ZeitraumEintragen(); });
  actAendern = popup->addAction("&Zeitraum ändern...\tF6", this, [this] { ZeitraumAendern(); });
  actLoeschen = popup->addAction("Zeitraum lö&schen", this, [this] { ZeitraumLoeschen(); });
  popup->addSeparator();
  actAnrechenstunde =
      popup->addAction("&Anrechenstunde eintragen\tF8", this, [this] { AnrechenstundeEintragen(); });
  actPlan = popup->addAction("&Plan anzeigen\tF9", this, [this] { PlanAnzeigen(); });
  grdPlan->SetPopupMenu(popup);
  for (TXPlanner* p : {plnLehrer, plnKlassen, plnRaeume}) {
    p->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(p, &QWidget::customContextMenuRequested, this,
            [this, p](const QPoint& at) { popup->popup(p->mapToGlobal(at)); });
  }
  grdPlan->OnClick = [this](TScheduleGrid& g) { GridKlick(g.Col(), g.AbsRow()); };
  grdPlan->OnDblClick = [this](TScheduleGrid& g) {
    // The click is handled first, so that befehle_ describes the cell under the cursor before it
    // decides whether a period may be entered.
    GridKlick(g.Col(), g.AbsRow());
    if (befehle_.Eintragen) ZeitraumEintragen();
  };
  // Connected after the pages were added, so adding them does not trigger it. While updating_ is
  // set, the page is being changed by SetSeite itself, and reacting would run that method a second
  // time. The clamp turns the index -1, which Qt reports for no page, into the first page.
  connect(pgcSeiten, &QTabWidget::currentChanged, this, [this](int i) {
    if (updating_) return;
    SetSeite(TFehlendSeite(std::clamp(i, 0, 2)));
  });
  // The one open instance only once it is whole: a construction that throws leaves none.
  gFehlendFenster = this;
}

// Refits the day columns when a planner's viewport changes size, and passes the event on
// unconsumed. The filter is installed page by page in buildSeite before the planner members are
// all assigned, hence the null check.
bool TFehlendFenster::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::Resize)
    for (TXPlanner* p : {plnLehrer, plnKlassen, plnRaeume})
      if (p && watched == p->viewport())
        tagesbreite(*p, static_cast<QResizeEvent*>(e)->size().width());
  return TMDIFenster::eventFilter(watched, e);
}

// Spreads the viewport, less the row header and the row strip, over the days from today on, with
// kMindestTagesbreite as the least width. The past days are left out of the count because the view
// starts at today and they are reached by scrolling back. Both the default width and the width of
// every existing column are set.
void TFehlendFenster::tagesbreite(TXPlanner& p, int viewport) {
  const int w = PlanerTagesbreite(viewport - p.VertHeaderWidth() - p.RowStripWidth(),
                                  tageAbHeute_, kMindestTagesbreite);
  p.SetColWidth(w);
  for (int i = 0; i < p.ColCount(); ++i) p.ColWidths().Set(i, w);
  p.Rebuild();
}

// Builds one page and stores its widgets in the members of that kind. Teachers get a reason and a
// check box; classes and rooms share a layout of info text and note. The model must already exist,
// because the planner callbacks set here read it.
QWidget* TFehlendFenster::buildSeite(TFehlendSeite seite) {
  auto* page = new QWidget(pgcSeiten);
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(2, 2, 2, 2);
  auto* planner = new TXPlanner(page);
  planner->setObjectName(seite == TFehlendSeite::Lehrer    ? "plnLehrer"
                         : seite == TFehlendSeite::Klassen ? "plnKlassen"
                                                           : "plnRaeume");
  planner->SetColWidth(kMindestTagesbreite);
  planner->viewport()->installEventFilter(this);
  planner->SetRowHeight(20);
  planner->SetHorzHeaderHeight(51);
  planner->SetVertHeaderWidth(56);
  planner->SetVertMargin(2);
  planner->Selection().SetOptions(gsoEnableMultiSelect);
  // Bars are the stored periods: dragging must not move or size them.
  planner->OnMove = [](XGridCore&, bool& accept) { accept = false; };
  planner->OnSize = [](XGridCore&, bool& accept) { accept = false; };
  // The header text is looked up in the plan on demand, by the same rule that SelectItem uses: the
  // planner row is the index in the list. Both must change together.
  planner->OnGetVertHeaderStr = [this, seite](XPlannerCore&, int row, std::string& text) {
    Plan& plan = modell_->GetPlan();
    TPlanStammdatum* item = seite == TFehlendSeite::Lehrer    ? ffItem(plan.Lehrer(), row)
                            : seite == TFehlendSeite::Klassen ? ffItem(plan.Klassen(), row)
                                                              : ffItem(plan.Raeume(), row);
    text = item ? item->Kuerzel : std::string();
  };
  planner->OnClick = [this, seite](TXGridView&) { planerKlick(seite); };
  planner->OnDblClick = [this, seite](TXGridView&) {
    planerKlick(seite);
    if (befehle_.Eintragen) ZeitraumEintragen();
  };
  v->addWidget(planner, 1);
  auto* panel = new QHBoxLayout;
  if (seite == TFehlendSeite::Lehrer) {
    plnLehrer = planner;
    cbxFehlgrund = new QComboBox(page);
    cbxFehlgrund->setObjectName("cbxFehlgrund");
    cbxFehlgrund->setMinimumContentsLength(16);
    auto* label = new QLabel("&Fehlgrund", page);
    label->setBuddy(cbxFehlgrund);
    cbxVerrechnen = new QCheckBox(msg::AlsFehlstundenVerrechnen, page);
    cbxVerrechnen->setObjectName("cbxVerrechnen");
    btnLehrerEintragen = ffKnopf("Ei&ntragen", page, "btnLehrerEintragen");
    panel->addWidget(label);
    panel->addWidget(cbxFehlgrund);
    panel->addWidget(cbxVerrechnen);
    panel->addStretch();
    panel->addWidget(btnLehrerEintragen);
    connect(btnLehrerEintragen, &QPushButton::clicked, this, [this] { ZeitraumEintragen(); });
  } else {
    auto* info = new QComboBox(page);
    info->setMinimumContentsLength(16);
    auto* note = new QLineEdit(page);
    auto* button = ffKnopf("Ei&ntragen", page, "");
    if (seite == TFehlendSeite::Klassen) {
      plnKlassen = planner;
      cbxKlassenInfo = info;
      edtKlassenBemerkung = note;
      btnKlassenEintragen = button;
      info->setObjectName("cbxKlassenInfo");
      note->setObjectName("edtKlassenBemerkung");
      button->setObjectName("btnKlassenEintragen");
    } else {
      plnRaeume = planner;
      cbxRaumInfo = info;
      edtRaumBemerkung = note;
      btnRaeumeEintragen = button;
      info->setObjectName("cbxRaumInfo");
      note->setObjectName("edtRaumBemerkung");
      button->setObjectName("btnRaeumeEintragen");
      // Room texts may also be typed.
      info->setEditable(true);
    }
    panel->addWidget(new QLabel("Info", page));
    panel->addWidget(info);
    panel->addWidget(new QLabel("Bemerkung", page));
    panel->addWidget(note, 1);
    panel->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this] { ZeitraumEintragen(); });
  }
  v->addLayout(panel);
  return page;
}

TXPlanner* TFehlendFenster::planer(TFehlendSeite seite) const {
  return seite == TFehlendSeite::Lehrer ? plnLehrer
         : seite == TFehlendSeite::Klassen ? plnKlassen
                                           : plnRaeume;
}

int TFehlendFenster::itemCount(TFehlendSeite seite) const {
  Plan& plan = modell_->GetPlan();
  return seite == TFehlendSeite::Lehrer    ? plan.Lehrer().Count()
         : seite == TFehlendSeite::Klassen ? plan.Klassen().Count()
                                           : plan.Raeume().Count();
}

// The three calls at the end depend on their order: the rebuild chooses date and item, the plan
// refresh draws them and sets the model's grid cell, and the command state is then computed from
// all of it.
void TFehlendFenster::FormCreate() {
  SettingsSection = "AenderungszeitraeumeFenster";
  TMDIFenster::FormCreate();
  TAppFenster& a = app();
  Plan& plan = modell_->GetPlan();
  layouts_ = std::make_unique<TScreenLayouts>();
  *layouts_ = ScreenLayouts();
  if (layouts_->VPlan.Count() == 0) layouts_->VPlan.AddDefaults();
  TWochenplanUmgebung env;
  // The environment holds a pointer into layouts_, not a copy, so this member must stay alive and
  // in place as long as the frame may draw.
  env.Layouts = &layouts_->VPlan;
  env.Farben = TStundenplanFarben::FromOptionen(a.Optionen());
  frmPlan->SetUmgebung(env, a.Optionen().UseTextComplementColor);
  frmPlan->Init(plan.Eigenschaft().StdSichtbar);
  const TColor wochenende = env.Farben.Wochenende;
  for (TXPlanner* p : {plnLehrer, plnKlassen, plnRaeume}) p->SetMarkColColor(wochenende);
  PlanerNeuAufbauen();
  PlanAktualisieren();
  UpdateZeitraumBefehle();
}

void TFehlendFenster::FormActivate() {
  app().ZeigeBearbeitenMenue(FehlendMenue);
  grdPlan->setFocus();
  UpdateZeitraumBefehle();
}

void TFehlendFenster::PlanGeaendert(QObject* sender) {
  // The window's own change has already been shown by fertig or AnrechenstundeEintragen.
  // Rebuilding again would throw the date and the planner selection back to today and lose the
  // period just entered.
  if (sender == this) return;
  PlanerNeuAufbauen();
  PlanAktualisieren();
  UpdateZeitraumBefehle();
}

// Sets up all three planners anew after a plan change: date span, rows, columns, choice lists and
// bars. The selected row survives where it can, but the date returns to today. The week plan is
// not redrawn here; callers follow with PlanAktualisieren.
void TFehlendFenster::PlanerNeuAufbauen() {
  TAppFenster& a = app();
  Plan& plan = modell_->GetPlan();
  const TOptLokal& o = a.Optionen();
  if (o.PlanFontSize > 0) {
    QFont f = grdPlan->font();
    f.setPixelSize(o.PlanFontSize + 3);
    grdPlan->setFont(f);
  }
  const double heute = std::floor(zeitlib::Today());
  // A negative number of past days counts as 0, and a missing number of following days becomes 14.
  // With TageDavor 2 and TageDanach 0 the span runs from today - 2 to today + 14, and tageAbHeute_
  // is 15 because today counts too.
  const int davor = std::max(0, o.TageDavor), danach = o.TageDanach > 0 ? o.TageDanach : 14;
  tageAbHeute_ = danach + 1;
  updating_ = true;
  for (TFehlendSeite s : {TFehlendSeite::Lehrer, TFehlendSeite::Klassen, TFehlendSeite::Raeume}) {
    TXPlanner* p = planer(s);
    const int n = itemCount(s);
    p->setVisible(n > 0);
    // An empty list leaves its planner hidden and untouched. The clamp below would otherwise get
    // the range 0 to -1, which std::clamp does not allow.
    if (n == 0) continue;
    p->BeginUpdate();
    p->SetStartDate(heute - davor);
    p->SetStopDate(heute + danach);
    p->SetRowCount(n);
    // Keeps the row if the list still has it: row 4 stays in a list of 5, but becomes 2 when only
    // 3 entries remain.
    const int row = std::clamp(int(p->Selection().Row()), 0, n - 1);
    p->Selection().SetBounds(p->ColOfDate(heute), row, 1, 1);
    p->SetLeftCol(davor);
    // Needed although resizing does the same, since the number of days may have changed without
    // the viewport changing size.
    tagesbreite(*p, p->viewport()->width());
    p->EndUpdate();
  }
  const TSchluesselVerzeichnis& gruende = plan.SchluesselVerzeichnisse().FehlgruendeLehrer();
  // Read before clear(), which resets it. The reason is kept by position, not by identity; a
  // position past the new end falls back to the first entry, and an empty list to -1.
  const int grund = cbxFehlgrund->currentIndex();
  cbxFehlgrund->clear();
  for (TSchluesselEintrag* g : gruende) cbxFehlgrund->addItem(q(g->Bezeichnung));
  cbxFehlgrund->setCurrentIndex(grund >= 0 && grund < gruende.Count() ? grund
                                                                        : gruende.Count() > 0 ? 0 : -1);
  // Refills a choice list. In an editable box the typed text is put back; a fixed one starts at
  // its first entry again.
  auto infos = [](QComboBox* c, const std::vector<std::string>& texts) {
    const QString was = c->currentText();
    c->clear();
    for (const std::string& t : texts) c->addItem(q(t));
    if (c->isEditable()) c->setEditText(was);
  };
  infos(cbxKlassenInfo, plan.VOptionen().KlassenInfos);
  infos(cbxRaumInfo, plan.VOptionen().RaumInfos);
  modell_->Datum = heute;
  updating_ = false;
  for (TFehlendSeite s : {TFehlendSeite::Lehrer, TFehlendSeite::Klassen, TFehlendSeite::Raeume})
    PlanerLaden(s);
  SelectItem(int(planer(modell_->Seite)->Selection().Row()));
}

// Refills the bars of one planner and puts the selection back as it was, so that callers can go on
// reading row and dates from it.
void TFehlendFenster::PlanerLaden(TFehlendSeite seite) {
  TXPlanner* p = planer(seite);
  if (itemCount(seite) == 0) return;
  const TXGridBounds keep = p->Selection().Bounds();
  p->BeginUpdate();
  FillPlaner(*p, modell_->GetPlan(), seite);
  p->Selection().SetBounds(keep.Col, keep.Row, keep.Width, keep.Height);
  p->EndUpdate();
}

// Makes a page current, whether the user clicked its tab or code asked for it. The tab is moved
// only if it differs, under updating_, so that its handler does not call back in here.
void TFehlendFenster::SetSeite(TFehlendSeite seite) {
  modell_->Seite = seite;
  if (pgcSeiten->currentIndex() != int(seite)) {
    updating_ = true;
    pgcSeiten->setCurrentIndex(int(seite));
    updating_ = false;
  }
  SelectItem(int(planer(seite)->Selection().Row()));
  PlanAktualisieren();
  UpdateZeitraumBefehle();
}

// Makes a row's entry the model's item and takes over the planner's selected range. A row outside
// the list sets the item to null, which PlanAktualisieren shows as an empty plan.
void TFehlendFenster::SelectItem(int row) {
  Plan& plan = modell_->GetPlan();
  switch (modell_->Seite) {
    case TFehlendSeite::Lehrer: modell_->Item = ffItem(plan.Lehrer(), row); break;
    case TFehlendSeite::Klassen: modell_->Item = ffItem(plan.Klassen(), row); break;
    case TFehlendSeite::Raeume: modell_->Item = ffItem(plan.Raeume(), row); break;
  }
  TXPlanner* p = planer(modell_->Seite);
  // Moves the selection only when it stands on another row; the column and width stay, with at
  // least one day, and a selection over several rows shrinks to one.
  if (modell_->Item && int(p->Selection().Row()) != row) {
    const TXGridBounds b = p->Selection().Bounds();
    p->Selection().SetBounds(b.Col, row, std::max(1.0, b.Width), 1);
  }
  const TXPlannerSelection& s = p->Selection();
  // A selection without width has no range to offer, so the model keeps its previous one.
  if (s.Width() > 0) {
    modell_->AuswahlVon = s.StartDate();
    modell_->AuswahlBis = s.StopDate();
  }
}

void TFehlendFenster::planerKlick(TFehlendSeite seite) {
  if (seite != modell_->Seite) return;
  TXPlanner* p = planer(seite);
  SelectItem(int(p->Selection().Row()));
  // Takes the day on which the selection starts, but no day before the planner's first: a
  // selection starting at 12.5 gives day 12, or 13 if the planner begins at 13.
  modell_->Datum = std::max(std::floor(p->Selection().StartDate()), p->StartDate());
  if (seite == TFehlendSeite::Lehrer) {
    const int row = modell_->LehrerZeileAm(modell_->Datum);
    // Must come before PlanAktualisieren, which keeps the grid's current row and only moves the
    // cursor to the weekday of the date.
    if (row >= 0) grdPlan->SetAbsRow(row);
  }
  PlanAktualisieren();
  UpdateZeitraumBefehle();
}

// Carries a click in the week plan over to the planner. Column and row are stored before ZellDatum
// is asked, as it takes no arguments and works on the model. The range shrinks to that one day.
// Item and shown week stay the same, so the plan is not redrawn.
void TFehlendFenster::GridKlick(int col, int absRow) {
  modell_->Spalte = col;
  modell_->Zeile = absRow;
  modell_->Datum = modell_->ZellDatum();
  modell_->AuswahlVon = modell_->AuswahlBis = modell_->Datum;
  TXPlanner* p = planer(modell_->Seite);
  if (modell_->Item && p->isVisible()) {
    const double row = p->Selection().Row();
    p->Selection().SetBounds(p->ColOfDate(modell_->Datum), row, 1, 1);
  }
  UpdateZeitraumBefehle();
}

// Brings the week plan in line with the model's date and item. The week is first taken from the
// date, then given to the frame's environment and the frame before the redraw. Without an item the
// grid is cleared.
void TFehlendFenster::PlanAktualisieren() {
  modell_->WocheVonDatum();
  const TEigenschaft& e = modell_->GetPlan().Eigenschaft();
  TPlanStammdatum* item = modell_->Item;
  lblItem->setText(item ? q(item->Kuerzel) : QString());
  frmPlan->SetWochenUmgebung(modell_->Woche);
  frmPlan->SetWoche(modell_->Woche);
  frmPlan->SetStammdatum(item);
  if (item) frmPlan->Redraw();
  else grdPlan->Clear();
  // Moves the cursor to the weekday of the date and keeps its row; rows count from 0 and periods
  // from 1, so row 3 is passed as period 4. The cell is read back from the grid afterwards, so
  // that the model holds the position really reached.
  SetGridPosition(*grdPlan, e, zeitlib::GetWochentagNr(modell_->Datum), grdPlan->Row() + 1);
  modell_->Spalte = grdPlan->Col();
  modell_->Zeile = grdPlan->AbsRow();
}

void TFehlendFenster::NaechsteWoche() { wocheSchritt(1); }
void TFehlendFenster::VorherigeWoche() { wocheSchritt(-1); }

void TFehlendFenster::wocheSchritt(int schritt) {
  const int neu = std::clamp(modell_->Woche + schritt, 0, WochenAnzahl);
  if (neu == modell_->Woche) return;
  modell_->Woche = neu;
  frmPlan->SetWochenUmgebung(neu);
  frmPlan->SetWoche(neu);
  frmPlan->Redraw();
  UpdateZeitraumBefehle();
}

// Shows the stored record at the current selection in the entry fields. Without one, the teacher's
// reason and check box keep their values for the next entry, while the note of the current class
// or room page is emptied.
void TFehlendFenster::felderZeigen() {
  updating_ = true;
  if (TFehlzeit* f = modell_->LehrerRecord()) {
    const TSchluesselVerzeichnis& dir = modell_->GetPlan().SchluesselVerzeichnisse().FehlgruendeLehrer();
    cbxFehlgrund->setCurrentIndex(dir.IndexOf(f->GetGrund()));
    cbxVerrechnen->setChecked(f->Verrechnen);
  }
  if (TKlassenVE* k = modell_->KlassenRecord()) {
    // findText gives -1 for a text that is no longer in the list, and the box then shows nothing.
    // The room box below is editable and can show any text.
    cbxKlassenInfo->setCurrentIndex(cbxKlassenInfo->findText(q(k->Info)));
    edtKlassenBemerkung->setText(q(k->Bemerkung));
  } else if (modell_->Seite == TFehlendSeite::Klassen) {
    edtKlassenBemerkung->clear();
  }
  if (TRaumVE* r = modell_->RaumRecord()) {
    cbxRaumInfo->setEditText(q(r->Info));
    edtRaumBemerkung->setText(q(r->Bemerkung));
  } else if (modell_->Seite == TFehlendSeite::Raeume) {
    edtRaumBemerkung->clear();
  }
  updating_ = false;
}

// Asks the model what is possible now and keeps the answer in befehle_, which the commands test
// before they run. It must therefore be called after every change of page, item, date, range or
// cell. The enter buttons also depend on the page, so at most one of them is enabled.
void TFehlendFenster::UpdateZeitraumBefehle() {
  befehle_ = modell_->UpdateZeitraumBefehle();
  const bool planFenster = static_cast<bool>(app().PlanAnzeigen);
  btnLehrerEintragen->setEnabled(befehle_.Eintragen && modell_->Seite == TFehlendSeite::Lehrer);
  btnKlassenEintragen->setEnabled(befehle_.Eintragen && modell_->Seite == TFehlendSeite::Klassen);
  btnRaeumeEintragen->setEnabled(befehle_.Eintragen && modell_->Seite == TFehlendSeite::Raeume);
  actEintragen->setEnabled(befehle_.Eintragen);
  actAendern->setEnabled(befehle_.Aendern);
  actLoeschen->setEnabled(befehle_.Loeschen);
  actAnrechenstunde->setEnabled(befehle_.Anrechenstunde);
  actPlan->setEnabled(befehle_.PlanAnzeigen && planFenster);
  felderZeigen();
  app().UpdateMenus();
}

// Common end of the period commands. With alwaysReload the views are refreshed even when the model
// reports no change; the broadcast goes out only for a real change. It comes last and names this
// window as sender, by which PlanGeaendert recognises it.
void TFehlendFenster::fertig(bool changed, bool alwaysReload) {
  if (!changed && !alwaysReload) return;
  PlanerLaden(modell_->Seite);
  TXPlanner* p = planer(modell_->Seite);
  if (changed && modell_->Item) {
    // The planner shows the period just entered or changed.
    const double row = p->Selection().Row();
    // The period is cut to the planner's span before it is selected. If it runs from two days
    // before the first column to two days after it, columns 0 to 2 are selected, with width 3. If
    // nothing is left of it, the selection stays.
    const int a = p->ColOfDate(std::max<double>(modell_->AuswahlVon, p->StartDate()));
    const int b = p->ColOfDate(std::min<double>(modell_->AuswahlBis, p->StopDate()));
    if (a <= b) p->Selection().SetBounds(a, row, b - a + 1, 1);
  }
  PlanAktualisieren();
  UpdateZeitraumBefehle();
  if (changed) app().BroadcastPlanChange(this);
}

void TFehlendFenster::ZeitraumEintragen() {
  if (!befehle_.Eintragen) return;
  const int grund = cbxFehlgrund->currentIndex();
  const TSchluesselVerzeichnis& dir = modell_->GetPlan().SchluesselVerzeichnisse().FehlgruendeLehrer();
  // No chosen reason, index -1, reaches the model as null.
  modell_->Fehlgrund = grund >= 0 && grund < dir.Count() ? dir[grund] : nullptr;
  modell_->Verrechnen = cbxVerrechnen->isChecked();
  modell_->KlassenInfo = cbxKlassenInfo->currentText().toStdString();
  modell_->KlassenBemerkung = edtKlassenBemerkung->text().toStdString();
  modell_->RaumInfo = cbxRaumInfo->currentText().toStdString();
  modell_->RaumBemerkung = edtRaumBemerkung->text().toStdString();
  // All fields must be in the model before this call, because fertig then runs felderZeigen, which
  // overwrites them with the stored record.
  const bool changed = modell_->ZeitraumEintragen();
  fertig(changed, true);
  // The note went into the absence on OK: the field is empty for the next one, also while the
  // new absence stands at the cell.
  if (modell_->KlassenBemerkung.empty()) edtKlassenBemerkung->clear();
}

void TFehlendFenster::ZeitraumAendern() {
  if (!befehle_.Aendern) return;
  const bool changed = modell_->ZeitraumAendern();
  fertig(changed, true);
  if (modell_->Seite == TFehlendSeite::Klassen && changed) edtKlassenBemerkung->clear();
}

void TFehlendFenster::ZeitraumLoeschen() {
  if (!befehle_.Loeschen) return;
  MessageBoxRequest box;
  box.caption = "Tessera";
  box.icon = mbiQuestion;
  box.buttons = mbbYesNo;
  // Any answer but Yes, including closing the box, leaves the period alone.
  if (ShowMessageText(box, TextLoeschen) != idYes) return;
  fertig(modell_->ZeitraumLoeschen(), true);
}

void TFehlendFenster::PlanAnzeigen() {
  if (modell_->Item) app().PostPlanAnzeigen(modell_->Item);
}

void TFehlendFenster::AnrechenstundeEintragen() {
  if (!befehle_.Anrechenstunde) return;
  // Does not go through fertig: the planner's bars are not reloaded and its selection stays; only
  // the week plan is redrawn before the other windows are told.
  if (modell_->AnrechenstundeEintragen()) {
    PlanAktualisieren();
    app().BroadcastPlanChange(this);
  }
}

// Keeps to one window: an open one is shown and activated, and a new one is created only when
// there is none.
TFehlendFenster* ShowFehlendFenster(TAppFenster& app) {
  if (TFehlendFenster* w = TFehlendFenster::Instance()) {
    w->show();
    if (QMdiArea* area = w->mdiArea()) area->setActiveSubWindow(w);
    return w;
  }
  return CreateMDIChild<TFehlendFenster>(app, FehlendFensterArt);
}

void RegisterFehlendFenster(TAppFenster& app) {
  app.RegisterBefehl("cmdAnsichtAenderungszeitraeume", [&app] { ShowFehlendFenster(app); });
  app.WindowTypes.Register<TFehlendFenster>(FehlendFensterArt);
  // Ties a command name to the window method that runs it and to the flag in TZeitraumBefehle that
  // enables it. A new command needs just one more row in the table below.
  struct Aktion {
    const char* Name;
    void (TFehlendFenster::*Run)();
    bool TZeitraumBefehle::*An;
  };
  static const Aktion aktionen[] = {
      {"cmdAbwesenheitEintragen", &TFehlendFenster::ZeitraumEintragen, &TZeitraumBefehle::Eintragen},
      {"cmdAbwesenheitLoeschen", &TFehlendFenster::ZeitraumLoeschen, &TZeitraumBefehle::Loeschen},
      {"cmdAbwesenheitAendern", &TFehlendFenster::ZeitraumAendern, &TZeitraumBefehle::Aendern},
      {"cmdAbwesenheitAnrechenstunde", &TFehlendFenster::AnrechenstundeEintragen,
       &TZeitraumBefehle::Anrechenstunde},
      {"cmdAbwesenheitPlan", &TFehlendFenster::PlanAnzeigen, &TZeitraumBefehle::PlanAnzeigen},
  };
  for (const Aktion& a : aktionen) {
    const bool plan = std::string(a.Name) == "cmdAbwesenheitPlan";
    // The window is looked up at each call instead of being captured, since it may be closed and
    // reopened while the registration stays. Without a window the command is disabled, and running
    // it does nothing.
    app.Freigaben[a.Name] = [an = a.An, plan, &app] {
      TFehlendFenster* w = TFehlendFenster::Instance();
      // The week plan opens only once its window exists.
      return w && w->Befehle().*an && (!plan || app.PlanAnzeigen);
    };
    app.RegisterBefehl(a.Name, [run = a.Run] {
      if (TFehlendFenster* w = TFehlendFenster::Instance()) (w->*run)();
    });
  }
  app.RegisterBefehl("cmdUebersichtenFehlzeiten", [&app] {
    ShowFehlzeitenUebersicht(app.Plandatei().GetPlan(), app.SettingsStore(), &app);
  });
  app.RegisterBefehl("cmdUebersichtenFehlgruende", [&app] {
    ShowFehlgrundstatistik(app.Plandatei().GetPlan(), app.SettingsStore(), &app);
  });
}

}  // namespace tessera::coverdesk
