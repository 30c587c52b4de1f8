// The editor of all master data of a plan: one page per master-data list, each page a
// data-aware grid over the list's record source, and the commands of the main window's
// master-data edit menu and the window's popup menu.
#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "courseplanning/ui/kursplanhost.h"
#include "courseshell/stammdatenquelle.h"
#include "foundation/core/colors.h"

class QAction;
class QMenu;
class QTabWidget;

namespace tessera {

class TDataGrid;
class TkvPropSaver;
class TLookupModul;

namespace coursedesk {

class TAppFenster;

class TStammdatenFenster : public QWidget, public TKursView {
  Q_OBJECT
 public:
  // The window sets the global reference; the pages are loaded by the caller's Erzeugen.
  TStammdatenFenster(TAppFenster& app, QWidget* parent = nullptr);
  ~TStammdatenFenster() override;

  // The creation steps: the variant's column changes come before.
  void Erzeugen();

  QTabWidget* PageControl = nullptr;
  QMenu* PopupMenu = nullptr;
  QAction* popEditierbar = nullptr;
  bool Editierbar = true;
  TStammdatum* KopierQuelle = nullptr;

  TDataGrid& Grid(TStammdatenArt art) const;
  TStammdatenQuelle& Quelle(TStammdatenArt art) const;
  TStammdatenArt AktiveArt() const;
  TDataGrid& AktivesGrid() const { return Grid(AktiveArt()); }
  TStammdatenQuelle& AktiveQuelle() const { return Quelle(AktiveArt()); }
  TStammdatum* Aktuell() const;
  Plan& GetPlan() const;

  void UpdateBeschriftungen();
  void Reload();
  virtual void UpdateCommands();
  // The activation: the main window's master-data edit menu.
  virtual void Aktivieren();
  // Posts a pending edit of the active page and sets the modified flag.
  void EingabeUebernehmen();

  // The commands.
  void Neu();
  void Loeschen();
  void DetailsKopieren();
  void DetailsEinfuegen();
  void Drucken();
  void Exportieren();
  void Sortieren();
  void FarbeAendern();
  void FarbenVorbesetzen();
  void FarbenSetzen(bool loeschen);
  void SetFarbe(tessera::TColor colour);
  void SpaltenBearbeiten();
  void SollBerechnungBearbeiten();
  void PeriodeWochenBearbeiten();
  void WochenAktualisieren();
  void StundentafelFaecherBearbeiten();
  void StundentafelProfilWaehlen();
  void LehrerFaecherBearbeiten();
  void LehrerAbteilungenBearbeiten();
  void FachRaeumeBearbeiten();
  void BereichRaeumeBearbeiten();
  void SchuelerVersetzen();
  // The current item's week plan, or the current area's supervision plan.
  void PlanfensterAnzeigen();
  void KombinationFaecherBearbeiten();
  void SymbolLaden();
  void SymbolLoeschen();

  // TKursView
  void PlanGeaendert(QObject* sender) override;
  void PostPendingEdits() override { EingabeUebernehmen(); }
  void DropPlan() override;

  // The system dialogs; tests answer them here.
  std::function<std::optional<tessera::TColor>(tessera::TColor start)> AskColor;
  std::function<std::optional<std::string>()> AskSymbolFile;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  TAppFenster& App() const { return app_; }
  // The settings of a page's grid layout, empty for none.
  virtual std::string LayoutKey(TStammdatenArt) const { return {}; }
  // After a record of the page was posted.
  virtual void NachPost(TStammdatenArt) {}

 private:
  struct Seite;
  void buildPage(TStammdatenArt art);
  void buildPopup();
  void gridDoubleClicked(TStammdatenArt art);
  void gridKeyUp(TStammdatenArt art, int key);
  void listeZuordnen(const char* command);
  void setTextFeld(const char* field, const std::string& text);
  // Posts a pending edit of the page; false when it was refused.
  bool seitePosten(TStammdatenArt art);
  void updateKursmodus();

  TAppFenster& app_;
  std::unique_ptr<TLookupModul> ownLookup_;
  TLookupModul* lookup_;
  std::array<std::unique_ptr<Seite>, StammdatenArten> seiten_;
  std::mt19937 random_;
  bool updating_ = false;
  TkvPropSaver* propSaver_ = nullptr;
  int seite_ = 0;  // the page shown before a page change
  bool zurueck_ = false;
};

// The open master-data window; null while none is open.
TStammdatenFenster* StammdatenFenster();

// The main window's master-data commands, forwarded to the open window.
void RegisterStammdatenBefehle(TAppFenster& app);

}  // namespace coursedesk
}  // namespace tessera
