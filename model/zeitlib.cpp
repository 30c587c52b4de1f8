/*
 * Converts between the plan's grid of positions and units, minutes of the day, calendar dates and
 * plan weeks, and reads and writes their texts. Grid arithmetic turns a position and unit into one
 * unit count, calculates there and splits the result again. Plan weeks are counted from the first
 * day of the week that holds the start of the planning period. The functions keep no state apart
 * from the clock that SetUhr can fix for Now and Today, and a copy per thread of the last time
 * read.
 */
#include "model/zeitlib.h"

#include <fmt/printf.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

#include "foundation/core/errors.h"
#include "foundation/core/dates.h"
#include "foundation/core/decimalcomma.h"
#include "foundation/core/text.h"
#include "model/eigenschaften.h"
#include "model/namentabellen.h"

namespace tessera {

namespace zeitlib {
namespace {

using namespace std::chrono;

// The grid's divisors; a plan read from a file never has less than 1 (the loader refuses it).
int units(const TEigenschaft& e) { return std::max(1, e.EinheitenProStd); }
int length(const TEigenschaft& e) { return std::max(1, e.MinutenProStd); }
// Supervisions have a divisor of their own, so their unit counts must not be mixed with those of
// lessons.
int supervisionUnits(const TEigenschaft& e) { return std::max(1, e.AufsichtEinheitenProPos); }

// C++ gives a negative remainder for a negative dividend; this one stays in 0..m-1, so pmod(-1, 7)
// is 6.
int pmod(int a, int m) {
  int r = a % m;
  return r < 0 ? r + m : r;
}

int dayNumber(TDateTime date) { return static_cast<int>(dates::DayOf(date)); }

int roundInt(double x) { return static_cast<int>(std::lround(x)); }

std::string twoDigits(int a, int b, char sep) { return fmt::sprintf("%02d%c%02d", a, sep, b); }

// Wraps around midnight instead of failing: 1500 gives 01:00 and -30 gives 23:30.
std::string hhmm(int minuten) {
  minuten = pmod(minuten, 1440);
  return twoDigits(minuten / 60, minuten % 60, ':');
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

// ISO 8601 week of a day and the year it belongs to.
int isoWeek(int day, int& isoYear) {
  // The Thursday of the Monday-based week decides both year and number. For Friday, 1 January
  // 2021, it is 31 December 2020, day 365 counted from 0, and 365 / 7 + 1 gives week 53 of 2020.
  int thursday = day - pmod(day + 5, 7) + 3;
  int y, m, d;
  DecodeDate(thursday, y, m, d);
  isoYear = y;
  return (thursday - static_cast<int>(EncodeDate(y, 1, 1))) / 7 + 1;
}

// "h", "h:mm" or "h:mm:ss" as hours and minutes of a valid time of day.
bool parseTime(const std::string& text, int& hours, int& minutes) {
  std::string s = trim(text);
  int parts[3] = {0, 0, 0};
  int count = 0;
  size_t i = 0;
  while (true) {
    size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    size_t len = i - start;
    // At most two digits per part keep std::stoi in range. An empty part is refused too, so "8:"
    // fails after its colon.
    if (len == 0 || len > 2 || count == 3) return false;
    parts[count++] = std::stoi(s.substr(start, len));
    if (i == s.size()) break;
    if (s[i] != ':') return false;
    ++i;
  }
  // Seconds must be valid but are then dropped.
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return false;
  hours = parts[0];
  minutes = parts[1];
  return true;
}

// The index counts from 0 while positions count from 1, so callers with a position pass p - 1.
int positionStart(const TEigenschaft& e, int i) { return e.GetPositionStart(i); }
int positionEnde(const TEigenschaft& e, int i) { return e.GetPositionEnde(i); }

}  // namespace

TDateTime EncodeDate(int y, int m, int d) {
  return static_cast<TDateTime>(dates::DayOfDate(
      year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)}));
}

bool TryEncodeDate(int y, int m, int d, TDateTime& date) {
  // The range test comes before the casts to unsigned, and ok() then refuses days the month lacks,
  // such as 30 February. On failure `date` keeps its value.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  if (!ymd.ok()) return false;
  date = static_cast<TDateTime>(dates::DayOfDate(ymd));
  return true;
}

void DecodeDate(TDateTime date, int& y, int& m, int& d) {
  year_month_day ymd = dates::DateOfDay(dayNumber(date));
  y = static_cast<int>(ymd.year());
  m = static_cast<int>(static_cast<unsigned>(ymd.month()));
  d = static_cast<int>(static_cast<unsigned>(ymd.day()));
}

namespace {
// A set clock; NaN when the system clock is used. Plans are read in parallel: atomic.
std::atomic<double> uhr{std::numeric_limits<double>::quiet_NaN()};
}  // namespace

// Fixes the time for all threads until ResetUhr; Today then gives the whole day of this value.
void SetUhr(TDateTime now) { uhr.store(now); }
void ResetUhr() { uhr.store(std::numeric_limits<double>::quiet_NaN()); }

TDateTime Now() {
  const double set = uhr.load();
  if (!std::isnan(set)) return set;
  // Every new record asks for the time: an import of many records would otherwise convert
  // the same second to local time once per record.
  thread_local std::time_t last = -1;
  thread_local TDateTime lastValue = 0;
  const std::time_t now = std::time(nullptr);
  if (now == last) return lastValue;
  std::tm local{};
  localtime_r(&now, &local);
  last = now;
  // The time of day is added as a fraction of 86400 seconds, so noon is 0.5.
  lastValue = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
              (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
  return lastValue;
}

TDateTime Today() {
  const double set = uhr.load();
  if (!std::isnan(set)) return std::floor(set);
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

// Plan day 1 falls on VonWochentag. With a week starting on weekday 7, plan day 2 is pmod(2 + 7 -
// 2, 7) + 1 = 1.
int TagToWochentag(const TEigenschaft& e, int tag) {
  return pmod(tag + e.VonWochentag - 2, 7) + 1;
}
// The reverse of TagToWochentag but counted from 0: with a week starting on weekday 7, weekday 1
// has index 1, which is plan day 2.
int CalcTagIndex(const TEigenschaft& e, int wochentag) {
  return pmod(wochentag - e.VonWochentag + 7, 7);
}
int WochentagToTagIndex(const TEigenschaft& e, int wochentag) { return CalcTagIndex(e, wochentag); }

int GetWochentagIndex(TDateTime date) { return pmod(dayNumber(date) + 5, 7); }
int GetWochentagNr(TDateTime date) { return GetWochentagIndex(date) + 1; }

// A non-negative remainder, so that the start never lies after the date.
TDateTime GetWochenbeginn(const TEigenschaft& e, TDateTime date) {
  // Whole days are subtracted, so a time of day in `date` stays in the result. For weekday 3 in a
  // week starting on weekday 7, pmod(-4, 7) goes back 3 days.
  return date - pmod(GetWochentagNr(date) - e.VonWochentag, 7);
}

// The week takes the ISO number of its first day, so all its dates share one number and year, also
// across New Year.
int GetKalenderwoche(const TEigenschaft& e, TDateTime date, int& y) {
  return isoWeek(dayNumber(GetWochenbeginn(e, date)), y);
}

// Counts from 1: the same week gives 1, the week before b gives 0. Both starts fall on the same
// weekday, so the difference divides by 7 without a remainder.
int CalcWochenAbstand(const TEigenschaft& e, TDateTime a, TDateTime b) {
  int diff = dayNumber(GetWochenbeginn(e, a)) - dayNumber(GetWochenbeginn(e, b));
  return diff / 7 + 1;
}

int GetPlanWocheVonDatum(const TEigenschaft& e, TDateTime date) {
  return CalcWochenAbstand(e, date, e.ZeitraumVon);
}

void GetWocheInfoAb(const TEigenschaft& e, int n, int& y, int& week, TDateTime& start,
                    TDateTime from) {
  // Without a start date there is nothing to count from, so all three outputs are cleared instead
  // of being calculated from the empty date.
  if (from == LeeresDatum) {
    start = LeeresDatum;
    week = 0;
    y = 0;
    return;
  }
  start = GetWochenbeginn(e, from) + 7.0 * (n - 1);
  week = GetKalenderwoche(e, start, y);
}

void GetPlanWocheInfo(const TEigenschaft& e, int n, int& y, int& week, TDateTime& start) {
  GetWocheInfoAb(e, n, y, week, start, e.ZeitraumVon);
}

TDateTime GetPlanWocheStart(const TEigenschaft& e, int n) {
  // Week 0 stands for all weeks and has no start of its own.
  if (n <= 0) return 0;
  return GetWochenbeginn(e, e.ZeitraumVon) + 7.0 * (n - 1);
}

TDateTime GetPlanDatum(const TEigenschaft& e, int woche, int tag) {
  // Day 1 is the first day of the week: week 2, day 3 lies 7 + 2 = 9 days after the start of week
  // 1.
  return GetPlanWocheStart(e, woche) + tag - 1;
}

void GetAktuelleWoche(const TEigenschaft& e, int& y, int& week, TDateTime& start) {
  start = GetWochenbeginn(e, Today());
  week = GetKalenderwoche(e, start, y);
}

int FindPlanWocheAb(const TEigenschaft& e, int y, int week, TDateTime from) {
  TDateTime start = GetWochenbeginn(e, from);
  // ISO years have 52 or 53 weeks, so the plan weeks are tried one by one rather than calculated.
  // The year must match as well, because a long period can hold the same week number twice.
  for (int i = 0; i < MaxPlanWochen; ++i) {
    int wy;
    int w = GetKalenderwoche(e, start + 7.0 * i, wy);
    if (w == week && wy == y) return i + 1;
  }
  return -1;
}

int GetPlanWocheVonKW(const TEigenschaft& e, int y, int week) {
  return FindPlanWocheAb(e, y, week, e.ZeitraumVon);
}

std::string GetPlanWocheText(const TEigenschaft& e, int n) {
  if (n <= 0) return "Alle Wochen";
  int y, week;
  TDateTime start;
  GetPlanWocheInfo(e, n, y, week, start);
  return fmt::sprintf("%s. Woche %s", std::to_string(week), std::to_string(y));
}

int GetMonat(TDateTime date) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  return m;
}

std::string DateToStrYMD(TDateTime date) {
  if (date == LeeresDatum || date == 0) return {};
  int y, m, d;
  DecodeDate(date, y, m, d);
  return fmt::sprintf("%04d%02d%02d", y, m, d);
}

TDateTime StrYMDToDate(const std::string& text) {
  // Testing for eight digits first means std::stoi cannot throw; an impossible date such as
  // "20230230" is then refused by TryEncodeDate.
  if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string::npos)
    return LeeresDatum;
  TDateTime date;
  if (!TryEncodeDate(std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)),
                     std::stoi(text.substr(6, 2)), date))
    return LeeresDatum;
  return date;
}

