// Format files built by hand, entry by entry, from the documented file layout: the expected
// bytes of the tests do not come from the code under test.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tessera::tpf {

using Bytes = std::vector<uint8_t>;

// Taking a by value lets a chain of sums reuse one growing buffer, and makes x + x work on a copy.
// Bytes is an alias for a std::vector of a built-in type, so argument lookup does not find this
// operator: code outside tessera::tpf needs a using directive.
inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// b must be a different vector from a, because insert may not read its range from the vector it
// grows.
inline Bytes& operator+=(Bytes& a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A short string without tag: length byte, then the (already ANSI) bytes.
inline Bytes Short(const std::string& s) {
  // The braces make a vector with one element, not one of that size. The cast keeps the low eight
  // bits, so a caller must stay within 255 bytes: a string of 256 would get the length 0.
  Bytes b{static_cast<uint8_t>(s.size())};
  b.insert(b.end(), s.begin(), s.end());
  return b;
}
// The tag itself is the value; no payload byte follows for either boolean.
inline Bytes False() { return {0x08}; }
inline Bytes True() { return {0x09}; }
inline Bytes Bool(bool v) { return v ? True() : False(); }
// The name goes through Short, so it too is limited to 255 bytes.
inline Bytes Ident(const std::string& s) { return Bytes{0x07} + Short(s); }
// Picks the narrowest of three widths and writes the number in little-endian order after a tag
// naming the width. -11 gives 02 F5, 200 gives 03 C8 00 and 8454143 gives 04 FF FF 80 00.
inline Bytes Int(int64_t v) {
  auto le = [](uint8_t tag, int64_t x, int n) {
    Bytes b{tag};
    // The value becomes unsigned before the shift, so a negative number yields its two's
    // complement bytes without depending on how signed values shift.
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint64_t>(x) >> (8 * i)));
    return b;
  };
  if (v >= -128 && v <= 127) return le(0x02, v, 1);
  if (v >= -32768 && v <= 32767) return le(0x03, v, 2);
  // Four bytes are the widest form here, so a value outside 32 bits would lose its upper half.
  return le(0x04, v, 4);
}
// ANSI bytes (write umlauts as \xFC and so on).
inline Bytes Str(const std::string& ansi) {
  // 255 is the largest size a length byte can hold. One byte more switches to the long form with a
  // four-byte length, so 256 characters start with 0C 00 01 00 00.
  if (ansi.size() <= 255) return Bytes{0x06} + Short(ansi);
  Bytes b{0x0C};
  uint32_t n = static_cast<uint32_t>(ansi.size());
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(n >> (8 * i)));
  b.insert(b.end(), ansi.begin(), ansi.end());
  return b;
}
// The length counts bytes, not characters, and has four bytes even for short text: a single ü
// gives 14 02 00 00 00 C3 BC.
inline Bytes Utf8(const std::string& utf8) {
  Bytes b{0x14};
  uint32_t n = static_cast<uint32_t>(utf8.size());
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(n >> (8 * i)));
  b.insert(b.end(), utf8.begin(), utf8.end());
  return b;
}
// The members carry no tag of their own, and a zero length byte ends the set. An empty member name
// would therefore read as the end. Set({}) picks this overload and gives 0B 00.
inline Bytes Set(std::initializer_list<std::string> members) {
  Bytes b{0x0B};
  for (const auto& m : members) b = b + Short(m);
  return b + Bytes{0x00};
}
// Same encoding for members held in a vector, as kDefaultVESpalten is.
inline Bytes Set(const std::vector<std::string>& members) {
  Bytes b{0x0B};
  for (const auto& m : members) b = b + Short(m);
  return b + Bytes{0x00};
}
// Shares its frame, 0x01 to 0x00, with List, but the items are tagged strings without names. An
// empty line becomes 06 00, so it cannot be confused with the closing zero.
inline Bytes Lines(std::initializer_list<std::string> ansiLines) {
  Bytes b{0x01};
  for (const auto& l : ansiLines) b = b + Str(l);
  return b + Bytes{0x00};
}

// One entry: the dotted name and its encoded value.
struct Entry {
  std::string name;
  // Complete encoding including the tag; List appends it unchanged.
  Bytes value;
};
using Entries = std::vector<Entry>;

