/*
 * Two modal dialogs edit a substitution format, one for printing and one for HTML, by copying its
 * fields into controls and back. Load() runs at the end of the constructor and at each show;
 * Store() runs only on OK, before the dialog closes, so Abbrechen leaves the format as it was. The
 * column choice and the header line for missing teachers and classes are two helper groups that
 * both dialogs build into a tab and then drive with Show() and Take(). The Edit functions run a
 * dialog and save the formats after OK, and the last function registers them with the general
 * format dialog.
 */
#include "coverplanner/ui/vertretungsformatdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "coverplanner/meldungen.h"
#include "coverplanner/vertretungendrucken.h"
#include "coverplanner/vertretungslistenformen.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/pluscontrols.h"
#include "planprint/meldungen.h"
#include "planprint/ui/druckformatedlg.h"
#include "planprint/ui/formatcontrols.h"

namespace tessera {

namespace {

// The order is that of TVESpalte: Show() and Take() turn the row number into the column value. A
// new column needs its text at the same position, and a text missing at the end would leave a null
// pointer in the array.
const char* const vfSpaltenTexte[VESpaltenCount] = {
    "Spalte \"Datum\"",   "Spalte \"Tag\"",        "Spalte \"Pos\"",       msg::SpalteLehrer,
    "Spalte \"Fach\"",    "Spalte \"Raum\"",       "Spalte \"Klasse\"",    msg::SpalteVLehrer,
    "Spalte \"VFach\"",   "Spalte \"VRaum\"",      "Spalte \"VLehrerart\"", "Spalte \"VQualität\"",
    "Spalte \"Merkmal\"", "Spalte \"Info\""};
// The row number is cast to TlumenHorzAlignment in the print dialog and to THtmlAlignment in the
// HTML dialog, so this order has to match both types.
const std::vector<std::string> vfAusrichtungen = {"Linksbündig", "Zentriert", "Rechtsbündig"};

// The tabs over OK and "Abbrechen"; OK stores the controls first. The first tab opens.
void vfFinish(QDialog* d, QTabWidget* tabs, std::function<void()> store) {
  auto* box = new QDialogButtonBox(d);
  QPushButton* ok = box->addButton("OK", QDialogButtonBox::AcceptRole);
  box->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  // The function is captured by copy because the click comes long after vfFinish() has returned.
  // Storing before accept() means the caller finds the finished format as soon as the modal run
  // ends.
  QObject::connect(box, &QDialogButtonBox::accepted, d, [d, store] {
    store();
    d->accept();
  });
  QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
  tabs->setCurrentIndex(0);
  auto* main = new QVBoxLayout(d);
  main->addWidget(tabs);
  main->addWidget(box);
  // Wide enough for every tab and the column list's three columns.
  d->setMinimumWidth(560);
}

// The group "Formatname" with its name box.
QGroupBox* vfNameBox(QWidget* parent, QLineEdit*& edit) {
  auto* box = new QGroupBox("Formatname", parent);
  auto* form = new QFormLayout(box);
  // Goes back through the reference parameter, so the dialog's own pointer refers to the new box.
  edit = new QLineEdit(box);
  form->addRow("&Name", edit);
  return box;
}

// The font name is set with setEditText() and read with currentText(). That way a name that isn't
// installed on this machine survives loading and storing.
QFontComboBox* vfFontCombo(QWidget* parent) {
  auto* c = new QFontComboBox(parent);
  c->setEditable(true);
  return c;
}

}  // namespace

// Has to run before Show() or Take(), which use the controls without checking them. The widgets
// belong to the group through Qt's parent relation; the helper only keeps pointers to them, and
// the caller puts the group into a layout.
QGroupBox* TSpaltenAuswahl::Build(QWidget* parent) {
  auto* g = new QGroupBox("Optionale Spalten", parent);
  auto* l = new QVBoxLayout(g);
  lbxSpalten = new QListWidget(g);
  // Three columns of check boxes.
  lbxSpalten->setFlow(QListView::TopToBottom);
  // Filling runs downwards and wraps at the fixed height set below, which makes five rows per
  // column: the 14 entries fall into columns of 5, 5 and 4.
  lbxSpalten->setWrapping(true);
  lbxSpalten->setResizeMode(QListView::Adjust);
  lbxSpalten->setGridSize(QSize(150, 22));
  lbxSpalten->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lbxSpalten->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Both scroll bars are off, so the list has to show everything by its size: 5 rows of 22 and 3
  // columns of 150, plus frame and a little slack. That holds 15 entries; a sixteenth would start
  // a fourth column beyond the minimum width.
  lbxSpalten->setFixedHeight(5 * 22 + 2 * lbxSpalten->frameWidth() + 4);
  lbxSpalten->setMinimumWidth(3 * 150 + 8);
  for (const char* t : vfSpaltenTexte) {
    auto* item = new QListWidgetItem(QString::fromUtf8(t), lbxSpalten);
    // Replaces the default flags, so an entry can be ticked but neither selected nor edited.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  l->addWidget(lbxSpalten);
  auto* f = new QFormLayout;
  // The rows stand for the TInhaltName values in this order, because Show() and Take() convert
  // between value and row number directly.
  cbxInhaltVLehrer = NewCombo(g, {"Name", "Kürzel"});
  cbxInhaltLehrer = NewCombo(g, {"Name", "Kürzel"});
  f->addRow(msg::SpalteVLehrer, cbxInhaltVLehrer);
  f->addRow(msg::SpalteLehrer, cbxInhaltLehrer);
  l->addLayout(f);
  return g;
}

// Sets each row, ticked or not, so nothing remains from a format shown before.
void TSpaltenAuswahl::Show(TVESpalten s, TInhaltName vlehrer, TInhaltName lehrer) {
  for (int i = 0; i < lbxSpalten->count(); ++i)
    lbxSpalten->item(i)->setCheckState(InSet(s, TVESpalte(i)) ? Qt::Checked : Qt::Unchecked);
  cbxInhaltVLehrer->setCurrentIndex(vlehrer);
  cbxInhaltLehrer->setCurrentIndex(lehrer);
}

// Adds or removes one column per row in the set passed in, so the caller gives the format's own
// set. A combo box without a selection reports -1, which max() turns into 0, the first value; the
// dialogs' Store() methods use the same guard.
void TSpaltenAuswahl::Take(TVESpalten& s, TInhaltName& vlehrer, TInhaltName& lehrer) const {
  for (int i = 0; i < lbxSpalten->count(); ++i)
    SetElement(s, TVESpalte(i), lbxSpalten->item(i)->checkState() == Qt::Checked);
  vlehrer = TInhaltName(std::max(0, cbxInhaltVLehrer->currentIndex()));
  lehrer = TInhaltName(std::max(0, cbxInhaltLehrer->currentIndex()));
}

QGroupBox* TFehlendeAuswahl::Build(QWidget* parent) {
  auto* g = new QGroupBox("Kopfzeile", parent);
  auto* f = new QFormLayout(g);
  cbxFehlendeLehrer = new QCheckBox("Fehlende Lehrer:", g);
  edtFehlendeLehrer = new QLineEdit(g);
  cbxFehlendeKlassen = new QCheckBox("Fehlende Klassen:", g);
  edtFEhlendeKlassen = new QLineEdit(g);
  f->addRow(cbxFehlendeLehrer, edtFehlendeLehrer);
  f->addRow(cbxFehlendeKlassen, edtFEhlendeKlassen);
  // The connections end with the group, but the lambdas hold this helper's address. The object
  // must therefore not be copied or moved to another place once Build() has run.
  QObject::connect(cbxFehlendeLehrer, &QCheckBox::toggled, g, [this] { Update(); });
  QObject::connect(cbxFehlendeKlassen, &QCheckBox::toggled, g, [this] { Update(); });
  return g;
}

// Update() is called at the end because setChecked() emits nothing when the state stays the same,
// and the text fields would then keep their old enabled state.
void TFehlendeAuswahl::Show(bool lehrer, const TInfozeile& lehrerText, bool klassen,
                            const TInfozeile& klassenText) {
  cbxFehlendeLehrer->setChecked(lehrer);
  edtFehlendeLehrer->setText(Q(lehrerText.Text));
  cbxFehlendeKlassen->setChecked(klassen);
  edtFEhlendeKlassen->setText(Q(klassenText.Text));
  Update();
}

// Takes the texts even when their boxes are off, so a wording isn't lost by switching the line off
// for a while. Only Text is written; whatever else a TInfozeile holds stays as it is.
void TFehlendeAuswahl::Take(bool& lehrer, TInfozeile& lehrerText, bool& klassen,
                            TInfozeile& klassenText) const {
  lehrer = cbxFehlendeLehrer->isChecked();
  lehrerText.Text = S(edtFehlendeLehrer->text());
  klassen = cbxFehlendeKlassen->isChecked();
  klassenText.Text = S(edtFEhlendeKlassen->text());
}

// Each text can be edited only while its own box is ticked.
void TFehlendeAuswahl::Update() {
  edtFehlendeLehrer->setEnabled(cbxFehlendeLehrer->isChecked());
  edtFEhlendeKlassen->setEnabled(cbxFehlendeKlassen->isChecked());
}

// Print format.

TVertretungsDruckformatDlg::TVertretungsDruckformatDlg(TVListeDruckformat& format,
                                                       QWidget* parent)
    : QDialog(parent), format_(format) {
  ui::setHelpContext(this, 10353);
  tabs = new QTabWidget(this);

  auto* allgemein = new QWidget(tabs);
  auto* al = new QVBoxLayout(allgemein);
  QGroupBox* nameBox = vfNameBox(allgemein, edtName);
  auto* raender = new QGroupBox("Seitenränder", allgemein);
  auto* rf = new QFormLayout(raender);
  // Left, right, top, bottom: Load() and Store() list the margin fields in the same order and pair
  // them with the boxes by index. A change here has to be made in all three places.
  const char* rand[] = {"Linker Rand", "Rechter Rand", "Oberer Rand", "Unterer Rand"};
  for (int i = 0; i < 4; ++i) {
    edtSeitenrand[i] = NewCmSpin(raender);
    rf->addRow(rand[i], edtSeitenrand[i]);
  }
  auto* seite = new QGroupBox("Seitenangaben", allgemein);
  auto* sf = new QFormLayout(seite);
  // The row number becomes the TSeitenausrichtung value, so the order counts.
  cbxSeitenausrichtung = NewCombo(seite, {"Vorgabe", "Hochformat", "Querformat"});
  cbxNeueSeite = new QCheckBox("Neue Seite je Liste", seite);
  sf->addRow("Ausrichtung", cbxSeitenausrichtung);
  sf->addRow(cbxNeueSeite);
  al->addWidget(nameBox);
  al->addWidget(raender);
  al->addWidget(seite);
  al->addStretch();
  tabs->addTab(allgemein, "Allgemein");

  auto* layout = new QWidget(tabs);
  auto* ll = new QVBoxLayout(layout);
  auto* schriften = new QGroupBox("Schriftarten", layout);
  auto* schf = new QFormLayout(schriften);
  edtUeberschriftSchriftart = new FontField(schriften);
  edtDetailbereichSchriftart = new FontField(schriften);
  schf->addRow(msg::Ueberschrift, edtUeberschriftSchriftart);
  schf->addRow("Detailbereich", edtDetailbereichSchriftart);
  ll->addWidget(schriften);
  ll->addWidget(spalten.Build(layout));
  tabs->addTab(layout, "Layout");

  auto* zusatz = new QWidget(tabs);
  auto* zl = new QVBoxLayout(zusatz);
  zl->addWidget(fehlende.Build(zusatz));
  zl->addStretch();
  tabs->addTab(zusatz, "Zusatzinfos");

  auto* kf = new QWidget(tabs);
  auto* kl = new QVBoxLayout(kf);
  // Builds one group each for the header and the footer line. The last three parameters are
  // references to pointers, through which the new controls end up in the dialog's members. The
  // lambda captures locals by reference and may be called only inside this constructor.
  auto zeile = [&](const char* title, const char* font, const char* text, const char* align,
                   FontField*& f, QLineEdit*& t, QComboBox*& a) {
    auto* g = new QGroupBox(title, kf);
    auto* form = new QFormLayout(g);
    f = new FontField(g);
    t = new QLineEdit(g);
    a = NewCombo(g, vfAusrichtungen);
    form->addRow(font, f);
    form->addRow(text, t);
    form->addRow(align, a);
    kl->addWidget(g);
  };
  zeile("Kopfzeile", "&Schriftart", "&Text", "&Ausrichtung", edtKopfzeileSchriftart,
        edtKopfzeileText, cbxKopfzeileAusrichtung);
  // Other shortcut letters than in the header group above, since both groups are on the same tab:
  // c, x and u instead of S, T and A.
  zeile("Fußzeile", "S&chriftart", "Te&xt", "A&usrichtung", edtFusszeileSchriftart,
        edtFusszeileText, cbxFusszeileAusrichtung);
  kl->addWidget(new QLabel("Im Text: <Page>, <Date>, <Time>, <Filename>, <Pathfilename>", kf));
  kl->addStretch();
  // A single ampersand would mark a shortcut letter; doubled, it appears as one character.
  tabs->addTab(kf, "Kopfzeile && Fußzeile");

  auto* bem = new QWidget(tabs);
  auto* bf = new QFormLayout(bem);
  edtBemerkungText = new QPlainTextEdit(bem);
  cbxBemerkungAusrichtung = NewCombo(bem, vfAusrichtungen);
  edtBemerkungSchriftart = new FontField(bem);
  bf->addRow(edtBemerkungText);
  bf->addRow("&Ausrichtung", cbxBemerkungAusrichtung);
  bf->addRow("&Schriftart", edtBemerkungSchriftart);
  tabs->addTab(bem, "Bemerkung");
  // The tabs are complete by now, and Load() follows last because it touches the controls of all
  // of them.
  vfFinish(this, tabs, [this] { Store(); });
  Load();
}

// Loads again at each show, so a dialog shown a second time starts from the format and not from
// entries that were cancelled.
void TVertretungsDruckformatDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Load();
}

// Counterpart of Store(): a new format field needs a line in both, or it is shown but not saved,
// or overwritten with a control's initial value. The window title takes the name from the format
// and doesn't follow typing in the name box.
void TVertretungsDruckformatDlg::Load() {
  const TVListeDruckformat& f = format_;
  setWindowTitle(Q(FormatTemplate("Druckformat \"%s\"", f.Name)));
  edtName->setText(Q(f.Name));
  const int32_t rand[] = {f.Seitenraender.LinkerRand, f.Seitenraender.RechterRand,
                          f.Seitenraender.ObererRand, f.Seitenraender.UntererRand};
  // RandZurAnzeige() converts the stored whole number for display, and Store() converts back with
  // RandAusAnzeige(). The cast is unchecked and relies on NewCmSpin() creating a QDoubleSpinBox.
  for (int i = 0; i < 4; ++i)
    static_cast<QDoubleSpinBox*>(edtSeitenrand[i])->setValue(RandZurAnzeige(rand[i]));
  cbxSeitenausrichtung->setCurrentIndex(f.Seitenausrichtung);
  cbxNeueSeite->setChecked(f.NeueSeite);
  edtUeberschriftSchriftart->SetFont(f.Ueberschrift);
  edtDetailbereichSchriftart->SetFont(f.Detailbereich);
  spalten.Show(f.Spalten, f.InhaltVLehrer, f.InhaltLehrer);
  fehlende.Show(f.FehlendeLehrerAnzeigen, f.FehlendeLehrer, f.FehlendeKlassenAnzeigen,
                f.FehlendeKlassen);
  edtKopfzeileSchriftart->SetFont(f.Kopfzeile.Schriftart);
  edtKopfzeileText->setText(Q(f.Kopfzeile.Text));
  cbxKopfzeileAusrichtung->setCurrentIndex(f.Kopfzeile.Ausrichtung);
  edtFusszeileSchriftart->SetFont(f.Fusszeile.Schriftart);
  edtFusszeileText->setText(Q(f.Fusszeile.Text));
  cbxFusszeileAusrichtung->setCurrentIndex(f.Fusszeile.Ausrichtung);
  edtBemerkungText->setPlainText(Q(f.Bemerkung.Text));
  cbxBemerkungAusrichtung->setCurrentIndex(f.Bemerkung.Ausrichtung);
  edtBemerkungSchriftart->SetFont(f.Bemerkung.Schriftart);
}

// Runs only from the OK handler and writes straight into the format being edited. Nothing is
// checked here; an empty name is stored as it is.
void TVertretungsDruckformatDlg::Store() {
  TVListeDruckformat& f = format_;
  f.Name = S(edtName->text());
  // Pointers to the four margins in the order of the boxes, so the loop can write each value to
  // its field.
  int32_t* rand[] = {&f.Seitenraender.LinkerRand, &f.Seitenraender.RechterRand,
                     &f.Seitenraender.ObererRand, &f.Seitenraender.UntererRand};
  for (int i = 0; i < 4; ++i)
    *rand[i] = RandAusAnzeige(static_cast<QDoubleSpinBox*>(edtSeitenrand[i])->value());
  f.Seitenausrichtung = TSeitenausrichtung(std::max(0, cbxSeitenausrichtung->currentIndex()));
  f.NeueSeite = cbxNeueSeite->isChecked();
  // The font fields write into the font they are given, so each call names the same member that
  // Load() passed to SetFont().
  edtUeberschriftSchriftart->TakeFont(f.Ueberschrift);
  edtDetailbereichSchriftart->TakeFont(f.Detailbereich);
  spalten.Take(f.Spalten, f.InhaltVLehrer, f.InhaltLehrer);
  fehlende.Take(f.FehlendeLehrerAnzeigen, f.FehlendeLehrer, f.FehlendeKlassenAnzeigen,
                f.FehlendeKlassen);
  edtKopfzeileSchriftart->TakeFont(f.Kopfzeile.Schriftart);
  f.Kopfzeile.Text = S(edtKopfzeileText->text());
  f.Kopfzeile.Ausrichtung = TlumenHorzAlignment(std::max(0, cbxKopfzeileAusrichtung->currentIndex()));
  edtFusszeileSchriftart->TakeFont(f.Fusszeile.Schriftart);
  f.Fusszeile.Text = S(edtFusszeileText->text());
  f.Fusszeile.Ausrichtung = TlumenHorzAlignment(std::max(0, cbxFusszeileAusrichtung->currentIndex()));
  f.Bemerkung.Text = S(edtBemerkungText->toPlainText());
  f.Bemerkung.Ausrichtung =
      TlumenHorzAlignment(std::max(0, cbxBemerkungAusrichtung->currentIndex()));
  edtBemerkungSchriftart->TakeFont(f.Bemerkung.Schriftart);
}

// HTML format.

TVertretungsHTMLformatDlg::TVertretungsHTMLformatDlg(TVertretungsHTMLformat& format,
                                                     QWidget* parent)
    : QDialog(parent), format_(format) {
  // Laid out like the print dialog, with the same helper groups for columns and missing teachers
  // and classes; the differences are the links, the index, the colours and the splitting onto
  // screens.
  ui::setHelpContext(this, 10354);
  tabs = new QTabWidget(this);

  auto* allgemein = new QWidget(tabs);
  auto* al = new QVBoxLayout(allgemein);
  QGroupBox* nameBox = vfNameBox(allgemein, edtName);
  auto* links = new QGroupBox("Bezeichnung der Links", allgemein);
  auto* lf = new QFormLayout(links);
  edtAuswahlLink = new QLineEdit(links);
  lf->addRow("Auswahl", edtAuswahlLink);
  auto* index = new QGroupBox("Index", allgemein);
  auto* inf = new QFormLayout(index);
  edtIndexUeberschrift = new QLineEdit(index);
  edtIndexBemerkung = new QLineEdit(index);
  inf->addRow("Standardüberschrift", edtIndexUeberschrift);
  inf->addRow("Bemerkung", edtIndexBemerkung);
  cbxAufteilungAufBildschirme = new QCheckBox(" Auf Bildschirme aufteilen", allgemein);
  auto* aufteilung = new QGroupBox("Listenaufteilung", allgemein);
  auto* af = new QFormLayout(aufteilung);
  edtMaxVZeilen = NewSpin(aufteilung, 0, 999);
  edtMaxVZeilenDelay = NewSpin(aufteilung, 0, 120);
  auto* delay = new QHBoxLayout;
  delay->addWidget(edtMaxVZeilenDelay);
  delay->addWidget(new QLabel("Sekunden", aufteilung));
  delay->addStretch();
  cbxLoopNextDay = new QCheckBox("Weiterschalten auf den nächsten Tag", aufteilung);
  // The box is hidden but still loaded and stored, so a format's LoopNextDay value passes through
  // the dialog unchanged.
  cbxLoopNextDay->setVisible(false);
  af->addRow("Zeilenanzahl", edtMaxVZeilen);
  af->addRow("Weiterschalten nach", delay);
  af->addRow(cbxLoopNextDay);
  al->addWidget(nameBox);
  al->addWidget(links);
  al->addWidget(index);
  al->addWidget(cbxAufteilungAufBildschirme);
  al->addWidget(aufteilung);
  al->addStretch();
  tabs->addTab(allgemein, "Allgemein");
  // UpdateControls() also updates the group for missing teachers and classes, which is built
  // further down. The box must not be toggled in this constructor before that group exists.
  connect(cbxAufteilungAufBildschirme, &QCheckBox::toggled, this, [this] { UpdateControls(); });

  auto* inhalt = new QWidget(tabs);
  auto* il = new QVBoxLayout(inhalt);
  il->addWidget(spalten.Build(inhalt));
  auto* farben = new QGroupBox("Hintergrundfarben", inhalt);
  auto* ff = new QFormLayout(farben);
  // The 0 is only a starting colour; Load() sets the format's own before the dialog is shown.
  edtHeaderFarbe = NewColorButton(farben, 0);
  edtHintergrundfarbe = NewColorButton(farben, 0);
  ff->addRow(msg::Ueberschrift, edtHeaderFarbe);
  ff->addRow("Standardfarbe", edtHintergrundfarbe);
  il->addWidget(farben);
  tabs->addTab(inhalt, "Inhalt");

  auto* layout = new QWidget(tabs);
  auto* ll = new QVBoxLayout(layout);
  auto* ueber = new QGroupBox(msg::Ueberschrift, layout);
  auto* uf = new QFormLayout(ueber);
  cbxHeaderFont = vfFontCombo(ueber);
  edtHeaderFontSize = NewSpin(ueber, 1, 200);
  uf->addRow("&Schriftart", cbxHeaderFont);
  uf->addRow(msg::Schriftgroesse, edtHeaderFontSize);
  auto* kopf = new QGroupBox("Kopfzeile", layout);
  auto* kf = new QFormLayout(kopf);
  cbxTitleAlignment = NewCombo(kopf, vfAusrichtungen);
  cbxMitDatum = new QCheckBox("Mit Datum", kopf);
  cbxMitUhrzeit = new QCheckBox("Mit Uhrzeit", kopf);
  kf->addRow("&Ausrichtung", cbxTitleAlignment);
  kf->addRow(cbxMitDatum);
  kf->addRow(cbxMitUhrzeit);
  auto* standard = new QGroupBox("Standardschrift", layout);
  auto* stf = new QFormLayout(standard);
  cbxDefaultFont = vfFontCombo(standard);
  edtDefaultFontSize = NewSpin(standard, 1, 200);
  stf->addRow("&Schriftart", cbxDefaultFont);
  stf->addRow(msg::Schriftgroesse, edtDefaultFontSize);
  ll->addWidget(ueber);
  ll->addWidget(kopf);
  ll->addWidget(standard);
  ll->addStretch();
  tabs->addTab(layout, "Layout");

  // Kept as a member because Load() looks the tab up by this page to show or hide it.
  zusatzinfos = new QWidget(tabs);
  auto* zl = new QVBoxLayout(zusatzinfos);
  zl->addWidget(fehlende.Build(zusatzinfos));
  zl->addStretch();
  tabs->addTab(zusatzinfos, "Zusatzinfos");

  auto* bem = new QWidget(tabs);
  auto* bf = new QFormLayout(bem);
  edtBemerkungText = new QPlainTextEdit(bem);
  cbxBemerkungFont = vfFontCombo(bem);
  cbxBemerkungAlignment = NewCombo(bem, vfAusrichtungen);
  edtBemerkungFontSize = NewSpin(bem, 1, 200);
  bf->addRow(edtBemerkungText);
  bf->addRow("&Schriftart", cbxBemerkungFont);
  bf->addRow("&Ausrichtung", cbxBemerkungAlignment);
  bf->addRow(msg::Schriftgroesse, edtBemerkungFontSize);
  tabs->addTab(bem, "Bemerkung");
  vfFinish(this, tabs, [this] { Store(); });
  Load();
}

void TVertretungsHTMLformatDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Load();
}

