// Course labels (subject in the case of the course kind, number, '+'), their parser, and the
// look-ups of course events among a master-data record's elements.
#include <cctype>

#include "foundation/core/strtools.h"
#include "foundation/core/text.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/schluessel.h"
#include "model/stammdaten_klassen.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// The null test matters: without it, a missing kind would equal a directory entry that is missing
// too.
bool isGK(Plan& plan, const TSchluesselEintrag* e) {
  return e && e == plan.SchluesselVerzeichnisse().GetUnterrichtsartGK();
}

bool isLK(Plan& plan, const TSchluesselEintrag* e) {
  return e && e == plan.SchluesselVerzeichnisse().GetUnterrichtsartLK();
}

// Subjects are looked up in upper case, so the case of the label is free to carry the course kind.
TFach* findFach(Plan& plan, const std::string& text) {
  if (text.empty()) return nullptr;
  return plan.Faecher().FindByKuerzel(text::upperCase(text), false);
}

// The record's course elements: the links before its lock group.
template <class Pred>
TVeranstaltung* firstKurs(TPlanStammdatum& record, Pred pred) {
  // The count is taken once, so the predicate must not add or remove elements of the record.
  const int32_t n = record.VeranstaltungCount();
  for (int32_t i = 0; i < n; ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(record.Elemente.GetNode(i)); v && pred(*v))
      return v;
  return nullptr;
}

}  // namespace

// Reads labels such as "ma2+": the '+' sets beifach, the digits give number 2, and "ma" is the
// subject. When it fails, fach and kind are unchanged, but beifach and number may already be
// overwritten.
bool ParseKursKuerzel(Plan& plan, const std::string& input, TFach*& fach, bool& beifach,
                      int32_t& number, TSchluesselEintrag*& kind) {
  std::string text = TrimSpaces(input);
  beifach = false;
  number = 0;
  if (text.empty()) return false;
  // The '#' is taken off before the '+', so "MA1+#" has both ends removed, while in "MA1#+" the
  // '#' stays and spoils the look-up.
  if (text.back() == '#') text.pop_back();
  if (text.empty()) return false;
  if (text.back() == '+') {
    text.pop_back();
    beifach = true;
  }
  if (text.empty()) return false;
  std::string letters = text;
  // The whole label is tried first. A subject whose own short name ends in a digit is thus found
  // as it is, with number 0.
  TFach* found = findFach(plan, letters);
  if (!found) {
    size_t cut = text.size();
    while (cut > 0 && std::isdigit(static_cast<unsigned char>(text[cut - 1]))) --cut;
    letters = text.substr(0, cut);
    number = zeitlib::StrToIntDef0(text.substr(cut));
    found = findFach(plan, letters);
  }
  if (!found) return false;
  fach = found;
  // Case decides only when the kind passed in is one of these two: "MA2" gives LK, "ma2" or "Ma2"
  // gives GK. Any other kind, or none, is left as it was.
  if (isGK(plan, kind) || isLK(plan, kind)) {
    TSchluessel& keys = plan.SchluesselVerzeichnisse();
    kind = letters != text::upperCase(letters) ? keys.GetUnterrichtsartGK()
                                               : keys.GetUnterrichtsartLK();
  }
  return true;
}

// Parses into locals and writes to the event only after success, so a bad label changes nothing.
// The present kind goes in as input, because it decides whether case counts. A label without '+'
// clears the flag, and one without digits sets the number to 0.
bool SetKursKuerzel(TVeranstaltung& event, const std::string& text) {
  TFach* fach = event.GetFach();
  bool beifach = event.IsBeifach();
  int32_t number = event.Kursnummer;
  TSchluesselEintrag* kind = event.GetUnterrichtsart();
  if (!ParseKursKuerzel(event.GetPlan(), text, fach, beifach, number, kind)) return false;
  event.SetFach(fach);
  event.Kursnummer = number;
  event.SetUnterrichtsart(kind);
  event.SetBeifach(beifach);
  return true;
}

