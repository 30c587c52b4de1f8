/*
 * Fetches a small document over HTTP, HTTPS and FTP from a server on the loopback address. The
 * suite's setup writes the document and two self-signed certificates into a temporary directory
 * that the tests share, and each test that needs a server starts its own, with the protocol as
 * first argument. Whatever goes wrong, be it a missing file, a wrong certificate, a bad login, a
 * timeout or a refused address, has to surface as EFetchError.
 */
#include "foundation/net/urlfetch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "loopback_server.h"

namespace tessera {

namespace fs = std::filesystem;
using namespace tessera::net;

namespace {

class Transfers : public ::testing::Test {
 protected:
  // Runs once for the whole suite and needs the openssl command line tool.
  static void SetUpTestSuite() {
    // The process id keeps test runs that go on at the same time out of each other's directory.
    root_ = new fs::path(fs::temp_directory_path() / ("fetch-" + std::to_string(getpid())));
    fs::create_directories(*root_ / "pub");
    std::ofstream(*root_ / "pub" / "update.xml") << "<Updates/>";
    // Both certificates name the same host, so trusting the wrong one fails because of the
    // certificate itself and not because of a host name that does not match.
    for (const char* name : {"good", "other"}) {
      std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost"
                        " -addext subjectAltName=IP:127.0.0.1,DNS:localhost"
                        " -keyout " + (*root_ / name).string() + ".key"
                        " -out " + (*root_ / name).string() + ".pem 2>/dev/null";
      ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
  }
  static void TearDownTestSuite() {
    fs::remove_all(*root_);
    delete root_;
  }
  static std::string file(const char* name) { return (*root_ / name).string(); }
  // Valid between the suite's setup and teardown; server arguments and certificate paths are built
  // from it.
  static fs::path* root_;

  // Short limits, so a fetch that gets no answer fails after about two seconds.
  FetchOptions quick() {
    FetchOptions o;
    o.connectTimeoutSeconds = 2;
    o.totalTimeoutSeconds = 2;
    return o;
  }
};
fs::path* Transfers::root_ = nullptr;

}  // namespace

TEST_F(Transfers, HttpFetchesTheDocumentAndFailsOnAMissingOne) {
  LoopbackServer server({"http", root_->string()});
  std::string base = "http://127.0.0.1:" + std::to_string(server.port());
  EXPECT_EQ(fetchHttp(base + "/pub/update.xml", quick()), "<Updates/>");
  // An error answer must not come back as if its body were the document.
  EXPECT_THROW(fetchHttp(base + "/pub/missing.xml", quick()), EFetchError);
}

TEST_F(Transfers, HttpsChecksTheCertificate) {
  LoopbackServer server({"https", root_->string(), file("good.pem"), file("good.key")});
  std::string url = "https://127.0.0.1:" + std::to_string(server.port()) + "/pub/update.xml";
  FetchOptions trusted = quick();
  // A self-signed certificate is its own issuer, so naming it as the CA file is enough to accept
  // the server.
  trusted.caFile = file("good.pem");
  EXPECT_EQ(fetchHttp(url, trusted), "<Updates/>");
  FetchOptions wrong = quick();
  wrong.caFile = file("other.pem");
  EXPECT_THROW(fetchHttp(url, wrong), EFetchError);
  EXPECT_THROW(fetchHttp(url, quick()), EFetchError);  // not trusted by the system either
}

TEST_F(Transfers, FtpLogsInAnonymouslyOrWithAUser) {
  LoopbackServer server({"ftp", root_->string()});
  EXPECT_EQ(fetchFtp("127.0.0.1", server.port(), "/pub/update.xml", {}, quick()), "<Updates/>");
  // The path works with and without a leading slash.
  EXPECT_EQ(fetchFtp("127.0.0.1", server.port(), "pub/update.xml", {"planer", "geheim"}, quick()),
            "<Updates/>");
  EXPECT_THROW(fetchFtp("127.0.0.1", server.port(), "/pub/update.xml", {"planer", "falsch"}, quick()),
               EFetchError);
  EXPECT_THROW(fetchFtp("127.0.0.1", server.port(), "/pub/none.xml", {}, quick()), EFetchError);
}

TEST_F(Transfers, AServerThatNeverAnswersTimesOut) {
  LoopbackServer server({"silent"});
  EXPECT_THROW(fetchHttp("http://127.0.0.1:" + std::to_string(server.port()) + "/x", quick()),
               EFetchError);
  EXPECT_THROW(fetchFtp("127.0.0.1", server.port(), "/x", {}, quick()), EFetchError);
}

TEST_F(Transfers, RefusesHostsAndSchemesThatAreNotTheirs) {
  // Pasted into a URL, a host with a slash in it would move the border between host and path, so
  // it has to be refused as a host.
  EXPECT_THROW(fetchFtp("evil.example/x@127.0.0.1", 21, "/a", {}, quick()), EFetchError);
  // The scheme is checked too; otherwise an HTTP fetch could return a local file.
  EXPECT_THROW(fetchHttp("file:///etc/passwd", quick()), EFetchError);
}

}  // namespace tessera
