// What the state-database jobs share: their progress window with its message list, and the
// copy of the plan an import works on, so that a failure or a cancel leaves the plan as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "exchange/meldungen.h"
#include "foundation/core/userservices.h"

namespace tessera {

class Plan;

// The progress window `StatusFenster` of one job. Every line is kept in Zeilen as well.
class TStatusFenster {
 public:
  explicit TStatusFenster(const ProgressSettings& settings);
  ~TStatusFenster();

  // Appends the line; `zeigen` makes the message list visible.
  void Zeile(const std::string& line, bool zeigen = true);
  // One progress step; false once the user has cancelled.
  bool Schritt();
  bool Abgebrochen() const { return job_->Aborted(); }
  // Ready texts, bar to the end, and the wait for the user's OK.
  void Fertig(int max);
  void Schliessen() { job_->Close(); }
  ProgressJob& Job() { return *job_; }
  bool ListeSichtbar() const { return sichtbar_; }

  std::vector<std::string> Zeilen;

 private:
  std::unique_ptr<ProgressJob> job_;
  bool sichtbar_ = false;
};

// The plan's copy for an import; Uebernehmen puts it in the plan's place.
class TImportKopie {
 public:
  explicit TImportKopie(Plan& plan);
  ~TImportKopie();
  Plan& Kopie() { return *kopie_; }
  void Uebernehmen();

 private:
  Plan& plan_;
  std::vector<uint8_t> original_;
  std::unique_ptr<Plan> kopie_;
};

// The progress windows of the imports and exports ("Importieren", "Exportiere Datei").
ProgressSettings ImportFensterEinstellungen(const std::string& fileName, int max);
ProgressSettings ExportFensterEinstellungen(const std::string& caption, const std::string& fileName,
                                            int max, std::function<void(bool&)> onUserAbort);

// An import applied whole or not at all: the steps run on a copy of the plan in the import's
// progress window; an error is shown and a cancel told, and either leaves the plan as it
// was. True when the plan took the copy over; every message line lands in meldungen.
bool ImportAufKopie(Plan& plan, const std::string& fileName, int max,
                    std::vector<std::string>& meldungen,
                    const std::function<void(Plan&, TStatusFenster&)>& schritte);

// The exports' abort question: abort stays set only on Yes.
void FrageExportUnterbrechen(bool& abort);

// The error box of a failed import or export.
void ZeigeAustauschFehler(const std::string& caption, const std::string& text);

}  // namespace tessera
