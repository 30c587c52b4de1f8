// The decisions of the substitution planner's main window: opening plan files and foreign
// files, the close question, saving with the handheld extract, the selected week with its
// commands, the change notices to the child windows, start-up, "&Initialisieren..." and the
// order in which the window desktop comes back. The window presents it through
// TVertretungsHost.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "courseshell/fensterdesktop.h"
#include "courseshell/plansitzung.h"
#include "model/covermodel/wochensuche.h"

namespace tessera {
class Registry;
}

namespace tessera::coverdesk {

inline constexpr const char* Titel = "Tessera 5 :: Vertretungsplan";
inline constexpr const char* StoreRoot = "Software\\ORVANE SOFTWARE\\Tessera 5 A";
inline constexpr const char* StoreSection = "ApplikationsFenster";
inline constexpr const char* DesktopSection = "VertretungsplanDesktop";
inline constexpr const char* BeispielDatei = "Beispiel-gross.tsr";
inline constexpr int WochenAnzahl = 56;

inline constexpr const char* VersionError =
    "Die Datei \"%s\" wurde mit neuerer Tessera-Ausgabe erstellt. Updaten Sie Ihre "
    "Tessera-Ausgabe.";
inline constexpr const char* HinweisDateiSchreiben =
    "Die Datei \"%s\" wird bereits von einer anderen Anwendung genutzt. Änderungen an den Daten "
    "können nur unter einem neuen Dateinamen gespeichert werden.";
inline constexpr const char* ReadOnly =
    "Die Datei \"%s\" ist schreibgeschützt und kann daher nicht gespeichert werden. Beende "
    "Tessera ohne die Änderungen zu sichern.";
inline constexpr const char* AnfangsdatumFehler =
    "Aktuelle Woche kann nicht eingestellt werden, da sie außerhalb des gültigen "
    "Planungszeitraums für diese Datei liegt. Sie können diesen Zeitraum im Dialogfenster "
    "\"Zeitrahmen\" einstellen.";
inline constexpr const char* Initialisieren =
    "Wollen Sie die Vertretungsplandaten wirklich initialiseren? Dabei werden die "
    "Vertretungsdaten ins Archiv gesichert und die Vertretungsstatistiken gelöscht.";

// What the session of the substitution planner says and does otherwise than the course
// planner's.
TSitzungsArt VertretungsplanArt();

// What the logic needs of its main window besides the plan session's host.
class TVertretungsHost {
 public:
  virtual ~TVertretungsHost() = default;
  // The notices to every child window, in the area's order; each has handled it on return.
  // WM_USER+2: the plan changed (the sender included, it ignores its own notice).
  virtual void SendPlanChange(const void* sender) = 0;
  // WM_USER+3: the selected week changed.
  virtual void SendWocheChange(const void* sender) = 0;
  // WM_USER+10: post pending grid edits into the plan now.
  virtual void SendPostEdits() = 0;
  // The week box: its items, and the item shown.
  virtual void ShowWochen(const std::vector<std::string>& items) = 0;
  virtual void ShowWoche(int index) = 0;
};

// A converter's own message for a foreign file it refused, shown in place of the read error.
class EFremdDatei : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The steps of OpenDatei that later parts of the program fill; unset, such a file is refused.
struct TFremdImport {
  // Reads a legacy plan (".pln") into the plan; raises on failure.
  std::function<void(Plan& plan, const std::string& file)> Pln;
  // Reads an Untis file (".gpu") into the plan; false on failure.
  std::function<bool(Plan& plan, const std::string& file)> Gpu;
};

class TVertretungsRahmen {
 public:
  // The week belongs to the program; `self` is the main window as a notice's sender. The
  // main window is both hosts.
  TVertretungsRahmen(TPlandatei& datei, TOptLokal& optionen, TAusgewaehlteWoche& woche,
                     PlanSitzungHost& fenster, TVertretungsHost& host, const void* self);

  TPlanSitzung& Sitzung() { return sitzung_; }
  TAusgewaehlteWoche& Woche() { return woche_; }
  const void* Self() const { return self_; }

  TFremdImport Import;
  // The archive question after a start-up load; true when it archived something.
  std::function<bool()> ArchivFrage;
  // Archives every record (date -1) for "&Initialisieren..."; false when it failed and
  // reported why. Unset, "&Initialisieren..." cannot run.
  std::function<bool()> ArchivAlles;
  // Writes the handheld product's extract into the folder.
  std::function<void(const std::string& folder)> SchreibeExtrakt;
  // The installed sample: outside its school year it opens on its first week with records.
  std::string Beispieldatei;
  // Set from the start of the program's shut-down; no edits are posted any more.
  bool Closing = false;

  // The file to open at start: the option Startdatei, else the first argument; on a first
  // start (no recent files, no desktop) the installed sample when it exists.
  std::string StartDatei(const std::vector<std::string>& args, bool ersterStart) const;
  // Opens a plan, a legacy plan or a foreign timetable by the name's extension; a failed load
  // leaves an empty untitled plan. Selects the current week and refills the week box.
  void OpenDatei(const std::string& name, bool readOnly = false);
  // The close question; false when the plan stays open.
  bool CheckSpeichern() { return sitzung_.CloseQueryPlan(); }
  bool Speichern() { return sitzung_.Speichern(); }
  bool SpeichernUnter() { return sitzung_.SpeichernUnter(); }
  // The start-up load of `start` with the archive question.
  void StartupLaden(const std::string& start);

  // Notices.
  void BroadcastPlanChange(const void* sender);
  void BroadcastWocheChange(const void* sender);
  void PostEdits();

  // The selected week.
  static std::vector<std::string> WochenTexte(const TEigenschaft& e);
  void SetWoche(const void* sender);
  void FillWochen();
  void WaehleWoche(int index);
  // "&Aktuelle Woche": false with mbxAnfangsdatumFehler when today lies outside the plan.
  bool AktuelleWoche();
  void VorherigeWoche();
  void NaechsteWoche();
  void AlleWochen();

  // "&Initialisieren...": asks, archives everything, then empties the records and resets the
  // teachers' statistics. False when nothing was emptied.
  bool InitialisierenPlan();
  // "&Reparieren...": the plan repair under the busy cursor, without a notice.
  void Reparieren();

  // The desktop records to restore, in their order; a record without "WinID" or of a type
  // that `known` refuses is left out.
  static std::vector<TDesktopEintrag> RestoreListe(const Registry& registry,
                                                   const std::function<bool(int)>& known);

 private:
  void openFremd(const std::string& name, bool legacy);
  void refused(const std::string& name, const std::string& grund = {});
  // The first plan week with a change record, absence or credited hour; 0 when none.
  int ersteWocheMitEintraegen() const;

  TPlandatei& datei_;
  TOptLokal& optionen_;
  TAusgewaehlteWoche& woche_;
  PlanSitzungHost& fenster_;
  TVertretungsHost& host_;
  const void* self_;
  TPlanSitzung sitzung_;
};

}  // namespace tessera::coverdesk
