// The stage of a group of window pictures: settings in memory, user services that answer
// nothing, dialogs that close at once, the small sample written to a folder of its own and the
// clock at a fixed day; all put back when the group is done.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/core/userservices.h"
#include "foundation/ui/modal.h"

namespace tessera {

class Registry;

namespace shots {

class Buehne {
 public:
  // The sample goes to <temp>/<name>-shots/Beispiel.tsr; the clock stands at heute, 9:36.
  Buehne(const std::string& name, double heute);
  ~Buehne();
  Buehne(const Buehne&) = delete;
  Buehne& operator=(const Buehne&) = delete;

  std::string Beispiel() const { return (folder_ / "Beispiel.tsr").string(); }

  ScriptedUserServices Services;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<Registry> previousRegistry_;
  UserServices* previousServices_ = nullptr;
  ui::ModalRunner previousRunner_;
};

}  // namespace shots
}  // namespace tessera