std::string DateToStrLeer(TDateTime date) {
  return date == LeeresDatum ? std::string() : dates::DateText(date);
}

std::string DateToStrTagMonat(TDateTime date) {
  return date == LeeresDatum ? std::string() : dates::DayMonthText(date);
}

std::string GetWochenTypBuchstabe(int kind) {
  static const char* letters[] = {"Y", "X", "A", "B", "C", "D", "E"};
  if (kind < -2 || kind > 4) return {};
  // Kinds run from -2 to 4, so the index is shifted by 2: 0 gives "A", -1 gives "X".
  return letters[kind + 2];
}

int ParseWochenTyp(const std::string& text) {
  // An empty text reads as 0, the same as "A"; otherwise only the first character counts.
  if (text.empty()) return 0;
  unsigned char c = static_cast<unsigned char>(text[0]);
  if (c == 'X') return -1;
  if (c == 'Y') return -2;
  return c - 'A';
}

int EinheitenProTag(const TEigenschaft& e) { return e.StdProTag * units(e); }
// Positions count from 1 and units within them from 0, so with 4 units the first unit of the day
// is 4 on this scale, and position 3, unit 2 is 14.
int PositionToEinheiten(const TEigenschaft& e, int p, int u) { return p * units(e) + u; }
void EinheitenToPosition(const TEigenschaft& e, int n, int& p, int& u) {
  p = n / units(e);
  u = n % units(e);
}
// Takes a unit of the day counted from 1. With 4 units, n = 1 gives position 1, unit 0, and n = 5
// gives 8, position 2, unit 0.
void EinheitenToPositionCeil(const TEigenschaft& e, int n, int& p, int& u) {
  EinheitenToPosition(e, n + units(e) - 1, p, u);
}
// Surplus units carry over into positions: with 4 units, 1 position and 5 units become 2 positions
// and 1 unit.
TDauer MakeDauer(const TEigenschaft& e, int p, int u) {
  return EinheitenToDauer(e, p * units(e) + u);
}
int DauerToEinheiten(const TEigenschaft& e, const TDauer& d) {
  return d.Positionen * units(e) + d.Einheiten;
}
TDauer EinheitenToDauer(const TEigenschaft& e, int n) {
  return TDauer{n / units(e), n % units(e)};
}
TDauer DivEinheiten(const TEigenschaft& e, int n) { return EinheitenToDauer(e, n); }

