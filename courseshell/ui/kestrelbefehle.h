// The course planner's commands of the school-administration transfer. The jobs come from
// the exchange layer, which the program body hands in.
#pragma once

#include <functional>
#include <string>

namespace tessera {

class Plan;

struct TKestrelJobs {
  // The transfer import (administration layout), 0 when done.
  std::function<int(Plan&, const std::string& datei)> Import;
  // The complete transfer file, 0 when done.
  std::function<int(Plan&, const std::string& datei)> Export;
  // The data-warehouse records; true once written.
  std::function<bool(Plan&, const std::string& datei)> DataWarehouse;
};

namespace coursedesk {
class TAppFenster;
void RegisterKestrelBefehle(TAppFenster& app, TKestrelJobs jobs);
}  // namespace coursedesk

}  // namespace tessera
