/*
 * Writes and reads the separated fields of transfer file lines. In TSchreiber, Begin starts a line
 * with its record code, the Add methods append fields in file order and End moves the line to
 * Zeilen; the typed methods format their value and pass it to Add, which counts fields and checks
 * the code page. In TLeser, Start sets the line and the readers then take its fields from one
 * cursor, so they must be called in file order, with feld_ keeping step for the messages. An
 * unreadable number or date adds a message and gives a default, while Fehler and FeldFehler throw
 * and so end the import.
 */
#include "exchange/ptdfelder.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/printf.h>

#include "exchange/meldungen.h"
#include "foundation/core/text.h"
#include "foundation/io/textlines.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera::ptd {

namespace {

// Only the space character is cut; tabs and other white space stay.
std::string trimBlanks(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return std::string(s.substr(a, b - a));
}

bool parseInt(std::string_view s, int& value) {
  if (s.empty()) return false;
  const char* first = s.data();
  // from_chars does not take a leading plus sign. The whole text has to be used up, so "12a"
  // fails, as does a number too large for int.
  if (*first == '+') ++first;
  auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

// Fields of a line: the separators outside quotes, plus one.
int countFields(std::string_view line, char sep) {
  // For U1;"a;b";c the result is 3, as the separator inside the quotes does not count. A doubled
  // quote flips the state twice and so changes nothing.
  if (line.empty()) return 0;
  int n = 1;
  bool quoted = false;
  for (char c : line) {
    if (c == '"')
      quoted = !quoted;
    else if (c == sep && !quoted)
      ++n;
  }
  return n;
}

}  // namespace

// ---- TSchreiber ----

TSchreiber::TSchreiber(Plan& plan, uint8_t layout) : plan_(&plan), layout_(layout) {}

const TEigenschaft& TSchreiber::Eigenschaft() const { return plan_->Eigenschaft(); }

// item serves the messages alone and is not written. The code goes in as it is and does not count
// as a field, so the first Add is field 1.
void TSchreiber::Begin(std::string_view code, std::string_view item) {
  line_.assign(code);
  item_.assign(item);
  field_ = 0;
}

void TSchreiber::Add(std::string_view value) {
  ++field_;
  // Bytes below 0x80 are the same in UTF-8 and Windows-1252, so plain texts skip the code page
  // check.
  const bool ascii = std::all_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii || text::fitsCp1252(value)) {
    AddField(line_, value, ';');
    return;
  }
  if (!Ersetzen)
    throw EExportFehler(fmt::sprintf(
        "Der Export wurde abgebrochen: Der Text \"%s\" (%s \"%s\", Feld %d) enthält ein Zeichen, "
        "das die Datei (Windows-1252) nicht aufnehmen kann.",
        std::string(value), line_.substr(0, 2), item_, field_));
  const std::string ersatz = text::fittedToCp1252(value);
  Meldungen.push_back(fmt::sprintf(msg::ExportErsetzt, line_.substr(0, 2), item_, field_, std::string(value), ersatz));
  AddField(line_, ersatz, ';');
}

void TSchreiber::AddInt(int64_t value) { Add(std::to_string(value)); }

// Zero becomes an empty field, which TLeser::Zahl reads back as the caller's default.
void TSchreiber::AddLeer0(int64_t value) { Add(value == 0 ? std::string() : std::to_string(value)); }

void TSchreiber::AddID(int32_t id) {
  // For LATTICE the field is left out altogether, so the fields after it move up by one; in the
  // normal layout an ID below 1 still takes its place as an empty field.
  if (IsLattice()) return;
  Add(id < 1 ? std::string() : std::to_string(id));
}

void TSchreiber::AddSumme(double value) {
  const TEigenschaft& e = Eigenschaft();
  // A fraction is kept even if the plan shows no decimals: 2.5 becomes "2.500", then "2,500", and
  // the trailing zeros are trimmed.
  if (e.Nachkommastellen <= 0 && value != std::trunc(value)) {
    std::string s = fmt::sprintf("%.3f", value);
    if (size_t dot = s.find('.'); dot != std::string::npos) s[dot] = ',';
    Add(zeitlib::TrimNachkommaNullen(s));
  } else {
    Add(zeitlib::FormatSumme1(e, value));
  }
}

