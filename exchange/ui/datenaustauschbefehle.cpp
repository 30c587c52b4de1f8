#include "exchange/ui/datenaustauschbefehle.h"

#include "exchange/datenaustausch.h"
#include "exchange/ptdimport.h"
#include "exchange/ui/datenaustauschdlg.h"

namespace tessera {

void ShowImportieren(QWidget* parent, std::function<Plan&()> plan, TImportEinstellungen& e,
                     TkvStorage* storage, std::function<void()> geaendert) {
  auto* dlg = new TImportDialog(e, storage, parent);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dlg, &QDialog::accepted, dlg, [plan, &e, geaendert] {
    // A refused or cancelled import left the plan as it was.
    if (ImportNachTyp(plan(), e) == ieFertig && geaendert) geaendert();
  });
  dlg->open();
}

void ShowExportieren(QWidget* parent, std::function<Plan&()> plan, TExportEinstellungen& e,
                     TkvStorage* storage, std::function<void()> geaendert) {
  auto* dlg = new TExportDialog(e, storage, parent);
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dlg, &QDialog::accepted, dlg, [plan, &e, geaendert] {
    bool planGeaendert = false;
    ZeigeExportErgebnis(ExportNachTyp(plan(), e, &planGeaendert), e.Dateiname);
    if (planGeaendert && geaendert) geaendert();
  });
  dlg->open();
}

}  // namespace tessera
