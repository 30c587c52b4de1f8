/*
 * Pins down the time arithmetic of the plan: weekdays and plan weeks, calendar weeks, week masks,
 * positions with their units, and the conversion of dates, times, durations and numbers to and
 * from text. Most tests set up a TEigenschaft with the few fields a function depends on and run
 * small tables of inputs against it. The last group also depends on the current time. It goes
 * through the model clock, which the Uhr guard sets for one test and resets at its end.
 */
#include "model/zeitlib.h"

#include <gtest/gtest.h>

#include "foundation/core/errors.h"
#include "model/eigenschaften.h"

namespace tessera {

using namespace zeitlib;

namespace {

TDateTime datum(int y, int m, int d) { return EncodeDate(y, m, d); }

// A start of 0 is enough where a test passes its dates directly and needs just the first weekday.
TEigenschaft planFrom(TDateTime start, uint8_t von = 1) {
  TEigenschaft e;
  e.ZeitraumVon = start;
  e.VonWochentag = von;
  return e;
}

// A set bit in a mask shuts a week out, so 0 means that each week is admitted. This starts from
// the mask that excludes them and clears the bits of the given weeks.
TWochenMaske admitting(std::initializer_list<int> weeks) {
  TWochenMaske mask = AlleWochenMaske;
  for (int w : weeks) SetWochenBit(w, true, mask);
  return mask;
}

}  // namespace

TEST(ZeitLib, PlanDaysAndWeekdays) {
  struct Case { uint8_t von; int tag, wochentag; };
  // The third number is the real weekday, with Monday as 1, for a plan day counted from `von`. A
  // week that starts on Wednesday (3) reaches Monday on its sixth day. CalcTagIndex goes the other
  // way and counts from 0.
  for (Case c : {Case{1, 1, 1}, Case{1, 7, 7}, Case{7, 1, 7}, Case{7, 2, 1}, Case{3, 6, 1}}) {
    TEigenschaft e = planFrom(0, c.von);
    EXPECT_EQ(TagToWochentag(e, c.tag), c.wochentag);
    EXPECT_EQ(CalcTagIndex(e, c.wochentag), c.tag - 1);
  }
  EXPECT_EQ(GetWochentagNr(datum(2024, 2, 29)), 4);  // Thursday
  // This date is day 0 of the TDateTime count, a Saturday, so the index counted from Monday as 0
  // is 5.
  EXPECT_EQ(GetWochentagIndex(datum(1899, 12, 30)), 5);
}

TEST(ZeitLib, CalendarWeeksAcrossYearEndsAndLeapDays) {
  struct Case { TDateTime day; uint8_t von; TDateTime start; int week, year; };
  const Case cases[] = {
      {datum(2008, 12, 29), 1, datum(2008, 12, 29), 1, 2009},
      {datum(2009, 1, 3), 1, datum(2008, 12, 29), 1, 2009},
      {datum(2007, 1, 1), 1, datum(2007, 1, 1), 1, 2007},
      {datum(2009, 12, 28), 1, datum(2009, 12, 28), 53, 2009},
      {datum(2010, 1, 3), 1, datum(2009, 12, 28), 53, 2009},
      {datum(2024, 2, 29), 1, datum(2024, 2, 26), 9, 2024},
      {datum(2024, 3, 1), 1, datum(2024, 2, 26), 9, 2024},
      {datum(2021, 1, 1), 1, datum(2020, 12, 28), 53, 2020},
      // A week from Wednesday: a Monday belongs to the Wednesday before, never after.
      {datum(2024, 3, 4), 3, datum(2024, 2, 28), 9, 2024},
      {datum(2024, 2, 28), 3, datum(2024, 2, 28), 9, 2024},
  };
  for (const auto& c : cases) {
    TEigenschaft e = planFrom(0, c.von);
    SCOPED_TRACE(DateToStrLeer(c.day));
    EXPECT_EQ(GetWochenbeginn(e, c.day), c.start);
    // Returned separately because it can differ from the year of the date: 29 December 2008 lies
    // in week 1 of 2009, and 3 January 2010 in week 53 of 2009.
    int year;
    EXPECT_EQ(GetKalenderwoche(e, c.day, year), c.week);
    EXPECT_EQ(year, c.year);
  }
}

TEST(ZeitLib, PlanWeeks) {
  TEigenschaft e = planFrom(datum(2008, 12, 31));  // a Wednesday at the year end
  struct Case { TDateTime day; int week; };
  // Plan week 1 is the whole calendar week around the start, so Monday the 29th belongs to it
  // although the plan begins on Wednesday. Earlier weeks count down through 0: 10 December is
  // three weeks before and gives -2.
  for (Case c : {Case{datum(2008, 12, 31), 1}, Case{datum(2008, 12, 29), 1},
                 Case{datum(2008, 12, 24), 0}, Case{datum(2009, 1, 5), 2},
                 Case{datum(2008, 12, 10), -2}}) {
    EXPECT_EQ(GetPlanWocheVonDatum(e, c.day), c.week) << DateToStrLeer(c.day);
  }
  EXPECT_EQ(GetPlanWocheStart(e, 1), datum(2008, 12, 29));
  // Week 0 stands for all weeks and has no start date.
  EXPECT_EQ(GetPlanWocheStart(e, 0), 0);
  EXPECT_EQ(GetPlanDatum(e, 2, 3), datum(2009, 1, 7));
  EXPECT_EQ(GetPlanWocheText(e, 1), "1. Woche 2009");
  EXPECT_EQ(GetPlanWocheText(e, 53), "53. Woche 2009");
  // The year 2009 has 53 calendar weeks, so plan week 54 is the first in which both number and
  // year change.
  EXPECT_EQ(GetPlanWocheText(e, 54), "1. Woche 2010");
  EXPECT_EQ(GetPlanWocheText(e, 0), "Alle Wochen");
  EXPECT_EQ(GetPlanWocheVonKW(e, 2009, 1), 1);
  EXPECT_EQ(GetPlanWocheVonKW(e, 2009, 10), 10);
  EXPECT_EQ(FindPlanWocheAb(e, 2010, 5, e.ZeitraumVon), -1);  // 57th week
  int year, week;
  TDateTime start;
  // An empty start date must give week 0 and an empty date and not be calculated with.
  GetWocheInfoAb(e, 3, year, week, start, LeeresDatum);
  EXPECT_EQ(start, LeeresDatum);
  EXPECT_EQ(week, 0);

  // From 26 February to 4 March is a full week only if the leap day is counted.
  TEigenschaft leap = planFrom(datum(2024, 2, 26));
  EXPECT_EQ(GetPlanDatum(leap, 1, 4), datum(2024, 2, 29));
  EXPECT_EQ(GetPlanWocheVonDatum(leap, datum(2024, 3, 4)), 2);
  EXPECT_EQ(GetMonat(datum(2024, 2, 29)), 2);
}

// The distance counts calendar days: a time of day on either date never moves a date into
// another plan week (a plain difference of the two week starts, truncated, would).
TEST(ZeitLib, WeekDistanceIgnoresTheTimeOfDay) {
  TEigenschaft e = planFrom(datum(2024, 2, 26));  // a Monday
  const TDateTime monday = datum(2024, 3, 4);
  struct Case { TDateTime a, b; int distance; };
  // The distance is 1 within the same week, 2 one week later and 0 one week earlier. In the first
  // case the two moments are 6.5 days apart, which truncated to whole weeks would be no distance
  // at all.
  for (Case c : {Case{monday + 0.25, datum(2024, 2, 26) + 0.75, 2},
                 Case{monday + 0.75, datum(2024, 2, 26) + 0.25, 2},
                 Case{monday + 0.1, monday + 0.9, 1},
                 Case{datum(2024, 2, 26) + 0.25, monday + 0.75, 0}}) {
    EXPECT_EQ(CalcWochenAbstand(e, c.a, c.b), c.distance) << c.a << " " << c.b;
  }
  EXPECT_EQ(GetPlanWocheVonDatum(e, monday + 0.01), 2);
}

TEST(ZeitLib, DatesAsText) {
  EXPECT_EQ(DateToStrYMD(datum(2024, 2, 29)), "20240229");
  EXPECT_EQ(DateToStrYMD(LeeresDatum), "");
  // Day 0 counts as empty just like LeeresDatum.
  EXPECT_EQ(DateToStrYMD(0), "");
  EXPECT_EQ(StrYMDToDate("20240229"), datum(2024, 2, 29));
  // Each text breaks one condition: seven digits, month 13, 29 February in a common year,
  // separators within the right length of eight, nothing at all, nine digits.
  for (const char* bad : {"2024022", "20241301", "20230229", "2024-2-1", "", "202402290"})
    EXPECT_EQ(StrYMDToDate(bad), LeeresDatum) << bad;
  EXPECT_EQ(DateToStrLeer(datum(2009, 1, 5)), "05.01.2009");
  EXPECT_EQ(DateToStrLeer(LeeresDatum), "");
  EXPECT_EQ(DateToStrTagMonat(datum(2024, 2, 29)), "29.02.");
  EXPECT_EQ(DateToStrTagMonat(LeeresDatum), "");
}

TEST(ZeitLib, WeekKinds) {
  struct Case { int kind; const char* letter; };
  // Counting from A as 0 leaves the negative kinds to X and Y, and each letter must lead back to
  // its number.
  for (Case c : {Case{-2, "Y"}, Case{-1, "X"}, Case{0, "A"}, Case{1, "B"}, Case{4, "E"}}) {
    EXPECT_EQ(GetWochenTypBuchstabe(c.kind), c.letter);
    EXPECT_EQ(ParseWochenTyp(c.letter), c.kind);
  }
  EXPECT_EQ(GetWochenTypBuchstabe(5), "");
  // An empty text reads as 0, the same as A, while a kind above 4 has no letter.
  EXPECT_EQ(ParseWochenTyp(""), 0);
  EXPECT_EQ(ParseWochenTyp("b"), 'b' - 'A');  // case-sensitive
}

TEST(ZeitLib, WeekMasks) {
  TEigenschaft e = planFrom(datum(2008, 9, 1));  // calendar week 36
  TWochenMaske five = 0;
  // Passing false excludes week 5 by setting its bit, which leaves 55 of the 56 weeks.
  SetWochenBit(5, false, five);
  EXPECT_TRUE(IsWocheInMaske(5, 0));
  EXPECT_FALSE(IsWocheInMaske(5, five));
  EXPECT_TRUE(IsWocheInMaske(6, five));
  EXPECT_EQ(CountWochen(0), 56);
  EXPECT_EQ(CountWochen(five), 55);
  // Since set bits exclude, the bitwise AND admits a week that either mask admits, and the OR just
  // those that both admit.
  EXPECT_EQ(AndWochenMasken(five, 0), 0u);
  EXPECT_EQ(OrWochenMasken(five, 2), five | 2);

  TWochenMaske firstHalf = 0, secondHalf = 0;
  // Each mask shuts out its own half: firstHalf admits weeks 29 to 56 and secondHalf weeks 1 to
  // 28, so they share none.
  for (int w = 1; w <= 56; ++w) SetWochenBit(w, false, w <= 28 ? firstHalf : secondHalf);
  EXPECT_FALSE(WochenUeberschneiden(e, firstHalf, secondHalf));
  EXPECT_TRUE(WochenUeberschneiden(e, firstHalf, 0));
  EXPECT_TRUE(WochenUeberschneiden(e, firstHalf, ~TWochenMaske{0}));
  EXPECT_TRUE(WochenUeberschneiden(e, firstHalf, five));
  e.Wochenmaske = admitting({1, 2, 3, 4, 5, 6});  // the plan holds lessons in 6 weeks only
  // The two masks have weeks 7 and 8 in common, but the plan admits weeks 1 to 6, and its mask
  // takes part in the comparison.
  EXPECT_FALSE(WochenUeberschneiden(e, five, admitting({7, 8})));

  e.Wochenmaske = 0;
  TBruch f = GetWochenBruch(e, firstHalf);
  EXPECT_EQ(f.Zaehler, 28);
  EXPECT_EQ(f.Nenner, 40);
  EXPECT_EQ(GetWochenBruch(e, 0), (TBruch{1, 1}));

  // Plan week 1 is calendar week 36. Weeks 1 to 4 join to 36-39, while the pair 8 and 9 stays as
  // 43,44: a range needs at least three weeks in a row.
  EXPECT_EQ(WochenMaskeToText(e, 0, admitting({1, 2, 3, 4, 6, 8, 9})), "36-39,41,43,44");
  EXPECT_EQ(WochenMaskeToText(e, 0, admitting({1, 2})), "36,37");
  EXPECT_EQ(WochenMaskeToText(e, 0, 0), "");
  // The limit of 3 counts the dots as an entry, so two weeks are printed before them; 0 sets no
  // limit.
  EXPECT_EQ(WochenMaskeToText(e, 3, admitting({1, 3, 5, 7})), "36,38,...");
  TEigenschaft yearEnd = planFrom(datum(2008, 12, 22));
  // Plan weeks 1 to 3 are the calendar weeks 52, 1 and 2. They form one range across the new year
  // because the plan weeks are consecutive.
  EXPECT_EQ(WochenMaskeToText(yearEnd, 0, admitting({1, 2, 3, 56})), "52-2,2");  // week 56 is the 2nd of 2010
}

TEST(ZeitLib, PositionsAndUnits) {
  TEigenschaft e;
  e.SetRasterHochschule();  // 12 positions of 60 minutes, 4 units each
  int p, u;
  // Slots run through the day from 1, with units counted from 0 within a position: position 2,
  // unit 3 is 1 x 4 + 3 + 1 = 8. Position 0 has no slot and gives 0.
  SlotToPosition(e, PositionToSlot(e, 2, 3), p, u);
  EXPECT_EQ(PositionToSlot(e, 2, 3), 8);
  EXPECT_EQ(p, 2);
  EXPECT_EQ(u, 3);
  EXPECT_EQ(PositionToSlot(e, 0, 2), 0);
  // Five units are one position and one unit, which rounds up to two whole positions with no unit
  // left over.
  EinheitenToPositionCeil(e, 5, p, u);
  EXPECT_EQ(p, 2);
  EXPECT_EQ(u, 0);
  // Surplus units carry over into positions: 1 x 4 + 5 = 9 units are two positions and one unit.
  EXPECT_EQ(MakeDauer(e, 1, 5), (TDauer{2, 1}));
  EXPECT_EQ(DauerToEinheiten(e, TDauer{2, 1}), 9);
  EXPECT_EQ(MakeTagPosition(e, 2, 1, 6), (TTagPosition{2, 2, 2}));
  EXPECT_EQ(MakeTerminPositionEinheiten(e, 1, 5, 4, 3, -1), (TTerminPosition{1, 2, 0, 4, 3, -1}));
  EXPECT_EQ(EinheitenProTag(e), 48);

  // Position 1 starts at 480 and a unit lasts 15 minutes, so unit 2 begins at 480 + 30 = 510.
  EXPECT_EQ(GetPositionStartStamp(e, 1, 2), 510);
  EXPECT_EQ(GetPositionEndeStamp(e, 1, 0, 4), 540);
  EXPECT_EQ(GetPositionEndeStamp(e, 1, 1, 2), 525);
  EXPECT_EQ(GetPositionEndeStamp(e, 1, 3, 2), 555);  // runs into the next position
  EXPECT_EQ(PositionStartToStr(e, 2, 1), "09:15");
  EXPECT_EQ(PositionEndeToStr(e, 12, 0, 4), "20:00");
  EXPECT_EQ(PositionStartToStr(e, 13, 0), "");
  // The half day in the date is dropped first, then 6 units of 15 minutes are added to midnight.
  EXPECT_EQ(EinheitenToZeit(e, 6, datum(2024, 2, 29) + 0.5), datum(2024, 2, 29) + 90 / 1440.0);

  TEigenschaft r45;
  r45.SetRaster45Minuten();
  EXPECT_EQ(GetPause(r45, 0), 0);
  EXPECT_EQ(GetPause(r45, 1), 15);
  // Neither position 0 nor the last position has a break.
  EXPECT_EQ(GetPause(r45, 10), 0);
  // The three supervision times are 7:45 to 8:00, 9:30 to 9:45 and one that fits no gap in the
  // grid. The lookup numbers them from 1 and falls back to position 1.
  r45.Aufsichtsbeginn = {465, 570, 1000};
  r45.Aufsichtsende = {480, 585, 1010};
  EXPECT_EQ(GetAufsichtPosition(r45, 1), 1);  // before the first lesson
  EXPECT_EQ(GetAufsichtPosition(r45, 2), 3);  // the break belongs to the position after it
  EXPECT_EQ(GetAufsichtPosition(r45, 3), 1);  // nothing fits
  EXPECT_EQ(GetAufsichtPosition(r45, 4), 1);  // no such slot
}

TEST(ZeitLib, TimesOfDay) {
  EXPECT_EQ(MinutenToZeitStr(-1), "");
  EXPECT_EQ(MinutenToZeitStr(0), "00:00");
  EXPECT_EQ(MinutenToZeitStr(1439), "23:59");
  // A day ends at 1439; 24:00 is refused and does not wrap to 00:00.
  EXPECT_THROW(MinutenToZeitStr(1440), EConvertError);
  struct Case { const char* text; bool ok; int minutes; };
  for (Case c : {Case{"8:05", true, 485}, Case{" 13:30 ", true, 810}, Case{"7", true, 420},
                 Case{"8:05:59", true, 485}, Case{"24:00", false, 0}, Case{"8:60", false, 0},
                 Case{"", false, 0}, Case{"8.30", false, 0}}) {
    // A value no case expects, so an output left unset after a successful return would be noticed.
    int m = -7;
    EXPECT_EQ(StrToMinuten(c.text, m), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(m, c.minutes) << c.text;
    }
  }
  EXPECT_EQ(TimeStampToMinuten(datum(2024, 1, 1) + 0.75), 1080);
}

TEST(ZeitLib, DurationsAsText) {
  struct Case { uint8_t mode; int32_t minuten, einheiten; const char* text; TDauer d; };
  // Zeitdauer selects how the text is read: 0 as positions with a decimal comma, 1 as hours and
  // minutes, 2 as units, 3 as minutes. In mode 3, 95 minutes in units of 5 are 19 units, that is
  // one position of 12 and 7 more; with a single unit of 45 minutes the remainder is cut off and
  // two positions are left.
  const Case cases[] = {
      {0, 45, 2, "1,5", {1, 1}},   {0, 45, 1, "2", {2, 0}},   {1, 60, 4, "2:30", {2, 2}},
      {2, 45, 4, "7", {1, 3}},     {3, 60, 12, "95", {1, 7}}, {3, 45, 1, "95", {2, 0}},
  };
  for (const auto& c : cases) {
    TEigenschaft e;
    e.Zeitdauer = c.mode;
    e.MinutenProStd = c.minuten;
    e.EinheitenProStd = c.einheiten;
    TDauer d;
    ASSERT_TRUE(StrToDauer(e, c.text, d)) << c.text;
    EXPECT_EQ(d, c.d) << c.text;
  }
  TEigenschaft e;
  e.EinheitenProStd = 2;
  TDauer d;
  EXPECT_FALSE(StrToDauer(e, "  ", d));
  // The decimal separator is the comma, so a point makes the text invalid.
  EXPECT_FALSE(StrToDauer(e, "1.5", d));
  EXPECT_EQ(DauerToStr(e, {0, 0}, false), "0");
  // The last argument blanks a zero duration; a negative one is blank without it.
  EXPECT_EQ(DauerToStr(e, {0, 0}, true), "");
  EXPECT_EQ(DauerToStr(e, {-1, 0}, false), "");
  EXPECT_EQ(DauerToStr(e, {1, 1}, false), "1,5");
  EXPECT_EQ(DauerToStr(e, {2, 0}, false), " 2");
  EXPECT_EQ(DauerToStr(e, {12, 0}, false), "12");
  e.Zeitdauer = 1;
  e.MinutenProStd = 60;
  // Two positions of 60 minutes and one unit of 30 make 150 minutes.
  EXPECT_EQ(DauerToStr(e, {2, 1}, false), "02:30");
  EXPECT_EQ(DauerToStr(e, {25, 0}, false), "01:00");  // hours wrap
  e.Zeitdauer = 2;
  EXPECT_EQ(DauerToStr(e, {1, 1}, false), "3");
  e.Zeitdauer = 3;
  EXPECT_EQ(DauerToStr(e, {1, 1}, false), "90");
  e.Zeitdauer = 7;
  EXPECT_EQ(DauerToStr(e, {1, 1}, false), "");
  EXPECT_EQ(DauerToStunden(e, {3, 0}), 4.0);  // 3 x 60 minutes in hours of 45

  TEigenschaft rows;
  rows.SetRaster45Minuten();
  EXPECT_EQ(PositionToStr(rows, 0), "");
  EXPECT_EQ(PositionToStr(rows, 1), " 1");
  rows.Zeitdauer = 1;
  EXPECT_EQ(PositionToStr(rows, 3), "09:45");
}

TEST(ZeitLib, DurationValues) {
  TEigenschaft e;
  e.MinutenProStd = 60;
  e.EinheitenProStd = 4;
  struct Case { const char* text; double value; int mode; };
  // The form of the text chooses the mode: E for units, m for minutes, a colon for a time, and
  // otherwise mode 0. The value is counted in that mode, so 1:30 gives 90 minutes.
  for (Case c : {Case{"3E", 3, 2}, Case{" 45 m", 45, 3}, Case{"1:30", 90, 1},
                 Case{"1,5", 1.5, 0}, Case{"abc", 0, 0}}) {
    double v;
    int mode;
    ParseDauerEingabe(e, c.text, v, mode);
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(mode, c.mode) << c.text;
  }
  double v;
  int mode;
  // Letters in front of an E raise an error, whereas the plain "abc" above quietly becomes 0.
  EXPECT_THROW(ParseDauerEingabe(e, "xE", v, mode), EConvertError);
  EXPECT_EQ(DauerWertToMinuten(e, 0, 1.5), 90);
  // Two units of 60 / 4 = 15 minutes; an unknown mode such as 9 yields 0.
  EXPECT_EQ(DauerWertToMinuten(e, 2, 2), 30);
  EXPECT_EQ(MinutenToDauerWert(e, 2, 30), 2);
  EXPECT_EQ(DauerWertToMinuten(e, 9, 2), 0);
  EXPECT_EQ(DauerWertToStr(e, 1, 90), "01:30");
  EXPECT_EQ(DauerWertToStr(e, 0, 1.25), "1,25");
  EXPECT_EQ(DauerWertToStr(e, 3, 44.6), "45");
}

TEST(ZeitLib, NumbersAsText) {
  TEigenschaft e;
  EXPECT_EQ(FormatSumme1(e, 2.5), "2,5");
  EXPECT_EQ(FormatSumme1(e, 2), "2");
  EXPECT_EQ(FormatSumme1(e, 1.0004), "1");
  EXPECT_EQ(FormatSumme(e, 3, 2.25), " 2,25");
  // With a fixed number of decimals the zeros are kept; before this, trailing zeros were dropped.
  e.Nachkommastellen = 2;
  EXPECT_EQ(FormatSumme1(e, 2), "2,00");
  EXPECT_EQ(TrimNachkommaNullen("0,000"), "0");

  TBruch f;
  EXPECT_TRUE(StrToBruch("", f));
  EXPECT_EQ(f, (TBruch{1, 1}));
  EXPECT_TRUE(StrToBruch("3", f));
  EXPECT_EQ(f, (TBruch{3, 1}));
  EXPECT_TRUE(StrToBruch(" 1 / 2 ", f));
  EXPECT_EQ(f, (TBruch{1, 2}));
  // A denominator of 0 becomes 1, which keeps BruchToFloat from dividing by zero.
  EXPECT_TRUE(StrToBruch("3/0", f));
  EXPECT_EQ(f, (TBruch{3, 1}));
  EXPECT_FALSE(StrToBruch("a/2", f));
  e.Nachkommastellen = 0;
  EXPECT_EQ(BruchToStr(e, {1, 2}), "1/2");
  EXPECT_EQ(BruchToStr(e, {2.5, 1}), "2,5");
  EXPECT_EQ(BruchToFloat({1, 4}), 0.25);

  EXPECT_EQ(IntToStrPositiv(0), "");
  EXPECT_EQ(IntToStrOhneNull(-2), "-2");
  EXPECT_EQ(IntToStrNichtNegativ(-1), "");
  EXPECT_EQ(IntToStrNichtNegativ(0), "0");
  EXPECT_EQ(StrToIntDef0("x"), 0);
  EXPECT_EQ(StrToIntDef0("99999999999"), 0);
  // Negative numbers also end up as -1, so the caller sees one value for "no valid number".
  EXPECT_EQ(StrToIntDefMinus1("-3"), -1);
  EXPECT_EQ(StrToIntDefMinus1("12"), 12);
  // Exponents are accepted, but the decimal separator must be a comma.
  EXPECT_EQ(StrToFloatDef0("1,5e1"), 15);
  EXPECT_EQ(StrToFloatDef0("1.5"), 0);
}

}  // namespace tessera

