// How the programs keep the memory of freed plans.
#pragma once

#include <malloc.h>

namespace tessera {

// The programs build and free whole plans at once: an import's copy and its image, a plan
// loaded in place of another. The C library hands every block above a few megabytes back to
// the system when it is freed, and the next plan of that size then faults each page in anew,
// which in a large import cost more than reading the records. Up to 256 MiB of freed memory
// stays with the program for the next plan instead.
inline void BehalteFreienSpeicher() {
  constexpr int Grenze = 256 << 20;
  mallopt(M_MMAP_THRESHOLD, Grenze);
  mallopt(M_TRIM_THRESHOLD, Grenze);
}

}  // namespace tessera
