/*
 * Builds the manager dialog from a table of tabs and ties the list boxes and their buttons to
 * DruckformateManager, which holds the lines and carries out the changes. A click finds the row,
 * calls the manager, fills the box again from the manager's lines and updates the buttons. The
 * format editors reach the manager as callbacks, some of which go through a shared set of hooks.
 * Tabs must be added before the first Refill, because it works on the controls they register.
 */
#include "planprint/ui/druckformatedlg.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/filedialogs.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/pluscontrols.h"
#include "planprint/meldungen.h"
#include "planprint/ui/formatcontrols.h"
#include "planprint/ui/htmlformatdlg.h"
#include "planprint/ui/plandruckformatdlg.h"

namespace tessera {

// One instance, created at the first call, so what a program sets here is seen by later readers in
// this file.
DruckformateDlgHooks& DruckformateHooks() {
  static DruckformateDlgHooks hooks;
  return hooks;
}

namespace {

// The callbacks look up their hook when they run, not when the manager is built, so a hook set
// later still takes effect. An empty hook gives false through the && test, since calling an empty
// std::function would throw.
DruckformateManager::Editors EditorsOfProgram() {
  DruckformateManager::Editors e;
  e.plan = [](TPlanDruckformat& f) { return EditPlanDruckformat(f, DruckformateHooks().eigenschaft); };
  e.html = [](TPlanHTMLformat& f) { return EditPlanHTMLFormat(f); };
  e.va = [](TVAListeDruckformat& f) { return EditVAListenDruckformat(f); };
  e.liste = [](TListeDruckformat& f, const std::string& caption) {
    auto& hook = DruckformateHooks().editListeDruckformat;
    return hook && hook(f, caption);
  };
  e.aenderungsliste = [](TVListeDruckformat& f) {
    auto& hook = DruckformateHooks().btnAenderungslisteAendernClick;
    return hook && hook(f);
  };
  e.htmlAenderungsliste = [](TVertretungsHTMLformat& f) {
    auto& hook = DruckformateHooks().btnHtmlAenderungslisteAendernClick;
    return hook && hook(f);
  };
  return e;
}

// userFormats decides whether a tab gets the add, remove and duplicate buttons; multi decides
// whether several rows can be marked at once.
struct TabInfo {
  DruckformateTab tab;
  FormatList list;
  const char* caption;
  bool userFormats;
  bool multi;
};

constexpr TabInfo kTabs[] = {
    {tabPlaene, FormatList::Plaene, "Pläne", true, true},
    {tabVAListen, FormatList::VAListen, "Veranstaltungen", true, false},
    {tabListen, FormatList::Listen, "Listen && Übersichten", false, false},
    {tabAenderungslisten, FormatList::Aenderungslisten, "Vertretungslisten", false, false},
    {tabHTML, FormatList::HTML, "HTML-Pläne", true, true},
    {tabHTMLAenderungslisten, FormatList::HTMLAenderungslisten, "HTML-Vertretungslisten", false,
     false},
};

const TabInfo& InfoOf(DruckformateTab tab) {
  for (const auto& t : kTabs)
    if (t.tab == tab) return t;
  // A tab missing from the table gets the first entry, Plaene, so the returned reference is valid
  // for any value.
  return kTabs[0];
}

// The rows come out in ascending order, because the box is walked from top to bottom; OnDelete
// therefore needs to test just the first one for -1.
std::vector<int> SelectedRows(QListWidget* box) {
  std::vector<int> rows;
  for (int i = 0; i < box->count(); ++i)
    if (box->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

TPlusButton* NewButton(QWidget* parent, const char* caption) {
  auto* b = new TPlusButton(parent);
  b->setText(caption);
  return b;
}

}  // namespace

TDruckformateDlg::TDruckformateDlg(TDruckformate& root, unsigned tabSet, QWidget* parent)
    : QDialog(parent),
      root_(root),
      manager_(root, EditorsOfProgram(), [] { SaveDruckformateShowingErrors(); }) {
  ui::setHelpContext(this, 89010);
  setWindowTitle("Druckformate");
  auto* top = new QVBoxLayout(this);
  tabs = new QTabWidget(this);
  top->addWidget(tabs);
  for (auto t : DruckformateManager::ShownTabs(tabSet)) AddTab(t);
  auto* row = new QHBoxLayout;
  importieren = NewButton(this, "I&mportieren...");
  schliessen = NewButton(this, msg::VorschauSchliessen);
  row->addWidget(importieren);
  row->addStretch();
  row->addWidget(schliessen);
  top->addLayout(row);
  connect(importieren, &QPushButton::clicked, this, [this] { OnImport(); });
  connect(schliessen, &QPushButton::clicked, this, &QDialog::accept);
  // A negative FirstTab means the set shows no tab, and then there is no page to select.
  if (DruckformateManager::FirstTab(tabSet) >= 0) tabs->setCurrentIndex(0);
  resize(520, 380);
  Refill();
}

// Builds one page and registers its controls. On tabs without user formats the add, remove and
// duplicate pointers stay null, so code that uses them has to test them first.
void TDruckformateDlg::AddTab(DruckformateTab tab) {
  const TabInfo& info = InfoOf(tab);
  auto c = std::make_unique<TabControls>();
  c->list = info.list;
  c->page = new QWidget(tabs);
  auto* row = new QHBoxLayout(c->page);
  c->box = new QListWidget(c->page);
  c->box->setSelectionMode(info.multi ? QAbstractItemView::ExtendedSelection
                                      : QAbstractItemView::SingleSelection);
  row->addWidget(c->box, 1);
  auto* buttons = new QVBoxLayout;
  if (info.userFormats) c->add = NewButton(c->page, "&Hinzufügen...");
  c->edit = NewButton(c->page, "&Bearbeiten...");
  if (info.userFormats) {
    c->remove = NewButton(c->page, "&Entfernen");
    c->duplicate = NewButton(c->page, "&Duplizieren");
  }
  for (auto* b : {c->add, c->edit, c->remove, c->duplicate})
    if (b) buttons->addWidget(b);
  buttons->addStretch();
  row->addLayout(buttons);
  // "&&" shows one ampersand on a tab.
  tabs->addTab(c->page, info.caption);
  // The slots keep this plain pointer. It stays valid after the unique_ptr moves into controls_,
  // and when that vector grows, because the TabControls object itself does not move.
  TabControls* raw = c.get();
  if (c->add) connect(c->add, &QPushButton::clicked, this, [this, raw] { OnAdd(*raw); });
  connect(c->edit, &QPushButton::clicked, this, [this, raw] { OnEdit(*raw); });
  if (c->remove) connect(c->remove, &QPushButton::clicked, this, [this, raw] { OnDelete(*raw); });
  if (c->duplicate)
    connect(c->duplicate, &QPushButton::clicked, this, [this, raw] { OnDuplicate(*raw); });
  // Selection and current row can change independently in Qt, and the button states depend on
  // both, so both signals are connected.
  connect(c->box, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(c->box, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
  connect(c->box, &QListWidget::itemDoubleClicked, this, [this, raw] {
    // Going through the button keeps a double click from editing when Edit is disabled for the
    // row.
    if (raw->edit->isEnabled()) raw->edit->click();
  });
  controls_.push_back(std::move(c));
}

// Gives null for a list whose tab was not in the set passed to the constructor.
TDruckformateDlg::TabControls* TDruckformateDlg::Controls(FormatList list) {
  for (auto& c : controls_)
    if (c->list == list) return c.get();
  return nullptr;
}

// Clearing the box also drops its selection, so handlers that want a row marked set it again
// afterwards. The manager is not asked to rebuild its lines here; Refill does that.
void TDruckformateDlg::Fill(TabControls& c) {
  c.box->clear();
  for (const auto& line : manager_.Lines(c.list)) c.box->addItem(Q(line.text));
}

void TDruckformateDlg::Refill() {
  // The manager's lines come first, since the boxes are filled from them.
  manager_.Fill();
  for (auto& c : controls_) Fill(*c);
  UpdateButtons();
}

void TDruckformateDlg::UpdateButtons() {
  for (auto& c : controls_) {
    int current = c->box->currentRow();
    // In a single-selection box a row can be current without being selected. With row 2 current
    // and nothing marked, current becomes -1 and selected is 0, so the buttons are judged as if no
    // row were chosen.
    if (current >= 0 && !c->box->item(current)->isSelected() &&
        c->box->selectionMode() == QAbstractItemView::SingleSelection)
      current = -1;
    int selected = static_cast<int>(SelectedRows(c->box).size());
    c->edit->setEnabled(DruckformateManager::EditEnabled(c->list, current, selected));
    if (c->remove) c->remove->setEnabled(DruckformateManager::DeleteEnabled(c->list, current, selected));
    if (c->duplicate)
      c->duplicate->setEnabled(DruckformateManager::DuplicateEnabled(c->list, current, selected));
  }
}

void TDruckformateDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Showing the dialog again rebuilds the lists, so changes made to the formats while it was
  // hidden appear.
  Refill();
}

namespace {
// The row Edit and Duplicate work on, or -1 for none. With rows 1 and 3 marked in a
// multi-selection box the result is -1; with just row 3 marked it is 3. A single-selection box
// gives its current row.
int TargetRow(QListWidget* box) {
  auto rows = SelectedRows(box);
  if (box->selectionMode() == QAbstractItemView::ExtendedSelection)
    return rows.size() == 1 ? rows.front() : -1;
  return box->currentRow();
}
}  // namespace

void TDruckformateDlg::OnAdd(TabControls& c) {
  int line = manager_.Add(c.list);
  Fill(c);
  // A negative line means there is no new format to select.
  if (line >= 0) c.box->setCurrentRow(line);
  UpdateButtons();
}

void TDruckformateDlg::OnEdit(TabControls& c) {
  int line = TargetRow(c.box);
  if (line < 0) return;
  // The format is remembered by address because its line number may differ after the edit. The
  // pointer is compared below but not dereferenced.
  const TFormatPersistent* format = manager_.Lines(c.list)[static_cast<size_t>(line)].format;
  if (manager_.Edit(c.list, line)) {
    Fill(c);
    const auto& lines = manager_.Lines(c.list);
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].format == format) c.box->setCurrentRow(static_cast<int>(i));
  }
  UpdateButtons();
}

void TDruckformateDlg::OnDuplicate(TabControls& c) {
  int line = TargetRow(c.box);
  if (line < 0) return;
  int added = manager_.Duplicate(c.list, line);
  Fill(c);
  if (added >= 0) c.box->setCurrentRow(added);
  UpdateButtons();
}

void TDruckformateDlg::OnDelete(TabControls& c) {
  // Lesson lists allow one marked row, so the current row is taken; other tabs may pass several.
  // The check below covers both an empty selection and a current row of -1.
  std::vector<int> rows = c.list == FormatList::VAListen
                              ? std::vector<int>{c.box->currentRow()}
                              : SelectedRows(c.box);
  if (rows.empty() || rows.front() < 0) return;
  MessageBoxRequest box;
  box.caption = msg::Bestaetigen;
  box.icon = mbiQuestion;
  box.buttons = mbbYesNo;
  int answer = ShowMessageText(box, "Wollen Sie die markierten Formate wirklich löschen?");
  if (answer == idYes) {
    manager_.Delete(c.list, rows);
    Fill(c);
  } else if (c.list == FormatList::VAListen) {
    SaveDruckformateShowingErrors();
  }
  UpdateButtons();
}

void TDruckformateDlg::OnImport() {
  auto& choose = DruckformateHooks().chooseImportFile;
  std::string file;
  // A chooser set in the hooks replaces the file dialog; from either one, an empty name ends the
  // import.
  if (choose) {
    file = choose(this);
  } else {
    file = S(ui::askOpenFileName(this, "Datei öffnen", QString(),
                             "Tessera-Druckformatdateien (*.tpf)|*.tpf|Alle Dateien (*.*)|*.*"));
  }
  if (file.empty()) return;
  try {
    manager_.Import(file);
  } catch (const Exception& e) {
    ShowEntryError(e);
  }
  // The boxes are filled after a failed import too, so they show whatever the manager holds by
  // then.
  for (auto& c : controls_) Fill(*c);
  UpdateButtons();
}

void ShowDruckformateDialog(unsigned tabs) {
  TDruckformateDlg dialog(Druckformate(), tabs);
  ui::runModal(dialog);
}

}  // namespace tessera
