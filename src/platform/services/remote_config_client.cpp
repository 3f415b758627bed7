/*
 * Fetches text settings from a web address or a file and serves them by key. All state is in g: a
 * successful fetch fills fetched, ActivateAsync copies that to active, and GetString looks in
 * active and then in defaults, so new values stay unseen until they are activated. FetchAsync
 * hands the reading to AsyncTask, and Finish takes the answer on the main thread. The other
 * asynchronous calls do their work at once and only delay their callback through Later. g has no
 * lock, so the reading job gets a copy of the settings.
 */
#include "platform/services/remote_config_client.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/file_text.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"
#include "platform/device/reachability.hpp"
#include "platform/services/async_task.hpp"
#include "platform/services/client_thread.hpp"
#include "platform/services/http_client.hpp"
#include "platform/services/metrics.hpp"

namespace jd {

namespace {
using R = RemoteConfigClient;

// An empty detail is left out of the trace, but the events line still carries the field.
void Record(std::string_view kind, std::string_view detail = {}) {
    TraceEvent e("remote");
    e.Field("kind", kind);
    if (!detail.empty()) e.Field("detail", detail);
    AppendEventsLine("remote_config", kind, {{"detail", detail}});
}

// Reset renews all of this in one assignment, so a field added here is reset too. fetching is true
// from an accepted FetchAsync until Finish.
struct State {
    R::Settings settings;
    std::map<std::string, std::string> defaults, fetched, active;
    R::FetchInfo info;
    bool fetching = false;
};
State g;

// Carries only the delayed callbacks of Later; the fetches themselves go through AsyncTask.
ClientThread& Thread() {
    static ClientThread t("remote_config");
    return t;
}

bool IsAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

// An answer over HTTP, with the status as the reason when it is not a success.
HttpResult Answered(HttpResult r) {
    // Finish reports r.error, so a 404 gets "HTTP status 404" as its reason. If no answer came,
    // the client's own reason is kept.
    if (!r.success() && r.transportOk) r.error = Str("HTTP status ", r.status);
    return r;
}

// Runs on the fetch thread: a file source's text, or why there is none. A file is read as a script is: a
// regular file, up to the size limit (a FIFO or /dev/zero would stop the fetch for good).
HttpResult Load(const R::Settings& s) {
    HttpResult r;
    if (s.source.empty()) {
        r.error = "no remote source is set";
    } else {
        std::string why;
        if (ReadFileText(s.source, s.maxBytes, r.body, why) == FileRead::Ok) {
            r.transportOk = true;
            // Makes success() true, so Finish can treat a file's text like a web answer.
            r.status = 200;
        } else {
            r.error = why.rfind("larger than", 0) == 0 ? "file " + why : "cannot read '" + s.source + "': " + why;
        }
    }
    return r;
}

// Main thread: the answer's values, or the reason the fetch failed.
void Finish(const HttpResult& r, const std::function<void(bool)>& callback) {
    // Cleared before the callback runs, so that the callback can start the next fetch.
    g.fetching = false;
    std::string problem = r.success() ? std::string() : r.error;
    std::map<std::string, std::string> values;
    if (r.success()) {
        std::vector<std::string> skipped;
        if (!ParseRemoteAnswer(r.body, values, skipped)) problem = "the answer is not a JSON object";
        for (auto& k : skipped) Log::Error("remote config: value of '" + k + "' is not a text; it is left out");
    }
    if (problem.empty()) {
        g.fetched = std::move(values);
        g.info = {R::FetchStatus::Success, Time::unscaledTime};
        Record("fetched", Str(g.fetched.size(), " values"));
    } else {
        // Only the status changes on failure: the values of the last good fetch and the rest of
        // info stay as they were.
        g.info.lastFetchStatus = R::FetchStatus::Failure;
        Record("fetch_failed", problem);
    }
    // true means that the fetch ran to its end, even if it failed; the outcome is in Info(). false
    // comes only from a call refused in FetchAsync.
    if (callback) callback(true);
}

// A continuation on the main thread in a later frame.
void Later(std::function<void()> fn) {
    // Takes two steps: the job runs on the client's thread, then AfterJobsOnMain brings fn back to
    // the main thread. mutable lets the job move fn out of its own capture.
    Thread().Post(0, [fn = std::move(fn)]() mutable { Thread().AfterJobsOnMain(std::move(fn)); });
}
}  // namespace

const char* FetchStatusName(R::FetchStatus s) {
    switch (s) {
        case R::FetchStatus::Success: return "Success";
        case R::FetchStatus::Failure: return "Failure";
        case R::FetchStatus::Pending: return "Pending";
    }
    return "Pending";
}

// A fetch copies the settings when it starts, so a change made while it runs applies to the next
// one.
R::Settings& R::settings() { return g.settings; }

void R::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    Record("check_dependencies");
    Later([done = std::move(done)] {
        if (done) done(DependencyStatus::Available);
    });
}

