#pragma once
// Reveals an object a fixed time after this one is switched on (and again each time it is).
#include "game/level_objects/content_check.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class EnableLater : public Component, public ContentCheck {
public:
    JD_COMPONENT(EnableLater)

    Ref<GameObject> obj;
    float time = 1.f;

    void OnEnable() override;
    void delay();
    void CheckContent(std::vector<std::string>& problems) const override;
};

}  // namespace jd
