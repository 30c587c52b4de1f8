// The substitution planner's single windows register as the one open instance only once they
// are whole: built on the course planner's main window, each throws while it is built and
// leaves no instance behind, so the next command opens a fresh one instead of a freed one.
#include <typeinfo>

#include "courseshell/ui/appfenster_fixture.h"
#include "coverplanner/ui/fenstererstellen.h"
#include "coverplanner/ui/fensterfehlend.h"
#include "coverplanner/ui/vertretungslistefenster.h"
#include "coverplanner/vertretungsliste.h"

namespace tessera {

using namespace testing_sitzung;

namespace {

template <class W>
void inThrowsWithoutInstance(TMDIHost& host, uint8_t type) {
  EXPECT_THROW(CreateMDIChild<W>(host, type), std::bad_cast);
  EXPECT_EQ(W::Instance(), nullptr);
}

TEST_F(AppFensterTest, AFailedBuildLeavesNoOpenInstance) {
  inThrowsWithoutInstance<coverdesk::TVertretungslisteFenster>(*window, coverdesk::VertretungslisteArt);
  inThrowsWithoutInstance<coverdesk::TFehlendFenster>(*window, coverdesk::FehlendFensterArt);
  inThrowsWithoutInstance<coverdesk::TErstellenFenster>(*window, coverdesk::ErstellenFensterArt);
}

}  // namespace

}  // namespace tessera
