/*
 * Keeps a tool window on top from which teachers, blocks, students and courses are assigned to or
 * removed from what is selected elsewhere. SetElement and SetKurswahl store the selection, and the
 * fill methods load the lists matching it; the click handlers change the plan and end in broadcast
 * or, for the alternative course, in PlanModified. For each view, seiten_ remembers the open page
 * number, with 0 for a closed window, and UpdatePages brings tabs and visibility in line with it.
 * Lists are filled only while the window is visible, so showing has to come before filling.
 */
#include "courseplanning/ui/fensterarbeitsfenster.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "courseplanning/arbeitslisten.h"
#include "courseplanning/meldungen.h"
#include "courseplanning/ui/dialogkurszuweisen.h"
#include "courseplanning/ui/kursplanhost.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/dialogknoepfe.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/qtext.h"
#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/plandaten.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"

namespace tessera {

namespace {

// Holds the pointer to the one open window. It returns a reference, so constructor and destructor
// can set it through the same function.
TArbeitsfenster*& arbeitsInstanz() {
  static TArbeitsfenster* p = nullptr;
  return p;
}

constexpr int TabLehrer = 0, TabBloecke = 1, TabSchueler = 2, TabKurse = 3;
// Tab index -> page number and back.
constexpr int ArbeitsSeitenNummer[4] = {asLehrer, asBloecke, asSchueler, asKurse};
// Page numbers 1 to 4 become tabs 0 to 3; 0, the closed state, and anything else give -1. This
// agrees with ArbeitsSeitenNummer only as long as the page constants run from 1 to 4 in tab order.
int arbeitsTabIndex(int seite) { return seite >= 1 && seite <= 4 ? seite - 1 : -1; }

QTreeWidget* arbeitsListe(const QString& name, const QStringList& spalten, QWidget* parent) {
  auto* l = new QTreeWidget(parent);
  l->setObjectName(name);
  l->setRootIsDecorated(false);
  l->setHeaderLabels(spalten);
  l->setSelectionMode(QAbstractItemView::SingleSelection);
  l->header()->setStretchLastSection(true);
  return l;
}

// A listed teacher, block or course is kept by its id: a record deleted meanwhile reads as
// none rather than as freed memory.
void arbeitsMerke(QTreeWidgetItem* item, const TNode* node) { item->setData(0, Qt::UserRole, node->ID()); }

// Looks the record up afresh at each use. No item, an id no longer in the net or a node of another
// type all give null, so callers need a single test.
template <class T>
T* arbeitsDatum(const Plan& plan, QTreeWidgetItem* item) {
  return item ? dynamic_cast<T*>(plan.Net().Find(item->data(0, Qt::UserRole).toInt())) : nullptr;
}

// Any answer other than Yes, closing the box included, counts as no.
bool arbeitsFrage(const std::string& text) {
  MessageBoxRequest box;
  box.caption = msg::Bestaetigung;
  box.text = text;
  box.buttons = mbbYesNo;
  box.icon = mbiQuestion;
  return Services().ShowMessageBox(box) == idYes;
}

void arbeitsHinweis(const std::string& text) {
  MessageBoxRequest box;
  box.caption = "Hinweis";
  box.text = text;
  box.icon = mbiInformation;
  box.options = mboBeep;
  Services().ShowMessageBox(box);
}

}  // namespace

// Null while no window exists; callers must test it.
TArbeitsfenster* Arbeitsfenster() { return arbeitsInstanz(); }

// The pages are built before the settings are loaded, because the saved properties name check
// boxes that must exist by then. A restored check box may fire its toggled handler, which is
// harmless here: the window is still hidden, so the fill methods leave their lists empty.
TArbeitsfenster::TArbeitsfenster(TKursplanHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), host_(host) {
  setObjectName("Arbeitsfenster");
  setWindowTitle("Arbeitsfenster");
  // The header above the pages has the help of the lists; each page its own.
  ui::setHelpContext(this, 90520);
  buildPages();
  resize(370, 380);  // all four tabs side by side
  propSaver_ = new TkvPropSaver(this);
  propSaver_->Storage = host_.SettingsStore();
  // Without a settings store the saver stays inactive, and both loading here and saving in the
  // destructor are skipped.
  propSaver_->Active = propSaver_->Storage != nullptr;
  propSaver_->RootSection = "Arbeitsfenster";
  propSaver_->Properties = {"cbxAlleLehrer.Checked", "cbxAlleBloecke.Checked",
                            "cbxAlleJahrgaenge.Checked", "cbxAlleKurse.Checked"};
  if (propSaver_->Active) propSaver_->LoadProperties();
  // The one open instance only once it is whole: a construction that throws leaves none.
  arbeitsInstanz() = this;
}

// The check boxes are children and still alive in this body, so their state can be saved here; Qt
// deletes them only afterwards.
TArbeitsfenster::~TArbeitsfenster() {
  if (propSaver_->Active) propSaver_->SaveProperties();
  // Clears the pointer only if it is this window's own, so another window registered since then
  // stays reachable.
  if (arbeitsInstanz() == this) arbeitsInstanz() = nullptr;
}

// Creates the four pages in the order of the Tab constants; the tab index is used as page key
// throughout, so pages must not be reordered on their own. Signals are connected after all widgets
// exist, since their handlers touch widgets of several pages.
void TArbeitsfenster::buildPages() {
  auto* layout = new QVBoxLayout(this);
  lblHeader = new QLabel(this);
  lblHeader->setObjectName("lblHeader");
  lblHeader->setFrameShape(QFrame::StyledPanel);
  lblHeader->setMinimumHeight(22);
  layout->addWidget(lblHeader);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  layout->addWidget(PageControl, 1);

  // The page is added to the tab control at once, so the order of these calls fixes the tab
  // indices.
  auto page = [this](const QString& name, const QString& caption, int help) {
    auto* w = new QWidget(PageControl);
    w->setObjectName(name);
    PageControl->addTab(w, caption);
    ui::setHelpContext(w, help);
    return w;
  };
  auto buttons = [](QWidget* p, QVBoxLayout* l, std::initializer_list<QPushButton*> bs) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : bs) row->addWidget(b);
    l->addLayout(row);
    (void)p;
  };

  QWidget* p = page("tabLehrer", "Passende Lehrer", 90520);
  auto* l = new QVBoxLayout(p);
  lvwLehrer = arbeitsListe("lvwLehrer", {"Kürzel", "Fachliste"}, p);
  cbxAlleLehrer = new QCheckBox("Alle &Lehrer anzeigen", p);
  cbxAlleLehrer->setObjectName("cbxAlleLehrer");
  btnLehrerZuweisen = Knopf(p, "&Zuweisen", "btnLehrerZuweisen");
  btnLehrerEntfernen = Knopf(p, "&Entfernen", "btnLehrerEntfernen");
  l->addWidget(lvwLehrer, 1);
  l->addWidget(cbxAlleLehrer);
  buttons(p, l, {btnLehrerZuweisen, btnLehrerEntfernen});

  p = page("tabBloecke", "Passende Blöcke", 90520);
  l = new QVBoxLayout(p);
  lvwBloecke = arbeitsListe("lvwBloecke", {"Kürzel", "Jahrgang"}, p);
  cbxAlleBloecke = new QCheckBox("Alle &Blöcke anzeigen", p);
  cbxAlleBloecke->setObjectName("cbxAlleBloecke");
  cbxAlleJahrgaenge = new QCheckBox("Alle &Jahrgänge anzeigen", p);
  cbxAlleJahrgaenge->setObjectName("cbxAlleJahrgaenge");
  btnBlockZuweisen = Knopf(p, "&Zuweisen", "btnBlockZuweisen");
  btnBlockEntfernen = Knopf(p, "&Entfernen", "btnBlockEntfernen");
  l->addWidget(lvwBloecke, 1);
  l->addWidget(cbxAlleBloecke);
  l->addWidget(cbxAlleJahrgaenge);
  buttons(p, l, {btnBlockZuweisen, btnBlockEntfernen});

  p = page("tabSchueler", "Schüler", 90520);
  l = new QVBoxLayout(p);
  lbxSchueler = new QListWidget(p);
  lbxSchueler->setObjectName("lbxSchueler");
  // Several students can be removed in one go, unlike the other lists, where one entry is assigned
  // at a time.
  lbxSchueler->setSelectionMode(QAbstractItemView::ExtendedSelection);
  btnSchuelerEntfernen = Knopf(p, "&Entfernen", "btnSchuelerEntfernen");
  btnAlternativkurs = Knopf(p, "&Alternativkurs...", "btnAlternativkurs");
  l->addWidget(lbxSchueler, 1);
  buttons(p, l, {btnSchuelerEntfernen, btnAlternativkurs});

  p = page("tabKurse", "Passende Kurse", 90510);
  l = new QVBoxLayout(p);
  lvwKurse = arbeitsListe("lvwKurse", {"Kürzel", "Schüler", "Nr"}, p);
  cbxAlleKurse = new QCheckBox("Alle Kurse des Fachs anzeigen", p);
  cbxAlleKurse->setObjectName("cbxAlleKurse");
  btnKursZuweisen = Knopf(p, "&Zuweisen", "btnKursZuweisen");
  btnKursEntfernen = Knopf(p, "&Entfernen", "btnKursEntfernen");
  l->addWidget(lvwKurse, 1);
  l->addWidget(cbxAlleKurse);
  buttons(p, l, {btnKursZuweisen, btnKursEntfernen});

  for (QTreeWidget* t : {lvwLehrer, lvwBloecke, lvwKurse})
    connect(t, &QTreeWidget::itemSelectionChanged, this, [this] { updateButtons(); });
  connect(lbxSchueler, &QListWidget::itemSelectionChanged, this, [this] { updateButtons(); });
  // A check box widens or narrows its list, so the list is read again from the plan on every
  // toggle.
  connect(cbxAlleLehrer, &QCheckBox::toggled, this, [this] { fillLehrer(); });
  connect(cbxAlleBloecke, &QCheckBox::toggled, this, [this] { fillBloecke(); });
  connect(cbxAlleJahrgaenge, &QCheckBox::toggled, this, [this] { fillBloecke(); });
  connect(cbxAlleKurse, &QCheckBox::toggled, this, [this] { fillKurse(); });
  connect(btnLehrerZuweisen, &QPushButton::clicked, this, [this] { LehrerZuweisenClick(); });
  connect(btnLehrerEntfernen, &QPushButton::clicked, this, [this] { LehrerEntfernenClick(); });
  connect(btnBlockZuweisen, &QPushButton::clicked, this, [this] { BlockZuweisenClick(); });
  connect(btnBlockEntfernen, &QPushButton::clicked, this, [this] { BlockEntfernenClick(); });
  connect(btnKursZuweisen, &QPushButton::clicked, this, [this] { KursZuweisenClick(); });
  connect(btnKursEntfernen, &QPushButton::clicked, this, [this] { KursEntfernenClick(); });
  connect(btnSchuelerEntfernen, &QPushButton::clicked, this, [this] { SchuelerEntfernenClick(); });
  connect(btnAlternativkurs, &QPushButton::clicked, this, [this] { AlternativkursClick(); });
  // A double click does the same as the assign button, with the same tests in the handler.
  connect(lvwLehrer, &QTreeWidget::itemDoubleClicked, this, [this] { LehrerZuweisenClick(); });
  connect(lvwBloecke, &QTreeWidget::itemDoubleClicked, this, [this] { BlockZuweisenClick(); });
  connect(lvwKurse, &QTreeWidget::itemDoubleClicked, this, [this] { KursZuweisenClick(); });
  // Connected last: adding the first tab already changes the current index, and that must not be
  // stored as the user's choice.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int tab) {
    // UpdatePages hides and switches tabs itself; without this test those changes would overwrite
    // the page remembered for the view. A user's click on tab 2 stores asSchueler for the current
    // view.
    if (updating_ || tab < 0 || tab > 3) return;
    seiten_[size_t(ansicht_)] = ArbeitsSeitenNummer[tab];
    UpdatePages();
  });
}

