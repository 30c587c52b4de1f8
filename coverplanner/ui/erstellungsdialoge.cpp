/*
 * Puts the Qt dialogs for booking hours, bringing a lesson forward and entering an info on top of
 * form models that do the calculating. Each Show function builds the form from the plan, runs the
 * dialog modally, takes the user's choice from the widgets and leaves the result to the form. The
 * supervision list at the end is a tree widget that keeps its rows in rows_, parallel to the items
 * on screen. Combo boxes, radio buttons and list rows pass plain indices, so their order has to
 * match that of the forms.
 */
#include "coverplanner/ui/erstellungsdialoge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

#include "foundation/ui/contexthelp.h"
#include "foundation/ui/dialogknoepfe.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "foundation/ui/spaltentabelle.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

// The texts are set by hand because Qt would otherwise supply its own wording or that of its
// translation.
QDialogButtonBox* dlgOkAbbrechen(QDialog* d) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  box->button(QDialogButtonBox::Ok)->setText("OK");
  box->button(QDialogButtonBox::Cancel)->setText("Abbrechen");
  QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return box;
}

// The dialog's placement in its section, saved as it closes.
void dlgPlatz(QDialog& d, TkvStorage* storage, const char* section) {
  // There may be no saver, and then nothing is stored. The finished signal comes for OK and cancel
  // alike, so the placement is kept either way.
  if (TkvPropSaver* saver = DialogEinstellungen(d, storage, section, {}, true))
    QObject::connect(&d, &QDialog::finished, saver, [saver] { saver->SaveProperties(); });
}

// An index of -1 leaves the box without a selection.
void dlgFillCombo(QComboBox* box, const std::vector<std::string>& items, int index) {
  for (const std::string& s : items) box->addItem(q(s));
  box->setCurrentIndex(index);
}

// Row images: in a lesson, lessons before and after, lesson starts after, lesson ends before.
QIcon dlgZeilenBild(int index) {
  static const QColor colours[] = {QColor(200, 40, 40), QColor(230, 140, 20), QColor(60, 150, 60),
                                   QColor(50, 90, 200)};
  QPixmap pm(12, 12);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // An index outside 0..3 takes the nearest colour instead of reading past the table.
  p.setBrush(colours[std::clamp(index, 0, 3)]);
  p.setPen(Qt::NoPen);
  p.drawEllipse(1, 1, 10, 10);
  return QIcon(pm);
}

}  // namespace

TVerbuchenDialog::TVerbuchenDialog(const TVerbuchenForm& form, TkvStorage* storage,
                                   QWidget* parent)
    : QDialog(parent), Form(form) {
  ui::setHelpContext(this, 20210);
  setObjectName("VerbuchenDialog");
  setWindowTitle("Verbuchen");
  auto* v = new QVBoxLayout(this);
  v->addWidget(new QLabel(q(form.Kopf), this));
  v->addWidget(new QLabel("Wie möchten Sie die entsprechenden Stunden verbuchen?", this));
  rbAusfall = new QRadioButton("Als Ausfallstunde", this);
  rbVertretung = new QRadioButton("Als Vertretungsstunde", this);
  rbKeine = new QRadioButton("Keine Stunden verbuchen", this);
  rbAusfall->setEnabled(form.AusfallMoeglich);
  // The array order is the numbering of Form.Auswahl: 0 missed hour, 1 cover hour, 2 none.
  // Auswahl() returns the same numbers, so both must change together.
  QRadioButton* buttons[] = {rbAusfall, rbVertretung, rbKeine};
  buttons[std::clamp(form.Auswahl, 0, 2)]->setChecked(true);
  for (QRadioButton* b : buttons) {
    v->addWidget(b);
    // Radio buttons have no double-click signal, so the dialog watches their events itself.
    b->installEventFilter(this);
  }
  v->addWidget(dlgOkAbbrechen(this));
  dlgPlatz(*this, storage, "Verbuchen");
}

// Without a checked button the result is 2, which books nothing.
int TVerbuchenDialog::Auswahl() const {
  return rbAusfall->isChecked() ? 0 : rbVertretung->isChecked() ? 1 : 2;
}

