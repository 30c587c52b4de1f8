// Unpacking statistics packages: real archives written with libzip in a temporary folder.
#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <fstream>

#include "exchange/paket.h"
#include "foundation/core/systemerror.h"
#include "foundation/tempdir.h"

namespace tessera {
namespace {

// Builds small zip archives in a temporary folder, hands them to UnpackPaket and checks both the
// returned result and what lies on disk. packe turns a list of Eintrag values into a closed
// archive and returns its path. The tests then read Erfolg, Meldung, Datei and Ordner, two of them
// with low limits set through TEntpackGrenzen. The last test calls ZipFehlerText directly, without
// an archive.
struct Eintrag {
  std::string name, inhalt;
  bool verschluesselt = false;
};

std::string packe(const TempDir& dir, const std::string& name, const std::vector<Eintrag>& eintraege) {
  const std::string path = dir / name;
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  EXPECT_NE(z, nullptr);
  for (const auto& e : eintraege) {
    // The final 0 leaves the buffer with the caller, and libzip reads it in zip_close, so the
    // strings in eintraege must outlive that call.
    zip_source_t* src = zip_source_buffer(z, e.inhalt.data(), e.inhalt.size(), 0);
    zip_int64_t i = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_RAW);
    // zip_file_add takes over the source only on success; after a failure it is still ours to
    // free.
    if (i < 0) zip_source_free(src);
    EXPECT_GE(i, 0) << e.name;
    if (e.verschluesselt) zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_AES_256, "geheim");
  }
  EXPECT_EQ(zip_close(z), 0);
  return path;
}

TEST(Paket, TheFirstXmlEntryIsUnpackedIntoAPrivateFolderRemovedAfterwards) {
  TempDir dir;
  auto path = packe(dir, "Paket.ese", {{"liesmich.txt", "x"}, {"Daten.XML", "<a/>"}, {"b.xml", "<b/>"}});
  // Declared outside the block so the path is still known once r, and the folder with it, is gone.
  std::string ordner;
  {
    auto r = UnpackPaket(path);
    ASSERT_TRUE(r.Erfolg) << r.Meldung;
    ASSERT_TRUE(r.Ordner);
    ordner = r.Ordner->Pfad();
    EXPECT_EQ(r.Datei, ordner + "/Daten.XML");
    std::ifstream in(r.Datei);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(s, "<a/>");
    EXPECT_TRUE(std::filesystem::exists(ordner + "/b.xml"));
    EXPECT_FALSE(std::filesystem::exists(ordner + "/liesmich.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Daten.XML"));  // nothing beside the package
  }
  EXPECT_FALSE(std::filesystem::exists(ordner));
}

// Success with an empty Datei and no Ordner means that nothing was unpacked.
TEST(Paket, APlainXmlFileNeedsNoUnpacking) {
  auto r = UnpackPaket("/irgendwo/Statistik.xml");
  EXPECT_TRUE(r.Erfolg);
  EXPECT_EQ(r.Datei, "");
  EXPECT_FALSE(r.Ordner);
}

