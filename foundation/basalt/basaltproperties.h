// Published properties of streamed classes: one static table per class (name, type, getter,
// setter) stands in for the run-time type information of the original design.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

namespace tessera {

class TBasaltObject;
struct TBasaltClass;

enum class TTypeKind : uint8_t {
  tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod,
  tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray
};
enum class TOrdType : uint8_t { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum class TFloatType : uint8_t { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

// Only the accessors of the property's kind are set: ordinals (integer, char, enumeration,
// set as a bit mask, Int64) use GetOrd/SetOrd, floats GetFloat/SetFloat, strings GetStr/SetStr,
// classes GetObj/SetObj. A property without a setter is read-only.
struct TBasaltPropInfo {
  const char* Name = "";
  TTypeKind Kind = TTypeKind::tkUnknown;
  TOrdType OrdType = TOrdType::otSLong;
  TFloatType FloatType = TFloatType::ftDouble;
  std::span<const char* const> Names;  // identifiers of an enumeration or of a set's elements
  const TBasaltClass& (*ClassType)() = nullptr;  // declared class of a class property

  int64_t (*GetOrd)(const TBasaltObject&) = nullptr;
  void (*SetOrd)(TBasaltObject&, int64_t) = nullptr;
  long double (*GetFloat)(const TBasaltObject&) = nullptr;
  void (*SetFloat)(TBasaltObject&, long double) = nullptr;
  std::string (*GetStr)(const TBasaltObject&) = nullptr;
  void (*SetStr)(TBasaltObject&, const std::string&) = nullptr;
  TBasaltObject* (*GetObj)(const TBasaltObject&) = nullptr;
  // The class's own setter decides whether it takes ownership of the object it is given.
  void (*SetObj)(TBasaltObject&, TBasaltObject*) = nullptr;

  bool IsWritable() const { return SetOrd || SetFloat || SetStr || SetObj; }
};

inline constexpr const char* const BooleanIdents[] = {"False", "True"};

// Builders for the tables: getters and setters are member functions of C.
namespace basalt::props {

template <class C, auto Get>
constexpr auto ordGetter() {
  return +[](const TBasaltObject& o) -> int64_t {
    return static_cast<int64_t>((static_cast<const C&>(o).*Get)());
  };
}

template <class M>
struct SetterArg;
template <class C, class A>
struct SetterArg<void (C::*)(A)> {
  using type = std::remove_cvref_t<A>;
};

template <class C, auto Get, auto Set>
constexpr TBasaltPropInfo Ord(const char* name, TTypeKind kind, TOrdType ordType,
                              std::span<const char* const> names = {}) {
  TBasaltPropInfo p;
  p.Name = name;
  p.Kind = kind;
  p.OrdType = ordType;
  p.Names = names;
  p.GetOrd = ordGetter<C, Get>();
  if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>) {
    p.SetOrd = +[](TBasaltObject& o, int64_t v) {
      using A = typename SetterArg<decltype(Set)>::type;
      (static_cast<C&>(o).*Set)(static_cast<A>(v));
    };
  }
  return p;
}

template <class C, auto Get, auto Set>
constexpr TBasaltPropInfo Float(const char* name, TFloatType floatType) {
  TBasaltPropInfo p;
  p.Name = name;
  p.Kind = TTypeKind::tkFloat;
  p.FloatType = floatType;
  p.GetFloat = +[](const TBasaltObject& o) -> long double {
    return static_cast<long double>((static_cast<const C&>(o).*Get)());
  };
  if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>) {
    p.SetFloat = +[](TBasaltObject& o, long double v) {
      using A = typename SetterArg<decltype(Set)>::type;
      (static_cast<C&>(o).*Set)(static_cast<A>(v));
    };
  }
  return p;
}

template <class C, auto Get, auto Set>
constexpr TBasaltPropInfo Str(const char* name) {
  TBasaltPropInfo p;
  p.Name = name;
  p.Kind = TTypeKind::tkLString;
  p.GetStr = +[](const TBasaltObject& o) -> std::string {
    return std::string((static_cast<const C&>(o).*Get)());
  };
  if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>) {
    p.SetStr = +[](TBasaltObject& o, const std::string& v) { (static_cast<C&>(o).*Set)(v); };
  }
  return p;
}

template <class C, class D, auto Get, auto Set>
constexpr TBasaltPropInfo Object(const char* name) {
  TBasaltPropInfo p;
  p.Name = name;
  p.Kind = TTypeKind::tkClass;
  p.ClassType = &D::ClassInfo;
  p.GetObj = +[](const TBasaltObject& o) -> TBasaltObject* {
    return (static_cast<const C&>(o).*Get)();
  };
  if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>) {
    p.SetObj = +[](TBasaltObject& o, TBasaltObject* v) {
      using A = typename SetterArg<decltype(Set)>::type;
      (static_cast<C&>(o).*Set)(static_cast<A>(v));
    };
  }
  return p;
}

}  // namespace basalt::props

}  // namespace tessera
