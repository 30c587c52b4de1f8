/*
 * Edits the plan's designations in a grid that shows each default word beside its replacement. The
 * constructor fills the grid from the defaults and the plan, and the plan stays untouched until
 * accept writes the whole column back and calls planGeaendert. A designation is known only by its
 * row number, which has to agree between defaults, grid and plan, so the rows must not be sorted
 * or removed.
 */
#include "coverplanner/ui/bezeichnungendlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "coverplanner/meldungen.h"
#include "coverplanner/vertretungslistenformen.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/spaltentabelle.h"
#include "model/eigenschaften.h"
#include "planprint/ui/formatcontrols.h"

namespace tessera {

TBezeichnungenAnpassenDialog::TBezeichnungenAnpassenDialog(TEigenschaft& eigenschaft,
                                                           std::function<void()> planGeaendert,
                                                           QWidget* parent)
    : QDialog(parent), eigenschaft_(eigenschaft), planGeaendert_(std::move(planGeaendert)) {
  ui::setHelpContext(this, 30121);
  setWindowTitle("Bezeichnungen anpassen");
  const std::vector<std::string> vorgabe = BezeichnungenVorgabe();
  const auto& spalten = BezeichnungSpalten();
  Grid = new QTableWidget(int(vorgabe.size()), int(spalten.size()), this);
  Grid->setHorizontalHeaderLabels(SpaltenTitel(spalten));
  Grid->verticalHeader()->setVisible(false);
  Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // The defaults set the number of rows. If the plan holds fewer words, the rest start with their
  // default: with 18 defaults and 15 stored words, rows 15 to 17 do.
  for (int r = 0; r < int(vorgabe.size()); ++r) {
    const TBezeichnungZeile zeile{vorgabe[std::size_t(r)], r < int(eigenschaft.Bezeichnungen.size())
                                                               ? eigenschaft.Bezeichnungen[std::size_t(r)]
                                                               : vorgabe[std::size_t(r)]};
    for (size_t c = 0; c < spalten.size(); ++c) {
      auto* item = new QTableWidgetItem(Q(spalten[c].Wert(zeile)));
      // Only the typed-into column is editable and selectable.
      if (!spalten[c].Editierbar) item->setFlags(Qt::ItemIsEnabled);
      Grid->setItem(r, int(c), item);
    }
  }
  btnZuruecksetzen = new QPushButton(msg::Zuruecksetzen, this);
  auto* box = new QDialogButtonBox(this);
  btnOK = box->addButton("OK", QDialogButtonBox::AcceptRole);
  btnAbbrechen = box->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  // A button with the reset role does not close the dialog; its click is connected separately
  // below.
  box->addButton(btnZuruecksetzen, QDialogButtonBox::ResetRole);
  btnOK->setDefault(true);
  connect(btnZuruecksetzen, &QPushButton::clicked, this, [this] { Zuruecksetzen(); });
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* main = new QVBoxLayout(this);
  main->addWidget(Grid);
  main->addWidget(box);
  Grid->verticalHeader()->setDefaultSectionSize(24);
  Grid->setCurrentCell(0, ersatz());
  resize(380, 560);
}

// Looked up by key, so the columns can change places without breaking the code that reads or
// writes the words.
int TBezeichnungenAnpassenDialog::ersatz() {
  return SpaltenIndex(BezeichnungSpalten(), TBezeichnungSpalte::Ersatz);
}

// Changes only the grid; "Abbrechen" afterwards still leaves the plan's old words.
void TBezeichnungenAnpassenDialog::Zuruecksetzen() {
  const int vorgabe = SpaltenIndex(BezeichnungSpalten(), TBezeichnungSpalte::Vorgabe);
  for (int r = 0; r < Grid->rowCount(); ++r) Grid->item(r, ersatz())->setText(Grid->item(r, vorgabe)->text());
}

// Replaces the list as a whole, so a shorter one has an entry for every row afterwards. The words
// are stored before the callback runs, because whoever it notifies reads them from the plan.
void TBezeichnungenAnpassenDialog::accept() {
  std::vector<std::string> namen;
  for (int r = 0; r < Grid->rowCount(); ++r) namen.push_back(S(Grid->item(r, ersatz())->text()));
  eigenschaft_.Bezeichnungen = std::move(namen);
  if (planGeaendert_) planGeaendert_();
  QDialog::accept();
}

// The dialog keeps a reference to eigenschaft, which must therefore exist until the modal run
// ends.
bool ShowBezeichnungenAnpassen(TEigenschaft& eigenschaft, std::function<void()> planGeaendert) {
  TBezeichnungenAnpassenDialog dialog(eigenschaft, std::move(planGeaendert), ui::mainWindow());
  return ui::runModal(dialog) == QDialog::Accepted;
}

}  // namespace tessera
