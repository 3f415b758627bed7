#pragma once
// Stand-in for the metrics client: error reports and custom metrics go to the trace and to
// events.jsonl in the data folder, the way the real client would queue them for upload.
#include <atomic>
#include <initializer_list>
#include <utility>
#include <string>
#include <string_view>

namespace jd {

class MetricsClient {
public:
    static void SetEventsFile(const std::string& path);
    static void ReportError(std::string_view identifier, std::string_view message);
    // A named event with its parameter text exactly as the caller built it (kept as a string: it need
    // not be valid JSON). Traced as "analytics" with channel "metrics".
    static void ReportEvent(std::string_view name, std::string_view paramsJson);
    // An ad-revenue record; placement is empty for formats that carry none.
    static void ReportAdRevenue(double revenue, std::string_view currency, std::string_view adType,
                                std::string_view network, std::string_view unit, std::string_view placement);
    // Activation with the app's API key (a 36-character GUID). The key itself is never written to the
    // trace, the log or events.jsonl; a malformed one is refused with an error and nothing is activated.
    static bool Activate(std::string_view apiKey, bool firstActivationAsUpdate);
    static bool activated() { return activated_; }
    static int eventCount() { return events_; }
    static int errorCount() { return errors_; }

private:
    static inline std::atomic<int> errors_ = 0;
    static inline std::atomic<int> events_ = 0;
    static inline bool activated_ = false;
};

// Appends one line to the data folder's events.jsonl, shared by the outside-client stand-ins:
// {"client": CLIENT, "kind": KIND, then each field as a string}.
void AppendEventsLine(std::string_view client, std::string_view kind,
                      std::initializer_list<std::pair<std::string_view, std::string_view>> fields);

}  // namespace jd
