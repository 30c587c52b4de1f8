#include "exchange/statusfenster.h"

#include "foundation/system/toolbox.h"
#include "model/plan.h"
#include "model/plandatei.h"

namespace tessera {

TStatusFenster::TStatusFenster(const ProgressSettings& settings)
    : job_(Services().StartProgress(settings)), sichtbar_(settings.messageListVisible) {}

TStatusFenster::~TStatusFenster() { job_->Close(); }

void TStatusFenster::Zeile(const std::string& line, bool zeigen) {
  Zeilen.push_back(line);
  if (zeigen && !sichtbar_) {
    sichtbar_ = true;
    job_->SetMessageListVisible(true);
  }
  job_->AddMessage(line);
}

bool TStatusFenster::Schritt() {
  if (job_->Aborted()) return false;
  job_->StepIt();
  return !job_->Aborted();
}

void TStatusFenster::Fertig(int max) {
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
    LoadPlanImage(plan_, original_);
    throw;
  }
}

void FrageExportUnterbrechen(bool& abort) {
  abort = ShowMessageBox("Bestätigen", "Wollen Sie den Export wirklich unterbrechen?", 0) == idYes;
}

void ZeigeAustauschFehler(const std::string& caption, const std::string& text) {
  MessageBoxRequest box;
  box.caption = caption;
  box.icon = mbiError;
  ShowMessageText(box, text);
}

}  // namespace tessera
