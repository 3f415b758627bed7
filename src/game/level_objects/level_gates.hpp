#pragma once
// The size decisions of a loaded level: every hazard that lets only some sizes through (a SizeGate),
// with its extent along the track, sorted by its front. The autoplay bot steers by it and the content
// check measures the time a player has for each decision.
#include <string>
#include <vector>

#include "game/level_objects/size_gate.hpp"
#include "platform/core/object.hpp"

namespace jd {

class Component;
class GameObject;

struct LevelGate {
    Ref<Component> owner;
    const SizeGate* gate = nullptr;  // valid while owner is
    // World z of its colliders as the level was scanned, and their offsets from the owner: a hazard that
    // moves (a biter knocked along, a vehicle knocked away) carries its extent along.
    float zMin = 0.f, zMax = 0.f;
    float fromOwner = 0.f, toOwner = 0.f;
    std::string piece;  // the level's child it belongs to

    // The extent where the owner is now (the scanned one once it is gone).
    float ZMin() const;
    float ZMax() const;

    // False when the hazard no longer asks for a size (spent, broken, its owner gone, its colliders off).
    bool Window(SizeWindow& out) const;
};

class LevelGates {
public:
    // The gates of `level` that a blob running along x = laneX can touch at any size (a race's other
    // lane has hazards of its own for the opponent).
    void Scan(GameObject* level, float laneX);
    const std::vector<LevelGate>& all() const { return gates_; }

    // The blob's radius along the track at a slider value (the player's capsule as the size scales it).
    static float RadiusAt(float sliderValue);

private:
    std::vector<LevelGate> gates_;
};

}  // namespace jd
