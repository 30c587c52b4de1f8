#include "foundation/net/basaltupdatechecker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/basalt/basaltexceptions.h"
#include "foundation/settings/registry.h"
#include "foundation/system/sysinfo.h"
#include "foundation/core/userservices.h"
#include "loopback_server.h"

namespace tessera {

namespace fs = std::filesystem;
using tessera::ScriptedUserServices;

namespace {

const char* kProduct = "{6F1D2A40-1C2B-4E5F-9A8B-0C1D2E3F4A5B}";
const char* kOther = "{00000000-1111-2222-3333-444444444444}";

TGuid guid(const char* text) {
  TGuid g;
  tessera::basalt::fromText(text, g);
  return g;
}

std::string package(const char* version, const char* minimum, const char* link = "/srv/p.zip") {
  std::string p = std::string("<Package Version=\"") + version + "\" Size=\"123\" Link=\"" + link + "\"";
  if (minimum) p += std::string(" Minimum=\"") + minimum + "\"";
  return p + "/>";
}

std::string product(const char* code, const std::string& packages) {
  return std::string("<Product Code=\"") + code + "\">" + packages + "</Product>";
}

class UpdateCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("update-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_ / "pub");
    previousRegistry_ = tessera::InstallRegistry(tessera::Registry::InMemory());
    previousServices_ = tessera::InstallUserServices(&services_);
  }
  void TearDown() override {
    tessera::InstallUserServices(previousServices_);
    tessera::InstallRegistry(std::move(previousRegistry_));
    fs::remove_all(dir_);
  }
  std::string writeInfo(const std::string& products) {
    std::string path = (dir_ / "pub" / "update.xml").string();
    std::ofstream(path) << "<Updates>" << products << "</Updates>";
    return path;
  }
  // A stand-in updater that writes each argument it gets on a line of its own.
  void installUpdater() {
    std::string script = (dir_ / "BasaltUpdate.exe").string();
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                          << (dir_ / "args.txt").string() << ".tmp\"\nmv \""
                          << (dir_ / "args.txt").string() << ".tmp\" \""
                          << (dir_ / "args.txt").string() << "\"\n";
    chmod(script.c_str(), 0755);
    tessera::TheRegistry().Write(tessera::RegRoot::LocalMachine,
                                 "Software\\Orvane Software\\Basalt Update", "BinFolder",
                                 dir_.string());
  }
  std::vector<std::string> updaterArgs() {
    fs::path file = dir_ / "args.txt";
    for (int i = 0; i < 500 && !fs::exists(file); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::vector<std::string> shownTexts() {
    std::vector<std::string> out;
    for (const auto& box : services_.MessageBoxes()) out.push_back(box.text);
    return out;
  }

  fs::path dir_;
  ScriptedUserServices services_;
  tessera::UserServices* previousServices_ = nullptr;
  std::unique_ptr<tessera::Registry> previousRegistry_;
};

}  // namespace

TEST_F(UpdateCheck, ChoosesTheFirstFittingPackageOfTheProduct) {
  struct Case { const char* name; std::string products; int found; };
  const Case cases[] = {
      {"newer second", product(kProduct, package("5.0.1.25", "5.0.0.0") + package("5.0.1.34", "5.0.0.0")), 1},
      {"minimum too high", product(kProduct, package("5.1.0.0", "5.0.2.0") + package("5.0.1.34", nullptr)), 1},
      {"other product", product(kOther, package("9.0.0.0", nullptr)), -1},
      {"first of two", product(kProduct, package("5.0.1.30", nullptr) + package("5.0.1.40", nullptr)), 0},
      {"nothing newer", product(kProduct, package("5.0.1.29", nullptr)), -1},
      {"product without packages", product(kOther, "") + product(kProduct, package("5.0.2", "")), 0},
  };
  for (const auto& c : cases) {
    TBasaltUpdateChecker checker(guid(kProduct), "5.0.1.29");
    bool found = checker.Check(writeInfo(c.products));
    EXPECT_EQ(found, c.found >= 0) << c.name;
    EXPECT_EQ(checker.FoundIndex, c.found) << c.name;
    EXPECT_EQ(checker.GetUpdateInfo() != nullptr, found) << c.name;
    if (found) {
      EXPECT_EQ(checker.GetUpdateInfo()->Size, 123);
    }
  }
}

TEST_F(UpdateCheck, ABadDocumentMakesTheWholeCheckFail) {
  const std::string bad[] = {
      product("{not-a-guid}", package("9.0", nullptr)),
      "<Product Code=\"",
  };
  for (const auto& products : bad) {
    TBasaltUpdateChecker checker(guid(kProduct), "5.0");
    try {
      checker.Check(writeInfo(products));
      FAIL() << products;
    } catch (const EBasaltUpdateCheckerError& e) {
      EXPECT_STREQ(e.what(), "Keine Überprüfung möglich!");
    }
  }
  EXPECT_EQ(tessera::WaitCursorLevel(), 0);
}

TEST_F(UpdateCheck, FetchesOverHttpHttpsAndFtp) {
  std::string info = product(kProduct, package("6.0", nullptr));
  writeInfo(info);
  std::string cert = (dir_ / "c.pem").string(), key = (dir_ / "c.key").string();
  ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost"
                         " -addext subjectAltName=IP:127.0.0.1 -keyout " + key + " -out " + cert +
                         " 2>/dev/null").c_str()), 0);
  LoopbackServer http({"http", dir_.string()});
  LoopbackServer https({"https", dir_.string(), cert, key});
  LoopbackServer ftp({"ftp", dir_.string()});
  TBasaltUpdateChecker checker(guid(kProduct), "5.0");
  checker.Transfer.connectTimeoutSeconds = checker.Transfer.totalTimeoutSeconds = 5;
  checker.Transfer.caFile = cert;
  for (const std::string& location :
       {"http://127.0.0.1:" + std::to_string(http.port()) + "/pub/update.xml",
        "https://127.0.0.1:" + std::to_string(https.port()) + "/pub/update.xml",
        "ftp://127.0.0.1:" + std::to_string(ftp.port()) + "/pub/update.xml",
        "file://" + (dir_ / "pub" / "update.xml").string()}) {
    EXPECT_TRUE(checker.Check(location)) << location;
  }
  checker.Transfer.caFile.clear();  // the test certificate is trusted nowhere else
  EXPECT_THROW(checker.Check("https://127.0.0.1:" + std::to_string(https.port()) + "/pub/update.xml"),
               EBasaltUpdateCheckerError);
}

