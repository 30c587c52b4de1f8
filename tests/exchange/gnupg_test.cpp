// GnuPG for real: one key pair made once for the whole suite in a throwaway home under a
// short path (the agent's socket), its agent stopped afterwards. The export encrypts, the
// key decrypts, the import reads the package back; each failure is told and leaves the plan.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "exchange/gnupg.h"
#include "exchange/lusdexport.h"
#include "exchange/lusdimport.h"
#include "foundation/core/userservices.h"
#include "foundation/system/process.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "foundation/tempdir.h"
#include "ptdplan.h"

namespace tessera {
namespace {

namespace fs = std::filesystem;

// Used three times over: as the passphrase of the new key, as the setting the tests decrypt with,
// and as the text the last fixture test searches for in gpg's arguments.
constexpr const char* GpgKennwort = "Kennwort-123!";
// Must equal the address in the user id given to --quick-gen-key below; gpg finds the public key
// to encrypt for by it.
constexpr const char* GpgEmpfaenger = "lusd@example.invalid";

// The stream closes on return, so the bytes are on disk before a gpg run reads them or the shell
// script is executed. Binary mode keeps line ends as given.
void schreibeGpgDatei(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Making a key is the costly step, so the key ring belongs to the suite, while the scripted
// services and the temporary folder belong to one test. A test may therefore read the home but
// must leave its keys unchanged for the tests after it.
class GnuPG : public ::testing::Test {
 protected:
  static std::string home;

  static void SetUpTestSuite() {
    // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the six
    // X.
    char pattern[] = "/tmp/tsgt-XXXXXX";
    ASSERT_TRUE(::mkdtemp(pattern));
    home = pattern;
    // Written before the first gpg call, since the agent reads it when it starts. With both times
    // at 0 the agent keeps no passphrase; otherwise a passphrase cached by one decryption could
    // let the wrong-passphrase case succeed.
    schreibeGpgDatei(home + "/gpg-agent.conf", "default-cache-ttl 0\nmax-cache-ttl 0\n");
    // ed25519 for signing with a cv25519 subkey for encryption: fast to make.
    std::string err;
    // Loopback mode makes gpg take the passphrase from its arguments instead of opening a dialog,
    // and --batch keeps it from asking anything. The closing "0" makes a key that does not expire.
    int rc = RunProgramAndWait({"gpg",
                                {"--batch", "--homedir", home, "--pinentry-mode", "loopback",
                                 "--passphrase", GpgKennwort, "--quick-gen-key",
                                 "LUSD Test <lusd@example.invalid>", "future-default", "default", "0"},
                                {}, std::string(), &err});
    // Stopped before the result is checked, because a failing ASSERT_EQ returns from the function
    // at once and would leave the agent running.
    stopAgent();
    ASSERT_EQ(rc, 0) << err;
  }
  // gpg starts an agent by itself whenever it needs one, so the later decryptions can bring it
  // back; that is why the teardown calls this again. A failure to stop it is ignored.
  static void stopAgent() {
    std::string ignore;
    RunProgramAndWait({"gpgconf", {"--homedir", home, "--kill", "gpg-agent"}, {}, std::nullopt, &ignore});
  }
  static void TearDownTestSuite() {
    stopAgent();
    // The agent is stopped first because it keeps its sockets in this home. The error_code
    // overload reports a failed removal without throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(home, ec);
  }

  void SetUp() override { old = InstallUserServices(&services); }
  void TearDown() override { InstallUserServices(old); }

  // Returns a new object on each call, so a failing case can spoil one field of its copy and leave
  // the others valid. The GnuPG program stays at its default.
  TLUSDEinstellungen einstellungen() const {
    TLUSDEinstellungen e;
    e.Schluesselbund = home;
    e.Passphrase = GpgKennwort;
    e.Empfaenger = GpgEmpfaenger;
    e.Host = "lusd.example";
    return e;
  }

  ScriptedUserServices services;
  UserServices* old = nullptr;
  TempDir dir;
};
std::string GnuPG::home;

std::unique_ptr<Plan> gpgLeererPlan() {
  auto p = testing::leererPlan();
  testing::vierStundenRaster(p->Eigenschaft(), zeitlib::EncodeDate(2027, 6, 25), 46);
  return p;
}

// One course without class or teacher is enough: the round trip looks it up by its number, and the
// failure tests have content that a broken import could damage.
std::unique_ptr<Plan> gpgKursPlan() {
  auto p = gpgLeererPlan();
  TFach* d = p->Faecher().AddNew();
  d->Kuerzel = "D";
  TVeranstaltung* v = p->Elementliste().AddVeranstaltung();
  v->NummerText = "D-GK1";
  v->SetFach(d);
  v->SetWochenDauerEinheiten(3);
  return p;
}

TEST_F(GnuPG, TheExportEncryptsAndTheImportReadsThePackageBack) {
  auto quelle = gpgKursPlan();
  const std::string paket = dir / "lusd.txt";
  TLUSDExportModule ex(*quelle);
  ex.Einstellungen = einstellungen();
  ASSERT_EQ(ex.Export(paket), 0);
  // rfind with start position 0 can match only at the beginning, so this checks a prefix.
  EXPECT_EQ(testing::fileBytes(paket).rfind("-----BEGIN PGP MESSAGE-----", 0), 0u);
  EXPECT_EQ(fs::directory_iterator(dir.path())->path(), paket);  // no plain data set beside it

  auto ziel = gpgLeererPlan();
  // Only the second switch is on, the one that covers the table "Kurs". The target starts without
  // courses, so the one found below can come only from the package.
  TLUSDImportModule im(*ziel, {false, true, false, false, false});
  im.Einstellungen = einstellungen();
  ASSERT_TRUE(im.Import(paket)) << (services.MessageBoxes().empty() ? "" : services.MessageBoxes()[0].text);
  TVeranstaltung* v = ziel->Elementliste().FindByNr("D-GK1");
  ASSERT_TRUE(v);
  ASSERT_FALSE(im.Meldungen.empty());
  EXPECT_EQ(im.Meldungen.back(), "Die Tabelle \"Kurs\" mit 1 Einträgen importiert (1 davon NEU).");
  EXPECT_TRUE(services.MessageBoxes().empty());
}

// Every failure is one box naming the package; the plan stays as it was and the passphrase
// appears nowhere.
TEST_F(GnuPG, AFailingDecryptionIsToldAndLeavesThePlan) {
  const std::string gut = dir / "gut.txt";
  TGnuPG(einstellungen().GnuPG, home).Verschluesseln(testing::fixturePath("lusd/paket.xml"), gut, GpgEmpfaenger);
  const std::string kaputt = dir / "kaputt.txt";
  // Has the armour lines of a PGP message but no usable content, so the failure comes from gpg's
  // decryption and not from a missing file.
  schreibeGpgDatei(kaputt, "-----BEGIN PGP MESSAGE-----\nkeine Daten\n-----END PGP MESSAGE-----\n");
  // An existing folder without keys, in contrast to "fehlt" further down, which is never created.
  // The first ends as a failed decryption, the second as a complaint about the key ring itself.
  fs::create_directory(dir / "leer");

  struct Fall { const char* name; std::string datei; TLUSDEinstellungen e; const char* text; };
  std::vector<Fall> faelle;
  TLUSDEinstellungen falsch = einstellungen();
  // An unusual word on purpose: the loop asserts that the passphrase in use does not occur in the
  // message, which a common word might do by chance.
  falsch.Passphrase = "Xq9-unbekannt";
  faelle.push_back({"wrong passphrase", gut, falsch, "konnte nicht entschlüsselt werden"});
  TLUSDEinstellungen ohneSchluessel = einstellungen();
  ohneSchluessel.Schluesselbund = dir / "leer";
  faelle.push_back({"missing key", gut, ohneSchluessel, "konnte nicht entschlüsselt werden"});
  faelle.push_back({"damaged package", kaputt, einstellungen(), "konnte nicht entschlüsselt werden"});
  TLUSDEinstellungen ohneGpg = einstellungen();
  ohneGpg.GnuPG = "/nicht/da/gpg";
  faelle.push_back({"no gpg", gut, ohneGpg, "GnuPG Verschlüsselungssoftware (\"/nicht/da/gpg\") nicht gefunden!"});
  TLUSDEinstellungen ohneRing = einstellungen();
  ohneRing.Schluesselbund = dir / "fehlt";
  faelle.push_back({"no key ring", gut, ohneRing, "Schlüsselbund"});

  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    auto p = gpgKursPlan();
    const auto vorher = testing::planBytes(*p);
    // The recorded calls outlive a round of the loop; without clearing them the count of exactly
    // one box would fail from the second case on.
    services.Clear();
    TLUSDImportModule m(*p, {true, true, true, true, true});
    m.Einstellungen = f.e;
    EXPECT_FALSE(m.Import(f.datei));
    EXPECT_EQ(testing::planBytes(*p), vorher);
    auto boxes = services.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(f.text), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(f.datei), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].text.find(f.e.Passphrase), std::string::npos) << boxes[0].text;
  }
}

