#pragma once
// A plain follower: keeps a fixed offset from the player and looks at it. Its three-band size update
// is there for the scene to bind; the game's flow never calls it.
#include "platform/camerarig/virtual_camera.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/math.hpp"

namespace jd {

class CameraMovement : public Component {
public:
    JD_COMPONENT(CameraMovement)

    Vector3 offset{0.f, 5.f, -10.f};
    Ref<Transform> Player;
    Vector3 scaleUpffsetValueSet{0.f, 8.f, -14.f};   // above 0.55
    Vector3 scaleDownffsetValueSet{0.f, 3.f, -6.f};  // below 0.1
    Vector3 scaleMidffsetValueSet{0.f, 5.f, -9.f};   // 0.1 to 0.55
    Ref<VirtualCamera> _virtualCamera;
    float smoothTime = 0.3f;

    void LateUpdate() override;
    void LerpBTWMinMax(float normalizedValue);

    Vector3 desiredOffset() const { return desireoffset; }

private:
    Vector3 desireoffset{0.f};
    Vector3 velocity{0.f};
};

}  // namespace jd
