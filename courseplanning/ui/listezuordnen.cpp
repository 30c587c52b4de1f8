#include "courseplanning/ui/listezuordnen.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"

namespace tessera {

namespace {

int entryOf(const QListWidgetItem* item) { return item->data(Qt::UserRole).toInt(); }

}  // namespace

TListeZuordnenDialog::TListeZuordnenDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("ListeZuordnenDialog");
  auto* grid = new QGridLayout(this);
  lblGewaehlt = new QLabel(this);
  lblVerfuegbar = new QLabel(this);
  lstGewaehlt = new QListWidget(this);
  lstGewaehlt->setObjectName("lstGewaehlt");
  lstVerfuegbar = new QListWidget(this);
  lstVerfuegbar->setObjectName("lstVerfuegbar");
  for (QListWidget* l : {lstGewaehlt, lstVerfuegbar}) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* mitte = new QVBoxLayout;
  btnHinzufuegen = new QPushButton("< &Hinzufügen", this);
  btnHinzufuegen->setObjectName("btnHinzufuegen");
  btnEntfernen = new QPushButton("&Entfernen >", this);
  btnEntfernen->setObjectName("btnEntfernen");
  btnAuf = new QPushButton("Nach &oben", this);
  btnAuf->setObjectName("btnAuf");
  btnAb = new QPushButton("Nach &unten", this);
  btnAb->setObjectName("btnAb");
  mitte->addStretch();
  for (QPushButton* b : {btnHinzufuegen, btnEntfernen, btnAuf, btnAb}) mitte->addWidget(b);
  mitte->addStretch();
  grid->addWidget(lblGewaehlt, 0, 0);
  grid->addWidget(lblVerfuegbar, 0, 2);
  grid->addWidget(lstGewaehlt, 1, 0);
  grid->addLayout(mitte, 1, 1);
  grid->addWidget(lstVerfuegbar, 1, 2);
  auto* knoepfe = new QHBoxLayout;
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnAbbrechen = new QPushButton("Abbrechen", this);
  btnAbbrechen->setObjectName("btnAbbrechen");
  knoepfe->addStretch();
  knoepfe->addWidget(btnOK);
  knoepfe->addWidget(btnAbbrechen);
  grid->addLayout(knoepfe, 2, 0, 1, 3);
  connect(btnHinzufuegen, &QPushButton::clicked, this, [this] { Hinzufuegen(); });
  connect(btnEntfernen, &QPushButton::clicked, this, [this] { Entfernen(); });
  connect(btnAuf, &QPushButton::clicked, this, [this] { Verschieben(-1); });
  connect(btnAb, &QPushButton::clicked, this, [this] { Verschieben(1); });
  connect(lstVerfuegbar, &QListWidget::itemDoubleClicked, this, [this] { Hinzufuegen(); });
  connect(lstGewaehlt, &QListWidget::itemDoubleClicked, this, [this] { Entfernen(); });
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  resize(520, 380);
}

void TListeZuordnenDialog::SetUeberschriften(const std::string& gewaehlt, const std::string& verfuegbar) {
  lblGewaehlt->setText(q(gewaehlt));
  lblVerfuegbar->setText(q(verfuegbar));
}

void TListeZuordnenDialog::SetEintraege(const std::vector<std::string>& eintraege,
                                        const std::vector<int>& gewaehlt) {
  eintraege_ = eintraege;
  fill(gewaehlt);
}

void TListeZuordnenDialog::fill(const std::vector<int>& gewaehlt) {
  lstGewaehlt->clear();
  lstVerfuegbar->clear();
  auto add = [this](QListWidget* list, int i) {
    auto* item = new QListWidgetItem(q(eintraege_[size_t(i)]), list);
    item->setData(Qt::UserRole, i);
  };
  for (int i : gewaehlt)
    if (i >= 0 && i < static_cast<int>(eintraege_.size())) add(lstGewaehlt, i);
  for (int i = 0; i < static_cast<int>(eintraege_.size()); ++i)
    if (std::find(gewaehlt.begin(), gewaehlt.end(), i) == gewaehlt.end()) add(lstVerfuegbar, i);
}

std::vector<int> TListeZuordnenDialog::Gewaehlt() const {
  std::vector<int> out;
  for (int r = 0; r < lstGewaehlt->count(); ++r) out.push_back(entryOf(lstGewaehlt->item(r)));
  return out;
}

void TListeZuordnenDialog::Hinzufuegen() {
  std::vector<int> chosen = Gewaehlt();
  for (QListWidgetItem* item : lstVerfuegbar->selectedItems()) chosen.push_back(entryOf(item));
  fill(chosen);
}

void TListeZuordnenDialog::Entfernen() {
  std::vector<int> chosen = Gewaehlt();
  for (QListWidgetItem* item : lstGewaehlt->selectedItems())
    chosen.erase(std::remove(chosen.begin(), chosen.end(), entryOf(item)), chosen.end());
  fill(chosen);
}

void TListeZuordnenDialog::Verschieben(int delta) {
  const int row = lstGewaehlt->currentRow();
  const int target = row + delta;
  if (row < 0 || target < 0 || target >= lstGewaehlt->count()) return;
  QListWidgetItem* item = lstGewaehlt->takeItem(row);
  lstGewaehlt->insertItem(target, item);
  lstGewaehlt->setCurrentRow(target);
}

bool ShowListeZuordnen(QWidget* parent, const std::string& caption, const std::string& gewaehltTitel,
                       const std::string& verfuegbarTitel, const std::vector<std::string>& eintraege,
                       std::vector<int>& gewaehlt) {
  TListeZuordnenDialog d(parent);
  d.setWindowTitle(q(caption));
  d.SetUeberschriften(gewaehltTitel, verfuegbarTitel);
  d.SetEintraege(eintraege, gewaehlt);
  if (ui::runModal(d) != QDialog::Accepted) return false;
  gewaehlt = d.Gewaehlt();
  return true;
}

}  // namespace tessera
