/*
 * Builds and runs the dialogs that confirm moving or swapping lessons, plus the entry dialog for
 * an additional lesson. The three confirmations share a base class that lays out labels, an area
 * for check boxes and the buttons; each derived constructor then adds its own texts and boxes. The
 * Show functions run one dialog modally and write the user's choices to their reference parameters
 * only after OK, so cancelling leaves the caller's values alone. PlanDialoge bundles them as
 * callbacks. The additional-lesson dialog works on its own copy of the form, which reaches the
 * plan only after OK and a second validity check.
 */
#include "coverplanner/ui/verschiebendlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include "courseshell/ui/planerhost.h"
#include "coverplanner/erstellungsdialoge.h"
#include "coverplanner/ui/erstellungsdialoge.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/dialogknoepfe.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "model/plan.h"

namespace tessera::coverdesk {

namespace {

// The box is a child of the dialog, which deletes it; the caller still has to put it into a
// layout.
QDialogButtonBox* vdKnoepfe(QDialog* d) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  QPushButton* ok = box->button(QDialogButtonBox::Ok);
  QPushButton* cancel = box->button(QDialogButtonBox::Cancel);
  // Qt's own captions depend on platform and loaded translation, so both are set explicitly.
  ok->setText("OK");
  ok->setDefault(true);
  cancel->setText("Abbrechen");
  ui::setHelpContext(ok, HilfeDialogOK);
  ui::setHelpContext(cancel, HilfeDialogAbbrechen);
  QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return box;
}

// Gives null when the main window is not a TPlanerHost, and also when there is no main window,
// because dynamic_cast passes null through.
TkvStorage* vdStore() {
  auto* host = dynamic_cast<TPlanerHost*>(ui::mainWindow());
  return host ? host->SettingsStore() : nullptr;
}

// The index counts positions in items. It is set last because Qt selects the first entry by itself
// when an empty box is filled; with three items, 2 selects the last one and -1 clears that
// automatic selection.
void vdFill(QComboBox* box, const std::vector<std::string>& items, int index) {
  for (const std::string& s : items) box->addItem(q(s));
  box->setCurrentIndex(index);
}

}  // namespace

// The section names the place where the dialog's settings are kept. Labels and boxes belong to the
// dialog through their parent, so nothing is deleted by hand.
TBestaetigenDialog::TBestaetigenDialog(const char* caption, const char* section, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(caption));
  auto* outer = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* bild = new QLabel(this);
  bild->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  bild->setAlignment(Qt::AlignTop);
  row->addWidget(bild);
  auto* texte = new QVBoxLayout;
  kopf_ = new QLabel(this);
  QFont bold = kopf_->font();
  bold.setBold(true);
  kopf_->setFont(bold);
  lblVon = new QLabel(this);
  lblVon->setObjectName("lblVon");
  zwischen_ = new QLabel(this);
  zwischen_->setFont(bold);
  lblAuf = new QLabel(this);
  lblAuf->setObjectName("lblAuf");
  for (QLabel* l : {kopf_, lblVon, zwischen_, lblAuf}) texte->addWidget(l);
  // Still empty here. The derived constructors fill it through addCheck, and their boxes land
  // above the buttons because the layout already has its place in the row.
  checks_ = new QVBoxLayout;
  texte->addSpacing(6);
  texte->addLayout(checks_);
  row->addLayout(texte, 1);
  outer->addLayout(row);
  outer->addWidget(vdKnoepfe(this));
  setMinimumWidth(380);
  saver_ = DialogEinstellungen(*this, vdStore(), section, FensterEinstellungen());
}

// Settings are saved however the dialog was closed, by OK or by Cancel. The child widgets still
// exist at this point, since QObject deletes them only after this body has run.
TBestaetigenDialog::~TBestaetigenDialog() {
  if (saver_) saver_->SaveProperties();
}

// zwischen must not be null, as its first character is read; an empty string hides that label so
// it leaves no gap between the two descriptions.
void TBestaetigenDialog::setTexte(const char* kopf, const char* zwischen, const QString& von,
                                  const QString& auf) {
  kopf_->setText(QString::fromUtf8(kopf));
  zwischen_->setText(QString::fromUtf8(zwischen));
  zwischen_->setVisible(*zwischen != 0);
  lblVon->setText(von);
  lblAuf->setText(auf);
}

// Boxes appear in the order of the calls and start ticked; a caller wanting another state sets it
// afterwards.
QCheckBox* TBestaetigenDialog::addCheck(const char* text) {
  auto* box = new QCheckBox(QString::fromUtf8(text), this);
  box->setChecked(true);
  checks_->addWidget(box);
  return box;
}

