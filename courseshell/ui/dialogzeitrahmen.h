// The plan's time frame: week, planning and validity periods, the day grid and its positions,
// display settings, weeks without lessons, the supervision grid and the statistics hour.
// Edits reach the plan properties at once; Cancel puts them back as they were at opening.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>

#include "courseshell/zeitrahmenform.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace tessera {

class TPlanerHost;

class TZeitrahmenDialog : public QDialog {
  Q_OBJECT
 public:
  TZeitrahmenDialog(TPlanerHost& host, QWidget* parent = nullptr);

  TZeitrahmenForm& Form() { return form_; }
  // Every control's value into the plan properties.
  void AlleSpeichern();
  // The controls and grids from the plan properties.
  void Laden();
  void ZeitrahmenVorbesetzen();
  void ZeitenVorbesetzen();
  void DoppelstundeUmschalten();
  // Removes the current position's separator, or asks a colour and sets it.
  void TrennlinieUmschalten();
  // The guide-line buttons on the current row of the "Extras" page.
  void HilfslinieEinfuegen();
  void HilfslinienFarbe();
  void HilfslinieEntfernen();
  // The colour dialog; tests answer it here.
  std::function<std::optional<int>(int start)> AskColor;

  QTabWidget* PageControl;
  QComboBox *cbxWochenbeginn, *cbxWochenende;
  QDateEdit *edtPlanVon, *edtPlanBis, *edtGueltigVon, *edtGueltigBis;
  QSpinBox *edtDauer, *edtEinheiten, *edtVormittag, *edtPositionen, *edtErste;
  QButtonGroup *grpZeitdauer, *grpErsteSpalte, *grpAufsichtSpalte;
  QTableWidget *grdPositionen, *grdWochen, *grdAufsichten;
  QPushButton *btnDoppelstunde, *btnTrennlinie, *btnZeitenVorbesetzen;
  QSpinBox *edtSichtbar, *edtNachkomma;
  QCheckBox *cbxMitWochenbezug, *cbxSollWochenbezogen, *cbxNeueSoll, *cbxWertfaktoren;
  QGroupBox* grpWochen;
  QDoubleSpinBox* edtWochenanzahl;
  QSpinBox *edtAufsichtDauer, *edtAufsichtEinheiten, *edtAufsichtPositionen, *edtAufsichtErste;
  QSpinBox* edtStundendauer;
  QTableWidget* grdHilfslinien;
  QPushButton *btnHilfslinieEinfuegen, *btnHilfslinienFarbe, *btnHilfslinieEntfernen;
  QPushButton *btnOK, *btnAbbrechen, *btnVorbesetzen;

  void done(int result) override;

 private:
  void ladePositionen();
  void ladeWochen();
  void ladeAufsichten();
  void ladeHilfslinien();
  void updateHilfslinien();
  void geaendert();

  TPlanerHost& host_;
  TZeitrahmenForm form_;
  int farbe_;
  bool laden_ = false;
  bool gemeldet_ = false;  // a change notice went out while open
};

// True on OK; the dialog has then run the program's data-changed operation.
bool ShowZeitrahmen(TPlanerHost& host, QWidget* parent = nullptr);

}  // namespace tessera
