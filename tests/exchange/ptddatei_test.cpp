// The bytes of the transfer file and its variants against fixtures written from the format.
#include <gtest/gtest.h>

#include "exchange/ptdimport.h"
#include "foundation/system/toolbox.h"
#include "foundation/tempdir.h"
#include "ptdplan.h"
#include "samples/sampleplans.h"

namespace tessera::testing {
namespace {

std::vector<std::string> lines(const std::string& bytes) {
  return SplitTextLines(bytes, TCodePage::Windows1252);
}

// What the import does not take back: F3 is written only, the supervision times of UA are not
// read (the grid keeps its times, 00:00 in an empty plan).
std::vector<std::string> ohneExportOnly(std::vector<std::string> z) {
  std::erase_if(z, [](const std::string& l) { return l.rfind("F3;", 0) == 0; });
  return z;
}

TEST(Transferdatei, ExportOfTheFixturePlanIsTheFixtureByteForByte) {
  auto plan = fixturePlan();
  EXPECT_EQ(exportBytes(*plan, allesExportieren()), fileBytes(fixturePath("transfer.txt")));
  EXPECT_EQ(exportBytes(*plan, allesExportieren(2)), fileBytes(fixturePath("lattice.ptd")));
}

TEST(Transferdatei, ImportOfTheFixtureWritesTheSameFileAgain) {
  auto plan = leererPlan();
  ASSERT_EQ(ImportPTD(*plan, fixturePath("transfer.txt"), true, true, true, true), ieFertig);
  auto expected = ohneExportOnly(lines(fileBytes(fixturePath("transfer.txt"))));
  auto got = ohneExportOnly(exportZeilen(*plan, allesExportieren()));
  EXPECT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < std::min(got.size(), expected.size()); ++i) {
    if (expected[i].rfind("UA;", 0) == 0) {
      EXPECT_EQ(got[i], "UA;1;1;15;00:00;00:00");
      continue;
    }
    EXPECT_EQ(got[i], expected[i]) << "line " << i;
  }
}

TEST(Transferdatei, LatticeFileHasNoIdsShortRecordsAndQuotedDayStrings) {
  const auto z = lines(fileBytes(fixturePath("lattice.ptd")));
  for (const auto& l : z) {
    const std::string code = l.substr(0, 2);
    if (code == "U1") {
      EXPECT_EQ(GetFieldCount(l) + (l.back() == ';'), 24) << l;
    }
    if (code == "K2" || code == "R2" || code == "L2") {
      EXPECT_EQ(GetFieldCount(l), 9) << l;
      EXPECT_NE(l.find(";\"                \";"), std::string::npos) << l;
    }
    EXPECT_NE(code, "U8");
  }
  EXPECT_EQ(z[2].substr(0, 7), "W1;HJ1;");  // no ID field before the short name
  EXPECT_EQ(GetField(3, z[2]), "1");        // the factor follows the long name
}

TEST(Transferdatei, AdministrationLayoutTakesOnlyItsFields) {
  auto plan = leererPlan();
  Plan& p = *plan;
  ASSERT_EQ(ImportPTDTransfer(p, fixturePath("verwaltung.txt"), true, true, true, true, true), ieFertig);
  ASSERT_EQ(p.Lehrer().Count(), 1);
  TLehrer* t = p.Lehrer()[0];
  EXPECT_EQ(t->Kuerzel, "MÜL");
  EXPECT_EQ(t->Nachname, "Müller");
  EXPECT_EQ(t->Vorname, "Jörg");
  EXPECT_EQ(t->Bemerkung, "");           // field 5 is ignored in this layout
  EXPECT_EQ(t->Zeitrahmen[6], 4);        // so is field 6
  EXPECT_EQ(t->SchulNr, "1234");
  EXPECT_EQ(t->Titel, "Dr.");
  EXPECT_EQ(t->Geschlecht, 2);
  EXPECT_EQ(t->GetLehrerart(), nullptr);
  ASSERT_EQ(p.Klassen().Count(), 1);
  TKlasse* k = p.Klassen()[0];
  EXPECT_EQ(k->ID, 51);
  EXPECT_EQ(k->Langname, "Klasse 5a");
  EXPECT_EQ(k->GetLehrer1(), t);
  EXPECT_EQ(k->GetAbteilung(), nullptr);
  EXPECT_EQ(k->Schuelerzahl, 27);
  EXPECT_EQ(k->Stufe, 5);
  EXPECT_EQ(k->Kursmodus, 1);
  EXPECT_EQ(k->SchulNr, "1234");
  EXPECT_EQ(k->Merkmale, "");
  EXPECT_EQ(GetSchluesselCode(k->GetBildungsgang()), "GY");
  EXPECT_EQ(GetSchluesselCode(k->GetSchulform()), "G8");
  ASSERT_EQ(p.Stundentafeln().Count(), 1);
  TStundentafel* st = p.Stundentafeln()[0];
  EXPECT_EQ(st->Stufe, 0);
  ASSERT_EQ(st->EintragCount(), 1);
  EXPECT_EQ(st->GetEintrag(0)->GetFach(), nullptr);  // no subject D in this plan
  EXPECT_EQ(GetSchluesselCode(st->GetEintrag(0)->GetUnterrichtsart()), "Kurs");
  EXPECT_EQ(st->GetEintrag(0)->Soll, 1.0);  // the nine fields after the kind are ignored
}

TEST(Transferdatei, RoomBookingsListADoubleLessonAtBothUnits) {
  auto plan = fixturePlan();
  auto z = exportZeilen(*plan, allesExportieren(1));
  // MU1's double lesson on Tuesday, positions 1 and 2, in the first plan week.
  std::vector<std::string> first;
  for (const auto& l : z)
    if (l.rfind("U8;MU1;", 0) == 0 && GetField(3, l) == "20260811") first.push_back(l);
  EXPECT_EQ(first, (std::vector<std::string>{"U8;MU1;;20260811;08:00;09:30", "U8;MU1;;20260811;08:00;09:30"}));
  // The week the course leaves out has no booking.
  for (const auto& l : z) EXPECT_NE(GetField(3, l), "20260818") << l;
}

TEST(Schluesseldatei, EachSeparatorFillsItsList) {
  auto plan = leererPlan();
  Plan& p = *plan;
  TKlasse* alt = p.Klassen().AddNew();
  alt->Kuerzel = "5a";
  alt->ID = 7;
  TLehrer* mue = p.Lehrer().AddNew();
  mue->Kuerzel = "MÜL";
  mue->Nachname = "Alt";
  mue->ID = 9;
  ASSERT_EQ(ImportSchluesselDatei(p, fixturePath("schluessel-semikolon.txt"), 0, nullptr, 0), ieFertig);
  ASSERT_EQ(ImportSchluesselDatei(p, fixturePath("schluessel-tab.txt"), 1, nullptr, 1), ieFertig);
  ASSERT_EQ(ImportSchluesselDatei(p, fixturePath("schluessel-komma.txt"), 2, nullptr, 2), ieFertig);
  ASSERT_EQ(ImportSchluesselDatei(p, fixturePath("schluessel-leerzeichen.txt"), 3, nullptr, 5), ieFertig);
  ASSERT_EQ(p.Klassen().Count(), 2);
  EXPECT_EQ(p.Klassen()[0]->Langname, "Klasse 5a");
  EXPECT_EQ(p.Klassen()[0]->ID, -1);
  EXPECT_EQ(p.Klassen()[1]->Langname, "Klasse 5b");
  ASSERT_EQ(p.Lehrer().Count(), 2);
  EXPECT_EQ(p.Lehrer()[0]->Nachname, "Müller");
  EXPECT_EQ(p.Lehrer()[0]->Vorname, "Jörg");
  EXPECT_EQ(p.Lehrer()[0]->ID, -1);
  EXPECT_EQ(p.Lehrer()[1]->Kuerzel, "NEU");
  ASSERT_EQ(p.Raeume().Count(), 2);
  EXPECT_EQ(p.Raeume()[1]->Langname, "Halle, Süd");
  ASSERT_EQ(p.LehrerSchluessel().Count(), 2);
  EXPECT_EQ(p.LehrerSchluessel()[0]->Langname, "Ermäßigung");
  EXPECT_EQ(p.LehrerSchluessel()[1]->Kuerzel, "FOE");
  EXPECT_EQ(p.LehrerSchluessel()[0]->GetTypKuerzel(), "-");
  // Into a key directory: code, short name, description.
  TSchluesselVerzeichnis& dir = p.SchluesselVerzeichnisse().Raumarten();
  ASSERT_EQ(ImportSchluesselDatei(p, fixturePath("schluessel-semikolon.txt"), 0, &dir), ieFertig);
  TSchluesselEintrag* e = p.SchluesselVerzeichnisse().Raumarten().FindSchluessel("5a");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Schluessel, "Klasse 5a");
}

