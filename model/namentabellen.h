// Fixed name tables of the model's enumerations, natural name order, text cutting, weekday
// names of plan days and the letters of teacher-key types.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/text.h"

namespace tessera {

class TEigenschaft;

namespace namen {

extern const std::vector<std::string> TagesartNamen;
extern const std::vector<std::string> KategorieNamen;
extern const std::vector<std::string> AufgabenbereichNamen;
extern const std::vector<std::string> KursmodusNamen;
extern const std::vector<std::string> GeschlechtNamen;
extern const std::vector<std::string> LehrerkategorieNamen;
extern const std::vector<std::string> KursartNamen;
// The codes of a new plan's course kinds and subject states, the key lists start from them.
inline constexpr const char* StandardUnterrichtsartenCodes[] = {
    "Kurs", "GK", "LK", "AG", "BU", "BU-P", "BU-WP", "GF", "KF", "LF", "LG", "Modul", "FA", "FP",
    "FP-GF", "FP-KF", "Theorie", "WPU1", "WPU2", "WPU3", "WPU4", "Modul-FÜ", "Modul-FB", "KursA",
    "KursB", "KursC", "PK", "BL"};
inline constexpr const char* StandardFachstatusCodes[] = {
    "Standard", "AufgestGK", "Abgew", "AusglK", "Befreit", "Belegt", "Ersatz", "FörderK",
    "Freiw", "MündlPF", "Pflicht", "Projekt", "Wahlb", "WahlPF", "ZusatzK", "P-Modul", "WP-Modul",
    "1PF", "2PF", "3PF", "4PF", "5PF"};
extern const std::vector<std::string> StandardUnterrichtsarten;
extern const std::vector<std::string> StandardFachstatus;

// The entry of a table, empty outside it.
std::string NameAt(const std::vector<std::string>& table, int index);

void SplitLeadingNumber(const std::string& text, int& number, std::string& rest);
// "5a" before "10a": leading numbers first, then German order, case-sensitive unless asked.
int CompareNatural(const std::string& a, const std::string& b,
                   text::Case mode = text::Case::Sensitive);
// Width counts characters, not bytes.
std::string TruncateText(const std::string& text, int width);

// Plan day d (1 = first weekday of the plan week) in Sunday-first numbering, 1 = Sunday.
int GetWochentagVonTag(const TEigenschaft& e, int tag);
std::string GetTagName(const TEigenschaft& e, int tag);
std::string GetTagLangname(const TEigenschaft& e, int tag);
std::string GetTagKurzname(const TEigenschaft& e, int tag);
std::string GetTagNameLangKurz(const TEigenschaft& e, bool lang, int tag);
// Long name of weekday n, 1 = Monday.
std::string GetWochentagName(int n);

std::string GetSchluesselTypZeichen(int typ);
int ParseSchluesselTypZeichen(const std::string& text);

}  // namespace namen

}  // namespace tessera
