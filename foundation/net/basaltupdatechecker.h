// Finds a newer package of the running program in the update information and starts the
// updater for it.
#pragma once

#include <memory>
#include <string>

#include "foundation/basalt/basaltboxed.h"
#include "foundation/basalt/basaltlists.h"
#include "foundation/basalt/basaltobjects.h"
#include "foundation/io/stream.h"
#include "foundation/net/uri.h"
#include "foundation/net/urlfetch.h"

namespace tessera {

// One package of the update information.
class TBasaltUpdateInfo : public TBasaltObject {
  BASALT_CLASS(TBasaltUpdateInfo)
  TGuid ProductCode;
  std::string Version;
  std::string Minimum;
  int32_t Size = -1;
  tessera::TBasaltURI Link;
};

// The packages of an update-info document, in document order.
class TBasaltUpdateInfos {
 public:
  TBasaltArrayList Items{true};

  void LoadFromFile(const std::string& fileName);
  void LoadFromStream(TStream& stream);
  void LoadFromText(const std::string& document);
  int Count() const { return Items.Count(); }
  TBasaltUpdateInfo* Item(int index);
};

class TBasaltUpdateChecker {
 public:
  TBasaltUpdateChecker(const TGuid& productCode, std::string installedVersion);

  bool Check(const std::string& location);
  bool CheckURI(const tessera::TBasaltURI& uri);
  // The package found by the last check; none after a check that found nothing.
  TBasaltUpdateInfo* GetUpdateInfo();

  TGuid ProductCode;
  std::string InstalledVersion;
  std::unique_ptr<TBasaltUpdateInfos> Infos;
  int FoundIndex = -1;
  // Time-outs and trusted certificates of the transfers.
  tessera::net::FetchOptions Transfer;

 private:
  std::string Load(const tessera::TBasaltURI& uri);
};

class TBasaltUpdateLauncher {
 public:
  explicit TBasaltUpdateLauncher(std::string updaterFileName);

  std::string UpdaterFileName;
  std::string Link;
  int32_t Size = -1;
  std::string ProductName;
  std::string ProductTitle;
  std::string ApplicationFileName;

  // Starts the updater with the five fields as its arguments and does not wait for it.
  bool Execute() const;
};

// The updater in the folder of the machine key "Software\Orvane Software\Basalt Update";
// empty when no folder is set.
std::string GetUpdaterFileName();

// Who asks: each program names its own product.
struct UpdateProduct {
  TGuid code;
  std::string version;
  std::string name;
};

// Asks the user and starts the updater; true only when it was started.
bool CheckForUpdate(const std::string& location, bool reportIfCurrent, const UpdateProduct& product,
                    const tessera::net::FetchOptions& transfer = {});

// The location as it may be shown: a password in it is masked.
std::string MaskedLocation(const std::string& location);

}  // namespace tessera
