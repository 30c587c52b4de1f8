// The annual-totals window offscreen, on plan folders whose files the tests build in memory.
#include "annualtotals/ui/fensterapplikation.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "annualtotals/schulwoche.h"
#include "annualtotals/ui/filteredits.h"
#include "foundation/core/userservices.h"
#include "foundation/settings/kvregdata.h"
#include "foundation/settings/kvstorage.h"
#include "foundation/settings/registry.h"
#include "foundation/tempdir.h"
#include "foundation/ui/contexthelp.h"
#include "foundation/ui/modal.h"
#include "planprint/ui/programmstart.h"

namespace tessera {

namespace {

using namespace testing_schulwoche;
using Kind = ScriptedUserServices::Kind;

// Plan files on disk whose content the loader makes in memory: name -> validity.
struct Folder {
  TempDir dir;
  // The loader looks files up here by their bare name; a file that is on disk but not in this map
  // counts as damaged.
  std::map<std::string, std::pair<TDateTime, TDateTime>> files;
  std::map<std::string, std::string> titles;  // else "Plan <name>"
  // The single character on disk is there just so that a scan finds the file. Its content is not
  // read, since the loader builds the plan from the two maps.
  void add(const std::string& name, TDateTime von, TDateTime bis, const std::string& title = {}) {
    files[name] = {von, bis};
    if (!title.empty()) titles[name] = title;
    std::ofstream(dir / name) << "x";
  }
  TBerechnenModul::PlanLoader loader() {
    // The lambda holds a pointer to this Folder and reads the maps at each call, so files added
    // later are found too, and the Folder has to outlive the module that uses the loader.
    return [this](const std::string& path) -> std::unique_ptr<Plan> {
      const auto it = files.find(path.substr(path.rfind('/') + 1));
      if (it == files.end()) throw EReadError("Die Plandatei \"" + path + "\" ist beschädigt.");
      // Each load builds a new school week. Just the validity and the title are replaced
      // afterwards: lessons, absences and covers keep their dates counted from Mo, whatever period
      // the file claims.
      Schulwoche w;
      w.plan.Eigenschaft().GueltigVon = it->second.first;
      w.plan.Eigenschaft().GueltigBis = it->second.second;
      const auto title = titles.find(it->first);
      w.plan.Eigenschaft().Titel = title != titles.end() ? title->second : "Plan " + it->first;
      // Hands the plan to the caller. The plan itself stays where it is on the heap, so the
      // pointers between its records remain valid when w goes.
      return std::move(w.owner);
    };
  }
};

// The window with all it needs. The order of the members matters: each is built after the ones it
// uses and destroyed before them, so the module comes after the folder, the storage after the
// registry data, and the window last.
struct Window {
  ScriptedUserServices services;
  // The program's own start-up, with the test's scripted services.
  TProgrammStart programm{"help/tallydesk.html", &services};
  Folder folder;
  TBerechnenModul modul{folder.loader()};
  // Settings live in memory, so a test starts without stored values and leaves none behind on the
  // machine.
  std::unique_ptr<Registry> registry = Registry::InMemory();
  TkvRegData data{registry.get()};
  TkvStorage storage;
  std::unique_ptr<TAppFenster> w;

  // Root key and path are set before the window opens, because the window reads its settings from
  // the storage when it is built.
  Window() {
    data.RootKey = rkCurrentUser;
    data.SetRootPath(tally::StoreRoot);
    storage.SetStorageData(&data);
    open();
  }
  ~Window() { w.reset(); }
  void open() {
    // The old window must be gone before the new one is built. The assignment alone would build
    // the new one first, and two windows would share the module and the storage for a moment.
    w.reset();
    w = std::make_unique<TAppFenster>(modul, &storage, nullptr, "");
  }
  void scan() {
    w->SetOrdner(QString::fromStdString(folder.dir.path()));
    w->ScanOrdner();
  }
  // Goes through the same controls as a user: both arguments are indexes into the combo boxes, and
  // the click handler then computes with whatever the filter fields hold.
  void compute(int liste, int art) {
    w->cbxListe->setCurrentIndex(liste);
    w->cbxStundenart->setCurrentIndex(art);
    w->cmdAnsichtBerechnenClick();
  }
  // The texts of the message boxes since the last Clear of the services, in the order they came.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& b : services.MessageBoxes()) out.push_back(b.text);
    return out;
  }
  // A cell without an item gives an empty text, so a wrong position fails the comparison instead
  // of crashing the test.
  QString cell(QTableWidget* t, int r, int c) const {
    auto* item = t->item(r, c);
    return item ? item->text() : QString();
  }
};

}  // namespace

