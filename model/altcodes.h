// Translation of course-kind and subject-status codes of old plan files into the indices of
// today's key directories.
#pragma once

namespace tessera {

namespace altcodes {

// Subject status stored as a byte before format version 47 -> index in "Fachstatus".
int TranslateAltFachstatus(int code);
// Course kind before format version 47 -> the code of the versions up to 50.
int TranslateAltUnterrichtsart(int code);
// Course-kind code of format versions before 51 -> index in "Unterrichtsarten".
int TranslateUnterrichtsartCode(int code);

}  // namespace altcodes

}  // namespace tessera
