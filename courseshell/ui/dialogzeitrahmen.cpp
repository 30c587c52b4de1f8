/*
 * Edits a plan's time frame on several tab pages. Simple fields travel from form_ to the widgets
 * in Laden() and back in AlleSpeichern(), while table edits go straight into the form, after which
 * the table is refilled from it. During filling laden_ silences the cellChanged handlers. Every
 * way of closing ends in done(), which stores and checks the values on OK and otherwise lets the
 * form discard the changes; gemeldet_ records whether the host heard of a change before that.
 */
#include "courseshell/ui/dialogzeitrahmen.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "courseshell/meldungen.h"
#include "courseshell/ui/dialogknoepfe.h"
#include "courseshell/ui/dialogzeitraster.h"
#include "courseshell/ui/planerhost.h"
#include "courseshell/zeitraster.h"
#include "foundation/ui/qdatum.h"
#include "foundation/ui/colormap.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "foundation/ui/spaltentabelle.h"
#include "model/lokaleoptionen.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {


// The range also acts on loaded values, because setValue() clamps silently. With the range 1 to
// 180 of edtDauer a stored 200 appears as 180, and the next AlleSpeichern() writes 180 back.
QSpinBox* Zahl(QWidget* parent, const char* name, int min, int max) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  s->setRange(min, max);
  return s;
}

QDateEdit* Datum(QWidget* parent, const char* name) {
  auto* d = new QDateEdit(parent);
  d->setObjectName(name);
  d->setCalendarPopup(true);
  d->setDisplayFormat("dd.MM.yyyy");
  return d;
}

// Button ids are the positions in texts, and Laden() and AlleSpeichern() use these ids directly as
// property values. Reordering the texts would therefore change the meaning of stored plans; a new
// choice belongs at the end.
QButtonGroup* Auswahl(QWidget* parent, QVBoxLayout* layout, const std::vector<const char*>& texts) {
  auto* group = new QButtonGroup(parent);
  for (int i = 0; i < int(texts.size()); ++i) {
    auto* r = new QRadioButton(texts[size_t(i)], parent);
    group->addButton(r, i);
    layout->addWidget(r);
  }
  return group;
}

// Starts without rows; the lade methods set the row count from the form. Single selection suits
// the buttons beside the tables, which act on the current row only.
QTableWidget* Tabelle(QWidget* parent, const char* name, const QStringList& headers) {
  auto* t = new QTableWidget(0, int(headers.size()), parent);
  t->setObjectName(name);
  t->setHorizontalHeaderLabels(headers);
  t->verticalHeader()->hide();
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->verticalHeader()->setDefaultSectionSize(22);
  t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  return t;
}

}  // namespace

