/*
 * Drives the block view through the main window's commands: the view is opened, a course's block
 * is deleted through it, and switching to the student view takes it away again. Menu visibility
 * follows the view that is open, while the enabled commands follow the selected cell. The steps
 * build on one another, so their order matters.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>

#include "appfenster_fixture.h"
#include "courseplanning/ui/bloeckefenster.h"
#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseplanning/ui/fensterschueler.h"
#include "model/plan.h"

namespace tessera {

using namespace testing_sitzung;

namespace {

using BloeckeViewTest = KursViewTest;

TEST_F(BloeckeViewTest, F7EmbedsTheBlocksAndTheBlockMenuFollowsTheSelection) {
  Start();
  TArbeitsfenster tool(*window, window.get());
  for (const char* name : {"cmdUebersichtenMatrix", "cmdUebersichtenSchnittmenge", "cmdUebersichtenSchnittmengenMatrix",
                           "cmdExtrasStatusAnzeigen", "cmdExtrasHinweise"})
    EXPECT_TRUE(Befehl(name)->isEnabled()) << name;
  ASSERT_TRUE(Befehl("cmdAnsichtBloecke")->isEnabled());
  Befehl("cmdAnsichtBloecke")->trigger();
  TBloeckeFenster* view = BloeckeFenster();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->parentWidget(), window->formContainer);
  EXPECT_EQ(window->View(kvBloecke), view);
  EXPECT_TRUE(menuShown("BearbeitenBloecke"));
  EXPECT_FALSE(menuShown("BearbeitenStammdaten"));
  EXPECT_EQ(tool.Ansicht(), 11);

  view->grdListe->setCurrentCell(0, 1);
  window->UpdateMenus();
  EXPECT_TRUE(Befehl("cmdBloeckeLoeschen")->isEnabled());
  EXPECT_FALSE(Befehl("cmdBloeckeSetzen")->isEnabled());
  EXPECT_TRUE(Befehl("cmdBloeckeKurseigenschaften")->isEnabled());
  EXPECT_TRUE(Befehl("cmdBloeckeErstellen")->isEnabled());
  datei.Modified = false;
  // The course is fetched before the command runs, so the check reads the model and does not
  // depend on the selection afterwards.
  TVeranstaltung* kurs = view->SelectedKurs();
  Befehl("cmdBloeckeLoeschen")->trigger();
  EXPECT_EQ(kurs->GetBlock(), nullptr);
  EXPECT_TRUE(datei.Modified);

  Befehl("cmdAnsichtSchueler")->trigger();
  // No event loop runs here; a widget released with deleteLater would still exist without this
  // flush.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(BloeckeFenster(), nullptr);
  EXPECT_EQ(window->View(kvBloecke), nullptr);
  EXPECT_FALSE(menuShown("BearbeitenBloecke"));
  ASSERT_NE(SchuelerFenster(), nullptr);
}

}  // namespace

}  // namespace tessera