Plan& TArbeitsfenster::plan() const { return host_.Plandatei().GetPlan(); }

// Gives 0 for an unknown view, the same value as for a view whose window is closed.
int TArbeitsfenster::Seite(int ansicht) const {
  return ansicht >= 0 && ansicht < int(seiten_.size()) ? seiten_[size_t(ansicht)] : 0;
}

// The course is kept by id and looked up each time, so one deleted meanwhile reads as null rather
// than as a stale pointer.
TVeranstaltung* TArbeitsfenster::Element() const {
  if (elementId_ == NoNodeID) return nullptr;
  return dynamic_cast<TVeranstaltung*>(plan().Net().Find(elementId_));
}

// A course choice is kept by pointer together with its student, not by id. It is handed out only
// if the plan still contains it, so use this method and not wahl_ directly.
TKurswahl* TArbeitsfenster::Kurswahl() const {
  return IsKurswahlImPlan(plan(), schueler_, wahl_) ? wahl_ : nullptr;
}

// Switching the view may open, close or turn the page of the window, depending on what was last
// stored for that view.
void TArbeitsfenster::SetAnsicht(int ansicht) {
  if (ansicht == ansicht_ || ansicht < 0 || ansicht >= int(seiten_.size())) return;
  ansicht_ = ansicht;
  UpdatePages();
}

