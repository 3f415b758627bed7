#pragma once
// One small enemy: a blob bigger than 0.3 squashes it flat for good; a smaller one bounces it away.
#include "game/level_objects/size_gate.hpp"
#include "game/level_objects/content_check.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace jd {

struct Collision;

class SmallEnemyMovement : public Component, public SizeGate, public ContentCheck {
public:
    JD_COMPONENT(SmallEnemyMovement)

    // Scene data: the squashed look (hidden at start), the standing look, the body and its collider.
    Ref<Transform> splat;
    Ref<Transform> blob;
    Ref<Rigidbody> rb;
    Ref<Collider> collider;

    void OnCollisionEnter(const Collision& collision) override;
    bool PassingSizes(SizeWindow& out) const override;
    void CheckContent(std::vector<std::string>& problems) const override;

    static constexpr float kSquashAbove = 0.3f;
    bool squashed() const { return squashed_; }

private:
    bool squashed_ = false;
};

}  // namespace jd
