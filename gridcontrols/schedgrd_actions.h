// What the schedule grid's keys, navigation buttons and drop-down choice do, and where its
// child controls sit.
#pragma once

#include "gridcontrols/schedgrd_core.h"

#include <array>
#include <vector>

namespace tessera {

enum TGridKey { gkUp, gkDown, gkLeft, gkRight, gkPageUp, gkPageDown, gkHome, gkEnd };

// Moves the current cell for a navigation key and scrolls it into view.
void HandleGridKey(ScheduleGridCore& grid, TGridKey key);

constexpr int kGridButtonCount = 16;
constexpr int kGridButtonSize = 18;

// The action of navigation button 2 .. 15 (the two data buttons have none).
void RunButtonAction(ScheduleGridCore& grid, int index);

struct TChildPlacement {
  std::array<TGridRect, kGridButtonCount> Buttons;
  TGridRect TabSet;
};

TChildPlacement PlaceChildControls(const ScheduleGridCore& grid);

// The items offered for choice at the current cell, the current item first; empty when
// there is nothing to choose.
std::vector<TScheduleGridItem*> DropDownCandidates(ScheduleGridCore& grid);

// Puts the chosen item where the current item stands in the collection, so that it is the
// one shown. False when the item is no longer in the grid.
bool ChooseDropDownItem(ScheduleGridCore& grid, const TScheduleGridItem* chosen);

}  // namespace tessera
