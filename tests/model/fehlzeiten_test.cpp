/*
 * Checks overlap tests for ranges of days and periods, of plain dates, of integers and of element
 * validity, and then lists of absences: searching, counting, deleting, saving and loading. Dates
 * are day numbers around D, where a fraction is a time of day. Absences supplies three entries
 * whose list order decides which one a search returns, Reasons supplies the directory of reasons,
 * and encodeFehlzeit writes the bytes of a chosen file version by hand.
 */
#include "model/fehlzeiten.h"

#include <gtest/gtest.h>

#include "encoder.h"
#include "foundation/core/errors.h"
#include "model/plan.h"
#include "model/planversion.h"
#include "model/zeitlib.h"

namespace tessera {

namespace {

constexpr TDateTime D = 46000;  // any day

// The eight periods give an open end its meaning: a range from 3 to 0 reaches period 8.
struct Grid {
  Plan plan;
  TEigenschaft& e = plan.Eigenschaft();
  Grid() {
    e.StdProTag = 8;
    e.EinheitenProStd = 1;
  }
};

struct Range {
  int32_t vonPos, bisPos;
  TDateTime von, bis;
};

}  // namespace

TEST(Ueberlappung, DateAndPeriodRanges) {
  struct Case {
    Range a, b;
    bool overlap;
  };
  // Positions bound only the first and the last day: 0-2 over D..D+1 runs from the first period of
  // D through period 2 of D+1, so period 8 on D lies inside and period 3 on D+1 outside.
  const Case cases[] = {
      // Period 0 at the end stands for the rest of the day.
      {{3, 0, D, D}, {8, 8, D, D}, true},
      {{3, 0, D, D}, {2, 2, D, D}, false},
      {{3, 0, D, D}, {3, 3, D, D}, true},
      // Period 0 at the start stands for the first period.
      {{0, 2, D, D + 1}, {1, 1, D, D}, true},
      {{0, 2, D, D + 1}, {8, 8, D, D}, true},
      {{0, 2, D, D + 1}, {2, 2, D + 1, D + 1}, true},
      {{0, 2, D, D + 1}, {3, 3, D + 1, D + 1}, false},
      {{0, 0, D, D}, {1, 1, D + 1, D + 1}, false},
      // Single periods meet only when equal; ranges sharing one period overlap.
      {{4, 4, D, D}, {4, 4, D, D}, true},
      {{4, 4, D, D}, {5, 5, D, D}, false},
      {{3, 4, D, D}, {4, 5, D, D}, true},
      {{3, 4, D, D}, {5, 6, D, D}, false},
      // One inside the other, either way round.
      {{2, 7, D, D}, {4, 5, D, D}, true},
      {{4, 5, D, D}, {2, 7, D, D}, true},
      {{0, 0, D - 3, D + 3}, {4, 4, D, D}, true},
  };
  Grid g;
  for (const Case& c : cases) {
    EXPECT_EQ(IsZeitraumUeberlappend(g.e, c.a.vonPos, c.a.bisPos, c.a.von, c.a.bis, c.b.vonPos,
                                     c.b.bisPos, c.b.von, c.b.bis),
              c.overlap)
        << c.a.vonPos << "-" << c.a.bisPos << " vs " << c.b.vonPos << "-" << c.b.bisPos;
    // Overlap has to be symmetric, so each row is tried with its ranges exchanged.
    EXPECT_EQ(IsZeitraumUeberlappend(g.e, c.b.vonPos, c.b.bisPos, c.b.von, c.b.bis, c.a.vonPos,
                                     c.a.bisPos, c.a.von, c.a.bis),
              c.overlap)
        << "swapped";
  }
}

TEST(Ueberlappung, DateRanges) {
  const TDateTime first = zeitlib::EncodeDate(2026, 3, 1);
  auto day = [&](int n) { return first + n - 1; };
  struct Case {
    TDateTime vonX, bisX, vonY, bisY;
    bool overlap;
  };
  // Both ends belong to the range, so 1..10 and 10..20 share day 10 while 1..9 and 10..20 share
  // none. LeeresDatum leaves its end open: from day 1 without an end reaches day 300.
  const Case cases[] = {
      {LeeresDatum, LeeresDatum, day(5), day(6), true},
      {LeeresDatum, LeeresDatum, LeeresDatum, LeeresDatum, true},
      {day(1), day(10), day(10), day(20), true},
      {day(1), day(9), day(10), day(20), false},
      {day(10), day(20), day(1), day(9), false},
      {day(1), LeeresDatum, day(300), day(301), true},
      {LeeresDatum, day(9), day(10), day(20), false},
      {LeeresDatum, day(10), day(10), LeeresDatum, true},
      {day(3), day(4), day(1), day(10), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsZeitraumOverlap(c.vonX, c.bisX, c.vonY, c.bisY), c.overlap)
        << c.vonX << ".." << c.bisX << " vs " << c.vonY << ".." << c.bisY;
}

TEST(Ueberlappung, IntegerIntervals) {
  struct Case {
    int32_t a1, b1, a2, b2;
    bool overlap;
  };
  // The ends count here too: 1..5 and 5..9 meet at 5, while the neighbours 1..4 and 5..9 do not
  // overlap.
  const Case cases[] = {{1, 5, 5, 9, true},  {1, 4, 5, 9, false}, {5, 9, 1, 5, true},
                        {2, 3, 1, 9, true},  {1, 9, 2, 3, true},  {7, 7, 7, 7, true},
                        {7, 7, 8, 8, false}, {-3, -1, -1, 4, true}};
  for (const Case& c : cases)
    EXPECT_EQ(IsIntervallOverlap(c.a1, c.b1, c.a2, c.b2), c.overlap)
        << c.a1 << ".." << c.b1 << " vs " << c.a2 << ".." << c.b2;
}

TEST(Ueberlappung, ElementValidityRanges) {
  Plan plan;
  auto& list = plan.Elementliste();
  TVeranstaltung* a = list.AddVeranstaltung();
  TVeranstaltung* b = list.AddVeranstaltung();
  TSperrung* lock = list.AddSperrung();
  EXPECT_FALSE(IsElementZeitraumOverlap(a, nullptr));
  EXPECT_FALSE(IsElementZeitraumOverlap(nullptr, b));
  EXPECT_TRUE(IsElementZeitraumOverlap(a, b));
  // Valid to 100 and valid from 101 leave no common day; moving b's start to 100 further down
  // creates one.
  a->GueltigBis = 100;
  b->GueltigVon = 101;
  EXPECT_FALSE(IsElementZeitraumOverlap(a, b));
  EXPECT_TRUE(IsElementZeitraumOverlap(a, lock));  // a lock holds always
  b->GueltigVon = 100;
  EXPECT_TRUE(IsElementZeitraumOverlap(a, b));
}

TEST(Fehlzeiten, NewAbsenceIsTodayForTheWholeDay) {
  Plan plan;
  TFehlzeiten list(plan.Net());
  TFehlzeit* f = list.Add();
  EXPECT_EQ(f->VonDatum, zeitlib::Today());
  EXPECT_EQ(f->BisDatum, zeitlib::Today());
  EXPECT_EQ(f->VonPosition, 0);
  EXPECT_EQ(f->BisPosition, 0);
  EXPECT_EQ(f->GetGrund(), nullptr);
  EXPECT_FALSE(f->Verrechnen);
}

TEST(Fehlzeiten, FindsTheFirstAbsenceTouchingASlot) {
  Grid g;
  TFehlzeiten list(g.plan.Net());
  TFehlzeit* morning = list.Add();
  morning->VonDatum = morning->BisDatum = D;
  morning->VonPosition = 1;
  morning->BisPosition = 3;
  TFehlzeit* week = list.Add();
  week->VonDatum = D - 2;
  week->BisDatum = D + 4;
  TFehlzeit* later = list.Add();
  later->VonDatum = later->BisDatum = D + 10;
  later->VonPosition = 5;

  // Period 2 of D lies in both morning and week; morning was added first and wins.
  EXPECT_EQ(list.FindFehlzeit(2, D), morning);
  EXPECT_EQ(list.FindFehlzeit(6, D), week);
  EXPECT_EQ(list.FindFehlzeit(0, D), morning);  // period 0: anything that day
  // The absence runs from period 5 to the end of its day, so period 4 misses it; below, 3-6 meets
  // it and 1-4 does not.
  EXPECT_EQ(list.FindFehlzeit(4, D + 10), nullptr);
  EXPECT_EQ(list.FindFehlzeit(0, D + 10), later);
  EXPECT_EQ(list.FindPositionen(3, 6, D + 10), later);
  EXPECT_EQ(list.FindPositionen(1, 4, D + 10), nullptr);
  EXPECT_EQ(list.FindFehlzeit(0, D + 11), nullptr);
}

namespace {

// Absences of one teacher around day D: the morning of D, a week D-2..D+4 and an afternoon
// at D+10.
struct Absences : Grid {
  TFehlzeiten list{plan.Net()};
  TFehlzeit* add(TDateTime von, int32_t vonPos, TDateTime bis, int32_t bisPos) {
    TFehlzeit* f = list.Add();
    f->VonDatum = von;
    f->BisDatum = bis;
    f->VonPosition = vonPos;
    f->BisPosition = bisPos;
    return f;
  }
  // Members are initialised in the order of their declaration, so list must stay above these calls
  // to add(). Their own order fixes the list order that the tests rely on.
  TFehlzeit* morning = add(D, 1, D, 3);
  TFehlzeit* week = add(D - 2, 0, D + 4, 0);
  TFehlzeit* afternoon = add(D + 10, 5, D + 10, 0);
};

}  // namespace

TEST(Fehlzeiten, OverlapWithTheOtherAbsencesOfTheList) {
  Absences a;
  // Not in the list, so naming it as the exception excludes nothing and answers as null does.
  TFehlzeit stranger(a.plan.Net());
  struct Case {
    const TFehlzeit* except;
    int32_t vonPos;
    TDateTime von, bis;
    int32_t bisPos;
    bool overlap;
  };
  // With week left out, D-2..D+4 still meets morning on D, while D-2..D-1 meets nothing. With
  // morning left out, its own range still meets week.
  const Case cases[] = {
      {nullptr, 4, D + 10, D + 10, 4, false},
      {nullptr, 4, D + 10, D + 10, 5, true},
      {nullptr, 0, D + 5, D + 9, 0, false},
      {nullptr, 0, D + 5, D + 11, 0, true},
      {&stranger, 0, D + 5, D + 11, 0, true},
      // The edited absence does not collide with itself, but with the others it touches.
      {a.afternoon, 5, D + 10, D + 10, 0, false},
      {a.morning, 1, D, D, 3, true},
      {a.week, 0, D - 2, D + 4, 0, true},
      {a.week, 0, D - 2, D - 1, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(a.list.HasUeberschneidung(c.except, c.vonPos, c.von, c.bis, c.bisPos), c.overlap)
        << c.von - D << "/" << c.vonPos << " .. " << c.bis - D << "/" << c.bisPos;
}

TEST(Fehlzeiten, FindImZeitraumComparesWholeDays) {
  Absences a;
  struct Case {
    bool exact;
    TDateTime von, bis;
    const TFehlzeit* found;
  };
  // D+3..D+20 finds week although it began earlier, because D+3 lies inside it; D-5..D-2 finds it
  // because it begins on the last day asked for. D+11..D+30 starts after afternoon has ended and
  // finds nothing.
  const Case cases[] = {
      // Exact: both days equal, times of day do not matter.
      {true, D - 2, D + 4, a.week},
      {true, D - 2 + 0.75, D + 4 + 0.3, a.week},
      {true, D - 2, D + 3, nullptr},
      {true, D, D, a.morning},
      // Not exact: the from-day inside an absence, or an absence beginning inside the range.
      {false, D + 3, D + 20, a.week},
      {false, D + 5, D + 12, a.afternoon},
      {false, D + 5, D + 10 + 0.2, a.afternoon},
      {false, D - 5, D - 2, a.week},
      {false, D + 5, D + 9, nullptr},
      {false, D + 11, D + 30, nullptr},
      // The first in list order wins.
      {false, D, D, a.morning},
  };
  for (const Case& c : cases)
    EXPECT_EQ(a.list.FindImZeitraum(c.exact, c.von, c.bis), c.found)
        << (c.exact ? "exact " : "") << c.von - D << ".." << c.bis - D;
}

TEST(Fehlzeiten, DeleteBeforeFreesWhatEndedEarlierAndKeepsTheOrder) {
  Absences a;
  TFehlzeit* late = a.add(D - 1, 0, D + 30, 0);
  // Only morning ended before D+4. The absence late has begun by then, but the end date decides,
  // and that is D+30.
  EXPECT_EQ(DeleteFehlzeitenVor(a.list, D + 4), 1);  // ending on the date is kept
  EXPECT_EQ(std::vector<TFehlzeit*>(a.list.begin(), a.list.end()),
            (std::vector<TFehlzeit*>{a.week, a.afternoon, late}));
  EXPECT_EQ(DeleteFehlzeitenVor(a.list, D + 11), 2);
  ASSERT_EQ(a.list.Count(), 1);
  EXPECT_EQ(a.list[0], late);
  EXPECT_EQ(DeleteFehlzeitenVor(a.list, D), 0);
}

TEST(Fehlzeiten, CountGrundWithinThePlanningPeriod) {
  Absences a;
  a.plan.SchluesselVerzeichnisse().SetDefaults();
  TSchluesselVerzeichnis& dir = a.plan.SchluesselVerzeichnisse().FehlgruendeLehrer();
  a.e.ZeitraumVon = D;
  a.morning->SetGrund(dir[1]);
  a.week->SetGrund(dir[1]);  // began before the planning period
  a.afternoon->SetGrund(dir[1]);
  a.add(D + 20, 0, D + 20, 0)->SetGrund(dir[2]);
  a.add(D + 21, 0, D + 21, 0);
  // The two counted are morning on D, the first day of the period, and afternoon on D+10.
  EXPECT_EQ(a.list.CountGrund(dir[1]), 2);
  EXPECT_EQ(a.list.CountGrund(dir[2]), 1);
  // Null asks for absences without a reason, here the one on D+21.
  EXPECT_EQ(a.list.CountGrund(nullptr), 1);
  EXPECT_EQ(a.list.CountGrund(dir[0]), 0);
}

namespace {

struct Reasons : Grid {
  // Bound before the constructor body runs. The tests read the default entries through this
  // reference, so SetDefaults has to fill the directory in place.
  TSchluesselVerzeichnis& dir = plan.SchluesselVerzeichnisse().FehlgruendeLehrer();
  Reasons() { plan.SchluesselVerzeichnisse().SetDefaults(); }
};

// One absence as a file of the given version stores it.
Encoder encodeFehlzeit(int version, TDateTime von, TDateTime bis, int32_t vonPos,
                       int32_t bisPos, int grundIndex, int32_t grundID, bool verrechnen) {
  Encoder enc;
  enc.rawDouble(von).rawDouble(bis);
  // Files up to version 27 hold no periods, so a reader has to leave both at 0, the whole day.
  if (version > 27) enc.integer(vonPos).integer(bisPos);
  // Up to version 109 the reason is one byte, its index in the directory; from 110 on it is the
  // node id in four bytes. The argument for the other layout is not written.
  if (version < 110)
    enc.byte(uint8_t(grundIndex));
  else
    enc.raw32(grundID);
  enc.boolean(verrechnen);
  return enc;
}

}  // namespace

TEST(Fehlzeiten, ReadsEveryVersionGate) {
  Reasons r;
  TSchluesselEintrag* krank = r.dir[1];
  // Each gate is tried on both sides, 27 and 28 for the periods, 109 and 110 for the reason, plus
  // the current version.
  for (int v : {27, 28, 109, 110, PlanFileVersion}) {
    auto stream = encodeFehlzeit(v, D, D + 2, 3, 5, 1, krank->ID(), true).stream();
    TReader reader(stream);
    TFehlzeit f(r.plan.Net());
    f.LoadFromReader(reader, v);
    EXPECT_EQ(f.VonDatum, D) << v;
    EXPECT_EQ(f.BisDatum, D + 2) << v;
    EXPECT_EQ(f.VonPosition, v > 27 ? 3 : 0) << v;
    EXPECT_EQ(f.BisPosition, v > 27 ? 5 : 0) << v;
    EXPECT_EQ(f.GetGrund(), krank) << v;
    EXPECT_TRUE(f.Verrechnen) << v;
    // Bytes left over would mean that a gate skipped a field the version does store.
    EXPECT_EQ(reader.Remaining(), 0) << v;
  }
}

TEST(Fehlzeiten, OldReasonIndexOutsideTheDirectoryLeavesNoReason) {
  Reasons r;
  // Indexes start at 0, so Count() is the first one past the end.
  auto stream = encodeFehlzeit(109, D, D, 0, 0, r.dir.Count(), 0, false).stream();
  TReader reader(stream);
  TFehlzeit f(r.plan.Net());
  f.LoadFromReader(reader, 109);
  EXPECT_EQ(f.GetGrund(), nullptr);
  // The link itself is empty; it does not keep an id that fails to resolve.
  EXPECT_EQ(f.GrundLink().ID(), NoNodeID);
}

TEST(Fehlzeiten, ListRoundTrip) {
  Reasons r;
  TFehlzeiten list(r.plan.Net());
  for (int i = 0; i < 3; ++i) {
    TFehlzeit* f = list.Add();
    f->VonDatum = D + i;
    f->BisDatum = D + i + 1;
    f->VonPosition = i;
    f->BisPosition = i + 2;
    f->Verrechnen = i % 2;
    f->SetGrund(r.dir[i]);
  }
  TMemoryStream out;
  {
    TWriter w(out);
    list.SaveToWriter(w);
  }
  TMemoryStream in(out.Bytes());
  TReader reader(in);
  // The copy uses the same net, so the stored ids lead back to the very entries of r.dir and
  // pointers can be compared.
  TFehlzeiten copy(r.plan.Net());
  copy.LoadFromReader(reader, PlanFileVersion);
  ASSERT_EQ(copy.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(copy[i]->VonDatum, D + i);
    EXPECT_EQ(copy[i]->BisDatum, D + i + 1);
    EXPECT_EQ(copy[i]->VonPosition, i);
    EXPECT_EQ(copy[i]->BisPosition, i + 2);
    EXPECT_EQ(copy[i]->Verrechnen, bool(i % 2));
    EXPECT_EQ(copy[i]->GetGrund(), r.dir[i]);
  }
}

TEST(Fehlzeiten, CountBeyondTheStreamIsRefused) {
  Reasons r;
  // 100000 does not fit 16 bits and is written as tag 4 and four bytes. No absence follows, so the
  // count promises more than the stream holds.
  auto stream = Encoder().integer(100000).stream();
  TReader reader(stream);
  TFehlzeiten list(r.plan.Net());
  EXPECT_THROW(list.LoadFromReader(reader, PlanFileVersion), EReadError);
  // The refused load leaves no partly read entries behind.
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace tessera
