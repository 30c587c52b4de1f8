/*
 * Checks how the properties of a plan are read from stored versions up to 124, written back, and
 * edited. A hand-made builder lays out the section for a version; tests read it, compare fields
 * with stored values or defaults, and save again to compare bytes. Loading either succeeds as a
 * whole or throws and leaves the object as it was. The rest covers the password, the text shift,
 * weeks, grid editing and the ready-made grids.
 */
#include "model/eigenschaften.h"

#include <gtest/gtest.h>

#include "foundation/core/errors.h"
#include "foundation/io/fieldtable.h"
#include "foundation/io/passwordhash.h"
#include "foundation/core/text.h"
#include "model/encoder.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

// Shift 19 on the Windows-1252 codes of an ASCII text.
std::string scrambled(const std::string& s) {
  std::string out;
  // The sum is cut to one byte, as the stored form has it. Lower-case letters can pass 127: x is
  // 120 + 19 = 139, which is why the result goes through the Windows-1252 conversion.
  for (char c : s) out.push_back(static_cast<char>(c + 19));
  return tessera::text::fromCp1252(out);
}

// Has the form of a hash, with a single iteration, so loading keeps it as it stands and the tests
// stay quick.
const std::string kHash = "pbkdf2-sha256$1$00$11";

// The properties section of format version v, laid out field by field as stored files have it;
// every value distinct from its default.
std::vector<uint8_t> section(int v, const std::string& kennwort = kHash, int32_t minuten = 50,
                             int32_t einheiten = 2, int32_t rows = 3, int32_t listed = 3,
                             int32_t rawPresets = 100) {
  // Fields must be added in stream order, each behind the version that brought it. Rows is the
  // number of positions the grid claims and listed the number of row entries that follow; a test
  // makes them differ to get a damaged file. RawPresets is the first of nine rising values.
  Encoder e;
  if (v > 11) e.str(scrambled("ANNA"));
  if (v > 100) e.str(scrambled("BONN"));
  if (v > 54) e.str(scrambled(kennwort));
  if (v >= 100) e.str("5.0.1").str("01.02.2020");
  e.byte(0).integer(2).integer(5);
  e.rawDouble(40000).rawDouble(40300);
  // Older versions have no validity period of their own; reading then takes over the period above,
  // 40000 to 40300.
  if (v >= 77) e.rawDouble(40010).rawDouble(40200);
  if (v > 50) e.zeros(8);
  if (v > 116) e.rawDouble(40100.5);
  e.boolean(true);
  // The hours are fractional from 59 on, whole from 19 to 58 and absent before, where the default
  // of 40 remains.
  if (v > 58) e.extended(38.5);
  else if (v >= 19) e.integer(38);
  if (v > 18) e.boolean(true);
  if (v >= 64) e.boolean(true);
  e.integer(5);
  // The grid has three layouts: plain 32-bit values from 9 on, a mix with single bytes for 6 to 8,
  // and a short one before 6 that lacks first column and supervision values, so these keep their
  // defaults.
  if (v >= 9) {
    for (int32_t f : {minuten, einheiten, rows, 0, 2}) e.raw32(f);
    for (int32_t f : {20, 2, 2, 1, 1}) e.raw32(f);
    e.integer(0);
  } else if (v < 6) {
    e.integer(minuten).integer(einheiten).integer(rows).integer(0);
  } else {
    for (int32_t f : {minuten, einheiten, rows, 0}) e.raw32(f);
    e.byte(2);
    for (int32_t f : {20, 2, 2, 1}) e.raw32(f);
    e.byte(1).integer(0);
  }
  if (v > 72) e.integer(60);
  // Begins of two supervisions, a count first and then the minutes of the day. Their ends are
  // stored from 109 on; before that they are worked out from the duration.
  if (v > 7) e.integer(2).integer(600).integer(700);
  if (v >= 109) e.integer(2).integer(610).integer(715);
  e.byte(1);
  if (v < 3) e.zeros(7);
  else e.raw64(0x0000000100000006ull);
  e.integer(7);
  if (v < 6) e.boolean(true);
  if (v > 100) e.byte(0).byte(0);
  if (v > 3) e.extended(1.0).integer(2);
  if (v > 114) e.boolean(false).zeros(2);
  e.str("Plan 2020").str("erste\r\nzweite\r\n").boolean(false);
  e.integer(listed);
  // Row i runs from 480 + 60 x i to 525 + 60 x i, so row 1 is 540 to 585. Just row 0 is a double
  // period, and row 1 alone has a line colour, which is stored from 64 on.
  for (int i = 0; i < listed; ++i) {
    e.raw32(480 + 60 * i).raw32(525 + 60 * i).byte(i == 0).byte(0);
    if (v >= 64) e.raw32(i == 1 ? 255 : 0);
  }
  if (v >= 60) e.integer(1).integer(2).integer(3).integer(4);
  // Present in versions 51 to 100 and in no others: a field can end as well as begin.
  if (v >= 51 && v <= 100) e.integer(1).str("1;GK").integer(1).str("2;Pflicht");
  if (v > 64) e.integer(2).str("Kurs").str("Kurse");
  if (v >= 22 && v <= 101) e.str("alt");
  // The nine presets stand twice in versions above 4, here and further down with 200 to 208.
  // Different values show which copy is used when reading.
  for (int i = 0; i < 9; ++i) e.raw32(rawPresets + i);
  if (v < 32) {
    e.str("x").zeros(1 + 1 + 12 + 4 + 4 + 14 + 5);
  } else {
    e.str("*").byte(0).zeros(12);
    for (int b : {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 2, 0, 6}) e.byte(b);
    if (v > 53) e.raw32(10).raw32(10).raw32(0);
  }
  e.zeros(20).str("");
  if (v > 4)
    for (int i = 0; i < 9; ++i) e.integer(200 + i);
  if (v > 42) e.integer(8);
  if (v > 52) e.integer(3).integer(2);
  if (v > 101) e.boolean(false).boolean(false).boolean(false);
  if (v > 104) e.str("a.lua").str("b.lua").str("c.lua");
  // The last two fields were added at the end one version apart, so a reader that is off by one
  // version leaves or misses bytes here.
  if (v > 121) e.integer(4711);
  if (v > 122) e.boolean(true);
  return e.bytes;
}

