// HTTP GET in the browser: the page's fetch (web/pre.js), with the desktop client's limits and checks:
// the same addresses (HttpSchemeProblem on the browser's own parse of them), redirects only to https, a
// time limit until the answer's headers and one for the whole answer, a size limit, the status checked
// by HttpResult::success. The browser verifies TLS peers and host names itself, and an address on
// another site must allow this page (CORS).
#include <emscripten.h>

#include <map>
#include <memory>
#include <string_view>

#include "platform/services/async_task.hpp"
#include "platform/services/http_client.hpp"

extern "C" {
// Writes "scheme host" of `url` as the browser reads it (without the scheme's colon), "" when it is not
// an address; returns the length it needed.
int jd_web_url_parts(const char* url, char* out, int size);
void jd_web_fetch(int id, const char* url, double headerSeconds, double totalSeconds, double maxBytes);
}

namespace jd {

namespace {
std::map<int, AsyncTask::Finish> g_requests;  // answers still to come, by the page's request number
int g_nextId = 1;

HttpResult Refused(const std::string& url, const std::string& why) {
    HttpResult r;
    r.failure = HttpFailure::Refused;
    r.error = "'" + url + "' is not requested: " + why;
    return r;
}

HttpFailure FailureNamed(std::string_view name) {
    for (HttpFailure f : {HttpFailure::None, HttpFailure::Status, HttpFailure::Resolve, HttpFailure::Connect,
                          HttpFailure::Dropped, HttpFailure::Timeout, HttpFailure::Tls, HttpFailure::TooBig,
                          HttpFailure::Refused})
        if (name == HttpFailureName(f)) return f;
    return HttpFailure::Other;
}
}  // namespace

std::string HttpAddressProblem(std::string_view url) {
    char parts[512];
    const std::string text(url);
    const int n = jd_web_url_parts(text.c_str(), parts, int(sizeof parts));
    if (n <= 0) return "it is not an address";
    if (n >= int(sizeof parts)) return "it names no host";  // a host longer than any there is
    const std::string_view both(parts, size_t(n));
    const size_t space = both.find(' ');
    if (space == std::string_view::npos || space + 1 == both.size()) return "it names no host";
    return HttpSchemeProblem(both.substr(0, space), both.substr(space + 1));
}

HttpResult HttpGet(const HttpRequest& request) {
    return Refused(request.url, "a request that blocks cannot be made in the browser (HttpGetAsync makes it)");
}

void HttpGetAsync(std::string source, const HttpRequest& request, std::function<void(const HttpResult&)> done,
                  double answerSeconds, bool deterministic) {
    AsyncTask::Start(
        std::move(source),
        [request](AsyncTask::Finish finish) {
            if (std::string problem = HttpAddressProblem(request.url); !problem.empty()) {
                finish(Refused(request.url, problem));
                return;
            }
            const int id = g_nextId++;
            g_requests[id] = std::move(finish);
            jd_web_fetch(id, request.url.c_str(), request.connectSeconds, request.totalSeconds, double(request.maxBytes));
        },
        std::move(done), answerSeconds, deterministic);
}

}  // namespace jd

// The page's answer to jd_web_fetch, between frames: the failure by its name (HttpFailureName), the
// status and body of an answer, and what went wrong.
extern "C" EMSCRIPTEN_KEEPALIVE void jd_web_fetch_done(int id, const char* failure, int status, const char* body,
                                                       int length, const char* error) {
    auto it = jd::g_requests.find(id);
    if (it == jd::g_requests.end()) return;
    jd::AsyncTask::Finish finish = std::move(it->second);
    jd::g_requests.erase(it);
    jd::HttpResult r;
    r.failure = jd::FailureNamed(failure ? failure : "");
    r.transportOk = r.failure == jd::HttpFailure::None || r.failure == jd::HttpFailure::Status;
    r.status = status;
    if (body && length > 0) r.body.assign(body, size_t(length));
    if (error) r.error = error;
    finish(std::move(r));
}
