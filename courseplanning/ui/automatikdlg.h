// The dialogs of the automatic: "Automatik starten" chooses year group, course kind and the
// jobs and runs the engine in the run window; "Blockungen und Verteilungen löschen" undoes
// blockings, distributions and duplicate course elements. Both share the base form.
#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tessera {

class Plan;
class TAutomatik;
class TKlasse;
class TKursplanHost;
class TkvPropSaver;

class TAutomatikDialog : public QDialog {
  Q_OBJECT
 public:
  TAutomatikDialog(Plan& plan, TKursplanHost* host, QWidget* parent = nullptr);

  QCheckBox* cbtBlocken;
  QCheckBox* cbtVerteilen;
  QComboBox* cbxJahrgang;
  QComboBox* cbxKursart;
  QPushButton* btnOK;
  QPushButton* btnAbbrechen;

  // None for "Alle Jahrgänge".
  TKlasse* GetJahrgang() const;
  // 0 all, 2 advanced, 1 basic courses.
  int GetKursart() const;
  // Rebuilds the year groups; the first activation selects the plan's year group and "Alle
  // Kurse", a later one (after a message box) keeps what the user chose.
  void FormActivate();
  virtual void cbxClick();
  virtual void Execute() = 0;
  // OK: Execute runs before the dialog closes.
  void accept() override;
  void done(int result) override;

 protected:
  void changeEvent(QEvent* event) override;
  // The saver of the section, loaded now and saved when the dialog closes.
  void attachPropSaver(const char* section, const QStringList& properties);
  void finishLayout(QWidget* extra);

  Plan* plan_;
  TKursplanHost* host_;
  TkvPropSaver* propSaver_ = nullptr;

 private:
  bool aktiviert_ = false;
};

class TAutomatikStartenDialog : public TAutomatikDialog {
  Q_OBJECT
 public:
  TAutomatikStartenDialog(Plan& plan, TKursplanHost* host, QWidget* parent = nullptr);
  void Execute() override;
  // Shows the run window with the engine and answers whether the run was aborted; tests
  // replace it.
  std::function<bool(TAutomatik&)> Laufen;
  // The caption of the status window that follows the run: an abort that dropped the
  // improvement says so.
  std::string Ergebnistitel = "Automatik beendet";
};

class TAutomatikLoeschenDialog : public TAutomatikDialog {
  Q_OBJECT
 public:
  TAutomatikLoeschenDialog(Plan& plan, TKursplanHost* host, QWidget* parent = nullptr);
  QCheckBox* cbtDoppelte;
  void UpdateDoppelte();
  void cbxClick() override;
  void Execute() override;
};

// The commands "&Automatik starten..." (true when the run ended with OK; `titel` gets the
// caption of the status window that follows) and "&Blockung/Verteilung löschen...".
bool ShowAutomatikStarten(TKursplanHost& host, QWidget* parent, std::string* titel = nullptr);
void ShowAutomatikLoeschen(TKursplanHost& host, QWidget* parent);

}  // namespace tessera
