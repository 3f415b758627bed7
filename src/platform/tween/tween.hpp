#pragma once
// Tweens: a value moves from where it is to an end value over scaled game time. They advance once per
// frame at Phase::Tweens (after routines, before LateUpdate) on Time::deltaTime, so a time scale of 0
// freezes them.
//
//   Tweens::Scale(item, Vector3(1), 0.5f).SetEase(Ease::OutBack).SetDelay(i * 0.2f);
//   Tween t = Tween::To([this] { return fill; }, [this](float v) { fill = v; }, 0.f, 5.f, this)
//                 .SetEase(Ease::Linear).OnComplete([this] { Done(); });
//
// Rules worth knowing:
// - The start value is read when the tween really starts (after its delay), unless ChangeStartValue
//   set it.
// - A tween whose target object (the transform, or the Object passed to To) is destroyed stops without
//   touching it and without callbacks. Pass the object your getter and setter reach through as the
//   target. A tween on an inactive object keeps running: hiding an object does not pause its tweens.
// - A tween created during a frame's Update advances in that same frame; one created by a tween
//   callback advances from the next frame.
// - Callbacks may create and kill tweens, their own included. Exceptions from a callback are logged and
//   the tween goes on.
// - A handle is a (slot, generation) pair: once its tween has completed or been killed every call on
//   it does nothing, even after the slot is reused.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/math/math.hpp"
#include "platform/tween/ease.hpp"

namespace jd {

class Engine;
class Transform;
class TweenManager;
namespace detail {
struct TweenCore;
}

class Tween {
public:
    Tween() = default;

    Tween SetEase(Ease e);
    // The curve's time span is stretched over the tween's duration (0 to the last key's time).
    Tween SetEase(const AnimationCurve& curve);
    // Seconds of scaled time before the tween starts; only before it has started.
    Tween SetDelay(float seconds);
    // Number of plays, each restarting from the start value; -1 repeats without end.
    Tween SetLoops(int loops);
    Tween OnUpdate(std::function<void()> fn);    // after every advance that changed the value
    Tween OnStepComplete(std::function<void()> fn);  // at the end of every loop, the last included
    Tween OnComplete(std::function<void()> fn);  // once, when the last loop ends (never for endless loops)
    // Sets the value the tween starts from and rewinds it to its start (loops counted afresh).
    // Float tweens and world-y moves take a float; the others a Vector3 (Euler degrees for rotations).
    Tween ChangeStartValue(float v);
    Tween ChangeStartValue(const Vector3& v);
    Tween Pause();
    Tween Play();
    // Without `complete` the tween just stops where it is, with no callback. With it, a tween with a
    // finite number of loops jumps to its end and raises OnUpdate and OnComplete first.
    void Kill(bool complete = false);

    bool IsActive() const;   // not yet completed or killed
    bool IsPlaying() const;  // active and not paused (its delay counts as playing)
    float duration() const;
    int completedLoops() const;

    friend bool operator==(const Tween& a, const Tween& b) { return a.slot_ == b.slot_ && a.gen_ == b.gen_; }

    // A float or Vector3 read through `getter` and written through `setter`. Give the object the
    // callbacks reach through as `target`: its destruction stops the tween before it can touch it.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                    const Object* target = nullptr);
    static Tween To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& end,
                    float duration, const Object* target = nullptr);

private:
    friend class TweenManager;
    detail::TweenCore* core() const;
    static void Rewind(detail::TweenCore& c);
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// Transform tweens. The transform is the target.
namespace Tweens {
Tween Move(Transform* t, const Vector3& end, float duration);        // world position
Tween MoveLocal(Transform* t, const Vector3& end, float duration);   // local position
Tween MoveY(Transform* t, float endY, float duration);               // world y only
Tween Scale(Transform* t, const Vector3& end, float duration);       // local scale
// Euler degrees in; the rotation takes the shortest way there (quaternion slerp).
Tween Rotate(Transform* t, const Vector3& endEulerDeg, float duration);
Tween RotateLocal(Transform* t, const Vector3& endEulerDeg, float duration);
// Moves straight to `end` while hopping `jumps` times: each hop is a parabola of height `jumpHeight`
// above the straight path. The ease shapes the time of the whole move.
Tween Jump(Transform* t, const Vector3& end, float jumpHeight, int jumps, float duration);
Tween JumpLocal(Transform* t, const Vector3& end, float jumpHeight, int jumps, float duration);

inline Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                const Object* target = nullptr) {
    return Tween::To(std::move(getter), std::move(setter), end, duration, target);
}
inline Tween To(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& end,
                float duration, const Object* target = nullptr) {
    return Tween::To(std::move(getter), std::move(setter), end, duration, target);
}

// Kills every tween whose target is `target` (exactly that object; a game object's transform is a
// different target). Returns how many.
int Kill(const Object* target, bool complete = false);
int KillAll(bool complete = false);
}  // namespace Tweens

// The tweens of one engine. Installed on first use (or explicitly), it lives as long as its engine.
class TweenManager {
public:
    static TweenManager& Install(Engine& engine);
    // The running engine's manager, installed on first use.
    static TweenManager& Get();
    // Without installing; null when the running engine has none.
    static TweenManager* Find();

    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // Advances every tween by `dt` scaled seconds; the engine calls it at Phase::Tweens.
    void Update(float dt);
    size_t Count() const;  // active tweens
    int Kill(const Object* target, bool complete);
    int KillAll(bool complete);

    // Internal: used by the factories.
    detail::TweenCore* Create(int kind, float duration, const Object* target);
    Tween HandleOf(const detail::TweenCore& c) const;
    void KillCore(detail::TweenCore& c, bool complete);

private:
    friend class Tween;
    TweenManager() = default;
    void Step(detail::TweenCore& c, float dt);
    bool Startup(detail::TweenCore& c);
    bool Apply(detail::TweenCore& c, float position);
    bool Call(detail::TweenCore& c, std::function<void()>& fn, const char* what);
    void Retire(detail::TweenCore& c);
    void Compact();

    std::vector<std::unique_ptr<detail::TweenCore>> active_;
    std::vector<std::unique_ptr<detail::TweenCore>> free_;
    bool updating_ = false;
    int calling_ = 0;
    bool anyDead_ = false;
};

}  // namespace jd
