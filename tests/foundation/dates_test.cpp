/*
 * Checks the conversion between day numbers, calendar dates and German date texts, with day 0 on
 * 30.12.1899.
 */
#include "foundation/core/dates.h"

#include <gtest/gtest.h>

namespace tessera {

using namespace std::chrono;

TEST(Dates, DayNumbersAndTexts) {
  struct Case { double value; const char* text; const char* dayMonth; };
  // Days outside the years 1 to 9999 give empty texts.
  const Case cases[] = {
      {0, "30.12.1899", "30.12."},      {-1.25, "29.12.1899", "29.12."},
      {2, "01.01.1900", "01.01."},      {45352.75, "01.03.2024", "01.03."},
      {-693593, "01.01.0001", "01.01."}, {2958465.9, "31.12.9999", "31.12."},
      {2958466, "", ""},                {-700000, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dates::DateText(c.value), c.text) << c.value;
    EXPECT_EQ(dates::DayMonthText(c.value), c.dayMonth) << c.value;
  }
  // The fraction is dropped toward zero, so -1.25 is 29.12.1899; rounding down would give the day
  // before.
  EXPECT_EQ(dates::DayOf(-1.25), -1);
  EXPECT_EQ(dates::DayOfDate(year{2024} / March / 1), 45352);
  EXPECT_EQ(dates::DateOfDay(45352), year{2024} / March / 1);
  EXPECT_EQ(dates::DayOfDate(year{1970} / January / 1), dates::UnixEpochDay);
}

}  // namespace tessera