// The unit of the day counted from 1, with 0 for no position: with 4 units, position 2, unit 0 is
// slot 5. SlotToPosition takes it back for slots from 1 on.
int PositionToSlot(const TEigenschaft& e, int p, int u) {
  return p <= 0 ? 0 : (p - 1) * units(e) + u + 1;
}
void SlotToPosition(const TEigenschaft& e, int n, int& p, int& u) {
  p = (n - 1) / units(e) + 1;
  u = (n - 1) % units(e);
}

TTagPosition MakeTagPosition(const TEigenschaft& e, int tag, int p, int u) {
  TTagPosition r;
  r.Tag = static_cast<uint8_t>(tag);
  // Units beyond the position move on to the next: with 4 units, position 2, unit 5 becomes
  // position 3, unit 1.
  r.Position = p + u / units(e);
  r.Einheit = u % units(e);
  return r;
}

TTerminPosition MakeTerminPosition(const TEigenschaft& e, int tag, int p, int u, int dauer,
                                   int wochenNr, int wochenTyp) {
  TTagPosition tp = MakeTagPosition(e, tag, p, u);
  return TTerminPosition{tp.Tag, tp.Position, tp.Einheit, dauer, wochenNr, wochenTyp};
}

TTerminPosition MakeTerminPositionEinheiten(const TEigenschaft& e, int tag, int n, int dauer,
                                            int wochenNr, int wochenTyp) {
  int p, u;
  EinheitenToPositionCeil(e, n, p, u);
  return TTerminPosition{static_cast<uint8_t>(tag), p, u, dauer, wochenNr, wochenTyp};
}

