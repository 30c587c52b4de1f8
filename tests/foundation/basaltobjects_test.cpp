/*
 * Checks the foundations of the base library: identity and refused assignment in the root object,
 * the texts of system and socket errors, and the registry that finds a class by name. The registry
 * tests share one process-wide instance, so what a test registers stays for the tests after it.
 * They therefore check that the first owner of a name keeps it.
 */
#include "foundation/basalt/basaltobjects.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "foundation/basalt/basaltboxed.h"
#include "foundation/basalt/basaltmaps.h"

namespace tessera {

namespace {

TEST(BasaltObject, EqualityIsIdentity) {
  // Many objects side by side: no two distinct ones may compare equal.
  std::vector<std::unique_ptr<TBasaltObject>> objects;
  for (int i = 0; i < 1000; ++i) objects.push_back(std::make_unique<TBasaltObject>());
  for (size_t i = 1; i < objects.size(); ++i) {
    EXPECT_FALSE(objects[i - 1]->Equals(*objects[i]));
    EXPECT_TRUE(objects[i]->Equals(*objects[i]));
  }
  // The base class has no order: distinct objects compare as 0 although Equals tells them apart.
  EXPECT_EQ(objects[0]->CompareTo(*objects[1]), 0);
}

TEST(BasaltObject, AssignIsRefusedByTheBase) {
  TBasaltObject a, b;
  try {
    a.Assign(b);
    FAIL();
  } catch (const EBasaltAssignError& e) {
    EXPECT_EQ(e.Message(), "Inhaltszweisung wird nicht unterstützt.");
  }
}

TEST(BasaltExceptions, FamilyAndSystemErrors) {
  EBasaltFileSystemError e = EBasaltFileSystemError::CreateCode(2);
  EXPECT_EQ(e.ErrorCode, 2);
  EXPECT_FALSE(e.SystemText.empty());
  EXPECT_EQ(e.Message(), "Systemfehler (Fehlercode: 2).\r\n" + e.SystemText);
  EBasaltSocketError s = EBasaltSocketError::CreateCode(111);
  // Finding the prefix at position 0 means the message starts with it; the system text behind it
  // is left open.
  EXPECT_EQ(s.Message().rfind("Socketfehler (Fehlercode: 111).\r\n", 0), 0u);

  static_assert(std::is_base_of_v<Exception, EBasaltException>);
  static_assert(std::is_base_of_v<EBasaltWin32Error, EBasaltFileSystemError>);
}

TEST(BasaltExceptions, SocketErrorsCarryTheSocketsText) {
  EXPECT_EQ(EBasaltSocketError::CreateCode(ECONNREFUSED).Message(),
            "Socketfehler (Fehlercode: 111).\r\nConnection refused");
  // Socket texts are found by the Winsock number as well as by errno, and a code that is no socket
  // error gets a general text with its number.
  EXPECT_EQ(EBasaltSocketError::CreateCode(10060).SystemText, "Connection timed out");
  EXPECT_EQ(EBasaltSocketError::CreateCode(ENOENT).SystemText, "Other WinSock error (2)");
  // Translates errno into the Winsock number.
  EXPECT_EQ(SocketCodeOf(EHOSTUNREACH), 10065);
}

// Claims the name of another class, with its own class info and factory, to provoke a clash in the
// registry.
class Renamed : public TBasaltPersistent {
 public:
  static const TBasaltClass& ClassInfo() {
    static const TBasaltClass info{"TBasaltHashMap", &TBasaltPersistent::ClassInfo(),
                                   BASALT_FACTORY(Renamed), {}};
    return info;
  }
  const TBasaltClass& GetClass() const override { return ClassInfo(); }
};

TEST(BasaltClassRegistry, KnowsTheLibraryClassesByExactName) {
  TBasaltClassRegistry& r = ClassRegistry();
  EXPECT_EQ(r.FindClass("TBasaltHashMap"), &TBasaltHashMap::ClassInfo());
  EXPECT_EQ(r.FindClass("TBasaltString"), &TBasaltString::ClassInfo());
  EXPECT_EQ(r.FindClass("tbasalthashmap"), nullptr);
  EXPECT_EQ(r.FindClass("TNichtDa"), nullptr);
  EXPECT_TRUE(r.IsRegistered(&TBasaltGuid::ClassInfo()));
}

TEST(BasaltClassRegistry, FirstRegistrationOfANameStays) {
  TBasaltClassRegistry& r = ClassRegistry();
  // Registering the same class again changes nothing, and a different class under a taken name is
  // ignored without an error.
  r.Register(&TBasaltHashMap::ClassInfo());
  r.Register(&Renamed::ClassInfo());
  EXPECT_EQ(r.FindClass("TBasaltHashMap"), &TBasaltHashMap::ClassInfo());
  // Creating through the registry shows that the factory, too, is still the first one.
  auto made = r.FindClass("TBasaltHashMap")->Create();
  EXPECT_NE(dynamic_cast<TBasaltHashMap*>(made.get()), nullptr);
}

TEST(BasaltClassRegistry, RefusesASecondInstance) {
  TBasaltClassRegistry& first = ClassRegistry();
  try {
    TBasaltClassRegistry second;
    FAIL();
  } catch (const EBasaltSingletonError& e) {
    EXPECT_EQ(e.Message(),
              "Eine zweite Instanz der Klasse \"TBasaltClassRegistry\" ist nicht erlaubt.");
  }
  // The failed constructor must leave the first instance and its entries in place.
  EXPECT_EQ(TBasaltClassRegistry::Instance(), &first);
  EXPECT_NE(first.FindClass("TBasaltHashSet"), nullptr);
}

}  // namespace

}  // namespace tessera
