#include "foundation/net/basaltupdatechecker.h"

#include <fmt/printf.h>
#include <pugixml.hpp>

#include <cctype>

#include "foundation/basalt/basaltexceptions.h"
#include "foundation/basalt/basaltmsgbox.h"
#include "foundation/basalt/basaltstrings.h"
#include "foundation/system/filesystem.h"
#include "foundation/system/process.h"
#include "foundation/settings/registry.h"
#include "foundation/system/sysinfo.h"
#include "foundation/core/systemerror.h"
#include "foundation/core/text.h"
#include "foundation/io/filecontents.h"
#include "foundation/core/userservices.h"

namespace tessera {

using tessera::TBasaltURI;

namespace {

constexpr const char* kNoCheck = msg::UpdateCheckImpossible;
constexpr const char* kCaption = "Tessera";
constexpr const char* kFound = "Es wurde ein neues Update gefunden.";
constexpr const char* kAskUpdate = "Möchten Sie von Version %s auf die neue Version %s aktualisieren?";
constexpr const char* kCurrent = "Die installierte Version %s ist aktuell.";
constexpr const char* kNoAccess = "Konnte auf Update-Info-Datei \"%s\" nicht zugreifen.";
constexpr const char* kNoUpdater =
    "Das Update kann nicht automatisch installiert werden, weil kein Aktualisierungsprogramm "
    "eingerichtet ist.\nDas Paket liegt unter:\n%s";

int32_t parseSize(const char* text) {
  try {
    size_t used = 0;
    long long v = std::stoll(text, &used, 10);
    if (used != std::char_traits<char>::length(text) || v < INT32_MIN || v > INT32_MAX) return 0;
    return static_cast<int32_t>(v);
  } catch (const std::exception&) {
    return 0;  // not a number
  }
}

// "%20" and the like of a file URL's path.
std::string unescapePath(const std::string& path) {
  std::string out;
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size() && std::isxdigit(static_cast<unsigned char>(path[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(path[i + 2]))) {
      out.push_back(static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(path[i]);
    }
  }
  return out;
}

// The file's text, or an error that names the file and why it could not be read.
std::string readWholeFile(const std::string& fileName) {
  std::string text;
  if (int err = ReadFileContents(fileName, text))
    throw tessera::net::EFetchError(fmt::sprintf("%s: %s", fileName, SystemErrorText(err)));
  return text;
}

}  // namespace

BASALT_DEFINE_CLASS(TBasaltUpdateInfo, TBasaltObject, nullptr, {})

// ---------------------------------------------------------------- TBasaltUpdateInfos

TBasaltUpdateInfo* TBasaltUpdateInfos::Item(int index) {
  return static_cast<TBasaltUpdateInfo*>(Items.Get(index));
}

void TBasaltUpdateInfos::LoadFromFile(const std::string& fileName) {
  std::string text;
  if (int err = ReadFileContents(fileName, text))
    throw EBasaltUpdateCheckerError(kNoCheck, fmt::sprintf("%s: %s", fileName, SystemErrorText(err)));
  LoadFromText(text);
}

void TBasaltUpdateInfos::LoadFromStream(TStream& stream) {
  std::string text(static_cast<size_t>(stream.Remaining()), '\0');
  stream.ReadBuffer(text.data(), text.size());
  LoadFromText(text);
}

void TBasaltUpdateInfos::LoadFromText(const std::string& document) {
  Items.Clear();
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(document.data(), document.size());
  if (!parsed)
    throw EConvertError(fmt::sprintf("Die Update-Info-Datei ist kein gültiges XML (%s an Stelle %d).",
                                     parsed.description(), static_cast<int>(parsed.offset)));
  pugi::xml_node root = doc.document_element();
  for (pugi::xml_node product : root.children()) {
    if (product.type() != pugi::node_element ||
        !tessera::text::sameAscii(product.name(), "Product"))
      continue;
    if (!product.first_child()) continue;
    TGuid code;
    tessera::basalt::fromText(product.attribute("Code").as_string(), code);
    for (pugi::xml_node package : product.children()) {
      if (package.type() != pugi::node_element ||
          !tessera::text::sameAscii(package.name(), "Package"))
        continue;
      auto info = std::make_unique<TBasaltUpdateInfo>();
      info->ProductCode = code;
      info->Version = package.attribute("Version").as_string();
      info->Minimum = package.attribute("Minimum").as_string();
      info->Size = parseSize(package.attribute("Size").as_string());
      info->Link.SetURI(package.attribute("Link").as_string());
      Items.Add(info.release());
    }
  }
}

// ---------------------------------------------------------------- TBasaltUpdateChecker

TBasaltUpdateChecker::TBasaltUpdateChecker(const TGuid& productCode, std::string installedVersion)
    : ProductCode(productCode), InstalledVersion(std::move(installedVersion)) {}

TBasaltUpdateInfo* TBasaltUpdateChecker::GetUpdateInfo() {
  return Infos && FoundIndex >= 0 ? Infos->Item(FoundIndex) : nullptr;
}

bool TBasaltUpdateChecker::Check(const std::string& location) {
  return CheckURI(TBasaltURI(location));
}

std::string TBasaltUpdateChecker::Load(const TBasaltURI& uri) {
  using namespace tessera::net;
  if (uri.IsLocal()) {
    return readWholeFile(uri.LocalPath);
  }
  const std::string protocol = tessera::text::asciiLower(uri.Protocol);
  if (protocol == "ftp") {
    int port = 21;
    try {
      size_t used = 0;
      port = std::stoi(uri.Port, &used);
      if (used != uri.Port.size()) port = 21;
    } catch (const std::exception&) {
      port = 21;  // not a number
    }
    return fetchFtp(uri.Host, port, uri.Path + uri.Document, {uri.Username, uri.Password},
                    Transfer);
  }
  if (protocol == "http" || protocol == "https") return fetchHttp(uri.GetURI(), Transfer);
  if (protocol == "file") {
    TBasaltURI local(unescapePath(uri.Path + uri.Document));
    if (local.IsLocal()) return Load(local);
  }
  // Nothing could be read: that is no answer to "is there an update".
  throw EFetchError("Unbekanntes Protokoll: " + uri.Protocol);
}

bool TBasaltUpdateChecker::CheckURI(const TBasaltURI& uri) {
  tessera::BusyScope busy;
  Infos.reset();
  FoundIndex = -1;
  try {
    auto infos = std::make_unique<TBasaltUpdateInfos>();
    infos->LoadFromText(Load(uri));
    Infos = std::move(infos);
  } catch (const std::exception& e) {
    throw EBasaltUpdateCheckerError(kNoCheck, e.what());
  }
  for (int i = 0; i < Infos->Count(); ++i) {
    TBasaltUpdateInfo* info = Infos->Item(i);
    if (info->ProductCode == ProductCode &&
        tessera::CompareVersion(info->Version, InstalledVersion) > 0 &&
        (info->Minimum.empty() ||
         tessera::CompareVersion(info->Minimum, InstalledVersion) <= 0)) {
      FoundIndex = i;
      return true;
    }
  }
  Infos.reset();
  return false;
}

// ---------------------------------------------------------------- TBasaltUpdateLauncher

TBasaltUpdateLauncher::TBasaltUpdateLauncher(std::string updaterFileName)
    : UpdaterFileName(std::move(updaterFileName)),
      ApplicationFileName(tessera::TBasaltSystemInfo::GetApplicationFileName()) {}

bool TBasaltUpdateLauncher::Execute() const {
  std::vector<std::string> fields = {Link, std::to_string(Size), ProductName, ProductTitle,
                                     ApplicationFileName};
  // The updater's command line quotes each field; one that holds a quote could not be passed on.
  for (const auto& f : fields)
    if (f.find('"') != std::string::npos) return false;
  if (UpdaterFileName.empty()) return false;
  tessera::TBasaltFileLauncher launcher(UpdaterFileName);
  launcher.Parameters = std::move(fields);
  return launcher.Execute();
}

std::string GetUpdaterFileName() {
  auto folder = tessera::TheRegistry().ReadString(tessera::RegRoot::LocalMachine,
                                                  "Software\\Orvane Software\\Basalt Update",
                                                  "BinFolder");
  if (!folder || folder->empty()) return "";
  return tessera::TBasaltFilePath::Combine(*folder, "BasaltUpdate.exe");
}

std::string MaskedLocation(const std::string& location) {
  TBasaltURI uri(location);
  if (uri.IsLocal() || uri.Password.empty()) return location;
  uri.Password = "****";
  return uri.GetURI();
}

bool CheckForUpdate(const std::string& location, bool reportIfCurrent, const UpdateProduct& product,
                    const tessera::net::FetchOptions& transfer) {
  TBasaltUpdateChecker checker(product.code, product.version);
  checker.Transfer = transfer;
  try {
    if (checker.Check(location)) {
      TBasaltUpdateInfo* info = checker.GetUpdateInfo();
      std::string updater = GetUpdaterFileName();
      if (updater.empty()) {
        tessera::ShowInfoMessage(kCaption, std::string(kFound) + "\n\n" +
                                               fmt::sprintf(kNoUpdater, info->Link.GetURI()));
        return false;
      }
      std::string question = std::string(kFound) + "\n\r\r" +
                             fmt::sprintf(kAskUpdate, product.version, info->Version);
      if (tessera::AskQuestion(kCaption, question, false) != tessera::mbrYes) return false;
      TBasaltUpdateLauncher launcher(updater);
      launcher.Link = info->Link.GetURI();
      launcher.Size = info->Size;
      launcher.ProductName = product.name;
      launcher.ProductTitle = product.name;
      return launcher.Execute();
    }
    if (reportIfCurrent)
      tessera::ShowInfoMessage(kCaption, fmt::sprintf(kCurrent, product.version));
    return false;
  } catch (const std::exception&) {
    tessera::ShowInfoMessage(kCaption, fmt::sprintf(kNoAccess, MaskedLocation(location)));
    return false;
  }
}

}  // namespace tessera