void TSchreiber::AddDatum(TDateTime date) {
  Add(date == LeeresDatum || date == 0 ? std::string() : zeitlib::DateToStrYMD(date));
}

void TSchreiber::AddZeit(int minuten) {
  // Valid minutes run from 0 to 1439, the range TLeser::Zeit accepts; anything else is written
  // empty.
  Add(minuten < 0 || minuten >= 24 * 60 ? std::string() : zeitlib::MinutenToZeitStr(minuten));
}

// Without the blank that pads a one-digit duration for display.
void TSchreiber::AddDauer(const TDauer& d, bool nullAlsText) {
  std::string s = zeitlib::DauerToStr(Eigenschaft(), d, !nullAlsText);
  size_t a = s.find_first_not_of(' ');
  // A text of blanks alone gives npos, for which substr would throw.
  Add(a == std::string::npos ? std::string() : s.substr(a));
}

void TSchreiber::AddCode(const TSchluesselEintrag* entry) { Add(GetSchluesselCode(entry)); }

void TSchreiber::AddKuerzel(const TStammdatum* record) { Add(GetKuerzelText(record)); }

void TSchreiber::End() {
  Zeilen.push_back(std::move(line_));
  line_.clear();
}

// ---- TLeser ----

TLeser::TLeser(Plan& plan, std::string fileName, std::vector<std::string>& meldungen)
    : plan_(&plan), fileName_(std::move(fileName)), meldungen_(&meldungen) {}

TEigenschaft& TLeser::Eigenschaft() const { return plan_->Eigenschaft(); }

void TLeser::Start(int zeile, std::string_view line, char sep) {
  zeile_ = zeile;
  line_ = line;
  sep_ = sep;
  cursor_ = TFieldCursor(line, sep);
  // The first field read becomes number 0, so a record code read first leaves the fields behind it
  // numbered as the writer counts them. felder_ at -1 means not counted yet.
  feld_ = -1;
  felder_ = -1;
}

std::string Feldtext(std::string_view feld, const std::function<void(const std::string&)>& meldung) {
  bool steuerzeichen = false;
  std::string s = WithoutControls(trimBlanks(feld), &steuerzeichen);
  if (steuerzeichen) {
    // Dropping a control character at the edge can lay bare a blank that stood behind it, so the
    // text is trimmed again.
    s = trimBlanks(s);
    meldung(fmt::sprintf(msg::SteuerzeichenEntfernt, s));
  }
  // The character is reported but the text is kept whole.
  if (!text::fitsCp1252(s)) meldung(fmt::sprintf(msg::NichtWindows1252, s, text::fittedToCp1252(s)));
  return s;
}

std::string TLeser::Text() {
  ++feld_;
  return Feldtext(cursor_.Next(), [this](const std::string& m) { FeldMeldung(m); });
}

// Skipped fields still count, so later messages name the right field, but their contents are
// neither checked nor reported.
void TLeser::Ueberspringen(int n) {
  for (int i = 0; i < n; ++i) {
    ++feld_;
    cursor_.Next();
  }
}

// An empty field gives def silently, an unreadable one gives def with a message.
int TLeser::Zahl(int def) {
  std::string s = Text();
  if (s.empty()) return def;
  int value;
  if (parseInt(s, value)) return value;
  FeldMeldung(fmt::sprintf("\"%s\" ist keine ganze Zahl, es gilt %d.", s, def), true);
  return def;
}

double TLeser::Summe(double def) {
  std::string s = Text();
  if (s.empty()) return def;
  double value;
  // Infinity and NaN are treated as unreadable, so they do not get into the plan's sums.
  if (zeitlib::TryStrToFloat(s, value) && std::isfinite(value)) return value;
  FeldMeldung(fmt::sprintf("\"%s\" ist keine Zahl, es gilt %s.", s,
                           zeitlib::TrimNachkommaNullen(fmt::sprintf("%.3f", def))),
              true);
  return def;
}

