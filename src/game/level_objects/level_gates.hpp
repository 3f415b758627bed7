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
    float zMin = 0.f, zMax = 0.f;    // world z of its colliders
    std::string piece;               // the level's child it belongs to

    // False when the hazard no longer asks for a size (spent, broken, its owner gone).
    bool Window(SizeWindow& out) const { return owner && gate->PassingSizes(out) && !out.Empty(); }
};

class LevelGates {
public:
    void Scan(GameObject* level);
    const std::vector<LevelGate>& all() const { return gates_; }

    // The blob's radius along the track at a slider value (the player's capsule as the size scales it).
    static float RadiusAt(float sliderValue);

private:
    std::vector<LevelGate> gates_;
};

}  // namespace jd
