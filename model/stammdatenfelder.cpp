/*
 * Describes the fields of each master-data list as data: functions that read, write and print one
 * value of a record, and grid columns that refer to those fields by name. StammdatenFeldWert,
 * SetStammdatenFeldWert and StammdatenFeldText find a field by index and run the matching
 * function. A link takes two fields: a key field with the target's position in its list, and a
 * lookup field that names this key and prints the target's text. The tables are built once on
 * first use and shared by later calls; the record always comes in as an argument.
 */
#include "model/stammdatenfelder.h"

#include <fmt/printf.h>

#include <algorithm>

#include "foundation/core/strtools.h"
#include "model/auswahllisten.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/schluessel.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_perioden.h"
#include "model/stammdaten_raeume.h"
#include "model/stammdaten_stundentafeln.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

using namespace namen;
using L = TLookupModul;
using S = TSchluessel;
using E = TFeldEditor;
using T = TFieldType;
using F = TStammdatenFeld;

// An unchecked cast. It is valid only when the record belongs to the list whose table is in use,
// which callers of the value functions must see to; IsKind makes the check for printing.
template <class R>
R& As(TStammdatum& r) {
  return static_cast<R&>(r);
}
TKlasse& K(TStammdatum& r) { return As<TKlasse>(r); }
TLehrer& Le(TStammdatum& r) { return As<TLehrer>(r); }
TRaum& Ra(TStammdatum& r) { return As<TRaum>(r); }
TFach& Fa(TStammdatum& r) { return As<TFach>(r); }
TStundentafel& St(TStammdatum& r) { return As<TStundentafel>(r); }
TPeriode& Pe(TStammdatum& r) { return As<TPeriode>(r); }
Plan& P(TStammdatum& r) { return r.GetPlan(); }

// A string passes through as it is, null becomes an empty text and other types are formatted.
// Setters can therefore take any variant.
std::string Text(const Variant& v) {
  if (auto s = std::get_if<std::string>(&v)) return *s;
  return VarIsNull(v) ? std::string() : data::ToText(v, T::ftString);
}
// Reads a number from whatever an editor delivers. A bool gives 0 or 1, a double loses its
// fraction (2.9 gives 2), a text without a number gives -1 and null gives 0. The -1 matters to the
// callers: Byte and Bounded turn it into 0, Key into "no link".
int64_t Int(const Variant& v) {
  if (auto i = std::get_if<int64_t>(&v)) return *i;
  if (auto b = std::get_if<bool>(&v)) return *b;
  if (auto d = std::get_if<double>(&v)) return static_cast<int64_t>(*d);
  if (auto s = std::get_if<std::string>(&v)) return zeitlib::StrToIntDefMinus1(*s);
  return 0;
}
// A byte of a fixed list; values outside it become 0.
uint8_t Byte(const Variant& v, int count) {
  int64_t x = Int(v);
  // With a count of 3, 2 stays 2 while 3 and -1 both give 0. The count must match the name list of
  // the field, or valid choices at its end would be lost.
  return x >= 0 && x < count ? static_cast<uint8_t>(x) : 0;
}
// Pulls a value to the nearest limit, where Byte would reset it: with a maximum of 13, 15 gives 13
// and -4 gives 0. The clamp runs on 64 bits before the cast, so a huge input cannot wrap around.
int32_t Bounded(const Variant& v, int64_t max) {
  return static_cast<int32_t>(std::clamp<int64_t>(Int(v), 0, max));
}

// Links hold the linked record's position in its list.
Variant Pos(const TStammdaten& list, const TStammdatum* item) {
  // No link and a target missing from the list both show as null. A position holds only as long as
  // the list keeps its order, so a key must not be kept across a sort or a deletion.
  if (!item) return {};
  auto index = list.IndexToVariant(item);
  return index ? Variant(int64_t{*index}) : Variant();
}
// Null, negative and too large values all mean "no key". Since Int gives -1 for a text without a
// number, such a text ends here as well.
std::optional<int32_t> Key(const Variant& v) {
  if (VarIsNull(v)) return std::nullopt;
  int64_t x = Int(v);
  if (x < 0 || x > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(x);
}
// The counterpart of Pos for lists of records; the setters of the link fields pass the result
// straight to the record.
template <class List>
auto At(const List& list, const Variant& v) {
  return GetListItemByVariant(Key(v), list);
}
// Directories belong to the record's own plan, so an index is never looked up in the directory of
// another plan.
TSchluesselVerzeichnis& Dir(TStammdatum& r, int dir) {
  return P(r).SchluesselVerzeichnisse().Verzeichnis(dir);
}
// Like Pos, but for entries of a key directory: null for no entry and for one the directory does
// not contain.
Variant DirPos(TStammdatum& r, int dir, const TSchluesselEintrag* e) {
  if (!e) return {};
  int index = Dir(r, dir).IndexOf(e);
  return index < 0 ? Variant() : Variant(int64_t{index});
}
// Undoes DirPos. A missing key or one past the end gives null, which the setter then stores, so an
// invalid choice clears the link.
TSchluesselEintrag* DirAt(TStammdatum& r, int dir, const Variant& v) {
  auto key = Key(v);
  TSchluesselVerzeichnis& d = Dir(r, dir);
  return key && *key < d.Count() ? d[*key] : nullptr;
}

std::string Short(const TStammdatum* r) { return GetKuerzelText(r); }
// Records without the link print as an empty cell.
std::string Description(const TSchluesselEintrag* e) { return e ? e->Bezeichnung : std::string(); }
std::string Code(const TSchluesselEintrag* e) { return GetSchluesselCode(e); }
std::string Date(TDateTime d) { return zeitlib::DateToStrLeer(d); }
// For numbers where 0 means "not given": the print leaves the cell empty.
std::string NumberNo0(int32_t n) { return n == 0 ? std::string() : std::to_string(n); }
// An index beyond the names gives an empty text, so a stored byte that has no name does not read
// past the end.
std::string Named(const std::vector<std::string>& names, int index) {
  return index >= 0 && std::size_t(index) < names.size() ? names[std::size_t(index)] : std::string();
}
// The print's own fraction form, independent of the plan's decimal places.
std::string Number(float v) {
  // "%g" drops trailing zeros and keeps six significant digits: 0.5 gives "0.5" and 2 gives "2".
  // The next step swaps the point for the decimal comma.
  std::string s = fmt::sprintf("%g", double(v));
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}
// A denominator of 1 is left out: 3 over 1 prints as "3", 2.5 over 2 as "2,5/2".
std::string Fraction(const TBruch& b) {
  return b.Nenner == 1 ? Number(b.Zaehler) : Number(b.Zaehler) + "/" + Number(b.Nenner);
}
// A text that does not parse keeps the old factor.
void SetFraction(TBruch& target, const Variant& v) {
  // Parsed into a local first, so a failed attempt cannot leave target half changed.
  TBruch f;
  if (zeitlib::StrToBruch(Text(v), f)) target = f;
}
// Uses the same parser as SetFraction, so a text that passes this check is also one the setter
// accepts. Null means no error.
const char* FractionFehler(const std::string& text) {
  TBruch f;
  return zeitlib::StrToBruch(text, f) ? nullptr : KeinBruch;
}

}  // namespace

