// Boxed value types: objects that carry one primitive value so that it can be a map key or a
// list item. Two boxes are equal when they are of the same class and hold the same value.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/basalt/basaltobjects.h"

namespace tessera {

class TBasaltType : public TBasaltPersistent {
  BASALT_CLASS(TBasaltType)
  virtual uint8_t GetTypeKind() const = 0;
};

class TBasaltSimpleType : public TBasaltType {
  BASALT_CLASS(TBasaltSimpleType)
  virtual std::string GetAsString() const = 0;
  // Bad text raises EConvertError and leaves the value as it was.
  virtual void SetAsString(const std::string& text) = 0;
};

struct TGuid {
  uint32_t D1 = 0;
  uint16_t D2 = 0, D3 = 0;
  std::array<uint8_t, 8> D4{};
  bool operator==(const TGuid&) const = default;
};

namespace basalt {
int32_t hashOf(bool v);
int32_t hashOf(char v);
int32_t hashOf(int8_t v);
int32_t hashOf(uint8_t v);
int32_t hashOf(int16_t v);
int32_t hashOf(uint16_t v);
int32_t hashOf(int32_t v);
int32_t hashOf(uint32_t v);
int32_t hashOf(int64_t v);
int32_t hashOf(long double v);  // the integer part, truncated to 32 bits
int32_t hashOf(const std::string& v);
int32_t hashOf(const TGuid& v);

std::string toText(bool v);
std::string toText(char v);
std::string toText(int8_t v);
std::string toText(uint8_t v);
std::string toText(int16_t v);
std::string toText(uint16_t v);
std::string toText(int32_t v);
std::string toText(uint32_t v);
std::string toText(int64_t v);
std::string toText(float v);
std::string toText(double v);
std::string toText(long double v);
std::string toText(const std::string& v);
std::string toText(const TGuid& v);

void fromText(const std::string& text, bool& v);
void fromText(const std::string& text, char& v);
void fromText(const std::string& text, int8_t& v);
void fromText(const std::string& text, uint8_t& v);
void fromText(const std::string& text, int16_t& v);
void fromText(const std::string& text, uint16_t& v);
void fromText(const std::string& text, int32_t& v);
void fromText(const std::string& text, uint32_t& v);
void fromText(const std::string& text, int64_t& v);
void fromText(const std::string& text, float& v);
void fromText(const std::string& text, double& v);
void fromText(const std::string& text, long double& v);
void fromText(const std::string& text, std::string& v);
void fromText(const std::string& text, TGuid& v);

// Day counts from 30 December 1899 as "dd.mm.yyyy" and back.
std::string dateToText(double days);
double textToDate(const std::string& text);
}  // namespace basalt

// The shared part of every boxed primitive: value, equality, assignment, hash and text.
template <class V, uint8_t Kind>
class TBasaltValueType : public TBasaltSimpleType {
 public:
  using ValueType = V;
  TBasaltValueType() = default;
  explicit TBasaltValueType(V value) : value_(std::move(value)) {}

  const V& Value() const { return value_; }
  void SetValue(V value) { value_ = std::move(value); }

  uint8_t GetTypeKind() const override { return Kind; }
  int32_t HashCode() const override {
    if constexpr (std::is_floating_point_v<V>)
      return tessera::basalt::hashOf(static_cast<long double>(value_));
    else
      return tessera::basalt::hashOf(value_);
  }
  bool Equals(const TBasaltObject& other) const override {
    return &other.GetClass() == &GetClass() &&
           static_cast<const TBasaltValueType&>(other).value_ == value_;
  }
  void Assign(const TBasaltObject& source) override {
    auto* same = dynamic_cast<const TBasaltValueType*>(&source);
    if (!same || &source.GetClass() != &GetClass()) return TBasaltSimpleType::Assign(source);
    value_ = same->value_;
  }
  std::string GetAsString() const override { return tessera::basalt::toText(value_); }
  void SetAsString(const std::string& text) override {
    V v = value_;
    tessera::basalt::fromText(text, v);
    value_ = std::move(v);
  }

