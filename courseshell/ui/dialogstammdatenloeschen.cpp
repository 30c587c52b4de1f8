#include "courseshell/ui/dialogstammdatenloeschen.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/core/userservices.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/ui/modal.h"

namespace tessera {

namespace {
constexpr const char* OptionKey = "StammdatenLoeschenDialog\\cbxUnterrichtLoeschen.Checked";
}

TStammdatumLoeschenDialog::TStammdatumLoeschenDialog(const std::string& kuerzel, bool mitOption,
                                                     QWidget* parent)
    : QDialog(parent) {
  setObjectName("StammdatumLoeschenDialog");
  setWindowTitle("Bestätigen");
  auto* layout = new QVBoxLayout(this);
  lblFrage = new QLabel(QString::fromStdString(FormatTemplate(StammdatumLoeschenFrage, kuerzel)), this);
  lblFrage->setObjectName("lblFrage");
  cbxUnterrichtLoeschen = new QCheckBox("Dazugehörigen Unterricht ebenfalls löschen", this);
  cbxUnterrichtLoeschen->setObjectName("cbxUnterrichtLoeschen");
  cbxUnterrichtLoeschen->setVisible(mitOption);
  layout->addWidget(lblFrage);
  layout->addWidget(cbxUnterrichtLoeschen);
  auto* buttons = new QHBoxLayout;
  btnJa = new QPushButton("Ja", this);
  btnJa->setObjectName("btnJa");
  btnJa->setDefault(true);
  btnNein = new QPushButton("Nein", this);
  btnNein->setObjectName("btnNein");
  buttons->addStretch();
  buttons->addWidget(btnJa);
  buttons->addWidget(btnNein);
  layout->addLayout(buttons);
  connect(btnJa, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnNein, &QPushButton::clicked, this, &QDialog::reject);
}

bool ShowStammdatumLoeschen(const std::string& kuerzel, bool mitOption, bool& unterrichtLoeschen,
                            TkvStorage* storage, QWidget* parent) {
  TStammdatumLoeschenDialog d(kuerzel, mitOption, parent);
  if (storage) d.cbxUnterrichtLoeschen->setChecked(storage->ReadString(OptionKey, "0") == "1");
  const bool ja = ui::runModal(d) == QDialog::Accepted;
  if (storage) storage->WriteString(OptionKey, d.cbxUnterrichtLoeschen->isChecked() ? "1" : "0");
  unterrichtLoeschen = mitOption && d.cbxUnterrichtLoeschen->isChecked();
  return ja;
}

}  // namespace tessera
