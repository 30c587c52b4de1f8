/*
 * Moves marked students from one course to an alternative course through a modal dialog. The
 * constructor copies the caller's student rows, and each show adds the alternative courses that
 * are not yet in the table. Clicking a course can mark the matching students, and the assign
 * button changes the model after a confirmation and takes the handled rows out. List rows and
 * table rows carry raw model pointers in Qt::UserRole, so students are checked against the plan
 * before they are dereferenced. The dialog stays open after an assignment, so several courses can
 * be served in turn.
 */
#include "courseplanning/ui/dialogkurszuweisen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "courseplanning/arbeitslisten.h"
#include "courseplanning/meldungen.h"
#include "courseplanning/ui/kursplanhost.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "foundation/ui/spaltentabelle.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/plandaten.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

namespace {

// The pointer comes back unchecked from the void* in the item data; callers ask IsSchuelerImPlan
// before they use the student.
TSchueler* zuweisenSchuelerOf(QListWidgetItem* item) {
  return static_cast<TSchueler*>(item->data(Qt::UserRole).value<void*>());
}

}  // namespace

TKursZuweisenDialog::TKursZuweisenDialog(TKursplanHost& host, const QListWidget& schueler,
                                         TVeranstaltung& kurs, QWidget* parent)
    : QDialog(parent), host_(host), kurs_(kurs) {
  // host and kurs are kept as references, so both must outlive the dialog.
  ui::setHelpContext(this, 90350);
  setObjectName("KursZuweisenDialog");
  setWindowTitle("Schülern Alternativkurs zuweisen");
  Label1 = new QLabel(q(FormatTemplate("Schüler im Kurs \"%s\"", kurs.GetKursKuerzel())), this);
  lbxSchueler = new QListWidget(this);
  lbxSchueler->setObjectName("lbxSchueler");
  lbxSchueler->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Rows are copied with text and student pointer, so deleting a row after an assignment leaves
  // the caller's list as it was.
  for (int i = 0; i < schueler.count(); ++i) {
    auto* item = new QListWidgetItem(schueler.item(i)->text(), lbxSchueler);
    item->setData(Qt::UserRole, schueler.item(i)->data(Qt::UserRole));
  }
  lvwKurse = new QTreeWidget(this);
  lvwKurse->setObjectName("lvwKurse");
  lvwKurse->setRootIsDecorated(false);
  SetzeSpalten(*lvwKurse, AlternativkursSpalten());
  lvwKurse->setSelectionBehavior(QAbstractItemView::SelectRows);
  cbxAtomatischSchuelerMarkieren =
      new QCheckBox("Automatisch passende Schüler zum Alternativkurs markieren", this);
  cbxAtomatischSchuelerMarkieren->setObjectName("cbxAtomatischSchuelerMarkieren");
  cbxAtomatischSchuelerMarkieren->setChecked(true);
  btnZuweisen = new QPushButton("Zuweisen", this);
  btnZuweisen->setObjectName("btnZuweisen");
  btnZuweisen->setDefault(true);
  btnSchliessen = new QPushButton(msg::Schliessen, this);
  btnSchliessen->setObjectName("btnSchliessen");

  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(Label1);
  left->addWidget(lbxSchueler, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel("Alternativkurse", this));
  right->addWidget(lvwKurse, 1);
  lists->addLayout(left, 3);
  lists->addLayout(right, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cbxAtomatischSchuelerMarkieren);
  buttons->addStretch();
  buttons->addWidget(btnZuweisen);
  buttons->addWidget(btnSchliessen);
  auto* main = new QVBoxLayout(this);
  main->addLayout(lists, 1);
  main->addLayout(buttons);
  resize(520, 360);

  // itemClicked also fires for the course that is already current, so a second click marks the
  // students anew. A selection change from the keyboard refreshes the button but leaves the marks
  // alone.
  connect(lvwKurse, &QTreeWidget::itemClicked, this, [this] {
    MarkiereSchueler();
    UpdateButton();
  });
  connect(lvwKurse, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButton(); });
  connect(lbxSchueler, &QListWidget::itemSelectionChanged, this, [this] { UpdateButton(); });
  // clicked reports user action and not setChecked, so restoring the stored state below does not
  // start a marking run.
  connect(cbxAtomatischSchuelerMarkieren, &QCheckBox::clicked, this, [this] {
    MarkiereSchueler();
    UpdateButton();
  });
  connect(btnZuweisen, &QPushButton::clicked, this, [this] { ZuweisenClick(); });
  connect(btnSchliessen, &QPushButton::clicked, this, [this] { reject(); });

  propSaver_ = new TkvPropSaver(this);
  propSaver_->Storage = host_.SettingsStore();
  // Without a settings store the saver stays inactive, and both loading here and saving in the
  // destructor are skipped.
  propSaver_->Active = propSaver_->Storage != nullptr;
  propSaver_->Options = 0;
  propSaver_->RootSection = "KurseZuweisen";
  propSaver_->Properties = {"Left", "Top", "cbxAtomatischSchuelerMarkieren.Checked"};
  // Loading follows setChecked(true) above, so a stored state replaces the default and not the
  // other way round.
  if (propSaver_->Active) propSaver_->LoadProperties();
  UpdateButton();
}

