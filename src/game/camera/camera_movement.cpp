/*
 * LateUpdate keeps this object at a fixed offset from Player and turned towards it. Apart from
 * that, each call of LerpBTWMinMax glides the virtual camera's own follow offset one step towards
 * the band the size falls in.
 */
#include "game/camera/camera_movement.hpp"

#include "platform/core/time.hpp"

namespace jd {

void CameraMovement::LateUpdate() {
    Transform* p = Player.get();
    if (!p) return;
    Vector3 target = p->position();
    transform()->SetPosition(target + offset);
    transform()->LookAt(target);
}

void CameraMovement::LerpBTWMinMax(float normalizedValue) {
    const float v = normalizedValue;
    if (v >= 0.1f && v <= 0.55f) desireoffset = scaleMidffsetValueSet;
    if (v > 0.55f) desireoffset = scaleUpffsetValueSet;
    if (v < 0.1f) desireoffset = scaleDownffsetValueSet;
    if (VirtualCamera* vc = _virtualCamera.get())
        vc->followOffset = math::SmoothDamp(vc->followOffset, desireoffset, velocity, smoothTime, Time::deltaTime);
}

}  // namespace jd
