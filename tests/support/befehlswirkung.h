// What a command of a planner's main window showed and left, as lines to compare: the dialogs
// and messages since a mark, the jobs it ran and the documents it opened, the child windows in
// their order (their places come from the settings of earlier runs), the fields of the tool
// bars, every grid on show with its rows, order and current record, whether the plan holds
// unsaved changes, and the plan's records as the caller lists them. Two runs of a
// command compare by it: one with an edit left open in another window, one with that edit
// posted first.
#pragma once

#include <QComboBox>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "foundation/core/userservices.h"
#include "foundation/ui/datagrid.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "support/befehlsweep.h"

namespace tessera::sweep {

// Where the dialogs and the calls of the services stood before a command.
struct WirkungsMarke {
  size_t dialoge = 0, aufrufe = 0;
};

inline WirkungsMarke Marke(const Antworten& antworten, const ScriptedUserServices& services) {
  return {antworten.gezeigt.size(), services.Calls().size()};
}

inline std::vector<std::string> Wirkung(QMainWindow& window, QMdiArea* area, TPlandatei& datei,
                                        const std::function<void(Plan&, std::vector<std::string>&)>& datensaetze,
                                        const Antworten& antworten,
                                        const ScriptedUserServices& services, const WirkungsMarke& seit) {
  std::vector<std::string> out;
  for (size_t i = seit.dialoge; i < antworten.gezeigt.size(); ++i)
    out.push_back("Dialog " + antworten.gezeigt[i]);
  const auto& calls = services.Calls();
  for (size_t i = seit.aufrufe; i < calls.size(); ++i) {
    if (calls[i].kind == ScriptedUserServices::Kind::MessageBox)
      out.push_back("Meldung " + calls[i].text);
    else if (calls[i].kind == ScriptedUserServices::Kind::ProgressStart)
      out.push_back("Vorgang " + calls[i].text);
    else if (calls[i].kind == ScriptedUserServices::Kind::OpenDocument)
      out.push_back("Dokument " + calls[i].text);
  }
  if (area)
    for (QMdiSubWindow* w : area->subWindowList()) {
      out.push_back("Fenster " + w->windowTitle().toStdString() +
                    (w == area->activeSubWindow() ? " aktiv" : ""));
    }
  for (QToolBar* bar : window.findChildren<QToolBar*>())
    for (QComboBox* box : bar->findChildren<QComboBox*>())
      out.push_back("Feld " + box->objectName().toStdString() + " " + box->currentText().toStdString());
  for (TDataGrid* grid : window.findChildren<TDataGrid*>()) {
    if (!grid->isVisibleTo(&window)) continue;
    const QModelIndex current = grid->currentIndex();
    const QHeaderView* h = grid->horizontalHeader();
    out.push_back("Liste " + grid->objectName().toStdString() + " Zeilen " +
                  std::to_string(grid->model()->rowCount()) + " Sortierung " +
                  std::to_string(h->sortIndicatorSection()) + "/" + std::to_string(int(h->sortIndicatorOrder())) +
                  " Datensatz " + std::to_string(current.isValid() ? grid->RecordOfRow(current.row()) : -1));
  }
  out.push_back(datei.Modified ? "Plan geändert" : "Plan gesichert");
  datensaetze(datei.GetPlan(), out);
  // The files a save dialog names are counted through the whole sweep.
  static const std::regex dateiname("sweep[0-9]+");
  for (std::string& s : out) s = std::regex_replace(s, dateiname, "sweep#");
  return out;
}

}  // namespace tessera::sweep
