// The lines of one hour table: subjects with lesson kind, hours, value factor and statistics
// categories. With the vocational-school statistics keys an upper grid holds the lines the
// statistics prescribe (and can be preset from them), a lower one the additional subjects.
#pragma once

#include <QDialog>

#include <memory>

#include "courseshell/stundentafelform.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QToolButton;

namespace tessera {

class Plan;
class TDataGrid;
class TkvStorage;
class TStundentafel;

class TStundentafelDialog : public QDialog {
  Q_OBJECT
 public:
  // The storage keeps the statistics panel's height; may be null.
  TStundentafelDialog(Plan& plan, TStundentafel& tafel, TkvStorage* storage, QWidget* parent = nullptr);
  ~TStundentafelDialog() override;

  TStundentafelForm& Form() { return form_; }
  // Both grids again from the form's rows.
  void Laden();
  void Vorbesetzen();
  void EinheitGewaehlt(int index);
  void ZeileEinfuegen(TDataGrid& grid);
  void ZeileLoeschen(TDataGrid& grid);

  QWidget *pnlESTAT, *pnlZusatzfaecher;
  QSplitter* splitter;
  QLabel *lblHeader, *lblHeader2, *lblHeaderFaecher, *lblSummeESTAT, *lblSummeFaecher;
  QToolButton *btnInsert, *btnDelete, *btnExportieren, *btnInsertFach, *btnDeleteFach, *btnExportFaecher;
  QComboBox* cbxZeitdauer;
  TDataGrid *grdESTATView, *grdFaecherView;
  QPushButton *btnOK, *btnAbbrechen, *btnVorbesetzen;

  void done(int result) override;

 private:
  struct Raster;
  QWidget* panel(Raster& raster, QLabel*& header, QToolButton*& insert, QToolButton*& remove,
                 QToolButton*& exportieren, const char* prefix);
  void summen();

  TStundentafelForm form_;
  TkvStorage* storage_;
  std::unique_ptr<Raster> estat_, faecher_;
};

// True when closed with OK; the table's lines are then replaced.
bool ShowStundentafel(Plan& plan, TStundentafel& tafel, TkvStorage* storage, QWidget* parent = nullptr);

}  // namespace tessera
