/*
 * Runs the progress window of a long job that works on the GUI thread. TProgressBox keeps the
 * settings and the job's state and builds a TProgressDlg from them in Show; with no window open,
 * its setters only store their value for that moment. StepIt, SetPosition and the status text
 * setters pump the events, which is how a press of the button reaches AbortClick and sets Aborted
 * for the job to poll. Such a press can end in Close, so dlg_ has to be checked again after a
 * pump. Finish or WaitForClose may hold the window open until the user dismisses it, and Close
 * destroys it.
 */
#include "foundation/ui/progressbox.h"

#include <QFileDialog>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/io/messagelist.h"
#include "foundation/ui/filedialogs.h"
#include "foundation/ui/modal.h"
#include "foundation/ui/msgbox.h"
#include "foundation/ui/plusanimate.h"

namespace tessera {

TProgressDlg::TProgressDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ProgressDlg");
  setWindowTitle(QString::fromUtf8(msg::ProgressCaption));
  ExportFilter = QString::fromUtf8(msg::ProgressExportFilter);

  Animation = new TPlusAnimation(this);
  StatusText1 = new QLabel(this);
  StatusText2 = new QLabel(this);
  // A word-wrapped label can shrink to a narrow column; the minimum width keeps the status lines
  // readable.
  for (QLabel* l : {StatusText1, StatusText2}) {
    l->setWordWrap(true);
    l->setMinimumWidth(380);
  }
  ProgressBar = new QProgressBar(this);
  ProgressBar->setTextVisible(false);
  OKCancelBtn = new QPushButton(QString::fromUtf8(msg::ProgressAbortCaption), this);
  OKCancelBtn->setObjectName("OKCancelBtn");
  OKCancelBtn->setDefault(true);
  // The button saves the message list as a text file.
  btnExport = new QPushButton(QStringLiteral("Speichern..."), this);
  btnExport->setObjectName("btnExport");
  btnExport->hide();
  connect(btnExport, &QPushButton::clicked, this, &TProgressDlg::btnExportClick);
  // onButton is looked up at the moment of the press, so the box can set it after construction and
  // Close can cut the link by clearing it.
  connect(OKCancelBtn, &QPushButton::clicked, this, [this] {
    if (onButton) onButton();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btnExport);
  buttons->addWidget(OKCancelBtn);
  auto* right = new QVBoxLayout;
  right->addWidget(StatusText1);
  right->addWidget(StatusText2);
  right->addSpacing(4);
  right->addWidget(ProgressBar);
  right->addSpacing(4);
  right->addLayout(buttons);
  auto* top = new QHBoxLayout;
  top->addWidget(Animation, 0, Qt::AlignTop);
  top->addLayout(right, 1);

  MessagePanel = new QWidget(this);
  MessageTitle = new QLabel(MessagePanel);
  MessageListBox = new QListWidget(MessagePanel);
  MessageListBox->setMinimumSize(460, 180);
  // A long report line wraps, so that it reads whole without scrolling sideways.
  MessageListBox->setWordWrap(true);
  MessageListBox->setResizeMode(QListView::Adjust);
  MessageListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* panel = new QVBoxLayout(MessagePanel);
  panel->setContentsMargins(0, 6, 0, 0);
  panel->addWidget(MessageTitle);
  panel->addWidget(MessageListBox);
  MessagePanel->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(MessagePanel, 1);
  // The dialog follows the size hint of its layout, so it grows and shrinks as MessagePanel is
  // shown or hidden; the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QStringList TProgressDlg::messageLines() const {
  QStringList lines;
  for (int i = 0; i < MessageListBox->count(); ++i) lines << MessageListBox->item(i)->text();
  return lines;
}

void TProgressDlg::btnExportClick() {
  const QString file =
      tessera::ui::askSaveFileName(this, QString(), QString(), ExportFilter, QStringLiteral("txt"));
  if (file.isEmpty()) return;
  std::vector<std::string> lines;
  for (const QString& l : messageLines()) lines.push_back(l.toStdString());
  try {
    tessera::saveMessageList(file.toStdString(), lines);
  } catch (const EFCreateError& e) {
    ShowErrorBox(QString::fromStdString(e.Message()));
  }
}

// QDialog::reject is not called, so the window stays open here; hiding it is left to AbortClick,
// which knows whether the job still runs.
void TProgressDlg::reject() {
  if (onButton) onButton();
}

TProgressBox::TProgressBox(QObject* owner) : QObject(owner) {}

TProgressBox::~TProgressBox() { Close(); }

// The style is a sum of flags: 5 is fsBold 1 plus fsUnderline 4. A missing flag switches its
// attribute off, while the family and size of the label's font are kept.
void TProgressBox::applyStyle(QLabel* label, TFontStyles style) {
  QFont f = label->font();
  f.setBold(style & fsBold);
  f.setItalic(style & fsItalic);
  f.setUnderline(style & fsUnderline);
  f.setStrikeOut(style & fsStrikeOut);
  label->setFont(f);
}

void TProgressBox::Show() {
  if (dlg_) return;
  QWidget* main = tessera::ui::mainWindow();
  auto* dlg = new TProgressDlg(main);
  // dlg_ has to be set before ShowMessageList is called below, which does nothing without it.
  dlg_ = dlg;
  dlg->onButton = [this] { AbortClick(); };
  dlg->OKCancelBtn->setText(AbortCaption);
  dlg->ProgressBar->setRange(min_, max_);
  // Starts the bar at Min, so that the first StepIt counts from there: with Min 0 and Step 5 it
  // shows 5.
  dlg->ProgressBar->setValue(min_);
  dlg->StatusText1->setText(status1_);
  dlg->StatusText2->setText(status2_);
  applyStyle(dlg->StatusText1, StatusText1Style);
  applyStyle(dlg->StatusText2, StatusText2Style);
  dlg->ExportFilter = ExportFilter;
  if (Animation.Glyph.isNull()) {
    dlg->Animation->hide();
  } else {
    dlg->Animation->SetGlyph(Animation.Glyph);
    dlg->Animation->SetNumGlyphs(Animation.GlyphCount);
    dlg->Animation->SetInterval(Animation.Interval);
    dlg->Animation->SetStretch(Animation.Stretch);
    dlg->Animation->SetTransparentColor(Animation.TransparentColor);
    dlg->Animation->SetActive(Animation.Active);
  }
  dlg->MessageListBox->addItems(pending_);
  pending_.clear();
  if (dlg->MessageListBox->count() > 0) dlg->MessageListBox->setCurrentRow(dlg->MessageListBox->count() - 1);
  if (listVisible_) ShowMessageList();
  dlg->setWindowTitle(caption_);
  // Window-modal over the main window: it takes no input while the job runs.
  dlg->setWindowModality(main ? Qt::WindowModal : Qt::ApplicationModal);
  dlg->show();
  busy_ = std::make_unique<tessera::ui::JobStep>();
  // Both flags are cleared before the first pump, because that pump can already deliver a press of
  // the button; clearing them afterwards would lose the abort. It also lets the box be shown again
  // after Close.
  Aborted = false;
  Finished = false;
  tessera::ui::pumpEvents();
}

// dlg_ and onButton are cleared before the window goes down, so a late event cannot reach the box
// through it. A second call, or one without a window, does nothing.
void TProgressBox::Close() {
  if (!dlg_) return;
  TProgressDlg* dlg = dlg_;
  dlg_ = nullptr;
  dlg->Animation->SetActive(false);
  dlg->onButton = nullptr;
  dlg->hide();
  // When Close is called from OnUserAbort, the dialog is still delivering its button's signal. Its
  // deletion then has to wait for the event loop, or the sender would be destroyed within its own
  // call.
  if (handlerDepth_ > 0)
    dlg->deleteLater();
  else
    delete dlg;
  busy_.reset();
}

void TProgressBox::Finish() {
  if (!dlg_ || Finished) return;
  Finished = true;
  WaitForClose();
}

void TProgressBox::WaitForClose() {
  if (!dlg_ || !(Finished || Aborted)) return;
  const bool hasMessages = dlg_->MessageListBox->count() > 0;
  // A report of warnings and notes is always seen, even where the job would close at once.
  if (ImmediateAbort && !hasMessages) return;
  dlg_->OKCancelBtn->setText(OKCaption);
  // AbortClick disabled the button after an abort; now it is needed to dismiss the window.
  dlg_->OKCancelBtn->setEnabled(true);
  // Finished is tested first, so a job that ran to its end despite an abort shows the Ready texts
  // and offers the export.
  if (Finished) {
    dlg_->StatusText1->setText(StatusText1Ready);
    dlg_->StatusText2->setText(StatusText2Ready);
    dlg_->btnExport->setVisible(hasMessages);
  } else {
    dlg_->StatusText1->setText(StatusText1Abort);
    dlg_->StatusText2->setText(StatusText2Abort);
  }
  // While waiting_ is set, AbortClick hides the window, which ends the wait below. Without it, a
  // press after an abort would return early because Aborted is already set, and the wait would go
  // on.
  waiting_ = true;
  tessera::ui::waitUntilHidden(*dlg_);
  waiting_ = false;
}

void TProgressBox::AbortClick() {
  if (!dlg_) return;
  if (Finished || waiting_) {
    dlg_->hide();
    return;
  }
  // The job still runs until it sees the flag; hiding now would free the main window early.
  if (Aborted) return;
  // The depth tells Close that the handler called it, so that it defers the deletion.
  ++handlerDepth_;
  Aborted = true;
  if (OnUserAbort) OnUserAbort(this, Aborted);
  --handlerDepth_;
  // The handler got Aborted by reference. If it cleared the flag, the button stays enabled for
  // another press; if it called Close, dlg_ is null by now.
  if (Aborted && dlg_) dlg_->OKCancelBtn->setEnabled(false);
}

void TProgressBox::StepIt() {
  if (!dlg_) return;
  QProgressBar* bar = dlg_->ProgressBar;
  // Past the maximum the bar starts again at the minimum: with a range of 0 to 100 and Step 30, 90
  // leads to 120 and so to 0, while exactly 100 is still shown.
  int next = bar->value() + Step;
  if (next > bar->maximum()) next = bar->minimum();
  bar->setValue(next);
  tessera::ui::pumpEvents();
}

void TProgressBox::SetPosition(int value) {
  if (!dlg_) return;
  tessera::ui::pumpEvents();
  // The pump above may have run an abort handler that closed the window.
  if (!dlg_) return;
  QProgressBar* bar = dlg_->ProgressBar;
  bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
  tessera::ui::pumpEvents();
}

int TProgressBox::Position() const { return dlg_ ? dlg_->ProgressBar->value() : min_; }

// The texts are stored even without a window and appear at the next Show; the position is dropped
// then, since Show starts at Min.
void TProgressBox::ShowState(const QString& text1, const QString& text2, int position) {
  status1_ = text1;
  status2_ = text2;
  if (!dlg_) return;
  dlg_->StatusText1->setText(status1_);
  dlg_->StatusText2->setText(status2_);
  QProgressBar* bar = dlg_->ProgressBar;
  bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
  tessera::ui::pumpEvents();
}

void TProgressBox::AddMessage(const QString& line) {
  if (!dlg_) {
    pending_ << line;
    return;
  }
  dlg_->MessageListBox->addItem(line);
  dlg_->MessageListBox->setCurrentRow(dlg_->MessageListBox->count() - 1);
  tessera::ui::pumpEvents();
}

void TProgressBox::ShowMessageList() {
  if (!dlg_) return;
  dlg_->MessageTitle->setText(MessageListTitle);
  dlg_->MessagePanel->show();
}

void TProgressBox::HideMessageList() {
  if (dlg_) dlg_->MessagePanel->hide();
}

// Applies one change between two pumps. The change dereferences dlg_, so it must not run if the
// first pump led to Close; the callers store the new value beforehand, so the next Show still uses
// it.
void TProgressBox::refresh(const std::function<void()>& change) {
  if (!dlg_) return;
  tessera::ui::pumpEvents();
  if (!dlg_) return;
  change();
  tessera::ui::pumpEvents();
}

void TProgressBox::SetCaption(const QString& text) {
  if (text == caption_) return;
  caption_ = text;
  if (dlg_) dlg_->setWindowTitle(text);
}

void TProgressBox::SetMin(int value) {
  if (value == min_) return;
  min_ = value;
  refresh([this] { dlg_->ProgressBar->setMinimum(min_); });
}

void TProgressBox::SetMax(int value) {
  if (value == max_) return;
  max_ = value;
  refresh([this] { dlg_->ProgressBar->setMaximum(max_); });
}

// An unchanged text returns before refresh, so repeating it neither repaints nor pumps the events.
void TProgressBox::SetStatusText1(const QString& text) {
  if (text == status1_) return;
  status1_ = text;
  refresh([this] { dlg_->StatusText1->setText(status1_); });
}

void TProgressBox::SetStatusText2(const QString& text) {
  if (text == status2_) return;
  status2_ = text;
  refresh([this] { dlg_->StatusText2->setText(status2_); });
}

// listVisible_ keeps the wish, so a call before Show takes effect when the window opens.
// ShowMessageList and HideMessageList, called directly, leave it as it is.
void TProgressBox::SetMessageListVisible(bool value) {
  if (value == listVisible_) return;
  listVisible_ = value;
  if (value)
    ShowMessageList();
  else
    HideMessageList();
}

}  // namespace tessera