void TArbeitsfenster::ShowSeite(int seite) {
  // The page may already be stored while the window is hidden; then the call has to go on, so that
  // it is shown.
  if (seiten_[size_t(ansicht_)] == seite && isVisible()) return;
  seiten_[size_t(ansicht_)] = seite;
  UpdatePages();
}

// Reloads the three lists that depend on the course. The course list is left alone, as it follows
// the course choice set by SetKurswahl.
void TArbeitsfenster::SetElement(TVeranstaltung* element) {
  const int32_t id = element ? element->ID() : NoNodeID;
  if (id == elementId_) return;
  elementId_ = id;
  fillBloecke();
  fillLehrer();
  fillSchueler();
  updateHeader();
}

void TArbeitsfenster::SetKurswahl(TKurswahl* wahl) {
  // The same pointer is skipped only while it still belongs to the remembered student; a choice
  // now under another student is taken as new.
  if (wahl == wahl_ && (!wahl || wahl->GetSchueler() == schueler_)) return;
  wahl_ = wahl;
  schueler_ = wahl ? wahl->GetSchueler() : nullptr;
  fillKurse();
  updateHeader();
}

// Brings the window in line with the page stored for the current view. The flag covers the calls
// that send events back here: tab changes reach the currentChanged handler, and show() reaches
// showEvent, which would call this method again.
void TArbeitsfenster::UpdatePages() {
  if (updating_) return;
  updating_ = true;
  const int seite = seiten_[size_t(ansicht_)];
  if (seite == 0) hide();
  // Which tabs are offered depends on the view. Hiding the current tab makes Qt move to another,
  // so the wanted one is selected only after this loop.
  for (int tab = 0; tab < 4; ++tab)
    PageControl->setTabVisible(tab, IsSeiteSichtbar(ArbeitsSeitenNummer[tab], ansicht_));
  // A page that the view does not offer leaves the current tab as Qt has chosen it.
  if (const int tab = arbeitsTabIndex(seite); tab >= 0 && PageControl->isTabVisible(tab))
    PageControl->setCurrentIndex(tab);
  if (seite != 0) show();
  updating_ = false;
  updateHeader();
  // Must come after show(), because the fill methods test isVisible() and would leave the list
  // empty and disabled.
  fillPage(seite);
  updateButtons();
}

