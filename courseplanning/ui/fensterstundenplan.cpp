/*
 * Puts one view at a time into the main window's panel and keeps a single floating timetable
 * window. That window registers itself in a static pointer at the end of its constructor, and the
 * show, close and check functions reach it through that pointer. A setter hands a student or item
 * to the frame, then UpdateCaption brings title, status line and drawing into step. The frame
 * works on records of the plan, so PruefeStundenplan has to follow a deletion and CloseStundenplan
 * has to precede the end of the plan.
 */
#include "courseplanning/ui/fensterstundenplan.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "courseplanning/arbeitslisten.h"
#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseplanning/ui/kursplanhost.h"
#include "foundation/core/userservices.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/dialogknoepfe.h"
#include "foundation/ui/kvpropsaver.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/qtext.h"
#include "model/eigenschaften.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/stammdaten_klassen.h"
#include "planprint/screenlayouts.h"
#include "planprint/ui/stundenplanframe.h"
#include "planprint/wochenplan.h"

namespace tessera {

namespace {

TStundenplanFenster*& planInstanz() {
  static TStundenplanFenster* p = nullptr;
  return p;
}

}  // namespace

QWidget* EmbedForm(QWidget* container, const std::function<QWidget*(QWidget* panel)>& create) {
  // deleteLater frees the old view only after the running event, so it is hidden and taken out of
  // the layout at once; otherwise it would share the panel with the new one until then.
  for (QWidget* w : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    w->hide();
    if (container->layout()) container->layout()->removeWidget(w);
    w->deleteLater();
  }
  if (!create) return nullptr;
  QWidget* form = create(container);
  if (!container->layout()) new QVBoxLayout(container);
  container->layout()->setContentsMargins(0, 0, 0, 0);
  container->layout()->addWidget(form);
  form->show();
  // The view takes the focus, so that its keys and F1 reach it at once: its first control that
  // takes the focus by a click as well as by Tab (a grid, not the tabs above it), or the view.
  QWidget* ziel = form;
  // The focus chain is a ring, so the walk ends back at the form. StrongFocus has several bits:
  // TabFocus alone matches part of them and is passed over, while WheelFocus includes them all.
  for (QWidget* w = form->nextInFocusChain(); w != form; w = w->nextInFocusChain())
    if (form->isAncestorOf(w) && w->isVisibleTo(form) && w->isEnabled() &&
        (w->focusPolicy() & Qt::StrongFocus) == Qt::StrongFocus) {
      ziel = w;
      break;
    }
  ziel->setFocus();
  return form;
}

void ShowKursView(TKursplanHost& host, QWidget* container, int ansicht,
                  const std::function<QWidget*(QWidget* panel)>& create) {
  BusyScope busy;
  host.LockDrawing(true);
  EmbedForm(container, create);
  host.LockDrawing(false);
  if (TArbeitsfenster* a = Arbeitsfenster()) a->SetAnsicht(ansicht);
}

TStundenplanFenster* StundenplanFenster() { return planInstanz(); }

TStundenplanFenster::TStundenplanFenster(TKursplanHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), host_(host) {
  setObjectName("StundenplanFenster");
  setWindowTitle("Stundenplan");
  setAttribute(Qt::WA_DeleteOnClose);
  ui::setHelpContext(this, 90600);
  Plan& plan = host_.Plandatei().GetPlan();
  Frame = new TStundenplanFrame(plan, this);
  Frame->setObjectName("Frame");
  TWochenplanUmgebung env;
  env.Layouts = &ScreenLayouts().Standard;
  env.Farben = TStundenplanFarben::FromOptionen(host_.Optionen());
  Frame->SetUmgebung(env, host_.Optionen().UseTextComplementColor);
  const int32_t sichtbar = plan.Eigenschaft().StdSichtbar;
  Frame->Init(sichtbar > 0 ? sichtbar : 8);

  auto* bar = new QToolBar(this);
  bar->setObjectName("ToolBar");
  for (QAction* a : {Frame->actListePos1, Frame->actListeZurueck, Frame->actListeVor, Frame->actListeEnde}) {
    bar->addAction(a);
    // The frame steps first, then the caption follows.
    connect(a, &QAction::triggered, this, [this] { UpdateCaption(); }, Qt::QueuedConnection);
  }
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  StatusText = new QLabel(StatusBar);
  StatusText->setObjectName("StatusText");
  StatusBar->addWidget(StatusText, 1);
  StatusBar->setSizeGripEnabled(false);
  StatusBar->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(Frame, 1);
  layout->addWidget(StatusBar);
  resize(720, 480);

  propSaver_ = new TkvPropSaver(this);
  propSaver_->Storage = host_.SettingsStore();
  // Without a settings store the saver stays inactive, and neither this load nor the save in the
  // destructor takes place.
  propSaver_->Active = propSaver_->Storage != nullptr;
  propSaver_->RootSection = "StundenplanFenster";
  if (propSaver_->Active) propSaver_->LoadProperties();
  // The one open instance only once it is whole: a construction that throws leaves none.
  planInstanz() = this;
}

// The child widgets still exist here, so the window is saved whole. PruefeEintrag may have dropped
// the pointer already and a newer window may own it, hence the test.
TStundenplanFenster::~TStundenplanFenster() {
  if (propSaver_->Active) propSaver_->SaveProperties();
  if (planInstanz() == this) planInstanz() = nullptr;
}


// An item equal to the frame's must still be set when a student is on display, hence the first
// test. The ID is kept for PruefeEintrag.
void TStundenplanFenster::SetStammdatum(TStammdatum* item) {
  if (!Frame->Schueler() && Frame->Stammdatum() == item) return;
  itemId_ = item ? item->TNode::ID() : NoNodeID;
  Frame->SetStammdatum(item);
  UpdateCaption();
}

void TStundenplanFenster::SetStammdatum(TSchueler* schueler) {
  if (Frame->Schueler() == schueler) return;
  Frame->SetStammdatum(schueler);
  UpdateCaption();
}

// Looks the item up by its remembered ID and compares addresses only, so a deleted item is not
// read. If the ID is missing or now belongs to another record, the addresses differ and the window
// goes.
void TStundenplanFenster::PruefeEintrag() {
  const Plan& plan = host_.Plandatei().GetPlan();
  bool weg = false;
  if (TSchueler* s = Frame->Schueler())
    weg = !IsSchuelerImPlan(plan, s);
  else if (TStammdatum* item = Frame->Stammdatum())
    weg = plan.Net().Find(itemId_) != item;
  if (weg) {
    // deleteLater lets the running call finish on a live object. Clearing the pointer here, not in
    // the destructor, lets a ShowStundenplan in the meantime build a new window instead of filling
    // the dying one.
    hide();
    deleteLater();
    if (planInstanz() == this) planInstanz() = nullptr;
  }
}

void TStundenplanFenster::UpdateCaption() {
  TSchueler* s = Frame->Schueler();
  TKlasse* klasse = s ? s->GetKlasse() : dynamic_cast<TKlasse*>(Frame->Stammdatum());
  if (klasse) {
    StatusBar->show();
    StatusText->setText(q(KlassenleiterText(*klasse)));
  }
  const std::string caption = StundenplanCaption(Frame->Stammdatum(), s);
  setWindowTitle(caption.empty() ? QStringLiteral("Stundenplan") : q(caption));
  Frame->RedrawIfChanged();
}

namespace {

TStundenplanFenster& planFenster(TKursplanHost& host) {
  // The constructor enters the window in the static pointer, so the result of new is not needed.
  if (!StundenplanFenster()) new TStundenplanFenster(host, host.FormContainer() ? host.FormContainer()->window() : nullptr);
  return *StundenplanFenster();
}

}  // namespace

void ShowStundenplan(TKursplanHost& host, TSchueler* schueler) {
  TStundenplanFenster& w = planFenster(host);
  w.SetStammdatum(schueler);
  w.show();
}

void ShowStundenplan(TKursplanHost& host, TStammdatum* item) {
  TStundenplanFenster& w = planFenster(host);
  w.SetStammdatum(item);
  w.show();
}

// Deletes at once instead of waiting for the event loop, so the frame is gone when this returns;
// with no window open the delete does nothing.
void CloseStundenplan() { delete StundenplanFenster(); }

void PruefeStundenplan() {
  if (TStundenplanFenster* w = StundenplanFenster()) w->PruefeEintrag();
}

TSchuelerPlanDialog::TSchuelerPlanDialog(TKursplanHost& host, QWidget* parent) : QDialog(parent) {
  ui::setHelpContext(this, 90230);
  setObjectName("SchuelerPlanDialog");
  setWindowTitle("Stundenplan anzeigen");
  auto* label = new QLabel("&Liste der Schüler", this);
  lbxSchueler = new QListWidget(this);
  lbxSchueler->setObjectName("lbxSchueler");
  label->setBuddy(lbxSchueler);
  // Without a year group the list stays empty. The entries carry raw student pointers, so no
  // student may be deleted while the dialog is open.
  if (TKlasse* k = host.Plandatei().GetPlan().GetJahrgang())
    for (TSchueler* s : k->Schueler) {
      auto* item = new QListWidgetItem(q(s->GetName()), lbxSchueler);
      item->setData(Qt::UserRole, QVariant::fromValue<void*>(s));
    }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(lbxSchueler, 1);
  layout->addLayout(KnopfZeile(*this, btnOK, btnAbbrechen));
  resize(300, 400);
  ListenAuswahl(*this, *lbxSchueler, *btnOK);
}

TSchueler* TSchuelerPlanDialog::Schueler() const {
  QListWidgetItem* item = lbxSchueler->currentItem();
  // Qt can have a current item that is not selected, and that does not count as a choice.
  if (!item || !item->isSelected()) return nullptr;
  return static_cast<TSchueler*>(item->data(Qt::UserRole).value<void*>());
}

void ShowSchuelerPlan(TKursplanHost& host, QWidget* parent) {
  TSchuelerPlanDialog dialog(host, parent);
  if (ui::runModal(dialog) == QDialog::Accepted)
    if (TSchueler* s = dialog.Schueler()) ShowStundenplan(host, s);
}

}  // namespace tessera
