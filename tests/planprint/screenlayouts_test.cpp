/*
 * Checks how the screen layouts are stored, read back and loaded from their default file. The
 * helpers build the expected file content property by property, and the tests compare it byte for
 * byte with what TScreenLayouts writes, then feed it back, whole, shortened or altered. The last
 * group puts files into a temporary program folder and follows LoadDefault through a missing, an
 * intact and a damaged file. Because of the byte comparison, the order of properties in the
 * helpers is part of the expected format.
 */
#include "planprint/screenlayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "foundation/core/errors.h"
#include "foundation/settings/registry.h"
#include "foundation/system/installpaths.h"
#include "model/lokaleoptionen.h"
#include "../foundation/tempdir.h"
#include "tpfbytes.h"

namespace tessera {
namespace {

using namespace tpf;

// One label as stored, its properties under dotted names. The name is given in the single-byte
// ANSI encoding of the file, where \xFC is the letter that is held as UTF-8 in memory.
Entries Label(const std::string& p, int line, const std::string& ansiName) {
  return Entries{{p + ".Alignment", Ident("taLeftJustify")}} + Font(p + ".Font", "Tahoma", -11) +
         Entries{{p + ".Line", Int(line)}, {p + ".Name", Str(ansiName)}};
}

Entries Layout() {
  return Label("LehrerKuerzel", 2, "Lehrer - K\xFCrzel") +
         Label("KlassenKuerzel", 3, "Klasse - K\xFCrzel") +
         Label("RaumKuerzel", 4, "Raum - K\xFCrzel") + Label("FachKuerzel", 1, "Fach - K\xFCrzel") +
         Label("Blocknummer", 0, "Blocknummer") + Label("VeranstaltungsNr", 0, "Veranstaltungsnr") +
         Label("Wochen", 0, "Wochen") + Label("Periode", 0, "Periode") +
         Label("Bemerkung", 0, "Bemerkung");
}

Bytes File(bool vorhanden, const std::vector<Entries>& glance, const std::vector<Entries>& standard,
           const std::vector<Entries>& vplan) {
  return List({{"Vorhanden", Bool(vorhanden)},
               {"Glance", Collection(glance)},
               {"Standard", Collection(standard)},
               {"VPlan", Collection(vplan)}});
}

// A layout set with changed labels, by hand and in code.
Entries ChangedLayout() {
  // Each change here has its counterpart in Change below, and the two must be kept in step. Height
  // -16 is the stored form of size 12, as -11 is of size 8.
  Entries e = Layout();
  Put(e, "LehrerKuerzel.Alignment", Ident("taRightJustify"));
  Put(e, "FachKuerzel.Alignment", Ident("taCenter"));
  Put(e, "FachKuerzel.Font.Style", Set({"fsBold"}));
  Put(e, "FachKuerzel.Font.Height", Int(-16));
  Put(e, "Wochen.Line", Int(5));
  Put(e, "Bemerkung.Font.Color", Ident("clRed"));
  return e;
}
void Change(TScreenPlanLayout& l) {
  l.LehrerKuerzel.Alignment = taRightJustify;
  l.FachKuerzel.Alignment = taCenter;
  l.FachKuerzel.Font.Style = fsBold;
  l.FachKuerzel.Font.SetSize(12);
  l.Wochen.Line = 5;
  l.Bemerkung.Font.Color = clRed;
}

TEST(ScreenLayoutsFile, EmptyRootIsWrittenByteForByte) {
  TScreenLayouts root;
  EXPECT_TRUE(root.ToBytes() == File(false, {}, {}, {}));
}

TEST(ScreenLayoutsFile, LayoutsAreWrittenAndReadByteForByte) {
  TScreenLayouts root;
  root.Vorhanden = true;
  root.Glance.Add();
  root.Standard.AddDefaults();
  // Only the second of the four default layouts is changed, so a mix-up of the layouts would show
  // in the bytes.
  Change(*root.Standard.GetItem(1));
  Bytes expected = File(true, {Layout()}, {Layout(), ChangedLayout(), Layout(), Layout()}, {});
  EXPECT_TRUE(root.ToBytes() == expected);
  TScreenLayouts back;
  back.FromBytes(expected);
  EXPECT_TRUE(back.ToBytes() == expected);
  EXPECT_EQ(back.Standard[1].FachKuerzel.Font.Size(), 12);
  EXPECT_EQ(back.Standard[1].FachKuerzel.Alignment, taCenter);
  EXPECT_EQ(back.Standard[0].LehrerKuerzel.Name, "Lehrer - Kürzel");
  EXPECT_EQ(back.VPlan.Count(), 0);  // an empty stored set stays empty
}

TEST(ScreenLayoutsFile, MissingPropertiesKeepTheDefaults) {
  TScreenLayouts root;
  // The stored list has a single property of a single label. All the rest has to come from the
  // defaults of a newly made layout.
  root.FromBytes(List({{"Standard", Collection({{{"Wochen.Line", Int(7)}}})}}));
  ASSERT_EQ(root.Standard.Count(), 1);
  EXPECT_EQ(root.Standard[0].Wochen.Line, 7);
  EXPECT_EQ(root.Standard[0].RaumKuerzel.Line, 4);
  EXPECT_EQ(root.Standard[0].RaumKuerzel.Font, TFormatFont("Tahoma", 8));
}

TEST(ScreenLayoutsFile, TruncationAndFlipsLeaveTheLayoutsAsTheyWere) {
  Bytes full = File(true, {ChangedLayout()}, {Layout()}, {});
  TScreenLayouts r;
  r.VPlan.AddDefaults();
  // Tries each length from empty to one byte short. Vorhanden is true in the file and stored
  // first, so a reader that wrote straight into the object would be caught by the checks in the
  // loop.
  for (size_t n = 0; n < full.size(); ++n) {
    ASSERT_THROW(r.FromBytes(Bytes(full.begin(), full.begin() + static_cast<long>(n))), EReadError)
        << n;
    ASSERT_EQ(r.VPlan.Count(), 4);
    ASSERT_FALSE(r.Vorhanden);
  }
  // The fixed seed gives the same sequence of altered bytes on each run, so a failing round can be
  // repeated.
  std::mt19937 rng(1612);
  for (int round = 0; round < 2000; ++round) {
    Bytes b = full;
    b[rng() % b.size()] = static_cast<uint8_t>(rng());
    TScreenLayouts t;
    t.VPlan.AddDefaults();
    try {
      // An altered byte may still give a readable file. Either EReadError comes and the old
      // layouts stand, or the data is accepted and must then survive writing and reading
      // unchanged; any other exception fails the test.
      t.FromBytes(b);
    } catch (const EReadError&) {
      ASSERT_EQ(t.VPlan.Count(), 4);
      continue;
    }
    TScreenLayouts again;
    again.FromBytes(t.ToBytes());
    ASSERT_TRUE(again.ToBytes() == t.ToBytes());
  }
}

TEST(ScreenLayouts, DefaultLayoutRows) {
  TScreenPlanLayouts set;
  set.AddDefaults();
  ASSERT_EQ(set.Count(), 4);
  for (const auto& l : set) {
    EXPECT_EQ(l->LehrerKuerzel.Line, 2);
    EXPECT_EQ(l->KlassenKuerzel.Line, 3);
    EXPECT_EQ(l->RaumKuerzel.Line, 4);
    EXPECT_EQ(l->FachKuerzel.Line, 1);
    for (auto* other : {&l->Blocknummer, &l->VeranstaltungsNr, &l->Wochen, &l->Periode,
                        &l->Bemerkung})
      EXPECT_EQ(other->Line, 0);
  }
}

TEST(ScreenLayouts, AssignKeepsEachLayoutsOwnLabels) {
  TScreenPlanLayout a, b;
  a.Wochen.Line = 6;
  a.Wochen.Font.Name = "Arial";
  b.Assign(a);
  EXPECT_EQ(b.Wochen.Line, 6);
  b.Wochen.Font.Name = "Courier";
  // Changing the copy's font leaves the source alone, so the labels are copied by value and not
  // shared.
  EXPECT_EQ(a.Wochen.Font.Name, "Arial");
  a.Wochen.Name = "Anders";
  b.Assign(a);
  EXPECT_EQ(b.Wochen.Name, "Wochen");  // the name stays
  TLabelInfo label(1, "x");
  // A label is not a layout, so assigning it is refused with an exception.
  EXPECT_THROW(b.Assign(label), EConvertError);
}

class ScreenLayoutsLoadDefault : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder and the file name are global, so the old folder is kept for TearDown. The file
    // name is reset before and after each test because LoadDefault replaces it with the full path.
    old_ = BinFolder;
    BinFolder = dir.path();
    ScreenLayoutsDatei = "Tessera.tsf";
  }
  void TearDown() override {
    BinFolder = old_;
    ScreenLayoutsDatei = "Tessera.tsf";
  }
  void Write(const Bytes& b) {
    // Binary mode keeps line-end bytes as they are. The stream closes at the end of the function,
    // so the file is complete before a test loads it.
    std::ofstream out(dir / "Tessera.tsf", std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  TempDir dir;
  std::unique_ptr<Registry> registry = Registry::InMemory();
  std::string old_;
};

TEST_F(ScreenLayoutsLoadDefault, WithoutTheFileEverySetHoldsFourDefaults) {
  TOptLokal options(*registry);
  TScreenLayouts root;
  EXPECT_FALSE(root.LoadDefault(options));
  // The full path and the folder option are set even though no file was found.
  EXPECT_EQ(ScreenLayoutsDatei, dir / "Tessera.tsf");
  EXPECT_EQ(options.ScreenLayoutsordner, dir.path());
  EXPECT_EQ(root.Standard.Count(), 4);
  EXPECT_EQ(root.VPlan.Count(), 4);
  EXPECT_EQ(root.Glance.Count(), 4);
  EXPECT_FALSE(root.Vorhanden);
}

TEST_F(ScreenLayoutsLoadDefault, TheFileIsReadAsItStands) {
  Write(File(false, {}, {ChangedLayout()}, {}));
  TOptLokal options(*registry);
  TScreenLayouts root;
  EXPECT_TRUE(root.LoadDefault(options));
  // A second main window in the same process reads the same file.
  EXPECT_TRUE(root.LoadDefault(options));
  EXPECT_EQ(ScreenLayoutsDatei, dir / "Tessera.tsf");
  // The file itself says false, so the flag is set by the successful load and not taken from the
  // stored value.
  EXPECT_TRUE(root.Vorhanden);
  EXPECT_EQ(root.Standard.Count(), 1);
  // Sets stored as empty stay empty here; the four defaults are not filled in after a successful
  // read.
  EXPECT_EQ(root.Glance.Count(), 0);
  EXPECT_EQ(root.Standard[0].Wochen.Line, 5);
}

TEST_F(ScreenLayoutsLoadDefault, DamagedFileGivesTheDefaultsAndNamesTheFile) {
  Bytes full = File(false, {}, {ChangedLayout()}, {});
  // 200 bytes end within the file's only layout, so reading starts normally and then runs out of
  // data.
  Write(Bytes(full.begin(), full.begin() + 200));
  TOptLokal options(*registry);
  TScreenLayouts root;
  try {
    root.LoadDefault(options);
    // Reached only if LoadDefault did not throw; without it a silent return would go unnoticed.
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.what()).find(dir / "Tessera.tsf"), std::string::npos);
  }
  EXPECT_EQ(root.Standard.Count(), 4);
  // 0 is the default row, while the damaged file's layout would have given 5, so nothing of it was
  // taken over.
  EXPECT_EQ(root.Standard[0].Wochen.Line, 0);
  EXPECT_EQ(root.Glance.Count(), 4);
}

}  // namespace
}  // namespace tessera