// The form works on the properties of the host's plan, which is why cancelling has to go through
// Verwerfen() in done(). farbe_ is read from the options once and later fills the active weeks in
// ladeWochen().
TZeitrahmenDialog::TZeitrahmenDialog(TPlanerHost& host, QWidget* parent)
    : QDialog(parent), host_(host), form_(host.Plandatei().GetPlan().Eigenschaft()),
      farbe_(host.Optionen().StundenplanUebersichtseintrag) {
  setObjectName("ZeitrahmenDialog");
  ui::setDialogHelp(this, 88740);
  setWindowTitle("Zeitrahmen");
  auto* main = new QHBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  main->addWidget(PageControl, 1);

  // Allgemein
  auto* allgemein = new QWidget(PageControl);
  auto* al = new QVBoxLayout(allgemein);
  auto* woche = new QGroupBox("Woche", allgemein);
  auto* wl = new QFormLayout(woche);
  cbxWochenbeginn = new QComboBox(woche);
  cbxWochenbeginn->setObjectName("cbxWochenbeginn");
  cbxWochenende = new QComboBox(woche);
  cbxWochenende->setObjectName("cbxWochenende");
  // Weekday d sits at index d - 1, so Laden() subtracts 1 and AlleSpeichern() adds it again:
  // weekday 7 is index 6.
  for (int d = 1; d <= 7; ++d) {
    cbxWochenbeginn->addItem(q(namen::GetWochentagName(d)));
    cbxWochenende->addItem(q(namen::GetWochentagName(d)));
  }
  wl->addRow("Wochen&beginn", cbxWochenbeginn);
  wl->addRow("Wochen&ende", cbxWochenende);
  al->addWidget(woche);
  // The edit pointers come in by reference, so one lambda can build both groups and still set the
  // dialog's own members.
  auto zeitraum = [allgemein, al](const char* title, QDateEdit*& von, QDateEdit*& bis, const char* n1, const char* n2) {
    auto* g = new QGroupBox(title, allgemein);
    auto* f = new QFormLayout(g);
    von = Datum(g, n1);
    bis = Datum(g, n2);
    f->addRow("Datum des ersten Tages", von);
    f->addRow("Datum des letzten Tages", bis);
    al->addWidget(g);
  };
  zeitraum("Planungszeitraum", edtPlanVon, edtPlanBis, "edtPlanVon", "edtPlanBis");
  zeitraum("Gültigkeit", edtGueltigVon, edtGueltigBis, "edtGueltigVon", "edtGueltigBis");
  auto* hinweis = new QLabel("Die Angaben zur Gültigkeit werden nur vom Jahresstunden-Programm benötigt.", allgemein);
  hinweis->setWordWrap(true);
  al->addWidget(hinweis);
  al->addStretch(1);
  PageControl->addTab(allgemein, "Allgemein");

  // Zeitraster
  auto* raster = new QWidget(PageControl);
  auto* rl = new QVBoxLayout(raster);
  auto* tag = new QGroupBox("Tagesraster", raster);
  auto* tl = new QFormLayout(tag);
  edtDauer = Zahl(tag, "edtDauer", 1, 180);
  edtDauer->setSuffix(" Minuten");
  edtEinheiten = Zahl(tag, "edtEinheiten", 1, 60);
  edtEinheiten->setSuffix(" Einheiten");
  edtVormittag = Zahl(tag, "edtVormittag", 1, 1440);
  edtPositionen = Zahl(tag, "edtPositionen", 1, 1440);
  edtPositionen->setSuffix(kursplan::SuffixPositionen);
  edtErste = Zahl(tag, "edtErste", 0, 1);
  tl->addRow(kursplan::DauerEinerPosition, edtDauer);
  tl->addRow(kursplan::EinheitenJePosition, edtEinheiten);
  tl->addRow("&Vormittag bis Position", edtVormittag);
  tl->addRow(kursplan::TagBestehtAus, edtPositionen);
  tl->addRow(kursplan::ErstePositionAmTag, edtErste);
  rl->addWidget(tag);
  auto* dauer = new QGroupBox("Zeitdauerangaben ", raster);
  auto* dl = new QVBoxLayout(dauer);
  // The order fixes the values of Zeitdauer: 0 for hours with a fraction, 1 for hours and minutes,
  // 2 for units, 3 for minutes.
  grpZeitdauer = Auswahl(dauer, dl, {"In \"Stunde,Stundenbruchteil\", z.B. \"1,5\"", "In \"Stunde:Minuten\", z.B. \"1:30\"",
                                     "In \"Einheiten\", z.B. \"4\" ", "In \"Minuten\", z.B. \"120\""});
  rl->addWidget(dauer);
  rl->addStretch(1);
  PageControl->addTab(raster, "Zeitraster");

  // Positionen
  auto* positionen = new QWidget(PageControl);
  auto* pl = new QVBoxLayout(positionen);
  // The headers come from the same column list that fills the rows and that the edit handlers
  // search by Id, so no column number is fixed in this dialog.
  grdPositionen = Tabelle(positionen, "grdPositionen", SpaltenTitel(PositionenSpalten()));
  pl->addWidget(grdPositionen, 1);
  auto* pb = new QHBoxLayout;
  btnDoppelstunde = Knopf(positionen, "&Doppelstd.", "btnDoppelstunde");
  btnTrennlinie = Knopf(positionen, "&Trennlinie", "btnTrennlinie");
  btnZeitenVorbesetzen = Knopf(positionen, "&Zeiten vorbesetzen", "btnZeitenVorbesetzen");
  pb->addWidget(btnDoppelstunde);
  pb->addWidget(btnTrennlinie);
  pb->addWidget(btnZeitenVorbesetzen);
  pb->addStretch(1);
  pl->addLayout(pb);
  PageControl->addTab(positionen, "Positionen");

  // Anzeige
  auto* anzeige = new QWidget(PageControl);
  auto* anl = new QVBoxLayout(anzeige);
  auto* spalte = new QGroupBox(kursplan::ErsteSpalteImPlan, anzeige);
  auto* sl = new QVBoxLayout(spalte);
  // Stored as ErsteSpalte: 0 shows numbers, 1 clock times, 2 both. The supervision page offers the
  // same three choices for AufsichtSpalte1.
  grpErsteSpalte = Auswahl(spalte, sl, {kursplan::PositionsnummernAnzeigen, kursplan::UhrzeitenAnzeigen,
                                         kursplan::PositionsnrUndUhrzeiten});
  anl->addWidget(spalte);
  auto* af = new QFormLayout;
  edtSichtbar = Zahl(anzeige, "edtSichtbar", 1, 1440);
  edtNachkomma = Zahl(anzeige, "edtNachkomma", 0, 3);
  af->addRow("Positionen beim Öffnen des Plans sichtbar", edtSichtbar);
  af->addRow("&Nachkommastelle(n) in Summen ", edtNachkomma);
  anl->addLayout(af);
  anl->addStretch(1);
  PageControl->addTab(anzeige, "Anzeige");

  // Wochen
  auto* wochen = new QWidget(PageControl);
  auto* wol = new QVBoxLayout(wochen);
  cbxMitWochenbezug = new QCheckBox("&Mit wochenbezogenen Veranstaltungen", wochen);
  cbxMitWochenbezug->setObjectName("cbxMitWochenbezug");
  wol->addWidget(cbxMitWochenbezug);
  grpWochen = new QGroupBox("&Veranstaltungswochen", wochen);
  auto* gwl = new QVBoxLayout(grpWochen);
  for (const char* t : {"Markieren Sie die Wochen, an denen keine Veranstaltungen stattfinden, indem Sie auf die "
                        "entsprechende Woche klicken.",
                        "In mit X markierten Wochen findet keine Veranstaltung statt."}) {
    auto* l = new QLabel(t, grpWochen);
    l->setWordWrap(true);
    gwl->addWidget(l);
  }
  // 4 rows of 14 cells; ladeWochen() runs over the same two numbers, and TZeitrahmenForm::Woche
  // turns a cell into its week. Change them together.
  grdWochen = new QTableWidget(4, 14, grpWochen);
  grdWochen->setObjectName("grdWochen");
  grdWochen->horizontalHeader()->hide();
  grdWochen->verticalHeader()->hide();
  grdWochen->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdWochen->setSelectionMode(QAbstractItemView::NoSelection);
  grdWochen->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grdWochen->verticalHeader()->setDefaultSectionSize(24);
  grdWochen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grdWochen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Both scroll bars are off, so the height must fit exactly: four rows of 24 pixels are 96, plus
  // the frame at top and bottom. It depends on the section size set above.
  grdWochen->setFixedHeight(4 * 24 + 2 * grdWochen->frameWidth());
  gwl->addWidget(grdWochen);
  auto* wf = new QFormLayout;
  edtWochenanzahl = new QDoubleSpinBox(grpWochen);
  edtWochenanzahl->setObjectName("edtWochenanzahl");
  edtWochenanzahl->setRange(1, 56);
  edtWochenanzahl->setDecimals(2);
  wf->addRow("&Wochenanzahl standardmäßig", edtWochenanzahl);
  gwl->addLayout(wf);
  cbxSollWochenbezogen = new QCheckBox("&Soll wochenbezogen", grpWochen);
  cbxSollWochenbezogen->setObjectName("cbxSollWochenbezogen");
  cbxNeueSoll = new QCheckBox("&Neue Soll-Berechnung", grpWochen);
  cbxNeueSoll->setObjectName("cbxNeueSoll");
  gwl->addWidget(cbxSollWochenbezogen);
  gwl->addWidget(cbxNeueSoll);
  wol->addWidget(grpWochen);
  wol->addStretch(1);
  PageControl->addTab(wochen, "Wochen");

  // Aufsichten
  auto* aufsichten = new QWidget(PageControl);
  auto* aul = new QVBoxLayout(aufsichten);
  auto* ar = new QGroupBox("Aufsichtsraster", aufsichten);
  auto* arl = new QFormLayout(ar);
  edtAufsichtDauer = Zahl(ar, "edtAufsichtDauer", 1, 1440);
  edtAufsichtEinheiten = Zahl(ar, "edtAufsichtEinheiten", 1, 60);
  edtAufsichtPositionen = Zahl(ar, "edtAufsichtPositionen", 1, 60);
  edtAufsichtPositionen->setSuffix(kursplan::SuffixPositionen);
  edtAufsichtErste = Zahl(ar, "edtAufsichtErste", 0, 1);
  arl->addRow(kursplan::DauerEinerPosition, edtAufsichtDauer);
  arl->addRow(kursplan::EinheitenJePosition, edtAufsichtEinheiten);
  arl->addRow(kursplan::TagBestehtAus, edtAufsichtPositionen);
  arl->addRow(kursplan::ErstePositionAmTag, edtAufsichtErste);
  aul->addWidget(ar);
  auto* as = new QGroupBox(kursplan::ErsteSpalteImPlan, aufsichten);
  auto* asl = new QVBoxLayout(as);
  grpAufsichtSpalte = Auswahl(as, asl, {kursplan::PositionsnummernAnzeigen, kursplan::UhrzeitenAnzeigen,
                                         kursplan::PositionsnrUndUhrzeiten});
  aul->addWidget(as);
  aul->addWidget(new QLabel("Positionen", aufsichten));
  grdAufsichten = Tabelle(aufsichten, "grdAufsichten", SpaltenTitel(AufsichtenSpalten()));
  aul->addWidget(grdAufsichten, 1);
  PageControl->addTab(aufsichten, "Aufsichten");

  // Statistik
  auto* statistik = new QWidget(PageControl);
  auto* stl = new QVBoxLayout(statistik);
  auto* sg = new QGroupBox("Berechnung der Stunden-Angaben", statistik);
  auto* sgl = new QFormLayout(sg);
  edtStundendauer = Zahl(sg, "edtStundendauer", 1, 1440);
  edtStundendauer->setSuffix(" Minuten (Normierung)");
  sgl->addRow("Stundendauer:", edtStundendauer);
  cbxWertfaktoren = new QCheckBox("Lehrer-Ist mit Wertfaktoren aus Stundentafel", sg);
  cbxWertfaktoren->setObjectName("cbxWertfaktoren");
  sgl->addRow(cbxWertfaktoren);
  stl->addWidget(sg);
  auto* sh = new QLabel("Diese Angaben dienen der Berechnung von Stunden-Angaben für die Anzeige, für den Export in "
                        "die Datenbank der Schulverwaltung und für Statistiken. Für die Planung sind sie ohne Bedeutung.",
                        statistik);
  sh->setWordWrap(true);
  stl->addWidget(sh);
  stl->addStretch(1);
  PageControl->addTab(statistik, "Statistik");

  // Extras
  auto* extras = new QWidget(PageControl);
  auto* el = new QVBoxLayout(extras);
  auto* hg = new QGroupBox("Hilfslinien", extras);
  auto* hl = new QHBoxLayout(hg);
  grdHilfslinien = Tabelle(hg, "grdHilfslinien", SpaltenTitel(HilfslinienSpalten()));
  hl->addWidget(grdHilfslinien, 1);
  auto* hb = new QVBoxLayout;
  btnHilfslinieEinfuegen = Knopf(hg, kursplan::Einfuegen, "btnHilfslinieEinfuegen");
  btnHilfslinienFarbe = Knopf(hg, "Farbe...", "btnHilfslinienFarbe");
  btnHilfslinieEntfernen = Knopf(hg, "Entfernen", "btnHilfslinieEntfernen");
  for (QPushButton* b : {btnHilfslinieEinfuegen, btnHilfslinienFarbe, btnHilfslinieEntfernen}) hb->addWidget(b);
  hb->addStretch(1);
  hl->addLayout(hb);
  el->addWidget(hg, 1);
  PageControl->addTab(extras, "Extras");

  auto* buttons = new QVBoxLayout;
  btnOK = Knopf(this, "OK", "btnOK");
  btnOK->setDefault(true);
  btnAbbrechen = Knopf(this, "Abbrechen", "btnAbbrechen");
  btnVorbesetzen = Knopf(this, "&Zeitrahmen vorbesetzen", "btnVorbesetzen");
  for (QPushButton* b : {btnOK, btnAbbrechen, btnVorbesetzen}) buttons->addWidget(b);
  buttons->addStretch(1);
  main->addLayout(buttons);

  // Loads before the handlers are connected, so this first filling triggers none of them. It needs
  // all pages built, as it touches widgets on each of them.
  Laden();

  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnVorbesetzen, &QPushButton::clicked, this, &TZeitrahmenDialog::ZeitrahmenVorbesetzen);
  connect(btnZeitenVorbesetzen, &QPushButton::clicked, this, &TZeitrahmenDialog::ZeitenVorbesetzen);
  connect(btnDoppelstunde, &QPushButton::clicked, this, &TZeitrahmenDialog::DoppelstundeUmschalten);
  connect(btnTrennlinie, &QPushButton::clicked, this, &TZeitrahmenDialog::TrennlinieUmschalten);
  // Held as a member so that the way of asking for a colour can be exchanged. A cancelled colour
  // dialog yields an invalid colour, which becomes an empty result, and the callers then keep the
  // old colour.
  AskColor = [this](int start) -> std::optional<int> {
    const QColor c = QColorDialog::getColor(toQColor(static_cast<TColor>(start)), this);
    if (!c.isValid()) return std::nullopt;
    return static_cast<int>(fromQColor(c));
  };
  // Leaving the grid's size fields stores every value at once.
  for (QSpinBox* s : {edtDauer, edtPositionen, edtAufsichtDauer, edtAufsichtEinheiten, edtAufsichtPositionen,
                      edtAufsichtErste})
    connect(s, &QSpinBox::editingFinished, this, [this] {
      // Storing has to come first: Laden() overwrites the fields on every page from the form, so
      // entries not yet stored would be lost. The reload then brings the tables to the new sizes,
      // for example from 10 to 12 rows after edtPositionen changed.
      AlleSpeichern();
      Laden();
    });
  // The number of the first position needs no full store and reload: only this value is written
  // and only the position table is refilled.
  connect(edtErste, &QSpinBox::editingFinished, this, [this] {
    form_.E().Stundenbeginn = edtErste->value();
    ladePositionen();
  });
  connect(cbxMitWochenbezug, &QCheckBox::toggled, grpWochen, &QWidget::setEnabled);
  // Goes through the form, then redraws all cells. This grid has no cellChanged handler, which is
  // why ladeWochen() does without laden_.
  connect(grdWochen, &QTableWidget::cellClicked, this, [this](int row, int column) {
    form_.KlickWoche(TZeitrahmenForm::Woche(row, column));
    ladeWochen();
  });
  connect(grdPositionen, &QTableWidget::cellChanged, this, [this](int row, int column) {
    // ladePositionen() at the end of this handler writes cells and so emits cellChanged again.
    // Without this check the handler would call itself endlessly.
    if (laden_) return;
    const std::string text = grdPositionen->item(row, column)->text().toStdString();
    // The column is identified by its Id, and the result may be null. Edits in columns other than
    // start and end are not stored; the refill below simply replaces them.
    const auto* s = SpalteAn(PositionenSpalten(), column);
    if (s && s->Id == TPositionenSpalte::Beginn) form_.SetBeginn(row, text);
    if (s && s->Id == TPositionenSpalte::Ende) form_.SetEnde(row, text);
    ladePositionen();  // a text that is no time shows the old value again
  });
  // The row argument is not needed: the mouse press has already made the cell current, and both
  // toggles work on the current row.
  connect(grdPositionen, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
    const auto* s = SpalteAn(PositionenSpalten(), column);
    if (s && s->Id == TPositionenSpalte::Doppelstunde) DoppelstundeUmschalten();
    if (s && s->Id == TPositionenSpalte::Trennlinie) TrennlinieUmschalten();
  });
  connect(btnHilfslinieEinfuegen, &QPushButton::clicked, this, &TZeitrahmenDialog::HilfslinieEinfuegen);
  connect(btnHilfslinienFarbe, &QPushButton::clicked, this, &TZeitrahmenDialog::HilfslinienFarbe);
  connect(btnHilfslinieEntfernen, &QPushButton::clicked, this, &TZeitrahmenDialog::HilfslinieEntfernen);
  // Moving to another row can change whether there is a line to remove, so the button follows the
  // current cell.
  connect(grdHilfslinien, &QTableWidget::currentCellChanged, this, [this] { updateHilfslinien(); });
  connect(grdHilfslinien, &QTableWidget::cellChanged, this, [this](int row, int column) {
    if (laden_) return;
    // The column's Id tells the form which part of the line to set, and surrounding blanks are cut
    // off first.
    if (const auto* s = SpalteAn(HilfslinienSpalten(), column))
      form_.SetHilfslinie(row, s->Id, grdHilfslinien->item(row, column)->text().trimmed().toStdString());
    ladeHilfslinien();  // no number in range shows the old value again
  });
  connect(grdHilfslinien, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
    const auto* s = SpalteAn(HilfslinienSpalten(), column);
    if (s && s->Id == THilfslinienSpalte::Farbe) HilfslinienFarbe();
  });
  // Works like the handler of the position table: ignore the dialog's own filling, pass start or
  // end to the form, then show what the form holds now.
  connect(grdAufsichten, &QTableWidget::cellChanged, this, [this](int row, int column) {
    if (laden_) return;
    const std::string text = grdAufsichten->item(row, column)->text().toStdString();
    const auto* s = SpalteAn(AufsichtenSpalten(), column);
    if (s && s->Id == TAufsichtenSpalte::Beginn) form_.SetAufsichtBeginn(row, text);
    if (s && s->Id == TAufsichtenSpalte::Ende) form_.SetAufsichtEnde(row, text);
    ladeAufsichten();
  });
  resize(900, 560);
}

