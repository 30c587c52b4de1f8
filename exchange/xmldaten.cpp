/*
 * Loads an XML file into a pugixml document and offers lookups and cell conversions on it. Bytes
 * pass through fixed stages: byte-order mark, UTF-16 decoding, declared code page, UTF-8 check,
 * parse, search for foreign entities, removal of control characters. Each stage relies on the one
 * before, because the declaration can be read only as single-byte text and line numbers are
 * counted in the converted bytes. A stage that refuses the text throws EXmlFehler with the
 * source's name. The helpers in namespace xml ignore case and namespace prefixes; the converters
 * return false and leave the error message to the caller.
 */
#include "exchange/xmldaten.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>

#include <fmt/printf.h>

#include "exchange/meldungen.h"
#include "foundation/core/text.h"
#include "foundation/io/textlines.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// The encoding named in the declaration, lower-cased; empty without one.
std::string deklarierteKodierung(std::string_view bytes) {
  // Only a declaration at the very first byte counts, so a mark must be gone by now. Without "?>"
  // end is npos and the whole text is searched.
  if (bytes.substr(0, 5) != "<?xml") return {};
  size_t end = bytes.find("?>");
  std::string_view decl = bytes.substr(0, end);
  size_t p = decl.find("encoding");
  if (p == std::string_view::npos) return {};
  p = decl.find_first_of("\"'", p);
  if (p == std::string_view::npos) return {};
  // The closing quote must be the same character as the opening one: encoding='UTF-8' and
  // encoding="UTF-8" both give "utf-8".
  size_t q = decl.find(decl[p], p + 1);
  if (q == std::string_view::npos) return {};
  return text::asciiLower(decl.substr(p + 1, q - p - 1));
}

// The line (from 1) of a byte offset.
int zeileVon(std::string_view bytes, size_t offset) {
  offset = std::min(offset, bytes.size());
  return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(offset), '\n'));
}

// The first reference to an entity that XML does not define itself ("&euro;", declared in a
// DOCTYPE or not at all), with its offset. The parser leaves such a reference standing as
// text, so a name would take it in; comments, CDATA, processing instructions and the DOCTYPE
// itself are passed over.
std::optional<std::pair<size_t, std::string>> fremderVerweis(std::string_view b) {
  // Bytes from 0x80 up count as name characters, so UTF-8 letters pass without decoding. "#" is
  // none, which leaves numeric references such as "&#8364;" alone.
  const auto nameZeichen = [](char c, bool erstes) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalpha(u) || c == '_' || c == ':' || u >= 0x80 ||
           (!erstes && (std::isdigit(u) || c == '-' || c == '.'));
  };
  for (size_t i = 0; i < b.size(); ++i) {
    if (b[i] == '<') {
      std::string_view rest = b.substr(i);
      size_t ende = std::string_view::npos;
      if (rest.starts_with("<!--"))
        ende = b.find("-->", i + 4);
      else if (rest.starts_with("<![CDATA["))
        ende = b.find("]]>", i + 9);
      else if (rest.starts_with("<?"))
        ende = b.find("?>", i + 2);
      else if (rest.starts_with("<!")) {
        // A DOCTYPE with its internal subset in brackets.
        const size_t klammer = b.find_first_of("[>", i);
        // With an internal subset the search goes to "]" first, since the declarations inside the
        // brackets have a ">" of their own.
        ende = klammer != std::string_view::npos && b[klammer] == '[' ? b.find("]", klammer) : klammer;
        if (ende != std::string_view::npos) ende = b.find('>', ende);
      }
      // An ordinary tag leaves ende at npos and only its "<" is passed, so references in its
      // attribute values are found too.
      if (ende == std::string_view::npos) {
        if (rest.starts_with("<!") || rest.starts_with("<?")) return std::nullopt;  // the parser says what is wrong
        continue;
      }
      // i lands on the start of the end mark and the loop goes on behind it; nothing inside the
      // skipped section is looked at.
      if (rest.starts_with("<!") || rest.starts_with("<?")) i = ende;
      continue;
    }
    if (b[i] != '&' || i + 1 >= b.size() || !nameZeichen(b[i + 1], true)) continue;
    size_t j = i + 2;
    while (j < b.size() && nameZeichen(b[j], false)) ++j;
    if (j >= b.size() || b[j] != ';') continue;  // a lone "&" the parser keeps as it stands
    const std::string_view name = b.substr(i + 1, j - i - 1);
    // The five names XML predefines; the parser has replaced these itself.
    if (name == "lt" || name == "gt" || name == "amp" || name == "quot" || name == "apos") continue;
    // "a &euro; b" gives offset 2 and the text "&euro;".
    return std::make_pair(i, std::string(b.substr(i, j - i + 1)));
  }
  return std::nullopt;
}

