#include "foundation/io/securefilestream.h"

// The file format fixes Blowfish; OpenSSL keeps the cipher only in its deprecated API.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <fcntl.h>
#include <openssl/blowfish.h>
#include <openssl/crypto.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

#include <fmt/printf.h>

#include "foundation/core/dates.h"
#include "foundation/core/errors.h"
#include "foundation/core/systemerror.h"
#include "foundation/core/text.h"

namespace tessera {

static_assert(std::endian::native == std::endian::little, "the file records are little-endian");

// ---- Blowfish ----

struct TBlowfish::Schedule {
  BF_KEY key;
};

TBlowfish::TBlowfish(std::string_view key) : schedule_(new Schedule) {
  if (key.empty() || key.size() > 56) {
    delete schedule_;
    throw Exception(tessera::msg::BlowfishKeyLength);
  }
  BF_set_key(&schedule_->key, static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(key.data()));
}

TBlowfish::~TBlowfish() {
  OPENSSL_cleanse(schedule_, sizeof(Schedule));
  delete schedule_;
}

void TBlowfish::EncryptBlock(const uint8_t in[8], uint8_t out[8]) const {
  BF_ecb_encrypt(in, out, &schedule_->key, BF_ENCRYPT);
}

void TBlowfish::DecryptBlock(const uint8_t in[8], uint8_t out[8]) const {
  BF_ecb_encrypt(in, out, &schedule_->key, BF_DECRYPT);
}

namespace {

uint32_t bigEndian32(const uint8_t* b) {
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

// Blowfish on Lanes independent blocks at once, from the key schedule OpenSSL made: each block
// is a chain of dependent table look-ups, so interleaving them keeps the processor busy.
template <int Lanes>
void encryptLanes(const BF_KEY& key, uint32_t (&l)[Lanes], uint32_t (&r)[Lanes]) {
  const BF_LONG* P = key.P;
  const BF_LONG* S = key.S;
  auto f = [S](uint32_t x) {
    return ((S[x >> 24] + S[256 + ((x >> 16) & 0xFF)]) ^ S[512 + ((x >> 8) & 0xFF)]) +
           S[768 + (x & 0xFF)];
  };
  for (int j = 0; j < Lanes; ++j) l[j] ^= P[0];
  for (int round = 1; round <= 16; round += 2) {
    for (int j = 0; j < Lanes; ++j) r[j] ^= P[round] ^ f(l[j]);
    for (int j = 0; j < Lanes; ++j) l[j] ^= P[round + 1] ^ f(r[j]);
  }
  for (int j = 0; j < Lanes; ++j) {
    const uint32_t left = r[j] ^ P[17];
    r[j] = l[j];
    l[j] = left;
  }
}

}  // namespace

void TBlowfish::FirstBytes(const uint8_t* registers, size_t count, uint8_t* out) const {
  constexpr int kLanes = 8;
  size_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    uint32_t l[kLanes], r[kLanes];
    for (int j = 0; j < kLanes; ++j) {
      l[j] = bigEndian32(registers + i + j);
      r[j] = bigEndian32(registers + i + j + 4);
    }
    encryptLanes(schedule_->key, l, r);
    for (int j = 0; j < kLanes; ++j) out[i + j] = static_cast<uint8_t>(l[j] >> 24);
  }
  for (; i < count; ++i) out[i] = FirstByte(registers + i);
}

uint8_t TBlowfish::FirstByte(const uint8_t reg[8]) const {
  uint32_t l[1] = {bigEndian32(reg)}, r[1] = {bigEndian32(reg + 4)};
  encryptLanes(schedule_->key, l, r);
  return static_cast<uint8_t>(l[0] >> 24);
}

// ---- records ----

std::array<uint8_t, TZeitstempel::Size> TZeitstempel::Pack() const {
  std::array<uint8_t, Size> b{};
  std::memcpy(b.data(), &ErstGespeichert, 8);
  std::memcpy(b.data() + 8, &ZuletztGespeichert, 8);
  std::memcpy(b.data() + 16, &Reserviert, 4);
  return b;
}

TZeitstempel TZeitstempel::Unpack(const uint8_t* bytes) {
  TZeitstempel z;
  std::memcpy(&z.ErstGespeichert, bytes, 8);
  std::memcpy(&z.ZuletztGespeichert, bytes + 8, 8);
  std::memcpy(&z.Reserviert, bytes + 16, 4);
  return z;
}

std::array<uint8_t, TVersionsInfo::Size> TVersionsInfo::Pack() const {
  std::array<uint8_t, Size> b{};
  size_t n = std::min<size_t>(Kennung.size(), 10);
  b[0] = static_cast<uint8_t>(n);
  std::memcpy(b.data() + 1, Kennung.data(), n);
  std::memcpy(b.data() + 11, &Version, 2);
  std::memcpy(b.data() + 13, &Datum, 8);
  return b;
}

TVersionsInfo TVersionsInfo::Unpack(const uint8_t* bytes) {
  TVersionsInfo v;
  // A damaged length byte must not read past the 10 character bytes.
  size_t n = std::min<size_t>(bytes[0], 10);
  v.Kennung.assign(reinterpret_cast<const char*>(bytes + 1), n);
  std::memcpy(&v.Version, bytes + 11, 2);
  std::memcpy(&v.Datum, bytes + 13, 8);
  return v;
}

const TVersionsInfo VersionsInfo{};

void ReadTimeStampRecord(TReader& reader, TZeitstempel& record) {
  uint8_t b[TZeitstempel::Size];
  reader.Read(b, sizeof b);
  record = TZeitstempel::Unpack(b);
}

// Any fixed value serves; this one must never change.
const std::array<uint8_t, 8> TSecureFileStream::PasswordCheckBlock = {0x54, 0x53, 0x52, 0x2D,
                                                                      0x4B, 0x57, 0x05, 0xA7};

namespace {

constexpr uint8_t kInitVector[8] = {'K', 'M', 'R', 'Q', 'T', 'W', 'Z', 'P'};

// ---- share modes on open-file-description locks ----
// Every open holds a read lock on one byte per access it has and per access it denies, far
// beyond any real data. A new open conflicts when another open holds the opposite byte.
enum LockByte { kHasRead, kHasWrite, kDeniesRead, kDeniesWrite };
constexpr off_t kLockBase = 0x7FFFFFFFFFFF0000;

bool lockByte(int fd, LockByte b, short type, int cmd, struct flock* out = nullptr) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = kLockBase + b;
  fl.l_len = 1;
  if (fcntl(fd, cmd, &fl) != 0) return false;
  if (out) *out = fl;
  return true;
}

// False when another open's share mode forbids ours or ours forbids one already there.
bool takeShareLocks(int fd, bool read, bool write, bool denyRead, bool denyWrite) {
  const std::pair<bool, LockByte> own[] = {
      {read, kHasRead}, {write, kHasWrite}, {denyRead, kDeniesRead}, {denyWrite, kDeniesWrite}};
  for (auto [wanted, b] : own) {
    // A file system without these locks cannot enforce share modes; open it anyway.
    if (wanted && !lockByte(fd, b, F_RDLCK, F_OFD_SETLK)) return true;
  }
  // Taking ours before looking makes two racing opens refuse each other, never admit both.
  const std::pair<bool, LockByte> conflicts[] = {{read, kDeniesRead},
                                                 {write, kDeniesWrite},
                                                 {denyRead, kHasRead},
                                                 {denyWrite, kHasWrite}};
  for (auto [applies, b] : conflicts) {
    struct flock fl {};
    if (applies && lockByte(fd, b, F_WRLCK, F_OFD_GETLK, &fl) && fl.l_type != F_UNLCK) return false;
  }
  return true;
}

double dateFromLocal(const std::tm& t, double secondFraction) {
  using namespace std::chrono;
  double days = static_cast<double>(tessera::dates::DayOfDate(
      year_month_day(year(t.tm_year + 1900), month(t.tm_mon + 1), day(t.tm_mday))));
  double secs = t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec + secondFraction;
  // Before the origin the fraction counts away from zero, as the date format has it.
  return days >= 0 ? days + secs / 86400.0 : days - secs / 86400.0;
}

double dosDateOf(time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  t.tm_sec &= ~1;
  return dateFromLocal(t, 0.0);
}

}  // namespace

