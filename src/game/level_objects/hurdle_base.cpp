/*
 * Fills and checks the collider shared by obstacles; a collider set in content wins over the one
 * found on the object.
 */
#include "game/level_objects/hurdle_base.hpp"

#include "platform/core/game_object.hpp"

namespace jd {

void HurdleBase::CheckContent(std::vector<std::string>& problems) const {
    // An unused threshold may hold any value.
    if (UseMinScale) content_check::Slider(problems, "MinSliderVal", MinSliderVal);
    content_check::Missing(problems, "_col (a collider on this object)", bool(_col));
}

void HurdleBase::OnValidate() {
    if (!_col) _col = gameObject()->GetComponent<Collider>();
}

}  // namespace jd
