/*
 * Lets the user view and correct the teachers' monthly hour accounts, and edit the predefined
 * infos. Apart from the monthly sums, which write to the teacher's account directly, the dialogs
 * follow one path: a form object is made from the plan or teacher data, the dialog shows and edits
 * its values, and the Show function applies the result after OK. Several dialogs keep a reference
 * to the caller's form, so the form must be created before the dialog and outlive it. Months count
 * from 1 to 12 throughout, while combo boxes and row arrays start at 0, which is why 1 is added or
 * taken off at those borders. The last function makes three of the dialogs available as
 * application commands.
 */
#include "coverplanner/ui/stundenkontendialoge.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

#include "coverplanner/meldungen.h"
#include "coverplanner/ui/erstellungsdialoge.h"
#include "coverplanner/ui/fehlzeitdialoge.h"
#include "coverplanner/ui/fensterapplikation.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/dialogknoepfe.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "foundation/ui/spaltentabelle.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/zeitlib.h"
#include "planprint/ui/exportgrid.h"

namespace tessera::coverdesk {

namespace {

// A Windows colour value (0x00BBGGRR) as a button face.
QColor skFarbe(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// QColor::name() gives the "#rrggbb" form that the style sheet needs: the value 0x0000FF has its
// red byte lowest and becomes "#ff0000".
void skFarbKnopf(QPushButton* b, TColor c) {
  b->setStyleSheet(QString("background-color: %1;").arg(skFarbe(c).name()));
}

// Creates an empty grid with the fixed columns first and the twelve months after them. The header
// puts month m at index MonatssummenSpalten().size() + m - 1; widths and cell texts go to
// MonatssummenSpalte(m), so the two must agree if the columns are ever changed.
QTreeWidget* skMonatsgrid(QWidget* parent, const char* name) {
  auto* g = new QTreeWidget(parent);
  g->setObjectName(name);
  g->setRootIsDecorated(false);
  // Single cells are selected, not whole rows, because the current column decides which month the
  // buttons act on.
  g->setSelectionBehavior(QAbstractItemView::SelectItems);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QStringList header;
  for (const auto& s : MonatssummenSpalten()) header << QString::fromUtf8(s.Caption);
  for (int m = 1; m <= 12; ++m) header << q(KurzerMonatsname(m));
  g->setHeaderLabels(header);
  g->header()->setStretchLastSection(false);
  for (size_t c = 0; c < MonatssummenSpalten().size(); ++c) g->setColumnWidth(int(c), MonatssummenSpalten()[c].Breite);
  for (int m = 1; m <= 12; ++m) g->setColumnWidth(MonatssummenSpalte(m), 46);
  return g;
}

QLabel* skHinweis(const char* text, QWidget* parent) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setWordWrap(true);
  return l;
}

}  // namespace

// ---- monthly sums ----

TMonatssummenDlg::TMonatssummenDlg(TAppFenster& app, QWidget* parent)
    : QDialog(parent), app_(app) {
  ui::setHelpContext(this, 20400);
  setObjectName("MonatssummenDlg");
  setWindowTitle("Vertretungs-/Ausfallstunden");
  Plan& plan = app.Plandatei().GetPlan();
  auto* outer = new QVBoxLayout(this);
  cbxAbteilung = AbteilungsAnzeige(plan, *this, *outer);
  pgcStunden = new QTabWidget(this);
  grdVertretung = skMonatsgrid(pgcStunden, "grdVertretung");
  grdAusfall = skMonatsgrid(pgcStunden, "grdAusfall");
  // The order of the tabs matters: aktiv() takes index 1 to be the missed hours.
  pgcStunden->addTab(grdVertretung, "Vertretungsstunden");
  pgcStunden->addTab(grdAusfall, "Ausfallstunden");
  outer->addWidget(pgcStunden, 1);
  lblKeineDaten = new QLabel("Keine Daten gefunden", this);
  lblKeineDaten->setAlignment(Qt::AlignCenter);
  outer->addWidget(lblKeineDaten, 1);
  auto* knoepfe = new QHBoxLayout;
  btnZuruecksetzen = Knopf(this, msg::Zuruecksetzen, "btnZuruecksetzen");
  btnAendern = Knopf(this, "&Ändern", "btnAendern");
  btnExportieren = Knopf(this, "&Exportieren", "btnExportieren");
  btnSchliessen = Knopf(this, msg::Schliessen, "btnSchliessen");
  knoepfe->addWidget(btnZuruecksetzen);
  knoepfe->addWidget(btnAendern);
  knoepfe->addWidget(btnExportieren);
  knoepfe->addStretch();
  knoepfe->addWidget(btnSchliessen);
  outer->addLayout(knoepfe);
  resize(820, 480);
  // Saving hangs on the finished signal and so happens whichever way the dialog is closed. With no
  // saver returned, the dialog works the same but stores nothing.
  if (TkvPropSaver* saver = DialogEinstellungen(*this, app.SettingsStore(), "MonatssummenDlg", {}, true))
    connect(this, &QDialog::finished, saver, [saver] { saver->SaveProperties(); });
  // The signals are connected after the controls are set up, so nothing that changed during the
  // set-up triggers a refill. The Fill() at the end then loads the data once for whatever
  // department is selected.
  connect(cbxAbteilung, &QComboBox::currentIndexChanged, this, [this] { Fill(); });
  connect(pgcStunden, &QTabWidget::currentChanged, this, [this] { UpdateKnoepfe(); });
  for (QTreeWidget* g : {grdVertretung, grdAusfall})
    connect(g, &QTreeWidget::currentItemChanged, this, [this] { UpdateKnoepfe(); });
  // Only the missed hours can be reset, so only their grid reacts to a double click. Asking the
  // button for its state applies the same condition as a click on it.
  connect(grdAusfall, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (btnZuruecksetzen->isEnabled()) Zuruecksetzen();
  });
  connect(btnZuruecksetzen, &QPushButton::clicked, this, [this] { Zuruecksetzen(); });
  connect(btnAendern, &QPushButton::clicked, this, [this] { Aendern(); });
  connect(btnExportieren, &QPushButton::clicked, this, [this] { ExportDxGrid(*aktiv()); });
  connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
  Fill();
}