TEST(TallyWindow, ScanListsTheFilesNewestFirstWithTheirWarnings) {
  Window t;
  // The window is not shown here, so isVisible would be false for both widgets. isVisibleTo tells
  // whether a widget would appear if the window did.
  EXPECT_FALSE(t.w->grdDateien->isVisibleTo(t.w.get()));  // no folder yet: the hint instead
  EXPECT_TRUE(t.w->lblDateienHinweis->isVisibleTo(t.w.get()));
  t.folder.add("c.tsr", Mo + 14, Mo + 30);  // starts the day after b ends
  t.folder.add("b.tsr", Mo, Mo + 13);
  t.folder.add("a.tsr", Mo - 40, Mo - 2);  // a gap of one day before b
  // The loader does not know this name and would throw, so the scan passes without a message only
  // if it leaves the file out.
  std::ofstream(t.folder.dir / "notiz.txt") << "x";
  t.scan();
  QTableWidget* g = t.w->grdDateien;
  ASSERT_EQ(g->rowCount(), 3);
  EXPECT_EQ(t.cell(g, 0, 1), "c.tsr");
  EXPECT_EQ(t.cell(g, 1, 1), "b.tsr");
  EXPECT_EQ(t.cell(g, 2, 1), "a.tsr");
  EXPECT_EQ(t.cell(g, 1, 2), "03.08.2026");
  EXPECT_EQ(t.cell(g, 1, 4), "Plan b.tsr");
  // The flag sits on the later file of a gap. c starts on Mo + 14, right after b's end on Mo + 13,
  // and has none; b starts on Mo while a ends on Mo - 2, so Mo - 1 is not covered.
  EXPECT_FALSE(g->item(0, 0)->data(Qt::UserRole).toBool());
  EXPECT_TRUE(g->item(1, 0)->data(Qt::UserRole).toBool());
  EXPECT_FALSE(g->item(2, 0)->data(Qt::UserRole).toBool());  // the last file has none
  // The period spans the files; the newest file is loaded.
  EXPECT_EQ(t.w->edtZeitraumVon->Date(), Mo - 40);
  EXPECT_EQ(t.w->edtZeitraumBis->Date(), Mo + 30);
  EXPECT_EQ(t.modul.LoadedFile(), t.folder.dir / "c.tsr");
  EXPECT_TRUE(t.w->cmdAnsichtBerechnen->isEnabled());
  EXPECT_TRUE(t.messages().empty());
}

TEST(TallyWindow, BadFoldersAndFiles) {
  Window t;
  t.w->SetOrdner("/gibt/es/nicht");
  t.w->ScanOrdner();
  EXPECT_EQ(t.messages(), (std::vector<std::string>{
                              "Das Verzeichnis \"/gibt/es/nicht\" existiert nicht. Bitte geben Sie "
                              "ein existierendes Verzeichnis an."}));
  // Clears the log, so that the checks below see just the messages of their own step.
  t.services.Clear();

  // An empty folder gives no dates to take over, so the period set here has to survive the scan.
  t.w->edtZeitraumVon->SetDate(Mo);
  t.scan();  // an empty folder
  EXPECT_EQ(t.w->grdDateien->rowCount(), 0);
  EXPECT_FALSE(t.w->cmdAnsichtBerechnen->isEnabled());
  EXPECT_EQ(t.w->edtZeitraumVon->Date(), Mo);

  // A damaged file among good ones stops the scan and is named; the files before it stay.
  t.folder.add("a.tsr", Mo, Mo + 13);
  // Written past Folder::add, so the loader has no entry for it and throws as for a damaged file.
  std::ofstream(t.folder.dir / "b.tsr") << "kaputt";
  t.folder.add("c.tsr", Mo + 14, Mo + 20);
  t.scan();
  ASSERT_EQ(t.messages().size(), 1u);
  EXPECT_NE(t.messages()[0].find("b.tsr"), std::string::npos);
  // a.tsr was read before the failure at b.tsr; c.tsr is no longer reached.
  EXPECT_EQ(t.w->grdDateien->rowCount(), 1);
}