// Fills all widgets from the form and discards whatever they held, so callers that want to keep
// entries run AlleSpeichern() first. The four tables come last because their loaders handle laden_
// themselves.
void TZeitrahmenDialog::Laden() {
  laden_ = true;
  const TEigenschaft& e = form_.E();
  // The clamp keeps a stored weekday outside 1 to 7 from leaving the box without a selection: 0
  // becomes index 0, 9 becomes index 6.
  cbxWochenbeginn->setCurrentIndex(std::clamp(int(e.VonWochentag) - 1, 0, 6));
  cbxWochenende->setCurrentIndex(std::clamp(int(e.BisWochentag) - 1, 0, 6));
  edtPlanVon->setDate(AlsQDate(e.ZeitraumVon));
  edtPlanBis->setDate(AlsQDate(e.ZeitraumBis));
  edtGueltigVon->setDate(AlsQDate(e.GueltigVon));
  edtGueltigBis->setDate(AlsQDate(e.GueltigBis));
  edtDauer->setValue(e.MinutenProStd);
  edtEinheiten->setValue(e.EinheitenProStd);
  edtVormittag->setValue(e.VormittagBis);
  edtPositionen->setValue(e.StdProTag);
  edtErste->setValue(e.Stundenbeginn);
  // button() returns null for an id outside the group. A stored value without a button then leaves
  // the selection as it was instead of crashing.
  if (auto* b = grpZeitdauer->button(e.Zeitdauer)) b->setChecked(true);
  if (auto* b = grpErsteSpalte->button(e.ErsteSpalte)) b->setChecked(true);
  edtSichtbar->setValue(e.StdSichtbar);
  edtNachkomma->setValue(e.Nachkommastellen);
  cbxMitWochenbezug->setChecked(e.MitWochenbezug);
  // Set directly as well, because toggled is only emitted when the state changes and is not yet
  // connected during the first load.
  grpWochen->setEnabled(e.MitWochenbezug);
  edtWochenanzahl->setValue(e.Wochenanzahl);
  cbxSollWochenbezogen->setChecked(e.SollWochenbezogen);
  cbxNeueSoll->setChecked(e.NeueSollberechnung);
  edtAufsichtDauer->setValue(e.AufsichtPosDauer);
  edtAufsichtEinheiten->setValue(e.AufsichtEinheitenProPos);
  edtAufsichtPositionen->setValue(e.AufsichtTagPos);
  edtAufsichtErste->setValue(e.AufsichtPos1);
  if (auto* b = grpAufsichtSpalte->button(e.AufsichtSpalte1)) b->setChecked(true);
  edtStundendauer->setValue(e.MinutenProAnzeigeStd);
  cbxWertfaktoren->setChecked(e.MitWertfaktoren);
  // laden_ is a plain flag, not a counter: each loader below sets it and clears it at its end.
  // Calling one in the middle of another filling would switch the handlers on too early.
  laden_ = false;
  ladePositionen();
  ladeWochen();
  ladeAufsichten();
  ladeHilfslinien();
}