// An index other than 1 yields the substitution grid, so the result is never null once the
// constructor has created the grids.
QTreeWidget* TMonatssummenDlg::aktiv() const {
  return pgcStunden->currentIndex() == 1 ? grdAusfall : grdVertretung;
}

// Reloads both grids from the plan for the selected department; used at the start, on a change of
// department and after each edit. Both row vectors are replaced before the grids are touched, so a
// selection signal raised during the refill already finds the new rows.
void TMonatssummenDlg::Fill() {
  Plan& plan = app_.Plandatei().GetPlan();
  const TAbteilung* a = GewaehlteAbteilung(plan, *cbxAbteilung);
  vertretung_ = MonatssummenZeilen(plan, a, false);
  ausfall_ = MonatssummenZeilen(plan, a, true);
  auto fill = [](QTreeWidget* g, const std::vector<TMonatssummenZeile>& rows) {
    // Only the row and column numbers of this index are used after clear(), not the item it
    // pointed to. The selection thus stays at the same place, which after a change of department
    // can be a different teacher.
    const QModelIndex at = g->currentIndex();
    g->clear();
    for (const TMonatssummenZeile& r : rows) {
      auto* item = new QTreeWidgetItem(g);
      SetzeZeile(*item, MonatssummenSpalten(), r);
      for (int m = 1; m <= 12; ++m) {
        // The row's months start at index 0, so January is Monate[0] and December Monate[11].
        item->setText(MonatssummenSpalte(m), QString::number(r.Monate[size_t(m - 1)]));
        item->setTextAlignment(MonatssummenSpalte(m), Qt::AlignRight | Qt::AlignVCenter);
      }
    }
    // If the list has become shorter than the remembered row, nothing is selected again. With row
    // 5 remembered and five rows left, 5 < 5 fails and the buttons below go by "no cell".
    if (at.isValid() && at.row() < g->topLevelItemCount())
      g->setCurrentItem(g->topLevelItem(at.row()), at.column());
  };
  fill(grdVertretung, vertretung_);
  fill(grdAusfall, ausfall_);
  // The substitution rows alone decide whether the tabs or the notice are shown.
  const bool leer = vertretung_.empty();
  pgcStunden->setVisible(!leer);
  lblKeineDaten->setVisible(leer);
  UpdateKnoepfe();
}

