/*
 * Edits a print format of a plan in a tabbed dialog, with smaller dialogs for the parts of its
 * layout. Each dialog fills its controls in the constructor and writes them back in done() when
 * accepted; input that can't be converted shows an error and keeps the dialog open. The main
 * dialog passes its values through form_, which also decides what is enabled or visible. The part
 * dialogs write straight into the caller's format, so the main dialog keeps a copy in original_
 * and restores it on Cancel.
 */
#include "planprint/ui/plandruckformatdlg.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QVBoxLayout>

#include <fmt/printf.h>

#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "model/eigenschaften.h"
#include "planprint/meldungen.h"

namespace tessera {

// ---------------------------------------------------------------- shared parts

QDialogButtonBox* NewOkCancel(QDialog* dialog) {
  // Both buttons end in the dialog's virtual done(), by way of accept() or reject(). The dialogs
  // here therefore override only done() to store or refuse their input.
  auto* box = new QDialogButtonBox(dialog);
  box->addButton("OK", QDialogButtonBox::AcceptRole);
  box->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}

QPushButton* OkButton(QDialogButtonBox* box) {
  // The cast holds because QDialogButtonBox makes a QPushButton for each button added by text and
  // role. A box without an accept button gives null.
  for (auto* b : box->buttons())
    if (box->buttonRole(b) == QDialogButtonBox::AcceptRole) return static_cast<QPushButton*>(b);
  return nullptr;
}

QGroupBox* InfozeileControls::Build(QWidget* parent, const QString& title, bool multiLine) {
  auto* group = new QGroupBox(title, parent);
  auto* form = new QFormLayout(group);
  // Creates either lines or text and leaves the other pointer alone. Show() and Take() tell by
  // null which one is in use, so both must be null before Build().
  if (multiLine) {
    lines = new QPlainTextEdit(group);
    form->addRow(lines);
  } else {
    text = new QLineEdit(group);
    form->addRow("Text", text);
  }
  ausrichtung = NewCombo(group, captions::Ausrichtung);
  form->addRow("&Ausrichtung", ausrichtung);
  font = new FontField(group);
  form->addRow("&Schriftart", font);
  return group;
}

void InfozeileControls::Show(const InfozeileForm& f) {
  if (text) text->setText(Q(f.text));
  if (lines) lines->setPlainText(Q(f.text));
  ausrichtung->setCurrentIndex(f.ausrichtung);
  font->SetText(Q(f.font));
}

void InfozeileControls::Take(InfozeileForm& f) const {
  // Reads the single line if there is one, else the multi-line box; calling this before Build()
  // would follow null pointers.
  f.text = S(text ? text->text() : lines->toPlainText());
  f.ausrichtung = ausrichtung->currentIndex();
  // Only the font's text goes into the form. Colour and style stay in the FontField and are
  // fetched separately with TakeFont().
  f.font = S(font->Text());
}

// Creates the four centimetre boxes and must run before Show() or Take(), which use them without a
// check.
QGroupBox* MarginControls::Build(QWidget* parent, const QString& title) {
  auto* group = new QGroupBox(title, parent);
  auto* form = new QFormLayout(group);
  links = NewCmSpin(group);
  rechts = NewCmSpin(group);
  oben = NewCmSpin(group);
  unten = NewCmSpin(group);
  form->addRow(msg::LinkerRand, links);
  form->addRow(msg::RechterRand, rechts);
  form->addRow(msg::ObererRand, oben);
  form->addRow(msg::UntererRand, unten);
  return group;
}

void MarginControls::Show(const MarginsForm& f) {
  links->setValue(f.links);
  rechts->setValue(f.rechts);
  oben->setValue(f.oben);
  unten->setValue(f.unten);
}

void MarginControls::Take(MarginsForm& f) const {
  f.links = links->value();
  f.rechts = rechts->value();
  f.oben = oben->value();
  f.unten = unten->value();
}

namespace {

// Adds a tab and returns its layout for the caller to fill; the new page itself comes back through
// the reference, to serve as parent of the controls.
QVBoxLayout* Page(QTabWidget* tabs, const QString& title, QWidget*& page) {
  page = new QWidget(tabs);
  tabs->addTab(page, title);
  return new QVBoxLayout(page);
}

// A small picture of each plan layout: days and positions as the layout places them.
QPixmap LayoutPicture(int layout) {
  QPixmap pm(120, 80);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setPen(QColor(0, 0, 128));
  bool daysLeft = layout == ptGesamtplanTageLinks;
  bool single = layout == ptEinzelplan || layout == ptWocheneinzelplan;
  // Single plans get 6 columns by 7 rows, the layout with days at the left 8 by 6, the others 10
  // by 5.
  int cols = single ? 6 : (daysLeft ? 8 : 10), rows = single ? 7 : (daysLeft ? 6 : 5);
  for (int c = 0; c <= cols; ++c) p.drawLine(5 + c * 110 / cols, 5, 5 + c * 110 / cols, 75);
  for (int r = 0; r <= rows; ++r) p.drawLine(5, 5 + r * 70 / rows, 115, 5 + r * 70 / rows);
  // Shades the first column inside its frame. With 8 columns it covers x 6 to 17, just short of
  // the line at 18; being painted last, it hides the row lines in that column.
  p.fillRect(6, 6, 110 / cols - 1, 69, QColor(204, 204, 255));
  if (layout == ptWochengesamtplan || layout == ptWocheneinzelplan)
    p.drawText(QRect(5, 5, 110, 70), Qt::AlignCenter, "KW");
  return pm;
}

}  // namespace

// ---------------------------------------------------------------- the editor

TPlanDruckformatDlg::TPlanDruckformatDlg(TPlanDruckformat& format,
                                         const TVAListeDruckformate& vaListen,
                                         const TEigenschaft* eigenschaft, QWidget* parent)
    : QDialog(parent), format_(format), eigenschaft_(eigenschaft) {
  ui::setHelpContext(this, 89011);
  setWindowTitle(Q(fmt::sprintf(msg::DruckformatName, format.Name)));
  // Copied before anything can be edited, because the part dialogs change format directly while
  // this dialog is open. done() assigns the copy back on Cancel.
  original_ = std::make_unique<TPlanDruckformat>();
  original_->Assign(format);
  auto* top = new QVBoxLayout(this);
  tabs = new QTabWidget(this);
  top->addWidget(tabs);
  // The order of these calls is the order of the tabs. All of them must run before Show(), which
  // writes to the controls of every tab.
  AllgemeinTab();
  Layout1Tab();
  Layout2Tab();
  layout3Page_ = Layout3Tab();
  KopfFussTab();
  BemerkungTab();
  auto* buttons = NewOkCancel(this);
  ok = OkButton(buttons);
  top->addWidget(buttons);
  // The form is loaded first and then shown; it also keeps the loaded state that UpdateControls()
  // starts from.
  form_.Load(format, vaListen);
  Show(form_);
  // Connected after Show(), so that filling the controls doesn't trigger an update from a
  // half-filled dialog. The single call at the end sets the first state.
  for (auto* combo : {typ, layout, blockausrichtung})
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
  connect(name, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
  connect(blockZusammenfassen, &QCheckBox::toggled, this, [this] { UpdateControls(); });
  tabs->setCurrentIndex(0);
  UpdateControls();
}

TPlanDruckformatDlg::~TPlanDruckformatDlg() = default;

QWidget* TPlanDruckformatDlg::AllgemeinTab() {
  QWidget* page;
  auto* box = Page(tabs, "Allgemein", page);
  auto* formatGroup = new QGroupBox("Formatname", page);
  auto* f = new QFormLayout(formatGroup);
  name = new QLineEdit(formatGroup);
  typ = NewCombo(formatGroup, captions::Typ);
  f->addRow("&Name", name);
  f->addRow("&Typ", typ);
  box->addWidget(formatGroup);
  auto* seite = new QHBoxLayout;
  seite->addWidget(raender.Build(page, "Seite"));
  auto* orientGroup = new QGroupBox("Seite", page);
  auto* of = new QFormLayout(orientGroup);
  seitenausrichtung = NewCombo(orientGroup, captions::Seitenausrichtung);
  of->addRow("Ausrichtung", seitenausrichtung);
  seite->addWidget(orientGroup);
  box->addLayout(seite);
  auto* vaGroup = new QGroupBox("Veranstaltungsliste unter Plan ", page);
  auto* vf = new QFormLayout(vaGroup);
  // Left empty here; Show() fills it with the names the form has loaded from the event lists.
  vaFormat = new QComboBox(vaGroup);
  vf->addRow("Format", vaFormat);
  box->addWidget(vaGroup);
  box->addStretch();
  return page;
}

QWidget* TPlanDruckformatDlg::Layout1Tab() {
  QWidget* page;
  auto* box = Page(tabs, "Layout 1", page);
  auto* grid = new QGridLayout;
  auto* zeit = new QGroupBox("Zeitrahmen", page);
  auto* zf = new QFormLayout(zeit);
  // Filled with the weekdays in order, since the form stores the day as the index in this list.
  tagVon = NewCombo(zeit, captions::Wochentage());
  tagBis = NewCombo(zeit, captions::Wochentage());
  posVon = NewSpin(zeit, 1, MaxPos);
  posBis = NewSpin(zeit, 1, MaxPos);
  posMin = NewSpin(zeit, 1, MaxPos);
  zf->addRow(msg::TageVon, tagVon);
  zf->addRow("bis", tagBis);
  zf->addRow(msg::PositionVon, posVon);
  zf->addRow("bis", posBis);
  zf->addRow(msg::MindestensBisPosition, posMin);
  grid->addWidget(zeit, 0, 0);
  auto* trenn = new QGroupBox("Trennlinien", page);
  auto* tf = new QFormLayout(trenn);
  // The interval and the midday line may be 0, unlike the position boxes, which start at 1.
  trennIntervall = NewSpin(trenn, 0, MaxPos);
  mittag = NewSpin(trenn, 0, MaxPos);
  trennFarbe = NewColorButton(trenn, 0);
  tagesTrennFarbe = NewColorButton(trenn, 0);
  tagestrennlinie = new QCheckBox("Tagestrennlinie", trenn);
  tf->addRow("Trennlinienintervall", trennIntervall);
  tf->addRow("Mittagslinie nach Position", mittag);
  tf->addRow("Trennlinienfarbe", trennFarbe);
  // The check box takes the label's place in the row, next to the colour it belongs to.
  tf->addRow(tagestrennlinie, tagesTrennFarbe);
  grid->addWidget(trenn, 0, 1);
  auto* opt = new QGroupBox("Optionen", page);
  auto* op = new QFormLayout(opt);
  zusammenfassen = NewSpin(opt, 1, MaxPos);
  anfangszeiten = new QCheckBox(msg::AnfangszeitenDrucken, opt);
  endzeiten = new QCheckBox(msg::EndzeitenDrucken, opt);
  sperrungen = new QCheckBox(msg::SperrungenDrucken, opt);
  sperrFarbe = NewColorButton(opt, 0);
  positionenNicht = new QCheckBox(msg::PositionenNichtDrucken, opt);
  nurUnterrichtstage = new QCheckBox("Nur Unterrichtstage drucken", opt);
  op->addRow(msg::PositionenZusammenfassen, zusammenfassen);
  op->addRow(anfangszeiten);
  op->addRow(endzeiten);
  op->addRow(sperrungen, sperrFarbe);
  op->addRow(positionenNicht);
  op->addRow(nurUnterrichtstage);
  grid->addWidget(opt, 1, 0);
  auto* block = new QGroupBox("Blockungselemente", page);
  auto* bf = new QFormLayout(block);
  blockMin = NewSpin(block, 1, 99);
  blockMax = NewSpin(block, 1, 99);
  // Kept as members because UpdateControls() greys out the labels together with their boxes.
  blockMinLabel = new QLabel("Minimal", block);
  blockMaxLabel = new QLabel("Maximal", block);
  blockausrichtung = NewCombo(block, captions::Blockausrichtung);
  blockZusammenfassen = new QCheckBox("Zu einem Element zusammenfassen", block);
  ganzeBlockungen = new QCheckBox("Ganze Blockungen drucken", block);
  bf->addRow(blockMinLabel, blockMin);
  bf->addRow(blockMaxLabel, blockMax);
  bf->addRow("Ausrichtung", blockausrichtung);
  bf->addRow(blockZusammenfassen);
  bf->addRow(ganzeBlockungen);
  grid->addWidget(block, 1, 1);
  box->addLayout(grid);
  box->addStretch();
  return page;
}

QWidget* TPlanDruckformatDlg::Layout2Tab() {
  QWidget* page;
  auto* box = Page(tabs, "Layout 2", page);
  auto* row = new QHBoxLayout;
  auto* f = new QFormLayout;
  layout = NewCombo(page, captions::Layout);
  f->addRow("&Layout", layout);
  row->addLayout(f);
  // Stays blank until UpdateControls() sets the picture of the chosen layout.
  preview = new QLabel(page);
  preview->setFrameShape(QFrame::Box);
  row->addWidget(preview);
  box->addLayout(row);
  auto* buttons = new QHBoxLayout;
  btnLegende = new TPlusButton(page);
  btnLegende->setText("&Legende...");
  btnTermine = new TPlusButton(page);
  btnTermine->setText("&Termine...");
  btnTage = new TPlusButton(page);
  btnTage->setText("T&age...");
  btnPositionen = new TPlusButton(page);
  btnPositionen->setText("&Positionen...");
  btnUeberschrift = new TPlusButton(page);
  btnUeberschrift->setText("Ü&berschrift...");
  for (auto* b : {btnLegende, btnTermine, btnTage, btnPositionen, btnUeberschrift})
    buttons->addWidget(b);
  box->addLayout(buttons);
  box->addStretch();
  // The lambdas hold on to the PlanLayout inside the caller's format, which outlives this dialog.
  // What a part dialog accepts is in the format at once, before OK here; only original_ can take
  // it back.
  auto& pl = format_.PlanLayout;
  connect(btnLegende, &QPushButton::clicked, this, [&pl] { EditPlanLegende(pl.Legende); });
  connect(btnUeberschrift, &QPushButton::clicked, this,
          [&pl] { EditPlanUeberschrift(pl.Ueberschrift); });
  connect(btnTage, &QPushButton::clicked, this, [&pl] { EditPlanTage(pl.Tage); });
  connect(btnTermine, &QPushButton::clicked, this, [&pl] { EditPlanTermine(pl.Termine); });
  // The positions dialog needs the whole format and the lessons per day and first hour from
  // eigenschaft_, which may be null; EditPlanPositionen() supplies defaults then.
  connect(btnPositionen, &QPushButton::clicked, this,
          [this] { EditPlanPositionen(format_, eigenschaft_); });
  return page;
}

// Returns its page so that UpdateControls() can find the tab and hide it. The groups are members
// for the same reason: they are shown or hidden as a whole.
QWidget* TPlanDruckformatDlg::Layout3Tab() {
  QWidget* page;
  auto* box = Page(tabs, "Layout 3", page);
  auto* head = new QGroupBox(msg::Ueberschrift, page);
  auto* hv = new QVBoxLayout(head);
  zusatzinfos = new QCheckBox("Zusatzinformationen", head);
  kuerzel = new QCheckBox("Kürzel", head);
  langname = new QCheckBox("Langname", head);
  bezeichnung = new QCheckBox("Bezeichnung/Bemerkung", head);
  for (auto* c : {zusatzinfos, kuerzel, langname, bezeichnung}) hv->addWidget(c);
  box->addWidget(head);
  aufsichtenGroup = new QGroupBox("Aufsichten", page);
  auto* af = new QFormLayout(aufsichtenGroup);
  aufsichten = new QCheckBox("Aufsichten drucken", aufsichtenGroup);
  aufsichtenFont = new FontField(aufsichtenGroup);
  aufsichtFarbe = NewColorButton(aufsichtenGroup, 0);
  af->addRow(aufsichten);
  af->addRow("S&chriftart", aufsichtenFont);
  af->addRow("&Hintergrund", aufsichtFarbe);
  box->addWidget(aufsichtenGroup);
  weitereGroup = new QGroupBox("Weitere Angaben", page);
  auto* wv = new QVBoxLayout(weitereGroup);
  lehrerSoll = new QCheckBox("Lehrer-Soll/Ist-Berechnung unter Plan ausdrucken", weitereGroup);
  wv->addWidget(lehrerSoll);
  box->addWidget(weitereGroup);
  box->addStretch();
  return page;
}

QWidget* TPlanDruckformatDlg::KopfFussTab() {
  QWidget* page;
  auto* box = Page(tabs, msg::KopfUndFusszeile, page);
  // False asks for a single text line; the remark on the next tab passes true and gets the
  // multi-line box.
  box->addWidget(kopfzeile.Build(page, "Kopfzeile", false));
  box->addWidget(fusszeile.Build(page, msg::Fusszeile, false));
  box->addStretch();
  return page;
}

QWidget* TPlanDruckformatDlg::BemerkungTab() {
  QWidget* page;
  auto* box = Page(tabs, "Bemerkung", page);
  box->addWidget(bemerkung.Build(page, "Bemerkung", true));
  return page;
}

void TPlanDruckformatDlg::Show(const PlanDruckformatForm& f) {
  name->setText(Q(f.name));
  typ->setCurrentIndex(f.typ);
  raender.Show(f.raender);
  seitenausrichtung->setCurrentIndex(f.seitenausrichtung);
  // Emptied first, so that showing a form again doesn't add the names twice. The index can be set
  // only after the entries are there.
  vaFormat->clear();
  for (const auto& n : f.vaFormate) vaFormat->addItem(Q(n));
  vaFormat->setCurrentIndex(f.vaFormat);
  tagVon->setCurrentIndex(f.tagVon);
  tagBis->setCurrentIndex(f.tagBis);
  posVon->setValue(f.posVon);
  posBis->setValue(f.posBis);
  posMin->setValue(f.posMin);
  trennIntervall->setValue(f.trennlinienIntervall);
  mittag->setValue(f.mittagNachPos);
  trennFarbe->SetSelectedColor(f.trennlinienfarbe);
  tagesTrennFarbe->SetSelectedColor(f.tagesTrennlinienfarbe);
  sperrFarbe->SetSelectedColor(f.sperrungenfarbe);
  tagestrennlinie->setChecked(f.tagestrennlinie);
  zusammenfassen->setValue(f.positionenZusammenfassen);
  anfangszeiten->setChecked(f.anfangszeiten);
  endzeiten->setChecked(f.endzeiten);
  sperrungen->setChecked(f.sperrungen);
  positionenNicht->setChecked(f.positionenNicht);
  nurUnterrichtstage->setChecked(f.nurUnterrichtstage);
  blockMin->setValue(f.blockMin);
  blockMax->setValue(f.blockMax);
  blockausrichtung->setCurrentIndex(f.blockausrichtung);
  blockZusammenfassen->setChecked(f.blockZusammenfassen);
  ganzeBlockungen->setChecked(f.ganzeBlockungen);
  layout->setCurrentIndex(f.layout);
  zusatzinfos->setChecked(f.zusatzinfos);
  kuerzel->setChecked(f.kuerzel);
  langname->setChecked(f.langname);
  bezeichnung->setChecked(f.bezeichnung);
  aufsichten->setChecked(f.aufsichten);
  // The font comes from format_ and not from the form, which carries it only as text; this way the
  // field also knows colour and style for TakeFont().
  aufsichtenFont->SetFont(format_.AufsichtenSchriftart);
  aufsichtFarbe->SetSelectedColor(f.aufsichtHintergrund);
  lehrerSoll->setChecked(f.lehrerSoll);
  kopfzeile.Show(f.kopfzeile);
  // Must follow kopfzeile.Show(), which sets the field from text only; the full font then replaces
  // it. The footer and the remark do the same.
  kopfzeile.font->SetFont(format_.Kopfzeile.Schriftart);
  fusszeile.Show(f.fusszeile);
  fusszeile.font->SetFont(format_.Fusszeile.Schriftart);
  bemerkung.Show(f.bemerkung);
  bemerkung.font->SetFont(format_.Bemerkung.Schriftart);
}

// The counterpart of Show(): a new control needs a line in both, or its value is lost on OK. It
// changes nothing in the dialog, so UpdateControls() can use it at any time.
void TPlanDruckformatDlg::Take(PlanDruckformatForm& f) const {
  f.name = S(name->text());
  f.typ = typ->currentIndex();
  raender.Take(f.raender);
  f.seitenausrichtung = seitenausrichtung->currentIndex();
  f.vaFormat = vaFormat->currentIndex();
  f.tagVon = tagVon->currentIndex();
  f.tagBis = tagBis->currentIndex();
  f.posVon = posVon->value();
  f.posBis = posBis->value();
  f.posMin = posMin->value();
  f.trennlinienIntervall = trennIntervall->value();
  f.mittagNachPos = mittag->value();
  f.trennlinienfarbe = trennFarbe->SelectedColor();
  f.tagesTrennlinienfarbe = tagesTrennFarbe->SelectedColor();
  f.sperrungenfarbe = sperrFarbe->SelectedColor();
  f.tagestrennlinie = tagestrennlinie->isChecked();
  f.positionenZusammenfassen = zusammenfassen->value();
  f.anfangszeiten = anfangszeiten->isChecked();
  f.endzeiten = endzeiten->isChecked();
  f.sperrungen = sperrungen->isChecked();
  f.positionenNicht = positionenNicht->isChecked();
  f.nurUnterrichtstage = nurUnterrichtstage->isChecked();
  f.blockMin = blockMin->value();
  f.blockMax = blockMax->value();
  f.blockausrichtung = blockausrichtung->currentIndex();
  f.blockZusammenfassen = blockZusammenfassen->isChecked();
  f.ganzeBlockungen = ganzeBlockungen->isChecked();
  f.layout = layout->currentIndex();
  f.zusatzinfos = zusatzinfos->isChecked();
  f.kuerzel = kuerzel->isChecked();
  f.langname = langname->isChecked();
  f.bezeichnung = bezeichnung->isChecked();
  f.aufsichten = aufsichten->isChecked();
  f.aufsichtenFont = S(aufsichtenFont->Text());
  f.aufsichtHintergrund = aufsichtFarbe->SelectedColor();
  f.lehrerSoll = lehrerSoll->isChecked();
  kopfzeile.Take(f.kopfzeile);
  fusszeile.Take(f.fusszeile);
  bemerkung.Take(f.bemerkung);
}

void TPlanDruckformatDlg::UpdateControls() {
  // Works on a copy that starts from form_, so that values without a control are kept and form_
  // itself stays as it was until Apply().
  PlanDruckformatForm f = form_;
  Take(f);
  ok->setEnabled(f.OkEnabled());
  // The tab's index is looked up from its page, so inserting another tab doesn't hide the wrong
  // one.
  tabs->setTabVisible(tabs->indexOf(layout3Page_), f.Layout3Visible());
  // Hidden controls keep their values, and Take() still reads them. Switching the type to and fro
  // therefore loses no entry.
  zusatzinfos->setVisible(f.ZusatzinfosVisible());
  aufsichtenGroup->setVisible(f.LehrerGroupsVisible());
  weitereGroup->setVisible(f.LehrerGroupsVisible());
  langname->setVisible(f.LehrerGroupsVisible());
  preview->setPixmap(LayoutPicture(f.layout));
  for (QWidget* w : std::initializer_list<QWidget*>{blockMin, blockMax, blockMinLabel, blockMaxLabel})
    w->setEnabled(f.BlockMinMaxEnabled());
}

// Moves the controls' values through form_ into format_ and returns false if one can't be
// converted. By then format_ may already hold some of the new values; the dialog stays open, so
// the user corrects the entry or Cancel restores the copy.
bool TPlanDruckformatDlg::Apply() {
  Take(form_);
  try {
    // Comes before the TakeFont() calls, so that the complete fonts are what remains in the
    // format.
    form_.Store(format_);
    // The box keeps colour and style of each font.
    aufsichtenFont->TakeFont(format_.AufsichtenSchriftart);
    kopfzeile.font->TakeFont(format_.Kopfzeile.Schriftart);
    fusszeile.font->TakeFont(format_.Fusszeile.Schriftart);
    bemerkung.font->TakeFont(format_.Bemerkung.Schriftart);
  } catch (const EConvertError& e) {
    ShowEntryError(e);
    return false;
  }
  return true;
}

// OK, Cancel, Escape and the window's close button all pass through here. Returning without
// QDialog::done() keeps the dialog open.
void TPlanDruckformatDlg::done(int result) {
  if (result == QDialog::Accepted) {
    if (!Apply()) return;
    // Reached only after Apply() has succeeded, so a format with an entry that was refused isn't
    // saved.
    SaveDruckformateShowingErrors();
  } else {
    // Undoes everything since opening, including changes already accepted in the part dialogs.
    format_.Assign(*original_);
  }
  QDialog::done(result);
}

// ---------------------------------------------------------------- the part dialogs

TPlanDruckformatElementDlg::TPlanDruckformatElementDlg(TElementLayout& layout,
                                                       const QString& caption, QWidget* parent)
    : QDialog(parent), layout_(layout) {
  // Serves both the legend and the heading, which differ only in the caption. The layout belongs
  // to the caller and is written in done() alone.
  ui::setHelpContext(this, 89012);
  setWindowTitle(caption);
  auto* top = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  font = new FontField(this);
  font->SetFont(layout.Schriftart);
  f->addRow("&Schriftart", font);
  top->addLayout(f);
  top->addWidget(NewOkCancel(this));
}

void TPlanDruckformatElementDlg::done(int result) {
  if (result == QDialog::Accepted) {
    try {
      // An unreadable font text shows the error and leaves the dialog open. Cancel skips this
      // step, and the layout keeps its font.
      font->TakeFont(layout_.Schriftart);
    } catch (const EConvertError& e) {
      ShowEntryError(e);
      return;
    }
  }
  QDialog::done(result);
}

TPlanDruckformatTageDlg::TPlanDruckformatTageDlg(TTageLayout& layout, QWidget* parent)
    : QDialog(parent), layout_(layout) {
  ui::setHelpContext(this, 89013);
  setWindowTitle("Plan-Layout: Tage");
  auto* top = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  ausrichtung = NewCombo(this, captions::Ausrichtung);
  // The alignment's enum value doubles as the list index, so the captions must stand in the order
  // of the enum; done() casts the index back.
  ausrichtung->setCurrentIndex(layout.Ausrichtung);
  hintergrund = NewColorButton(this, layout.Hintergrund);
  font = new FontField(this);
  font->SetFont(layout.Schriftart);
  f->addRow("&Ausrichtung", ausrichtung);
  f->addRow("&Hintergrund", hintergrund);
  f->addRow("&Schriftart", font);
  top->addLayout(f);
  auto* group = new QGroupBox("Tagbezeichnungen", this);
  auto* gv = new QVBoxLayout(group);
  kurz = new QRadioButton(msg::KurzeTagbezeichnungen, group);
  lang = new QRadioButton(msg::LangeTagbezeichnungen, group);
  gv->addWidget(kurz);
  gv->addWidget(lang);
  (layout.TageLangnamen ? lang : kurz)->setChecked(true);
  top->addWidget(group);
  top->addWidget(NewOkCancel(this));
}

void TPlanDruckformatTageDlg::done(int result) {
  if (result == QDialog::Accepted) {
    try {
      // The only step here that is guarded against failure, so it comes first: after an error the
      // alignment, colour and day names are still the old ones.
      font->TakeFont(layout_.Schriftart);
    } catch (const EConvertError& e) {
      ShowEntryError(e);
      return;
    }
    layout_.Ausrichtung = static_cast<TlumenHorzAlignment>(ausrichtung->currentIndex());
    layout_.Hintergrund = hintergrund->SelectedColor();
    // The two radio buttons exclude each other within their group, so asking one of them settles
    // the choice.
    layout_.TageLangnamen = lang->isChecked();
  }
  QDialog::done(result);
}

TPlanDruckformatPositionenDlg::TPlanDruckformatPositionenDlg(TPlanDruckformat& format,
                                                             int stdProTag, int stundenbeginn,
                                                             QWidget* parent)
    : QDialog(parent), format_(format) {
  ui::setHelpContext(this, 89014);
  setWindowTitle("Plan-Layout: Positionen");
  // Loaded before the grid is built, because the number of rows is the number of texts in the
  // form.
  form_.Load(format, stdProTag, stundenbeginn);
  auto* top = new QVBoxLayout(this);
  auto* group = new QGroupBox("Layout", this);
  auto* f = new QFormLayout(group);
  ausrichtung = NewCombo(group, captions::Ausrichtung);
  ausrichtung->setCurrentIndex(form_.layout.ausrichtung);
  hintergrund = NewColorButton(group, form_.layout.hintergrund);
  font = new FontField(group);
  font->SetFont(format.PlanLayout.Positionen.Schriftart);
  f->addRow("&Ausrichtung", ausrichtung);
  f->addRow("&Hintergrund", hintergrund);
  f->addRow("&Schriftart", font);
  top->addWidget(group);
  auto* subst = new QGroupBox("Positionsbezeichnungen ersetzen", this);
  auto* sv = new QVBoxLayout(subst);
  verwenden = new QCheckBox("Ersetzungen verwenden", subst);
  verwenden->setChecked(form_.verwenden);
  sv->addWidget(verwenden);
  const auto& spalten = PositionstextSpalten();
  grid = new QTableWidget(static_cast<int>(form_.texte.size()), static_cast<int>(spalten.size()), subst);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  for (int i = 0; i < grid->rowCount(); ++i)
    for (size_t c = 0; c < spalten.size(); ++c) {
      // Each column describes how to get its own value from the form and a row number, so the grid
      // needs no knowledge of the single columns.
      auto* item = new QTableWidgetItem(Q(spalten[c].Wert({form_, static_cast<size_t>(i)})));
      // Leaves the cell readable but takes away editing and selecting.
      if (!spalten[c].Editierbar) item->setFlags(Qt::ItemIsEnabled);
      grid->setItem(i, static_cast<int>(c), item);
    }
  sv->addWidget(grid);
  top->addWidget(subst);
  top->addWidget(NewOkCancel(this));
}

void TPlanDruckformatPositionenDlg::done(int result) {
  if (result == QDialog::Accepted) {
    form_.layout.ausrichtung = ausrichtung->currentIndex();
    form_.layout.hintergrund = hintergrund->SelectedColor();
    form_.layout.font = S(font->Text());
    form_.verwenden = verwenden->isChecked();
    // The column is looked up by its identifier, so the texts are still read correctly if the
    // order of columns changes.
    const int text = SpaltenIndex(PositionstextSpalten(), TPositionstextSpalte::Text);
    // Every row is read back, as texte has one entry for each. A cell without an item counts as
    // empty text.
    for (int i = 0; i < grid->rowCount(); ++i)
      form_.texte[static_cast<size_t>(i)] = grid->item(i, text) ? S(grid->item(i, text)->text()) : "";
    try {
      // The form goes first and the font with colour and style after it, as in the main dialog. An
      // error in either keeps this dialog open.
      form_.Store(format_);
      font->TakeFont(format_.PlanLayout.Positionen.Schriftart);
    } catch (const EConvertError& e) {
      ShowEntryError(e);
      return;
    }
  }
  QDialog::done(result);
}

TPlanDruckformatTermineDlg::TPlanDruckformatTermineDlg(TTerminLayout& layout, QWidget* parent)
    : QDialog(parent), layout_(layout) {
  ui::setHelpContext(this, 89015);
  setWindowTitle("Plan-Layout: Termine");
  // A local form is enough: done() builds a new one from the controls, and the details of each
  // line are edited directly in layout_.
  TermineForm form;
  form.Load(layout);
  auto* top = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* bg = new QGroupBox("Hintergrund", this);
  auto* bf = new QFormLayout(bg);
  termin = NewColorButton(bg, form.termin);
  keinTermin = NewColorButton(bg, form.keinTermin);
  ausPlan = new QCheckBox("Im Plan definierte &Farben verwenden", bg);
  ausPlan->setChecked(form.ausPlan);
  bf->addRow("&Termin", termin);
  bf->addRow("&Kein Termin", keinTermin);
  bf->addRow(ausPlan);
  row->addWidget(bg);
  auto* size = new QGroupBox("Breite und Höhe", this);
  auto* sf = new QFormLayout(size);
  breite = NewCmSpin(size);
  hoehe = NewCmSpin(size);
  breite->setValue(form.breite);
  hoehe->setValue(form.hoehe);
  sf->addRow("&Breite", breite);
  sf->addRow("&Höhe", hoehe);
  row->addWidget(size);
  top->addLayout(row);
  auto* group = new QGroupBox("Infos", this);
  auto* gv = new QVBoxLayout(group);
  infos = new QTreeWidget(group);
  infos->setRootIsDecorated(false);
  infos->setHeaderLabels({"Element", "Größe", "Ausrichtung", "Schriftart"});
  // Line i stands for the info that TermineForm::Listed[i] names, and sichtbar[i] is its check
  // mark. RefreshLine(), EditSelected() and done() use the same order, so the lines must not be
  // sorted.
  for (int i = 0; i < 13; ++i) {
    auto* item = new QTreeWidgetItem(infos);
    item->setCheckState(0, form.sichtbar[i] ? Qt::Checked : Qt::Unchecked);
    infos->addTopLevelItem(item);
    // Needs the item to be in the tree already, since it fetches it by line number.
    RefreshLine(i);
  }
  // Done after the lines are filled, because the widths follow from their texts.
  for (int c = 0; c < 4; ++c) infos->resizeColumnToContents(c);
  infos->setMinimumWidth(640);
  gv->addWidget(infos);
  eigenschaften = new TPlusButton(group);
  eigenschaften->setText("&Eigenschaften bearbeiten...");
  // Stays off until a line becomes current; the signal connected below switches it on.
  eigenschaften->setEnabled(false);
  gv->addWidget(eigenschaften, 0, Qt::AlignLeft);
  top->addWidget(group);
  top->addWidget(NewOkCancel(this));
  connect(infos, &QTreeWidget::currentItemChanged, this,
          [this] { eigenschaften->setEnabled(infos->currentItem() != nullptr); });
  connect(eigenschaften, &QPushButton::clicked, this, [this] { EditSelected(); });
  connect(infos, &QTreeWidget::itemDoubleClicked, this, [this] { EditSelected(); });
}

// Fills all four columns from the layout and not from the dialog, so it shows what the info dialog
// has just stored. The check mark in column 0 is separate from the text and stays.
void TPlanDruckformatTermineDlg::RefreshLine(int line) {
  auto texts = TermineForm::LineTexts(layout_.Info(TermineForm::Listed[line]));
  auto* item = infos->topLevelItem(line);
  for (int c = 0; c < 4; ++c) item->setText(c, Q(texts[static_cast<size_t>(c)]));
}

void TPlanDruckformatTermineDlg::EditSelected() {
  // Without a current line the index is -1 and nothing is opened.
  int line = infos->indexOfTopLevelItem(infos->currentItem());
  if (line < 0) return;
  // Accepted details are in layout_ at once, and this dialog's own Cancel doesn't take them back;
  // when it was opened from the format dialog, that one's Cancel does. The line is rewritten only
  // after OK.
  if (EditTerminInfo(layout_.Info(TermineForm::Listed[line]))) RefreshLine(line);
}

void TPlanDruckformatTermineDlg::done(int result) {
  if (result == QDialog::Accepted) {
    // Every field the constructor showed is set again before Store(), as this form starts without
    // the loaded values. On Cancel the colours, sizes and check marks of the layout stay as they
    // were.
    TermineForm form;
    form.termin = termin->SelectedColor();
    form.keinTermin = keinTermin->SelectedColor();
    form.ausPlan = ausPlan->isChecked();
    form.breite = breite->value();
    form.hoehe = hoehe->value();
    for (int i = 0; i < 13; ++i)
      form.sichtbar[i] = infos->topLevelItem(i)->checkState(0) == Qt::Checked;
    form.Store(layout_);
  }
  QDialog::done(result);
}

TTerminInfoDlg::TTerminInfoDlg(TTerminInfoLayout& info, QWidget* parent)
    : QDialog(parent), info_(info) {
  ui::setHelpContext(this, 89016);
  // The caption is derived from the info itself, so one dialog serves all the lines of the list.
  setWindowTitle(Q(TerminInfoForm::Caption(info)));
  TerminInfoForm form;
  form.Load(info);
  auto* top = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  ausrichtung = NewCombo(this, captions::Ausrichtung);
  ausrichtung->setCurrentIndex(form.ausrichtung);
  font = new FontField(this);
  // Set from the layout's font and not from the form's text, to carry colour and style along to
  // TakeFont().
  font->SetFont(info.Schriftart);
  x = NewCmSpin(this);
  y = NewCmSpin(this);
  breite = NewCmSpin(this);
  hoehe = NewCmSpin(this);
  x->setValue(form.x);
  y->setValue(form.y);
  breite->setValue(form.breite);
  hoehe->setValue(form.hoehe);
  f->addRow("&Ausrichtung", ausrichtung);
  f->addRow("&Schriftart", font);
  f->addRow("&X-Position", x);
  f->addRow("&Y-Position", y);
  f->addRow("&Breite", breite);
  f->addRow("&Höhe", hoehe);
  top->addLayout(f);
  top->addWidget(NewOkCancel(this));
}

void TTerminInfoDlg::done(int result) {
  if (result == QDialog::Accepted) {
    // Filled from the controls alone. Store() comes before TakeFont(), so the complete font is
    // written last; a conversion error in either shows the message and returns without closing.
    TerminInfoForm form;
    form.ausrichtung = ausrichtung->currentIndex();
    form.font = S(font->Text());
    form.x = x->value();
    form.y = y->value();
    form.breite = breite->value();
    form.hoehe = hoehe->value();
    try {
      form.Store(info_);
      font->TakeFont(info_.Schriftart);
    } catch (const EConvertError& e) {
      ShowEntryError(e);
      return;
    }
  }
  QDialog::done(result);
}

// ---------------------------------------------------------------- the editors' entry points

bool EditPlanDruckformat(TPlanDruckformat& format, const TEigenschaft* eigenschaft) {
  // The event list formats come from the shared print formats. A null eigenschaft is allowed and
  // is handed on as it is.
  TPlanDruckformatDlg dialog(format, Druckformate().VAListen, eigenschaft);
  return ui::runModal(dialog) == QDialog::Accepted;
}

bool EditPlanLegende(TElementLayout& layout) {
  // The dialog lives only for this call, so it can hold the caller's layout by reference. True
  // means OK was pressed and the font has been stored.
  TPlanDruckformatElementDlg dialog(layout, "Plan-Layout: Legende");
  return ui::runModal(dialog) == QDialog::Accepted;
}

bool EditPlanUeberschrift(TElementLayout& layout) {
  TPlanDruckformatElementDlg dialog(layout, "Plan-Layout: Überschrift");
  return ui::runModal(dialog) == QDialog::Accepted;
}

bool EditPlanTage(TTageLayout& layout) {
  TPlanDruckformatTageDlg dialog(layout);
  return ui::runModal(dialog) == QDialog::Accepted;
}

bool EditPlanPositionen(TPlanDruckformat& format, const TEigenschaft* eigenschaft) {
  // Stands in when no eigenschaft is given, so that the dialog gets the default lessons per day
  // and first hour instead of following a null pointer.
  TEigenschaft none;
  const TEigenschaft& e = eigenschaft ? *eigenschaft : none;
  TPlanDruckformatPositionenDlg dialog(format, e.StdProTag, e.Stundenbeginn);
  return ui::runModal(dialog) == QDialog::Accepted;
}

bool EditPlanTermine(TTerminLayout& layout) {
  // False covers only the dialog's own fields: details of single lines accepted before Cancel have
  // already changed the layout.
  TPlanDruckformatTermineDlg dialog(layout);
  return ui::runModal(dialog) == QDialog::Accepted;
}

bool EditTerminInfo(TTerminInfoLayout& info) {
  TTerminInfoDlg dialog(info);
  // EditSelected() relies on this result to decide whether its line must be written anew.
  return ui::runModal(dialog) == QDialog::Accepted;
}

}  // namespace tessera
