// Settings every test executable starts with, also when run by hand outside ctest.
#include <cstdlib>

extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0:suppressions=" TESSERA_SANITIZER_DIR "/lsan.supp";
}
extern "C" const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1:suppressions=" TESSERA_SANITIZER_DIR "/ubsan.supp";
}

namespace {
// Runs before main, so before any QApplication reads the platform.
struct TestEnvironment {
  TestEnvironment() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TESSERA_FIXTURES", TESSERA_FIXTURES_DIR, 0);
  }
} const environment;
}  // namespace
