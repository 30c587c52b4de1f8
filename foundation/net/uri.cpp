#include "foundation/net/uri.h"

#include "foundation/system/filesystem.h"

namespace tessera {

void TBasaltURI::SetURI(std::string_view text) {
  *this = TBasaltURI();
  if (TBasaltFilePath::IsAbsolute(text)) {
    LocalPath = text;
    return;
  }
  std::string rest(text);
  if (size_t hash = rest.find('#'); hash != std::string::npos) {
    Bookmark = rest.substr(hash + 1);
    rest.erase(hash);
  }
  if (size_t q = rest.find('?'); q != std::string::npos) {
    Params = rest.substr(q + 1);
    rest.erase(q);
  }
  if (size_t colon = rest.find("://"); colon != std::string::npos) {
    Protocol = rest.substr(0, colon);
    rest.erase(0, colon + 3);
    size_t slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    rest = slash == std::string::npos ? "" : rest.substr(slash);
    if (size_t at = authority.rfind('@'); at != std::string::npos) {
      std::string user = authority.substr(0, at);
      authority.erase(0, at + 1);
      size_t sep = user.find(':');
      Username = user.substr(0, sep);
      if (sep != std::string::npos) Password = user.substr(sep + 1);
    }
    size_t portSep = authority.rfind(':');
    if (portSep != std::string::npos && authority.find(']', portSep) == std::string::npos) {
      Port = authority.substr(portSep + 1);
      authority.erase(portSep);
    }
    Host = authority;
  }
  size_t last = rest.rfind('/');
  if (last == std::string::npos) {
    Document = rest;
  } else {
    Path = rest.substr(0, last + 1);
    Document = rest.substr(last + 1);
  }
  if (Path.empty() || Path[0] != '/') Path.insert(Path.begin(), '/');
}

std::string TBasaltURI::GetURI() const {
  if (IsLocal()) return LocalPath;
  std::string out;
  if (!Protocol.empty()) out += Protocol + "://";
  if (!Username.empty()) {
    out += Username;
    if (!Password.empty()) out += ":" + Password;
    out += "@";
  }
  out += Host;
  if (!Port.empty()) out += ":" + Port;
  out += Path + Document;
  if (!Params.empty()) out += "?" + Params;
  if (!Bookmark.empty()) out += "#" + Bookmark;
  return out;
}

}  // namespace tessera
