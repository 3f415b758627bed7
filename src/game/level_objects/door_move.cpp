/*
 * Lets a big enough blob swing the door open and holds a smaller one in front of it. Start caches
 * the box collider, then each contact with the player runs through OnCollisionStay, which tests
 * the shield before the size, so a shielded blob gets by at any size. A swing sets opened_, after
 * which PassingSizes stops reporting a size demand.
 */
#include "game/level_objects/door_move.hpp"

#include "game/level_objects/hazard_context.hpp"
#include "game/player/player_movement.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

namespace {
const Vector3 kOpenAngles{0.f, 100.f, 0.f};
constexpr float kSwingSeconds = 1.f;
}  // namespace

void DoorMove::Start() { _col = gameObject()->GetComponent<BoxCollider>(); }

void DoorMove::OnCollisionStay(const Collision& collision) {
    if (!hazards::IsPlayer(collision.gameObject)) return;
    if (hazards::ShieldActive()) {
        if (BoxCollider* c = _col.get()) c->SetEnabled(false);
        return;
    }
    if (hazards::ScaleFactor() <= kOpensAbove) {
        if (PlayerMovement* m = hazards::Movement()) m->holdNeed = SizeNeed::Grow;
        // Contact repeats while the blob stands here, so the flag limits this trace to one line.
        if (!shutTraced_) hazards::Trace("DoorMove", "held the small blob at the shut door");
        shutTraced_ = true;
        return;
    }
    Tweens::Rotate(transform(), kOpenAngles, kSwingSeconds);
    Log::Debug("PlayerHitDoor");
    if (!opened_) hazards::Trace("DoorMove", "swung open");
    opened_ = true;
}

void DoorMove::CheckContent(std::vector<std::string>& problems) const {
    content_check::Missing(problems, "a box collider on the door", gameObject()->GetComponent<BoxCollider>() != nullptr);
}

bool DoorMove::PassingSizes(SizeWindow& out) const {
    if (opened_) return false;
    // A size of exactly 0.3 still finds the door shut, so the window starts at the threshold plus
    // kAboveThreshold.
    out = {kOpensAbove + kAboveThreshold, 1.f};
    return true;
}

}  // namespace jd
