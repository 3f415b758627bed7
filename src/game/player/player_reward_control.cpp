#include "game/player/player_reward_control.hpp"

#include "platform/core/game_object.hpp"

namespace jd {

struct PlayerRewardControlFields {
    static constexpr auto Shield = &PlayerRewardControl::Shield;
    static constexpr auto shieldTime = &PlayerRewardControl::shieldTime;
};

JD_REGISTER_COMPONENT(PlayerRewardControl) {
    t.Field("Shield", PlayerRewardControlFields::Shield);
    t.Field("allAccessories", &PlayerRewardControl::allAccessories);
    t.Field("shieldTime", PlayerRewardControlFields::shieldTime);
}

bool PlayerRewardControl::isShieldActive() const {
    GameObject* s = Shield.get();
    return s && s->activeInHierarchy();
}

void PlayerRewardControl::SetShieldShown(bool on) {
    if (GameObject* s = Shield.get()) s->SetActive(on);
}

}  // namespace jd
