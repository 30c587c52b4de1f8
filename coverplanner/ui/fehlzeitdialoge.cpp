/*
 * Builds the modal absence dialogs and fills them from the plan or from a form the caller owns.
 * The entry dialog lays out the period in its base class, the variants add rows to the shared grid
 * extra, and OK runs the virtual lesen() so that the form is complete before Form.Ok() decides
 * whether the window closes. The two lists keep no rows of their own: Fill() asks the plan for
 * them at the end of the constructor and at each change of a filter. Settings are saved when a
 * dialog finishes, the overview's column layout in its destructor.
 */
#include "coverplanner/ui/fehlzeitdialoge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <map>

#include "coverplanner/meldungen.h"
#include "coverplanner/ui/erstellungsdialoge.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/dialogknoepfe.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "foundation/ui/spaltentabelle.h"
#include "foundation/ui/spaltenlayout.h"
#include "model/plan.h"
#include "model/zeitlib.h"
#include "planprint/ui/exportgrid.h"

namespace tessera::coverdesk {

namespace {

QDateEdit* fzDatumsfeld(QWidget* parent, const char* name) {
  auto* d = new QDateEdit(parent);
  d->setObjectName(name);
  d->setCalendarPopup(true);
  d->setDisplayFormat("dd.MM.yyyy");
  return d;
}

QSpinBox* fzPositionsfeld(QWidget* parent, const char* name, const TFehlzeitForm& f, int value) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  // The range comes before the value because a spin box clamps what it is given. With a range of 1
  // to 10, a value of 12 shows as 10, and lesen() would then write 10 back to the form.
  s->setRange(f.Minimum, f.Maximum);
  s->setValue(value);
  return s;
}

// "Heute", "Gestern", "Morgen" beside the date of a group, as the overview groups by date.
QString fzGruppenText(TDateTime d) {
  // Dates count in days, so floor() drops any time of day and the comparisons below work on whole
  // days. With today at 45000, a date of 44999 is marked "(Gestern)" and 45002 gets no mark.
  const TDateTime heute = std::floor(zeitlib::Today());
  const QDate date = AlsQDate(d);
  QString text = QLocale(QLocale::German).toString(date, "dddd, dd.MM.yyyy");
  if (d == heute) text += " (Heute)";
  else if (d == heute - 1) text += " (Gestern)";
  else if (d == heute + 1) text += " (Morgen)";
  return text;
}

// The overview's columns by the names their layout is kept under.
const std::vector<std::string>& fzSpalten() {
  // Built once, on the first call, in the order of FehlzeitenSpalten(). The header labels come
  // from the same list, so a name's position is also its column, both when the layout is restored
  // and when it is stored.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const TFehlzeitenSpalteDef& s : FehlzeitenSpalten()) out.emplace_back(s.Name);
    return out;
  }();
  return names;
}

}  // namespace

// Entry 0 is "<alle>" and the departments follow in the plan's order; GewaehlteAbteilung() counts
// on exactly this layout. The box belongs to the group, and the group to the dialog, so the caller
// must not delete the returned pointer.
QComboBox* AbteilungsAnzeige(const Plan& plan, QDialog& dialog, QVBoxLayout& layout) {
  auto* anzeige = new QGroupBox("Anzeige", &dialog);
  auto* al = new QHBoxLayout(anzeige);
  auto* box = new QComboBox(anzeige);
  box->setObjectName("cbxAbteilung");
  box->addItem("<alle>");
  for (TAbteilung* a : plan.Abteilungen()) box->addItem(q(a->Kuerzel));
  al->addWidget(new QLabel("Abteilung", anzeige));
  al->addWidget(box, 1);
  layout.addWidget(anzeige);
  return box;
}

const TAbteilung* GewaehlteAbteilung(const Plan& plan, const QComboBox& box) {
  // Index 3 means Abteilungen()[2]. Index 0, an empty selection (-1) and an index beyond the
  // plan's list give nullptr. The box is filled only once, so the mapping holds while the plan
  // keeps its departments and their order.
  const int i = box.currentIndex();
  return i > 0 && i <= plan.Abteilungen().Count() ? plan.Abteilungen()[i - 1] : nullptr;
}

