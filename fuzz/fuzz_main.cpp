// One libFuzzer target; the build names it with TESSERA_FUZZ_TARGET.
#include <cstdio>
#include <cstdlib>

#include "fuzz/targets.h"

namespace {
// The lookup runs once, on the first input, and an unknown name stops the program there.
const tessera::fuzz::Target& target() {
  static const tessera::fuzz::Target* t = [] {
    const tessera::fuzz::Target* found = tessera::fuzz::FindTarget(TESSERA_FUZZ_TARGET);
    if (!found) {
      std::fprintf(stderr, "unknown fuzz target %s\n", TESSERA_FUZZ_TARGET);
      std::abort();
    }
    return found;
  }();
  return *t;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  target().Run(data, size);
  // A refused input also returns 0, so libFuzzer may still keep it in its corpus.
  return 0;
}
