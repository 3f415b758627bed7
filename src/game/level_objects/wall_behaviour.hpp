#pragma once
// A brick wall: holds a blob that is not bigger than the threshold, and bursts into falling bricks for
// a bigger one, a shielded one, one on a speed boost, or an AI runner that has grown past 2.
#include <vector>

#include "game/level_objects/hurdle_base.hpp"
#include "game/level_objects/size_gate.hpp"
#include "platform/physics/rigidbody.hpp"

namespace jd {

class WallBehaviour : public HurdleBase, public SizeGate {
public:
    JD_COMPONENT(WallBehaviour)

    // Scene data: the loose bricks, kinematic until the wall breaks.
    std::vector<Ref<Rigidbody>> WallPieces;
    // Optional: the core seen through the bricks' joints, hidden once the wall bursts.
    Ref<GameObject> Mortar;

    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    bool PassingSizes(SizeWindow& out) const override;
    void CheckContent(std::vector<std::string>& problems) const override;
    bool broken() const { return broken_; }

private:
    void Break(bool releaseHold);
    void BreakWall();
    void DisableWalls();

    bool broken_ = false;
};

}  // namespace jd