void R::SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done) {
    // Replaces the whole map: a default from an earlier call that is missing here is gone.
    g.defaults = std::move(defaults);
    Record("set_defaults", Str(g.defaults.size(), " values"));
    Later([done = std::move(done)] {
        if (done) done();
    });
}

void R::FetchAsync(double cacheExpirationSeconds, std::function<void(bool)> done) {
    // The running fetch and info are left untouched; the refused caller hears false in a later
    // frame, not inside this call.
    if (g.fetching) {
        Record("fetch_refused", "a fetch is already running");
        Later([done] { if (done) done(false); });
        return;
    }
    Record("fetch", Str(g.settings.source.empty() ? "(no source)" : g.settings.source, ", cache expiration ",
                        cacheExpirationSeconds, " s"));
    g.info.lastFetchStatus = FetchStatus::Pending;
    g.fetching = true;
    // Only an address needs the network, so a file source is read even without a connection.
    const bool offline = Reachability::internetReachability() == NetworkReachability::NotReachable && IsAddress(g.settings.source);
    if (IsAddress(g.settings.source) && !offline) {
        const R::Settings& s = g.settings;
        HttpGetAsync("remote_fetch", {s.source, s.connectSeconds, s.totalSeconds, s.maxBytes},
                     [done = std::move(done)](const HttpResult& r) { Finish(Answered(r), done); }, s.answerSeconds,
                     s.deterministic);
        return;
    }
    // File, empty source and missing connection share this path, so that failures also arrive
    // through Finish and not inside this call.
    AsyncTask::Run(
        "remote_fetch",
        [s = g.settings, offline] {
            HttpResult r;
            r.error = "no connection";
            return offline ? r : Load(s);
        },
        [done = std::move(done)](const HttpResult& r) { Finish(r, done); }, g.settings.answerSeconds,
        g.settings.deterministic);
}

R::FetchInfo R::Info() { return g.info; }

void R::ActivateAsync(std::function<void()> done) {
    // A copy, so activating twice gives the same values. Without a successful fetch so far, active
    // becomes empty and the defaults show through. GetString sees the change at once, before done
    // runs.
    g.active = g.fetched;
    Record("activate", Str(g.active.size(), " values"));
    Later([done = std::move(done)] {
        if (done) done();
    });
}

std::string R::GetString(const std::string& key) {
    if (auto it = g.active.find(key); it != g.active.end()) return it->second;
    if (auto it = g.defaults.find(key); it != g.defaults.end()) return it->second;
    return "";
}

bool ParseRemoteAnswer(const std::string& text, std::map<std::string, std::string>& values, std::vector<std::string>& skipped) {
    // With exceptions turned off, bad input gives a discarded value instead of a throw.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    for (auto& [k, v] : j.items()) {
        // For {"a":"1","b":2}, a is stored, b is listed in skipped and the answer still counts as
        // valid.
        if (v.is_string())
            values[k] = v.get<std::string>();
        else
            skipped.push_back(k);
    }
    return true;
}

bool ParseFlatJsonObject(const std::string& text, std::map<std::string, FlatJsonValue>& out, std::string& error) {
    nlohmann::json j;
    try {
        // Parsed with exceptions here, because the caller wants the library's message.
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // "parse error at line 1, column 27: ..." or "number overflow parsing '1e999'" without the
        // library's own tag in front; a number beyond a double is not a parse error to the library.
        std::string what = e.what();
        size_t tag = what.find("] ");
        error = tag == std::string::npos ? what : what.substr(tag + 2);
        return false;
    }
    if (!j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    for (auto& [k, v] : j.items()) {
        FlatJsonValue f;
        // The value in JSON form: a string keeps its quotes, and a nested object or array becomes
        // its whole text.
        f.text = v.dump();
        if (v.is_boolean()) {
            f.kind = FlatJsonValue::Kind::Bool;
            f.boolean = v.get<bool>();
        } else if (v.is_number_integer()) {
            f.kind = FlatJsonValue::Kind::Integer;
            // Unsigned values are read as such so that those above the signed 64-bit range keep
            // their sign. Beyond 2^53 the double may round, while text keeps all digits. A number
            // written 1.0 or 1e3 is no integer to the library and keeps the default kind.
            f.number = v.is_number_unsigned() ? double(v.get<uint64_t>()) : double(v.get<int64_t>());
        }
        out[k] = std::move(f);
    }
    return true;
}

void R::Reset() {
    // Pending work goes together with the state: a Finish left over from before would write old
    // values into the fresh State.
    AsyncTask::Drop();
    Thread().Clear();
    g = State{};
}

}  // namespace jd
