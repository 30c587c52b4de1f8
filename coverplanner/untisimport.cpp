#include "coverplanner/untisimport.h"

#include <unistd.h>

#include <charconv>
#include <optional>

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

// Columns a to b (from 1) of the OEM line, trimmed, a trailing ";" dropped, in UTF-8.
std::string untisSpalten(std::string_view zeile, size_t a, size_t b) {
  std::string_view s = a - 1 < zeile.size() ? zeile.substr(a - 1, b - a + 1) : std::string_view();
  s = untisTrim(s);
  if (!s.empty() && s.back() == ';') s = untisTrim(s.substr(0, s.size() - 1));
  return text::fromCp850(s);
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

std::string untisTag(std::string_view zeile) {
  if (zeile.size() >= 3 && untisTrim(zeile.substr(2, 1)) == "=") return {};
  return text::asciiUpper(zeile.substr(0, 2));
}

struct TUntisSatz {
  std::string zeile;
  explicit TUntisSatz(const char* code) : zeile(code) {}
  TUntisSatz& operator<<(const std::string& v) {
    AddField(zeile, v, ';');
    return *this;
  }
};

struct TUntisGruppe {
  std::string tag, position, raum, schluessel;
};

struct TUntisZeile {
  std::string klasse, lehrer, fach, raum;
  std::vector<const TUntisGruppe*> gruppen;
};

struct TUntisStunde {
  std::vector<TUntisZeile> zeilen;
  std::vector<TUntisGruppe> gruppen;
  int wochenstunden = 0;
};

// Spreads the placement groups over the rows: a group reaches the rows from the current one
// while their room (an empty one inherits from the row before) stays the same; the next group
// of the same day and period goes on where the last one stopped.
void untisVerteilen(TUntisStunde& s) {
  const size_t n = s.zeilen.size();
  size_t i = 0;
  std::string vorher;
  for (const TUntisGruppe& g : s.gruppen) {
    if (g.schluessel != vorher) i = 0;
    vorher = g.schluessel;
    if (i >= n) continue;
    s.zeilen[i].gruppen.push_back(&g);
    std::string raum = s.zeilen[i].raum;
    ++i;
    while (i < n) {
      const std::string eigen = s.zeilen[i].raum.empty() ? raum : s.zeilen[i].raum;
      if (eigen != raum) break;
      s.zeilen[i].gruppen.push_back(&g);
      raum = eigen;
      ++i;
    }
  }
}

void untisAbschliessen(TUntisStunde& s, int element, std::vector<std::string>& out) {
  if (s.zeilen.empty()) return;
  untisVerteilen(s);
  const std::string nr = std::to_string(element);
  std::string klasse;
  for (const TUntisZeile& z : s.zeilen) {
    if (!z.klasse.empty()) klasse = z.klasse;
    TUntisSatz u1("U1");
    u1 << nr << klasse << z.lehrer << "" << "" << z.fach << z.raum
       << std::to_string(s.wochenstunden);
    out.push_back(u1.zeile);
    if (z.gruppen.empty()) continue;
    TUntisSatz u2("U2");
    u2 << nr << std::to_string(z.gruppen.size());
    for (const TUntisGruppe* g : z.gruppen)
      u2 << untisZahl(g->tag, false) << untisZahl(g->position, false) << "1" << g->raum
         << z.lehrer << "";
    out.push_back(u2.zeile);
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

}  // namespace

std::vector<std::string> UntisZuTransfer(const std::vector<std::string>& zeilen) {
  std::vector<std::string> out, abteilungen, raeume, faecher, lehrer, klassen, stunden;
  TUntisStunde stunde;
  int element = 0;
  bool untis = false;
  for (size_t i = 0; i < zeilen.size(); ++i) {
    const std::string tag = untisTag(zeilen[i]);
    const std::string_view z = untisTrim(zeilen[i]);
    // The continuation line of a class, teacher or room, when the next line is one.
    auto folge = [&](const char* kennung) -> std::optional<std::string_view> {
      if (i + 1 < zeilen.size() && untisTag(zeilen[i + 1]) == kennung) return zeilen[++i];
      return std::nullopt;
    };
    if (tag == "B3") {
      TUntisSatz u0("U0");
      u0 << "" << "" << "" << untisZahl(untisSpalten(z, 5, 6), false) << "1" << "1"
         << untisZahl(untisSpalten(z, 3, 4), false) << "45" << "";
      out.push_back(u0.zeile);
    } else if (tag == "M0" || tag == "F0") {
      TUntisSatz s(tag == "M0" ? "A1" : "F1");
      s << "" << untisSpalten(z, 3, 7) << untisSpalten(z, 8, 25);
      (tag == "M0" ? abteilungen : faecher).push_back(s.zeile);
    } else if (tag == "K0") {
      TUntisSatz s("K1");
      s << "" << untisSpalten(z, 3, 7) << untisSpalten(z, 8, 25);
      const auto k1 = folge("K1");
      s << (k1 ? untisSpalten(*k1, 22, 25) : "") << "" << untisSpalten(z, 26, 30);
      klassen.push_back(s.zeile);
    } else if (tag == "L0") {
      TUntisSatz s("L1");
      s << "" << untisSpalten(z, 3, 7) << untisSpalten(z, 8, 25) << "" << "";
      const auto l1 = folge("L1");
      s << (l1 ? untisSpalten(*l1, 22, 25) : "")
        << (l1 ? untisZahl(untisSpalten(*l1, 14, 14), true) : "") << "" << ""
        << untisSpalten(z, 26, 30);
      lehrer.push_back(s.zeile);
    } else if (tag == "R0") {
      TUntisSatz s("R1");
      s << "" << untisSpalten(z, 3, 7) << untisSpalten(z, 8, 25);
      const auto r1 = folge("R1");
      s << (r1 ? untisSpalten(*r1, 22, 25) : "")
        << (r1 ? untisZahl(untisSpalten(*r1, 11, 13), true) : "");
      raeume.push_back(s.zeile);
    } else if (tag == "U0") {
      untisAbschliessen(stunde, element, stunden);
      stunde = {};
      stunde.wochenstunden = int(untisGanzzahl(untisSpalten(z, 8, 9)).value_or(0));
      ++element;
    } else if (tag == "U1") {
      // The row's columns are cut from the OEM text, so that a character is one column.
      const std::string_view roh = z.substr(0, std::min<size_t>(z.size(), 30));
      TUntisZeile r{untisSpalten(roh, 6, 10), untisSpalten(roh, 11, 15), untisSpalten(roh, 16, 20),
                    untisSpalten(roh, 21, 25), {}};
      if (r.raum.empty()) r.raum = untisSpalten(roh, 26, 30);
      stunde.zeilen.push_back(std::move(r));
    } else if (tag == "PL") {
      for (size_t start : {size_t(3), size_t(11), size_t(19)}) {
        const std::string_view g = start - 1 < z.size() ? z.substr(start - 1, 8) : std::string_view();
        TUntisGruppe gruppe{untisSpalten(g, 1, 1), untisSpalten(g, 2, 3), untisSpalten(g, 4, 8),
                            untisSpalten(g, 1, 3)};
        if (!gruppe.tag.empty() && !gruppe.position.empty()) stunde.gruppen.push_back(gruppe);
      }
    } else {
      continue;
    }
    untis = true;
  }
  untisAbschliessen(stunde, element, stunden);
  if (!untis) throw EConvertError("Die Datei enthält keine Zeile einer Untis-Datei.");
  for (auto* liste : {&abteilungen, &raeume, &faecher, &lehrer, &klassen, &stunden})
    out.insert(out.end(), liste->begin(), liste->end());
  return out;
}

namespace {

// A file written in UTF-8 (an editor's copy) goes back to the OEM code page first, so that a
// character is one column again.
bool untisAusUtf8(std::string& bytes) {
  if (!LooksLikeUtf8(bytes)) return false;
  std::string_view t = bytes;
  if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
  auto oem = text::toCp850(t);
  if (!oem) return false;
  bytes = std::move(*oem);
  return true;
}

bool konvertiere(const std::string& fileName, std::string& tempDatei, bool* utf8) {
  BusyScope busy;
  tempDatei.clear();
  std::string bytes;
  if (ReadFileContents(fileName, bytes) != 0) return false;
  const bool ausUtf8 = untisAusUtf8(bytes);
  if (utf8) *utf8 = ausUtf8;
  std::vector<std::string> saetze;
  try {
    saetze = UntisZuTransfer(untisZeilen(bytes));
  } catch (const EConvertError&) {
    return false;
  }
  // The transfer file is Windows-1252: a character it cannot hold refuses the file.
  for (const std::string& s : saetze)
    if (!text::fitsCp1252(s)) return false;
  const std::string name = CreateTempFileName("TSR");
  if (name.empty()) return false;
  if (ReplaceFileContents(name, JoinTextLines(saetze, TCodePage::Windows1252), 0600) != 0) {
    ::unlink(name.c_str());
    return false;
  }
  tempDatei = name;
  return true;
}

}  // namespace

bool ConvertUntisFile(const std::string& fileName, std::string& tempDatei) {
  return konvertiere(fileName, tempDatei, nullptr);
}

bool ImportUntisDatei(Plan& plan, const std::string& fileName) {
  std::string temp;
  bool utf8 = false;
  if (!konvertiere(fileName, temp, &utf8)) return false;
  struct Weg {
    std::string name;
    ~Weg() { ::unlink(name.c_str()); }
  } weg{temp};
  // The user chose the Untis file: the messages name it, and the window that opened it shows
  // a refusal once, in place of its own read error.
  TPTDImportModule m(plan);
  m.Anzeigename = fileName;
  m.QuelleUtf8 = utf8;
  m.FehlerZeigen = false;
  const int r = m.ImportTransfer(temp, true, true, true, true, false);
  if (r == ieAbgelehnt && !m.Fehler.empty()) throw EFremdDatei(m.Fehler);
  return r == ieFertig;
}

}  // namespace tessera::coverdesk
