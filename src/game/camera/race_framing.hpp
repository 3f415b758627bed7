#pragma once
// Sits on the run's virtual camera and keeps the runners whole on screen while the follow camera glides
// between its size bands: a blob whose slider is pulled up at once grows in a few frames, and the camera
// steps back with it instead of showing a giant cut by the top edge. In a race, while the opponent is close
// ahead, level or a few units behind, the camera also slides toward the opponent's lane and backs off
// just enough to keep both runners inside the part of the screen the HUD leaves free (a giant opponent on
// the stairs included), and comes back once the opponent pulls away or drops behind. The framing is
// worked out from the follow camera's own pose, so a blend into it (after the race's camera flight) does
// not feed back into how far it backs off. An opponent that falls behind the blob is not drawn while the
// screen's edge would cut it: it leaves the picture instead of passing the camera as a giant torso.
#include "platform/camerarig/virtual_camera.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

class RaceFraming : public Component {
public:
    JD_COMPONENT(RaceFraming)

    // Opponents at most this far ahead of the blob (world units along the track) are kept in frame.
    float closeDistance = 18.f;
    // ... and at most this far behind it: a runner held in a wall or drawing level is still in the race.
    float closeBehind = 4.f;
    // Where both runners must fit: viewport fractions, y up from the bottom (the HUD's top bar above,
    // the size slider on the left).
    Vector2 areaMin{0.3f, 0.06f};
    Vector2 areaMax{0.97f, 0.85f};
    float maxPullBack = 14.f;
    float maxShift = 2.5f;  // sideways, toward the opponent's lane (world units)
    float smoothTime = 0.35f;

    void Awake() override;
    void Update() override;

    float pullBack() const { return pull_; }
    float shift() const { return shift_; }

private:
    struct Fit {
        float shift = 0.f, pull = 0.f;
    };
    // The least backing off (and the sideways shift that goes with it) that fits every box seen from a
    // camera at `pos` turned by `rot`.
    Fit FitAll(const Vector3& pos, const Quaternion& rot, float fov, const Bounds* boxes, int n) const;
    // How far back along the view the main camera would have to be (from where it is now) to fit `b`.
    float NeededFor(const Bounds& b) const;
    void DrawOpponent(bool on);
    // The blob's box at the size it is easing to.
    Bounds GrownAsSet(const Bounds& mine) const;

    static constexpr float kLookAhead = 0.5f;  // seconds
    static constexpr int kMostBoxes = 4;       // the blob now and grown, the opponent now and soon

    Ref<CameraOffset> offset_;  // this framing's own extension, beside the one HightAdjust drives
    Ref<VirtualCamera> camera_;
    Ref<CameraCollider> collider_;
    float pull_ = 0.f, velocity_ = 0.f;
    Fit now_;  // what fits the runners as they are this frame
    float shift_ = 0.f, shiftVelocity_ = 0.f;
    float lastLead_ = 0.f, leadRate_ = 0.f;  // the opponent's lead on the blob and how fast it changes
    Vector3 lastSize_{0.f}, sizeRate_{0.f};  // the opponent's size and how fast it grows (walls, stairs)
    Vector3 lastBehind_{0.f}, behindRate_{0.f};  // the follow camera from the blob, and how fast that changes
    bool hadLead_ = false, hadPose_ = false;
    bool opponentHidden_ = false;
};

}  // namespace jd