// Chosen when the right side is a temporary, as in the chains below, and moves its names and
// values over. Order is kept and equal names are not merged, so the order of the operands is the
// order of the bytes.
inline Entries operator+(Entries a, Entries&& b) {
  a.insert(a.end(), std::make_move_iterator(b.begin()), std::make_move_iterator(b.end()));
  return a;
}
inline Entries operator+(Entries a, const Entries& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The prefix is put in front as it stands, so the caller supplies the dot: "Kopfzeile." and
// "Ausrichtung" give "Kopfzeile.Ausrichtung".
inline Entries Prefixed(const std::string& prefix, Entries e) {
  for (auto& x : e) x.name = prefix + x.name;
  return e;
}

// The whole list: 0x01, entries, 0x00.
inline Bytes List(const Entries& entries) {
  // The closing zero sits where the next name's length byte would be, so an entry name must not be
  // empty, and Short limits it to 255 bytes. No entries at all give 01 00.
  Bytes b{0x01};
  for (const auto& e : entries) {
    b += Short(e.name);
    b += e.value;
  }
  b.push_back(0x00);
  return b;
}

// Items have no names; each is a full List with its own 0x01 and 0x00. The next byte thus tells
// another item (0x01) from the end (0x00). An empty collection is 0E 00.
inline Bytes Collection(const std::vector<Entries>& items) {
  Bytes b{0x0E};
  for (const auto& item : items) b += List(item);
  b.push_back(0x00);
  return b;
}

// Replaces the value of the entry with that name; the entry must exist.
inline void Put(Entries& entries, const std::string& name, Bytes value) {
  // Stops at the first match, so a second entry of the same name would keep its value.
  for (auto& e : entries)
    if (e.name == name) {
      e.value = std::move(value);
      return;
    }
  // Throwing makes a misspelt name fail the test at once, instead of letting it run on unchanged
  // bytes.
  throw std::logic_error("no entry " + name);
}
// Inserts an entry right after the one named `after`.
inline void InsertAfter(Entries& entries, const std::string& after, Entry entry) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == after) {
      // After the last entry the position equals end(), so the new entry is appended. The insert
      // may move the elements, and the function returns without touching them again.
      entries.insert(entries.begin() + static_cast<long>(i) + 1, std::move(entry));
      return;
    }
  throw std::logic_error("no entry " + after);
}
// Compares the whole name, so "Kopfzeile" does not remove "Kopfzeile.Ausrichtung"; a group has to
// be removed entry by entry.
inline void Remove(Entries& entries, const std::string& name) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == name) {
      entries.erase(entries.begin() + static_cast<long>(i));
      return;
    }
  throw std::logic_error("no entry " + name);
}

// ------------------------------------------------------------ the classes' default entries

// A font: Charset, Color, Height, Name, (Pitch,) Style. Height at 96 dpi: size 8 -> -11,
// size 10 -> -13.
inline Entries Font(const std::string& prefix, const std::string& name, int height,
                    std::initializer_list<std::string> style = {}) {
  // The dot is added here, so callers pass the prefix without it: "Kopfzeile.Schriftart" leads to
  // "Kopfzeile.Schriftart.Charset". Charset and colour are fixed; a test that needs others
  // replaces them with Put.
  return Prefixed(prefix + ".", {{"Charset", Ident("DEFAULT_CHARSET")},
                                 {"Color", Ident("clWindowText")},
                                 {"Height", Int(height)},
                                 {"Name", Str(name)},
                                 {"Style", Set(style)}});
}
// Size 8 at 96 dpi is 8 * 96 / 72 = 10.67, rounded to 11 and stored as a negative height; size 10
// gives 13.33 and so -13.
inline Entries Arial8(const std::string& prefix) { return Font(prefix, "Arial", -11); }
inline Entries Arial10Bold(const std::string& prefix) {
  return Font(prefix, "Arial", -13, {"fsBold"});
}

// The left margin of 200 is above 127 and needs the two-byte form, while 100 still fits in one
// byte, so both widths of Int occur here.
inline Entries Seitenraender(const std::string& p) {
  return Prefixed(p + ".", {{"LinkerRand", Int(200)},
                            {"RechterRand", Int(100)},
                            {"ObererRand", Int(100)},
                            {"UntererRand", Int(100)}});
}

// An empty text leaves the Text entry out altogether instead of writing an empty string. The
// result has six entries without text and seven with it.
inline Entries Infozeile(const std::string& p, const std::string& text = "") {
  Entries e = {{p + ".Ausrichtung", Ident("haLeft")}};
  e = e + Arial8(p + ".Schriftart");
  if (!text.empty()) e.push_back({p + ".Text", Str(text)});
  return e;
}

// The left operand is spelled Entries{...} because a bare braced list cannot be an operand of +.
inline Entries ElementLayout(const std::string& p) {
  return Entries{{p + ".Ausrichtung", Ident("haLeft")}, {p + ".Hintergrund", Ident("clWhite")}} +
         Arial8(p + ".Schriftart");
}

