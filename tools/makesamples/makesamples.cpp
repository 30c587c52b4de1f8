// Writes the sample plans into the folder given on the command line.
#include <cstdio>
#include <exception>

#include "samples/samplefolder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Aufruf: makesamples ORDNER\n");
    return 2;
  }
  try {
    tessera::samples::WriteSampleFolder(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "makesamples: %s\n", e.what());
    return 1;
  }
  return 0;
}
