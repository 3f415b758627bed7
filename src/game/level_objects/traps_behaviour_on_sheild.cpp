/*
 * Reacts to the player only while the shield is active: the trap stops blocking, and its body is
 * handed to physics with a push along its own up axis.
 */
#include "game/level_objects/traps_behaviour_on_sheild.hpp"

#include "game/level_objects/hazard_context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics.hpp"

namespace jd {

void TrapsBehaviourOnSheild::Start() { rb = gameObject()->GetComponent<Rigidbody>(); }

void TrapsBehaviourOnSheild::OnCollisionEnter(const Collision& collision) {
    if (!hazards::IsPlayer(collision.gameObject) || !hazards::ShieldActive()) return;
    if (Collider* c = _col.get()) c->SetTrigger(true);
    if (Rigidbody* body = rb.get()) {
        // Must come before AddForce, since a kinematic body ignores impulses.
        body->isKinematic = false;
        body->AddForce(transform()->up(), ForceMode::Impulse);
    }
    hazards::Trace("TrapsBehaviourOnSheild", "flew off the shielded blob");
}

}  // namespace jd
