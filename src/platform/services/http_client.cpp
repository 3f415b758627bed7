/*
 * Performs one blocking GET through libcurl and sorts the outcome into an HttpFailure. HttpGet
 * passes the address through HttpAddressProblem, lets libcurl stream the body through Write into
 * the result's own string, and last hands the result code, status and size flag to ClassifyHttp.
 * GlobalInit has to come before any other libcurl call, so both functions that open a libcurl
 * handle start with it. HttpGetAsync runs the same blocking call as an AsyncTask job.
 */
#include "platform/services/http_client.hpp"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/core/log.hpp"
#include "platform/services/async_task.hpp"

namespace jd {

namespace {
// Links Write to one HttpGet call: body points into that call's result, so a sink must not outlive
// it. libcurl reports a stop by Write as a general write error, and tooBig is what tells that it
// was for size.
struct Sink {
    std::string* body;
    size_t max;
    bool tooBig = false;
};

// libcurl calls this for each piece of the body; returning fewer bytes than were handed in aborts
// the transfer. With max 65536 and 65000 bytes held, a piece of 536 still fits, while one of 537
// sets tooBig and none of it is stored.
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

// Owns a string allocated by curl_url_get, which has to be released with curl_free. A part that
// was never filled stays null, which curl_free accepts.
struct UrlPart {
    char* text = nullptr;
    ~UrlPart() { curl_free(text); }
};

}  // namespace

std::string HttpAddressProblem(std::string_view url) {
    GlobalInit();
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), &curl_url_cleanup);
    // The copy supplies the terminating zero that a string_view does not promise. With flags 0
    // libcurl guesses no scheme, so "example.com/a" is refused here.
    if (!u || curl_url_set(u.get(), CURLUPART_URL, std::string(url).c_str(), 0) != CURLUE_OK)
        return "it is not an address";
    UrlPart scheme, host;
    if (curl_url_get(u.get(), CURLUPART_SCHEME, &scheme.text, 0) != CURLUE_OK ||
        curl_url_get(u.get(), CURLUPART_HOST, &host.text, 0) != CURLUE_OK)
        return "it names no host";
    return HttpSchemeProblem(scheme.text, host.text);
}

HttpFailure ClassifyHttp(int curlCode, long status, bool tooBig) {
    // Tested first because a transfer stopped by Write ends in a write error, which the switch
    // below would turn into Other.
    if (tooBig) return HttpFailure::TooBig;
    switch (CURLcode(curlCode)) {
        // The status counts only once the transfer itself succeeded: 204 gives None, 404 gives
        // Status.
        case CURLE_OK: return status >= 200 && status < 300 ? HttpFailure::None : HttpFailure::Status;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpFailure::Resolve;
        case CURLE_COULDNT_CONNECT: return HttpFailure::Connect;
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM: return HttpFailure::Dropped;
        case CURLE_OPERATION_TIMEDOUT: return HttpFailure::Timeout;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT: return HttpFailure::Tls;
        case CURLE_FILESIZE_EXCEEDED: return HttpFailure::TooBig;
        case CURLE_UNSUPPORTED_PROTOCOL:
        // A redirect to a scheme outside the redirect list ends as an unsupported protocol, so a
        // hop from https to http lands here.
        case CURLE_TOO_MANY_REDIRECTS: return HttpFailure::Refused;
        default: return HttpFailure::Other;
    }
}

HttpResult HttpGet(const HttpRequest& req) {
    GlobalInit();
    HttpResult r;
    if (std::string problem = HttpAddressProblem(req.url); !problem.empty()) {
        r.failure = HttpFailure::Refused;
        r.error = "'" + req.url + "' is not requested: " + problem;
        return r;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        // failure keeps its default, Other, on this path.
        r.error = "libcurl could not start a request";
        return r;
    }
    Sink sink{&r.body, req.maxBytes};
    char err[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, req.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");  // http passed the loopback test above
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for time limits, which is unsafe when requests run on
    // worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Whole milliseconds: 3.0 s becomes 3000. To libcurl 0 means its default limit here and no
    // limit at all for the total time, so neither setting should fall below 0.001.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(req.connectSeconds * 1000));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(req.totalSeconds * 1000));
    // Ends the transfer early when the server announces too large a length; Write catches answers
    // that announce none.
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
        // What Write stored before the stop is only the start of the answer.
        r.body.clear();
    } else {
        // libcurl may leave the buffer empty, in which case the general text for the code is used.
        r.error = err[0] ? std::string(err) : std::string(curl_easy_strerror(code));
    }
    r.failure = ClassifyHttp(int(code), r.status, sink.tooBig);
    curl_easy_cleanup(curl);
    return r;
}


void HttpGetAsync(std::string source, const HttpRequest& request, std::function<void(const HttpResult&)> done,
                  double answerSeconds, bool deterministic) {
    // The request is captured by value because the job may run after the caller's object is gone.
    AsyncTask::Run(std::move(source), [request] { return HttpGet(request); }, std::move(done), answerSeconds, deterministic);
}

}  // namespace jd
