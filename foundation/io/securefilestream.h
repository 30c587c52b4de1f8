// The file stream under plan and calendar files: a plain file stream that, once a password is
// set, enciphers each Write call and deciphers each Read call with Blowfish in 8-bit CFB.
// The cipher only keeps casual readers out; the plan file's format is built on it as it is.
#pragma once

#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/core/errors.h"
#include "foundation/io/filer.h"
#include "foundation/io/stream.h"

namespace tessera {

// Open and share modes, combined as mode | share.
namespace FileMode {
inline constexpr unsigned fmOpenRead = 0x0000;
inline constexpr unsigned fmOpenWrite = 0x0001;
inline constexpr unsigned fmOpenReadWrite = 0x0002;
inline constexpr unsigned fmShareExclusive = 0x0010;
inline constexpr unsigned fmShareDenyWrite = 0x0020;
inline constexpr unsigned fmShareDenyRead = 0x0030;
inline constexpr unsigned fmShareDenyNone = 0x0040;
// Creates or empties the file for reading and writing; without share bits it denies all.
inline constexpr unsigned fmCreate = 0xFF00;
}  // namespace FileMode

class EPasswordError : public Exception { using Exception::Exception; };

namespace msg {
inline constexpr const char* FileInUse = "Die Datei wird von einem anderen Programm verwendet.";
inline constexpr const char* InvalidPassword = "Invalid password.";
inline constexpr const char* PasswordNotKeyable =
    "Das Kennwort enthält Zeichen, die nicht verwendet werden können. Bitte nur Buchstaben, "
    "Ziffern und Zeichen des westeuropäischen Zeichensatzes verwenden.";
inline constexpr const char* BlowfishKeyLength = "Blowfish: Key must be between 1 and 56 bytes long";
}  // namespace msg

// Blowfish on single 64-bit blocks; the halves are taken big-endian from the block bytes.
class TBlowfish {
 public:
  explicit TBlowfish(std::string_view key);
  ~TBlowfish();
  TBlowfish(const TBlowfish&) = delete;
  TBlowfish& operator=(const TBlowfish&) = delete;

  void EncryptBlock(const uint8_t in[8], uint8_t out[8]) const;
  void DecryptBlock(const uint8_t in[8], uint8_t out[8]) const;
  // The first byte of the enciphered block at each of count registers, register i being the
  // eight bytes from registers + i: the key stream of 8-bit CFB.
  void FirstBytes(const uint8_t* registers, size_t count, uint8_t* out) const;
  uint8_t FirstByte(const uint8_t reg[8]) const;

 private:
  struct Schedule;
  Schedule* schedule_;
};

// Dates are day counts from 30 December 1899; -1.0 in the record means "never saved".
struct TZeitstempel {
  double ErstGespeichert = -1.0;
  double ZuletztGespeichert = -1.0;
  uint32_t Reserviert = 0;

  static constexpr size_t Size = 20;
  std::array<uint8_t, Size> Pack() const;
  static TZeitstempel Unpack(const uint8_t* bytes);
};

// The format-version record at the head of every plan file.
struct TVersionsInfo {
  std::string Kennung;  // at most 10 single-byte characters
  uint16_t Version = 124;
  double Datum = 39768.0;  // 16 November 2008

  static constexpr size_t Size = 21;
  std::array<uint8_t, Size> Pack() const;
  static TVersionsInfo Unpack(const uint8_t* bytes);
};

// The record of the format these programs write.
extern const TVersionsInfo VersionsInfo;

// Plan files before format version 12 kept the time record as 20 raw bytes of the filer data.
void ReadTimeStampRecord(TReader& reader, TZeitstempel& record);

class TSecureFileStream : public TStream {
 public:
  static constexpr size_t MaxPasswordLength = 40;

  TSecureFileStream(const std::string& fileName, unsigned mode);
  ~TSecureFileStream() override;
  TSecureFileStream(const TSecureFileStream&) = delete;
  TSecureFileStream& operator=(const TSecureFileStream&) = delete;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  int64_t Size() override;
  void SetSize(int64_t size);
  // Waits until the written bytes are on the disk; EWriteError when they cannot be.
  void Sync();

  const std::string& FileName() const { return fileName_; }

  // UTF-8; longer passwords are cut to their first 40 characters. A character that
  // Windows-1252 cannot hold raises EPasswordError and leaves the password as it was.
  void SetKennwort(const std::string& password);
  const std::string& Kennwort() const { return password_; }

  TZeitstempel Zeitstempel;

  void ReadTimeStamps();
  void WriteTimeStamps(bool stamp);
  void CheckPassword();
  void WritePasswordCheck();

  // The block written after the password flag; frozen, or saved plans become unreadable.
  static const std::array<uint8_t, 8> PasswordCheckBlock;

  // Local date-times at the 2-second resolution of a DOS date-time; 0 when the file is missing.
  static double GetCreationTime(const std::string& fileName);
  static double GetModificationTime(const std::string& fileName);

  // The current local time as a date, for the time record.
  static double Now();

 private:
  void cipher(const uint8_t* in, uint8_t* out, size_t count, bool encipher) const;

  std::string fileName_;
  int fd_ = -1;
  std::string password_;  // UTF-8, as given
  std::string key_;       // Windows-1252 bytes of the password
  // Keyed once per password: the cipher restarts from the vector at every call, the key
  // schedule need not.
  std::unique_ptr<TBlowfish> blowfish_;
};

}  // namespace tessera
