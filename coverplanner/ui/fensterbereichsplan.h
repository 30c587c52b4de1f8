// The area-plan window as a child of the substitution planner: it hears the plan and week
// notices of the main window, and the desktop reopens it (window kind 8).
#pragma once

#include "courseshell/ui/fensterbereichsplan.h"
#include "coverplanner/ui/vertretungskind.h"

namespace tessera::coverdesk {

class TAppFenster;

inline constexpr uint8_t BereichsplanFensterArt = 8;

class TVertretungsBereichsplan : public TBereichsplanFenster, public TVertretungsKind {
  Q_OBJECT
 public:
  using TBereichsplanFenster::TBereichsplanFenster;
  void PlanGeaendert(QObject* sender) override { TBereichsplanFenster::PlanGeaendert(sender); }
  void WocheGeaendert(QObject* sender) override { TBereichsplanFenster::WocheGeaendert(sender); }
};

// The area in the given window, or in a new one.
TBereichsplanFenster* ShowBereichsplan(TAppFenster& app, TBereich* area, TBereichsplanFenster* window = nullptr);
void RegisterBereichsplanFenster(TAppFenster& app);

}  // namespace tessera::coverdesk