// Blank text is allowed and means "no number"; the setters then store -1. Thus "12" and "" pass
// while "abc" yields the message.
const char* NummerFehler(const std::string& text) {
  return zeitlib::StrToIntDefMinus1(text) >= 0 || TrimSpaces(text).empty() ? nullptr
                                                                            : KeineNummer;
}

// Turns a text check into a field check that throws. The check function returns null for good text
// or else a message, which is used as a format string with the trimmed text first and the field's
// display name second; a new message must keep to these two text arguments in that order.
std::function<void(const TField&, const Variant&)> TextPruefung(
    const char* (*fehler)(const std::string& text)) {
  return [fehler](const TField& feld, const Variant& v) {
    // Only strings are checked. Null and numbers pass, as the check functions take text.
    const auto* text = std::get_if<std::string>(&v);
    if (const char* t = text ? fehler(*text) : nullptr)
      throw Exception(fmt::sprintf(t, TrimSpaces(*text), feld.DisplayName()));
  };
}

namespace {

// The fields every list shares.
F Data() { return {0, "_Data", T::ftInteger}; }
// The ID is edited as text so that "none" can be an empty cell: a negative ID reads as empty, and
// an empty text is written back as -1. The number check is attached at the end and belongs to the
// field, not to the setter.
F Id() {
  return F{1, "_ID", T::ftString, 0,
          [](TStammdatum& r) -> Variant { return zeitlib::IntToStrNichtNegativ(r.ID); },
          [](TStammdatum& r, const Variant& v) { r.ID = zeitlib::StrToIntDefMinus1(Text(v)); },
          [](TStammdatum& r) { return zeitlib::IntToStrNichtNegativ(r.ID); }}
      .Geprueft(NummerFehler);
}
// The size differs by list: 40 for classes, 20 for the others.
F Kuerzel(int size) {
  return {2, "_Kuerzel", T::ftString, size,
          [](TStammdatum& r) -> Variant { return r.Kuerzel; },
          [](TStammdatum& r, const Variant& v) { r.Kuerzel = Text(v); },
          [](TStammdatum& r) { return r.Kuerzel; }};
}
// The value comes from GetLangname(), while the print and the setter work on the stored Langname.
// The two texts can differ wherever GetLangname() does more than return the member. Name and index
// are parameters because classes call the field "_Langname" and the others "_Bezeichnung".
F Langname(int index, const char* name, int size = 200) {
  return {index, name, T::ftString, size,
          [](TStammdatum& r) -> Variant { return r.GetLangname(); },
          [](TStammdatum& r, const Variant& v) { r.Langname = Text(v); },
          [](TStammdatum& r) { return r.Langname; }};
}
// Valid only for kinds derived from TPlanStammdatum. There is no print function, so
// StammdatenFeldText returns an empty text for it.
F Farbe() {
  F f{3, "_Farbe", T::ftInteger, 0,
      [](TStammdatum& r) -> Variant { return int64_t{As<TPlanStammdatum>(r).Farbe}; },
      [](TStammdatum& r, const Variant& v) {
        // Clearing the cell stores the "no colour" value; a plain conversion of null would give 0,
        // which is a colour value of its own.
        As<TPlanStammdatum>(r).Farbe =
            VarIsNull(v) ? KeineFarbe : static_cast<tessera::TColor>(Int(v));
      }};
  f.Editor = E::Farbe;
  return f;
}
// The time stamp has no setter, so writes to it have no effect. It needs a record derived from
// TPlanStammdatum.
F Modified(int index, int size) {
  F f{index, "_Modified", T::ftString, size,
      [](TStammdatum& r) -> Variant { return Date(As<TPlanStammdatum>(r).Geaendert); }, nullptr,
      [](TStammdatum& r) { return Date(As<TPlanStammdatum>(r).Geaendert); }};
  f.Editor = E::Lesen;
  return f;
}
// A key field of a link or a key entry: no column of its own.
F Schluessel(int index, const char* name, Variant (*get)(TStammdatum&),
             void (*set)(TStammdatum&, const Variant&)) {
  // Has no print function; the lookup field that names this key prints the target instead.
  return {index, name, T::ftInteger, 0, get, set};
}
// Builds the visible half of a link. It has neither getter nor setter, since the value lives in
// the field named by key, and that name must match the key field of the same table letter for
// letter. The print function reaches the target through the record, not through the key.
F Lookup(int index, const char* name, const char* key, int liste,
         std::string (*druck)(TStammdatum&), int rows = 0) {
  F f{index, name, T::ftString, 0, nullptr, nullptr, druck, key, liste, E::Auswahl};
  // Most callers leave this at 0.
  f.Zeilen = rows;
  return f;
}
F Knopf(int index, const char* name, int size, std::string (*text)(TStammdatum&)) {
  // The getter and the print share the text function; writes are ignored.
  F f{index, name, T::ftString, size, nullptr, nullptr, text};
  // This editor kind is also what makes StammdatenFeldWert fall back to the print function.
  f.Editor = E::Knopf;
  return f;
}
// The maximum set here is for the editor; the setter clamps on its own through Bounded. Both
// numbers stand side by side in the tables and have to be changed together.
F Zahl(F f, int max) {
  f.Editor = E::Zahl;
  f.Maximum = max;
  return f;
}
// Removes the setter as well, so the field stays unchanged even if a caller writes to it directly.
F Lesen(F f) {
  f.Editor = E::Lesen;
  f.Set = nullptr;
  return f;
}

// The first number of each field must equal its place in the list, because FindStammdatenFeld uses
// the index as position; a field inserted in the middle means renumbering the rest. Keys for links
// and fixed lists come first and the lookups that name them last. "_Gebaeude" names its key
// "_IDGebauede", so a change of that spelling must be made in both places.
std::vector<F> KlassenFelder() {
  return {
      Data(), Id(), Kuerzel(40), Farbe(), Langname(4, "_Langname"),
      {5, "_Merkmale", T::ftString, 500, [](TStammdatum& r) -> Variant { return K(r).Merkmale; },
       [](TStammdatum& r, const Variant& v) { K(r).Merkmale = Text(v); },
       [](TStammdatum& r) { return K(r).Merkmale; }},
      Schluessel(6, "_IDLehrer1",
                 [](TStammdatum& r) { return Pos(P(r).Lehrer(), K(r).GetLehrer1()); },
                 [](TStammdatum& r, const Variant& v) { K(r).SetLehrer1(At(P(r).Lehrer(), v)); }),
      Schluessel(7, "_IDLehrer2",
                 [](TStammdatum& r) { return Pos(P(r).Lehrer(), K(r).GetLehrer2()); },
                 [](TStammdatum& r, const Variant& v) { K(r).SetLehrer2(At(P(r).Lehrer(), v)); }),
      Schluessel(8, "_IDRaum", [](TStammdatum& r) { return Pos(P(r).Raeume(), K(r).GetRaum()); },
                 [](TStammdatum& r, const Variant& v) { K(r).SetRaum(At(P(r).Raeume(), v)); }),
      Schluessel(9, "_IDStundentafel",
                 [](TStammdatum& r) { return Pos(P(r).Stundentafeln(), K(r).GetStundentafel()); },
                 [](TStammdatum& r, const Variant& v) {
                   // The key is a position in the plan's list of hour tables, so At needs that
                   // same list that Pos used in the getter.
                   K(r).SetStundentafel(At(P(r).Stundentafeln(), v));
                 }),
      Zahl({10, "_Stufe", T::ftInteger, 0,
            [](TStammdatum& r) -> Variant { return int64_t{K(r).Stufe}; },
            [](TStammdatum& r, const Variant& v) { K(r).SetStufe(uint8_t(Bounded(v, 13))); },
            [](TStammdatum& r) { return NumberNo0(K(r).Stufe); }},
           13),
      // Records counted win over the count typed for a class without them.
      Zahl({11, "_Schuelerzahl", T::ftInteger, 0,
            [](TStammdatum& r) -> Variant {
              // Writing changes only the typed count, so a new value shows up here only while the
              // class has no student records.
              const TKlasse& k = K(r);
              return int64_t{k.Schueler.Count() > 0 ? k.Schueler.Count() : k.Schuelerzahl};
            },
            [](TStammdatum& r, const Variant& v) { K(r).Schuelerzahl = Bounded(v, 99999); },
            [](TStammdatum& r) { return std::to_string(K(r).Schuelerzahl); }},
           99999),
      Schluessel(12, "_IDAbteilung",
                 [](TStammdatum& r) { return Pos(P(r).Abteilungen(), K(r).GetAbteilung()); },
                 [](TStammdatum& r, const Variant& v) {
                   K(r).SetAbteilung(At(P(r).Abteilungen(), v));
                 }),
      Schluessel(13, "_IDPeriode",
                 [](TStammdatum& r) { return Pos(P(r).Perioden(), K(r).GetPeriode()); },
                 [](TStammdatum& r, const Variant& v) { K(r).SetPeriode(At(P(r).Perioden(), v)); }),
      Schluessel(14, "_IDIntegrKlasse",
                 [](TStammdatum& r) { return Pos(P(r).Klassen(), K(r).GetIntegrKlasse()); },
                 [](TStammdatum& r, const Variant& v) {
                   // The target is another class in the same list, found by its position there.
                   K(r).SetIntegrKlasse(At(P(r).Klassen(), v));
                 }),
      {15, "_SchulNr", T::ftString, 10, [](TStammdatum& r) -> Variant { return K(r).SchulNr; },
       [](TStammdatum& r, const Variant& v) { K(r).SchulNr = Text(v); },
       [](TStammdatum& r) { return K(r).SchulNr; }},
      Schluessel(16, "_IDKursmodus",
                 [](TStammdatum& r) -> Variant { return int64_t{K(r).Kursmodus}; },
                 [](TStammdatum& r, const Variant& v) { K(r).SetKursmodus(Byte(v, 3)); }),
      Lesen({17, "_Blockinformationen", T::ftString, 200,
             [](TStammdatum& r) -> Variant { return K(r).GetBlockinformationen(); }, nullptr,
             [](TStammdatum& r) { return K(r).GetBlockinformationen(); }}),
      Schluessel(18, "_IDMasterKlasse",
                 [](TStammdatum& r) { return Pos(P(r).Klassen(), K(r).GetMasterKlasse()); },
                 [](TStammdatum& r, const Variant& v) {
                   K(r).SetMasterKlasse(At(P(r).Klassen(), v));
                 }),
      Schluessel(19, "_IDSchulstelle",
                 [](TStammdatum& r) { return DirPos(r, S::iSchulstellen, K(r).GetSchulstelle()); },
                 [](TStammdatum& r, const Variant& v) {
                   // Entries from key directories go through DirPos and DirAt, while links to
                   // master-data records use Pos and At. Getter and setter must name the same
                   // directory, or the index would point to an unrelated entry.
                   K(r).SetSchulstelle(DirAt(r, S::iSchulstellen, v));
                 }),
      Schluessel(20, "_IDBildungsgang",
                 [](TStammdatum& r) {
                   return DirPos(r, S::iBildungsgaenge, K(r).GetBildungsgang());
                 },
                 [](TStammdatum& r, const Variant& v) {
                   K(r).SetBildungsgang(DirAt(r, S::iBildungsgaenge, v));
                 }),
      Schluessel(21, "_IDSchulform",
                 [](TStammdatum& r) { return DirPos(r, S::iSchulformen, K(r).GetSchulform()); },
                 [](TStammdatum& r, const Variant& v) {
                   K(r).SetSchulform(DirAt(r, S::iSchulformen, v));
                 }),
      Schluessel(22, "_IDGebauede",
                 [](TStammdatum& r) { return Pos(P(r).Gebaeude(), K(r).GetGebaeude()); },
                 [](TStammdatum& r, const Variant& v) { K(r).SetGebaeude(At(P(r).Gebaeude(), v)); }),
      Schluessel(23, "_IDKursMerkmal",
                 [](TStammdatum& r) {
                   return DirPos(r, S::iUnterrichtsmerkmale, K(r).GetKursMerkmal());
                 },
                 [](TStammdatum& r, const Variant& v) {
                   K(r).SetKursMerkmal(DirAt(r, S::iUnterrichtsmerkmale, v));
                 }),
      Modified(24, 20),
      Lookup(25, "_Lehrer1", "_IDLehrer1", L::mdLehrer,
             [](TStammdatum& r) { return Short(K(r).GetLehrer1()); }),
      Lookup(26, "_Lehrer2", "_IDLehrer2", L::mdLehrer,
             [](TStammdatum& r) { return Short(K(r).GetLehrer2()); }),
      Lookup(27, "_Raum", "_IDRaum", L::mdRaum, [](TStammdatum& r) { return Short(K(r).GetRaum()); }),
      Lookup(28, "_Stundentafel", "_IDStundentafel", L::mdStundentafel,
             [](TStammdatum& r) { return Short(K(r).GetStundentafel()); }),
      Lookup(29, "_Abteilung", "_IDAbteilung", L::mdAbteilung,
             [](TStammdatum& r) { return Short(K(r).GetAbteilung()); }),
      Lookup(30, "_Periode", "_IDPeriode", L::mdPeriode,
             [](TStammdatum& r) { return Short(K(r).GetPeriode()); }, 24),
      Lookup(31, "_IntegrKlasse", "_IDIntegrKlasse", L::mdKlasse,
             [](TStammdatum& r) { return Short(K(r).GetIntegrKlasse()); }),
      Lookup(32, "_Kursmodus", "_IDKursmodus", L::mdKursmodus,
             [](TStammdatum& r) { return Named(KursmodusNamen, K(r).Kursmodus); }),
      Lookup(33, "_MasterKlasse", "_IDMasterKlasse", L::mdKlasse,
             [](TStammdatum& r) { return Short(K(r).GetMasterKlasse()); }),
      Lookup(34, "_Schulstelle", "_IDSchulstelle", L::mdSchulstelle,
             [](TStammdatum& r) { return Description(K(r).GetSchulstelle()); }),
      Lookup(35, "_Bildungsgang", "_IDBildungsgang", L::mdBildungsgang,
             [](TStammdatum& r) { return Description(K(r).GetBildungsgang()); }),
      Lookup(36, "_Schulform", "_IDSchulform", L::mdSchulform,
             [](TStammdatum& r) { return Description(K(r).GetSchulform()); }),
      Lookup(37, "_Gebaeude", "_IDGebauede", L::mdGebaeude,
             [](TStammdatum& r) { return Short(K(r).GetGebaeude()); }),
      Lookup(38, "_KursMerkmal", "_IDKursMerkmal", L::mdUnterrichtsmerkmal,
             [](TStammdatum& r) { return Code(K(r).GetKursMerkmal()); }),
  };
}

// Geschlecht and Kategorie are stored as bytes and not as links, so their key is the byte itself
// and their lookup prints from a fixed name list. Subjects and departments are button fields: they
// show a joined text and cannot be written through this table.
std::vector<F> LehrerFelder() {
  // The getter gives a constant empty text and there is no setter, so the cell carries no value of
  // the record.
  F symbol{4, "_Symbol", T::ftString, 0, [](TStammdatum&) -> Variant { return std::string(); }};
  symbol.Editor = E::Symbol;
  return {
      Data(), Id(), Kuerzel(20), Farbe(), symbol,
      {5, "_Nachname", T::ftString, 40, [](TStammdatum& r) -> Variant { return Le(r).Nachname; },
       [](TStammdatum& r, const Variant& v) { Le(r).Nachname = Text(v); },
       [](TStammdatum& r) { return Le(r).Nachname; }},
      {6, "_Vorname", T::ftString, 40, [](TStammdatum& r) -> Variant { return Le(r).Vorname; },
       [](TStammdatum& r, const Variant& v) { Le(r).Vorname = Text(v); },
       [](TStammdatum& r) { return Le(r).Vorname; }},
      {7, "_Titel", T::ftString, 20, [](TStammdatum& r) -> Variant { return Le(r).Titel; },
       [](TStammdatum& r, const Variant& v) { Le(r).Titel = Text(v); },
       [](TStammdatum& r) { return Le(r).Titel; }},
      Schluessel(8, "_IDGeschlecht",
                 [](TStammdatum& r) -> Variant { return int64_t{Le(r).Geschlecht}; },
                 [](TStammdatum& r, const Variant& v) { Le(r).Geschlecht = Byte(v, 3); }),
      Schluessel(9, "_IDKategorie",
                 [](TStammdatum& r) -> Variant { return int64_t{Le(r).Kategorie}; },
                 [](TStammdatum& r, const Variant& v) { Le(r).Kategorie = Byte(v, 8); }),
      Knopf(10, "_Faecher", 200, [](TStammdatum& r) { return Le(r).GetFaecherText(); }),
      Knopf(11, "_Abteilungen", 200, [](TStammdatum& r) { return Le(r).GetAbteilungenText(); }),
      Schluessel(12, "_IDLehrerart",
                 [](TStammdatum& r) { return DirPos(r, S::iLehrerarten, Le(r).GetLehrerart()); },
                 [](TStammdatum& r, const Variant& v) {
                   // An index outside the directory arrives here as null and clears the teacher
                   // kind.
                   Le(r).SetLehrerart(DirAt(r, S::iLehrerarten, v));
                 }),
      Schluessel(13, "_IDRaum", [](TStammdatum& r) { return Pos(P(r).Raeume(), Le(r).GetRaum()); },
                 [](TStammdatum& r, const Variant& v) { Le(r).SetRaum(At(P(r).Raeume(), v)); }),
      {14, "_SchulNr", T::ftString, 10, [](TStammdatum& r) -> Variant { return Le(r).SchulNr; },
       [](TStammdatum& r, const Variant& v) { Le(r).SchulNr = Text(v); },
       [](TStammdatum& r) { return Le(r).SchulNr; }},
      {15, "_Bemerkung", T::ftString, 200,
       [](TStammdatum& r) -> Variant { return Le(r).Bemerkung; },
       [](TStammdatum& r, const Variant& v) { Le(r).Bemerkung = Text(v); },
       [](TStammdatum& r) { return Le(r).Bemerkung; }},
      Modified(16, 10),
      Lookup(17, "_Raum", "_IDRaum", L::mdRaum, [](TStammdatum& r) { return Short(Le(r).GetRaum()); }),
      Lookup(18, "_Lehrerart", "_IDLehrerart", L::mdLehrerarten,
             [](TStammdatum& r) { return Description(Le(r).GetLehrerart()); }),
      Lookup(19, "_Geschlecht", "_IDGeschlecht", L::mdGeschlecht,
             [](TStammdatum& r) { return Named(GeschlechtNamen, Le(r).Geschlecht); }),
      Lookup(20, "_Kategorie", "_IDKategorie", L::mdLehrerkategorie,
             [](TStammdatum& r) { return Named(LehrerkategorieNamen, Le(r).Kategorie); }),
      F{21, "_IDExtern", T::ftString, 0,
       [](TStammdatum& r) -> Variant { return zeitlib::IntToStrNichtNegativ(r.IDExtern); },
       [](TStammdatum& r, const Variant& v) { r.IDExtern = zeitlib::StrToIntDefMinus1(Text(v)); }}
          .Geprueft(NummerFehler),
  };
}

// Rooms use each kind of link: the room kind lies in a key directory, while department, building
// and caretaker are records in lists of the plan. Capacity is limited to 0 to 9999, and a capacity
// of 0 prints as an empty cell.
std::vector<F> RaeumeFelder() {
  return {
      Data(), Id(), Kuerzel(20), Farbe(), Langname(4, "_Bezeichnung"),
      Zahl({5, "_Kapazitaet", T::ftInteger, 0,
            [](TStammdatum& r) -> Variant { return int64_t{Ra(r).Kapazitaet}; },
            [](TStammdatum& r, const Variant& v) { Ra(r).Kapazitaet = Bounded(v, 9999); },
            [](TStammdatum& r) { return NumberNo0(Ra(r).Kapazitaet); }},
           9999),
      Schluessel(6, "_IDRaumart",
                 [](TStammdatum& r) { return DirPos(r, S::iRaumarten, Ra(r).GetRaumart()); },
                 [](TStammdatum& r, const Variant& v) {
                   Ra(r).SetRaumart(DirAt(r, S::iRaumarten, v));
                 }),
      Schluessel(7, "_IDAbteilung",
                 [](TStammdatum& r) { return Pos(P(r).Abteilungen(), Ra(r).GetAbteilung()); },
                 [](TStammdatum& r, const Variant& v) {
                   // Null and invalid keys reach the setter as "no department".
                   Ra(r).SetAbteilung(At(P(r).Abteilungen(), v));
                 }),
      Schluessel(8, "_IDGebaeude",
                 [](TStammdatum& r) { return Pos(P(r).Gebaeude(), Ra(r).GetGebaeude()); },
                 [](TStammdatum& r, const Variant& v) { Ra(r).SetGebaeude(At(P(r).Gebaeude(), v)); }),
      Schluessel(9, "_IDBetreuer",
                 [](TStammdatum& r) { return Pos(P(r).Lehrer(), Ra(r).GetBetreuer()); },
                 [](TStammdatum& r, const Variant& v) { Ra(r).SetBetreuer(At(P(r).Lehrer(), v)); }),
      Modified(10, 10),
      Lookup(11, "_Abteilung", "_IDAbteilung", L::mdAbteilung,
             [](TStammdatum& r) { return Short(Ra(r).GetAbteilung()); }),
      Lookup(12, "_Gebaeude", "_IDGebaeude", L::mdGebaeude,
             [](TStammdatum& r) { return Short(Ra(r).GetGebaeude()); }),
      Lookup(13, "_Raumart", "_IDRaumart", L::mdRaumart,
             [](TStammdatum& r) { return Description(Ra(r).GetRaumart()); }),
      Lookup(14, "_Betreuer", "_IDBetreuer", L::mdLehrer,
             [](TStammdatum& r) { return Short(Ra(r).GetBetreuer()); }),
  };
}

std::vector<F> FaecherFelder() {
  // Kept as a separate object because its editor has to be changed to a check box before it goes
  // into the table. Null is written as false, since Int gives 0 for it.
  F hintergrund{4, "_Hintergrund", T::ftBoolean, 0,
                [](TStammdatum& r) -> Variant { return Fa(r).Hintergrund; },
                [](TStammdatum& r, const Variant& v) { Fa(r).Hintergrund = Int(v) != 0; }};
  hintergrund.Editor = E::Haken;
  // The counts given to Byte below are the lengths of the choice lists: Kategorie accepts 0 to 32
  // and Aufgabenbereich 0 to 5; anything else is stored as 0.
  return {
      Data(), Id(), Kuerzel(20), Farbe(), hintergrund, Langname(5, "_Bezeichnung"),
      {6, "_Schluessel", T::ftString, 20,
       [](TStammdatum& r) -> Variant { return Fa(r).Schluessel; },
       [](TStammdatum& r, const Variant& v) { Fa(r).Schluessel = Text(v); },
       [](TStammdatum& r) { return Fa(r).Schluessel; }},
      Schluessel(7, "_IDFachstatus",
                 [](TStammdatum& r) { return DirPos(r, S::iFachstatus, Fa(r).GetFachstatus()); },
                 [](TStammdatum& r, const Variant& v) {
                   Fa(r).SetFachstatus(DirAt(r, S::iFachstatus, v));
                 }),
      Schluessel(8, "_IDKategorie",
                 [](TStammdatum& r) -> Variant { return int64_t{Fa(r).Kategorie}; },
                 [](TStammdatum& r, const Variant& v) { Fa(r).Kategorie = Byte(v, 33); }),
      Schluessel(9, "_IDAufgabenbereich",
                 [](TStammdatum& r) -> Variant { return int64_t{Fa(r).Aufgabenbereich}; },
                 [](TStammdatum& r, const Variant& v) { Fa(r).Aufgabenbereich = Byte(v, 6); }),
      Schluessel(10, "_IDSollKonto",
                 [](TStammdatum& r) { return Pos(P(r).LehrerSchluessel(), Fa(r).GetSollKonto()); },
                 [](TStammdatum& r, const Variant& v) {
                   // The account is a record in the plan's LehrerSchluessel list and not a
                   // directory entry, hence At and not DirAt.
                   Fa(r).SetSollKonto(At(P(r).LehrerSchluessel(), v));
                 }),
      Knopf(11, "_Fachraeume", 200, [](TStammdatum& r) { return Fa(r).GetFachraeumeText(); }),
      Modified(12, 10),
      Lookup(13, "_SollKonto", "_IDSollKonto", L::mdSchluessel,
             [](TStammdatum& r) { return Short(Fa(r).GetSollKonto()); }),
      Lookup(14, "_Fachstatus", "_IDFachstatus", L::mdFachstatus,
             [](TStammdatum& r) { return Code(Fa(r).GetFachstatus()); }),
      Lookup(15, "_Kategorie", "_IDKategorie", L::mdKategorie,
             [](TStammdatum& r) { return Named(KategorieNamen, Fa(r).Kategorie); }),
      Lookup(16, "_Aufgabenbereich", "_IDAufgabenbereich", L::mdAufgabenbereich,
             [](TStammdatum& r) { return Named(AufgabenbereichNamen, Fa(r).Aufgabenbereich); }),
  };
}

std::vector<F> StundentafelFelder() {
  // Made as a lookup and then switched to the button editor, so it still names "_IDProfil" as its
  // key. Because it is a lookup, StammdatenFeldWert does not give its print text as the value,
  // which it does for ordinary button fields.
  F profil = Lookup(9, "_Profil", "_IDProfil", L::mdProfil,
                    [](TStammdatum& r) { return Description(St(r).GetProfil()); });
  profil.Editor = E::Knopf;
  // Like all the tables, this one starts with "_Data", "_ID" and "_Kuerzel" at 0 to 2. There is no
  // colour field, so the name already has index 3 here.
  return {
      Data(), Id(), Kuerzel(20), Langname(3, "_Bezeichnung"),
      Knopf(4, "_Faecher", 200, [](TStammdatum& r) { return St(r).GetFaecherText(); }),
      Schluessel(5, "_IDBildungsgang",
                 [](TStammdatum& r) {
                   return DirPos(r, S::iBildungsgaenge, St(r).GetBildungsgang());
                 },
                 [](TStammdatum& r, const Variant& v) {
                   St(r).SetBildungsgang(DirAt(r, S::iBildungsgaenge, v));
                 }),
      Schluessel(6, "_IDProfil",
                 [](TStammdatum& r) { return DirPos(r, S::iProfile, St(r).GetProfil()); },
                 [](TStammdatum& r, const Variant& v) { St(r).SetProfil(DirAt(r, S::iProfile, v)); }),
      Zahl({7, "_Stufe", T::ftInteger, 0,
            [](TStammdatum& r) -> Variant { return int64_t{St(r).Stufe}; },
            [](TStammdatum& r, const Variant& v) { St(r).Stufe = Bounded(v, 13); },
            [](TStammdatum& r) { return NumberNo0(St(r).Stufe); }},
           13),
      Lookup(8, "_Bildungsgang", "_IDBildungsgang", L::mdBildungsgang,
             [](TStammdatum& r) { return Description(St(r).GetBildungsgang()); }, 30),
      profil,
  };
}

// The rooms appear as one joined text without a setter; the area's own methods change the set.
std::vector<F> BereichFelder() {
  return {Data(), Id(), Kuerzel(20), Langname(3, "_Bezeichnung"),
          Knopf(4, "_Raeume", 200,
                [](TStammdatum& r) { return As<TBereich>(r).GetRaeumeText(); })};
}

std::vector<F> SchluesselFelder() {
  // Not built with Modified(), because that reads the stamp through TPlanStammdatum, while this
  // one is taken from TLehrerSchluessel. It has no print function, so it prints as an empty text.
  F modified{6, "_Modified", T::ftString, 10,
             [](TStammdatum& r) -> Variant { return Date(As<TLehrerSchluessel>(r).Geaendert); }};
  modified.Editor = E::Lesen;
  return {Data(), Id(), Kuerzel(20), Langname(3, "_Bezeichnung"),
          Schluessel(4, "_IDTyp",
                     [](TStammdatum& r) -> Variant { return int64_t{As<TLehrerSchluessel>(r).Typ}; },
                     [](TStammdatum& r, const Variant& v) {
                       // Ten types are accepted, 0 to 9; any other value is stored as type 0.
                       As<TLehrerSchluessel>(r).Typ = Byte(v, 10);
                     }),
          Lookup(5, "_Typ", "_IDTyp", L::mdSchluesselTyp,
                 [](TStammdatum& r) { return As<TLehrerSchluessel>(r).GetTypKuerzel(); }),
          modified};
}

std::vector<F> PeriodenFelder() {
  // Starts from the shared ID field and takes away setter, check and print, so the ID of a period
  // can still be read but not changed or printed. The field itself has to stay, or the indexes
  // after it would no longer match their places.
  F id = Id();
  id.Set = nullptr;  // the page has no ID column
  id.Fehler = nullptr;
  id.Druck = nullptr;
  return {
      Data(), id, Kuerzel(20), Langname(3, "_Bezeichnung"),
      F{4, "_Faktor", T::ftString, 20,
       [](TStammdatum& r) -> Variant { return zeitlib::BruchToStr(P(r).Eigenschaft(), Pe(r).Faktor); },
       [](TStammdatum& r, const Variant& v) { SetFraction(Pe(r).Faktor, v); },
       [](TStammdatum& r) { return Fraction(Pe(r).Faktor); }}
          .Geprueft(FractionFehler),
      F{5, "_Faktor2", T::ftString, 20,
       [](TStammdatum& r) -> Variant {
         // The value follows the plan's number format, while the print uses Fraction. Input goes
         // through the same parser for both factors, and a text it rejects leaves the old factor
         // in place.
         return zeitlib::BruchToStr(P(r).Eigenschaft(), Pe(r).Faktor2);
       },
       [](TStammdatum& r, const Variant& v) { SetFraction(Pe(r).Faktor2, v); },
       [](TStammdatum& r) { return Fraction(Pe(r).Faktor2); }}
          .Geprueft(FractionFehler),
      Knopf(6, "_Wochen", 300, [](TStammdatum& r) { return Pe(r).GetWochenText(); }),
  };
}

// The travel time is held to 0 to 9999 both in the editor and in the setter; 0 prints as an empty
// cell.
std::vector<F> GebaeudeFelder() {
  return {Data(), Id(), Kuerzel(20), Langname(3, "_Bezeichnung"),
          Zahl({4, "_Wegzeit", T::ftInteger, 0,
                [](TStammdatum& r) -> Variant { return int64_t{As<TGebaeude>(r).Wegzeit}; },
                [](TStammdatum& r, const Variant& v) {
                  As<TGebaeude>(r).Wegzeit = Bounded(v, 9999);
                },
                [](TStammdatum& r) { return NumberNo0(As<TGebaeude>(r).Wegzeit); }},
               9999)};
}

// Only the fields shared with the other kinds, as a department has no members of its own.
std::vector<F> AbteilungFelder() {
  return {Data(), Id(), Kuerzel(20), Langname(3, "_Bezeichnung")};
}

// The subjects are shown as text only; with no setter, a write to this field is ignored.
std::vector<F> KombinationFelder() {
  return {Data(), Id(), Kuerzel(20), Langname(3, "_Bezeichnung"),
          Knopf(4, "_Faecher", 200,
                [](TStammdatum& r) { return As<TFachkombination>(r).GetFaecherText(true); })};
}

using Spalten = std::vector<TStammdatenSpalteDef>;

// Each row gives the grid column's name, the field it shows and its heading. The field name must
// exist in KlassenFelder, or the column finds no field. Links name the lookup field, such as
// "_Raum", and not its key "_IDRaum". The order here is that of the columns and is free of the
// field indexes: "_Stufe" is field 10 but follows "_Stundentafel", field 28.
Spalten KlassenSpalten() {
  return {{"grdKlassenKuerzel", "_Kuerzel", "Kürzel"},
          {"grdKlassenID", "_ID", "ID"},
          {"grdKlassenFarbe", "_Farbe", "F"},
          {"grdKlassenBezeichnung", "_Langname", "Bemerkung"},
          {"grdKlassenMerkmale", "_Merkmale", "Merkmale", true},
          {"grdKlassenLehrer1", "_Lehrer1", "Lehrer 1"},
          {"grdKlassenLehrer2", "_Lehrer2", "Lehrer 2"},
          {"grdKlassenRaum", "_Raum", "Raum"},
          {"grdKlassenStundentafel", "_Stundentafel", "Stundentafel"},
          {"grdKlassenStufe", "_Stufe", "Stufe"},
          {"grdKlassenSchueler", "_Schuelerzahl", "Schüler"},
          {"grdKlassenAbteilung", "_Abteilung", "Abteilung"},
          {"grdKlassenPeriode", "_Periode", "Periode"},
          {"grdKlassenIntegrKlasse", "_IntegrKlasse", "Integr. Klasse"},
          {"grdKlassenSchulNr", "_SchulNr", "SchulNr"},
          {"grdKlassenKursmodus", "_Kursmodus", "Kursmodus"},
          {"grdKlassenBlockinformationen", "_Blockinformationen", "Blockinformationen"},
          {"grdKlassenMasterKlasse", "_MasterKlasse", "Masterklasse"},
          {"grdKlassenSchulstelle", "_Schulstelle", "Schulstelle"},
          {"grdKlassenBildungsgang", "_Bildungsgang", "Bildungsgang"},
          {"grdKlassenSchulform", "_Schulform", "Schulform"},
          {"grdKlassenGebaeude", "_Gebaeude", "Gebäude"},
          {"grdKlassenKursMerkmal", "_KursMerkmal", "Unterrichtsmerkmal"},
          {"grdKlassenModified", "_Modified", "Geändert", true}};
}

// "_IDExtern" is a text field of its own despite its prefix, so it appears here directly, without
// a lookup.
Spalten LehrerSpalten() {
  return {{"grdLehrerKuerzel", "_Kuerzel", "Kürzel"},
          {"grdLehrerID", "_ID", "ID"},
          {"grdLehrerFarbe", "_Farbe", "F"},
          {"grdLehrerSymbol", "_Symbol", "S"},
          {"grdLehrerNachname", "_Nachname", "Nachname"},
          {"grdLehrerVorname", "_Vorname", "Vorname"},
          {"grdLehrerTitel", "_Titel", "Titel"},
          {"grdLehrerGeschlecht", "_Geschlecht", "G"},
          {"grdLehrerKategorie", "_Kategorie", "Kategorie"},
          {"grdLehrerFaecher", "_Faecher", "Fächer"},
          {"grdLehrerAbteilungen", "_Abteilungen", "Abteilungen"},
          {"grdLehrerLehrerart", "_Lehrerart", "Lehrerart"},
          {"grdLehrerRaum", "_Raum", "Raum"},
          {"grdLehrerSchulNr", "_SchulNr", "SchulNr"},
          {"grdLehrerBemerkung", "_Bemerkung", "Bemerkung"},
          {"grdLehrerModified", "_Modified", "Geändert"},
          {"grdLehrerIDExtern", "_IDExtern", "Externe ID"}};
}

// The names refer to RaeumeFelder; "_Bezeichnung" there is the record's Langname.
Spalten RaeumeSpalten() {
  return {{"grdRaeumeKuerzel", "_Kuerzel", "Kürzel"},
          {"grdRaeumeID", "_ID", "ID", true},
          {"grdRaeumeFarbe", "_Farbe", "F"},
          {"grdRaeumeBezeichnung", "_Bezeichnung", "Bezeichnung"},
          {"grdRaeumeKapazitaet", "_Kapazitaet", "Kapazität"},
          {"grdRaeumeRaumart", "_Raumart", "Raumart"},
          {"grdRaeumeAbteilung", "_Abteilung", "Abteilung"},
          {"grdRaeumeGebaeude", "_Gebaeude", "Gebäude"},
          {"grdRaeumeBetreuer", "_Betreuer", "Betreuer"},
          {"grdRaeumeModified", "_Modified", "Geändert", true}};
}

// "_Hintergrund" sits next to the colour as in the field table, while "_SollKonto" and the other
// links appear through their lookup fields.
Spalten FaecherSpalten() {
  return {{"grdFaecherKuerzel", "_Kuerzel", "Kürzel"},
          {"grdFaecherID", "_ID", "ID"},
          {"grdFaecherFarbe", "_Farbe", "F"},
          {"grdFaecherHintergrund", "_Hintergrund", "H"},
          {"grdFaecherBezeichnung", "_Bezeichnung", "Bezeichnung"},
          {"grdFaecherSchluessel", "_Schluessel", "Schlüssel"},
          {"grdFaecherFachstatus", "_Fachstatus", "Fachstatus"},
          {"grdFaecherKategorie", "_Kategorie", "Kategorie"},
          {"grdFaecherAufgabenbereich", "_Aufgabenbereich", "Aufgabenbereich"},
          {"grdFaecherSollKonto", "_SollKonto", "Soll-Konto"},
          {"grdFaecherFachraeume", "_Fachraeume", "Fachräume"},
          {"grdFaecherModified", "_Modified", "Geändert", true}};
}

// There is no colour column, because StundentafelFelder has no such field.
Spalten StundentafelSpalten() {
  return {{"grdStundentafelnKuerzel", "_Kuerzel", "Kürzel"},
          {"grdStundentafelnID", "_ID", "ID"},
          {"grdStundentafelnBezeichnung", "_Bezeichnung", "Bezeichnung"},
          {"grdStundentafelnFaecher", "_Faecher", "Fächer"},
          {"grdStundentafelnStufe", "_Stufe", "Stufe"},
          {"grdStundentafelnBildungsgang", "_Bildungsgang", "Bildungsgang"},
          {"grdStundentafelnProfil", "_Profil", "Profil"}};
}

// The record must be of the list's kind: the tables read it as such.
bool IsKind(TStammdatenArt art, const TStammdatum& r) {
  using A = TStammdatenArt;
  // Each pointer turns into true when the cast succeeds. The switch has no default, so a new kind
  // has to be added here by hand; until then it falls through to false and its records print
  // nothing.
  switch (art) {
    case A::Klassen: return dynamic_cast<const TKlasse*>(&r);
    case A::Lehrer: return dynamic_cast<const TLehrer*>(&r);
    case A::Raeume: return dynamic_cast<const TRaum*>(&r);
    case A::Faecher: return dynamic_cast<const TFach*>(&r);
    case A::Stundentafeln: return dynamic_cast<const TStundentafel*>(&r);
    case A::Bereiche: return dynamic_cast<const TBereich*>(&r);
    case A::LehrerSchluessel: return dynamic_cast<const TLehrerSchluessel*>(&r);
    case A::Perioden: return dynamic_cast<const TPeriode*>(&r);
    case A::Gebaeude: return dynamic_cast<const TGebaeude*>(&r);
    case A::Abteilungen: return dynamic_cast<const TAbteilung*>(&r);
    case A::Fachkombinationen: return dynamic_cast<const TFachkombination*>(&r);
  }
  return false;
}

}  // namespace

