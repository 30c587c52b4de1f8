// The course planner's options: working environment, backups, views, colours and fonts, the
// subject-choice check scripts, the administration product and the automatic update.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

#include "courseshell/optionenform.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace tessera {

class TEigenschaft;

// One font: name (with a preview of its style), size and colour.
class TSchriftartDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TSchriftartDlg(const TOptFont& font, QWidget* parent = nullptr);
  TOptFont Schrift() const;

  QFontComboBox* cbxName;
  QSpinBox* edtGroesse;
  QPushButton *btnFarbe, *btnOK, *btnAbbrechen;
  std::function<std::optional<int>(int start)> AskColor;

 private:
  TOptFont font_;
};

// True on OK; the font then changed in place.
bool ShowSchriftart(TOptFont& font, QWidget* parent = nullptr);

class TOptionenDialog : public QDialog {
  Q_OBJECT
 public:
  TOptionenDialog(TOptLokal& optionen, TEigenschaft& e, QWidget* parent = nullptr);

  TOptionenWerte Werte() const;

  QTabWidget* PageControl;
  QLineEdit* edtStartdatei;
  QCheckBox *cbxLetzteDatei, *cbxWillkommen, *cbxShareWarning, *cbxBackup, *cbxAutoSicherung;
  QSpinBox *edtAutoSicherung, *edtMRUDateien;
  QCheckBox *cbxGrossKlein, *cbxImmerEditierbar, *cbxNurOberstufe;
  QSpinBox* edtKursSpalten;
  std::array<QLineEdit*, 5> edtFachstatus;
  std::array<QPushButton*, 5> btnFachstatusFont;
  QPushButton *btnText, *btnGesetzt, *btnGesperrt, *btnKorrespondierend, *btnBlockungsmatrix;
  QPushButton *btnJahrgangsuebergreifend, *btnSpezielle;
  QSpinBox* edtSpaltenweite;
  std::array<QLineEdit*, 3> edtSkript;
  QComboBox* cbxKestrel;
  QCheckBox *cbxMerkmal, *cbxAutoUpdate;
  QLineEdit* edtUpdatePaket;
  QPushButton *btnOK, *btnAbbrechen;

  // The system dialogs; tests answer them here.
  std::function<std::optional<int>(int start)> AskColor;
  std::function<bool(TOptFont&)> AskFont;
  std::function<std::optional<std::string>(const QString& filter)> AskFile;

  void done(int result) override;

 private:
  void zeigeFont(QPushButton* b, const TOptFont& f);
  void zeigeFarbe(QPushButton* b, int colour);

  TOptLokal& optionen_;
  TEigenschaft& e_;
  TOptionenWerte werte_;  // fonts and colours as the buttons hold them
};

}  // namespace tessera