// Reloads everything, for changes made outside this window. Lists whose tab is hidden or that lack
// a selection end up empty and disabled.
void TArbeitsfenster::Refresh() {
  updateHeader();
  fillLehrer();
  fillBloecke();
  fillSchueler();
  fillKurse();
}

// Page 0 falls to the default, so nothing is loaded for a closed window.
void TArbeitsfenster::fillPage(int seite) {
  switch (seite) {
    case asLehrer: fillLehrer(); break;
    case asBloecke: fillBloecke(); break;
    case asSchueler: fillSchueler(); break;
    case asKurse: fillKurse(); break;
    default: break;
  }
}

void TArbeitsfenster::updateHeader() {
  lblHeader->setText(q(ArbeitsfensterHeader(ansicht_, Element(), Kurswahl())));
}

// Clears first, so the list never shows teachers of the former course. It is filled only if the
// window is visible, a course is set and the tab is offered; otherwise list and check box are
// disabled.
void TArbeitsfenster::fillLehrer() {
  lvwLehrer->clear();
  TVeranstaltung* e = Element();
  const bool on = isVisible() && e && PageControl->isTabVisible(TabLehrer);
  // Recorded here and not in updateButtons, because removing depends on the course having a
  // teacher and not on a selected row.
  entfernenLehrer_ = on && e->GetLehrer();
  if (on)
    for (TLehrer* t : PassendeLehrer(plan(), *e, cbxAlleLehrer->isChecked())) {
      auto* item = new QTreeWidgetItem(lvwLehrer, {q(t->Kuerzel), q(t->GetFaecherText())});
      arbeitsMerke(item, t);
    }
  for (QWidget* w : std::initializer_list<QWidget*>{lvwLehrer, cbxAlleLehrer}) w->setEnabled(on);
  updateButtons();
}

