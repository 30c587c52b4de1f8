/*
 * Pins German component texts, the sentences that describe a calendar recurrence, and duration
 * texts. The lookup is checked on sample rows and then over the whole table, where a scanner for
 * format placeholders compares each German text with its key. The recurrence cases start from one
 * helper that fills kind, series start and event times; each case then sets the fields its
 * sentence depends on.
 */
#include "foundation/core/componenttexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessera {

namespace {

// "%d", "%s", "%1" and the like, in order.
std::vector<std::string> Placeholders(std::string_view s) {
  std::vector<std::string> found;
  // Comparing i + 1 with size() also covers an empty text; size() - 1 would wrap round to a huge
  // number.
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '%') continue;
    size_t j = i + 1;
    while (j < s.size() && (s[j] == '-' || s[j] == '.' || (s[j] >= '0' && s[j] <= '9') ||
                            (s[j] >= 'a' && s[j] <= 'z') || (s[j] >= 'A' && s[j] <= 'Z'))) {
      bool letter = !(s[j] == '-' || s[j] == '.' || (s[j] >= '0' && s[j] <= '9'));
      ++j;
      if (letter || j - i == 2) break;
    }
    if (j > i + 1) found.emplace_back(s.substr(i, j - i));
    // The loop's ++i then lands on j, the first character not yet looked at. After a lone percent
    // sign j is i + 1, so nothing is skipped.
    i = j - 1;
  }
  return found;
}

TEST(ComponentTexts, TellingRowsReadGerman) {
  struct Case {
    int group;
    const char* key;
    const char* german;
  };
  const Case cases[] = {
      {2, "<No data to display>", "<Keine Daten anzuzeigen>"},
      {8, "First record", "Erster Datensatz"},
      {2, "Apply Filter", "Hier anklicken um einen Filter zu definieren"},
      {3, "True", "Wahr"},
      {5, "is yesterday", "ist Gestern"},
      {6, "Group By This Field", "Nach diesem Feld gruppieren"},
      {9, "(custom)", "(Benutzerdefiniert)"},
      {10, "End &by:", "End &by:"},
      {10, "&Daily", "&Täglich"},
  };
  for (const auto& c : cases) EXPECT_EQ(ComponentText(c.group, c.key), c.german) << c.key;
  // This form takes no group; a text the table lacks comes back unchanged.
  EXPECT_EQ(ComponentText("Delete record?"), "Datensatz löschen?");
  EXPECT_EQ(ComponentText("Not a component text"), "Not a component text");
}

// A German text that asks for other arguments than its key would break the formatting call.
TEST(ComponentTexts, EveryRowKeepsTheKeysPlaceholders) {
  for (const auto& row : ComponentTexts()) {
    EXPECT_GE(row.Group, 1);
    EXPECT_LE(row.Group, 10);
    EXPECT_FALSE(row.Key.empty());
    auto german = Placeholders(row.German);
    // A German text may leave the arguments out, but one that has placeholders must repeat the
    // key's in the same order.
    if (!german.empty()) {
      EXPECT_EQ(german, Placeholders(row.Key)) << row.Key;
    }
  }
}

// Bit 0 is Sunday, so Day(1) | Day(3) | Day(5) is 2 + 8 + 32 = 42: Monday, Wednesday and Friday.
constexpr uint8_t Day(int weekDayFromSunday) { return static_cast<uint8_t>(1u << weekDayFromSunday); }

// from and to are hours counted from midnight, turned into fractions of a day: 9.5 / 24 is 09:30,
// and to = 48 ends two days later.
TRecurrenceInfo Event(TRecurrence kind, double from, double to) {
  TRecurrenceInfo r;
  r.Recurrence = kind;
  r.SeriesStart = 46631;  // 01.09.2027
  r.EventStart = 46631 + from / 24;
  r.EventFinish = 46631 + to / 24;
  return r;
}

