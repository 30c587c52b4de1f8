/*
 * Lets the user sort subjects between a list of available ones and one or two lists of chosen
 * ones, by arrow buttons or by drag and drop. The base dialog builds the widgets and does the
 * moving; the derived dialog fills the lists from a subject combination and writes them back.
 * Until saving, the list widgets themselves hold the working state, each item carrying a pointer
 * to its subject. The order is construct, activate, run, then save only if the dialog was
 * accepted.
 */
#include "courseplanning/ui/dialogfachwahl.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

#include "courseplanning/meldungen.h"
#include "courseplanning/schuelerdialoge.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/dialogknoepfe.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "model/plan.h"
#include "model/stammdaten_faecher.h"

namespace tessera {

namespace {

QListWidget* fachListe(const QString& name, QWidget* parent) {
  auto* l = new QListWidget(parent);
  l->setObjectName(name);
  l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  l->setDragEnabled(true);
  l->setAcceptDrops(true);
  l->viewport()->setAcceptDrops(true);
  l->setDragDropMode(QAbstractItemView::DragDrop);
  return l;
}

// The list arrives as a child of the dialog; adding it to this panel's layout makes the panel its
// parent. The buddy link lets the caption's & shortcut move the focus into the list.
QWidget* fachPanel(const QString& caption, QListWidget* list, QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* l = new QVBoxLayout(w);
  l->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(caption, w);
  label->setBuddy(list);
  l->addWidget(label);
  l->addWidget(list, 1);
  return w;
}

}  // namespace

QPushButton* FachPfeil(QWidget* parent, const char* name, const char* text, const char* hint) {
  QPushButton* b = Knopf(parent, text, name);
  b->setToolTip(QString::fromUtf8(hint));
  b->setFixedWidth(36);
  return b;
}

// The stretches above and below keep the two buttons vertically centred beside their list. The
// layout has no parent yet, so the caller must add it to one of its own, which then owns it.
QVBoxLayout* FachPfeilPaar(QPushButton* einfuegen, QPushButton* entfernen) {
  auto* l = new QVBoxLayout;
  l->addStretch();
  l->addWidget(einfuegen);
  l->addWidget(entfernen);
  l->addStretch();
  return l;
}

TFachwahlDialog::TFachwahlDialog(Plan& plan, int mode, QWidget* parent)
    : QDialog(parent), plan_(plan), mode_(mode) {
  setObjectName("FachwahlDialog");
  setWindowTitle("Fachwahl für %s");
  lbxGewaehlt = fachListe("lbxGewaehlt", this);
  lbxGewaehltL = fachListe("lbxGewaehltL", this);
  lbxGewaehltG = fachListe("lbxGewaehltG", this);
  lbxVerfuegbar = fachListe("lbxVerfuegbar", this);
  // Only the available list sorts itself; the chosen lists keep the order in which subjects were
  // added, and that order is what gets saved.
  lbxVerfuegbar->setSortingEnabled(true);
  btnEinfuegen = FachPfeil(this, "btnEinfuegen", "<", msg::FaecherEinfuegen);
  btnEntfernen = FachPfeil(this, "btnEntfernen", ">", msg::FaecherEntfernen);
  btnLEinfuegen = FachPfeil(this, "btnLEinfuegen", "<", msg::FaecherEinfuegen);
  btnLEntfernen = FachPfeil(this, "btnLEntfernen", ">", msg::FaecherEntfernen);
  btnGEinfuegen = FachPfeil(this, "btnGEinfuegen", "<", msg::FaecherEinfuegen);
  btnGEntfernen = FachPfeil(this, "btnGEntfernen", ">", msg::FaecherEntfernen);

  const auto pfeile = FachPfeilPaar;
  pnlGewaehlt = new QWidget(this);
  auto* g = new QHBoxLayout(pnlGewaehlt);
  g->setContentsMargins(0, 0, 0, 0);
  g->addWidget(fachPanel("Gewählte &Fächer", lbxGewaehlt, pnlGewaehlt), 1);
  g->addLayout(pfeile(btnEinfuegen, btnEntfernen));
  pnlLG = new QWidget(this);
  auto* lg = new QVBoxLayout(pnlLG);
  lg->setContentsMargins(0, 0, 0, 0);
  auto* splitter = new QSplitter(Qt::Vertical, pnlLG);
  auto row = [&](const QString& caption, QListWidget* list, QPushButton* a, QPushButton* b) {
    auto* w = new QWidget(splitter);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(fachPanel(caption, list, w), 1);
    h->addLayout(pfeile(a, b));
    splitter->addWidget(w);
  };
  row("Gewählte &Leistungsfächer", lbxGewaehltL, btnLEinfuegen, btnLEntfernen);
  row("Gewählte &Grundfächer", lbxGewaehltG, btnGEinfuegen, btnGEntfernen);
  lg->addWidget(splitter);
  auto* lists = new QHBoxLayout;
  auto* chosen = new QVBoxLayout;
  chosen->addWidget(pnlGewaehlt);
  chosen->addWidget(pnlLG);
  lists->addLayout(chosen, 1);
  lists->addWidget(fachPanel("&Verfügbare Fächer", lbxVerfuegbar, this), 1);
  auto* help = new QLabel(
      "Mit Hilfe der Pfeilschaltflächen können Sie einzelne oder mehrere Facheinträge in eine andere "
      "Liste verschieben. Um mehrere Einträge gleichzeitig zu markieren, halten Sie die Strg-Taste "
      "gedrückt, während Sie mit der Maus klicken.",
      this);
  help->setWordWrap(true);
  auto* main = new QVBoxLayout(this);
  main->addLayout(lists, 1);
  main->addWidget(help);
  main->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  resize(560, 460);

  const std::pair<QPushButton*, std::pair<QListWidget*, QListWidget*>> moves[] = {
      {btnEinfuegen, {lbxVerfuegbar, lbxGewaehlt}},   {btnEntfernen, {lbxGewaehlt, lbxVerfuegbar}},
      {btnLEinfuegen, {lbxVerfuegbar, lbxGewaehltL}}, {btnLEntfernen, {lbxGewaehltL, lbxVerfuegbar}},
      {btnGEinfuegen, {lbxVerfuegbar, lbxGewaehltG}}, {btnGEntfernen, {lbxGewaehltG, lbxVerfuegbar}}};
  for (const auto& [button, lists2] : moves) {
    auto [von, nach] = lists2;
    // The list pointers are captured by value because the table of moves is gone once the
    // constructor returns.
    connect(button, &QPushButton::clicked, this, [this, von, nach] { MoveSelected(von, nach); });
  }
  // At most one of the two chosen lists keeps a selection. Clearing the other list fires its own
  // signal, and the check for a non-empty selection stops that signal from wiping the selection
  // just made here.
  connect(lbxGewaehltL, &QListWidget::itemSelectionChanged, this, [this] {
    if (!lbxGewaehltL->selectedItems().isEmpty()) lbxGewaehltG->clearSelection();
  });
  connect(lbxGewaehltG, &QListWidget::itemSelectionChanged, this, [this] {
    if (!lbxGewaehltG->selectedItems().isEmpty()) lbxGewaehltL->clearSelection();
  });
  // Qt delivers drag and drop events of a scrolling view to its viewport, so the filter has to sit
  // there and not on the list.
  for (QListWidget* l : {lbxGewaehlt, lbxGewaehltL, lbxGewaehltG, lbxVerfuegbar}) l->viewport()->installEventFilter(this);
}

// Filling is kept out of the constructor because a call from there would not reach the derived
// class's LoadFaecher. Clearing first means a repeated call reloads the lists without doubling
// entries, but drops moves not yet saved.
void TFachwahlDialog::Aktivieren() {
  const bool lg = mode_ == 2;
  pnlGewaehlt->setVisible(!lg);
  pnlLG->setVisible(lg);
  for (QListWidget* l : {lbxGewaehlt, lbxGewaehltL, lbxGewaehltG, lbxVerfuegbar}) l->clear();
  LoadFaecher();
  Aktualisieren();
  aktiviert_ = true;
}

void TFachwahlDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Skips the load if the caller has already activated the dialog, and keeps the user's moves when
  // it is shown again.
  if (!aktiviert_) Aktivieren();
}