TEST(TallyWindow, PeriodChecks) {
  Window t;
  // The file is valid for longer than the limit, so the length of the period is the one thing that
  // can be refused in the first check.
  t.folder.add("jahr.tsr", Mo, Mo + 500);
  t.scan();
  t.w->edtZeitraumVon->SetDate(Mo);
  // Both ends count, so Mo to Mo + 400 is 401 days, one too many. Mo + 399 below gives exactly
  // 400, which is still allowed and fills 400 day columns.
  t.w->edtZeitraumBis->SetDate(Mo + 400);
  t.compute(0, saOhneVertretungen);
  EXPECT_EQ(t.messages(), (std::vector<std::string>{
                              "Der Zeitraum beträgt 401 Tage. Mehr als 400 Tage sind unzulässig. "
                              "Bitte verkleinern Sie den Zeitraum."}));
  EXPECT_TRUE(t.services.MessageBoxes()[0].options & mboBeep);
  t.services.Clear();
  t.w->edtZeitraumBis->SetDate(Mo + 399);
  t.compute(0, saOhneVertretungen);
  EXPECT_TRUE(t.messages().empty());
  EXPECT_TRUE(t.w->ErgebnisSichtbar());
  EXPECT_EQ(t.w->grdErgebnis->columnCount(), 2 + 400);
  // Before the first file's start, or reversed: not allowed.
  for (auto [von, bis] : {std::pair{Mo - 1, Mo + 3}, std::pair{Mo + 5, Mo + 4}}) {
    // The pairs are one day before the file's start, and an end one day before its beginning. Both
    // are refused with the same text.
    t.services.Clear();
    t.w->edtZeitraumVon->SetDate(von);
    t.w->edtZeitraumBis->SetDate(bis);
    t.compute(0, saOhneVertretungen);
    EXPECT_EQ(t.messages(),
              (std::vector<std::string>{"Zeitraum unzulässig. Bitte verändern Sie die Datumsangabe."}));
  }
}

TEST(TallyWindow, SumsGridInItsFiveForms) {
  Window t;
  t.folder.add("woche.tsr", Mo, Mo + 13);
  t.scan();
  t.compute(0, saMitVertretungen);
  ASSERT_TRUE(t.w->ErgebnisSichtbar());
  EXPECT_FALSE(t.w->AenderungenSichtbar());
  EXPECT_EQ(t.w->pages->currentWidget(), t.w->tshErgebnis);
  QTableWidget* g = t.w->grdErgebnis;
  // Of the four teachers in the plan, _HID gets no row. The others stand in plan order, not by
  // alphabet: MUE, SCH, KRA, which makes SCH row 1.
  ASSERT_EQ(g->rowCount(), 3);
  EXPECT_EQ(t.cell(g, 1, 0), "SCH");
  EXPECT_EQ(t.cell(g, 1, 1), "3");
  EXPECT_EQ(g->columnCount(), 2 + 14);
  EXPECT_EQ(g->horizontalHeaderItem(2)->text(), "August 2026\n03.");
  EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "Stunden pro Tag \nName");
  // SCH's own lesson in period 3 and the cover for MUE in period 1.
  EXPECT_EQ(t.cell(g, 1, 2), "2");  // Monday of week 1

  struct Form {
    int summentyp;
    int columns;
    QString firstCaption;
    QString schFirst;
  };
  // SCH has 2 hours on 3 August and 1 on 10 August. That is 3 hours in the month and 2 in week 32,
  // or, counted as days with lessons, 2 in the month and 1 in that week.
  const Form forms[] = {{stStundenProMonat, 1, "2026\nAug.", "3"},
                        {stStundenProWoche, 2, "2026\n32.KW", "2"},
                        {stTageProMonat, 1, "2026\nAug.", "2"},
                        {stTageProWoche, 2, "2026\n32.KW", "1"}};
  for (const Form& f : forms) {
    t.w->cbxSummentyp->setCurrentIndex(f.summentyp);
    EXPECT_EQ(g->columnCount(), 2 + f.columns) << f.summentyp;
    EXPECT_EQ(g->horizontalHeaderItem(2)->text(), f.firstCaption) << f.summentyp;
    EXPECT_EQ(t.cell(g, 1, 2), f.schFirst) << f.summentyp;
  }
  // Every caption line fits its column.
  const QFontMetrics fm(g->horizontalHeader()->font());
  // The style's header margin lies on both sides of the caption, so it counts twice.
  const int rand = 2 * g->horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin);
  for (int s : {stStundenProTag, stStundenProWoche, stStundenProMonat}) {
    t.w->cbxSummentyp->setCurrentIndex(s);
    for (int c = 2; c < g->columnCount(); ++c) {
      EXPECT_GE(g->columnWidth(c), 40);
      for (const QString& line : g->horizontalHeaderItem(c)->text().split('\n'))
        EXPECT_GE(g->columnWidth(c), fm.horizontalAdvance(line) + rand) << s << " " << line.toStdString();
    }
  }
  // Switching the form does not compute again.
  EXPECT_EQ(t.services.CallsOf(Kind::ProgressStart).size(), 1u);

  // The absence reason belongs to the lost hours: choosing them opens the field, and choosing the
  // extra hours further down closes it again.
  t.w->cbxStundenart->setCurrentIndex(saAusfall);
  EXPECT_TRUE(t.w->edtLehrerFehlgrund->isEnabled());
  t.w->edtLehrerFehlgrund->SetText("krank");
  t.w->cbxSummentyp->setCurrentIndex(stStundenProTag);
  t.compute(0, saAusfall);
  EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "Stunden pro Tag krank\nName");
  // MUE's two Monday lessons, the covered one included. SCH's absence has the reason "dienstlich"
  // and does not pass the filter.
  EXPECT_EQ(t.cell(g, 0, 1), "2");
  t.w->cbxStundenart->setCurrentIndex(saZusatz);
  EXPECT_FALSE(t.w->edtLehrerFehlgrund->isEnabled());
}

