#include "platform/services/http_client.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/core/log.hpp"
#include "platform/services/async_task.hpp"

namespace jd {

namespace {
struct Sink {
    std::string* body;
    size_t max;
    bool tooBig = false;
};

size_t Write(char* data, size_t size, size_t n, void* user) {
    auto* s = static_cast<Sink*>(user);
    size_t bytes = size * n;
    if (s->body->size() + bytes > s->max) {
        s->tooBig = true;
        return 0;  // ends the transfer
    }
    s->body->append(data, bytes);
    return bytes;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

HttpResult HttpGet(const HttpRequest& req) {
    GlobalInit();
    HttpResult r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "libcurl could not start a request";
        return r;
    }
    Sink sink{&r.body, req.maxBytes};
    char err[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(req.connectSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(req.totalSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(req.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, err);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "JellyDash/1.0");
    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        r.transportOk = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    } else if (sink.tooBig || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = Str("answer larger than ", req.maxBytes, " bytes");
        r.body.clear();
    } else {
        r.error = err[0] ? std::string(err) : std::string(curl_easy_strerror(code));
    }
    curl_easy_cleanup(curl);
    return r;
}

void HttpGetAsync(const HttpRequest& request, std::function<void(HttpResult)> done, double answerSeconds,
                  bool deterministic) {
    auto result = std::make_shared<HttpResult>();
    AsyncTask::Run([result, request] { *result = HttpGet(request); },
                   [result, done = std::move(done)] {
                       if (done) done(std::move(*result));
                   },
                   answerSeconds, deterministic);
}

}  // namespace jd
