#include "foundation/ui/infowindow.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include "foundation/core/version.h"

namespace tessera {

TEST(AboutBox, ShowsTheProjectsVersion) {
  TInfoWindow box(nullptr, "Jahressummen");
  const QString version = QString::fromLatin1(ProjectVersion);
  EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d+").match(version).hasMatch()) << ProjectVersion;
  EXPECT_EQ(box.VersionText(), "Version " + version);
}

}  // namespace tessera
