#pragma once
// How long a level gives the player for each size decision: from the moment the next hazard can be read
// (the hazard before it is behind the blob and it is within reading distance) to the moment the blob
// reaches it, for the fastest blob that passes the hazard before, through the level's speed pads, slow
// zones and rods. `jellydash validate` reports every decision that leaves less than kFairSeconds.
#include <string>
#include <vector>

#include "platform/math/math.hpp"

namespace jd {

class GameObject;

struct DecisionTime {
    std::string from, to;  // the level pieces (the run's start for the first decision)
    float z = 0.f;         // where the hazard that must be answered starts
    float seconds = 0.f;   // the least time any size that passes `from` has for it
};

// Every change of size the level asks for, in order along the track, of a runner that starts at `start`.
std::vector<DecisionTime> DecisionTimes(GameObject* level, const Vector3& start);

inline constexpr float kFairSeconds = 0.8f;
// A hazard can be read from this far ahead of the blob on a phone's screen.
inline constexpr float kReadingDistance = 40.f;

}  // namespace jd
