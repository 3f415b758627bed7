#pragma once
// Sits on the run's virtual camera in every level and acts only in a race: while the opponent is close
// ahead or level with the blob, the camera backs off along its view just enough to keep both runners
// inside the part of the screen the HUD leaves free (a giant opponent on the stairs included), and comes
// back in once the opponent pulls away or drops behind. An opponent that falls behind the blob is not
// drawn while the screen's edge would cut it: it leaves the picture instead of passing the camera as a
// giant torso.
#include "platform/camerarig/virtual_camera.hpp"
#include "platform/content/registry.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

class RaceFraming : public Component {
public:
    JD_COMPONENT(RaceFraming)

    // Opponents at most this far ahead of the blob (world units along the track) are kept in frame.
    float closeDistance = 18.f;
    // Where both runners must fit: viewport fractions, y up from the bottom (the HUD's top bar above,
    // the size slider on the left).
    Vector2 areaMin{0.3f, 0.06f};
    Vector2 areaMax{0.97f, 0.85f};
    float maxPullBack = 14.f;
    float smoothTime = 0.35f;

    void Awake() override;
    void Update() override;

    float pullBack() const { return pull_; }

private:
    // How far back along the view the camera must be (from where it is now) to fit `b`.
    float NeededFor(const Bounds& b) const;
    void DrawOpponent(bool on);

    static constexpr float kLookAhead = 0.5f;  // seconds

    Ref<CameraOffset> offset_;  // this framing's own extension, beside the one HightAdjust drives
    float pull_ = 0.f, velocity_ = 0.f;
    float lastLead_ = 0.f, leadRate_ = 0.f;  // the opponent's lead on the blob and how fast it changes
    bool hadLead_ = false;
    bool opponentHidden_ = false;
};

}  // namespace jd
