/*
 * Plays the particle system on its own object when a Ground collider enters, and does nothing if
 * there is none.
 */
#include "game/camera/smoke_control.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/particle_system.hpp"

namespace jd {

void SmokeControl::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Ground")) return;
    if (ParticleSystem* p = gameObject()->GetComponent<ParticleSystem>()) p->Play();
}

}  // namespace jd
