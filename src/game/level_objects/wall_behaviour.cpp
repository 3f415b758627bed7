/*
 * Tests whoever stands in the trigger on each stay callback, so a held player who grows past the
 * threshold breaks the wall without entering again. The player and AI branches both end in Break,
 * which frees the bricks at once and leaves a routine to hide them later. broken_ stays set from
 * the first burst on and ends the size window the wall reports.
 */
#include "game/level_objects/wall_behaviour.hpp"

#include "game/game/extentions.hpp"
#include "game/game/game_manager.hpp"
#include "game/level_objects/hazard_context.hpp"
#include "game/player/scale_controller.hpp"
#include "platform/core/game_object.hpp"
#include "platform/tween/tween.hpp"

namespace jd {

namespace {
constexpr float kAIGrown = 3.f;
constexpr float kAIBreaks = 2.f;
constexpr float kGrowSeconds = 1.f;
constexpr float kPiecesLinger = 4.f;
}  // namespace

void WallBehaviour::OnTriggerStay(Collider& other) {
    GameObject* go = other.gameObject();
    if (hazards::IsPlayer(go) && UseMinScale) {
        GameManager* gm = GameManager::Instance.get();
        const bool speedUp = gm && gm->SpeedUp;
        // Equality still holds: at MinSliderVal 0.5 a scale of 0.5 waits and 0.51 breaks through.
        // A shield or a speed boost overrides the size test.
        if (ScaleController::CurrentPlayerScale() <= MinSliderVal && !hazards::ShieldActive() && !speedUp) {
            if (!hazards::Held()) hazards::Trace("WallBehaviour", "held the blob");
            hazards::Hold(true, SizeNeed::Grow);
            return;
        }
        Break(true);
    }
    if (hazards::IsAI(go)) {
        Tweens::Scale(go->transform(), Vector3(kAIGrown), kGrowSeconds).SetEase(Ease::Linear);
        // The break comes once x passes 2, before the growth reaches its target of 3.
        if (go->transform()->localScale().x > kAIBreaks) Break(false);
    }
}

void WallBehaviour::OnTriggerExit(Collider& other) {
    if (hazards::IsPlayer(other.gameObject())) hazards::Hold(false);
}

void WallBehaviour::Break(bool releaseHold) {
    BreakWall();
    // An AI runner's break passes false, so it does not release a hold on the player.
    if (releaseHold) hazards::Hold(false);
    if (DisableColliderOnHit)
        if (Collider* c = _col.get()) c->SetEnabled(false);
    DisableWalls();
}

void WallBehaviour::BreakWall() {
    hazards::Play(SoundType::ItemCollision);
    hazards::Buzz();
    for (auto& piece : WallPieces)
        if (Rigidbody* b = piece.get()) {
            b->isKinematic = false;
            // A sleeping body could hang in the air after the kinematic flag is cleared, so each
            // brick is woken as well.
            b->WakeUp();
        }
    if (GameObject* m = Mortar.get()) m->SetActive(false);
    if (!broken_) hazards::Trace("WallBehaviour", "burst into bricks");
    broken_ = true;
}

void WallBehaviour::DisableWalls() {
    StartRoutine(Extentions::DelayAction(
        this,
        [this] {
            for (auto& piece : WallPieces)
                if (Rigidbody* b = piece.get()) b->gameObject()->SetActive(false);
        },
        kPiecesLinger));
}

void WallBehaviour::CheckContent(std::vector<std::string>& problems) const {
    HurdleBase::CheckContent(problems);
    if (WallPieces.empty()) problems.push_back("WallPieces is empty: the wall has nothing to break into");
    for (size_t i = 0; i < WallPieces.size(); ++i)
        if (!WallPieces[i]) problems.push_back("WallPieces[" + std::to_string(i) + "] is not set");
}

bool WallBehaviour::PassingSizes(SizeWindow& out) const {
    if (!UseMinScale || broken_) return false;
    // kAboveThreshold is added because a player exactly at the threshold is held, not let through.
    out = {MinSliderVal + kAboveThreshold, 1.f};
    return true;
}

}  // namespace jd
