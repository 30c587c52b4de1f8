// German texts of the grid, editor, filter, export, navigator, picker and scheduler components,
// keyed by their English originals, and the German description of an event's recurrence.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tessera {

struct TComponentText {
  int Group;
  std::string_view Key;     // the component's own English text
  std::string_view German;  // the text shown in its place
};

// Every row, group by group.
std::span<const TComponentText> ComponentTexts();
// The German text of the first row with this key (of the group, when given); the key itself
// when no row has it.
std::string_view ComponentText(std::string_view key);
std::string_view ComponentText(int group, std::string_view key);

enum class TRecurrence { None, Daily, Weekly, Monthly, Yearly };
// Day: a fixed day number of the month; the others name a kind of day or one week day.
enum class TDayType {
  Day, EveryDay, WeekDay, WeekEndDay, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday,
  Saturday
};

struct TRecurrenceInfo {
  TRecurrence Recurrence = TRecurrence::None;
  int Periodicity = 1;
  int DayNumber = 1;  // day of the month, or 1..5 for first .. last
  TDayType DayType = TDayType::Day;
  uint8_t OccurDays = 0;  // bit 0 Sunday .. bit 6 Saturday
  int Month = 1;
  double SeriesStart = 0;                  // day count, from 30 December 1899
  std::optional<double> SeriesFinish;      // none: the series has no end
  // The pattern event's own times.
  double EventStart = 0;
  double EventFinish = 0;
  bool AllDay = false;
};

// E.g. "jeden Montag, Mittwoch und Freitag von 08:00 bis 09:30"; with the range
// "Dieser Termin steht ... an, beginnend am 01.09.2027 ...". Empty for no recurrence.
std::string DescribeRecurrence(const TRecurrenceInfo& info, bool withRange);
// A duration as the scheduler names it: "90 Minuten", "2 Stunden", "1 Tag", "2 Wochen".
std::string DurationText(int64_t minutes);

}  // namespace tessera
