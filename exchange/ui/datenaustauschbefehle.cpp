#include "exchange/ui/datenaustauschbefehle.h"

#include <QCoreApplication>

#include "exchange/datenaustausch.h"
#include "exchange/ptdimport.h"
#include "exchange/ui/datenaustauschdlg.h"

namespace tessera {

namespace {

// The dialog frees itself once closed, and the jobs pump events: run inside its `accepted`
// signal, a job would free the dialog under Qt's feet. The job therefore runs from the event
// queue of the dialog's owner, after the dialog has finished.
void nachDemDialog(QWidget* parent, QDialog* dlg, std::function<void()> job) {
  QObject* owner = parent ? static_cast<QObject*>(parent) : QCoreApplication::instance();
  QObject::connect(dlg, &QDialog::accepted, owner, [owner, job = std::move(job)] {
    QMetaObject::invokeMethod(owner, job, Qt::QueuedConnection);
  });
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->open();
}

}  // namespace

void ShowImportieren(QWidget* parent, std::function<Plan&()> plan, TImportEinstellungen& e,
                     TkvStorage* storage, std::function<void()> geaendert,
                     std::function<void(const std::function<void()>&)> umbau) {
  nachDemDialog(parent, new TImportDialog(e, storage, parent), [parent, plan, &e, storage, geaendert, umbau] {
    int ergebnis = 0;
    const std::function<void()> importieren = [&] { ergebnis = ImportNachTyp(plan(), e); };
    umbau ? umbau(importieren) : importieren();
    // A refused or cancelled import left the plan as it was.
    if (ergebnis == ieFertig && geaendert) geaendert();
    // A refused or empty file brings the dialog back with the user's choices, to mend the one
    // at fault; a cancel was the user's own.
    if (ergebnis == ieAbgelehnt || ergebnis == ieLeer)
      ShowImportieren(parent, plan, e, storage, geaendert, umbau);
  });
}

void ShowExportieren(QWidget* parent, std::function<Plan&()> plan, TExportEinstellungen& e,
                     TkvStorage* storage, std::function<void()> geaendert) {
  nachDemDialog(parent, new TExportDialog(e, storage, parent), [parent, plan, &e, storage, geaendert] {
    bool planGeaendert = false;
    const int ergebnis = ExportNachTyp(plan(), e, &planGeaendert);
    ZeigeExportErgebnis(ergebnis, e.Dateiname);
    if (planGeaendert && geaendert) geaendert();
    // After an error the dialog comes back with the user's choices, to mend the one at fault.
    if (ergebnis != 0) ShowExportieren(parent, plan, e, storage, geaendert);
  });
}

}  // namespace tessera