// Finds the teacher by position: grid row n belongs to element n of the vector that filled it. The
// grids must therefore stay unsorted. Returns null when there is no current cell or the row lies
// beyond the vector.
TLehrer* TMonatssummenDlg::lehrerAt(QTreeWidget* grid) const {
  const auto& rows = grid == grdAusfall ? ausfall_ : vertretung_;
  const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : -1;
  return row >= 0 && row < int(rows.size()) ? rows[size_t(row)].Lehrer : nullptr;
}

// Derives both buttons' state from the current cell of the visible grid. Must run after each
// change of tab, cell or data, since the slots for double click and buttons rely on it.
void TMonatssummenDlg::UpdateKnoepfe() {
  QTreeWidget* g = aktiv();
  const QModelIndex at = g->currentIndex();
  const bool ausfall = g == grdAusfall;
  // Column -1 stands for "no usable cell", which covers both a missing selection and a row without
  // a teacher.
  const int col = at.isValid() && lehrerAt(g) ? at.column() : -1;
  const auto& rows = ausfall ? ausfall_ : vertretung_;
  // The row is accessed only if MonatssummenAendernFrei() accepts the column, so that function has
  // to refuse -1 and the fixed columns; otherwise the index would be invalid. For a cell whose
  // month is 3, the value comes from Monate[2].
  const int32_t wert =
      MonatssummenAendernFrei(col) ? rows[size_t(at.row())].Monate[size_t(MonatssummenMonat(col) - 1)] : 0;
  btnAendern->setEnabled(MonatssummenAendernFrei(col));
  btnZuruecksetzen->setEnabled(MonatssummenZuruecksetzenFrei(ausfall, col, wert));
}

// Works on the missed-hours grid whichever tab is in front, and opens the reset dialog with the
// cell's teacher and month. The result of the dialog is not looked at: refilling after a cancel
// just shows the same numbers again.
void TMonatssummenDlg::Zuruecksetzen() {
  TLehrer* t = lehrerAt(grdAusfall);
  const int col = grdAusfall->currentIndex().column();
  if (!t || !MonatssummenAendernFrei(col)) return;
  ShowZuruecksetzenDialog(app_, t, MonatssummenMonat(col));
  Fill();
}

// Corrects one month of one account by hand. The visible tab chooses the account, and the same
// checks as for the button guard against a missing cell or a fixed column.
void TMonatssummenDlg::Aendern() {
  QTreeWidget* g = aktiv();
  TLehrer* t = lehrerAt(g);
  const int col = g->currentIndex().column();
  if (!t || !MonatssummenAendernFrei(col)) return;
  const int month = MonatssummenMonat(col);
  const bool ausfall = g == grdAusfall;
  // A reference into the teacher, so the assignment below changes the plan's data itself. Unlike
  // the grid rows, the account is indexed by the month number directly: March is konto[3] here but
  // Monate[2] in the row.
  auto& konto = ausfall ? t->Ausfallstunden : t->Vertretungsstunden;
  const int32_t neu = ShowStatistikAendern(*t, ausfall ? "Ausfallstunden" : "Vertretungsstunden",
                                           month, konto[size_t(month)], this);
  // Marks the plan as modified only for a real change, so confirming the old number does not ask
  // the user to save.
  if (neu != konto[size_t(month)]) {
    konto[size_t(month)] = neu;
    app_.Plandatei().SetModified();
  }
  Fill();
}

void ShowMonatssummen(TAppFenster& app) {
  TMonatssummenDlg d(app, &app);
  ui::runModal(d);
}

// ---- correction ----

TStatistikAendernDialog::TStatistikAendernDialog(const TStatistikAendernForm& form, QWidget* parent)
    : QDialog(parent) {
  ui::setHelpContext(this, 20401);
  setObjectName("StatistikAendernDialog");
  setWindowTitle("Statistik ändern");
  auto* outer = new QVBoxLayout(this);
  auto* fl = new QFormLayout;
  fl->addRow("Lehrer:", new QLabel(q(form.Lehrer), this));
  fl->addRow("Monat:", new QLabel(q(form.Monat), this));
  edtWert = new QSpinBox(this);
  edtWert->setObjectName("edtWert");
  // The range is set first; otherwise the spin box's default limit of 99 would cut larger values.
  edtWert->setRange(0, form.Maximum);
  edtWert->setValue(form.Wert);
  fl->addRow(q(form.Beschriftung), edtWert);
  outer->addLayout(fl);
  outer->addWidget(skHinweis(
      "Eine Veränderung der Stundenzahl kann die Statistik fehlerhaft machen. ", this));
  QPushButton *ok = nullptr, *abbrechen = nullptr;
  outer->addLayout(KnopfZeile(*this, ok, abbrechen));
}