TEST_F(GnuPG, AFailingEncryptionFailsTheExportAndWritesNothing) {
  struct Fall { const char* name; TLUSDEinstellungen e; const char* text; };
  TLUSDEinstellungen fremd = einstellungen();
  fremd.Empfaenger = "niemand@example.invalid";
  TLUSDEinstellungen ohneGpg = einstellungen();
  ohneGpg.GnuPG = "/nicht/da/gpg";
  TLUSDEinstellungen ohneEmpfaenger = einstellungen();
  ohneEmpfaenger.Empfaenger.clear();
  const Fall faelle[] = {{"recipient not in the key ring", fremd, "Empfänger \"niemand@example.invalid\""},
                         {"no gpg", ohneGpg, "nicht gefunden!"},
                         {"no recipient set", ohneEmpfaenger, "kein Empfänger eingestellt"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    auto p = gpgKursPlan();
    services.Clear();
    // All cases share one path, so a package left by one of them would also fail the check of the
    // next.
    const std::string paket = dir / "lusd.txt";
    TLUSDExportModule m(*p);
    m.Einstellungen = f.e;
    EXPECT_EQ(m.Export(paket), 1);
    EXPECT_FALSE(fs::exists(paket));
    // A failed export tells its reason as a progress line and not in a box. Prefix and reason must
    // stand in the same line, so an unrelated error line does not count.
    bool gefunden = false;
    for (const auto& c : services.CallsOf(ScriptedUserServices::Kind::ProgressMessage))
      if (c.text.rfind("[Fehler] ", 0) == 0 && c.text.find(f.text) != std::string::npos) gefunden = true;
    EXPECT_TRUE(gefunden);
  }
}

TEST_F(GnuPG, AnErrorInsideThePackageNamesThePackageNotItsDecryptedCopy) {
  const std::string xml = dir / "klar.xml";
  // Decrypts without trouble but holds "x" where a whole number is required, so the import fails
  // only once it is reading the decrypted text.
  schreibeGpgDatei(xml, "<DS><Fach><HkmFachID>x</HkmFachID></Fach></DS>");
  const std::string paket = dir / "paket.txt";
  TGnuPG("gpg", home).Verschluesseln(xml, paket, GpgEmpfaenger);
  auto p = gpgKursPlan();
  TLUSDImportModule m(*p, {true, true, true, true, true});
  m.Einstellungen = einstellungen();
  EXPECT_FALSE(m.Import(paket));
  auto boxes = services.MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("Die Datei \"" + paket + "\" wurde nicht importiert"), std::string::npos)
      << boxes[0].text;
}

