/*
 * Edits and checks a plan's time frame behind the dialog's grids. The setters check row and text
 * and write straight into the caller's TEigenschaft; on refusal they leave it as it was. Pruefen
 * and OK only read and report, and Verwerfen assigns back the copy taken at construction. The
 * column tables at the end turn a row, which is a form reference and an index from 0, into cell
 * text through the form, so the grids always show the live values.
 */
#include "courseshell/zeitrahmenform.h"

#include "courseshell/plansitzung.h"
#include "courseshell/zeitraster.h"
#include "foundation/core/userservices.h"
#include "model/zeitlib.h"

#include <algorithm>
#include <charconv>

namespace tessera {

void TZeitrahmenForm::Verwerfen() { e_ = vorher_; }

// Equal dates pass, as both ranges include their last day. The same text can come twice, once for
// the planning period and once for the validity. With planning days 100 to 200 and validity 210 to
// 205, the second check adds DatumFehler and the third GueltigFehler, so two messages result.
std::vector<std::string> TZeitrahmenForm::Pruefen() const {
  std::vector<std::string> errors;
  if (e_.ZeitraumBis < e_.ZeitraumVon) errors.push_back(zeitrahmen::DatumFehler);
  if (e_.GueltigBis < e_.GueltigVon) errors.push_back(zeitrahmen::DatumFehler);
  if (e_.GueltigVon < e_.ZeitraumVon || e_.GueltigBis > e_.ZeitraumBis) errors.push_back(zeitrahmen::GueltigFehler);
  return errors;
}

bool TZeitrahmenForm::OK() const {
  const std::vector<std::string> errors = Pruefen();
  for (const std::string& text : errors) ShowMessageText(kursplan::FehlerBox(), text);
  return errors.empty();
}

std::string TZeitrahmenForm::Beginn(int pos) const { return zeitlib::MinutenToStr(e_.GetPositionStart(pos)); }
std::string TZeitrahmenForm::Ende(int pos) const { return zeitlib::MinutenToStr(e_.GetPositionEnde(pos)); }

// An end at 09:30 (570) and a next start at 09:50 (590) give "20"; overlapping positions give a
// negative number, such as "-5" for a next start at 565.
std::string TZeitrahmenForm::Pause(int pos) const {
  if (pos + 1 >= e_.StdProTag) return {};
  const int pause = e_.GetPositionStart(pos + 1) - e_.GetPositionEnde(pos);
  return pause == 0 ? std::string() : std::to_string(pause);
}

bool TZeitrahmenForm::SetBeginn(int pos, const std::string& text) {
  int m = 0;
  if (pos < 0 || pos >= e_.StdProTag || !zeitlib::StrToMinuten(text, m)) return false;
  e_.SetPositionStart(pos, m);
  return true;
}

bool TZeitrahmenForm::SetEnde(int pos, const std::string& text) {
  int m = 0;
  if (pos < 0 || pos >= e_.StdProTag || !zeitlib::StrToMinuten(text, m)) return false;
  e_.SetPositionEnde(pos, m);
  return true;
}

// When the day grows, the first new position must get its start before ZeitenVorbesetzen runs,
// since that reads the start and fills on from it. Going from 6 to 8 positions of 45 minutes with
// the sixth ending at 12:45, the new ones run 12:45 to 13:30 and 13:30 to 14:15. A count below 1
// or an unchanged one is ignored.
void TZeitrahmenForm::SetPositionen(int n) {
  const int alt = e_.StdProTag;
  if (n < 1 || n == alt) return;
  e_.SetPositionenProTag(n);
  if (n > alt && alt > 0) {
    e_.SetPositionStart(alt, e_.GetPositionEnde(alt - 1));
    ZeitenVorbesetzen(e_, alt);
  }
}

// Weeks count from 1, so week 1 is dated on ZeitraumVon itself and week 3 is 14 days later. The
// call wants `year`, but its value is not used.
std::string TZeitrahmenForm::WochenText(int woche) const {
  if (!e_.IsWocheAktiv(woche)) return "X";
  int year = 0;
  return std::to_string(zeitlib::GetKalenderwoche(e_, e_.ZeitraumVon + 7.0 * (woche - 1), year));
}

// The limit 56 is the last cell of the weeks grid: row 3, column 13 gives 13 + 3 * 14 + 1.
void TZeitrahmenForm::KlickWoche(int woche) {
  if (woche >= 1 && woche <= 56) e_.SetWocheAktiv(woche, !e_.IsWocheAktiv(woche));
}

void TZeitrahmenForm::SetAufsichtsPositionen(int n) {
  if (n < 1) return;
  e_.AufsichtTagPos = n;
  e_.FillAufsichtszeiten();
}

bool TZeitrahmenForm::SetAufsichtBeginn(int pos, const std::string& text) {
  int m = 0;
  if (pos < 0 || pos >= int(e_.Aufsichtsbeginn.size()) || !zeitlib::StrToMinuten(text, m)) return false;
  e_.Aufsichtsbeginn[size_t(pos)] = m;
  e_.FillAufsichtszeiten();
  return true;
}

// Unlike SetAufsichtBeginn this does not refill, so the typed end stands as entered until a start
// or the number of positions is set.
bool TZeitrahmenForm::SetAufsichtEnde(int pos, const std::string& text) {
  int m = 0;
  if (pos < 0 || pos >= int(e_.Aufsichtsende.size()) || !zeitlib::StrToMinuten(text, m)) return false;
  e_.Aufsichtsende[size_t(pos)] = m;
  return true;
}

// Position is stored from 1 but shown from Stundenbeginn: with Stundenbeginn 0, a stored 3 shows
// as "2". SetHilfslinie reverses this.
std::string TZeitrahmenForm::HilfslinieText(int row, THilfslinienSpalte column) const {
  if (!IstHilfslinie(row)) return {};
  const TMarkLine& m = e_.GetMarkLine(row);
  if (column == THilfslinienSpalte::Position) return std::to_string(m.Position - 1 + e_.Stundenbeginn);
  if (column == THilfslinienSpalte::Einheit) return std::to_string(m.Einheit);
  return {};
}

// Any row that is no guide line, not just the empty one, appends a line at the end. Callers must
// therefore use the returned index instead of their own row.
int TZeitrahmenForm::hilfslinie(int row) {
  if (IstHilfslinie(row)) return row;
  HilfslinieEinfuegen(e_.GetMarkLineCount());
  return e_.GetMarkLineCount() - 1;
}

bool TZeitrahmenForm::SetHilfslinie(int row, THilfslinienSpalte column, const std::string& text) {
  using S = THilfslinienSpalte;
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The number must fill the whole text: an empty text, "3a" or " 3" is refused.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  const bool position = column == S::Position;
  const int wert = position ? n + 1 - e_.Stundenbeginn : n;
  const int max = position ? e_.StdProTag : e_.EinheitenProStd;
  // Turns away the colour column too, as it is neither position nor unit. With Stundenbeginn 0 and
  // 8 positions, typed "7" becomes 8 and passes, while "8" becomes 9 and fails.
  if ((!position && column != S::Einheit) || wert < 1 || wert > max) return false;
  // Only now may hilfslinie append a line, so refused input on the empty row leaves no new line
  // behind.
  TMarkLine& m = e_.MarkLines[size_t(hilfslinie(row))];
  (position ? m.Position : m.Einheit) = wert;
  return true;
}

// Colouring the empty row creates a guide line as well, with the position and unit that
// InsertMarkLine gives it.
void TZeitrahmenForm::SetHilfslinienFarbe(int row, int farbe) {
  e_.MarkLines[size_t(hilfslinie(row))].Farbe = farbe;
}

// Rows out of range are pulled to the nearest end: with 3 lines, row 7 inserts at 3 and row -1 at
// 0.
void TZeitrahmenForm::HilfslinieEinfuegen(int row) {
  e_.InsertMarkLine(std::clamp(row, 0, e_.GetMarkLineCount()));
}

bool TZeitrahmenForm::HilfslinieEntfernen(int row) {
  if (!IstHilfslinie(row)) return false;
  e_.DeleteMarkLine(row);
  return true;
}

// Built once on the first call and shared by all forms; the lambdas capture nothing and reach the
// form through the row.
const TSpalten<TPositionenSpalte, TZeitrahmenZeile>& PositionenSpalten() {
  using S = TPositionenSpalte;
  using Z = TZeitrahmenZeile;
  const auto links = TAusrichtung::Links;
  static const TSpalten<S, Z> spalten = {
      {S::Nr, "Nr.", 0, [](const Z& z) { return std::to_string(z.Form.E().Stundenbeginn + z.Pos); }},
      {S::Beginn, "Beginn", 0, [](const Z& z) { return z.Form.Beginn(z.Pos); }, links, true},
      {S::Ende, "Ende", 0, [](const Z& z) { return z.Form.Ende(z.Pos); }, links, true},
      {S::Pause, "Pause", 0, [](const Z& z) { return z.Form.Pause(z.Pos); }},
      {S::Doppelstunde, "Doppelstd.", 0,
       [](const Z& z) { return std::string(z.Form.E().GetDoppelstunde(z.Pos) ? "X" : ""); }},
      {S::Trennlinie, "Trennlinie", 0,
       [](const Z& z) { return std::string(z.Form.E().GetTrennlinie(z.Pos) != 0 ? "X" : ""); }},
  };
  return spalten;
}

// Start and end index the vectors directly, so a row's Pos must lie below the size of both.
const TSpalten<TAufsichtenSpalte, TZeitrahmenZeile>& AufsichtenSpalten() {
  using S = TAufsichtenSpalte;
  using Z = TZeitrahmenZeile;
  const auto links = TAusrichtung::Links;
  static const TSpalten<S, Z> spalten = {
      {S::Nr, "Nr.", 0, [](const Z& z) { return std::to_string(z.Form.E().AufsichtPos1 + z.Pos); }},
      {S::Beginn, "Beginn", 0,
       [](const Z& z) { return zeitlib::MinutenToStr(z.Form.E().Aufsichtsbeginn[size_t(z.Pos)]); }, links, true},
      {S::Ende, "Ende", 0,
       [](const Z& z) { return zeitlib::MinutenToStr(z.Form.E().Aufsichtsende[size_t(z.Pos)]); }, links, true},
  };
  return spalten;
}

// The empty row may be passed too, since HilfslinieText answers it with an empty text. Farbe has a
// null text function.
const TSpalten<THilfslinienSpalte, TZeitrahmenZeile>& HilfslinienSpalten() {
  using S = THilfslinienSpalte;
  using Z = TZeitrahmenZeile;
  const auto links = TAusrichtung::Links;
  static const TSpalten<S, Z> spalten = {
      {S::Position, "Position", 0, [](const Z& z) { return z.Form.HilfslinieText(z.Pos, S::Position); }, links,
       true},
      {S::Einheit, "Einheit", 0, [](const Z& z) { return z.Form.HilfslinieText(z.Pos, S::Einheit); }, links, true},
      {S::Farbe, "Farbe", 0, nullptr},
  };
  return spalten;
}

}  // namespace tessera