TEST(ComponentTexts, DescribesRecurrencesInGerman) {
  auto weekly = Event(TRecurrence::Weekly, 8, 9.5);
  weekly.OccurDays = Day(1) | Day(3) | Day(5);

  auto twoDays = Event(TRecurrence::Weekly, 8, 9.5);
  twoDays.OccurDays = Day(1) | Day(5);
  twoDays.Periodicity = 2;

  auto lastFriday = Event(TRecurrence::Monthly, 14, 15);
  lastFriday.Periodicity = 2;
  // With a weekday as DayType, DayNumber counts its occurrences in the month, and 5 reads as the
  // last one. In fixedDay below, which leaves DayType alone, it is the day of the month.
  lastFriday.DayNumber = 5;
  lastFriday.DayType = TDayType::Friday;

  auto workdays = Event(TRecurrence::Daily, 7.75, 8.5);
  workdays.DayType = TDayType::WeekDay;

  auto everyThird = Event(TRecurrence::Daily, 10, 10.25);
  everyThird.Periodicity = 3;

  auto fixedDay = Event(TRecurrence::Monthly, 8, 9);
  fixedDay.DayNumber = 15;

  auto fixedEveryThree = fixedDay;
  fixedEveryThree.Periodicity = 3;

  auto firstWeekday = Event(TRecurrence::Monthly, 8, 9);
  firstWeekday.DayType = TDayType::WeekDay;

  auto yearly = Event(TRecurrence::Yearly, 0, 24);
  yearly.AllDay = true;
  yearly.DayNumber = 3;
  yearly.Month = 10;

  auto yearlyKind = Event(TRecurrence::Yearly, 0, 48);
  yearlyKind.AllDay = true;
  yearlyKind.DayNumber = 2;
  yearlyKind.DayType = TDayType::Sunday;
  yearlyKind.Month = 5;

  struct Case {
    TRecurrenceInfo info;
    const char* text;
  };
  const Case cases[] = {
      {weekly, "jeden Montag, Mittwoch und Freitag von 08:00 bis 09:30"},
      {twoDays, "alle 2 Wochen am Montag und Freitag von 08:00 bis 09:30"},
      {lastFriday, "jeden 2. Monat am letzten Freitag von 14:00 bis 15:00"},
      {workdays, "jeden Arbeitstag von 07:45 bis 08:30"},
      {everyThird, "alle 3 Tage von 10:00 bis 10:15"},
      {fixedDay, "jeden Monat am 15. von 08:00 bis 09:00"},
      {fixedEveryThree, "alle 3 Monate am 15. von 08:00 bis 09:00"},
      {firstWeekday, "jeden Monat am ersten Arbeitstag von 08:00 bis 09:00"},
      {yearly, "jedes Jahr am 3. Oktober"},
      {yearlyKind, "am zweiten Sonntag im Mai von 00:00 für 2 Tage"},
  };
  for (const auto& c : cases) EXPECT_EQ(DescribeRecurrence(c.info, false), c.text);

  EXPECT_EQ(DescribeRecurrence(TRecurrenceInfo{}, true), "");
  auto ranged = weekly;
  EXPECT_EQ(DescribeRecurrence(ranged, true),
            "Dieser Termin steht jeden Montag, Mittwoch und Freitag an, beginnend am 01.09.2027 "
            "von 08:00 bis 09:30.");
  // 300 days after the series start; once set, the end date appears in the sentence after "bis".
  ranged.SeriesFinish = 46931;
  EXPECT_EQ(DescribeRecurrence(ranged, true),
            "Dieser Termin steht jeden Montag, Mittwoch und Freitag an, beginnend am 01.09.2027 "
            "bis 27.06.2028 von 08:00 bis 09:30.");
}

TEST(ComponentTexts, DurationsUseTheLargestWholeUnit) {
  struct Case {
    int64_t minutes;
    const char* text;
  };
  // 90 minutes are no whole number of hours and stay minutes, while 10080 = 7 * 1440 becomes one
  // week; 0 takes the plural.
  const Case cases[] = {{0, "0 Minuten"},   {1, "1 Minute"},  {90, "90 Minuten"},
                        {120, "2 Stunden"}, {1440, "1 Tag"},  {4320, "3 Tage"},
                        {10080, "1 Woche"}, {20160, "2 Wochen"}};
  for (const auto& c : cases) EXPECT_EQ(DurationText(c.minutes), c.text);
}

}  // namespace

}  // namespace tessera
