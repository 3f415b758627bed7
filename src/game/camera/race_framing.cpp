#include "game/camera/race_framing.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "game/game/game_manager.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/scale_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/ui.hpp"

namespace jd {

void RaceFraming::Awake() {
    offset_ = gameObject()->AddComponent<CameraOffset>();
    camera_ = gameObject()->GetComponent<VirtualCamera>();
    collider_ = gameObject()->GetComponent<CameraCollider>();
    if (!camera_) Log::Error("RaceFraming: '" + gameObject()->name + "' has no VirtualCamera; races are not framed");
}

RaceFraming::Fit RaceFraming::FitAll(const Vector3& pos, const Quaternion& rot, float fov, const Bounds* boxes,
                                     int n) const {
    const float tanV = std::tan(fov * 0.5f * math::Deg2Rad);
    const float tanH = tanV * float(Screen::width) / float(std::max(Screen::height, 1));
    // The area as slopes of the view (x / depth, y / depth).
    const float x0 = (areaMin.x * 2.f - 1.f) * tanH, x1 = (areaMax.x * 2.f - 1.f) * tanH;
    const float y0 = (areaMin.y * 2.f - 1.f) * tanV, y1 = (areaMax.y * 2.f - 1.f) * tanV;
    const Vector3 right = rot * Vector3(1, 0, 0), up = rot * Vector3(0, 1, 0), forward = rot * Vector3(0, 0, 1);
    n = std::min(n, kMostBoxes);
    std::array<Vector3, kMostBoxes * 8> corners;
    const std::span<const Vector3> c(corners.data(), size_t(n) * 8);
    for (int b = 0; b < n; ++b)
        for (int i = 0; i < 8; ++i) {
            const Bounds& box = boxes[b];
            Vector3 w(i & 1 ? box.max().x : box.min().x, i & 2 ? box.max().y : box.min().y,
                      i & 4 ? box.max().z : box.min().z);
            Vector3 v = w - pos;
            corners[size_t(b) * 8 + size_t(i)] = Vector3(glm::dot(v, right), glm::dot(v, up), glm::dot(v, forward));
        }
    // Sliding sideways by s and backing off by k puts a corner at (x - s, y, z + k). Height only backing
    // off can mend: the least k for that comes first.
    float k = 0.f;
    for (const Vector3& p : c) {
        k = std::max(k, 0.5f - p.z);  // never closer than half a unit in front
        if (p.y > 0.f && y1 > 0.f) k = std::max(k, p.y / y1 - p.z);
        if (p.y < 0.f && y0 < 0.f) k = std::max(k, p.y / y0 - p.z);
    }
    // The shifts that fit every corner's width at k; the range only widens as k grows.
    auto shifts = [&](float kk) {
        float lo = -maxShift, hi = maxShift;
        for (const Vector3& p : c) {
            lo = std::max(lo, p.x - x1 * (p.z + kk));
            hi = std::min(hi, p.x - x0 * (p.z + kk));
        }
        return std::pair{lo, hi};
    };
    auto [lo, hi] = shifts(k);
    if (lo > hi) {
        float a = k, b = std::max(k, maxPullBack);
        for (int i = 0; i < 24; ++i) {
            const float m = (a + b) * 0.5f;
            auto [l, h] = shifts(m);
            if (l <= h) b = m;
            else a = m;
        }
        k = b;
        std::tie(lo, hi) = shifts(k);
    }
    Fit fit;
    fit.pull = std::min(k, maxPullBack);
    // Least sideways travel that fits; past what the limits allow, halfway between what each side asks.
    fit.shift = lo <= hi ? std::clamp(0.f, lo, hi) : std::clamp((lo + hi) * 0.5f, -maxShift, maxShift);
    return fit;
}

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
    VirtualCamera* vc = camera_.get();
    GameManager* gm = GameManager::Instance.get();
    if (!ext || !vc || !gm) return;
    PlayerMovement* me = gm->playerMovement.get();
    PlayerMovement* ai = gm->AIPlayerMovement.get();
    const bool running = me && !gm->isAiLevel && gm->isGameStarted && !gm->isLevelComplete && Camera::main();
    const bool racing = running && ai && ai->gameObject()->activeInHierarchy();
    Fit target;
    Bounds mine;
    if (running && MeshBounds(*me->gameObject(), mine, true)) {
        const float dt = Time::deltaTime;
        // The follow camera's pose without this framing's share of it, and how fast its offset from the
        // blob glides (toward another size's place).
        const CameraPose& pose = vc->pose();
        const Vector3 base = vc->wantedPosition() - pose.rotation * ext->offset;
        if (hadPose_ && dt > 0.f)
            behindRate_ += ((vc->followOffset - lastBehind_) / dt - behindRate_) * math::Clamp01(dt * 8.f);
        lastBehind_ = vc->followOffset;
        hadPose_ = true;
        // The blob as big as it is easing to: a slider pulled up at once grows it faster than the follow
        // camera glides back to its size's place.
        // In this order: the blob now and as grown, then the opponent now and soon; a frame's fits take
        // the first few of them.
        std::array<Bounds, kMostBoxes> boxes{mine, GrownAsSet(mine)};
        int n = 2;
        if (racing) {
            Bounds opp;
            if (MeshBounds(*ai->gameObject(), opp, true)) {
                const float lead = opp.center.z - mine.center.z;
                if (hadLead_ && dt > 0.f) {
                    const float k = math::Clamp01(dt * 8.f);
                    leadRate_ = math::Lerp(leadRate_, (lead - lastLead_) / dt, k);
                    sizeRate_ += ((opp.size() - lastSize_) / dt - sizeRate_) * k;
                }
                lastLead_ = lead;
                lastSize_ = opp.size();
                hadLead_ = true;
                // Where and how big the opponent will be a moment from now: the camera starts making room
                // before a runner coming alongside, or one growing in a wall, reaches the edge, not after.
                Bounds soon = opp;
                soon.center.z += leadRate_ * kLookAhead;
                soon.extents += glm::max(sizeRate_, Vector3(0.f)) * (0.5f * kLookAhead);
                if (lead > -closeBehind && lead < closeDistance) {
                    boxes[n++] = opp;
                    boxes[n++] = soon;
                }
                // Fallen behind: drawn only while the whole opponent is in view.
                DrawOpponent(lead > -0.5f || NeededFor(opp) <= 0.f);
            }
        }
        target = FitAll(base, pose.rotation, pose.fieldOfView, boxes.data(), n);
        // The follow camera gliding to another size's place (closer in for a shrinking blob) is met ahead
        // of time as well.
        const Fit next = FitAll(base + behindRate_ * kLookAhead, pose.rotation, pose.fieldOfView, boxes.data(), n);
        if (next.pull > target.pull) target = next;
        // What is on screen right now, and the blob at the size it grows to within a few frames, is never
        // cut while the glide catches up: the camera steps back with a blob that pops up in size.
        now_ = FitAll(base, pose.rotation, pose.fieldOfView, boxes.data(), std::min(n, 3));
    } else {
        hadPose_ = false;
        behindRate_ = Vector3(0.f);
    }
    if (!racing) {
        DrawOpponent(true);
        hadLead_ = false;
        leadRate_ = 0.f;
        sizeRate_ = Vector3(0.f);
    }
    // Making room quickly (a runner must not be cut), coming back in gently.
    const float st = target.pull > pull_ ? smoothTime * 0.35f : smoothTime * 2.f;
    pull_ = math::SmoothDamp(pull_, target.pull, velocity_, st, Time::deltaTime);
    const float ss = std::fabs(target.shift) > std::fabs(shift_) ? smoothTime * 0.35f : smoothTime * 2.f;
    shift_ = math::SmoothDamp(shift_, target.shift, shiftVelocity_, ss, Time::deltaTime);
    if (running && now_.pull > pull_) {
        pull_ = now_.pull;
        shift_ = now_.shift;
    }
    ext->offset = Vector3(shift_, 0.f, -pull_);
    // Moving in for a trailer would upset the race's framing (the opponent lost off the edge or left behind
    // the camera): in a race the trailer turns see-through instead.
    if (CameraCollider* c = collider_.get()) c->keepPose = racing;
}

Bounds RaceFraming::GrownAsSet(const Bounds& mine) const {
    GameManager* gm = GameManager::Instance.get();
    ScaleController* sc = gm ? gm->scaleController.get() : nullptr;
    if (!sc) return mine;
    const float now = sc->transform()->localScale().y;
    const float to = sc->scaleAsked();
    if (now <= 1e-4f || to <= now) return mine;
    // Grown about its feet.
    Bounds b = mine;
    b.extents *= to / now;
    b.center.y = mine.min().y + b.extents.y;
    return b;
}

}  // namespace jd
