// The run window of the automatic ("Automatik"): an animation, the info line and the progress
// bar while the engine runs; "Abbrechen", Esc and closing the window ask before they stop it.
// It is the engine's progress job; the run starts by a queued call once the window is shown.
#pragma once

#include <QDialog>

#include "foundation/core/userservices.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tessera {

class TAutomatik;
class TPlusAnimation;

class TRunDialog : public QDialog, public ProgressJob {
  Q_OBJECT
 public:
  TRunDialog(TAutomatik& automatik, QWidget* parent = nullptr);
  ~TRunDialog() override;

  bool Abbruch = false;
  TAutomatik* Automatik;
  // False for a picture of the window: showing it then starts nothing.
  bool StartBeimZeigen = true;

  TPlusAnimation* bmpAnimation;
  QLabel* lblInfo;
  QProgressBar* ProgressBar;
  QPushButton* btnAbbrechen;

  // The question of mbxFrageAbbrechen; Yes sets Abbruch.
  void btnAbbrechenClick();
  // Runs the engine and closes the window, also after an abort or an error.
  void RunAutomatik();
  bool Laeuft() const { return laeuft_; }
  // Esc: while the run lasts the same question as "Abbrechen".
  void reject() override;

  // ProgressJob
  void StepIt() override;
  void SetPosition(int value) override;
  void SetMin(int value) override;
  void SetMax(int value) override;
  void SetStatusText1(const std::string& text) override;
  void SetStatusText2(const std::string&) override {}
  void SetMessageListVisible(bool) override {}
  void AddMessage(const std::string&) override {}
  // Also true once the program is asked to quit.
  bool Aborted() const override;
  void Finish() override {}
  void Close() override {}

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool gestartet_ = false;
  bool laeuft_ = false;
};

}  // namespace tessera
