// The XML files of the state school databases through pugixml: loaded with their declared
// code page, element names compared without case, and the cell kinds of their tables with
// German conversion errors that name file, table, row and field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "foundation/core/errors.h"

namespace tessera {

class EXmlFehler : public Exception { using Exception::Exception; };

// The document of one file; ISO-8859-1 and Windows-1252 declarations are converted, any
// other text must be UTF-8. Raises EXmlFehler naming the file, EFOpenError for a file that
// cannot be read or is over 64 MiB.
class TXmlDatei {
 public:
  // `anzeige`, when given, is the name the messages use (the package a file came from).
  void Laden(const std::string& fileName, const std::string& anzeige = {});
  // The same from bytes; name is what messages call the source.
  void LadenAus(std::string bytes, const std::string& name);
  const std::string& Name() const { return name_; }
  // The bytes of the text the document was parsed from.
  size_t Bytes() const { return bytes_; }
  pugi::xml_node Wurzel() const { return doc_.document_element(); }
  pugi::xml_node Dokument() const { return doc_; }
  // The line messages of the load: a text or attribute that held control characters or
  // noncharacters (also as character references) is kept without them.
  const std::vector<std::string>& Hinweise() const { return hinweise_; }

 private:
  pugi::xml_document doc_;
  std::string name_;
  std::vector<std::string> hinweise_;
  size_t bytes_ = 0;
};

namespace xml {

bool NameIst(const pugi::xml_node& n, std::string_view name);
// The first element child of that name, ignoring case; empty when none.
pugi::xml_node Kind(const pugi::xml_node& n, std::string_view name);
// Element children of that name, ignoring case, in document order.
std::vector<pugi::xml_node> Kinder(const pugi::xml_node& n, std::string_view name);
// The attribute of that name, ignoring case.
pugi::xml_attribute Attribut(const pugi::xml_node& n, std::string_view name);
// The element's text: its character data, without the markup of children.
std::string Text(const pugi::xml_node& n);
// Every element below n (not n itself) in document order, without recursion.
template <class F>
void FuerAlleElemente(const pugi::xml_node& n, F&& f) {
  pugi::xml_node cur = n.first_child();
  while (cur && cur != n) {
    if (cur.type() == pugi::node_element && !f(cur)) return;
    if (cur.first_child()) {
      cur = cur.first_child();
      continue;
    }
    while (cur != n && !cur.next_sibling()) cur = cur.parent();
    if (cur == n) return;
    cur = cur.next_sibling();
  }
}

// Where a value came from, for the conversion errors.
struct TFundstelle {
  std::string Datei, Tabelle;
  int Zeile = 0;  // from 1
  std::string Feld;
};

// Raises EConvertError with the place and the text that did not convert.
[[noreturn]] void Konvertierungsfehler(const TFundstelle& f, std::string_view text,
                                       const char* art);
// Decimal integer; nothing else, not even blanks around it.
bool AlsGanzzahl(std::string_view text, int& value);
// "," or "." as decimal separator.
bool AlsZahl(std::string_view text, double& value);
// "dd.mm.yyyy"; the empty date for an empty text.
bool AlsDatum(std::string_view text, double& value);

}  // namespace xml

}  // namespace tessera
