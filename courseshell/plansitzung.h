// The plan session of a planner's main window: loading a plan file with every notice, the
// close question, saving and saving as, the recent-files list, autosave, the caption and
// status texts, the year-group choice and the command states. It talks to the user through
// the user services and to its main window through PlanSitzungHost.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "courseshell/meldungen.h"
#include "foundation/core/userservices.h"

namespace tessera {

class Plan;
class TKlasse;
class TOptLokal;
class TPlandatei;
class TKennwortEingabe;
class TKennwortVergabe;

namespace kursplan {
MessageBoxRequest FehlerBox();
MessageBoxRequest HinweisBox();
}  // namespace kursplan

// The recent-files list of the "Datei" menu: newest first, at most Max entries.
struct TMRUListe {
  std::vector<std::string> Items;
  int Max = 9;
  // An entry already present moves to the top.
  void Add(const std::string& name);
};

// What the session needs of its program's main window.
class PlanSitzungHost {
 public:
  virtual ~PlanSitzungHost() = default;
  // The plan is about to be replaced or emptied: views and selection lists let go of it until
  // the next RefreshAll.
  virtual void DropPlan() = 0;
  // The refresh of every view, with the main window as sender.
  virtual void RefreshAll() = 0;
  // Runs the write-password prompt over the form until it closes.
  virtual void ShowKennwortEingabe(TKennwortEingabe& form) = 0;
  virtual void ShowKommentar() = 0;
  // The save dialog starting at the name; nothing when cancelled.
  virtual std::optional<std::string> AskSaveFileName(const std::string& current) = 0;
  // The views post their pending edits into the plan.
  virtual void PostPendingEdits() = 0;
  // The close question's steps once the plan may go: record the window desktop, free the
  // child windows, clear the tool window's current element.
  virtual void SaveDesktop() = 0;
  virtual void CloseAllChildren() = 0;
  virtual void ClearToolElement() = 0;
  // Command states and caption follow the plan file's state.
  virtual void UpdateMenus() = 0;
  virtual void UpdateStatusCaption() = 0;
};

// The states of the commands that follow the plan (UpdateMenus).
struct TMenuZustand {
  bool Speichern = false;
  // Print lists, timetables, overviews, the automatic run and its status.
  bool Jahrgang = false;
  // Deleting blockings and the courses, students and blocks views.
  bool Kursmodus = false;
  bool operator==(const TMenuZustand&) const = default;
};

// The year-group box: the classes offered and the one selected (-1: none).
struct TJahrgangAuswahl {
  std::vector<TKlasse*> Klassen;
  int Index = -1;
  bool Enabled = false;
};

enum class TAutosave { Gespeichert, Fehlgeschlagen, Nichts, Aufgeschoben };

// What the two planners' sessions say and do differently.
struct TSitzungsArt {
  const char* Titel = kursplan::Titel;
  const char* VersionError = kursplan::VersionError;
  const char* VersionCaption = "Fehler";
  const char* HinweisDateiSchreiben = kursplan::HinweisDateiSchreiben;
  // The close question of a modified read-only plan: OK leaves without saving. Without it
  // such a plan gets the save question, whose Yes asks for a new name.
  const char* ReadOnlyFrage = nullptr;
  // The course planner brings the courses' student numbers up to date before it saves.
  bool KursSchuelerzahlen = true;
};

class TPlanSitzung {
 public:
  TPlanSitzung(TPlandatei& datei, TOptLokal& optionen, PlanSitzungHost& host,
               const TSitzungsArt& art = {});

  TPlandatei& Datei() const { return datei_; }
  Plan& GetPlan() const;
  TOptLokal& Optionen() const { return optionen_; }

  // True from a successful close question until the next load or new plan.
  bool Closing = false;
  TMRUListe MRU;
  // Runs after every successful write of the plan (the handheld extract); what it raises is
  // shown as a failed save, the plan file itself stays written.
  std::function<void()> NachDemSpeichern;

  // Loads the file; readOnly is the open dialog's check box for this open. A failed load
  // leaves an empty, untitled plan. Every view is refreshed afterwards.
  void LoadPlanDatei(const std::string& name, bool readOnly = false);
  // Asks to save a modified plan and lets the plan's windows go; false when the user
  // cancelled or the save did not happen.
  bool CloseQueryPlan();
  // An empty new plan named "NeuerPlan.tsr" in the current folder (after the close question).
  void NeuerPlan();
  // The plan keeps its data but is named "NeuerPlan.tsr" in the current folder and lets its
  // file go; its first save asks for the name, so that it never overwrites a plan there.
  void NeuerPlanName();
  // A change that frees records: the views let go of the plan before it and refresh after.
  void PlanUmbauen(const std::function<void()>& change);
  // Save and save as; true when the plan was written.
  bool Speichern();
  bool SpeichernUnter();
  void UpdateKursSchuelerzahlen();
  void UpdateMRUListe();
  bool IsReadOnly() const;
  // The password command; true when the passwords changed.
  bool KennwortVergeben(const std::function<bool(TKennwortVergabe&)>& showDialog);
  // Asks and, on Yes, frees every student's course choices; true when they went.
  bool AlleFachwahlenLoeschen();

  // Autosave: whether the timer runs and its interval.
  bool AutosaveAktiv() const;
  int AutosaveIntervallMs() const;
  // One tick of the timer. A load, save, modal step or job in progress defers it.
  TAutosave TimerTimer();
  // True while a load or save runs.
  bool Beschaeftigt() const { return busy_ > 0; }

  std::string Caption() const;
  std::string StatusText() const;
  bool KlammerSichtbar() const;
  TMenuZustand MenuZustand() const;
  // Fills the year-group choice and brings the option Jahrgang in line with it.
  TJahrgangAuswahl FillJahrgangCombo();
  // The user chose an item of the year-group box.
  void WaehleJahrgang(const std::string& kuerzel);

 private:
  class BusyMark;
  // Writes the plan under its file name; the failure is shown.
  bool speichernDatei();
  // The answer to the close question of a modified plan: false keeps the plan open.
  bool frageAenderungen();

  TPlandatei& datei_;
  TOptLokal& optionen_;
  PlanSitzungHost& host_;
  TSitzungsArt art_;
  int busy_ = 0;
  bool neuerName_ = false;
};

}  // namespace tessera