// Export, import into an empty plan (with the key directories, which the format does not
// carry), export again. The fields the import does not take back are named in `angleichen`.
class SampleRundreise : public ::testing::TestWithParam<bool> {};

// The first file as the second must come out: what the format cannot say about the plan.
std::vector<std::string> angleichen(std::vector<std::string> z) {
  std::vector<std::string> out;
  for (auto& l : z) {
    const std::string code = l.substr(0, 2);
    if (code == "F3") continue;  // subject rooms: written only
    std::vector<std::string> f;
    TFieldCursor c(l, ';');
    while (!c.AtEnd()) f.push_back(c.Next());
    if (l.back() == ';') f.push_back("");
    auto set = [&](size_t i, const std::string& v) { if (i < f.size()) f[i] = v; };
    if (code == "UA")  // supervision times are not read
      for (size_t i = 4; i < f.size(); ++i) f[i] = "00:00";
    if (code == "R1") set(6, "");   // buildings: the format has no record for them
    if (code == "K1") set(18, "");
    if (code == "U1" && f.size() > 4 && f[4].empty()) f[4] = "Kurs";  // no kind: the first one
    // The students of a course are counted from the choices, whose link to their course the
    // format carries only as subject, kind and number.
    if (code == "U1") set(14, "");
    std::string line;
    for (const auto& v : f) AddField(line, v);
    out.push_back(line);
  }
  return out;
}

