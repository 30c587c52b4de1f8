#include "foundation/ui/filedialogs.h"

#include <gtest/gtest.h>

namespace tessera {

namespace {

TEST(FileFilter, WindowsFiltersBecomeQtFilters) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"Textdateien (*.txt)|*.txt|Alle Dateien|*.*", "Textdateien (*.txt);;Alle Dateien (*)"},
      {"Plandateien|*.tsr;*.tsb", "Plandateien (*.tsr *.tsb)"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tessera::ui::qtFileFilter(c.in).toStdString(), c.out) << c.in;
}

}  // namespace

}  // namespace tessera
