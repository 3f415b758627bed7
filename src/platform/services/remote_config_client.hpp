#pragma once
// Stand-in for the remote-configuration client: defaults, fetch, activation and string values. A fetch
// reads the configured source, a file or an http(s) address (libcurl, on a thread of its own), whose
// text is one JSON object of string values ({"AdsSettings": "{...}"}). Continuations run on the main
// thread. In deterministic runs (headless, tests) a fetch's answer is taken in the first frame whose
// unscaled clock has passed the request time plus answerSeconds, waiting there for the thread if it is
// slower (a request never takes longer than its time limit); in a window it is taken in the first frame
// after it came, and no frame waits; a replay takes the recorded answer ("remote_fetch") in its recorded
// frame and fetches nothing. A file source is read only if it is a regular file within maxBytes. Calls and
// answers go to the trace ("remote") and events.jsonl.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace jd {

class RemoteConfigClient {
public:
    enum class DependencyStatus { Available, UnavailableOther };
    enum class FetchStatus { Success, Failure, Pending };
    struct FetchInfo {
        FetchStatus lastFetchStatus = FetchStatus::Pending;
        double fetchTime = 0;  // unscaled clock of the last successful fetch
    };
    struct Settings {
        std::string source;          // file path or http(s) address; empty: fetches fail
        double answerSeconds = 1.0;  // deterministic runs: when the answer is taken
        double connectSeconds = 3.0;
        double totalSeconds = 5.0;
        size_t maxBytes = 64 * 1024;
        bool deterministic = true;
    };

    static Settings& settings();
    // Whether this build names a remote source at all (a shipped build without one fetches nothing).
    static bool Configured() { return !settings().source.empty(); }
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    static void SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done);
    // done(completed): false when the task itself could not finish (it always does here).
    static void FetchAsync(double cacheExpirationSeconds, std::function<void(bool completed)> done);
    static FetchInfo Info();
    static void ActivateAsync(std::function<void()> done);
    static std::string GetString(const std::string& key);

    static void Reset();
};

const char* FetchStatusName(RemoteConfigClient::FetchStatus s);

// A fetch's answer: one JSON object whose text members are the values; the keys of other members go to
// `skipped`. False for anything but an object.
bool ParseRemoteAnswer(const std::string& text, std::map<std::string, std::string>& values, std::vector<std::string>& skipped);

// A member of a flat JSON object, for records sent as remote values.
struct FlatJsonValue {
    enum class Kind { Bool, Integer, Other } kind = Kind::Other;
    bool boolean = false;
    double number = 0;  // integers that fit a double exactly
    std::string text;   // the member's JSON text
};
// One JSON object; false with the reason (and the parser's position) for anything else.
bool ParseFlatJsonObject(const std::string& text, std::map<std::string, FlatJsonValue>& out, std::string& error);

}  // namespace jd