TEST(TallyWindow, NoRowsShowsTheHint) {
  Window t;
  t.folder.add("woche.tsr", Mo, Mo + 13);
  t.scan();
  // A filter that matches no teacher: the computation still runs and its page comes up, but with a
  // hint in place of the grid and nothing to export.
  t.w->edtLehrer->SetText("NIEMAND");
  t.compute(0, saMitVertretungen);
  EXPECT_TRUE(t.w->ErgebnisSichtbar());
  EXPECT_FALSE(t.w->grdErgebnis->isVisibleTo(t.w->tshErgebnis));
  EXPECT_TRUE(t.w->lblKeineDaten->isVisibleTo(t.w->tshErgebnis));
  EXPECT_FALSE(t.w->cmdAnsichtExportieren->isEnabled());
}

TEST(TallyWindow, ChangeRowsGroupedByName) {
  Window t;
  t.folder.add("woche.tsr", Mo, Mo + 13);
  t.scan();
  // The same empty filter as for the sums, but the change list behaves differently: it stays on
  // show and can be exported without rows.
  t.w->edtLehrer->SetText("NIEMAND");
  t.compute(0, saAenderungen);
  EXPECT_TRUE(t.w->AenderungenSichtbar());  // shown even without rows
  EXPECT_TRUE(t.w->cmdAnsichtExportieren->isEnabled());
  t.w->edtLehrer->SetText("");
  t.compute(0, saAenderungen);
  QTreeWidget* g = t.w->grdAenderungen;
  ASSERT_EQ(g->topLevelItemCount(), 3);
  // Groups in ascending order: KRA, MUE, SCH; teachers with their target hours.
  EXPECT_EQ(g->topLevelItem(0)->text(0), "KRA   (Soll = 0) ");
  QTreeWidgetItem* sch = g->topLevelItem(2);
  EXPECT_EQ(sch->text(0), "SCH   (Soll = 0) ");
  // The cover on the first Monday gives +1; the absence on Tuesday and the outing of 5b in week 2
  // each take 1 away.
  ASSERT_EQ(sch->childCount(), 3);
  EXPECT_EQ(sch->child(0)->text(1), "ZusatzStd");
  EXPECT_EQ(sch->child(0)->text(2), "03.08.2026");
  EXPECT_EQ(sch->text(6), "-1");  // 1 - 1 - 1
  EXPECT_EQ(g->topLevelItem(1)->text(7), "2");  // MUE's credited hours
  // MUE has 3 rows, two lost lessons and the credited hours; SCH has 3, and KRA has 1 for the
  // extra lesson. The hours are -2 - 1 + 1 = -2, and the credited hours are summed apart from
  // them.
  EXPECT_EQ(t.w->lblAenderungenFuss->text(), "Anzahl: 7    Std: -2    Anrechnen: 2");
}

