#pragma once
// A fan that throws the blob through the air to a landing mark (over a gap, onto a ledge).
#include "game/level_objects/content_check.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/transform.hpp"

namespace jd {

class Fan : public Component, public ContentCheck {
public:
    JD_COMPONENT(Fan)

    // Scene data: the throw's height, its length in seconds, and where it lands.
    float jumpPower = 3.f;
    float duration = 1.f;
    Ref<Transform> jumpEndPos;

    void OnTriggerEnter(Collider& other) override;
    void CheckContent(std::vector<std::string>& problems) const override;
};

}  // namespace jd
