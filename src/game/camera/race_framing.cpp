#include "game/camera/race_framing.hpp"

#include <algorithm>
#include <vector>

#include "game/game/game_manager.hpp"
#include "game/player/player_movement.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/ui.hpp"

namespace jd {

JD_REGISTER_COMPONENT(RaceFraming) {
    t.Field("closeDistance", &RaceFraming::closeDistance);
    t.Field("areaMin", &RaceFraming::areaMin);
    t.Field("areaMax", &RaceFraming::areaMax);
    t.Field("maxPullBack", &RaceFraming::maxPullBack);
    t.Field("smoothTime", &RaceFraming::smoothTime);
}

namespace {

// Everything drawn under a runner, as one world box; false when nothing is drawn.
bool BoundsOf(const GameObject* root, Bounds& out) {
    static std::vector<MeshRenderer*> rs;
    rs.clear();
    root->GetComponentsInChildren<MeshRenderer>(rs, true);
    bool any = false;
    for (const MeshRenderer* r : rs) {
        if (!r->gameObject()->activeInHierarchy()) continue;
        Bounds b = r->bounds();
        if (!any) out = b;
        else out.Encapsulate(b);
        any = true;
    }
    return any;
}

}  // namespace

void RaceFraming::Awake() { offset_ = gameObject()->AddComponent<CameraOffset>(); }

float RaceFraming::NeededFor(const Bounds& b) const {
    const Camera* cam = Camera::main();
    const Transform* ct = cam->transform();
    const float tanV = std::tan(cam->fieldOfView * 0.5f * math::Deg2Rad);
    const float tanH = tanV * float(Screen::width) / float(std::max(Screen::height, 1));
    // The area in normalised device units (-1..1).
    const float x0 = areaMin.x * 2.f - 1.f, x1 = areaMax.x * 2.f - 1.f, y0 = areaMin.y * 2.f - 1.f,
                y1 = areaMax.y * 2.f - 1.f;
    float need = -1e9f;
    for (int i = 0; i < 8; ++i) {
        Vector3 c(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y, i & 4 ? b.max().z : b.min().z);
        Vector3 v = c - ct->position();
        float x = glm::dot(v, ct->right()), y = glm::dot(v, ct->up()), z = glm::dot(v, ct->forward());
        // Backing off by k makes the depth z + k; x / ((z + k) tan) must stay within the area.
        if (x > 0.f && x1 > 0.f) need = std::max(need, x / (x1 * tanH) - z);
        if (x < 0.f && x0 < 0.f) need = std::max(need, x / (x0 * tanH) - z);
        if (y > 0.f && y1 > 0.f) need = std::max(need, y / (y1 * tanV) - z);
        if (y < 0.f && y0 < 0.f) need = std::max(need, y / (y0 * tanV) - z);
        need = std::max(need, 0.5f - z);  // never closer than half a unit in front
    }
    return need;
}

void RaceFraming::DrawOpponent(bool on) {
    if (opponentHidden_ == !on) return;
    opponentHidden_ = !on;
    GameManager* gm = GameManager::Instance.get();
    PlayerMovement* ai = gm ? gm->AIPlayerMovement.get() : nullptr;
    if (!ai) return;
    std::vector<Renderer*> rs;
    ai->gameObject()->GetComponentsInChildren<Renderer>(rs, true);
    for (Renderer* r : rs) r->SetEnabled(on);
}

void RaceFraming::Update() {
    CameraOffset* ext = offset_.get();
    GameManager* gm = GameManager::Instance.get();
    if (!ext || !gm) return;
    PlayerMovement* ai = gm->AIPlayerMovement.get();
    PlayerMovement* me = gm->playerMovement.get();
    const bool racing = ai && me && ai->gameObject()->activeInHierarchy() && !gm->isAiLevel && gm->isGameStarted &&
                        !gm->isLevelComplete && Camera::main();
    float target = 0.f;
    if (racing) {
        Bounds opp, mine;
        const bool seen = BoundsOf(ai->gameObject(), opp);
        if (seen && BoundsOf(me->gameObject(), mine)) {
            const float lead = opp.center.z - mine.center.z;
            const float dt = Time::deltaTime;
            if (hadLead_ && dt > 0.f) leadRate_ = math::Lerp(leadRate_, (lead - lastLead_) / dt, math::Clamp01(dt * 8.f));
            lastLead_ = lead;
            hadLead_ = true;
            // Where the opponent will be a moment from now, relative to the blob: the camera starts backing
            // off before a runner coming alongside reaches the edge, not after.
            Bounds soon = opp;
            soon.center.z += leadRate_ * kLookAhead;
            // The framing is measured from where the camera is now, this extension's share included.
            if (lead > -0.5f && lead < closeDistance)
                target = std::clamp(pull_ + std::max({NeededFor(opp), NeededFor(soon), NeededFor(mine)}), 0.f, maxPullBack);
            // Fallen behind: drawn only while the whole opponent is in view.
            const bool behind = lead <= -0.5f;
            DrawOpponent(!behind || NeededFor(opp) <= 0.f);
        }
    } else {
        DrawOpponent(true);
        hadLead_ = false;
        leadRate_ = 0.f;
    }
    // Backing off quickly (a runner must not be cut), coming back in gently.
    const float st = target > pull_ ? smoothTime * 0.35f : smoothTime * 2.f;
    pull_ = math::SmoothDamp(pull_, target, velocity_, st, Time::deltaTime);
    ext->offset = Vector3(0.f, 0.f, -pull_);
}

}  // namespace jd
