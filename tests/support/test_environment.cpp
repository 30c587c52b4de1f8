// Settings every test executable starts with, also when run by hand outside ctest.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" const char* __asan_default_options() { return "detect_leaks=1:abort_on_error=0"; }
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0:suppressions=" TESSERA_SANITIZER_DIR "/lsan.supp";
}
extern "C" const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1:suppressions=" TESSERA_SANITIZER_DIR "/ubsan.supp";
}

namespace {
// Runs before main, so before any QApplication reads the platform. What a test reaches of
// the user's folders (the settings, Qt's runtime folder and dialog state, the user's print
// formats) is a private folder in the temporary folder, removed at the end: no test reads
// the user's own settings or leaves anything in them.
struct TestEnvironment {
  std::string home;
  TestEnvironment() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TESSERA_FIXTURES", TESSERA_FIXTURES_DIR, 0);
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "tessera-home-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    home = pattern;
    const std::pair<const char*, const char*> folders[] = {
        {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"}, {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto& [variable, name] : folders) {
      std::string folder = home + "/" + name;
      ::mkdir(folder.c_str(), 0700);
      setenv(variable, folder.c_str(), 1);
    }
  }
  ~TestEnvironment() {
    std::error_code ec;
    if (!home.empty()) std::filesystem::remove_all(home, ec);
  }
} const environment;
}  // namespace
