#pragma once
// A blade trap: holds the blob that touches the blades until it is small enough to pass under them (a
// blob that small never touches them) and lets a shielded blob through for good; an AI runner that
// touches it shrinks.
#include "game/level_objects/hurdle_base.hpp"
#include "game/level_objects/size_gate.hpp"

namespace jd {

struct Collision;

class Trap : public HurdleBase, public SizeGate {
public:
    JD_COMPONENT(Trap)

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    void FixedUpdate() override;

    // Passing means keeping the blob's top under the blades.
    bool PassingSizes(SizeWindow& out) const override;

    // A held blob goes on once it is this much smaller than the largest size that fits under the
    // blades: a slider resting on the threshold would otherwise hold and release it many times a second.
    static constexpr float kReleaseMargin = 0.02f;

private:
    float FitsBelow() const;
    void ReleaseIfItFits();

    bool holding_ = false;
    bool touching_ = false;
};

// The largest slider value whose blob stays under `undersideY` (a world height) when it runs at
// `groundY`; shared by every obstacle that is passed underneath.
float SizeUnder(float undersideY, float groundY);

}  // namespace jd
