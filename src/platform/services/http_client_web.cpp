// HTTP GET in the browser: the page's fetch (web/library_jellydash.js), with the desktop client's limits
// and checks: http and https only, redirects only to https, a time limit until the answer's headers and
// one for the whole answer, a size limit, the status checked by HttpResult::success. The browser itself
// verifies TLS peers and host names, and a cross-origin address must allow this page (CORS).
#include <emscripten.h>

#include <map>
#include <memory>

#include "platform/core/log.hpp"
#include "platform/services/async_task.hpp"
#include "platform/services/http_client.hpp"

extern "C" void jd_web_fetch(int id, const char* url, double headerSeconds, double totalSeconds, double maxBytes);

namespace jd {

namespace {
struct Request {
    HttpResult result;
    AsyncTask::Finish finish;
};
std::map<int, std::shared_ptr<Request>> g_requests;
int g_nextId = 1;

bool Speakable(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }
}  // namespace

HttpResult HttpGet(const HttpRequest& request) {
    HttpResult r;
    r.error = "a blocking request cannot be made in the browser (HttpGetAsync makes it)";
    return r;
}

void HttpGetAsync(const HttpRequest& request, std::function<void(HttpResult)> done, double answerSeconds,
                  bool deterministic) {
    auto req = std::make_shared<Request>();
    AsyncTask::Start(
        [req, request](AsyncTask::Finish finish) {
            if (!Speakable(request.url)) {
                req->result.error = "only http and https addresses are fetched";
                finish();
                return;
            }
            req->finish = std::move(finish);
            const int id = g_nextId++;
            g_requests[id] = req;
            jd_web_fetch(id, request.url.c_str(), request.connectSeconds, request.totalSeconds, double(request.maxBytes));
        },
        [req, done = std::move(done)] {
            if (done) done(std::move(req->result));
        },
        answerSeconds, deterministic);
}

}  // namespace jd

// The page's answer to jd_web_fetch, between frames. `transportOk` 0: `error` says why no answer came.
extern "C" EMSCRIPTEN_KEEPALIVE void jd_web_fetch_done(int id, int transportOk, int status, const char* body,
                                                       int length, const char* error) {
    auto it = jd::g_requests.find(id);
    if (it == jd::g_requests.end()) return;
    std::shared_ptr<jd::Request> req = it->second;
    jd::g_requests.erase(it);
    req->result.transportOk = transportOk != 0;
    req->result.status = status;
    if (body && length > 0) req->result.body.assign(body, size_t(length));
    if (error) req->result.error = error;
    if (req->finish) req->finish();
}
