// The dialogs "Vertretungen drucken" and "Vertretungen als HTML-Dateien exportieren": one of
// the six substitution lists, a range of days, a filter, a department and comment lines; the
// first prints or previews, the second writes the HTML pages into a folder.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "coverplanner/vertretungendrucken.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace tessera {

class Plan;
class TAbteilung;
class TkvPropSaver;
class TkvStorage;
class TOptLokal;

// What the dialogs use of the main window.
struct TVertretungslistenUmgebung {
  Plan* plan = nullptr;
  TOptLokal* optionen = nullptr;
  TkvStorage* storage = nullptr;
  std::string planFileName;
  // The print library's dialog before printing; tests answer it.
  TVertretungenPrintDialogFn printDialog;
  // The folder picker of the export; tests answer it.
  std::function<std::string(QWidget*, const std::string& current)> chooseFolder;
  // After the designations changed: the main window's plan-change notice.
  std::function<void()> planGeaendert;
};
TVertretungslistenUmgebung& VertretungslistenUmgebung();

inline constexpr int HilfeAbteilung = 10247;
inline constexpr int HilfeBemerkung = 10352;
inline constexpr int HilfeDruckformat = 10351;
inline constexpr int HilfeDrucken = 28443;
inline constexpr int HilfeAbbrechen = 28444;

// The selection both dialogs share.
class TVertretungslistenDlg : public QDialog {
  Q_OBJECT
 public:
  QDateEdit *edtVonDatum, *edtBisDatum;
  QPushButton *btnHeute, *btnMorgen, *btnZurueck, *btnVor;
  QComboBox* cbxFilter;
  QCheckBox* cbnNurAbteilung;
  QComboBox* cbxAbteilung;
  QComboBox* cbxDruckformat;
  QToolButton* btnDruckformat;
  QPlainTextEdit* edtBemerkung;
  TkvPropSaver* PropSaver = nullptr;

  // On activation: empty dates become today, the boxes are filled, the list is the option's.
  void Activate();
  void UpdateControls();
  int Listenart() const;
  TDateTime VonDatum() const;
  TDateTime BisDatum() const;
  void SetVonDatum(TDateTime d);
  void SetBisDatum(TDateTime d);
  const TAbteilung* Abteilung() const;  // none unless "Nur für Abteilung" holds one
  std::vector<std::string> Bemerkung() const;
  std::string Filter() const;

 protected:
  TVertretungslistenDlg(bool html, QWidget* parent);
  ~TVertretungslistenDlg() override;
  QWidget* auswahlSeite();
  void setupSaver(const std::vector<QString>& extra);
  void done(int result) override;
  Plan& plan() const;
  virtual void onVonGeaendert();

 private:
  void fillFilter();
  bool html_;
  bool activated_ = false;
};

class TVertretungenDruckenDlg : public TVertretungslistenDlg {
  Q_OBJECT
 public:
  explicit TVertretungenDruckenDlg(QWidget* parent = nullptr);
  QPushButton *btnPrint, *btnPreview, *btnAbbrechen;
  void Run(bool preview);

 protected:
  void showEvent(QShowEvent* e) override;
};

class TVertretungenHTMLExportDlg : public TVertretungslistenDlg {
  Q_OBJECT
 public:
  explicit TVertretungenHTMLExportDlg(QWidget* parent = nullptr);
  QTabWidget* tabs;
  QCheckBox* cbxHeuteMorgen;
  QLineEdit* edtHtmlOrdner;
  QLabel* lblHtmlOrdnerHinweis;
  QToolButton* btnHtmlOrdner;
  QSpinBox* edtSpaltenanzahl;
  QLineEdit* edtHtmlIndexDatei;
  QToolButton* btnHtmlIndexDatei;
  QCheckBox* cbxAllelDateienLoeschen;
  QPushButton *btnOK, *btnAbbrechen;
  // The steps of OK: options, folder and index checks, the export; false keeps it open.
  bool Ausfuehren();

 protected:
  void showEvent(QShowEvent* e) override;
  void onVonGeaendert() override {}
};

void ShowVertretungenDrucken();
void ShowVertretungenHTMLExport();

}  // namespace tessera
