// The course planner's courses view: the course elements of the year group in editable grids,
// one page per course kind, with the course commands (insert, edit, duplicate, dissolve,
// create, sort, delete all, correct the blocks, copy, export) and the tool window's pages.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "courseplanning/ui/kursplanhost.h"
#include "foundation/controls/virtualdata.h"

class QAction;
class QMenu;
class QTabWidget;

namespace tessera {

class TDataGrid;
class TKlasse;
class TLookupModul;
class TVeranstaltung;

// The pages in their order: kind codes 2, 1 and 0.
enum TKursSeite { ksLeistungskurse, ksGrundkurse, ksKurse, ksAnzahl };

inline constexpr const char* KurseLayoutKeys[ksAnzahl] = {
    "\\Software\\ORVANE SOFTWARE\\Tessera 4\\Fenster\\Kurse\\LK",
    "\\Software\\ORVANE SOFTWARE\\Tessera 4\\Fenster\\Kurse\\GK",
    "\\Software\\ORVANE SOFTWARE\\Tessera 4\\Fenster\\Kurse\\Kurse"};

class TKurseFenster : public QWidget, public TKursView {
  Q_OBJECT
 public:
  TKurseFenster(TKursplanHost& host, QWidget* parent = nullptr);
  ~TKurseFenster() override;

  void Neuladen();
  void AktualisiereDaten();
  void UpdateCommands();
  void MeldeAuswahl();
  // The course of the current record of the page on show, or none.
  TVeranstaltung* GetKurs() const;
  TKlasse* Jahrgang() const { return klasse_; }
  TKursSeite Seite() const;
  bool IsSeiteSichtbar(TKursSeite seite) const;
  void SetSeite(TKursSeite seite);
  TDataGrid& Grid(TKursSeite seite) const { return *grids_[seite]; }
  TVirtualData& Daten(TKursSeite seite) { return daten_[seite]; }
  const std::vector<TVeranstaltung*>& Liste(TKursSeite seite) const { return listen_[seite]; }
  bool PostEdit();

  // The commands of the courses menu.
  void KurselementEinfuegen();
  void KurselementEditieren();
  void KurselementDuplizieren();
  void KurselementAufloesen();
  void KurseErstellen();
  void KurseSortieren();
  void AlleKurseLoeschen();
  void BloeckeKorrigieren();
  void KurseKopieren();
  void Exportieren();
  void KursePassendeBloecke();
  void KursePassendeLehrer();
  void KurseSchuelerAnzeigen();
  void KlassenBearbeiten();

  // TKursView
  void PlanGeaendert(QObject* sender) override;
  void AuswahlGeaendert(QObject* selection) override;
  void PostPendingEdits() override { PostEdit(); }
  void DropPlan() override;

  QTabWidget* PageControl = nullptr;
  QMenu* PopupMenu = nullptr;
  QAction* Popup(const std::string& name) const;

 protected:
  void hideEvent(QHideEvent* e) override;

 private:
  // The view leaves the client panel.
  void schliessen();
  void declareFields(TKursSeite seite);
  void buildColumns(TKursSeite seite);
  void fillKursliste(TKursSeite seite);
  void getValue(TKursSeite seite, int pos, const TField& field, Variant& value);
  void setValue(TKursSeite seite, int pos, const TField& field, const Variant& value);
  void modified();
  void buildPopup();
  void storeLayouts() const;
  void zeigeArbeitsseite(int seite);
  TLookupModul& lookup();

  TKursplanHost& host_;
  TKlasse* klasse_ = nullptr;
  std::array<TVirtualData, ksAnzahl> daten_;
  // Go before the record sources their models are linked to.
  std::array<std::unique_ptr<TDataGrid>, ksAnzahl> grids_;
  std::array<std::vector<TVeranstaltung*>, ksAnzahl> listen_;
  bool layoutRestored_ = false;
  std::unique_ptr<TLookupModul> eigenesLookup_;
  std::map<std::string, QAction*> popup_;
};

// The one courses view, none while it is closed.
TKurseFenster* KurseFenster();
void ShowKurseFenster(TKursplanHost& host, QWidget* container);
// The courses menu's commands, the courses view (F6) and "Schülervorgaben..." for a table of
// commands; `reg` registers one handler by command name.
void RegisterKurseBefehle(const std::function<void(const char*, std::function<void()>)>& reg, TKursplanHost& host,
                          QWidget* container);

}  // namespace tessera
