/*
 * Adds each frame's turn to the local rotation, scaled by frame time: 90 degrees per second over
 * 0.02 s adds 1.8.
 */
#include "game/level_objects/spinner.hpp"

#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace jd {

void Spinner::Update() {
    Transform* t = transform();
    t->SetLocalRotation(t->localRotation() * math::Euler(degreesPerSecond * Time::deltaTime));
}

}  // namespace jd
