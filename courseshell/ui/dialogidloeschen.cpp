/*
 * Lets the user tick which kinds of IDs to clear and then clears them in the open plan. The dialog
 * itself only collects the choice: each toggle re-reads the five boxes through Wahl() to decide
 * whether OK is available. ShowIDLoeschen runs it modally and, after OK, passes the same choice to
 * IDsLoeschen and reports the plan as modified; cancelling skips both steps.
 */
#include "courseshell/ui/dialogidloeschen.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "courseshell/ui/dialogknoepfe.h"
#include "courseshell/ui/fensterapplikation.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "model/plandatei.h"

namespace tessera {

TIDLoeschenDialog::TIDLoeschenDialog(QWidget* parent) : QDialog(parent) {
  ui::setHelpContext(this, 90113);
  setObjectName("IDLoeschenDialog");
  setWindowTitle("IDs löschen");
  auto* layout = new QVBoxLayout(this);
  auto text = [this, layout](const char* t) {
    auto* l = new QLabel(t, this);
    l->setWordWrap(true);
    layout->addWidget(l);
  };
  text("Die Zahl in der Spalte \"ID\" im Stammdatenfenster bei Klassen, Lehrern, Fächern, Stundentafeln und "
       "Schülern wird beim Aktualisieren von und nach Kestrel (\"Extras|Aktualisieren\") verwendet (die "
       "eindeutige gleiche ID identifizert die gleiche Klasse in Kestrel und Tessera).");
  text("Markieren Sie, welche IDs Sie löschen möchten und klicken Sie anschließend auf OK:");
  auto box = [this, layout](const char* t, const char* name) {
    auto* c = new QCheckBox(t, this);
    c->setObjectName(name);
    layout->addWidget(c);
    return c;
  };
  cbxKlassen = box("Klassen-IDs löschen", "cbxKlassen");
  cbxLehrer = box("Lehrer-IDs löschen", "cbxLehrer");
  cbxFaecher = box("Fächer IDs löschen", "cbxFaecher");
  cbxStundentafeln = box("Stundentafel-IDs löschen", "cbxStundentafeln");
  cbxSchueler = box("Schüler-IDs löschen", "cbxSchueler");
  text("Wenn Sie die IDs für Stammdaten löschen, werden die IDs beim Aktualisieren aus Kestrel neu übernommen. "
       "Dabei werden die Stammdaten einmalig über ihre Kürzel identifiziert. Kontrollieren Sie daher, ob die "
       "Kürzel in Kestrel und Tessera exakt übereinstimmen. Schüler werden über Vorname, Nachname und Jahrgang "
       "identifiziert.");
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  // Reads all five boxes and btnOK, so it may run only after the boxes exist and KnopfZeile has
  // set btnOK.
  auto update = [this] { btnOK->setEnabled(Wahl().Irgendeine()); };
  for (QCheckBox* c : {cbxKlassen, cbxLehrer, cbxFaecher, cbxStundentafeln, cbxSchueler})
    connect(c, &QCheckBox::toggled, this, update);
  // No box has been toggled yet, so this first call is what greys out OK while all of them are
  // empty.
  update();
  setMinimumSize(520, 440);
}

TIDLoeschenWahl TIDLoeschenDialog::Wahl() const {
  TIDLoeschenWahl w;
  w.Klassen = cbxKlassen->isChecked();
  w.Lehrer = cbxLehrer->isChecked();
  w.Faecher = cbxFaecher->isChecked();
  w.Stundentafeln = cbxStundentafeln->isChecked();
  w.Schueler = cbxSchueler->isChecked();
  return w;
}

namespace coursedesk {

bool ShowIDLoeschen(TAppFenster& app) {
  TIDLoeschenDialog d(&app);
  if (ui::runModal(d) != QDialog::Accepted) return false;
  // The boxes can still be read because closing only hides the dialog; d lives until the function
  // returns.
  IDsLoeschen(app.Plandatei().GetPlan(), d.Wahl());
  // Comes after the clearing, so that views reacting to it find the IDs already gone.
  app.PlanModified(&d);
  return true;
}

}  // namespace coursedesk

}  // namespace tessera