// The counterpart of Laden(): a field added there must be added here too, or its edits are lost.
// Table contents are absent because their handlers have already written them to the form.
void TZeitrahmenDialog::AlleSpeichern() {
  TEigenschaft& e = form_.E();
  e.VonWochentag = static_cast<uint8_t>(cbxWochenbeginn->currentIndex() + 1);
  e.BisWochentag = static_cast<uint8_t>(cbxWochenende->currentIndex() + 1);
  e.ZeitraumVon = AlsDatum(edtPlanVon->date());
  e.ZeitraumBis = AlsDatum(edtPlanBis->date());
  e.GueltigVon = AlsDatum(edtGueltigVon->date());
  e.GueltigBis = AlsDatum(edtGueltigBis->date());
  e.MinutenProStd = edtDauer->value();
  e.EinheitenProStd = edtEinheiten->value();
  e.VormittagBis = edtVormittag->value();
  // The number of positions goes through the form instead of being assigned like its neighbours.
  // ladePositionen() later takes its row count from StdProTag.
  form_.SetPositionen(edtPositionen->value());
  e.Stundenbeginn = edtErste->value();
  // checkedId() is -1 when no button is checked; the max turns that into choice 0, so the unsigned
  // property never receives 255.
  e.Zeitdauer = static_cast<uint8_t>(std::max(0, grpZeitdauer->checkedId()));
  e.ErsteSpalte = std::max(0, grpErsteSpalte->checkedId());
  e.StdSichtbar = edtSichtbar->value();
  e.Nachkommastellen = edtNachkomma->value();
  e.MitWochenbezug = cbxMitWochenbezug->isChecked();
  e.Wochenanzahl = static_cast<float>(edtWochenanzahl->value());
  e.SollWochenbezogen = cbxSollWochenbezogen->isChecked();
  e.NeueSollberechnung = cbxNeueSoll->isChecked();
  e.AufsichtPosDauer = edtAufsichtDauer->value();
  e.AufsichtEinheitenProPos = edtAufsichtEinheiten->value();
  e.AufsichtPos1 = edtAufsichtErste->value();
  e.AufsichtSpalte1 = std::max(0, grpAufsichtSpalte->checkedId());
  // Comes after the supervision duration, units and first position, so the setter finds their new
  // values already in place.
  form_.SetAufsichtsPositionen(edtAufsichtPositionen->value());
  e.MinutenProAnzeigeStd = edtStundendauer->value();
  e.MitWertfaktoren = cbxWertfaktoren->isChecked();
}

