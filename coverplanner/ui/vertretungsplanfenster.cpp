/*
 * Shows the week plan of one class, teacher, room or subject in an MDI child window, with a modal
 * chooser for picking the plan and the commands that drive both. A chosen record goes through
 * SetElement into the frame, and Aktualisieren then brings the window's type, id, caption and
 * drawing into line with it. The week belongs to the main window, so steps made in the frame are
 * routed there and read back on activation and on change notices. Menu commands act on the window
 * held in gAktuell, which activation or restoring sets and destruction clears.
 */
#include "coverplanner/ui/vertretungsplanfenster.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "courseshell/ui/planerhost.h"
#include "coverplanner/meldungen.h"
#include "coverplanner/ui/fensterapplikation.h"
#include "coverplanner/ui/fensterbereichsplan.h"
#include "coverplanner/ui/verschiebendlg.h"
#include "coverplanner/ui/vertretungsplanframe.h"
#include "coverplanner/vertretungsliste.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "model/covermodel/velisten.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "planprint/screenlayouts.h"

namespace tessera::coverdesk {

namespace {

// The plan window that menu commands apply to. It stays set while a window of another kind is
// active, and is null until a plan window is activated or restored.
TVertretungsplanFenster* gAktuell = nullptr;

// Gives 0 for null and for kinds without a week plan here, which PlanAnzeigen uses to ignore such
// nodes. The casts read the object, so it must not be called on a deleted element.
uint8_t vpfTyp(const TStammdatum* item) {
  if (dynamic_cast<const TKlasse*>(item)) return PlanfensterKlasse;
  if (dynamic_cast<const TLehrer*>(item)) return PlanfensterLehrer;
  if (dynamic_cast<const TRaum*>(item)) return PlanfensterRaum;
  if (dynamic_cast<const TFach*>(item)) return PlanfensterFach;
  return 0;
}

// Gives null for types without a list here, such as PlanfensterSchueler. Callers must then do
// without a lookup: restore shows the bare id as title and elementVorhanden assumes the element
// still exists.
TStammdaten* vpfListe(Plan& plan, uint8_t type) {
  switch (type) {
    case PlanfensterKlasse: return &plan.Klassen();
    case PlanfensterLehrer: return &plan.Lehrer();
    case PlanfensterRaum: return &plan.Raeume();
    case PlanfensterFach: return &plan.Faecher();
    default: return nullptr;
  }
}

// The screen layouts of the week plans, shared by every week-plan window.
const TScreenPlanLayouts& vpfLayouts() {
  // Static because callers put the address of the result into TWochenplanUmgebung::Layouts, which
  // outlives the call. Each call overwrites the same object, so a later call also changes what
  // earlier holders of the pointer see.
  static TScreenPlanLayouts layouts;
  layouts = ScreenLayouts().VPlan;
  if (layouts.Count() == 0) layouts.AddDefaults();
  return layouts;
}

// The first child of form tag 1, the window the plan commands reuse.
TVertretungsplanFenster* vpfErstesPlanfenster(TAppFenster& app) {
  // subWindowList defaults to creation order, so the oldest plan window is reused, not the one
  // last active.
  for (QMdiSubWindow* w : app.mdiArea->subWindowList())
    if (auto* p = dynamic_cast<TVertretungsplanFenster*>(w); p && p->FormTag == 1) return p;
  return nullptr;
}

}  // namespace

TVertretungsplanFenster::TVertretungsplanFenster(TMDIHost& host, uint8_t type)
    : TMDIFenster(host, type) {
  build();
}

// Only remembers the id. The element is looked up in FormCreate, once the frame has its layouts,
// week and colours.
TVertretungsplanFenster::TVertretungsplanFenster(TMDIHost& host, const std::string& key,
                                                 const std::string& section, uint8_t type,
                                                 const std::string& winID)
    : TMDIFenster(host, key, section, type, winID), restoreID_(winID), restored_(true) {
  build();
}

// Deletes the body here, while this class's members still exist. Left to the base destructor, the
// child widgets would go later and their signals could reach a window already partly destroyed,
// hence also the disconnect beforehand.
TVertretungsplanFenster::~TVertretungsplanFenster() {
  if (gAktuell == this) gAktuell = nullptr;
  if (QWidget* body = widget()) {
    for (QObject* c : body->findChildren<QObject*>()) c->disconnect(this);
    delete body;
  }
  // The pointer form of the cast gives null for a foreign host, where app() would throw, and a
  // throw in a destructor ends the program. The plan menu is hidden only if no other plan window
  // has become current in the meantime.
  auto* a = dynamic_cast<TAppFenster*>(&Host());
  if (a && !gAktuell && a->SichtbaresBearbeitenMenue() == PlanMenue) a->ZeigeBearbeitenMenue("");
  if (a) a->UpdateMenus();
}

TVertretungsplanFenster* AktuellesPlanfenster() { return gAktuell; }

// Throws std::bad_cast if the host is not a TAppFenster, so these windows can live only in that
// main window.
TAppFenster& TVertretungsplanFenster::app() { return dynamic_cast<TAppFenster&>(Host()); }

void TVertretungsplanFenster::build() {
  FormTag = 1;
  setObjectName("VertretungsplanFenster");
  ui::setHelpContext(this, HilfePlanfenster);
  TAppFenster& a = app();
  auto* body = new QWidget(this);
  auto* v = new QVBoxLayout(body);
  v->setContentsMargins(0, 0, 0, 0);
  VertretungsplanFrame = new TVertretungsplanFrame(a.Plandatei().GetPlan(), body);
  v->addWidget(VertretungsplanFrame);
  setWidget(body);
  TVertretungsplanFrame& f = *VertretungsplanFrame;
  QMenu* popup = f.PopupMenu;
  popup->addSeparator();
  // The text after the tab is only displayed in the menu's shortcut column; it does not bind the
  // key.
  popZusatzEinfuegen = popup->addAction("Zusatzunterricht &einfügen...\tF7", this,
                                        [this] { ZusatzunterrichtEinfuegen(); });
  popZusatzBearbeiten = popup->addAction("Zusatzunterricht &bearbeiten...\tF8", this,
                                         [this] { ZusatzunterrichtBearbeiten(); });
  popZusatzEntfernen = popup->addAction(msg::ZusatzEntfernen, this,
                                        [this] { ZusatzunterrichtEntfernen(); });
  // Passing this as sender makes geaendert skip this window, whose frame made the change itself.
  // The Zusatzunterricht commands pass null instead, so that this window is refreshed too.
  f.Geaendert = [this] { app().BroadcastPlanChange(this); };
  f.AktionenGeaendert = [this] { UpdateZusatzAktionen(); };
  // The window's week is the program's: its steps go through the main window.
  f.WochenSchritt = [this](int step) {
    TVertretungsRahmen& r = app().Rahmen();
    if (step < 0) r.VorherigeWoche();
    else if (step > 0) r.NaechsteWoche();
    else r.AktuelleWoche();
  };
  // The frame's week must be stored in the main window before SetWoche is called, because windows
  // take their week from there.
  f.WocheGewechselt = [this] {
    app().Rahmen().Woche().Woche = VertretungsplanFrame->Woche();
    app().SetWoche(this);
  };
}

void TVertretungsplanFenster::FormCreate() {
  TAppFenster& a = app();
  const TOptLokal& o = a.Optionen();
  // A stored size counts only if both values are positive; a width of 800 with a height of 0 gives
  // 620 by 420.
  if (o.PlanWeite > 0 && o.PlanHoehe > 0) resize(o.PlanWeite, o.PlanHoehe);
  else resize(620, 420);
  TVertretungsplanFrame& f = *VertretungsplanFrame;
  TWochenplanUmgebung env;
  env.Layouts = &vpfLayouts();
  env.AusgewaehlteWoche = a.Rahmen().Woche();
  env.Farben = TStundenplanFarben::FromOptionen(o);
  f.SetUmgebung(env, o.UseTextComplementColor);
  f.Init(a.Plandatei().GetPlan().Eigenschaft().StdSichtbar);
  if (o.PlanFontSize > 0) f.grdPlan->SetFontSize(o.PlanFontSize);
  SettingsSection = "PlanFenster";
  TMDIFenster::FormCreate();
  // Comes last because SetElement redraws the frame, which needs the environment and Init from
  // above.
  if (restored_) restore(WinType, restoreID_);
}

// Makes the window current before any activation. If the id is no longer in the plan, the window
// stays open without an element and shows the id as its title.
void TVertretungsplanFenster::restore(uint8_t type, const std::string& id) {
  gAktuell = this;
  TStammdaten* list = vpfListe(app().Plandatei().GetPlan(), type);
  TStammdatum* item = list ? list->FindByKuerzel(id, true) : nullptr;
  if (item) SetElement(item);
  else setWindowTitle(q(id));
}

void TVertretungsplanFenster::FormActivate() {
  // Must be set before UpdateZusatzAktionen, which refreshes the main menus only for the current
  // window.
  gAktuell = this;
  app().ZeigeBearbeitenMenue(PlanMenue);
  VertretungsplanFrame->SetWoche(app().Rahmen().Woche().Woche);
  VertretungsplanFrame->RedrawIfChanged();
  UpdateZusatzAktionen();
}

// Tells whether the shown element is still in the plan, by looking for its pointer in the list for
// WinType. This relies on Aktualisieren having set WinType when the element was shown. A window
// without an element counts as intact, so it is not closed.
bool TVertretungsplanFenster::elementVorhanden() const {
  TStammdatum* item = VertretungsplanFrame->Stammdatum();
  if (!item) return true;
  // A deleted element is only compared, never read: its kind is the window's type.
  TStammdaten* list = vpfListe(dynamic_cast<TAppFenster&>(Host()).Plandatei().GetPlan(), WinType);
  return !list || list->IndexOf(item) >= 0;
}

// Common reaction to plan and week changes. The check for a deleted element has to come first,
// since Aktualisieren reads the element's type and Kuerzel.
void TVertretungsplanFenster::geaendert(QObject* sender) {
  if (sender == this) return;
  if (!elementVorhanden()) {
    close();
    return;
  }
  VertretungsplanFrame->SetWoche(app().Rahmen().Woche().Woche);
  Aktualisieren();
}

void TVertretungsplanFenster::PlanGeaendert(QObject* sender) { geaendert(sender); }
void TVertretungsplanFenster::WocheGeaendert(QObject* sender) { geaendert(sender); }

// Clears the marking before the switch, so that it does not carry over from the previous element's
// plan.
void TVertretungsplanFenster::SetElement(TStammdatum* item) {
  VertretungsplanFrame->ClearMarkierung();
  VertretungsplanFrame->SetStammdatum(item);
  Aktualisieren();
}

// Reads layouts, week and colours afresh each time, so changed options show at the next refresh.
// WinType and WinID follow the element, in the form restore looks up: type picks the list, Kuerzel
// the record. Without an element both keep their old values.
void TVertretungsplanFenster::Aktualisieren() {
  TVertretungsplanFrame& f = *VertretungsplanFrame;
  TStammdatum* item = f.Stammdatum();
  if (item) {
    WinType = vpfTyp(item);
    WinID = item->Kuerzel;
    SetWindowCaption(this, q(item->Kuerzel));
  }
  TAppFenster& a = app();
  TWochenplanUmgebung env;
  env.Layouts = &vpfLayouts();
  env.AusgewaehlteWoche = a.Rahmen().Woche();
  env.Farben = TStundenplanFarben::FromOptionen(a.Optionen());
  f.SetUmgebung(env, a.Optionen().UseTextComplementColor);
  f.Redraw();
}

void TVertretungsplanFenster::UpdateZusatzAktionen() {
  // The qualifier is needed because the member function ZusatzAktionen hides the free function of
  // the same name.
  zusatz_ = coverdesk::ZusatzAktionen(VertretungsplanFrame->Fokus(), app().Rahmen().Woche().Woche);
  popZusatzEinfuegen->setEnabled(zusatz_.Einfuegen);
  popZusatzBearbeiten->setEnabled(zusatz_.Bearbeiten);
  popZusatzEntfernen->setEnabled(zusatz_.Entfernen);
  if (gAktuell == this) app().UpdateMenus();
}

// Opens the editor without a record, which means a new lesson, prefilled from the focused element,
// position and date. If the editor returns false, nothing is broadcast.
void TVertretungsplanFenster::ZusatzunterrichtEinfuegen() {
  const TPlanFokus f = VertretungsplanFrame->Fokus();
  if (!EditZusatzunterricht(app().Plandatei().GetPlan(), nullptr, f.Element, f.Position, f.Datum))
    return;
  app().BroadcastPlanChange(nullptr);
}

void TVertretungsplanFenster::ZusatzunterrichtBearbeiten() {
  TLehrerVE* r = VertretungsplanFrame->GetZusatzVE();
  // Stricter than the test for removal: a record with Merkmal Vertretung but another Typ can be
  // removed here, but not edited.
  if (!r || r->Typ != vetyp::Zusatz) return;
  if (!EditZusatzunterricht(app().Plandatei().GetPlan(), r, nullptr, r->GetZielPosition(),
                            r->GetZielDatum()))
    return;
  app().BroadcastPlanChange(nullptr);
}

void TVertretungsplanFenster::ZusatzunterrichtEntfernen() {
  TLehrerVE* r = VertretungsplanFrame->GetZusatzVE();
  if (!r || (r->Typ != vetyp::Zusatz && r->Merkmal != vemerkmal::Vertretung)) return;
  // The record must not be used after this line. The broadcast follows so that windows redraw from
  // the plan without it.
  LehrerZeileLoeschen(app().Plandatei().GetPlan(), r);
  app().BroadcastPlanChange(nullptr);
}

// The four navigation steps move the frame within its list and then call Aktualisieren, since
// WinType, WinID and caption would otherwise still name the previous element.
void TVertretungsplanFenster::Erster() {
  VertretungsplanFrame->ListePos1();
  Aktualisieren();
}
void TVertretungsplanFenster::Letzter() {
  VertretungsplanFrame->ListeEnde();
  Aktualisieren();
}
void TVertretungsplanFenster::Naechster() {
  VertretungsplanFrame->ListeVor();
  Aktualisieren();
}
void TVertretungsplanFenster::Vorheriger() {
  VertretungsplanFrame->ListeZurueck();
  Aktualisieren();
}

TVertretungsplanFenster* ShowVertretungsplanFenster(TAppFenster& app, TStammdatum* element,
                                                    TVertretungsplanFenster* window) {
  // The type given here is provisional. For a teacher the window starts as PlanfensterKlasse, and
  // SetElement below changes WinType to PlanfensterLehrer.
  if (!window) window = CreateMDIChild<TVertretungsplanFenster>(app, PlanfensterKlasse);
  window->show();
  if (QMdiArea* area = window->mdiArea()) area->setActiveSubWindow(window);
  window->SetElement(element);
  return window;
}

// The chooser.

TPlanWaehlenFenster::TPlanWaehlenFenster(const Plan& plan, int kind, QWidget* parent)
    : QDialog(parent), plan_(plan) {
  setObjectName("PlanWaehlenFenster");
  setWindowTitle("Auswahl");
  ui::setHelpContext(this, 10244);
  auto* outer = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  edtSuche = new QLineEdit(this);
  edtSuche->setObjectName("edtSuche");
  lstPlaene = new QListWidget(this);
  lstPlaene->setObjectName("lstPlaene");
  ui::setHelpContext(lstPlaene, 10244);
  left->addWidget(edtSuche);
  left->addWidget(lstPlaene, 1);
  outer->addLayout(left, 1);
  auto* right = new QVBoxLayout;
  auto* gruppe = new QGroupBox(this);
  auto* g = new QVBoxLayout(gruppe);
  rbLehrer = new QRadioButton("&Lehrerpläne", gruppe);
  rbKlassen = new QRadioButton("&Klassenpläne", gruppe);
  rbRaeume = new QRadioButton("&Raumpläne", gruppe);
  rbBereiche = new QRadioButton("&Aufsichtsbereiche", gruppe);
  rbLehrer->setObjectName("rbLehrer");
  rbKlassen->setObjectName("rbKlassen");
  rbRaeume->setObjectName("rbRaeume");
  rbBereiche->setObjectName("rbBereiche");
  rbLehrer->setChecked(true);
  for (QRadioButton* b : {rbLehrer, rbKlassen, rbRaeume, rbBereiche}) g->addWidget(b);
  right->addWidget(gruppe);
  cbxNeuesFenster = new QCheckBox("&Neues Fenster", this);
  cbxNeuesFenster->setObjectName("cbxNeuesFenster");
  right->addWidget(cbxNeuesFenster);
  right->addStretch();
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  btnOK = box->button(QDialogButtonBox::Ok);
  btnOK->setText("OK");
  btnOK->setEnabled(false);
  box->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  right->addWidget(box);
  outer->addLayout(right);
  resize(360, 320);
  // Loads the remembered choices before any signal is connected, so that loading does not trigger
  // fill. Without a settings store, saver_ is not set here and the teacher default from above
  // remains.
  if (auto* host = dynamic_cast<TPlanerHost*>(ui::mainWindow()); host && host->SettingsStore()) {
    saver_ = new TkvPropSaver(this);
    saver_->Storage = host->SettingsStore();
    saver_->RootSection = "PlanWaehlenFenster";
    saver_->Options = 0;
    saver_->Properties = {"rbLehrer.Checked,\"\",\"Lehrerplaene\",EPD",
                          "rbKlassen.Checked,\"\",\"Klassenplaene\",EPD",
                          "rbRaeume.Checked,\"\",\"Raumplaene\",EPD",
                          "rbBereiche.Checked,\"\",\"Aufsichtsbereiche\",EPD",
                          "cbxNeuesFenster.Checked,\"\",\"NeuesFenster\",EPD"};
    saver_->LoadProperties();
  }
  const TPlanArt remembered = rbKlassen->isChecked()    ? TPlanArt::Klassen
                              : rbRaeume->isChecked()   ? TPlanArt::Raeume
                              : rbBereiche->isChecked() ? TPlanArt::Aufsichtsbereiche
                                                        : TPlanArt::Lehrer;
  Form.Art = TPlanWaehlenForm::ArtFuer(kind, remembered);
  // The order must match the values of TPlanArt, because the index is converted both ways: Art to
  // button here, and button to Art in the handler below.
  QRadioButton* radios[] = {rbLehrer, rbKlassen, rbRaeume, rbBereiche};
  radios[int(Form.Art)]->setChecked(true);
  for (int i = 0; i < 4; ++i)
    connect(radios[i], &QRadioButton::toggled, this, [this, i](bool on) {
      // A change of choice toggles two buttons, one off and one on. Ignoring the off signal fills
      // the list once instead of twice.
      if (!on) return;
      Form.Art = TPlanArt(i);
      fill();
    });
  // textEdited fires only on typing, not on setText, so the click handler below can copy an entry
  // into the field without starting a new search.
  connect(edtSuche, &QLineEdit::textEdited, this, [this](const QString& text) {
    Form.Tippen(text.toStdString());
    lstPlaene->setCurrentRow(Form.Auswahl);
    updateButtons();
  });
  connect(lstPlaene, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    edtSuche->setText(item->text());
  });
  connect(lstPlaene, &QListWidget::currentRowChanged, this, [this](int row) {
    Form.Auswahl = row;
    updateButtons();
  });
  connect(lstPlaene, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  connect(cbxNeuesFenster, &QCheckBox::toggled, this, [this](bool on) { Form.NeuesFenster = on; });
  // The stored check mark was loaded before the handler was connected, so it has to be copied over
  // once by hand.
  Form.NeuesFenster = cbxNeuesFenster->isChecked();
  fill();
  edtSuche->setFocus();
}

// Saves however the dialog was closed, including by Abbrechen. The buttons still exist at this
// point, since Qt deletes child widgets only in the base destructor.
TPlanWaehlenFenster::~TPlanWaehlenFenster() {
  if (saver_) saver_->SaveProperties();
}

void TPlanWaehlenFenster::fill() {
  // Without the blocker, clear would report row -1 through currentRowChanged and overwrite
  // Form.Auswahl before it is applied below. As the handler stays silent, updateButtons has to be
  // called directly.
  const QSignalBlocker block(lstPlaene);
  Form.Fuellen(plan_);
  lstPlaene->clear();
  for (const TPlanEintrag& e : Form.Eintraege) lstPlaene->addItem(q(e.Text));
  lstPlaene->setCurrentRow(Form.Auswahl);
  updateButtons();
}

void TPlanWaehlenFenster::updateButtons() {
  btnOK->setEnabled(Form.OkErlaubt());
  cbxNeuesFenster->setEnabled(Form.NeuesFensterErlaubt());
}

// Returns false on cancel or when nothing is chosen, and then leaves both output parameters
// untouched. The check of Gewaehlt matters because a double-click accepts without going through
// the OK button.
bool ShowPlanWaehlen(const Plan& plan, int kind, TStammdatum*& record, bool& neuesFenster) {
  TPlanWaehlenFenster d(plan, kind, ui::mainWindow());
  if (ui::runModal(d) != QDialog::Accepted || !d.Form.Gewaehlt()) return false;
  record = d.Form.Gewaehlt();
  neuesFenster = d.cbxNeuesFenster->isChecked();
  return true;
}

// The main window.

void RegisterVertretungsplanFenster(TAppFenster& app) {
  for (uint8_t type : {PlanfensterKlasse, PlanfensterLehrer, PlanfensterRaum, PlanfensterFach,
                       PlanfensterSchueler})
    app.WindowTypes.Register<TVertretungsplanFenster>(type);
  app.PlanFensterZeigen = [&app](int kind) {
    TStammdatum* record = nullptr;
    bool neu = false;
    if (!ShowPlanWaehlen(app.Plandatei().GetPlan(), kind, record, neu)) return;
    // Supervision areas have their own window kind; the other records go to a week-plan window.
    // Passing null forces a new window, and null also results when no plan window is open yet.
    if (auto* area = dynamic_cast<TBereich*>(record)) {
      ShowBereichsplan(app, area);
      return;
    }
    ShowVertretungsplanFenster(app, record, neu ? nullptr : vpfErstesPlanfenster(app));
  };
  app.PlanAnzeigen = [&app](TNode* item) {
    if (auto* s = dynamic_cast<TStammdatum*>(item); s && vpfTyp(s))
      ShowVertretungsplanFenster(app, s, vpfErstesPlanfenster(app));
  };
  const struct {
    const char* Name;
    int Kind;
  } plaene[] = {{"cmdAnsichtLehrerplaene", 0},
                {"cmdAnsichtKlassenplaene", 1},
                {"cmdAnsichtRaumplaene", 2},
                {"cmdAnsichtStundenplaene", -1}};
  // The kind is captured by value because the plaene array is gone once this function returns.
  for (const auto& p : plaene)
    app.RegisterBefehl(p.Name, [&app, kind = p.Kind] { app.ShowPlanFenster(kind); });

  // Pairs a command with its enabling test and its action. Plain function pointers suffice because
  // the lambdas capture nothing and get the window as an argument.
  struct Edit {
    const char* Name;
    bool (*An)(TVertretungsplanFenster&);
    void (*Run)(TVertretungsplanFenster&);
  };
  static const Edit edits[] = {
      {"cmdPlanMarkieren",
       [](TVertretungsplanFenster& w) { return w.VertretungsplanFrame->Aktionen().Markieren; },
       [](TVertretungsplanFenster& w) { w.VertretungsplanFrame->Markieren(); }},
      {"cmdPlanVerschieben",
       [](TVertretungsplanFenster& w) { return w.VertretungsplanFrame->Aktionen().Verschieben; },
       [](TVertretungsplanFenster& w) { w.VertretungsplanFrame->Verschieben(); }},
      {"cmdPlanLehrerRaumTauschen",
       [](TVertretungsplanFenster& w) {
         return w.VertretungsplanFrame->Aktionen().LehrerRaumVertauschen;
       },
       [](TVertretungsplanFenster& w) { w.VertretungsplanFrame->LehrerRaumVertauschen(); }},
      {"cmdPlanZuruecksetzen",
       [](TVertretungsplanFenster& w) { return w.VertretungsplanFrame->Aktionen().Zuruecksetzen; },
       [](TVertretungsplanFenster& w) { w.VertretungsplanFrame->Zuruecksetzen(); }},
      {"cmdPlanFreistellen",
       [](TVertretungsplanFenster& w) { return w.VertretungsplanFrame->Aktionen().Freistellen; },
       [](TVertretungsplanFenster& w) { w.VertretungsplanFrame->Freistellen(); }},
      {"cmdPlanZusatzEinfuegen",
       [](TVertretungsplanFenster& w) { return w.ZusatzAktionen().Einfuegen; },
       [](TVertretungsplanFenster& w) { w.ZusatzunterrichtEinfuegen(); }},
      {"cmdPlanZusatzBearbeiten",
       [](TVertretungsplanFenster& w) { return w.ZusatzAktionen().Bearbeiten; },
       [](TVertretungsplanFenster& w) { w.ZusatzunterrichtBearbeiten(); }},
      {"cmdPlanZusatzEntfernen",
       [](TVertretungsplanFenster& w) { return w.ZusatzAktionen().Entfernen; },
       [](TVertretungsplanFenster& w) { w.ZusatzunterrichtEntfernen(); }},
      {"cmdPlanErster", [](TVertretungsplanFenster&) { return true; },
       [](TVertretungsplanFenster& w) { w.Erster(); }},
      {"cmdPlanLetzter", [](TVertretungsplanFenster&) { return true; },
       [](TVertretungsplanFenster& w) { w.Letzter(); }},
      {"cmdPlanNaechster", [](TVertretungsplanFenster&) { return true; },
       [](TVertretungsplanFenster& w) { w.Naechster(); }},
      {"cmdPlanVorheriger", [](TVertretungsplanFenster&) { return true; },
       [](TVertretungsplanFenster& w) { w.Vorheriger(); }},
  };
  for (const Edit& e : edits) {
    // The window is looked up at each call, not at registration, so the commands follow the
    // current window and are disabled when there is none.
    app.Freigaben[e.Name] = [an = e.An] {
      TVertretungsplanFenster* w = AktuellesPlanfenster();
      return w && an(*w);
    };
    app.RegisterBefehl(e.Name, [run = e.Run] {
      if (TVertretungsplanFenster* w = AktuellesPlanfenster()) run(*w);
    });
  }
}

}  // namespace tessera::coverdesk
