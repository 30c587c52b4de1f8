/*
 * Runs three modal dialogs on the students of a year group: assigning a subject or course to many,
 * moving or deleting them, and sorting a list. The constructors fill the widgets from the plan and
 * attach model pointers to the entries, and the selection handlers decide when OK is enabled. The
 * Show functions run a dialog and, after it was accepted, call its executing method, which reads
 * the choices from the closed but still existing widgets. That method hands them to the model
 * functions, so cancelling changes nothing.
 */
#include "courseplanning/ui/dialogschueler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "courseplanning/meldungen.h"
#include "courseplanning/schuelerdialoge.h"
#include "courseplanning/ui/kursplanhost.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/dialogknoepfe.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/plandaten.h"
#include "model/schluessel.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

namespace {

// The type is lost in the void*, so dlgZeigerAus must be called with the same type that was stored
// here. Storing a base pointer and reading it as a derived class, or the reverse, is not adjusted
// by the casts.
template <class T>
QVariant dlgZeigerAuf(T* p) {
  return QVariant::fromValue<void*>(static_cast<void*>(p));
}
// An invalid QVariant yields nullptr. The combo boxes rely on this: with current index -1,
// currentData() is invalid and reads as no choice.
template <class T>
T* dlgZeigerAus(const QVariant& v) {
  return static_cast<T*>(v.value<void*>());
}

QLabel* dlgHilfetext(const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setWordWrap(true);
  return l;
}

// The course elements of the year group.
std::vector<TVeranstaltung*> dlgJahrgangsKurse(TKlasse* klasse) {
  // A null year group gives an empty list, so callers need no check of their own.
  std::vector<TVeranstaltung*> out;
  if (!klasse) return out;
  // Elements of another type fail the dynamic_cast and are left out.
  for (int32_t i = 0; i < klasse->VeranstaltungCount(); ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(klasse->Elemente.GetNode(i))) out.push_back(v);
  return out;
}

}  // namespace

// Multiple assignment.

