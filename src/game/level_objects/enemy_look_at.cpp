/*
 * Turns a group of small enemies towards the blob each frame while the slow zone's canLookatPlayer
 * flag is on. Start takes the target and the group's size, and Update relies on both.
 */
#include "game/level_objects/enemy_look_at.hpp"

#include "game/game/game_manager.hpp"
#include "game/level_objects/speed_slow.hpp"

namespace jd {

void EnemyLookAt::CheckContent(std::vector<std::string>& problems) const {
    content_check::Missing(problems, "slowSpeedTrig", bool(slowSpeedTrig));
    for (size_t k = 0; k < smallEnemies.size(); ++k)
        if (!smallEnemies[k]) problems.push_back("smallEnemies[" + std::to_string(k) + "] is not set");
}

void EnemyLookAt::Start() {
    if (GameManager* gm = GameManager::Instance.get()) Player = gm->Blob;
    // The count is fixed here, so smallEnemies must not shrink afterwards, and entries added later
    // are not turned.
    arrayLength = int(smallEnemies.size());
}

void EnemyLookAt::Update() {
    SpeedSlow* zone = slowSpeedTrig.get();
    Transform* target = Player.get();
    if (!zone || !zone->canLookatPlayer || !target) return;
    for (i = 0; i < arrayLength; ++i)
        if (Transform* e = smallEnemies[size_t(i)].get()) e->LookAt(target->position(), Vector3(0.f, 1.f, 0.f));
}

}  // namespace jd
