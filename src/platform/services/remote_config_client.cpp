#include "platform/services/remote_config_client.hpp"

#include <atomic>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "platform/core/engine.hpp"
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

void Record(std::string_view kind, std::string_view detail = {}) {
    TraceEvent e("remote");
    e.Field("kind", kind);
    if (!detail.empty()) e.Field("detail", detail);
    AppendEventsLine("remote_config", kind, {{"detail", detail}});
}

// What one fetch found, written on its thread and read on the main thread afterwards.
struct Fetch {
    bool ok = false;
    std::string text, error;
    std::function<void(bool)> callback;
};

struct State {
    R::Settings settings;
    std::map<std::string, std::string> defaults, fetched, active;
    R::FetchInfo info;
    bool fetching = false;
};
State g;

ClientThread& Thread() {
    static ClientThread t("remote_config");
    return t;
}

bool IsAddress(const std::string& s) { return s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0; }

// An answer over HTTP: its text, or why there is none.
void Take(HttpResult r, Fetch& f) {
    if (r.success()) {
        f.ok = true;
        f.text = std::move(r.body);
    } else {
        f.error = r.transportOk ? Str("HTTP status ", r.status) : r.error;
    }
}

// Runs on the fetch thread: a file source's text, or why there is none.
void Load(const R::Settings s, Fetch& f) {
    if (s.source.empty()) {
        f.error = "no remote source is set";
    } else {
        std::ifstream in(s.source, std::ios::binary);
        std::ostringstream ss;
        if (in && (ss << in.rdbuf())) {
            f.ok = ss.str().size() <= s.maxBytes;
            f.text = ss.str();
            if (!f.ok) f.error = Str("file larger than ", s.maxBytes, " bytes");
        } else {
            f.error = "cannot read '" + s.source + "'";
        }
    }
}

// Main thread: the answer's values, or the reason the fetch failed.
void Finish(const std::shared_ptr<Fetch>& f) {
    g.fetching = false;
    std::string problem = f->error;
    std::map<std::string, std::string> values;
    if (f->ok) {
        std::vector<std::string> skipped;
        if (!ParseRemoteAnswer(f->text, values, skipped)) problem = "the answer is not a JSON object";
        for (auto& k : skipped) Log::Error("remote config: value of '" + k + "' is not a text; it is left out");
    }
    if (problem.empty()) {
        g.fetched = std::move(values);
        g.info = {R::FetchStatus::Success, Time::unscaledTime};
        Record("fetched", Str(g.fetched.size(), " values"));
    } else {
        g.info.lastFetchStatus = R::FetchStatus::Failure;
        Record("fetch_failed", problem);
    }
    if (f->callback) f->callback(true);
}

// A continuation on the main thread in a later frame.
void Later(std::function<void()> fn) {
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

R::Settings& R::settings() { return g.settings; }

void R::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    Record("check_dependencies");
    Later([done = std::move(done)] {
        if (done) done(DependencyStatus::Available);
    });
}

void R::SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done) {
    g.defaults = std::move(defaults);
    Record("set_defaults", Str(g.defaults.size(), " values"));
    Later([done = std::move(done)] {
        if (done) done();
    });
}

void R::FetchAsync(double cacheExpirationSeconds, std::function<void(bool)> done) {
    if (g.fetching) {
        Record("fetch_refused", "a fetch is already running");
        Later([done] { if (done) done(false); });
        return;
    }
    Record("fetch", Str(g.settings.source.empty() ? "(no source)" : g.settings.source, ", cache expiration ",
                        cacheExpirationSeconds, " s"));
    g.info.lastFetchStatus = FetchStatus::Pending;
    g.fetching = true;
    auto f = std::make_shared<Fetch>();
    f->callback = std::move(done);
    const bool offline = Reachability::internetReachability() == NetworkReachability::NotReachable && IsAddress(g.settings.source);
    if (IsAddress(g.settings.source) && !offline) {
        const R::Settings& s = g.settings;
        HttpGetAsync({s.source, s.connectSeconds, s.totalSeconds, s.maxBytes},
                     [f](HttpResult r) {
                         Take(std::move(r), *f);
                         Finish(f);
                     },
                     s.answerSeconds, s.deterministic);
        return;
    }
    AsyncTask::Run(
        [s = g.settings, f, offline] {
            if (offline)
                f->error = "no connection";
            else
                Load(s, *f);
        },
        [f] { Finish(f); }, g.settings.answerSeconds, g.settings.deterministic);
}

R::FetchInfo R::Info() { return g.info; }

void R::ActivateAsync(std::function<void()> done) {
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
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    for (auto& [k, v] : j.items()) {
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
        f.text = v.dump();
        if (v.is_boolean()) {
            f.kind = FlatJsonValue::Kind::Bool;
            f.boolean = v.get<bool>();
        } else if (v.is_number_integer()) {
            f.kind = FlatJsonValue::Kind::Integer;
            f.number = v.is_number_unsigned() ? double(v.get<uint64_t>()) : double(v.get<int64_t>());
        }
        out[k] = std::move(f);
    }
    return true;
}

void R::Reset() {
    AsyncTask::Drop();
    Thread().Clear();
    g = State{};
}

}  // namespace jd
