/*
 * Checks the password-encrypted file stream together with the Blowfish cipher and the version and
 * time records stored in plans. The plain tests work in memory, while the fixture gives each file
 * test its own folder and a path where nothing exists yet. A file test typically writes through
 * one stream in an inner block, lets it close, then reopens the file or reads its raw bytes past
 * the stream class. The password has to be set before encrypted data is written or read, and reads
 * have to use the same chunks as the writes.
 */
#include "foundation/io/securefilestream.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tessera {

using namespace FileMode;
namespace fs = std::filesystem;

namespace {

// Takes two digits per byte, so "F0E1" gives F0 and E1. A single digit left over at the end is
// dropped, and std::stoi throws if a pair does not start with a hex digit.
std::vector<uint8_t> hex(std::string_view h) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < h.size(); i += 2)
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
  return out;
}

std::string toHex(const std::vector<uint8_t>& b) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (uint8_t c : b) {
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}

// The process id and test name in the folder name keep tests apart when several test processes run
// at once. SetUp creates only the folder; a test that needs the file creates it through a stream.
class SecureFileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("securestream-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    path_ = (dir_ / "plan.tsr").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Reads with a plain ifstream, so the result is what lies on disk, still encrypted. The writing
  // stream should be closed first. A file that cannot be opened gives an empty vector.
  std::vector<uint8_t> fileBytes() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
  std::string path_;
};

}  // namespace

