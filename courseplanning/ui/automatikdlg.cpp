/*
 * Lets the user pick a year group, a course kind and jobs, then starts the automatic run or
 * deletes its results. The base class creates the shared controls; the derived constructors set
 * the texts, call finishLayout, load the saved settings and fill the year groups, in that order.
 * OK leads through accept to the virtual Execute, which copies the controls into an engine or a
 * delete order. Once the work has begun, the host is told with PlanModified even if an exception
 * cuts it short, and accept then closes the dialog.
 */
#include "courseplanning/ui/automatikdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "courseplanning/automatik.h"
#include "courseplanning/automatikloeschen.h"
#include "courseplanning/automatikstarten.h"
#include "courseplanning/meldungen.h"
#include "courseplanning/ui/kursplanhost.h"
#include "courseplanning/ui/rundlg.h"
#include "foundation/core/userservices.h"
#include "foundation/system/toolbox.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/stammdaten_klassen.h"

namespace tessera {

namespace {

QCheckBox* checkBox(QWidget* parent, const char* name, const char* text, bool checked) {
  auto* box = new QCheckBox(QString::fromUtf8(text), parent);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

}  // namespace

TAutomatikDialog::TAutomatikDialog(Plan& plan, TKursplanHost* host, QWidget* parent)
    : QDialog(parent), plan_(&plan), host_(host) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  cbtBlocken = checkBox(this, "cbtBlocken", "", true);
  cbtVerteilen = checkBox(this, "cbtVerteilen", "", true);
  cbxJahrgang = new QComboBox(this);
  cbxJahrgang->setObjectName("cbxJahrgang");
  cbxJahrgang->addItem(QString::fromUtf8(msg::AlleJahrgaenge));
  cbxKursart = new QComboBox(this);
  cbxKursart->setObjectName("cbxKursart");
  cbxKursart->addItems({"Alle Kurse", "Nur Leistungskurse", "Nur Grundkurse"});
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnAbbrechen = new QPushButton("Abbrechen", this);
  btnAbbrechen->setObjectName("btnAbbrechen");
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  // The lambda calls the virtual cbxClick, so in the delete dialog a toggle also updates the box
  // for duplicates.
  for (QCheckBox* box : {cbtBlocken, cbtVerteilen})
    connect(box, &QCheckBox::toggled, this, [this] { cbxClick(); });
}

void TAutomatikDialog::finishLayout(QWidget* extra) {
  auto* form = new QFormLayout;
  form->addRow("&Jahrgang:", cbxJahrgang);
  form->addRow("&Kursart:", cbxKursart);
  auto* boxes = new QVBoxLayout;
  boxes->addWidget(cbtBlocken);
  boxes->addWidget(cbtVerteilen);
  if (extra) boxes->addWidget(extra);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnAbbrechen);
  auto* main = new QVBoxLayout(this);
  main->addLayout(form);
  main->addSpacing(6);
  main->addLayout(boxes);
  main->addSpacing(6);
  main->addLayout(buttons);
  cbxJahrgang->setMinimumWidth(200);
}

void TAutomatikDialog::attachPropSaver(const char* section, const QStringList& properties) {
  propSaver_ = new TkvPropSaver(this);
  propSaver_->Storage = host_ ? host_->SettingsStore() : nullptr;
  // Without a host or a settings store the saver stays inactive, and done then writes nothing
  // either.
  propSaver_->Active = propSaver_->Storage != nullptr;
  propSaver_->Options = 0;
  propSaver_->RootSection = section;
  propSaver_->Properties = properties;
  if (propSaver_->Active) propSaver_->LoadProperties();
}

TKlasse* TAutomatikDialog::GetJahrgang() const {
  if (cbxJahrgang->currentIndex() <= 0) return nullptr;
  // The item data is the index into the plan's classes as of the last FormActivate. Entry 0
  // carries none and stands for all year groups, which the caller gets as null.
  const int i = cbxJahrgang->currentData().toInt();
  return i >= 0 && i < plan_->Klassen().Count() ? plan_->Klassen()[i] : nullptr;
}

