#pragma once
// A group of small enemies that turn to watch the blob while it is inside their slow zone.
#include <vector>

#include "platform/content/registry.hpp"
#include "platform/core/component.hpp"
#include "platform/core/transform.hpp"

namespace jd {

class SpeedSlow;

class EnemyLookAt : public Component {
public:
    JD_COMPONENT(EnemyLookAt)

    std::vector<Ref<Transform>> smallEnemies;
    Ref<SpeedSlow> slowSpeedTrig;
    // The blob, from the game manager before the first frame.
    Ref<Transform> Player;

    void Start() override;
    void Update() override;

private:
    int arrayLength = 0;
    int i = 0;
};

}  // namespace jd
