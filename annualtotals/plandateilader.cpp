#include "annualtotals/plandateilader.h"

#include <filesystem>
#include <map>
#include <memory>

#include "foundation/core/userservices.h"
#include "model/plan.h"
#include "model/plandatei.h"

namespace tessera {

TBerechnenModul::PlanLoader PlanDateiLader() {
  // A scan and every computation read the files again: each password is asked once, and kept
  // once it opened its file.
  auto kennwoerter = std::make_shared<std::map<std::string, std::string>>();
  return [kennwoerter](const std::string& path) {
    std::optional<std::string> gefragt;
    auto ask = [&]() -> std::optional<std::string> {
      if (auto it = kennwoerter->find(path); it != kennwoerter->end()) return it->second;
      gefragt = Services().AskPassword(std::filesystem::path(path).filename().string());
      return gefragt;
    };
    std::unique_ptr<Plan> plan;
    try {
      plan = LoadPlanFile(path, ask);
    } catch (const EPasswordError&) {
      // The file's password changed since: ask again next time.
      kennwoerter->erase(path);
      throw;
    }
    if (gefragt) (*kennwoerter)[path] = *gefragt;
    return plan;
  };
}

}  // namespace tessera
