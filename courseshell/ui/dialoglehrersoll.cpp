/*
 * Edits the entries that make up a teacher's target hours, on a copy that is written back after
 * OK. liste_ is the master and the grid mirrors it row by row: Einfuegen, Bearbeiten and
 * LoeschenClick change liste_ and then call Neuberechnen(), which recalculates, refills the grid
 * and updates the buttons. Key and values of a single entry are chosen in TLehrerSchluesselDlg,
 * which is primed with Zeigen() before it runs and read afterwards. ShowSollBerechnung is the
 * entry point and does the writing back.
 */
#include "courseshell/ui/dialoglehrersoll.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "courseshell/meldungen.h"
#include "courseshell/ui/dialogknoepfe.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "model/plan.h"
#include "model/stammdaten_lehrer.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

QTableWidget* table(QWidget* parent, const char* name, const QStringList& headers) {
  auto* t = new QTableWidget(0, int(headers.size()), parent);
  t->setObjectName(name);
  t->setHorizontalHeaderLabels(headers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->verticalHeader()->hide();
  return t;
}

// The table owns the new item and deletes the one it replaces, so a refilled cell also starts
// without its old background colour.
void setCell(QTableWidget* t, int row, int column, const std::string& text, Qt::Alignment align = Qt::AlignLeft) {
  auto* item = new QTableWidgetItem(q(text));
  item->setTextAlignment(align | Qt::AlignVCenter);
  t->setItem(row, column, item);
}

constexpr const char* FrageLoeschen = "Wollen Sie den Schlüssel \"%s\" wirklich löschen?";

}  // namespace

TLehrerSollIstDlg::TLehrerSollIstDlg(TLehrer& lehrer, QWidget* parent)
    : QDialog(parent), lehrer_(lehrer), liste_(KopiereSollEintraege(lehrer)) {
  ui::setHelpContext(this, 90115);
  setObjectName("LehrerSollIstDlg");
  setWindowTitle(q(FormatTemplate("Soll-Berechnung für \"%s \"", lehrer.Kuerzel)));
  auto* layout = new QHBoxLayout(this);
  grdSollBerechnung =
      table(this, "grdSollBerechnung", {"Typ", "Dauer", "Kürzel", "Bezeichnung", "Statistik", "Bemerkung"});
  layout->addWidget(grdSollBerechnung, 1);
  auto* buttons = new QVBoxLayout;
  btnEinfuegen = Knopf(this, "&Hinzufügen...", "btnEinfuegen");
  btnBearbeiten = Knopf(this, "&Bearbeiten...", "btnBearbeiten");
  btnLoeschen = Knopf(this, kursplan::Loeschen, "btnLoeschen");
  btnOK = Knopf(this, "OK", "btnOK");
  btnAbbrechen = Knopf(this, "Abbrechen", "btnAbbrechen");
  for (QPushButton* b : {btnEinfuegen, btnBearbeiten, btnLoeschen}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnAbbrechen);
  layout->addLayout(buttons);
  connect(btnEinfuegen, &QPushButton::clicked, this, [this] { Einfuegen(); });
  connect(btnBearbeiten, &QPushButton::clicked, this, [this] { Bearbeiten(); });
  connect(grdSollBerechnung, &QTableWidget::cellDoubleClicked, this, [this] { Bearbeiten(); });
  connect(btnLoeschen, &QPushButton::clicked, this, [this] { LoeschenClick(); });
  connect(grdSollBerechnung, &QTableWidget::currentCellChanged, this, [this] { UpdateButtons(); });
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  resize(640, 320);
  Neuberechnen();
}

TLehrerSollIstDlg::~TLehrerSollIstDlg() = default;

void TLehrerSollIstDlg::Neuberechnen() {
  BerechneSoll(lehrer_, liste_);
  // Remembered now because changing the row count can move the current cell. The row is restored
  // by number, not by entry, and only if it still exists: with 4 rows left, a former row 4 is not
  // selected again.
  const int current = grdSollBerechnung->currentRow();
  grdSollBerechnung->setRowCount(static_cast<int>(liste_.size()));
  const TEigenschaft& e = lehrer_.GetPlan().Eigenschaft();
  const QColor computed = palette().color(QPalette::Light);
  for (int r = 0; r < static_cast<int>(liste_.size()); ++r) {
    const TLehrerSollEintrag& entry = *liste_[size_t(r)];
    const TLehrerSchluessel* key = entry.GetSchluessel();
    setCell(grdSollBerechnung, r, 0, entry.GetTypKuerzel());
    setCell(grdSollBerechnung, r, 1, zeitlib::FormatSumme1(e, entry.Stunden), Qt::AlignRight);
    setCell(grdSollBerechnung, r, 2, key ? key->Kuerzel : std::string(), Qt::AlignHCenter);
    setCell(grdSollBerechnung, r, 3, key ? key->Langname : std::string());
    setCell(grdSollBerechnung, r, 4, entry.Statistikschluessel);
    setCell(grdSollBerechnung, r, 5, entry.Bemerkung);
    // The tint marks rows that cannot be edited. All six cells must be set before this, since
    // item() returns null for an empty cell.
    if (IstBerechnet(entry))
      for (int c = 0; c < 6; ++c) grdSollBerechnung->item(r, c)->setBackground(computed);
  }
  if (current >= 0 && current < grdSollBerechnung->rowCount()) grdSollBerechnung->setCurrentCell(current, 0);
  UpdateButtons();
}