TMehrfachzuweisungDlg::TMehrfachzuweisungDlg(TKursplanHost& host, QWidget* parent)
    : QDialog(parent), host_(host), klasse_(host.Plandatei().GetPlan().GetJahrgang()) {
  // klasse_ is read once from the plan and may be null; the student list and both course lists
  // then stay empty, while the subjects of the plan are still offered.
  ui::setHelpContext(this, 90220);
  setObjectName("MehrfachzuweisungDlg");
  setWindowTitle("Mehrfachzuweisung");
  Plan& plan = host_.Plandatei().GetPlan();
  lbxSchueler = new QListWidget(this);
  lbxSchueler->setObjectName("lbxSchueler");
  // In this mode each click toggles one row without a modifier key, so marks add up.
  lbxSchueler->setSelectionMode(QAbstractItemView::MultiSelection);
  btnAlleMarkieren = Knopf(this, msg::AlleSchuelerMarkieren, "btnAlleMarkieren");
  rbAlle = new QRadioButton("&Alle Schüler anzeigen", this);
  rbAlle->setObjectName("rbAlle");
  // Checked before the signals are connected, so this does not call Fill; the constructor does
  // that itself at its end.
  rbAlle->setChecked(true);
  rbFach = new QRadioButton("Alle Sch&üler anzeigen, die das Fach ", this);
  rbFach->setObjectName("rbFach");
  rbKurs = new QRadioButton("Alle Schüler anzeigen, die den &Kurs", this);
  rbKurs->setObjectName("rbKurs");
  cbxFachFilter = new QComboBox(this);
  cbxFachFilter->setObjectName("cbxFachFilter");
  for (TFach* f : plan.Faecher()) cbxFachFilter->addItem(q(f->Kuerzel), dlgZeigerAuf(f));
  // Sorting moves entries together with their attached pointers, so text and pointer stay paired.
  cbxFachFilter->model()->sort(0);
  cbxKursFilter = new QComboBox(this);
  cbxKursFilter->setObjectName("cbxKursFilter");
  for (TVeranstaltung* v : dlgJahrgangsKurse(klasse_)) cbxKursFilter->addItem(q(v->GetKursKuerzel()), dlgZeigerAuf(v));
  cbxKursFilter->model()->sort(0);
  // Adding entries makes the first one current, so the index is reset to show that no filter has
  // been picked yet.
  for (QComboBox* c : {cbxFachFilter, cbxKursFilter}) c->setCurrentIndex(-1);

  lblFaecher = new QLabel(msg::ListeDerKurse, this);
  // Keeps the default single selection, which is why Zuweisen can take the first selected item as
  // the whole choice.
  lbxFaecher = new QListWidget(this);
  lbxFaecher->setObjectName("lbxFaecher");
  lbxFaecher->setSortingEnabled(true);
  lblFaecher->setBuddy(lbxFaecher);
  cbxFaecher = new QCheckBox(msg::FaecherStattKurse, this);
  cbxFaecher->setObjectName("cbxFaecher");
  cbxFachstatus = new QComboBox(this);
  cbxFachstatus->setObjectName("cbxFachstatus");
  // The leading blank entry carries a null pointer and is current from the start, so a status is
  // passed on only if the user picks one.
  cbxFachstatus->addItem(QString(), dlgZeigerAuf<TSchluesselEintrag>(nullptr));
  for (TSchluesselEintrag* e : plan.SchluesselVerzeichnisse().Fachstatus())
    cbxFachstatus->addItem(q(GetSchluesselCode(e)), dlgZeigerAuf(e));
  grpEinfuegen = new QGroupBox("Fach einfügen", this);
  grpEinfuegen->setObjectName("grpEinfuegen");
  // Radio buttons exclude each other within one parent. With the group box as parent, rbLK and
  // rbGK form their own pair and do not disturb the three filter buttons, whose parent is the
  // dialog.
  rbLK = new QRadioButton("Als Leistungsfach ", grpEinfuegen);
  rbLK->setObjectName("rbLK");
  rbGK = new QRadioButton("Als Grundfach", grpEinfuegen);
  rbGK->setObjectName("rbGK");
  rbGK->setChecked(true);
  auto* grp = new QVBoxLayout(grpEinfuegen);
  grp->addWidget(rbLK);
  grp->addWidget(rbGK);

  auto* left = new QVBoxLayout;
  left->addWidget(dlgHilfetext(
      "Markieren Sie alle Schüler, denen Sie ein neues Fach bzw. einen neuen Kurs zuweisen möchten. Um "
      "das Markieren zu erleichtern, können Sie die Liste auf die Schüler einschränken, die ein "
      "bestimmtes Fach oder einen bestimmten Kurs gewählt haben. ",
      this));
  auto* lblSchueler = new QLabel("Liste der &Schüler", this);
  lblSchueler->setBuddy(lbxSchueler);
  left->addWidget(lblSchueler);
  left->addWidget(lbxSchueler, 1);
  left->addWidget(btnAlleMarkieren);
  left->addWidget(rbAlle);
  auto filterZeile = [this](QRadioButton* rb, QComboBox* box) {
    auto* row = new QHBoxLayout;
    row->addWidget(rb);
    row->addWidget(box, 1);
    row->addWidget(new QLabel("gewählt haben", this));
    return row;
  };
  left->addLayout(filterZeile(rbFach, cbxFachFilter));
  left->addLayout(filterZeile(rbKurs, cbxKursFilter));
  auto* right = new QVBoxLayout;
  right->addWidget(dlgHilfetext(
      "Wählen Sie das gewünschte Fach bzw. den gewünschten Kurs sowie den gewünschten Fachstatus. Mit "
      "Hilfe der Option \"Fächer anstatt Kurse anzeigen\", können Sie bestimmen, ob Sie Fächer oder Kurse "
      "zuweisen möchten.",
      this));
  right->addWidget(lblFaecher);
  right->addWidget(lbxFaecher, 1);
  right->addWidget(cbxFaecher);
  auto* status = new QFormLayout;
  auto* lblStatus = new QLabel("Fach&status", this);
  lblStatus->setBuddy(cbxFachstatus);
  status->addRow(lblStatus, cbxFachstatus);
  right->addLayout(status);
  right->addWidget(grpEinfuegen);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  auto* main = new QVBoxLayout(this);
  main->addLayout(columns, 1);
  // Must come before the first Fill and fillFaecher: it sets btnOK, which UpdateOK dereferences.
  main->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  resize(700, 520);

  connect(btnAlleMarkieren, &QPushButton::clicked, this, [this] {
    lbxSchueler->selectAll();
    UpdateOK();
  });
  for (QRadioButton* rb : {rbAlle, rbFach, rbKurs})
    connect(rb, &QRadioButton::toggled, this, [this](bool on) {
      // A change of filter toggles two buttons, one off and one on; reacting to the one switched
      // on avoids a second fill.
      if (on) Fill();
    });
  // activated comes from user choice, not from setCurrentIndex. Checking rbFach fills the list
  // through its toggled signal if another filter was active. If rbFach was already checked no
  // signal comes, so the explicit Fill is needed to apply the new subject.
  connect(cbxFachFilter, &QComboBox::activated, this, [this] {
    rbFach->setChecked(true);
    Fill();
  });
  connect(cbxKursFilter, &QComboBox::activated, this, [this] {
    rbKurs->setChecked(true);
    Fill();
  });
  connect(cbxFaecher, &QCheckBox::toggled, this, [this] { fillFaecher(); });
  connect(lbxSchueler, &QListWidget::itemSelectionChanged, this, [this] { UpdateOK(); });
  connect(lbxFaecher, &QListWidget::itemSelectionChanged, this, [this] { UpdateOK(); });
  Fill();
  fillFaecher();
}

