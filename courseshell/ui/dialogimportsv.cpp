/*
 * Asks for a text file and the character that separates its fields, starting from the choices of
 * the last import. The caller's variables are bound by reference in wahl_: the constructor fills
 * the controls from them, and done() writes them back on acceptance alone. The file itself is not
 * opened here.
 */
#include "courseshell/ui/dialogimportsv.h"

#include <algorithm>

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "courseshell/ui/dialogknoepfe.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/filedialogs.h"
#include "foundation/ui/qtext.h"

namespace tessera {

namespace {
inline constexpr int ImportSVHilfe = 88770;
}

TImportSVDialog::TImportSVDialog(TSchluesselImportWahl wahl, QWidget* parent)
    : QDialog(parent), wahl_(wahl) {
  setObjectName("ImportSVDialog");
  setWindowTitle("importieren");
  ui::setDialogHelp(this, ImportSVHilfe);
  auto* main = new QVBoxLayout(this);
  main->addWidget(new QLabel("Geben Sie die Datei an, aus der Sie die Daten importieren wollen:", this));
  auto* datei = new QHBoxLayout;
  edtDatei = new QLineEdit(q(wahl_.Datei), this);
  edtDatei->setObjectName("edtDatei");
  btnDurchsuchen = Knopf(this, "...", "btnDurchsuchen");
  btnDurchsuchen->setMaximumWidth(32);
  datei->addWidget(edtDatei, 1);
  datei->addWidget(btnDurchsuchen);
  main->addLayout(datei);
  auto* box = new QGroupBox("Wählen Sie das Trennzeichen aus, das Ihre Felder unterteilt", this);
  auto* grid = new QGridLayout(box);
  grpTrennzeichen = new QButtonGroup(this);
  const char* items[] = {"Semikolon ", "Tab", "Komma", "Leerzeichen"};
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(items[i], box);
    r->setObjectName(QString("rbTrennzeichen%1").arg(i));
    grpTrennzeichen->addButton(r, i);
    grid->addWidget(r, 0, i);
  }
  // button() returns null for an unknown id, so a stored value is first forced into the range: 7
  // becomes 3 (Leerzeichen), -1 becomes 0 (Semikolon).
  grpTrennzeichen->button(std::clamp(wahl_.Trennzeichen, 0, 3))->setChecked(true);
  main->addWidget(box);
  main->addStretch(1);
  main->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));

  AskFile = [this]() -> std::optional<std::string> {
    const QString file = ui::askOpenFileName(
        this, windowTitle(), edtDatei->text(),
        "Tessera-Schlüsselverzeichnisdateien (*.txt)|*.txt|Alle Dateien|*.*");
    if (file.isEmpty()) return std::nullopt;
    return file.toStdString();
  };
  connect(btnDurchsuchen, &QPushButton::clicked, this, [this] {
    if (auto file = AskFile()) edtDatei->setText(q(*file));
  });
  connect(edtDatei, &QLineEdit::textChanged, this, &TImportSVDialog::UpdateOK);
  connect(grpTrennzeichen, &QButtonGroup::idClicked, this, &TImportSVDialog::UpdateOK);
  // Sets the initial state: a remembered file name enables OK at once, an empty one disables it.
  UpdateOK();
  resize(460, 200);
}

void TImportSVDialog::UpdateOK() { btnOK->setEnabled(!edtDatei->text().isEmpty()); }

void TImportSVDialog::done(int result) {
  if (result == QDialog::Accepted) {
    // Keeps the dialog open if it is accepted by another way than the OK button, which is disabled
    // while the field is empty.
    if (edtDatei->text().isEmpty()) return;
    // wahl_ holds references, so these assignments change the caller's values directly.
    wahl_.Datei = edtDatei->text().toStdString();
    wahl_.Importtyp = 1;
    wahl_.Trennzeichen = std::max(0, grpTrennzeichen->checkedId());
  }
  QDialog::done(result);
}

}  // namespace tessera
