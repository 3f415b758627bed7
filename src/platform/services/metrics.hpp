#pragma once
// Stand-in for the metrics client: error reports and custom metrics go to the trace and to
// events.jsonl in the data folder, the way the real client would queue them for upload.
#include <atomic>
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
    static int eventCount() { return events_; }
    static int errorCount() { return errors_; }

private:
    static inline std::atomic<int> errors_ = 0;
    static inline std::atomic<int> events_ = 0;
};

// Appends one JSON line to the data folder's events.jsonl (shared by the outside-client stand-ins).
void AppendEventsLine(const std::string& jsonLine);

}  // namespace jd
