#include "game/level_objects/hurdle_base.hpp"

#include "platform/core/game_object.hpp"

namespace jd {

JD_REGISTER_COMPONENT(HurdleBase) { HurdleBase::BaseFields(t); }

void HurdleBase::OnValidate() {
    if (!_col) _col = gameObject()->GetComponent<Collider>();
}

}  // namespace jd
