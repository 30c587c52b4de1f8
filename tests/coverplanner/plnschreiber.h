// Writes plan files of the earlier planning program from a description, by the layout of
// that format, for the converter's tests, its fuzz seeds and its benchmark.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/text.h"

namespace tessera::testing_pln {

using Sperren = std::array<uint16_t, 6>;
using Maske = std::array<uint8_t, 7>;

// Day and position count from 1 here and from 0 in the file. The room is an index into the file's
// rooms, with -1 for none.
struct Platz {
  int tag = 1, position = 1;
  int16_t raum = -1;
  bool fixiert = false;
};

// Class, teacher, rooms and the next block member are indexes into the lists of Datei, with -1 for
// none. Nothing is checked, so tests can write references that lead nowhere. There may be fewer
// placements than dauer.
struct Element {
  std::string kurs;
  int16_t klasse = -1, lehrer = -1;
  std::vector<int16_t> raeume{};
  int16_t naechstes = -1;
  std::string kommentar;
  uint8_t dauer = 0, schueler = 0, flags = 0;
  Maske maske{};
  uint16_t zaehler = 1, nenner = 1;
  std::vector<Platz> plaetze{};
};

struct Klasse {
  std::string kuerzel{}, langname{};
  int32_t id = 0;
  int16_t abteilung = -1;
  Sperren sperren{};
  int16_t lehrer1 = -1, raum = -1, stundentafel = -1, integr = -1;
  uint8_t zeitrahmen = 0, schueler = 0;
};

// The key is a position in Datei::schluessel, not that key's id.
struct Soll {
  double stunden = 0;
  int32_t schluessel = -1;
};

struct Lehrer {
  std::string kuerzel{}, bemerkung{}, nachname{};
  int32_t id = 0;
  int16_t abteilung = -1;
  Sperren sperren{};
  uint8_t zeitrahmen = 0;
  std::vector<Soll> soll{};
  std::vector<int16_t> faecher{};
  // Number of extra zero bytes written at the end of the teacher's record.
  uint16_t rest = 0;
};

struct Raum {
  std::string kuerzel{}, langname{};
  int32_t id = 0;
  int16_t abteilung = -1;
  Sperren sperren{};
  uint8_t art = 0;
  int16_t gebaeude = -1;
  uint8_t kapazitaet = 0;
};

struct Fach {
  std::string kuerzel{}, langname{};
  int32_t id = 0;
  std::vector<int16_t> raeume{};
};

struct Tafel {
  std::string kuerzel{};
  int32_t id = 0;
  std::vector<std::pair<std::string, double>> eintraege{};
};

struct Name {
  std::string kuerzel{}, langname{};
  int32_t id = 0;
  uint8_t extra = 0;  // a building's walking time, a teacher key's type character
};

// Appends to b with the low byte first. Values are cut to their width without a check, so -1 as a
// word becomes FF FF.
class Out {
 public:
  std::string b;
  void byte(int v) { b += char(uint8_t(v)); }
  void word(int v) {
    byte(v & 0xFF);
    byte((v >> 8) & 0xFF);
  }
  void int32(int32_t v) {
    for (int i = 0; i < 4; ++i) byte(int((uint32_t(v) >> (8 * i)) & 0xFF));
  }
  void zeros(size_t n) { b.append(n, '\0'); }
  // The file's texts are Windows-1252.
  void text(const std::string& utf8) {
    // Converted before the length is taken, because the length counts bytes of the file's
    // encoding: "Müller" is 6 there but 7 in UTF-8. A text that cannot be converted is written as
    // "?".
    const std::string s = text::toCp1252(utf8).value_or("?");
    word(int(s.size()));
    b += s;
  }
  // Writes a six-byte real: the exponent plus 128, then 39 bits of fraction without the leading 1,
  // low byte first. For 4.5, frexp gives 0.5625 × 2^3, so the exponent byte is 131 and the
  // fraction 0.125 × 2^39 = 2^36, which leaves 0x10 in the last byte and zeros before it.
  void real(double v) {
    // Zero has no leading 1 to leave out, so it is written as six zero bytes instead of going
    // through the formula.
    if (v == 0) return zeros(6);
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e);  // v = m * 2^e, m in [0.5, 1)
    const auto frac = uint64_t(std::llround((2 * m - 1) * double(uint64_t{1} << 39)));
    byte(e + 128);
    for (int i = 0; i < 5; ++i) {
      int c = int((frac >> (8 * i)) & 0xFF);
      // The top bit of the last byte lies above the 39 bits of fraction and takes the sign: -4.5
      // ends in 0x90 where 4.5 ends in 0x10.
      if (i == 4 && v < 0) c |= 0x80;
      byte(c);
    }
  }
  void maske(const Maske& m) {
    for (uint8_t c : m) byte(c);
  }
  void sperren(const Sperren& s) {
    for (uint16_t w : s) word(w);
  }
  // Head of a collection, four words with the count written twice. The test of an oversized count
  // relies on these 8 bytes and on the first count standing at offset 2.
  void sammlung(size_t n) {
    word(7);
    word(int(n));
    word(int(n));
    word(10);
  }
  // Plain index lists have just one count before their values, without the head of a collection.
  void indexe(const std::vector<int16_t>& v) {
    word(int(v.size()));
    for (int16_t i : v) word(i);
  }
};

