#include "game/camera/horizon_below_hud.hpp"

#include <algorithm>
#include <cmath>

#include "platform/camerarig/virtual_camera.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui.hpp"

namespace jd {

void HorizonBelowHud::Awake() {
    authored_ = transform()->localEulerAngles();
    Apply();
}

void HorizonBelowHud::LateUpdate() {
    if (Screen::width != width_ || Screen::height != height_) Apply();
}

void HorizonBelowHud::Apply() {
    width_ = Screen::width;
    height_ = Screen::height;
    const GameObject* bar = GameObject::Find(hud);
    const RectTransform* rt = bar ? RectTransform::On(bar) : nullptr;
    const float H = float(std::max(Screen::height, 1));
    if (!rt || H <= 1.f) return;
    const VirtualCamera* vc = gameObject()->GetComponent<VirtualCamera>();
    const float tanV = std::tan((vc ? vc->fieldOfView : 60.f) * 0.5f * math::Deg2Rad);
    // The horizon of a camera looking down by `pitch` is that far above the view's centre.
    const float top = rt->GetWorldRect().yMin() / H - margin;  // where the horizon may sit, from the bottom
    const float most = std::atan((top * 2.f - 1.f) * tanV) * math::Rad2Deg;
    applied_ = std::clamp(most, 0.f, authored_.x);
    transform()->SetLocalEulerAngles(Vector3(applied_, authored_.y, authored_.z));
}

}  // namespace jd
