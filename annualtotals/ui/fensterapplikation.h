// The only window of tallydesk: pick a folder of plan files, see their validity, set the
// period, the list kind, the counting rule and the filters, compute, and see and export the
// sums per teacher or class or the grouped change rows.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "annualtotals/berechnenmodul.h"
#include "annualtotals/ergebnistabelle.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QTableWidget;
class QTreeWidget;
class QToolButton;
class QWidget;

namespace tessera {

class TBasaltButton;
class TDatumEdit;
class TBasaltImageList;
class TkvPropSaver;
class TkvStorage;
class TMruEdit;
class TOptLokal;

namespace tally {
inline constexpr const char* Titel = "Tessera 5 :: Jahressummen";
inline constexpr const char* OrdnerFehler =
    "Das Verzeichnis \"%s\" existiert nicht. Bitte geben Sie ein existierendes Verzeichnis an.";
inline constexpr const char* OrdnerHinweis =
    "Klicken Sie auf \"Suchen\" und wählen Sie den Ordner, in dem sich die Plandateien für den "
    "Zeitraum befinden, für den Sie die Summen berechnen möchten. ";
inline constexpr const char* KeineDaten = "Keine Daten für die Filterangaben gefunden.";
inline constexpr const char* StoreRoot = "Software\\ORVANE SOFTWARE\\Tessera 5 A";
inline constexpr const char* StoreSection = "ApplikationsFenster";
// Help contexts: the window, the period's two date edits.
inline constexpr int HilfeFenster = 10000;
inline constexpr int HilfeZeitraumVon = 10264;
inline constexpr int HilfeZeitraumBis = 10265;
}  // namespace tally

class TAppFenster : public QMainWindow {
  Q_OBJECT
 public:
  // The storage keeps the window's settings; options give the update check (both may be
  // null). sampleFolder is shown in the folder edit when no folder has been chosen yet.
  TAppFenster(TBerechnenModul& modul, TkvStorage* storage, TOptLokal* options,
              const std::string& sampleFolder, QWidget* parent = nullptr);
  ~TAppFenster() override;

  // The folder edit's text; ScanOrdner reads it.
  QString Ordner() const;
  void SetOrdner(const QString& folder);
  void ScanOrdner();
  bool CheckZeitraum() const;
  // Berechnen: checks the period and runs the computation.
  void cmdAnsichtBerechnenClick();
  void UpdateErgebnis();
  void UpdateAktionen();
  // Writes the visible result grid; .xlsx or .html by the name's extension.
  void ExportTo(const std::string& fileName);
  // The table the export writes.
  TTabelle SichtbareTabelle() const;
  void AddAenderung(TPlanStammdatum& item, const TAenderung& row);
  // The start-up after the window is shown: update check and folder scan.
  void WMStartup();
  // F1: the help page at the context of the focused control.
  void ShowHilfe();

  // The window's controls, for the settings and the tests.
  QLineEdit* cmdAnsichtOrdner = nullptr;
  QAction *cmdDateiSuchen = nullptr, *cmdDateiAktualisieren = nullptr,
          *cmdAnsichtBerechnen = nullptr, *cmdAnsichtExportieren = nullptr,
          *cmdDateiBeenden = nullptr, *cmdHilfeUpdate = nullptr, *cmdHelpInfo = nullptr;
  QTabWidget* pages = nullptr;
  QWidget *tshAuswahl = nullptr, *tshErgebnis = nullptr, *tshAenderungen = nullptr;
  QTableWidget* grdDateien = nullptr;
  QLabel* lblDateienHinweis = nullptr;
  QComboBox *cbxListe = nullptr, *cbxStundenart = nullptr, *cbxSummentyp = nullptr;
  TMruEdit* edtLehrerFehlgrund = nullptr;
  QLabel* lblLehrerFehlgrund = nullptr;
  TBasaltButton* btnClearFehlgrund = nullptr;
  TDatumEdit *edtZeitraumVon = nullptr, *edtZeitraumBis = nullptr;
  TMruEdit *edtKlasse = nullptr, *edtLehrer = nullptr, *edtFach = nullptr,
           *edtFachschluessel = nullptr, *edtFachstatus = nullptr, *edtUnterrichtsart = nullptr,
           *edtAbteilung = nullptr;
  QWidget* ergebnisKopf = nullptr;
  QTableWidget* grdErgebnis = nullptr;
  // The fixed band: "Name" and "Summe" over grdErgebnis's left edge.
  QTableView* grdErgebnisFix = nullptr;
  QLabel* lblKeineDaten = nullptr;
  QTreeWidget* grdAenderungen = nullptr;
  QLabel* lblAenderungenFuss = nullptr;
  QToolButton* btnExpand = nullptr;
  QLabel* statusPanel = nullptr;

  const std::vector<TAenderungsZeile>& Aenderungen() const { return aenderungen_; }
  bool ErgebnisSichtbar() const;
  bool AenderungenSichtbar() const;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void buildMenus();
  QWidget* buildAuswahl();
  QWidget* buildErgebnis();
  QWidget* buildAenderungen();
  void buildSettings();
  void addPlanDatei(const std::string& datei);
  void fillDateien();
  void fillAenderungen();
  void setStatusText(const QString& text);
  void showPage(QWidget* page);
  void cmdAnsichtSuchenClick();
  void cmdAnsichtExportierenClick();
  void cmdHilfeUpdateClick();
  void cbxListeChange();
  TFilter filterAusFenster() const;

  TBerechnenModul& modul_;
  TkvStorage* storage_;
  TOptLokal* options_;
  std::string sampleFolder_;
  TkvPropSaver* saver_ = nullptr;
  TBasaltImageList* images_ = nullptr;
  std::vector<TErgebnisBand> bands_;
  std::vector<TAenderungsZeile> aenderungen_;
  std::unordered_map<const TPlanStammdatum*, double> soll_;
  int sollPlan_ = -1;
  bool started_ = false;
};

}  // namespace tessera