// Fills the controls of hidden tabs and disabled fields too, since Store() reads all of them back
// without asking whether they were visible.
void TVertretungsHTMLformatDlg::Load() {
  const TVertretungsHTMLformat& f = format_;
  setWindowTitle(Q(FormatTemplate("HTML-Format \"%s\"", f.Name)));
  edtName->setText(Q(f.Name));
  edtAuswahlLink->setText(Q(f.SelectLink));
  edtIndexUeberschrift->setText(Q(f.IndexUeberschrift));
  edtIndexBemerkung->setText(Q(f.IndexBemerkung));
  cbxAufteilungAufBildschirme->setChecked(f.AufteilungAufBildschirme);
  edtMaxVZeilen->setValue(f.MaxVZeilen);
  edtMaxVZeilenDelay->setValue(f.MaxVZeilenDelay);
  cbxLoopNextDay->setChecked(f.LoopNextDay);
  spalten.Show(f.Spalten, f.InhaltVLehrer, f.InhaltLehrer);
  edtHeaderFarbe->SetSelectedColor(f.HeaderFarbe);
  edtHintergrundfarbe->SetSelectedColor(f.HintergrundFarbe);
  // Goes to the edit line and not to the list, so a font unknown on this machine still appears
  // under its name.
  cbxHeaderFont->setEditText(Q(f.HeaderFont));
  edtHeaderFontSize->setValue(f.HeaderFontSize);
  cbxTitleAlignment->setCurrentIndex(f.TitleAlignment);
  cbxMitDatum->setChecked(f.MitDatum);
  cbxMitUhrzeit->setChecked(f.MitUhrzeit);
  cbxDefaultFont->setEditText(Q(f.DefaultFont));
  edtDefaultFontSize->setValue(f.DefaultFontSize);
  fehlende.Show(f.FehlendeLehrerAnzeigen, f.FehlendeLehrer, f.FehlendeKlassenAnzeigen,
                f.FehlendeKlassen);
  edtBemerkungText->setPlainText(Q(f.Bemerkung.Text));
  cbxBemerkungFont->setEditText(Q(f.BemerkungFont));
  cbxBemerkungAlignment->setCurrentIndex(f.BemerkungAlignment);
  edtBemerkungFontSize->setValue(f.BemerkungFontSize);
  // The tab is found by its page and not by a fixed number, so adding or moving tabs doesn't hide
  // the wrong one. Whether it is shown depends on the format and on Druckformate(), and is decided
  // anew at each load.
  const int tab = tabs->indexOf(zusatzinfos);
  tabs->setTabVisible(tab, ZeigtZusatzinfos(Druckformate(), f));
  // Called directly because setChecked() above emits toggled only when the state really changes. A
  // format without splitting, loaded into a new dialog, would otherwise leave the line fields
  // enabled.
  UpdateControls();
}

