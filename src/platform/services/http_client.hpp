#pragma once
// HTTP GET for the remote configuration and the ad-script probe: through libcurl on the desktop, through
// the page's fetch in the browser. Addresses are https; plain http only to this machine's loopback
// addresses (tests serve there). TLS peers and host names are verified, redirects stay on https, a
// request has a connect and a total time limit and a size limit, and nothing is retried.
#include <functional>
#include <string>
#include <string_view>

namespace jd {

// What kind of failure a request met, told apart by libcurl's error code (never by its message).
enum class HttpFailure {
    None,     // an answer with a success status
    Status,   // an answer, but not a success (404, 503, ...)
    Resolve,  // the host name did not resolve
    Connect,  // no connection to the address
    Dropped,  // connected, but the answer was cut off or never came (empty reply, reset)
    Timeout,  // out of time, connecting or later
    Tls,      // the secure connection failed (handshake, certificate)
    TooBig,   // the answer was larger than allowed
    Refused,  // the address is not one we request (not https, or http beyond loopback): nothing was sent
    Other,
};
const char* HttpFailureName(HttpFailure f);

struct HttpResult {
    bool transportOk = false;  // an answer came (any status)
    long status = 0;
    std::string body;
    std::string error;  // what went wrong, for the log
    HttpFailure failure = HttpFailure::Other;
    bool success() const { return transportOk && status >= 200 && status < 300; }
};

struct HttpRequest {
    std::string url;
    double connectSeconds = 3.0;
    double totalSeconds = 5.0;
    size_t maxBytes = 64 * 1024;
};

// Blocking: call it from a worker thread, never the main thread. Not in the browser, which cannot block:
// there it answers that it was refused.
HttpResult HttpGet(const HttpRequest& request);

// The request without blocking anyone, as the outside answer of `source` (AsyncTask: `done` on the main
// thread in a later frame, recorded and replayed).
void HttpGetAsync(std::string source, const HttpRequest& request, std::function<void(const HttpResult&)> done,
                  double answerSeconds, bool deterministic);

// A result as one line of a recording (every field: a new field of HttpResult goes here too), and back.
std::string WriteHttpResult(const HttpResult& r);
bool ReadHttpResult(const std::string& line, HttpResult& r);

// Why an address is not requested ("" when it is): https anywhere, http only to 127.0.0.0/8, ::1 or
// localhost.
std::string HttpAddressProblem(std::string_view url);
// That rule, for an address the platform's own parser (libcurl's, the browser's) has split.
std::string HttpSchemeProblem(std::string_view scheme, std::string_view host);
// The kind of a finished transfer: libcurl's result code (CURLcode), the answer's status, and whether
// the transfer was stopped for its size.
HttpFailure ClassifyHttp(int curlCode, long status, bool tooBig);

}  // namespace jd