// The day names are tagged one by one by Lines, so "Mo" is stored as 06 02 4D 6F.
inline Entries TageLayout(const std::string& p) {
  return ElementLayout(p) +
         Entries{{p + ".TageLangnamen", False()},
                 {p + ".Bezeichnungen.Strings", Lines({"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"})}};
}

// Positions and sizes are hundredths of a centimetre, so the width of 10 means 0.10 cm. The font's
// five entries stand between Sichtbar and XPos, which makes eleven entries for a field.
inline Entries TerminInfo(const std::string& p) {
  return Entries{{p + ".Ausrichtung", Ident("haLeft")},
                 {p + ".Breite", Int(10)},
                 {p + ".Hoehe", Int(0)},
                 {p + ".Sichtbar", False()}} +
         Arial8(p + ".Schriftart") + Entries{{p + ".XPos", Int(0)}, {p + ".YPos", Int(0)}};
}

// TerminLayout writes one TerminInfo group per name in this order, so moving a name moves its
// bytes in the file.
inline const char* const kInfoFields[] = {
    "LehrerKuerzel", "LehrerLangname", "KlasseKuerzel", "KlasseLangname", "RaumKuerzel",
    "RaumLangname", "FachKuerzel", "FachLangname", "Blocknummer", "VeranstaltungsNr",
    "Wochen", "Periode", "Bemerkung", "SchuelerAnzahl"};

inline Entries TerminLayout(const std::string& p) {
  Entries e;
  for (const char* f : kInfoFields) e = e + TerminInfo(p + "." + f);
  // The fourteen groups of eleven entries come first, then these five. 14803425 does not fit in 16
  // bits and is written as 04 E1 E1 E1 00.
  return e + Entries{{p + ".LeerTerminfarbe", Int(14803425)},
                     {p + ".Hintergrund", Ident("clWhite")},
                     {p + ".HintergrundAusPlan", False()},
                     {p + ".Hoehe", Int(20)},
                     {p + ".Breite", Int(30)}};
}

// Passes a longer prefix down to each part, so names nest as deep as
// "PlanLayout.Termine.RaumKuerzel.Schriftart.Name".
inline Entries PlanLayout(const std::string& p) {
  return ElementLayout(p + ".Legende") + Entries{{p + ".PlanTyp", Ident("ptEinzelplan")}} +
         ElementLayout(p + ".Positionen") + TageLayout(p + ".Tage") +
         TerminLayout(p + ".Termine") + ElementLayout(p + ".Ueberschrift");
}

// The common head of PlanDruckformat and PlanHTMLformat; a change here alters the expected bytes
// of both. The names have no prefix because a plan becomes a list of its own inside a collection.
inline Entries PlanBasis() {
  return Entries{{"Name", Str("Neues Format")}, {"Typ", Ident("dftKlassenplan")}} +
         Infozeile("Bemerkung") +
         Entries{{"Optionen", Set({})},
                 {"TagVon", Int(0)},
                 {"TagBis", Int(5)},
                 {"PosVon", Int(1)},
                 {"PosBis", Int(16)},
                 {"PosMin", Int(10)},
                 {"PositionenZusammenfassen", Int(1)},
                 {"BezVerwenden", False()}} +
         Arial8("AufsichtenSchriftart") +
         Entries{{"AufsichtHintergrundFarbe", Int(8454143)}};
}

// The entries of one item for the plaene argument of Root. A test edits them before handing them
// over, since Root encodes them.
inline Entries PlanDruckformat() {
  return PlanBasis() + Entries{{"Seitenausrichtung", Ident("saVorgabe")}} +
         Seitenraender("Seitenraender") + Infozeile("Kopfzeile") + Infozeile("Fusszeile") +
         Entries{{"MittagNachPos", Int(6)},
                 {"Sperrungenfarbe", Ident("clSilver")},
                 {"TrennlinienIntervall", Int(0)},
                 {"Trennlinienfarbe", Ident("clBlue")},
                 {"TagesTrennlinienfarbe", Ident("clBlue")},
                 {"Blockausrichtung", Ident("baHorizontal")},
                 {"BlockungselementeMin", Int(1)},
                 {"BlockungselementeMax", Int(4)}} +
         PlanLayout("PlanLayout") + Entries{{"LehrerSollBerechnung", False()}};
}

// Content is written as an identifier, not as a string, so it takes the tag 0x07.
inline Entries HtmlEintrag(const std::string& content, int width, bool wechsel = false) {
  return {{"Content", Ident(content)}, {"Width", Int(width)}, {"Zeilenwechsel", Bool(wechsel)}};
}