TVerschiebenDialog::TVerschiebenDialog(const std::string& von, const std::string& auf,
                                       bool block, QWidget* parent)
    : TBestaetigenDialog("Verschieben", "Verschieben", parent) {
  ui::setHelpContext(this, 20610);
  setObjectName("VerschiebenDialog");
  setTexte("Verschiebe Termin", "", QString("von %1").arg(q(von)), QString("auf %1").arg(q(auf)));
  cbxAlleTermine = addCheck("Alle Lehrer-Termine des Blocks im Plan verschieben.");
  // Without a block the box is hidden but stays ticked, so its state alone says nothing;
  // ShowVerschieben combines it with blockAngeboten.
  cbxAlleTermine->setVisible(block);
}

TVertauschenDialog::TVertauschenDialog(const std::string& von, const std::string& auf,
                                       bool block, bool lehrer, bool raum, QWidget* parent)
    : TBestaetigenDialog("Termine vertauschen", "Vertauschen", parent) {
  ui::setHelpContext(this, 20611);
  setObjectName("VertauschenDialog");
  setTexte("Vertausche Termine", "", q(von), q(auf));
  cbxAlleTermine = addCheck("Alle Lehrer-Termine des Blocks im Plan vertauschen");
  cbxAlleTermine->setVisible(block);
  cbxLehrer = addCheck("Auch Lehrer vertauschen");
  cbxRaum = addCheck("Auch Raum vertauschen");
  // What does not differ cannot be swapped.
  cbxLehrer->setChecked(lehrer);
  cbxLehrer->setEnabled(lehrer);
  cbxRaum->setChecked(raum);
  cbxRaum->setEnabled(raum);
}

TLehrerRaumVertauschenDialog::TLehrerRaumVertauschenDialog(const std::string& von,
                                                           const std::string& auf, bool lehrer,
                                                           bool raum, QWidget* parent)
    : TBestaetigenDialog("Lehrer/Raum vertauschen", "LehrerRaumVertauschen", parent) {
  ui::setHelpContext(this, 20612);
  setObjectName("LehrerRaumVertauschenDialog");
  setTexte("Vertausche", "in den Terminen", q(von), q(auf));
  cbxLehrer = addCheck("Lehrer");
  cbxRaum = addCheck("Räume");
  cbxLehrer->setChecked(lehrer);
  cbxLehrer->setEnabled(lehrer);
  cbxRaum->setChecked(raum);
  cbxRaum->setEnabled(raum);
  // With neither box ticked there is nothing to exchange.
  if (auto* knoepfe = findChild<QDialogButtonBox*>()) {
    // The button box was created by the base constructor, so it is found here as a child.
    QPushButton* ok = knoepfe->button(QDialogButtonBox::Ok);
    auto pruefen = [this, ok] { ok->setEnabled(cbxLehrer->isChecked() || cbxRaum->isChecked()); };
    connect(cbxLehrer, &QCheckBox::toggled, this, pruefen);
    connect(cbxRaum, &QCheckBox::toggled, this, pruefen);
    // toggled fires only on a change, so the first state is set by hand: with lehrer and raum both
    // false, OK starts disabled.
    pruefen();
  }
}

TZusatzunterrichtDialog::TZusatzunterrichtDialog(const Plan& plan,
                                                 const TZusatzunterrichtForm& form,
                                                 QWidget* parent)
    : QDialog(parent), plan_(plan), form_(form) {
  ui::setHelpContext(this, 20110);
  setObjectName("ZusatzunterrichtDialog");
  setWindowTitle("Zusatzunterricht");
  setMinimumWidth(340);
  auto* f = new QFormLayout(this);
  edtDatum = new QDateEdit(AlsQDate(form.Datum), this);
  edtDatum->setCalendarPopup(true);
  edtDatum->setDisplayFormat("dd.MM.yyyy");
  edtPosition = new QSpinBox(this);
  // The range comes before the value because the spin box clamps to it: a Position of 0 shows as
  // 1, and Form() then hands back 1.
  edtPosition->setRange(1, form.MaxPosition);
  edtPosition->setValue(form.Position);
  cbxLehrer = new QComboBox(this);
  cbxKlasse = new QComboBox(this);
  cbxFach = new QComboBox(this);
  cbxRaum = new QComboBox(this);
  cbxUnterrichtsart = new QComboBox(this);
  vdFill(cbxLehrer, TInfoForm::Lehrerliste(plan), form.Lehrer);
  vdFill(cbxKlasse, TInfoForm::Klassenliste(plan), form.Klasse);
  vdFill(cbxFach, TInfoForm::Faecherliste(plan), form.Fach);
  vdFill(cbxRaum, TInfoForm::Raumliste(plan), form.Raum);
  vdFill(cbxUnterrichtsart, TZusatzunterrichtForm::Unterrichtsarten(plan), form.Unterrichtsart);
  edtInfo = new QLineEdit(q(form.Info), this);
  edtBemerkung = new QLineEdit(q(form.Bemerkung), this);
  f->addRow("&Datum", edtDatum);
  f->addRow("&Position", edtPosition);
  f->addRow("&Lehrer", cbxLehrer);
  f->addRow("Kl&asse", cbxKlasse);
  f->addRow("&Fach", cbxFach);
  f->addRow("&Raum", cbxRaum);
  f->addRow("&Unterrichtsart", cbxUnterrichtsart);
  f->addRow("&Info", edtInfo);
  f->addRow("&Bemerkung", edtBemerkung);
  QDialogButtonBox* box = vdKnoepfe(this);
  btnOK = box->button(QDialogButtonBox::Ok);
  f->addRow(box);
  // Connected only after all widgets exist. A signal during filling would reach updateOK, which
  // uses btnOK and reads every field.
  for (QComboBox* c : {cbxLehrer, cbxKlasse, cbxRaum})
    connect(c, &QComboBox::currentIndexChanged, this, [this] { updateOK(); });
  connect(edtPosition, &QSpinBox::valueChanged, this, [this] { updateOK(); });
  // Only a subject the user picks replaces the record's own subject text.
  connect(cbxFach, &QComboBox::activated, this,
          [this](int index) { form_.WaehleFach(plan_, index); });
  updateOK();
}