TEST(Paket, BadPackagesAreRefusedNamingPackageAndEntryAndWriteNothing) {
  TempDir dir;
  struct Case {
    const char* was;
    std::string path;
    std::string meldung;
  };
  std::vector<Case> cases = {
      {"no XML entry", packe(dir, "leer.zip", {{"a.txt", "x"}}), "Kein Importpaket im Archiv gefunden."},
      {"parent folder", packe(dir, "p1.zip", {{"../boese.xml", "x"}}), "\"../boese.xml\""},
      {"folder part", packe(dir, "p2.zip", {{"unter/a.xml", "x"}}), "\"unter/a.xml\""},
      {"absolute", packe(dir, "p3.zip", {{"/tmp/abs.xml", "x"}}), "\"/tmp/abs.xml\""},
      {"control character", packe(dir, "p4.zip", {{"a\x01.xml", "x"}}), "a\x01.xml"},
      {"bomb", packe(dir, "bombe.zip", {{"gross.xml", std::string(1 << 20, '0')}}), "größer als die erlaubten 65536 Bytes"},
  };
  {
    // Starts with the signature of a zip entry, but no archive structure follows. The temporary
    // stream closes with the statement, so the file is complete before UnpackPaket opens it.
    std::ofstream(dir / "kaputt.ese") << "PK\x03\x04 kein Archiv";
    cases.push_back({"damaged", dir / "kaputt.ese", "beschädigt"});
  }
  // AES-256 support depends on how libzip was built; without it this case is left out.
  if (zip_encryption_method_supported(ZIP_EM_AES_256, 1))
    cases.push_back({"encrypted", packe(dir, "geheim.zip", {{"g.xml", "<g/>", true}}), "ist verschlüsselt"});
  TEntpackGrenzen grenzen;
  // 64 << 10 is 65536, the number the bomb case expects in its message, so change both together.
  // That entry unpacks to 1 << 20 = 1048576 bytes.
  grenzen.MaxBytesJeEintrag = 64 << 10;
  for (const auto& c : cases) {
    auto r = UnpackPaket(c.path, grenzen);
    EXPECT_FALSE(r.Erfolg) << c.was;
    EXPECT_EQ(r.Meldung.rfind("Beim Entpacken trat ein Fehler auf:\n", 0), 0u) << c.was;
    EXPECT_NE(r.Meldung.find(c.meldung), std::string::npos) << c.was << ": " << r.Meldung;
    EXPECT_FALSE(r.Ordner) << c.was;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "boese.xml"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/abs.xml"));
}

// Entries each within their limit that together pass the total: the message names the total.
TEST(Paket, TheMessageNamesTheLimitThatWasPassed) {
  TempDir dir;
  const std::string mb(1 << 20, '0');
  auto path = packe(dir, "gross.zip", {{"a.xml", mb}, {"b.xml", mb}, {"c.xml", mb}});
  TEntpackGrenzen grenzen;
  grenzen.MaxBytesJeEintrag = 3 << 19;  // 1.5 MiB
  // Each entry of 1048576 bytes is below 1572864, and two make exactly 2097152; the third brings
  // the sum to 3145728, past the total.
  grenzen.MaxBytesGesamt = 2 << 20;
  auto r = UnpackPaket(path, grenzen);
  EXPECT_FALSE(r.Erfolg);
  EXPECT_NE(r.Meldung.find("zusammen größer als die erlaubten 2097152 Bytes"), std::string::npos) << r.Meldung;
  EXPECT_EQ(r.Meldung.find("1572864"), std::string::npos) << r.Meldung;
}

// What the library says reaches the user as a German sentence.
TEST(Paket, ADamagedPackageIsToldInGerman) {
  TempDir dir;
  std::ofstream(dir / "kein.zip") << "Dies ist kein Archiv, nur Text.";
  auto r = UnpackPaket(dir / "kein.zip");
  EXPECT_FALSE(r.Erfolg);
  EXPECT_NE(r.Meldung.find("ist beschädigt und kann nicht entpackt werden (kein Zip-Archiv)"), std::string::npos) << r.Meldung;
  EXPECT_EQ(r.Meldung.find("Not a zip"), std::string::npos) << r.Meldung;
}

}  // namespace
// The zip library's faults reach the user in German, the system's with its reason.
TEST(ZipFehler, EveryErrorHasAGermanText) {
  // Steps through the codes as consecutive integers from ZIP_ER_OK, so success needs a German text
  // too.
  for (int code = ZIP_ER_OK; code <= ZIP_ER_CANCELLED; ++code) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    // Copied because zip_error_fini may free the text that zip_error_strerror returned.
    const std::string english = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    const std::string text = ZipFehlerText(code);
    EXPECT_FALSE(text.empty()) << code;
    EXPECT_NE(text, english) << code;
  }
  EXPECT_EQ(ZipFehlerText(ZIP_ER_EXISTS), "die Datei ist bereits vorhanden");
  EXPECT_EQ(ZipFehlerText(ZIP_ER_WRITE, ENOSPC), "Schreibfehler: " + SystemErrorText(ENOSPC));
}

}  // namespace tessera
