#pragma once
// A group of small enemies that turn to watch the blob while it is inside their slow zone.
#include <vector>

#include "game/level_objects/content_check.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/transform.hpp"

namespace jd {

class SpeedSlow;

class EnemyLookAt : public Component, public ContentCheck {
public:
    JD_COMPONENT(EnemyLookAt)

    std::vector<Ref<Transform>> smallEnemies;
    Ref<SpeedSlow> slowSpeedTrig;
    // The blob, from the game manager before the first frame.
    Ref<Transform> Player;

    void Start() override;
    void Update() override;
    void CheckContent(std::vector<std::string>& problems) const override;

private:
    int arrayLength = 0;
    int i = 0;
};

}  // namespace jd
