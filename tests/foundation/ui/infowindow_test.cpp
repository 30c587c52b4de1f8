/*
 * Checks that the about box shows the project's version and that OK and Esc both close it, each
 * with its own result.
 */
#include "foundation/ui/infowindow.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include "foundation/core/version.h"

namespace tessera {

TEST(AboutBox, ShowsTheProjectsVersion) {
  TInfoWindow box(nullptr, "Jahressummen");
  const QString version = QString::fromLatin1(ProjectVersion);
  // Two numbers with a dot must start the version, so an empty one cannot slip through the
  // comparison below.
  EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+").match(version).hasMatch()) << ProjectVersion;
  EXPECT_EQ(box.VersionText(), "Version " + version);
}

// The box has no title bar: its "OK" closes it, as Esc does.
TEST(AboutBox, OkAndEscCloseIt) {
  for (const bool esc : {false, true}) {
    // A new box for each round, since each way of closing ends the one it is tried on.
    TInfoWindow box(nullptr, "Kursplan");
    box.show();
    ASSERT_TRUE(box.btnOK->isVisible());
    EXPECT_EQ(box.btnOK->text(), "OK");
    if (esc)
      QTest::keyClick(&box, Qt::Key_Escape);
    else
      QTest::mouseClick(box.btnOK, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible()) << esc;
    EXPECT_EQ(box.result(), esc ? QDialog::Rejected : QDialog::Accepted);
  }
}

}  // namespace tessera