int AufsichtPositionToEinheiten(const TEigenschaft& e, int p, int u) {
  return p * supervisionUnits(e) + u;
}
void NormalizeAufsichtPosition(const TEigenschaft& e, int& p, int& u) {
  // The carry uses the supervision divisor: with 2 units, position 1, unit 3 is 5 in all and
  // becomes position 2, unit 1.
  int c = p * supervisionUnits(e) + u;
  p = c / supervisionUnits(e);
  u = c % supervisionUnits(e);
}
int AufsichtDauerToEinheiten(const TEigenschaft& e, const TDauer& d) {
  return d.Positionen * supervisionUnits(e) + d.Einheiten;
}

int GetPositionStartStamp(const TEigenschaft& e, int p, int u) {
  // The offset is rounded once from the position's start, so rounding errors do not add up over
  // the units. With 45 minutes in 4 units, units 1, 2 and 3 start after 11, 23 and 34 minutes.
  return positionStart(e, p - 1) + roundInt(double(length(e)) * u / units(e));
}

int GetPositionEndeStamp(const TEigenschaft& e, int p, int u, int len) {
  int lp, lu;
  // The last unit is found by its slot, so the duration may run over several positions. With 4
  // units, position 2, unit 2 and length 4 give slot 10, which is position 3, unit 1.
  SlotToPosition(e, PositionToSlot(e, p, u + len - 1), lp, lu);
  // After a position's last unit the grid's own end counts, not the start plus the calculated
  // length.
  if (lu == units(e) - 1) return positionEnde(e, lp - 1);
  return positionStart(e, lp - 1) + roundInt(double(length(e)) * (lu + 1) / units(e));
}

std::string PositionStartToStr(const TEigenschaft& e, int p, int u) {
  if (p > e.StdProTag || p < 1) return {};
  return hhmm(GetPositionStartStamp(e, p, u));
}

std::string PositionEndeToStr(const TEigenschaft& e, int p, int u, int len) {
  if (p > e.StdProTag || p < 1) return {};
  int m = GetPositionEndeStamp(e, p, u, len);
  return m < 0 ? std::string() : hhmm(m);
}

int TimeStampToMinuten(TDateTime t) {
  double frac = std::fabs(t - std::trunc(t));
  // Rounding to milliseconds comes first, because a time such as 8:15 is seldom exact as a binary
  // fraction and cutting it off could lose a minute. A value rounded up to 24:00 wraps to 0.
  long long ms = std::llround(frac * 86400000.0);
  return static_cast<int>(ms / 60000) % 1440;
}

int GetPause(const TEigenschaft& e, int i) {
  // The last position has no break after it; positions that overlap give 0 as well.
  if (i < 0 || i >= e.StdProTag - 1) return 0;
  return std::max(0, positionStart(e, i + 1) - positionEnde(e, i));
}

TDateTime EinheitenToZeit(const TEigenschaft& e, int n, TDateTime date) {
  // A position counts as 60 minutes here, whatever its length in the plan: with 4 units, 6 units
  // give 90 minutes. Larger counts are held at the end of the plan day.
  int m = roundInt(std::min(n, e.StdProTag * units(e)) * 60.0 / units(e));
  return std::trunc(date) + m / 1440.0;
}