// Works like fillLehrer, with two check boxes that widen the choice.
void TArbeitsfenster::fillBloecke() {
  lvwBloecke->clear();
  TVeranstaltung* e = Element();
  const bool on = isVisible() && e && PageControl->isTabVisible(TabBloecke);
  entfernenBlock_ = on && e->HasBlock();
  if (on)
    for (TBlock* b : PassendeBloecke(plan(), *e, cbxAlleBloecke->isChecked(),
                                     cbxAlleJahrgaenge->isChecked())) {
      TKlasse* k = b->GetKlasse();
      // A block without a year shows an empty second column.
      auto* item = new QTreeWidgetItem(lvwBloecke, {q(b->GetName()), q(k ? k->Kuerzel : std::string())});
      arbeitsMerke(item, b);
    }
  for (QWidget* w : std::initializer_list<QWidget*>{lvwBloecke, cbxAlleBloecke, cbxAlleJahrgaenge})
    w->setEnabled(on);
  updateButtons();
}

void TArbeitsfenster::fillSchueler() {
  lbxSchueler->clear();
  TVeranstaltung* e = Element();
  const bool on = isVisible() && e && PageControl->isTabVisible(TabSchueler);
  if (on)
    for (const TKursSchuelerZeile& z : KursSchueler(*e)) {
      auto* item = new QListWidgetItem(q(z.Text), lbxSchueler);
      // Students are kept by pointer, unlike the other lists. SchuelerEntfernenClick therefore
      // checks each against the plan before using it.
      item->setData(Qt::UserRole, QVariant::fromValue<void*>(z.Schueler));
    }
  lbxSchueler->setEnabled(on);
  updateButtons();
}

// The only list that follows the course choice and not the course. Its rows are courses the choice
// could be put into, with their number of students.
void TArbeitsfenster::fillKurse() {
  lvwKurse->clear();
  TKurswahl* w = Kurswahl();
  const bool on = isVisible() && w && PageControl->isTabVisible(TabKurse);
  // Only a number above 0 counts as an assigned course; 0 and negative values leave nothing to
  // remove.
  entfernenKurs_ = on && w->Kursnummer > 0;
  if (on)
    for (TVeranstaltung* v : PassendeKurse(plan(), *w, cbxAlleKurse->isChecked())) {
      auto* item = new QTreeWidgetItem(
          lvwKurse, {q(v->GetKursKuerzel()), QString::number(v->CountKurswahlen()), q(v->NummerText)});
      arbeitsMerke(item, v);
      item->setTextAlignment(1, Qt::AlignRight);
    }
  for (QWidget* x : std::initializer_list<QWidget*>{lvwKurse, cbxAlleKurse}) x->setEnabled(on);
  updateButtons();
}

// Assign buttons need a row that is both current and selected, since a tree can keep a current row
// without a selection. Remove buttons use the flags from the last fill. The alternative course
// button needs only a filled list, not a marked student.
void TArbeitsfenster::updateButtons() {
  btnLehrerZuweisen->setEnabled(lvwLehrer->currentItem() && lvwLehrer->currentItem()->isSelected());
  btnLehrerEntfernen->setEnabled(entfernenLehrer_);
  btnBlockZuweisen->setEnabled(lvwBloecke->currentItem() && lvwBloecke->currentItem()->isSelected());
  btnBlockEntfernen->setEnabled(entfernenBlock_);
  btnKursZuweisen->setEnabled(lvwKurse->currentItem() && lvwKurse->currentItem()->isSelected());
  btnKursEntfernen->setEnabled(entfernenKurs_);
  btnSchuelerEntfernen->setEnabled(!lbxSchueler->selectedItems().isEmpty());
  btnAlternativkurs->setEnabled(lbxSchueler->count() > 0);
}

// Final step after each successful assignment or removal, not to be called when nothing was
// changed. Only the open page is reloaded here.
void TArbeitsfenster::broadcast() {
  // An assignment changes the plan: without the flag closing would not ask to save it.
  host_.Plandatei().SetModified();
  host_.BroadcastSelection(this);
  fillPage(seiten_[size_t(ansicht_)]);
  updateHeader();
}

void TArbeitsfenster::BlockZuweisenClick() {
  TVeranstaltung* e = Element();
  TBlock* b = arbeitsDatum<TBlock>(plan(), lvwBloecke->currentItem());
  if (!e || !b) return;
  // A refusal leaves the plan unchanged, so it ends with a hint and without broadcast.
  if (!BlockZuweisen(*e, b)) {
    arbeitsHinweis("Neuer Block kann nicht zugewiesen werden, da bereits Termine des Kurses verplant wurden.");
    return;
  }
  broadcast();
}

