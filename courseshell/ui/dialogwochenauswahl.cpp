/*
 * Asks the user to pick one week from a list and hands back its row. The constructor fills the
 * list from WochenAuswahlTexte with today's date, one row per text in the given order, and
 * ShowWochenAuswahl returns the row number as the week index.
 */
#include "courseshell/ui/dialogwochenauswahl.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "courseshell/bereichsplan.h"
#include "courseshell/ui/dialogknoepfe.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "model/zeitlib.h"

namespace tessera {

TWochenAuswahlDialog::TWochenAuswahlDialog(const TEigenschaft& e, const QString& text, QWidget* parent)
    : QDialog(parent) {
  setObjectName("WochenAuswahlDialog");
  setWindowTitle("Aufsichten übernehmen ");
  ui::setHelpContext(this, HilfeWochenAuswahl);
  auto* layout = new QVBoxLayout(this);
  lblText = new QLabel(text, this);
  lblText->setObjectName("lblText");
  lblText->setWordWrap(true);
  layout->addWidget(lblText);
  lbxWochen = new QListWidget(this);
  lbxWochen->setObjectName("lbxWochen");
  for (const std::string& w : WochenAuswahlTexte(e, zeitlib::Today()))
    lbxWochen->addItem(QString::fromStdString(w));
  layout->addWidget(lbxWochen, 1);
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  ListenAuswahl(*this, *lbxWochen, *btnOK);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  resize(340, 400);
}

std::optional<int> ShowWochenAuswahl(const TEigenschaft& e, const QString& text, QWidget* parent) {
  TWochenAuswahlDialog d(e, text, parent);
  // OK alone is not enough: with no current row currentRow() is -1, which must not reach the
  // caller as an index, so it counts as a cancel.
  if (ui::runModal(d) != QDialog::Accepted || d.lbxWochen->currentRow() < 0) return std::nullopt;
  return d.lbxWochen->currentRow();
}

}  // namespace tessera
