// The course planner's commands "Importieren..." and "Exportieren...": the dialog, and after
// OK the job of the chosen type.
#pragma once

#include <functional>

#include "exchange/einstellungen.h"

class QWidget;

namespace tessera {

class Plan;
class TkvStorage;

// `plan` gives the plan when the dialog closes; `geaendert` runs after any import type.
// The dialog is opened window-modal and frees itself; the job runs from the event queue
// once the dialog has closed, inside `umbau` when given: an import may build the plan anew,
// and whoever holds pointers into it lets go first. A failed job opens the dialog again with
// the choices made.
void ShowImportieren(QWidget* parent, std::function<Plan&()> plan, TImportEinstellungen& e,
                     TkvStorage* storage, std::function<void()> geaendert,
                     std::function<void(const std::function<void()>&)> umbau = {});
// `geaendert` runs when the export changed the plan.
void ShowExportieren(QWidget* parent, std::function<Plan&()> plan, TExportEinstellungen& e,
                     TkvStorage* storage, std::function<void()> geaendert = {});

}  // namespace tessera