// Saves however the dialog was closed. The saver and the checkbox are children of the dialog and
// are deleted later, in the QObject destructor, so they still exist here.
TKursZuweisenDialog::~TKursZuweisenDialog() {
  if (propSaver_->Active) propSaver_->SaveProperties();
}

// Qt also sends show events when a minimized window is restored, so FillKurse has to cope with a
// table that is already filled.
void TKursZuweisenDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FillKurse();
}

TVeranstaltung* TKursZuweisenDialog::alternative() const {
  QTreeWidgetItem* item = lvwKurse->currentItem();
  // The current item can remain set after its selection is removed, so both are required before a
  // course counts as chosen.
  if (!item || !item->isSelected()) return nullptr;
  return static_cast<TVeranstaltung*>(item->data(0, Qt::UserRole).value<void*>());
}

// Compares by the displayed course code: a course whose code is already in the table is skipped,
// so repeated calls add no duplicates. Existing rows are neither removed nor refreshed.
void TKursZuweisenDialog::FillKurse() {
  const int kuerzel = SpaltenIndex(AlternativkursSpalten(), TAlternativkursSpalte::Kuerzel);
  for (TVeranstaltung* v : Alternativkurse(host_.Plandatei().GetPlan(), kurs_)) {
    bool listed = false;
    for (int i = 0; i < lvwKurse->topLevelItemCount() && !listed; ++i)
      listed = lvwKurse->topLevelItem(i)->text(kuerzel) == q(v->GetKursKuerzel());
    if (listed) continue;
    auto* item = new QTreeWidgetItem(lvwKurse);
    SetzeZeile(*item, AlternativkursSpalten(), TAlternativkursZeile{*v});
    item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(v));
  }
  UpdateButton();
}

// Needs a chosen course other than kurs_ and at least one marked student; otherwise the button is
// disabled.
void TKursZuweisenDialog::UpdateButton() {
  TVeranstaltung* v = alternative();
  btnZuweisen->setEnabled(v && v != &kurs_ && !lbxSchueler->selectedItems().isEmpty());
}

// Sets or clears the mark of each student who has a choice in the alternative's subject,
// overriding marks made by hand. Students outside the plan or without such a choice keep their
// current mark.
void TKursZuweisenDialog::MarkiereSchueler() {
  TVeranstaltung* v = alternative();
  if (!v || !cbxAtomatischSchuelerMarkieren->isChecked()) return;
  const Plan& plan = host_.Plandatei().GetPlan();
  for (int i = 0; i < lbxSchueler->count(); ++i) {
    QListWidgetItem* item = lbxSchueler->item(i);
    TSchueler* s = zuweisenSchuelerOf(item);
    // The plan check must stay first: it short-circuits before s->Kurswahlen is read through a
    // pointer that may be stale.
    if (!IsSchuelerImPlan(plan, s) || !s->Kurswahlen.FindByFach(v->GetFach())) continue;
    item->setSelected(PasstAlternativkurs(*s, *v));
  }
}

void TKursZuweisenDialog::ZuweisenClick() {
  TVeranstaltung* v = alternative();
  if (!v || v == &kurs_) return;
  MessageBoxRequest box;
  box.caption = msg::Bestaetigung;
  box.icon = mbiQuestion;
  box.buttons = mbbYesNo;
  box.defaultButton = 2;
  box.text = FormatTemplate(
      "Möchten Sie wirklich für die markierten Schüler den\n      Kurs \"%s\"\ndurch den\n      "
      "Kurs \"%s\"\nersetzen?",
      kurs_.GetKursKuerzel(), v->GetKursKuerzel());
  // Any answer but Yes leaves the model and the list untouched.
  if (Services().ShowMessageBox(box) != idYes) return;
  const Plan& plan = host_.Plandatei().GetPlan();
  // Runs backwards because deleting an item removes its row and shifts the later ones. With rows 1
  // and 2 marked, row 2 goes first and row 1 keeps its index; counting up, old row 2 would move to
  // 1 and be skipped.
  for (int i = lbxSchueler->count() - 1; i >= 0; --i) {
    QListWidgetItem* item = lbxSchueler->item(i);
    if (!item->isSelected()) continue;
    if (TSchueler* s = zuweisenSchuelerOf(item); IsSchuelerImPlan(plan, s)) AlternativkursZuweisen(*s, *v);
    // The row goes even if the student is no longer in the plan and nothing was assigned.
    delete item;
  }
  UpdateButton();
}

void ShowKursZuweisen(TKursplanHost& host, const QListWidget& schueler, TVeranstaltung& kurs,
                      QWidget* parent) {
  // The dialog lives on the stack, so its settings are saved when this function returns.
  TKursZuweisenDialog dialog(host, schueler, kurs, parent);
  ui::runModal(dialog);
}

}  // namespace tessera
