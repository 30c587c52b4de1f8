/*
 * Makes and checks password hashes kept as one text of prefix, iteration count, salt and hash.
 * make() draws a random salt and writes its settings into the text; verify() takes them back out
 * through parse() and repeats the derivation, so hashes made with other settings within the limits
 * still check. parse() is the common gate for verify() and isHash(), while claimsHash() looks at
 * the prefix alone.
 */
#include "foundation/io/passwordhash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace tessera {

namespace passwordhash {
namespace {

constexpr const char* kPrefix = "pbkdf2-sha256$";
constexpr int kIterations = 100000;
constexpr size_t kSaltLen = 16, kHashLen = 32;
// What a stored hash may ask of a check: the work of the program's own hashes, with room for
// a stronger setting, and no more (each further 32 bytes of hash repeat every iteration).
constexpr int kMaxIterations = 2 * kIterations;
constexpr size_t kMaxSaltLen = 64, kMaxHashLen = 2 * kHashLen;

std::string hex(const std::vector<unsigned char>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

bool unhex(const std::string& text, std::vector<unsigned char>& out) {
  // Two digits make a byte, so an odd length is refused; an empty text passes and gives no bytes,
  // which parse() has to refuse itself.
  if (text.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < text.size(); i += 2) {
    unsigned v = 0;
    for (size_t j = i; j < i + 2; ++j) {
      char c = text[j];
      // Only lower-case letters count, as hex() writes them: "7f" gives 7 * 16 + 15 = 127, while
      // "7F" is refused.
      int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + static_cast<unsigned>(d);
    }
    out.push_back(static_cast<unsigned char>(v));
  }
  return true;
}

std::vector<unsigned char> derive(const std::string& password,
                                  const std::vector<unsigned char>& salt, int iterations,
                                  size_t len) {
  std::vector<unsigned char> out(len);
  if (!PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                         static_cast<int>(salt.size()), iterations, EVP_sha256(),
                         static_cast<int>(len), out.data()))
    throw std::runtime_error("PBKDF2 failed");
  return out;
}

struct Parsed {
  int iterations = 0;
  std::vector<unsigned char> salt, hash;
};

bool parse(const std::string& text, Parsed& p) {
  const std::string prefix = kPrefix;
  if (text.compare(0, prefix.size(), prefix) != 0) return false;
  size_t a = prefix.size(), b = text.find('$', a);
  if (b == std::string::npos) return false;
  size_t c = text.find('$', b + 1);
  if (c == std::string::npos) return false;
  std::string iter = text.substr(a, b - a);
  // At most seven digits, so std::stoi below cannot go out of range: 9999999 still fits an int.
  if (iter.empty() || iter.size() > 7 || iter.find_first_not_of("0123456789") != std::string::npos)
    return false;
  p.iterations = std::stoi(iter);
  // On false, p may be left half filled; verify() uses it only after true.
  return p.iterations > 0 && p.iterations <= kMaxIterations &&
         unhex(text.substr(b + 1, c - b - 1), p.salt) && !p.salt.empty() &&
         p.salt.size() <= kMaxSaltLen && unhex(text.substr(c + 1), p.hash) && !p.hash.empty() &&
         p.hash.size() <= kMaxHashLen;
}

}  // namespace

std::string make(const std::string& password) {
  std::vector<unsigned char> salt(kSaltLen);
  if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
    throw std::runtime_error("no random bytes for the salt");
  return kPrefix + std::to_string(kIterations) + "$" + hex(salt) + "$" +
         hex(derive(password, salt, kIterations, kHashLen));
}

bool verify(const std::string& password, const std::string& stored) {
  Parsed p;
  if (!parse(stored, p)) return false;
  // Deriving as many bytes as the stored hash has keeps both buffers equal in length for the
  // comparison, whose running time does not depend on where they differ.
  auto got = derive(password, p.salt, p.iterations, p.hash.size());
  return CRYPTO_memcmp(got.data(), p.hash.data(), got.size()) == 0;
}

bool isHash(const std::string& text) {
  Parsed p;
  return parse(text, p);
}

bool claimsHash(const std::string& text) { return text.starts_with(kPrefix); }

}  // namespace passwordhash

}  // namespace tessera
