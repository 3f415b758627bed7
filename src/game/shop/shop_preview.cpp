/*
 * Turns the character while this component is enabled and switches the shop's camera on for the
 * same span. OnEnable picks the target and saves its rotation, Update turns it, and OnDisable
 * restores both.
 */
#include "game/shop/shop_preview.hpp"

#include "platform/camerarig/virtual_camera.hpp"
#include "platform/core/game_object.hpp"

#include "game/game/game_manager.hpp"
#include "game/shop/shop_items_on_player.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace jd {

namespace {
void ShowWith(const std::string& path, bool on) {
    if (path.empty()) return;
    if (GameObject* go = GameObject::Find(path))
        if (auto* vc = go->GetComponent<VirtualCamera>()) vc->SetEnabled(on);
}
}  // namespace

void ShopPreview::OnEnable() {
    turning_ = target;
    if (!turning_)
        if (GameManager* gm = GameManager::Instance.get())
            if (ShopItemsOnPlayer* on = gm->shopItemsOnPlayer.get()) turning_ = on->transform();
    // Saved before the first turn, since Update builds on the current rotation and the original
    // would be lost.
    if (Transform* t = turning_.get()) rest_ = t->localRotation();
    ShowWith(camera, true);
}

void ShopPreview::Update() {
    // Scaling by frame time keeps the speed independent of frame rate: 90 degrees per second over
    // a 0.02 s frame is 1.8 degrees.
    if (Transform* t = turning_.get())
        t->SetLocalRotation(math::Euler(0.f, degreesPerSecond * Time::deltaTime, 0.f) *
                            t->localRotation());
}

void ShopPreview::OnDisable() {
    if (Transform* t = turning_.get()) t->SetLocalRotation(rest_);
    turning_ = {};
    ShowWith(camera, false);
}

}  // namespace jd
