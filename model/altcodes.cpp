/*
 * Translates numeric codes through fixed tables whose first entry belongs to code 1; a code
 * outside its table gives 0.
 */
#include "model/altcodes.h"

#include <iterator>

namespace tessera {

namespace altcodes {
namespace {

template <size_t N>
int lookup(const int (&table)[N], int code) {
  return code >= 1 && code <= static_cast<int>(N) ? table[code - 1] : 0;
}

}  // namespace

int TranslateAltFachstatus(int code) {
  static const int table[] = {10, 13, 8, 6, 2, 4, 5, 9, 1, 11, 7, 14, 3, 12};
  return lookup(table, code);
}

int TranslateAltUnterrichtsart(int code) {
  static const int table[] = {8, 6, 9, 13, 11, 1, 18, 19, 20, 5, 7, 14, 17, 10, 2};
  return lookup(table, code);
}

int TranslateUnterrichtsartCode(int code) {
  static const int table[] = {3, 4, 5, 6, 7, 1, 8, 0, 2};
  // Handled before the table, which ends at 9: 10 becomes 9, 23 becomes 22, and 24 falls through
  // to 0.
  if (code >= 10 && code <= 23) return code - 1;
  return lookup(table, code);
}

}  // namespace altcodes

}  // namespace tessera
