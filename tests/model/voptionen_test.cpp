/*
 * Feeds hand-built byte streams to TVOptionen and compares what arrives in its text lists, its two
 * colours and the key directory of teacher absence reasons. The version number given to
 * LoadFromReader decides which layout the bytes must have: up to version 109 a list of old reasons
 * follows with 8 or 12 colours, and from version 40 two more colours close the stream. lists()
 * encodes the part the versions share, a test appends the rest, and VOptionenFixture::read loads
 * it and checks that the reader stopped at the right byte.
 */
#include "model/voptionen.h"

#include <gtest/gtest.h>

#include "foundation/core/errors.h"
#include "model/plan.h"
#include "encoder.h"

namespace tessera {

namespace {

using Strings = std::vector<std::string>;

struct VOptionenFixture {
  Plan plan;
  // A reference into plan, so plan must stay declared before it: members are initialised in the
  // order of their declaration.
  TSchluessel& keys = plan.SchluesselVerzeichnisse();
  TVOptionen options;

  // Reads the bytes, then checks that the marker after them is the next value.
  void read(Encoder enc, int version) {
    // enc is a copy, so the marker never reaches the caller's encoder. A layout read with a value
    // too few or too many leaves the reader off this number.
    enc.integer(4711);
    TMemoryStream stream(enc.bytes);
    TReader reader(stream);
    options.LoadFromReader(reader, version, keys);
    EXPECT_EQ(reader.ReadInteger(), 4711);
  }
  // The cast is unchecked: it relies on the entries being TFarbSchluesselEintrag objects and on i
  // being a valid index.
  tessera::TColor farbe(int i) { return static_cast<TFarbSchluesselEintrag*>(keys.FehlgruendeLehrer()[i])->Farbe; }
};

// The count goes before the strings, so an empty list is encoded as a bare 0.
void encodeTexts(Encoder& enc, const Strings& texts) {
  enc.integer(int32_t(texts.size()));
  for (const auto& t : texts) enc.str(t);
}

// The three info lists of an old file.
Encoder lists() {
  Encoder enc;
  encodeTexts(enc, {"krank"});
  encodeTexts(enc, {});
  encodeTexts(enc, {"Raum gesperrt", "Wasserschaden"});
  return enc;
}

}  // namespace

TEST(VOptionen, DefaultsAndStreamForm) {
  TVOptionen o;
  EXPECT_TRUE(o.LehrerInfos.empty() && o.KlassenInfos.empty() && o.RaumInfos.empty());
  EXPECT_EQ(o.RaumFarbe, 0xFFFF00);
  EXPECT_EQ(o.KlassenFarbe, 0xFFFF00);

  o.LehrerInfos = {"krank", "Fortbildung"};
  o.KlassenInfos = {"Exkursion"};
  o.RaumInfos = {"Raum gesperrt", "Prüfung läuft"};
  o.RaumFarbe = 0x00FF00;
  o.KlassenFarbe = 0x0000FF;
  // Built by hand and not by the writer, so the comparison pins the order: teacher, class and room
  // texts, then the room colour before the class colour.
  Encoder enc;
  encodeTexts(enc, o.LehrerInfos);
  encodeTexts(enc, o.KlassenInfos);
  encodeTexts(enc, o.RaumInfos);
  enc.raw32(0x00FF00).raw32(0x0000FF);
  TMemoryStream out;
  {
    TWriter writer(out);
    o.SaveToWriter(writer);
  }
  EXPECT_EQ(out.Bytes(), enc.bytes);

  VOptionenFixture f;
  // Loading appends: this entry must survive in front of the two texts read.
  f.options.LehrerInfos = {"schon da"};
  f.read(enc, 124);
  EXPECT_EQ(f.options.LehrerInfos, (Strings{"schon da", "krank", "Fortbildung"}));
  EXPECT_EQ(f.options.KlassenInfos, o.KlassenInfos);
  EXPECT_EQ(f.options.RaumInfos, o.RaumInfos);
  EXPECT_EQ(f.options.RaumFarbe, 0x00FF00);
  EXPECT_EQ(f.options.KlassenFarbe, 0x0000FF);
  EXPECT_TRUE(f.keys.FehlgruendeLehrer().Empty());
}

TEST(VOptionen, ColoursFromVersion40) {
  for (int version : {39, 40}) {
    VOptionenFixture f;
    f.keys.SetDefaultFehlgruendeLehrerAlt(true);
    Encoder enc = lists();
    // Even with no texts the eight colours follow and have to be read past; otherwise 0xABCDEF
    // would land in RaumFarbe for version 40.
    encodeTexts(enc, {});
    for (int i = 0; i < 8; ++i) enc.raw32(0xABCDEF);
    if (version >= 40) enc.raw32(0x111111).raw32(0x222222);
    f.read(enc, version);
    EXPECT_EQ(f.options.RaumFarbe, version >= 40 ? 0x111111 : 0xFFFF00);
    EXPECT_EQ(f.options.KlassenFarbe, version >= 40 ? 0x222222 : 0xFFFF00);
    EXPECT_EQ(f.options.RaumInfos, (Strings{"Raum gesperrt", "Wasserschaden"}));
    // No old reasons stored: the directory keeps its defaults.
    EXPECT_EQ(f.keys.FehlgruendeLehrer()[1]->Bezeichnung, "krank");
    EXPECT_EQ(f.farbe(1), 0x0000FF);
  }
}

TEST(VOptionen, OldAbsenceReasonsWithEightColours) {
  VOptionenFixture f;
  f.keys.SetDefaultFehlgruendeLehrerAlt(true);
  Encoder enc = lists();
  encodeTexts(enc, {"abwesend", "krank", "Kur", "Seminar", "Ausflug"});
  for (int i = 0; i < 8; ++i) enc.raw32(uint32_t(0x100 + i));
  f.read(enc, 30);

  TSchluesselVerzeichnis& dir = f.keys.FehlgruendeLehrer();
  ASSERT_EQ(dir.Count(), 12);
  const Strings texts = {"abwesend", "krank", "Kur", "Seminar", "Ausflug"};
  // Texts and colours are filled independently: entries 5 to 7 have no text but the colours 0x105
  // to 0x107, and 8 to 11 get 0xFFFF00 because the stream holds eight colours.
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dir[i]->Kuerzel, std::to_string(i));
    EXPECT_EQ(dir[i]->Schluessel, std::to_string(i));
    EXPECT_EQ(dir[i]->Bezeichnung, i < 5 ? texts[size_t(i)] : "");
    EXPECT_EQ(f.farbe(i), i < 8 ? 0x100 + i : 0xFFFF00);
  }
  EXPECT_EQ(f.options.LehrerInfos, Strings{"krank"});
  EXPECT_EQ(f.options.RaumFarbe, 0xFFFF00);
}