// Form is a reference, so the caller's form must outlive the dialog. The grid extra is created
// here, before a variant's constructor body runs, which is why the variants can add to it straight
// away.
TFehlzeitDialog::TFehlzeitDialog(TFehlzeitForm& form, TkvStorage* storage, QWidget* parent)
    : QDialog(parent), Form(form) {
  setObjectName("FehlzeitDialog");
  setWindowTitle(q(form.Caption()));
  auto* outer = new QVBoxLayout(this);
  auto* zeit = new QHBoxLayout;
  // The two last parameters are references to the member pointers, so one helper builds both
  // groups and also sets edtDatumVon and edtVon or edtDatumBis and edtBis.
  auto gruppe = [&](const char* titel, const char* datum, const char* position,
                    const char* label, TDateTime d, int p, QDateEdit*& edit, QSpinBox*& spin) {
    auto* g = new QGroupBox(titel, this);
    auto* gl = new QFormLayout(g);
    edit = fzDatumsfeld(g, datum);
    edit->setDate(AlsQDate(d));
    spin = fzPositionsfeld(g, position, form, p);
    gl->addRow("Datum", edit);
    gl->addRow(label, spin);
    return g;
  };
  auto* von = gruppe(" Von", "edtDatumVon", "edtVon", "Von Position", form.VonDatum, form.Von,
                     edtDatumVon, edtVon);
  auto* bis = gruppe(" Bis", "edtDatumBis", "edtBis", "Bis Position", form.BisDatum, form.Bis,
                     edtDatumBis, edtBis);
  zeit->addWidget(von);
  zeit->addWidget(bis);
  outer->addLayout(zeit);
  extra = new QGridLayout;
  outer->addLayout(extra);
  outer->addStretch();
  outer->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  // Without a saver nothing is stored. The finished signal comes after OK and after cancel alike,
  // so the settings are kept either way.
  if (TkvPropSaver* saver = DialogEinstellungen(*this, storage, "Fehlzeit", {}, true))
    connect(this, &QDialog::finished, saver, [saver] { saver->SaveProperties(); });
}

// Writes straight into the caller's form, before any check. After a refused OK the form already
// holds the entered values, even if the user then cancels, so callers should go by the result of
// ShowFehlzeitDialog() and not by the form's content.
void TFehlzeitDialog::lesen() {
  Form.VonDatum = AlsDatum(edtDatumVon->date());
  Form.BisDatum = AlsDatum(edtDatumBis->date());
  Form.Von = edtVon->value();
  Form.Bis = edtBis->value();
}

void TFehlzeitDialog::accept() {
  // The virtual call also collects the variant's fields, so Ok() judges the complete form. If it
  // refuses, the base accept() is not reached and the dialog stays open with the entries.
  lesen();
  if (Form.Ok()) QDialog::accept();
}

TFehlzeitLehrerDialog::TFehlzeitLehrerDialog(TFehlzeitForm& form, TkvStorage* storage,
                                             QWidget* parent)
    : TFehlzeitDialog(form, storage, parent) {
  ui::setHelpContext(this, 20310);
  cbxFehlgrund = new QComboBox(this);
  cbxFehlgrund->setObjectName("cbxFehlgrund");
  for (const std::string& g : form.Gruende) cbxFehlgrund->addItem(q(g));
  // Grund is an index into Gruende, so the box must keep that order. An index outside the list
  // leaves nothing selected, and lesen() then returns -1.
  cbxFehlgrund->setCurrentIndex(form.Grund);
  auto* label = new QLabel("&Fehlgrund", this);
  label->setBuddy(cbxFehlgrund);
  cbxVerrechnen = new QCheckBox(msg::AlsFehlstundenVerrechnen, this);
  cbxVerrechnen->setObjectName("cbxVerrechnen");
  cbxVerrechnen->setChecked(form.Verrechnen);
  extra->addWidget(label, 0, 0);
  extra->addWidget(cbxFehlgrund, 0, 1);
  extra->addWidget(cbxVerrechnen, 1, 1);
}

