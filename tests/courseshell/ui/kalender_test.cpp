// The calendar dialog and the area-plan window in the real course-planner main window:
// holidays entered on the year view reach the plan, the file and the next opening; the area
// plan steps through the areas, copies a week's supervisions, follows the plan and comes back
// from the desktop.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "appfenster_fixture.h"
#include "courseplanning/arbeitslisten.h"
#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseshell/fensterdesktop.h"
#include "courseshell/ui/dialogkalender.h"
#include "courseshell/ui/dialogwochenauswahl.h"
#include "courseshell/ui/einrichtungsbefehle.h"
#include "courseshell/ui/fensterbereichsplan.h"
#include "gridcontrols/ui/jahresansicht.h"
#include "model/eigenschaften.h"
#include "model/lokaleoptionen.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_raeume.h"
#include "model/plandaten_termin.h"
#include "model/zeitlib.h"
#include "planprint/ui/stundenplanframe.h"

namespace tessera {

using namespace testing_sitzung;

namespace {

using zeitlib::EncodeDate;

// Runs against the real main window. Dialogs are answered by lambdas queued in dialogs.steps,
// which must be pushed in the order the dialogs open and before the command that opens the first
// one.
class KalenderFensterTest : public AppFensterTest {
 protected:
  // Resets Modified after the start-up, so later checks of the flag see only what the test itself
  // changed.
  void SetUp() override {
    window->StartupMessage();
    datei.Modified = false;
  }
  // Selects the days in the dialog's view as a drag would.
  static void waehle(TKalenderDialog& k, TDateTime von, TDateTime bis) {
    k.YearPlanner->Select(von, bis);
    // Refreshes the button states right after the selection, because the tests check or click
    // buttons as the next thing they do.
    k.UpdateButtons();
  }
};

// Enters a holiday, saves, loads the sample over it, loads the saved file again and reopens the
// dialog. The two queued steps nest: the first is still running when btnNeu opens the second
// dialog.
TEST_F(KalenderFensterTest, HolidaysEnteredOnTheYearViewAreSavedAndShownAgain) {
  const TColor ferien = options.StundenplanFerien;
  // A week outside the sample's own holidays.
  dialogs.steps.push_back([&](QDialog& d) {
    auto& k = dynamic_cast<TKalenderDialog&>(d);
    k.YearPlanner->SetJahr(2026);
    // Monday to Friday, five days. The checks below probe days inside this range (the 18th and
    // 19th) and the Monday after it (the 23rd).
    waehle(k, EncodeDate(2026, 11, 16), EncodeDate(2026, 11, 20));
    EXPECT_FALSE(k.btnBearbeiten->isEnabled());
    // Returns only after the edit dialog has been answered by the next queued step, so the lines
    // below already see the new entry.
    k.btnNeu->click();
    EXPECT_TRUE(k.btnBearbeiten->isEnabled());
    EXPECT_TRUE(k.btnLoeschen->isEnabled());
    EXPECT_EQ(k.YearPlanner->Color(11, 18), ferien);
    k.btnSchliessen->click();
    return d.result();
  });
  dialogs.steps.push_back([](QDialog& d) {
    auto& b = dynamic_cast<TKalenderBearbeitenDialog&>(d);
    EXPECT_EQ(b.windowTitle(), "Kalender bearbeiten");
    EXPECT_EQ(b.cbxArt->currentText(), "Frei");
    // Entry 1 is the kind that comes back as taFerien after the reload and gives the days the
    // holiday colour.
    b.cbxArt->setCurrentIndex(1);
    b.edtBemerkung->setText("Projektwoche");
    b.btnOK->click();
    return d.result();
  });
  Befehl("cmdExtrasKalender")->trigger();
  // An empty queue proves that both the calendar and the edit dialog really opened.
  EXPECT_TRUE(dialogs.steps.empty());
  EXPECT_TRUE(datei.Modified);
  EXPECT_TRUE(datei.GetPlan().Kalender().IsFrei(1, 1, EncodeDate(2026, 11, 18)));

  const std::string file = dir / "mit-ferien.tsr";
  saveNames.push_back(file);
  window->cmdDateiSpeichernUnterClick();
  // Loading the sample in between replaces the plan in memory, so the holiday found after the next
  // load can only come from the saved file.
  window->LoadPlanDatei(dir / coursedesk::BeispielDatei);
  EXPECT_FALSE(datei.GetPlan().Kalender().IsFrei(1, 1, EncodeDate(2026, 11, 18)));
  window->LoadPlanDatei(file);
  TKalender& k = datei.GetPlan().Kalender();
  // A one-day search for the 18th has to return the whole entry, which runs from the 16th to the
  // 20th.
  const TFreizeit* f = k.FindFreizeit(EncodeDate(2026, 11, 18), EncodeDate(2026, 11, 18));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->VonDatum, EncodeDate(2026, 11, 16));
  EXPECT_EQ(f->BisDatum, EncodeDate(2026, 11, 20));
  EXPECT_EQ(f->Art, taFerien);
  EXPECT_EQ(f->Name, "Projektwoche");
  dialogs.steps.push_back([&](QDialog& d) {
    auto& kd = dynamic_cast<TKalenderDialog&>(d);
    kd.YearPlanner->SetJahr(2026);
    EXPECT_EQ(kd.YearPlanner->Color(11, 19), ferien);
    EXPECT_NE(kd.YearPlanner->Color(11, 23), ferien);
    d.reject();
    return d.result();
  });
  Befehl("cmdExtrasKalender")->trigger();
  // Opening the dialog and leaving it through reject without an edit does not mark the plan as
  // changed.
  EXPECT_FALSE(datei.Modified);
}

// Opens the dialog three times. A colour belongs to the options and leaves the plan unmarked, a
// free weekday belongs to the plan's calendar and survives reject, and Escape marks the plan even
// with nothing edited.
TEST_F(KalenderFensterTest, ClosingWithTheCloseBoxKeepsChangesMarkedAndColoursGoToTheOptions) {
  dialogs.steps.push_back([](QDialog& d) {
    auto& k = dynamic_cast<TKalenderDialog&>(d);
    // Answers the colour question in code, so the click on the button gets its colour without a
    // further dialog in the queue.
    k.AskColor = [](TColor) { return std::optional<TColor>(0x123456); };
    k.btnFarben[3]->click();
    d.reject();
    return d.result();
  });
  Befehl("cmdExtrasKalender")->trigger();
  EXPECT_EQ(options.StundenplanFrei, 0x123456);
  EXPECT_FALSE(datei.Modified);

  dialogs.steps.push_back([](QDialog& d) {
    auto& k = dynamic_cast<TKalenderDialog&>(d);
    // 7 November 2026 is a Saturday. Weekdays count from Monday as 0, so the button has to set
    // FreieWochentage[5].
    waehle(k, EncodeDate(2026, 11, 7), EncodeDate(2026, 11, 7));
    k.btnWochenende->click();  // Saturdays
    d.reject();
    return d.result();
  });
  Befehl("cmdExtrasKalender")->trigger();
  EXPECT_TRUE(datei.GetPlan().Kalender().FreieWochentage[5]);
  EXPECT_TRUE(datei.Modified);

  // Esc closes like "Schließen", which the planner takes as a change.
  datei.Modified = false;
  dialogs.steps.push_back([](QDialog& d) {
    QTest::keyClick(&d, Qt::Key_Escape);
    return d.result();
  });
  Befehl("cmdExtrasKalender")->trigger();
  EXPECT_TRUE(datei.Modified);
}

TEST_F(KalenderFensterTest, LoadingACalendarFileFromTheDialog) {
  TKalender other;
  // Index 2 is Wednesday, counted from Monday as 0. It is the mark by which the loaded calendar is
  // recognised in the plan.
  other.FreieWochentage[2] = true;
  const std::string file = dir / "mittwoch.cal";
  other.SaveToFile(file);
  dialogs.steps.push_back([&](QDialog& d) {
    auto& k = dynamic_cast<TKalenderDialog&>(d);
    // An empty optional is a cancelled file question: the click must then leave the calendar
    // unchanged. The second AskFile names the real file.
    k.AskFile = [] { return std::optional<std::string>(); };
    k.btnLaden->click();
    EXPECT_FALSE(k.Form().Geaendert);
    k.AskFile = [&] { return std::optional<std::string>(file); };
    k.btnLaden->click();
    k.btnSchliessen->click();
    return d.result();
  });
  Befehl("cmdExtrasKalender")->trigger();
  EXPECT_TRUE(datei.GetPlan().Kalender().FreieWochentage[2]);
  EXPECT_TRUE(datei.Modified);
}

// Two areas with supervisions of two teachers in every week, and one only in week 3.
struct KalenderAufsichten {
  TBereich* hof;
  TBereich* halle;
  // Gives HOF two supervisions for all weeks (week 0) and one for week 3, and HALLE one for all
  // weeks. The counts in the tests rest on this: 2 and 1 in the all-weeks view, 3 in total for
  // HOF.
  explicit KalenderAufsichten(Plan& plan) {
    TEigenschaft& e = plan.Eigenschaft();
    e.AufsichtTagPos = 3;
    e.FillAufsichtszeiten();
    // Minutes after midnight: 7 * 60 + 45 is 465, so the first of the three supervisions runs from
    // 7:45 to 8:00. Begin and end lists must stay equally long and match AufsichtTagPos.
    e.Aufsichtsbeginn = {7 * 60 + 45, 9 * 60 + 30, 11 * 60};
    e.Aufsichtsende = {8 * 60, 9 * 60 + 45, 11 * 60 + 15};
    hof = plan.Bereiche().AddNew();
    hof->Kuerzel = "HOF";
    halle = plan.Bereiche().AddNew();
    halle->Kuerzel = "HALLE";
    TLehrer* a = plan.Lehrer()[0];
    TLehrer* b = plan.Lehrer()[1];
    add(a, hof, 1, 1, 0);
    add(b, hof, 2, 2, 0);
    add(a, halle, 3, 1, 0);
    add(b, hof, 4, 3, 3);
  }
  // Enters the same appointment on both sides: it is created in the teacher's Termine and then
  // added to the area's Aufsichten. A week of 0 means all weeks.
  static void add(TLehrer* t, TBereich* area, int tag, int slot, int week) {
    TTermin* a = t->Termine.Append();
    a->SetTagPosition(TTagPosition{static_cast<uint8_t>(tag), slot, 0});
    a->SetDauerRec(TDauer{1, 0});
    a->SetLehrer(t);
    a->SetBereich(area);
    a->WochenNr = week;
    area->Aufsichten.Add(a);
  }
};

// Counts only grid items that carry Data; items without it are skipped.
int kalenderAufsichtenImGitter(TBereichsplanFenster& w) {
  int n = 0;
  auto& items = w.frmPlan->grdPlan->Items();
  for (int i = 0; i < items.Count(); ++i)
    if (items[i].Data) ++n;
  return n;
}

TEST_F(KalenderFensterTest, AreaPlanStepsThroughTheAreasAndCopiesAWeek) {
  KalenderAufsichten s(datei.GetPlan());
  TBereichsplanFenster* w = coursedesk::ShowBereichsplan(*window, s.hof);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "HOF");
  EXPECT_EQ(w->WinID, "HOF");
  EXPECT_EQ(w->WinType, 8);
  EXPECT_EQ(w->width(), options.PlanWeite);
  // The third supervision of HOF belongs to week 3 and is not part of the all-weeks view.
  EXPECT_EQ(kalenderAufsichtenImGitter(*w), 2);
  // Previous at the first area and next at the last change nothing.
  w->grdPlanGotoPrevData();
  EXPECT_EQ(w->Bereich(), s.hof);
  w->grdPlanGotoNextData();
  EXPECT_EQ(w->windowTitle(), "HALLE");
  EXPECT_EQ(kalenderAufsichtenImGitter(*w), 1);
  w->grdPlanGotoNextData();
  EXPECT_EQ(w->Bereich(), s.halle);
  // The same window shows another area when asked.
  EXPECT_EQ(coursedesk::ShowBereichsplan(*window, s.hof, w), w);
  EXPECT_EQ(window->mdiArea->subWindowList().size(), 1);

