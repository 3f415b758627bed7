#pragma once
// Stand-in for the analytics backend client. Like the real one it answers its dependency check on its
// own thread; callers post that answer to the main thread themselves. The answer is released at the
// first frame whose game clock has passed the configured latency, so the frame that sees it never
// depends on how fast the thread ran. Events, consent and switches go to the trace ("analytics" with
// channel "analytics_backend") and to events.jsonl.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace jd {

class AnalyticsBackendClient {
public:
    enum class LogLevel { Verbose, Debug, Info, Warning, Error, Assert };
    enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                                  UnavailablePermission, UnavailableUpdating, UnavailableUpdaterequired, UnavailableOther };
    enum class ConsentType { AdStorage, AnalyticsStorage, AdUserData, AdPersonalization };
    enum class ConsentStatus { Granted, Denied };

    struct Parameter {
        std::string name;
        std::variant<std::string, double, int64_t> value;
    };

    // What the next dependency checks answer and after how many seconds of game time (0: at the
    // start of the next frame). A negative or non-finite latency is refused with an error.
    static void Configure(DependencyStatus answer, double latencySeconds);

    static void SetLogLevel(LogLevel level);
    // onAnswer runs on the client's thread. A check asked while another is pending waits for it first.
    static void CheckDependencies(std::function<void(DependencyStatus)> onAnswer);
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static void SetConsent(const std::vector<std::pair<ConsentType, ConsentStatus>>& consent);
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);

    static bool collectionEnabled();
    static LogLevel logLevel();
    // Without an engine (tools) or for tests: releases a pending check now and waits for its answer.
    static void Settle();
};

std::string_view DependencyStatusName(AnalyticsBackendClient::DependencyStatus s);
std::string_view ConsentTypeName(AnalyticsBackendClient::ConsentType t);

}  // namespace jd
