#pragma once
// Breaks an obstacle into flying pieces; content calls Break (a vehicle's OnShieldActive, for one).
#include <vector>

#include "platform/anim/animator.hpp"
#include "game/level_objects/content_check.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace jd {

// One loose piece of a breaking obstacle.
struct HurdleBreakData {
    Ref<Rigidbody> rigidbody;
    Ref<Collider> collider;  // may be empty
};

class BreakHurdle : public Component, public ContentCheck {
public:
    JD_COMPONENT(BreakHurdle)
    using HurdleBreakData = jd::HurdleBreakData;

    // Scene data. Whatever keeps the obstacle moving (an animator, a tween driver) stops on Break.
    Ref<Animator> animator;
    Ref<Component> tweenPlayer;
    // Upward impulse, drawn between x and y for each piece.
    Vector2 ExplosionForce{2.f, 4.f};
    std::vector<HurdleBreakData> Breakables;

    void Break();
    void CheckContent(std::vector<std::string>& problems) const override;
};

}  // namespace jd