void TFachwahlDialog::AddFach(QListWidget* list, TFach* fach) {
  // Passing the list to the constructor inserts the item at once. In the sorted list its place
  // follows from this text, so the short name decides first.
  auto* item = new QListWidgetItem(q(fach->Kuerzel + "\t" + fach->Langname), list);
  // The item only refers to the subject, so the subject must outlive the dialog. It is stored as
  // void*, and readers must cast it back to exactly TFach*.
  item->setData(Qt::UserRole, QVariant::fromValue<void*>(fach));
}

std::vector<TFach*> TFachwahlDialog::Faecher(const QListWidget* list) const {
  std::vector<TFach*> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(static_cast<TFach*>(list->item(i)->data(Qt::UserRole).value<void*>()));
  return out;
}

// Recreates each selected entry in the target and removes it from the source, so a subject is
// never in both. A drop onto the same list changes nothing.
void TFachwahlDialog::MoveSelected(QListWidget* von, QListWidget* nach) {
  if (von == nach) return;
  for (int i = 0; i < von->count();) {
    QListWidgetItem* item = von->item(i);
    if (!item->isSelected()) {
      ++i;
      continue;
    }
    AddFach(nach, static_cast<TFach*>(item->data(Qt::UserRole).value<void*>()));
    // takeItem hands over ownership, hence the delete. The next item slides into position i, so i
    // stays put: with A and B selected out of A, B, C, both are taken at index 0, then C moves i
    // to 1 and the loop ends.
    delete von->takeItem(i);
  }
  Aktualisieren();
}