// The dialog does not write to the form, so the number is fetched from the spin box afterwards,
// while the dialog still exists. Ergebnis() receives both the way the dialog ended and the old
// value, and its result is what the caller compares with the account.
int32_t ShowStatistikAendern(const TLehrer& teacher, const std::string& caption, int month,
                             int32_t value, QWidget* parent) {
  TStatistikAendernForm form = TStatistikAendernForm::Fuer(teacher, caption, month, value);
  TStatistikAendernDialog d(form, parent);
  const bool ok = ui::runModal(d) == QDialog::Accepted;
  form.Wert = d.edtWert->value();
  return form.Ergebnis(ok, value);
}

// ---- reset of missed hours ----

TZuruecksetzenDialog::TZuruecksetzenDialog(TZuruecksetzenForm& form, QWidget* parent)
    : QDialog(parent), Form(form) {
  ui::setHelpContext(this, 20402);
  setObjectName("ZuruecksetzenDialog");
  setWindowTitle("Ausfallstunden zurücksetzen");
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(skHinweis("Geben Sie an, wieviele Ausfallstunden zurückgesetzt werden sollen "
                             "und klicken Sie auf OK. ",
                             this));
  auto* fl = new QFormLayout;
  cbxLehrer = new QComboBox(this);
  cbxLehrer->setObjectName("cbxLehrer");
  for (TLehrer* t : form.Lehrer) cbxLehrer->addItem(q(t->Kuerzel));
  // The combo box lists the teachers in the order of form.Lehrer, so its index can be passed to
  // SetLehrer() as it is.
  cbxLehrer->setCurrentIndex(form.LehrerIndex);
  cbxMonat = new QComboBox(this);
  cbxMonat->setObjectName("cbxMonat");
  for (int m = 1; m <= 12; ++m) cbxMonat->addItem(q(LangerMonatsname(m)));
  // Month 3 is shown at index 2; the slot below adds the 1 again before calling SetMonat().
  cbxMonat->setCurrentIndex(form.Monat - 1);
  // A fixed form locks teacher and month together; date, hours and info remain open.
  cbxLehrer->setEnabled(!form.Fest);
  cbxMonat->setEnabled(!form.Fest);
  edtDatum = new QDateEdit(AlsQDate(form.Datum), this);
  edtDatum->setObjectName("edtDatum");
  edtDatum->setCalendarPopup(true);
  edtDatum->setDisplayFormat("dd.MM.yyyy");
  edtStunden = new QSpinBox(this);
  edtStunden->setObjectName("edtStunden");
  edtInfo = new QLineEdit(this);
  edtInfo->setObjectName("edtInfo");
  fl->addRow("Lehrer:", cbxLehrer);
  fl->addRow("Monat:", cbxMonat);
  fl->addRow("Datum:", edtDatum);
  fl->addRow("Ausfallstunden:", edtStunden);
  fl->addRow("Info:", edtInfo);
  outer->addLayout(fl);
  outer->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  // Fills the hours field before its signal is connected, so the first display does not write back
  // into the form.
  zeigen();
  // Another teacher or month can change the permitted hours, so the form is told first and
  // zeigen() then takes over its new limits.
  connect(cbxLehrer, &QComboBox::currentIndexChanged, this, [this](int i) {
    Form.SetLehrer(i);
    zeigen();
  });
  connect(cbxMonat, &QComboBox::currentIndexChanged, this, [this](int i) {
    Form.SetMonat(i + 1);
    zeigen();
  });
  connect(edtStunden, &QSpinBox::valueChanged, this, [this](int v) {
    Form.SetStunden(v);
    btnOK->setEnabled(Form.OkFrei());
  });
}

