#include "foundation/net/urlfetch.h"
#include "foundation/core/errors.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace tessera {

namespace net {
namespace {

struct Sink {
  std::string data;
  size_t limit;
  bool overflow = false;
};

size_t collect(char* ptr, size_t size, size_t nmemb, void* user) {
  auto* sink = static_cast<Sink*>(user);
  size_t n = size * nmemb;
  if (sink->data.size() + n > sink->limit) {
    sink->overflow = true;
    return 0;  // makes curl stop the transfer
  }
  sink->data.append(ptr, n);
  return n;
}

using Handle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

Handle newHandle(const FetchOptions& options) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  Handle h(curl_easy_init(), &curl_easy_cleanup);
  if (!h) throw EFetchError("Die Übertragung konnte nicht vorbereitet werden.");
  curl_easy_setopt(h.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h.get(), CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
  curl_easy_setopt(h.get(), CURLOPT_TIMEOUT, options.totalTimeoutSeconds);
  curl_easy_setopt(h.get(), CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h.get(), CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.caFile.empty()) curl_easy_setopt(h.get(), CURLOPT_CAINFO, options.caFile.c_str());
  return h;
}

std::string perform(CURL* h, const FetchOptions& options) {
  Sink sink{{}, options.maxBytes};
  char error[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  CURLcode rc = curl_easy_perform(h);
  if (sink.overflow) throw EFetchError(msg::FileTooLarge);
  if (rc != CURLE_OK) throw EFetchError(error[0] ? error : curl_easy_strerror(rc));
  return std::move(sink.data);
}

}  // namespace

std::string fetchHttp(const std::string& url, const FetchOptions& options) {
  Handle h = newHandle(options);
  curl_easy_setopt(h.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h.get(), CURLOPT_FAILONERROR, 1L);
  return perform(h.get(), options);
}

std::string fetchFtp(const std::string& host, int port, const std::string& path,
                     const FtpLogin& login, const FetchOptions& options) {
  if (host.empty() || host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                             "0123456789.-[]:") != std::string::npos)
    throw EFetchError("Ungültiger Servername: " + host);
  Handle h = newHandle(options);
  // The path goes into the URL escaped piece by piece, so no character of it can change the host.
  std::string escaped;
  size_t start = 0;
  std::string p = path.empty() || path[0] != '/' ? "/" + path : path;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    std::string piece = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    char* e = curl_easy_escape(h.get(), piece.c_str(), static_cast<int>(piece.size()));
    escaped += e ? e : "";
    curl_free(e);
    if (slash == std::string::npos) break;
    escaped += '/';
    start = slash + 1;
  }
  std::string url = "ftp://" + host + ":" + std::to_string(port) + escaped;
  curl_easy_setopt(h.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(h.get(), CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(h.get(), CURLOPT_USERNAME, login.user.empty() ? "anonymous" : login.user.c_str());
  curl_easy_setopt(h.get(), CURLOPT_PASSWORD, login.password.c_str());
  curl_easy_setopt(h.get(), CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
  curl_easy_setopt(h.get(), CURLOPT_TRANSFERTEXT, 0L);  // binary
  curl_easy_setopt(h.get(), CURLOPT_FTPPORT, nullptr);   // passive
  return perform(h.get(), options);
}

}  // namespace net

}  // namespace tessera