// The plan is taken as const, yet the list returned can be changed, so callers can edit records
// through it.
TStammdaten& StammdatenListe(const Plan& plan, TStammdatenArt art) {
  using A = TStammdatenArt;
  switch (art) {
    case A::Klassen: return plan.Klassen();
    case A::Lehrer: return plan.Lehrer();
    case A::Raeume: return plan.Raeume();
    case A::Faecher: return plan.Faecher();
    case A::Stundentafeln: return plan.Stundentafeln();
    case A::Bereiche: return plan.Bereiche();
    case A::LehrerSchluessel: return plan.LehrerSchluessel();
    case A::Perioden: return plan.Perioden();
    case A::Gebaeude: return plan.Gebaeude();
    case A::Abteilungen: return plan.Abteilungen();
    case A::Fachkombinationen: return plan.Fachkombinationen();
  }
  // Reached only by a value outside the enum; a reference has to be returned in any case.
  return plan.Fachkombinationen();
}

// The initialisers must follow the order of TStammdatenArt, because the kind's number is the array
// index: swapping two would hand the rooms' functions a subject. Being a local static, the array
// is built at the first call and lives until the program ends, so references and pointers into it
// stay valid.
const std::vector<TStammdatenFeld>& StammdatenFelder(TStammdatenArt art) {
  static const std::vector<F> tables[StammdatenArten] = {
      KlassenFelder(),    LehrerFelder(),     RaeumeFelder(),   FaecherFelder(),
      StundentafelFelder(), BereichFelder(),  SchluesselFelder(), PeriodenFelder(),
      GebaeudeFelder(),   AbteilungFelder(),  KombinationFelder()};
  return tables[static_cast<int>(art)];
}