bool TFachwahlDialog::eventFilter(QObject* watched, QEvent* e) {
  QListWidget* ziel = nullptr;
  for (QListWidget* l : {lbxGewaehlt, lbxGewaehltL, lbxGewaehltG, lbxVerfuegbar})
    if (watched == l->viewport()) ziel = l;
  if (!ziel) return QDialog::eventFilter(watched, e);
  if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop) {
    auto* d = static_cast<QDropEvent*>(e);
    auto* quelle = qobject_cast<QListWidget*>(d->source());
    // A drag that does not start in a list widget is left to the view's own handling.
    if (!quelle) return false;
    if (e->type() == QEvent::Drop) {
      MoveSelected(quelle, ziel);
      // The entries have already been moved. Reporting a move action back would make the source
      // view remove its selected rows itself once the drag ends.
      d->setDropAction(Qt::IgnoreAction);
    }
    d->accept();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

TFachwahlKombiDialog::TFachwahlKombiDialog(Plan& plan, TFachkombination& kombi, QWidget* parent)
    : TFachwahlDialog(plan, 2, parent), kombi_(kombi) {
  ui::setHelpContext(this, 90212);
  setObjectName("FachwahlKombiDialog");
  setWindowTitle(q(FormatTemplate(msg::FachwahlFuer, kombi.Kuerzel)));
}

void TFachwahlKombiDialog::LoadFaecher() {
  auto fill = [this](QListWidget* list, int kind) {
    for (int i = 0; i < kombi_.FachCount(kind); ++i)
      if (TFach* f = kombi_.GetFach(i, kind)) AddFach(list, f);
  };
  if (Mode() == 2) {
    fill(lbxGewaehltL, 2);
    fill(lbxGewaehltG, 1);
  } else {
    fill(lbxGewaehlt, 0);
  }
  // The available list is the plan's subjects minus the chosen ones, compared by pointer, so the
  // chosen lists must be filled first. Lists the current mode does not use are empty and add
  // nothing.
  std::vector<TFach*> gewaehlt = Faecher(lbxGewaehlt);
  for (QListWidget* l : {lbxGewaehltL, lbxGewaehltG})
    for (TFach* f : Faecher(l)) gewaehlt.push_back(f);
  for (TFach* f : plan_.Faecher())
    if (std::find(gewaehlt.begin(), gewaehlt.end(), f) == gewaehlt.end()) AddFach(lbxVerfuegbar, f);
}

void TFachwahlKombiDialog::SaveFaecher() {
  SaveFachkombination(kombi_, Mode(), Faecher(lbxGewaehlt), Faecher(lbxGewaehltL), Faecher(lbxGewaehltG));
}

// Returns true only after the choice was written to the combination; on cancel the moves are
// discarded with the dialog.
bool ShowFachwahlKombi(Plan& plan, TFachkombination& kombi, QWidget* parent) {
  TFachwahlKombiDialog dialog(plan, kombi, parent);
  dialog.Aktivieren();
  if (ui::runModal(dialog) != QDialog::Accepted) return false;
  dialog.SaveFaecher();
  return true;
}

}  // namespace tessera
