/*
 * Rounds numbers and writes them as text. Both rounding functions share one test for a half and
 * differ in where they send it; FormatHoechstens trims the text FormatFest has rounded.
 */
#include "exchange/zahltext.h"

#include <cmath>

#include <fmt/format.h>

namespace tessera {

namespace {

// A binary value this close to a half stands for the decimal half it was written as.
bool nearHalf(double y) {
  double frac = std::fabs(y - std::trunc(y));
  // The tolerance grows with the value: 1.005 * 100 falls just short of 100.5 in binary and still
  // counts as a half, so two places give 1.01.
  return std::fabs(frac - 0.5) <= 1e-9 * std::max(1.0, std::fabs(y));
}

}  // namespace

double RundeKaufmaennisch(double x, int decimals) {
  double p = std::pow(10.0, decimals);
  double y = x * p;
  double r = nearHalf(y) ? std::trunc(y) + (y < 0 ? -1 : 1) : std::round(y);
  return r / p;
}

int64_t RundeGerade(double x) {
  if (!nearHalf(x)) return static_cast<int64_t>(std::llround(x));
  double t = std::trunc(x);
  double away = t + (x < 0 ? -1 : 1);
  // 2.5 gives 2, while 3.5 gives 4 and -3.5 gives -4.
  return static_cast<int64_t>(std::fmod(t, 2.0) == 0 ? t : away);
}

std::string FormatFest(double x, int width, int decimals, char sep) {
  double r = RundeKaufmaennisch(x, decimals);
  if (r == 0) r = 0;  // no "-0"
  std::string s = fmt::format("{:{}.{}f}", r, width, decimals);
  if (sep != '.')
    for (char& c : s)
      if (c == '.') c = sep;
  return s;
}

std::string FormatHoechstens(double x, int decimals, char sep) {
  std::string s = FormatFest(x, 0, decimals, sep);
  // Without a separator nothing is cut, so "100" keeps its zeros; "3,00" shrinks to "3," and then
  // "3".
  if (s.find(sep) != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == sep) s.pop_back();
  }
  return s;
}

std::string FloatToStr(double x) {
  if (x == 0) return "0";
  std::string s = fmt::format("{:.15g}", x);
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

}  // namespace tessera
