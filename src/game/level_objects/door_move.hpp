#pragma once
// A swing door: a blob bigger than 0.3 pushes it open; a smaller one is left in front of it, shut.
// A shielded blob passes through it.
#include "game/level_objects/size_gate.hpp"
#include "game/level_objects/content_check.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/physics/collider.hpp"

namespace jd {

struct Collision;

class DoorMove : public Component, public SizeGate, public ContentCheck {
public:
    JD_COMPONENT(DoorMove)

    // The door leaf, taken from this object before the first frame.
    Ref<BoxCollider> _col;

    void Start() override;
    void OnCollisionStay(const Collision& collision) override;

    bool PassingSizes(SizeWindow& out) const override;
    void CheckContent(std::vector<std::string>& problems) const override;

    static constexpr float kOpensAbove = 0.3f;

private:
    bool opened_ = false;
    bool shutTraced_ = false;
};

}  // namespace jd
