#pragma once
// Scenery that keeps up with the runner along the track (a cloud, a banner): eases its z (and x if
// asked) towards the target every frame.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/math.hpp"

namespace jd {

class ItemFollow : public Component {
public:
    JD_COMPONENT(ItemFollow)

    // Scene data. Without a Target, GetPlayer follows the player's runner.
    Ref<Transform> Target;
    Vector3 offset{0.f};  // only z is used
    bool IncludeX = false;
    bool GetPlayer = false;

    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace jd
