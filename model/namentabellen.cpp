/*
 * Turns numbers and texts of the plan model into what users read: names of enumeration values,
 * weekday names, shortened texts and the signs of key types, plus an order in which leading
 * numbers count as numbers. The plan day functions rest on wochentagNr; the two sign functions
 * share one table and undo each other for types 1 to 9.
 */
#include "model/namentabellen.h"

#include <iterator>

#include "foundation/core/text.h"
#include "model/eigenschaften.h"

namespace tessera {

namespace namen {

// NameAt takes the enumeration value as the index, here and in the tables below, so a new name
// belongs at the end; inserting one would rename the values after it.
const std::vector<std::string> TagesartNamen = {"", "Wochenende", "Ferien", "Feiertag", "Frei",
                                                "Ereignis"};
const std::vector<std::string> KategorieNamen = {
    "", "Fremdsprache", "Religion/Ethik", "Deutsch", "Mathematik", "Kunst/KF", "Musik", "Sport",
    "Naturwissenschaft", "Gemeinschaftskunde", "Informatik", "Philosophie", "Geschichte",
    "Physik", "Chemie", "Biologie", "Erdkunde", "Sozialkunde", "Wirtschaft", "Politik",
    "Darstellendes Spiel", "Ev. Religion", "Kath. Religion", "Englisch", "Französisch",
    "Griechisch", "Latein", "Technik", "Pädagogik", "Sport-Theorie", "BWL/RW", "BWL/VWL", "VWL"};
const std::vector<std::string> AufgabenbereichNamen = {
    "", "Sprachlich, lit.-künstlerisch", "Gesellschaftswissenschaftlich",
    "Mathematisch-naturwissenschaftl.-technisch", "Religion", "Sport"};
const std::vector<std::string> KursmodusNamen = {"", "Kurse", "Leistungs- und Grundkurse"};
const std::vector<std::string> GeschlechtNamen = {"", "m", "w"};
const std::vector<std::string> LehrerkategorieNamen = {
    "", "Lehrer", "Dozent", "Extern", "Vertreter 1", "Vertreter 2", "Vertreter 3", "Vertreter 4"};
const std::vector<std::string> KursartNamen = {"Kurse", "Grundkurse", "Leistungskurse"};
const std::vector<std::string> StandardUnterrichtsarten(std::begin(StandardUnterrichtsartenCodes),
                                                        std::end(StandardUnterrichtsartenCodes));
const std::vector<std::string> StandardFachstatus(std::begin(StandardFachstatusCodes),
                                                  std::end(StandardFachstatusCodes));

namespace {

const char* kLangnamen[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag",
                            "Freitag", "Samstag", "Sonntag"};
const char* kKurznamen[] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

// Weekday number (1 = Monday) of plan day d.
int wochentagNr(const TEigenschaft& e, int tag) {
  // The 2 makes day 1 of a week starting on Monday give 0. With VonWochentag 6, day 3 gives 7 % 7
  // = 0 and so 1, Monday. The % keeps the sign: day 0 of a Monday week gives -1, lifted below to 6
  // and so to 7, Sunday.
  int r = (tag + e.VonWochentag - 2) % 7;
  return (r < 0 ? r + 7 : r) + 1;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digitsValue(const std::string& digits) {
  // Too many digits do not convert and count as 0.
  if (digits.size() > 9) return 0;
  // Nine digits reach 999999999 at most, which fits an int, so std::stoi does not throw for size.
  return std::stoi(digits);
}

}  // namespace

std::string NameAt(const std::vector<std::string>& table, int index) {
  return index >= 0 && index < static_cast<int>(table.size()) ? table[index] : std::string();
}

void SplitLeadingNumber(const std::string& text, int& number, std::string& rest) {
  size_t n = 0;
  while (n < text.size() && isDigit(text[n])) ++n;
  if (n == 0 || text.size() == 1) {
    number = 0;
    rest = text;
    return;
  }
  number = digitsValue(text.substr(0, n));
  rest = text.substr(n);
}

int CompareNatural(const std::string& a, const std::string& b, text::Case mode) {
  int na, nb;
  std::string ra, rb;
  SplitLeadingNumber(a, na, ra);
  SplitLeadingNumber(b, nb, rb);
  // 0 means no usable number, so unless both sides have one the whole texts are compared. Equal
  // numbers leave it to the rests: "05a" and "5b" compare as "a" and "b".
  if (na > 0 && nb > 0) {
    if (na == nb) return tessera::text::compareNames(ra, rb, mode);
    return na < nb ? -1 : 1;
  }
  return tessera::text::compareNames(a, b, mode);
}

std::string TruncateText(const std::string& text, int width) {
  // Positions of the characters, so that a cut never splits one.
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  if (static_cast<int>(starts.size()) <= width) return text;
  // The 4 is the length of " ...". For 12 characters and width 10, keep is 6: the cut falls where
  // the seventh character starts, and 6 + 4 fills the width.
  int keep = std::max(0, width - 4);
  return text.substr(0, starts[keep]) + " ...";
}

// Turns Monday-first into Sunday-first: Monday goes from 1 to 2, Sunday from 7 to 7 % 7 + 1 = 1.
int GetWochentagVonTag(const TEigenschaft& e, int tag) { return wochentagNr(e, tag) % 7 + 1; }

std::string GetTagLangname(const TEigenschaft& e, int tag) {
  return kLangnamen[wochentagNr(e, tag) - 1];
}
std::string GetTagName(const TEigenschaft& e, int tag) { return GetTagLangname(e, tag); }
std::string GetTagKurzname(const TEigenschaft& e, int tag) {
  return kKurznamen[wochentagNr(e, tag) - 1];
}
std::string GetTagNameLangKurz(const TEigenschaft& e, bool lang, int tag) {
  return lang ? GetTagLangname(e, tag) : GetTagKurzname(e, tag);
}

std::string GetWochentagName(int n) {
  return n >= 1 && n <= 7 ? kLangnamen[n - 1] : std::string();
}

namespace {
// The position plus 1 is the key type: 'P' is 1, 'D' is 9. Both functions below have the 9 written
// in, so a new sign means changing them too.
const char kTypZeichen[] = {'P', '+', '-', '=', 'S', 'I', 'K', 'A', 'D'};
}

std::string GetSchluesselTypZeichen(int typ) {
  return typ >= 1 && typ <= 9 ? std::string(1, kTypZeichen[typ - 1]) : "#";
}

// Only the first character counts, and a small letter is raised first: "k" becomes 'K' at position
// 6 and gives 7. The "#" for an unknown type is not in the table and gives 0.
int ParseSchluesselTypZeichen(const std::string& text) {
  if (text.empty()) return 0;
  char c = text[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (int i = 0; i < 9; ++i)
    if (kTypZeichen[i] == c) return i + 1;
  return 0;
}

}  // namespace namen

}  // namespace tessera
