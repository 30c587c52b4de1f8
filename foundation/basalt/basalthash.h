// Text hashes of the base library; the ELF hash keys the boxed strings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tessera {

int32_t ELFHash(std::string_view text);

class TBasaltAbstractHash {
 public:
  explicit TBasaltAbstractHash(std::string text) : text_(std::move(text)) {}
  virtual ~TBasaltAbstractHash() = default;
  // 0 for an empty text.
  int32_t GetHash() const { return text_.empty() ? 0 : Compute(); }

 protected:
  virtual int32_t Compute() const = 0;
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

class TBasaltELFHash : public TBasaltAbstractHash {
 public:
  using TBasaltAbstractHash::TBasaltAbstractHash;

 protected:
  int32_t Compute() const override { return ELFHash(Text()); }
};

template <class Hash>
int32_t ComputeHash(std::string text) {
  return Hash(std::move(text)).GetHash();
}

}  // namespace tessera
