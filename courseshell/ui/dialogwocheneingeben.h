// The weeks of a period: a grid of the 56 plan weeks to click in and out of the mask, and a
// series pattern that marks every n-th week.
#pragma once

#include <QDialog>

#include "model/zeittypen.h"

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tessera {

class TEigenschaft;
class TkvStorage;

class TWochenDlg : public QDialog {
  Q_OBJECT
 public:
  // colour: the fill of the weeks that belong to the mask (BGR).
  TWochenDlg(const TEigenschaft& e, TWochenMaske mask, int colour, QWidget* parent = nullptr);

  TWochenMaske Maske() const { return mask_; }
  void KlickWoche(int woche);
  void MarkiereSerie(int n, int k);
  void Loeschen();

  QTableWidget* grdWochen;
  QSpinBox *edtAlle, *edtJede;
  QCheckBox* cbxFerien;
  QPushButton *btnMarkieren, *btnErste, *btnZweite, *btnLoeschen, *btnOK, *btnAbbrechen;

 private:
  void zeichnen();
  const TEigenschaft& e_;
  TWochenMaske mask_;
  int colour_;
};

// True on OK: the mask edited and the factor derived from it. The storage keeps the series
// numbers and the holiday option; may be null.
bool ShowWochen(const TEigenschaft& e, TWochenMaske& mask, TBruch& faktor, int colour,
                TkvStorage* storage = nullptr, QWidget* parent = nullptr);

class TWochenAktualisierenDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TWochenAktualisierenDlg(QWidget* parent = nullptr);
  QCheckBox* cbxAlle;
  QPushButton *btnOK, *btnAbbrechen;
};

class Plan;
// True on OK, after the course events took their periods' weeks.
bool ShowWochenAktualisieren(Plan& plan, QWidget* parent = nullptr);

}  // namespace tessera
