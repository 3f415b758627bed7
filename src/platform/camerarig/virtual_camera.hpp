#pragma once
// Virtual cameras: each one proposes a pose every frame; the CameraBrain on the main camera shows the
// live one (highest priority, ties to the most recently activated) and blends when it changes.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/enabled_list.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/math.hpp"
#include "platform/render/renderer.hpp"

namespace jd {

struct CameraPose {
    Vector3 position{0.f};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60.f;
};

// Extension on a virtual camera's object: shifts the final position in the camera's own frame. Several on
// one object add up.
class CameraOffset final : public Component {
public:
    std::string_view TypeName() const override { return "CameraOffset"; }
    Vector3 offset{0.f};
};

// Marks a solid piece the follow cameras neither pass through nor look through (a trailer a small runner
// passes under): the box around its renderers and its children's, taken each frame as it moves.
class CameraObstacle final : public Component {
public:
    std::string_view TypeName() const override { return "CameraObstacle"; }

    Bounds WorldBounds() const;
    // 0 drawn as placed .. 1 as see-through as it gets; back at 0 each renderer has its own
    // transparency again.
    void SetSeeThrough(float amount);
    float seeThrough() const { return seeThrough_; }

    static const std::vector<CameraObstacle*>& Enabled() { return enabled_.items(); }

    void OnEnable() override { enabled_.Add(this); }
    void OnDisable() override;

private:
    static inline EnabledList<CameraObstacle> enabled_;
    float seeThrough_ = 0.f;
    std::vector<std::pair<Ref<Renderer>, float>> placed_;  // each renderer's transparency as placed
};

// Extension on a virtual camera's object: keeps the line from the follow target to the camera clear of
// every CameraObstacle. The camera moves in along that line at once (the target stays where it is on
// screen, only nearer) and back out over `releaseTime`.
class CameraCollider final : public Component {
public:
    std::string_view TypeName() const override { return "CameraCollider"; }

    float targetHeight = 0.5f;  // the point above the follow target that stays in sight
    float margin = 0.3f;        // clearance from an obstacle's box, room for the near plane
    float releaseTime = 0.5f;   // seconds to make up 99% of the way back out
    // Set while another framing needs this very pose (a race keeping both runners in view): an obstacle in
    // the line of sight turns see-through over `fadeTime` instead of the camera moving in.
    bool keepPose = false;
    float fadeTime = 0.15f;

    // Where the camera goes instead of `wanted`, keeping `target` in sight.
    Vector3 Resolve(const Vector3& target, const Vector3& wanted, float dt);

    void OnDisable() override;

private:
    float share_ = 1.f;  // share of the wanted distance the camera kept last frame
};

class VirtualCamera final : public Component {
public:
    std::string_view TypeName() const override { return "VirtualCamera"; }

    int priority = 10;
    // Followed target; without one the camera sits where its own transform is.
    Ref<Transform> follow;
    // Aim target; without one the camera keeps its own transform's rotation.
    Ref<Transform> lookAt;
    // World-space offset from the follow target.
    Vector3 followOffset{0.f, 0.f, -10.f};
    // Per-axis catch-up time in seconds (world axes); 0 follows rigidly. After `damping` seconds 99% of
    // a jump of the target has been made up.
    Vector3 damping{0.f};
    float fieldOfView = 60.f;

    // This frame's pose; computed at most once per frame, so asking twice never damps twice.
    const CameraPose& UpdatePose();
    const CameraPose& pose() const { return pose_; }
    // This frame's position before a CameraCollider moved it in: where the camera would be with a clear
    // line of sight (what framing works out from, so moving in does not feed back into it).
    const Vector3& wantedPosition() const { return wanted_; }
    // The next update jumps straight to the target instead of damping toward it.
    void ForgetPrevious() { hasPrevious_ = false; }
    // Larger for later activations; breaks priority ties.
    uint64_t activationStamp() const { return stamp_; }

    // Virtual cameras whose OnEnable has run and OnDisable has not.
    static const std::vector<VirtualCamera*>& Enabled() { return enabled_.items(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline EnabledList<VirtualCamera> enabled_;
    CameraPose pose_;
    Vector3 body_{0.f};  // damped follow position, before the extension offset
    Vector3 wanted_{0.f};
    bool hasPrevious_ = false;
    int64_t poseFrame_ = -1;
    uint64_t stamp_ = 0;
};

}  // namespace jd
