// The small dialogs on one course element or the year group: insert and edit a course
// element, its weekly duration, sorting the courses of one kind, the source year group of a
// copy, and the classes of a course.
#pragma once

#include <QDialog>

#include <cstdint>

#include "courseplanning/kursdialoge.h"
#include "courseplanning/ui/listezuordnen.h"
#include "model/plandaten.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tessera {

class TKlasse;
class TkvStorage;
class TVeranstaltung;

class TKurselementEinfuegenDialog : public QDialog {
  Q_OBJECT
 public:
  TKurselementEinfuegenDialog(TKlasse& jahrgang, int kindCode, QWidget* parent = nullptr);
  TVeranstaltung* Erstellen();

  QComboBox* cbxKuerzel = nullptr;
  QSpinBox* edtKursNr = nullptr;
  QCheckBox* cbtOhneKursNr = nullptr;
  QPushButton *btnOK = nullptr, *btnAbbrechen = nullptr;

 private:
  TKlasse& jahrgang_;
  int kind_;
};

class TKurselementEditierenDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TKurselementEditierenDialog(TVeranstaltung& kurs, QWidget* parent = nullptr);
  void Speichern();

  QLineEdit* edtKuerzel = nullptr;
  QSpinBox* edtKursNr = nullptr;
  QCheckBox *cbtOhneKursNr = nullptr, *cbxBeifach = nullptr;
  QComboBox* cbxFachstatus = nullptr;
  QPushButton *btnOK = nullptr, *btnAbbrechen = nullptr;

 private:
  TVeranstaltung& kurs_;
};

class TKurseigenschaftenDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TKurseigenschaftenDialog(TVeranstaltung& kurs, QWidget* parent = nullptr);
  // False for a text that is no duration: nothing changes then.
  bool Speichern(const TTerminOptionen& opt);

  QLineEdit* edtDauer = nullptr;
  QPushButton *btnOK = nullptr, *btnAbbrechen = nullptr;

 private:
  TVeranstaltung& kurs_;
};

class TSortierenDialog : public QDialog {
  Q_OBJECT
 public:
  TSortierenDialog(const QStringList& felder, QWidget* parent = nullptr);

  QComboBox *cbxFelder = nullptr, *cbxRichtung = nullptr;
  QPushButton *btnOK = nullptr, *btnAbbrechen = nullptr;
};

class TKurseSortierenDialog : public TSortierenDialog {
  Q_OBJECT
 public:
  explicit TKurseSortierenDialog(QWidget* parent = nullptr);
  void Sortieren(TKlasse& jahrgang, int kindCode) const;
};

class TVeranstaltungenKopierenDlg : public QDialog {
  Q_OBJECT
 public:
  TVeranstaltungenKopierenDlg(TKlasse* jahrgang, QWidget* parent = nullptr);
  TKlasse* Klasse() const;
  // 0 without blocks, 1 the same blocks, 2 new blocks.
  uint8_t Blockmodus() const;

  QComboBox* cbxKlasse = nullptr;
  QCheckBox *cbxOhneRaeume = nullptr, *cbxOhneLehrer = nullptr;
  QRadioButton *rbnOhneBlock = nullptr, *rbnMitGleichemBlock = nullptr, *rbnMitNeuemBlock = nullptr;
  QPushButton *btnOK = nullptr, *btnAbbrechen = nullptr;

 private:
  TKlasse* jahrgang_;
};

class TKlassenlisteDialog : public TListeZuordnenDialog {
  Q_OBJECT
 public:
  explicit TKlassenlisteDialog(TVeranstaltung& kurs, QWidget* parent = nullptr);
  void FillVerfuegbar();
  void Speichern();

  QCheckBox* cbxAbteilung = nullptr;

 private:
  TVeranstaltung& kurs_;
};

TVeranstaltung* ShowKurselementEinfuegen(TKlasse& jahrgang, int kindCode, QWidget* parent = nullptr);
bool ShowKurselementEditieren(TVeranstaltung& kurs, QWidget* parent = nullptr);
bool ShowKurseigenschaften(TVeranstaltung& kurs, const TTerminOptionen& opt, QWidget* parent = nullptr);
bool ShowKurseSortieren(TKlasse& jahrgang, int kindCode, QWidget* parent = nullptr);
bool ShowKlassenliste(TVeranstaltung& kurs, TkvStorage* storage, QWidget* parent = nullptr);

}  // namespace tessera