// Rebuilds the student list for the active filter. Clearing it drops all marks, so changing the
// filter means marking again.
void TMehrfachzuweisungDlg::Fill() {
  BusyScope busy;
  lbxSchueler->clear();
  if (!klasse_) return;
  // The filter buttons exclude each other, so at most one of fach and kurs is set. If rbFach is
  // checked while its box is still at -1, fach is null too, and the call is the same as for
  // rbAlle.
  TFach* fach = rbFach->isChecked() ? dlgZeigerAus<TFach>(cbxFachFilter->currentData()) : nullptr;
  TVeranstaltung* kurs = rbKurs->isChecked() ? dlgZeigerAus<TVeranstaltung>(cbxKursFilter->currentData()) : nullptr;
  for (TSchueler* s : GefilterteSchueler(*klasse_, fach, kurs)) {
    auto* item = new QListWidgetItem(q(s->GetName()), lbxSchueler);
    item->setData(Qt::UserRole, dlgZeigerAuf(s));
  }
  UpdateOK();
}

// Switches the right-hand list between the plan's subjects and the year group's courses. Any
// selection is lost, so OK is disabled until a new entry is chosen.
void TMehrfachzuweisungDlg::fillFaecher() {
  lbxFaecher->clear();
  const bool faecher = cbxFaecher->isChecked();
  lblFaecher->setText(faecher ? msg::ListeDerFaecher : msg::ListeDerKurse);
  Plan& plan = host_.Plandatei().GetPlan();
  if (faecher) {
    for (TFach* f : plan.Faecher()) {
      auto* item = new QListWidgetItem(q(f->Kuerzel + "\t" + f->Langname), lbxFaecher);
      item->setData(Qt::UserRole, dlgZeigerAuf(f));
    }
  } else {
    for (TVeranstaltung* v : dlgJahrgangsKurse(klasse_)) {
      TFach* f = v->GetFach();
      // The row shows the long name of the subject, so a course without a subject cannot be
      // listed.
      if (!f) continue;
      auto* item = new QListWidgetItem(q(v->GetKursKuerzel() + "\t" + f->Langname), lbxFaecher);
      item->setData(Qt::UserRole, dlgZeigerAuf(v));
      // Marks the row as a course. Subject rows leave this role unset, which reads as false, and
      // Zuweisen uses it to decide which type the pointer has.
      item->setData(Qt::UserRole + 1, true);
    }
  }
  // This visibility is also data: Zuweisen passes on the choice between rbLK and rbGK only if the
  // group was not hidden here.
  grpEinfuegen->setVisible(klasse_ && klasse_->Kursmodus == 2 && faecher);
  UpdateOK();
}

void TMehrfachzuweisungDlg::UpdateOK() {
  btnOK->setEnabled(!lbxSchueler->selectedItems().isEmpty() && !lbxFaecher->selectedItems().isEmpty());
}