// UTF-16 by its mark, or without one by its first characters "<?" (the XML rules' own way
// to tell an encoding); nothing for a file of one byte per character.
std::optional<bool> utf16BigEndian(std::string_view b) {
  if (b.starts_with("\xFF\xFE")) return false;
  if (b.starts_with("\xFE\xFF")) return true;
  // The length 4 is spelled out because the literal contains NUL bytes, at which a view made from
  // a plain char pointer would end.
  if (b.starts_with(std::string_view("<\0?\0", 4))) return false;
  if (b.starts_with(std::string_view("\0<\0?", 4))) return true;
  return std::nullopt;
}

// The parser's fault in German.
const char* xmlFehlerText(pugi::xml_parse_status status) {
  switch (status) {
    case pugi::status_out_of_memory: return msg::NichtGenugSpeicher;
    case pugi::status_unrecognized_tag: return "unbekanntes Tag";
    case pugi::status_bad_pi: return "fehlerhafte Verarbeitungsanweisung";
    case pugi::status_bad_comment: return "fehlerhafter Kommentar";
    case pugi::status_bad_cdata: return "fehlerhafter CDATA-Abschnitt";
    case pugi::status_bad_doctype: return "fehlerhafte Dokumenttyp-Angabe";
    case pugi::status_bad_pcdata: return "fehlerhafter Text";
    case pugi::status_bad_start_element: return "fehlerhaftes Anfangs-Tag";
    case pugi::status_bad_attribute: return "fehlerhaftes Attribut";
    case pugi::status_bad_end_element: return "fehlerhaftes End-Tag";
    case pugi::status_end_element_mismatch: return "End-Tag passt nicht zum Anfangs-Tag";
    case pugi::status_no_document_element: return "kein Dokumentelement";
    default: return "Lesefehler";
  }
}

// Drops control characters and noncharacters from every text and attribute, with a message
// naming the line (from 1, as an editor counts) and the element or attribute.
void ohneSteuerzeichen(pugi::xml_node wurzel, std::string_view bytes, std::vector<std::string>& hinweise) {
  size_t gezaehlt = 0;
  int zeile = 1;
  // Counts on from where the last call stopped, so all messages together cost one pass over the
  // bytes. A negative offset, pugixml's sign for an unknown position, keeps the line reached so
  // far.
  auto zeileBei = [&](ptrdiff_t offset) {
    const size_t bis = offset < 0 ? gezaehlt : std::min(bytes.size(), static_cast<size_t>(offset));
    for (; gezaehlt < bis; ++gezaehlt)
      if (bytes[gezaehlt] == '\n') ++zeile;
    return zeile;
  };
  auto pruefe = [&](const char* wert, const char* feld, ptrdiff_t offset, auto&& setze) {
    bool weg = false;
    std::string rein = WithoutControls(wert, &weg);
    // Unless WithoutControls reports a removal through weg, the value stays untouched and no
    // message is made.
    if (!weg) return;
    hinweise.push_back(fmt::sprintf(
        msg::ZeilenMeldung, zeileBei(offset),
        fmt::sprintf("Feld \"%s\": Steuerzeichen entfernt, es gilt \"%s\".", feld, rein)));
    setze(rein);
  };
  // Document order keeps the offsets rising, so the lines are counted once.
  pugi::xml_node n = wurzel;
  while (n) {
    // An attribute is reported at its element's position and under its own name, a text under the
    // name of the element around it.
    if (n.type() == pugi::node_element) {
      for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        pruefe(a.value(), a.name(), n.offset_debug(), [&](const std::string& v) { a.set_value(v.c_str()); });
    } else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      pruefe(n.value(), n.parent().name(), n.offset_debug(), [&](const std::string& v) { n.set_value(v.c_str()); });
    }
    // Children first, then the next sibling, climbing where there is none. Without recursion, deep
    // nesting costs no stack; the climb past the document ends at the null node, which stops the
    // loop.
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && !n.next_sibling()) n = n.parent();
    if (n) n = n.next_sibling();
  }
}

}  // namespace