// A new scan shows the files: the result before it is no longer on show and not exported,
// until the next computation.
TEST(TallyWindow, ANewScanTakesExportAwayUntilTheNextComputation) {
  for (int art : {int(saMitVertretungen), int(saAenderungen)}) {
    SCOPED_TRACE(art);
    Window t;
    t.folder.add("woche.tsr", Mo, Mo + 13);
    t.scan();
    // A scan alone gives nothing to export.
    EXPECT_FALSE(t.w->cmdAnsichtExportieren->isEnabled());
    t.compute(0, art);
    EXPECT_TRUE(t.w->cmdAnsichtExportieren->isEnabled());
    t.w->cmdDateiAktualisieren->trigger();
    EXPECT_FALSE(t.w->ErgebnisSichtbar() || t.w->AenderungenSichtbar());
    // Stops the test here if export is still possible, since the trigger below would then go on to
    // ask for a file. A disabled action ignores its trigger.
    ASSERT_FALSE(t.w->cmdAnsichtExportieren->isEnabled());
    t.w->cmdAnsichtExportieren->trigger();  // F5: no save dialog
    EXPECT_TRUE(t.services.MessageBoxes().empty());
    t.compute(0, art);
    EXPECT_TRUE(t.w->cmdAnsichtExportieren->isEnabled());
  }
}

TEST(TallyWindow, SettingsSurviveTheWindow) {
  Window t;
  t.folder.add("woche.tsr", Mo, Mo + 13);
  t.scan();
  t.w->cbxListe->setCurrentIndex(1);
  t.w->cbxStundenart->setCurrentIndex(3);
  t.w->edtKlasse->SetText("5*");
  // TakeText puts the current text into the field's list of recent entries; SetText alone does not
  // show that the entry was used.
  t.w->edtKlasse->TakeText();
  t.w->edtLehrerFehlgrund->SetText("Kur");
  t.w->edtLehrerFehlgrund->TakeText();
  // Differs from the file's start, so after reopening, this date can only come from the settings
  // and not from a scan.
  t.w->edtZeitraumVon->SetDate(Mo + 1);
  // Closing and opening again stands for a restart of the program. Registry and storage live on in
  // the test, so they carry the values across.
  t.w->close();
  t.open();
  EXPECT_EQ(t.w->Ordner().toStdString(), t.folder.dir.path());
  EXPECT_EQ(t.w->cbxListe->currentIndex(), 1);
  EXPECT_EQ(t.w->cbxStundenart->currentIndex(), 3);
  EXPECT_EQ(t.w->edtKlasse->Text(), "5*");
  EXPECT_EQ(t.w->edtKlasse->Items(), QStringList{"5*"});
  EXPECT_EQ(t.w->edtLehrerFehlgrund->Text(), "");  // the reason's text is not kept
  EXPECT_EQ(t.w->edtLehrerFehlgrund->Items().front(), "Kur");
  EXPECT_EQ(t.w->edtZeitraumVon->Date(), Mo + 1);
}

TEST(TallyWindow, FirstStartShowsTheSampleFolder) {
  Window t;
  // No folder has been stored yet, so the window falls back to the sample folder passed as its
  // last argument.
  t.w = std::make_unique<TAppFenster>(t.modul, &t.storage, nullptr, "/opt/tessera/Beispiele");
  EXPECT_EQ(t.w->Ordner(), "/opt/tessera/Beispiele");
}

TEST(TallyWindow, RecentEntriesKeepTwentyAndClear) {
  TMruEdit e;
  // 25 different texts go beyond the limit of twenty. The text taken last has to stand first and
  // may appear just once.
  for (int i = 0; i < 25; ++i) {
    e.SetText(QString::number(i));
    e.TakeText();
  }
  e.SetText("3");
  e.TakeText();
  EXPECT_EQ(e.Items().size(), 20);
  EXPECT_EQ(e.Items().front(), "3");
  EXPECT_EQ(e.Items().count("3"), 1);
}

