#pragma once
// The balance rod: a blob below 0.8 balances across it slowly; a bigger one stops in front of it and
// stands until it is shrunk.
#include "game/level_objects/size_gate.hpp"
#include "game/level_objects/content_check.hpp"
#include "platform/content/registry.hpp"
#include "platform/core/component.hpp"

namespace jd {

struct Collision;

class BridgePlayerMovement : public Component, public SizeGate, public ContentCheck {
public:
    JD_COMPONENT(BridgePlayerMovement)

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    bool PassingSizes(SizeWindow& out) const override;
    void CheckContent(std::vector<std::string>& problems) const override;

    static constexpr float kTooBig = 0.8f;

private:
    void SizeCheck(const Collision& collision);

    bool _playerHitOneTime = false;
};

}  // namespace jd
