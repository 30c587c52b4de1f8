// The selection dialogs of the list print jobs and the dialog that edits a list print format.
// The course planner's main window hands them its plan, the plan file's name and its settings
// store through the environment below.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "planprint/listendruck.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tessera {

class FontField;
class Plan;
class TkvPropSaver;
class TkvStorage;

// What the print dialogs use of the program and its main window.
struct TListenDruckUmgebung {
  // The program's current plan and its file's name, asked at each use (a load replaces the
  // plan); the start-up sets them.
  std::function<Plan*()> plan;
  std::function<std::string()> planFileName;
  TkvStorage* storage = nullptr;  // the main window's settings store
  // Makes a year group the one the course planner works on (the per-user option Jahrgang).
  std::function<void(const std::string&)> setJahrgang;
  // The print dialog; ExecutePrintDlg unless a test replaces it.
  TPrintDialogFn printDialog;
};
TListenDruckUmgebung& ListenDruckUmgebung();
// The environment's plan (nullptr without one) and file name.
Plan* ListenDruckPlan();
std::string ListenDruckDateiname();
TPrintDialogFn ListenDruckDialog();

// The year-group box and the student list that the student-list and timetable dialogs share.
void FillJahrgaenge(QComboBox& box, const Plan& plan);
void FillSchueler(QListWidget& list, TKlasse* klasse);
std::vector<TSchueler*> SelectedSchueler(const QListWidget& list);
TKlasse* SelectedKlasse(const QComboBox& box);

class TListendruckDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TListendruckDlg(QWidget* parent = nullptr);
  QComboBox* cbxJahrgang;
  QListWidget* lbxSchueler;
  QPushButton* btnAlle;
  QPushButton* btnDrucken;
  QPushButton* btnVorschau;
  QToolButton* btnFormat;
  void Activate();
  void UpdateButtons();
  void Run(bool preview);

 protected:
  void showEvent(QShowEvent* e) override;
};

class TKurselistendruckDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TKurselistendruckDlg(QWidget* parent = nullptr);
  QComboBox* cbxJahrgang;
  QCheckBox* cbxFaecher;
  QLabel* lblListe;
  QListWidget* lbxListe;
  QPushButton* btnAlle;
  QPushButton* btnDrucken;
  QPushButton* btnVorschau;
  QToolButton* btnFormat;
  void Activate();
  void Refill();
  void UpdateButtons();
  void Run(bool preview);
  // The dialog's lines, in list order: a course event or a subject each.
  std::vector<TKurslistenEintrag> SelectedItems() const;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  std::vector<TKurslistenEintrag> lines_;
};

class TStammdatenDruckenDlg : public QDialog {
  Q_OBJECT
 public:
  TStammdatenDruckenDlg(TStammdatenArt art, TStammdaten& list,
                        std::vector<TStammdatenSpalte> columns, QWidget* parent = nullptr);
  ~TStammdatenDruckenDlg() override;
  QPlainTextEdit* edtBemerkung;
  QPushButton* btnDrucken;
  QPushButton* btnVorschau;
  QToolButton* btnFormat;
  TkvPropSaver* PropSaver;
  void Run(bool preview);

 private:
  TStammdatenArt art_;
  TStammdaten& list_;
  std::vector<TStammdatenSpalte> columns_;
};

class TListenDruckformatDlg : public QDialog {
  Q_OBJECT
 public:
  TListenDruckformatDlg(const std::string& name, TListeDruckformat& format,
                        QWidget* parent = nullptr);
  FontField* edtUeberschrift;
  FontField* edtDetailbereich;
  QWidget* edtRand[4];  // left, right, top, bottom (cm)
  QComboBox* cbxAusrichtung;
  QCheckBox* cbxNeueSeite;
  FontField* edtKopfFont;
  QPlainTextEdit* edtKopfText;
  QComboBox* cbxKopfAusrichtung;
  FontField* edtFussFont;
  QPlainTextEdit* edtFussText;
  QComboBox* cbxFussAusrichtung;
  QPlainTextEdit* edtBemerkung;
  QComboBox* cbxBemerkungAusrichtung;
  FontField* edtBemerkungFont;
  // Writes every control back into the format.
  void Store();

 private:
  TListeDruckformat& format_;
};

void ShowSchuelerlisteDrucken();
void ShowKurslistenDrucken();
void ShowStammdatenDrucken(TStammdatenArt art, TStammdaten& list,
                           const std::vector<TStammdatenSpalte>& columns);
// True on OK: the format is changed and the print-format file saved.
bool EditListeDruckformat(const std::string& name, TListeDruckformat& format);

}  // namespace tessera