// Reads a section and demands that no byte is left over. This catches a wrong gate even if the
// fields compared afterwards happen to be right.
TEigenschaft read(const std::vector<uint8_t>& bytes, int v) {
  TEigenschaft e;
  TMemoryStream s(bytes);
  TReader r(s);
  e.LoadFromReader(r, v);
  EXPECT_EQ(r.Remaining(), 0) << "version " << v;
  return e;
}

}  // namespace

TEST(Eigenschaften, EveryStreamGateAtItsBoundary) {
  const TEigenschaft d;  // defaults
  // Each number is the last version before a change and is tested with its successor: 11 and 12
  // for a field stored above 11, 76 and 77 for one stored from 77. A new gate in the reader needs
  // its number here.
  const int gates[] = {2, 3, 4, 5, 6, 7, 8, 9, 11, 18, 21, 31, 42, 50, 52, 53, 54, 58,
                       59, 63, 64, 72, 76, 99, 100, 101, 104, 108, 114, 116, 121, 122, 123};
  for (int g : gates) {
    for (int v : {g, g + 1}) {
      SCOPED_TRACE(v);
      TEigenschaft e = read(section(v), v);
      EXPECT_EQ(e.UserName, v > 11 ? "ANNA" : "");
      EXPECT_EQ(e.UserSite, v > 100 ? "BONN" : "");
      EXPECT_EQ(e.Schreibkennwort, v > 54 ? kHash : "");
      EXPECT_EQ(e.ProgrammVersion, v >= 100 ? "5.0.1" : "");
      EXPECT_EQ(e.VonWochentag, 2);
      EXPECT_EQ(e.BisWochentag, 5);
      EXPECT_EQ(e.ZeitraumVon, 40000);
      EXPECT_EQ(e.GueltigVon, v >= 77 ? 40010 : 40000);
      EXPECT_EQ(e.GueltigBis, v >= 77 ? 40200 : 40300);
      EXPECT_EQ(e.Geaendert, v > 116 ? 40100.5 : 0);
      EXPECT_TRUE(e.MitWochenbezug);
      // 38.5, then 38 from the whole number, then the default of 40, as the version goes down.
      EXPECT_EQ(e.Wochenanzahl, v > 58 ? 38.5f : v >= 19 ? 38.0f : 40.0f);
      EXPECT_EQ(e.SollWochenbezogen, v > 18);
      EXPECT_EQ(e.MitWertfaktoren, v >= 64);
      EXPECT_EQ(e.VormittagBis, 5);
      EXPECT_EQ(e.MinutenProStd, 50);
      EXPECT_EQ(e.EinheitenProStd, 2);
      EXPECT_EQ(e.StdProTag, 3);
      EXPECT_EQ(e.ErsteSpalte, v >= 6 ? 2 : 1);
      EXPECT_EQ(e.AufsichtPosDauer, v >= 6 ? 20 : 15);
      EXPECT_EQ(e.AufsichtSpalte1, v >= 6 ? 1 : 0);
      EXPECT_EQ(e.MinutenProAnzeigeStd, v > 72 ? 60 : 45);
      EXPECT_EQ(e.Aufsichtsbeginn, v > 7 ? std::vector<int32_t>({600, 700}) : std::vector<int32_t>{});
      // Without stored ends, the end is the begin plus the duration: 600 + 20 = 620 for versions 7
      // < v < 109. The 15 is the default duration for layouts that store none.
      int32_t sup = v >= 6 ? 20 : 15;
      EXPECT_EQ(e.Aufsichtsende, v >= 109 ? std::vector<int32_t>({610, 715})
                                 : v > 7  ? std::vector<int32_t>({600 + sup, 700 + sup})
                                          : std::vector<int32_t>{});
      EXPECT_EQ(e.Zeitdauer, 1);
      EXPECT_EQ(e.Wochenmaske, v >= 3 ? 0x0000000100000006ull : 0u);
      EXPECT_EQ(e.StdSichtbar, 7);
      EXPECT_EQ(e.Nachkommastellen, v > 3 ? 2 : 0);
      // Stored as false from 115 on, true before that, so old plans keep their behaviour.
      EXPECT_EQ(e.KursMerkmalUebernehmen, v <= 114);
      EXPECT_EQ(e.Titel, "Plan 2020");
      EXPECT_EQ(e.Kommentar, std::vector<std::string>({"erste", "zweite"}));
      EXPECT_FALSE(e.KommentarAnzeigen);
      ASSERT_EQ(e.RowInfos.size(), 3u);
      EXPECT_EQ(e.GetPositionStart(1), 540);
      // Row 1 starts at 540. Below 64 the stored end of 585 is not used: the end is the start plus
      // the 50 minutes of a period, 590.
      EXPECT_EQ(e.GetPositionEnde(1), v >= 64 ? 585 : 590);
      EXPECT_EQ(e.GetTrennlinie(1), v >= 64 ? 255 : 0);
      EXPECT_TRUE(e.GetDoppelstunde(0));
      EXPECT_EQ(e.GetMarkLineCount(), v >= 60 ? 1 : 0);
      // The old-data flags are derived from the version, not read from the stream.
      EXPECT_EQ(e.AltSchluesseldaten.StandardRaumarten, v < 105);
      EXPECT_EQ(e.AltSchluesseldaten.StandardSchluessel, v <= 50);
      EXPECT_EQ(e.AltSchluesseldaten.Fachstatus,
                v >= 51 && v <= 100 ? std::vector<std::string>({"2;Pflicht"})
                                    : std::vector<std::string>{});
      // The section names two entries, and these replace the first two; the third and later ones
      // keep their defaults.
      EXPECT_EQ(e.Bezeichnungen[1], v > 64 ? "Kurse" : "Klassen");
      EXPECT_EQ(e.Bezeichnungen[2], "Lehrer");
      // The second copy, starting at 200, wins where it exists. Version 4 and older have the first
      // copy with 100 to 108.
      EXPECT_EQ(e.KursMin, v > 4 ? 200 : 100);
      EXPECT_EQ(e.LKDurch, v > 4 ? 208 : 108);
      EXPECT_EQ(e.Terminfarbe, v > 52 ? 3 : 0);
      EXPECT_EQ(e.Lehrersymbole, v <= 101);
      EXPECT_EQ(e.Skript2, v > 104 ? "b.lua" : "");
      EXPECT_EQ(e.UVID, v > 121 ? 4711 : -1);
      EXPECT_EQ(e.NeueSollberechnung, v > 122);
      EXPECT_EQ(d.UVID, -1);
    }
  }
}

