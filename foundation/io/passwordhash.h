// Salted, slow password hashes for passwords that are only ever compared, never shown.
#pragma once

#include <string>

namespace tessera {

namespace passwordhash {

// A fresh salt each time: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
std::string make(const std::string& password);
// True when the password gives the stored hash; false for anything that is no such hash.
bool verify(const std::string& password, const std::string& stored);
// True when the text has the form that make() produces, asking no more work than its hashes.
bool isHash(const std::string& text);
// True when the text begins as a hash does, whether or not it is a usable one.
bool claimsHash(const std::string& text);

}  // namespace passwordhash

}  // namespace tessera