// Row r of the grid is liste_[r]. The bound is the list's size because currentCellChanged can fire
// inside Neuberechnen() while grid and list still differ in length. The entry stays owned by
// liste_.
TLehrerSollEintrag* TLehrerSollIstDlg::aktuell() const {
  const int r = grdSollBerechnung->currentRow();
  return r >= 0 && r < static_cast<int>(liste_.size()) ? liste_[size_t(r)].get() : nullptr;
}

void TLehrerSollIstDlg::UpdateButtons() {
  bool add = lehrer_.GetPlan().LehrerSchluessel().Count() > 0;
  const TLehrerSollEintrag* e = aktuell();
  const bool own = e && !IstBerechnet(*e);
  btnLoeschen->setEnabled(own);
  btnBearbeiten->setEnabled(own);
  // A new entry goes right after an account's own entries, never between its computed rows.
  const int r = grdSollBerechnung->currentRow();
  // With rows own, own, computed, computed, selecting row 2 allows adding, since row 1 is own and
  // the new entry lands between them; row 3 does not, as row 2 is computed. A computed row 0 has
  // nothing above it and does not block.
  if (e && !own && r >= 1) add = add && !IstBerechnet(*liste_[size_t(r - 1)]);
  btnEinfuegen->setEnabled(add);
}

void TLehrerSollIstDlg::Einfuegen() {
  TLehrerSchluesselDlg d(lehrer_, this);
  d.setWindowTitle("Schlüssel einfügen");
  d.Zeigen(nullptr, 1.0, {}, {});
  // Schluessel() is null when the key list is empty, which happens if the plan has only computed
  // keys; OK then adds nothing.
  if (ui::runModal(d) != QDialog::Accepted || !d.Schluessel()) return;
  auto entry = std::make_unique<TLehrerSollEintrag>(lehrer_.Net());
  entry->SetSchluessel(d.Schluessel());
  entry->Stunden = d.Stunden();
  entry->Statistikschluessel = d.edtStatistik->text().toStdString();
  entry->Bemerkung = d.edtBemerkung->text().toStdString();
  // The entry goes in front of the selected row. Without a selection currentRow() is -1, which
  // becomes 0, the top of the list.
  const int r = std::max(grdSollBerechnung->currentRow(), 0);
  liste_.insert(liste_.begin() + std::min<size_t>(size_t(r), liste_.size()), std::move(entry));
  Neuberechnen();
}

void TLehrerSollIstDlg::Bearbeiten() {
  TLehrerSollEintrag* e = aktuell();
  // A double click leads here whatever the state of btnBearbeiten, so computed entries have to be
  // turned away again.
  if (!e || IstBerechnet(*e)) return;
  TLehrerSchluesselDlg d(lehrer_, this);
  d.setWindowTitle("Schlüssel bearbeiten");
  d.Zeigen(e->GetSchluessel(), e->Stunden, e->Statistikschluessel, e->Bemerkung);
  if (ui::runModal(d) != QDialog::Accepted) return;
  if (d.Schluessel()) e->SetSchluessel(d.Schluessel());
  e->Stunden = d.Stunden();
  e->Statistikschluessel = d.edtStatistik->text().toStdString();
  e->Bemerkung = d.edtBemerkung->text().toStdString();
  Neuberechnen();
}

void TLehrerSollIstDlg::LoeschenClick() {
  TLehrerSollEintrag* e = aktuell();
  if (!e) return;
  MessageBoxRequest box;
  box.caption = msg::Bestaetigen;
  box.icon = mbiQuestion;
  box.buttons = mbbYesNo;
  if (ShowMessageFmt(box, FrageLoeschen, GetKuerzelText(e->GetSchluessel())) != idYes) return;
  // Destroys the entry e points to, so e must not be used from here on; the question above needed
  // it alive.
  liste_.erase(liste_.begin() + grdSollBerechnung->currentRow());
  // The computed entries still reflect the deleted one, so they are dropped before the
  // recalculation.
  EntferneBerechnete(liste_);
  Neuberechnen();
}

