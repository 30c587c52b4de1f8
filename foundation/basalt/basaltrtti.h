// Access to the published properties of a class and of one object, by index or by name.
// A bad index, an unknown name or a property of another kind raises EBasaltRTTIError.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/basalt/basaltobjects.h"

namespace tessera {

class TBasaltClassRTTI {
 public:
  explicit TBasaltClassRTTI(const TBasaltClass& classRef);

  const TBasaltClass& ClassRef() const { return *class_; }
  int PropCount() const { return static_cast<int>(props_.size()); }
  // Inherited properties first, each class's in declaration order.
  const std::vector<const TBasaltPropInfo*>& PropList() const { return props_; }
  const TBasaltPropInfo& Prop(int index) const;
  // The index of the property of that name (ASCII case ignored), or -1.
  int IndexOf(std::string_view name) const;

  std::string GetName(int index) const { return Prop(index).Name; }
  TTypeKind GetKind(int index) const { return Prop(index).Kind; }
  TOrdType GetOrdKind(int index) const { return Prop(index).OrdType; }
  TFloatType GetFloatKind(int index) const { return Prop(index).FloatType; }
  const TBasaltClass* GetClassType(int index) const;
  bool IsWritable(int index) const { return Prop(index).IsWritable(); }

 private:
  const TBasaltClass* class_;
  std::vector<const TBasaltPropInfo*> props_;
};

class TBasaltInstanceRTTI {
 public:
  explicit TBasaltInstanceRTTI(TBasaltObject& instance);

  const TBasaltClassRTTI& ClassRTTI() const { return rtti_; }
  TBasaltObject& Instance() const { return instance_; }
  // By name; EBasaltRTTIError when there is none.
  int Index(std::string_view name) const;

  int64_t GetOrdProp(int index) const;
  void SetOrdProp(int index, int64_t value);
  std::string GetEnumProp(int index) const;
  void SetEnumProp(int index, std::string_view ident);
  std::string GetSetProp(int index) const;  // "a,b" without brackets
  void SetSetProp(int index, std::string_view text);
  long double GetFloatProp(int index) const;
  void SetFloatProp(int index, long double value);
  std::string GetStrProp(int index) const;
  void SetStrProp(int index, const std::string& value);
  int64_t GetInt64Prop(int index) const;
  void SetInt64Prop(int index, int64_t value);
  TBasaltObject* GetObjectProp(int index) const;
  // With freeOld, the object held before is freed once replaced; only for properties whose
  // setter does not own what it holds.
  void SetObjectProp(int index, TBasaltObject* value, bool freeOld);

  // The same by property name.
  int64_t GetOrdProp(std::string_view name) const { return GetOrdProp(Index(name)); }
  void SetOrdProp(std::string_view name, int64_t v) { SetOrdProp(Index(name), v); }
  std::string GetEnumProp(std::string_view name) const { return GetEnumProp(Index(name)); }
  void SetEnumProp(std::string_view name, std::string_view v) { SetEnumProp(Index(name), v); }
  std::string GetSetProp(std::string_view name) const { return GetSetProp(Index(name)); }
  void SetSetProp(std::string_view name, std::string_view v) { SetSetProp(Index(name), v); }
  long double GetFloatProp(std::string_view name) const { return GetFloatProp(Index(name)); }
  void SetFloatProp(std::string_view name, long double v) { SetFloatProp(Index(name), v); }
  std::string GetStrProp(std::string_view name) const { return GetStrProp(Index(name)); }
  void SetStrProp(std::string_view name, const std::string& v) { SetStrProp(Index(name), v); }
  int64_t GetInt64Prop(std::string_view name) const { return GetInt64Prop(Index(name)); }
  void SetInt64Prop(std::string_view name, int64_t v) { SetInt64Prop(Index(name), v); }
  TBasaltObject* GetObjectProp(std::string_view name) const { return GetObjectProp(Index(name)); }
  void SetObjectProp(std::string_view name, TBasaltObject* v, bool freeOld) {
    SetObjectProp(Index(name), v, freeOld);
  }

 private:
  const TBasaltPropInfo& Expect(int index, bool (*kindOk)(TTypeKind)) const;
  const TBasaltPropInfo& ExpectWritable(int index, bool (*kindOk)(TTypeKind)) const;

  TBasaltObject& instance_;
  TBasaltClassRTTI rtti_;
};

namespace basalt {
[[noreturn]] void throwPropertyNotFound();
// The identifier of an enumeration value, or its number when it has none.
std::string enumName(const TBasaltPropInfo& p, int64_t value);
// -1 for an unknown identifier (ASCII case ignored).
int64_t enumValue(const TBasaltPropInfo& p, std::string_view ident);
std::string setToText(const TBasaltPropInfo& p, int64_t bits);
// EConvertError for an element the set does not have.
int64_t textToSet(const TBasaltPropInfo& p, std::string_view text);
}  // namespace basalt

}  // namespace tessera
