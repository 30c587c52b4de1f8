// Fetches one document from an FTP, HTTP or HTTPS location into memory, with time-outs, so that
// an unreachable server can never hang the program.
#pragma once

#include <string>

#include "foundation/core/errors.h"

namespace tessera {

namespace net {

struct FetchOptions {
  long connectTimeoutSeconds = 10;
  long totalTimeoutSeconds = 30;
  // Certificates to trust for HTTPS in place of the system's; empty: the system's.
  std::string caFile;
  // Refuse documents larger than this, so a hostile server cannot exhaust memory.
  size_t maxBytes = 16 * 1024 * 1024;
};

struct FtpLogin {
  std::string user;      // empty: "anonymous"
  std::string password;
};

class EFetchError : public Exception {
  using Exception::Exception;
};

// HTTP and HTTPS (with certificate and host checks): the whole URL.
std::string fetchHttp(const std::string& url, const FetchOptions& options = {});

// FTP in passive binary mode: changes to the folder of the path and fetches the file at its end.
std::string fetchFtp(const std::string& host, int port, const std::string& path,
                     const FtpLogin& login, const FetchOptions& options = {});

}  // namespace net

}  // namespace tessera