// Brings the hours field and the OK button in line with the form after the teacher or month
// changed.
void TZuruecksetzenDialog::zeigen() {
  // Without the blocker, setRange() could change the value and report it before Form.Stunden is
  // read. Say the field holds 5, the new maximum is 3 and the form wants 2: the range clamps the
  // field to 3, the slot would pass 3 to SetStunden(), and the 2 could be lost.
  const QSignalBlocker block(edtStunden);
  // A negative maximum is treated as 0, which leaves 0 as the sole value.
  edtStunden->setRange(0, std::max(0, Form.Maximum));
  edtStunden->setValue(Form.Stunden);
  edtStunden->setEnabled(Form.SpinFrei());
  // Needed here because the blocked signal does not reach the slot that otherwise updates the
  // button.
  btnOK->setEnabled(Form.OkFrei());
}

// Date and info are transferred only here, while the hours have been passed on with each change.
// If the form still refuses the input, the dialog stays open.
void TZuruecksetzenDialog::accept() {
  Form.SetStunden(edtStunden->value());
  Form.Datum = AlsDatum(edtDatum->date());
  Form.Info = edtInfo->text().toStdString();
  if (Form.OkFrei()) QDialog::accept();
}

// teacher may be null, as the menu command passes it; the form then opens without a given teacher.
// Returns true only if the dialog was confirmed and Anwenden() succeeded, and only then are the
// open windows told of the change.
bool ShowZuruecksetzenDialog(TAppFenster& app, TLehrer* teacher, int month) {
  TZuruecksetzenForm form = TZuruecksetzenForm::Fuer(app.Plandatei().GetPlan(), teacher, month);
  TZuruecksetzenDialog d(form, &app);
  if (ui::runModal(d) != QDialog::Accepted || !form.Anwenden()) return false;
  app.BroadcastPlanChange(nullptr);
  return true;
}

// ---- missed hours of a class absence ----

TVerrechnenDialog::TVerrechnenDialog(TVerrechnenForm& form, QWidget* parent)
    : QDialog(parent), Form(form) {
  ui::setHelpContext(this, 20403);
  setObjectName("VerrechnenDialog");
  setWindowTitle("Ausfallstunden");
  auto* outer = new QVBoxLayout(this);
  auto* kopf = new QLabel(q(form.Kopf), this);
  QFont bold = kopf->font();
  bold.setBold(true);
  kopf->setFont(bold);
  outer->addWidget(kopf);
  outer->addWidget(new QLabel(
      "Betroffene Lehrer und zusätzliche Ausfallstunden für diesen Abwesenheitszeitraum:", this));
  const auto& feste = TVerrechnenForm::Spalten();
  // One row per affected teacher; the twelve month columns follow the fixed ones.
  grdStunden = new QTableWidget(int(form.Lehrer.size()), int(feste.size()) + 12, this);
  grdStunden->setObjectName("grdStunden");
  grdStunden->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdStunden->setSelectionMode(QAbstractItemView::SingleSelection);
  grdStunden->verticalHeader()->hide();
  QStringList header;
  for (const auto& s : feste) header << QString::fromUtf8(s.Caption);
  for (int m = 1; m <= 12; ++m) header << q(KurzerMonatsname(m));
  grdStunden->setHorizontalHeaderLabels(header);
  for (size_t c = 0; c < feste.size(); ++c) grdStunden->setColumnWidth(int(c), feste[c].Breite);
  // Room for the decimal places: with two of them a month column is 2 * 10 + 30 = 50 pixels wide.
  // A negative setting counts as none and gives 30.
  const int breite = std::max(0, form.plan->Eigenschaft().Nachkommastellen) * 10 + 30;
  for (int m = 1; m <= 12; ++m) grdStunden->setColumnWidth(TVerrechnenForm::Spalte(m), breite);
  outer->addWidget(grdStunden, 1);
  lblKeinUnterricht = new QLabel("Kein Unterricht betroffen.", this);
  lblKeinUnterricht->setAlignment(Qt::AlignCenter);
  outer->addWidget(lblKeinUnterricht, 1);
  auto* hinweis = new QGroupBox("Hinweis ", this);
  auto* hl = new QVBoxLayout(hinweis);
  hl->addWidget(skHinweis("Ändern Sie ggf. die anzurechnenden Ausfallstunden, indem Sie auf die "
                          "entsprechende Position und dann auf \"Zurücksetzen\" klicken.",
                          hinweis));
  outer->addWidget(hinweis);
  auto* knoepfe = new QHBoxLayout;
  btnZuruecksetzen = Knopf(this, msg::ZuruecksetzenDialog, "btnZuruecksetzen");
  knoepfe->addWidget(btnZuruecksetzen);
  knoepfe->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  outer->addLayout(knoepfe);
  resize(720, 380);
  zeigen();
  // Starts at the first teacher in the month given by EndMonat. Without teachers there is no row
  // to select.
  if (!form.Lehrer.empty()) grdStunden->setCurrentCell(0, TVerrechnenForm::Spalte(form.EndMonat));
  // Works out from the current cell whether it can be reset. It is connected after the first cell
  // was chosen, so it is called once by hand at the end of the constructor.
  auto frei = [this] {
    btnZuruecksetzen->setEnabled(
        Form.ZuruecksetzenFrei(grdStunden->currentRow(), TVerrechnenForm::Monat(grdStunden->currentColumn())));
  };
  connect(grdStunden, &QTableWidget::currentCellChanged, this, frei);
  connect(grdStunden, &QTableWidget::cellDoubleClicked, this, [this] {
    if (btnZuruecksetzen->isEnabled()) Zuruecksetzen();
  });
  connect(btnZuruecksetzen, &QPushButton::clicked, this, [this] { Zuruecksetzen(); });
  frei();
}