void TFehlzeitLehrerDialog::lesen() {
  // An override has to call the base version, otherwise the period would be missing from the form.
  TFehlzeitDialog::lesen();
  Form.Grund = cbxFehlgrund->currentIndex();
  Form.Verrechnen = cbxVerrechnen->isChecked();
}

TFehlzeitInfoDialog::TFehlzeitInfoDialog(TFehlzeitForm& form, TkvStorage* storage,
                                         QWidget* parent)
    : TFehlzeitDialog(form, storage, parent) {
  ui::setHelpContext(this, 20311);
  cbxInfo = new QComboBox(this);
  cbxInfo->setObjectName("cbxInfo");
  cbxInfo->setEditable(true);
  for (const std::string& i : form.Infos) cbxInfo->addItem(q(i));
  // Set after the items, because the first item added to an empty box becomes current and would
  // replace the text. This way an empty Info also stays empty instead of showing the first
  // predefined choice.
  cbxInfo->setEditText(q(form.Info));
  edtBemerkung = new QLineEdit(q(form.Bemerkung), this);
  edtBemerkung->setObjectName("edtBemerkung");
  extra->addWidget(new QLabel("Info", this), 0, 0);
  extra->addWidget(cbxInfo, 0, 1);
  extra->addWidget(new QLabel("Bemerkung", this), 1, 0);
  extra->addWidget(edtBemerkung, 1, 1);
}

void TFehlzeitInfoDialog::lesen() {
  TFehlzeitDialog::lesen();
  // In an editable box currentText() is the text in the field, so free input counts as well as a
  // predefined choice.
  Form.Info = cbxInfo->currentText().toStdString();
  Form.Bemerkung = edtBemerkung->text().toStdString();
}

bool ShowFehlzeitDialog(TFehlzeitForm& form, TkvStorage* storage, QWidget* parent) {
  std::unique_ptr<TFehlzeitDialog> d;
  // Each kind needs its case here, as the dialog is dereferenced right after the switch. The class
  // and room dialogs share all their controls and differ only in type.
  switch (form.Art) {
    case TFehlzeitArt::Lehrer: d = std::make_unique<TFehlzeitLehrerDialog>(form, storage, parent); break;
    case TFehlzeitArt::Klasse: d = std::make_unique<TFehlzeitKlasseDialog>(form, storage, parent); break;
    case TFehlzeitArt::Raum: d = std::make_unique<TFehlzeitRaumDialog>(form, storage, parent); break;
  }
  return ui::runModal(*d) == QDialog::Accepted;
}

