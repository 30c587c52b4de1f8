// A script folder of the tests' own, with the plan naming one script per grade level and the
// boxes recorded; the scripts' state is reset on both ends.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "courseplanning/fachwahlscript.h"
#include "foundation/core/userservices.h"
#include "foundation/system/installpaths.h"
#include "foundation/tempdir.h"
#include "model/eigenschaften.h"
#include "model/plan.h"

namespace tessera::test {

struct Skriptordner {
  TempDir dir;
  std::string oldFolder = ScriptFolder;
  ScriptedUserServices services;
  UserServices* previous = InstallUserServices(&services);

  explicit Skriptordner(Plan& plan) {
    ScriptFolder = dir.path();
    std::filesystem::create_directory(dir / "Fachwahl");
    TEigenschaft& e = plan.Eigenschaft();
    e.Skript1 = "s11.lua";
    e.Skript2 = "s12.lua";
    e.Skript3 = "s13.lua";
    ResetLadefehler();
    ClearKursRecs();
  }
  ~Skriptordner() {
    InstallUserServices(previous);
    ScriptFolder = oldFolder;
    ResetLadefehler();
    ClearKursRecs();
  }
  void schreibe(const std::string& name, const std::string& text) {
    std::ofstream(dir / ("Fachwahl/" + name)) << text;
  }
  // Grade 12: `lk` advanced courses in mode 0; the check names the choices' count.
  void lkSkript(int lk) {
    schreibe("s12.lua", "if Modus == 0 then LKAnzahl = " + std::to_string(lk) +
                            " else ResultSchluessel = 'K' .. KurseAnzahl; "
                            "if KurseAnzahl < 3 then ResultString = 'zu wenige' else "
                            "ResultString = '' end end");
  }
  std::vector<std::string> boxen() const {
    std::vector<std::string> out;
    for (const MessageBoxRequest& b : services.MessageBoxes()) out.push_back(b.text);
    return out;
  }
};

}  // namespace tessera::test