TEST(TallyWindow, EveryHelpContextHasItsPlaceOnTheHelpPage) {
  Window t;
  // The path of the real help page comes from the build as a macro, so the test checks the page
  // itself and not a copy.
  std::ifstream in(TESSERA_TALLY_HELP);
  ASSERT_TRUE(in) << TESSERA_TALLY_HELP;
  const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::set<int> contexts{ui::helpContextOf(t.w.get())};
  // Controls of the window; its menus are windows of their own.
  for (QWidget* x : t.w->findChildren<QWidget*>())
    if (x->window() == t.w.get()) contexts.insert(ui::helpContextOf(x));
  // Controls without a context of their own report the window's, and the set merges these. A new
  // context on a control therefore has to be added here as well as on the page.
  EXPECT_EQ(contexts, (std::set<int>{tally::HilfeFenster, tally::HilfeZeitraumVon,
                                     tally::HilfeZeitraumBis}));
  for (int c : contexts)
    EXPECT_NE(page.find("id=\"ctx" + std::to_string(c) + "\""), std::string::npos) << c;
}

TEST(TallyWindow, F1OpensTheHelpOfTheFocusedControl) {
  Window t;
  // Points F1 at the real page, and the last line of the test takes it back, because the setting
  // is shared with the tests that follow.
  ui::setHelpFile(TESSERA_TALLY_HELP);
  t.w->show();
  t.w->activateWindow();
  // Focus and key presses reach a control only in an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(t.w.get()));
  struct Case {
    QWidget* focus;
    const char* anchor;
  };
  // The two date fields have topics of their own; the class filter and the folder button lead to
  // the window's topic.
  for (const Case& c : {Case{t.w->edtZeitraumVon, "ctx10264"}, Case{t.w->edtZeitraumBis, "ctx10265"},
                        Case{t.w->edtKlasse, "ctx10000"}, Case{t.w->cmdAnsichtOrdner, "ctx10000"}}) {
    t.services.Clear();
    c.focus->setFocus();
    // The key goes to the widget that really holds the focus, which can be an inner part of a
    // composed field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    const auto opened = t.services.CallsOf(Kind::OpenDocument);
    ASSERT_EQ(opened.size(), 1u) << c.anchor;
    const QUrl url(QString::fromStdString(opened[0].text));
    EXPECT_EQ(url.fragment(), c.anchor);
    EXPECT_EQ(url.toLocalFile(), TESSERA_TALLY_HELP);
  }
  // The about box, a window of its own, has its own topic on the page and a button to close it.
  std::string anker;
  // Takes the place of the modal loop: shows the dialog, asks for its help, closes it with its own
  // button and returns the result, so no user is needed.
  auto box = [&](QDialog& d) {
    d.show();
    d.activateWindow();
    // A window counts as active while its parent is: wait for the box itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }));
    t.services.Clear();
    // F1 is sent to the dialog itself, so the topic found is the box's own and not that of a
    // control in the window behind it.
    QTest::keyClick(&d, Qt::Key_F1);
    const auto opened = t.services.CallsOf(Kind::OpenDocument);
    if (!opened.empty())
      anker = QUrl(QString::fromStdString(opened[0].text)).fragment().toStdString();
    auto* ok = d.findChild<QPushButton*>("btnOK");
    EXPECT_TRUE(ok && ok->isVisible());
    if (ok) QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    return d.result();
  };
  // Installed just around the trigger, and the former runner is put back right after, so other
  // dialogs are not answered by this function.
  const ui::ModalRunner alt = ui::setModalRunner({box, {}});
  t.w->cmdHelpInfo->trigger();
  ui::setModalRunner(alt);
  // The box ran inside the trigger call, so anker is already filled here; it would still be empty
  // if F1 had opened nothing.
  EXPECT_EQ(anker, "ctx28440");
  std::ifstream in(TESSERA_TALLY_HELP);
  const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(page.find("id=\"" + anker + "\""), std::string::npos);
  ui::setHelpFile({});
}

TEST(TallyWindow, PlanFilesWithTheExtensionInCapitals) {
  Window t;
  t.folder.add("ALT.TSR", Mo - 40, Mo - 1);
  t.folder.add("neu.Tsr", Mo, Mo + 13);
  // The loader knows this file and would deliver a plan for it, so just the check of the name
  // keeps it out of the list.
  t.folder.add("plan.tsr.bak", Mo, Mo + 13);
  t.scan();
  QTableWidget* g = t.w->grdDateien;
  ASSERT_EQ(g->rowCount(), 2);
  EXPECT_EQ(t.cell(g, 0, 1), "neu.Tsr");
  EXPECT_EQ(t.cell(g, 1, 1), "ALT.TSR");
}

