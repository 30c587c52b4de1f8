/*
 * Exercises a table that describes a record's stored fields once and from it reads older versions,
 * writes the current one and computes the least size. The sample record combines plain fields,
 * members whose stored form changed between versions, dropped fields, a list of rows, a computing
 * step and a hand-written entry. Expected bytes come from an encoder that is called field by
 * field, or that replays the table at a given version. Entries take effect in the order they were
 * added, so the order in the table is the byte layout.
 */
#include "foundation/io/fieldtable.h"

#include <gtest/gtest.h>

#include "foundation/core/errors.h"
#include "model/encoder.h"

namespace tessera {

namespace {

enum class Art { Keine = 0, Kurs = 1, Klasse = 2 };

struct Zeile {
  int32_t Start = 0;
  uint8_t Marke = 0;
};

struct Satz {
  int32_t Nummer = 0;
  std::string Name;
  int32_t Farbe = 7;
  float Wochen = 40;
  Art Typ = Art::Keine;
  std::vector<Zeile> Zeilen;
  struct {
    std::string Text = "*";
  } Reserve;
  bool Schalter = false;
};

using V = Versions;
constexpr int Current = 10;

FieldTable<Zeile> zeileFields() {
  FieldTable<Zeile> t(Current);
  t.Add<filer::Int32>(&Zeile::Start);
  t.Add<filer::Byte>(&Zeile::Marke, V::From(9));
  return t;
}

// Old files before version 8 stored the two kinds with swapped codes.
int32_t swapped(int32_t code) { return code == 1 ? 2 : code == 2 ? 1 : code; }

const FieldTable<Satz>& satzFields() {
  static const FieldTable<Satz> table = [] {
    FieldTable<Satz> t(Current);
    t.Add<filer::Integer>(&Satz::Nummer);
    t.Add<filer::String>(&Satz::Name, V::After(3));
    // Before version 5 the colour is missing and is derived from Nummer, which must therefore be
    // read first: 4 gives 40.
    t.Add<filer::Int32>(&Satz::Farbe, V::From(5)).Otherwise([](Satz& s, int) {
      s.Farbe = s.Nummer * 10;
    });
    // After(6) leaves out 6 and Between(2, 6) includes both ends, so no version has both forms;
    // before version 2 the default 40 stays.
    t.Add<filer::Float>(&Satz::Wochen, V::After(6));
    t.Add<filer::Integer>(&Satz::Wochen, V::Between(2, 6));
    t.Add<filer::Integer>(&Satz::Typ, V::Before(8))
        .Decode([](int32_t code) { return static_cast<Art>(swapped(code)); })
        .Encode([](Art a) { return swapped(static_cast<int32_t>(a)); });
    t.Add<filer::Integer>(&Satz::Typ, V::From(8));
    t.Skip<filer::String>(V::Between(4, 7));
    // A value without a member: it is read and dropped, and written as 0 in each version.
    t.Skip<filer::Integer>(V::All(), 0);
    t.List(&Satz::Zeilen, zeileFields(), V::From(2));
    // The step uses the rows' Start, so it has to stand after the list.
    t.Step(V::Before(9), [](Satz& s, int) {
      for (auto& z : s.Zeilen) z.Marke = static_cast<uint8_t>(z.Start % 2);
    });
    t.Add<filer::String>([](auto& s) -> auto& { return s.Reserve.Text; }, V::From(6));
    // The final 1 is the entry's least size in bytes, which MinBytes adds up.
    t.Custom(
        V::From(10), [](TReader& r, Satz& s, int) { s.Schalter = r.ReadIdent() == "Ja"; },
        [](TWriter& w, const Satz& s, int) { w.WriteIdent(s.Schalter ? "Ja" : "Nein"); }, 1);
    return t;
  }();
  return table;
}

Satz read(const std::vector<uint8_t>& bytes, int version) {
  Satz s;
  TMemoryStream stream(bytes);
  TReader r(stream);
  satzFields().Read(r, s, version);
  // Leftover bytes mean that the table reads less than this version stores, even if the fields
  // checked look right.
  EXPECT_EQ(r.Remaining(), 0) << "version " << version;
  return s;
}

std::vector<uint8_t> written(const Satz& s) {
  TMemoryStream out;
  {
    TWriter w(out);
    satzFields().Write(w, s);
  }
  return out.Bytes();
}

void identOf(Encoder& e, const std::string& ident) {
  e.byte(7).byte(static_cast<uint8_t>(ident.size())).raw(ident.data(), ident.size());
}

}  // namespace

TEST(FieldTable, ReadsEachVersionsLayout) {
  {  // version 1: number, kind in its old code and the always-present placeholder only
    Encoder e;
    e.integer(4).integer(2).integer(99);
    Satz s = read(e.bytes, 1);
    EXPECT_EQ(s.Nummer, 4);
    EXPECT_EQ(s.Name, "");
    EXPECT_EQ(s.Farbe, 40);  // taken from the number
    EXPECT_EQ(s.Wochen, 40);
    EXPECT_EQ(s.Typ, Art::Kurs);  // old code 2, swapped
    EXPECT_TRUE(s.Zeilen.empty());
    EXPECT_EQ(s.Reserve.Text, "*");
  }
  {  // version 5: old forms of the weeks and the kind, a dropped text, rows without marks
    Encoder e;
    e.integer(4).str("Anna").raw32(255).integer(38).integer(1).str("weg").integer(0);
    // Each row is only Start here, as Marke is stored from version 9 on; the step makes 3 % 2 = 1
    // and 8 % 2 = 0.
    e.integer(2).raw32(3).raw32(8);
    Satz s = read(e.bytes, 5);
    EXPECT_EQ(s.Name, "Anna");
    EXPECT_EQ(s.Farbe, 255);
    EXPECT_EQ(s.Wochen, 38);
    EXPECT_EQ(s.Typ, Art::Klasse);
    ASSERT_EQ(s.Zeilen.size(), 2u);
    EXPECT_EQ(s.Zeilen[0].Marke, 1);  // computed by the step
    EXPECT_EQ(s.Zeilen[1].Marke, 0);
  }
  {  // version 10: today's layout
    Encoder e;
    e.integer(4).str("Anna").raw32(255).extended(38.5).integer(2).integer(0);
    e.integer(1).raw32(3).byte(7).str("R");
    identOf(e, "Ja");
    Satz s = read(e.bytes, 10);
    EXPECT_EQ(s.Wochen, 38.5f);
    EXPECT_EQ(s.Typ, Art::Klasse);
    ASSERT_EQ(s.Zeilen.size(), 1u);
    EXPECT_EQ(s.Zeilen[0].Marke, 7);
    EXPECT_EQ(s.Reserve.Text, "R");
    EXPECT_TRUE(s.Schalter);
  }
}

TEST(FieldTable, WriterWritesTheCurrentVersionOnly) {
  Satz s;
  s.Nummer = 4;
  s.Name = "Anna";
  s.Farbe = 255;
  s.Wochen = 38.5f;
  s.Typ = Art::Kurs;
  s.Zeilen = {{3, 7}};
  s.Reserve.Text = "R";
  Encoder e;
  e.integer(4).str("Anna").raw32(255).extended(38.5).integer(1).integer(0);
  e.integer(1).raw32(3).byte(7).str("R");
  identOf(e, "Nein");
  EXPECT_EQ(written(s), e.bytes);
  EXPECT_EQ(Encoder().record(satzFields(), s, Current).bytes, e.bytes);
}

TEST(FieldTable, EveryVersionReadsBackWhatItsEncodingHolds) {
  Satz s;
  s.Nummer = 4;
  s.Name = "Anna";
  s.Farbe = 255;
  s.Wochen = 38;
  s.Typ = Art::Kurs;
  // The marks equal Start % 2 and the weeks are whole, so the older forms lose nothing in these
  // members and the same expected values serve across versions.
  s.Zeilen = {{3, 1}, {8, 0}};
  s.Reserve.Text = "R";
  s.Schalter = true;
  for (int v = 0; v <= Current; ++v) {
    SCOPED_TRACE(v);
    Satz back = read(Encoder().record(satzFields(), s, v).bytes, v);
    EXPECT_EQ(back.Nummer, 4);
    EXPECT_EQ(back.Name, v > 3 ? "Anna" : "");
    EXPECT_EQ(back.Farbe, v >= 5 ? 255 : 40);
    EXPECT_EQ(back.Wochen, v >= 2 ? 38 : 40);
    EXPECT_EQ(back.Typ, Art::Kurs);
    ASSERT_EQ(back.Zeilen.size(), v >= 2 ? 2u : 0u);
    if (v >= 2) {
      EXPECT_EQ(back.Zeilen[0].Marke, 1);
    }
    EXPECT_EQ(back.Reserve.Text, v >= 6 ? "R" : "*");
    EXPECT_EQ(back.Schalter, v >= 10);
  }
  EXPECT_EQ(satzFields().MinBytes(1), 6);
  // The least sizes are 2 for a tagged number or an empty string, 4 for the raw colour, 2 for the
  // list's count and 1 for the custom entry.
  EXPECT_EQ(satzFields().MinBytes(10), 2 + 2 + 4 + 2 + 2 + 2 + 2 + 2 + 1);
}

TEST(FieldTable, CountsBeyondTheStreamAreRefusedBeforeAllocating) {
  // A row takes five bytes and five follow the count, so 3 is already too many; -1 must not pass
  // as a huge unsigned size.
  for (int32_t count : {-1, 3, 1000000000}) {
    SCOPED_TRACE(count);
    Encoder e;
    e.integer(4).str("Anna").raw32(255).extended(38.5).integer(2).integer(0);
    e.integer(count).raw32(3).byte(7);  // room for one row at most
    TMemoryStream stream(e.bytes);
    TReader r(stream);
    Satz s;
    EXPECT_THROW(satzFields().Read(r, s, Current), EReadError);
  }
  Encoder list;
  list.integer(-2);
  TMemoryStream stream(list.bytes);
  TReader r(stream);
  EXPECT_THROW(filer::Strings::Read(r), EReadError);
}

struct Basis {
  int32_t Nummer = 0;
};
struct Abgeleitet : Basis {
  std::string Text;
};

TEST(FieldTable, DerivedTableIncludesTheBaseFields) {
  FieldTable<Basis> base(3);
  base.Add<filer::Integer>(&Basis::Nummer);
  FieldTable<Abgeleitet> t(3);
  t.Include(base);
  t.Add<filer::String>(&Abgeleitet::Text, V::From(2));
  Encoder e;
  e.integer(12).str("x");
  TMemoryStream stream(e.bytes);
  TReader r(stream);
  Abgeleitet a;
  t.Read(r, a, 3);
  EXPECT_EQ(a.Nummer, 12);
  EXPECT_EQ(a.Text, "x");
  EXPECT_EQ(Encoder().record(t, a, 3).bytes, e.bytes);
  // Version 1 has no Text yet, which leaves the inherited field alone.
  EXPECT_EQ(Encoder().record(t, a, 1).bytes, Encoder().integer(12).bytes);
}

TEST(FieldTable, FormWithoutEncodingIsNotWrittenSilently) {
  struct Liste {
    std::vector<std::string> Zeilen;
  };
  FieldTable<Liste> t(2);
  // Only decoding is given, so the table cannot turn the list back into one string, and writing
  // version 1 throws instead of leaving the field out.
  t.Add<filer::String>(&Liste::Zeilen, V::Before(2)).Decode([](std::string s) {
    return std::vector<std::string>{s};
  });
  Encoder e;
  e.str("eins");
  TMemoryStream stream(e.bytes);
  TReader r(stream);
  Liste l;
  t.Read(r, l, 1);
  EXPECT_EQ(l.Zeilen, std::vector<std::string>{"eins"});
  TMemoryStream out;
  TWriter w(out);
  EXPECT_THROW(t.WriteVersion(w, l, 1), EWriteError);
  t.Write(w, l);  // the current version does not store the old form
}

}  // namespace tessera
