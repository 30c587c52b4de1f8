// Plan files of old format versions, written by hand from the file layout: where the password
// flag, the check block and the time record sit, the old key-directory defaults, and the repair
// that runs for version 48 and older.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "encoder.h"
#include "foundation/io/fieldtable.h"
#include "model/plan.h"
#include "model/plandatei.h"
#include "model/planreparatur.h"
#include "plandatei_support.h"

namespace tessera {
namespace {

using namespace testing_plandatei;

// A source plan whose records are encoded at the old version.
struct OldFile {
  Plan source;
  TKlasse* klasse;
  TLehrer* lehrer;
  TVeranstaltung* kurs = nullptr;
  std::vector<TVeranstaltung*> weitere;  // elements after kurs
  TZeitstempel stamp{45000.25, 45100.75, 0};

  OldFile() {
    klasse = source.Klassen().AddNew();
    klasse->Kuerzel = "5a";
    lehrer = source.Lehrer().AddNew();
    lehrer->Kuerzel = "MEI";
  }

  // The file image: header, [v > 23] flag and check block, [v >= 12] time record, filer data.
  std::vector<uint8_t> Bytes(int v) {
    TVersionsInfo kopf;
    kopf.Version = static_cast<uint16_t>(v);
    Encoder file;
    auto head = kopf.Pack();
    file.raw(head.data(), head.size());
    if (v > 23) {
      file.byte(0);
      file.raw(TSecureFileStream::PasswordCheckBlock.data(), 8);
    }
    auto z = stamp.Pack();
    if (v >= 12) file.raw(z.data(), z.size());
    Encoder data;
    if (v < 12) data.raw(z.data(), z.size());
    if (v == 29) data.str("verworfen");
    data.record(TEigenschaft::Fields(), source.Eigenschaft(), v);
    {
      TMemoryStream cal;
      {
        TWriter w(cal);
        source.Kalender().SaveToWriter(w);
      }
      data.raw(cal.Bytes().data(), cal.Bytes().size());
    }
    // classes, teachers, rooms, subjects, blocks, departments, buildings, areas, teacher
    // keys, periods, hour tables
    data.integer(1).record(TKlasse::Fields(), *klasse, v);
    data.integer(1).record(TLehrer::Fields(), *lehrer, v);
    for (int i = 0; i < 9; ++i) data.integer(0);
    std::vector<TVeranstaltung*> elemente = weitere;
    if (kurs) elemente.insert(elemente.begin(), kurs);
    data.integer(static_cast<int64_t>(elemente.size()));
    for (TVeranstaltung* e : elemente) data.integer(0).record(TVeranstaltung::Fields(), *e, v);
    if (v > 4) data.integer(0);
    if (v > 25) {
      // Substitution options: three empty text lists, the old absence reasons (no texts,
      // eight colours), two colours; then the empty record lists.
      if (v >= 110 || v > 67) ADD_FAILURE() << "the encoder knows the options up to version 67";
      data.integer(0).integer(0).integer(0).integer(0);
      for (int i = 0; i < 8; ++i) data.raw32(0);
      if (v >= 40) data.raw32(0xFFFF00).raw32(0xFFFF00);
      data.integer(0).integer(0).integer(0);
      if (v > 44) data.integer(0);
    }
    file.raw(data.bytes.data(), data.bytes.size());
    return file.bytes;
  }
};

TEST(PlanFileVersions, OldLayoutsLoad) {
  TempDir dir;
  for (int v : {11, 12, 23, 24, 25}) {
    SCOPED_TRACE(v);
    OldFile old;
    const std::string file = dir.File("alt" + std::to_string(v) + ".tsr");
    WriteBytes(file, old.Bytes(v));
    PlanDateiInfo info;
    auto plan = LoadPlanFile(file, {}, &info);
    EXPECT_EQ(info.Kopf.Version, v);
    EXPECT_EQ(info.Kennwortschutz, 0);
    EXPECT_EQ(info.Zeitstempel.ErstGespeichert, 45000.25);
    EXPECT_EQ(info.Zeitstempel.ZuletztGespeichert, 45100.75);
    ASSERT_EQ(plan->Klassen().Count(), 1);
    EXPECT_EQ(plan->Klassen()[0]->Kuerzel, "5a");
    EXPECT_EQ(plan->Lehrer()[0]->Kuerzel, "MEI");
    // Files of these versions kept no key directories: the old defaults stand in.
    TSchluessel& keys = plan->SchluesselVerzeichnisse();
    EXPECT_EQ(keys.Unterrichtsarten().Count(), 28);
    EXPECT_EQ(keys.Raumarten().Count(), 6);
    EXPECT_EQ(keys.FehlgruendeLehrer().Count(), 12);
    EXPECT_LT(keys.Unterrichtsarten()[0]->ID(), 0);
  }
}

TEST(PlanFileVersions, AVersion23FileHasItsTimeRecordRightAfterTheHeader) {
  TempDir dir;
  OldFile old;
  auto bytes = old.Bytes(23);
  EXPECT_EQ(TZeitstempel::Unpack(&bytes[21]).ErstGespeichert, 45000.25);
  // The same bytes read as version 24 take the first record bytes as flag and check block.
  bytes[11] = 24;
  WriteBytes(dir.File("a.tsr"), bytes);
  EXPECT_THROW(LoadPlanFile(dir.File("a.tsr"), {}), Exception);
}

TEST(PlanFileVersions, RepairRunsForVersion48AndOlderOnly) {
  TempDir dir;
  for (int v : {48, 49}) {
    SCOPED_TRACE(v);
    OldFile old;
    AddDanglingLink(old.klasse->Elemente, 987654);
    ASSERT_EQ(old.klasse->ElementCount(), 1);
    const std::string file = dir.File("r" + std::to_string(v) + ".tsr");
    WriteBytes(file, old.Bytes(v));
    auto plan = LoadPlanFile(file, {});
    ASSERT_EQ(plan->Klassen().Count(), 1);
    EXPECT_EQ(plan->Klassen()[0]->ElementCount(), v <= 48 ? 0 : 1);
  }
}

TEST(PlanFileVersions, RepairOfAnOldFileUnplacesOnlyDoubleBookedAppointments) {
  TempDir dir;
  OldFile old;
  old.kurs = old.source.Elementliste().AddVeranstaltung();
  old.kurs->AddKlasse(old.klasse);
  old.kurs->SetLehrer(old.lehrer);
  // Monday 2-3 overlaps Monday 3 of the same class and teacher; Tuesday 1 is free.
  const struct {
    int tag, pos, len;
  } slots[] = {{1, 2, 2}, {1, 3, 1}, {2, 1, 1}};
  for (const auto& s : slots)
    old.kurs->AddTerminAt(TTagPosition{uint8_t(s.tag), s.pos, 0}, TDauer{s.len, 0}, false,
                          nullptr, old.lehrer);
  for (int v : {48, 49}) {
    SCOPED_TRACE(v);
    const std::string file = dir.File("p" + std::to_string(v) + ".tsr");
    WriteBytes(file, old.Bytes(v));
    auto plan = LoadPlanFile(file, {});
    ASSERT_EQ(plan->Elementliste().Count(), 1);
    TElement* kurs = plan->Elementliste()[0];
    ASSERT_EQ(kurs->GetTerminCount(), 3);
    std::vector<int> tage;
    for (TTermin* t : kurs->Termine) tage.push_back(t->Tag);
    // The repair walks in order: the first of the two meets the second still placed.
    EXPECT_EQ(tage, v <= 48 ? (std::vector<int>{0, 1, 2}) : (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(kurs->Termine[1]->Position, 3);
  }
}

// Two lessons stored under one id, the later with two appointments. The ids are set before
// anything links them, so that the links hold the shared id too.
TVeranstaltung* doppelt(Plan& p, int32_t id, int termine, TKlasse* k, TLehrer* l) {
  TVeranstaltung* v = p.Elementliste().AddVeranstaltung();
  v->SetID(id);
  v->AddKlasse(k);
  v->SetLehrer(l);
  for (int i = 0; i < termine; ++i)
    v->AddTerminAt(TTagPosition{uint8_t(i + 1), 2, 0}, TDauer{1, 0}, false, nullptr, l);
  return v;
}

// Every link of the class and the teacher reaches a live element of the list.
void expectLinksToLiveElements(Plan& p) {
  std::vector<TNode*> live(p.Elementliste().begin(), p.Elementliste().end());
  for (TPlanStammdatum* s : {static_cast<TPlanStammdatum*>(p.Klassen()[0]),
                             static_cast<TPlanStammdatum*>(p.Lehrer()[0])})
    for (int32_t i = 0; i < s->Elemente.Count(); ++i) {
      TNode* n = s->Elemente.GetNode(i);
      if (!n) continue;
      EXPECT_NE(std::find(live.begin(), live.end(), n), live.end()) << s->Kuerzel << " " << i;
      EXPECT_EQ(n->ID(), s->Elemente.GetID(i));
    }
}

// Plans the system wrote itself may hold two elements under one id. Up to version 48 the repair
// keeps the one the id resolves to; ids renumbered after the load (-1, -2, ...) give each its
// own fresh id, and both stay.
TEST(PlanFileVersions, Version48WithTwoElementsUnderOneIdLoadsAndRepairs) {
  TempDir dir;
  for (int32_t id : {7000, -2}) {
    SCOPED_TRACE(id);
    OldFile old;
    old.kurs = doppelt(old.source, id, 1, old.klasse, old.lehrer);
    old.weitere.push_back(doppelt(old.source, id, 2, old.klasse, old.lehrer));
    if (id < 0) old.kurs->Termine[0]->SetID(-1);  // the run of negative ids starts at -1
    const std::string file = dir.File("d48.tsr");
    WriteBytes(file, old.Bytes(48));
    auto plan = LoadPlanFile(file, {});
    TElementliste& list = plan->Elementliste();
    TKlasse* k = plan->Klassen()[0];
    expectLinksToLiveElements(*plan);
    if (id > 0) {
      ASSERT_EQ(list.Count(), 1);
      EXPECT_EQ(list[0]->GetTerminCount(), 2);
      EXPECT_EQ(list[0]->ID(), id);
      EXPECT_EQ(plan->Net().Find(id), list[0]);
      EXPECT_GE(k->IndexOfElement(list[0]), 0);
      EXPECT_GE(plan->Lehrer()[0]->IndexOfElement(list[0]), 0);
    } else {
      ASSERT_EQ(list.Count(), 2);
      EXPECT_GT(list[0]->ID(), 0);
      EXPECT_GT(list[1]->ID(), 0);
      EXPECT_NE(list[0]->ID(), list[1]->ID());
      EXPECT_GE(k->IndexOfElement(list[0]), 0);
      EXPECT_GE(k->IndexOfElement(list[1]), 0);
      list.Delete(1);
      expectLinksToLiveElements(*plan);
      EXPECT_GE(k->IndexOfElement(list[0]), 0);
    }
    // What it saves reads back as it stands.
    const std::string again = dir.File("d48-neu.tsr");
    PlanImage(*plan, "", again);
    auto reread = LoadPlanFile(again, {});
    EXPECT_EQ(reread->Elementliste().Count(), list.Count());
    expectLinksToLiveElements(*reread);
  }
}

// Today's version: both elements stay, the later holds the id and every link to it; whichever
// goes first takes only its own links, and the other keeps or takes back the id.
TEST(PlanFileVersions, CurrentVersionWithTwoElementsUnderOneIdKeepsBoth) {
  TempDir dir;
  for (int32_t id : {7000, -2}) {
    for (bool laterGoes : {false, true}) {
      SCOPED_TRACE(std::to_string(id) + (laterGoes ? " later goes" : " earlier goes"));
      Plan source;
      TKlasse* klasse = source.Klassen().AddNew();
      klasse->Kuerzel = "5a";
      TLehrer* lehrer = source.Lehrer().AddNew();
      lehrer->Kuerzel = "MEI";
      TVeranstaltung* first = doppelt(source, id, 1, klasse, lehrer);
      doppelt(source, id, 2, klasse, lehrer);
      if (id < 0) first->Termine[0]->SetID(-1);
      const std::string file = dir.File("d124.tsr");
      PlanImage(source, "", file);
      auto plan = LoadPlanFile(file, {});
      TElementliste& list = plan->Elementliste();
      ASSERT_EQ(list.Count(), 2);
      TElement* earlier = list[0];
      TElement* later = list[1];
      ASSERT_EQ(later->GetTerminCount(), 2);
      EXPECT_EQ(earlier->ID() == later->ID(), id > 0);
      TKlasse* k = plan->Klassen()[0];
      ASSERT_EQ(k->Elemente.Count(), 2);
      EXPECT_EQ(k->Elemente.GetNode(0), later);
      EXPECT_EQ(k->Elemente.GetNode(1), later);
      EXPECT_EQ(earlier->GetKlasse(0), k);
      list.Delete(laterGoes ? 1 : 0);
      expectLinksToLiveElements(*plan);
      TElement* rest = list[0];
      EXPECT_EQ(k->Elemente.Count(), laterGoes ? 0 : 2);
      if (id > 0) {
        EXPECT_EQ(plan->Net().Find(id), rest);
      }
      rest->SetLehrer(nullptr);
      expectLinksToLiveElements(*plan);
      const std::string again = dir.File("d124-neu.tsr");
      PlanImage(*plan, "", again);
      auto reread = LoadPlanFile(again, {});
      EXPECT_EQ(reread->Elementliste().Count(), 1);
      expectLinksToLiveElements(*reread);
    }
  }
}

TEST(PlanRepair, RemovesDoubledDanglingAndSurplusLockLinks) {
  Plan plan;
  FillSmallPlan(plan);
  TKlasse* k = plan.Klassen()[0];
  TElement* kurs = plan.Elementliste()[0];
  TSperrung* lockA = k->GetSperrung();
  lockA->AddTerminAt(TTagPosition{2, 1, 0}, TDauer{1, 0}, false, nullptr, nullptr);
  TSperrung* lockB = plan.Elementliste().AddSperrung();
  lockB->AddKlasse(k);
  lockB->AddTerminAt(TTagPosition{3, 1, 0}, TDauer{1, 0}, false, nullptr, nullptr);
  // class links: kurs, lockA, lockB, kurs again, then a course
  k->Elemente.Add(kurs);
  TVeranstaltung* spaet = plan.Elementliste().AddVeranstaltung();
  spaet->AddKlasse(k);
  spaet->SetFach(plan.Faecher()[0]);
  k->Elemente.Move(k->Elemente.IndexOf(spaet), k->Elemente.Count() - 1);
  std::vector<TNode*> before;
  for (int32_t i = 0; i < k->Elemente.Count(); ++i) before.push_back(k->Elemente.GetNode(i));
  int fixes = RepairPlan(plan);
  EXPECT_GE(fixes, 2);
  std::vector<TNode*> after;
  for (int32_t i = 0; i < k->Elemente.Count(); ++i) after.push_back(k->Elemente.GetNode(i));
  // The doubled course and the first of two locks before the end are gone; the other lock
  // ends the set.
  EXPECT_EQ(std::count(after.begin(), after.end(), kurs), 1);
  std::vector<TNode*> locks;
  for (TNode* n : before)
    if (n == lockA || n == lockB) locks.push_back(n);
  ASSERT_EQ(locks.size(), 2u);
  EXPECT_EQ(after.back(), locks[1]);
  EXPECT_EQ(std::count(after.begin(), after.end(), locks[0]), 0);
  EXPECT_EQ(after.size(), before.size() - 2);
}

TEST(PlanRepair, BlocksLoseEveryUnresolvableMember) {
  Plan plan;
  FillSmallPlan(plan);
  TBlock* b = plan.Blockliste()[0];
  const int32_t members = b->Elemente.Count();
  ASSERT_GT(members, 0);
  // Neighbours that do not resolve to an element: each moves into the slot of the one before.
  AddDanglingLink(b->Elemente, 987654);
  b->Elemente.Add(plan.Klassen()[0]);
  AddDanglingLink(b->Elemente, 987655);
  b->Elemente.Insert(0, plan.Lehrer()[0]);
  EXPECT_EQ(RepairBlocks(plan), 4);
  EXPECT_EQ(b->Elemente.Count(), members);
  for (int32_t i = 0; i < b->Elemente.Count(); ++i)
    EXPECT_NE(b->Elemente.GetNodeAs<TElement>(i), nullptr);
}

}  // namespace
}  // namespace tessera

namespace tessera {
namespace {

// An old file with one course event of class 5a and teacher MEI in the 45-minute grid
// (11 positions of one unit), so that the repair runs over it.
struct OldCourseFile : OldFile {
  static constexpr int Version = 48;
  static constexpr int32_t Woche = 7 * 11;  // units of the plan's week