// Returns bytes rather than entries because the whole collection is the value of the single entry
// "Eintraege". To change one of its items, a test builds a new Collection and puts that in its
// place.
inline Bytes DefaultHtmlEintraege() {
  return Collection({HtmlEintrag("taFachKuerzel", 70), HtmlEintrag("taRaumKuerzel", 30),
                     HtmlEintrag("taLehrerKuerzel", 0), HtmlEintrag("taKlasseKuerzel", 0)});
}

inline Entries PlanHTMLformat() {
  // The literal for NextLink is split because a hex escape takes in all hex digits after it:
  // written in one piece, the c of "chster" would become part of the escape.
  return PlanBasis() + Entries{{"SelectLink", Str("Auswahl")},
                               {"NextLink", Str("N\xE4" "chster")},
                               {"PrevLink", Str("Vorheriger")},
                               {"WochenLink", Str("Kalenderwochen")},
                               {"IndexUeberschrift", Str("Index")},
                               {"HintergrundFarbe", Int(16764108)},
                               {"SperrungenFarbe", Int(16764108)},
                               {"TageStundenFarbe", Int(16751001)},
                               {"EintragFarbe", Ident("clWhite")},
                               {"RahmenFarbe", Ident("clWhite")},
                               {"Eintraege", DefaultHtmlEintraege()},
                               {"Bildschirmfarben", True()},
                               {"PositionsWeite", Int(50)},
                               {"TagesWeite", Int(100)},
                               {"HeaderFont", Str("Tahoma")},
                               {"HeaderAlignment", Ident("htmlLeft")},
                               {"HeaderFontSize", Int(16)},
                               {"DefaultFont", Str("Tahoma")},
                               {"DefaultFontSize", Int(12)},
                               {"TitleAlignment", Ident("htmlRight")},
                               {"MitDatum", True()},
                               {"MitUhrzeit", False()},
                               {"FlatStyle", False()},
                               {"BemerkungFont", Str("Tahoma")},
                               {"BemerkungAlignment", Ident("htmlLeft")},
                               {"BemerkungFontSize", Int(12)},
                               {"TageLangnamen", False()},
                               {"KuerzelAlsDateiname", False()}};
}

// Unprefixed like the plan formats, since it is an item of the VAListen collection. Its empty
// column set is still written, as 0B 00.
inline Entries VAListe() {
  return Infozeile("Bemerkung") + Arial8("Detailbereich") + Infozeile("Fusszeile") +
         Infozeile("Kopfzeile") +
         Entries{{"Name", Str("Neues Format")}, {"Seitenausrichtung", Ident("saVorgabe")}} +
         Seitenraender("Seitenraender") + Entries{{"Spalten", Set({})}} +
         Arial10Bold("Ueberschrift");
}

// In contrast to VAListe these lists sit directly in the root list, so p keeps their entries
// apart. ansiName is the stored title and may differ from p.
inline Entries Liste(const std::string& p, const std::string& ansiName) {
  return Entries{{p + ".Name", Str(ansiName)}, {p + ".NeueSeite", False()}} +
         Arial10Bold(p + ".Ueberschrift") + Arial8(p + ".Detailbereich") +
         Entries{{p + ".Seitenausrichtung", Ident("saVorgabe")}} +
         Seitenraender(p + ".Seitenraender") + Infozeile(p + ".Kopfzeile") +
         Infozeile(p + ".Fusszeile") + Infozeile(p + ".Bemerkung");
}

// Set writes the members in the order given, so this order is part of the expected bytes.
inline const std::vector<std::string> kDefaultVESpalten = {
    "vesDatum", "vesTag", "vesPos", "vesLehrer", "vesFach", "vesRaum", "vesKlasse",
    "vesVLehrer", "vesVFach", "vesVRaum", "vesMerkmal", "vesInfo"};

// Appends to the entries of Liste instead of mixing them in. The two info lines at the end have a
// text and so bring a Text entry, unlike the header and footer from Liste.
inline Entries VListe(const std::string& p, const std::string& ansiName) {
  return Liste(p, ansiName) +
         Entries{{p + ".Spalten", Set(kDefaultVESpalten)},
                 {p + ".InhaltVLehrer", Ident("ihName")},
                 {p + ".InhaltLehrer", Ident("ihKuerzel")},
                 {p + ".FehlendeLehrerAnzeigen", True()},
                 {p + ".FehlendeKlassenAnzeigen", True()}} +
         Infozeile(p + ".FehlendeLehrer", "Fehlende Lehrer") +
         Infozeile(p + ".FehlendeKlassen", "Fehlende Klassen");
}