std::string MinutenToZeitStr(int minuten) {
  // -1 stands for no time. Other values outside the day throw here, whereas MinutenToStr wraps
  // them.
  if (minuten == -1) return {};
  if (minuten < 0 || minuten >= 1440) throw EConvertError("Ungültiges Argument für Zeitcodierung");
  return hhmm(minuten);
}

std::string MinutenToStr(int minuten) { return hhmm(minuten); }

bool StrToMinuten(const std::string& text, int& minuten) {
  int h, m;
  if (!parseTime(text, h, m)) return false;
  minuten = h * 60 + m;
  return true;
}

double StrToMinutenFloat(const std::string& text) {
  int m;
  return StrToMinuten(text, m) ? m : 0.0;
}

void ParseDauerEingabe(const TEigenschaft& e, const std::string& text, double& value, int& mode) {
  (void)e;
  std::string upper = tessera::text::asciiUpper(text);
  auto integerWithout = [&](char letter) {
    std::string rest;
    for (char c : text)
      if (c != letter && c != letter + ('a' - 'A')) rest.push_back(c);
    rest = trim(rest);
    int n;
    if (!TryStrToInt(rest, n))
      throw EConvertError(fmt::sprintf(msg::InvalidInteger, rest));
    return n;
  };
  // The letter decides before the colon does and may stand anywhere, in either case: "12e" is 12
  // units (mode 2), "90 M" is 90 minutes (mode 3). With a letter a bad number throws; a bad time
  // or decimal number reads as 0.
  if (upper.find('E') != std::string::npos) {
    mode = 2;
    value = integerWithout('E');
  } else if (upper.find('M') != std::string::npos) {
    mode = 3;
    value = integerWithout('M');
  } else if (text.find(':') != std::string::npos) {
    mode = 1;
    value = StrToMinutenFloat(text);
  } else {
    mode = 0;
    value = StrToFloatDef0(text);
  }
}

double DauerWertToMinuten(const TEigenschaft& e, int mode, double x) {
  switch (mode) {
    case 0: return x * length(e);
    case 2: return x * length(e) / units(e);
    case 1:
    case 3: return x;
    default: return 0;
  }
}

double MinutenToDauerWert(const TEigenschaft& e, int mode, double x) {
  switch (mode) {
    case 0: return x / length(e);
    case 2: return x * units(e) / length(e);
    case 1:
    case 3: return x;
    default: return 0;
  }
}

std::string DauerWertToStr(const TEigenschaft& e, int mode, double x) {
  switch (mode) {
    case 0: return FloatToSummeStr(e, x);
    case 1: return MinutenToStr(roundInt(x));
    case 2:
    case 3: return std::to_string(roundInt(x));
    default: return {};
  }
}

bool StrToDauer(const TEigenschaft& e, const std::string& text, TDauer& d) {
  std::string s = trim(text);
  if (s.empty()) return false;
  const int U = units(e), L = length(e);
  switch (e.Zeitdauer) {
    case 0: {
      double x;
      if (!TryStrToFloat(s, x)) return false;
      // With 4 units, "1,5" gives 6 units, stored as 1 position and 2 units. The upper limit is
      // applied before the cast, since converting a double too large for int is undefined.
      d = EinheitenToDauer(e, static_cast<int>(std::min<double>(std::round(U * x), 10000)));
      return true;
    }
    case 1: {
      int h, m;
      if (!parseTime(s, h, m)) return false;
      d = TDauer{h, roundInt((m % 60) / (double(L) / U))};
      return true;
    }
    case 2: {
      int n;
      if (!TryStrToInt(s, n)) return false;
      d = TDauer{n / U, n % U};
      return true;
    }
    case 3: {
      int m = roundInt(StrToFloatDef0(s));
      // A position shorter than its unit count would divide by zero.
      d = TDauer{m / L, (m % L) / std::max(1, L / U)};
      return true;
    }
    default: return false;
  }
}

std::string DauerToStrPositionen(const TEigenschaft& e, int p, int u) {
  double x = p + double(u) / units(e);
  std::string s = x != std::trunc(x) ? FormatSumme1(e, x) : fmt::sprintf("%.0f", x);
  // A single digit gets a leading space and so is as wide as a two-digit number.
  return s.size() == 1 ? " " + s : s;
}

std::string DauerToStrEinheiten(const TEigenschaft& e, int p, int u) {
  return std::to_string(p * units(e) + u);
}

std::string DauerToStrZeit(const TEigenschaft& e, int p, int u) {
  return hhmm(roundInt(p * double(length(e)) + u * double(length(e)) / units(e)));
}

std::string DauerToStrMinuten(const TEigenschaft& e, int p, int u) {
  return std::to_string(roundInt(p * double(length(e)) + u * double(length(e)) / units(e)));
}

