/*
 * Binds three menu commands to the transfer functions, which see the application only through the
 * TKestrelUmgebung interface. Each run creates a short-lived TAppKestrel that passes their
 * requests on to the main window, the process launcher or the supplied jobs, and gives them the
 * temp folder. An exception from a job ends here as a message and a failure value.
 */
#include "courseshell/ui/kestrelbefehle.h"

#include "courseshell/kestreltransfer.h"
#include "courseshell/ui/fensterapplikation.h"
#include "foundation/core/userservices.h"
#include "foundation/system/toolbox.h"
#include "foundation/ui/modal.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandatei.h"

namespace tessera::coursedesk {

namespace {

// The main window, the options' tool and the launcher around the three commands.
class TAppKestrel : public TKestrelUmgebung {
 public:
  TAppKestrel(TAppFenster& app, const TKestrelJobs& jobs) : app_(app), jobs_(jobs) {}

  std::string Programm() override { return app_.Optionen().GetSyncProgramm(); }
  std::string ProgrammName() override {
    return app_.Optionen().SyncKestrel5 ? "KestrelSDTFSync.exe" : "KestrelSDTFTessera5Sync.exe";
  }
  bool StarteUndWarte(const std::string& p, const std::vector<std::string>& args) override {
    // Timer jobs such as the autosave wait while the tool runs.
    ui::JobStep schritt;
    // Only -1 counts as a failure; any other return value, even a nonzero one, is reported as
    // success.
    return ExecuteFileAndWait(p, args, "", swNormal) != -1;
  }
  bool Starte(const std::string& p, const std::vector<std::string>& args) override {
    return ExecuteFile(p, args, "", swNormal);
  }
  int Importieren(const std::string& datei) override {
    // Starts as failed, so the result is 1 unless the job really ran. Exceptions are caught inside
    // job and do not pass through PlanUmbauen.
    int rc = 1;
    // The import replaces the plan's records: the views let go of them meanwhile.
    app_.Sitzung().PlanUmbauen([&] { rc = job([&] { return jobs_.Import(plan(), datei); }, 1); });
    return rc;
  }
  int Exportieren(const std::string& datei) override {
    return job([&] { return jobs_.Export(plan(), datei); }, 1);
  }
  bool DataWarehouse(const std::string& datei) override {
    return job([&] { return jobs_.DataWarehouse(plan(), datei); }, false);
  }
  void SetModified() override { app_.Plandatei().SetModified(); }
  void Geaendert() override {
    app_.PlanModified(&app_);
    app_.UpdateMenus();
    app_.UpdateStatusCaption();
  }
  void Aktualisieren() override { app_.RefreshAll(&app_); }

 private:
  Plan& plan() { return app_.Plandatei().GetPlan(); }
  // A job's error is shown; the job then counts as failed.
  template <typename F, typename R>
  R job(F f, R fehlgeschlagen) {
    // The second argument fixes both the return type and the failure value: 1 makes an int for
    // import and export, false a bool for the data warehouse. Exceptions not derived from
    // std::exception pass through.
    try {
      return f();
    } catch (const std::exception& e) {
      MessageBoxRequest box;
      box.caption = "Fehler";
      box.icon = mbiError;
      ShowMessageText(box, e.what());
      return fehlgeschlagen;
    }
  }

  TAppFenster& app_;
  const TKestrelJobs& jobs_;
};

}  // namespace

void RegisterKestrelBefehle(TAppFenster& app, TKestrelJobs jobs) {
  // The jobs are captured by copy and each command copies this lambda, so they live as long as the
  // registration. The window is captured by reference and must outlive it.
  auto run = [&app, jobs](bool (*befehl)(TKestrelUmgebung&, const std::string&)) {
    TAppKestrel u(app, jobs);
    befehl(u, GetTempFolder());
  };
  app.RegisterBefehl("cmdExtrasKestrelTessera", [run] { run(KestrelImport); });
  app.RegisterBefehl("cmdExtrasTesseraKestrel", [run] { run(KestrelExport); });
  app.RegisterBefehl("cmdExtrasArchivieren", [run] { run(KestrelArchivieren); });
}

}  // namespace tessera::coursedesk
