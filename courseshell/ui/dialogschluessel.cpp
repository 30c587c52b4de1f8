/*
 * Two modal dialogs edit the key directories of the host's plan. The first lists the directories
 * in the order of SchluesselVerzListe, so a row number is also the index into that list, and it
 * opens either the second dialog or an import for the selected one. The second shows one directory
 * in a grid whose records come from a TSchluesselDS, which also decides whether rows may be
 * changed. Both paths report to the host through DatenGeaendert, and the first dialog then fills
 * its list again to show current counts.
 */
#include "courseshell/ui/dialogschluessel.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "courseshell/meldungen.h"
#include "courseshell/schluesselverz.h"
#include "courseshell/ui/dialogimportsv.h"
#include "courseshell/ui/dialogknoepfe.h"
#include "courseshell/ui/planerhost.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/datagrid.h"
#include "foundation/ui/colormap.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "foundation/ui/kvpropsaver.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/schluessel.h"
#include "planprint/ui/exportgrid.h"

namespace tessera {

TSchluesselVerzAuswahlDialog::TSchluesselVerzAuswahlDialog(TPlanerHost& host, QWidget* parent)
    : QDialog(parent), host_(host) {
  ui::setHelpContext(this, 88772);
  setObjectName("SchluesselVerzAuswahlDialog");
  setWindowTitle("Schlüsselverzeichnisse");
  auto* main = new QHBoxLayout(this);
  lstVerzeichnisse = new QListWidget(this);
  lstVerzeichnisse->setObjectName("lstVerzeichnisse");
  main->addWidget(lstVerzeichnisse, 1);
  auto* buttons = new QVBoxLayout;
  btnBearbeiten = Knopf(this, "Bearbeiten...", "btnBearbeiten");
  btnBearbeiten->setDefault(true);
  btnImportieren = Knopf(this, "I&mportieren...", "btnImportieren");
  btnSchliessen = Knopf(this, kursplan::Schliessen, "btnSchliessen");
  for (QPushButton* b : {btnBearbeiten, btnImportieren, btnSchliessen}) buttons->addWidget(b);
  buttons->addStretch(1);
  main->addLayout(buttons);
  connect(lstVerzeichnisse, &QListWidget::currentRowChanged, this, &TSchluesselVerzAuswahlDialog::UpdateCommands);
  connect(lstVerzeichnisse, &QListWidget::itemDoubleClicked, this, &TSchluesselVerzAuswahlDialog::Bearbeiten);
  connect(btnBearbeiten, &QPushButton::clicked, this, &TSchluesselVerzAuswahlDialog::Bearbeiten);
  connect(btnImportieren, &QPushButton::clicked, this, &TSchluesselVerzAuswahlDialog::Importieren);
  connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
  RunImportDialog = [](QDialog& d) { return ui::runModal(d); };
  Fuellen();
  resize(420, 420);
}

// Builds one line per directory and ends with no row selected, so Bearbeiten and Importieren must
// be followed by a new choice. UpdateCommands is called directly because currentRowChanged does
// not fire when the row is already -1.
void TSchluesselVerzAuswahlDialog::Fuellen() {
  lstVerzeichnisse->clear();
  const TSchluessel& s = host_.Plandatei().GetPlan().SchluesselVerzeichnisse();
  for (int i = 0; i < int(SchluesselVerzListe().size()); ++i) lstVerzeichnisse->addItem(q(SchluesselVerzZeile(s, i)));
  lstVerzeichnisse->setCurrentRow(-1);
  UpdateCommands();
}

void TSchluesselVerzAuswahlDialog::UpdateCommands() {
  // Qt keeps the current row and the selection apart, so a row can be current without being
  // selected; the buttons need both.
  const bool selected = lstVerzeichnisse->currentRow() >= 0 && lstVerzeichnisse->currentItem() &&
                        lstVerzeichnisse->currentItem()->isSelected();
  btnBearbeiten->setEnabled(selected);
  // The host may supply no import function; the button then stays off, and Importieren checks the
  // same condition again.
  btnImportieren->setEnabled(selected && host_.SchluesselImport.Importieren);
}

// Reached from the button and from a double click on a line. The directory is passed by reference,
// so the grid works on the plan's own entries, and the list is refilled afterwards.
void TSchluesselVerzAuswahlDialog::Bearbeiten() {
  const int line = lstVerzeichnisse->currentRow();
  if (line < 0) return;
  TSchluesselVerzeichnis& dir =
      host_.Plandatei().GetPlan().SchluesselVerzeichnisse().Verzeichnis(SchluesselVerzListe()[size_t(line)]);
  ShowSchluesselVerzeichnis(host_, dir.Caption, dir, this);
  Fuellen();
}

void TSchluesselVerzAuswahlDialog::Importieren() {
  const int line = lstVerzeichnisse->currentRow();
  TSchluesselImport& import = host_.SchluesselImport;
  if (line < 0 || !import.Importieren) return;
  TSchluesselVerzeichnis& dir =
      host_.Plandatei().GetPlan().SchluesselVerzeichnisse().Verzeichnis(SchluesselVerzListe()[size_t(line)]);
  TOptLokal& o = host_.Optionen();
  {
    // The inner block destroys the import dialog before the import itself starts.
    TImportSVDialog d({o.Import, import.Typ(), import.Trenner()}, this);
    d.setWindowTitle(q(dir.Caption) + " " + d.windowTitle());
    TkvPropSaver* saver = DialogEinstellungen(d, host_.SettingsStore(), "ImportSVDialog", {}, true);
    const int result = RunImportDialog(d);
    // Saved before the result is checked, so the dialog's properties are kept after a cancel too.
    if (saver) saver->SaveProperties();
    if (result != QDialog::Accepted) return;
  }
  import.Importieren(o.Import, import.Trenner(), dir);
  // Whatever the import did, the views and the counts follow the plan.
  host_.DatenGeaendert(nullptr);
  Fuellen();
}

// The second argument of the source is true only when dir is the plan's own directory of lesson
// kinds. The test compares addresses, so a copy with equal contents would not match.
TSchluesselVerzDialog::TSchluesselVerzDialog(TPlanerHost& host, const std::string& caption,
                                             TSchluesselVerzeichnis& dir, QWidget* parent)
    : QDialog(parent), host_(host),
      quelle_(std::make_unique<TSchluesselDS>(
          dir, &dir == &host.Plandatei().GetPlan().SchluesselVerzeichnisse().Unterrichtsarten())) {
  ui::setHelpContext(this, 88771);
  setObjectName("SchluesselVerzDialog");
  setWindowTitle(q(caption));
  auto* main = new QHBoxLayout(this);
  grdSchluessel = new TDataGrid(quelle_->Daten(), this);
  grdSchluessel->setObjectName("grdSchluessel");
  std::vector<TDataGridColumn> columns;
  // Each column is named "col" plus its field, so "Farbe" becomes "colFarbe", the name
  // SetColumnVisible uses below. The caption comes from the field's display label.
  for (const char* f : {"Kuerzel", "Schluessel", "Bezeichnung", "Farbe"}) {
    TDataGridColumn c;
    c.Name = std::string("col") + f;
    c.FieldName = f;
    c.Caption = quelle_->Daten().FieldByName(f).DisplayLabel;
    if (std::string(f) == "Farbe") c.Editor = TSpaltenEditor::Farbe;
    columns.push_back(std::move(c));
  }
  grdSchluessel->SetColumns(std::move(columns));
  // The colour column is created for every directory and merely hidden where the source has no
  // colours.
  grdSchluessel->SetColumnVisible("colFarbe", quelle_->MitFarbe());
  grdSchluessel->SetSortByHeader(quelle_->Sortierbar());
  grdSchluessel->horizontalHeader()->setMinimumSectionSize(80);
  grdSchluessel->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  main->addWidget(grdSchluessel, 1);
  auto* buttons = new QVBoxLayout;
  btnEinfuegen = Knopf(this, kursplan::ZeileEinfuegen, "btnEinfuegen");
  btnLoeschen = Knopf(this, kursplan::ZeileLoeschen, "btnLoeschen");
  btnExportieren = Knopf(this, "Exportieren", "btnExportieren");
  btnSchliessen = Knopf(this, kursplan::Schliessen, "btnSchliessen");
  for (QPushButton* b : {btnEinfuegen, btnLoeschen, btnExportieren, btnSchliessen}) buttons->addWidget(b);
  buttons->addStretch(1);
  main->addLayout(buttons);
  connect(btnEinfuegen, &QPushButton::clicked, this, &TSchluesselVerzDialog::ZeileEinfuegen);
  connect(btnLoeschen, &QPushButton::clicked, this, &TSchluesselVerzDialog::ZeileLoeschen);
  connect(btnExportieren, &QPushButton::clicked, this, [this] { ExportCxGrid(*grdSchluessel, false); });
  connect(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
  connect(grdSchluessel, &TDataGrid::CurrentRecordChanged, this, &TSchluesselVerzDialog::UpdateCommands);
  // A colour cell takes its colour from the colour dialog.
  connect(grdSchluessel, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    const TDataGridColumn* c = grdSchluessel->ColumnAt(index.column());
    if (!c || c->FieldName != "Farbe") return;
    const QColor colour =
        QColorDialog::getColor(toQColor(static_cast<TColor>(index.data(Qt::EditRole).toLongLong())), this);
    // Cancelling the colour dialog returns an invalid colour; the record then stays untouched.
    if (!colour.isValid()) return;
    const int64_t value = fromQColor(colour);
    TVirtualData& data = quelle_->Daten();
    // The dataset's cursor is brought to the grid's row before Edit, since Edit, the assignment
    // and Post act on the dataset's current record.
    grdSchluessel->SyncCursor();
    data.Edit();
    data.FieldByName("Farbe").SetAsInteger(value);
    data.Post();
  });
  // Opened once the columns and handlers are in place; the buttons are then set for the starting
  // record.
  quelle_->Daten().Open();
  UpdateCommands();
  resize(620, 420);
}

// The grid refers to the data inside quelle_. Members are destroyed before QWidget deletes its
// children, so leaving the grid to Qt would let it outlive its data.
TSchluesselVerzDialog::~TSchluesselVerzDialog() { delete grdSchluessel; }

// Translates the grid's current row into a record number, since the two can differ once the grid
// is sorted. Returns -1 when no cell is current, a value that KannAendern, Einfuegen and Loeschen
// are given as it is.
int TSchluesselVerzDialog::zeile() const {
  const QModelIndex i = grdSchluessel->currentIndex();
  return i.isValid() ? grdSchluessel->RecordOfRow(i.row()) : -1;
}

void TSchluesselVerzDialog::UpdateCommands() {
  const bool ok = quelle_->KannAendern(zeile());
  btnEinfuegen->setEnabled(ok);
  btnLoeschen->setEnabled(ok);
}

// An edit in progress is posted first, so its text is kept. The row is read only afterwards and so
// matches the grid as the post leaves it.
void TSchluesselVerzDialog::ZeileEinfuegen() {
  grdSchluessel->PostEdit();
  const int row = zeile();
  quelle_->Einfuegen(row);
  UpdateCommands();
}

// Unlike insertion, deletion discards an edit in progress instead of posting it, as the row it
// belongs to is about to go.
void TSchluesselVerzDialog::ZeileLoeschen() {
  grdSchluessel->CancelEdit();
  quelle_->Loeschen(zeile());
  UpdateCommands();
}

// QDialog routes accept, reject and Escape through done, so an edit in progress is posted however
// the dialog closes; there is no way to leave and drop it. The change notice goes out even when
// nothing was edited.
void TSchluesselVerzDialog::done(int result) {
  grdSchluessel->PostEdit();
  QDialog::done(result);
  // The program refreshes its selection lists with the change notice.
  host_.DatenGeaendert(this);
}

void ShowSchluesselVerzeichnisse(TPlanerHost& host, QWidget* parent) {
  TSchluesselVerzAuswahlDialog d(host, parent);
  ui::runModal(d);
}

// Returns after the dialog has closed, when done has already sent the change notice.
void ShowSchluesselVerzeichnis(TPlanerHost& host, const std::string& caption, TSchluesselVerzeichnis& dir,
                               QWidget* parent) {
  TSchluesselVerzDialog d(host, caption, dir, parent);
  ui::runModal(d);
}

}  // namespace tessera
