// Writes the seeds of every fuzz target, made by the project's writers, into DIR/<target>/.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "fuzz/targets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  for (const tessera::fuzz::Target& t : tessera::fuzz::Targets()) {
    fs::path dir = fs::path(argv[1]) / t.Name;
    fs::create_directories(dir);
    t.Seeds([&](const std::string& name, const tessera::fuzz::Bytes& bytes) {
      std::ofstream out(dir / ("seed-" + name), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    });
  }
  return 0;
}
