#include "gridcontrols/ui/schedgrd.h"

#include "foundation/ui/colormap.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace tessera;

namespace {

void ensureApp() {
  if (!QApplication::instance()) {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives for the whole test run
  }
}

}  // namespace

TEST(ScheduleGridSample, RendersAFilledWeek) {
  ensureApp();
  QTemporaryDir dir;
  const QString path = dir.filePath("week.png");
  renderScheduleGridSample(path);
  if (const char* keep = std::getenv("TESSERA_KEEP_SAMPLE")) renderScheduleGridSample(keep);
  QImage img(path);
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.size(), QSize(780, 580));
}