// ---- the stream ----

TSecureFileStream::TSecureFileStream(const std::string& fileName, unsigned mode)
    : fileName_(fileName) {
  bool create = (mode & 0xFF00) == FileMode::fmCreate;
  unsigned access = create ? FileMode::fmOpenReadWrite : (mode & 0x3);
  unsigned share = mode & 0xF0;
  bool read = access != FileMode::fmOpenWrite;
  bool write = access != FileMode::fmOpenRead;
  bool denyRead = share == 0 || share == FileMode::fmShareExclusive ||
                  share == FileMode::fmShareDenyRead;
  bool denyWrite = share == 0 || share == FileMode::fmShareExclusive ||
                   share == FileMode::fmShareDenyWrite;
  const char* failText = create ? tessera::msg::FCreateError : tessera::msg::FOpenError;

  // Write-only opens read too: the share locks need a readable descriptor.
  int flags = (write ? O_RDWR : O_RDONLY) | O_CLOEXEC | (create ? O_CREAT : 0);
  fd_ = ::open(fileName.c_str(), flags, 0666);
  if (fd_ < 0) {
    int err = errno;
    std::string text = fmt::sprintf(failText, fileName, SystemErrorText(err));
    if (create) throw EFCreateError(text);
    throw EFOpenError(text);
  }
  struct stat st {};
  if (fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw EFOpenError(fmt::sprintf(failText, fileName, SystemErrorText(EISDIR)));
  }
  if (!takeShareLocks(fd_, read, write, denyRead, denyWrite)) {
    ::close(fd_);
    fd_ = -1;
    std::string text = fmt::sprintf(failText, fileName, tessera::msg::FileInUse);
    if (create) throw EFCreateError(text);
    throw EFOpenError(text);
  }
  // Emptied only once the share check passed, so a refused create leaves the file alone.
  if (create && ::ftruncate(fd_, 0) != 0) {
    int err = errno;
    ::close(fd_);
    fd_ = -1;
    throw EFCreateError(fmt::sprintf(failText, fileName, SystemErrorText(err)));
  }
}