TEST(TallyWindow, FileGridGivesTheTitleTheRoomLeftAndTheWholeTitleAsTip) {
  Window t;
  std::string lang;
  for (int i = 0; i < 30; ++i) lang += "Änderungsplan ";  // 420 characters
  const std::string titel = "Stundenplan 2. Halbjahr – gültig ab den Osterferien";
  t.folder.add("b.tsr", Mo, Mo + 13, titel);
  t.folder.add("a.tsr", Mo - 40, Mo - 1, lang);
  t.w->show();
  // The start-up that the show posts runs first, as in the program.
  QApplication::processEvents();
  // Comes after the pending events, because the start-up would otherwise change the size again.
  t.w->resize(1000, 700);  // showing fits it onto the smaller test screen
  t.scan();
  QApplication::processEvents();
  QTableWidget* g = t.w->grdDateien;
  ASSERT_EQ(g->rowCount(), 2);
  EXPECT_EQ(g->item(0, 4)->toolTip().toStdString(), titel);
  EXPECT_EQ(g->item(1, 4)->toolTip().toStdString(), lang);
  // 196 characters of the title and the four of " ..." make 200.
  EXPECT_EQ(g->item(1, 4)->text().size(), 200);  // cut, the tip holds the rest
  int others = 0;
  for (int c = 0; c < 4; ++c) others += g->columnWidth(c);
  // The first four columns keep their widths and the title takes what is left, so the grid fills
  // its viewport exactly, with neither a gap nor a horizontal scroll bar.
  EXPECT_EQ(g->columnWidth(4), g->viewport()->width() - others);
  // A title of fifty characters is shown whole in the window's default size.
  const QFontMetrics fm(g->font());
  EXPECT_GE(g->columnWidth(4), fm.horizontalAdvance(QString::fromStdString(titel)) + 8);
}

TEST(TallyWindow, NameAndSumStayInPlaceWhileThePeriodScrolls) {
  Window t;
  // 121 days at 40 pixels or more each are far wider than the window, so the grid has to scroll.
  t.folder.add("jahr.tsr", Mo, Mo + 120);
  t.scan();
  t.w->resize(1000, 700);
  t.w->show();
  QApplication::processEvents();  // the start-up scans the folder again
  t.compute(0, saOhneVertretungen);
  QApplication::processEvents();
  QTableWidget* g = t.w->grdErgebnis;
  // A second view laid over the left edge of the grid, showing just name and sum.
  QTableView* fix = t.w->grdErgebnisFix;
  ASSERT_NE(fix, nullptr);
  for (int s : {stStundenProTag, stStundenProWoche}) {
    t.w->cbxSummentyp->setCurrentIndex(s);
    QApplication::processEvents();
    QScrollBar* bar = g->horizontalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << s;
    // The far end is the hardest case: without the band, name and sum would be out of sight.
    bar->setValue(bar->maximum());
    ASSERT_TRUE(fix->isVisible()) << s;
    EXPECT_EQ(fix->geometry().left(), g->viewport()->geometry().left()) << s;
    // The band has to cover exactly the two columns it repeats; with equal header heights its rows
    // also stand level with those of the grid.
    EXPECT_EQ(fix->width(), g->columnWidth(0) + g->columnWidth(1)) << s;
    EXPECT_EQ(fix->horizontalHeader()->height(), g->horizontalHeader()->height()) << s;
    for (int c = 0; c < g->columnCount(); ++c) EXPECT_EQ(fix->isColumnHidden(c), c >= 2) << c;
    // Scrolled to the last weeks, the fixed band still shows name and sum of every row.
    const int y = fix->rowViewportPosition(1) + 2;
    EXPECT_EQ(fix->indexAt(QPoint(2, y)).data().toString(), "SCH") << s;
    EXPECT_EQ(fix->indexAt(QPoint(g->columnWidth(0) + 2, y)).column(), 1) << s;
    EXPECT_EQ(g->columnAt(g->viewport()->width() - 2), g->columnCount() - 1) << s;
    // Just right of the band, a later column than the first of the period shows, so the grid has
    // really moved under it.
    EXPECT_GT(g->columnAt(fix->width() + 2), 2) << s;
  }
}

}  // namespace tessera
