/*
 * Lets the user pick students of one year and a print format, then prints or previews their
 * timetables. The constructor builds the widgets and wires the signals, but the year, student and
 * format lists are filled by Activate when the dialog shows. Changing the year refills the
 * students, and each change of selection goes through UpdateButtons. Both print buttons end in
 * Run, which reads the current choices from the widgets. Every way out passes done, which stores
 * the settings and hands the chosen year back to the program.
 */
#include "planprint/ui/schuelerplaenedlg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "model/plan.h"
#include "planprint/meldungen.h"
#include "planprint/schuelerplaene.h"
#include "planprint/ui/formatcontrols.h"
#include "planprint/ui/listendruckdlg.h"
#include "planprint/ui/plandruckformatdlg.h"

namespace tessera {

// The signals are connected once all widgets exist, because the handlers touch several of them at
// once.
TSchuelerplanDruckenDlg::TSchuelerplanDruckenDlg(QWidget* parent) : QDialog(parent) {
  ui::setHelpContext(this, 89030);
  setObjectName("SchuelerplanDruckenDlg");
  setWindowTitle(msg::SchuelerplaeneDrucken);
  auto* filter = new QGroupBox("Auswahlfilter", this);
  cbxJahrgang = new QComboBox(filter);
  cbxJahrgang->setObjectName("cbxJahrgang");
  lbxSchueler = new QListWidget(filter);
  // With single selection, selectAll behind btnAlle could not mark the whole list.
  lbxSchueler->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lbxSchueler->setMinimumHeight(200);
  btnAlle = new QPushButton("&Alle markieren", filter);
  auto* lj = new QLabel("&Jahrgang", filter);
  // The buddy gives the label's mnemonic a target, since the label itself takes no focus.
  lj->setBuddy(cbxJahrgang);
  auto* ll = new QLabel(msg::ListeDerSchueler, filter);
  ll->setBuddy(lbxSchueler);
  auto* fl = new QVBoxLayout(filter);
  auto* row = new QHBoxLayout;
  row->addWidget(lj);
  row->addWidget(cbxJahrgang, 1);
  fl->addLayout(row);
  fl->addWidget(ll);
  fl->addWidget(lbxSchueler, 1);
  fl->addWidget(btnAlle);

  auto* output = new QGroupBox("Druckausgabe", this);
  cbxDruckformat = new QComboBox(output);
  cbxDruckformat->setObjectName("cbxDruckformat");
  edtBemerkung = new QPlainTextEdit(output);
  edtBemerkung->setObjectName("edtBemerkung");
  edtBemerkung->setMaximumHeight(70);
  btnFormat = new QToolButton(output);
  btnFormat->setText("...");
  btnFormat->setToolTip(msg::DruckformatBearbeiten);
  auto* lf = new QLabel("&Druckformat", output);
  lf->setBuddy(cbxDruckformat);
  lblKeinFormat = new QLabel(msg::KeinSchuelerplanFormat, output);
  lblKeinFormat->setObjectName("lblKeinFormat");
  lblKeinFormat->setWordWrap(true);
  lblKeinFormat->hide();
  auto* lb = new QLabel("&Bemerkung", output);
  lb->setBuddy(edtBemerkung);
  auto* ol = new QVBoxLayout(output);
  auto* frow = new QHBoxLayout;
  frow->addWidget(lf);
  frow->addWidget(cbxDruckformat, 1);
  frow->addWidget(btnFormat);
  ol->addLayout(frow);
  ol->addWidget(lblKeinFormat);
  ol->addWidget(lb);
  ol->addWidget(edtBemerkung);

  btnDrucken = new QPushButton("Drucken", this);
  btnDrucken->setDefault(true);
  btnVorschau = new QPushButton("&Seitenvorschau", this);
  auto* btnAbbrechen = new QPushButton("Abbrechen", this);
  auto* left = new QVBoxLayout;
  left->addWidget(filter, 1);
  left->addWidget(output);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(btnDrucken);
  buttons->addWidget(btnVorschau);
  buttons->addWidget(btnAbbrechen);
  buttons->addStretch();
  auto* main = new QHBoxLayout(this);
  main->addLayout(left, 1);
  main->addLayout(buttons);

  // The marked students belong to the old year, so the list is refilled first and the buttons are
  // then set from the new, possibly empty selection.
  connect(cbxJahrgang, &QComboBox::currentIndexChanged, this, [this] {
    FillSchueler(*lbxSchueler, SelectedKlasse(*cbxJahrgang));
    UpdateButtons();
  });
  connect(lbxSchueler, &QListWidget::itemSelectionChanged, this,
          &TSchuelerplanDruckenDlg::UpdateButtons);
  connect(cbxDruckformat, &QComboBox::currentIndexChanged, this,
          &TSchuelerplanDruckenDlg::UpdateButtons);
  connect(btnAlle, &QPushButton::clicked, lbxSchueler, &QListWidget::selectAll);
  connect(btnFormat, &QToolButton::clicked, this, [this] {
    if (TPlanDruckformat* f = SelectedFormat()) {
      // The format can be edited without a loaded plan; the editor then gets nullptr instead of
      // the plan's properties.
      const Plan* plan = ListenDruckPlan();
      EditPlanDruckformat(*f, plan ? &plan->Eigenschaft() : nullptr);
    }
  });
  connect(btnDrucken, &QPushButton::clicked, this, [this] {
    Run(false);  // without a format it says why, and the dialog stays open
    if (SelectedFormat()) accept();
  });
  // The preview leaves the dialog open, so the user can change the selection and look again.
  connect(btnVorschau, &QPushButton::clicked, this, [this] { Run(true); });
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

  PropSaver = new TkvPropSaver(this);
  PropSaver->Storage = ListenDruckUmgebung().storage;
  // Without a storage the saver stays inactive, and both the loading here and the saving in done
  // are skipped.
  PropSaver->Active = PropSaver->Storage != nullptr;
  PropSaver->Options = 0;
  PropSaver->RootSection = "SchuelerplanDruckenDialog";
  PropSaver->Properties = {"cbxDruckformat.ItemIndex,\"\",\"Druckformat\",EPD",
                           "cbxJahrgang.ItemIndex,\"\",\"Jahrgang\",EPD",
                           "edtBemerkung.Text,\"\",\"Bemerkung\",EPD"};
  if (PropSaver->Active) PropSaver->LoadProperties();
  UpdateButtons();
}

TSchuelerplanDruckenDlg::~TSchuelerplanDruckenDlg() = default;

// Filling the lists here and not in the constructor makes them match the plan and the formats at
// the moment of showing.
void TSchuelerplanDruckenDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Activate();
}

