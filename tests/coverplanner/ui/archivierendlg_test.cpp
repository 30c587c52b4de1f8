// The archive question and the main window's file hooks: archiving through the dialog, the
// start-up question, the extract after saving, and legacy and Untis files opened by the window.
#include "coverplanner/ui/archivierendlg.h"

#include <QAction>
#include <QDateEdit>
#include <QPushButton>

#include <sys/stat.h>

#include "coverfenster_fixture.h"
#include "coverplanner/archivieren.h"
#include "coverplanner/handextrakt.h"
#include "coverplanner/plnkonverter.h"
#include "coverplanner/plnschreiber.h"
#include "foundation/io/textlines.h"
#include "model/covermodel/velisten.h"

namespace tessera {

using namespace testing_cover;

namespace {

// DecodeDate yields year, month and day, so a time of day in the TDateTime is lost and two values
// of one day give equal QDates.
QDate qdate(TDateTime d) {
  int y, m, t;
  zeitlib::DecodeDate(d, y, m, t);
  return QDate(y, m, t);
}

// Sets the date edit as a user does and presses a button.
std::function<int(QDialog&)> antwort(QDate datum, const char* button) {
  // Both values are captured by copy, because the step runs later, when the dialog opens, after
  // antwort has returned. The cast to a reference throws std::bad_cast if some other dialog opens,
  // so a wrong dialog cannot pass as this one.
  return [datum, button](QDialog& d) {
    auto& a = dynamic_cast<coverdesk::TArchivierenDialog&>(d);
    // The empty QDate that antwort({}, ...) passes is invalid, and the date then stays as the
    // dialog set it at opening.
    if (datum.isValid()) {
      a.edtDatum->setDate(datum);
      // The check is called by hand so that it has run before the click, whatever setDate itself
      // sets off.
      a.edtDatumValidate();
    }
    a.findChild<QPushButton*>(button)->click();
    return d.result();
  };
}

// The sample without its comment box at opening.
void ohneKommentar(Plan& p) { p.Eigenschaft().KommentarAnzeigen = false; }

// One sum over the four record lists. A record that moves from the plan into the archive lowers it
// by one, which lets the archiving test compare the drop with the number of lines written.
int records(const Plan& p) {
  return p.LehrerVEListe().Count() + p.KlassenVEListe().Count() + p.ZurueckVEListe().Count() +
         p.AnrechenStunden().Count();
}

// The rows run in order on one dialog, so the last depends on the third. With the clock at 15
// September 2026, the 18th falls back to the 15th, the 15th stays, the 8th is taken, and the 16th
// falls back to the 8th: a refused date restores the last accepted one and not today.
TEST_F(CoverFensterTest, TheDialogStartsAtTodayAndTakesOnlyEarlierDates) {
  coverdesk::TArchivierenDialog d(window.get());
  const QDate heute = qdate(zeitlib::Today());
  EXPECT_EQ(d.windowTitle(), "Archivieren");
  EXPECT_EQ(d.edtDatum->date(), heute);
  // Enter alone must not archive.
  EXPECT_TRUE(d.btnNein->isDefault());
  for (const auto& [eingabe, bleibt] : {std::pair{heute.addDays(3), heute},
                                        std::pair{heute, heute},
                                        std::pair{heute.addDays(-7), heute.addDays(-7)},
                                        std::pair{heute.addDays(1), heute.addDays(-7)}}) {
    d.edtDatum->setDate(eingabe);
    d.edtDatumValidate();
    EXPECT_EQ(d.edtDatum->date(), bleibt) << eingabe.toString().toStdString();
  }
}

TEST_F(CoverFensterTest, ArchivingThroughTheCommandWritesTheLinesAndMarksThePlan) {
  options.Startdatei = WriteSample("plan.tsr", {}, ohneKommentar);
  options.WillkommenFenster = false;
  // With this option StartupMessage opens the plan without the archive question, so the question
  // seen later comes from the command.
  options.ArchivierenNichtFragen = true;
  window->StartupMessage();
  EXPECT_TRUE(dialogs.shown.empty());
  // The observer is made after the start, so its log holds just what the command sends out.
  Kind("Liste");
  Plan& plan = datei.GetPlan();
  const int vorher = records(plan);
  // Without a record in the sample the later comparison "fewer than before" could not hold.
  ASSERT_GT(vorher, 0);
  ASSERT_TRUE(Befehl("cmdExtrasArchivieren")->isEnabled());
  // "Nein" archives nothing.
  dialogs.steps.push_back(antwort({}, "btnNein"));
  Befehl("cmdExtrasArchivieren")->trigger();
  EXPECT_EQ(records(plan), vorher);
  EXPECT_FALSE(std::filesystem::exists(dir / "plan.tra"));
  // Pending edits are posted even when the answer is "Nein", but no plan notice follows, since
  // nothing changed.
  EXPECT_EQ(log, std::vector<std::string>{"Liste:edits:none"});
  log.clear();
  // "Ja" with the date left at today.
  dialogs.steps.push_back(antwort({}, "btnJa"));
  Befehl("cmdExtrasArchivieren")->trigger();
  const int danach = records(plan);
  EXPECT_LT(danach, vorher);
  const auto lines = SplitTextLines(ReadBytes(dir / "plan.tra"), TCodePage::Windows1252);
  // One line for each record that left the plan: with 10 before and 4 after, the file must have 6.
  EXPECT_EQ(int(lines.size()), vorher - danach);
  for (const std::string& l : lines) EXPECT_EQ(l.front(), 'V') << l;
  EXPECT_FALSE(coverdesk::HasArchivierbareDaten(plan));
  EXPECT_TRUE(datei.Modified);
  // The order counts: the children post their edits first, then hear of the changed plan with the
  // main window as sender.
  EXPECT_EQ(log, (std::vector<std::string>{"Liste:edits:none", "Liste:plan:AppFenster"}));

  // Saving writes the extract into the handheld folder.
  options.Vantryordner = dir / "vantry";
  // The folder must exist before saving; the case below shows what happens when it does not.
  std::filesystem::create_directory(options.Vantryordner);
  window->cmdDateiSpeichernClick();
  EXPECT_FALSE(datei.Modified);
  const std::string extrakt = ReadBytes(dir / "vantry/Tessera.pla");
  // The length 6 is given because the text holds zero bytes, at which a plain literal would end.
  // The literal is split so that "\0" followed by "0" is not read as one octal escape.
  EXPECT_EQ(extrakt.substr(0, 6), std::string("K\0" "0\0" ";\0", 6));
  // A folder that went away: the plan is saved, the extract says so on its own.
  services.Clear();
  options.Vantryordner = dir / "weg";
  window->BroadcastPlanChange(nullptr);
  window->cmdDateiSpeichernClick();
  EXPECT_FALSE(datei.Modified);
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  // rfind with position 0 tests the beginning alone; the rest of the message is left open.
  EXPECT_EQ(services.MessageBoxes()[0].text.rfind("Der Plan wurde gespeichert", 0), 0u);
}

// The first start is answered "Nein" and leaves the plan as it was, so a second start on the same
// file asks again. The scripted "Ja" of that second run then archives.
TEST_F(CoverFensterTest, TheStartupQuestionComesOnceForAPlanThatCanKeepTheRun) {
  const std::string file = WriteSample("plan.tsr", {}, ohneKommentar);
  options.Startdatei = file;
  options.WillkommenFenster = false;
  window->StartupMessage();
  EXPECT_EQ(dialogs.shown, std::vector<QString>{"Archivieren"});  // answered "Nein"
  dialogs.shown.clear();
  dialogs.steps.push_back(antwort({}, "btnJa"));
  window->StartupMessage();
  EXPECT_EQ(dialogs.shown, std::vector<QString>{"Archivieren"});
  EXPECT_TRUE(std::filesystem::exists(dir / "plan.tra"));
  // The archive file is already written, but the shortened plan exists in memory alone until it is
  // saved; hence Modified.
  EXPECT_TRUE(datei.Modified);
  // Saved here, so that the next start-up opens another file without a changed plan in the way.
  ASSERT_TRUE(window->Rahmen().Speichern());
  // Read-only, the run could not be kept: no question, no command.
  dialogs.shown.clear();
  const std::string ro = WriteSample("ro.tsr", {}, ohneKommentar);
  // It must live to the end of the test, as the plan is to stay read-only while the commands are
  // checked.
  OtherProgram other(ro);
  options.Startdatei = ro;
  window->StartupMessage();
  ASSERT_TRUE(window->Sitzung().IsReadOnly());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_FALSE(Befehl("cmdExtrasArchivieren")->isEnabled());
  EXPECT_FALSE(Befehl("cmdExtrasInitialisieren")->isEnabled());
}

// Four openings follow one another on the same window: a good legacy file, the same with its
// target name taken, a shortened one, and two text files. Each leaves a plan behind that the next
// replaces.
TEST_F(CoverFensterTest, LegacyAndUntisFilesOpenThroughTheWindow) {
  testing_pln::Datei d;
  d.klassen = {{"5a", "Fünf a", 1}};
  d.faecher = {{"M", "Mathe", 1}};
  testing_pln::Element e;
  e.kurs = "M";
  // The index of the class in d.klassen, so 0 is "5a"; the subject is named by its short name
  // instead.
  e.klasse = 0;
  e.dauer = 1;
  d.elemente = {e};
  const std::string bytes = d.Bytes();
  WriteBytes(dir / "ALT.PLN", bytes);
  // Compares whole texts, so the message must match including the file's path.
  auto gezeigt = [&](const std::string& text) {
    const auto t = Texts();
    return std::find(t.begin(), t.end(), text) != t.end();
  };
  window->OpenDatei(dir / "ALT.PLN");
  EXPECT_EQ(datei.GetPlan().Klassen().Count(), 1);
  // The plan takes the legacy file's folder and stem with the new extension. It counts as modified
  // because no such file has been written yet.
  EXPECT_EQ(datei.FileName, dir / "ALT.tsr");
  EXPECT_TRUE(datei.Modified);
  EXPECT_FALSE(gezeigt(FormatTemplate(coverdesk::PlnFehler, dir / "ALT.PLN")));
  // A plan of that name is there: the converted one stays untitled, so saving asks.
  WriteSample("ALT.tsr");
  window->OpenDatei(dir / "ALT.PLN");
  EXPECT_TRUE(datei.FileName.empty());
  // Cut short: its own message, an empty untitled plan.
  WriteBytes(dir / "kurz.pln", bytes.substr(0, bytes.size() - 3));
  // Cleared so that box 0 below belongs to this opening.
  services.Clear();
  window->OpenDatei(dir / "kurz.pln");
  ASSERT_FALSE(services.MessageBoxes().empty());
  EXPECT_EQ(services.MessageBoxes()[0].text,
            FormatTemplate(coverdesk::PlnFehler, dir / "kurz.pln"));
  EXPECT_EQ(services.MessageBoxes()[0].caption, "Fehler");
  EXPECT_TRUE(GetPlanEmpty(datei));
  EXPECT_TRUE(datei.FileName.empty());

  services.Clear();
  // The smallest useful input: one K0 line gives the class and one F0 line the subject. The result
  // stays untitled.
  WriteBytes(dir / "stunden.gpu", "K0 5b   Klasse\r\nF0 D\r\n");
  window->OpenDatei(dir / "stunden.gpu");
  EXPECT_EQ(datei.GetPlan().Klassen().Count(), 1);
  EXPECT_EQ(datei.GetPlan().Faecher().Count(), 1);
  EXPECT_TRUE(datei.FileName.empty());
  WriteBytes(dir / "nichts.gpu", "kein Untis\r\n");
  window->OpenDatei(dir / "nichts.gpu");
  EXPECT_TRUE(GetPlanEmpty(datei));
  // The earlier texts need no clearing here, because the expected one holds this file's own path.
  EXPECT_TRUE(gezeigt(FormatTemplate(kursplan::FehlerDateiLesen, dir / "nichts.gpu")));
}

}  // namespace
}  // namespace tessera