TSecureFileStream::~TSecureFileStream() {
  if (fd_ >= 0) ::close(fd_);
  OPENSSL_cleanse(key_.data(), key_.size());
  OPENSSL_cleanse(password_.data(), password_.size());
}

void TSecureFileStream::SetKennwort(const std::string& password) {
  // Cut to 40 characters, not bytes: the key holds one byte per character.
  size_t pos = 0, chars = 0;
  while (pos < password.size() && chars < MaxPasswordLength) {
    ++pos;
    while (pos < password.size() && (static_cast<uint8_t>(password[pos]) & 0xC0) == 0x80) ++pos;
    ++chars;
  }
  std::string cut = password.substr(0, pos);
  auto key = tessera::text::toCp1252(cut);
  if (!key) throw EPasswordError(tessera::msg::PasswordNotKeyable);
  OPENSSL_cleanse(key_.data(), key_.size());
  OPENSSL_cleanse(password_.data(), password_.size());
  key_ = std::move(*key);
  password_ = std::move(cut);
  blowfish_ = key_.empty() ? nullptr : std::make_unique<TBlowfish>(key_);
}

void TSecureFileStream::cipher(const uint8_t* in, uint8_t* out, size_t count, bool encipher) const {
  const TBlowfish& bf = *blowfish_;
  if (encipher) {
    // Each register holds the ciphertext just made: one block after the other.
    uint8_t reg[8];
    std::memcpy(reg, kInitVector, 8);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t o = static_cast<uint8_t>(in[i] ^ bf.FirstByte(reg));
      out[i] = o;
      std::memmove(reg, reg + 1, 7);
      reg[7] = o;
    }
    OPENSSL_cleanse(reg, sizeof reg);
    return;
  }
  // Deciphering, the register of byte i is the eight ciphertext bytes before it (the vector
  // first), all known at once: the blocks run side by side, a piece of the call at a time.
  constexpr size_t kPiece = 1024;
  uint8_t window[8 + kPiece], key[kPiece];
  std::memcpy(window, kInitVector, 8);
  for (size_t done = 0; done < count;) {
    const size_t n = std::min(kPiece, count - done);
    std::memcpy(window + 8, in + done, n);
    bf.FirstBytes(window, n, key);
    for (size_t i = 0; i < n; ++i) out[done + i] = static_cast<uint8_t>(window[8 + i] ^ key[i]);
    std::memcpy(window, window + n, 8);
    done += n;
  }
  OPENSSL_cleanse(key, sizeof key);
}