// The number of lines, the delay and the switch to the next day count only when the list is split
// onto screens. Switching the split off merely disables them; their values remain and are stored.
void TVertretungsHTMLformatDlg::UpdateControls() {
  const bool split = cbxAufteilungAufBildschirme->isChecked();
  edtMaxVZeilen->setEnabled(split);
  edtMaxVZeilenDelay->setEnabled(split);
  cbxLoopNextDay->setEnabled(split);
  fehlende.Update();
}

// Writes back the same fields that Load() reads, including those of disabled or hidden controls.
// Both methods have to be extended together.
void TVertretungsHTMLformatDlg::Store() {
  TVertretungsHTMLformat& f = format_;
  f.Name = S(edtName->text());
  f.SelectLink = S(edtAuswahlLink->text());
  f.IndexUeberschrift = S(edtIndexUeberschrift->text());
  f.IndexBemerkung = S(edtIndexBemerkung->text());
  f.AufteilungAufBildschirme = cbxAufteilungAufBildschirme->isChecked();
  f.MaxVZeilen = edtMaxVZeilen->value();
  f.MaxVZeilenDelay = edtMaxVZeilenDelay->value();
  f.LoopNextDay = cbxLoopNextDay->isChecked();
  spalten.Take(f.Spalten, f.InhaltVLehrer, f.InhaltLehrer);
  f.HeaderFarbe = edtHeaderFarbe->SelectedColor();
  f.HintergrundFarbe = edtHintergrundfarbe->SelectedColor();
  f.HeaderFont = S(cbxHeaderFont->currentText());
  f.HeaderFontSize = edtHeaderFontSize->value();
  f.TitleAlignment = THtmlAlignment(std::max(0, cbxTitleAlignment->currentIndex()));
  f.MitDatum = cbxMitDatum->isChecked();
  f.MitUhrzeit = cbxMitUhrzeit->isChecked();
  f.DefaultFont = S(cbxDefaultFont->currentText());
  f.DefaultFontSize = edtDefaultFontSize->value();
  fehlende.Take(f.FehlendeLehrerAnzeigen, f.FehlendeLehrer, f.FehlendeKlassenAnzeigen,
                f.FehlendeKlassen);
  // In this format the remark's font, size and alignment are separate fields below, whereas the
  // print format keeps them inside Bemerkung; of that member only the text is written here.
  f.Bemerkung.Text = S(edtBemerkungText->toPlainText());
  f.BemerkungFont = S(cbxBemerkungFont->currentText());
  f.BemerkungAlignment = THtmlAlignment(std::max(0, cbxBemerkungAlignment->currentIndex()));
  f.BemerkungFontSize = edtBemerkungFontSize->value();
}

