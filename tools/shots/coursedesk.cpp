// coursedesk: the welcome page, the loaded small sample, and the dialogs of the plan file.
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

#include <filesystem>

#include "buehne.h"
#include "camera.h"
#include "courseshell/kennwortformen.h"
#include "courseshell/ui/druckereinrichtung.h"
#include "courseshell/ui/fensterapplikation.h"
#include "courseshell/ui/kennwortdlg.h"
#include "courseshell/ui/kommentardlg.h"
#include "courseshell/ui/welcomeform.h"
#include "foundation/settings/registry.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"

namespace tessera {

TESSERA_SHOTS(coursedesk) {
  // Nothing of the user's own settings is read or written, and no dialog waits for a user.
  shots::Buehne buehne("coursedesk", 0, "Beispiel-klein.tsr");
  const std::string sample = buehne.Beispiel();
  const std::filesystem::path& folder = buehne.Ordner();
  {
    TOptLokal options(TheRegistry());
    TPlandatei datei;
    coursedesk::TAppFenster w(datei, options, nullptr);
    w.resize(1100, 720);
    // The start-up runs when the window is first shown: the start file under the welcome page.
    options.Startdatei = sample;
    options.WillkommenFenster = true;
    camera.take("coursedesk-willkommen", &w);
    CloseWelcomeForm();
    camera.take("coursedesk-beispiel", &w);

    TKennwortEingabe eingabe(datei);
    TPassword2Dlg password2(eingabe, &w);
    password2.edtPassword->setText("geheim");
    camera.take("coursedesk-kennwort-eingabe", &password2);

    TKennwortVergabe vergabe(datei);
    TNewPasswordDlg newPassword(vergabe, &w);
    camera.take("coursedesk-kennwort-vergeben", &newPassword);

    TKommentarDialog kommentar(w, &w);
    camera.take("coursedesk-kommentar", &kommentar);

    TDruckereinrichtungDlg drucker(&w);
    camera.take("coursedesk-druckereinrichtung", &drucker);

    QCheckBox* readOnly = nullptr;
    auto open = MakeOeffnenDialog(&w, "Datei öffnen", QString::fromStdString(folder.string()),
                                  PlanOeffnenFilter, readOnly);
    open->resize(760, 460);
    camera.take("coursedesk-oeffnen", open.get());
  }
}

}  // namespace tessera