TEST(VOptionen, OldAbsenceReasonsLayoutByVersion) {
  struct Case { int version; int stored; int colours; const char* tenth; const char* eleventh; };
  // With 13 texts, version 26 drops t10 and t11, which moves t12 to index 10 and leaves index 11
  // empty. Version 27 keeps t10 and t11 in place, and t12 finds no entry.
  const Case cases[] = {
      // before 27 the 11th text is dropped until eleven are left
      {26, 13, 8, "t12", ""},
      {27, 13, 8, "t10", "t11"},
      {67, 12, 8, "t10", "t11"},
      {68, 12, 12, "t10", "t11"},
      {109, 12, 12, "t10", "t11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    VOptionenFixture f;
    f.keys.SetDefaultFehlgruendeLehrerAlt(true);
    Encoder enc = lists();
    Strings texts;
    for (int i = 0; i < c.stored; ++i) texts.push_back("t" + std::to_string(i));
    encodeTexts(enc, texts);
    for (int i = 0; i < c.colours; ++i) enc.raw32(uint32_t(i));
    if (c.version >= 40) enc.raw32(0x111111).raw32(0x222222);
    f.read(enc, c.version);
    EXPECT_EQ(f.keys.FehlgruendeLehrer()[10]->Bezeichnung, c.tenth);
    EXPECT_EQ(f.keys.FehlgruendeLehrer()[11]->Bezeichnung, c.eleventh);
    EXPECT_EQ(f.farbe(11), c.colours == 12 ? 11 : 0xFFFF00);
  }
}

TEST(VOptionen, NoOldReasonsFromVersion110) {
  VOptionenFixture f;
  f.keys.SetDefaultFehlgruendeLehrer(false);
  Encoder enc = lists();
  // Version 110 has neither reasons nor their colours, so these two follow the info lists at once
  // and the five default entries stay.
  enc.raw32(0x111111).raw32(0x222222);
  f.read(enc, 110);
  EXPECT_EQ(f.options.KlassenFarbe, 0x222222);
  EXPECT_EQ(f.keys.FehlgruendeLehrer().Count(), 5);
}

TEST(VOptionen, DamagedStreamIsRefused) {
  Encoder huge;
  huge.integer(0x7FFFFFFF);
  Encoder negative;
  negative.integer(-1);
  Encoder truncated = lists();
  encodeTexts(truncated, {"a"});
  // Version 50 needs eight reason colours and two more, but the stream ends after one.
  truncated.raw32(1);
  for (const Encoder* enc : {&huge, &negative}) {
    VOptionenFixture f;
    TMemoryStream stream(enc->bytes);
    TReader reader(stream);
    EXPECT_THROW(f.options.LoadFromReader(reader, 124, f.keys), EReadError);
  }
  VOptionenFixture f;
  f.keys.SetDefaultFehlgruendeLehrerAlt(true);
  TMemoryStream stream(truncated.bytes);
  TReader reader(stream);
  EXPECT_THROW(f.options.LoadFromReader(reader, 50, f.keys), EReadError);
  // The failed load has not touched the directory: the default text is still there, not the "a"
  // already read.
  EXPECT_EQ(f.keys.FehlgruendeLehrer()[0]->Bezeichnung, "abwesend");
}

TEST(VOptionen, ManyOldAbsenceReasonsKeepTheFirstTenAndTheLast) {
  // 200,000 texts once took a minute: each surplus text was removed on its own.
  VOptionenFixture f;
  f.keys.SetDefaultFehlgruendeLehrerAlt(true);
  Encoder enc = lists();
  Strings texts;
  for (int i = 0; i < 200000; ++i) texts.push_back("t" + std::to_string(i));
  encodeTexts(enc, texts);
  for (int i = 0; i < 8; ++i) enc.raw32(uint32_t(i));
  f.read(enc, 26);
  EXPECT_EQ(f.keys.FehlgruendeLehrer()[9]->Bezeichnung, "t9");
  EXPECT_EQ(f.keys.FehlgruendeLehrer()[10]->Bezeichnung, "t199999");
  EXPECT_EQ(f.keys.FehlgruendeLehrer()[11]->Bezeichnung, "");
}

}  // namespace tessera
