// The timetable window of the course planner: the week of a student or a master-data item in
// one stay-on-top window on the shared timetable frame; the dialog that picks a student for
// it; and EmbedForm, which puts a view into the main window's panel.
#pragma once

#include <QDialog>
#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;
class QStatusBar;

namespace tessera {

class TKursplanHost;
class TkvPropSaver;
class TSchueler;
class TStammdatum;
class TStundenplanFrame;

// Frees what the panel held once the current event is done (a view's own command may switch
// views) and, when create is given, puts the form it makes into the panel, filling it, shown
// and focused. Returns the new form or none.
QWidget* EmbedForm(QWidget* container, const std::function<QWidget*(QWidget* panel)>& create);
// Embeds a main view under the wait cursor with the main window's drawing held back, and sets
// the tool window to the view's mode.
void ShowKursView(TKursplanHost& host, QWidget* container, int ansicht,
                  const std::function<QWidget*(QWidget* panel)>& create);

class TStundenplanFenster : public QWidget {
  Q_OBJECT
 public:
  explicit TStundenplanFenster(TKursplanHost& host, QWidget* parent = nullptr);
  ~TStundenplanFenster() override;

  void SetStammdatum(TStammdatum* item);
  void SetStammdatum(TSchueler* schueler);
  void UpdateCaption();
  // Closes the window when the student or item it shows is no longer in the plan, so the
  // frame never reaches a freed record.
  void PruefeEintrag();

  TStundenplanFrame* Frame = nullptr;
  QStatusBar* StatusBar = nullptr;
  QLabel* StatusText = nullptr;

 private:
  TKursplanHost& host_;
  TkvPropSaver* propSaver_ = nullptr;
  int32_t itemId_ = -1;
};

// The one timetable window, none while it is closed.
TStundenplanFenster* StundenplanFenster();
void ShowStundenplan(TKursplanHost& host, TSchueler* schueler);
void ShowStundenplan(TKursplanHost& host, TStammdatum* item);
// Closes the window: its frame reads the plan that is about to go.
void CloseStundenplan();
// After a change of the plan: the window lets go of a record deleted meanwhile.
void PruefeStundenplan();

class TSchuelerPlanDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TSchuelerPlanDialog(TKursplanHost& host, QWidget* parent = nullptr);
  TSchueler* Schueler() const;

  QListWidget* lbxSchueler = nullptr;
  QPushButton *btnOK = nullptr, *btnAbbrechen = nullptr;
};

// On OK shows the chosen student's timetable.
void ShowSchuelerPlan(TKursplanHost& host, QWidget* parent = nullptr);

}  // namespace tessera