// One row per position of the day. A smaller StdProTag makes setRowCount() drop the surplus rows
// at the end.
void TZeitrahmenDialog::ladePositionen() {
  laden_ = true;
  const TEigenschaft& e = form_.E();
  grdPositionen->setRowCount(e.StdProTag);
  for (int i = 0; i < e.StdProTag; ++i) SetzeTabellenZeile(*grdPositionen, i, PositionenSpalten(), {form_, i});
  laden_ = false;
}

void TZeitrahmenDialog::ladeWochen() {
  const QColor aktiv = toQColor(static_cast<TColor>(farbe_));
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 14; ++c) {
      const int w = TZeitrahmenForm::Woche(r, c);
      auto* item = new QTableWidgetItem(q(form_.WochenText(w)));
      item->setTextAlignment(Qt::AlignCenter);
      // Only active weeks are filled. Each pass creates new items, so a week that has become
      // inactive loses its colour without being reset.
      if (form_.E().IsWocheAktiv(w)) item->setBackground(aktiv);
      grdWochen->setItem(r, c, item);
    }
}

void TZeitrahmenDialog::ladeAufsichten() {
  laden_ = true;
  const TEigenschaft& e = form_.E();
  // The shorter list decides, so every row has both a start and an end: 10 starts and 8 ends give
  // 8 rows.
  const int n = int(std::min(e.Aufsichtsbeginn.size(), e.Aufsichtsende.size()));
  grdAufsichten->setRowCount(n);
  for (int i = 0; i < n; ++i) SetzeTabellenZeile(*grdAufsichten, i, AufsichtenSpalten(), {form_, i});
  laden_ = false;
}