// Writes the whole table anew from the form; row r shows Form.Lehrer[r] and Form.Zellen[r]. The
// table owns its items, and setItem() deletes the one it replaces, so repeated calls do not pile
// up.
void TVerrechnenDialog::zeigen() {
  const bool leer = Form.Lehrer.empty();
  grdStunden->setVisible(!leer);
  lblKeinUnterricht->setVisible(leer);
  for (size_t r = 0; r < Form.Lehrer.size(); ++r) {
    const auto& feste = TVerrechnenForm::Spalten();
    for (size_t c = 0; c < feste.size(); ++c)
      grdStunden->setItem(int(r), int(c), new QTableWidgetItem(q(feste[c].Wert(*Form.Lehrer[r]))));
    for (int m = 1; m <= 12; ++m) {
      const int32_t v = Form.Zellen[r][size_t(m - 1)];
      // A negative number marks a cell with nothing to show and stays blank, whereas 0 is printed
      // as "0".
      auto* item = new QTableWidgetItem(v < 0 ? QString() : QString::number(v));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grdStunden->setItem(int(r), TVerrechnenForm::Spalte(m), item);
    }
  }
}

// Opens the reset dialog on a form of its own, made for the chosen cell. Its result is handed to
// this dialog's form and not applied by Anwenden() as in ShowZuruecksetzenDialog(); cancelling
// leaves Form as it was.
void TVerrechnenDialog::Zuruecksetzen() {
  const int row = grdStunden->currentRow(), month = TVerrechnenForm::Monat(grdStunden->currentColumn());
  if (!Form.ZuruecksetzenFrei(row, month)) return;
  TZuruecksetzenForm reset = Form.ResetForm(row, month);
  TZuruecksetzenDialog d(reset, this);
  if (ui::runModal(d) != QDialog::Accepted) return;
  Form.Zuruecksetzen(row, reset);
  zeigen();
  grdStunden->setCurrentCell(row, month);
}

// The form's Ok() runs only after the dialog was confirmed. This function neither marks the plan
// as modified nor notifies other windows; true tells the caller that the entries were taken over.
bool ShowVerrechnenDialog(Plan& plan, TKlasse* klasse, TKlassenVE* absence, QWidget* parent) {
  TVerrechnenForm form = TVerrechnenForm::Fuer(plan, klasse, absence);
  TVerrechnenDialog d(form, parent);
  if (ui::runModal(d) != QDialog::Accepted) return false;
  form.Ok();
  return true;
}

// ---- credit hours ----

