/*
 * Asks for confirmation before a master-data record is deleted and reports the answer together
 * with the state of the lesson option; it deletes nothing itself.
 */
#include "courseshell/ui/dialogstammdatenloeschen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "courseshell/meldungen.h"
#include "courseshell/ui/dialogknoepfe.h"
#include "foundation/core/userservices.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"

namespace tessera {

namespace {
constexpr const char* OptionKey = "StammdatenLoeschenDialog\\cbxUnterrichtLoeschen.Checked";
}

TStammdatumLoeschenDialog::TStammdatumLoeschenDialog(const std::string& kuerzel, bool mitOption,
                                                     QWidget* parent)
    : QDialog(parent) {
  ui::setHelpContext(this, 90112);
  setObjectName("StammdatumLoeschenDialog");
  setWindowTitle(msg::Bestaetigen);
  auto* layout = new QVBoxLayout(this);
  lblFrage = new QLabel(QString::fromStdString(FormatTemplate(StammdatumLoeschenFrage, kuerzel)), this);
  lblFrage->setObjectName("lblFrage");
  cbxUnterrichtLoeschen = new QCheckBox("Dazugehörigen Unterricht ebenfalls löschen", this);
  cbxUnterrichtLoeschen->setObjectName("cbxUnterrichtLoeschen");
  // The box exists even when hidden, so the code below can load and read it in either case.
  cbxUnterrichtLoeschen->setVisible(mitOption);
  layout->addWidget(lblFrage);
  layout->addWidget(cbxUnterrichtLoeschen);
  layout->addLayout(KnopfZeile(*this, btnJa, btnNein, "Ja", "btnJa", "Nein", "btnNein"));
}

bool ShowStammdatumLoeschen(const std::string& kuerzel, bool mitOption, bool& unterrichtLoeschen,
                            TkvStorage* storage, QWidget* parent) {
  TStammdatumLoeschenDialog d(kuerzel, mitOption, parent);
  // Only a stored "1" ticks the box; a missing key falls back to "0".
  if (storage) d.cbxUnterrichtLoeschen->setChecked(storage->ReadString(OptionKey, "0") == "1");
  const bool ja = ui::runModal(d) == QDialog::Accepted;
  // Written after "Nein" as well. With the option hidden, the loaded state simply goes back
  // unchanged.
  if (storage) storage->WriteString(OptionKey, d.cbxUnterrichtLoeschen->isChecked() ? "1" : "0");
  // A hidden box may still carry a remembered tick, so mitOption masks it; otherwise lessons would
  // be marked for deletion without the user seeing the option.
  unterrichtLoeschen = mitOption && d.cbxUnterrichtLoeschen->isChecked();
  return ja;
}

}  // namespace tessera
