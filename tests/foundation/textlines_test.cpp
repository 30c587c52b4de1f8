// Text files read and written whole: a file that cannot be read gets a German message with
// the system's cause in German too.
#include "foundation/io/textlines.h"

#include <gtest/gtest.h>

#include <fmt/printf.h>

#include <cerrno>

#include "foundation/core/errors.h"
#include "foundation/core/systemerror.h"
#include "tempdir.h"

namespace tessera {
namespace {

TEST(TextLines, AMissingFileIsNamedInGerman) {
  TempDir dir;
  const std::string name = dir / "fehlt.txt";
  try {
    ReadTextFileLines(name, TCodePage::Utf8, {});
    FAIL() << "read a missing file";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), fmt::sprintf(msg::TextFileNotReadable, name, SystemErrorText(ENOENT)));
    EXPECT_EQ(std::string(e.what()).find("No such"), std::string::npos);
  }
}

}  // namespace
}  // namespace tessera
