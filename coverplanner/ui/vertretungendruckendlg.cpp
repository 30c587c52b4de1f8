/*
 * Builds one selection page for two modal dialogs and passes its values to the print routine or
 * the HTML export. Each derived constructor first calls auswahlSeite(), then adds its own
 * controls, and calls setupSaver() once everything to be restored exists; the first showEvent()
 * then runs Activate() to fill what depends on the plan. From then on signals keep dates, filter
 * entries and button states in step. Plan, options and storage come from the shared
 * VertretungslistenUmgebung(), whose plan and optionen must be set before a dialog opens. Closing
 * goes through done(), which writes the chosen list and the saved properties back.
 */
#include "coverplanner/ui/vertretungendruckendlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "coverplanner/htmlvertretungen.h"
#include "coverplanner/meldungen.h"
#include "coverplanner/ui/vertretungsformatdlg.h"
#include "coverplanner/vertretungslistenformen.h"
#include "foundation/core/strtools.h"
#include "foundation/ui/colormap.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/filedialogs.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qdatum.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/stammdaten_raeume.h"
#include "model/zeitlib.h"
#include "planprint/ui/formatcontrols.h"
#include "planprint/ui/lumenprintdlg.h"

namespace tessera {

namespace {



// Splits the text at line breaks and keeps blank lines, so "a", an empty line and "b" give three
// entries. The early return matters because split() on an empty text would give one empty line
// instead of none.
std::vector<std::string> vdLines(const QString& text) {
  std::vector<std::string> out;
  if (text.isEmpty()) return out;
  for (const QString& l : text.split('\n')) out.push_back(S(l));
  return out;
}

}  // namespace

// One function-local static, created on the first call and returned by reference, so whoever fills
// it and both dialogs work on the same object.
TVertretungslistenUmgebung& VertretungslistenUmgebung() {
  static TVertretungslistenUmgebung env;
  return env;
}

// html_ only decides which format editor the "..." button opens. No control exists yet after this
// constructor; the derived one has to call auswahlSeite() before anything reads or sets a control.
TVertretungslistenDlg::TVertretungslistenDlg(bool html, QWidget* parent)
    : QDialog(parent), html_(html) {}

TVertretungslistenDlg::~TVertretungslistenDlg() = default;

// Dereferences without a check, so the environment's plan has to be set before activation,
// printing or export.
Plan& TVertretungslistenDlg::plan() const { return *VertretungslistenUmgebung().plan; }

// Creates the shared controls and wires them at the end, so filling the list box here triggers no
// handler. The returned page carries a QFormLayout, and the HTML dialog relies on that when it
// appends a row of its own.
QWidget* TVertretungslistenDlg::auswahlSeite() {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  edtVonDatum = new QDateEdit(page);
  edtBisDatum = new QDateEdit(page);
  // The minimum date stands for "not set". Activate() compares with the same value to decide
  // whether today goes in, so the two places have to agree.
  for (QDateEdit* e : {edtVonDatum, edtBisDatum}) {
    e->setCalendarPopup(true);
    e->setDisplayFormat("dd.MM.yyyy");
    // The empty date until the settings or the activation give one.
    e->setDate(e->minimumDate());
  }
  // The object names set on this page are the ones the property strings in setupSaver() begin
  // with; rename a control here and its string there together.
  edtVonDatum->setObjectName("edtVonDatum");
  edtBisDatum->setObjectName("edtBisDatum");
  btnHeute = new QPushButton("Heute", page);
  btnMorgen = new QPushButton("Morgen", page);
  btnZurueck = new QPushButton("<", page);
  btnVor = new QPushButton(">", page);
  for (QPushButton* b : {btnZurueck, btnVor}) b->setMaximumWidth(32);
  auto* von = new QHBoxLayout;
  von->addWidget(edtVonDatum, 1);
  von->addWidget(btnHeute);
  von->addWidget(btnMorgen);
  auto* bis = new QHBoxLayout;
  bis->addWidget(edtBisDatum, 1);
  bis->addWidget(btnZurueck);
  bis->addWidget(btnVor);
  auto* vonLabel = new QLabel("&Von", page);
  vonLabel->setBuddy(edtVonDatum);
  auto* bisLabel = new QLabel("&Bis", page);
  bisLabel->setBuddy(edtBisDatum);
  form->addRow(vonLabel, von);
  form->addRow(bisLabel, bis);

  cbxDruckformat = new QComboBox(page);
  // The entries follow ListenartTexte, and the row number is used directly as the list kind:
  // Listenart() returns it, the format lookup takes it and the options store it. Sorting the box
  // would therefore select the wrong lists.
  for (const char* t : ListenartTexte) cbxDruckformat->addItem(QString::fromUtf8(t));
  btnDruckformat = new QToolButton(page);
  btnDruckformat->setText("...");
  btnDruckformat->setToolTip("Druckformat bearbeiten");
  auto* fmt = new QHBoxLayout;
  fmt->addWidget(cbxDruckformat, 1);
  fmt->addWidget(btnDruckformat);
  auto* fmtLabel = new QLabel("&Druckformat", page);
  fmtLabel->setBuddy(cbxDruckformat);
  form->addRow(fmtLabel, fmt);

  cbxFilter = new QComboBox(page);
  // Editable, because the filter is read as text and may be something the list doesn't offer.
  cbxFilter->setEditable(true);
  cbxFilter->setObjectName("cbxFilter");
  auto* filterLabel = new QLabel("&Filter", page);
  filterLabel->setBuddy(cbxFilter);
  form->addRow(filterLabel, cbxFilter);
  cbnNurAbteilung = new QCheckBox("Nur für Abt&eilung", page);
  cbnNurAbteilung->setObjectName("cbnNurAbteilung");
  cbxAbteilung = new QComboBox(page);
  form->addRow(cbnNurAbteilung, cbxAbteilung);
  edtBemerkung = new QPlainTextEdit(page);
  edtBemerkung->setMaximumHeight(80);
  edtBemerkung->setObjectName("edtBemerkung");
  auto* bemLabel = new QLabel("&Bemerkung", page);
  bemLabel->setBuddy(edtBemerkung);
  form->addRow(bemLabel, edtBemerkung);

  ui::setHelpContext(cbxAbteilung, HilfeAbteilung);
  ui::setHelpContext(cbnNurAbteilung, HilfeAbteilung);
  ui::setHelpContext(edtBemerkung, HilfeBemerkung);
  ui::setHelpContext(cbxDruckformat, HilfeDruckformat);

  // Dates count in days, so adding 1 gives tomorrow. Both buttons set only the start date; what
  // happens to the end date is left to onVonGeaendert(), which runs through dateChanged.
  connect(btnHeute, &QPushButton::clicked, this, [this] { SetVonDatum(zeitlib::Today()); });
  connect(btnMorgen, &QPushButton::clicked, this, [this] { SetVonDatum(zeitlib::Today() + 1); });
  connect(btnZurueck, &QPushButton::clicked, this,
          [this] { SetBisDatum(BisZurueck(VonDatum(), BisDatum())); });
  connect(btnVor, &QPushButton::clicked, this, [this] { SetBisDatum(BisDatum() + 1); });
  connect(edtVonDatum, &QDateEdit::dateChanged, this, [this] { onVonGeaendert(); });
  // The filter entries depend on the list kind, so they are rebuilt at each change before the
  // buttons are updated.
  connect(cbxDruckformat, &QComboBox::currentIndexChanged, this, [this] {
    fillFilter();
    UpdateControls();
  });
  connect(cbnNurAbteilung, &QCheckBox::toggled, this, [this] {
    fillFilter();
    UpdateControls();
  });
  connect(cbxAbteilung, &QComboBox::currentIndexChanged, this, [this] { fillFilter(); });
  connect(btnDruckformat, &QToolButton::clicked, this, [this] {
    // Without a selected list there is no format to look up. The lookup yields the format object
    // itself, not a copy, so what the editor stores is used by the next print or export from this
    // dialog.
    const int art = Listenart();
    if (art < 0) return;
    if (html_)
      EditVertretungsHTMLformat(ListenHTMLformat(Druckformate(), art));
    else
      EditVertretungsDruckformat(ListenDruckformat(Druckformate(), art));
  });
  return page;
}

// Call this after the controls named in the strings exist, since loading happens right here. The
// extra entries are appended before the load so that they are restored as well. Both dialogs use
// the same root section, so the remark, filter, department check and dates of one turn up in the
// other.
void TVertretungslistenDlg::setupSaver(const std::vector<QString>& extra) {
  PropSaver = new TkvPropSaver(this);
  PropSaver->Storage = VertretungslistenUmgebung().storage;
  // Without a storage the saver stays inactive, and both the load below and the save in done() are
  // skipped.
  PropSaver->Active = PropSaver->Storage != nullptr;
  PropSaver->Options = poStoreDefValues;
  PropSaver->RootSection = "VertretungenDruckenDialog";
  PropSaver->Properties = {"edtBemerkung.Text,\"\",\"Bemerkung\",EPD",
                           "cbnNurAbteilung.Checked,\"\",\"NurAbteilung\",EPD",
                           "cbxFilter.Text,\"\",\"Filter\",EPD",
                           "edtBisDatum.Date,\"\",\"BisDatum\",EPD",
                           "edtVonDatum.Date,\"\",\"VonDatum\",EPD"};
  for (const QString& e : extra) PropSaver->Properties.push_back(e);
  if (PropSaver->Active) PropSaver->LoadProperties();
}

// Runs at each change of the start date and lets BisNachVon() work out the end date from both. It
// is virtual because the HTML dialog replaces it with an empty body and adjusts the end date only
// when editing has finished.
void TVertretungslistenDlg::onVonGeaendert() {
  SetBisDatum(BisNachVon(VonDatum(), BisDatum()));
  UpdateControls();
}

// Called from showEvent(), which can come more than once for the same dialog; the flag keeps a
// later call from overwriting what the user has chosen. It has to follow setupSaver(), because it
// fills only the dates the saver left unset.
void TVertretungslistenDlg::Activate() {
  if (activated_) return;
  activated_ = true;
  TOptLokal& o = *VertretungslistenUmgebung().optionen;
  // The settings hold no date for a new user; the empty date (or none) becomes today.
  if (edtVonDatum->date() == edtVonDatum->minimumDate()) SetVonDatum(DatumOderHeute(LeeresDatum));
  // Tested after the start date: in the print dialog, setting the start has already run
  // onVonGeaendert(), which may have given the end date a value.
  if (edtBisDatum->date() == edtBisDatum->minimumDate()) SetBisDatum(DatumOderHeute(LeeresDatum));
  // The stored number may lie outside the lists. With six lists a stored 9 selects row 5 and a
  // stored -1 selects row 0.
  const int art = std::clamp(int(o.VPlanDefaultDruckformat), 0, ListenartCount - 1);
  cbxDruckformat->setCurrentIndex(art);
  cbxAbteilung->clear();
  // Each row keeps the department's pointer as its data, and Abteilung() casts it back. The dialog
  // doesn't own these objects; they have to stay alive while it is open.
  for (TAbteilung* a : AbteilungenSortiert(plan()))
    cbxAbteilung->addItem(Q(a->GetName()), QVariant::fromValue<void*>(a));
  // Called explicitly because setCurrentIndex() emits nothing when the row is already current, as
  // with a stored 0 on a new dialog.
  fillFilter();
  UpdateControls();
}

// Rebuilds the entries without losing the user's text: clear() also empties the edit line, so the
// text is read first and put back afterwards, even if it isn't among the new entries. With no text
// the first entry is selected. The blocker keeps the box silent meanwhile.
void TVertretungslistenDlg::fillFilter() {
  const QString text = cbxFilter->currentText();
  QSignalBlocker block(cbxFilter);
  cbxFilter->clear();
  for (const std::string& s : FilterEintraege(plan(), Listenart())) cbxFilter->addItem(Q(s));
  if (text.isEmpty())
    cbxFilter->setCurrentIndex(0);
  else
    cbxFilter->setCurrentText(text);
}

// Derives each state from the controls' present values, so it may be called at any time and in any
// order. Stepping the end date back is possible only while it lies after the start date.
void TVertretungslistenDlg::UpdateControls() {
  cbxAbteilung->setEnabled(cbnNurAbteilung->isChecked());
  btnDruckformat->setEnabled(Listenart() >= 0);
  btnZurueck->setEnabled(BisDatum() > VonDatum());
}

// Gives -1 when nothing is selected; callers test for that before they look up a format.
int TVertretungslistenDlg::Listenart() const { return cbxDruckformat->currentIndex(); }
TDateTime TVertretungslistenDlg::VonDatum() const { return AlsDatum(edtVonDatum->date()); }
TDateTime TVertretungslistenDlg::BisDatum() const { return AlsDatum(edtBisDatum->date()); }
void TVertretungslistenDlg::SetVonDatum(TDateTime d) { edtVonDatum->setDate(AlsQDate(d)); }
// Updates the back button along with the date, so an end date equal to the start date switches it
// off at once.
void TVertretungslistenDlg::SetBisDatum(TDateTime d) {
  edtBisDatum->setDate(AlsQDate(d));
  if (btnZurueck) btnZurueck->setEnabled(BisDatum() > VonDatum());
}

// A null result means no restriction to a department. It comes back when the check box is off and
// also when the box has no selected row.
const TAbteilung* TVertretungslistenDlg::Abteilung() const {
  if (!cbnNurAbteilung->isChecked() || cbxAbteilung->currentIndex() < 0) return nullptr;
  return static_cast<const TAbteilung*>(cbxAbteilung->currentData().value<void*>());
}

std::vector<std::string> TVertretungslistenDlg::Bemerkung() const {
  return vdLines(edtBemerkung->toPlainText());
}

// An empty box is passed on as "*", so the print and export routines get no empty filter from
// here.
std::string TVertretungslistenDlg::Filter() const {
  const std::string f = S(cbxFilter->currentText());
  return f.empty() ? "*" : f;
}

// QDialog's accept() and reject() both end here, so Abbrechen and closing the window save too.
// Both writes come before the base call, while the dialog is still open.
void TVertretungslistenDlg::done(int result) {
  // However it closes, the list becomes the default of both dialogs.
  if (Listenart() >= 0 && VertretungslistenUmgebung().optionen)
    VertretungslistenUmgebung().optionen->VPlanDefaultDruckformat = Listenart();
  if (PropSaver && PropSaver->Active) PropSaver->SaveProperties();
  QDialog::done(result);
}

// Print dialog.

TVertretungenDruckenDlg::TVertretungenDruckenDlg(QWidget* parent)
    : TVertretungslistenDlg(false, parent) {
  ui::setHelpContext(this, 10350);
  setWindowTitle("Vertretungen drucken");
  auto* main = new QVBoxLayout(this);
  main->addWidget(auswahlSeite());
  auto* buttons = new QHBoxLayout;
  btnPrint = new QPushButton("Drucken", this);
  btnPreview = new QPushButton("&Seitenvorschau", this);
  btnAbbrechen = new QPushButton("Abbrechen", this);
  btnPrint->setDefault(true);
  ui::setHelpContext(btnPrint, HilfeDrucken);
  ui::setHelpContext(btnAbbrechen, HilfeAbbrechen);
  buttons->addStretch();
  buttons->addWidget(btnPrint);
  buttons->addWidget(btnPreview);
  buttons->addWidget(btnAbbrechen);
  main->addLayout(buttons);
  // Printing closes the dialog whatever Run() did; the preview below leaves it open, so the
  // selection can be changed and previewed again.
  connect(btnPrint, &QPushButton::clicked, this, [this] {
    Run(false);
    accept();
  });
  connect(btnPreview, &QPushButton::clicked, this, [this] { Run(true); });
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  // Last in the constructor, because restoring values sets the controls and thereby runs the
  // handlers connected above. This dialog has nothing to save beyond the shared properties.
  setupSaver({});
}

// Filling waits for the first show, so the plan's departments and filter entries are read then and
// not at construction.
void TVertretungenDruckenDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Activate();
}

