// makeformats <folder>: writes the print-format file and the screen-layout file that the
// installation keeps beside the programs; the planners read them until a user saves their own.
#include <cstdio>
#include <string>

#include "foundation/io/atomicfile.h"
#include "foundation/system/toolbox.h"
#include "planprint/druckformate.h"
#include "planprint/screenlayouts.h"

int main(int argc, char** argv) {
  using namespace tessera;
  if (argc != 2) {
    std::fprintf(stderr, "usage: makeformats <folder>\n");
    return 2;
  }
  try {
    TDruckformate formats;
    formats.AddMitgelieferteFormate();
    formats.SaveToFile(JoinPath(argv[1], "Tessera.tpf"));
    TScreenLayouts layouts;
    for (auto* set : {&layouts.Standard, &layouts.VPlan, &layouts.Glance}) set->AddDefaults();
    const std::vector<uint8_t> bytes = layouts.ToBytes();
    if (int err = ReplaceFileContents(JoinPath(argv[1], "Tessera.tsf"),
                                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
      std::fprintf(stderr, "makeformats: Tessera.tsf could not be written (%d)\n", err);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "makeformats: %s\n", e.what());
    return 1;
  }
  return 0;
}
