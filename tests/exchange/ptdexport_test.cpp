// What the export writes for each choice, and how it replaces the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "exchange/ptdfelder.h"
#include "foundation/tempdir.h"
#include "model/covermodel/verfuegbarkeit.h"
#include "model/elementhilfen.h"
#include "ptdplan.h"
#include "samples/sampleplans.h"

namespace tessera::testing {
namespace {

std::vector<std::string> codes(const std::vector<std::string>& z) {
  std::vector<std::string> c;
  for (const auto& l : z) c.push_back(l.substr(0, 2));
  return c;
}

TEST(Export, TheChoicesDecideTheRecords) {
  auto plan = fixturePlan();
  TExportEinstellungen nurSchueler;
  nurSchueler.Veranstaltungen = false;
  nurSchueler.Schueler = true;
  EXPECT_EQ(codes(exportZeilen(*plan, nurSchueler)), (std::vector<std::string>{"U0", "UA", "P1", "P1"}));

  // A school number no class carries: no events, the numbers still counted.
  TExportEinstellungen filter;
  filter.Schulnummer = "9999";
  EXPECT_EQ(codes(exportZeilen(*plan, filter)), (std::vector<std::string>{"U0", "UA"}));
  filter.Schulnummer = "1234";  // 5a and 5b: the block of Q1 is left out, its number stays used
  auto z = exportZeilen(*plan, filter);
  ASSERT_EQ(codes(z)[2], "U1");
  EXPECT_EQ(GetField(1, z[2]), "2");
}

TEST(Export, CompleteModeWritesTheIntegratedClassesElementsForTheIntegratingClass) {
  auto plan = fixturePlan();
  Plan& p = *plan;
  TKlasse* k5b = p.Klassen()[1];
  k5b->SetIntegrKlasse(p.Klassen()[0]);
  auto normal = exportZeilen(p, allesExportieren(), false);
  auto komplett = exportZeilen(p, allesExportieren(), true);
  std::vector<std::string> extra;
  for (const auto& l : komplett)
    if (l.rfind("U1;", 0) == 0 && GetField(2, l) == "5b") extra.push_back(l);
  ASSERT_EQ(extra.size(), 1u);
  EXPECT_EQ(GetField(6, extra[0]), "D");  // 5a's German lesson, written for 5b
  EXPECT_EQ(komplett.size(), normal.size() + 2);  // its U1 and U2
}

// A character the file's code page lacks is written replaced, and the export names each such
// text with its record and field; every other text and the rest of the file stay as they are.
TEST(Export, ACharacterTheCodePageLacksIsReplacedAndTheExportNamesWhere) {
  const struct {
    std::string ort, text, geschrieben;
    std::function<std::string&(Plan&)> feld;
  } faelle[] = {
      {"P1 \"Özdemir, Ayşe\", Feld 4", "Ayşe", "Ayse",
       [](Plan& p) -> std::string& { return p.Klassen()[0]->Schueler[0]->Vorname; }},
      {"L1 \"MÜL\", Feld 3", "Nowak-Łęcka", "Nowak-Lecka",
       [](Plan& p) -> std::string& { return p.Lehrer()[0]->Nachname; }},
      {"F1 \"D\", Feld 3", "日本語 \U0001F600", "??? ?",
       [](Plan& p) -> std::string& { return p.Faecher()[0]->Langname; }},
  };
  auto plan = fixturePlan(), erwartet = fixturePlan();
  for (const auto& f : faelle) {
    f.feld(*plan) = f.text;
    f.feld(*erwartet) = f.geschrieben;
  }
  TempDir dir;
  ScriptedUserServices s;
  UserServices* old = InstallUserServices(&s);
  EXPECT_EQ(ExportPTDKomplett(*plan, dir / "Transfer.txt"), 0);
  EXPECT_EQ(ExportPTDKomplett(*erwartet, dir / "Erwartet.txt"), 0);
  InstallUserServices(old);
  EXPECT_EQ(fileBytes(dir / "Transfer.txt"), fileBytes(dir / "Erwartet.txt"));
  std::vector<std::string> gemeldet;
  for (const auto& c : s.CallsOf(ScriptedUserServices::Kind::ProgressMessage)) gemeldet.push_back(c.text);
  std::vector<std::string> zeilen;
  for (const auto& f : faelle)
    zeilen.push_back(f.ort + ": \"" + f.text + "\" enthält ein Zeichen, das Windows-1252 nicht kennt; " +
                     "geschrieben wurde \"" + f.geschrieben + "\".");
  std::sort(gemeldet.begin(), gemeldet.end());
  std::sort(zeilen.begin(), zeilen.end());
  EXPECT_EQ(gemeldet, zeilen);
  // The window of those lines waits for the user; a clean export shows none.
  ASSERT_EQ(s.CallsOf(ScriptedUserServices::Kind::ProgressStart).size(), 1u);
  EXPECT_EQ(s.CallsOf(ScriptedUserServices::Kind::ProgressStart)[0].text, "Exportieren");
}

TEST(Export, TheFileIsReplacedWholeAndALinkAtItsNameIsNotFollowed) {
  TempDir dir;
  const std::string ziel = dir / "anderswo.txt";
  WriteTextFileLines(ziel, {"bleibt"}, TCodePage::Windows1252);
  const std::string file = dir / "Transfer.txt";
  std::filesystem::create_symlink(ziel, file);
  auto plan = fixturePlan();
  EXPECT_EQ(ExportPTDKomplett(*plan, file), 0);
  EXPECT_FALSE(std::filesystem::is_symlink(file));
  EXPECT_EQ(fileBytes(ziel), "bleibt\r\n");
  EXPECT_EQ(fileBytes(file).substr(0, 3), "U0;");
  // A folder that cannot be written: the error reaches the caller, the old file stays.
  if (::geteuid() != 0) {
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_THROW(ExportPTDKomplett(*plan, file), EFCreateError);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(fileBytes(file).substr(0, 3), "U0;");
  }
}

TEST(Export, BeginRecordAndEndRecordBuildLinesForTheScripts) {
  auto plan = leererPlan();
  TPTDExportModule m(*plan, {});
  m.BeginRecord("D1");
  m.BeginRecord("");
  m.BeginRecord("zwei Worte");
  m.EndRecord();
  m.BeginRecord("D2");
  m.EndRecord();
  EXPECT_EQ(m.Zeilen(), (std::vector<std::string>{"D1;;\"zwei Worte\"", "D2"}));
  EXPECT_THROW(m.BeginRecord("Ayşe"), ptd::EExportFehler);
  TempDir dir;
  m.Speichern(dir / "D.txt");
  EXPECT_EQ(fileBytes(dir / "D.txt"), "D1;;\"zwei Worte\"\r\nD2\r\n");
}

// The room bookings as the availability of each room at each period of each date gives them,
// substitutions and absences included.
std::vector<std::string> raumbelegungenJeDatum(Plan& plan) {
  using namespace zeitlib;
  const TEigenschaft& e = plan.Eigenschaft();
  ptd::TSchreiber w(plan, ptd::Normal);
  std::vector<TTermin*> list;
  for (TRaum* raum : plan.Raeume())
    for (int woche = 1; woche <= MaxPlanWochen; ++woche)
      for (int tag = 1; tag <= MaxTageProWoche; ++tag) {
        const TDateTime datum = GetPlanDatum(e, woche, tag);
        for (int u = 1; u <= e.GetEinheitenProTag(); ++u) {
          TVerfuegbarkeit out;
          GetVerfuegbarkeitAmDatum(raum, u, nullptr, true, datum, list, out);
          int m = 0;
          TTermin* termin = nullptr;
          for (TTermin* t : list)
            if (t->GetVeranstaltung() && IsTerminAmDatum(t, u, datum) && t->GetDauer() > m) {
              m = t->GetDauer();
              termin = t;
            }
          if (m <= 0) continue;
          w.Begin("U8", raum->Kuerzel);
          w.Add(raum->Kuerzel);
          w.Add(raum->ID < 1 ? std::string() : std::to_string(raum->ID));
          w.AddDatum(datum);
          w.Add(PositionStartToStr(e, termin->Position, termin->Einheit));
          w.Add(PositionEndeToStr(e, termin->Position, termin->Einheit, m));
          w.End();
        }
      }
  return w.Zeilen;
}

TEST(Export, RoomBookingsAreTheAvailabilityOfEachRoomAtEachDate) {
  auto plan = samples::MakeSmallPlan();
  TExportEinstellungen e;
  e.Exporttyp = 1;
  std::vector<std::string> zeilen;
  ASSERT_EQ(TPTDExportModule(*plan, e).Export(false, zeilen), 0);
  EXPECT_FALSE(zeilen.empty());
  EXPECT_EQ(zeilen, raumbelegungenJeDatum(*plan));
}

}  // namespace
}  // namespace tessera::testing