TEST_F(UpdateCheck, ReportsCurrentOnlyWhenAskedAndAccessProblemsAlways) {
  std::string path = writeInfo(product(kProduct, package("5.0.1.29", nullptr)));
  UpdateProduct me{guid(kProduct), "5.0.1.29", "Tessera Kursplanung"};
  EXPECT_FALSE(CheckForUpdate(path, false, me));
  EXPECT_TRUE(services_.MessageBoxes().empty());
  EXPECT_FALSE(CheckForUpdate(path, true, me));

  LoopbackServer silent({"silent"});
  tessera::net::FetchOptions quick;
  quick.connectTimeoutSeconds = quick.totalTimeoutSeconds = 1;
  const std::string port = std::to_string(silent.port());
  EXPECT_FALSE(CheckForUpdate("gopher://127.0.0.1/update.xml", false, me, quick));
  EXPECT_FALSE(CheckForUpdate("ftp://planer:geheim@127.0.0.1:" + port + "/pub/update.xml", false, me, quick));
  EXPECT_FALSE(CheckForUpdate((dir_ / "missing.xml").string(), false, me, quick));
  EXPECT_EQ(shownTexts(),
            (std::vector<std::string>{
                "Die installierte Version 5.0.1.29 ist aktuell.",
                "Konnte auf Update-Info-Datei \"gopher://127.0.0.1/update.xml\" nicht zugreifen.",
                "Konnte auf Update-Info-Datei \"ftp://planer:****@127.0.0.1:" + port +
                    "/pub/update.xml\" nicht zugreifen.",
                "Konnte auf Update-Info-Datei \"" + (dir_ / "missing.xml").string() +
                    "\" nicht zugreifen."}));
  for (const auto& box : services_.MessageBoxes()) EXPECT_EQ(box.caption, "Tessera");
}

TEST_F(UpdateCheck, StartsTheUpdaterWithFiveArgumentsAfterYes) {
  std::string path = writeInfo(product(kProduct, package("5.1", nullptr, "/srv/pakete/tessera 5.1.zip")));
  UpdateProduct me{guid(kProduct), "5.0", "Tessera; \"Kurs\" & Plan"};
  installUpdater();
  services_.AnswerButton(tessera::idNo);
  EXPECT_FALSE(CheckForUpdate(path, true, me));
  ASSERT_EQ(shownTexts().size(), 1u);
  EXPECT_EQ(shownTexts()[0], "Es wurde ein neues Update gefunden.\n\r\rMöchten Sie von Version 5.0 "
                             "auf die neue Version 5.1 aktualisieren?");
  EXPECT_FALSE(fs::exists(dir_ / "args.txt"));

  // A name with a quote cannot travel on the updater's command line: refused.
  services_.AnswerButton(tessera::idYes);
  EXPECT_FALSE(CheckForUpdate(path, true, me));

  me.name = "Tessera; 'Kurs' & $PLAN";
  services_.AnswerButton(tessera::idYes);
  EXPECT_TRUE(CheckForUpdate(path, true, me));
  EXPECT_EQ(updaterArgs(),
            (std::vector<std::string>{"/srv/pakete/tessera 5.1.zip", "123", me.name, me.name,
                                      tessera::TBasaltSystemInfo::GetApplicationFileName()}));
}

TEST_F(UpdateCheck, WithoutAnUpdaterNamesWhereThePackageIs) {
  std::string path = writeInfo(product(kProduct, package("5.1", nullptr, "/srv/p.zip")));
  EXPECT_FALSE(CheckForUpdate(path, true, {guid(kProduct), "5.0", "Tessera"}));
  ASSERT_EQ(shownTexts().size(), 1u);
  EXPECT_NE(shownTexts()[0].find("nicht automatisch installiert"), std::string::npos);
  EXPECT_NE(shownTexts()[0].find("/srv/p.zip"), std::string::npos);
}

}  // namespace tessera