TAnrechenStdDialog::TAnrechenStdDialog(TAnrechenStdForm& form, QWidget* parent)
    : QDialog(parent), Form(form) {
  ui::setHelpContext(this, 20404);
  setObjectName("AnrechenStdDialog");
  setWindowTitle(q(form.Caption));
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(skHinweis(
      "Geben Sie die anzurechnenden positiven oder negativen Anrechenstunden des Lehrers ein.", this));
  auto* fl = new QFormLayout;
  edtStunden = new QSpinBox(this);
  edtStunden->setObjectName("edtStunden");
  // Credit hours may be negative, so the default range starting at 0 would turn a stored -2 into
  // 0. Halving the integer limits leaves a range that no realistic entry reaches.
  edtStunden->setRange(INT_MIN / 2, INT_MAX / 2);
  edtStunden->setValue(form.Stunden);
  edtDatum = new QDateEdit(AlsQDate(form.Datum), this);
  edtDatum->setObjectName("edtDatum");
  edtDatum->setCalendarPopup(true);
  edtDatum->setDisplayFormat("dd.MM.yyyy");
  edtPosition = new QSpinBox(this);
  edtPosition->setObjectName("edtPosition");
  edtPosition->setRange(form.Minimum, form.Maximum);
  edtPosition->setValue(form.Position);
  fl->addRow("Stunden:", edtStunden);
  fl->addRow("Datum:", edtDatum);
  fl->addRow("Position:", edtPosition);
  outer->addLayout(fl);
  QPushButton *ok = nullptr, *abbrechen = nullptr;
  outer->addLayout(KnopfZeile(*this, ok, abbrechen));
}

// Copies the three inputs into the caller's form without a further check, as the spin boxes
// already keep hours and position within their ranges.
void TAnrechenStdDialog::accept() {
  Form.Stunden = edtStunden->value();
  Form.Datum = AlsDatum(edtDatum->date());
  Form.Position = edtPosition->value();
  QDialog::accept();
}

// The cast gives null when the element is not a teacher, and Fuer() decides whether there is
// anything to edit; if not, no dialog appears and the result is false.
bool ShowAnrechenStd(Plan& plan, TPlanStammdatum* element, int32_t period, TDateTime date,
                     QWidget* parent) {
  TAnrechenStdForm form;
  if (!TAnrechenStdForm::Fuer(plan, dynamic_cast<TLehrer*>(element), period, date, form))
    return false;
  TAnrechenStdDialog d(form, parent);
  if (ui::runModal(d) != QDialog::Accepted) {
    // Cancelling is a step of its own for this form: once Fuer() has succeeded, either Abbrechen()
    // or Ok() must follow.
    form.Abbrechen();
    return false;
  }
  form.Ok();
  return true;
}

// ---- infos ----