TLehrerSchluesselDlg::TLehrerSchluesselDlg(TLehrer& lehrer, QWidget* parent) : QDialog(parent), lehrer_(lehrer) {
  ui::setHelpContext(this, 90116);
  setObjectName("LehrerSchluesselDlg");
  auto* layout = new QVBoxLayout(this);
  auto* hint = new QLabel(
      "Markieren Sie die gewünschte Zeile und geben Sie die Dauer und evtl. einen Statistikschlüssel "
      "bzw. eine Bemerkung ein.",
      this);
  hint->setWordWrap(true);
  layout->addWidget(hint);
  grdSchluessel = table(this, "grdSchluessel", {"Typ", "Kürzel", "Bezeichnung"});
  layout->addWidget(grdSchluessel, 1);
  // Computed keys cannot be chosen by hand and are left out. keys_ and the grid rows share one
  // index, on which Zeigen() and Schluessel() depend, so the table must not be sorted on its own.
  for (TLehrerSchluessel* k : lehrer.GetPlan().LehrerSchluessel())
    if (!IstBerechneterSchluessel(k)) keys_.push_back(k);
  grdSchluessel->setRowCount(static_cast<int>(keys_.size()));
  for (int r = 0; r < static_cast<int>(keys_.size()); ++r) {
    setCell(grdSchluessel, r, 0, keys_[size_t(r)]->GetTypKuerzel());
    setCell(grdSchluessel, r, 1, keys_[size_t(r)]->Kuerzel);
    setCell(grdSchluessel, r, 2, keys_[size_t(r)]->Langname);
  }
  auto* form = new QFormLayout;
  edtDauer = new QLineEdit(this);
  edtDauer->setObjectName("edtDauer");
  edtStatistik = new QLineEdit(this);
  edtStatistik->setObjectName("edtStatistik");
  edtBemerkung = new QLineEdit(this);
  edtBemerkung->setObjectName("edtBemerkung");
  lblDauer = new QLabel("Dauer:", this);
  form->addRow(lblDauer, edtDauer);
  form->addRow("Statistikschlüssel:", edtStatistik);
  form->addRow("Bemerkung:", edtBemerkung);
  layout->addLayout(form);
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  connect(grdSchluessel, &QTableWidget::currentCellChanged, this, [this] { UpdateDauer(); });
  resize(480, 360);
}

// Selects the row of key, or the first row if key is null or not in keys_. The closing
// UpdateDauer() is needed because currentCellChanged stays silent when the current cell remains
// the same.
void TLehrerSchluesselDlg::Zeigen(TLehrerSchluessel* key, double stunden, const std::string& statistik,
                                  const std::string& bemerkung) {
  auto it = std::find(keys_.begin(), keys_.end(), key);
  if (!keys_.empty()) grdSchluessel->setCurrentCell(it == keys_.end() ? 0 : int(it - keys_.begin()), 0);
  edtDauer->setText(q(zeitlib::FormatSumme1(lehrer_.GetPlan().Eigenschaft(), stunden)));
  edtStatistik->setText(q(statistik));
  edtBemerkung->setText(q(bemerkung));
  UpdateDauer();
}

// A key of type "K" with a nonzero Faktor greys out the duration. The text stays in the field, so
// Stunden() still returns its value.
void TLehrerSchluesselDlg::UpdateDauer() {
  const TLehrerSchluessel* k = Schluessel();
  const bool faktor = k && k->GetTypKuerzel() == "K" && k->Faktor != 0;
  lblDauer->setEnabled(!faktor);
  edtDauer->setEnabled(!faktor);
}

TLehrerSchluessel* TLehrerSchluesselDlg::Schluessel() const {
  const int r = grdSchluessel->currentRow();
  return r >= 0 && r < static_cast<int>(keys_.size()) ? keys_[size_t(r)] : nullptr;
}

// Limits the parsed number to 0.0 to 1440.0: -2 becomes 0 and 2000 becomes 1440.
double TLehrerSchluesselDlg::Stunden() const {
  return std::clamp(zeitlib::StrToFloatDef0(edtDauer->text().toStdString()), 0.0, 1440.0);
}

// A null lehrer or a cancelled dialog gives false; the edited copy is then discarded together with
// d.
bool ShowSollBerechnung(TLehrer* lehrer, QWidget* parent) {
  if (!lehrer) return false;
  TLehrerSollIstDlg d(*lehrer, parent);
  if (ui::runModal(d) != QDialog::Accepted) return false;
  SchreibeSollEintraege(*lehrer, d.Liste());
  return true;
}

}  // namespace tessera
