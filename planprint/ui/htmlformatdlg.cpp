/*
 * Two modal editors, one for HTML plan formats and one for lesson-list formats. Both copy the
 * format into controls when built and write it back on OK. The HTML editor keeps a form between
 * format and controls: Show fills the controls from it, Take reads them back, and UpdateControls
 * asks a scratch copy what to enable. The lesson-list editor has no such checks and gathers a new
 * form when it closes. In both, done stores the format before it saves, and closes the dialog
 * last.
 */
#include "planprint/ui/htmlformatdlg.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <fmt/printf.h>

#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "planprint/meldungen.h"

namespace tessera {

namespace {

// Adds a tab and hands its widget back through page, so groups created after the call get the new
// tab as parent. The returned layout already belongs to that widget.
QVBoxLayout* NewPage(QTabWidget* tabs, const QString& title, QWidget*& page) {
  page = new QWidget(tabs);
  tabs->addTab(page, title);
  return new QVBoxLayout(page);
}

// Being editable lets the box hold a name that is not in its list of installed fonts.
QFontComboBox* NewFontCombo(QWidget* parent) {
  auto* c = new QFontComboBox(parent);
  c->setEditable(true);
  return c;
}

// A font name that is not installed (Tahoma, Arial) is shown as it is stored.
void ShowFontName(QFontComboBox* c, const std::string& name) {
  // Changing just the text lets Take read the same name back through currentText, so an unknown
  // font survives an OK without edits.
  c->setEditText(Q(name));
}

}  // namespace

// Builds the seven tabs, loads the format into the form, shows it and connects the signals, in
// that order. The variables box, g, f, v and row are reused from group to group, so a new control
// lands in whichever group they point to at that place.
TPlanHTMLFormatDlg::TPlanHTMLFormatDlg(TPlanHTMLformat& format, QWidget* parent)
    : QDialog(parent), format_(format) {
  ui::setHelpContext(this, 89017);
  setWindowTitle(Q(fmt::sprintf("HTML-Format \"%s\"", format.Name)));
  auto* top = new QVBoxLayout(this);
  tabs = new QTabWidget(this);
  top->addWidget(tabs);
  // Has no value until the first NewPage call sets it, so nothing may use it before that.
  QWidget* page;

  auto* box = NewPage(tabs, "Allgemein", page);
  auto* g = new QGroupBox("Format", page);
  auto* f = new QFormLayout(g);
  name = new QLineEdit(g);
  // The form keeps the index of the chosen entry, so the order of these captions has to match the
  // values of typ.
  typ = NewCombo(g, captions::Typ);
  f->addRow("&Name", name);
  f->addRow("&Typ", typ);
  box->addWidget(g);
  g = new QGroupBox(msg::Ueberschrift, page);
  auto* v = new QVBoxLayout(g);
  zusatzinfos = new QCheckBox("Zusatzinformationen", g);
  kuerzel = new QCheckBox("Kürzel", g);
  bezeichnung = new QCheckBox("Bezeichnung", g);
  langname = new QCheckBox("Langname", g);
  for (auto* c : {zusatzinfos, kuerzel, bezeichnung, langname}) v->addWidget(c);
  box->addWidget(g);
  g = new QGroupBox("Bezeichnung der Links", page);
  f = new QFormLayout(g);
  selectLink = new QLineEdit(g);
  prevLink = new QLineEdit(g);
  nextLink = new QLineEdit(g);
  wochenLink = new QLineEdit(g);
  f->addRow(msg::LinkAuswahl, selectLink);
  f->addRow(msg::LinkVorheriger, prevLink);
  f->addRow(msg::LinkNaechster, nextLink);
  f->addRow(msg::LinkKalenderwochen, wochenLink);
  box->addWidget(g);
  box->addStretch();

  box = NewPage(tabs, "Plan-Layout", page);
  auto* row = new QHBoxLayout;
  g = new QGroupBox("Zeitrahmen", page);
  f = new QFormLayout(g);
  // Days are kept as list indexes counted from 0, positions below as numbers counted from 1.
  tagVon = NewCombo(g, captions::Wochentage());
  tagBis = NewCombo(g, captions::Wochentage());
  // A spin box pulls a value outside its range to the nearest limit, so what Show sets here comes
  // back from Take between 1 and MaxPos.
  posVon = NewSpin(g, 1, MaxPos);
  posBis = NewSpin(g, 1, MaxPos);
  posMin = NewSpin(g, 1, MaxPos);
  f->addRow(msg::TageVon, tagVon);
  f->addRow("bis", tagBis);
  f->addRow(msg::PositionVon, posVon);
  f->addRow("bis", posBis);
  f->addRow(msg::MindestensBisPosition, posMin);
  row->addWidget(g);
  g = new QGroupBox("Optionen", page);
  f = new QFormLayout(g);
  zusammenfassen = NewSpin(g, 1, MaxPos);
  anfangszeiten = new QCheckBox(msg::AnfangszeitenDrucken, g);
  endzeiten = new QCheckBox(msg::EndzeitenDrucken, g);
  sperrungen = new QCheckBox(msg::SperrungenDrucken, g);
  positionenNicht = new QCheckBox(msg::PositionenNichtDrucken, g);
  zellenuebergreifend = new QCheckBox("Zellenübergreifende Einträge drucken", g);
  f->addRow(msg::PositionenZusammenfassen, zusammenfassen);
  // A row with a single widget spans both columns of the form, so the check boxes need no label.
  for (auto* c : {anfangszeiten, endzeiten, sperrungen, positionenNicht, zellenuebergreifend})
    f->addRow(c);
  row->addWidget(g);
  box->addLayout(row);
  row = new QHBoxLayout;
  g = new QGroupBox("Tagbezeichnungen", page);
  v = new QVBoxLayout(g);
  // Radio buttons with the same parent exclude one another. The group box as parent keeps this
  // pair independent of the frame pair below, which has its own group.
  kurz = new QRadioButton(msg::KurzeTagbezeichnungen, g);
  lang = new QRadioButton(msg::LangeTagbezeichnungen, g);
  v->addWidget(kurz);
  v->addWidget(lang);
  row->addWidget(g);
  g = new QGroupBox("Rahmen", page);
  v = new QVBoxLayout(g);
  rahmen3d = new QRadioButton("3-dimensionaler Rahmen", g);
  rahmenFlach = new QRadioButton("Flacher Rahmen", g);
  v->addWidget(rahmen3d);
  v->addWidget(rahmenFlach);
  row->addWidget(g);
  box->addLayout(row);
  box->addStretch();

  box = NewPage(tabs, "Eintrag-Layout", page);
  g = new QGroupBox("Eintrag", page);
  auto* grid = new QGridLayout(g);
  grid->addWidget(new QLabel("Ausgabe", g), 0, 0);
  grid->addWidget(new QLabel("Weite in %", g), 0, 1);
  // Row 0 of the grid holds the headings, so entry i stands in row i + 1, and the four entries
  // fill rows 1 to 4. The same count of four is used in Show and Take and has to change with them.
  for (int i = 0; i < 4; ++i) {
    ausgabe[i] = NewCombo(g, captions::Ausgabe);
    weite[i] = NewSpin(g, 0, 100);
    zeilenwechsel[i] = new QCheckBox("Zeilenwechsel", g);
    grid->addWidget(ausgabe[i], i + 1, 0);
    grid->addWidget(weite[i], i + 1, 1);
    grid->addWidget(zeilenwechsel[i], i + 1, 2);
  }
  blockZusammenfassen = new QCheckBox("Blockungselemente zu einem Element zusammenfassen", g);
  // Row 5 is the first one free below the four entries; the box spans the three columns.
  grid->addWidget(blockZusammenfassen, 5, 0, 1, 3);
  box->addWidget(g);
  g = new QGroupBox("Spalten", page);
  f = new QFormLayout(g);
  positionsWeite = NewSpin(g, 0, 10000);
  tagesWeite = NewSpin(g, 0, 10000);
  f->addRow("Positionspalte", positionsWeite);
  f->addRow("Tagesspalten", tagesWeite);
  f->addRow(new QLabel("Weite in Pixel", g));
  box->addWidget(g);
  box->addStretch();

  box = NewPage(tabs, "Farben", page);
  g = new QGroupBox("Farben", page);
  f = new QFormLayout(g);
  // The colour 0 is just a start value for the five buttons; Show replaces it with the format's
  // colours before the dialog appears.
  hintergrund = NewColorButton(g, 0);
  sperrung = NewColorButton(g, 0);
  tageStunden = NewColorButton(g, 0);
  eintrag = NewColorButton(g, 0);
  rahmen = NewColorButton(g, 0);
  bildschirmfarben = new QCheckBox("Bildschirmfarben für Einträge verwenden", g);
  f->addRow("Hintergrund", hintergrund);
  f->addRow("Sperrung", sperrung);
  f->addRow("Tage und Stunden", tageStunden);
  f->addRow("Eintrag", eintrag);
  f->addRow("Rahmen", rahmen);
  f->addRow(bildschirmfarben);
  box->addWidget(g);
  box->addStretch();

  box = NewPage(tabs, "Schriften", page);
  g = new QGroupBox(msg::Ueberschrift, page);
  f = new QFormLayout(g);
  headerFont = NewFontCombo(g);
  headerAlignment = NewCombo(g, captions::Ausrichtung);
  headerSize = NewSpin(g, 1, 200);
  f->addRow("&Schriftart", headerFont);
  f->addRow("&Ausrichtung", headerAlignment);
  f->addRow(msg::Schriftgroesse, headerSize);
  box->addWidget(g);
  g = new QGroupBox("Standardschrift", page);
  f = new QFormLayout(g);
  defaultFont = NewFontCombo(g);
  defaultSize = NewSpin(g, 1, 200);
  // The shortcut letter is c here, because S already belongs to the heading's font on the same
  // tab.
  f->addRow("S&chriftart", defaultFont);
  f->addRow(msg::Schriftgroesse, defaultSize);
  box->addWidget(g);
  g = new QGroupBox("Kopfzeile", page);
  f = new QFormLayout(g);
  titleAlignment = NewCombo(g, captions::Ausrichtung);
  mitDatum = new QCheckBox("Mit Datum", g);
  mitUhrzeit = new QCheckBox("Mit Uhrzeit", g);
  f->addRow("&Ausrichtung", titleAlignment);
  f->addRow(mitDatum);
  f->addRow(mitUhrzeit);
  box->addWidget(g);
  box->addStretch();

  box = NewPage(tabs, "Bemerkung", page);
  bemerkung = new QPlainTextEdit(page);
  box->addWidget(bemerkung);
  // This layout has no group box around it, so its fields take the page as parent, and addLayout
  // below puts it under the text box.
  f = new QFormLayout;
  bemerkungAlignment = NewCombo(page, captions::Ausrichtung);
  bemerkungFont = NewFontCombo(page);
  bemerkungSize = NewSpin(page, 1, 200);
  f->addRow("&Ausrichtung", bemerkungAlignment);
  f->addRow("&Schriftart", bemerkungFont);
  f->addRow(msg::Schriftgroesse, bemerkungSize);
  box->addLayout(f);

  box = NewPage(tabs, "Index", page);
  g = new QGroupBox("Index", page);
  f = new QFormLayout(g);
  indexUeberschrift = new QLineEdit(g);
  indexBemerkung = new QLineEdit(g);
  f->addRow("Standardüberschrift", indexUeberschrift);
  f->addRow("Bemerkung", indexBemerkung);
  box->addWidget(g);
  g = new QGroupBox("Dateinamen", page);
  v = new QVBoxLayout(g);
  auto* note = new QLabel(
      "Wenn Sie das Kürzel (z.B. des Lehrers) als Name der HTML-Datei verwenden möchten, "
      "markieren Sie die nachstehende Option. Bitte beachten Sie in diesem Fall, dass unter "
      "bestimmten Betriebsystemen die Dateinamen keine Umlaute enthalten dürfen.",
      g);
  // Without word wrap the long note would be laid out as one line and force the dialog to that
  // width.
  note->setWordWrap(true);
  note->setStyleSheet("color: navy");
  kuerzelAlsDateiname = new QCheckBox("Kürzel als Dateiname verwenden", g);
  v->addWidget(note);
  v->addWidget(kuerzelAlsDateiname);
  box->addWidget(g);
  box->addStretch();

  auto* buttons = NewOkCancel(this);
  // Kept as a member because UpdateControls switches it on and off while the user types.
  ok = OkButton(buttons);
  top->addWidget(buttons);

  // The form is filled before Show reads it, and the signals are connected after Show. Otherwise
  // setting the controls one by one would run UpdateControls on a half-filled dialog. The single
  // call at the end sets the first state.
  form_.Load(format);
  Show(form_);
  // UpdateControls runs for changes of the name, the type, the block option and the four outputs.
  // A rule in the form that depends on another control needs a connection here too, or the enabled
  // states would lag behind.
  connect(name, &QLineEdit::textChanged, this, [this] { UpdateControls(); });
  connect(typ, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
  connect(blockZusammenfassen, &QCheckBox::toggled, this, [this] { UpdateControls(); });
  for (auto* a : ausgabe)
    connect(a, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
  tabs->setCurrentIndex(0);
  UpdateControls();
}

// The counterpart of Take. A new field needs a line in both: if it is missing here, the control's
// start value overwrites the format on OK; if it is missing in Take, the user's change is lost.
void TPlanHTMLFormatDlg::Show(const PlanHTMLFormatForm& f) {
  name->setText(Q(f.name));
  typ->setCurrentIndex(f.typ);
  zusatzinfos->setChecked(f.zusatzinfos);
  kuerzel->setChecked(f.kuerzel);
  bezeichnung->setChecked(f.bezeichnung);
  langname->setChecked(f.langname);
  selectLink->setText(Q(f.selectLink));
  prevLink->setText(Q(f.prevLink));
  nextLink->setText(Q(f.nextLink));
  wochenLink->setText(Q(f.wochenLink));
  tagVon->setCurrentIndex(f.tagVon);
  tagBis->setCurrentIndex(f.tagBis);
  posVon->setValue(f.posVon);
  posBis->setValue(f.posBis);
  posMin->setValue(f.posMin);
  zusammenfassen->setValue(f.positionenZusammenfassen);
  anfangszeiten->setChecked(f.anfangszeiten);
  endzeiten->setChecked(f.endzeiten);
  sperrungen->setChecked(f.sperrungen);
  positionenNicht->setChecked(f.positionenNicht);
  zellenuebergreifend->setChecked(f.zellenuebergreifend);
  (f.tagbezeichnungen ? lang : kurz)->setChecked(true);
  (f.rahmen ? rahmenFlach : rahmen3d)->setChecked(true);
  for (int i = 0; i < 4; ++i) {
    ausgabe[i]->setCurrentIndex(f.eintraege[i].ausgabe);
    weite[i]->setValue(f.eintraege[i].weite);
    zeilenwechsel[i]->setChecked(f.eintraege[i].zeilenwechsel);
  }
  blockZusammenfassen->setChecked(f.blockZusammenfassen);
  positionsWeite->setValue(f.positionsWeite);
  tagesWeite->setValue(f.tagesWeite);
  hintergrund->SetSelectedColor(f.hintergrund);
  sperrung->SetSelectedColor(f.sperrung);
  tageStunden->SetSelectedColor(f.tageStunden);
  eintrag->SetSelectedColor(f.eintrag);
  rahmen->SetSelectedColor(f.rahmenFarbe);
  bildschirmfarben->setChecked(f.bildschirmfarben);
  // The three font names go through ShowFontName and not through a font object, so that the stored
  // text is what appears.
  ShowFontName(headerFont, f.headerFont);
  headerAlignment->setCurrentIndex(f.headerAlignment);
  headerSize->setValue(f.headerFontSize);
  ShowFontName(defaultFont, f.defaultFont);
  defaultSize->setValue(f.defaultFontSize);
  titleAlignment->setCurrentIndex(f.titleAlignment);
  mitDatum->setChecked(f.mitDatum);
  mitUhrzeit->setChecked(f.mitUhrzeit);
  bemerkung->setPlainText(Q(f.bemerkung));
  bemerkungAlignment->setCurrentIndex(f.bemerkungAlignment);
  ShowFontName(bemerkungFont, f.bemerkungFont);
  bemerkungSize->setValue(f.bemerkungFontSize);
  indexUeberschrift->setText(Q(f.indexUeberschrift));
  indexBemerkung->setText(Q(f.indexBemerkung));
  kuerzelAlsDateiname->setChecked(f.kuerzelAlsDateiname);
}

// Writes to the given form and changes nothing in the dialog, so it serves both the scratch copy
// in UpdateControls and the real form in done. Fields it does not set keep the value they had in
// f.
void TPlanHTMLFormatDlg::Take(PlanHTMLFormatForm& f) const {
  f.name = S(name->text());
  f.typ = typ->currentIndex();
  f.zusatzinfos = zusatzinfos->isChecked();
  f.kuerzel = kuerzel->isChecked();
  f.bezeichnung = bezeichnung->isChecked();
  f.langname = langname->isChecked();
  f.selectLink = S(selectLink->text());
  f.prevLink = S(prevLink->text());
  f.nextLink = S(nextLink->text());
  f.wochenLink = S(wochenLink->text());
  f.tagVon = tagVon->currentIndex();
  f.tagBis = tagBis->currentIndex();
  f.posVon = posVon->value();
  f.posBis = posBis->value();
  f.posMin = posMin->value();
  f.positionenZusammenfassen = zusammenfassen->value();
  f.anfangszeiten = anfangszeiten->isChecked();
  f.endzeiten = endzeiten->isChecked();
  f.sperrungen = sperrungen->isChecked();
  f.positionenNicht = positionenNicht->isChecked();
  f.zellenuebergreifend = zellenuebergreifend->isChecked();
  // The reverse of Show: the long day names give 1, the short ones 0. The frame below works the
  // same way, with 1 for flat and 0 for 3D.
  f.tagbezeichnungen = lang->isChecked() ? 1 : 0;
  f.rahmen = rahmenFlach->isChecked() ? 1 : 0;
  // Entry i of the form belongs to row i of the tab, as in Show.
  for (int i = 0; i < 4; ++i) {
    f.eintraege[i].ausgabe = ausgabe[i]->currentIndex();
    f.eintraege[i].weite = weite[i]->value();
    f.eintraege[i].zeilenwechsel = zeilenwechsel[i]->isChecked();
  }
  f.blockZusammenfassen = blockZusammenfassen->isChecked();
  f.positionsWeite = positionsWeite->value();
  f.tagesWeite = tagesWeite->value();
  f.hintergrund = hintergrund->SelectedColor();
  f.sperrung = sperrung->SelectedColor();
  f.tageStunden = tageStunden->SelectedColor();
  f.eintrag = eintrag->SelectedColor();
  f.rahmenFarbe = rahmen->SelectedColor();
  f.bildschirmfarben = bildschirmfarben->isChecked();
  // currentText also returns a typed name that matches no installed font.
  f.headerFont = S(headerFont->currentText());
  f.headerAlignment = headerAlignment->currentIndex();
  f.headerFontSize = headerSize->value();
  f.defaultFont = S(defaultFont->currentText());
  f.defaultFontSize = defaultSize->value();
  f.titleAlignment = titleAlignment->currentIndex();
  f.mitDatum = mitDatum->isChecked();
  f.mitUhrzeit = mitUhrzeit->isChecked();
  // Line breaks arrive as plain newline characters.
  f.bemerkung = S(bemerkung->toPlainText());
  f.bemerkungAlignment = bemerkungAlignment->currentIndex();
  f.bemerkungFont = S(bemerkungFont->currentText());
  f.bemerkungFontSize = bemerkungSize->value();
  f.indexUeberschrift = S(indexUeberschrift->text());
  f.indexBemerkung = S(indexBemerkung->text());
  f.kuerzelAlsDateiname = kuerzelAlsDateiname->isChecked();
}

void TPlanHTMLFormatDlg::UpdateControls() {
  // Working on a copy leaves form_ as it was loaded until OK is pressed. Starting from form_ and
  // not from an empty form gives fields without a control their loaded values.
  PlanHTMLFormatForm f = form_;
  Take(f);
  ok->setEnabled(f.OkEnabled());
  // Disabling a box does not clear it; its check mark is kept and still read by Take.
  langname->setEnabled(f.LangnameEnabled());
  zusatzinfos->setEnabled(f.ZusatzinfosEnabled());
}

// Accepting and rejecting a dialog both end here in Qt, so this one place decides what happens to
// the format. On any result but Accepted the format stays untouched.
void TPlanHTMLFormatDlg::done(int result) {
  if (result == QDialog::Accepted) {
    Take(form_);
    form_.Store(format_);
    // Must follow Store, because saving writes the formats as they are in memory. An error it
    // reports does not stop the dialog from closing.
    SaveDruckformateShowingErrors();
  }
  QDialog::done(result);
}

// ---------------------------------------------------------------- lesson-list formats

TVAListenDruckformatDlg::TVAListenDruckformatDlg(TVAListeDruckformat& format, QWidget* parent)
    : QDialog(parent), format_(format) {
  ui::setHelpContext(this, 89018);
  setWindowTitle(Q(fmt::sprintf(msg::DruckformatName, format.Name)));
  // Needed just while the controls are filled. Nothing in this dialog depends on later changes, so
  // the form is not kept, and done starts a new one.
  VAListeForm form;
  form.Load(format);
  auto* top = new QVBoxLayout(this);
  tabs = new QTabWidget(this);
  top->addWidget(tabs);
  QWidget* page;
  auto* box = NewPage(tabs, "Allgemein", page);
  auto* g = new QGroupBox("Formatname", page);
  auto* f = new QFormLayout(g);
  name = new QLineEdit(Q(form.name), g);
  f->addRow("&Name", name);
  box->addWidget(g);
  // Build comes before Show because it makes the controls that Show fills; the header, footer and
  // remark blocks below follow the same order.
  box->addWidget(raender.Build(page, msg::Seitenraender));
  raender.Show(form.raender);
  g = new QGroupBox("Seitenausrichtung", page);
  f = new QFormLayout(g);
  seitenausrichtung = NewCombo(g, captions::Seitenausrichtung);
  seitenausrichtung->setCurrentIndex(form.seitenausrichtung);
  f->addRow("Ausrichtung", seitenausrichtung);
  box->addWidget(g);
  box->addStretch();

  box = NewPage(tabs, "Inhalt", page);
  g = new QGroupBox("Schriftarten", page);
  f = new QFormLayout(g);
  ueberschrift = new FontField(g);
  // Set from the format and not from the form, which takes just the text of the box. The colour
  // and style come along this way.
  ueberschrift->SetFont(format.Ueberschrift);
  detailbereich = new FontField(g);
  detailbereich->SetFont(format.Detailbereich);
  f->addRow(msg::Ueberschrift, ueberschrift);
  f->addRow("Detailbereich", detailbereich);
  box->addWidget(g);
  g = new QGroupBox("Sichtbare Spalten", page);
  auto* v = new QVBoxLayout(g);
  spalten = new QListWidget(g);
  auto lines = captions::VASpalten();
  // The row number is what links a line to its flag in the form: line i shows spalten[i], and done
  // reads it back by the same number. The lines must therefore not be sorted or filtered.
  for (size_t i = 0; i < lines.size(); ++i) {
    // Giving the list as parent appends the item to it, so no separate add call is needed.
    auto* item = new QListWidgetItem(Q(lines[i]), spalten);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Qt draws a check box for an item once it has a check state, so it is set for unchecked lines
    // too.
    item->setCheckState(form.spalten[i] ? Qt::Checked : Qt::Unchecked);
  }
  v->addWidget(spalten);
  box->addWidget(g);

  box = NewPage(tabs, msg::KopfUndFusszeile, page);
  box->addWidget(kopfzeile.Build(page, "Kopfzeile", false));
  box->addWidget(fusszeile.Build(page, msg::Fusszeile, false));
  box->addStretch();
  kopfzeile.Show(form.kopfzeile);
  // Follows Show, so that the font box ends up with the format's own font, including its colour
  // and style. Footer and remark are treated alike.
  kopfzeile.font->SetFont(format.Kopfzeile.Schriftart);
  fusszeile.Show(form.fusszeile);
  fusszeile.font->SetFont(format.Fusszeile.Schriftart);

  box = NewPage(tabs, "Bemerkung", page);
  box->addWidget(bemerkung.Build(page, "Bemerkung", true));
  bemerkung.Show(form.bemerkung);
  bemerkung.font->SetFont(format.Bemerkung.Schriftart);

  top->addWidget(NewOkCancel(this));
  tabs->setCurrentIndex(0);
}

// Reads the controls into a new form and stores it when OK was pressed. A font or size that cannot
// be converted keeps the dialog open; otherwise the formats are saved and the dialog closes.
void TVAListenDruckformatDlg::done(int result) {
  if (result == QDialog::Accepted) {
    VAListeForm form;
    form.name = S(name->text());
    raender.Take(form.raender);
    form.seitenausrichtung = seitenausrichtung->currentIndex();
    form.ueberschrift = S(ueberschrift->Text());
    form.detailbereich = S(detailbereich->Text());
    // The list has to hold at least 17 lines, since item returns null for a row beyond the end.
    // The number must agree with captions::VASpalten and with the form.
    for (int i = 0; i < 17; ++i) form.spalten[i] = spalten->item(i)->checkState() == Qt::Checked;
    kopfzeile.Take(form.kopfzeile);
    fusszeile.Take(form.fusszeile);
    bemerkung.Take(form.bemerkung);
    try {
      form.Store(format_);
      // The form receives a font as text, which lacks colour and style. TakeFont adds them from
      // the box after Store, so the order of these steps matters.
      ueberschrift->TakeFont(format_.Ueberschrift);
      detailbereich->TakeFont(format_.Detailbereich);
      kopfzeile.font->TakeFont(format_.Kopfzeile.Schriftart);
      fusszeile.font->TakeFont(format_.Fusszeile.Schriftart);
      bemerkung.font->TakeFont(format_.Bemerkung.Schriftart);
    } catch (const EConvertError& e) {
      ShowEntryError(e);
      // Leaving before QDialog::done keeps the dialog on screen with the user's entries, so the
      // value can be corrected and OK pressed again. Nothing is saved in this case.
      return;
    }
    SaveDruckformateShowingErrors();
  }
  QDialog::done(result);
}

// Returns true after OK. By then done has already changed the format and tried to save, so the
// caller has nothing left to write back, and a failed save still gives true.
bool EditPlanHTMLFormat(TPlanHTMLformat& format) {
  TPlanHTMLFormatDlg dialog(format);
  return ui::runModal(dialog) == QDialog::Accepted;
}

// True means the entries could be converted and stored, because a conversion error keeps the
// dialog open until it is corrected or cancelled.
bool EditVAListenDruckformat(TVAListeDruckformat& format) {
  TVAListenDruckformatDlg dialog(format);
  return ui::runModal(dialog) == QDialog::Accepted;
}

}  // namespace tessera
