/*
 * A modal picker that lists the profiles ProfilListe returns for a plan and a course of education,
 * plus one blank entry for no profile. Each list item carries its index into profile_ as user
 * data, so the list can sort by text while Auswahl still finds the entry behind the current row.
 * ShowProfilAuswahl runs the dialog and keeps cancelling (nullopt) apart from choosing no profile
 * (a null pointer).
 */
#include "courseshell/ui/dialogprofilauswahl.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "courseshell/stammdatenbefehle.h"
#include "courseshell/ui/dialogknoepfe.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "model/schluessel.h"

namespace tessera {

TProfilAuswahlDialog::TProfilAuswahlDialog(const Plan& plan, const TSchluesselEintrag* bildungsgang,
                                           QWidget* parent)
    : QDialog(parent), profile_(ProfilListe(plan, bildungsgang)) {
  ui::setHelpContext(this, 90114);
  setObjectName("ProfilAuswahlDialog");
  setWindowTitle("Profil wählen");
  auto* layout = new QVBoxLayout(this);
  lblBildungsgang = new QLabel(this);
  lblBildungsgang->setObjectName("lblBildungsgang");
  if (bildungsgang)
    lblBildungsgang->setText(QString::fromStdString(bildungsgang->Kuerzel + " " + bildungsgang->Bezeichnung));
  lblBildungsgang->setVisible(bildungsgang != nullptr);
  lblProfil = new QLabel(this);
  lblProfil->setObjectName("lblProfil");
  lstProfile = new QListWidget(this);
  lstProfile->setObjectName("lstProfile");
  lstProfile->setSortingEnabled(true);
  // The empty entry stands for no profile and sorts first.
  auto* none = new QListWidgetItem(QString(), lstProfile);
  none->setData(Qt::UserRole, -1);
  for (int i = 0; i < static_cast<int>(profile_.size()); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(profile_[size_t(i)]->Bezeichnung), lstProfile);
    // Sorting moves the items, so a row number is not an index. With the profiles "B", "A", the
    // item "B" ends up in row 2 but carries 0.
    item->setData(Qt::UserRole, i);
  }
  layout->addWidget(lblBildungsgang);
  layout->addWidget(lblProfil);
  layout->addWidget(lstProfile, 1);
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  // Nothing is chosen yet; the handler below enables OK as soon as an item becomes current.
  btnOK->setEnabled(false);
  connect(lstProfile, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    btnOK->setEnabled(item != nullptr);
    TSchluesselEintrag* p = Auswahl();
    lblProfil->setText(p ? QString::fromStdString(p->Bezeichnung) : QString());
  });
  connect(lstProfile, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  resize(360, 320);
}

TSchluesselEintrag* TProfilAuswahlDialog::Auswahl() const {
  const QListWidgetItem* item = lstProfile->currentItem();
  const int i = item ? item->data(Qt::UserRole).toInt() : -1;
  return i >= 0 ? profile_[size_t(i)] : nullptr;
}

std::optional<TSchluesselEintrag*> ShowProfilAuswahl(const Plan& plan, const TSchluesselEintrag* bildungsgang,
                                                     TkvStorage* storage, QWidget* parent) {
  TProfilAuswahlDialog d(plan, bildungsgang, parent);
  TkvPropSaver* saver = DialogEinstellungen(d, storage, "ProfileDialog", {}, true);
  const bool ok = ui::runModal(d) == QDialog::Accepted;
  if (saver) saver->SaveProperties();
  // Acceptance without a current item counts as cancelled, because Auswahl would return null and
  // read as a choice of no profile.
  if (!ok || !d.lstProfile->currentItem()) return std::nullopt;
  return d.Auswahl();
}

}  // namespace tessera
