/*
 * Decides, as the blob enters the zone, whether the linked enemy strikes first. A blob below
 * MinSliderVal is handed to Enemy::EnemyAttack; any other passes on to the enemy's own trigger.
 * The same threshold is published through PassingSizes until the enemy has fought.
 */
#include "game/level_objects/enemy_attack_zone.hpp"

#include <algorithm>

#include "game/level_objects/enemy.hpp"
#include "game/level_objects/hazard_context.hpp"
#include "game/player/scale_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"

namespace jd {

void EnemyAttackZone::OnTriggerEnter(Collider& other) {
    // The comparison is strict, so a blob at exactly MinSliderVal may take the enemy on, matching
    // the window in PassingSizes.
    if (!hazards::IsPlayer(other.gameObject()) || ScaleController::CurrentPlayerScale() >= MinSliderVal) return;
    Enemy* e = enemy.get();
    if (!e) {
        Log::Error("EnemyAttackZone: '" + gameObject()->name + "' has no enemy; the small blob is not attacked");
        return;
    }
    e->EnemyAttack();
}

void EnemyAttackZone::CheckContent(std::vector<std::string>& problems) const {
    content_check::Missing(problems, "enemy", bool(enemy));
    content_check::Slider(problems, "MinSliderVal", MinSliderVal);
}

void EnemyAttackZone::Reach(float& zMin, float& zMax) const {
    const Enemy* e = enemy.get();
    if (!e) return;
    // Only ever lengthens the extent: a zone ending at z 12 with an enemy collider ending at 15
    // reports 15.
    if (const Collider* c = e->_col.get()) zMax = std::max(zMax, c->bounds().max().z);
}

bool EnemyAttackZone::PassingSizes(SizeWindow& out) const {
    const Enemy* e = enemy.get();
    // If a shielded blob survives the attack, the enemy clears its flag and this gate asks for a
    // size again.
    if (!e || e->fought()) return false;
    out = {MinSliderVal, 1.f};
    return true;
}

}  // namespace jd