  EXPECT_TRUE(w->actAufsichtenUebernehmen->isVisible());
  EXPECT_FALSE(w->actAufsichtslehrerAnzeigen->isVisible());
  EXPECT_FALSE(w->actAufsichtLoeschen->isVisible());
  EXPECT_EQ(w->actAufsichtenUebernehmen->shortcut(), QKeySequence(Qt::Key_F8));
  // The real week dialog: 57 weeks, OK only with a week chosen.
  dialogs.steps.push_back([](QDialog& d) {
    auto& wa = dynamic_cast<TWochenAuswahlDialog&>(d);
    EXPECT_EQ(wa.windowTitle(), "Aufsichten übernehmen ");
    EXPECT_EQ(wa.lblText->text().toStdString(), BereichsplanWochenText);
    EXPECT_EQ(wa.lbxWochen->count(), 57);
    EXPECT_EQ(wa.lbxWochen->item(0)->text(), "Alle Wochen");
    EXPECT_FALSE(wa.btnOK->isEnabled());
    // Row 0 is the all-weeks entry, so the row number equals the week number: row 3 picks week 3,
    // the only week with a supervision of its own.
    wa.lbxWochen->setCurrentRow(3);
    wa.btnOK->click();
    return d.result();
  });
  w->actAufsichtenUebernehmen->trigger();
  // The two supervisions for all weeks plus the one copied from week 3.
  EXPECT_EQ(kalenderAufsichtenImGitter(*w), 3);
  EXPECT_TRUE(datei.Modified);
  // Copying the all-weeks plan into itself adds nothing.
  w->AskWoche = [] { return std::optional<int>(0); };
  w->AufsichtenUebernehmen();
  EXPECT_EQ(kalenderAufsichtenImGitter(*w), 3);
  // Three from the set-up plus one copy. The week 3 original stays, and copying week 0 into itself
  // has not doubled anything.
  EXPECT_EQ(s.hof->AufsichtCount(), 4);
}

