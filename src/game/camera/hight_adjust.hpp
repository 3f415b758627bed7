#pragma once
// On the follow camera: pulls the camera back on tall, narrow screens so the blob and the track stay in
// view at any aspect ratio, through the camera's offset extension; SetpBack steps it further back.
#include "platform/camerarig/virtual_camera.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

class HightAdjust : public Component {
public:
    JD_COMPONENT(HightAdjust)

    void Awake() override;
    void Start() override;

    // Steps back by `steps` units (0 to 5) and tilts down 3 degrees a step, over a second.
    void SetpBack(float steps);

    // The aspect-ratio correction: (width / height) x 20/3 - 5, clamped into -1..0.
    static float Correction(float width, float height);
    Vector3 offset() const { return Offset; }

private:
    Ref<CameraOffset> cam;
    Vector3 Offset{0.f};
    Vector3 init{0.f};
    Vector3 initAngle{0.f};
};

}  // namespace jd