// Collects the selection at the moment of the click. The print dialog comes from the environment
// if one is set there, otherwise ExecutePrintDlg() is asked over the main window.
void TVertretungenDruckenDlg::Run(bool preview) {
  const int art = Listenart();
  if (art < 0) return;
  const TVertretungslistenUmgebung& env = VertretungslistenUmgebung();
  // The end date goes in before the start date, as in the HTML export. Both have the same type, so
  // swapping them would compile without a word.
  DruckeVertretungslisten(plan(), ListenDruckformat(Druckformate(), art), uint8_t(art), Filter(),
                          Bemerkung(), BisDatum(), VonDatum(), preview, Abteilung(),
                          env.planFileName,
                          env.printDialog ? env.printDialog : [](TlumenOutput& job) {
                            return ExecutePrintDlg(job, ui::mainWindow());
                          });
}

// HTML export dialog.

TVertretungenHTMLExportDlg::TVertretungenHTMLExportDlg(QWidget* parent)
    : TVertretungslistenDlg(true, parent) {
  ui::setHelpContext(this, 10360);
  setWindowTitle("Vertretungen als HTML-Dateien exportieren");
  tabs = new QTabWidget(this);
  QWidget* auswahl = auswahlSeite();
  cbxHeuteMorgen =
      new QCheckBox("\"Heute\" und \"Morgen\" für Von-Datum und Folgedatum verwenden", auswahl);
  // The cast is unchecked and holds only because auswahlSeite() puts a QFormLayout on the page.
  static_cast<QFormLayout*>(auswahl->layout())->addRow(cbxHeuteMorgen);
  tabs->addTab(auswahl, "Auswahl");

  auto* einst = new QWidget(tabs);
  auto* el = new QVBoxLayout(einst);
  el->addWidget(new QLabel(
      "Geben Sie den Ordner an, in den die HTML-Dateien exportiert werden sollen:", einst));
  edtHtmlOrdner = new QLineEdit(einst);
  btnHtmlOrdner = new QToolButton(einst);
  btnHtmlOrdner->setText("...");
  auto* ordner = new QHBoxLayout;
  ordner->addWidget(edtHtmlOrdner, 1);
  ordner->addWidget(btnHtmlOrdner);
  el->addLayout(ordner);
  lblHtmlOrdnerHinweis = new QLabel(MsgHtmlImDatenordner, einst);
  lblHtmlOrdnerHinweis->setObjectName("lblHtmlOrdnerHinweis");
  lblHtmlOrdnerHinweis->setWordWrap(true);
  lblHtmlOrdnerHinweis->hide();
  el->addWidget(lblHtmlOrdnerHinweis);
  auto* index = new QGroupBox("Index", einst);
  auto* il = new QVBoxLayout(index);
  auto* hinweis = new QLabel(
      "Tessera erzeugt eine Indexdatei, die ein Verzeichnis der zum Druck ausgewählten Pläne "
      "enthält. Geben Sie den Namen der Indexdatei und die gewünschte Spaltenanzahl ein.",
      index);
  hinweis->setWordWrap(true);
  il->addWidget(hinweis);
  auto* spalten = new QHBoxLayout;
  spalten->addWidget(new QLabel("Spaltenanzahl", index));
  edtSpaltenanzahl = new QSpinBox(index);
  // The spin box also forces a restored value into this range, so the export gets 1 to 9 columns.
  edtSpaltenanzahl->setRange(1, 9);
  edtSpaltenanzahl->setValue(1);
  edtSpaltenanzahl->setObjectName("edtSpaltenanzahl");
  spalten->addWidget(edtSpaltenanzahl);
  spalten->addStretch();
  il->addLayout(spalten);
  il->addWidget(new QLabel("Geben Sie die Indexdatei im HTML-Dateiordner an: ", index));
  edtHtmlIndexDatei = new QLineEdit(index);
  btnHtmlIndexDatei = new QToolButton(index);
  btnHtmlIndexDatei->setText("...");
  auto* idx = new QHBoxLayout;
  idx->addWidget(edtHtmlIndexDatei, 1);
  idx->addWidget(btnHtmlIndexDatei);
  il->addLayout(idx);
  el->addWidget(index);
  cbxAllelDateienLoeschen = new QCheckBox("Ordnerinhalt vor Export löschen", einst);
  cbxAllelDateienLoeschen->setObjectName("cbxAllelDateienLoeschen");
  el->addWidget(cbxAllelDateienLoeschen);
  el->addStretch();
  tabs->addTab(einst, "Einstellungen");
  tabs->setCurrentIndex(0);

  auto* box = new QDialogButtonBox(this);
  btnOK = box->addButton("OK", QDialogButtonBox::AcceptRole);
  btnAbbrechen = box->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  btnOK->setDefault(true);
  auto* main = new QVBoxLayout(this);
  main->addWidget(tabs);
  main->addWidget(box);

  cbxHeuteMorgen->setObjectName("cbxHeuteMorgen");
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (Ausfuehren()) accept();
  });
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  // Here the end date follows when the start field is left or Enter is pressed, not with each
  // intermediate date while typing.
  connect(edtVonDatum, &QDateEdit::editingFinished, this, [this] {
    SetBisDatum(BisNachVon(VonDatum(), BisDatum()));
  });
  connect(btnHtmlOrdner, &QToolButton::clicked, this, [this] {
    // A folder picker set in the environment takes precedence over the standard one. An empty
    // answer means nothing was chosen and leaves the present folder in place.
    auto& env = VertretungslistenUmgebung();
    const std::string current = S(edtHtmlOrdner->text());
    const std::string chosen =
        env.chooseFolder ? env.chooseFolder(this, current)
                         : S(ui::askFolder(this, msg::OrdnerWaehlen, Q(current)));
    if (!chosen.empty()) edtHtmlOrdner->setText(Q(chosen));
  });
  connect(btnHtmlIndexDatei, &QToolButton::clicked, this, [this] {
    const QString file = ui::askOpenFileName(this, msg::DateiOeffnen, edtHtmlOrdner->text(),
                                             "HTML-Dateien (*.html)|*.html|Alle Dateien|*.*");
    // The box takes only a bare name: the chosen file's folder is dropped.
    if (!file.isEmpty()) edtHtmlIndexDatei->setText(QFileInfo(file).fileName());
  });
  // Shared by five signals and called once at the end of the constructor. The department check and
  // the department go in separately, so "restricted, but none selected" can be told from "not
  // restricted".
  auto update = [this] {
    btnOK->setEnabled(HtmlExportMoeglich(S(edtHtmlOrdner->text()), S(edtHtmlIndexDatei->text()),
                                         Listenart(), cbnNurAbteilung->isChecked(),
                                         cbxAbteilung->currentIndex() >= 0 ? Abteilung() : nullptr));
    cbxHeuteMorgen->setEnabled(IsTagesliste(Listenart()));
  };
  connect(edtHtmlOrdner, &QLineEdit::textChanged, this, update);
  connect(edtHtmlIndexDatei, &QLineEdit::textChanged, this, update);
  connect(cbxDruckformat, &QComboBox::currentIndexChanged, this, update);
  connect(cbnNurAbteilung, &QCheckBox::toggled, this, update);
  connect(cbxAbteilung, &QComboBox::currentIndexChanged, this, update);

  const TOptLokal& o = *VertretungslistenUmgebung().optionen;
  bool imDatenordner = false;
  // The folder and the flag are copied into the lambda below, which runs on later edits when these
  // locals no longer exist.
  const QString vorgabe = Q(StandardHtmlOrdner(o, &imDatenordner));
  edtHtmlOrdner->setText(vorgabe);
  // Says where the pages go while the folder is the one in the user's data folder.
  auto ordnerHinweis = [this, vorgabe, imDatenordner] {
    lblHtmlOrdnerHinweis->setVisible(imDatenordner && edtHtmlOrdner->text() == vorgabe);
  };
  connect(edtHtmlOrdner, &QLineEdit::textChanged, this, ordnerHinweis);
  ordnerHinweis();
  // An empty option is shown as "index.html", and that name then goes back into the options on OK.
  edtHtmlIndexDatei->setText(Q(o.HtmlVIndexDatei.empty() ? "index.html" : o.HtmlVIndexDatei));
  // Only a starting value: with an active storage, setupSaver() below may replace it with the
  // saved state.
  cbxHeuteMorgen->setChecked(o.HeuteMorgen);
  // Loading the start date here already reaches this class's empty onVonGeaendert(), so it leaves
  // the restored end date alone.
  setupSaver({"edtSpaltenanzahl.Value,\"\",\"Spaltenanzahl\",EPD",
              "cbxAllelDateienLoeschen.Checked,\"\",\"AlleDateienLoeschen\",EPD",
              "cbxHeuteMorgen.Checked,\"\",\"HeuteMorgen\",EPD"});
  // Needed besides the signals, since a control that was set to the value it already had emitted
  // nothing.
  update();
}

void TVertretungenHTMLExportDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Activate();
}

// Runs the export for OK. The false result comes only from a target that PruefeHtmlZiel() turns
// down; the dialog then stays open for a correction.
bool TVertretungenHTMLExportDlg::Ausfuehren() {
  TOptLokal& o = *VertretungslistenUmgebung().optionen;
  // Trimmed in the control itself, so the saver later stores the trimmed remark too.
  edtBemerkung->setPlainText(Q(TrimSpaces(S(edtBemerkung->toPlainText()))));
  const std::string ordner = S(edtHtmlOrdner->text());
  const std::string index = S(edtHtmlIndexDatei->text());
  // Written before the target is checked, so the options keep these entries even if the check
  // fails or the user cancels afterwards.
  o.VPlanHtmlOrdner = ordner;
  o.HtmlVIndexDatei = index;
  o.HeuteMorgen = cbxHeuteMorgen->isChecked();
  if (!PruefeHtmlZiel(ordner, index)) return false;
  const int art = Listenart();
  // An EAbort ends the export silently, while another Exception is shown to the user. After either
  // one the function still returns true and the dialog closes.
  try {
    ExportiereVertretungslisten(plan(), ListenHTMLformat(Druckformate(), art), uint8_t(art),
                                Filter(), Bemerkung(), cbxAllelDateienLoeschen->isChecked(),
                                edtSpaltenanzahl->value(), index, ordner, BisDatum(), VonDatum(),
                                Abteilung(), o.HeuteMorgen && IsTagesliste(art),
                                [](TColor c) { return ColorToRGB(c); });
  } catch (const EAbort&) {
  } catch (const Exception& e) {
    ShowMessageText(MessageBoxRequest{}, e.what());
  }
  return true;
}

// The dialog lives on the stack and is gone on return. Its result isn't needed, because printing
// happens inside it.
void ShowVertretungenDrucken() {
  TVertretungenDruckenDlg dialog(ui::mainWindow());
  ui::runModal(dialog);
}

void ShowVertretungenHTMLExport() {
  TVertretungenHTMLExportDlg dialog(ui::mainWindow());
  ui::runModal(dialog);
}

}  // namespace tessera
