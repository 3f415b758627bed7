#pragma once
// HTTP GET through libcurl, for the remote configuration and the ad-script probe. TLS peers and host
// names are verified, only http and https are spoken, a request has a connect and a total time limit and
// a size limit, and nothing is retried. Blocking: call it from a worker thread, never the main thread.
#include <string>

namespace jd {

struct HttpResult {
    bool transportOk = false;  // an answer came (any status)
    long status = 0;
    std::string body;
    std::string error;  // what went wrong, for the log
    bool success() const { return transportOk && status >= 200 && status < 300; }
};

struct HttpRequest {
    std::string url;
    double connectSeconds = 3.0;
    double totalSeconds = 5.0;
    size_t maxBytes = 64 * 1024;
};

HttpResult HttpGet(const HttpRequest& request);

// A result as one line of a recording (every field: a new field of HttpResult goes here too), and back.
std::string WriteHttpResult(const HttpResult& r);
bool ReadHttpResult(const std::string& line, HttpResult& r);

}  // namespace jd
