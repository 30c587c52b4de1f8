#include "model/kestrel.h"

#include "foundation/settings/registry.h"

namespace tessera {

KestrelPfade KestrelPfade::Lesen(const tessera::Registry& registry) {
  auto folder = [&](const char* key) {
    return registry.ReadString(tessera::HKEY_LOCAL_MACHINE, key, "BinFolder").value_or("");
  };
  return KestrelPfade{folder("Software\\Orvane Software\\Kestrel 5"),
                      folder("Software\\Orvane Software\\Kestrel 6")};
}

std::string KestrelPfade::Verbinden(const std::string& ordner, const std::string& datei) {
  // No folder must never turn into a path at the root of the file system.
  if (ordner.empty()) return {};
  return ordner.back() == '/' ? ordner + datei : ordner + "/" + datei;
}

}  // namespace tessera