size_t TSecureFileStream::Read(void* buffer, size_t count) {
  auto* p = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd_, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EReadError(tessera::msg::ReadError);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (!key_.empty() && done > 0) cipher(p, p, done, false);
  return done;
}

size_t TSecureFileStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  const auto* p = static_cast<const uint8_t*>(buffer);
  std::vector<uint8_t> enciphered;
  if (!key_.empty()) {
    enciphered.resize(count);
    cipher(p, enciphered.data(), count, true);
    p = enciphered.data();
  }
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EWriteError(tessera::msg::WriteError);
    }
    done += static_cast<size_t>(n);
  }
  return done;
}

int64_t TSecureFileStream::Seek(int64_t offset, SeekOrigin origin) {
  int whence = origin == SeekOrigin::Begin ? SEEK_SET
               : origin == SeekOrigin::Current ? SEEK_CUR
                                               : SEEK_END;
  off_t pos = ::lseek(fd_, offset, whence);
  if (pos < 0) throw EStreamError(msg::InvalidStreamPosition);
  return pos;
}

int64_t TSecureFileStream::Size() {
  struct stat st {};
  if (fstat(fd_, &st) != 0) throw EStreamError(tessera::msg::ReadError);
  return st.st_size;
}

void TSecureFileStream::SetSize(int64_t size) {
  if (::ftruncate(fd_, size) != 0) throw EWriteError(tessera::msg::WriteError);
  if (Position() > size) Seek(size, SeekOrigin::Begin);
}

void TSecureFileStream::Sync() {
  if (::fsync(fd_) != 0) throw EWriteError(tessera::msg::WriteError);
}

void TSecureFileStream::ReadTimeStamps() {
  uint8_t b[TZeitstempel::Size];
  ReadBuffer(b, sizeof b);
  Zeitstempel = TZeitstempel::Unpack(b);
}

void TSecureFileStream::WriteTimeStamps(bool stamp) {
  if (stamp) {
    double now = Now();
    if (Zeitstempel.ErstGespeichert == -1.0) {
      Zeitstempel.ErstGespeichert = now;
      Zeitstempel.ZuletztGespeichert = now;
    } else if (now > Zeitstempel.ErstGespeichert && now > Zeitstempel.ZuletztGespeichert) {
      Zeitstempel.ZuletztGespeichert = now;
    }
  }
  auto b = Zeitstempel.Pack();
  WriteBuffer(b.data(), b.size());
}

void TSecureFileStream::CheckPassword() {
  uint8_t b[8];
  // A file too short for the block is as wrong as a wrong block.
  if (Read(b, sizeof b) != sizeof b ||
      std::memcmp(b, PasswordCheckBlock.data(), sizeof b) != 0)
    throw EPasswordError(tessera::msg::InvalidPassword);
}

void TSecureFileStream::WritePasswordCheck() {
  WriteBuffer(PasswordCheckBlock.data(), PasswordCheckBlock.size());
}

double TSecureFileStream::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm t{};
  localtime_r(&ts.tv_sec, &t);
  return dateFromLocal(t, (ts.tv_nsec / 1000000) / 1000.0);
}

double TSecureFileStream::GetCreationTime(const std::string& fileName) {
  struct statx sx {};
  if (statx(AT_FDCWD, fileName.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx) != 0) return 0;
  // Without a birth time on this file system the last write is the best we know.
  const auto& t = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
  return dosDateOf(static_cast<time_t>(t.tv_sec));
}

double TSecureFileStream::GetModificationTime(const std::string& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) return 0;
  return dosDateOf(st.st_mtime);
}

}  // namespace tessera
