/*
 * Converts between day counts and calendar dates by adding days to, or subtracting, a fixed origin
 * in std::chrono. The three text functions take one path: range check, whole day, calendar date,
 * formatted parts. The check has to come first, because the later steps assume a finite value
 * inside the supported years.
 */
#include "foundation/core/dates.h"

#include <fmt/format.h>

#include <cmath>

namespace tessera::dates {

namespace {

using namespace std::chrono;

constexpr sys_days Origin = sys_days{year{1899} / December / 30};

// Every date text can show these days.
bool showable(double value) {
  return std::isfinite(value) && value >= FirstDay && value < EndDay;
}

}  // namespace

year_month_day DateOfDay(int64_t day) { return year_month_day{Origin + days{day}}; }

int64_t DayOfDate(const year_month_day& date) { return (sys_days{date} - Origin).count(); }

// Truncates toward zero, so -1.25 falls on day -1, where rounding down would give -2. The cast
// needs a finite value that fits int64_t.
int64_t DayOf(double value) { return static_cast<int64_t>(std::trunc(value)); }

std::string DateText(double value) {
  if (!showable(value)) return {};
  year_month_day d = DateOfDay(DayOf(value));
  return fmt::format("{:02}.{:02}.{:04}", static_cast<unsigned>(d.day()),
                     static_cast<unsigned>(d.month()), static_cast<int>(d.year()));
}

std::string ShortYearDateText(double value) {
  if (!showable(value)) return {};
  year_month_day d = DateOfDay(DayOf(value));
  return fmt::format("{:02}.{:02}.{:02}", static_cast<unsigned>(d.day()),
                     static_cast<unsigned>(d.month()), static_cast<int>(d.year()) % 100);
}

std::string DayMonthText(double value) {
  if (!showable(value)) return {};
  year_month_day d = DateOfDay(DayOf(value));
  return fmt::format("{:02}.{:02}.", static_cast<unsigned>(d.day()),
                     static_cast<unsigned>(d.month()));
}

}  // namespace tessera::dates
