/*
 * Settles each player contact in one of two ways, by comparing the current scale factor with
 * kSquashAbove. A squash swaps the standing look for the splat, freezes the body, turns the
 * collider off and sets squashed_; PassingSizes reads that flag, so a flattened enemy no longer
 * asks for a size.
 */
#include "game/level_objects/small_enemy_movement.hpp"

#include "game/level_objects/hazard_context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

namespace {
constexpr float kBounce = 20.f;
constexpr float kSplatSeconds = 0.6f;
}  // namespace

void SmallEnemyMovement::OnCollisionEnter(const Collision& collision) {
    if (!hazards::IsPlayer(collision.gameObject)) return;
    if (hazards::ScaleFactor() > kSquashAbove) {
        if (Transform* b = blob.get()) b->gameObject()->SetActive(false);
        if (Transform* s = splat.get()) {
            s->gameObject()->SetActive(true);
            Tweens::Scale(s, Vector3(1.f), kSplatSeconds).SetEase(Ease::Linear);
        }
        // A kinematic body is not moved by forces, so the splat stays put once its collider is
        // off.
        if (Rigidbody* body = rb.get()) body->isKinematic = true;
        if (Collider* c = collider.get()) c->SetEnabled(false);
        squashed_ = true;
        hazards::Trace("SmallEnemyMovement", "was squashed");
        return;
    }
    if (Rigidbody* body = rb.get(); body && !collision.contacts.empty()) {
        // Points from the first contact to the enemy's own position; the length check keeps
        // normalize from dividing by zero.
        Vector3 away = transform()->position() - collision.contacts[0].point;
        if (glm::length(away) > 1e-5f) body->AddForce(glm::normalize(away) * kBounce, ForceMode::Force);
    }
    hazards::Trace("SmallEnemyMovement", "bounced off the small blob");
}

void SmallEnemyMovement::CheckContent(std::vector<std::string>& problems) const {
    content_check::Missing(problems, "splat", bool(splat));
    content_check::Missing(problems, "blob", bool(blob));
    content_check::Missing(problems, "rb", bool(rb));
    content_check::Missing(problems, "collider", bool(collider));
}

bool SmallEnemyMovement::PassingSizes(SizeWindow& out) const {
    if (squashed_) return false;
    // The squash test is strict, so the window opens just above it: 0.3 + 0.01 gives 0.31 to 1.
    out = {kSquashAbove + kAboveThreshold, 1.f};
    return true;
}

}  // namespace jd