// Accept and reject both arrive here, so a cancelled dialog also keeps its settings and passes on
// its year. The values are read before QDialog::done ends the dialog and reports its result. The
// year is passed on only if one is selected and the environment has a setJahrgang handler.
void TSchuelerplanDruckenDlg::done(int result) {
  if (PropSaver->Active) PropSaver->SaveProperties();
  if (TKlasse* k = SelectedKlasse(*cbxJahrgang); k && ListenDruckUmgebung().setJahrgang)
    ListenDruckUmgebung().setJahrgang(k->Kuerzel);
  QDialog::done(result);
}

// Without a plan it returns at once and leaves the widgets as they are.
void TSchuelerplanDruckenDlg::Activate() {
  Plan* plan = ListenDruckPlan();
  if (!plan) return;
  {
    // Filling the combo box and preselecting the plan's current year would otherwise refill the
    // student list with each index change. The single FillSchueler after this block makes up for
    // the blocked signals.
    const QSignalBlocker block(cbxJahrgang);
    FillJahrgaenge(*cbxJahrgang, *plan);
    const TKlasse* current = plan->GetJahrgang();
    for (int i = 0; i < cbxJahrgang->count(); ++i)
      if (cbxJahrgang->itemData(i).value<void*>() == current) cbxJahrgang->setCurrentIndex(i);
  }
  FillSchueler(*lbxSchueler, SelectedKlasse(*cbxJahrgang));
  // The first addItem moves the index from -1 to 0 and would signal. This blocker lasts until the
  // method ends, and the closing UpdateButtons does the work once.
  const QSignalBlocker block(cbxDruckformat);
  cbxDruckformat->clear();
  // Pointers into the shared format list are collected, sorted and stored as item data. They must
  // not be used after a format is removed, and the next Activate replaces them. Sorting the
  // pointers leaves the shared list in its own order, and formats with equal names keep their
  // relative order.
  std::vector<TPlanDruckformat*> formats;
  TPlanDruckformate& all = Druckformate().Stundenplaene;
  for (int i = 0; i < all.Count(); ++i)
    if (all[i].Typ == dftSchuelerplan) formats.push_back(&all[i]);
  std::stable_sort(formats.begin(), formats.end(),
                   [](const auto* a, const auto* b) { return a->Name < b->Name; });
  for (TPlanDruckformat* f : formats)
    cbxDruckformat->addItem(Q(f->Name), QVariant::fromValue<void*>(f));
  if (cbxDruckformat->count() > 0) cbxDruckformat->setCurrentIndex(0);
  UpdateButtons();
}

// Gives nullptr while the combo box is empty or has no current entry, so callers must test the
// result.
TPlanDruckformat* TSchuelerplanDruckenDlg::SelectedFormat() const {
  return cbxDruckformat->currentIndex() < 0
             ? nullptr
             : static_cast<TPlanDruckformat*>(cbxDruckformat->currentData().value<void*>());
}

// Printing depends on the marked students alone, not on a format. With three students marked and
// no format, both print buttons are enabled, btnFormat is disabled and the hint is visible; a
// click then gets its explanation from Run.
void TSchuelerplanDruckenDlg::UpdateButtons() {
  btnFormat->setEnabled(SelectedFormat() != nullptr);
  lblKeinFormat->setVisible(cbxDruckformat->count() == 0);
  const bool any = !lbxSchueler->selectedItems().isEmpty();
  btnDrucken->setEnabled(any);
  btnVorschau->setEnabled(any);
}

// No marked student ends it silently, as the buttons are disabled then anyway; a missing format is
// reported. Print and preview take the same path and differ only in the flag, so both use the same
// students, format and remark.
void TSchuelerplanDruckenDlg::Run(bool preview) {
  TPlanDruckformat* f = SelectedFormat();
  const std::vector<TSchueler*> students = SelectedSchueler(*lbxSchueler);
  if (students.empty()) return;
  if (!f) {
    MessageBoxRequest box;
    box.icon = mbiInformation;
    box.caption = msg::SchuelerplaeneDrucken;
    ShowMessageText(box, msg::KeinSchuelerplanFormat);
    return;
  }
  PrintSchuelerplaene(*f, preview, students, S(edtBemerkung->toPlainText()),
                      ListenDruckDateiname(), ListenDruckDialog());
}

void ShowSchuelerplaeneDrucken() {
  // The dialog lives on the stack, so its widgets are gone when this function returns; whatever
  // must last has been stored by done.
  TSchuelerplanDruckenDlg dialog(ui::mainWindow());
  ui::runModal(dialog);
}

}  // namespace tessera
