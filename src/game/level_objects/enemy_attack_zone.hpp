#pragma once
// In front of a big enemy: a blob that arrives smaller than the enemy's size is beaten (EnemyAttack)
// before it can start the fight.
#include "game/level_objects/size_gate.hpp"
#include "game/level_objects/content_check.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"

namespace jd {

class Enemy;

class EnemyAttackZone : public Component, public SizeGate, public ContentCheck {
public:
    JD_COMPONENT(EnemyAttackZone)

    // Scene data: the enemy, and the smallest slider value that may take it on.
    Ref<jd::Enemy> enemy;
    float MinSliderVal = 0.5f;

    void OnTriggerEnter(Collider& other) override;
    bool PassingSizes(SizeWindow& out) const override;
    // The zone's decision lasts until the fight at the enemy is over.
    void Reach(float& zMin, float& zMax) const override;
    void CheckContent(std::vector<std::string>& problems) const override;
};

}  // namespace jd