void TZeitrahmenDialog::ladeHilfslinien() {
  laden_ = true;
  // Remembered before the row count changes, since removing rows can move the current cell.
  const int current = grdHilfslinien->currentRow();
  const int n = form_.HilfslinienZeilen();
  grdHilfslinien->setRowCount(n);
  // Looked up once for all rows; the cell in this column shows the line's colour as its
  // background.
  const int farbe = SpaltenIndex(HilfslinienSpalten(), THilfslinienSpalte::Farbe);
  for (int i = 0; i < n; ++i) {
    SetzeTabellenZeile(*grdHilfslinien, i, HilfslinienSpalten(), {form_, i});
    // The table can also have rows that hold no line; those have no colour to show and must not be
    // passed to GetMarkLine().
    if (form_.IstHilfslinie(i))
      grdHilfslinien->item(i, farbe)->setBackground(toQColor(static_cast<TColor>(form_.E().GetMarkLine(i).Farbe)));
  }
  // Keeps the user's place where possible: with 4 rows left, row 5 becomes 3, and -1 (no current
  // row) becomes 0. The form has to report at least one row, because clamp needs an upper bound
  // not below the lower one.
  grdHilfslinien->setCurrentCell(std::clamp(current, 0, n - 1), std::max(0, grdHilfslinien->currentColumn()));
  laden_ = false;
  // Called explicitly because currentCellChanged stays silent when the current cell is the same as
  // before, although its row may have gained or lost its line.
  updateHilfslinien();
}