void TXmlDatei::Laden(const std::string& fileName, const std::string& anzeige) {
  const std::string& name = anzeige.empty() ? fileName : anzeige;
  // The limit is handed to the read itself, so an oversized file is refused before any decoding or
  // parsing.
  LadenAus(ReadBoundedFile(fileName, size_t(64) << 20, name), name);
}

void TXmlDatei::LadenAus(std::string bytes, const std::string& name) {
  name_ = name;
  // A mark names the encoding; a declaration that says otherwise was copied from elsewhere.
  const bool utf8Marke = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  // Removed so that the test for "<?xml" finds the declaration at the first byte.
  if (utf8Marke) bytes.erase(0, 3);
  bool utf16 = false;
  if (const auto be = utf16BigEndian(bytes)) {
    const bool marke = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    // Only a real mark is skipped. When the byte order was told from "<?", the first two bytes are
    // already the "<" and must stay.
    auto utf8 = text::fromUtf16(std::string_view(bytes).substr(marke ? 2 : 0), *be, text::LoneSurrogate::Refuse);
    if (!utf8) throw EXmlFehler(fmt::sprintf(msg::TextFileBadUtf16, name));
    bytes = std::move(*utf8);
    utf16 = true;
  }
  const std::string kodierung = deklarierteKodierung(bytes);
  // A decoded UTF-16 file may still declare "utf-16", which the last branch would refuse, so both
  // flags bypass the declaration.
  if (utf16 || utf8Marke) {
    // Decoded already, or UTF-8 by its mark.
  } else if (kodierung == "windows-1252" || kodierung == "cp1252")
    bytes = text::fromCp1252(bytes);
  else if (kodierung == "iso-8859-1" || kodierung == "latin1" || kodierung == "iso8859-1")
    bytes = text::fromLatin1(bytes);
  else if (!kodierung.empty() && kodierung != "utf-8" && kodierung != "utf8")
    throw EXmlFehler(fmt::sprintf(
        "Die Datei \"%s\" ist im Zeichensatz \"%s\" geschrieben, den Tessera nicht lesen kann.",
        name, kodierung));
  // Checked ahead of the parse, which is told to take the bytes as UTF-8.
  if (!text::isValidUtf8(bytes)) {
    int zeile = 1;
    // Looks for the first bad line. Cutting at line feeds splits no character, since that byte
    // never occurs inside a UTF-8 sequence. A last line without a line feed ends at the size, and
    // a then moves past it and ends the loop.
    for (size_t a = 0; a < bytes.size(); ++zeile) {
      const size_t e = std::min(bytes.find('\n', a), bytes.size());
      if (!text::isValidUtf8(std::string_view(bytes).substr(a, e - a))) break;
      a = e + 1;
    }
    throw EXmlFehler(fmt::sprintf(
        "Die Datei \"%s\" enthält in Zeile %d Zeichen, die nicht zu ihrem Zeichensatz (UTF-8) passen.",
        name, zeile));
  }
  // The encoding is fixed because the declaration may still name the code page the text had before
  // conversion. load_buffer parses a copy, so bytes stays intact for the line counts below.
  pugi::xml_parse_result r =
      doc_.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r)
    throw EXmlFehler(fmt::sprintf(
        "Die Datei \"%s\" ist keine gültige XML-Datei (%s in Zeile %d, bei Zeichen %d).", name,
        xmlFehlerText(r.status), zeileVon(bytes, static_cast<size_t>(r.offset)), static_cast<int>(r.offset)));
  if (!doc_.document_element())
    throw EXmlFehler(fmt::sprintf("Die Datei \"%s\" enthält kein XML-Element.", name));
  // Runs after the parse, so malformed text gets the parser's message first; fremderVerweis relies
  // on that when it gives up at an unfinished section.
  if (const auto verweis = fremderVerweis(bytes))
    throw EXmlFehler(fmt::sprintf(
        "Die Datei \"%s\" wurde nicht gelesen. Zeile %d: \"%s\" verweist auf eine Entität der "
        "Dokumenttyp-Angabe oder auf keine, und welches Zeichen gemeint ist, steht so nicht fest.",
        name, zeileVon(bytes, verweis->first), verweis->second));
  // Cleared here so that the object can load again: the messages belong to the last text that
  // passed every check.
  hinweise_.clear();
  ohneSteuerzeichen(doc_.document_element(), bytes, hinweise_);
  // The length after conversion and without a mark, so it can differ from the size of the file.
  bytes_ = bytes.size();
}

