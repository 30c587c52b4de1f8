// Invented people of the sample school: German first and last names, and the short names a
// timetable office gives its teachers.
#pragma once

#include <set>
#include <string>

#include "samples/samplerandom.h"

namespace tessera::samples {

struct PersonName {
  std::string Vorname, Nachname;
  uint8_t Geschlecht = 0;  // 1 male, 2 female
};

// A random name; the pair of lists is large enough for a school of a few thousand.
PersonName MakePersonName(SampleRandom& random);

// Three capital ASCII letters from the last name (umlauts spelled out), unique in `taken`,
// which receives it.
std::string MakeTeacherKuerzel(const std::string& nachname, std::set<std::string>& taken);

}  // namespace tessera::samples