// Meant to run after the dialog was accepted; the widgets still hold the selection then. Turns the
// selected row into either a subject or a course, with the other one null, and passes all marked
// students on in one call.
void TMehrfachzuweisungDlg::Zuweisen() {
  if (lbxFaecher->selectedItems().isEmpty()) return;
  BusyScope busy;
  QListWidgetItem* item = lbxFaecher->selectedItems().first();
  // The flag must be read first, because the same role holds a TFach or a TVeranstaltung pointer
  // depending on it.
  const bool kurs = item->data(Qt::UserRole + 1).toBool();
  TFach* fach = kurs ? nullptr : dlgZeigerAus<TFach>(item->data(Qt::UserRole));
  TVeranstaltung* v = kurs ? dlgZeigerAus<TVeranstaltung>(item->data(Qt::UserRole)) : nullptr;
  // Gives 2 for rbLK, 1 for rbGK and 0 when the group is hidden. isHidden is needed because the
  // dialog is already closed: isVisible would be false for every child, and kind would then be 0
  // in each case.
  const int kind = !grpEinfuegen->isHidden() ? (rbLK->isChecked() ? 2 : 1) : 0;
  std::vector<TSchueler*> marked;
  for (QListWidgetItem* s : lbxSchueler->selectedItems()) marked.push_back(dlgZeigerAus<TSchueler>(s->data(Qt::UserRole)));
  Mehrfachzuweisung(marked, fach, v, dlgZeigerAus<TSchluesselEintrag>(cbxFachstatus->currentData()), kind);
}

// Returns true once the user confirmed, whatever the assignment changed.
bool ShowMehrfachzuweisung(TKursplanHost& host, QWidget* parent) {
  TMehrfachzuweisungDlg dialog(host, parent);
  if (ui::runModal(dialog) != QDialog::Accepted) return false;
  dialog.Zuweisen();
  return true;
}

// Moving and deleting.

TVersetzenDialog::TVersetzenDialog(TKursplanHost& host, TKlasse& klasse, TSchueler* schueler, QWidget* parent)
    : QDialog(parent), host_(host), klasse_(klasse) {
  // klasse is held by reference and must outlive the dialog; schueler may be null, and then no row
  // is preselected.
  ui::setHelpContext(this, 90221);
  setObjectName("VersetzenDialog");
  setWindowTitle("Schüler versetzen/löschen");
  lblSchueler = new QLabel(q(FormatTemplate("&Liste der Schüler in \"%s\"", klasse.GetName())), this);
  lbxSchueler = new QListWidget(this);
  lbxSchueler->setObjectName("lbxSchueler");
  lbxSchueler->setSelectionMode(QAbstractItemView::MultiSelection);
  lblSchueler->setBuddy(lbxSchueler);
  for (TSchueler* s : klasse.Schueler) {
    auto* item = new QListWidgetItem(q(VersetzenZeile(*s)), lbxSchueler);
    item->setData(Qt::UserRole, dlgZeigerAuf(s));
    // The selection signal is not connected yet, so the UpdateOK at the end of the constructor
    // accounts for this mark.
    if (s == schueler) item->setSelected(true);
  }
  btnAlleMarkieren = Knopf(this, msg::AlleSchuelerMarkieren, "btnAlleMarkieren");
  lblJahrgang = new QLabel("&Versetzen nach Jahrgang", this);
  cbxJahrgang = new QComboBox(this);
  cbxJahrgang->setObjectName("cbxJahrgang");
  lblJahrgang->setBuddy(cbxJahrgang);
  // The year group itself is no target, and neither are classes whose Kursmodus is 0.
  for (TKlasse* k : host_.Plandatei().GetPlan().Klassen())
    if (k != &klasse && k->Kursmodus != 0) cbxJahrgang->addItem(q(k->Kuerzel), dlgZeigerAuf(k));
  // No target is preselected, so moving students requires a deliberate choice before OK is
  // enabled.
  cbxJahrgang->setCurrentIndex(-1);
  cbxLoeschen = new QCheckBox("&Schüler löschen", this);
  cbxLoeschen->setObjectName("cbxLoeschen");

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(dlgHilfetext("Markieren Sie die Schüler, die Sie versetzen oder löschen wollen.", this));
  layout->addWidget(lblSchueler);
  layout->addWidget(lbxSchueler, 1);
  layout->addWidget(btnAlleMarkieren, 0, Qt::AlignLeft);
  layout->addWidget(dlgHilfetext("Wählen Sie den Jahrgang, in den die markierten Schüler versetzt werden sollen, "
                              "oder klicken Sie auf \"Schüler löschen\", wenn Sie die Schüler ganz entfernen "
                              "wollen.",
                              this));
  auto* ziel = new QHBoxLayout;
  ziel->addWidget(lblJahrgang);
  ziel->addWidget(cbxJahrgang, 1);
  layout->addLayout(ziel);
  layout->addWidget(cbxLoeschen);
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  resize(380, 480);

  // No explicit UpdateOK is needed, since selectAll reports through itemSelectionChanged,
  // connected below.
  connect(btnAlleMarkieren, &QPushButton::clicked, this, [this] { lbxSchueler->selectAll(); });
  connect(lbxSchueler, &QListWidget::itemSelectionChanged, this, [this] { UpdateOK(); });
  connect(cbxJahrgang, &QComboBox::currentIndexChanged, this, [this] { UpdateOK(); });
  // Deleting needs no target, so the box is disabled but keeps its index; unchecking brings the
  // earlier target back.
  connect(cbxLoeschen, &QCheckBox::toggled, this, [this](bool on) {
    cbxJahrgang->setEnabled(!on);
    lblJahrgang->setEnabled(!on);
    UpdateOK();
  });
  UpdateOK();
}