const std::vector<TStammdatenSpalteDef>& StammdatenSpalten(TStammdatenArt art) {
  // Held in the same order of kinds as the field tables, with the short lists written out in
  // place. The two arrays must grow together when a kind is added.
  static const Spalten tables[StammdatenArten] = {
      KlassenSpalten(),
      LehrerSpalten(),
      RaeumeSpalten(),
      FaecherSpalten(),
      StundentafelSpalten(),
      {{"grdBereicheKuerzel", "_Kuerzel", "Kürzel"},
       {"grdBereicheID", "_ID", "ID", true},
       {"grdBereicheBezeichnung", "_Bezeichnung", "Bezeichnung"},
       {"grdBereicheRaeume", "_Raeume", "Räume"}},
      {{"grdSollSchluesselKuerzel", "_Kuerzel", "Kürzel"},
       {"grdSollSchluesselID", "_ID", "ID", true},
       {"grdSollSchluesselBezeichnung", "_Bezeichnung", "Bezeichnung"},
       {"grdSollSchluesselTyp", "_Typ", "Typ"},
       {"grdSollSchluesselModified", "_Modified", "Geändert", true}},
      {{"grdPeriodenKuerzel", "_Kuerzel", "Kürzel"},
       {"grdPeriodenBezeichnung", "_Bezeichnung", "Bezeichnung"},
       {"grdPeriodenFaktor", "_Faktor", "Faktor"},
       {"grdPeriodenFaktor2", "_Faktor2", "Faktor 2", true},
       {"grdPeriodenWochen", "_Wochen", "Wochen"}},
      {{"grdGebaeudeKuerzel", "_Kuerzel", "Kürzel"},
       {"grdGebaeudeID", "_ID", "ID", true},
       {"grdGebaeudeBezeichnung", "_Bezeichnung", "Bezeichnung"},
       {"grdGebaeudeWegzeit", "_Wegzeit", "Wegzeit"}},
      {{"grdAbteilungenKuerzel", "_Kuerzel", "Kürzel"},
       {"grdAbteilungenID", "_ID", "ID", true},
       {"grdAbteilungenBezeichnung", "_Bezeichnung", "Bezeichnung"}},
      {{"grdFachkombinationenKuerzel", "_Kuerzel", "Kürzel"},
       {"grdFachkombinationenID", "_ID", "ID"},
       {"grdFachkombinationenBezeichnung", "_Bezeichnung", "Bezeichnung"},
       {"grdFachkombinationenFaecher", "_Faecher", "Fächer"}}};
  return tables[static_cast<int>(art)];
}

