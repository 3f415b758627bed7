#include "game/level_objects/spinner.hpp"

#include "platform/content/registry.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

namespace jd {

JD_REGISTER_COMPONENT(Spinner) { t.Field("degreesPerSecond", &Spinner::degreesPerSecond); }

void Spinner::Update() {
    Transform* t = transform();
    t->SetLocalRotation(t->localRotation() * math::Euler(degreesPerSecond * Time::deltaTime));
}

}  // namespace jd
