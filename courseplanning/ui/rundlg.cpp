/*
 * Shows an animated progress window while the automatic runs and closes it when the run ends. The
 * first show event queues RunAutomatik, which hands the dialog to the engine as its progress job.
 * Cancel, Esc and closing meet in btnAbbrechenClick, which only sets Abbruch; Aborted() reports
 * that flag, and the window stays open until Run returns or throws.
 */
#include "courseplanning/ui/rundlg.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "courseplanning/automatik.h"
#include "courseplanning/meldungen.h"
#include "foundation/system/toolbox.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/plusanimate.h"

namespace tessera {

namespace {

constexpr int Frames = 9;
constexpr int FrameSize = 32;

// Nine frames of a turning wheel of dots.
QImage animationStrip() {
  QImage strip(FrameSize * Frames, FrameSize, QImage::Format_ARGB32);
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  for (int f = 0; f < Frames; ++f)
    for (int d = 0; d < Frames; ++d) {
      // Dots lie 40 degrees apart, with dot 0 at the top and the rest following clockwise.
      const double angle = 2 * M_PI * d / Frames;
      // Counts how many frames ago the bright spot passed this dot; adding Frames keeps the
      // remainder from going negative. Frame 2 and dot 8 give age 3 and alpha 177; the oldest, age
      // 8, still has 47.
      const int age = (f - d + Frames) % Frames;
      p.setBrush(QColor(30, 80, 160, 255 - age * 26));
      const QPointF c(f * FrameSize + FrameSize / 2.0 + 11 * std::sin(angle),
                      FrameSize / 2.0 - 11 * std::cos(angle));
      p.drawEllipse(c, 3.2, 3.2);
    }
  return strip;
}

}  // namespace

TRunDialog::TRunDialog(TAutomatik& automatik, QWidget* parent)
    : QDialog(parent), Automatik(&automatik) {
  ui::setHelpContext(this, 90820);
  setObjectName("RunDialog");
  setWindowTitle("Automatik");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
  bmpAnimation = new TPlusAnimation(this);
  bmpAnimation->setObjectName("bmpAnimation");
  bmpAnimation->SetGlyph(animationStrip());
  bmpAnimation->SetNumGlyphs(Frames);
  bmpAnimation->SetInterval(100);
  lblInfo = new QLabel(this);
  lblInfo->setObjectName("lblInfo");
  lblInfo->setVisible(false);
  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setTextVisible(false);
  ProgressBar->setMinimumWidth(320);
  btnAbbrechen = new QPushButton("Abbrechen", this);
  btnAbbrechen->setObjectName("btnAbbrechen");
  // Push buttons in a dialog are auto-default, so without this Enter could raise the abort
  // question.
  btnAbbrechen->setAutoDefault(false);
  connect(btnAbbrechen, &QPushButton::clicked, this, [this] { btnAbbrechenClick(); });

  auto* top = new QHBoxLayout;
  top->addWidget(bmpAnimation);
  auto* right = new QVBoxLayout;
  right->addWidget(lblInfo);
  right->addWidget(ProgressBar);
  top->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnAbbrechen);
  auto* main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addLayout(buttons);
}

TRunDialog::~TRunDialog() = default;

void TRunDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  bmpAnimation->SetActive(true);
  if (gestartet_ || !StartBeimZeigen) return;
  // Set before the call is queued, so another show event cannot start a second run.
  gestartet_ = true;
  // The run starts once the window is on the screen.
  QMetaObject::invokeMethod(this, [this] { RunAutomatik(); }, Qt::QueuedConnection);
}

void TRunDialog::RunAutomatik() {
  laeuft_ = true;
  try {
    Automatik->Run(*this);
  } catch (const EAbort&) {
    Abbruch = true;
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
  }
  // Must be cleared before closing, because closeEvent and reject ask the question while it is
  // set.
  laeuft_ = false;
  bmpAnimation->SetActive(false);
  done(Abbruch ? QDialog::Rejected : QDialog::Accepted);
}

void TRunDialog::btnAbbrechenClick() {
  // Once the abort is confirmed, further clicks do not ask again while the engine winds down.
  if (Abbruch) return;
  bmpAnimation->SetActive(false);
  MessageBoxRequest box;
  box.caption = msg::Bestaetigen;
  box.buttons = mbbYesNo;
  box.icon = mbiQuestion;
  if (ShowMessageText(box, "Wollen Sie die Automatik wirklich unterbrechen?") == idYes)
    Abbruch = true;
  else
    bmpAnimation->SetActive(true);
}

void TRunDialog::closeEvent(QCloseEvent* event) {
  if (!laeuft_) return QDialog::closeEvent(event);
  // The window has to outlive the run, since the engine still uses it as its progress job.
  event->ignore();
  btnAbbrechenClick();
}

void TRunDialog::reject() {
  if (laeuft_)
    btnAbbrechenClick();
  else
    QDialog::reject();
}

bool TRunDialog::Aborted() const { return Abbruch || Services().Terminating(); }

// QProgressBar ignores values outside its range, so a step past the maximum leaves the bar where
// it is.
void TRunDialog::StepIt() { ProgressBar->setValue(ProgressBar->value() + 1); }
void TRunDialog::SetPosition(int value) { ProgressBar->setValue(value); }
void TRunDialog::SetMin(int value) { ProgressBar->setMinimum(value); }
void TRunDialog::SetMax(int value) { ProgressBar->setMaximum(value); }

void TRunDialog::SetStatusText1(const std::string& text) {
  lblInfo->setText(QString::fromStdString(text));
  // The label starts hidden and takes up no room until the first text arrives.
  lblInfo->setVisible(true);
}

}  // namespace tessera