// Returns null for a negative index or one past the end, so callers can pass an unchecked column
// number.
const TStammdatenFeld* FindStammdatenFeld(TStammdatenArt art, int index) {
  const auto& fields = StammdatenFelder(art);
  // The tables are in index order.
  return index >= 0 && std::size_t(index) < fields.size() ? &fields[std::size_t(index)] : nullptr;
}

// Walks the table from the start and compares the exact spelling, including the leading
// underscore. Null means that the kind has no such field.
const TStammdatenFeld* FindStammdatenFeld(TStammdatenArt art, std::string_view name) {
  for (const F& f : StammdatenFelder(art))
    if (name == f.Name) return &f;
  return nullptr;
}

// Gives null for an unknown field and also for a lookup, whose value has to be read from its key
// field. The record must be of the kind art, since the getters cast without checking.
Variant StammdatenFeldWert(TStammdatenArt art, TStammdatum& record, int fieldIndex) {
  const F* f = FindStammdatenFeld(art, fieldIndex);
  if (!f) return {};
  if (f->Get) return f->Get(record);
  // A button field shows the text its dialog sets.
  if (f->Editor == E::Knopf && !f->IsLookup() && f->Druck) return f->Druck(record);
  return {};
}

// Unknown and read-only fields are ignored silently. Only the setter runs here, not the check
// attached with Geprueft, so a caller that wants the error message has to run the check first;
// otherwise a bad number is stored as -1.
void SetStammdatenFeldWert(TStammdatenArt art, TStammdatum& record, int fieldIndex,
                           const Variant& value) {
  const F* f = FindStammdatenFeld(art, fieldIndex);
  if (f && f->Set) f->Set(record, value);
}

std::string StammdatenFeldText(TStammdatenArt art, TStammdatum& record, int fieldIndex) {
  const F* f = FindStammdatenFeld(art, fieldIndex);
  if (!f || !f->Druck) return {};
  // The print functions cast without checking, so a record of another kind has to be turned away
  // before the call; it prints as an empty text.
  if (!IsKind(art, record)) return {};
  return f->Druck(record);
}

}  // namespace tessera