namespace tessera {

using namespace zeitlib;

namespace {

// Sets the model's clock for one test.
struct Uhr {
  // The destructor restores the clock on each way out of a test, including the early return of a
  // failed ASSERT.
  explicit Uhr(TDateTime now) { SetUhr(now); }
  ~Uhr() { ResetUhr(); }
  void set(TDateTime now) { SetUhr(now); }
};

TDateTime minute(TDateTime day, int m) { return day + m * 60 / 86400.0; }

// Positions of `length` minutes with `units` units each, starting at the given minutes.
TEigenschaft tagesraster(int length, int units, std::initializer_list<int> starts) {
  // Sets starts but no ends, so the end of a position has to follow from its start and `length`.
  // The number of positions is set first because the starts are then stored by index.
  TEigenschaft e;
  e.MinutenProStd = length;
  e.EinheitenProStd = units;
  e.SetPositionenProTag(static_cast<int32_t>(starts.size()));
  int i = 0;
  for (int s : starts) e.SetPositionStart(i++, s);
  return e;
}

}  // namespace

TEST(ZeitLibVertretung, DayCaptionsOfTheChangeLists) {
  const TDateTime mo = EncodeDate(2026, 9, 7), fr = EncodeDate(2026, 9, 11);
  EXPECT_EQ(GetTagDatumText(mo), "Montag 07.09.2026");
  EXPECT_EQ(GetTagDatumText(EncodeDate(2027, 1, 3) + 0.7), "Sonntag 03.01.2027");
  EXPECT_EQ(DatumVonBisText(mo, fr), "Montag 07.09.2026 bis Freitag 11.09.2026");
  EXPECT_EQ(DatumVonBisText(mo, mo), "Montag 07.09.2026");
  // An end before the start is left out, as is an end on the same day.
  EXPECT_EQ(DatumVonBisText(fr, mo), "Freitag 11.09.2026");
  EXPECT_EQ(GetJahr(EncodeDate(2026, 12, 31) + 0.99), 2026);
  EXPECT_EQ(GetJahr(EncodeDate(2027, 1, 1)), 2027);
}

TEST(ZeitLibVertretung, TodayAndNowComeFromTheModelClock) {
  const TDateTime wednesday = EncodeDate(2026, 12, 16);
  // Just under nine o'clock: the minute must be cut off, giving 539, and not rounded up to 540.
  Uhr uhr(wednesday + (8 * 3600 + 59 * 60 + 59.9) / 86400.0);
  EXPECT_EQ(GetHeutigerWochentag(), 3);
  EXPECT_EQ(GetMinutenJetzt(), 8 * 60 + 59);
  uhr.set(wednesday + 4);
  EXPECT_EQ(GetHeutigerWochentag(), 7);
  EXPECT_EQ(GetMinutenJetzt(), 0);
}

// Three positions of 45 minutes in units of 15: 8:00, 8:50 (after a break of five minutes)
// and 9:40; the day ends at 10:25.
TEST(ZeitLibVertretung, CurrentUnitOfTheDay) {
  const TEigenschaft e = tagesraster(45, 3, {480, 530, 580});
  const TDateTime day = EncodeDate(2026, 12, 16);
  struct Case {
    int minute, unit;
  };
  // Units count on through the day with three per position, so 8:15 (495) is unit 2 and 8:50 (530)
  // starts unit 4. During a break the answer goes back to the first unit of the position that has
  // just ended: 1 from 525 on and 4 from 575 on.
  const Case cases[] = {
      {0, 0},     {479, 0},  // before the first position
      {480, 1},   {494, 1}, {495, 2}, {510, 3}, {524, 3},
      {525, 1},   {529, 1},  // the break after the first position, from its last minute on
      {530, 4},   {574, 6}, {575, 4}, {579, 4},  // and after the second
      {580, 7},   {624, 9},
      {625, -1},  {1439, -1},  // after the last position
  };
  Uhr uhr(day);
  for (const Case& c : cases) {
    uhr.set(minute(day, c.minute));
    EXPECT_EQ(GetAktuellePosition(e), c.unit) << c.minute;
  }
}

TEST(ZeitLibVertretung, CurrentUnitStaysInsideItsPosition) {
  // 45 minutes do not divide into two units: the last minutes stay in the second unit.
  const TEigenschaft e = tagesraster(45, 2, {480, 530});
  const TDateTime day = EncodeDate(2026, 12, 16);
  Uhr uhr(minute(day, 480 + 43));
  EXPECT_EQ(GetAktuellePosition(e), 2);
  uhr.set(minute(day, 480 + 44));
  // A unit is 45 / 2 = 22 whole minutes, and minute 44 divided by 22 would lead to a third unit,
  // which is the first unit of the next position. The result has to be held at 2, and at 4 in the
  // second position.
  EXPECT_EQ(GetAktuellePosition(e), 2);
  uhr.set(minute(day, 530 + 44));
  EXPECT_EQ(GetAktuellePosition(e), 4);
  // A plan without positions holds no time.
  EXPECT_EQ(GetAktuellePosition(tagesraster(45, 1, {})), -1);
}

TEST(ZeitLibVertretung, PositionCaptionsAndSupervisionSlots) {
  TEigenschaft e;
  e.Stundenbeginn = 1;
  EXPECT_EQ(GetPositionNummerText(e, 1), "1");
  e.Stundenbeginn = 0;
  EXPECT_EQ(GetPositionNummerText(e, 1), "0");
  // The caption is the position shifted by Stundenbeginn - 1, so a day that starts with 0 shows
  // position 8 as 7.
  EXPECT_EQ(GetPositionNummerText(e, 8), "7");

  struct Case {
    int a, tag, position, einheit;
    TTagPosition result;
  };
  // Full sets of units move into the position: with two units per position, position 3 with unit 3
  // becomes position 4 with unit 1. The day is never changed.
  const Case cases[] = {
      {2, 3, 3, 3, {3, 4, 1}},
      {2, 1, 3, 1, {1, 3, 1}},
      {1, 2, 0, 5, {2, 5, 0}},
      {3, 5, 2, 6, {5, 4, 0}},
  };
  for (const Case& c : cases) {
    e.AufsichtEinheitenProPos = c.a;
    EXPECT_EQ(NormalizePositionEinheit(e, c.tag, c.position, c.einheit), c.result)
        << c.a << ": " << c.position << "/" << c.einheit;
  }
}

}  // namespace tessera
