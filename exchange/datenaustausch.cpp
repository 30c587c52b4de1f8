/*
 * Runs the job that belongs to the chosen import or export type and turns its outcome into one
 * result code. An export enters through ExportNachTyp, which converts an Exception into a message
 * box, and the code it returns then goes to ZeigeExportErgebnis. An import enters through
 * ImportNachTyp, which has no such catch, so exceptions reach its caller once the cleanup is done.
 * Script types work through a temporary transfer file that lives as long as the job.
 */
#include "exchange/datenaustausch.h"

#include <cstdio>

#include <fmt/printf.h>

#include "exchange/datawarehouse.h"
#include "exchange/estatexport.h"
#include "exchange/estatimport.h"
#include "exchange/lusdexport.h"
#include "exchange/lusdimport.h"
#include "exchange/ptdexport.h"
#include "exchange/ptdimport.h"
#include "exchange/scriptimexport.h"
#include "exchange/statistikbayern.h"
#include "exchange/statistikniedersachsen.h"
#include "exchange/statistiknrw.h"
#include "foundation/core/errors.h"
#include "foundation/core/userservices.h"
#include "foundation/system/toolbox.h"

namespace tessera {

namespace {

// A temporary transfer file that is removed when the job ends, whatever happened.
struct AustauschTemp {
  std::string name = CreateTempFileName("tmp");
  ~AustauschTemp() {
    // An empty name means no temporary file was created, so there is nothing to remove.
    if (!name.empty()) std::remove(name.c_str());
  }
};

// The state-database exports tell a cancel by -1; the main window then reports the export as
// failed.
int gescheitertNachAbbruch(int r) { return r == -1 ? 1 : r; }

int austauschExport(Plan& plan, const TExportEinstellungen& e, bool* geaendert) {
  const std::string& f = e.Dateiname;
  switch (e.Exporttyp) {
    case 0:
    case 1:
    case 2: return ExportPTD(plan, f, e);
    case 3: {
      AustauschTemp temp;
      if (temp.name.empty()) return 1;
      // The script needs a complete transfer file, so a failed PTD export returns its own code
      // before the script starts.
      int r = ExportPTDKomplett(plan, temp.name, e);
      if (r != 0) return r;
      // A script that fails has said why; its file is not the user's result.
      return RunImExportScript(e.Skript, temp.name, f, e.SkriptSekunden) ? 0 : ExportGemeldet;
    }
    case 4: return ExportStatistikNiedersachsen(plan, e.Schulnummer, f);
    case 5: return ExportStatistikNRW2004(plan, 1, f);
    case 6: return ExportStatistikNRW2004(plan, 0, f);
    case 7: return ExportStatistikNRW(plan, f, e.NRWJahr, e.NRWAbschnitt);
    case 8: return ExportStatistikBayern(plan, 0, e.Schulnummer, f) == 0 ? 0 : ExportGemeldet;
    // A cancel's -1 equals ExportGemeldet; passed on unchanged, it would suppress the result box.
    case 9: return gescheitertNachAbbruch(ExportESTAT(plan, f, geaendert));
    case 10: return gescheitertNachAbbruch(ExportLUSD(plan, f));
    case 11:
    case 12: return ExportDataWarehouse(plan, f) ? 0 : 1;
    default: return 1;
  }
}

}  // namespace

int ImportNachTyp(Plan& plan, TImportEinstellungen& e) {
  // Runs on each way out, exceptions included, and after the return value is computed, so the job
  // can still read the unpacked file.
  struct Freigabe {
    TImportEinstellungen& e;
    ~Freigabe() {
      e.Entpackt.clear();
      e.EntpacktOrdner.reset();
    }
  } freigabe{e};
  switch (e.Importtyp) {
    case 0:
      return ImportPTD(plan, e.Dateiname, e.Stammdaten, e.Schueler, e.Veranstaltungen,
                       e.Sperrungen, e.GleicheBlockNr);
    case 1:
      return ImportSchluesselDatei(plan, e.Dateiname, e.Trennzeichen, nullptr, e.Schluesseltyp);
    case 2: {
      AustauschTemp temp;
      // The temporary name comes first here as in the export, but the direction is reversed: the
      // script reads the user's file and fills the temporary one, which ImportPTD then reads.
      if (temp.name.empty() || !RunImExportScript(e.Skript, temp.name, e.Dateiname, e.SkriptSekunden))
        return ieAbgelehnt;
      return ImportPTD(plan, temp.name, e.Stammdaten, e.Schueler, e.Veranstaltungen,
                       e.Sperrungen, e.GleicheBlockNr);
    }
    case 3:
    case 4: {
      const std::string& f = e.Entpackt.empty() ? e.Dateiname : e.Entpackt;
      // Messages name the package, not the private copy of its entry.
      bool ok = e.Importtyp == 3 ? ImportESTATStandard(plan, f, e.Dateiname)
                                 : ImportESTATKorrektur(plan, f, e.Dateiname);
      return ok ? ieFertig : ieAbgelehnt;
    }
    case 5: return ImportLUSD(plan, e.Dateiname, e.LUSD) ? ieFertig : ieAbgelehnt;
    default: return -1;
  }
}

int ExportNachTyp(Plan& plan, const TExportEinstellungen& e, bool* geaendert) {
  // Reset before the job because type 9 alone passes the flag on.
  if (geaendert) *geaendert = false;
  try {
    return austauschExport(plan, e, geaendert);
  } catch (const Exception& x) {
    // The box shown here is the user's message, hence ExportGemeldet and no second box.
    ShowErrorBox(x.what());
    return ExportGemeldet;
  }
}

void ZeigeExportErgebnis(int ergebnis, const std::string& fileName) {
  if (ergebnis == ExportGemeldet) return;
  MessageBoxRequest box;
  if (ergebnis == 0) {
    box.caption = "Information";
    box.icon = mbiInformation;
    box.text = "Export erfolgreich abgeschlossen.";
  } else if (ergebnis == 2) {
    box.caption = "Fehler";
    box.text = fmt::sprintf("Datei \"%s\" nicht gefunden.", fileName);
  } else {
    box.caption = "Fehler";
    box.text = "Datei konnte nicht fehlerfrei erstellt werden. ";
  }
  Services().ShowMessageBox(box);
}

}  // namespace tessera
