/*
 * Tips the camera up once the level is complete, so the chest and the space above it clear the HUD
 * bar. The first LateUpdate after the finish stores the starting rotation and measures one tilt;
 * later ones only ease towards it. The tilt is limited by how far the blob can sink on screen.
 */
#include "game/level_objects/finish_framing.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "game/game/game_manager.hpp"
#include "game/player/player_movement.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui.hpp"

namespace jd {

namespace {

// The highest (or lowest) angle above the view's axis, in degrees, of the box's corners.
float Elevation(const Transform* cam, const Bounds& b, bool highest) {
    float best = highest ? -90.f : 90.f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the corner: i = 5 takes max x, min y and max z.
        Vector3 c(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z);
        Vector3 v = c - cam->position();
        // Depth is kept at 0.001 or more, so a corner beside or behind the camera still gives an
        // angle within 90 degrees.
        float a = std::atan2(glm::dot(v, cam->up()), std::max(glm::dot(v, cam->forward()), 1e-3f)) * math::Rad2Deg;
        best = highest ? std::max(best, a) : std::min(best, a);
    }
    return best;
}

}  // namespace

void FinishFraming::LateUpdate() {
    GameManager* gm = GameManager::Instance.get();
    Camera* cam = Camera::main();
    if (!gm || !cam || !gm->isLevelComplete || gm->finishLine.get() != transform()) return;
    Transform* ct = cam->transform();
    if (!started_) {
        // Set before the measurement, which is therefore tried once; if it bails out, tip_ stays 0
        // and the view keeps its starting rotation.
        started_ = true;
        base_ = ct->rotation();
        Bounds box, blob;
        const GameObject* player = gm->playerMovement ? gm->playerMovement->gameObject() : nullptr;
        const GameObject* what = chest ? chest->gameObject() : gameObject();
        const GameObject* bar = GameObject::Find(hud);
        const RectTransform* rt = bar ? RectTransform::On(bar) : nullptr;
        if (!rt || !player || !MeshBounds(*what, box) || !MeshBounds(*player, blob)) return;
        box.Encapsulate(Bounds{box.center + Vector3(0.f, box.extents.y + headroom, 0.f), Vector3(0.f)});
        const float H = float(std::max(Screen::height, 1));
        const float tanV = std::tan(cam->fieldOfView * 0.5f * math::Deg2Rad);
        // Turns a height on screen into degrees from the view's axis: 0.5 gives 0, and 0 and 1
        // give minus and plus half the field of view.
        auto angleAt = [&](float fraction) { return std::atan((fraction * 2.f - 1.f) * tanV) * math::Rad2Deg; };
        // Tipping up by t lowers everything's elevation by t.
        const float need = Elevation(ct, box, true) - angleAt(rt->GetWorldRect().yMin() / H - margin);
        const float room = Elevation(ct, blob, false) - angleAt(margin);
        // With 12 degrees needed but room for 8, the camera tips 8; a chest already clear of the
        // bar gives a negative need and no tilt.
        tip_ = std::clamp(std::min(need, room), 0.f, 30.f);
    }
    elapsed_ += Time::deltaTime;
    const float k = seconds > 0.f ? math::Clamp01(elapsed_ / seconds) : 1.f;
    // Smooth start and stop: a quarter of the way through gives about 0.16 of the tilt, halfway
    // gives 0.5. The angle is applied to base_, not to the current rotation, so frames do not add
    // up.
    const float t = tip_ * k * k * (3.f - 2.f * k);
    // Up about the camera's own right-hand axis, from where it was at the finish.
    ct->SetRotation(base_ * glm::angleAxis(-t * math::Deg2Rad, Vector3(1, 0, 0)));
}

}  // namespace jd
