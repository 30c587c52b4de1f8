// The absences window in the real main window offscreen: F2, entering through the dialogs with
// scripted answers, the class accounting dialog, deleting, the week plan request, the week
// steps and the window's kept place; the absence dialogs' checks; the overview's date filter;
// the settings the overview, the statistics and the hour-account dialogs keep.
#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include "support/spaltenpruefung_ui.h"
#include "coverfenster_fixture.h"
#include "coverplanner/ui/fehlzeitdialoge.h"
#include "coverplanner/ui/fensterfehlend.h"
#include "coverplanner/ui/stundenkontendialoge.h"
#include "foundation/settings/registry.h"
#include "foundation/ui/qtext.h"
#include "gridcontrols/ui/schedgrd.h"
#include "gridcontrols/ui/xplanner.h"
#include "model/covermodel/velisten.h"
#include "model/fehlzeiten.h"
#include "model/voptionen.h"

namespace tessera {

using namespace testing_cover;
using coverdesk::TFehlendFenster;
using coverdesk::TFehlendSeite;

namespace {

// Puts the active page's selection on the item's row at the date and the grid on (date, unit).
void ffWaehle(TFehlendFenster& w, int row, TDateTime date, int unit) {
  // The active page decides which planner is used, so a test has to call SetSeite before it
  // selects here. Anything that is neither teachers nor classes falls through to the rooms
  // planner.
  TXPlanner* p = w.Modell().Seite == TFehlendSeite::Lehrer    ? w.plnLehrer
                 : w.Modell().Seite == TFehlendSeite::Klassen ? w.plnKlassen
                                                              : w.plnRaeume;
  // The bounds cover one cell: the column of the date and the item's row. They are set before
  // OnClick is called by hand, so the click handler finds the new selection.
  p->Selection().SetBounds(p->ColOfDate(date), row, 1, 1);
  p->OnClick(*p);
  // Units count from 1 but grid rows from 0, so unit 1 is row 0. The column is left where the grid
  // stands after the planner click, which is why this comes last.
  w.GridKlick(w.grdPlan->Col(), unit - 1);
}

// Presses OK and hands back the dialog's result, so a scripted step can return it directly. When
// the dialog refuses the input it stays open and the result is not Accepted, which lets a step
// correct its entries and call this again.
int ffOk(QDialog& d) {
  d.findChild<QPushButton*>("btnOK")->click();
  return d.result();
}

// Each scripted step is queued before the command that opens its dialog, because trigger() only
// returns after the dialog has been answered. The counts are compared with the teacher's number
// beforehand, since the sample may already hold absences on other days.
TEST_F(CoverFensterTest, FehlendEntersATeachersDayThroughTheDialogAndDeletesIt) {
  // The main window is not shown in this test, so the start-up that otherwise runs on showing is
  // called directly.
  window->StartupMessage();
  Plan& plan = datei.GetPlan();
  const TDateTime heute = zeitlib::Today();
  Befehl("cmdAnsichtAenderungszeitraeume")->trigger();
  TFehlendFenster* w = TFehlendFenster::Instance();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(coverdesk::ShowFehlendFenster(*window), w) << "one window only";
  EXPECT_EQ(w->windowTitle(), "Änderungszeiträume erfassen");
  // Activation is also called by hand; the edit menu checked next belongs to the active child
  // window.
  w->FormActivate();
  EXPECT_EQ(window->SichtbaresBearbeitenMenue(), "BearbeitenAbwesenheiten");
  // A teacher without an absence today.
  int row = -1;
  // The row test in the loop condition ends the search at the first teacher who is free today; row
  // stays -1 when there is none, and the ASSERT below stops the test before it is used as an
  // index.
  for (int i = 0; i < plan.Lehrer().Count() && row < 0; ++i)
    if (!plan.Lehrer()[i]->Fehlzeiten.FindFehlzeit(0, heute)) row = i;
  ASSERT_GE(row, 0);
  TLehrer* t = plan.Lehrer()[row];
  const int vorher = t->Fehlzeiten.Count();
  ffWaehle(*w, row, heute, 1);
  EXPECT_EQ(w->lblItem->text().toStdString(), t->Kuerzel);
  EXPECT_TRUE(Befehl("cmdAbwesenheitEintragen")->isEnabled());
  // With no absence under the selection there is something to enter but nothing to delete. After
  // the entry both commands must have swapped.
  EXPECT_FALSE(Befehl("cmdAbwesenheitLoeschen")->isEnabled());
  EXPECT_TRUE(Befehl("cmdAbwesenheitPlan")->isEnabled()) << "the teacher's week plan opens";

  // The dialog first gets an end before its start, then the whole day.
  std::string caption;
  // From 4 to 3 is refused and leaves the dialog open, so the same step goes on, puts the start
  // back to 1 and presses OK a second time.
  dialogs.steps.push_back([&](QDialog& d) {
    caption = d.windowTitle().toStdString();
    auto& f = dynamic_cast<coverdesk::TFehlzeitLehrerDialog&>(d);
    f.edtVon->setValue(4);
    f.edtBis->setValue(3);
    EXPECT_NE(ffOk(d), QDialog::Accepted);
    f.edtVon->setValue(1);
    f.cbxVerrechnen->setChecked(true);
    return ffOk(d);
  });
  Befehl("cmdAbwesenheitEintragen")->trigger();
  EXPECT_EQ(caption, t->Kuerzel + " - Zeitraum neu eintragen");
  // Exactly one box: the refused OK complained once and the accepted one said nothing. The ASSERT
  // also guards the index on the next line.
  ASSERT_EQ(services.MessageBoxes().size(), 1u);
  EXPECT_EQ(services.MessageBoxes()[0].text, coverdesk::TextZeitfehler);
  // Fatal on purpose, because Last() below is taken to be the absence just entered.
  ASSERT_EQ(t->Fehlzeiten.Count(), vorher + 1);
  TFehlzeit* f = t->Fehlzeiten.Last();
  EXPECT_EQ(f->VonDatum, heute);
  EXPECT_EQ(f->VonPosition, 1);
  EXPECT_TRUE(f->Verrechnen);
  EXPECT_TRUE(datei.Modified);
  // No new selection is made between the entry and these checks, so the commands must follow the
  // changed data by themselves.
  EXPECT_TRUE(Befehl("cmdAbwesenheitLoeschen")->isEnabled());
  EXPECT_FALSE(Befehl("cmdAbwesenheitEintragen")->isEnabled());
  EXPECT_GT(w->plnLehrer->Elements().Count(), 0);

  // Deleting asks first; No keeps it.
  services.AnswerButton(idNo);
  Befehl("cmdAbwesenheitLoeschen")->trigger();
  EXPECT_EQ(t->Fehlzeiten.Count(), vorher + 1);
  // The answer is laid down before the trigger, since the question is asked and answered while the
  // command runs.
  services.AnswerButton(idYes);
  Befehl("cmdAbwesenheitLoeschen")->trigger();
  EXPECT_EQ(t->Fehlzeiten.Count(), vorher);
  // The list still begins with the time error from the dialog, so the question is looked for at
  // its end.
  EXPECT_EQ(services.MessageBoxes().back().text, coverdesk::TextLoeschen);
}

// Entering a class absence takes two dialogs in a row, the absence itself and then the accounting
// of the missed hours. The steps are therefore queued in pairs, and rejecting the second one must
// undo the whole entry.
TEST_F(CoverFensterTest, FehlendClassAbsenceNeedsItsAccountingAndRoomPlanOpens) {
  window->StartupMessage();
  Plan& plan = datei.GetPlan();
  const TDateTime tag = zeitlib::Today() + 7;
  TFehlendFenster* w = coverdesk::ShowFehlendFenster(*window);
  w->SetSeite(TFehlendSeite::Klassen);
  ffWaehle(*w, 0, tag, 1);
  const int vorher = plan.KlassenVEListe().Count();
  dialogs.steps.push_back([](QDialog& d) { return ffOk(d); });
  dialogs.steps.push_back([](QDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Ausfallstunden");
    d.reject();
    return int(QDialog::Rejected);
  });
  w->btnKlassenEintragen->click();
  EXPECT_EQ(plan.KlassenVEListe().Count(), vorher) << "cancelled accounting records nothing";
  dialogs.steps.push_back([](QDialog& d) { return ffOk(d); });
  dialogs.steps.push_back([](QDialog& d) { return ffOk(d); });
  // The note is typed on the page before the button is pressed, because the new absence takes its
  // text from this field.
  w->edtKlassenBemerkung->setText("Wandertag");
  w->btnKlassenEintragen->click();
  EXPECT_EQ(plan.KlassenVEListe().Count(), vorher + 1);
  EXPECT_TRUE(w->Befehle().Loeschen);
  // The note went into the new absence, and the field is empty after OK; back on the absence
  // it shows the note, and after a change with OK it is empty again.
  const auto& liste = plan.KlassenVEListe();
  // Counting over the whole list shows that the note landed on one absence and on no other.
  EXPECT_EQ(std::count_if(liste.begin(), liste.end(), [](const TKlassenVE* k) { return k->Bemerkung == "Wandertag"; }), 1);
  EXPECT_EQ(w->edtKlassenBemerkung->text(), "");
  // OK emptied the field while the selection stayed on the absence. Going to another class and
  // back makes the window load the note again.
  ffWaehle(*w, 1, tag, 1);
  ffWaehle(*w, 0, tag, 1);
  EXPECT_EQ(w->edtKlassenBemerkung->text(), "Wandertag");
  // A single step is enough here, where entering needed two.
  dialogs.steps.push_back([](QDialog& d) { return ffOk(d); });
  Befehl("cmdAbwesenheitAendern")->trigger();
  EXPECT_EQ(w->edtKlassenBemerkung->text(), "");

  // The rooms page asks the main window for the room's week plan.
  TNode* gezeigt = nullptr;
  // Replaces the main window's callback with one that only remembers the item, so the request can
  // be checked without opening a plan.
  window->PlanAnzeigen = [&](TNode* item) { gezeigt = item; };
  w->SetSeite(TFehlendSeite::Raeume);
  ffWaehle(*w, 1, tag, 1);
  // Page and selection have changed since the last refresh, so the menus are brought up to date
  // before the command's state is read.
  window->UpdateMenus();
  ASSERT_TRUE(Befehl("cmdAbwesenheitPlan")->isEnabled());
  Befehl("cmdAbwesenheitPlan")->trigger();
  // Polls while the event loop runs, so a request that arrives only after trigger() has returned
  // is still seen. The cast gives both sides the same pointer type for the comparison.
  QTRY_COMPARE(gezeigt, static_cast<TNode*>(plan.Raeume()[1]));
}

// This test measures pixels, so the main window is sized and shown first and the events are
// processed before any rectangle is read.
TEST_F(CoverFensterTest, FehlendPlannerDaysHoldAShortReasonAndTheHintTellsAnyBarWhole) {
  window->resize(1300, 800);
  window->show();
  QApplication::processEvents();
  Plan& plan = datei.GetPlan();
  // Without a time of day, heute + 1 and heute + 2 are plain calendar days.
  const TDateTime heute = std::floor(zeitlib::Today());
  // Gives null for a reason the directory does not have; the loop below asserts on that before it
  // sets the reason.
  auto grund = [&](const std::string& name) -> TSchluesselEintrag* {
    for (TSchluesselEintrag* g : plan.SchluesselVerzeichnisse().FehlgruendeLehrer())
      if (g->Bezeichnung == name) return g;
    return nullptr;
  };
  // A teacher free for three days gets a day "krank", then a day "Sonderurlaub".
  int row = -1;
  // Only two days get an absence, but the third must be free too: the hint is later probed just
  // right of the second bar, and another bar there would answer with its own text.
  for (int i = 0; i < plan.Lehrer().Count() && row < 0; ++i) {
    const TFehlzeiten& f = plan.Lehrer()[i]->Fehlzeiten;
    if (!f.FindFehlzeit(0, heute) && !f.FindFehlzeit(0, heute + 1) && !f.FindFehlzeit(0, heute + 2))
      row = i;
  }
  ASSERT_GE(row, 0);
  // The absences are in the plan before the window opens, so the planner already has them when it
  // is first filled.
  for (auto [tag, name] : {std::pair{heute, "krank"}, {heute + 1, "Sonderurlaub"}}) {
    TFehlzeit* f = plan.Lehrer()[row]->Fehlzeiten.Add();
    // Start and end on the same date, from unit 1 to the last unit of the day, make one whole day
    // and so a bar one column wide.
    f->VonDatum = f->BisDatum = tag;
    f->VonPosition = 1;
    f->BisPosition = zeitlib::EinheitenProTag(plan.Eigenschaft());
    ASSERT_NE(grund(name), nullptr) << name;
    f->SetGrund(grund(name));
  }
  TFehlendFenster* w = coverdesk::ShowFehlendFenster(*window);
  QApplication::processEvents();
  TXPlanner& p = *w->plnLehrer;
  // Looks for the row as well as the text, since another teacher may be absent for the same
  // reason. The pointer leads into the planner's own elements, so the planner must not be refilled
  // while it is in use.
  auto bar = [&](const std::string& text) -> const TXPlannerElement* {
    for (int i = 0; i < p.Elements().Count(); ++i)
      if (p.Elements()[i].Text() == text && int(p.Elements()[i].Row()) == row)
        return &p.Elements()[i];
    return nullptr;
  };
  const TXPlannerElement* krank = bar("krank");
  const TXPlannerElement* urlaub = bar("Sonderurlaub");
  ASSERT_TRUE(krank && urlaub);
  // Measured with the bar's own font, because the window's font could give another width.
  const QFontMetrics fm(XGridFont(krank->Font()));
  EXPECT_GE(krank->Rect().Width(), fm.horizontalAdvance("krank"))
      << "a one-day bar reads its reason whole, no ellipsis";
  // The days from today to the last one shown fill the planner, none cut off at its edge.
  const TGridRect tage = p.CellsRect(p.LeftCol(), 0, p.ColCount() - p.LeftCol(), 1);
  // Together the two limits allow a gap smaller than one column. With a client width of 500 and
  // columns of 30, the right edge must lie from 471 to 500: beyond that a day is cut, below it
  // another day would have fitted.
  EXPECT_LE(tage.Right, p.ClientWidth());
  EXPECT_GT(tage.Right, p.ClientWidth() - p.ColWidth());

  // Resting on a bar tells its whole text; beside the bars nothing.
  auto hint = [&](int x, int y) {
    QToolTip::hideText();
    // The event carries the point in viewport and in screen coordinates. sendEvent delivers it at
    // once, so the hint can be read straight afterwards.
    QHelpEvent e(QEvent::ToolTip, QPoint(x, y), p.viewport()->mapToGlobal(QPoint(x, y)));
    QApplication::sendEvent(p.viewport(), &e);
    return QToolTip::text().toStdString();
  };
  const TGridRect r = urlaub->Rect();
  // The empty place is probed before the bar, so a hint left over from the bar cannot be taken for
  // its answer.
  EXPECT_EQ(hint(r.Right + 2, (r.Top + r.Bottom) / 2), "");
  EXPECT_EQ(hint(r.Left + 2, (r.Top + r.Bottom) / 2), "Sonderurlaub");
  QToolTip::hideText();
}

TEST_F(CoverFensterTest, FehlendWeekStepsStopAtTheEnds) {
  window->StartupMessage();
  TFehlendFenster* w = coverdesk::ShowFehlendFenster(*window);
  // Seventy steps are more than the range of 0 to 56 holds. Both ways the surplus steps must leave
  // the week at its limit; on the way back, 56 steps reach 0 and the other 14 change nothing.
  for (int i = 0; i < 70; ++i) w->NaechsteWoche();
  EXPECT_EQ(w->Modell().Woche, 56);
  for (int i = 0; i < 70; ++i) w->VorherigeWoche();
  EXPECT_EQ(w->Modell().Woche, 0);
}

// The day headers of the week plan that are cut ("Mo 14.09." wider than its header face).
std::string ffGeschnitteneTage(TScheduleGrid& g) {
  // Returns the captions of the cut days joined by commas, so a failed check names them; an empty
  // result means that every day can be read.
  const QFontMetrics fm(g.TopHeaderFont());
  std::string cut;
  for (int c = 0; c < g.ColCount(); ++c) {
    std::string text;
    // The caption comes from the handler the grid has for its headers, so the text measured is the
    // one the window supplies.
    g.OnGetTopHeaderAttr(g, c, g.DataIndex, text);
    // A day scrolled out of view counts as cut, however wide its column is.
    const bool shown = c >= g.LeftCol() && c <= g.LastVisibleCol();
    if (!shown || fm.horizontalAdvance(QString::fromStdString(text)) > g.TopHeaderRect(c).Width())
      cut += (cut.empty() ? "" : ", ") + text;
  }
  return cut;
}

// Two wishes compete for the width: the week plan wants readable day headers, the pages want their
// standard width or the one the user gave them. The cases run in order, since the last one needs
// the width saved by the closing before it.
TEST_F(CoverFensterTest, FehlendWeekPlanShowsEveryDayWithItsDateUntilThePagesHaveASavedWidth) {
  MitEinstellungen();
  window->show();
  QApplication::processEvents();
  TScheduleGrid* g = nullptr;
  TFehlendFenster* w = nullptr;
  // Opened fresh in a main window `breite` wide, as the program opens it.
  auto oeffnen = [&](int breite) {
    // The main window gets its size before the absences window opens, because the opening shares
    // out the width it finds.
    window->resize(breite, 720);
    QApplication::processEvents();
    w = coverdesk::ShowFehlendFenster(*window);
    QApplication::processEvents();
    g = w->grdPlan;
  };
  // close() only schedules the deletion, so the deferred deletes are sent explicitly; otherwise
  // the next opening could still find the old instance. Afterwards w and g point to nothing valid
  // until oeffnen sets them again.
  auto schliessen = [&] {
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(TFehlendFenster::Instance(), nullptr);
  };
  // The planner's days still fill the pages: the two widths do not fight.
  auto planerVoll = [&] {
    // The planner is fetched from w on each call, since w changes with every opening.
    TXPlanner& p = *w->plnLehrer;
    const TGridRect tage = p.CellsRect(p.LeftCol(), 0, p.ColCount() - p.LeftCol(), 1);
    return tage.Right <= p.ClientWidth() && tage.Right > p.ClientWidth() - p.ColWidth();
  };
  // At the program's size, maximised, normal again, and where the window has room the pages
  // keep their standard width beside the week.
  oeffnen(1024);
  std::string montag;
  // Today is Tuesday 15.09.2026 in these tests, so column 0 of the week plan is Monday the 14th.
  g->OnGetTopHeaderAttr(*g, 0, g->DataIndex, montag);
  EXPECT_EQ(montag, "Mo 14.09.");
  EXPECT_EQ(ffGeschnitteneTage(*g), "");
  EXPECT_TRUE(planerVoll());
  // The main window is widened only after the child is maximised, so the child has to share out
  // its width anew while open. At 1400 there is room for the standard page width and the whole
  // week.
  w->showMaximized();
  window->resize(1400, 720);
  QApplication::processEvents();
  EXPECT_EQ(ffGeschnitteneTage(*g), "") << "maximised";
  EXPECT_EQ(w->pgcSeiten->width(), coverdesk::StandardSeitenbreite);
  EXPECT_TRUE(planerVoll());
  // The main window shrinks back first, so returning to normal happens in the narrow space again.
  window->resize(1024, 720);
  w->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(ffGeschnitteneTage(*g), "") << "normal again";
  EXPECT_TRUE(planerVoll());
  schliessen();

  // A width the user gave the pages wins, even one that cuts the days.
  oeffnen(1024);
  // Leaves the week plan 220 pixels: a splitter 900 wide would give the pages 680. The ASSERT
  // after it makes sure the splitter took these sizes, since the rest relies on them.
  const int seiten = w->splitter->width() - 220;
  w->splitter->setSizes({seiten, 220});
  QApplication::processEvents();
  ASSERT_EQ(w->pgcSeiten->width(), seiten);
  schliessen();
  oeffnen(1024);
  EXPECT_EQ(w->pgcSeiten->width(), seiten);
  // The cut days prove that the saved width was really used and not widened again to suit the
  // headers.
  EXPECT_NE(ffGeschnitteneTage(*g), "");
  // Making the window 40 pixels narrower must take all 40 from the week plan.
  w->resize(w->width() - 40, w->height());
  QApplication::processEvents();
  EXPECT_EQ(w->pgcSeiten->width(), seiten) << "the week plan, not the pages, gives way";
}

TEST_F(CoverFensterTest, FehlendKeepsItsPlaceAndPageWidthFromOneOpeningToTheNext) {
  MitEinstellungen();
  // On screen, as in the program: its start-up runs once it shows.
  window->resize(1300, 800);
  window->show();
  QApplication::processEvents();
  TFehlendFenster* w = coverdesk::ShowFehlendFenster(*window);
  QApplication::processEvents();
  w->setGeometry(30, 20, 760, 450);  // within the area of the test screen
  const int seiten = 600;
  // Moving the splitter stands for the user's own choice of a width; it must come after
  // setGeometry, which changes the room to be shared.
  w->splitter->setSizes({seiten, 300});
  QApplication::processEvents();
  EXPECT_EQ(w->pgcSeiten->width(), seiten);
  w->close();
  // Carries out the deletion scheduled by close(), so the next ShowFehlendFenster builds a new
  // window that has to read its settings.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(TFehlendFenster::Instance(), nullptr);
  // Reads go to the store's current section, so the window's own section is chosen before any key
  // is looked up.
  store.SetRootSection("AenderungszeitraeumeFenster");
  EXPECT_EQ(store.ReadString("State", ""), "wsNormal");
  // Only the presence of the keys is checked here; their values are proved by the geometry after
  // reopening.
  for (const char* key : {"Weite", "Höhe", "Links", "Oben", "pgcSeiten.Width"})
    EXPECT_GE(store.FindKey(key, false), 0) << key;

  w = coverdesk::ShowFehlendFenster(*window);
  QApplication::processEvents();
  EXPECT_EQ(w->geometry(), QRect(30, 20, 760, 450));
  EXPECT_EQ(w->pgcSeiten->width(), seiten);
  // The week plan, not the pages, takes what the window gains.
  w->resize(1200, 450);
  QApplication::processEvents();
  EXPECT_EQ(w->pgcSeiten->width(), seiten);
  w->showMaximized();
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  w = coverdesk::ShowFehlendFenster(*window);
  QApplication::processEvents();
  EXPECT_TRUE(w->isMaximized());
}

TEST_F(CoverFensterTest, HourAccountDialogsFromTheMenus) {
  window->StartupMessage();
  Plan& plan = datei.GetPlan();
  TLehrer* t = plan.Lehrer()[0];
  // Index 9 is September. The 3 set here runs through the test: the grid shows it, it limits the
  // reset dialog, and taking back 2 leaves 1.
  t->Ausfallstunden[9] = 3;
  // Monthly sums: the reset is offered on a missed-hours month cell only.
  dialogs.steps.push_back([&](QDialog& d) {
    auto& m = dynamic_cast<coverdesk::TMonatssummenDlg&>(d);
    EXPECT_EQ(d.windowTitle(), "Vertretungs-/Ausfallstunden");
    using S = coverdesk::TMonatssummenSpalte;
    const auto& spalten = coverdesk::MonatssummenSpalten();
    const int september = coverdesk::MonatssummenSpalte(9);
    // Every column by its name, and a month's.
    if (coverdesk::MonatssummenZeilen(plan, nullptr, true).empty()) {
      // An ASSERT would not compile here, because it returns without a value and the step must
      // return an int. So the failure is added by hand and the dialog left before row 0 is read.
      ADD_FAILURE() << "no monthly rows";
      return int(QDialog::Rejected);
    }
    test::PruefeSpalten(
        spalten,
        std::map<S, test::Spaltenwert>{
            {S::Kuerzel, {"Kürzel", TAusrichtung::Links, t->Kuerzel}},
            {S::Summe, {"Summe", TAusrichtung::Rechts, coverdesk::MonatssummenZeilen(plan, nullptr, true)[0].Summe}}},
        test::BaumAnsicht(*m.grdAusfall, 0));
    EXPECT_EQ(m.grdAusfall->headerItem()->text(september), "Sep");
    EXPECT_EQ(m.grdAusfall->topLevelItem(0)->text(september), "3");
    EXPECT_EQ(test::Ausrichtung(m.grdAusfall->topLevelItem(0)->textAlignment(september)), TAusrichtung::Rechts);
    for (size_t c = 0; c < spalten.size(); ++c) EXPECT_EQ(m.grdAusfall->columnWidth(int(c)), spalten[c].Breite);
    EXPECT_EQ(m.grdAusfall->columnWidth(september), 46);
    // The button states depend on the current cell, so each check selects a cell first. A month on
    // the substitution page can be changed but not reset, and the sum column can not be changed.
    m.grdVertretung->setCurrentItem(m.grdVertretung->topLevelItem(0), september);
    EXPECT_TRUE(m.btnAendern->isEnabled());
    EXPECT_FALSE(m.btnZuruecksetzen->isEnabled());
    // The page is switched before a cell is chosen on it, since both pages share the same buttons.
    m.pgcStunden->setCurrentIndex(1);
    m.grdAusfall->setCurrentItem(m.grdAusfall->topLevelItem(0), SpaltenIndex(spalten, S::Summe));
    EXPECT_FALSE(m.btnAendern->isEnabled());
    m.grdAusfall->setCurrentItem(m.grdAusfall->topLevelItem(0), september);
    EXPECT_TRUE(m.btnZuruecksetzen->isEnabled());
    m.btnZuruecksetzen->click();  // answered by the next step
    // 3 missed hours less the 2 taken back in the nested dialog; the open grid must show it
    // without being reopened.
    EXPECT_EQ(m.grdAusfall->topLevelItem(0)->text(september), "1");
    d.accept();
    return int(QDialog::Accepted);
  });
  dialogs.steps.push_back([](QDialog& d) {
    auto& z = dynamic_cast<coverdesk::TZuruecksetzenDialog&>(d);
    z.edtStunden->setValue(9);
    // The spin box cuts 9 down to its maximum, which is the 3 hours still open for the month.
    EXPECT_EQ(z.edtStunden->value(), 3) << "never more than the open hours";
    z.edtStunden->setValue(2);
    return ffOk(d);
  });
  Befehl("cmdUebersichtenStunden")->trigger();
  EXPECT_EQ(t->Ausfallstunden[9], 1);
  // The reset leaves a record of its own in the plan besides lowering the month's hours.
  EXPECT_EQ(plan.ZurueckVEListe().Count(), 1);

  // The infos dialog stores its lists without blank lines and marks the plan modified.
  datei.Modified = false;
  dialogs.steps.push_back([](QDialog& d) {
    auto& b = dynamic_cast<coverdesk::TBemerkungenDialog&>(d);
    // The middle line holds three spaces, so a line of mere white space counts as blank too: three
    // lines go in and two are stored, in their order.
    b.memKlassen->setPlainText("Wandertag\n   \nKlassenfahrt");
    return ffOk(d);
  });
  Befehl("cmdExtrasFehlgruendeInfos")->trigger();
  EXPECT_EQ(plan.VOptionen().KlassenInfos, (std::vector<std::string>{"Wandertag", "Klassenfahrt"}));
  // The flag was cleared just before the dialog, so the earlier reset of hours cannot be what set
  // it.
  EXPECT_TRUE(datei.Modified);
}

TEST_F(CoverFensterTest, FehlzeitenUebersichtAndStatistikFill) {
  window->StartupMessage();
  Plan& plan = datei.GetPlan();
  // The last check compares the whole list of titles, so whatever was noted earlier has to go.
  dialogs.shown.clear();
  dialogs.steps.push_back([](QDialog& d) {
    auto& u = dynamic_cast<coverdesk::TFehlzeitenDialog&>(d);
    const int alle = u.grdView->topLevelItemCount();
    EXPECT_GT(alle, 1);
    // The tree is refilled by ticking the box alone; the dialog stays open and the count is read
    // again at once.
    u.cbxNurHeute->setChecked(true);
    EXPECT_EQ(u.grdView->topLevelItemCount(), 1) << "today's group only";
    d.accept();
    return int(QDialog::Accepted);
  });
  Befehl("cmdUebersichtenFehlzeiten")->trigger();
  dialogs.steps.push_back([&](QDialog& d) {
    auto& s = dynamic_cast<coverdesk::TFehlgrundstatistikDlg&>(d);
    EXPECT_EQ(s.grdMatrixView->rowCount(), plan.Lehrer().Count());
    const int gruende = plan.SchluesselVerzeichnisse().FehlgruendeLehrer().Count();
    // One column for the name and one for each reason.
    EXPECT_EQ(s.grdMatrixView->columnCount(), gruende + 1);
    const auto zeilen = coverdesk::FehlgrundZeilen(plan, nullptr);
    EXPECT_FALSE(zeilen.empty());
    // The step returns an int, so it leaves by hand where an ASSERT would stand; zeilen[0] is read
    // further down.
    if (zeilen.empty()) return int(QDialog::Rejected);
    test::PruefeSpalten(coverdesk::FehlgrundFesteSpalten(),
                        std::map<coverdesk::TFehlgrundFesteSpalte, test::Spaltenwert>{
                            {coverdesk::TFehlgrundFesteSpalte::Name, {"Name", TAusrichtung::Links, zeilen[0].Name}}},
                        test::TabellenAnsicht(*s.grdMatrixView, 0));
    // The reasons follow the fixed columns, in directory order, with their counts.
    const auto titel = coverdesk::FehlgrundSpalten(plan);
    for (int g = 0; g < gruende; ++g) {
      // Turns the position in the directory into a grid column: with one fixed column in front,
      // reason 0 is in column 1.
      const int c = coverdesk::FehlgrundSpalte(size_t(g));
      EXPECT_EQ(s.grdMatrixView->horizontalHeaderItem(c)->text().toStdString(), titel[size_t(g)]);
      EXPECT_EQ(s.grdMatrixView->item(0, c)->text().toStdString(), std::to_string(zeilen[0].Anzahl[size_t(g)]));
    }
    d.accept();
    return int(QDialog::Accepted);
  });
  Befehl("cmdUebersichtenFehlgruende")->trigger();
  // Both titles in this order also show that each command opened one dialog and no more.
  EXPECT_EQ(dialogs.shown, (std::vector<QString>{"Fehlzeiten", "Fehlgrundstatistik"}));
}

// The overview filters its dates relative to today and keeps its grid layout in the registry,
// its size, place and "Nur Heute" in the settings store; the statistics and the monthly sums
// keep their size and place.
TEST_F(CoverFensterTest, FehlzeitenOverviewFiltersByDateAndDialogsKeepTheirSettings) {
  // The settings are set up before any dialog opens, because the second openings must find what
  // the first ones saved.
  MitEinstellungen();
  window->StartupMessage();
  Plan& plan = datei.GetPlan();
  const TDateTime heute = zeitlib::Today();
  // Absences yesterday, today and early next month besides the sample's own.
  TLehrer* t = plan.Lehrer()[0];
  auto fehlt = [&](TDateTime von, TDateTime bis) {
    TFehlzeit* f = t->Fehlzeiten.Add();
    f->VonDatum = von;
    f->BisDatum = bis;
    f->VonPosition = 1;
    f->BisPosition = 1;
  };
  // One absence over two days, so it must appear under yesterday as well as under today.
  fehlt(heute - 1, heute);
  // The date is fixed, not counted from today: seen from 15.09.2026, 2 October is next month.
  fehlt(zeitlib::EncodeDate(2026, 10, 2), zeitlib::EncodeDate(2026, 10, 2));
  // Collects the captions of the date groups in the order the tree shows them; the absences
  // themselves are their children.
  auto gruppen = [](coverdesk::TFehlzeitenDialog& u) {
    std::vector<std::string> texte;
    for (int i = 0; i < u.grdView->topLevelItemCount(); ++i)
      texte.push_back(u.grdView->topLevelItem(i)->text(0).toStdString());
    return texte;
  };
  // The entry is found by its exact text. For an unknown text findText gives -1, which would leave
  // the box without a selection.
  auto filter = [](coverdesk::TFehlzeitenDialog& u, const char* text) {
    u.cbxDatum->setCurrentIndex(u.cbxDatum->findText(QString::fromUtf8(text)));
  };
  using coverdesk::FehlzeitenSpaltenIndex, coverdesk::TFehlzeitenSpalte;
  const int kuerzelSpalte = FehlzeitenSpaltenIndex(TFehlzeitenSpalte::Kuerzel);
  const int zeitSpalte = FehlzeitenSpaltenIndex(TFehlzeitenSpalte::Zeit);
  const int grundSpalte = FehlzeitenSpaltenIndex(TFehlzeitenSpalte::Grund);
  // Each column shows its own value of the row, under its own caption.
  auto zeigtSpalten = [&](coverdesk::TFehlzeitenDialog& u) {
    const auto zeilen = coverdesk::FehlzeitenZeilen(plan, false);
    ASSERT_FALSE(zeilen.empty());
    const QTreeWidgetItem* erste = u.grdView->topLevelItem(0)->child(0);
    ASSERT_NE(erste, nullptr);
    const auto& spalten = coverdesk::FehlzeitenSpalten();
    ASSERT_EQ(u.grdView->columnCount(), int(spalten.size()));
    // The tree groups by date, so its first child need not be the first row of the list. The row
    // is therefore found again by short name and time.
    const auto zeile = std::find_if(zeilen.begin(), zeilen.end(), [&](const auto& z) {
      return q(z.Kuerzel) == erste->text(kuerzelSpalte) && q(z.Zeit) == erste->text(zeitSpalte);
    });
    ASSERT_NE(zeile, zeilen.end());
    for (size_t c = 0; c < spalten.size(); ++c) {
      EXPECT_EQ(u.grdView->headerItem()->text(int(c)), q(spalten[c].Caption)) << spalten[c].Name;
      EXPECT_EQ(erste->text(int(c)), q(spalten[c].Wert(*zeile))) << spalten[c].Name;
    }
  };
  dialogs.steps.push_back([&](QDialog& d) {
    auto& u = dynamic_cast<coverdesk::TFehlzeitenDialog&>(d);
    EXPECT_EQ(u.cbxDatum->currentText(), "(Alle)");
    zeigtSpalten(u);
    const QFontMetrics fm = u.grdView->fontMetrics();
    // The names stand one level below the dates, so the column needs two indentations besides the
    // text itself.
    for (TLehrer* l : plan.Lehrer())
      EXPECT_GE(u.grdView->columnWidth(kuerzelSpalte),
                2 * u.grdView->indentation() + fm.horizontalAdvance(q(l->Kuerzel)))
          << "the short names show below their dates: " << l->Kuerzel;
    filter(u, "Heute");
    EXPECT_EQ(gruppen(u), (std::vector<std::string>{"Dienstag, 15.09.2026 (Heute)"}));
    filter(u, "Gestern");
    EXPECT_EQ(gruppen(u), (std::vector<std::string>{"Montag, 14.09.2026 (Gestern)"}));
    filter(u, "Nächster Monat");
    EXPECT_EQ(gruppen(u), (std::vector<std::string>{"Freitag, 02.10.2026"}));
    filter(u, "Dieser Monat");
    const auto september = gruppen(u);
    // At least two, because the absence from the 14th to the 15th alone fills two groups in
    // September.
    EXPECT_GE(september.size(), 2u);
    for (const std::string& g : september) EXPECT_NE(g.find(".09.2026"), std::string::npos) << g;
    // "Nur Heute" and a filter of another day leave nothing.
    u.cbxNurHeute->setChecked(true);
    filter(u, "Gestern");
    EXPECT_EQ(u.grdView->topLevelItemCount(), 0);
    // With the date filter lifted "Nur Heute" still holds, so one group is left. The box stays
    // ticked when the dialog closes, and the second opening must show it so.
    filter(u, "(Alle)");
    EXPECT_EQ(u.grdView->topLevelItemCount(), 1);
    u.btnExpandieren->click();
    // Collapsing everything between the two clicks shows that the button does not switch back and
    // forth.
    u.grdView->collapseAll();
    u.btnExpandieren->click();
    EXPECT_TRUE(u.grdView->topLevelItem(0)->isExpanded()) << "each click expands the groups";
    u.grdView->header()->resizeSection(grundSpalte, 170);
    // moveSection takes visual positions while the constants are logical columns; the two agree as
    // long as no section has been moved. Afterwards the time column stands at the place the reason
    // column had.
    u.grdView->header()->moveSection(zeitSpalte, grundSpalte);
    u.setGeometry(40, 50, 620, 430);
    d.accept();
    return int(QDialog::Accepted);
  });
  QRect wieder;
  int grund = 0, zeitPos = 0;
  bool nurHeute = false;
  // The second opening changes nothing and only copies its state into the outer variables, as the
  // dialog is no longer there when they are compared.
  dialogs.steps.push_back([&](QDialog& d) {
    auto& u = dynamic_cast<coverdesk::TFehlzeitenDialog&>(d);
    wieder = u.geometry();
    grund = u.grdView->columnWidth(grundSpalte);
    zeitPos = u.grdView->header()->visualIndex(zeitSpalte);
    nurHeute = u.cbxNurHeute->isChecked();
    d.accept();
    return int(QDialog::Accepted);
  });
  // Each trigger uses up one queued step: the first opening alters the dialog, the second reads
  // what came back.
  Befehl("cmdUebersichtenFehlzeiten")->trigger();
  Befehl("cmdUebersichtenFehlzeiten")->trigger();
  EXPECT_EQ(wieder, QRect(40, 50, 620, 430));
  EXPECT_EQ(grund, 170);
  EXPECT_EQ(zeitPos, grundSpalte);
  EXPECT_TRUE(nurHeute);
  EXPECT_TRUE(TheRegistry().ReadString(RegRoot::CurrentUser, coverdesk::FehlzeitenLayoutKey, "Grund"));
  store.SetRootSection("FehlzeitenUeberischt");
  for (const char* key : {"Weite", "Höhe", "Links", "Oben", "State", "cbxNurHeute.Checked"})
    EXPECT_GE(store.FindKey(key, false), 0) << key;

  // Statistics and monthly sums: sized, closed, opened again.
  struct Fall {
    const char* befehl;
    const char* abschnitt;
    const char* schluessel;
  };
  // The two dialogs store their place under different keys, so each case brings the key to look
  // for in its section.
  for (const Fall& f : {Fall{"cmdUebersichtenFehlgruende", "FehlgrundstatistikDialog", "Weite"},
                        Fall{"cmdUebersichtenStunden", "MonatssummenDlg", "FormPlacement"}}) {
    // Two steps per case, one that sets a size and one that reads it back, matched by the two
    // triggers below.
    dialogs.steps.push_back([](QDialog& d) {
      d.setGeometry(60, 70, 700, 440);
      d.accept();
      return int(QDialog::Accepted);
    });
    dialogs.steps.push_back([&](QDialog& d) {
      wieder = d.geometry();
      d.accept();
      return int(QDialog::Accepted);
    });
    Befehl(f.befehl)->trigger();
    Befehl(f.befehl)->trigger();
    EXPECT_EQ(wieder, QRect(60, 70, 700, 440)) << f.abschnitt;
    store.SetRootSection(f.abschnitt);
    EXPECT_GE(store.FindKey(f.schluessel, false), 0) << f.abschnitt;
  }
}

}  // namespace
}  // namespace tessera