// False means the dialog was not closed with OK; the format is then unchanged and nothing is
// saved. True says that OK was pressed, not that saving succeeded: errors are reported inside the
// save call and don't reach the caller.
bool EditVertretungsDruckformat(TVListeDruckformat& format) {
  TVertretungsDruckformatDlg dialog(format, ui::mainWindow());
  if (ui::runModal(dialog) != QDialog::Accepted) return false;
  SaveDruckformateShowingErrors();
  return true;
}

// Follows the same steps for an HTML format, with the same meaning of the result.
bool EditVertretungsHTMLformat(TVertretungsHTMLformat& format) {
  TVertretungsHTMLformatDlg dialog(format, ui::mainWindow());
  if (ui::runModal(dialog) != QDialog::Accepted) return false;
  SaveDruckformateShowingErrors();
  return true;
}

// Has to run before the general format dialog can open these editors. That dialog belongs to
// planprint and reaches them only through the two hooks, so the signatures of the Edit functions
// have to keep fitting the hook types.
void InstallVertretungsformatEditoren() {
  DruckformateDlgHooks& hooks = DruckformateHooks();
  hooks.btnAenderungslisteAendernClick = EditVertretungsDruckformat;
  hooks.btnHtmlAenderungslisteAendernClick = EditVertretungsHTMLformat;
}

}  // namespace tessera
