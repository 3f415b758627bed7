#pragma once
// A blade trap: holds the blob while it touches the blades (a blob small enough to pass under them
// never does) and lets a shielded blob through for good; an AI runner that touches it shrinks.
#include "game/level_objects/hurdle_base.hpp"
#include "game/level_objects/size_gate.hpp"

namespace jd {

struct Collision;

class Trap : public HurdleBase, public SizeGate {
public:
    JD_COMPONENT(Trap)

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    // Passing means keeping the blob's top under the blades.
    bool PassingSizes(SizeWindow& out) const override;
};

// The largest slider value whose blob stays under `undersideY` (a world height) when it runs at
// `groundY`; shared by every obstacle that is passed underneath.
float SizeUnder(float undersideY, float groundY);

}  // namespace jd