TEST(Blowfish, PublishedKnownAnswers) {
  struct Case { const char* key; const char* plain; const char* cipher; };
  const Case cases[] = {
      {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
      {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
      // The set of growing key lengths over one plaintext.
      {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
      {"F0E1D2C3B4", "FEDCBA9876543210", "B39E44481BDB1E6E"},
      {"F0E1D2C3B4A5968778695A4B3C2D1E0F", "FEDCBA9876543210", "93142887EE3BE15C"},
      {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210",
       "05044B62FA52D080"},
  };
  for (const auto& c : cases) {
    auto key = hex(c.key);
    // The length is passed explicitly because a key may contain a zero byte. The 24-byte key has
    // one after its first 16 bytes, where a C string would end.
    TBlowfish bf(std::string_view(reinterpret_cast<const char*>(key.data()), key.size()));
    auto plain = hex(c.plain);
    std::vector<uint8_t> out(8), back(8);
    bf.EncryptBlock(plain.data(), out.data());
    EXPECT_EQ(toHex(out), c.cipher) << c.key;
    // Decrypts the block just produced, not the expected one, so a failure here can be told apart
    // from a wrong encryption.
    bf.DecryptBlock(out.data(), back.data());
    EXPECT_EQ(back, plain) << c.key;
  }
}

// Tries the nearest lengths outside the range, 0 and 57, and then the longest one allowed, 56.
TEST(Blowfish, KeyLengthOutsideOneTo56IsRefused) {
  for (size_t len : {size_t{0}, size_t{57}}) {
    try {
      TBlowfish bf(std::string(len, 'k'));
      ADD_FAILURE() << len;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Blowfish: Key must be between 1 and 56 bytes long");
    }
  }
  EXPECT_NO_THROW(TBlowfish(std::string(56, 'k')));
}

TEST(VersionsInfo, PacksTheHeaderRecord) {
  auto b = VersionsInfo.Pack();
  // The 21 bytes are a length byte, ten text bytes, the version as a little-endian 16-bit number
  // (7C00 is 0x007C, 124) and the date as a little-endian double.
  EXPECT_EQ(toHex({b.begin(), b.end()}), "00" "00000000000000000000" "7C00" "00000000006BE340");
  auto back = TVersionsInfo::Unpack(b.data());
  EXPECT_EQ(back.Version, 124);
  EXPECT_EQ(back.Datum, 39768.0);
  b[0] = 200;  // damaged length byte
  // A length of 200 must be cut to the ten bytes the field has; otherwise Unpack would read past
  // it into the version and date.
  EXPECT_EQ(TVersionsInfo::Unpack(b.data()).Kennung.size(), 10u);
}

TEST(VersionsInfo, OldPlansKeepTheTimeRecordInTheFilerData) {
  TZeitstempel written{40000.5, 40001.0, 0};
  auto raw = written.Pack();
  std::vector<uint8_t> bytes(raw.begin(), raw.end());
  // A value marker follows the record directly. Reading it back as vaNull shows that
  // ReadTimeStampRecord consumed exactly the record and no byte more.
  bytes.push_back(static_cast<uint8_t>(TValueType::vaNull));
  TMemoryStream m(bytes);
  TReader reader(m);
  TZeitstempel read;
  ReadTimeStampRecord(reader, read);
  EXPECT_EQ(read.ErstGespeichert, 40000.5);
  EXPECT_EQ(read.ZuletztGespeichert, 40001.0);
  EXPECT_EQ(reader.ReadValue(), TValueType::vaNull);
  TZeitstempel more;
  // The data is used up by now, so a second record must raise EReadError instead of returning a
  // half-filled one.
  EXPECT_THROW(ReadTimeStampRecord(reader, more), EReadError);
}

// Pins the rule that chunk borders are part of the file format. The 30 bytes are written in one
// call, so only one 30-byte read restores them. Reading 10 and then 20 starts the cipher afresh at
// byte 10, where the writer had carried on, and the result differs.
TEST_F(SecureFileStreamTest, CipherRestartsAtEveryCall) {
  std::vector<uint8_t> data(30);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 1);
  {
    TSecureFileStream s(path_, fmCreate);
    s.SetKennwort("Stundenplan");
    s.WriteBuffer(data.data(), data.size());
  }
  EXPECT_NE(fileBytes(), data);

  TSecureFileStream s(path_, fmOpenRead | fmShareDenyNone);
  s.SetKennwort("Stundenplan");
  std::vector<uint8_t> split(30);
  s.ReadBuffer(split.data(), 10);
  s.ReadBuffer(split.data() + 10, 20);
  EXPECT_NE(split, data);
  s.SetPosition(0);
  std::vector<uint8_t> whole(30);
  s.ReadBuffer(whole.data(), 30);
  EXPECT_EQ(whole, data);
}

TEST_F(SecureFileStreamTest, EmptyPasswordLeavesBytesPlain) {
  const std::vector<uint8_t> data = {1, 2, 3, 0, 255};
  {
    TSecureFileStream s(path_, fmCreate);
    s.SetKennwort("x");
    // Setting an empty password after a real one must switch encryption off again, not keep the
    // earlier key.
    s.SetKennwort("");
    s.WriteBuffer(data.data(), data.size());
  }
  EXPECT_EQ(fileBytes(), data);
}

// Saved plans depend on these bytes: the check block, the time record and a filer buffer.
TEST_F(SecureFileStreamTest, CiphertextOfKnownRecordsIsFrozen) {
  {
    TSecureFileStream s(path_, fmCreate);
    s.WritePasswordCheck();  // plain before the password is set
    s.SetKennwort("Grüße");
    s.WritePasswordCheck();
    s.Zeitstempel = {39768.5, 40000.25, 0};
    s.WriteTimeStamps(false);
    std::vector<uint8_t> buffer(1024, 0x41);
    s.WriteBuffer(buffer.data(), buffer.size());
  }
  auto bytes = fileBytes();
  // Encryption adds no padding: the 20-byte time record stays 20 bytes although it is no multiple
  // of the 8-byte cipher block.
  ASSERT_EQ(bytes.size(), 8u + 8u + 20u + 1024u);
  EXPECT_EQ(toHex({bytes.begin(), bytes.begin() + 8}), "5453522D4B5705A7");
  EXPECT_EQ(toHex({bytes.begin() + 8, bytes.begin() + 16}), "38EF016EADC853A3");
  EXPECT_EQ(toHex({bytes.begin() + 16, bytes.begin() + 36}), "6C3958F3ED3E7F90B7685DFB22E410FF197A0C50");
  // Covers the first 16 of the 1024 buffer bytes, which is two cipher blocks and so includes the
  // step from one block to the next.
  EXPECT_EQ(toHex({bytes.begin() + 36, bytes.begin() + 52}), "2D9B6BF3D27479944938D129003E0862");

  TSecureFileStream s(path_, fmOpenRead | fmShareDenyNone);
  // The reader repeats the writer's order: one check without a password, then the password, then
  // the encrypted check. Setting the password earlier would decrypt a block that was written
  // plain.
  s.CheckPassword();
  s.SetKennwort("Grüße");
  s.CheckPassword();
  s.ReadTimeStamps();
  EXPECT_EQ(s.Zeitstempel.ErstGespeichert, 39768.5);
  EXPECT_EQ(s.Zeitstempel.ZuletztGespeichert, 40000.25);
}

// Each password gets a newly opened stream, so the check starts at byte 0 every time. "Richtig"
// shows that case matters, and the empty password fails because the block on disk is encrypted.
TEST_F(SecureFileStreamTest, CheckPasswordRightAndWrong) {
  {
    TSecureFileStream s(path_, fmCreate);
    s.SetKennwort("richtig");
    s.WritePasswordCheck();
    s.WriteBuffer("rest", 4);
  }
  struct Case { const char* password; bool passes; };
  for (auto c : {Case{"richtig", true}, Case{"falsch", false}, Case{"", false},
                 Case{"Richtig", false}}) {
    TSecureFileStream s(path_, fmOpenRead | fmShareDenyNone);
    s.SetKennwort(c.password);
    if (c.passes) {
      s.CheckPassword();
      // The check consumes its 8-byte block and leaves the stream at the first byte of the
      // content.
      EXPECT_EQ(s.Position(), 8);
    } else {
      try {
        s.CheckPassword();
        ADD_FAILURE() << c.password;
      } catch (const EPasswordError& e) {
        EXPECT_EQ(e.Message(), "Invalid password.");
      }
    }
  }
}

TEST_F(SecureFileStreamTest, CheckPasswordOnTruncatedFileFails) {
  { TSecureFileStream s(path_, fmCreate); s.WriteBuffer("TSR", 3); }
  TSecureFileStream s(path_, fmOpenRead | fmShareDenyNone);
  // Three bytes cannot fill the 8-byte check block. The caller must see this as a password error,
  // not as a read error.
  EXPECT_THROW(s.CheckPassword(), EPasswordError);
}

TEST_F(SecureFileStreamTest, PasswordOf41CharactersActsAsItsFirst40) {
  std::string forty;
  // Alternates one-byte and two-byte characters, giving 40 characters in 60 bytes of UTF-8. A
  // limit counted in bytes would cut the password too early and fail the comparison below.
  for (int i = 0; i < 40; ++i) forty += (i % 2 ? "ä" : "k");
  {
    TSecureFileStream s(path_, fmCreate);
    s.SetKennwort(forty + "Z");
    EXPECT_EQ(s.Kennwort(), forty);
    s.WritePasswordCheck();
  }
  TSecureFileStream s(path_, fmOpenRead | fmShareDenyNone);
  s.SetKennwort(forty);
  EXPECT_NO_THROW(s.CheckPassword());
}

TEST_F(SecureFileStreamTest, PasswordWithCharacterOutsideCp1252IsRefused) {
  TSecureFileStream s(path_, fmCreate);
  s.SetKennwort("alt");
  EXPECT_THROW(s.SetKennwort("Łódź"), EPasswordError);
  // A refused password must leave the earlier one in force, so the conversion has to succeed
  // before any state changes.
  EXPECT_EQ(s.Kennwort(), "alt");
}

// A first-save date of -1 means never saved, and stamping then fills both dates. Otherwise the
// first date is kept and only the last one moves. A last date already in the future, here 30 days
// ahead, is not turned back. Without stamping the record is written as it stands.
TEST_F(SecureFileStreamTest, WriteTimeStamps) {
  double now = TSecureFileStream::Now();
  struct Case { TZeitstempel before; bool stamp; bool firstIsNow; bool lastIsNow; };
  const Case cases[] = {
      {{-1.0, -1.0, 0}, true, true, true},          // never saved
      {{40000.0, 41000.0, 0}, true, false, true},   // saved before
      {{40000.0, now + 30, 0}, true, false, false}, // dated in the future
      {{-1.0, -1.0, 0}, false, false, false},       // no stamping
  };
  for (const auto& c : cases) {
    TSecureFileStream s(path_, fmCreate);
    s.Zeitstempel = c.before;
    s.WriteTimeStamps(c.stamp);
    EXPECT_EQ(s.Position(), 20);
    auto after = s.Zeitstempel;
    // Dates count in days, so 1.0 / 24 allows an hour between taking the time and stamping, while
    // the date 30 days ahead stays clearly outside.
    auto isNow = [&](double d) { return d >= now && d < now + 1.0 / 24; };
    EXPECT_EQ(isNow(after.ErstGespeichert), c.firstIsNow) << c.before.ErstGespeichert;
    EXPECT_EQ(isNow(after.ZuletztGespeichert), c.lastIsNow) << c.before.ZuletztGespeichert;
    if (!c.firstIsNow) {
      EXPECT_EQ(after.ErstGespeichert, c.before.ErstGespeichert);
    }
    if (!c.lastIsNow) {
      EXPECT_EQ(after.ZuletztGespeichert, c.before.ZuletztGespeichert);
    }
  }
}

// Each row opens a first stream and tries a second while the first is still alive. Access and
// sharing count in both directions: a reader that denies writing blocks a later writer, and a
// writer that denies writing still admits a reader that denies nothing. Both streams belong to one
// process, so classic per-process record locks would not show these conflicts.
TEST_F(SecureFileStreamTest, ShareModesRefuseConflictingOpens) {
  { TSecureFileStream s(path_, fmCreate); s.WriteBuffer("data", 4); }
  struct Case { unsigned held; unsigned second; bool opens; };
  const Case cases[] = {
      {fmOpenReadWrite | fmShareDenyWrite, fmOpenReadWrite | fmShareDenyWrite, false},
      {fmOpenReadWrite | fmShareDenyWrite, fmOpenRead | fmShareDenyNone, true},
      {fmOpenReadWrite | fmShareDenyWrite, fmOpenWrite | fmShareDenyWrite, false},
      {fmOpenReadWrite | fmShareDenyWrite, fmCreate, false},
      {fmOpenRead | fmShareDenyNone, fmOpenReadWrite | fmShareDenyWrite, true},
      {fmOpenRead | fmShareDenyNone, fmOpenRead | fmShareDenyNone, true},
      {fmOpenRead | fmShareDenyNone, fmCreate, false},  // create denies everyone
      {fmOpenRead | fmShareDenyWrite, fmOpenReadWrite | fmShareDenyNone, false},
      {fmOpenRead | fmShareDenyWrite, fmOpenRead | fmShareDenyWrite, true},
      {fmOpenWrite | fmShareDenyWrite, fmOpenRead | fmShareDenyNone, true},
  };
  for (const auto& c : cases) {
    TSecureFileStream held(path_, c.held);
    bool opened = true;
    try {
      TSecureFileStream second(path_, c.second);
    } catch (const EStreamError& e) {
      opened = false;
      EXPECT_NE(e.Message().find("anderen Programm"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(opened, c.opens) << std::hex << c.held << " then " << c.second;
  }
  // The lock goes with the stream.
  { TSecureFileStream held(path_, fmOpenReadWrite | fmShareDenyWrite); }
  EXPECT_NO_THROW(TSecureFileStream(path_, fmOpenReadWrite | fmShareDenyWrite));
}

TEST_F(SecureFileStreamTest, RefusedCreateLeavesTheFileAlone) {
  { TSecureFileStream s(path_, fmCreate); s.WriteBuffer("data", 4); }
  TSecureFileStream held(path_, fmOpenReadWrite | fmShareDenyWrite);
  EXPECT_THROW(TSecureFileStream(path_, fmCreate), EFCreateError);
  // Create must obtain its lock before it truncates. Emptying the file while opening it would
  // destroy the four bytes even though the call fails.
  EXPECT_EQ(fileBytes().size(), 4u);
}

TEST_F(SecureFileStreamTest, OpenFailureNamesTheFile) {
  std::string missing = (dir_ / "fehlt.tsr").string();
  try {
    TSecureFileStream s(missing, fmOpenRead | fmShareDenyNone);
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Datei \"" + missing +
                               "\" kann nicht geöffnet werden. Das System kann die angegebene "
                               "Datei nicht finden.");
  }
}

TEST_F(SecureFileStreamTest, FileTimesAreLocalDatesInTwoSecondSteps) {
  EXPECT_EQ(TSecureFileStream::GetModificationTime((dir_ / "fehlt").string()), 0.0);
  EXPECT_EQ(TSecureFileStream::GetCreationTime((dir_ / "fehlt").string()), 0.0);
  { TSecureFileStream s(path_, fmCreate); }
  std::tm t{};
  t.tm_year = 120, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 10, t.tm_min = 20, t.tm_sec = 31;
  // Lets mktime decide whether daylight saving applies on that date, so the test holds in any time
  // zone.
  t.tm_isdst = -1;
  timespec times[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
  // Day 43895 is 5 March 2020, counted from 30 December 1899. The 31 seconds set above come back
  // as 30 because times are rounded down to even seconds.
  EXPECT_DOUBLE_EQ(TSecureFileStream::GetModificationTime(path_),
                   43895 + (10 * 3600 + 20 * 60 + 30) / 86400.0);
  double created = TSecureFileStream::GetCreationTime(path_);
  EXPECT_GT(created, 43895.0);
  EXPECT_LE(created, TSecureFileStream::Now() + 1.0 / 86400);
}

TEST_F(SecureFileStreamTest, SetSizeTruncates) {
  TSecureFileStream s(path_, fmCreate);
  s.WriteBuffer("0123456789", 10);
  // The position stands at 10 before the cut and must follow the new end; otherwise the next write
  // would start beyond it.
  s.SetSize(0);
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(s.Position(), 0);
}

}  // namespace tessera
