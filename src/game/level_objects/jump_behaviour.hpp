#pragma once
// Jump pad: launches the blob once, to an absolute height that grows with its size.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class Collider;

class JumpBehaviour : public Component {
public:
    JD_COMPONENT(JumpBehaviour)

    void OnTriggerEnter(Collider& other) override;

    float power() const { return Power; }
    float maxJumpPower() const { return MaxJumpPower; }

private:
    friend struct JumpBehaviourFields;
    void MakePlayerJump();

    float MaxJumpPower = 4.f;
    float Power = 0.f;
};

}  // namespace jd
