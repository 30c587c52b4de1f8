// Printing in coursedesk as the program starts it: the course-list dialog of "Datei > Drucken"
// with the year groups of the loaded sample, the print dialog with its printers and
// "PDF-Datei", and the preview window that "Seitenvorschau" opens.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include <deque>
#include <functional>

#include "buehne.h"
#include "camera.h"
#include "courseshell/ui/fensterapplikation.h"
#include "courseshell/ui/welcomeform.h"
#include "foundation/settings/registry.h"
#include "foundation/ui/modal.h"
#include "model/lokaleoptionen.h"
#include "model/plandatei.h"
#include "planprint/lumenpreviewlogic.h"
#include "planprint/ui/listendruckdlg.h"
#include "planprint/ui/lumenpreview.h"
#include "planprint/ui/lumenprintdlg.h"
#include "planprint/ui/programmstart.h"

namespace tessera {

// Walks the printing path without a user by swapping in a modal runner that takes one step from a
// queue for each dialog that opens and then rejects the dialog. The first step clicks two buttons
// of the course-list dialog, so the later steps run nested inside it, in the order in which the
// clicks open their dialogs. The runner and the stage both refer to locals of this function, so
// both are reset before it ends.
TESSERA_SHOTS(drucken) {
  shots::Buehne buehne("drucken", 0, "Beispiel-klein.tsr");
  TOptLokal options(TheRegistry());
  options.Jahrgang = "Q1";
  TPlandatei datei;
  buehne.Programm().FolgePlandatei(&datei);
  coursedesk::TAppFenster w(datei, options, nullptr);
  w.resize(1100, 720);
  options.Startdatei = buehne.Beispiel();
  options.WillkommenFenster = false;
  // Showing the window runs the start-up, which loads the start file.
  w.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  CloseWelcomeForm();

  std::deque<std::function<void(QDialog&)>> steps;
  steps.push_back([&](QDialog& d) {
    d.show();
    // The cast to a reference throws std::bad_cast if the first dialog to open is not the
    // course-list dialog.
    auto& k = dynamic_cast<TKurselistendruckDlg&>(d);
    k.lbxListe->selectAll();
    camera.take("drucken-kurslisten-jahrgaenge", &d);
    k.btnDrucken->click();
    k.btnVorschau->click();
  });
  steps.push_back([&](QDialog& d) { camera.take("drucken-druckdialog-pdf", &d); });
  steps.push_back([&](QDialog& d) {
    d.resize(900, 700);
    if (auto* p = dynamic_cast<TPreviewWnd*>(&d)) p->SetZoom(TlumenZoom::WholePage);
    camera.take("drucken-vorschau", &d);
  });
  const ui::ModalRunner old = ui::setModalRunner({[&](QDialog& d) {
                                                    if (!steps.empty()) {
                                                      // The step leaves the queue before it runs, because
                                                      // it may open another dialog that re-enters this
                                                      // runner. Left at the front, the same step would run
                                                      // again for the nested dialog.
                                                      auto step = std::move(steps.front());
                                                      steps.pop_front();
                                                      step(d);
                                                    }
                                                    d.reject();
                                                    return int(QDialog::Rejected);
                                                  },
                                                  {}});
  w.Befehl("cmdDateiKurslisten")->trigger();
  ui::setModalRunner(old);
  w.hide();
  // datei is declared after buehne and so is destroyed first; the stage must let go of its pointer
  // before that.
  buehne.Programm().FolgePlandatei(nullptr);
}

}  // namespace tessera