void TZeitrahmenDialog::updateHilfslinien() {
  btnHilfslinieEntfernen->setEnabled(form_.IstHilfslinie(grdHilfslinien->currentRow()));
}

void TZeitrahmenDialog::HilfslinieEinfuegen() {
  // Without a current row the insertion happens at row 0.
  form_.HilfslinieEinfuegen(std::max(0, grdHilfslinien->currentRow()));
  ladeHilfslinien();
}

void TZeitrahmenDialog::HilfslinienFarbe() {
  const int row = std::max(0, grdHilfslinien->currentRow());
  // A row without a line starts the colour choice from the default of a fresh TMarkLine.
  const int start = form_.IstHilfslinie(row) ? form_.E().GetMarkLine(row).Farbe : TMarkLine{}.Farbe;
  if (auto colour = AskColor(start)) form_.SetHilfslinienFarbe(row, *colour);
  ladeHilfslinien();
}

void TZeitrahmenDialog::HilfslinieEntfernen() {
  form_.HilfslinieEntfernen(grdHilfslinien->currentRow());
  ladeHilfslinien();
}

// Tells the host about a change while the dialog is still open and notes it in gemeldet_, so that
// a later cancel makes the host reload the restored values.
void TZeitrahmenDialog::geaendert() {
  gemeldet_ = true;
  host_.DatenGeaendert(this);
}