int TAutomatikDialog::GetKursart() const {
  // The list order differs from the codes: entry 1, advanced courses, gives 2 and entry 2, basic
  // courses, gives 1.
  switch (cbxKursart->currentIndex()) {
    case 1: return 2;
    case 2: return 1;
    default: return 0;
  }
}

void TAutomatikDialog::FormActivate() {
  // Both selections are read before the list is emptied, because removing entries can change the
  // current index. The class pointer is only compared afterwards; if the plan no longer has that
  // class, the index stays 0, all year groups.
  TKlasse* gewaehlt = aktiviert_ ? GetJahrgang() : plan_->GetJahrgang();
  const int kursart = aktiviert_ ? cbxKursart->currentIndex() : 0;
  // Every activation fills the list anew: after a message box it would grow otherwise.
  while (cbxJahrgang->count() > 1) cbxJahrgang->removeItem(1);
  int index = 0;
  for (int i = 0; i < plan_->Klassen().Count(); ++i) {
    TKlasse* k = plan_->Klassen()[i];
    cbxJahrgang->addItem(QString::fromStdString(k->Kuerzel), i);
    if (k == gewaehlt) index = cbxJahrgang->count() - 1;
  }
  cbxJahrgang->setCurrentIndex(index);
  cbxKursart->setCurrentIndex(kursart);
  aktiviert_ = true;
}

void TAutomatikDialog::cbxClick() {
  btnOK->setEnabled(cbtBlocken->isChecked() || cbtVerteilen->isChecked());
}

void TAutomatikDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // ActivationChange also arrives when the window loses its active state; isActiveWindow leaves
  // that case out.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TAutomatikDialog::accept() {
  // An abort closes the dialog silently, while another standard exception is shown first; either
  // way the dialog ends as accepted. They are caught here because Qt does not support exceptions
  // thrown through its event loop.
  try {
    Execute();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
  }
  QDialog::accept();
}

void TAutomatikDialog::done(int result) {
  // QDialog runs both accept and reject through done, so the settings are saved on Cancel too.
  if (propSaver_ && propSaver_->Active) propSaver_->SaveProperties();
  QDialog::done(result);
}

// ---- start dialog ----

TAutomatikStartenDialog::TAutomatikStartenDialog(Plan& plan, TKursplanHost* host,
                                                 QWidget* parent)
    : TAutomatikDialog(plan, host, parent) {
  ui::setHelpContext(this, 90800);
  setObjectName("AutomatikStartenDialog");
  setWindowTitle("Automatik starten");
  btnOK->setText("Starten");
  cbtBlocken->setText("Kurse &blocken");
  cbtVerteilen->setText(QString::fromUtf8("Schüler &verteilen"));
  finishLayout(nullptr);
  attachPropSaver("AutomatikStartenDialog",
                  {"cbtBlocken.Checked", "cbtVerteilen.Checked",
                   "cbxKursart.ItemIndex"});
  // Loading a box with the state it already has emits no toggled signal, so the OK button is
  // brought in line explicitly once.
  cbxClick();
  FormActivate();
  Laufen = [this](TAutomatik& automatik) {
    TRunDialog run(automatik, this);
    ui::runModal(run);
    return run.Abbruch;
  };
}

