#pragma once
// Stand-in for the in-app review client: preparing a review and launching its flow answer on the
// client's own thread after a delay; either can be set to fail. The flow itself is the store's sheet,
// outside the game: here it shows in the trace ("review") and events.jsonl.
#include <functional>
#include <optional>
#include <string>

namespace jd {

class ReviewClient {
public:
    struct Settings {
        double latency = 0.5;
        bool failRequest = false;
        bool failLaunch = false;
    };
    static Settings& settings();
    // done(info, error): a prepared review's id, or an error.
    static void RequestReviewFlow(std::function<void(std::optional<int> info, const std::string& error)> done);
    static void LaunchReviewFlow(int info, std::function<void(const std::string& error)> done);
    static void Reset();
};

}  // namespace jd
