#pragma once
// The big enemy: running into it stops the run and starts a fight at a forced size; the blob kicks, the
// enemy is knocked out, turns into a grave and laughs, and the run goes on. Its own attack (content
// starts it, EnemyAttackZone for one) beats the blob instead.
#include "game/level_objects/hurdle_base.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/routine.hpp"

namespace jd {

class Enemy : public HurdleBase {
public:
    JD_COMPONENT(Enemy)

    void OnValidate() override;
    void CheckContent(std::vector<std::string>& problems) const override;
    void OnTriggerEnter(Collider& other) override;

    // The enemy wins: the blob is cut to death with "Your height is smaller than enemy".
    void EnemyAttack();

    // Scene data (Grave hidden and EnemyCam inactive at start).
    Ref<Animator> enemyAnim;
    Ref<GameObject> Grave;
    Ref<GameObject> Rendrer;
    Ref<GameObject> EnemyCam;

    static constexpr float kFightSize = 0.6f;
    bool fought() const { return fought_; }

private:
    void OnPlayerAttack();
    Routine PlayerWins();
    Routine EnemyWins();

    bool fought_ = false;
};

}  // namespace jd