// A stand-in for gpg records what it was given: the argument vector of the decryption, and
// the passphrase only as the line on its standard input.
TEST_F(GnuPG, ThePassphraseReachesGpgOnlyOnItsStandardInput) {
  // The shell's printf repeats its format for each argument, giving one argument per line; cat
  // then stores the standard input in "aufruf.ein". Exit code 2 makes the call count as failed,
  // hence the expected exception. The two /pfad names need not exist, as the script opens neither.
  const std::string script = dir / "gpg";
  const std::string log = dir / "aufruf";
  schreibeGpgDatei(script, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log + "'\ncat > '" + log +
                               ".ein'\nexit 2\n");
  fs::permissions(script, fs::perms::owner_all);
  TGnuPG gpg(script, home);
  EXPECT_THROW(gpg.Entschluesseln("/pfad/paket.txt", "/pfad/aus.xml", GpgKennwort), EGnuPGFehler);
  std::string args = testing::fileBytes(log);
  EXPECT_EQ(args.find(GpgKennwort), std::string::npos);
  // The "--" ends gpg's options, so a package whose name begins with a dash is still taken as a
  // file.
  const std::string ende =
      "--pinentry-mode\nloopback\n--passphrase-fd\n0\n--output\n/pfad/aus.xml\n--decrypt\n--\n/pfad/paket.txt\n";
  EXPECT_EQ(args.rfind("--batch\n--homedir\n/", 0), 0u) << args;
  EXPECT_EQ(args.substr(args.size() - ende.size()), ende) << args;
  EXPECT_EQ(testing::fileBytes(log + ".ein"), std::string(GpgKennwort) + "\n");
}

// The agent that gpgconf stops takes its sockets with it a moment later, while the private
// folder is being removed: the folder goes all the same.
TEST(GnuPGOrdner, APrivateFolderGoesAlsoWhenItsEntriesVanishMeanwhile) {
  int geblieben = 0;
  // Whether removal and unlinking overlap depends on timing, so 20 rounds with 200 entries each
  // give the overlap many chances.
  for (int lauf = 0; lauf < 20; ++lauf) {
    std::string pfad;
    // Declared outside the inner block so that the folder's destructor runs while the thread is
    // still unlinking. Inside the block the thread would be destroyed before join, which ends the
    // program.
    std::thread weg;
    {
      TPrivaterOrdner ordner("tsg");
      pfad = ordner.Pfad();
      for (int i = 0; i < 200; ++i) schreibeGpgDatei(pfad + "/S.gpg-agent." + std::to_string(i), "x");
      weg = std::thread([pfad] {
        for (int i = 199; i >= 0; --i) ::unlink((pfad + "/S.gpg-agent." + std::to_string(i)).c_str());
      });
    }
    weg.join();
    // Counted instead of failing at once, so every round runs and leftovers are still cleared
    // away.
    if (fs::exists(pfad)) {
      ++geblieben;
      fs::remove_all(pfad);
    }
  }
  EXPECT_EQ(geblieben, 0);
}

}  // namespace
}  // namespace tessera