TEST_P(SampleRundreise, SecondExportHasTheSameBytes) {
  auto plan = GetParam() ? samples::MakeLargePlan() : samples::MakeSmallPlan();
  auto ziel = std::make_unique<Plan>();
  for (int i = 0; i < TSchluessel::Anzahl; ++i) {
    TSchluesselVerzeichnis& dst = ziel->SchluesselVerzeichnisse().Verzeichnis(i);
    dst.FreeAll();
    for (TSchluesselEintrag* e : plan->SchluesselVerzeichnisse().Verzeichnis(i)) {
      TSchluesselEintrag* n = dst.Append();
      n->Kuerzel = e->Kuerzel;
      n->Schluessel = e->Schluessel;
      n->Bezeichnung = e->Bezeichnung;
    }
  }
  TempDir dir;
  const std::string file = dir / "Transfer.txt";
  ExportPTDKomplett(*plan, file);
  ASSERT_EQ(ImportPTD(*ziel, file, true, true, true, true), ieFertig);
  auto erste = angleichen(lines(fileBytes(file)));
  auto zweite = angleichen(exportZeilen(*ziel, allesExportieren(), true));
  EXPECT_GT(erste.size(), 100u);
  EXPECT_EQ(JoinTextLines(zweite, TCodePage::Windows1252), JoinTextLines(erste, TCodePage::Windows1252));
}

INSTANTIATE_TEST_SUITE_P(KleinUndGross, SampleRundreise, ::testing::Values(false, true));

}  // namespace
}  // namespace tessera::testing