void TZeitrahmenDialog::ZeitrahmenVorbesetzen() {
  // The preset dialog works directly on the form's properties, so after its OK the widgets are out
  // of date: Laden() must follow before anything calls AlleSpeichern(), which would write the old
  // values back.
  if (!ShowZeitraster(form_.E(), this)) return;
  Laden();
  geaendert();
}

void TZeitrahmenDialog::ZeitenVorbesetzen() {
  // Starts from the current row, or from the first if there is none. The namespace selects the
  // free function; the bare name would mean this method.
  tessera::ZeitenVorbesetzen(form_.E(), std::max(0, grdPositionen->currentRow()));
  ladePositionen();
}

void TZeitrahmenDialog::DoppelstundeUmschalten() {
  const int i = grdPositionen->currentRow();
  // No current row means nothing to toggle; -1 must not be used as a position.
  if (i < 0) return;
  form_.E().SetDoppelstunde(i, !form_.E().GetDoppelstunde(i));
  ladePositionen();
}

void TZeitrahmenDialog::TrennlinieUmschalten() {
  const int i = grdPositionen->currentRow();
  if (i < 0) return;
  TEigenschaft& e = form_.E();
  // The colour doubles as the flag, with 0 meaning no line. An existing line is removed without
  // asking; only a new one needs a colour.
  if (e.GetTrennlinie(i) != 0) {
    e.SetTrennlinie(i, 0);
  } else if (AskColor) {
    // Colour value 0, black, would read as no line, so it is stored as 1, which looks the same. A
    // cancelled choice leaves the position without a line.
    if (auto colour = AskColor(0)) e.SetTrennlinie(i, *colour == 0 ? 1 : *colour);
  }
  ladePositionen();
}

// accept() and reject() both end here, so storing and discarding need no handlers of their own on
// the buttons.
void TZeitrahmenDialog::done(int result) {
  if (result == QDialog::Accepted) {
    // Stored before the check, because form_.OK() judges the form and not the widgets. If it
    // refuses, the entries stay in the form and on screen for correction, and QDialog::done() is
    // not reached.
    AlleSpeichern();
    if (!form_.OK()) return;  // the dialog stays open
    QDialog::done(result);
    // Told after QDialog::done(), so the dialog is already hidden when the host reacts.
    host_.DatenGeaendert(nullptr);
    return;
  }
  // Cancel puts the properties back; views told of a change meanwhile reload them.
  form_.Verwerfen();
  QDialog::done(result);
  // Has to follow Verwerfen(), so that the host reads the restored properties. If nothing was
  // reported earlier, a cancel passes silently.
  if (gemeldet_) host_.DatenGeaendert(nullptr);
}

// True means that the values also passed form_.OK(), since done() lets an accepted result through
// only then.
bool ShowZeitrahmen(TPlanerHost& host, QWidget* parent) {
  TZeitrahmenDialog d(host, parent);
  return ui::runModal(d) == QDialog::Accepted;
}

}  // namespace tessera
