// The import and export dialogs of coursedesk: they collect a file type, a file and the
// type's options, and on OK store them in the settings the jobs read.
#pragma once

#include <QDialog>

#include "exchange/dialogformen.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace tessera {

class TkvPropSaver;
class TkvStorage;

class TImportDialog : public QDialog {
  Q_OBJECT
 public:
  // `storage` keeps the controls from one use to the next; none keeps nothing.
  TImportDialog(TImportEinstellungen& einstellungen, TkvStorage* storage, QWidget* parent = nullptr);
  ~TImportDialog() override;

  TImportForm Form() const;
  void UpdateControls();

  QComboBox* cbxDateityp;
  QLineEdit* edtDateiname;
  QPushButton* btnDateiname;
  QStackedWidget* pages;
  QCheckBox *cbxVeranstaltungen, *cbxStammdaten, *cbxSchuelerdaten, *cbxGleicheBlockNr, *cbxSperrungen;
  QGroupBox *grpSchluesseltyp, *grpTrennzeichen;
  QList<QRadioButton*> schluesseltyp, trennzeichen;
  QLineEdit* edtSkript;
  QPushButton* btnSkript;
  QCheckBox* lusd[5];
  QPushButton *btnOK, *btnAbbrechen;

  void accept() override;

 private:
  void browse(QLineEdit* edit, const std::string& filter);
  TImportEinstellungen& einstellungen_;
  TkvPropSaver* saver_ = nullptr;
};

class TExportDialog : public QDialog {
  Q_OBJECT
 public:
  TExportDialog(TExportEinstellungen& einstellungen, TkvStorage* storage, QWidget* parent = nullptr);
  ~TExportDialog() override;

  TExportForm Form() const;
  void UpdateControls();

  QComboBox* cbxDateityp;
  QLineEdit* edtDateiname;
  QPushButton* btnDateiname;
  QStackedWidget* pages;
  QCheckBox *cbxVeranstaltungen, *cbxFachkombinationen, *cbxSchueler, *cbxStammdaten;
  QLineEdit* edtSkript;
  QPushButton* btnSkript;
  QSpinBox *edtJahr, *edtAbschnitt;
  QCheckBox* cbxSchulnr;
  QLabel* lblSchulNr;
  QLineEdit* edtSchulNr;
  QPushButton *btnOK, *btnAbbrechen;

  void accept() override;

 private:
  void dateitypGeaendert();
  TExportEinstellungen& einstellungen_;
  TkvPropSaver* saver_ = nullptr;
};

// The show functions: true when the dialog closed with OK (the settings then hold the choices).
bool ShowImportDialog(TImportEinstellungen& einstellungen, TkvStorage* storage, QWidget* parent);
bool ShowExportDialog(TExportEinstellungen& einstellungen, TkvStorage* storage, QWidget* parent);

}  // namespace tessera
