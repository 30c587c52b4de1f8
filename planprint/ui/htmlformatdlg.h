// The HTML timetable-format editor and the lesson-list format editor.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include "planprint/druckformate.h"
#include "planprint/druckformate_forms.h"
#include "planprint/ui/plandruckformatdlg.h"

namespace tessera {

// Editor dialog for an HTML timetable format. It works on two objects: the caller's format through
// format_, and its own form_, the type that Show and Take exchange with the controls.
class TPlanHTMLFormatDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TPlanHTMLFormatDlg(TPlanHTMLformat& format, QWidget* parent = nullptr);
  void UpdateControls();
  void done(int result) override;

  QTabWidget* tabs;
  QLineEdit *name, *selectLink, *prevLink, *nextLink, *wochenLink, *indexUeberschrift,
      *indexBemerkung;
  QComboBox *typ, *tagVon, *tagBis, *headerAlignment, *titleAlignment, *bemerkungAlignment;
  QCheckBox *zusatzinfos, *kuerzel, *bezeichnung, *langname, *anfangszeiten, *endzeiten,
      *sperrungen, *positionenNicht, *zellenuebergreifend, *blockZusammenfassen,
      *bildschirmfarben, *mitDatum, *mitUhrzeit, *kuerzelAlsDateiname;
  QSpinBox *posVon, *posBis, *posMin, *zusammenfassen, *positionsWeite, *tagesWeite,
      *headerSize, *defaultSize, *bemerkungSize;
  QRadioButton *kurz, *lang, *rahmen3d, *rahmenFlach;
  // Each of these three arrays has exactly four slots, so valid indices are 0 to 3 and a loop over
  // one can use the same bounds for the others.
  QComboBox* ausgabe[4];
  QSpinBox* weite[4];
  QCheckBox* zeilenwechsel[4];
  TPlusColorBtn *hintergrund, *sperrung, *tageStunden, *eintrag, *rahmen;
  QFontComboBox *headerFont, *defaultFont, *bemerkungFont;
  QPlainTextEdit* bemerkung;
  QPushButton* ok;

 private:
  void Show(const PlanHTMLFormatForm& f);
  // Being const, it can't touch form_ or repoint a control; results go only into the form passed
  // in.
  void Take(PlanHTMLFormatForm& f) const;
  // A reference, not a copy: the caller's format must outlive the dialog.
  TPlanHTMLformat& format_;
  PlanHTMLFormatForm form_;
};

// Editor dialog for the lesson-list format. Unlike the HTML editor it keeps no intermediate form,
// only the reference to the caller's format, which must outlive it.
class TVAListenDruckformatDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TVAListenDruckformatDlg(TVAListeDruckformat& format, QWidget* parent = nullptr);
  void done(int result) override;

  QTabWidget* tabs;
  QLineEdit* name;
  MarginControls raender;
  QComboBox* seitenausrichtung;
  FontField *ueberschrift, *detailbereich;
  QListWidget* spalten;
  InfozeileControls kopfzeile, fusszeile, bemerkung;

 private:
  TVAListeDruckformat& format_;
};

bool EditPlanHTMLFormat(TPlanHTMLformat& format);
bool EditVAListenDruckformat(TVAListeDruckformat& format);

}  // namespace tessera
