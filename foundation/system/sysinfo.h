// What the machine and its operating system are, read once; and the sockets library, which
// needs no start-up on POSIX.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/basalt/basaltexceptions.h"  // SocketErrorText

namespace tessera {

class TBasaltSystemInfo {
 public:
  // Full 64-bit figure: a 32-bit one cannot hold the memory of today's machines.
  std::uint64_t PhysicalMemory = 0;
  // Linux fills only ProductName (the distribution's name); the others stay empty.
  std::string ProductId, ProductName, RegisteredOrganization, RegisteredOwner;
  std::uint32_t AllocationGranularity = 0;
  std::uint32_t ProcessorCount = 0;
  int ProcessorKind = 0;  // 0 unknown, 1 32-bit, 2 64-bit, 3 Itanium
  int MajorVersion = 0, MinorVersion = 0, BuildNumber = 0;
  std::string ServicePack;
  int OSKind = 0;  // the kinds name Windows versions; Linux is kind 0 "Unbekannt"
  std::string Edition;

  std::string VersionText() const;
  const char* ProcessorKindName() const;
  const char* OSKindName() const;

  // The running program's full path; empty when it cannot be found.
  static std::string GetApplicationFileName();
  // The file system's id as "XXXX-XXXX" (high word first); empty when it cannot be read.
  static std::string GetVolumeSerialText(const std::string& rootPath);

  // Fills the fields from the kernel's release ("6.1.0-18-amd64"), the machine name
  // ("x86_64") and the distribution's name.
  void Fill(const std::string& release, const std::string& machine, const std::string& osName);

 private:
  friend const TBasaltSystemInfo& SystemInfo();
  TBasaltSystemInfo() = default;
  void ReadSystem();
};

// The system information, read at the first call.
const TBasaltSystemInfo& SystemInfo();

// The sockets library. POSIX sockets need no start-up, so nothing here can fail.
struct TBasaltSocketLibrary {
  std::string Description = "POSIX sockets";
  std::uint16_t HighVersion = 0x0202;
  std::uint16_t MaxSockets = 0;
  std::uint16_t MaxUdpDatagram = 0;
};
const TBasaltSocketLibrary& SocketLibrary();

}  // namespace tessera