TEST(Eigenschaften, WriterWritesTheCurrentLayout) {
  TEigenschaft e = read(section(124), 124);
  // Reading fills the list up with defaults, and the writer writes what it holds, so it is cut
  // back to two for equal bytes.
  e.Bezeichnungen.resize(2);  // the section lists two
  TMemoryStream out;
  {
    TWriter w(out);
    e.SaveToWriter(w);
  }
  // The writer puts the same presets in both places, so the expected section gets 200 for the
  // first copy too.
  auto expected = section(124, kHash, 50, 2, 3, 3, 200);  // both preset copies agree
  // Equal size comes first, since the loop indexes both arrays.
  ASSERT_EQ(out.Bytes().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(out.Bytes()[i], expected[i]) << "at " << i;
}

// Writes in the current layout. Comparing these bytes compares the stored properties of two
// objects without naming each field.
std::vector<uint8_t> saved(const TEigenschaft& e) {
  TMemoryStream out;
  {
    TWriter w(out);
    e.SaveToWriter(w);
  }
  return out.Bytes();
}

// The table's encoding of an old version reads back to the same properties.
TEST(Eigenschaften, TableEncodesEveryOldVersionReadably) {
  for (int v = 1; v <= 124; ++v) {
    SCOPED_TRACE(v);
    TEigenschaft a = read(section(v), v);
    // The object is laid out by the field table for version v and read again as v. What that
    // version cannot store is at its default in both objects, so their saved bytes have to agree.
    TEigenschaft b = read(Encoder().record(TEigenschaft::Fields(), a, v).bytes, v);
    EXPECT_EQ(saved(b), saved(a));
  }
}

// Where the hand-made section drops nothing on reading, the table lays out the same bytes.
TEST(Eigenschaften, TableAndHandMadeSectionAgreeByteForByte) {
  // The list starts after the fields that ended at 100 and 101 are gone; the numbers up to 123 are
  // each the first version with one more field.
  for (int v : {102, 105, 109, 115, 117, 122, 123, 124}) {
    SCOPED_TRACE(v);
    auto bytes = section(v, kHash, 50, 2, 3, 3, 200);
    TEigenschaft e = read(bytes, v);
    e.Bezeichnungen.resize(2);
    EXPECT_EQ(Encoder().record(TEigenschaft::Fields(), e, v).bytes, bytes);
  }
}

TEST(Eigenschaften, UnusableGridIsRefusedAndNothingChanges) {
  struct Case { int32_t minuten, einheiten, rows, listed; };
  // No minutes, no units, negative minutes, and three positions claimed with two listed.
  for (Case c : {Case{0, 2, 3, 3}, Case{50, 0, 3, 3}, Case{-45, 1, 3, 3}, Case{50, 2, 3, 2}}) {
    TEigenschaft e;
    e.Titel = "bleibt";
    TMemoryStream s(section(124, kHash, c.minuten, c.einheiten, c.rows, c.listed));
    TReader r(s);
    EXPECT_THROW(e.LoadFromReader(r, 124), EReadError) << c.minuten << " " << c.listed;
    // Set before loading, so that a half-done load would show. The minutes still hold their
    // default of 45.
    EXPECT_EQ(e.Titel, "bleibt");
    EXPECT_EQ(e.MinutenProStd, 45);
  }
}

TEST(Eigenschaften, OldPlainPasswordBecomesAHash) {
  // The stored text has no hash form, so it counts as a plain password and is hashed on loading.
  // Case matters when it is checked.
  TEigenschaft e = read(section(124, "GEHEIM"), 124);
  EXPECT_TRUE(tessera::passwordhash::isHash(e.Schreibkennwort));
  EXPECT_EQ(e.Schreibkennwort.find("GEHEIM"), std::string::npos);
  EXPECT_TRUE(e.CheckSchreibkennwort("GEHEIM"));
  EXPECT_FALSE(e.CheckSchreibkennwort("geheim"));
  e.SetSchreibkennwort("");
  EXPECT_FALSE(e.HatSchreibkennwort());
  // With no password set, an empty one is accepted.
  EXPECT_TRUE(e.CheckSchreibkennwort(""));
}

// A stored hash is checked on every write-password question: one that asks for more work
// than the program's own hashes makes the file damaged instead of the question slow.
TEST(Eigenschaften, CostlyPasswordHashMakesTheFileDamaged) {
  // Hex digits, two per byte: 16 bytes of salt and 32 bytes of hash, which is one SHA-256 block.
  const std::string salt(32, '0'), hash(64, '1');
  // Pairs around each limit: 200000 iterations pass and 200001 do not; 64 bytes of hash pass and
  // 65 do not. A salt of 65 bytes and an iteration count that is no number are refused too.
  struct Case {
    std::string stored;
    bool damaged;
  } cases[] = {
      {"pbkdf2-sha256$200000$" + salt + "$" + hash, false},
      {"pbkdf2-sha256$200001$" + salt + "$" + hash, true},
      {"pbkdf2-sha256$9999999$" + salt + "$" + hash, true},
      {"pbkdf2-sha256$1$" + salt + "$" + hash + hash, false},
      // Every further 32 bytes of hash are another run of all iterations.
      {"pbkdf2-sha256$1$" + salt + "$" + hash + hash + "11", true},
      {"pbkdf2-sha256$1$" + std::string(130, '0') + "$" + hash, true},
      {"pbkdf2-sha256$x$" + salt + "$" + hash, true},
  };
  for (const Case& c : cases) {
    TEigenschaft e;
    e.Titel = "bleibt";
    TMemoryStream s(section(124, c.stored));
    TReader r(s);
    if (c.damaged) {
      EXPECT_THROW(e.LoadFromReader(r, 124), EReadError) << c.stored;
      EXPECT_EQ(e.Titel, "bleibt");
    } else {
      EXPECT_NO_THROW(e.LoadFromReader(r, 124)) << c.stored;
      // An accepted hash is kept character for character and not hashed again.
      EXPECT_EQ(e.Schreibkennwort, c.stored);
    }
  }
}

TEST(Eigenschaften, ScrambleShiftIsFrozen) {
  // A is 65 + 19 = 84, T; the blank is 32 + 19 = 51, the digit 3. Stored files depend on this
  // shift, so it must not change.
  EXPECT_EQ(TEigenschaft::ScrambleText("ABC "), "TUV3");
  EXPECT_EQ(TEigenschaft::ScrambleText("xy"), "‹Œ");      // 0x8B, 0x8C
  EXPECT_EQ(TEigenschaft::ScrambleText("ÿ"), "\x12");     // 255 wraps to 18
  EXPECT_EQ(TEigenschaft::ScrambleText(""), "");
  // Each single code except 0 must survive both directions, including those that wrap past 255.
  for (int b = 1; b < 256; ++b) {
    std::string text = tessera::text::fromCp1252(std::string(1, static_cast<char>(b)));
    EXPECT_EQ(TEigenschaft::UnscrambleText(TEigenschaft::ScrambleText(text)), text) << b;
  }
  // Ł and ź do not exist in Windows-1252, yet they must not be lost on the way.
  EXPECT_EQ(TEigenschaft::UnscrambleText(TEigenschaft::ScrambleText("Łódź")), "Łódź");
}

TEST(Eigenschaften, DefaultsAndWeeks) {
  TEigenschaft e;
  EXPECT_EQ(e.ZeitraumBis - e.ZeitraumVon, 365);
  EXPECT_EQ(e.GueltigVon, e.ZeitraumVon);
  ASSERT_EQ(e.Bezeichnungen.size(), 18u);
  EXPECT_EQ(e.Bezeichnungen[5], "Räume");
  EXPECT_EQ(e.Bezeichnungen[17], "VRaum");
  EXPECT_EQ(e.GetTageProWoche(), 6);
  e.VonWochentag = 6;
  e.BisWochentag = 2;
  // The week may wrap around its end: 6, 7, 1, 2 are four days.
  EXPECT_EQ(e.GetTageProWoche(), 4);  // Saturday to Tuesday
  EXPECT_EQ(e.GetWochenAnzahl(), 56);
  // Weeks are numbered from 1, and week 21 shows that the neighbour of the last one switched off
  // stays active.
  for (int n = 1; n <= 20; ++n) e.SetWocheAktiv(n, false);
  EXPECT_FALSE(e.IsWocheAktiv(20));
  EXPECT_TRUE(e.IsWocheAktiv(21));
  EXPECT_EQ(e.GetWochenAnzahl(), 40);
  // An empty start date is replaced by the current day.
  e.ZeitraumVon = LeeresDatum;
  e.CheckDates();
  EXPECT_EQ(e.ZeitraumVon, zeitlib::Today());
}

TEST(Eigenschaften, GridEditing) {
  TEigenschaft e;
  e.SetRaster45Minuten();
  // Copied before the grid shrinks, so the remaining starts can be compared: shortening cuts at
  // the end and moves nothing.
  std::vector<TRowInfo> first(e.RowInfos.begin(), e.RowInfos.begin() + 5);
  e.SetPositionenProTag(5);
  ASSERT_EQ(e.RowInfos.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(e.GetPositionStart(i), first[i].Start);
  // Positions count from 0, so 5 is just past the end and gives -1 instead of an error.
  EXPECT_EQ(e.GetPositionStart(5), -1);

  e.AufsichtTagPos = 1;
  e.Aufsichtsbeginn.clear();
  e.Aufsichtsende.clear();
  e.FillAufsichtszeiten();
  // The first fill from empty lists gives an end of 0. Filling again for two positions gives 15
  // for both, so an entry already there can change as well.
  EXPECT_EQ(e.Aufsichtsende, std::vector<int32_t>({0}));
  e.AufsichtTagPos = 2;
  e.FillAufsichtszeiten();
  EXPECT_EQ(e.Aufsichtsende, std::vector<int32_t>({15, 15}));

  e.AddMarkLine(2, 1, 7);
  // The new line goes in front with the default colour 255, and the one added before moves to
  // index 1.
  e.InsertMarkLine(0);
  EXPECT_EQ(e.GetMarkLine(0).Farbe, 255);
  e.DeleteMarkLine(5);  // beyond the list: nothing
  EXPECT_EQ(e.GetMarkLineCount(), 2);
}

TEST(Eigenschaften, Presets) {
  TEigenschaft e;
  // Differs from the default of 45, so the later check can tell that this preset does not touch
  // it.
  e.MinutenProAnzeigeStd = 50;
  e.SetRaster45Minuten();
  const char* starts[] = {"08:00", "08:45", "09:45", "10:30", "11:30", "12:15",
                          "13:00", "14:00", "14:45", "15:30", "16:15"};
  ASSERT_EQ(e.StdProTag, 11);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(zeitlib::MinutenToStr(e.GetPositionStart(i)), starts[i]);
    EXPECT_EQ(e.GetPositionEnde(i), e.GetPositionStart(i) + 45);
    // The flag is no result of the gaps: position 5 ends at 13:00, where the next begins, and is
    // false, while 6 is true although 15 minutes follow it.
    EXPECT_EQ(e.GetDoppelstunde(i), i != 1 && i != 3 && i != 5 && i != 10) << i;
  }
  EXPECT_EQ(e.MinutenProAnzeigeStd, 50);  // left alone
  // The first supervision begins with the first period, 480 for 08:00, and ends 15 minutes later.
  // The other two have no begin yet and so end at 15.
  EXPECT_EQ(e.Aufsichtsbeginn, std::vector<int32_t>({480, 0, 0}));
  EXPECT_EQ(e.Aufsichtsende, std::vector<int32_t>({495, 15, 15}));

  // The expected last start is the first plus (n - 1) periods: 470 + 31 x 10 = 780 for the grid of
  // ten minutes.
  struct Case { void (TEigenschaft::*preset)(); int32_t n, minuten, einheiten, anzeige;
                uint8_t modus; int32_t start, last; };
  const Case cases[] = {
      {&TEigenschaft::SetRasterHochschule, 12, 60, 4, 60, 0, 480, 480 + 11 * 60},
      {&TEigenschaft::SetRaster10Minuten, 32, 10, 1, 50, 2, 470, 470 + 31 * 10},
      {&TEigenschaft::SetRaster15Minuten, 21, 15, 1, 50, 2, 465, 465 + 20 * 15},
      {&TEigenschaft::SetRaster5Minuten, 9, 60, 12, 60, 3, 420, 420 + 8 * 60},
  };
  for (const auto& c : cases) {
    TEigenschaft p;
    // Both values differ from what a preset may leave behind: the decimals must go back to 0, and
    // the display minutes become 60 in two of the presets.
    p.MinutenProAnzeigeStd = 50;
    p.Nachkommastellen = 3;
    (p.*c.preset)();
    EXPECT_EQ(p.StdProTag, c.n);
    EXPECT_EQ(p.MinutenProStd, c.minuten);
    // Minutes divided by units give the step of a grid: 60 / 4 = 15 and 60 / 12 = 5.
    EXPECT_EQ(p.EinheitenProStd, c.einheiten);
    EXPECT_EQ(p.MinutenProAnzeigeStd, c.anzeige);
    EXPECT_EQ(p.Zeitdauer, c.modus);
    EXPECT_EQ(p.GetPositionStart(0), c.start);
    EXPECT_EQ(p.GetPositionStart(c.n - 1), c.last);
    EXPECT_EQ(p.Aufsichtsbeginn[0], c.start);
    EXPECT_EQ(p.Nachkommastellen, 0);
  }
  TEigenschaft five;
  five.SetRaster5Minuten();
  ASSERT_EQ(five.GetMarkLineCount(), 7);
  // A mark line is placed by position and unit together; here a position has 12 units of 5
  // minutes.
  EXPECT_EQ(five.GetMarkLine(5).Position, 7);
  EXPECT_EQ(five.GetMarkLine(5).Einheit, 6);
  EXPECT_EQ(five.GetMarkLine(6).Farbe, 33023);
}

}  // namespace tessera
