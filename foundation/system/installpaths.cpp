/*
 * Fills the global folder strings from the registry's machine tree. The overload without arguments
 * supplies the program's registry and the running program's folder to the other one. The globals
 * start empty, so code using them must run after one of these calls.
 */
#include "foundation/system/installpaths.h"

#include <filesystem>

#include "foundation/settings/registry.h"
#include "foundation/system/sysinfo.h"

namespace tessera {

std::string KestrelBinFolder;
std::string BinFolder;
std::string SampleFolder;
std::string ScriptFolder;

void ReadInstallationFolders(const Registry& registry, const std::string& programFolder) {
  auto read = [&](const char* key, const char* name, const std::string& fallback) {
    auto value = registry.ReadString(HKEY_LOCAL_MACHINE, key, name);
    // An empty stored value counts as missing: a blank BinFolder still yields programFolder.
    return value && !value->empty() ? *value : fallback;
  };
  KestrelBinFolder = read(KestrelInstallationKey, "BinFolder", "");
  BinFolder = read(InstallationKey, "BinFolder", programFolder);
  SampleFolder = read(InstallationKey, "SampleFolder", programFolder + "/Beispiele");
  ScriptFolder = read(InstallationKey, "ScriptFolder", programFolder + "/Skripte");
}

void ReadInstallationFolders() {
  std::string program = TBasaltSystemInfo::GetApplicationFileName();
  ReadInstallationFolders(TheRegistry(),
                          std::filesystem::path(program).parent_path().string());
}

}  // namespace tessera
