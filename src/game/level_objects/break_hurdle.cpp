/*
 * Turns a standing obstacle into loose physics pieces. Break stops whatever animates the obstacle,
 * then frees each piece and throws it up and to one side.
 */
#include "game/level_objects/break_hurdle.hpp"

#include "game/level_objects/hazard_context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/physics/physics.hpp"

namespace jd {

void BreakHurdle::CheckContent(std::vector<std::string>& problems) const {
    if (ExplosionForce.x > ExplosionForce.y) problems.push_back("ExplosionForce: the minimum (x) is above the maximum (y)");
    for (size_t i = 0; i < Breakables.size(); ++i)
        if (!Breakables[i].rigidbody) problems.push_back("Breakables[" + std::to_string(i) + "].rigidbody is not set");
}

void BreakHurdle::Break() {
    hazards::Play(SoundType::ItemCollision2);
    // The animator and the tween stop first, so they do not go on moving pieces that physics now
    // drives.
    if (Animator* a = animator.get()) a->SetEnabled(false);
    if (Component* c = tweenPlayer.get()) c->SetEnabled(false);
    for (auto& piece : Breakables) {
        if (Collider* c = piece.collider.get()) c->SetTrigger(false);
        Rigidbody* body = piece.rigidbody.get();
        // A piece without a body still gets its solid collider but is not thrown.
        if (!body) continue;
        // Has to precede AddForce, because a kinematic body does not respond to forces.
        body->isKinematic = false;
        const Vector3 side = Random::Range(0, 2) == 1 ? Vector3(1.f, 0.f, 0.f) : Vector3(-1.f, 0.f, 0.f);
        const float up = Random::Range(ExplosionForce.x, ExplosionForce.y);
        // The sideways part has length 1 and the upward part is random: left with up = 3 gives the
        // impulse (-1, 3, 0).
        body->AddForce(side + Vector3(0.f, 1.f, 0.f) * up, ForceMode::Impulse);
    }
    hazards::Trace("BreakHurdle", "broke into pieces");
}

}  // namespace jd
