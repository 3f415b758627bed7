/*
 * Routes answers by one global mode: Took hands them to the sink in Record, Next deals them from
 * per-source queues in Replay, and otherwise both do nothing. Record and Replay go through Live
 * first, so no sink or queue outlives a mode change.
 */
#include "platform/core/outside_answers.hpp"

#include <deque>
#include <map>

#include "platform/core/time.hpp"

namespace jd::OutsideAnswers {

namespace {
struct State {
    Mode mode = Mode::Live;
    std::function<void(const OutsideAnswer&)> sink;
    std::map<std::string, std::deque<OutsideAnswer>, std::less<>> recorded;  // by source, in order
};
State g;
}  // namespace

Mode mode() { return g.mode; }

void Record(std::function<void(const OutsideAnswer&)> sink) {
    Live();
    g.mode = Mode::Record;
    g.sink = std::move(sink);
}

void Replay(std::vector<OutsideAnswer> answers) {
    Live();
    g.mode = Mode::Replay;
    for (auto& a : answers) g.recorded[a.source].push_back(std::move(a));
}

void Live() { g = {}; }

// Engine::Frame counts a frame before its first step.
int64_t Frame() { return Time::frameCount - 1; }

void Took(std::string_view source, std::string_view text) {
    if (g.mode == Mode::Record && g.sink) g.sink({Frame(), std::string(source), std::string(text)});
}

std::optional<std::string> Next(std::string_view source) {
    if (g.mode != Mode::Replay) return std::nullopt;
    auto it = g.recorded.find(source);
    // Only the front is looked at. With frameCount 6, Frame() is 5: an answer of frame 5 or
    // earlier is due, one of frame 6 waits.
    if (it == g.recorded.end() || it->second.empty() || it->second.front().frame > Frame()) return std::nullopt;
    std::string text = std::move(it->second.front().text);
    it->second.pop_front();
    return text;
}

}  // namespace jd::OutsideAnswers
