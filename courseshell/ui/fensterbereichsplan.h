// TBereichsplanFenster: the supervision plan of one supervision area in a week grid, a child
// window of either planner (window kind 8). It steps through the plan's areas and copies the
// supervisions of another week into the shown one.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "courseshell/ui/kursmdifenster.h"

class QAction;
class QMenu;

namespace tessera {

class TBereich;
class TPlanerHost;
class TStundenplanFrame;
struct TWochenplanUmgebung;

inline constexpr int HilfeBereichsplan = 88730;
inline constexpr const char* BereichsplanSection = "BereichsplanFenster";
inline constexpr const char* BereichsplanWochenText =
    "Bitte wählen Sie die Woche, aus der Sie den Aufsichtsplan übernehmen wollen:";

class TBereichsplanFenster : public TKursMDIFenster {
  Q_OBJECT
 public:
  TBereichsplanFenster(TMDIHost& host, uint8_t winType, TPlanerHost& planer);
  // Recreated from the desktop: WinID names the area.
  TBereichsplanFenster(TMDIHost& host, const std::string& desktopKey, const std::string& desktopSection,
                       uint8_t winType, const std::string& winID, TPlanerHost& planer);
  ~TBereichsplanFenster() override;

  // The area-plan window that was activated last; null when it is gone.
  static TBereichsplanFenster* Aktuell();

  TBereich* Bereich() const { return bereich_; }
  void SetBereich(TBereich* area);
  void Fill();
  // The plan changed: closes the window when its area is gone, else fills it again.
  void PlanGeaendert(QObject* sender);
  // The selected week changed.
  void WocheGeaendert(QObject* sender);
  void grdPlanGotoNextData();
  void grdPlanGotoPrevData();
  void AufsichtenUebernehmen();

  void FormCreate() override;
  void FormActivate() override;

  TStundenplanFrame* frmPlan;
  QMenu* PopupMenu;
  QAction *actAufsichtslehrerAnzeigen, *actAufsichtLoeschen, *actAufsichtenUebernehmen;
  // The week dialog; tests answer it.
  std::function<std::optional<int>()> AskWoche;

 private:
  void build();
  bool bereichDa() const;
  TPlanerHost& planer_;
  TBereich* bereich_ = nullptr;
};

// Shows the area in the window, or in a new one made by `neu` when there is none; a window
// that is already there comes to the front.
TBereichsplanFenster* ShowBereichsplan(TBereich* area, TBereichsplanFenster* window,
                                       const std::function<TBereichsplanFenster*()>& neu);

// The window kind 8 of a program: a desktop record reopens the area named by its WinID and
// none for an area that is gone. W is TBereichsplanFenster or a program's own kind of it.
template <class W>
void RegisterBereichsplanArt(TMDIWindowTypes& types, TPlanerHost& planer, uint8_t winType = 8) {
  types.Register(winType, [&planer, winType](TMDIHost& host, const std::string& key,
                                             const std::string& section, const std::string& winID) -> TMDIFenster* {
    auto* w = CreateRestoredMDIChild<W>(host, key, section, winType, winID, planer);
    if (w->Bereich()) return w;
    delete w;
    return nullptr;
  });
}

}  // namespace tessera