// Goes through Form(), so each call also brings form_ up to date with the widgets.
void TZusatzunterrichtDialog::updateOK() { btnOK->setEnabled(Form().OkErlaubt()); }

// The subject is left out on purpose: only WaehleFach changes it, so merely opening the dialog
// keeps the record's subject text. The returned reference lives as long as the dialog, and the
// next call overwrites its contents.
const TZusatzunterrichtForm& TZusatzunterrichtDialog::Form() {
  form_.Datum = AlsDatum(edtDatum->date());
  form_.Position = edtPosition->value();
  form_.Lehrer = cbxLehrer->currentIndex();
  form_.Klasse = cbxKlasse->currentIndex();
  form_.Raum = cbxRaum->currentIndex();
  form_.Unterrichtsart = cbxUnterrichtsart->currentIndex();
  form_.Info = edtInfo->text().toStdString();
  form_.Bemerkung = edtBemerkung->text().toStdString();
  return form_;
}

bool ShowVerschieben(const std::string& von, const std::string& auf, bool blockAngeboten,
                     bool& block) {
  TVerschiebenDialog d(von, auf, blockAngeboten, ui::mainWindow());
  if (ui::runModal(d) != QDialog::Accepted) return false;
  block = blockAngeboten && d.cbxAlleTermine->isChecked();
  return true;
}

// lehrer and raum go in as what may be swapped and come out as what was chosen. With true and
// false going in, the room box is disabled; if the user also unticks the teacher, both come out
// false and the result is still true.
bool ShowVertauschen(const std::string& von, const std::string& auf, bool blockAngeboten,
                     bool& block, bool& lehrer, bool& raum) {
  TVertauschenDialog d(von, auf, blockAngeboten, lehrer, raum);
  if (ui::runModal(d) != QDialog::Accepted) return false;
  block = blockAngeboten && d.cbxAlleTermine->isChecked();
  lehrer = lehrer && d.cbxLehrer->isChecked();
  raum = raum && d.cbxRaum->isChecked();
  return true;
}

// OK is enabled only while a box is ticked, so unlike ShowVertauschen an accepted dialog leaves at
// least one of the two true.
bool ShowLehrerRaumVertauschen(const std::string& von, const std::string& auf, bool& lehrer,
                               bool& raum) {
  TLehrerRaumVertauschenDialog d(von, auf, lehrer, raum);
  if (ui::runModal(d) != QDialog::Accepted) return false;
  lehrer = lehrer && d.cbxLehrer->isChecked();
  raum = raum && d.cbxRaum->isChecked();
  return true;
}

// The callbacks are free functions without state; each call builds its own dialog.
TPlanFragen PlanDialoge() {
  TPlanFragen f;
  f.Verschieben = ShowVerschieben;
  f.Vertauschen = ShowVertauschen;
  f.LehrerRaumVertauschen = ShowLehrerRaumVertauschen;
  return f;
}

bool EditZusatzunterricht(Plan& plan, TLehrerVE* record, TPlanStammdatum* element, int32_t unit,
                          TDateTime date) {
  TZusatzunterrichtDialog d(plan, TZusatzunterrichtForm::Fuer(plan, record, element, unit, date));
  if (ui::runModal(d) != QDialog::Accepted) return false;
  // Reads the widgets once more after closing; the reference stays valid because d lives until the
  // function returns.
  const TZusatzunterrichtForm& form = d.Form();
  if (!form.OkErlaubt()) return false;
  form.Anwenden(plan, record);
  return true;
}

}  // namespace tessera::coverdesk
