/*
 * Drives a virtual camera's follow offset from the blob's size. Each call of LerpBTWMinMax picks a
 * target by size band and glides one step towards it, keeping the glide's speed in velocity
 * between calls. OnFinishLine sets finishCamBehave, which stops that glide, and swaps the view
 * from cam to newCam.
 */
#include "game/camera/cam_follow.hpp"

#include "game/game/game_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"

namespace jd {

void CamFollow::LerpBTWMinMax(float normalizedValue) {
    const float v = normalizedValue;
    GameManager* gm = GameManager::Instance.get();
    const bool aiLevel = gm && gm->isAiLevel;
    // Only the first call during the cut-scene switches this object off; the first call after
    // isAiLevel clears switches it on again below.
    if (aiLevel && !aiCutsceneOn) {
        gameObject()->SetActive(false);
        aiCutsceneOn = true;
    }
    if (aiLevel) return;

    gameObject()->SetActive(true);
    transposer = _virtualCamera ? _virtualCamera : Ref<VirtualCamera>(GetComponent<VirtualCamera>());
    if (finishCamBehave) return;

    // Later matches override earlier ones, so 0.55 and 0.8 fall into the upper band.
    if (v >= 0.2f && v <= 0.55f) desireoffset = scaleMidffsetValueSet;
    if (v >= 0.55f && v <= 0.8f) desireoffset = scaleinMidAndUp;
    if (v >= 0.8f) desireoffset = scaleUpffsetValueSet;
    if (v < 0.2f) desireoffset = scaleDownffsetValueSet;

    VirtualCamera* vc = transposer.get();
    if (!vc) {
        if (!reportedNoCamera_) {
            reportedNoCamera_ = true;
            Log::Error("CamFollow on '" + gameObject()->name + "' has no virtual camera to drive");
        }
        return;
    }
    vc->followOffset = math::SmoothDamp(vc->followOffset, desireoffset, velocity, smoothTime, Time::deltaTime);
}

void CamFollow::OnFinishLine() {
    finishCamBehave = true;
    Transform* from = cam.get();
    Transform* to = newCam.get();
    if (!from || !to) {
        Log::Error("CamFollow on '" + gameObject()->name + "' needs both cam and newCam for the finish view");
        return;
    }
    Vector3 p = to->position();
    // newCam keeps its own x, takes cam's height and moves 2 units on in z from where it stands,
    // so a repeated call would push it further.
    to->SetPosition(Vector3(p.x, from->position().y, p.z + 2.f));
    from->gameObject()->SetActive(false);
    to->gameObject()->SetActive(true);
}

void CamFollow::follow() {
    Transform* t = Target.get();
    if (!t || !CanFollow) return;
    desirPos = t->position() + offset;
    transform()->SetLocalPosition(desirPos);
}

}  // namespace jd