TDateTime TLeser::Datum() {
  std::string s = Text();
  if (s.empty()) return LeeresDatum;
  TDateTime d = zeitlib::StrYMDToDate(s);
  if (d == LeeresDatum)
    FeldMeldung(fmt::sprintf("\"%s\" ist kein Datum (JJJJMMTT), das Feld bleibt leer.", s), true);
  return d;
}

// Gives false for an empty field as well as for a wrong time, and adds no message for the latter.
// minuten may be out of range then, so use it only on true.
bool TLeser::Zeit(int& minuten) {
  std::string s = Text();
  return !s.empty() && zeitlib::StrToMinuten(s, minuten) && minuten >= 0 && minuten < 24 * 60;
}

int TLeser::Gruppen(int n, int groesse) {
  if (n <= 0) return 0;
  if (felder_ < 0) felder_ = countFields(line_, sep_);
  // With 10 fields and the count in field 3, rest is 6. Three groups of 3 would start at offsets
  // 0, 3 and 6, and 6 >= 6 refuses them; two groups pass. The product is taken in 64 bits so that
  // a huge count cannot overflow.
  const int rest = std::max(0, felder_ - (feld_ + 1));
  // A record cut short leaves trailing fields of its last group off, and those read as empty;
  // a count whose groups could not all start in the line is a fault of the file.
  if (n > MaxGruppen || static_cast<int64_t>(n - 1) * groesse >= rest)
    Fehler(fmt::sprintf("Feld %d nennt %d Gruppen zu je %d Feldern, die Zeile enthält danach nur "
                        "%d Felder.",
                        feld_, n, groesse, rest));
  return n;
}

TFeldOrt TLeser::ort(int feld) const {
  // Herkunft, when set, translates the position into the one the user knows. A negative feld means
  // the line as a whole and, without Herkunft, gives an empty field name.
  if (Herkunft) return Herkunft(zeile_, feld);
  return {zeile_, feld < 0 ? std::string() : fmt::sprintf("Feld %d", feld)};
}

void TLeser::Meldung(const std::string& text) {
  meldungen_->push_back(fmt::sprintf(msg::ZeilenMeldung, ort(-1).Zeile, text));
}

void TLeser::FeldMeldung(const std::string& text, bool mitDatei) {
  const TFeldOrt o = ort(feld_);
  const std::string wo = (mitDatei ? fmt::sprintf("Datei \"%s\", ", fileName_) : std::string()) + o.Feld;
  meldungen_->push_back(fmt::sprintf(msg::ZeilenMeldung, o.Zeile, o.Feld.empty() ? text : fmt::sprintf(msg::AmFeld, wo, text)));
}

void TLeser::Warnung(const std::string& text) {
  meldungen_->push_back("[Warnung]  " + text);
}

// Does not return: Gruppen relies on the exception to keep a refused count from its caller.
void TLeser::Fehler(const std::string& text) const {
  throw EImportFehler(
      fmt::sprintf(msg::NichtImportiert, fileName_, fmt::sprintf(msg::InZeile, ort(-1).Zeile, text)));
}

void TLeser::FeldFehler(const std::string& text, int feld) const {
  const TFeldOrt o = ort(feld);
  throw EImportFehler(fmt::sprintf(
      msg::NichtImportiert, fileName_,
      fmt::sprintf(msg::InZeile, o.Zeile, o.Feld.empty() ? text : fmt::sprintf(msg::AmFeld, o.Feld, text))));
}

TSchluesselEintrag* TLeser::Code(TSchluesselVerzeichnis& dir) {
  std::string code = Text();
  // An empty field means no entry and is not looked up.
  return code.empty() ? nullptr : dir.FindSchluessel(code);
}

}  // namespace tessera::ptd
