/*
 * Counts the lessons a teacher misses in a span of days and keeps two accounts per month, missed
 * hours and cover hours. zaehleFehlstunden walks the span and hands the count of each month to a
 * callback: CalcFehlstunden collects the counts, AddFehlstunden books them at once. The
 * subtracting functions calculate first and then lower the account. Cover hours reduce the open
 * missed hours of their month before they count as cover, so taking a booking back needs the
 * offset that the booking returned.
 */
#include "model/covermodel/stundenkonten.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/core/dates.h"
#include "model/covermodel/velisten.h"
#include "model/covermodel/verfuegbarkeit.h"
#include "model/fehlzeiten.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// The accounts are indexed by month from 1 to 12; the clamp keeps any other number from reaching
// outside them.
size_t monat(TDateTime date) {
  const int m = zeitlib::GetMonat(date);
  return static_cast<size_t>(std::clamp(m, 1, 12));
}

template <class A>
int32_t summe(const A& a) {
  int32_t n = 0;
  // Index 0 belongs to no month and stays out of the sum.
  for (size_t m = 1; m <= 12; ++m) n += a[m];
  return n;
}

// The missed lessons of each day, booked to its month when the month changes.
template <class Book>
void zaehleFehlstunden(TLehrer& teacher, int32_t fromPeriod, int32_t toPeriod, TDateTime from,
                       TDateTime to, TKlasse* klasse, Book book) {
  const int einheiten = zeitlib::EinheitenProTag(teacher.GetPlan().Eigenschaft());
  // Only the days the date functions know and the periods of a day count: a damaged file
  // could name a range without end.
  const TDateTime von = std::floor(from), bis = std::floor(to);
  const TDateTime first = std::max<TDateTime>(von, dates::FirstDay);
  const TDateTime last = std::min<TDateTime>(bis, dates::EndDay - 1);
  if (!(first <= last)) return;
  std::vector<TTermin*> list;
  int32_t counter = 0;
  int month = zeitlib::GetMonat(first);
  for (TDateTime d = first; d <= last; d += 1) {
    if (const int m = zeitlib::GetMonat(d); m != month) {
      book(month, counter);
      counter = 0;
      month = m;
    }
    // The given periods cut just the first and last day: from period 3 on Monday to period 2 on
    // Wednesday counts Monday from 3, Tuesday whole and Wednesday 1 to 2. The test uses the uncut
    // days, so a span that begins before FirstDay starts with a whole day.
    const int64_t ab = d == von && fromPeriod > 0 ? fromPeriod : 1;
    const int64_t bisP = d == bis && toPeriod > 0 ? std::min(toPeriod, einheiten) : einheiten;
    for (int64_t p = ab; p <= bisP; ++p) {
      uint8_t code = 0;
      const auto period = static_cast<int32_t>(p);
      if (IsStammdatumBelegt(&teacher, period, nullptr, code, list, d) &&
          GetLehrerTerminDauer(&teacher, klasse, period, list, d) > 0)
        ++counter;
    }
  }
  // The loop books when the month changes, so the last month is still open here.
  book(month, counter);
}

void abziehen(TLehrer& teacher, const TMonatsStunden& months) {
  // The counts start at index 0, the account at index 1.
  for (size_t m = 1; m <= 12; ++m)
    teacher.Ausfallstunden[m] = std::max(0, teacher.Ausfallstunden[m] - months[m - 1]);
}

}  // namespace

int32_t GetVertretungsstundenJahr(const TLehrer& teacher) { return summe(teacher.Vertretungsstunden); }

int32_t GetFehlstundenJahr(const TLehrer& teacher) { return summe(teacher.Ausfallstunden); }

int32_t AddVertretungsstunden(TLehrer& teacher, int32_t hours, int32_t maxOffset, TDateTime date) {
  const size_t m = monat(date);
  int32_t offset = maxOffset;
  if (offset > 0) {
    // With 2 cover hours, maxOffset 2 and 1 open missed hour, the offset is 1: the missed hours
    // fall to 0 and 1 hour is booked as cover.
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
  // Mirrors the booking: 2 hours with offset 1 put 1 missed hour back and take 1 cover hour away.
  teacher.Ausfallstunden[m] = std::max(0, teacher.Ausfallstunden[m] + offset);
  teacher.Vertretungsstunden[m] = std::max(0, teacher.Vertretungsstunden[m] + offset - hours);
}


int32_t CalcFehlstunden(TLehrer* teacher, int32_t fromPeriod, int32_t toPeriod, TDateTime from,
                        TDateTime to, TKlasse* klasse, TMonatsStunden& months) {
  if (!teacher) return 0;
  months.fill(0);
  int32_t total = 0;
  zaehleFehlstunden(*teacher, fromPeriod, toPeriod, from, to, klasse, [&](int m, int32_t n) {
    months[static_cast<size_t>(std::clamp(m, 1, 12) - 1)] += n;
    total += n;
  });
  return total;
}

void AddFehlstunden(TLehrer* teacher, TKlasse* klasse, const TFehlzeit& absence) {
  if (!teacher) return;
  zaehleFehlstunden(*teacher, absence.VonPosition, absence.BisPosition, absence.VonDatum,
                    absence.BisDatum, klasse, [&](int m, int32_t n) {
                      teacher->Ausfallstunden[static_cast<size_t>(std::clamp(m, 1, 12))] += n;
                    });
}

void SubtractFehlstunden(TLehrer* teacher, const TFehlzeit& absence) {
  TMonatsStunden months{};
  if (CalcFehlstunden(teacher, absence.VonPosition, absence.BisPosition, absence.VonDatum,
                      absence.BisDatum, nullptr, months) > 0)
    abziehen(*teacher, months);
}

void SubtractKlassenVEStunden(const TKlassenVE& absence) {
  // Passing the class keeps lessons the teacher gives to other classes in the same span out of the
  // count.
  for (int i = 0; i < absence.GetPlan().Lehrer().Count(); ++i) {
    TLehrer* teacher = absence.GetPlan().Lehrer()[i];
    TMonatsStunden months{};
    if (CalcFehlstunden(teacher, absence.VonPosition, absence.BisPosition, absence.VonDatum,
                        absence.BisDatum, absence.GetKlasse(), months) > 0)
      abziehen(*teacher, months);
  }
}

}  // namespace tessera
