// What both HTTP clients share (the desktop's libcurl one and the browser's fetch one): the names of the
// kinds of failure, the rule for which addresses are requested, and a result as a line of a recording.
#include <sstream>

#include "platform/core/file_text.hpp"
#include "platform/core/log.hpp"
#include "platform/services/http_client.hpp"

namespace jd {

namespace {
bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8, as four decimal numbers (libcurl and the browser have normalised the address form).
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.') ++dots;
        else if (c < '0' || c > '9') return false;
    }
    return dots == 3;
}
}  // namespace

const char* HttpFailureName(HttpFailure f) {
    switch (f) {
        case HttpFailure::None: return "none";
        case HttpFailure::Status: return "status";
        case HttpFailure::Resolve: return "resolve";
        case HttpFailure::Connect: return "connect";
        case HttpFailure::Dropped: return "dropped";
        case HttpFailure::Timeout: return "timeout";
        case HttpFailure::Tls: return "tls";
        case HttpFailure::TooBig: return "too big";
        case HttpFailure::Refused: return "refused";
        case HttpFailure::Other: return "other";
    }
    return "other";
}

std::string HttpSchemeProblem(std::string_view scheme, std::string_view host) {
    if (scheme == "https") return {};
    if (scheme == "http") {
        if (IsLoopbackHost(host)) return {};
        return "plain http is only for this machine's loopback addresses; use https";
    }
    return "only https addresses are requested";
}

std::string WriteHttpResult(const HttpResult& r) {
    return Str(r.transportOk ? 1 : 0, ' ', r.status, ' ', int(r.failure), ' ', WriteWord(r.error), ' ',
               WriteWord(r.body));
}

bool ReadHttpResult(const std::string& line, HttpResult& r) {
    std::istringstream in(line);
    int ok = -1, failure = -1;
    std::string error, body, extra;
    r = {};
    if (!(in >> ok >> r.status >> failure >> error >> body) || (ok != 0 && ok != 1) || (in >> extra)) return false;
    if (failure < int(HttpFailure::None) || failure > int(HttpFailure::Other)) return false;
    r.transportOk = ok == 1;
    r.failure = HttpFailure(failure);
    return ReadWord(error, r.error) && ReadWord(body, r.body);
}

}  // namespace jd
