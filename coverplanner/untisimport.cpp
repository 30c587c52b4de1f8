#include "coverplanner/untisimport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

#include <fmt/printf.h>

#include "coverplanner/vertretungsrahmen.h"
#include "exchange/ptdimport.h"
#include "foundation/core/errors.h"
#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "foundation/io/atomicfile.h"
#include "foundation/io/filecontents.h"
#include "foundation/io/textlines.h"
#include "foundation/system/toolbox.h"

namespace tessera::coverdesk {

namespace {

bool untisLeer(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view untisTrim(std::string_view s) {
  while (!s.empty() && untisLeer(s.front())) s.remove_prefix(1);
  while (!s.empty() && untisLeer(s.back())) s.remove_suffix(1);
  return s;
}

// The lines hold one byte per column: code page 850, or for a file in UTF-8 whose characters
// that code page lacks, each non-ASCII character as a byte of its own table.
struct TUntisZeichen {
  std::vector<std::string> utf8;  // the characters of the bytes 0x80 and up; empty: code page 850
  std::string Text(std::string_view s) const {
    if (utf8.empty()) return text::fromCp850(s);
    std::string out;
    for (char c : s) {
      const auto b = static_cast<unsigned char>(c);
      out += b < 0x80 ? std::string(1, c) : utf8[b - 0x80];
    }
    return out;
  }
};

// A conversion the transfer import could not take; the text speaks of the Untis file.
struct EUntisGrenze : EConvertError {
  using EConvertError::EConvertError;
};

// Columns a to b (from 1) of the line, trimmed, a trailing ";" dropped, in UTF-8.
std::string untisSpalten(const TUntisZeichen& zs, std::string_view zeile, size_t a, size_t b) {
  std::string_view s = a - 1 < zeile.size() ? zeile.substr(a - 1, b - a + 1) : std::string_view();
  s = untisTrim(s);
  if (!s.empty() && s.back() == ';') s = untisTrim(s.substr(0, s.size() - 1));
  return zs.Text(s);
}

// Where a field of a transfer record stands in the Untis file: its line (from 1) and columns
// (none for a value the conversion gives).
struct TUntisOrt {
  int zeile = 0;
  size_t von = 0, bis = 0;
};

// A field's text with its place.
struct TUntisFeld {
  std::string text;
  TUntisOrt ort;
  bool empty() const { return text.empty(); }
};

// Columns a to b of line `nr` (from 1) as untisSpalten reads them, with their place.
TUntisFeld untisFeld(const TUntisZeichen& zs, std::string_view zeile, size_t a, size_t b, int nr) {
  return {untisSpalten(zs, zeile, a, b), {nr, a, b}};
}

std::optional<long long> untisGanzzahl(const std::string& s) {
  if (s.empty()) return std::nullopt;
  const char* begin = s.data() + (s[0] == '+' ? 1 : 0);
  long long v = 0;
  auto [end, ec] = std::from_chars(begin, s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || begin == end) return std::nullopt;
  return v;
}

// A number field; `leerErlaubt`: an empty field stays empty.
std::string untisZahl(const std::string& feld, bool leerErlaubt) {
  if (feld.empty() && leerErlaubt) return {};
  const auto v = untisGanzzahl(feld);
  if (!v) throw EConvertError("\"" + feld + "\" ist keine gültige Zahl.");
  return std::to_string(*v);
}
TUntisFeld untisZahl(const TUntisFeld& feld, bool leerErlaubt) {
  return {untisZahl(feld.text, leerErlaubt), feld.ort};
}

std::string untisTag(std::string_view zeile) {
  if (zeile.size() >= 3 && untisTrim(zeile.substr(2, 1)) == "=") return {};
  return text::asciiUpper(zeile.substr(0, 2));
}

// A transfer record and, per field (its code first), the place the field came from; a value
// the conversion gives stands at the record's line.
struct TUntisSatz {
  std::string zeile;
  std::vector<TUntisOrt> orte;
  TUntisSatz(const char* code, int nr) : zeile(code), orte{{nr, 0, 0}} {}
  TUntisSatz& operator<<(const std::string& v) {
    AddField(zeile, v, ';');
    orte.push_back({orte[0].zeile, 0, 0});
    return *this;
  }
  TUntisSatz& operator<<(const TUntisFeld& v) {
    AddField(zeile, v.text, ';');
    orte.push_back(v.ort.zeile > 0 ? v.ort : TUntisOrt{orte[0].zeile, 0, 0});
    return *this;
  }
};

struct TUntisGruppe {
  TUntisFeld tag, position, raum;
  std::string schluessel;
};

struct TUntisZeile {
  TUntisFeld klasse, lehrer, fach, raum;
  int nr = 0;  // its line, from 1
  std::vector<const TUntisGruppe*> gruppen;
};

struct TUntisStunde {
  std::vector<TUntisZeile> zeilen;
  std::vector<TUntisGruppe> gruppen;
  int wochenstunden = 0;
  int zeile = 0;  // of its U0 line, from 1
};

// What the records will need: every placement given to a row writes at least nine characters,
// so the spread stops before it holds more than the transfer file may.
struct TUntisUmfang {
  size_t bytes = 0, zuteilungen = 0;
  void Zuteilung() {
    if (++zuteilungen * 9 > TransferGrenzen.MaxBytes) zuGross();
  }
  void Satz(const TUntisSatz& satz) {
    bytes += satz.zeile.size() + 2;
    if (bytes > TransferGrenzen.MaxBytes) zuGross();
  }
  [[noreturn]] static void zuGross() {
    throw EUntisGrenze(fmt::sprintf(
        "Die Stunden der Datei verteilen ihre Verplanungen auf so viele Unterrichtszeilen, dass "
        "die Umwandlung mehr als die erlaubten %zu Bytes ergäbe.",
        TransferGrenzen.MaxBytes));
  }
};

// Spreads the placement groups over the rows: a group reaches the rows from the current one
// while their room (an empty one inherits from the row before) stays the same; the next group
// of the same day and period goes on where the last one stopped.
void untisVerteilen(TUntisStunde& s, TUntisUmfang& umfang) {
  const size_t n = s.zeilen.size();
  size_t i = 0;
  std::string vorher;
  for (const TUntisGruppe& g : s.gruppen) {
    if (g.schluessel != vorher) i = 0;
    vorher = g.schluessel;
    if (i >= n) continue;
    umfang.Zuteilung();
    s.zeilen[i].gruppen.push_back(&g);
    std::string raum = s.zeilen[i].raum.text;
    ++i;
    while (i < n) {
      const std::string eigen = s.zeilen[i].raum.empty() ? raum : s.zeilen[i].raum.text;
      if (eigen != raum) break;
      umfang.Zuteilung();
      s.zeilen[i].gruppen.push_back(&g);
      raum = eigen;
      ++i;
    }
  }
}

void untisAbschliessen(TUntisStunde& s, int element, std::vector<TUntisSatz>& out,
                       TUntisUmfang& umfang) {
  if (s.zeilen.empty()) return;
  untisVerteilen(s, umfang);
  const std::string nr = std::to_string(element);
  TUntisFeld klasse;
  for (const TUntisZeile& z : s.zeilen) {
    if (!z.klasse.empty()) klasse = z.klasse;
    TUntisSatz u1("U1", z.nr);
    u1 << nr << klasse << z.lehrer << "" << "" << z.fach << z.raum
       << std::to_string(s.wochenstunden);
    umfang.Satz(u1);
    out.push_back(std::move(u1));
    if (z.gruppen.empty()) continue;
    TUntisSatz u2("U2", z.nr);
    u2 << nr << std::to_string(z.gruppen.size());
    for (const TUntisGruppe* g : z.gruppen)
      u2 << untisZahl(g->tag, false) << untisZahl(g->position, false) << "1" << g->raum
         << z.lehrer << "";
    if (u2.zeile.size() > TransferGrenzen.MaxLineLength)
      throw EUntisGrenze(fmt::sprintf(
          "Zeile %d: Die Stunde gibt einer ihrer Unterrichtszeilen %zu Verplanungen; so viele "
          "nimmt eine Zeile der Transferdatei nicht auf.",
          s.zeile, z.gruppen.size()));
    umfang.Satz(u2);
    out.push_back(std::move(u2));
  }
}

std::vector<std::string> untisZeilen(std::string_view bytes) {
  std::vector<std::string> zeilen;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    zeilen.emplace_back(bytes.substr(start, i - start));
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) zeilen.emplace_back(bytes.substr(start));
  return zeilen;
}

std::vector<TUntisSatz> untisZuTransfer(const std::vector<std::string>& zeilen,
                                        const TUntisZeichen& zs) {
  std::vector<TUntisSatz> out, abteilungen, raeume, faecher, lehrer, klassen, stunden;
  TUntisStunde stunde;
  TUntisUmfang umfang;
  int element = 0;
  bool untis = false;
  for (size_t i = 0; i < zeilen.size(); ++i) try {
    const int nr = static_cast<int>(i) + 1;
    // Columns of the line read last: the continuation line after `folge`.
    auto feld = [&](std::string_view zeile, size_t a, size_t b) {
      return untisFeld(zs, zeile, a, b, static_cast<int>(i) + 1);
    };
    auto hier = [&](std::string_view zeile, size_t a, size_t b) { return untisFeld(zs, zeile, a, b, nr); };
    const std::string tag = untisTag(zeilen[i]);
    const std::string_view z = untisTrim(zeilen[i]);
    // A tab stands for as many columns as the editor that wrote it thought: the columns are
    // a guess from there on.
    auto spalten = [&](std::string_view zeile) {
      if (untisTrim(zeile).find('\t') != std::string_view::npos)
        throw EUntisGrenze(fmt::sprintf(
            "Zeile %d enthält einen Tabulator; ihre Spalten lassen sich so nicht lesen.",
            static_cast<int>(i) + 1));
      return zeile;
    };
    static constexpr std::string_view Gelesen[] = {"B3", "M0", "F0", "K0", "L0", "R0", "U0", "U1", "PL"};
    if (std::find(std::begin(Gelesen), std::end(Gelesen), tag) != std::end(Gelesen)) spalten(z);
    // The continuation line of a class, teacher or room, when the next line is one.
    auto folge = [&](const char* kennung) -> std::optional<std::string_view> {
      if (i + 1 < zeilen.size() && untisTag(zeilen[i + 1]) == kennung) return spalten(zeilen[++i]);
      return std::nullopt;
    };
    if (tag == "B3") {
      TUntisSatz u0("U0", nr);
      u0 << "" << "" << "" << untisZahl(hier(z, 5, 6), false) << "1" << "1"
         << untisZahl(hier(z, 3, 4), false) << "45" << "";
      out.push_back(std::move(u0));
    } else if (tag == "M0" || tag == "F0") {
      TUntisSatz s(tag == "M0" ? "A1" : "F1", nr);
      s << "" << hier(z, 3, 7) << hier(z, 8, 25);
      (tag == "M0" ? abteilungen : faecher).push_back(std::move(s));
    } else if (tag == "K0") {
      TUntisSatz s("K1", nr);
      s << "" << hier(z, 3, 7) << hier(z, 8, 25);
      const auto k1 = folge("K1");
      s << (k1 ? feld(*k1, 22, 25) : TUntisFeld{}) << "" << hier(z, 26, 30);
      klassen.push_back(std::move(s));
    } else if (tag == "L0") {
      TUntisSatz s("L1", nr);
      s << "" << hier(z, 3, 7) << hier(z, 8, 25) << "" << "";
      const auto l1 = folge("L1");
      s << (l1 ? feld(*l1, 22, 25) : TUntisFeld{}) << (l1 ? untisZahl(feld(*l1, 14, 14), true) : TUntisFeld{})
        << "" << "" << hier(z, 26, 30);
      lehrer.push_back(std::move(s));
    } else if (tag == "R0") {
      TUntisSatz s("R1", nr);
      s << "" << hier(z, 3, 7) << hier(z, 8, 25);
      const auto r1 = folge("R1");
      s << (r1 ? feld(*r1, 22, 25) : TUntisFeld{}) << (r1 ? untisZahl(feld(*r1, 11, 13), true) : TUntisFeld{});
      raeume.push_back(std::move(s));
    } else if (tag == "U0") {
      untisAbschliessen(stunde, element, stunden, umfang);
      stunde = {};
      stunde.zeile = nr;
      stunde.wochenstunden = int(untisGanzzahl(untisSpalten(zs, z, 8, 9)).value_or(0));
      ++element;
    } else if (tag == "U1") {
      // The row's columns are cut from the OEM text, so that a character is one column.
      const std::string_view roh = z.substr(0, std::min<size_t>(z.size(), 30));
      TUntisZeile r{hier(roh, 6, 10), hier(roh, 11, 15), hier(roh, 16, 20), hier(roh, 21, 25), nr, {}};
      if (r.raum.empty()) r.raum = hier(roh, 26, 30);
      stunde.zeilen.push_back(std::move(r));
    } else if (tag == "PL") {
      for (size_t start : {size_t(3), size_t(11), size_t(19)}) {
        const std::string_view g = start - 1 < z.size() ? z.substr(start - 1, 8) : std::string_view();
        // Read from the group's eight columns, placed at the line's.
        auto gruppenFeld = [&](size_t a, size_t b) {
          TUntisFeld f = hier(g, a, b);
          f.ort.von += start - 1;
          f.ort.bis += start - 1;
          return f;
        };
        TUntisGruppe gruppe{gruppenFeld(1, 1), gruppenFeld(2, 3), gruppenFeld(4, 8), untisSpalten(zs, g, 1, 3)};
        if (gruppe.tag.empty() || gruppe.position.empty()) continue;
        // Converted here, so that a fault names this line.
        gruppe.tag = untisZahl(gruppe.tag, false);
        gruppe.position = untisZahl(gruppe.position, false);
        stunde.gruppen.push_back(gruppe);
      }
    } else {
      continue;
    }
    untis = true;
  } catch (const EUntisGrenze&) {
    throw;
  } catch (const EConvertError& e) {
    throw EUntisGrenze(fmt::sprintf("Zeile %d: %s", static_cast<int>(i) + 1, e.what()));
  }
  untisAbschliessen(stunde, element, stunden, umfang);
  if (!untis) throw EConvertError("Die Datei enthält keine Zeile einer Untis-Datei.");
  for (auto* liste : {&out, &abteilungen, &raeume, &faecher, &lehrer, &klassen})
    for (const TUntisSatz& satz : *liste) umfang.Satz(satz);
  for (auto* liste : {&abteilungen, &raeume, &faecher, &lehrer, &klassen, &stunden})
    out.insert(out.end(), std::make_move_iterator(liste->begin()), std::make_move_iterator(liste->end()));
  return out;
}

}  // namespace

std::vector<std::string> UntisZuTransfer(const std::vector<std::string>& zeilen) {
  std::vector<std::string> out;
  for (TUntisSatz& satz : untisZuTransfer(zeilen, TUntisZeichen{})) out.push_back(std::move(satz.zeile));
  return out;
}

namespace {

// A file written in UTF-8 (an editor's copy) goes back to the OEM code page when that holds
// every character, so that a character is one column again; else each character outside
// ASCII becomes one byte of a table of the file's own, up to 128 of them. False when the
// file is no UTF-8.
bool untisAusUtf8(std::string& bytes, TUntisZeichen& zs, const std::string& fileName, std::string& grund) {
  if (!LooksLikeUtf8(bytes)) return false;
  std::string_view t = bytes;
  if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
  if (auto oem = text::toCp850(t)) {
    bytes = std::move(*oem);
    return true;
  }
  std::string eigen;
  eigen.reserve(t.size());
  std::map<std::string, char, std::less<>> tabelle;
  for (size_t i = 0; i < t.size();) {
    const auto c = static_cast<unsigned char>(t[i]);
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (n == 1) {
      eigen += t[i++];
      continue;
    }
    const std::string_view zeichen = t.substr(i, n);
    i += n;
    auto it = tabelle.find(zeichen);
    if (it == tabelle.end()) {
      if (zs.utf8.size() == 0x80) {
        grund = fmt::sprintf(
            "Die Datei \"%s\" ist in UTF-8 geschrieben und enthält mehr als 128 verschiedene "
            "Zeichen außerhalb von ASCII; ihre Spalten lassen sich so nicht lesen.",
            fileName);
        return true;
      }
      it = tabelle.emplace(std::string(zeichen), static_cast<char>(0x80 + zs.utf8.size())).first;
      zs.utf8.emplace_back(zeichen);
    }
    eigen += it->second;
  }
  bytes = std::move(eigen);
  return true;
}

// `grund`, when the file is refused for a reason the user should read: the file's own size,
// line lengths or what its lessons would become; empty for a file that is no Untis file.
bool konvertiere(const std::string& fileName, std::string& tempDatei, std::string* quelle, std::string* grund,
                 std::vector<std::vector<TUntisOrt>>* orte) {
  BusyScope busy;
  tempDatei.clear();
  std::string meldung;
  struct Melden {
    std::string& meldung;
    std::string* grund;
    ~Melden() {
      if (grund) *grund = meldung;
    }
  } melden{meldung, grund};
  const TTextFileLimits& g = TransferGrenzen;
  struct stat st {};
  if (::stat(fileName.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_size) > g.MaxBytes) {
    meldung = fmt::sprintf(msg::TextFileTooLarge, fileName, static_cast<size_t>(st.st_size), g.MaxBytes);
    return false;
  }
  std::string bytes;
  if (ReadFileContents(fileName, bytes) != 0) return false;
  // An editor's "Unicode": read on as the UTF-8 it becomes.
  std::string kodierung;
  try {
    if (auto utf8 = Utf16WithMarkToUtf8(bytes, fileName)) {
      bytes = "\xEF\xBB\xBF" + *utf8;
      kodierung = "UTF-16";
    }
  } catch (const EFOpenError& e) {
    meldung = e.what();
    return false;
  }
  // NUL is no character of any text: a file holding one is of another kind, wherever it stands.
  if (bytes.find('\0') != std::string::npos) {
    meldung = fmt::sprintf(msg::TextFileNotText, fileName);
    return false;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    const std::vector<std::string> zeilen = untisZeilen(std::string_view(bytes).substr(3));
    for (size_t i = 0; i < zeilen.size(); ++i)
      if (!text::isValidUtf8(zeilen[i])) {
        meldung = fmt::sprintf(msg::TextFileBadUtf8, fileName, static_cast<int>(i) + 1);
        return false;
      }
  }
  TUntisZeichen zs;
  const bool ausUtf8 = untisAusUtf8(bytes, zs, fileName, meldung);
  if (!meldung.empty()) return false;
  if (ausUtf8 && kodierung.empty()) kodierung = "UTF-8";
  if (quelle) *quelle = kodierung;
  const std::vector<std::string> zeilen = untisZeilen(bytes);
  for (size_t i = 0; i < zeilen.size(); ++i)
    if (zeilen[i].size() > g.MaxLineLength) {
      meldung = fmt::sprintf(msg::TextLineTooLong, fileName, static_cast<int>(i) + 1, zeilen[i].size(), g.MaxLineLength);
      return false;
    }
  std::vector<TUntisSatz> saetze;
  try {
    saetze = untisZuTransfer(zeilen, zs);
  } catch (const EUntisGrenze& e) {
    meldung = fmt::sprintf("Die Datei \"%s\" wurde nicht importiert, der Plan bleibt unverändert.\n%s",
                           fileName, e.what());
    return false;
  } catch (const EConvertError&) {
    return false;
  }
  // UTF-8 holds every character of either code page; the import reads it by its mark.
  const std::string name = CreateTempFileName("TSR");
  if (name.empty()) return false;
  std::vector<std::string> text;
  text.reserve(saetze.size());
  for (TUntisSatz& satz : saetze) text.push_back(std::move(satz.zeile));
  if (ReplaceFileContents(name, "\xEF\xBB\xBF" + JoinTextLines(text, TCodePage::Utf8), 0600) != 0) {
    ::unlink(name.c_str());
    return false;
  }
  if (orte) {
    orte->clear();
    for (TUntisSatz& satz : saetze) orte->push_back(std::move(satz.orte));
  }
  tempDatei = name;
  return true;
}

}  // namespace

bool ConvertUntisFile(const std::string& fileName, std::string& tempDatei) {
  return konvertiere(fileName, tempDatei, nullptr, nullptr, nullptr);
}

bool ImportUntisDatei(Plan& plan, const std::string& fileName) {
  std::string temp, kodierung, grund;
  std::vector<std::vector<TUntisOrt>> orte;
  if (!konvertiere(fileName, temp, &kodierung, &grund, &orte)) {
    if (!grund.empty()) throw EFremdDatei(grund);
    return false;
  }
  struct Weg {
    std::string name;
    ~Weg() { ::unlink(name.c_str()); }
  } weg{temp};
  // The user chose the Untis file: the messages name it, and the window that opened it shows
  // a refusal once, in place of its own read error.
  TPTDImportModule m(plan);
  m.Anzeigename = fileName;
  m.QuelleKodierung = kodierung;
  m.FehlerZeigen = false;
  // Messages name the Untis file's lines and columns, not the converted records' fields.
  m.Herkunft = [&orte](int zeile, int feld) -> TFeldOrt {
    if (zeile < 0 || static_cast<size_t>(zeile) >= orte.size()) return {zeile + 1, {}};
    const std::vector<TUntisOrt>& satz = orte[static_cast<size_t>(zeile)];
    const TUntisOrt& o = feld >= 0 && static_cast<size_t>(feld) < satz.size() ? satz[static_cast<size_t>(feld)] : satz[0];
    if (feld < 0 || o.bis == 0) return {o.zeile, {}};
    return {o.zeile, o.von == o.bis ? fmt::sprintf("Spalte %zu", o.von) : fmt::sprintf("Spalten %zu bis %zu", o.von, o.bis)};
  };
  const int r = m.ImportTransfer(temp, true, true, true, true, false);
  if (r == ieAbgelehnt && !m.Fehler.empty()) throw EFremdDatei(m.Fehler);
  // A file of no records opens as the new plan it made, empty, as before.
  return r == ieFertig || r == ieLeer;
}

}  // namespace tessera::coverdesk
