#pragma once
// Sits on the main camera. In LateUpdate it picks the live virtual camera (active and enabled, highest
// priority, ties to the most recently activated) and puts the main camera at its pose. When the live
// camera changes it eases from what the main camera showed over `defaultBlend` seconds; the first
// live camera (nothing was shown before) is a cut.
//
// Game code that moves camera targets in its own LateUpdate may be one frame behind; targets move in
// physics and Update.
#include "platform/camerarig/virtual_camera.hpp"
#include "platform/core/component.hpp"

namespace jd {

class CameraBrain final : public Component {
public:
    std::string_view TypeName() const override { return "CameraBrain"; }

    // Seconds of an ease-in-out blend between live cameras; 0 or less cuts.
    float defaultBlend = 0.5f;

    VirtualCamera* activeVirtualCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    // 0..1 through the current blend (1 when not blending).
    float blendProgress() const;

    // The highest-priority live candidate right now (what LateUpdate will show).
    static VirtualCamera* Choose();

    void LateUpdate() override;

private:
    void Apply(const CameraPose& p);
    CameraPose Current() const;

    Ref<VirtualCamera> live_;
    bool hasLive_ = false;  // something was shown last frame
    bool blending_ = false;
    CameraPose from_;
    float elapsed_ = 0.f;
    float duration_ = 0.f;
};

}  // namespace jd