namespace xml {

namespace {

// The name without its namespace prefix: "l:Raum" is the table "Raum" of the namespace "l".
std::string_view ohnePraefix(std::string_view name) {
  const size_t p = name.find(':');
  return p == std::string_view::npos ? name : name.substr(p + 1);
}

}  // namespace

// Text, comments and the null node are no elements and never match, whatever name is asked for.
bool NameIst(const pugi::xml_node& n, std::string_view name) {
  return n.type() == pugi::node_element && text::sameAscii(ohnePraefix(n.name()), name);
}

pugi::xml_node Kind(const pugi::xml_node& n, std::string_view name) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (NameIst(c, name)) return c;
  // The null node can be searched again and gives null, so lookups can be chained without a test
  // in between.
  return {};
}

std::vector<pugi::xml_node> Kinder(const pugi::xml_node& n, std::string_view name) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (NameIst(c, name)) out.push_back(c);
  return out;
}

pugi::xml_attribute Attribut(const pugi::xml_node& n, std::string_view name) {
  for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
    if (text::sameAscii(ohnePraefix(a.name()), name)) return a;
  // The null attribute reads as an empty value, so a missing attribute and an empty one look alike
  // unless the caller tests the attribute itself.
  return {};
}

std::string Text(const pugi::xml_node& n) {
  std::string out;
  // Pieces split by children or CDATA are joined: "a<b>x</b>c" gives "ac".
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
  return out;
}

void Konvertierungsfehler(const TFundstelle& f, std::string_view text, const char* art) {
  throw EConvertError(fmt::sprintf(
      msg::NichtImportiert, f.Datei,
      fmt::sprintf("Tabelle \"%s\", Zeile %d, Feld \"%s\": \"%s\" ist %s.", f.Tabelle, f.Zeile,
                   f.Feld, std::string(text), art)));
}

bool AlsGanzzahl(std::string_view t, int& value) {
  if (t.empty()) return false;
  const char* b = t.data();
  const char* e = t.data() + t.size();
  // from_chars takes a minus sign but no plus, so a plus is stepped over here.
  if (*b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, value);
  // The whole text must be used up. "12a" returns false although value already holds 12, so
  // callers must go by the result; a number too large for int returns false as well.
  return ec == std::errc() && p == e && b != e;
}

bool AlsZahl(std::string_view t, double& value) {
  if (t.empty()) return false;
  std::string s(t);
  // Both separators become a point, so "1.234,5" turns into "1.234.5" and is refused: thousands
  // separators are not accepted.
  for (char& c : s)
    if (c == ',') c = '.';
  const char* b = s.data();
  const char* e = s.data() + s.size();
  if (*b == '+') ++b;
  // The fixed format takes no exponent; "1e3" stops at the "e" and fails the test for the end.
  auto [p, ec] = std::from_chars(b, e, value, std::chars_format::fixed);
  return ec == std::errc() && p == e && b != e;
}

bool AlsDatum(std::string_view t, double& value) {
  if (t.empty()) {
    value = LeeresDatum;
    return true;
  }
  int d = 0, m = 0, y = 0;
  // The start of the second search stays npos when the first dot is missing, which avoids a wrap
  // to 0.
  size_t p1 = t.find('.'), p2 = t.find('.', p1 == t.npos ? t.npos : p1 + 1);
  if (p1 == t.npos || p2 == t.npos) return false;
  if (!AlsGanzzahl(t.substr(0, p1), d) || !AlsGanzzahl(t.substr(p1 + 1, p2 - p1 - 1), m) ||
      !AlsGanzzahl(t.substr(p2 + 1), y))
    return false;
  // "1.9.24" becomes 1 September 2024, and 99 becomes 2099.
  if (y < 100) y += 2000;  // the short format's two-digit years
  return zeitlib::TryEncodeDate(y, m, d, value);
}

}  // namespace xml

}  // namespace tessera