TBemerkungenDialog::TBemerkungenDialog(const TBemerkungenForm& form, QWidget* parent)
    : QDialog(parent), klassenFarbe_(form.KlassenFarbe), raumFarbe_(form.RaumFarbe) {
  ui::setHelpContext(this, 20405);
  setObjectName("BemerkungenDialog");
  setWindowTitle("Infos");
  auto* outer = new QVBoxLayout(this);
  auto* tabs = new QTabWidget(this);
  // Shows a list of infos as text with one entry per line, the layout that Form() splits again.
  auto memo = [](QWidget* page, const std::vector<std::string>& lines, const char* name) {
    auto* group = new QGroupBox("Vordefinierte Infos", page);
    auto* gl = new QVBoxLayout(group);
    auto* m = new QPlainTextEdit(group);
    m->setObjectName(name);
    QStringList text;
    for (const std::string& l : lines) text << q(l);
    m->setPlainText(text.join('\n'));
    gl->addWidget(m);
    return std::pair{group, m};
  };
  // Builds one tab and returns its text field. farbe is the address of the member that receives
  // the colour button; the teachers' page passes null and gets no colour row.
  auto seite = [&](const char* title, const std::vector<std::string>& lines, const char* name,
                   QPushButton** farbe, TColor c) {
    auto* page = new QWidget(tabs);
    auto* pl = new QVBoxLayout(page);
    auto [group, m] = memo(page, lines, name);
    pl->addWidget(group, 1);
    if (farbe) {
      auto* fl = new QHBoxLayout;
      *farbe = new QPushButton(page);
      (*farbe)->setFixedWidth(60);
      skFarbKnopf(*farbe, c);
      fl->addWidget(new QLabel("Markierungsfarbe:", page));
      fl->addWidget(*farbe);
      fl->addStretch();
      pl->addLayout(fl);
    }
    tabs->addTab(page, title);
    return m;
  };
  memLehrer = seite("Lehrer fehlt", form.Lehrer, "memLehrer", nullptr, 0);
  memKlassen = seite("Klasse fehlt", form.Klassen, "memKlassen", &btnKlassenFarbe, klassenFarbe_);
  memRaeume = seite(msg::Raumaenderung, form.Raeume, "memRaeume", &btnRaumFarbe, raumFarbe_);
  btnKlassenFarbe->setObjectName("btnKlassenFarbe");
  btnRaumFarbe->setObjectName("btnRaumFarbe");
  outer->addWidget(tabs, 1);
  QPushButton *ok = nullptr, *abbrechen = nullptr;
  outer->addLayout(KnopfZeile(*this, ok, abbrechen));
  // The colour buttons call this through the member when clicked, so a function assigned later
  // replaces the colour dialog for both of them.
  AskColor = [this](TColor start) -> std::optional<TColor> {
    const QColor c = QColorDialog::getColor(skFarbe(start), this);
    // Cancelling the colour dialog yields an invalid colour; the empty result keeps the old one.
    if (!c.isValid()) return std::nullopt;
    // Reverses skFarbe() by putting red in the lowest byte: red 255, green 128, blue 0 gives 255 +
    // 128 * 256 = 33023, or 0x0080FF.
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
  };
  // Changes the dialog's own colour member and the button face together. The plan sees the colour
  // only when the form is applied.
  auto waehle = [this](QPushButton* b, TColor& c) {
    if (auto neu = AskColor(c)) {
      c = *neu;
      skFarbKnopf(b, c);
    }
  };
  // waehle is a local of the constructor, so the slot has to hold a copy of it; a reference would
  // dangle by the time of the click.
  connect(btnKlassenFarbe, &QPushButton::clicked, this, [=, this] { waehle(btnKlassenFarbe, klassenFarbe_); });
  connect(btnRaumFarbe, &QPushButton::clicked, this, [=, this] { waehle(btnRaumFarbe, raumFarbe_); });
  resize(420, 360);
}

// Collects the current input without changing the plan. Blank lines are kept as empty entries, and
// an empty field gives a list with one empty string, because split() returns at least one part.
// The values are matched to the form by position, so their order must follow the form's fields.
TBemerkungenForm TBemerkungenDialog::Form() const {
  auto lines = [](QPlainTextEdit* m) {
    std::vector<std::string> out;
    for (const QString& l : m->toPlainText().split('\n')) out.push_back(l.toStdString());
    return out;
  };
  return {lines(memLehrer), lines(memKlassen), lines(memRaeume), klassenFarbe_, raumFarbe_};
}

// The dialog copies what it needs from the temporary form, so that form need not outlive the
// constructor call. On true the plan has been changed, and marking it as modified and notifying
// the windows is left to the caller.
bool ShowBemerkungenDialog(Plan& plan, QWidget* parent) {
  TBemerkungenDialog d(TBemerkungenForm::Fuer(plan), parent);
  if (ui::runModal(d) != QDialog::Accepted) return false;
  d.Form().Anwenden(plan);
  return true;
}

// The commands hold a reference to app and must not outlive it.
void RegisterStundenkontenDialoge(TAppFenster& app) {
  app.RegisterBefehl("cmdUebersichtenStunden", [&app] { ShowMonatssummen(app); });
  // Opens the reset dialog with no teacher given and the current month. Its result can be ignored,
  // as the function notifies the windows itself.
  app.RegisterBefehl("cmdUebersichtenZuruecksetzen", [&app] {
    ShowZuruecksetzenDialog(app, nullptr, zeitlib::GetMonat(zeitlib::Today()));
  });
  app.RegisterBefehl("cmdExtrasFehlgruendeInfos", [&app] {
    if (ShowBemerkungenDialog(app.Plandatei().GetPlan(), &app)) {
      // ShowBemerkungenDialog() only applies the infos, so both steps follow here, and only after
      // OK.
      app.Plandatei().SetModified();
      app.BroadcastPlanChange(nullptr);
    }
  });
}

}  // namespace tessera::coverdesk
