#pragma once
// HTTP GET for the remote configuration and the ad-script probe: through libcurl on the desktop, through
// the page's fetch in the browser. TLS peers and host names are verified, only http and https are spoken,
// a request has a connect and a total time limit and a size limit, and nothing is retried.
#include <functional>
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

// Blocking: call it from a worker thread, never the main thread. Not in the browser (it cannot block
// there): it answers with an error that says so.
HttpResult HttpGet(const HttpRequest& request);

// The request without blocking anyone: `done` gets the answer on the main thread in a later frame, as an
// AsyncTask's `done` does (a deterministic run takes it in the first frame past answerSeconds).
void HttpGetAsync(const HttpRequest& request, std::function<void(HttpResult)> done, double answerSeconds,
                  bool deterministic);

}  // namespace jd
