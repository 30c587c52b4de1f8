// The hour-account dialogs: monthly sums with their correction and reset, the missed hours of
// a class absence, credit hours and the predefined info texts. Each shows its plain form.
#pragma once

#include <QDialog>

#include <functional>
#include <optional>

#include "coverplanner/stundenkontendialoge.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace tessera {
class TkvStorage;
class TPlanStammdatum;
}

namespace tessera::coverdesk {

class TAppFenster;

class TMonatssummenDlg : public QDialog {
  Q_OBJECT
 public:
  TMonatssummenDlg(TAppFenster& app, QWidget* parent = nullptr);
  void Fill();
  void UpdateKnoepfe();
  void Zuruecksetzen();
  void Aendern();
  QComboBox* cbxAbteilung = nullptr;
  QTabWidget* pgcStunden = nullptr;
  QTreeWidget *grdVertretung = nullptr, *grdAusfall = nullptr;
  QLabel* lblKeineDaten = nullptr;
  QPushButton *btnZuruecksetzen = nullptr, *btnAendern = nullptr, *btnExportieren = nullptr,
              *btnSchliessen = nullptr;

 private:
  QTreeWidget* aktiv() const;
  TLehrer* lehrerAt(QTreeWidget* grid) const;
  TAppFenster& app_;
  std::vector<TMonatssummenZeile> vertretung_, ausfall_;
};

class TStatistikAendernDialog : public QDialog {
  Q_OBJECT
 public:
  TStatistikAendernDialog(const TStatistikAendernForm& form, QWidget* parent = nullptr);
  QSpinBox* edtWert = nullptr;
};

class TZuruecksetzenDialog : public QDialog {
  Q_OBJECT
 public:
  TZuruecksetzenDialog(TZuruecksetzenForm& form, QWidget* parent = nullptr);
  TZuruecksetzenForm& Form;
  QComboBox *cbxLehrer = nullptr, *cbxMonat = nullptr;
  QDateEdit* edtDatum = nullptr;
  QSpinBox* edtStunden = nullptr;
  QLineEdit* edtInfo = nullptr;
  QPushButton *btnOK = nullptr, *btnAbbrechen = nullptr;
  void accept() override;

 private:
  void zeigen();
};

class TVerrechnenDialog : public QDialog {
  Q_OBJECT
 public:
  TVerrechnenDialog(TVerrechnenForm& form, QWidget* parent = nullptr);
  TVerrechnenForm& Form;
  QTableWidget* grdStunden = nullptr;
  QLabel* lblKeinUnterricht = nullptr;
  QPushButton *btnZuruecksetzen = nullptr, *btnOK = nullptr, *btnAbbrechen = nullptr;
  void Zuruecksetzen();

 private:
  void zeigen();
};

class TAnrechenStdDialog : public QDialog {
  Q_OBJECT
 public:
  TAnrechenStdDialog(TAnrechenStdForm& form, QWidget* parent = nullptr);
  TAnrechenStdForm& Form;
  QSpinBox *edtStunden = nullptr, *edtPosition = nullptr;
  QDateEdit* edtDatum = nullptr;
  void accept() override;
};

class TBemerkungenDialog : public QDialog {
  Q_OBJECT
 public:
  TBemerkungenDialog(const TBemerkungenForm& form, QWidget* parent = nullptr);
  TBemerkungenForm Form() const;
  QPlainTextEdit *memLehrer = nullptr, *memKlassen = nullptr, *memRaeume = nullptr;
  QPushButton *btnKlassenFarbe = nullptr, *btnRaumFarbe = nullptr;
  // The colour chooser; tests answer here.
  std::function<std::optional<TColor>(TColor start)> AskColor;

 private:
  TColor klassenFarbe_ = 0, raumFarbe_ = 0;
};

void ShowMonatssummen(TAppFenster& app);
// The new value; the old one when cancelled.
int32_t ShowStatistikAendern(const TLehrer& teacher, const std::string& caption, int month,
                             int32_t value, QWidget* parent);
// True on OK; the reset is recorded and reported.
bool ShowZuruecksetzenDialog(TAppFenster& app, TLehrer* teacher, int month);
// True on OK: the missed hours are booked and the dialog's resets recorded.
bool ShowVerrechnenDialog(Plan& plan, TKlasse* klasse, TKlassenVE* absence, QWidget* parent);
// True on OK; only a teacher has credit hours.
bool ShowAnrechenStd(Plan& plan, TPlanStammdatum* element, int32_t period, TDateTime date,
                     QWidget* parent);
// True on OK; the plan is then modified.
bool ShowBemerkungenDialog(Plan& plan, QWidget* parent);

// The hour-account commands of the main window.
void RegisterStundenkontenDialoge(TAppFenster& app);

}  // namespace tessera::coverdesk