// Does not build on Liste: there are no margins, header, footer or orientation, and fonts are
// given by name and size instead of a Schriftart group. Entries shared with VListe are repeated
// here and have to be changed in both.
inline Entries VHtml(const std::string& p, const std::string& ansiName) {
  return Entries{{p + ".IndexUeberschrift", Str("Index")},
                 {p + ".AufteilungAufBildschirme", False()},
                 {p + ".LoopNextDay", False()},
                 {p + ".MaxVZeilen", Int(12)},
                 {p + ".MaxVZeilenDelay", Int(6)},
                 {p + ".HintergrundFarbe", Int(16764108)},
                 {p + ".HeaderFarbe", Int(16751001)},
                 {p + ".HeaderFont", Str("Tahoma")},
                 {p + ".HeaderFontSize", Int(18)},
                 {p + ".DefaultFont", Str("Tahoma")},
                 {p + ".DefaultFontSize", Int(12)},
                 {p + ".BemerkungFont", Str("Tahoma")},
                 {p + ".BemerkungAlignment", Ident("htmlLeft")},
                 {p + ".BemerkungFontSize", Int(12)}} +
         Infozeile(p + ".Bemerkung") +
         Entries{{p + ".Name", Str(ansiName)},
                 {p + ".Spalten", Set(kDefaultVESpalten)},
                 {p + ".InhaltVLehrer", Ident("ihName")},
                 {p + ".InhaltLehrer", Ident("ihKuerzel")},
                 {p + ".TitleAlignment", Ident("htmlRight")},
                 {p + ".MitDatum", True()},
                 {p + ".MitUhrzeit", False()},
                 {p + ".FehlendeLehrerAnzeigen", True()},
                 {p + ".FehlendeKlassenAnzeigen", True()}} +
         Infozeile(p + ".FehlendeLehrer", "Fehlende Lehrer") +
         Infozeile(p + ".FehlendeKlassen", "Fehlende Klassen");
}

// Returns entries, not bytes, so that Put, InsertAfter and Remove can still reach a name such as
// "Kursliste.Name"; List then makes the file. The contents of the three collections are encoded
// here already, so changes to a plan have to be made before this call.
inline Entries Root(bool vorhanden, const std::vector<Entries>& plaene,
                    const std::vector<Entries>& html, const std::vector<Entries>& va) {
  // The first argument of each list call is the entry name in plain ASCII; the second is the title
  // in ANSI, which is why umlauts appear as escapes there.
  return Entries{{"Vorhanden", Bool(vorhanden)},
                 {"Stundenplaene", Collection(plaene)},
                 {"HtmlPlaene", Collection(html)},
                 {"VAListen", Collection(va)}} +
         Liste("Konferenzliste", "Konferenzliste") +
         Liste("Klassenlehrerliste", "Klassenlehrerliste") +
         Liste("LehrerSollIstSchluessel", "Lehrer-Soll-Ist-Schl\xFCssel") +
         Liste("LehrerSollIstVergleich", "Lehrer-Soll-Ist-Vergleich") +
         Liste("FachSollIstVergleich", "Fach-Soll-Ist-Vergleich") +
         Liste("Schuelerliste", "Sch\xFClerliste") + Liste("Kursliste", "Liste der Kurse") +
         Liste("Stammdatenliste", "Stammdatenliste") + Liste("Aufsichtsplan", "Aufsichtsplan") +
         VListe("Klassenvertretungen", "Klassenvertretungen") +
         VListe("Lehrervertretungen", "Lehrervertretungen") +
         VListe("Tagesvertretungen", "Tagesvertretungen nach Stunden") +
         VListe("TagesvertretungenLehrer", "Tagesvertretungen nach Lehrern") +
         VListe("TagesvertretungenKlasse", "Tagesvertretungen nach Klassen") +
         VListe("Vertretungslehrer", "Vertretungslehrer") +
         VHtml("HTMLKlassenvertretungen", "Klassenvertretungen") +
         VHtml("HTMLLehrervertretungen", "Lehrervertretungen") +
         VHtml("HTMLTagesvertretungen", "Tagesvertretungen nach Stunden") +
         VHtml("HTMLTagesvertretungenLehrer", "Tagesvertretungen nach Lehrern") +
         VHtml("HTMLTagesvertretungenKlasse", "Tagesvertretungen nach Klassen") +
         VHtml("HTMLVertretungslehrer", "Vertretungslehrer");
}

}  // namespace tessera::tpf