TEST_F(KalenderFensterTest, AreaPlanFollowsTheRefreshAndComesBackFromTheDesktop) {
  KalenderAufsichten s(datei.GetPlan());
  // QPointer turns null when its window is destroyed, so the test can ask later whether a window
  // still exists without touching freed memory.
  QPointer<TBereichsplanFenster> hof = coursedesk::ShowBereichsplan(*window, s.hof);
  QPointer<TBereichsplanFenster> halle = coursedesk::ShowBereichsplan(*window, s.halle);
  // A supervision deleted elsewhere leaves the grid at the next refresh.
  TLehrer* b = datei.GetPlan().Lehrer()[1];
  // Has to hit teacher b's supervision for all weeks. The one for week 3 is not in the grid, and
  // removing it would leave the count at 2 instead of 1.
  b->Termine.Remove(dynamic_cast<TTermin*>(s.hof->GetAufsicht(1)));
  window->PlanModified(nullptr);
  EXPECT_EQ(kalenderAufsichtenImGitter(*hof), 1);

  window->SaveDesktop();
  auto records = ReadDesktop(TheRegistry(), KursplanDesktopKey);
  // Stops the test before the records are indexed if one is missing.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].WinType, 8);
  EXPECT_EQ(records[0].WinID, "HOF");
  EXPECT_EQ(records[1].WinID, "HALLE");

  // A deleted area closes its window.
  datei.GetPlan().Bereiche().DeleteStammdatum(s.halle);
  window->PlanModified(nullptr);
  // Deferred deletions need their event delivered, and no event loop runs in the test body.
  // Without this call the window could still exist at the next check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(halle.isNull());
  ASSERT_FALSE(hof.isNull());

  window->CloseAllMDIChildren();
  if (options.Jahrgang.empty()) options.Jahrgang = "12";
  // The desktop was saved with both windows, but the area of the HALLE record has been deleted
  // since, so only HOF can come back.
  window->RestoreDesktop();
  const auto children = window->mdiArea->subWindowList();
  ASSERT_EQ(children.size(), 1);
  auto* back = dynamic_cast<TBereichsplanFenster*>(children[0]);
  ASSERT_NE(back, nullptr);
  // The plan was not reloaded, so the pointer from the set-up is still the valid one to compare
  // with.
  EXPECT_EQ(back->Bereich(), s.hof);
  EXPECT_EQ(back->windowTitle(), "HOF");
  EXPECT_EQ(kalenderAufsichtenImGitter(*back), 1);
}