std::string DauerToStr(const TEigenschaft& e, const TDauer& d, bool suppressZero) {
  // Negative parts give an empty text; a zero duration shows "0" unless the caller suppresses it.
  if (d.Positionen < 0 || d.Einheiten < 0) return {};
  if (d.Positionen == 0 && d.Einheiten == 0) return suppressZero ? "" : "0";
  switch (e.Zeitdauer) {
    case 0: return DauerToStrPositionen(e, d.Positionen, d.Einheiten);
    case 1: return DauerToStrZeit(e, d.Positionen, d.Einheiten);
    case 2: return DauerToStrEinheiten(e, d.Positionen, d.Einheiten);
    case 3: return DauerToStrMinuten(e, d.Positionen, d.Einheiten);
    default: return {};
  }
}

std::string PositionToStr(const TEigenschaft& e, int n) {
  if (n == 0) return {};
  int p, u;
  // n is a unit of the day from 1, moved so that the first position carries the number
  // Stundenbeginn. With 4 units and Stundenbeginn 0, n = 5 gives 4, shown as position 1.
  EinheitenToPosition(e, n + e.Stundenbeginn * units(e) - 1, p, u);
  switch (e.Zeitdauer) {
    case 0: return DauerToStrPositionen(e, p, u);
    case 2: return DauerToStrEinheiten(e, p, u);
    case 1:
    // Clock times need the position counted from 1 again, so the shift by Stundenbeginn is taken
    // back.
    case 3: return PositionStartToStr(e, p - e.Stundenbeginn + 1, u);
    default: return {};
  }
}

double DauerToStunden(const TEigenschaft& e, const TDauer& d) {
  // 1 position and 2 of 4 units at 45 minutes are 67.5 minutes, which is 1.5 hours of 45 minutes
  // or 1.125 of 60.
  return (d.Positionen + double(d.Einheiten) / units(e)) * length(e) / e.MinutenProAnzeigeStd;
}

double PositionenToStunden(const TEigenschaft& e, double x) {
  return length(e) * x / e.MinutenProAnzeigeStd;
}

std::string FormatSumme(const TEigenschaft& e, int width, double x) {
  // With no decimals set, a broken value still keeps up to three, without trailing zeros: 1.25
  // becomes "1,250" and then "1,25". Whole values skip this branch.
  if (x != std::trunc(x) && e.Nachkommastellen <= 0)
    return TrimNachkommaNullen(tessera::WithDecimalComma(fmt::sprintf("%*.3f", width + 3, x)));
  int n = std::max(0, e.Nachkommastellen);
  return tessera::WithDecimalComma(fmt::sprintf("%*.*f", width + n, n, x));
}

std::string FormatSumme1(const TEigenschaft& e, double x) { return FormatSumme(e, 1, x); }
std::string FloatToSummeStr(const TEigenschaft& e, double x) { return FormatSumme(e, 1, x); }

// Expects a text with decimals, because zeros are removed before the comma is looked at: "2,000"
// becomes "2," and then "2".
std::string TrimNachkommaNullen(const std::string& text) {
  std::string s = text;
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == ',') s.pop_back();
  return s;
}

std::string BruchToStr(const TEigenschaft& e, const TBruch& f) {
  if (f.Nenner == 1) return FormatSumme1(e, f.Zaehler);
  return FormatSumme1(e, f.Zaehler) + "/" + FormatSumme1(e, f.Nenner);
}

bool StrToBruch(const std::string& text, TBruch& f) {
  // A side left out counts as 1, so "/3" is 1/3, "3/" is 3/1 and an empty text is 1/1. The result
  // is reset before parsing, so a failed call also changes it.
  f = TBruch{1, 1};
  std::string s = trim(text);
  if (s.empty()) return true;
  double x;
  size_t slash = s.find('/');
  if (slash == std::string::npos) {
    if (!TryStrToFloat(s, x)) return false;
    f.Zaehler = static_cast<float>(x);
    return true;
  }
  std::string left = trim(s.substr(0, slash)), right = trim(s.substr(slash + 1));
  if (!left.empty()) {
    if (!TryStrToFloat(left, x)) return false;
    f.Zaehler = static_cast<float>(x);
  }
  if (!right.empty()) {
    if (!TryStrToFloat(right, x)) return false;
    f.Nenner = static_cast<float>(x);
  }
  // A zero denominator becomes 1, which keeps BruchToFloat from dividing by zero.
  if (f.Nenner == 0) f.Nenner = 1;
  return true;
}

double BruchToFloat(const TBruch& f) { return double(f.Zaehler) / f.Nenner; }

