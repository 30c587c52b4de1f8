#include <QAction>
#include <QApplication>
#include <QMenu>

#include "appfenster_fixture.h"
#include "courseplanning/ui/fensterarbeitsfenster.h"
#include "courseplanning/ui/fensterschueler.h"
#include "courseplanning/ui/kursefenster.h"
#include "foundation/ui/datagrid.h"
#include "model/plan.h"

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
  g.setCurrentIndex(g.model()->index(0, 0));
  window->UpdateMenus();
  EXPECT_TRUE(Befehl("cmdKurseAufloesen")->isEnabled());

  Befehl("cmdAnsichtSchueler")->trigger();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(KurseFenster(), nullptr);
  EXPECT_EQ(window->View(kvKurse), nullptr);
  EXPECT_FALSE(menuShown("BearbeitenKurse"));
  ASSERT_NE(SchuelerFenster(), nullptr);
}

}  // namespace

}  // namespace tessera
