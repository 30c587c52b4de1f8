// Roots of the base library: the object with assignment, ordering, hashing and equality that
// every container relies on, the streamable object with its class descriptor (virtual
// constructor, name, published properties), the singleton rule and the class registry.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/basalt/basaltexceptions.h"
#include "foundation/basalt/basaltproperties.h"

namespace tessera {

class TBasaltPersistent;
class TBasaltObjectReader;
class TBasaltObjectWriter;
class TBasaltHashMap;

// The class reference of the original design: name, parent, virtual constructor (null for
// abstract classes) and the class's own published properties.
struct TBasaltClass {
  const char* Name;
  const TBasaltClass* Parent;
  TBasaltPersistent* (*Factory)();
  std::span<const TBasaltPropInfo> OwnProps;

  bool InheritsFrom(const TBasaltClass& ancestor) const;
  bool IsAbstract() const { return Factory == nullptr; }
  // The virtual constructor; an abstract class gives nothing.
  std::unique_ptr<TBasaltPersistent> Create() const;
};
using TBasaltClassRef = const TBasaltClass*;

// Declares the class descriptor of a library class; defined with BASALT_DEFINE_CLASS.
#define BASALT_CLASS(T)                        \
 public:                                       \
  static const TBasaltClass& ClassInfo();      \
  const TBasaltClass& GetClass() const override { return ClassInfo(); }

#define BASALT_DEFINE_CLASS(T, Parent, Factory, Props)                          \
  const TBasaltClass& T::ClassInfo() {                                          \
    static const TBasaltClass info{#T, &Parent::ClassInfo(), Factory, Props};  \
    return info;                                                                \
  }

#define BASALT_FACTORY(T) (+[]() -> TBasaltPersistent* { return new T(); })

// Base of classes that offer static functions only.
class TBasaltStaticClass {
 public:
  TBasaltStaticClass() = delete;
};

class TBasaltObject {
 public:
  TBasaltObject() = default;
  TBasaltObject(const TBasaltObject&) = delete;
  TBasaltObject& operator=(const TBasaltObject&) = delete;
  virtual ~TBasaltObject() = default;

  static const TBasaltClass& ClassInfo();
  virtual const TBasaltClass& GetClass() const { return ClassInfo(); }

  // Copies the content of source; the base supports none (EBasaltAssignError).
  virtual void Assign(const TBasaltObject& source);
  // Negative, 0 or positive for before, equal, after; the base orders nothing.
  virtual int CompareTo(const TBasaltObject& other) const;
  // Derived from the address, so that distinct live objects mostly hash apart.
  virtual int32_t HashCode() const;
  // Identity: the base is equal only to itself. Classes that change it override HashCode too.
  virtual bool Equals(const TBasaltObject& other) const;
};

class TBasaltPersistent : public TBasaltObject {
  BASALT_CLASS(TBasaltPersistent)

  // Read and write the published properties in table order.
  virtual void ReadObject(TBasaltObjectReader& reader);
  virtual void WriteObject(TBasaltObjectWriter& writer);
  // A deep copy through an object stream; the copy belongs to the caller.
  std::unique_ptr<TBasaltPersistent> Clone();
  std::string GetClassName() const { return GetClass().Name; }
  // Whether the object frees what the setter of an object property hands it.
  virtual bool OwnsObjectProperty(const TBasaltPropInfo&) const { return true; }

 protected:
  // An object a stream created for this holder, which does not own it, and no owner took:
  // it lives as long as the holder.
  void Adopt(TBasaltObject* object);
  // Frees a held object, adopted or not.
  void FreeHeld(TBasaltObject* object);
  // The holder owns its objects from now on: the adopted ones are freed the normal way.
  void ReleaseAdopted();

 private:
  friend class TBasaltObjectReader;
  std::unique_ptr<std::vector<std::unique_ptr<TBasaltObject>>> adopted_;
};

// The singleton rule: one live instance per class; a second construction raises
// EBasaltSingletonError naming the class.
template <class T>
class TBasaltSingleton {
 public:
  static T* Instance() { return instance_; }

 protected:
  explicit TBasaltSingleton(const char* className);
  ~TBasaltSingleton() { instance_ = nullptr; }
  TBasaltSingleton(const TBasaltSingleton&) = delete;
  TBasaltSingleton& operator=(const TBasaltSingleton&) = delete;

 private:
  static inline T* instance_ = nullptr;
};

namespace basalt {
[[noreturn]] void throwSecondInstance(const char* className);
}

template <class T>
TBasaltSingleton<T>::TBasaltSingleton(const char* className) {
  if (instance_) tessera::basalt::throwSecondInstance(className);
  instance_ = static_cast<T*>(this);
}

class TBasaltClassRegistryEntry : public TBasaltObject {
 public:
  explicit TBasaltClassRegistryEntry(TBasaltClassRef classRef) : ClassRef(classRef) {}
  TBasaltClassRef ClassRef;
};

// Maps class names (case-sensitive) to classes, so that object streams create objects by name.
class TBasaltClassRegistry : public TBasaltSingleton<TBasaltClassRegistry> {
 public:
  TBasaltClassRegistry();
  ~TBasaltClassRegistry();

  // The first class registered under a name stays.
  void Register(TBasaltClassRef classRef);
  bool IsRegistered(TBasaltClassRef classRef) const;
  TBasaltClassRef FindClass(std::string_view name) const;

 private:
  std::unique_ptr<TBasaltHashMap> classes_;
};

// The registry, created on first use with the library's own classes registered.
TBasaltClassRegistry& ClassRegistry();

}  // namespace tessera
