// The absence dialogs (one period of a teacher, class or room), the absence overview
// "Fehlzeiten" and the absence-reason statistics. Each binds its controls to the plain form
// model or rows and is shown modally through the runner.
#pragma once

#include <QDialog>

#include "coverplanner/fehlzeitdialoge.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTreeWidget;
class QVBoxLayout;

namespace tessera {
class TAbteilung;
class TkvStorage;
}

namespace tessera::coverdesk {

class TFehlzeitDialog : public QDialog {
  Q_OBJECT
 public:
  TFehlzeitDialog(TFehlzeitForm& form, TkvStorage* storage, QWidget* parent = nullptr);
  TFehlzeitForm& Form;
  QDateEdit *edtDatumVon = nullptr, *edtDatumBis = nullptr;
  QSpinBox *edtVon = nullptr, *edtBis = nullptr;
  QPushButton *btnOK = nullptr, *btnAbbrechen = nullptr;

  // OK: the form takes the controls' values; the dialog closes only when they pass the checks.
  void accept() override;

 protected:
  virtual void lesen();
  // The variants' controls go here, below the period.
  QGridLayout* extra = nullptr;
};

class TFehlzeitLehrerDialog : public TFehlzeitDialog {
  Q_OBJECT
 public:
  TFehlzeitLehrerDialog(TFehlzeitForm& form, TkvStorage* storage, QWidget* parent = nullptr);
  QComboBox* cbxFehlgrund = nullptr;
  QCheckBox* cbxVerrechnen = nullptr;

 protected:
  void lesen() override;
};

// The class and room variants: an info text with its predefined choices and a note.
class TFehlzeitInfoDialog : public TFehlzeitDialog {
  Q_OBJECT
 public:
  TFehlzeitInfoDialog(TFehlzeitForm& form, TkvStorage* storage, QWidget* parent = nullptr);
  QComboBox* cbxInfo = nullptr;
  QLineEdit* edtBemerkung = nullptr;

 protected:
  void lesen() override;
};

class TFehlzeitKlasseDialog : public TFehlzeitInfoDialog {
  Q_OBJECT
 public:
  using TFehlzeitInfoDialog::TFehlzeitInfoDialog;
};

class TFehlzeitRaumDialog : public TFehlzeitInfoDialog {
  Q_OBJECT
 public:
  using TFehlzeitInfoDialog::TFehlzeitInfoDialog;
};

// The variant of the form's kind; true on OK, with the form holding the values.
bool ShowFehlzeitDialog(TFehlzeitForm& form, TkvStorage* storage, QWidget* parent);

// The grid layout of the overview in the user's registry tree.
inline constexpr const char* FehlzeitenLayoutKey =
    "\\Software\\ORVANE SOFTWARE\\Tessera 5\\Fenster\\FehlzeitenUebersicht";

class TFehlzeitenDialog : public QDialog {
  Q_OBJECT
 public:
  TFehlzeitenDialog(Plan& plan, TkvStorage* storage, QWidget* parent = nullptr);
  ~TFehlzeitenDialog() override;
  void Fill();
  QTreeWidget* grdView = nullptr;
  QPushButton *btnExportieren = nullptr, *btnExpandieren = nullptr, *btnSchliessen = nullptr;
  QCheckBox* cbxNurHeute = nullptr;
  // The filter of the date, relative to today (the texts of DatumsfilterTexte).
  QComboBox* cbxDatum = nullptr;

 private:
  Plan& plan_;
};

class TFehlgrundstatistikDlg : public QDialog {
  Q_OBJECT
 public:
  TFehlgrundstatistikDlg(Plan& plan, TkvStorage* storage, QWidget* parent = nullptr);
  void Fill();
  QComboBox* cbxAbteilung = nullptr;
  QTableWidget* grdMatrixView = nullptr;
  QPushButton *btnExportieren = nullptr, *btnSchliessen = nullptr;

 private:
  Plan& plan_;
};

// The group "Anzeige" with the department choice ("<alle>", then the departments' short names)
// added to the layout; and the department chosen there, none for "<alle>".
QComboBox* AbteilungsAnzeige(const Plan& plan, QDialog& dialog, QVBoxLayout& layout);
const TAbteilung* GewaehlteAbteilung(const Plan& plan, const QComboBox& box);

void ShowFehlzeitenUebersicht(Plan& plan, TkvStorage* storage, QWidget* parent);
void ShowFehlgrundstatistik(Plan& plan, TkvStorage* storage, QWidget* parent);

}  // namespace tessera::coverdesk
