// The substitution archive: moves the records before a date out of the plan into a text file
// beside it, one line per record, appended to what the file holds. The lines reach the disk
// before any record leaves the plan, so a run is whole in file and plan or not at all.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "coverplanner/meldungen.h"
#include "model/zeittypen.h"

namespace tessera {
class Plan;
class TOptLokal;
class TLehrerVE;
class TKlassenVE;
class TZurueckVE;
class TAnrechenStd;
}  // namespace tessera

namespace tessera::coverdesk {

// The date that archives every record.
inline constexpr TDateTime ArchivAlleDaten = -1;

class TArchivierenModule {
 public:
  // `planDatei` names the plan's file (empty for an untitled plan).
  TArchivierenModule(std::function<Plan&()> plan, std::function<std::string()> planDatei,
                     const TOptLokal& optionen);

  // Asks for the archive file when neither the option nor the plan names one; nothing is
  // archived without an answer.
  std::function<std::optional<std::string>()> AskArchivdatei;

  // The option VertretungsArchivdatei, else the plan file with ".tra"; empty when neither.
  std::string Archivdatei() const;
  // Moves the records before `datum` (ArchivAlleDaten: all) into the archive file and
  // deletes the teachers' absences that ended before the planning start. False, after a
  // message, when the file was not written; the plan is then unchanged.
  bool Archivieren(TDateTime datum);
  // The start-up question: asked (through `frage`) only when the option allows it, the plan
  // can be saved and holds records to archive. True when it archived.
  bool ArchivierenBeimStart(bool readOnly, const std::function<bool()>& frage) const;

  // The record lines, without the line end; for the checks.
  static std::string ZeileV1(const Plan& plan, TLehrerVE& ve);
  static std::string ZeileV2(const Plan& plan, TKlassenVE& ve);
  static std::string ZeileV3(TZurueckVE& ve);
  static std::string ZeileV4(TAnrechenStd& ve);

 private:
  std::function<Plan&()> plan_;
  std::function<std::string()> planDatei_;
  const TOptLokal& optionen_;
};

// True when a teacher change lies with both dates before today, a class absence ends before
// today or a reset of missed hours is dated before today; credited hours do not count.
bool HasArchivierbareDaten(const Plan& plan);

}  // namespace tessera::coverdesk