TFehlzeitenDialog::TFehlzeitenDialog(Plan& plan, TkvStorage* storage, QWidget* parent)
    : QDialog(parent), plan_(plan) {
  ui::setHelpContext(this, 20320);
  setObjectName("FehlzeitenDialog");
  setWindowTitle("Fehlzeiten");
  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  btnExportieren = Knopf(this, "Exportieren", "btnExportieren");
  btnExportieren->setToolTip("Liste exportieren");
  btnExpandieren = Knopf(this, "Zeilen expandieren", "btnExpandieren");
  btnExpandieren->setToolTip("Alle Datumsgruppen aufklappen");
  cbxNurHeute = new QCheckBox("Nur \"Heute\" anzeigen", this);
  cbxNurHeute->setObjectName("cbxNurHeute");
  cbxDatum = new QComboBox(this);
  cbxDatum->setObjectName("cbxDatum");
  for (const std::string& t : DatumsfilterTexte()) cbxDatum->addItem(q(t));
  auto* datum = new QLabel("&Datum", this);
  datum->setBuddy(cbxDatum);
  btnSchliessen = Knopf(this, msg::Schliessen, "btnSchliessen");
  top->addWidget(btnExportieren);
  top->addWidget(btnExpandieren);
  top->addWidget(cbxNurHeute);
  top->addSpacing(12);
  top->addWidget(datum);
  top->addWidget(cbxDatum);
  top->addStretch();
  top->addWidget(btnSchliessen);
  outer->addLayout(top);
  grdView = new QTreeWidget(this);
  grdView->setObjectName("grdView");
  QStringList captions;
  for (const TFehlzeitenSpalteDef& s : FehlzeitenSpalten()) captions << q(s.Caption);
  grdView->setHeaderLabels(captions);
  grdView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdView->setAlternatingRowColors(true);
  // The short names sit below their date, behind the date's expand mark and their own indent.
  int kuerzel = grdView->fontMetrics().horizontalAdvance("Kürzel");
  for (TLehrer* t : plan.Lehrer())
    kuerzel = std::max(kuerzel, grdView->fontMetrics().horizontalAdvance(q(t->Kuerzel)));
  // Default width from the widest short name: with 40 pixels of text and an indentation of 20 the
  // column gets 40 + 2 * 20 + 12 = 92. It has to come before the layout is restored, so that a
  // width the user has stored wins.
  grdView->header()->resizeSection(FehlzeitenSpaltenIndex(TFehlzeitenSpalte::Kuerzel),
                                   kuerzel + 2 * grdView->indentation() + 12);
  RestoreSpaltenLayout(*grdView->header(), fzSpalten(), FehlzeitenLayoutKey);
  outer->addWidget(grdView);
  resize(560, 480);
  QStringList einstellungen = FensterEinstellungen();
  einstellungen << "cbxNurHeute.Checked";
  TkvPropSaver* saver = DialogEinstellungen(*this, storage, "FehlzeitenUeberischt", einstellungen);
  if (saver) connect(this, &QDialog::finished, saver, [saver] { saver->SaveProperties(); });
  // Connected after the settings call, so a change it makes to the check box does not start a
  // Fill() of its own. The one at the end of the constructor uses the state reached by then.
  connect(cbxNurHeute, &QCheckBox::toggled, this, [this] { Fill(); });
  connect(cbxDatum, &QComboBox::currentIndexChanged, this, [this] { Fill(); });
  connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnExportieren, &QPushButton::clicked, this, [this] { ExportDxGrid(*grdView); });
  // Expands every group once; the user may collapse them again.
  connect(btnExpandieren, &QPushButton::clicked, grdView, &QTreeWidget::expandAll);
  Fill();
}

TFehlzeitenDialog::~TFehlzeitenDialog() {
  // The tree is a child widget and is deleted only by the base class destructor, so its header is
  // still valid here.
  StoreSpaltenLayout(*grdView->header(), fzSpalten(), FehlzeitenLayoutKey);
}

void TFehlzeitenDialog::Fill() {
  BusyScope busy;
  // Painting is suspended while the items are rebuilt; an early return added below would have to
  // switch it on again. clear() also discards which groups were open, so after each refill they
  // all start collapsed.
  grdView->setUpdatesEnabled(false);
  grdView->clear();
  // The position in the box is the numeric value of the filter, so DatumsfilterTexte() and
  // TDatumsfilter must keep the same order. Without a selection (-1) the first filter applies.
  const auto filter = TDatumsfilter(std::max(0, cbxDatum->currentIndex()));
  const TDateTime heute = zeitlib::Today();
  // Grouped by date, the latest first; rows keep the teachers' order within a day.
  std::map<TDateTime, QTreeWidgetItem*, std::greater<>> gruppen;
  std::vector<TFehlzeitenZeile> rows = FehlzeitenZeilen(plan_, cbxNurHeute->isChecked());
  std::erase_if(rows, [&](const TFehlzeitenZeile& r) { return !ImDatumsfilter(filter, r.Datum, heute); });
  // First only the distinct dates are collected, then the headings are created in map order, and
  // last the rows are hung below them. Rows dated 10, 12, 10 give the headings 12 and 10, with one
  // and two rows. Creating a heading at the first row of its date would put 10 on top.
  for (const TFehlzeitenZeile& r : rows) gruppen.emplace(r.Datum, nullptr);
  for (auto& [datum, item] : gruppen) {
    item = new QTreeWidgetItem(grdView, {fzGruppenText(datum)});
    // Takes effect only for an item that is already in a tree, which the constructor call above
    // ensures.
    item->setFirstColumnSpanned(true);
    QFont f = item->font(0);
    f.setBold(true);
    item->setFont(0, f);
  }
  for (const TFehlzeitenZeile& r : rows) {
    QStringList werte;
    for (const TFehlzeitenSpalteDef& s : FehlzeitenSpalten()) werte << q(s.Wert(r));
    // The lookup finds an existing heading, since every remaining row has put its date into the
    // map. The heading owns the new item.
    new QTreeWidgetItem(gruppen[r.Datum], werte);
  }
  grdView->setUpdatesEnabled(true);
}

