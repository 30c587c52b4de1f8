// The import and export dialogs of coursedesk, each on the page of a chosen file type.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "camera.h"
#include "exchange/ui/datenaustauschdlg.h"

namespace tessera {

TESSERA_SHOTS(exchange) {
  TImportEinstellungen import;
  import.Dateiname = "/home/planung/Transfer.txt";
  TImportDialog importDlg(import, nullptr);
  camera.take("coursedesk-importieren", &importDlg);
  importDlg.cbxDateityp->setCurrentIndex(1);
  camera.take("coursedesk-importieren-schluessel", &importDlg);

  TExportEinstellungen exp;
  exp.Dateiname = "/home/planung/Transfer.txt";
  exp.Schueler = true;
  TExportDialog exportDlg(exp, nullptr);
  exportDlg.cbxSchulnr->setChecked(true);
  exportDlg.edtSchulNr->setText("1234");
  camera.take("coursedesk-exportieren", &exportDlg);
}

}  // namespace tessera