// Class, subject and number must all agree. The kind may differ when the event is IsAufgestockt. A
// choice without a class matches nothing.
bool IsKurswahlVeranstaltung(TVeranstaltung& event, TKurswahl& choice) {
  TKlasse* klasse = choice.GetKlasse();
  if (!klasse || event.IndexOfKlasse(klasse) < 0) return false;
  if (event.GetFach() != choice.GetFach()) return false;
  if (event.GetUnterrichtsartCode() != choice.GetKursart() && !event.IsAufgestockt()) return false;
  return event.Kursnummer == choice.Kursnummer;
}

TVeranstaltung* FindKurswahlVeranstaltung(TPlanStammdatum& record, TKurswahl* choice) {
  if (!choice) return nullptr;
  return firstKurs(record, [&](TVeranstaltung& v) { return IsKurswahlVeranstaltung(v, *choice); });
}

// Compares the code of the course kind; IsKursVeranstaltungArt compares the directory entry
// itself.
bool IsKursVeranstaltungCode(TVeranstaltung& event, TKlasse* klasse, TFach* fach, int32_t code,
                             int32_t number) {
  return event.IndexOfKlasse(klasse) >= 0 && event.GetFach() == fach &&
         (event.GetUnterrichtsartCode() == code || event.IsAufgestockt()) &&
         event.Kursnummer == number;
}

bool IsKursVeranstaltungArt(TVeranstaltung& event, TKlasse* klasse, TFach* fach,
                            TSchluesselEintrag* art, int32_t number) {
  // -1 is refused outright here, so an event that carries this number is not matched; the variant
  // by code has no such test.
  if (number == -1) return false;
  return event.IndexOfKlasse(klasse) >= 0 && event.GetFach() == fach &&
         (event.GetUnterrichtsart() == art || event.IsAufgestockt()) &&
         event.Kursnummer == number;
}

// Searches only the events linked to the given record and returns the first match in their order.
TVeranstaltung* FindKursVeranstaltung(TPlanStammdatum& record, TKlasse* klasse, TFach* fach,
                                      int32_t code, int32_t number) {
  return firstKurs(record, [&](TVeranstaltung& v) {
    return IsKursVeranstaltungCode(v, klasse, fach, code, number);
  });
}

TVeranstaltung* FindKursVeranstaltungByArt(TPlanStammdatum& record, TKlasse* klasse,
                                           TFach* fach, TSchluesselEintrag* art,
                                           int32_t number) {
  return firstKurs(record, [&](TVeranstaltung& v) {
    return IsKursVeranstaltungArt(v, klasse, fach, art, number);
  });
}

// Looks at one choice per student, the one found for the subject, so nobody is counted twice. The
// kind has to match exactly.
int32_t CountKursSchueler(TKlasse& klasse, TFach* fach, int32_t code, int32_t number) {
  int32_t n = 0;
  for (TSchueler* s : klasse.Schueler)
    if (TKurswahl* w = s->Kurswahlen.FindByFach(fach); w && w->GetKursart() == code &&
                                                       w->Kursnummer == number)
      ++n;
  return n;
}

// Searches the record's events, not this list. The subject is not compared, and IsAufgestockt
// gives no exception for the kind.
TVeranstaltung* TElementliste::FindKursVeranstaltung(TKlasse* klasse, TPlanStammdatum& record,
                                                     bool skipClosed, int32_t number,
                                                     int32_t code) {
  return firstKurs(record, [&](TVeranstaltung& v) {
    if (v.IndexOfKlasse(klasse) < 0 || v.GetUnterrichtsartCode() != code) return false;
    // Both -1 and -2 accept every course number.
    if (number != -1 && number != -2 && v.Kursnummer != number) return false;
    return !(skipClosed && v.IsGesperrt());
  });
}

}  // namespace tessera
