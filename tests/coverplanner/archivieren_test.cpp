// The substitution archive: which records go, their lines, appending, and a run that is whole
// in file and plan or not at all.
#include "coverplanner/archivieren.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "courseshell/sitzung_fixture.h"
#include "foundation/io/textlines.h"
#include "foundation/system/toolbox.h"
#include "model/bloecke.h"
#include "model/covermodel/velisten.h"
#include "model/fehlzeiten.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {
namespace {

using namespace tessera::testing_sitzung;
using zeitlib::EncodeDate;

// Archives the records of a plan built in memory and checks both sides of a run: the lines in the
// file and the records left in the plan. The helpers each append one record to one of four lists,
// and Archivieren turns these into lines that begin with V1 to V4. The module fetches plan and
// file name through callbacks, so a test can change the file name or an option between runs. After
// a refused run, Records() must be unchanged.
class ArchivTest : public SitzungTest {
 protected:
  ArchivTest() : modul([this]() -> Plan& { return datei.GetPlan(); }, [this] { return datei.FileName; }, options) {
    // The clock stands at 09:36 (0.4 of 24 hours), not at midnight. A comparison with now that
    // kept the fraction would count a record ending today as past.
    zeitlib::SetUhr(heute + 0.4);
    datei.FileName = dir / "Schule.tsr";
    Plan& p = plan();
    p.Eigenschaft().StdProTag = 8;
    p.Eigenschaft().EinheitenProStd = 1;
    p.Eigenschaft().ZeitraumVon = EncodeDate(2026, 8, 3);
    p.Eigenschaft().ZeitraumBis = EncodeDate(2027, 7, 16);
    p.SchluesselVerzeichnisse().SetDefaults();
    k5a = add(p.Klassen(), "5a");
    k5b = add(p.Klassen(), "5b");
    mue = add(p.Lehrer(), "MUE");
    sch = add(p.Lehrer(), "SCH");
    r101 = add(p.Raeume(), "101");
    m = add(p.Faecher(), "M");
  }
  // The clock set here outlives the fixture object; without the reset, later tests in the same
  // process would still run on this day.
  ~ArchivTest() override { zeitlib::ResetUhr(); }

  Plan& plan() { return datei.GetPlan(); }
  template <class T>
  static T* add(TStammdatenListe<T>& records, const char* name) {
    T* r = records.AddNew();
    r->Kuerzel = name;
    return r;
  }
  // A second date of 0 means that there is none. The position is preset to 2, so a test that needs
  // another one sets it afterwards.
  TLehrerVE* lehrerVE(TDateTime d, TDateTime d2 = 0) {
    auto ve = plan().LehrerVEListe().NewVE();
    ve->Datum = d;
    ve->Position = 2;
    ve->Datum2 = d2;
    return plan().LehrerVEListe().Add(std::move(ve));
  }
  TKlassenVE* klassenVE(TDateTime von, TDateTime bis) {
    auto ve = plan().KlassenVEListe().NewVE();
    ve->VonDatum = von;
    ve->BisDatum = bis;
    ve->SetKlasse(k5a);
    // The pointer is taken before the move, after which ve no longer holds the record.
    TKlassenVE* raw = ve.get();
    plan().KlassenVEListe().Add(std::move(ve));
    return raw;
  }
  TZurueckVE* zurueckVE(TDateTime d) {
    auto ve = plan().ZurueckVEListe().NewVE();
    ve->Datum = d;
    ve->SetLehrer(mue);
    ve->Stunden = 2;
    ve->Monat = 9;
    TZurueckVE* raw = ve.get();
    plan().ZurueckVEListe().Add(std::move(ve));
    return raw;
  }
  TAnrechenStd* anrechnung(TDateTime d) {
    auto ve = plan().AnrechenStunden().NewVE();
    ve->Datum = d;
    ve->Position = 3;
    ve->Stunden = 1;
    ve->SetLehrer(sch);
    TAnrechenStd* raw = ve.get();
    plan().AnrechenStunden().Add(std::move(ve));
    return raw;
  }
  std::vector<std::string> Lines(const std::string& file) const {
    return SplitTextLines(ReadBytes(file), TCodePage::Windows1252);
  }
  // Counts the four archived lists only; the teachers' Fehlzeiten are not part of it.
  int Records() const {
    const Plan& p = datei.GetPlan();
    return p.LehrerVEListe().Count() + p.KlassenVEListe().Count() + p.ZurueckVEListe().Count() +
           p.AnrechenStunden().Count();
  }

