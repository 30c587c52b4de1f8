#include "model/covermodel/stundenkonten.h"

#include <algorithm>

#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

size_t monat(TDateTime date) {
  const int m = zeitlib::GetMonat(date);
  return static_cast<size_t>(std::clamp(m, 1, 12));
}

template <class A>
int32_t summe(const A& a) {
  int32_t n = 0;
  for (size_t m = 1; m <= 12; ++m) n += a[m];
  return n;
}

}  // namespace

int32_t GetVertretungsstundenJahr(const TLehrer& teacher) { return summe(teacher.Vertretungsstunden); }

int32_t GetFehlstundenJahr(const TLehrer& teacher) { return summe(teacher.Ausfallstunden); }

int32_t AddVertretungsstunden(TLehrer& teacher, int32_t hours, int32_t maxOffset, TDateTime date) {
  const size_t m = monat(date);
  int32_t offset = maxOffset;
  if (offset > 0) {
    offset = std::min(offset, std::max(teacher.Ausfallstunden[m], 0));
    teacher.Ausfallstunden[m] -= offset;
  } else {
    offset = 0;
  }
  teacher.Vertretungsstunden[m] += hours - offset;
  return offset;
}

void RemoveVertretungsstunden(TLehrer& teacher, int32_t hours, int32_t offset, TDateTime date) {
  const size_t m = monat(date);
  teacher.Ausfallstunden[m] = std::max(0, teacher.Ausfallstunden[m] + offset);
  teacher.Vertretungsstunden[m] = std::max(0, teacher.Vertretungsstunden[m] + offset - hours);
}

}  // namespace tessera
