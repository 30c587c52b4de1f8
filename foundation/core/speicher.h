// How the programs keep the memory of freed plans.
#pragma once

#include <malloc.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's heap takes the place of the C library's; its runtime tells its own figure.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace tessera {

// The programs build and free whole plans at once: an import's copy and its image, a plan
// loaded in place of another. The C library hands every block above a few megabytes back to
// the system when it is freed, and once the free end of the heap passes its trim limit it
// hands all of it back; the next plan of that size then faults each page in anew, which in a
// large import cost more than reading the records. An import holds the plan, its copy and the
// copy's image at once: up to 512 MiB of freed memory stays with the program for the next
// one instead, also after a larger plan (the trim leaves that much, the top pad).
inline void BehalteFreienSpeicher() {
  constexpr int Grenze = 512 << 20;
  mallopt(M_MMAP_THRESHOLD, Grenze);
  mallopt(M_TRIM_THRESHOLD, Grenze);
  mallopt(M_TOP_PAD, Grenze);
}

// The bytes the program's heap has handed out and not yet got back: what a job that builds
// many objects has grown by, whoever allocated them.
inline size_t BelegterSpeicher() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
#endif
}

}  // namespace tessera
