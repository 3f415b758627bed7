#pragma once
// A trap that a shielded blob knocks away: its collider turns into a trigger and its body flies off.
#include "game/level_objects/hurdle_base.hpp"
#include "platform/physics/rigidbody.hpp"

namespace jd {

struct Collision;

class TrapsBehaviourOnSheild : public HurdleBase {
public:
    JD_COMPONENT(TrapsBehaviourOnSheild)

    // The trap's own body, taken from this object before the first frame.
    Ref<Rigidbody> rb;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace jd
