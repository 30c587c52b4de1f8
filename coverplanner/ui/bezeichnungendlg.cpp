#include "coverplanner/ui/bezeichnungendlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "coverplanner/meldungen.h"
#include "coverplanner/vertretungslistenformen.h"
#include "foundation/ui/modal.h"
#include "model/eigenschaften.h"
#include "planprint/ui/formatcontrols.h"

namespace tessera {

TBezeichnungenAnpassenDialog::TBezeichnungenAnpassenDialog(TEigenschaft& eigenschaft,
                                                           std::function<void()> planGeaendert,
                                                           QWidget* parent)
    : QDialog(parent), eigenschaft_(eigenschaft), planGeaendert_(std::move(planGeaendert)) {
  setWindowTitle("Bezeichnungen anpassen");
  const std::vector<std::string> vorgabe = BezeichnungenVorgabe();
  Grid = new QTableWidget(int(vorgabe.size()), 2, this);
  Grid->setHorizontalHeaderLabels({"Ersetze", "durch"});
  Grid->verticalHeader()->setVisible(false);
  Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int r = 0; r < int(vorgabe.size()); ++r) {
    auto* left = new QTableWidgetItem(Q(vorgabe[std::size_t(r)]));
    // Only the right column is editable and selectable.
    left->setFlags(Qt::ItemIsEnabled);
    Grid->setItem(r, 0, left);
    const std::string current = r < int(eigenschaft.Bezeichnungen.size())
                                    ? eigenschaft.Bezeichnungen[std::size_t(r)]
                                    : vorgabe[std::size_t(r)];
    Grid->setItem(r, 1, new QTableWidgetItem(Q(current)));
  }
  btnZuruecksetzen = new QPushButton(msg::Zuruecksetzen, this);
  auto* box = new QDialogButtonBox(this);
  btnOK = box->addButton("OK", QDialogButtonBox::AcceptRole);
  btnAbbrechen = box->addButton("Abbrechen", QDialogButtonBox::RejectRole);
  box->addButton(btnZuruecksetzen, QDialogButtonBox::ResetRole);
  btnOK->setDefault(true);
  connect(btnZuruecksetzen, &QPushButton::clicked, this, [this] { Zuruecksetzen(); });
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* main = new QVBoxLayout(this);
  main->addWidget(Grid);
  main->addWidget(box);
  Grid->verticalHeader()->setDefaultSectionSize(24);
  Grid->setCurrentCell(0, 1);
  resize(380, 560);
}

void TBezeichnungenAnpassenDialog::Zuruecksetzen() {
  for (int r = 0; r < Grid->rowCount(); ++r) Grid->item(r, 1)->setText(Grid->item(r, 0)->text());
}

void TBezeichnungenAnpassenDialog::accept() {
  std::vector<std::string> namen;
  for (int r = 0; r < Grid->rowCount(); ++r) namen.push_back(S(Grid->item(r, 1)->text()));
  eigenschaft_.Bezeichnungen = std::move(namen);
  if (planGeaendert_) planGeaendert_();
  QDialog::accept();
}

bool ShowBezeichnungenAnpassen(TEigenschaft& eigenschaft, std::function<void()> planGeaendert) {
  TBezeichnungenAnpassenDialog dialog(eigenschaft, std::move(planGeaendert), ui::mainWindow());
  return ui::runModal(dialog) == QDialog::Accepted;
}

}  // namespace tessera