// The area plans tell the tool window that they are active, and the last one to close lets
// go of its element.
TEST_F(KalenderFensterTest, AreaPlansSetTheToolWindowsViewAndTheLastClearsItsElement) {
  KalenderAufsichten s(datei.GetPlan());
  TArbeitsfenster tool(*window, window.get());
  // Starts from another view, so that the switch caused by activating an area plan can be seen.
  tool.SetAnsicht(aaKurse);
  TVeranstaltung* kurs = nullptr;
  for (TElement* e : datei.GetPlan().Elementliste())
    if ((kurs = dynamic_cast<TVeranstaltung*>(e))) break;
  ASSERT_NE(kurs, nullptr);
  tool.SetElement(kurs);
  QPointer<TBereichsplanFenster> hof = coursedesk::ShowBereichsplan(*window, s.hof);
  QPointer<TBereichsplanFenster> halle = coursedesk::ShowBereichsplan(*window, s.halle);
  window->mdiArea->setActiveSubWindow(hof);
  EXPECT_EQ(tool.Ansicht(), WinTypeBereichsplan);
  // Deletes the window directly, so its destructor has run by the next line. One area plan is
  // still open, hence the element stays; only the second delete clears it.
  delete halle.data();
  EXPECT_EQ(tool.Element(), kurs);
  delete hof.data();
  EXPECT_EQ(tool.Element(), nullptr);
}

}  // namespace

}  // namespace tessera
