/*
 * Hides obj whenever this component is enabled and schedules delay to show it after time seconds;
 * CheckContent reports a missing obj or a negative time.
 */
#include "game/camera/enable_later.hpp"

#include "platform/core/game_object.hpp"

namespace jd {

void EnableLater::CheckContent(std::vector<std::string>& problems) const {
    content_check::Missing(problems, "obj", bool(obj));
    if (time < 0.f) problems.push_back("time must not be negative");
}

void EnableLater::OnEnable() {
    if (GameObject* o = obj.get()) o->SetActive(false);
    Invoke(&EnableLater::delay, time);
}

void EnableLater::delay() {
    if (GameObject* o = obj.get()) o->SetActive(true);
}

}  // namespace jd
