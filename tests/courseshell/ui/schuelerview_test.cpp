/*
 * Opens the student view by its menu command and checks that it and the master-data view replace
 * each other in the main window's one form container. One test walks there, back and there again,
 * comparing the window lookup, the edit menus and the modified flag along the way.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>

#include "appfenster_fixture.h"
#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseplanning/ui/fensterschueler.h"
#include "courseshell/ui/fensterstammdatenc.h"
#include "foundation/ui/datagrid.h"
#include "model/plan.h"

namespace tessera {

using namespace testing_sitzung;

namespace {

using SchuelerViewTest = KursViewTest;

TEST_F(SchuelerViewTest, F5EmbedsTheStudentsAndTheViewsTakeTurns) {
  Start();
  // Created before the first switch, so that it can be asked afterwards which view it takes to be
  // open.
  TArbeitsfenster tool(*window, window.get());
  ASSERT_TRUE(Befehl("cmdAnsichtSchueler")->isEnabled());
  Befehl("cmdAnsichtSchueler")->trigger();
  TSchuelerFenster* view = SchuelerFenster();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->parentWidget(), window->formContainer);
  EXPECT_EQ(window->View(kvSchueler), view);
  EXPECT_TRUE(menuShown("BearbeitenSchueler"));
  EXPECT_FALSE(menuShown("BearbeitenStammdaten"));
  EXPECT_EQ(tool.Ansicht(), 10);
  EXPECT_EQ(view->grdSchueler->model()->rowCount(), datei.GetPlan().GetJahrgang()->Schueler.Count());
  // The students menu follows the view's current student.
  view->grdSchueler->setCurrentIndex(view->grdSchueler->model()->index(0, 0));
  window->UpdateMenus();
  EXPECT_TRUE(Befehl("cmdSchuelerFachwahl")->isEnabled());
  // A typed choice marks the plan modified.
  datei.Modified = false;
  view->vdSchueler.Edit();
  view->vdSchueler.FieldByName("F1").SetAsString("ek");
  view->PostEdit();
  EXPECT_TRUE(datei.Modified);

  Befehl("cmdAnsichtStammdaten")->trigger();
  // No event loop runs here, so an object handed to deleteLater goes only with this flush; the
  // null checks on the old view come after it.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(SchuelerFenster(), nullptr);
  EXPECT_EQ(window->View(kvSchueler), nullptr);
  ASSERT_NE(coursedesk::StammdatenFenster(), nullptr);
  // The way back is checked too: the view is opened a second time after it was closed once.
  Befehl("cmdAnsichtSchueler")->trigger();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(coursedesk::StammdatenFenster(), nullptr);
  ASSERT_NE(SchuelerFenster(), nullptr);
  EXPECT_FALSE(menuShown("BearbeitenStammdaten"));
  EXPECT_TRUE(menuShown("BearbeitenSchueler"));
}

}  // namespace

}  // namespace tessera
