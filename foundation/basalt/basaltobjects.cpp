/*
 * Implements the defaults that library objects inherit, the list of adopted objects a persistent
 * holder keeps alive, and the registry that finds class descriptors by name. Descriptors are
 * function-local statics linked through Parent, so a class is identified by its descriptor's
 * address. The registry keeps its entries in the library's own hash map and is filled with the
 * built-in classes on first use.
 */
#include "foundation/basalt/basaltobjects.h"

#include <fmt/printf.h>

#include "foundation/basalt/basaltarrays.h"
#include "foundation/basalt/basaltboxed.h"
#include "foundation/basalt/basaltlists.h"
#include "foundation/basalt/basaltmaps.h"

namespace tessera {

namespace basalt {
void throwSecondInstance(const char* className) {
  throw EBasaltSingletonError(fmt::sprintf(basaltmsg::SecondInstance, className));
}
}  // namespace basalt

bool TBasaltClass::InheritsFrom(const TBasaltClass& ancestor) const {
  // Starts at the class itself, so a class counts as inheriting from itself.
  for (const TBasaltClass* c = this; c; c = c->Parent)
    if (c == &ancestor) return true;
  return false;
}

std::unique_ptr<TBasaltPersistent> TBasaltClass::Create() const {
  return std::unique_ptr<TBasaltPersistent>(Factory ? Factory() : nullptr);
}

const TBasaltClass& TBasaltObject::ClassInfo() {
  static const TBasaltClass info{"TBasaltObject", nullptr, nullptr, {}};
  return info;
}

void TBasaltObject::Assign(const TBasaltObject&) {
  throw EBasaltAssignError(tessera::basaltmsg::AssignNotSupported);
}

int TBasaltObject::CompareTo(const TBasaltObject&) const { return 0; }

int32_t TBasaltObject::HashCode() const {
  auto address = reinterpret_cast<uintptr_t>(this);
  // Folds the upper half of the address into the lower: 0x7F1200001000 gives 0x1000 ^ 0x7F12 =
  // 0x6F12. Widening to 64 bits first keeps the shift defined where pointers have 32 bits.
  return static_cast<int32_t>(static_cast<uint32_t>(address ^ (uint64_t{address} >> 32)));
}

bool TBasaltObject::Equals(const TBasaltObject& other) const { return this == &other; }

BASALT_DEFINE_CLASS(TBasaltPersistent, TBasaltObject, nullptr, {})

void TBasaltPersistent::Adopt(TBasaltObject* object) {
  if (!object) return;
  if (!adopted_) adopted_ = std::make_unique<std::vector<std::unique_ptr<TBasaltObject>>>();
  adopted_->emplace_back(object);
}

void TBasaltPersistent::FreeHeld(TBasaltObject* object) {
  // An adopted object must leave the list as it is freed; a plain delete would leave its
  // unique_ptr to free it again. Swapping with the last element avoids shifting but changes the
  // list's order.
  if (adopted_) {
    auto& list = *adopted_;
    for (auto& held : list) {
      if (held.get() == object) {
        std::swap(held, list.back());
        list.pop_back();  // frees it
        return;
      }
    }
  }
  delete object;
}

void TBasaltPersistent::ReleaseAdopted() {
  if (!adopted_) return;
  // Each pointer is released first, because reset alone would destroy objects the holder still
  // refers to.
  for (auto& held : *adopted_) held.release();
  adopted_.reset();
}

TBasaltClassRegistry::TBasaltClassRegistry()
    : TBasaltSingleton("TBasaltClassRegistry"), classes_(std::make_unique<TBasaltHashMap>()) {}

// Defined here, where TBasaltHashMap is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
TBasaltClassRegistry::~TBasaltClassRegistry() = default;

void TBasaltClassRegistry::Register(TBasaltClassRef classRef) {
  // The test goes by name, so a different class with a taken name is ignored too. Without it, Put
  // would replace the first entry and return it unfreed.
  if (!classRef || IsRegistered(classRef)) return;
  classes_->PutString(classRef->Name, new TBasaltClassRegistryEntry(classRef));
}

bool TBasaltClassRegistry::IsRegistered(TBasaltClassRef classRef) const {
  return classRef && classes_->ContainsString(classRef->Name);
}

TBasaltClassRef TBasaltClassRegistry::FindClass(std::string_view name) const {
  // The cast relies on Register storing nothing but registry entries.
  auto* entry = static_cast<TBasaltClassRegistryEntry*>(classes_->GetByString(std::string(name)));
  return entry ? entry->ClassRef : nullptr;
}

namespace {
void registerLibraryClasses(TBasaltClassRegistry& registry) {
  const TBasaltClass* classes[] = {
      &TBasaltHashMap::ClassInfo(),   &TBasaltHashSet::ClassInfo(),
      &TBasaltArrayList::ClassInfo(), &TBasaltLinkedList::ClassInfo(),
      &TBasaltReference::ClassInfo(), &TBasaltBinary::ClassInfo(),
      &TBasaltBitmap::ClassInfo(),    &TBasaltIcon::ClassInfo(),
      &TBasaltBoolean::ClassInfo(),   &TBasaltChar::ClassInfo(),
      &TBasaltSmallInt::ClassInfo(),  &TBasaltShortInt::ClassInfo(),
      &TBasaltLongInt::ClassInfo(),   &TBasaltInt64::ClassInfo(),
      &TBasaltByte::ClassInfo(),      &TBasaltWord::ClassInfo(),
      &TBasaltLongWord::ClassInfo(),  &TBasaltSingle::ClassInfo(),
      &TBasaltDouble::ClassInfo(),    &TBasaltExtended::ClassInfo(),
      &TBasaltCurrency::ClassInfo(),  &TBasaltDateTime::ClassInfo(),
      &TBasaltString::ClassInfo(),    &TBasaltGuid::ClassInfo(),
      &TBasaltStringArray::ClassInfo(), &TBasaltIntegerArray::ClassInfo(),
      &TBasaltShortIntMatrix::ClassInfo(), &TBasaltStack::ClassInfo(),
      &TBasaltQueue::ClassInfo()};
  for (const TBasaltClass* c : classes) registry.Register(c);
}
}  // namespace

TBasaltClassRegistry& ClassRegistry() {
  static const std::unique_ptr<TBasaltClassRegistry> registry = [] {
    auto r = std::make_unique<TBasaltClassRegistry>();
    // Works on r directly, since calling ClassRegistry() here would re-enter the static's own
    // initialization.
    registerLibraryClasses(*r);
    return r;
  }();
  return *registry;
}

}  // namespace tessera
