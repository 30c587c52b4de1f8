/*
 * Runs an import on a copy of the plan and shows the progress window that imports and exports
 * share. ImportAufKopie ties the two together: the plan is saved as an image, the copy is loaded
 * from it, and the caller's steps get the copy and the window. Only when the steps neither threw
 * nor were cancelled does the copy's image replace the plan. The window collects its lines
 * meanwhile, and they are handed to the caller on every one of these ways out.
 */
#include "exchange/statusfenster.h"

#include <fmt/printf.h>

#include "exchange/meldungen.h"
#include "foundation/system/toolbox.h"
#include "model/plan.h"
#include "model/plandatei.h"

namespace tessera {

TStatusFenster::TStatusFenster(const ProgressSettings& settings)
    : job_(Services().StartProgress(settings)), sichtbar_(settings.messageListVisible) {}

TStatusFenster::~TStatusFenster() { job_->Close(); }

void TStatusFenster::Zeile(const std::string& line, bool zeigen) {
  Zeilen.push_back(line);
  // Showing the list is one-way: a later line with zeigen false is added but does not hide it
  // again.
  if (zeigen && !sichtbar_) {
    sichtbar_ = true;
    job_->SetMessageListVisible(true);
  }
  job_->AddMessage(line);
}

bool TStatusFenster::Schritt() {
  // The cancel is asked before the step, so the bar does not move after it, and again afterwards,
  // so one arriving during the step counts at once.
  if (job_->Aborted()) return false;
  job_->StepIt();
  return !job_->Aborted();
}

void TStatusFenster::Fertig(int max) {
  // The flag follows visibility, not content: lines added with zeigen false to a hidden list leave
  // this text empty.
  job_->SetStatusText2(sichtbar_ ? "Hinweise vorhanden." : "");
  job_->SetPosition(max);
  job_->Finish();
}

TImportKopie::TImportKopie(Plan& plan)
    : plan_(plan), original_(SavePlanImage(plan)), kopie_(std::make_unique<Plan>()) {
  kopie_->Optionen = plan.Optionen;
  kopie_->Net().RaiseIDCounter(plan.Net().IDCounter());
  LoadPlanImage(*kopie_, original_);
}

TImportKopie::~TImportKopie() = default;

void TImportKopie::Uebernehmen() {
  try {
    LoadPlanImage(plan_, SavePlanImage(*kopie_));
  } catch (...) {
    // A failed load may have left the plan half built, so the image from the constructor is put
    // back before the error travels on.
    LoadPlanImage(plan_, original_);
    throw;
  }
}

ProgressSettings ImportFensterEinstellungen(const std::string& fileName, int max) {
  ProgressSettings ps;
  ps.caption = "Importieren";
  ps.statusText1 = fmt::sprintf(msg::ImportiereDatei, fileName);
  ps.statusText1Abort = "Möchten Sie den Import wirklich abbrechen?";
  ps.statusText1Ready = msg::ImportBeendet;
  ps.messageListTitle = "Hinweise";
  ps.min = 0;
  ps.max = max;
  ps.immediateAbort = false;
  return ps;
}

ProgressSettings ExportFensterEinstellungen(const std::string& caption, const std::string& fileName,
                                            int max, std::function<void(bool&)> onUserAbort) {
  ProgressSettings ps;
  ps.caption = caption;
  ps.statusText1 = msg::ExportiereDatei;
  ps.statusText2 = fileName;
  ps.statusText1Ready = msg::ExportBeendet;
  ps.statusText1Abort = "Möchten Sie den Export wirklich abbrechen?";
  ps.messageListTitle = "Hinweise";
  ps.min = 0;
  ps.max = max;
  ps.immediateAbort = false;
  ps.onUserAbort = std::move(onUserAbort);
  return ps;
}

bool ImportAufKopie(Plan& plan, const std::string& fileName, int max,
                    std::vector<std::string>& meldungen,
                    const std::function<void(Plan&, TStatusFenster&)>& schritte) {
  meldungen.clear();
  // Built before the window and outside the try: if copying fails, the error goes to the caller
  // and no window has opened.
  TImportKopie kopie(plan);
  TStatusFenster f(ImportFensterEinstellungen(fileName, max));
  try {
    schritte(kopie.Kopie(), f);
  } catch (const std::exception& x) {
    meldungen = f.Zeilen;
    meldungen.push_back(x.what());
    f.Schliessen();
    ZeigeAustauschFehler("Importieren", x.what());
    return false;
  }
  // Read once before Fertig waits for the user, so that the message and the return value rest on
  // the same answer.
  const bool abgebrochen = f.Abgebrochen();
  if (abgebrochen)
    f.Zeile(fmt::sprintf("Der Import wurde abgebrochen; der Plan bleibt unverändert (Datei \"%s\").",
                         fileName));
  f.Fertig(max);
  meldungen = f.Zeilen;
  if (abgebrochen) return false;
  try {
    kopie.Uebernehmen();
  } catch (const std::exception& x) {
    ZeigeAustauschFehler("Importieren", fmt::sprintf(msg::NichtImportiert, fileName, x.what()));
    return false;
  }
  return true;
}

void FrageExportUnterbrechen(bool& abort) {
  abort = ShowMessageBox(msg::Bestaetigen, "Wollen Sie den Export wirklich unterbrechen?", 0) == idYes;
}

void ZeigeAustauschFehler(const std::string& caption, const std::string& text) {
  MessageBoxRequest box;
  box.caption = caption;
  box.icon = mbiError;
  ShowMessageText(box, text);
}

}  // namespace tessera