  // Must stay a member with its own initialiser: it is set before the constructor body runs, which
  // derives the clock from it.
  const TDateTime heute = EncodeDate(2026, 9, 15);
  TArchivierenModule modul;
  TKlasse *k5a, *k5b;
  TLehrer *mue, *sch;
  TRaum* r101;
  TFach* m;
};

TEST_F(ArchivTest, TheArchiveFileComesFromTheOptionOrThePlanFile) {
  struct Fall {
    std::string option, plan, erwartet;
  } faelle[] = {
      {"", "/s/Schule.tsr", "/s/Schule.tra"},
      {"", "/s/Schule", "/s/Schule.tra"},
      {"/a/alle.tra", "/s/Schule.tsr", "/a/alle.tra"},
      {"", "", ""},
  };
  for (const Fall& f : faelle) {
    options.VertretungsArchivdatei = f.option;
    datei.FileName = f.plan;
    EXPECT_EQ(modul.Archivdatei(), f.erwartet) << f.plan;
  }
}

// The last date of a record decides, and the limit itself stays. With 15 September as the limit,
// the class record of 7 to 14 September goes, the one of 7 to 16 September stays, and so do the
// credited hours dated the 15th.
TEST_F(ArchivTest, RecordsBeforeTheDateGoAndTheRestStays) {
  const TDateTime gestern = heute - 1, morgen = heute + 1;
  TLehrerVE* alt = lehrerVE(gestern - 7);
  lehrerVE(gestern, morgen);  // its second date lies ahead
  klassenVE(gestern - 7, gestern);
  klassenVE(gestern - 7, morgen);  // began last week, ends tomorrow
  zurueckVE(gestern);
  zurueckVE(morgen);
  anrechnung(gestern);
  anrechnung(heute);
  alt->Info = "Info; mit \"Zitat\"";
  alt->SetVLehrer(sch);
  ASSERT_TRUE(modul.Archivieren(heute));
  const auto lines = Lines(dir / "Schule.tra");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].substr(0, 3), "V1;");
  EXPECT_NE(lines[0].find(";SCH;"), std::string::npos);
  // A field with a semicolon or a quote is put in quotes and its inner quotes are doubled;
  // unquoted, the semicolon would split the text into two fields.
  EXPECT_NE(lines[0].find(";\"Info; mit \"\"Zitat\"\"\";"), std::string::npos) << lines[0];
  EXPECT_EQ(lines[1], "V2;20260907;;20260914;;5a;;");
  EXPECT_EQ(lines[2], "V3;20260914;MUE;2;9;;;");
  EXPECT_EQ(lines[3], "V4;20260914;3;SCH;1");
  EXPECT_EQ(plan().LehrerVEListe().Count(), 1);
  EXPECT_EQ(plan().KlassenVEListe().Count(), 1);
  EXPECT_EQ(plan().ZurueckVEListe().Count(), 1);
  EXPECT_EQ(plan().AnrechenStunden().Count(), 1);
}

TEST_F(ArchivTest, ALessonGivesItsFieldsAndTwoRunsAppend) {
  TVeranstaltung* v = plan().Elementliste().AddVeranstaltung();
  v->SetFach(m);
  v->AddKlasse(k5a);
  v->AddKlasse(k5b);
  v->SetLehrer(mue);
  v->SetRaum(r101);
  TTermin* t = v->AddTerminAt(TTagPosition{2, 3, 0}, TDauer{1, 0}, false, r101, mue);
  TBlock* b = plan().Blockliste().AddNew(nullptr, 0);
  b->SetName("7");
  b->AddVeranstaltung(v);
  TLehrerVE* ve = lehrerVE(heute - 3);
  ve->SetTermin(t);
  ve->SetVLehrer(sch);
  ve->Position = 3;
  ve->Bemerkung = "Heft";
  ASSERT_TRUE(modul.Archivieren(heute));
  klassenVE(heute - 2, heute - 2)->Info = "Ausflug";
  // The first run has already removed the lesson's record, so this one writes only the class
  // record. Two lines in total show that the file was neither overwritten nor given the first
  // record twice.
  ASSERT_TRUE(modul.Archivieren(heute));
  const auto lines = Lines(dir / "Schule.tra");
  ASSERT_EQ(lines.size(), 2u);
  // The date is 15 minus 3, the 12th; then follow position 3, block 7, the lesson's teacher,
  // subject and room, both classes joined by a comma, and the substitute SCH.
  EXPECT_EQ(lines[0], "V1;0;13;20260912;3;7;MUE;M;101;5a,5b;SCH;;;;;;;Heft;;;");
  EXPECT_EQ(lines[1], "V2;20260913;;20260913;;5a;Ausflug;");
  EXPECT_EQ(ReadBytes(dir / "Schule.tra").substr(ReadBytes(dir / "Schule.tra").size() - 2), "\r\n");
}

