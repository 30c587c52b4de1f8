// The stage of a group of window pictures: settings in memory, the programs' start-up with user
// services that answer nothing, dialogs that close at once, the small sample written to a folder of its own and,
// where given, the clock at a fixed day; all put back when the group is done.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/core/userservices.h"
#include "foundation/ui/modal.h"

namespace tessera {

class Registry;
class TProgrammStart;

namespace shots {

class Buehne {
 public:
  // The sample goes to <temp>/<name>-shots/<datei>; the clock stands at heute, 9:36, unless
  // heute is 0.
  Buehne(const std::string& name, double heute, const std::string& datei = "Beispiel.tsr");
  ~Buehne();
  Buehne(const Buehne&) = delete;
  Buehne& operator=(const Buehne&) = delete;

  std::string Beispiel() const { return (folder_ / datei_).string(); }
  const std::filesystem::path& Ordner() const { return folder_; }

  ScriptedUserServices Services;
  TProgrammStart& Programm() { return *programm_; }

 private:
  std::filesystem::path folder_;
  std::string datei_;
  bool uhr_ = false;
  std::unique_ptr<Registry> previousRegistry_;
  std::unique_ptr<TProgrammStart> programm_;
  ui::ModalRunner previousRunner_;
};

}  // namespace shots
}  // namespace tessera
