// Number texts of the exchange formats: printf-like patterns with the decimal comma and the
// rounding a user reads on paper (halves away from zero on the decimal value, so 2,5 gives 3
// where printf's binary rounding gives 2).
#pragma once

#include <cstdint>
#include <string>

namespace tessera {

// The value rounded to `decimals` places, halves away from zero; a value that lies within
// rounding noise of a half counts as the half.
double RundeKaufmaennisch(double x, int decimals);
// The nearest integer, halves to the even one (also within rounding noise).
int64_t RundeGerade(double x);

// "%<width>.<decimals>f" with sep as decimal separator, right-aligned to width.
std::string FormatFest(double x, int width, int decimals, char sep = ',');
// The value with at most `decimals` places and no trailing zeros ("0.#", "0.##"), rounded
// as RundeKaufmaennisch: 1,25 gives "1,3" with one place.
std::string FormatHoechstens(double x, int decimals, char sep = ',');
// The shortest text with up to 15 significant digits, decimal comma, no exponent for
// everyday values ("2,5", "3", "0,333333333333333").
std::string FloatToStr(double x);

}  // namespace tessera
