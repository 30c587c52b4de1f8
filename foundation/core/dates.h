// Date values as the plan file, the settings store and the base library count them: day 0 is
// 30 December 1899, the whole part counts days and the fraction the time of day (before day 0
// the fraction counts away from zero, so -1.25 is 29 December 1899, 6:00).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tessera::dates {

// Days from day 0 to 1 January 1970.
inline constexpr int64_t UnixEpochDay = 25569;
// The days of the years 1 to 9999, the range the date functions handle: from 1 January 0001
// up to, not including, 1 January 10000.
inline constexpr int64_t FirstDay = -693593;
inline constexpr int64_t EndDay = 2958466;

std::chrono::year_month_day DateOfDay(int64_t day);
int64_t DayOfDate(const std::chrono::year_month_day& date);
// The day of a date value: its whole part, the time of day dropped.
int64_t DayOf(double value);

// "dd.mm.yyyy" of the value's day; empty for a day beyond the years 1 to 9999.
std::string DateText(double value);
// "dd.mm.yy" of the value's day; empty like DateText.
std::string ShortYearDateText(double value);
// "dd.mm." of the value's day; empty like DateText.
std::string DayMonthText(double value);

}  // namespace tessera::dates
