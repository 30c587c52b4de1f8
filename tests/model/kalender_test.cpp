/*
 * Exercises TKalender, which keeps a list of dated free periods plus a set of free weekdays and
 * answers whether a date and a range of positions is free. The query tests fill a calendar through
 * AddFreizeit and compare GetDateInfo, IsFrei and FindFreizeit with tables of expected answers.
 * The stream tests build bytes with Encoder and hold them against SaveToWriter and LoadFromReader.
 * The file tests work in a TempDir of their own and check that a load either takes over completely
 * or leaves the calendar unchanged, and that its errors carry the file name.
 */
#include "model/kalender.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/core/errors.h"
#include "foundation/core/userservices.h"
#include "encoder.h"

namespace tessera {

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Monday 1 January 2024 and the days after it.
constexpr double Mo = 45292;
// Dates are day counts with the time of day as the fraction, so adding whole weeks keeps the
// weekday: So + 10 * Week is 45298 + 70 = 45368, again a Sunday.
constexpr double Di = Mo + 1, Mi = Mo + 2, Do = Mo + 3, Fr = Mo + 4, Sa = Mo + 5, So = Mo + 6;
constexpr double Week = 7;

// Position -1 sets no limit on that side. VonPosition counts on the first day only and BisPosition
// on the last day only; a BisPosition of 0 leaves the last day open to its end. The result is
// handed straight to AddFreizeit, which takes over the ownership.
std::unique_ptr<TFreizeit> period(double von, double bis, uint8_t art, std::string name,
                                  int32_t vonPos = -1, int32_t bisPos = -1) {
  auto f = std::make_unique<TFreizeit>();
  f->VonDatum = von;
  f->BisDatum = bis;
  f->Art = art;
  f->Name = std::move(name);
  f->VonPosition = vonPos;
  f->BisPosition = bisPos;
  return f;
}

// One week of holidays with a public holiday on its Wednesday; in the second week an event
// on Thursday at positions 3 to 4, on Wednesday a free day under two equal-ranking holidays
// and on Friday a free day under an event; in the third week free time from Monday position 3 to Wednesday,
// ending with position 0.
void fillSchoolYear(TKalender& k) {
  k.AddFreizeit(period(Mo, Fr, taFerien, "Weihnachtsferien"));
  k.AddFreizeit(period(Mi, Mi, taFeiertag, "Feiertag"));
  k.AddFreizeit(period(Do + Week, Do + Week, taEreignis, "Sportfest", 3, 4));
  k.AddFreizeit(period(Fr + Week, Fr + Week, taFrei, "Pädagogischer Tag"));
  k.AddFreizeit(period(Fr + Week, Fr + Week, taEreignis, "Konzert", 5, 6));
  // The free day goes in before the two holidays and still loses to them, so the kind decides
  // before the order of adding does.
  k.AddFreizeit(period(Mi + Week, Mi + Week, taFrei, "frei"));
  k.AddFreizeit(period(Mi + Week, Mi + Week, taFerien, "erste"));
  // Between equal kinds the earlier entry in Freizeiten wins. Swapping this line with the one
  // above would turn "erste" into "zweite" in the date table and in the FindFreizeit table.
  k.AddFreizeit(period(Mi + Week, Mi + Week, taFerien, "zweite"));
  k.AddFreizeit(period(Mo + 2 * Week, Mi + 2 * Week, taFrei, "Klassenfahrt", 3, 0));
}

// A fresh folder per test, removed afterwards; runs of other checkouts may share /tmp.
struct TempDir {
  std::string path;
  TempDir() {
    // The process id separates concurrent runs and the test name separates tests within one run.
    // current_test_info() is null outside a running test, so a TempDir must be created inside a
    // test body.
    fs::path dir = fs::temp_directory_path() /
                   ("kalender_test_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process id may have left; the directory listing in
    // the replace test would otherwise see foreign files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = dir.string();
  }
  ~TempDir() { fs::remove_all(path); }
};

// Reads unformatted, so whitespace and zero bytes are kept. A file that can't be opened gives an
// empty vector, not an error.
Bytes fileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Truncates an existing file, which lets the damage test reuse one name for each variant. The
// stream closes at the end of the function, so the bytes are on disk before the caller loads them.
void writeFile(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

// Keeps the order of Freizeiten, so comparing two results also checks the order of the periods.
std::vector<std::string> names(const TKalender& k) {
  std::vector<std::string> out;
  for (auto* f : k.Freizeiten) out.push_back(f->Name);
  return out;
}

}  // namespace

TEST(Kalender, DateInfoAndFreeTime) {
  struct Case {
    const char* what;
    double date;
    int32_t a, b;
    // With exact set only the start has to match: asking for 3 to 3 finds the event at 3 to 4,
    // while 4 to 4 misses it although it overlaps.
    bool exact;
    bool found;
    uint8_t art;
    // Expected positions as they apply to the asked day, not as stored: the period from position 3
    // on Monday to 0 on Wednesday reports 3 and -1 on Monday, -1 and -1 on Tuesday, -1 and 0 on
    // Wednesday.
    int32_t von, bis;
    const char* name;
    bool frei;
  };
  const Case cases[] = {
      {"Sunday is a weekend", So, 1, 1, false, true, taWochenende, -1, -1, "", true},
      {"a later Sunday too", So + 10 * Week, 1, 8, false, true, taWochenende, -1, -1, "", true},
      {"Saturday is school", Sa, 1, 1, false, false, 0, 0, 0, "", false},
      {"first holiday day", Mo, 1, 1, false, true, taFerien, -1, -1, "Weihnachtsferien", true},
      {"last holiday day", Fr, 6, 6, false, true, taFerien, -1, -1, "Weihnachtsferien", true},
      {"time of day ignored", Fr + 0.75, 1, 1, false, true, taFerien, -1, -1,
       "Weihnachtsferien", true},
      {"holiday", Di, 1, 1, false, true, taFerien, -1, -1, "Weihnachtsferien", true},
      {"public holiday beats holiday", Mi, 1, 1, false, true, taFeiertag, -1, -1, "Feiertag",
       true},
      {"event before its positions", Do + Week, 1, 2, false, false, 0, 0, 0, "", false},
      {"event overlapped from below", Do + Week, 2, 3, false, true, taEreignis, 3, 4,
       "Sportfest", true},
      {"event overlapped from above", Do + Week, 4, 6, false, true, taEreignis, 3, 4,
       "Sportfest", true},
      {"event after its positions", Do + Week, 5, 6, false, false, 0, 0, 0, "", false},
      {"any position", Do + Week, 0, 0, false, true, taEreignis, 3, 4, "Sportfest", false},
      {"exact start", Do + Week, 3, 3, true, true, taEreignis, 3, 4, "Sportfest", true},
      {"exact start missed", Do + Week, 4, 4, true, false, 0, 0, 0, "", true},
      {"event beats free day", Fr + Week, 5, 6, false, true, taEreignis, 5, 6, "Konzert", true},
      {"free day around the event", Fr + Week, 1, 2, false, true, taFrei, -1, -1,
       "Pädagogischer Tag", true},
      {"holiday beats free day, first of equals", Mi + Week, 1, 2, false, true, taFerien, -1,
       -1, "erste", true},
      {"free from position 3 of its first day", Mo + 2 * Week, 5, 5, false, true, taFrei, 3, -1,
       "Klassenfahrt", true},
      {"before position 3 of its first day", Mo + 2 * Week, 1, 2, false, false, 0, 0, 0, "",
       false},
      {"a day in between", Di + 2 * Week, 1, 1, false, true, taFrei, -1, -1, "Klassenfahrt",
       true},
      {"position 0 on the last day runs to its end", Mi + 2 * Week, 9, 9, false, true, taFrei,
       -1, 0, "Klassenfahrt", true},
      {"the day after", Do + 2 * Week, 1, 1, false, false, 0, 0, 0, "", false},
      {"the empty date", -700000, 1, 1, false, false, 0, 0, 0, "", false},
  };
  TKalender k;
  fillSchoolYear(k);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each row, because a weekend hit leaves Name as it was and a name from an
    // earlier row would show through.
    TDateInfo info;
    ASSERT_EQ(k.GetDateInfo(c.a, c.b, c.date, c.exact, info), c.found);
    if (c.found) {
      EXPECT_EQ(info.Art, c.art);
      EXPECT_EQ(info.VonPosition, c.von);
      EXPECT_EQ(info.BisPosition, c.bis);
      EXPECT_EQ(info.Name, c.name);
    }
    // IsFrei has no exact mode, and the row asking for positions 0 to 0 means any position, so the
    // frei column counts only for the remaining rows.
    if (!c.exact && c.a > 0) {
      EXPECT_EQ(k.IsFrei(c.a, c.b, c.date), c.frei);
    }
  }
}

// A range is free as soon as one of its positions is. For the period at 3 to 6, asking for 2 to 3
// touches it at 3 and 2 to 8 encloses it, so both are free; 1 to 2 and 7 to 8 lie outside.
TEST(Kalender, FreeTimeWithinPositionsOfOneDay) {
  TKalender k;
  k.AddFreizeit(period(Mo, Mo, taFrei, "Nachmittag", 5, 0));
  k.AddFreizeit(period(Di, Di, taFrei, "Mitte", 3, 6));
  struct Case { double date; int32_t a, b; bool frei; };
  const Case cases[] = {
      {Mo, 4, 4, false}, {Mo, 4, 5, true}, {Mo, 9, 9, true},
      {Di, 1, 2, false}, {Di, 2, 3, true}, {Di, 4, 5, true}, {Di, 6, 8, true},
      {Di, 2, 8, true},  {Di, 7, 8, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(k.IsFrei(c.a, c.b, c.date), c.frei) << c.date << " " << c.a << "-" << c.b;
}

TEST(Kalender, FreeWeekdaysComeFirstAndNeverCoverTheEmptyDate) {
  TKalender k;
  // Makes each weekday free, so the weekday rule competes with the public holiday on Wednesday and
  // wins, although taFeiertag is the strongest kind among the periods.
  k.FreieWochentage.fill(true);
  k.AddFreizeit(period(Mo, Fr, taFeiertag, "Feiertag"));
  TDateInfo info;
  // A marker that must survive: a weekday hit sets Art but doesn't touch Name.
  info.Name = "vorher";
  ASSERT_TRUE(k.GetDateInfo(1, 1, Mi, false, info));
  EXPECT_EQ(info.Art, taWochenende);
  EXPECT_EQ(info.Name, "vorher");
  EXPECT_FALSE(k.GetDateInfo(1, 1, -700000, false, info));
  EXPECT_FALSE(k.IsFrei(1, 1, -700000));
}

// FindFreizeit works on whole days with both ends included and looks at periods alone. Saturday to
// Sunday finds nothing although Sunday is a free weekday. From Wednesday to Friday of the second
// week holidays, events and free days compete, and the holiday added first wins.
TEST(Kalender, FindFreizeitTakesTheHighestKindOverlapping) {
  TKalender k;
  fillSchoolYear(k);
  struct Case { double von, bis; const char* name; };
  const Case cases[] = {
      {Mo - Week, Mo + 3 * Week, "Feiertag"},    // covers all
      {Di, Di, "Weihnachtsferien"},              // inside the holidays
      {Mo - 3, Mo, "Weihnachtsferien"},          // reaches its start
      {Fr, Fr + 1, "Weihnachtsferien"},          // reaches its end
      {Mi + Week, Fr + Week, "erste"},
      {Sa, So, nullptr},
  };
  for (const Case& c : cases) {
    TFreizeit* f = k.FindFreizeit(c.von, c.bis);
    if (!c.name) {
      EXPECT_EQ(f, nullptr);
    } else {
      ASSERT_NE(f, nullptr) << c.name;
      EXPECT_EQ(f->Name, c.name);
    }
  }
}

TEST(Kalender, PriorityOfKinds) {
  // Indexed by the numeric value of Art; the larger number wins. The six ranks differ, so a tie
  // can arise only between periods of the same kind.
  const int expected[] = {0, 4, 3, 5, 1, 2};
  for (uint8_t art = 0; art < 6; ++art) EXPECT_EQ(TKalender::Prioritaet(art), expected[art]);
}

TEST(Kalender, StreamForm) {
  TKalender k;
  k.AddFreizeit(period(Mo, Fr, taFerien, "Ferien", -1, 3));
  k.AddFreizeit(period(Mi, Mi, taFeiertag, "Buß- und Bettag", 2, -1));
  k.FreieWochentage[5] = true;
  k.FreieWochentage[7] = true;

  Encoder enc;
  // Layout: the count, then for each period both dates, both positions, Art and Name, and after
  // the last period one byte for each of the eight weekday flags. The flag at index 6 was not set
  // above; a new calendar already has it.
  enc.integer(2);
  enc.rawDouble(Mo).rawDouble(Fr).raw32(uint32_t(-1)).raw32(3).byte(taFerien).str("Ferien");
  enc.rawDouble(Mi).rawDouble(Mi).raw32(2).raw32(uint32_t(-1)).byte(taFeiertag)
      .str("Buß- und Bettag");
  for (uint8_t b : {0, 0, 0, 0, 0, 1, 1, 1}) enc.byte(b);

  TMemoryStream out;
  {
    TWriter writer(out);
    k.SaveToWriter(writer);
  }
  EXPECT_EQ(out.Bytes(), enc.bytes);

  TKalender back;
  // LoadFromReader appends to the periods already there but overwrites the weekday flags;
  // replacing the periods is what LoadFromFile adds.
  back.AddFreizeit(period(So, So, taFrei, "schon da"));
  TMemoryStream in(enc.bytes);
  {
    TReader reader(in);
    back.LoadFromReader(reader);
  }
  EXPECT_EQ(names(back), (std::vector<std::string>{"schon da", "Ferien", "Buß- und Bettag"}));
  const TFreizeit& f = *back.Freizeiten[1];
  EXPECT_EQ(f.VonDatum, Mo);
  EXPECT_EQ(f.BisDatum, Fr);
  EXPECT_EQ(f.VonPosition, -1);
  EXPECT_EQ(f.BisPosition, 3);
  EXPECT_EQ(f.Art, taFerien);
  EXPECT_EQ(back.FreieWochentage, k.FreieWochentage);
}

TEST(Kalender, EmptyCalendarFile) {
  TempDir tmp;
  std::string file = tmp.path + "/leer.cal";
  TKalender k;
  k.SaveToFile(file);
  // The count takes two bytes and the eight weekday flags follow, with index 6, Sunday, set by
  // default.
  EXPECT_EQ(fileBytes(file), (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
}

TEST(Kalender, LoadingAFileReplacesPeriodsAndWeekdays) {
  TempDir tmp;
  const std::string& dir = tmp.path;
  std::string file = dir + "/schuljahr.cal";
  TKalender source;
  fillSchoolYear(source);
  source.FreieWochentage[5] = true;
  source.SaveToFile(file);
  source.SaveToFile(file);  // replaces the existing file

  TKalender k;
  k.AddFreizeit(period(Mo, Mo, taFrei, "alt"));
  // Clears the Sunday default too, so the flags compared below must come from the file.
  k.FreieWochentage.fill(false);
  k.LoadFromFile(file);
  EXPECT_EQ(names(k), names(source));
  EXPECT_EQ(k.FreieWochentage, source.FreieWochentage);

  std::vector<std::string> files;
  // Saving twice must leave the target alone in its folder, with no temporary or backup file
  // beside it.
  for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename());
  EXPECT_EQ(files, std::vector<std::string>{"schuljahr.cal"});
}

TEST(Kalender, DamagedFileLeavesTheCalendarAsItWas) {
  TempDir tmp;
  const std::string& dir = tmp.path;
  std::string good = dir + "/gut.cal", bad = dir + "/kaputt.cal";
  TKalender source;
  fillSchoolYear(source);
  source.SaveToFile(good);
  Bytes bytes = fileBytes(good);

  Bytes badCount = {4, 0xFF, 0xFF, 0xFF, 0x7F};
  Bytes badTag = bytes;
  // 2 bytes of count, two dates of 8, two positions of 4 and 1 byte of Art put the tag at offset
  // 27. The sum holds only while the count fits in two bytes.
  badTag[2 + 8 + 8 + 4 + 4 + 1] = 0x63;  // the first name's tag
  std::vector<Bytes> damaged = {badCount, badTag};
  // Cuts at 0, 7, 14 and so on, so the first variant is an empty file and the others break off
  // within different fields.
  for (size_t cut = 0; cut < bytes.size(); cut += 7)
    damaged.emplace_back(bytes.begin(), bytes.begin() + long(cut));
  // Lacks only the last weekday flag: all periods have been read when the error comes, so a load
  // may not change the calendar before the whole file is parsed.
  damaged.emplace_back(bytes.begin(), bytes.end() - 1);

  for (const Bytes& b : damaged) {
    writeFile(bad, b);
    TKalender k;
    k.AddFreizeit(period(Mo, Mo, taFrei, "bleibt"));
    // The source leaves index 0 unset, so a flag still true after the failed load shows that the
    // weekdays weren't overwritten either.
    k.FreieWochentage[0] = true;
    EXPECT_THROW(k.LoadFromFile(bad), EReadError) << b.size();
    EXPECT_EQ(names(k), std::vector<std::string>{"bleibt"});
    EXPECT_TRUE(k.FreieWochentage[0]);
  }
}

TEST(Kalender, FileErrorsNameTheFile) {
  TempDir tmp;
  const std::string& dir = tmp.path;
  TKalender k;
  k.AddFreizeit(period(Mo, Mo, taFrei, "bleibt"));
  std::string missing = dir + "/fehlt.cal";
  try {
    k.LoadFromFile(missing);
    FAIL();
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message(), "Datei \"" + missing + "\" konnte nicht geöffnet werden. "
                           "Das System kann die angegebene Datei nicht finden.");
  }
  EXPECT_EQ(k.Freizeiten.Count(), 1);

  std::string nowhere = dir + "/kein/ordner.cal";
  try {
    k.SaveToFile(nowhere);
    FAIL();
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message(), "Datei \"" + nowhere + "\" konnte nicht gespeichert werden. "
                           "Das System kann die angegebene Datei nicht finden.");
  }
  // A failed save must not create the missing folder on the way.
  EXPECT_FALSE(fs::exists(dir + "/kein"));

  k.SaveToFile("");
  k.LoadFromFile("");
  EXPECT_EQ(k.Freizeiten.Count(), 1);
}

TEST(Kalender, FileWorkShowsTheWaitCursorAndEndsItOnFailure) {
  tessera::ScriptedUserServices ui;
  // Returns the services installed before. They must be put back before ui, a local object, is
  // destroyed, or later tests would call into a dead object.
  tessera::UserServices* before = tessera::InstallUserServices(&ui);
  TempDir tmp;
  TKalender k;
  k.SaveToFile(tmp.path + "/k.cal");
  k.LoadFromFile(tmp.path + "/k.cal");
  EXPECT_THROW(k.LoadFromFile(tmp.path + "/fehlt.cal"), EStreamError);
  std::vector<int> busy;
  for (const auto& call : ui.CallsOf(tessera::ScriptedUserServices::Kind::Busy))
    busy.push_back(call.number);
  // One pair of 1 and 0 for each of the three operations; the last pair belongs to the load that
  // throws.
  EXPECT_EQ(busy, (std::vector<int>{1, 0, 1, 0, 1, 0}));
  tessera::InstallUserServices(before);
}

TEST(Kalender, DatesOutsideTheDateRangeAreRefused) {
  // One period whose start date is the only variable, followed by eight cleared weekday flags.
  auto withDate = [](double von) {
    Encoder enc;
    enc.integer(1).rawDouble(von).rawDouble(Mo).raw32(uint32_t(-1)).raw32(uint32_t(-1));
    enc.byte(taFrei).str("x").zeros(8);
    return enc.bytes;
  };
  // NaN makes every ordered comparison false, so a check that only asks for "too small" or "too
  // large" would let it through. The finite bounds sit one step outside the range.
  for (double bad : {std::nan(""), 1e300, -1e300, HUGE_VAL, 2958466.0, -693594.0}) {
    TKalender k;
    TMemoryStream in(withDate(bad));
    TReader reader(in);
    EXPECT_THROW(k.LoadFromReader(reader), EReadError) << bad;
  }
  // The last valid day keeps its time of day: 2958465.5 passes and 2958466 does not. That start
  // also lies after the end date Mo, so loading checks the range of a date but not the order of
  // the two.
  for (double good : {-693593.0, 2958465.5, LeeresDatum, Mo}) {
    TKalender k;
    TMemoryStream in(withDate(good));
    TReader reader(in);
    k.LoadFromReader(reader);
    EXPECT_EQ(k.Freizeiten[0]->VonDatum, good);
  }
}

TEST(Kalender, LargeFileLoadsAndFreesInOrder) {
  // 100,000 periods once took seconds each way: items moved and freed one at a time from
  // the front.
  TempDir tmp;
  std::string file = tmp.path + "/gross.cal";
  {
    TKalender big;
    for (int i = 0; i < 100000; ++i)
      big.AddFreizeit(period(Mo + i % 1000, Mo + i % 1000, taFrei, std::to_string(i)));
    big.SaveToFile(file);
  }
  TKalender k;
  k.AddFreizeit(period(Mo, Mo, taFrei, "alt"));
  k.LoadFromFile(file);
  // Stops the test here on a wrong count, because the index 99999 below would be out of range.
  ASSERT_EQ(k.Freizeiten.Count(), 100000);
  EXPECT_EQ(k.Freizeiten[0]->Name, "0");
  EXPECT_EQ(k.Freizeiten[99999]->Name, "99999");
  k.Freizeiten.FreeAll();
  EXPECT_TRUE(k.Freizeiten.Empty());
}

}  // namespace tessera
