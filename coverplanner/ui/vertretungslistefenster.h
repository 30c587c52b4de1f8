// TVertretungslisteFenster is the window the user calls "Änderungsliste" (F4), the change list: the
// raw view of the plan's teacher changes, class absences and resets of missed hours in three grids
// over their record sources, with the edits of free texts, room and reason, and the row commands.
#pragma once

#include "coverplanner/ui/vertretungskind.h"
#include "coverplanner/vertretungsliste.h"
#include "foundation/controls/virtualdata.h"
#include "foundation/io/containers.h"
#include "gridcontrols/ui/mdivorfahre.h"

class QAction;
class QMenu;
class QTabWidget;

namespace tessera {
class TDataGrid;
class TKlassenVE;
class TLehrerVE;
class TZurueckVE;
}  // namespace tessera

namespace tessera::coverdesk {

class TAppFenster;

class TVertretungslisteFenster : public TMDIFenster, public TVertretungsKind {
  Q_OBJECT
 public:
  TVertretungslisteFenster(TMDIHost& host, uint8_t type);
  TVertretungslisteFenster(TMDIHost& host, const std::string& key, const std::string& section,
                           uint8_t type, const std::string& winID);
  ~TVertretungslisteFenster() override;

  // The one open change list; null when none.
  static TVertretungslisteFenster* Instance();

  void FormCreate() override;
  void FormActivate() override;
  void PlanGeaendert(QObject* sender) override;
  void WocheGeaendert(QObject*) override {}
  void PostEdits() override;

  void Aktualisieren();
  void UpdateAktionen();
  const TListenAktionen& Aktionen() const { return aktionen_; }
  TListenTab Tab() const;
  // The record of the active grid's current row; null when none.
  TLehrerVE* AktuellerLehrerVE() const;
  TKlassenVE* AktuellerKlassenVE() const;
  TZurueckVE* AktuellerZurueckVE() const;

  void InfoEinfuegen();
  void InfoBearbeiten();
  void ZusatzunterrichtEinfuegen();
  void ZusatzunterrichtBearbeiten();
  void ZeileLoeschen();
  void WiderspruchLoeschen();
  void Exportieren();
  TDataGrid& AktivesGrid() const;

  QTabWidget* pgcListen = nullptr;
  TDataGrid *grdLehrer = nullptr, *grdKlassen = nullptr, *grdZurueckgesetzt = nullptr;
  QMenu* PopupMenu = nullptr;
  QAction *popInfoEinfuegen = nullptr, *popInfoBearbeiten = nullptr, *popZusatzEinfuegen = nullptr,
          *popZusatzBearbeiten = nullptr, *popZeileLoeschen = nullptr, *popWiderspruch = nullptr;

 private:
  TAppFenster& app();
  void build();
  void buildLehrerDS();
  void geaendert();
  template <class R>
  R* aktuell(const TDataGrid* grid, const TObjectContainer<R>& list) const;

  TVirtualData lehrerDS_, klassenDS_, zurueckDS_, raumLookup_, grundLookup_;
  std::vector<std::string> raeume_, gruende_;
  TListenAktionen aktionen_;
};

// Shows the change list, or brings the open one to the front.
TVertretungslisteFenster* ShowVertretungsliste(TAppFenster& app);
// F4, the list's edit commands and its desktop kind in the main window.
void RegisterVertretungsliste(TAppFenster& app);

}  // namespace tessera::coverdesk
