// The installation folders, read once at program start from the machine tree of the registry.
#pragma once

#include <string>

namespace tessera {

class Registry;

inline constexpr const char* InstallationKey = "Software\\Orvane Software\\Tessera 5";
inline constexpr const char* KestrelInstallationKey = "Software\\Orvane Software\\Kestrel 5";

extern std::string KestrelBinFolder;  // the school-administration product's program folder
extern std::string BinFolder;
extern std::string SampleFolder;
extern std::string ScriptFolder;

// Reads the folders. Without a value in the machine tree, BinFolder is the program's own
// folder and the sample and script folders are its subfolders "Beispiele" and "Skripte";
// KestrelBinFolder stays empty (that product is not ours to guess).
void ReadInstallationFolders(const Registry& registry, const std::string& programFolder);
// The same from the program's registry and the running program's folder.
void ReadInstallationFolders();

}  // namespace tessera
