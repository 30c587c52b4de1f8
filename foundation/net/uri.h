// A location that is either a URL, split into its parts, or a local file path.
#pragma once

#include <string>
#include <string_view>

namespace tessera {

class TBasaltURI {
 public:
  TBasaltURI() = default;
  explicit TBasaltURI(std::string_view text) { SetURI(text); }

  // An absolute path becomes LocalPath; anything else is parsed as a URL
  // protocol://user:password@host:port/path/document?params#bookmark.
  void SetURI(std::string_view text);
  std::string GetURI() const;
  bool IsLocal() const { return !LocalPath.empty(); }

  std::string LocalPath;
  std::string Protocol, Username, Password, Host, Port;
  std::string Path = "/";  // begins and ends with "/"
  std::string Document, Params, Bookmark;
};

}  // namespace tessera
