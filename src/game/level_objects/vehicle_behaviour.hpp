#pragma once
// Cars and trucks: a blob bigger than the threshold is held in front until it shrinks enough to slip
// through (the gap between cars, the room under a trailer); a shielded blob or any crash knocks the
// vehicle away.
#include "game/level_objects/hurdle_base.hpp"
#include "game/level_objects/size_gate.hpp"
#include "platform/core/event.hpp"
#include "platform/physics/rigidbody.hpp"

namespace jd {

struct Collision;

class VehicleBehaviour : public HurdleBase, public SizeGate {
public:
    JD_COMPONENT(VehicleBehaviour)

    // Scene data: what a shielded blob sets off (a BreakHurdle's Break, say), and the vehicle's body.
    Event<> OnShieldActive;
    bool _playerHitOneTime = false;
    Ref<Rigidbody> rigidbody;

    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    bool PassingSizes(SizeWindow& out) const override;
    void CheckContent(std::vector<std::string>& problems) const override;

private:
    void Disable();

    bool knocked_ = false;
};

}  // namespace jd
