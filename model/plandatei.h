// The plan file (*.tsr): a 21-byte plain header, the password flag and check block, the time
// record, then the whole plan in the filer encoding. ReadPlan and LoadPlanFile read a file
// into a new plan and touch nothing else; TPlandatei is the program's connection between its
// current plan and that plan's file: name, open mode, write lock, password, modified flag.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/errors.h"
#include "foundation/io/securefilestream.h"
#include "model/modelloptionen.h"

namespace tessera {

class Plan;

class EVersionError : public Exception { using Exception::Exception; };
// The password prompt was cancelled.
class ENoPasswordInput : public Exception { using Exception::Exception; };
// The plan is held by another program, so this one may not write over it.
class EPlanLocked : public EFCreateError { using EFCreateError::EFCreateError; };

namespace msg {
inline constexpr const char* FileNewerVersion = "File has newer version.";
inline constexpr const char* NoPasswordInput = "No password input!";
inline constexpr const char* PlanFileEmpty = "Die Datei \"%s\" ist leer und enthält keinen Plan.";
inline constexpr const char* NotAPlanFile = "Die Datei \"%s\" ist keine Plandatei.";
inline constexpr const char* PlanFileDamaged =
    "Die Plandatei \"%s\" ist beschädigt oder unvollständig (%s).";
inline constexpr const char* PlanHeldByOther =
    "Der Plan \"%s\" wird gerade von einem anderen Programm bearbeitet. Er wurde hier nur zum "
    "Lesen geöffnet und kann nicht überschrieben werden. Bitte speichern Sie ihn unter einem "
    "anderen Namen.";
inline constexpr const char* PlanSaveFailed = "Der Plan konnte nicht als \"%s\" gespeichert werden. %s";
inline constexpr const char* BackupFailed =
    "Die Sicherungskopie \"%s\" konnte nicht geschrieben werden. %s";
inline constexpr const char* NeuerPlan = "NeuerPlan";
// What the user reads of the file's own errors, whose texts stay those of the exceptions.
inline constexpr const char* KennwortFalsch = "Das Kennwort ist falsch.";
inline constexpr const char* KeinKennwort = "Es wurde kein Kennwort eingegeben.";
inline constexpr const char* DateiNeuer = "Die Datei wurde mit einer neueren Programmausgabe erstellt.";
inline constexpr const char* DateiEndetVorzeitig = "die Datei endet vorzeitig";
}  // namespace msg

// The cause of a failed plan load in German, for the line under the box's own message.
std::string LadefehlerUrsache(const std::exception& e);

inline constexpr const char* PlanFileExtension = ".tsr";

// What a plan file holds beside the plan.
struct PlanDateiInfo {
  TVersionsInfo Kopf;
  uint8_t Kennwortschutz = 0;
  std::string Kennwort;  // the password the file was read with
  TZeitstempel Zeitstempel;
};

// Asked for the file password; nothing when the user cancels. May be called from any thread
// the load runs on.
using KennwortAbfrage = std::function<std::optional<std::string>()>;

// Reads a plan from the stream, which stands at the start of the file. `name` only names the
// file in messages. Errors: EVersionError, ENoPasswordInput, EPasswordError, EReadError (a
// damaged, truncated or foreign file). The stream is left without a password.
std::unique_ptr<Plan> ReadPlan(TSecureFileStream& stream, const std::string& name,
                               const KennwortAbfrage& ask, PlanDateiInfo& info,
                               const TModellOptionen& optionen = {});

// Opens the file read-only (taking no lock) and reads it.
std::unique_ptr<Plan> LoadPlanFile(const std::string& fileName, const KennwortAbfrage& ask,
                                   PlanDateiInfo* info = nullptr,
                                   const TModellOptionen& optionen = {});

// Writes the plan's file image to the stream, which stands at its (empty) start: the current
// format version, the time record as given. The plan's writer fields (UserName, UserSite,
// ProgrammVersion, ProgrammDatum) are written as the plan holds them.
void WritePlan(TSecureFileStream& stream, Plan& plan, const std::string& kennwort,
               const TZeitstempel& zeitstempel);

// A plan held in memory as the plan file holds it after its header: the sections in the
// filer encoding. A job that must change a plan whole or not at all works on a copy and
// hands it back with LoadPlanImage.
std::vector<uint8_t> SavePlanImage(Plan& plan);
// Makes the plan hold what the image holds, as after loading it: the lists stay the same
// objects (Plan::Clear), their items, the properties and the key directories are new; the
// per-user options and the id counters stay; the undo records start anew.
void LoadPlanImage(Plan& plan, const std::vector<uint8_t>& image);
// A copy of the plan in memory, with the plan's options.
std::unique_ptr<Plan> CopyPlan(Plan& plan);

// The time record after a save at `now`.
TZeitstempel StampZeitstempel(TZeitstempel record, double now);

// The date of the running program's file as "dd.mm.yyyy"; empty when it cannot be read.
std::string GetProgramDateText();

class TPlandatei {
 public:
  enum { omReadWrite = 0, omReadOnly = 1, omNoFile = 2 };

  TPlandatei();
  ~TPlandatei();
  TPlandatei(const TPlandatei&) = delete;
  TPlandatei& operator=(const TPlandatei&) = delete;

  // The current plan; never null.
  Plan& GetPlan() const { return *plan_; }

  std::string FileName;
  std::string GeladenAls;
  int OpenMode = omNoFile;
  uint32_t Dateigroesse = 0;
  TZeitstempel Zeitstempel;
  double DateiErstellt = 0, DateiGeaendert = 0;
  uint8_t Kennwortschutz = 0;
  std::string Kennwort;  // at most 40 characters reach the cipher
  std::string ProgrammVersion, ProgrammDatum;
  TVersionsInfo Kopf;
  bool Modified = false;

  // The per-user option that asks for a .bak copy on saving over the loaded file.
  bool Backup = true;
  // The installation's user, written into each saved plan.
  std::string InstallationUserName, InstallationUserSite;
  // The per-user options that each plan made current receives.
  TModellOptionen Optionen;

  // The open stream while the file is open; it is the write lock in read-write mode.
  TSecureFileStream* Stream() const { return stream_.get(); }

  void SetFileName(const std::string& name);
  // "NeuerPlan.tsr" in the current folder; the loaded file is let go, nothing is written.
  void SetDefaultFileName();

  // 2 when the file does not exist, 0 when it can be opened read-write denying other writers,
  // 1 when that fails (another program holds it).
  static int GetPlanFileAccess(const std::string& name);
  void SetOpenMode(int mode);

  // Loads FileName into a new plan and makes it current; on failure the current plan is an
  // empty new plan and the error propagates.
  void Load(bool readOnly);
  // Writes the plan to FileName through a temporary file; on failure the old file and the
  // plan stay as they were and the error propagates.
  void Save();
  void Clear();
  void NewPlan();
  void ClearVertretungslisten();
  void SetModified();
  void UpdateWriterInfo();

  // Runs between writing the temporary file and renaming it over the plan (tests).
  void (*BeforeRename)() = nullptr;

 private:
  void closeStream();
  void writeBackup();

  std::unique_ptr<Plan> plan_;
  std::unique_ptr<TSecureFileStream> stream_;
};

}  // namespace tessera
