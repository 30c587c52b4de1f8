// The subject-choice scripts: one script per grade level (11, 12, 13) in the "Fachwahl"
// folder of the script folder checks a student's choices (mode 1) or tells how many advanced
// courses a student of the level chooses (mode 0). The script sees the choices through the
// names of the host unit MyUnit (GetKurs, Modus, KurseAnzahl, Jahrgangsstufe, LKAnzahl,
// ResultString, ResultSchluessel).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/script/scriptsandbox.h"

namespace tessera {

class Plan;
class TKlasse;
class TSchluessel;
class TSchluesselEintrag;
class TSchueler;

// One course choice as the script sees it.
struct TKursRec {
  TSchluesselEintrag* Fachstatus = nullptr;
  uint8_t Kursart = 0;  // 0 course, 1 GK, 2 LK
  uint8_t Fachkategorie = 0;
  int32_t Aufgabenbereich = 0;
};

class TFachwahlScript {
 public:
  explicit TFachwahlScript(ScriptLimits limits = {});

  // Remembers the path; reads and compiles the file. A file that cannot be read shows
  // mbxScriptNotFound and gives false; a compile error is kept for RunScript to report.
  bool LoadScript(const std::string& folder, const std::string& name);
  // False with an error box (once until the counter of failed loads is reset) when there is
  // no program, it did not compile or its run failed; the key and message are then empty.
  bool RunScript();
  bool HasProgram() const { return geladen_; }

  // The names of the scripts; the record list the script reads is KursRecs.
  std::string Skriptdatei;
  int32_t Modus = 0;
  int32_t LKAnzahl = 0;
  int32_t Jahrgangsstufe = 0;
  int32_t KurseAnzahl = 0;
  std::string ResultString;
  std::string ResultSchluessel;

  // The key directories GetKurs names the course kinds by; set by the caller of a run.
  const TSchluessel* Schluessel = nullptr;
  ScriptSandbox& Sandbox() { return sandbox_; }
  // Set back with the counter of failed loads, so a broken script is reported again.
  void ResetGemeldet() {
    gemeldet_ = false;
    angehalten_ = false;
  }

 private:
  void getKurs(ScriptCall& call);
  void reportOnce(const std::string& text);
  ScriptSandbox sandbox_;
  bool geladen_ = false;  // a file was read (compiled or not)
  std::string compileFehler_;
  bool gemeldet_ = false;
  // Stopped at a limit: later runs would only wait for the limit again.
  bool angehalten_ = false;
};

// The program's one script host, made on first use.
TFachwahlScript& FachwahlScript();
// The choices the next run reads, filled just before it and emptied after it.
std::vector<TKursRec>& KursRecs();
void ClearKursRecs();
void AddKursRec(const TKursRec& rec);
// Failed script loads; while not 0 no load is tried. The students window resets it.
extern int Ladefehler;
void ResetLadefehler();

// The folder the scripts are read from: ScriptFolder + "/Fachwahl".
std::string FachwahlOrdner();
std::string GetFachwahlSkriptName(const Plan& plan, int stufe);

// Mode 0 on the current KursRecs: the number of advanced courses, 0 without a script.
int GetLKAnzahl(const Plan& plan, int stufe);
// Mode 1 on the current KursRecs. False when the grade level has a script that could not be
// loaded or did not run through; `gelaufen` tells whether a script ran at all (without a
// script name nothing runs and the result is true).
bool RunFachwahlPruefung(const Plan& plan, int stufe, std::string& key, std::string& message,
                         bool* gelaufen = nullptr);

void AddSchuelerKursRecs(TSchueler& schueler, int kind);
// The student's own choices as the check reads them: in LK/GK mode the LK choices first.
void AddSchuelerKursRecsGeordnet(TSchueler& schueler);
// GetLKAnzahl on the student's own choices, filled as for the check.
int GetSchuelerLKAnzahl(TSchueler& schueler);
// Checks one student's choices; false for a student without choices.
bool PruefeSchuelerFachwahl(TSchueler& schueler, std::string& key, std::string& message,
                            bool* gelaufen = nullptr);

// A row of the choice dialog's grids: subject index into the subject list, status index into
// the key directory Fachstatus (-1 none).
struct TFachwahlZeile {
  int Fach = -1;
  int Fachstatus = -1;
};
void AddGridKursRecs(const Plan& plan, const std::vector<TFachwahlZeile>& rows, int kind);
bool PruefeDialogFachwahl(TKlasse& klasse, const std::vector<TFachwahlZeile>& lk,
                          const std::vector<TFachwahlZeile>& gk, std::string& message,
                          std::string& key, int stufe, const std::vector<TFachwahlZeile>& kurse,
                          bool* gelaufen = nullptr);

}  // namespace tessera