// A double click on an available button chooses it and closes the dialog as OK would. Everything
// else goes on to the base class.
bool TVerbuchenDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick) {
    auto* b = qobject_cast<QRadioButton*>(watched);
    if (b && b->isEnabled()) {
      b->setChecked(true);
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

TVorziehenDialog::TVorziehenDialog(const TVorziehenForm& form, TkvStorage* storage,
                                   QWidget* parent)
    : QDialog(parent), Form(form) {
  ui::setHelpContext(this, 20211);
  setObjectName("VorziehenDialog");
  setWindowTitle("Vorziehen");
  setMinimumWidth(440);
  auto* v = new QVBoxLayout(this);
  auto* kopf = new QLabel(q(form.Kopf), this);
  kopf->setWordWrap(true);
  v->addWidget(kopf);
  v->addWidget(new QLabel("Vorziehdatum:", this));
  lstDaten = new QListWidget(this);
  for (const TVorziehDatum& d : form.Daten) lstDaten->addItem(q(d.Text));
  // The first date is preselected so that OK has a row to work with; with an empty list currentRow
  // stays -1.
  if (!form.Daten.empty()) lstDaten->setCurrentRow(0);
  connect(lstDaten, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  v->addWidget(lstDaten);
  v->addWidget(dlgOkAbbrechen(this));
  dlgPlatz(*this, storage, "Vorziehen");
}

TVBemerkungenDialog::TVBemerkungenDialog(const Plan& plan, const TInfoForm& form,
                                         QWidget* parent)
    : QDialog(parent) {
  ui::setHelpContext(this, 20212);
  setObjectName("VBemerkungenDialog");
  setWindowTitle("Info");
  setMinimumWidth(340);
  auto* f = new QFormLayout(this);
  cbxLehrer = new QComboBox(this);
  cbxKlasse = new QComboBox(this);
  cbxFach = new QComboBox(this);
  cbxRaum = new QComboBox(this);
  // The form holds positions in these lists, and Form() returns the combo index unchanged, so the
  // items must not be sorted or filtered.
  dlgFillCombo(cbxLehrer, TInfoForm::Lehrerliste(plan), form.Lehrer);
  dlgFillCombo(cbxKlasse, TInfoForm::Klassenliste(plan), form.Klasse);
  dlgFillCombo(cbxFach, TInfoForm::Faecherliste(plan), form.Fach);
  dlgFillCombo(cbxRaum, TInfoForm::Raumliste(plan), form.Raum);
  edtDatum = new QDateEdit(AlsQDate(form.Datum), this);
  edtDatum->setCalendarPopup(true);
  edtDatum->setDisplayFormat("dd.MM.yyyy");
  edtPosition = new QSpinBox(this);
  // The range has to come before the value: a spin box starts with 0..99 and would cut a position
  // of 480 to 99.
  edtPosition->setRange(0, 1440);
  edtPosition->setValue(form.Position);
  cbxGanzerTag = new QCheckBox("Ganzer Tag", this);
  cbxGanzerTag->setChecked(form.GanzerTag());
  edtInfo = new QLineEdit(q(form.Info), this);
  edtBemerkung = new QLineEdit(q(form.Bemerkung), this);
  // The two controls follow each other without looping, since Qt signals only real changes.
  // Ticking the box at position 3 sets 0, which finds the box already ticked; entering 2 then
  // unticks it, and unticking leaves the position alone. Both are connected after the initial
  // values are set, so filling the dialog does not trigger them.
  connect(cbxGanzerTag, &QCheckBox::toggled, this, [this](bool on) {
    if (on) edtPosition->setValue(0);
  });
  connect(edtPosition, &QSpinBox::valueChanged, this,
          [this](int v) { cbxGanzerTag->setChecked(v == 0); });
  f->addRow("&Lehrer", cbxLehrer);
  f->addRow("Kl&asse", cbxKlasse);
  f->addRow("&Fach", cbxFach);
  f->addRow("&Raum", cbxRaum);
  f->addRow("&Datum", edtDatum);
  f->addRow("Position", edtPosition);
  f->addRow("", cbxGanzerTag);
  f->addRow("&Info", edtInfo);
  f->addRow("&Bemerkung", edtBemerkung);
  f->addRow(dlgOkAbbrechen(this));
  adjustSize();
  // Centres the dialog by its final size, hence after adjustSize.
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

// Reads the widgets into a new form. The whole-day box is not read, because position 0 already
// says it.
TInfoForm TVBemerkungenDialog::Form() const {
  TInfoForm form;
  form.Datum = AlsDatum(edtDatum->date());
  form.Position = edtPosition->value();
  form.Lehrer = cbxLehrer->currentIndex();
  form.Klasse = cbxKlasse->currentIndex();
  form.Fach = cbxFach->currentIndex();
  form.Raum = cbxRaum->currentIndex();
  form.Info = edtInfo->text().toStdString();
  form.Bemerkung = edtBemerkung->text().toStdString();
  return form;
}


int ShowVerbuchenDialog(TLehrer& teacher, int month, TkvStorage* storage, QWidget* parent) {
  TVerbuchenDialog d(TVerbuchenForm::Fuer(teacher, month), storage, parent);
  const bool ok = ui::runModal(d) == QDialog::Accepted;
  // The choice is copied even after a cancel; Ergebnis receives ok and decides what the caller
  // gets.
  d.Form.Auswahl = d.Auswahl();
  return d.Form.Ergebnis(ok);
}

// The date goes in as the starting point and is handed to the form's Ok for the result. After a
// cancel Ok is not called.
bool ShowVorziehenDialog(Plan& plan, TLehrer* teacher, TElement* event, int32_t period,
                         TDateTime& date, int32_t tageVorziehbar, TkvStorage* storage,
                         QWidget* parent) {
  TVorziehenDialog d(TVorziehenForm::Fuer(plan, teacher, event, period, date, tageVorziehbar),
                     storage, parent);
  if (ui::runModal(d) != QDialog::Accepted) return false;
  d.Form.Auswahl = d.lstDaten->currentRow();
  // The selected row may be -1 when the list is empty, so the form has the last word on success.
  return d.Form.Ok(date);
}

bool ShowInfoDialog(Plan& plan, TLehrerVE* record, int32_t period, TDateTime date,
                    QWidget* parent) {
  TVBemerkungenDialog d(plan, TInfoForm::Fuer(plan, record, period, date), parent);
  if (ui::runModal(d) != QDialog::Accepted) return false;
  // The dialog is closed but still exists here, so its widgets can be read. Only now does anything
  // go into the plan.
  d.Form().Anwenden(plan, record);
  return true;
}

TAufsichtslehrerFrame::TAufsichtslehrerFrame(QWidget* parent) : QTreeWidget(parent) {
  setObjectName("AufsichtslehrerFrame");
  setRootIsDecorated(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  SetzeSpalten(*this, AufsichtslehrerSpalten());
}

// Rows and items are emptied together; a leftover row would let GetLehrer return a teacher no
// longer shown.
void TAufsichtslehrerFrame::Leeren() {
  rows_.clear();
  clear();
}

// Rebuilds the list with repainting switched off, so the tree does not flicker while it is filled.
// The items are appended in the order of rows_, which GetLehrer relies on.
void TAufsichtslehrerFrame::Fill(Plan& plan, const TAusgewaehlteWoche& sel) {
  setUpdatesEnabled(false);
  Leeren();
  rows_ = CollectAufsichtslehrer(plan, sel, slot_);
  for (const TAufsichtslehrerZeile& r : rows_) {
    auto* item = new QTreeWidgetItem(this);
    SetzeZeile(*item, AufsichtslehrerSpalten(), r);
    // A negative Bild means the row has no image.
    if (r.Bild >= 0)
      item->setIcon(SpaltenIndex(AufsichtslehrerSpalten(), TAufsichtslehrerSpalte::Kuerzel), dlgZeilenBild(r.Bild));
  }
  setUpdatesEnabled(true);
}

// Uses the tree's row number as the index into rows_, which holds only while the tree is flat and
// unsorted. Without a current row it returns null.
TLehrer* TAufsichtslehrerFrame::GetLehrer() const {
  const int row = currentIndex().isValid() ? currentIndex().row() : -1;
  return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)].Lehrer : nullptr;
}

}  // namespace tessera::coverdesk
