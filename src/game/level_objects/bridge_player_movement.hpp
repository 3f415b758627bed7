#pragma once
// The balance rod: a blob below 0.8 balances across it slowly; a bigger one stops in front of it and
// stands until it is shrunk, whether or not the shrunk blob still touches the rod. The rod is left when
// the contact has been gone for a moment, not at every bounce.
#include "game/level_objects/size_gate.hpp"
#include "game/level_objects/content_check.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

struct Collision;

class BridgePlayerMovement : public Component, public SizeGate, public ContentCheck {
public:
    JD_COMPONENT(BridgePlayerMovement)

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;
    void FixedUpdate() override;

    bool PassingSizes(SizeWindow& out) const override;
    void CheckContent(std::vector<std::string>& problems) const override;

    static constexpr float kTooBig = 0.8f;
    // A blob that bounces off the rod for less than this has not left it.
    static constexpr float kLeaveAfter = 0.2f;

private:
    void SizeCheck(const Collision& collision);
    void Leave();

    bool _playerHitOneTime = false;
    bool holding_ = false;  // this rod halted the blob for being too big
    double leftAt_ = -1.0;  // when the contact ended; below 0 while touching or long gone
};

}  // namespace jd