// Requires marked students plus a target or the delete option. With two students marked and the
// index at -1 OK is disabled; checking cbxLoeschen or picking a year group enables it.
void TVersetzenDialog::UpdateOK() {
  btnOK->setEnabled(!lbxSchueler->selectedItems().isEmpty() &&
                    (cbxLoeschen->isChecked() || cbxJahrgang->currentIndex() >= 0));
}

// Collects the marked students in list order. The target is null if none was picked, which
// UpdateOK permits only together with deletion. If a target was picked before cbxLoeschen was
// checked, both are passed on.
void TVersetzenDialog::Ausfuehren() {
  std::vector<TSchueler*> marked;
  for (int i = 0; i < lbxSchueler->count(); ++i)
    if (lbxSchueler->item(i)->isSelected()) marked.push_back(dlgZeigerAus<TSchueler>(lbxSchueler->item(i)->data(Qt::UserRole)));
  SchuelerVersetzen(marked, dlgZeigerAus<TKlasse>(cbxJahrgang->currentData()), cbxLoeschen->isChecked());
}

bool ShowVersetzen(TKursplanHost& host, TKlasse& klasse, TSchueler* schueler, QWidget* parent) {
  // The dialog must stay in scope past runModal, because Ausfuehren still reads its lists.
  TVersetzenDialog dialog(host, klasse, schueler, parent);
  if (ui::runModal(dialog) != QDialog::Accepted) return false;
  dialog.Ausfuehren();
  return true;
}

// Sorting.

TSchuelerSortierenDialog::TSchuelerSortierenDialog(QWidget* parent) : QDialog(parent) {
  ui::setHelpContext(this, 90222);
  setObjectName("SchuelerSortierenDialog");
  setWindowTitle("Schüler sortieren");
  auto* group = new QGroupBox("Sortierkriterien", this);
  cbxFelder = new QComboBox(group);
  cbxFelder->setObjectName("cbxFelder");
  // The position of an entry is its meaning: Sortieren casts the index to TSchuelerSortierung.
  // Reordering or inserting entries here needs the same change in that enumeration.
  cbxFelder->addItems({"Namen", "Vornamen", "ID", "SchulNr", "Tutor"});
  cbxRichtung = new QComboBox(group);
  cbxRichtung->setObjectName("cbxRichtung");
  // The order matters here too, as index 1 is read as descending.
  cbxRichtung->addItems({msg::Aufwaerts, "Abwärts"});
  auto* form = new QFormLayout(group);
  auto* l1 = new QLabel(msg::SortiereNach, group);
  l1->setBuddy(cbxFelder);
  auto* l2 = new QLabel("&Richtung", group);
  l2->setBuddy(cbxRichtung);
  form->addRow(l1, cbxFelder);
  form->addRow(l2, cbxRichtung);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  // OK needs no UpdateOK in this dialog: both boxes start at their first entry, so there is a
  // valid choice from the beginning.
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
}

// Choosing "SchulNr" and "Abwärts" gives index 3 and index 1, so the list is sorted by enumeration
// value 3 with the descending flag true.
void TSchuelerSortierenDialog::Sortieren(TSchuelerliste& liste) const {
  SchuelerSortieren(liste, static_cast<TSchuelerSortierung>(cbxFelder->currentIndex()),
                    cbxRichtung->currentIndex() == 1);
}

// liste is the caller's own list, passed by reference; on cancel it is not touched and false is
// returned.
bool ShowSchuelerSortieren(TSchuelerliste& liste, QWidget* parent) {
  TSchuelerSortierenDialog dialog(parent);
  if (ui::runModal(dialog) != QDialog::Accepted) return false;
  dialog.Sortieren(liste);
  return true;
}

}  // namespace tessera
