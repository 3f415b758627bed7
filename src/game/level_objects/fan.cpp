#include "game/level_objects/fan.hpp"

#include "game/level_objects/hazard_context.hpp"
#include "game/player/animation_type.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

void Fan::CheckContent(std::vector<std::string>& problems) const {
    content_check::Missing(problems, "jumpEndPos", bool(jumpEndPos));
    if (!(duration > 0.f)) problems.push_back("duration must be above 0 seconds");
    if (jumpPower < 0.f) problems.push_back("jumpPower must not be negative");
}

void Fan::OnTriggerEnter(Collider& other) {
    if (!hazards::IsPlayer(other.gameObject())) return;
    Transform* end = jumpEndPos.get();
    if (!end) {
        Log::Error("Fan: '" + gameObject()->name + "' has no jumpEndPos; the blob runs on unthrown");
        return;
    }
    Log::Debug("fan hit");
    AnimationType::Initialize();
    hazards::Trigger(AnimationType::Floating);
    // The collider sits on the blob under the runner's body: throwing the body carries the blob along
    // and keeps the blob where the runner is.
    Rigidbody* body = other.attachedRigidbody();
    Transform* thrown = body ? body->transform() : other.transform();
    Ref<Rigidbody> landing = body;
    Tweens::Jump(thrown, end->position(), jumpPower, 1, duration)
        .SetEase(Ease::Linear)
        .OnComplete([landing] {
            // The tween carried the body; the fall speed gravity gave it meanwhile is not real.
            if (Rigidbody* b = landing.get()) {
                const Vector3 v = b->velocity();
                b->SetVelocity(Vector3(v.x, 0.f, v.z));
            }
            hazards::Trigger(AnimationType::Jogging);
        });
    hazards::Trace("Fan", "threw the blob");
}

}  // namespace jd