  OldCourseFile() {
    source.Eigenschaft().SetRaster45Minuten();
    kurs = source.Elementliste().AddVeranstaltung();
    kurs->AddKlasse(klasse);
    kurs->SetLehrer(lehrer);
  }
  std::unique_ptr<Plan> Load(TempDir& dir) {
    const std::string file = dir.File("kurs.tsr");
    WriteBytes(file, Bytes(Version));
    return LoadPlanFile(file, {});
  }
};

void expectRefused(OldCourseFile& old, TempDir& dir, const char* what) {
  try {
    old.Load(dir);
    ADD_FAILURE() << "loaded";
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find(what), std::string::npos) << e.what();
  }
}

// The repair gives a course event without appointments its stored weekly duration as
// unplaced appointments: never more than the plan's week, or its weeks for a total.
TEST(PlanFileVersions, StoredWeeklyDurationsMakeNoMoreThanTheWeeksHold) {
  const int32_t woche = OldCourseFile::Woche;
  const struct {
    TDauer dauer;
    bool wochenbezogen;
    bool geladen;
  } cases[] = {
      {{woche, 0}, false, true},
      {{woche - 1, 1}, false, true},
      {{0, woche}, false, true},
      {{-3, 0}, false, true},
      {{woche + 1, 0}, false, false},
      {{woche, 1}, false, false},
      {{100000000, 0}, false, false},
      {{INT32_MAX, 0}, false, false},
      {{1, INT32_MIN}, false, false},
      {{56 * woche, 0}, true, true},
      {{56 * woche + 1, 0}, true, false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dauer.Positionen << "/" << c.dauer.Einheiten << " "
                                    << c.wochenbezogen);
    OldCourseFile old;
    old.kurs->WochenDauer = c.dauer;
    old.kurs->SetWochenbezogen(c.wochenbezogen);
    if (!c.geladen) {
      expectRefused(old, dir, "Wochendauer");
      continue;
    }
    auto plan = old.Load(dir);
    ASSERT_EQ(plan->Elementliste().Count(), 1);
    TElement* kurs = plan->Elementliste()[0];
    EXPECT_EQ(kurs->GetGesamtDauer(), std::max(0, c.dauer.Positionen + c.dauer.Einheiten));
  }
}

// Start and length of an appointment are held to what a day can hold before the repair's
// conflict search computes with them; an old grid's appointments beyond today's positions
// and the negative positions the repair unplaces stay readable.
TEST(PlanFileVersions, AppointmentValuesBeyondADayAreRefused) {
  constexpr int32_t day = 24 * 60;
  const struct {
    const char* what;
    uint8_t tag;
    int32_t position, einheit;
    TDauer dauer;
    int geladenAmTag;  // -1: refused
  } cases[] = {
      {"Position", 1, INT32_MAX - 1, 2, {1, 0}, -1},
      {"Position", 1, INT32_MIN + 1, 0, {1, 0}, -1},
      {"Position", 1, day + 1, 0, {1, 0}, -1},
      {"Einheit", 1, 3, INT32_MAX, {1, 0}, -1},
      {"Dauer", 1, 3, 0, {INT32_MAX, 0}, -1},
      {"Dauer", 1, 3, 0, {0, INT32_MIN}, -1},
      {"Dauer", 1, 3, 0, {day, 1}, -1},
      {"Tag", 8, 3, 0, {1, 0}, -1},
      {"", 1, 12, 0, {2, 0}, 1},
      {"", 1, day, 0, {1, 0}, 1},
      {"", 1, -1, 0, {1, 0}, 0},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.tag) << " " << c.position << "." << c.einheit
                                    << " " << c.dauer.Positionen << "/" << c.dauer.Einheiten);
    OldCourseFile old;
    old.kurs->AddTerminAt(TTagPosition{1, 1, 0}, TDauer{1, 0}, false, nullptr, old.lehrer);
    TTermin* t = old.kurs->AddTerminAt(TTagPosition{1, 5, 0}, TDauer{1, 0}, false, nullptr,
                                       old.lehrer);
    t->SetTag(c.tag);
    t->Position = c.position;
    t->Einheit = c.einheit;
    t->Dauer = c.dauer;
    if (c.geladenAmTag < 0) {
      expectRefused(old, dir, c.what);
      continue;
    }
    auto plan = old.Load(dir);
    ASSERT_EQ(plan->Elementliste().Count(), 1);
    ASSERT_EQ(plan->Elementliste()[0]->GetTerminCount(), 2);
    EXPECT_EQ(plan->Elementliste()[0]->Termine[1]->Tag, c.geladenAmTag);
  }
}

}  // namespace
}  // namespace tessera

namespace tessera {
namespace {

// Files before version 64 kept no end times: they are computed from the start and the
// position length, which must lie within a day.
TEST(PlanFileVersions, OldRowTimesBeyondADayAreRefused) {
  const struct {
    int32_t start, minuten;
    bool geladen;
  } cases[] = {
      {8 * 60, 45, true},
      {-1, 45, true},
      {INT32_MAX - 10, 45, false},
      {8 * 60, INT32_MAX, false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.minuten);
    OldFile old;
    old.source.Eigenschaft().SetRaster45Minuten();
    old.source.Eigenschaft().RowInfos[0].Start = c.start;
    old.source.Eigenschaft().MinutenProStd = c.minuten;
    const std::string file = dir.File("zeiten.tsr");
    WriteBytes(file, old.Bytes(48));
    if (!c.geladen) {
      EXPECT_THROW(LoadPlanFile(file, {}), EReadError);
      continue;
    }
    auto plan = LoadPlanFile(file, {});
    EXPECT_EQ(plan->Eigenschaft().RowInfos[0].Ende, c.start + c.minuten);
  }
}

}  // namespace
}  // namespace tessera
