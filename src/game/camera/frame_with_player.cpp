#include "game/camera/frame_with_player.hpp"

#include <algorithm>
#include <cmath>

#include "game/game/game_manager.hpp"
#include "game/player/player_movement.hpp"
#include "platform/camerarig/virtual_camera.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui.hpp"

namespace jd {

namespace {

struct View {
    Vector3 f, r, u;
    float tanH, tanV;
    float x0, x1, y0, y1;  // the band in normalised device units
};

// The nearest distance from `pivot` (which shows at the band's centre) at which every corner of `b` is
// inside the band.
float FitDistance(const View& v, const Vector3& pivot, const Bounds& b) {
    const float cx = (v.x0 + v.x1) * 0.5f, cy = (v.y0 + v.y1) * 0.5f;
    float d = 0.5f;
    for (int i = 0; i < 8; ++i) {
        Vector3 c(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z);
        Vector3 w = c - pivot;
        const float wr = glm::dot(w, v.r), wu = glm::dot(w, v.u), wf = glm::dot(w, v.f);
        d = std::max(d, 0.5f - wf);
        d = std::max(d, (wr - v.x1 * wf * v.tanH) / ((v.x1 - cx) * v.tanH));
        d = std::max(d, (v.x0 * wf * v.tanH - wr) / ((cx - v.x0) * v.tanH));
        d = std::max(d, (wu - v.y1 * wf * v.tanV) / ((v.y1 - cy) * v.tanV));
        d = std::max(d, (v.y0 * wf * v.tanV - wu) / ((cy - v.y0) * v.tanV));
    }
    return d;
}

}  // namespace

void FrameWithPlayer::Update() {
    if (const VirtualCamera* own = gameObject()->GetComponent<VirtualCamera>(); own && !own->enabled()) return;
    GameManager* gm = GameManager::Instance.get();
    PlayerMovement* runner = gm ? gm->playerMovement.get() : nullptr;
    Bounds blob;
    if (!runner || !MeshBounds(*runner->gameObject(), blob)) return;
    Bounds all = blob;
    for (const Ref<Transform>& t : targets)
        if (Transform* tt = t.get()) MeshBounds(*tt->gameObject(), all, false, true);

    // The largest band of the screen's height that none of the shown UI covers.
    const float H = float(std::max(Screen::height, 1));
    std::vector<Vector2> taken;
    for (const std::string& path : clearOf)
        if (GameObject* go = GameObject::Find(path))
            if (const RectTransform* rt = RectTransform::On(go)) {
                Rect r = rt->GetWorldRect();
                taken.push_back({r.yMin() / H, r.yMax() / H});
            }
    std::sort(taken.begin(), taken.end(), [](const Vector2& a, const Vector2& b) { return a.x < b.x; });
    Vector2 best{0.f, 0.f};
    float from = 0.f;
    for (const Vector2& t : taken) {
        if (t.x - from > best.y - best.x) best = {from, t.x};
        from = std::max(from, t.y);
    }
    if (1.f - from > best.y - best.x) best = {from, 1.f};
    band_ = best;

    const VirtualCamera* vc = gameObject()->GetComponent<VirtualCamera>();
    const float fov = vc ? vc->fieldOfView : (Camera::main() ? Camera::main()->fieldOfView : 60.f);
    Transform* self = transform();
    View v;
    v.f = self->forward();
    v.r = self->right();
    v.u = self->up();
    v.tanV = std::tan(fov * 0.5f * math::Deg2Rad);
    v.tanH = v.tanV * float(Screen::width) / H;
    v.x0 = -1.f + 2.f * margin;
    v.x1 = 1.f - 2.f * margin;
    v.y0 = (best.x + margin) * 2.f - 1.f;
    v.y1 = (best.y - margin) * 2.f - 1.f;
    if (v.y1 - v.y0 < 0.05f) return;  // no room at all: leave the authored place

    Vector3 pivot = all.center;
    float d = FitDistance(v, pivot, all);
    // The farthest the camera may be for the blob to keep its share of the screen.
    auto farthest = [&](const Vector3& p) {
        return blob.size().y / (2.f * playerShare * v.tanV) - glm::dot(blob.center - p, v.f);
    };
    if (d > farthest(pivot)) {
        // Too small a blob for both: aim from the pair's middle toward the blob only as far as it takes to
        // keep the whole blob in the band at its share, so as much of the chest as can shows beside it.
        const Vector3 mid = pivot;
        for (int step = 1; step <= 10; ++step) {
            pivot = math::Lerp(mid, blob.center, float(step) / 10.f);
            d = farthest(pivot);
            if (FitDistance(v, pivot, blob) <= d) break;
        }
        d = std::max(d, FitDistance(v, pivot, blob));
    }
    const float cx = (v.x0 + v.x1) * 0.5f, cy = (v.y0 + v.y1) * 0.5f;
    self->SetPosition(pivot - v.f * d - v.r * (cx * d * v.tanH) - v.u * (cy * d * v.tanV));
}

}  // namespace jd