void TAutomatikStartenDialog::Execute() {
  TAutomatik automatik(*plan_);
  automatik.Jahrgang = GetJahrgang();
  automatik.Kursart = static_cast<uint8_t>(GetKursart());
  automatik.Blocken = cbtBlocken->isChecked();
  automatik.Verteilen = cbtVerteilen->isChecked();
  // A refusal ends here, before the engine has run, so the host gets no notice.
  if (!PruefeFachwahlen(*plan_, automatik.Jahrgang)) return;
  // The run ends in the engine, also by an abort; what it did stays and counts as a change.
  bool abgebrochen = true;
  try {
    abgebrochen = Laufen(automatik);
  } catch (...) {
    // The sender is null because no view has refreshed itself yet; a view such as the blocks
    // window skips only the notices it sent.
    if (host_) host_->PlanModified(nullptr);
    throw;
  }
  if (!abgebrochen) ZeigeAutomatikHinweise(automatik);
  // The status that follows says how the run ended.
  if (abgebrochen) Ergebnistitel = "Automatik abgebrochen";
  // Stands after the plain abort title, because a dropped improvement overrides it.
  if (automatik.VerbesserungVerworfen) Ergebnistitel = "Automatik abgebrochen, Verbesserung verworfen";
  if (host_) host_->PlanModified(nullptr);
}

// ---- delete dialog ----

TAutomatikLoeschenDialog::TAutomatikLoeschenDialog(Plan& plan, TKursplanHost* host,
                                                   QWidget* parent)
    : TAutomatikDialog(plan, host, parent) {
  ui::setHelpContext(this, 90810);
  setObjectName("AutomatikLoeschenDialog");
  setWindowTitle(QString::fromUtf8("Blockungen und Verteilungen löschen"));
  cbtBlocken->setText(QString::fromUtf8("&Blockungen löschen"));
  cbtVerteilen->setText(QString::fromUtf8("&Verteilung auf Kurse löschen"));
  // This box must exist before attachPropSaver: loading may toggle cbtBlocken, and that reaches
  // UpdateDoppelte through cbxClick, which uses the pointer.
  cbtDoppelte = checkBox(this, "cbtDoppelte", "&Doppelte Kurselemente löschen", true);
  connect(cbtDoppelte, &QCheckBox::toggled, this, [this] { cbxClick(); });
  finishLayout(cbtDoppelte);
  attachPropSaver("AutomatikLoeschenDialog",
                  {"cbtBlocken.Checked", "cbtDoppelte.Checked",
                   "cbtVerteilen.Checked", "cbxKursart.ItemIndex"});
  cbxClick();
  FormActivate();
  ui::fitCaption(*this);
}

void TAutomatikLoeschenDialog::UpdateDoppelte() {
  // Duplicates can be chosen only along with the blockings, so the rule for the OK button needs no
  // look at this box.
  cbtDoppelte->setEnabled(cbtBlocken->isChecked());
}

void TAutomatikLoeschenDialog::cbxClick() {
  TAutomatikDialog::cbxClick();
  UpdateDoppelte();
}

void TAutomatikLoeschenDialog::Execute() {
  TLoeschAuftrag auftrag;
  auftrag.Jahrgang = GetJahrgang();
  auftrag.Kursart = GetKursart();
  auftrag.Blockungen = cbtBlocken->isChecked();
  auftrag.Verteilung = cbtVerteilen->isChecked();
  auftrag.Doppelte = cbtDoppelte->isChecked();
  // Lives until Execute returns, so it also covers the notice to the host.
  BusyScope busy;
  // What was deleted before a failure stays deleted: the views must see it.
  try {
    LoescheAutomatik(*plan_, auftrag);
  } catch (...) {
    if (host_) host_->PlanModified(nullptr);
    throw;
  }
  if (host_) host_->PlanModified(nullptr);
}

// ---- commands ----

bool ShowAutomatikStarten(TKursplanHost& host, QWidget* parent, std::string* titel) {
  TAutomatikStartenDialog dialog(host.Plandatei().GetPlan(), &host, parent);
  const bool ok = ui::runModal(dialog) == QDialog::Accepted;
  // The title is passed out on Cancel as well, then with its initial text; the return value tells
  // whether the dialog was accepted.
  if (titel) *titel = dialog.Ergebnistitel;
  return ok;
}

void ShowAutomatikLoeschen(TKursplanHost& host, QWidget* parent) {
  TAutomatikLoeschenDialog dialog(host.Plandatei().GetPlan(), &host, parent);
  ui::runModal(dialog);
}

}  // namespace tessera
