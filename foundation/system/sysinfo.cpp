/*
 * Asks the kernel, procfs and os-release for the machine's data and keeps it in one constant
 * object. The first call of SystemInfo() runs ReadSystem, which takes memory and processor figures
 * from sysconf and passes the uname strings to Fill, where they become numbers and kinds. The kind
 * values index the name tables below, so the tables, their range checks and the values Fill
 * assigns must change together.
 */
#include "foundation/system/sysinfo.h"

#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <fmt/printf.h>
#include <fstream>
#include <map>

namespace tessera {

namespace {

const char* const kProcessorKinds[] = {"Unbekannt", "32-Bit", "64-Bit",
                                       "Intel Itanium Processor Family"};
const char* const kOSKinds[] = {"Unbekannt",          "Windows 2000",   "Windows 2000 Server",
                                "Windows XP",         "Windows 2003 Server", "Windows Vista",
                                "Windows 2008 Server", "Windows 7",     "Windows 2008 Server R2"};

// The distribution's name from os-release, e.g. "Debian GNU/Linux 12 (bookworm)".
std::string OsReleaseName() {
  for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      // rfind from position 0 tests the start of the line alone, and 12 is the length of
      // "PRETTY_NAME="; a file without such a line sends the outer loop on to the next one.
      if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
      std::string value = line.substr(12);
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
        value = value.substr(1, value.size() - 2);
      return value;
    }
  }
  return "Linux";
}

}  // namespace

std::string TBasaltSystemInfo::VersionText() const {
  if (ServicePack.empty()) return fmt::sprintf("%d.%d.%d", MajorVersion, MinorVersion, BuildNumber);
  return fmt::sprintf("%d.%d.%d (%s)", MajorVersion, MinorVersion, BuildNumber, ServicePack);
}

const char* TBasaltSystemInfo::ProcessorKindName() const {
  return kProcessorKinds[ProcessorKind >= 0 && ProcessorKind < 4 ? ProcessorKind : 0];
}

const char* TBasaltSystemInfo::OSKindName() const {
  return kOSKinds[OSKind >= 0 && OSKind < 9 ? OSKind : 0];
}

void TBasaltSystemInfo::Fill(const std::string& release, const std::string& machine,
                             const std::string& osName) {
  // With "6.1.0-18-amd64" the fields become 6, 1 and 0, the scan stops at the first "-", and
  // ServicePack ends up as "18-amd64". With "6.1-rc1" the build number stays 0.
  MajorVersion = MinorVersion = BuildNumber = 0;
  int* fields[] = {&MajorVersion, &MinorVersion, &BuildNumber};
  size_t pos = 0;
  for (int* field : fields) {
    size_t end = pos;
    while (end < release.size() && release[end] >= '0' && release[end] <= '9') ++end;
    // Without a digit this field and the following ones stay 0. The cut to nine digits below keeps
    // std::stoi within the range of int.
    if (end == pos) break;
    *field = std::stoi(release.substr(pos, std::min<size_t>(end - pos, 9)));
    if (end >= release.size() || release[end] != '.') {
      pos = end;
      break;
    }
    pos = end + 1;
  }
  // What follows the numbers ("-18-amd64") stands where a service pack stood.
  ServicePack = pos < release.size() ? release.substr(pos) : "";
  if (!ServicePack.empty() && (ServicePack[0] == '-' || ServicePack[0] == '.'))
    ServicePack.erase(0, 1);
  static const std::map<std::string, int> kinds = {
      {"x86_64", 2}, {"aarch64", 2}, {"ppc64le", 2}, {"s390x", 2}, {"riscv64", 2},
      {"i386", 1},   {"i486", 1},    {"i586", 1},    {"i686", 1},  {"armv7l", 1}, {"ia64", 3}};
  // An unlisted machine name, such as the empty one after a failed uname, gives kind 0.
  auto it = kinds.find(machine);
  ProcessorKind = it == kinds.end() ? 0 : it->second;
  ProductName = osName;
  OSKind = 0;
  Edition.clear();
}

void TBasaltSystemInfo::ReadSystem() {
  long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
  // sysconf answers -1 for a value it cannot tell; the memory then keeps its 0, while the
  // processor count below falls back to 1.
  if (pages > 0 && pageSize > 0)
    PhysicalMemory = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
  AllocationGranularity = pageSize > 0 ? static_cast<std::uint32_t>(pageSize) : 0;
  long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
  ProcessorCount = cpus > 0 ? static_cast<std::uint32_t>(cpus) : 1;
  utsname uts{};
  if (::uname(&uts) == 0) {
    Fill(uts.release, uts.machine, OsReleaseName());
  } else {
    Fill("", "", OsReleaseName());
  }
}

const TBasaltSystemInfo& SystemInfo() {
  // A local static is initialised once, even when several threads make the first call together;
  // the values are not refreshed later.
  static const TBasaltSystemInfo info = [] {
    TBasaltSystemInfo created;
    created.ReadSystem();
    return created;
  }();
  return info;
}

std::string TBasaltSystemInfo::GetApplicationFileName() {
  char buffer[4096];
  // readlink writes no terminating zero, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

std::string TBasaltSystemInfo::GetVolumeSerialText(const std::string& rootPath) {
  struct statvfs st {};
  if (rootPath.empty() || ::statvfs(rootPath.c_str(), &st) != 0) return "";
  // The cast keeps the low 32 bits: 0x1234ABCD is shown as "1234-ABCD".
  auto serial = static_cast<std::uint32_t>(st.f_fsid);
  return fmt::sprintf("%04X-%04X", serial >> 16, serial & 0xFFFF);
}

const TBasaltSocketLibrary& SocketLibrary() {
  static const TBasaltSocketLibrary library;
  return library;
}

}  // namespace tessera