 protected:
  V value_{};
};

#define BASALT_BOX(T, V, Kind)                      \
  class T : public TBasaltValueType<V, Kind> {      \
    BASALT_CLASS(T)                                 \
    using TBasaltValueType::TBasaltValueType;       \
  };

BASALT_BOX(TBasaltBoolean, bool, 4)
BASALT_BOX(TBasaltChar, char, 5)
BASALT_BOX(TBasaltSmallInt, int16_t, 6)
BASALT_BOX(TBasaltShortInt, int8_t, 7)
BASALT_BOX(TBasaltLongInt, int32_t, 8)
BASALT_BOX(TBasaltInt64, int64_t, 9)
BASALT_BOX(TBasaltByte, uint8_t, 10)
BASALT_BOX(TBasaltWord, uint16_t, 11)
BASALT_BOX(TBasaltLongWord, uint32_t, 12)
BASALT_BOX(TBasaltSingle, float, 13)
BASALT_BOX(TBasaltDouble, double, 14)
BASALT_BOX(TBasaltExtended, long double, 15)
BASALT_BOX(TBasaltString, std::string, 18)
#undef BASALT_BOX

// Fixed point: the value times 10000.
class TBasaltCurrency : public TBasaltValueType<int64_t, 16> {
  BASALT_CLASS(TBasaltCurrency)
  using TBasaltValueType::TBasaltValueType;
  long double AsFloat() const { return static_cast<long double>(value_) / 10000; }
  void SetAsFloat(long double value);  // rounds value × 10000
  int32_t HashCode() const override;
  std::string GetAsString() const override;
  void SetAsString(const std::string& text) override;
};

// Days from 30 December 1899; the text form is the date part.
class TBasaltDateTime : public TBasaltValueType<double, 17> {
  BASALT_CLASS(TBasaltDateTime)
  using TBasaltValueType::TBasaltValueType;
  std::string GetAsString() const override { return tessera::basalt::dateToText(value_); }
  void SetAsString(const std::string& text) override {
    value_ = tessera::basalt::textToDate(text);
  }
};

// Written as its 16 raw bytes.
class TBasaltGuid : public TBasaltValueType<TGuid, 19> {
  BASALT_CLASS(TBasaltGuid)
  using TBasaltValueType::TBasaltValueType;
  void ReadObject(TBasaltObjectReader& reader) override;
  void WriteObject(TBasaltObjectWriter& writer) override;
};

// Holds another object; frees it when Owner is set.
class TBasaltReference : public TBasaltType {
  BASALT_CLASS(TBasaltReference)
  TBasaltReference() = default;
  explicit TBasaltReference(TBasaltObject* value, bool owner = false)
      : value_(value), owner_(owner) {}
  ~TBasaltReference() override;

  TBasaltObject* Value() const { return value_; }
  void SetValue(TBasaltObject* value);
  bool Owner() const { return owner_; }
  void SetOwner(bool owner) {
    if (owner) ReleaseAdopted();
    owner_ = owner;
  }

  uint8_t GetTypeKind() const override { return 0; }
  int32_t HashCode() const override { return value_ ? value_->HashCode() : 0; }
  // The owner flag follows the value in the stream: the value is taken once both are read.
  bool OwnsObjectProperty(const TBasaltPropInfo&) const override { return false; }
  void ReadObject(TBasaltObjectReader& reader) override;
  bool Equals(const TBasaltObject& other) const override;

 private:
  TBasaltObject* value_ = nullptr;
  bool owner_ = false;
};

// Holds an object reference compared by identity; frees it on destruction when Owner is set.
class TBasaltBinary : public TBasaltType {
  BASALT_CLASS(TBasaltBinary)
  TBasaltBinary() = default;
  explicit TBasaltBinary(TBasaltObject* value, bool owner = false)
      : value_(value), owner_(owner) {}
  ~TBasaltBinary() override;

  TBasaltObject* Value() const { return value_; }
  void SetValue(TBasaltObject* value) { value_ = value; }
  bool Owner() const { return owner_; }
  void SetOwner(bool owner) { owner_ = owner; }

  uint8_t GetTypeKind() const override { return 1; }
  int32_t HashCode() const override;
  bool Equals(const TBasaltObject& other) const override;

 private:
  TBasaltObject* value_ = nullptr;
  bool owner_ = false;
};

// A picture in its own file format (BMP or ICO bytes); the ui layer decodes it.
struct TBasaltGraphic {
  std::vector<uint8_t> Bytes;
};

// Always owns its graphic; written as a blob of the graphic's bytes (size 0 for none).
class TBasaltGraphicType : public TBasaltType {
  BASALT_CLASS(TBasaltGraphicType)
  TBasaltGraphic* Graphic() const { return graphic_.get(); }
  void SetGraphic(std::unique_ptr<TBasaltGraphic> graphic) { graphic_ = std::move(graphic); }

  int32_t HashCode() const override;
  bool Equals(const TBasaltObject& other) const override;
  void ReadObject(TBasaltObjectReader& reader) override;
  void WriteObject(TBasaltObjectWriter& writer) override;

 private:
  std::unique_ptr<TBasaltGraphic> graphic_;
};

class TBasaltBitmap : public TBasaltGraphicType {
  BASALT_CLASS(TBasaltBitmap)
  uint8_t GetTypeKind() const override { return 2; }
};

class TBasaltIcon : public TBasaltGraphicType {
  BASALT_CLASS(TBasaltIcon)
  uint8_t GetTypeKind() const override { return 3; }
};

}  // namespace tessera
