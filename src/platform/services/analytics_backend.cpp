#include "platform/services/analytics_backend.hpp"

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/threads.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"
#include "platform/services/metrics.hpp"

namespace jd {

namespace {
using Client = AnalyticsBackendClient;

struct State {
    Client::DependencyStatus answer = Client::DependencyStatus::Available;
    double latency = 0.0;
    Client::LogLevel level = Client::LogLevel::Info;
    bool collection = false;
};
State g_state;

// One pending check: the worker waits for the main thread to release it, answers, and ends. Without
// threads the main thread answers when it releases it.
struct Pending {
    std::thread worker;
    std::function<void()> answerHere;  // without threads
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    double due = 0.0;
    Engine* engine = nullptr;
    EventToken token = 0;

    void Release() {
        {
            std::lock_guard lk(m);
            released = true;
        }
        cv.notify_all();
        if (worker.joinable()) worker.join();
        if (auto answer = std::exchange(answerHere, nullptr)) answer();
        if (engine && token && Engine::Current() == engine) engine->RemoveSystem(Phase::Input, token);
        engine = nullptr;
        token = 0;
    }
    ~Pending() { Release(); }
};
Pending g_pending;

void Record(std::string_view what, std::string_view name, const std::string& params) {
    TraceEvent("analytics").Field("channel", "analytics_backend").Field("kind", what).Field("name", name).Field("params", params);
    AppendEventsLine("analytics_backend", what, {{"name", name}, {"params", params}});
}

const char* LevelName(Client::LogLevel l) {
    switch (l) {
        case Client::LogLevel::Verbose: return "Verbose";
        case Client::LogLevel::Debug: return "Debug";
        case Client::LogLevel::Info: return "Info";
        case Client::LogLevel::Warning: return "Warning";
        case Client::LogLevel::Error: return "Error";
        case Client::LogLevel::Assert: return "Assert";
    }
    return "Unknown";
}
}  // namespace

std::string_view DependencyStatusName(Client::DependencyStatus s) {
    switch (s) {
        case Client::DependencyStatus::Available: return "Available";
        case Client::DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case Client::DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case Client::DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case Client::DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case Client::DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case Client::DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case Client::DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // A value outside the enum falls here and so never reads as Available.
    return "UnavailableOther";
}

std::string_view ConsentTypeName(Client::ConsentType t) {
    switch (t) {
        case Client::ConsentType::AdStorage: return "AdStorage";
        case Client::ConsentType::AnalyticsStorage: return "AnalyticsStorage";
        case Client::ConsentType::AdUserData: return "AdUserData";
        case Client::ConsentType::AdPersonalization: return "AdPersonalization";
    }
    return "Unknown";
}

void Client::Configure(DependencyStatus answer, double latencySeconds) {
    // NaN needs the isfinite test because NaN < 0.0 is false. A refused call keeps both the
    // previous answer and the previous latency.
    if (!std::isfinite(latencySeconds) || latencySeconds < 0.0) {
        Log::Error(Str("analytics backend: latency ", latencySeconds, " s refused (must be 0 or more seconds)"));
        return;
    }
    g_state.answer = answer;
    g_state.latency = latencySeconds;
}

void Client::SetLogLevel(LogLevel level) {
    g_state.level = level;
    Log::Debug(Str("analytics backend: log level ", LevelName(level)));
}

Client::LogLevel Client::logLevel() { return g_state.level; }
bool Client::collectionEnabled() { return g_state.collection; }

void Client::CheckDependencies(std::function<void(DependencyStatus)> onAnswer) {
    g_pending.Release();
    g_pending.released = false;
    DependencyStatus answer = g_state.answer;
    if (kThreads) {
        g_pending.worker = std::thread([answer, cb = std::move(onAnswer)] {
            {
                std::unique_lock lk(g_pending.m);
                g_pending.cv.wait(lk, [] { return g_pending.released; });
            }
            if (cb) cb(answer);
        });
    } else {
        g_pending.answerHere = [answer, cb = std::move(onAnswer)] {
            if (cb) cb(answer);
        };
    }
    Engine* engine = Engine::Current();
    if (!engine) {
        g_pending.Release();  // no frames to wait for: answer now
        return;
    }
    g_pending.engine = engine;
    g_pending.due = Time::time + g_state.latency;
    g_pending.token = engine->AddSystem(Phase::Input, [] {
        if (Time::time + 1e-9 >= g_pending.due) g_pending.Release();
    });
}

void Client::Settle() { g_pending.Release(); }

void Client::SetAnalyticsCollectionEnabled(bool enabled) {
    g_state.collection = enabled;
    Record("collection", "", enabled ? "true" : "false");
}

// Pairs are written in the order given and not merged, so a type listed twice appears twice. An
// empty list gives "{}".
void Client::SetConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>& consent) {
    std::string params = "{";
    for (size_t i = 0; i < consent.size(); ++i) {
        if (i) params += ',';
        Trace::AppendEscaped(params, ConsentTypeName(consent[i].first));
        params += ':';
        Trace::AppendEscaped(params, consent[i].second == ConsentStatus::Granted ? "Granted" : "Denied");
    }
    params += '}';
    Record("consent", "", params);
}

void Client::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    std::string params = "{";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i) params += ',';
        Trace::AppendEscaped(params, parameters[i].name);
        params += ':';
        const auto& v = parameters[i].value;
        if (auto* s = std::get_if<std::string>(&v))
            Trace::AppendEscaped(params, *s);
        else if (auto* d = std::get_if<double>(&v))
            params += std::isfinite(*d) ? Str(*d) : std::string("null");
        else
            params += std::to_string(std::get<int64_t>(v));
    }
    params += '}';
    Record("event", name, params);
}

}  // namespace jd
