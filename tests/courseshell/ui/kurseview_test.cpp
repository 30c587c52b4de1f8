/*
 * Drives the courses view of the main window through its menu commands and reads the result back
 * from menus, grids, the tool window and the plan. Start() has to run before the first command.
 * Confirmations and file names come from queues (dialogs.steps, openNames) that must be filled
 * before the command that asks for them. Changing the view replaces the embedded widget, and the
 * old one goes through a deferred deletion, so the tests deliver those events before they look for
 * a view again. The tool window follows the view and the current course, and must not keep objects
 * that the plan has deleted.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>
#include <vector>

#include "appfenster_fixture.h"
#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseplanning/ui/fensterschueler.h"
#include "courseplanning/ui/kursefenster.h"
#include "courseshell/ui/fensterstammdatenc.h"
#include "foundation/ui/datagrid.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_lehrer.h"

namespace tessera {

using namespace testing_sitzung;

namespace {

using KurseViewTest = KursViewTest;

TEST_F(KurseViewTest, F6EmbedsTheCoursesWithTheirMenu) {
  Start();
  TArbeitsfenster tool(*window, window.get());
  ASSERT_TRUE(Befehl("cmdAnsichtKurse")->isEnabled());
  Befehl("cmdAnsichtKurse")->trigger();
  TKurseFenster* view = KurseFenster();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->parentWidget(), window->formContainer);
  EXPECT_EQ(window->View(kvKurse), view);
  EXPECT_TRUE(menuShown("BearbeitenKurse"));
  EXPECT_FALSE(menuShown("BearbeitenStammdaten"));
  EXPECT_EQ(tool.Ansicht(), 9);
  for (const char* name : {"cmdKurseEinfuegen", "cmdKurseErstellen", "cmdKurseAlleLoeschen", "cmdKurseKopieren",
                           "cmdKurseExportieren", "cmdExtrasSchuelervorgaben"})
    EXPECT_TRUE(Befehl(name)->isEnabled()) << name;
  // The course commands follow the current course.
  TDataGrid& g = view->Grid(ksLeistungskurse);
  // Makes the first course current. UpdateMenus is called by hand so that the command's state is
  // worked out for that course before it is checked.
  g.setCurrentIndex(g.model()->index(0, 0));
  window->UpdateMenus();
  EXPECT_TRUE(Befehl("cmdKurseAufloesen")->isEnabled());

  Befehl("cmdAnsichtSchueler")->trigger();
  // Delivers the deferred deletion of the courses view; until then KurseFenster() could still find
  // it.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(KurseFenster(), nullptr);
  EXPECT_EQ(window->View(kvKurse), nullptr);
  EXPECT_FALSE(menuShown("BearbeitenKurse"));
  ASSERT_NE(SchuelerFenster(), nullptr);
}

// The tool window lists the teachers for a course; one of them is deleted in the master data,
// and "Zuweisen" on the list afterwards must not hand the course a freed teacher.
TEST_F(KurseViewTest, ATeacherDeletedInTheMasterDataLeavesTheToolWindowsList) {
  Start();
  TArbeitsfenster tool(*window, window.get());
  Befehl("cmdAnsichtKurse")->trigger();
  TDataGrid& g = KurseFenster()->Grid(ksLeistungskurse);
  // The current course becomes the tool window's element, which the list of teachers and the later
  // assignment work on.
  g.setCurrentIndex(g.model()->index(0, 0));
  Befehl("cmdKurseLehrer")->trigger();
  tool.cbxAlleLehrer->setChecked(true);
  ASSERT_TRUE(tool.isVisible());
  ASSERT_GT(tool.lvwLehrer->topLevelItemCount(), 0);
  // Copied as text, because the list item and the teacher behind it are both gone later.
  const std::string weg = tool.lvwLehrer->topLevelItem(0)->text(0).toStdString();
  TVeranstaltung* kurs = tool.Element();
  ASSERT_NE(kurs, nullptr);
  // The ID outlasts the change of view; the course is looked up by it again at the end instead of
  // through the old pointer.
  const int32_t kursId = kurs->ID();

  Befehl("cmdAnsichtStammdaten")->trigger();
  auto* stamm = coursedesk::StammdatenFenster();
  ASSERT_NE(stamm, nullptr);
  // The value of TStammdatenArt serves as the tab index too.
  stamm->PageControl->setCurrentIndex(int(TStammdatenArt::Lehrer));
  TDataGrid& l = stamm->Grid(TStammdatenArt::Lehrer);
  int row = 0;
  while (row < l.model()->rowCount() && l.model()->index(row, 0).data().toString().toStdString() != weg) ++row;
  // If the name is not found, row ends equal to rowCount and the test stops here instead of
  // deleting another teacher.
  ASSERT_LT(row, l.model()->rowCount());
  l.setCurrentIndex(l.model()->index(row, 0));
  dialogs.steps.push_back([](QDialog& d) {
    d.findChild<QPushButton*>("btnJa")->click();
    return d.result();
  });
  Befehl("cmdStammLoeschen")->trigger();
  // Proves that the deletion went through; otherwise the checks on the list would say nothing.
  ASSERT_EQ(datei.GetPlan().Lehrer().FindByKuerzel(weg, true), nullptr);

  // The list no longer offers it; clicking what stands first assigns a teacher of the plan.
  for (int i = 0; i < tool.lvwLehrer->topLevelItemCount(); ++i)
    EXPECT_NE(tool.lvwLehrer->topLevelItem(i)->text(0).toStdString(), weg);
  if (tool.lvwLehrer->topLevelItemCount() > 0) {
    tool.lvwLehrer->setCurrentItem(tool.lvwLehrer->topLevelItem(0));
    tool.btnLehrerZuweisen->click();
  }
  auto* k = dynamic_cast<TVeranstaltung*>(datei.GetPlan().Net().Find(kursId));
  ASSERT_NE(k, nullptr);
  // A course without a teacher passes as well.
  if (TLehrer* t = k->GetLehrer()) {
    bool imPlan = false;
    // Compares addresses only and never reads through t, so a freed teacher would be noticed
    // without being accessed.
    for (TLehrer* p : datei.GetPlan().Lehrer()) imPlan = imPlan || p == t;
    EXPECT_TRUE(imPlan);
  }
}

// Ctrl+O while the students or the courses view is on show: the view stays with its menu
// and shows the year group of the plan just opened.
TEST_F(KurseViewTest, OpeningAnotherPlanReloadsTheViewOnShow) {
  struct Fall {
    const char* befehl;
    const char* menue;
    TKursViewArt art;
    // Functions rather than stored pointers, because opening a plan may replace the view; each
    // call fetches the present one.
    std::function<QWidget*()> view;
    std::function<int()> zeilen;
  };
  const std::vector<Fall> faelle = {
      {"cmdAnsichtKurse", "BearbeitenKurse", kvKurse, [] { return KurseFenster(); },
       [] { return KurseFenster()->Grid(ksLeistungskurse).model()->rowCount(); }},
      {"cmdAnsichtSchueler", "BearbeitenSchueler", kvSchueler, [] { return SchuelerFenster(); },
       [] { return SchuelerFenster()->grdSchueler->model()->rowCount(); }}};
  Start();
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.befehl);
    Befehl(f.befehl)->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(f.view(), nullptr);
    const int zeilen = f.zeilen();
    ASSERT_GT(zeilen, 0);
    // The same sample under another name, so the row count must come out equal after opening,
    // while the file name shows that the plan did change.
    const std::string anders = WriteSample(std::string(f.befehl) + ".tsr");
    openNames.push_back(TOeffnenWahl{anders, false});
    Befehl("cmdDateiOeffnen")->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(datei.FileName, anders);
    // Must come before f.zeilen() below, which dereferences the view.
    ASSERT_NE(f.view(), nullptr);
    EXPECT_EQ(dynamic_cast<QWidget*>(window->View(f.art)), f.view());
    EXPECT_FALSE(f.view()->isHidden());
    EXPECT_TRUE(menuShown(f.menue));
    EXPECT_EQ(f.zeilen(), zeilen);
  }
}

}  // namespace

}  // namespace tessera