// The reading of a field's escapes, as a reader of the archive does it.
std::string archivLesen(const std::string& feld) {
  std::string out;
  for (size_t i = 0; i < feld.size(); ++i) {
    // A backslash at the very end of the field has nothing to escape and is kept as it is.
    if (feld[i] != '\\' || i + 1 >= feld.size()) {
      out += feld[i];
      continue;
    }
    const char n = feld[i + 1];
    if (n == '\\') {
      out += '\\';
      ++i;
    } else if (n == 'r' || n == 'n') {
      out += n == 'r' ? '\r' : '\n';
      ++i;
    } else if (n == 'x' && i + 3 < feld.size()) {
      // Two hex digits follow the x. Skipping 3 here and 1 in the loop passes all four characters
      // of the escape; the length check above makes sure that both digits exist.
      out += static_cast<char>(std::stoi(feld.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += '\\';
    }
  }
  return out;
}

TEST_F(ArchivTest, LineBreaksAndControlCharactersStayInTheirRecordsLine) {
  // The length 9 (4 + 1 + 4) keeps the zero byte and what follows; a bare literal would end at
  // "Null". The path contains a backslash before an n, which would read back as a line feed if it
  // were written unescaped.
  const std::vector<std::string> texte = {"zwei\r\nZeilen\nund\rmehr", std::string("Null\0Byte", 9),
                                          "Pfad C:\\neu\\x", "A\\B", "Ende\\", "Tab\tbleibt"};
  for (const std::string& t : texte) lehrerVE(heute - 3)->Bemerkung = t;
  ASSERT_TRUE(modul.Archivieren(heute));
  const auto lines = Lines(dir / "Schule.tra");
  ASSERT_EQ(lines.size(), texte.size());
  for (size_t i = 0; i < texte.size(); ++i) {
    for (char c : lines[i]) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\t') << i;
    // Counted from 0 for the V1, field 17 is the Bemerkung, the place where "Heft" stands in the
    // lesson test.
    EXPECT_EQ(archivLesen(GetField(17, lines[i])), texte[i]) << lines[i];
  }
  EXPECT_NE(lines[3].find(";A\\B;"), std::string::npos) << lines[3];  // as earlier archives
}

// The limit ArchivAlleDaten takes even records with future dates. Absences follow another rule:
// the one ending on 10 July, before the plan period starts on 3 August, is dropped, while today's
// stays. Neither is written, hence four lines for four records.
TEST_F(ArchivTest, MinusOneEmptiesTheFourListsAndOldAbsencesGo) {
  lehrerVE(heute + 30, heute + 31);
  klassenVE(heute + 3, heute + 4);
  zurueckVE(heute + 5);
  anrechnung(heute + 6);
  TFehlzeit* alt = mue->Fehlzeiten.Add();
  alt->VonDatum = EncodeDate(2026, 7, 1);
  alt->BisDatum = EncodeDate(2026, 7, 10);
  TFehlzeit* neu = mue->Fehlzeiten.Add();
  neu->VonDatum = heute;
  neu->BisDatum = heute;
  ASSERT_TRUE(modul.Archivieren(ArchivAlleDaten));
  EXPECT_EQ(Records(), 0);
  EXPECT_EQ(Lines(dir / "Schule.tra").size(), 4u);
  ASSERT_EQ(mue->Fehlzeiten.Count(), 1);
  EXPECT_EQ(mue->Fehlzeiten[0]->VonDatum, heute);
}

TEST_F(ArchivTest, AFileThatCannotBeWrittenKeepsEveryRecordAndTheFile) {
  lehrerVE(heute - 3);
  klassenVE(heute - 3, heute - 2);
  anrechnung(heute - 1);
  const std::string vorher = "V4;20250101;1;MUE;1\r\n";
  WriteBytes(dir / "Schule.tra", vorher);
  struct Fall {
    const char* name;
    std::string datei;
  } faelle[] = {
      {"full disk", "/dev/full"},
      {"missing folder", dir / "fehlt/a.tra"},
      {"a folder", dir.path()},
  };
  for (const Fall& f : faelle) {
    // Cleared for each case, so that the single message box counted below belongs to this case.
    services.Clear();
    options.VertretungsArchivdatei = f.datei;
    EXPECT_FALSE(modul.Archivieren(heute)) << f.name;
    EXPECT_EQ(Records(), 3) << f.name;
    ASSERT_EQ(services.MessageBoxes().size(), 1u) << f.name;
    EXPECT_NE(services.MessageBoxes()[0].text.find(f.datei), std::string::npos) << f.name;
  }
  EXPECT_EQ(ReadBytes(dir / "Schule.tra"), vorher);
  EXPECT_FALSE(std::filesystem::exists(dir / "fehlt"));
}

TEST_F(ArchivTest, ATextTheArchiveCannotHoldRefusesTheRun) {
  // Windows-1252 has the ó but neither Ł nor ź. The run is refused before a file comes into being,
  // so no half-written archive is left.
  lehrerVE(heute - 3)->Info = "Łódź";
  EXPECT_FALSE(modul.Archivieren(heute));
  EXPECT_EQ(Records(), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "Schule.tra"));
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
}

TEST_F(ArchivTest, AnUntitledPlanAsksForTheFileAndNeverUsesTheWorkingFolder) {
  datei.FileName.clear();
  lehrerVE(heute - 3);
  int asked = 0;
  // The first answer is a cancel, which must leave the record in the plan; the second names a
  // file, and the same record is then archived there.
  modul.AskArchivdatei = [&]() -> std::optional<std::string> {
    ++asked;
    return asked == 1 ? std::nullopt : std::optional<std::string>(dir / "wahl.tra");
  };
  EXPECT_FALSE(modul.Archivieren(heute));
  EXPECT_EQ(Records(), 1);
  EXPECT_FALSE(std::filesystem::exists(".tra"));
  EXPECT_TRUE(modul.Archivieren(heute));
  EXPECT_EQ(Records(), 0);
  EXPECT_EQ(Lines(dir / "wahl.tra").size(), 1u);
}

TEST_F(ArchivTest, TheStartupQuestionComesOnlyForRecordsBeforeToday) {
  int gefragt = 0;
  auto frage = [&] {
    ++gefragt;
    return true;
  };
  anrechnung(heute - 10);  // credited hours alone never ask
  EXPECT_FALSE(HasArchivierbareDaten(plan()));
  EXPECT_FALSE(modul.ArchivierenBeimStart(false, frage));
  // Neither of these two records counts: one has its second date tomorrow, the other ends today.
  lehrerVE(heute - 1, heute + 1);
  klassenVE(heute - 5, heute);
  EXPECT_FALSE(HasArchivierbareDaten(plan()));
  zurueckVE(heute - 1);
  EXPECT_TRUE(HasArchivierbareDaten(plan()));
  EXPECT_FALSE(modul.ArchivierenBeimStart(true, frage));  // read-only: it could not keep it
  options.ArchivierenNichtFragen = true;
  EXPECT_FALSE(modul.ArchivierenBeimStart(false, frage));
  options.ArchivierenNichtFragen = false;
  // Only this call reaches the question. The three before it return false unasked, for want of old
  // records, for read-only and for the option, so the counter ends at 1.
  EXPECT_TRUE(modul.ArchivierenBeimStart(false, frage));
  EXPECT_EQ(gefragt, 1);
}

}  // namespace
}  // namespace tessera::coverdesk
