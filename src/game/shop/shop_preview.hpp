#pragma once
// While the shop is open the player's character turns slowly on the spot, so the player sees the
// candidate item or skin from every side, framed by the shop's own camera between the shop's top bar and
// its sheet on every screen shape; closing the shop turns it back and hands the view back.
#include <string>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

class Transform;

class ShopPreview : public Component {
public:
    JD_COMPONENT(ShopPreview)

    // The character to turn; left empty, the one wearing the shop's items.
    Ref<Transform> target;
    float degreesPerSecond = 90.f;
    // The path of the object whose virtual camera shows the character while the shop is open (its camera
    // is switched on and off here; the object itself stays active).
    std::string camera;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    Ref<Transform> turning_;
    Quaternion rest_ = math::Identity();
};

}  // namespace jd
