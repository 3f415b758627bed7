/*
 * Answers review requests with delayed jobs on one client thread. Both calls record an event, copy
 * the failure flag and post a job that records the outcome before it runs the caller's
 * continuation. The id handed out by a prepared review comes from a counter that Reset leaves
 * running, so later ids go on from the earlier ones.
 */
#include "platform/services/review_client.hpp"

#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/services/client_thread.hpp"
#include "platform/services/metrics.hpp"

namespace jd {

namespace {
ReviewClient::Settings g_settings;
int g_nextInfo = 1;

ClientThread& Thread() {
    static ClientThread t("review");
    return t;
}

void Record(std::string_view kind, std::string_view detail) {
    AppendEventsLine("review", kind, {{"detail", detail}});
    // The views are copied into strings because this job can run after the caller's text is gone.
    Thread().AfterJobsOnMain([kind = std::string(kind), detail = std::string(detail)] {
        TraceEvent("review").Field("kind", kind).Field("detail", detail);
    });
}
}  // namespace

ReviewClient::Settings& ReviewClient::settings() { return g_settings; }

void ReviewClient::RequestReviewFlow(std::function<void(std::optional<int>, const std::string&)> done) {
    Record("request", "");
    // Read when the call is made, so a later change of settings does not alter a request already
    // posted.
    const bool fail = g_settings.failRequest;
    Thread().Post(g_settings.latency, [fail, done = std::move(done)] {
        if (fail) {
            Record("request_failed", "review not available");
            if (done) done(std::nullopt, "review not available");
            return;
        }
        int info = g_nextInfo++;
        Record("prepared", Str("review ", info));
        if (done) done(info, "");
    });
}

void ReviewClient::LaunchReviewFlow(int info, std::function<void(const std::string&)> done) {
    Record("launch", Str("review ", info));
    const bool fail = g_settings.failLaunch;
    Thread().Post(g_settings.latency, [fail, info, done = std::move(done)] {
        Record(fail ? "launch_failed" : "flow_done", Str("review ", info));
        if (done) done(fail ? "the review flow could not start" : "");
    });
}

void ReviewClient::Reset() {
    Thread().Clear();
    g_settings = Settings{};
}

}  // namespace jd
