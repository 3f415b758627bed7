#pragma once
// Answers that reach the game from outside it (the ad networks' and the consent client's threads, remote
// settings, the ad-script probe), at the one place on the main thread where each is taken. While a window
// run is recorded each one is written with its frame; a replay takes them from its recording, in the same
// frames, instead of asking anyone: it plays the same on any machine, with or without the network.
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace jd {

struct OutsideAnswer {
    int64_t frame = 0;   // counted from 0, as a recording counts its frames
    std::string source;  // who answered: a client thread's name, "remote_fetch", "probe"
    std::string text;    // what it answered, in the source's own words: one line
    bool operator==(const OutsideAnswer&) const = default;
};

namespace OutsideAnswers {
enum class Mode { Live, Record, Replay };
Mode mode();
// Every answer taken from now on goes to `sink` as it is taken.
void Record(std::function<void(const OutsideAnswer&)> sink);
// The recorded answers stand in for the outside from now on.
void Replay(std::vector<OutsideAnswer> answers);
// Back to asking the outside, with nothing kept (the end of a run, tests).
void Live();

// The frame running now, counted from 0.
int64_t Frame();
// Recording: an answer of `source` taken now. Otherwise nothing.
void Took(std::string_view source, std::string_view text);
// Replaying: the next recorded answer of `source`, once the replay has reached its frame.
std::optional<std::string> Next(std::string_view source);
}  // namespace OutsideAnswers

}  // namespace jd
