/*
 * Builds the import and the export dialog in code and moves the user's choices between the
 * controls and the settings. Both work alike: the constructor creates the controls, fills them
 * from a form object made from the settings, lets the saver load stored values over them and only
 * then connects the signals. From there on, a change builds a new form with Form(), and the form
 * decides which page is shown and whether OK is enabled. On OK the form writes to the settings,
 * the saver stores the controls, and the dialog closes; a cancel does neither.
 */
#include "exchange/ui/datenaustauschdlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "exchange/meldungen.h"
#include "foundation/core/userservices.h"
#include "foundation/system/installpaths.h"
#include "foundation/system/toolbox.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/filedialogs.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"

namespace tessera {

namespace {

std::string s(const QString& q) { return q.toStdString(); }

QPushButton* browseButton(QWidget* parent, const char* name) {
  auto* b = new QPushButton("...", parent);
  b->setObjectName(name);
  b->setFixedWidth(32);
  return b;
}

// The object name is the key by which showPage finds the page, so it has to match a name that the
// form's Seite() returns.
QWidget* page(QStackedWidget* stack, const char* name) {
  auto* w = new QWidget(stack);
  w->setObjectName(name);
  stack->addWidget(w);
  return w;
}

// A name that matches no page leaves the current one showing.
void showPage(QStackedWidget* stack, const std::string& name) {
  for (int i = 0; i < stack->count(); ++i)
    if (stack->widget(i)->objectName() == q(name)) stack->setCurrentIndex(i);
}

QCheckBox* check(QWidget* parent, QLayout* layout, const char* name, const char* text) {
  auto* c = new QCheckBox(QString::fromUtf8(text), parent);
  c->setObjectName(name);
  layout->addWidget(c);
  return c;
}

// Returns the position in the list, which is also the position in the form's list of texts, since
// the buttons were made in that order. With no button checked it is -1, and the constructor in
// turn checks nothing for -1.
int checkedIndex(const QList<QRadioButton*>& buttons) {
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isChecked()) return i;
  return -1;
}

// The callers take an empty result as a cancelled file dialog and keep the text they had.
QString openFile(QWidget* parent, const QString& current, const std::string& filter) {
  return ui::askOpenFileName(parent, msg::DateiWaehlen, current, q(filter));
}

// Loads the stored values at once, so the controls must already exist, carry their object names
// and hold their defaults from the settings. Without a storage there is no saver, and the choices
// live on only in the settings; this is why accept tests the pointer.
TkvPropSaver* makeSaver(QWidget* owner, TkvStorage* storage, const char* section, QStringList props) {
  if (!storage) return nullptr;
  auto* saver = new TkvPropSaver(owner);
  saver->Storage = storage;
  saver->Options = poStoreDefValues;
  saver->RootSection = section;
  saver->Properties = std::move(props);
  saver->LoadProperties();
  return saver;
}

// The file-type combo, the label and the file edit with its browse button.
void dateiZeile(QDialog* dlg, QVBoxLayout* v, const std::vector<std::string>& typen,
                const char* label, QComboBox*& combo, QLineEdit*& edit, QPushButton*& button) {
  // The object names set here are the ones used in the saver's entries, such as
  // "cbxDateityp.ItemIndex", so a rename has to be made in both places. Both dialogs use the same
  // names; their sections "ImportDialog" and "ExportDialog" keep the stored values apart.
  combo = new QComboBox(dlg);
  combo->setObjectName("cbxDateityp");
  // The position in the combo is the file type's number: Form() reads the index back as Dateityp,
  // so entries must not be sorted or left out here.
  for (const auto& t : typen) combo->addItem(q(t));
  v->addWidget(combo);
  v->addWidget(new QLabel(QString::fromUtf8(label), dlg));
  auto* row = new QHBoxLayout;
  edit = new QLineEdit(dlg);
  edit->setObjectName("edtDateiname");
  button = browseButton(dlg, "btnDateiname");
  row->addWidget(edit);
  row->addWidget(button);
  v->addLayout(row);
}

// A page with the script label and the script edit with its browse button.
void skriptSeite(QStackedWidget* pages, const char* label, QLineEdit*& edit, QPushButton*& button) {
  QWidget* p = page(pages, "Skript");
  auto* l = new QVBoxLayout(p);
  l->addWidget(new QLabel(label, p));
  auto* r = new QHBoxLayout;
  edit = new QLineEdit(p);
  // Only one page per dialog may use this name, as the saver addresses the edit by it.
  edit->setObjectName("edtSkript");
  button = browseButton(p, "btnSkript");
  r->addWidget(edit);
  r->addWidget(button);
  l->addLayout(r);
  l->addStretch();
}

// OK and Abbrechen at the right.
void knopfZeile(QDialog* dlg, QVBoxLayout* v, QPushButton*& ok, QPushButton*& abbrechen) {
  auto* buttons = new QHBoxLayout;
  ok = new QPushButton("OK", dlg);
  ok->setObjectName("btnOK");
  // Enter presses OK, unless the button is disabled because the form does not allow it yet.
  ok->setDefault(true);
  abbrechen = new QPushButton("Abbrechen", dlg);
  abbrechen->setObjectName("btnAbbrechen");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(abbrechen);
  v->addLayout(buttons);
}

}  // namespace