struct Datei {
  char version = '2';
  int positionen = 8, vormittag = 6, wochenbezug = 0, wochen = 40;
  Maske planMaske{};
  int tag = 1, monat = 8, jahr = 2026;
  int vonTag = 1, bisTag = 5;
  std::vector<Element> elemente{};
  std::vector<Klasse> klassen{};
  std::vector<Lehrer> lehrer{};
  std::vector<Raum> raeume{};
  std::vector<Fach> faecher{};
  std::vector<Tafel> tafeln{};
  std::vector<Name> abteilungen, gebaeude, schluessel;

  // Versions are compared as characters, which works because '%', the apostrophe, '1', '2' and '3'
  // ascend in this order.
  bool mitId() const { return version >= '2'; }

  // The order and widths of the writes are the format: a byte more or less shifts whatever
  // follows. Lessons come before the classes, teachers and rooms they refer to, so their indexes
  // can be checked only once the later lists have been read.
  std::string Bytes() const {
    Out o;
    o.word(1);
    o.byte(version);
    o.text("Schule");
    o.text("");
    o.byte(positionen);
    o.byte(vormittag);
    // Runs of zeros stand for fields that the description does not offer; their lengths still have
    // to be right.
    o.zeros(19);
    o.byte(wochenbezug);
    o.byte(wochen);
    o.zeros(1);
    o.maske(planMaske);
    o.byte(tag);
    o.byte(monat);
    o.word(jahr);
    o.zeros(16 * 256 + 7 + 4 + 20 + 2);
    if (version > '%') o.zeros(14);
    if (version >= '2') {
      o.byte(vonTag);
      o.byte(bisTag);
      o.zeros(11 + 2 + 21 + 16);
    }
    o.sammlung(elemente.size());
    for (const Element& e : elemente) {
      o.word(2);
      o.text(e.kurs);
      o.word(e.klasse);
      o.word(e.lehrer);
      o.word(-1);
      o.sammlung(e.raeume.size());
      for (int16_t r : e.raeume) o.word(r);
      o.word(e.naechstes);
      o.text(e.kommentar);
      o.byte(e.dauer);
      o.byte(e.schueler);
      o.zeros(5);
      o.byte(e.flags);
      o.zeros(1);
      o.maske(e.maske);
      o.word(e.zaehler);
      o.word(e.nenner);
      o.zeros(14);
      o.sammlung(e.plaetze.size());
      for (const Platz& p : e.plaetze) {
        o.word(3);
        // Day and position share a byte, each less one: day 3, position 5 gives 0x24. Position 17
        // or more would spill into the day's bits.
        o.byte(((p.tag - 1) << 4) | (p.position - 1));
        o.word(p.raum);
        o.byte(p.fixiert ? 1 : 0);
      }
    }
    // Common head of the master data records. The id is left out before version '2', which makes
    // those records four bytes shorter.
    auto kopf = [&](const std::string& kuerzel, int32_t id) {
      o.word(4);
      o.text(kuerzel);
      if (mitId()) o.int32(id);
    };
    o.sammlung(klassen.size());
    for (const Klasse& k : klassen) {
      kopf(k.kuerzel, k.id);
      o.indexe({});
      o.text(k.langname);
      o.word(k.abteilung);
      o.sperren(k.sperren);
      o.zeros(4);
      o.word(k.lehrer1);
      o.word(k.raum);
      o.word(k.stundentafel);
      o.word(k.integr);
      o.byte(k.zeitrahmen);
      o.byte(k.schueler);
    }
    o.sammlung(lehrer.size());
    for (const Lehrer& l : lehrer) {
      kopf(l.kuerzel, l.id);
      o.indexe({});
      o.text(l.bemerkung);
      o.word(l.abteilung);
      o.sperren(l.sperren);
      o.zeros(4);
      o.text(l.nachname);
      o.byte(l.zeitrahmen);
      o.zeros(2);
      o.sammlung(l.soll.size());
      for (const Soll& s : l.soll) {
        o.word(5);
        o.real(s.stunden);
        o.int32(s.schluessel);
      }
      o.indexe(l.faecher);
      o.zeros(24 + 8 + 10);
      // The length of the rest comes first, then four fixed bytes, then the rest itself.
      o.word(l.rest);
      o.zeros(4);
      o.zeros(l.rest);
    }
    o.sammlung(raeume.size());
    for (const Raum& r : raeume) {
      kopf(r.kuerzel, r.id);
      o.indexe({});
      o.text(r.langname);
      o.word(r.abteilung);
      o.sperren(r.sperren);
      o.zeros(4);
      o.byte(r.art);
      // Up to version '2' four zero bytes stand here, from '3' on the two-byte building index, so
      // the record length depends on the version.
      if (version <= '2')
        o.zeros(4);
      else
        o.word(r.gebaeude);
      o.byte(r.kapazitaet);
    }
    o.sammlung(faecher.size());
    for (const Fach& f : faecher) {
      kopf(f.kuerzel, f.id);
      o.indexe({});
      o.text(f.langname);
      o.indexe(f.raeume);
    }
    o.sammlung(tafeln.size());
    for (const Tafel& t : tafeln) {
      kopf(t.kuerzel, t.id);
      o.sammlung(t.eintraege.size());
      for (const auto& [code, soll] : t.eintraege) {
        o.word(6);
        o.text(code);
        o.real(soll);
      }
    }
    o.sammlung(abteilungen.size());
    for (const Name& a : abteilungen) {
      kopf(a.kuerzel, a.id);
      o.text(a.langname);
    }
    o.sammlung(gebaeude.size());
    for (const Name& g : gebaeude) {
      kopf(g.kuerzel, g.id);
      o.text(g.langname);
      o.byte(g.extra);
    }
    o.sammlung(schluessel.size());
    for (const Name& s : schluessel) {
      kopf(s.kuerzel, s.id);
      o.text(s.langname);
      o.byte(s.extra);
    }
    return o.b;
  }
};

// A school of `klassen` classes with four lessons each, for the benchmark and the seeds.
inline Datei GrosseDatei(int klassen) {
  Datei d;
  d.version = '3';
  for (int i = 0; i < 8; ++i) d.faecher.push_back({"F" + std::to_string(i), "Fach", i + 1, {}});
  for (int i = 0; i < klassen; ++i) {
    d.klassen.push_back({"K" + std::to_string(i), "Klasse", i + 1});
    d.lehrer.push_back({"L" + std::to_string(i), "", "Lehrer", i + 1});
    d.raeume.push_back({"R" + std::to_string(i), "Raum", i + 1});
    // Lesson j lies on day j + 1 in positions 1 and 2, the second one pinned. Class, teacher and
    // room share the index i, so no two classes compete for a teacher or room, and both hours of a
    // lesson are placed.
    for (int j = 0; j < 4; ++j) {
      Element e;
      e.kurs = "F" + std::to_string(j);
      e.klasse = int16_t(i);
      e.lehrer = int16_t(i);
      e.dauer = 2;
      e.plaetze = {{j + 1, 1, int16_t(i), false}, {j + 1, 2, int16_t(i), true}};
      d.elemente.push_back(e);
    }
  }
  return d;
}

}  // namespace tessera::testing_pln