// Tests for placed lessons before asking, so the user is not asked to confirm something that would
// then be refused.
void TArbeitsfenster::BlockEntfernenClick() {
  TVeranstaltung* e = Element();
  if (!e || !e->HasBlock()) return;
  if (!e->IsUnplaced()) {
    arbeitsHinweis("Block kann nicht entfernt werden, da bereits Termine des Kurses verplant wurden.");
    return;
  }
  if (!arbeitsFrage(FormatTemplate("Möchten Sie den Block in Kurs \"%s\" wirklich entfernen?", e->GetKursKuerzel())))
    return;
  BlockEntfernen(*e);
  broadcast();
}

void TArbeitsfenster::LehrerZuweisenClick() {
  TVeranstaltung* e = Element();
  TLehrer* t = arbeitsDatum<TLehrer>(plan(), lvwLehrer->currentItem());
  if (!e || !t) return;
  // Replaces a teacher already set without asking; only removing one asks first.
  e->SetLehrer(t);
  broadcast();
}

void TArbeitsfenster::LehrerEntfernenClick() {
  TVeranstaltung* e = Element();
  if (!e || !e->GetLehrer()) return;
  if (!arbeitsFrage(FormatTemplate("Möchten Sie den Lehrer in Kurs \"%s\" wirklich entfernen?", e->GetKursKuerzel())))
    return;
  e->SetLehrer(nullptr);
  broadcast();
}

// Goes from the choice to the course: the selected course is looked up by id, so one deleted since
// the list was filled ends the call here.
void TArbeitsfenster::KursZuweisenClick() {
  TKurswahl* w = Kurswahl();
  TVeranstaltung* v = arbeitsDatum<TVeranstaltung>(plan(), lvwKurse->currentItem());
  if (!w || !v) return;
  KursZuweisen(*w, *v);
  broadcast();
}

void TArbeitsfenster::KursEntfernenClick() {
  TKurswahl* w = Kurswahl();
  if (!w || w->Kursnummer <= 0) return;
  // A choice without a subject is still removable; the question then names an empty text.
  const std::string fach = w->GetFach() ? w->GetFach()->Kuerzel : std::string();
  if (!arbeitsFrage(FormatTemplate("Möchten Sie die Kurszuordnung von \"%s\" wirklich entfernen?", fach)))
    return;
  w->ClearKurs();
  broadcast();
}

// Reads the marked students into a vector first, because broadcast reloads the list and deletes
// the items the pointers came from.
void TArbeitsfenster::SchuelerEntfernenClick() {
  TVeranstaltung* e = Element();
  if (!e || lbxSchueler->selectedItems().isEmpty()) return;
  if (!arbeitsFrage("Möchten Sie die markierten Schüler wirklich aus dem Kurs entfernen?")) return;
  std::vector<TSchueler*> schueler;
  for (QListWidgetItem* item : lbxSchueler->selectedItems()) {
    auto* s = static_cast<TSchueler*>(item->data(Qt::UserRole).value<void*>());
    // A student deleted from the plan since the list was filled is left out, so only students
    // still present are passed on.
    if (IsSchuelerImPlan(plan(), s)) schueler.push_back(s);
  }
  SchuelerAusKursEntfernen(schueler, *e);
  broadcast();
}

// Hands the whole student list to the dialog, so it needs at least one entry but no marked one.
// Afterwards the host is told through PlanModified instead of broadcast, and the students are read
// again, as they may have changed course.
void TArbeitsfenster::AlternativkursClick() {
  TVeranstaltung* e = Element();
  if (!e || lbxSchueler->count() == 0) return;
  ShowKursZuweisen(host_, *lbxSchueler, *e, this);
  host_.PlanModified(this);
  fillSchueler();
}

void TArbeitsfenster::closeEvent(QCloseEvent* e) {
  // Remembers the closing for this view, so a later UpdatePages does not open the window again
  // until ShowSeite stores a page. Pages stored for other views are kept.
  seiten_[size_t(ansicht_)] = 0;
  QWidget::closeEvent(e);
}

void TArbeitsfenster::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Lists filled while hidden are empty, so a show from outside has to load them. When UpdatePages
  // itself shows the window the flag is set, and it does the filling after show() returns.
  if (!updating_) UpdatePages();
}

}  // namespace tessera
