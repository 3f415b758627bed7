#pragma once
// Sits on the run's virtual camera: the blob's size picks one of four offset bands and the camera's
// follow offset glides there. Steps aside while the race cut-scene owns the view.
#include "platform/camerarig/virtual_camera.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/math.hpp"

namespace jd {

class CamFollow : public Component {
public:
    JD_COMPONENT(CamFollow)

    Ref<Transform> Target;
    Ref<Transform> cam;
    Ref<Transform> newCam;
    Vector3 offset{0.f};
    Vector3 desirPos{0.f};
    Vector3 scaleUpffsetValueSet{0.f, 8.f, -14.f};    // size 0.8 and more
    Vector3 scaleDownffsetValueSet{0.f, 3.f, -6.f};   // below 0.2
    Vector3 scaleMidffsetValueSet{0.f, 5.f, -9.f};    // 0.2 to 0.55
    Vector3 scaleinMidAndUp{0.f, 6.5f, -11.5f};       // 0.55 to 0.8
    // Scene data: set once the finish camera has taken over, and once the camera stepped aside for
    // the race cut-scene.
    bool finishCamBehave = false;
    bool aiCutsceneOn = false;
    // The virtual camera whose follow offset is driven; the one on this object when left empty.
    Ref<VirtualCamera> _virtualCamera;
    float smoothTime = 0.3f;

    void LerpBTWMinMax(float normalizedValue);
    void OnFinishLine();
    void follow();

    Vector3 desiredOffset() const { return desireoffset; }
    Vector3 glideVelocity() const { return velocity; }

private:
    Vector3 desireoffset{0.f};
    bool CanFollow = true;
    Ref<VirtualCamera> transposer;
    Vector3 velocity{0.f};
    bool reportedNoCamera_ = false;
};

}  // namespace jd