// ---- import ----

TImportDialog::TImportDialog(TImportEinstellungen& einstellungen, TkvStorage* storage, QWidget* parent)
    : QDialog(parent), einstellungen_(einstellungen) {
  ui::setHelpContext(this, 88780);
  setObjectName("ImportDialog");
  setWindowTitle("Importieren");
  auto* v = new QVBoxLayout(this);
  dateiZeile(this, v, TImportForm::Dateitypen(),
             "Geben Sie die Datei an, aus der Sie die Daten importieren wollen:", cbxDateityp,
             edtDateiname, btnDateiname);
  pages = new QStackedWidget(this);
  pages->setObjectName("pages");
  {
    QWidget* p = page(pages, "Vorgabe");
    auto* l = new QVBoxLayout(p);
    cbxVeranstaltungen = check(p, l, "cbxVeranstaltungen", "&Veranstaltungen und Blöcke importieren");
    cbxStammdaten = check(p, l, "cbxStammdaten", "&Stammdaten importieren");
    cbxSchuelerdaten = check(p, l, "cbxSchuelerdaten", "S&chülerdaten importieren");
    cbxGleicheBlockNr = check(p, l, "cbxGleicheBlockNr", "In gleiche &Blockbezeichner importieren");
    cbxSperrungen = check(p, l, "cbxSperrungen", "Sperru&ngen importieren");
    l->addStretch();
  }
  {
    QWidget* p = page(pages, "Schluessel");
    auto* l = new QVBoxLayout(p);
    grpSchluesseltyp = new QGroupBox("Schlüsseltyp", p);
    grpSchluesseltyp->setObjectName("grpSchluesseltyp");
    auto* g = new QGridLayout(grpSchluesseltyp);
    const auto& typen = TImportForm::Schluesseltypen();
    for (int i = 0; i < int(typen.size()); ++i) {
      auto* r = new QRadioButton(q(typen[size_t(i)]), grpSchluesseltyp);
      // The number in the name is the position in the list, and the stored state hangs on that
      // name. Reordering the key types would therefore give a stored choice to another type.
      r->setObjectName(QString("rbSchluesseltyp%1").arg(i));
      schluesseltyp << r;
      // Fills the grid downwards in columns of three: button 4 lands in row 1, column 1, and
      // button 3 starts the second column.
      g->addWidget(r, i % 3, i / 3);
    }
    l->addWidget(grpSchluesseltyp);
    grpTrennzeichen = new QGroupBox("Wählen Sie das Trennzeichen aus, das Ihre Felder unterteilt", p);
    grpTrennzeichen->setObjectName("grpTrennzeichen");
    auto* h = new QHBoxLayout(grpTrennzeichen);
    for (const auto& t : TImportForm::Trennzeichen()) {
      auto* r = new QRadioButton(q(t), grpTrennzeichen);
      // The size is taken before the button is appended, so the names count from 0 like those of
      // the key types.
      r->setObjectName(QString("rbTrennzeichen%1").arg(trennzeichen.size()));
      trennzeichen << r;
      h->addWidget(r);
    }
    l->addWidget(grpTrennzeichen);
    l->addStretch();
  }
  skriptSeite(pages, "Import-Skript:", edtSkript, btnSkript);
  // Left empty, as this page has no options, but it must exist: showPage would otherwise leave the
  // previous type's page standing.
  page(pages, "ESTAT");
  {
    QWidget* p = page(pages, "LUSD");
    auto* l = new QVBoxLayout(p);
    // Names, texts, check boxes and the form's LUSD flags belong together by position. A further
    // entry has to be added to both arrays and to the loops that run to 5.
    const char* names[] = {"cbxLUSDStammdaten", "cbxLUSDKurse", "cbxLUSDLehrerKurse",
                           "cbxLUSDSchuelerKurse", "cbxLUSDTerminZeiten"};
    const char* texts[] = {"Stammdaten und Schlüsselverzeichnisse", "Kurse bzw. Veranstaltungen",
                           "Lehrer-Kurs-Zuordnungen", "Schüler-Kurs-Zuordnungen", "Termin-Zeit-Zuordnungen"};
    for (int i = 0; i < 5; ++i) lusd[i] = check(p, l, names[i], texts[i]);
    l->addStretch();
  }
  v->addWidget(pages);
  knopfZeile(this, v, btnOK, btnAbbrechen);

  // The controls as the settings left them; the saver's values on top.
  const TImportForm f(einstellungen_);
  cbxDateityp->setCurrentIndex(f.Dateityp);
  edtDateiname->setText(q(f.Dateiname));
  edtSkript->setText(q(f.Skript));
  cbxVeranstaltungen->setChecked(f.Veranstaltungen);
  cbxStammdaten->setChecked(f.Stammdaten);
  cbxSchuelerdaten->setChecked(f.Schueler);
  cbxGleicheBlockNr->setChecked(f.GleicheBlockNr);
  cbxSperrungen->setChecked(f.Sperrungen);
  for (int i = 0; i < 5; ++i) lusd[i]->setChecked(f.LUSD[size_t(i)]);
  // An index outside the list, such as the -1 for no choice, leaves the group without a checked
  // button instead of reading past its end.
  if (f.Schluesseltyp >= 0 && f.Schluesseltyp < schluesseltyp.size()) schluesseltyp[f.Schluesseltyp]->setChecked(true);
  if (f.Trennzeichen_ >= 0 && f.Trennzeichen_ < trennzeichen.size()) trennzeichen[f.Trennzeichen_]->setChecked(true);
  // Every check box and both radio groups are kept, a radio group as its buttons' states.
  QStringList gespeichert = {"cbxDateityp.ItemIndex,\"\",\"Dateityp\",EPD", "edtDateiname.Text,\"\",\"Dateiname\",EPD",
                             "edtSkript.Text,\"\",\"Skriptname\",EPD"};
  for (QCheckBox* c : {cbxVeranstaltungen, cbxStammdaten, cbxSchuelerdaten, cbxGleicheBlockNr, cbxSperrungen,
                       lusd[0], lusd[1], lusd[2], lusd[3], lusd[4]})
    gespeichert << c->objectName() + ".Checked,\"\",\"\",EPD";
  for (QRadioButton* r : schluesseltyp + trennzeichen) gespeichert << r->objectName() + ".Checked,\"\",\"\",EPD";
  // Must come after the controls are filled, because loading puts the stored values over those
  // from the settings.
  saver_ = makeSaver(this, storage, "ImportDialog", gespeichert);
  // A file name given through OptionDatei wins over both the settings and the stored value, so it
  // is set last.
  if (einstellungen_.OptionDatei && !einstellungen_.OptionDatei->empty())
    edtDateiname->setText(q(*einstellungen_.OptionDatei));
  // Neither the settings nor the stored value may have given a valid entry; the first type then
  // stands in, matching the 0 that Form() reports for an empty selection.
  if (cbxDateityp->currentIndex() < 0) cbxDateityp->setCurrentIndex(0);

  // Connected only now, so that filling the controls does not run UpdateControls for each value;
  // the single call at the end covers them all.
  connect(cbxDateityp, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
  connect(edtDateiname, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
  connect(edtSkript, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
  for (QCheckBox* c : {cbxVeranstaltungen, cbxStammdaten, cbxSchuelerdaten, cbxGleicheBlockNr, cbxSperrungen,
                       lusd[0], lusd[1], lusd[2], lusd[3], lusd[4]})
    connect(c, &QCheckBox::toggled, this, [this] { UpdateControls(); });
  for (QRadioButton* r : schluesseltyp + trennzeichen)
    connect(r, &QRadioButton::toggled, this, [this] { UpdateControls(); });
  // The filter is asked for at the click, not when connecting, so it fits the file type chosen at
  // that moment.
  connect(btnDateiname, &QPushButton::clicked, this, [this] { browse(edtDateiname, Form().Filter()); });
  connect(btnSkript, &QPushButton::clicked, this, [this] {
    // The installation's import scripts, unless a script is named already.
    QString start = edtSkript->text().isEmpty() ? q(JoinPath(ScriptFolder, "Import")) : edtSkript->text();
    QString file = openFile(this, start, TImportForm::SkriptFilter());
    if (!file.isEmpty()) edtSkript->setText(file);
  });
  connect(btnOK, &QPushButton::clicked, this, &TImportDialog::accept);
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  UpdateControls();
}

TImportDialog::~TImportDialog() = default;

// The one way from the controls to a form. It starts from the settings, so whatever has no control
// here keeps its value, and the settings themselves stay untouched until accept.
TImportForm TImportDialog::Form() const {
  TImportForm f(einstellungen_);
  f.Dateityp = std::max(0, cbxDateityp->currentIndex());
  f.Dateiname = s(edtDateiname->text());
  f.Skript = s(edtSkript->text());
  f.Veranstaltungen = cbxVeranstaltungen->isChecked();
  f.Stammdaten = cbxStammdaten->isChecked();
  f.Schueler = cbxSchuelerdaten->isChecked();
  f.GleicheBlockNr = cbxGleicheBlockNr->isChecked();
  f.Sperrungen = cbxSperrungen->isChecked();
  f.Schluesseltyp = checkedIndex(schluesseltyp);
  f.Trennzeichen_ = checkedIndex(trennzeichen);
  for (int i = 0; i < 5; ++i) f.LUSD[size_t(i)] = lusd[i]->isChecked();
  return f;
}

// Page and OK button both follow from one fresh form. A control that influences either must be
// read in Form() and have its change signal connected to this method.
void TImportDialog::UpdateControls() {
  const TImportForm f = Form();
  showPage(pages, f.Seite());
  btnOK->setEnabled(f.OkErlaubt());
}

void TImportDialog::browse(QLineEdit* edit, const std::string& filter) {
  QString file = openFile(this, edit->text(), filter);
  if (!file.isEmpty()) edit->setText(file);
}

void TImportDialog::accept() {
  const TImportForm f = Form();
  // Asked again, since accept can be reached without the button, whose disabled state would
  // otherwise be the only guard.
  if (!f.OkErlaubt()) return;
  std::string meldung;
  // The form may still refuse the values and then says why in meldung. Nothing has been stored by
  // the saver at this point, and the user can correct the entry in the open dialog.
  if (!f.Uebernehmen(einstellungen_, meldung)) {
    MessageBoxRequest box;
    box.caption = msg::PaketCaption;
    box.icon = mbiError;
    ShowMessageText(box, meldung);
    return;  // stays open
  }
  // Saved only after the settings took the values over, so a refused or cancelled choice does not
  // come back as the next default.
  if (saver_) saver_->SaveProperties();
  QDialog::accept();
}

// ---- export ----

TExportDialog::TExportDialog(TExportEinstellungen& einstellungen, TkvStorage* storage, QWidget* parent)
    : QDialog(parent), einstellungen_(einstellungen) {
  ui::setHelpContext(this, 88781);
  setObjectName("ExportDialog");
  setWindowTitle("Exportieren");
  auto* v = new QVBoxLayout(this);
  dateiZeile(this, v, TExportForm::Dateitypen(),
             "Geben Sie die Datei an, in die Sie die Daten exportieren wollen:", cbxDateityp,
             edtDateiname, btnDateiname);
  pages = new QStackedWidget(this);
  pages->setObjectName("pages");
  {
    QWidget* p = page(pages, "Vorgabe");
    auto* l = new QVBoxLayout(p);
    cbxVeranstaltungen = check(p, l, "cbxVeranstaltungen", "&Veranstaltungen und Blöcke exportieren");
    cbxFachkombinationen = check(p, l, "cbxFachkombinationen", "&Fachkombinationen exportieren");
    cbxSchueler = check(p, l, "cbxSchueler", "&Schülerdaten exportieren");
    cbxStammdaten = check(p, l, "cbxStammdaten", "St&ammdaten exportieren");
    l->addStretch();
  }
  // Empty for types without filters, and needed for the same reason as the import's "ESTAT" page.
  page(pages, "KeineFilter");
  skriptSeite(pages, "Export-Skript:", edtSkript, btnSkript);
  {
    QWidget* p = page(pages, "NRW");
    auto* l = new QFormLayout(p);
    edtJahr = new QSpinBox(p);
    edtJahr->setObjectName("edtJahr");
    // A spin box clamps what it is given: a year of 0 in the settings shows as 1900, and Form()
    // then returns 1900. The section below likewise turns 0 into 1.
    edtJahr->setRange(1900, 2999);
    edtAbschnitt = new QSpinBox(p);
    edtAbschnitt->setObjectName("edtAbschnitt");
    edtAbschnitt->setRange(1, 9);
    l->addRow("Jahr", edtJahr);
    l->addRow("Abschnitt", edtAbschnitt);
    auto* note = new QLabel(
        "Geben Sie oben die Datei \"Kurse.dat\" an. Die Datei \"KurseLehrkraefte.dat\" wird "
        "automatisch erzeugt, falls notwendig.", p);
    note->setWordWrap(true);
    l->addRow(note);
  }
  v->addWidget(pages);
  // The school number stands below the pages and so stays visible for all file types;
  // UpdateControls greys out its label and edit instead.
  auto* nr = new QHBoxLayout;
  cbxSchulnr = new QCheckBox("Schulnummer beachten", this);
  cbxSchulnr->setObjectName("cbxSchulnr");
  lblSchulNr = new QLabel("Schulnummer:", this);
  edtSchulNr = new QLineEdit(this);
  edtSchulNr->setObjectName("edtSchulNr");
  nr->addWidget(cbxSchulnr);
  nr->addWidget(lblSchulNr);
  nr->addWidget(edtSchulNr);
  v->addLayout(nr);
  knopfZeile(this, v, btnOK, btnAbbrechen);

  const TExportForm f(einstellungen_);
  cbxDateityp->setCurrentIndex(f.Dateityp);
  edtDateiname->setText(q(f.Dateiname));
  edtSkript->setText(q(f.Skript));
  edtSchulNr->setText(q(f.Schulnummer));
  cbxSchulnr->setChecked(f.SchulnummerBeachten);
  cbxVeranstaltungen->setChecked(f.Veranstaltungen);
  cbxFachkombinationen->setChecked(f.Fachkombinationen);
  cbxSchueler->setChecked(f.Schueler);
  cbxStammdaten->setChecked(f.Stammdaten);
  edtJahr->setValue(f.Jahr);
  edtAbschnitt->setValue(f.Abschnitt);
  // The same order as in the import dialog: settings, then stored values, then the OptionDatei
  // name. The entries name the controls by object name, and a control missing from this list is
  // not remembered between sessions.
  saver_ = makeSaver(this, storage, "ExportDialog",
                     {"cbxDateityp.ItemIndex,\"\",\"Dateityp\",EPD", "edtDateiname.Text,\"\",\"Dateiname\",EPD",
                      "edtSkript.Text,\"\",\"Skriptname\",EPD", "edtSchulNr.Text,\"\",\"Schulnummer\",EPD",
                      "cbxVeranstaltungen.Checked,\"\",\"\",EPD", "cbxFachkombinationen.Checked,\"\",\"\",EPD",
                      "cbxSchueler.Checked,\"\",\"\",EPD", "cbxStammdaten.Checked,\"\",\"\",EPD",
                      "cbxSchulnr.Checked,\"\",\"\",EPD", "edtJahr.Value,\"\",\"Jahr\",EPD",
                      "edtAbschnitt.Value,\"\",\"Abschnitt\",EPD"});
  if (einstellungen_.OptionDatei && !einstellungen_.OptionDatei->empty())
    edtDateiname->setText(q(*einstellungen_.OptionDatei));
  if (cbxDateityp->currentIndex() < 0) cbxDateityp->setCurrentIndex(0);

  // The type has a handler of its own because it can also change the file name. Connected any
  // earlier, it would already run while the stored type is being loaded and could alter the name.
  connect(cbxDateityp, &QComboBox::currentIndexChanged, this, [this] { dateitypGeaendert(); });
  connect(edtDateiname, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
  connect(edtSkript, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
  for (QCheckBox* c : {cbxVeranstaltungen, cbxFachkombinationen, cbxSchueler, cbxStammdaten, cbxSchulnr})
    connect(c, &QCheckBox::toggled, this, [this] { UpdateControls(); });
  connect(btnDateiname, &QPushButton::clicked, this, [this] {
    QString file = ui::askSaveFileName(this, msg::DateiWaehlen, edtDateiname->text(), q(Form().Filter()));
    if (!file.isEmpty()) edtDateiname->setText(file);
  });
  connect(btnSkript, &QPushButton::clicked, this, [this] {
    // Begins in the installation's export scripts as long as no script is named, otherwise at the
    // script already chosen.
    QString start = edtSkript->text().isEmpty() ? q(JoinPath(ScriptFolder, "Export")) : edtSkript->text();
    QString file = openFile(this, start, TImportForm::SkriptFilter());
    if (!file.isEmpty()) edtSkript->setText(file);
  });
  connect(btnOK, &QPushButton::clicked, this, &TExportDialog::accept);
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  UpdateControls();
}

TExportDialog::~TExportDialog() = default;

TExportForm TExportDialog::Form() const {
  TExportForm f(einstellungen_);
  f.Dateityp = std::max(0, cbxDateityp->currentIndex());
  f.Dateiname = s(edtDateiname->text());
  f.Skript = s(edtSkript->text());
  f.Schulnummer = s(edtSchulNr->text());
  f.SchulnummerBeachten = cbxSchulnr->isChecked();
  f.Veranstaltungen = cbxVeranstaltungen->isChecked();
  f.Fachkombinationen = cbxFachkombinationen->isChecked();
  f.Schueler = cbxSchueler->isChecked();
  f.Stammdaten = cbxStammdaten->isChecked();
  f.Jahr = edtJahr->value();
  f.Abschnitt = edtAbschnitt->value();
  return f;
}

// The combo has already changed, so Form() carries the new type; SetDateityp then lets the form
// adjust what depends on it. Of the results, only the file name is written back to a control.
void TExportDialog::dateitypGeaendert() {
  TExportForm f = Form();
  f.SetDateityp(f.Dateityp);
  // Written only when it differs, which leaves the cursor and selection in the edit alone. The
  // closing UpdateControls is still needed, because an unchanged name sends no signal while the
  // page may have to change.
  if (q(f.Dateiname) != edtDateiname->text()) edtDateiname->setText(q(f.Dateiname));
  UpdateControls();
}

void TExportDialog::UpdateControls() {
  const TExportForm f = Form();
  showPage(pages, f.Seite());
  btnOK->setEnabled(f.OkErlaubt());
  // The check box itself stays enabled, so that the user can switch the number on again.
  lblSchulNr->setEnabled(f.SchulnummerAktiv());
  edtSchulNr->setEnabled(f.SchulnummerAktiv());
}

void TExportDialog::accept() {
  const TExportForm f = Form();
  if (!f.OkErlaubt()) return;
  // The settings come first, then the saver, then the close: whoever waits for the accepted signal
  // finds the settings complete.
  f.Uebernehmen(einstellungen_);
  if (saver_) saver_->SaveProperties();
  QDialog::accept();
}

// Blocks until the dialog is closed. On true the settings already hold the choices; on false they
// are as they were. The dialog works directly on the caller's settings, which must outlive it.
bool ShowImportDialog(TImportEinstellungen& einstellungen, TkvStorage* storage, QWidget* parent) {
  TImportDialog dlg(einstellungen, storage, parent);
  return ui::runModal(dlg) == QDialog::Accepted;
}

// The export's counterpart, with the same meaning of the result; running the export itself is left
// to the caller.
bool ShowExportDialog(TExportEinstellungen& einstellungen, TkvStorage* storage, QWidget* parent) {
  TExportDialog dlg(einstellungen, storage, parent);
  return ui::runModal(dlg) == QDialog::Accepted;
}

}  // namespace tessera