TFehlgrundstatistikDlg::TFehlgrundstatistikDlg(Plan& plan, TkvStorage* storage, QWidget* parent)
    : QDialog(parent), plan_(plan) {
  ui::setHelpContext(this, 20330);
  setObjectName("FehlgrundstatistikDlg");
  setWindowTitle("Fehlgrundstatistik");
  auto* outer = new QVBoxLayout(this);
  cbxAbteilung = AbteilungsAnzeige(plan, *this, *outer);
  grdMatrixView = new QTableWidget(this);
  grdMatrixView->setObjectName("grdMatrixView");
  grdMatrixView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdMatrixView->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdMatrixView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grdMatrixView->verticalHeader()->hide();
  outer->addWidget(grdMatrixView);
  auto* knoepfe = new QHBoxLayout;
  btnExportieren = Knopf(this, "&Exportieren...", "btnExportieren");
  btnSchliessen = Knopf(this, msg::Schliessen, "btnSchliessen");
  knoepfe->addWidget(btnExportieren);
  knoepfe->addStretch();
  knoepfe->addWidget(btnSchliessen);
  outer->addLayout(knoepfe);
  resize(640, 460);
  if (TkvPropSaver* saver =
          DialogEinstellungen(*this, storage, "FehlgrundstatistikDialog", FensterEinstellungen()))
    connect(this, &QDialog::finished, saver, [saver] { saver->SaveProperties(); });
  // Connected only now: adding the first entry to the box already changes its index, and Fill()
  // needs grdMatrixView to exist.
  connect(cbxAbteilung, &QComboBox::currentIndexChanged, this, [this] { Fill(); });
  connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnExportieren, &QPushButton::clicked, this, [this] { ExportCxGrid(*grdMatrixView); });
  Fill();
}

void TFehlgrundstatistikDlg::Fill() {
  const TAbteilung* a = GewaehlteAbteilung(plan_, *cbxAbteilung);
  const std::vector<std::string> spalten = FehlgrundSpalten(plan_);
  const std::vector<TFehlgrundZeile> rows = FehlgrundZeilen(plan_, a);
  // clear() removes cells and headings but keeps the table's size, so both counts are set again
  // for each result.
  grdMatrixView->clear();
  const auto& feste = FehlgrundFesteSpalten();
  // FehlgrundSpalte() turns the index of a reason into its table column, behind the fixed ones.
  // Given the number of reasons it yields the total: 2 fixed columns and 3 reasons make 5.
  grdMatrixView->setColumnCount(FehlgrundSpalte(spalten.size()));
  QStringList header = SpaltenTitel(feste);
  for (const std::string& s : spalten) header << q(s);
  grdMatrixView->setHorizontalHeaderLabels(header);
  // The rows must exist before setItem(), which ignores cells outside the table.
  grdMatrixView->setRowCount(int(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < feste.size(); ++c)
      grdMatrixView->setItem(int(r), int(c), new QTableWidgetItem(q(feste[c].Wert(rows[r]))));
    for (size_t c = 0; c < rows[r].Anzahl.size(); ++c) {
      auto* item = new QTableWidgetItem(QString::number(rows[r].Anzahl[c]));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grdMatrixView->setItem(int(r), FehlgrundSpalte(c), item);
    }
  }
  grdMatrixView->resizeColumnsToContents();
}

void ShowFehlzeitenUebersicht(Plan& plan, TkvStorage* storage, QWidget* parent) {
  // The dialog lives on the stack, so its destructor, and with it the storing of the column
  // layout, runs when this function returns.
  TFehlzeitenDialog d(plan, storage, parent);
  ui::runModal(d);
}

void ShowFehlgrundstatistik(Plan& plan, TkvStorage* storage, QWidget* parent) {
  TFehlgrundstatistikDlg d(plan, storage, parent);
  ui::runModal(d);
}

}  // namespace tessera::coverdesk