std::string IntToStrPositiv(int n) { return n <= 0 ? std::string() : std::to_string(n); }
std::string IntToStrOhneNull(int n) { return n == 0 ? std::string() : std::to_string(n); }
std::string IntToStrNichtNegativ(int n) { return n < 0 ? std::string() : std::to_string(n); }
std::string IntToStrLeerNegativ(int n) { return IntToStrNichtNegativ(n); }

bool TryStrToInt(const std::string& text, int& value) {
  std::string s = trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return false;
  long long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    // Stopping inside the loop keeps a long digit string from overflowing v. The limit is one
    // above the largest int so that -2147483648 still passes; without the minus sign it is refused
    // below.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  value = static_cast<int>(v);
  return true;
}

bool TryStrToFloat(const std::string& text, double& value) {
  std::string s = trim(text);
  size_t i = 0, digits = 0;
  std::string c;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) c.push_back(s[i++]);
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) c.push_back(s[i]);
  // Only a comma separates decimals; it is copied as a point for strtod. "1.5" stops at the point
  // and fails the full-length test below.
  if (i < s.size() && s[i] == ',') {
    c.push_back('.');
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) c.push_back(s[i]);
  }
  // One digit on either side is enough: ",5" is valid, a lone comma is not.
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    c.push_back('e');
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) c.push_back(s[i++]);
    size_t exp = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++exp) c.push_back(s[i]);
    if (exp == 0) return false;
  }
  if (i != s.size()) return false;
  value = std::strtod(c.c_str(), nullptr);
  // A number too large for double, such as "1e999", comes back infinite and is refused.
  return std::isfinite(value);
}

int StrToIntDef0(const std::string& text) {
  int v;
  return TryStrToInt(text, v) ? v : 0;
}

int StrToIntDefMinus1(const std::string& text) {
  int v;
  // Negative numbers are refused as well, so -1 means no usable value.
  return TryStrToInt(text, v) && v >= 0 ? v : -1;
}

double StrToFloatDef0(const std::string& text) {
  double v;
  return TryStrToFloat(text, v) ? v : 0.0;
}

// A set bit bars its week, so `clear` admits the week again.
void SetWochenBit(int n, bool clear, TWochenMaske& mask) {
  if (n < 0 || n > 63) return;
  if (clear)
    mask &= ~(uint64_t{1} << n);
  else
    mask |= uint64_t{1} << n;
}

bool IsWocheInMaske(int n, TWochenMaske mask) {
  // An empty mask bars nothing, and weeks without a bit count as admitted.
  if (mask == 0 || n < 0 || n > 63) return true;
  return ((mask >> n) & 1) == 0;
}

int CountWochen(TWochenMaske mask) {
  int count = 0;
  for (int n = 1; n <= MaxPlanWochen; ++n) count += IsWocheInMaske(n, mask);
  return count;
}

// Since set bits bar weeks, AND admits a week that either mask admits, while OR admits only weeks
// that both admit.
TWochenMaske AndWochenMasken(TWochenMaske a, TWochenMaske b) {
  return a == 0 || b == 0 ? 0 : a & b;
}
TWochenMaske OrWochenMasken(TWochenMaske a, TWochenMaske b) { return a | b; }

bool IsWocheAktivInMaske(const TEigenschaft& e, int n, TWochenMaske mask) {
  return e.IsWocheAktiv(n) && IsWocheInMaske(n, mask);
}

bool WochenUeberschneiden(const TEigenschaft& e, TWochenMaske a, TWochenMaske b) {
  // A mask of 0 or with every bit set counts as overlapping without a look at the single weeks.
  if (a == 0 || b == 0 || a == ~TWochenMaske{0} || b == ~TWochenMaske{0}) return true;
  // A bit still clear after joining both masks and the plan's own is a week open to both, so they
  // overlap. AlleWochenMaske limits which bits are considered.
  return (AlleWochenMaske & ~(a | b | e.Wochenmaske)) != 0;
}

TBruch GetWochenBruch(const TEigenschaft& e, TWochenMaske mask) {
  if (mask == 0) return TBruch{1, 1};
  int count = 0;
  for (int n = 1; n <= MaxPlanWochen; ++n) count += IsWocheAktivInMaske(e, n, mask);
  // The fraction is not reduced: 20 admitted active weeks in a plan of 40 give 20/40.
  return TBruch{static_cast<float>(count), e.Wochenanzahl};
}

std::string WochenMaskeToText(const TEigenschaft& e, int limit, TWochenMaske mask) {
  if (mask == 0) return {};
  auto admitted = [&](int d) {
    return d >= 1 && d <= MaxPlanWochen && IsWocheAktivInMaske(e, d, mask);
  };
  auto calendarWeek = [&](int d) {
    int y, w;
    TDateTime start;
    GetPlanWocheInfo(e, d, y, w, start);
    return std::to_string(w);
  };
  std::string text;
  int items = 0;
  auto append = [&](const char* sep, int d) {
    ++items;
    // The item that reaches the limit is replaced by "..." and ends the text; a limit of 0 or less
    // means no limit.
    if (limit > 0 && items == limit) {
      text += sep;
      text += "...";
      return false;
    }
    text += sep + calendarWeek(d);
    return true;
  };
  // Only the ends of a run are written. Plan weeks 1, 2, 3 and 5, with calendar weeks 36 to 38 and
  // 40, give "36-38,40": week 2 has neighbours on both sides and is skipped.
  for (int d = 1; d <= MaxPlanWochen; ++d) {
    if (!admitted(d)) continue;
    if (text.empty() || !admitted(d - 1)) {
      if (!append(text.empty() ? "" : ",", d)) break;
    } else if (d == MaxPlanWochen || !admitted(d + 1)) {
      // A hyphen needs at least three weeks in a row; a run of two is written as "36,37".
      if (!append(admitted(d - 2) ? "-" : ",", d)) break;
    }
  }
  return text;
}

int GetAufsichtPosition(const TEigenschaft& e, int slot) {
  if (slot < 1 || slot > static_cast<int>(e.Aufsichtsbeginn.size())) return 1;
  int b = e.Aufsichtsbeginn[slot - 1];
  // Without a stored end the supervision has no length; neither test below can then hold and the
  // result is 1.
  int en = slot <= static_cast<int>(e.Aufsichtsende.size()) ? e.Aufsichtsende[slot - 1] : b;
  int first = positionStart(e, 0);
  if (b < first && first <= en) return 1;
  for (int p = 2; p <= e.StdProTag; ++p) {
    int end = positionStart(e, p - 2) + length(e);
    // The supervision belongs to position p when it begins no later than the end of the position
    // before and lasts beyond it: after a position from 480 to 525, one from 525 to 540 gives p.
    if (b <= end && end < en) return p;
  }
  return 1;
}

// ---- captions and the current period of the change lists ----

std::string GetTagDatumText(TDateTime date) {
  return namen::GetWochentagName(GetWochentagNr(date)) + " " + dates::DateText(date);
}

std::string DatumVonBisText(TDateTime von, TDateTime bis) {
  // A reversed or one-day range shows the first date alone.
  if (von >= bis) return GetTagDatumText(von);
  return GetTagDatumText(von) + " bis " + GetTagDatumText(bis);
}

int GetJahr(TDateTime date) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  return y;
}

int GetHeutigerWochentag() { return GetWochentagNr(Today()); }

int GetMinutenJetzt() { return TimeStampToMinuten(Now()); }

// A time in the break after a position belongs to the position's first unit. A time from the
// position's full length on counts as break: otherwise the last minute of a lesson would
// give a unit of the next position, or one beyond the position when the length does not
// divide into its units.
int GetAktuellePosition(const TEigenschaft& e) {
  const int m = GetMinutenJetzt();
  const int len = e.MinutenProStd, u = units(e);
  const int unitLength = std::max(1, len / u);
  for (int i = 0; i < e.StdProTag; ++i) {
    const int b = e.GetPositionStart(i);
    const int end = i + 1 < e.StdProTag ? e.GetPositionStart(i + 1) : b + len;
    // A position without a start time, or whose end lies before its start, cannot hold the current
    // time.
    if (b < 0 || end < b) continue;
    // 0 means that the current time lies before this position; -1 at the end means that no
    // position held it.
    if (b > m) return 0;
    if (m < end) {
      if (m - b >= len) return i * u + 1;
      // With 45 minutes in 4 units a unit counts 11 minutes, so minute 44 would give index 4; the
      // limit keeps it in the last unit, index 3.
      return i * u + 1 + std::min((m - b) / unitLength, u - 1);
    }
  }
  return -1;
}

std::string GetPositionNummerText(const TEigenschaft& e, int n) {
  return std::to_string(e.Stundenbeginn + n - 1);
}

TTagPosition NormalizePositionEinheit(const TEigenschaft& e, int tag, int position,
                                      int einheit) {
  // The parameters are copies, so the carry with the supervision divisor does not reach the
  // caller's values.
  NormalizeAufsichtPosition(e, position, einheit);
  return TTagPosition{static_cast<uint8_t>(tag), position, einheit};
}

}  // namespace zeitlib

}  // namespace tessera
