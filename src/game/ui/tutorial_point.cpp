/*
 * Halts the runner at a trigger until its size reaches DesiredValue. OnTriggerEnter calls
 * InitTutorial, which starts the hand and halts the run; Update then polls Reached and calls
 * StopAndResume to undo both. isTutorialStarted marks the time between halt and release.
 */
#include "game/ui/tutorial_point.hpp"

#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/scale_controller.hpp"
#include "game/ui/tutorial_hand.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/physics/collider.hpp"

namespace jd {

namespace {
// Writes both fields together, so the default None makes Halt(false) clear the need as well.
// SizeHint reads holdNeed to choose its cue.
void Halt(bool on, SizeNeed need = SizeNeed::None) {
    GameManager* gm = GameManager::Instance.get();
    if (PlayerMovement* m = gm ? gm->playerMovement.get() : nullptr) {
        m->TempStop = on;
        m->holdNeed = need;
    } else {
        Log::Error("TutorialPoint: no 'playerMovement' on the game manager; the run is not halted");
    }
}

TutorialHand* Hand() {
    GameManager* gm = GameManager::Instance.get();
    TutorialHand* h = gm ? gm->tutorialHand.get() : nullptr;
    if (!h) Log::Error("TutorialPoint: no 'tutorialHand' on the game manager; no hand shows the slider");
    return h;
}
}  // namespace

bool TutorialPoint::Reached() const {
    GameManager* gm = GameManager::Instance.get();
    ScaleController* s = gm ? gm->scaleController.get() : nullptr;
    if (!s) return true;  // nothing to measure: never hold the run on it
    // Equality counts as reached either way: with DesiredValue 0.5, a Max point passes 0.5 and
    // above, a Min point 0.5 and below.
    return tutorialTargetPos == TutorialTargetPos::Max ? s->PlayerScale >= DesiredValue
                                                       : s->PlayerScale <= DesiredValue;
}

void TutorialPoint::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag(AppConstants::PlayerTag)) return;
    InitTutorial();
    // Turned off even when InitTutorial returned early, so the point does not fire again unless
    // its collider is re-enabled.
    if (Collider* own = gameObject()->GetComponent<Collider>()) own->SetEnabled(false);
}

void TutorialPoint::InitTutorial() {
    if (GameData::VisibleLevelId > kLastTutorialLevel) return;
    // A blob that already has the right size runs through, with no hand and no halt.
    if (Reached()) return;
    isTutorialStarted = true;
    TraceEvent("tutorial").Field("point", gameObject()->path()).Field("action", "halt").Field("target", DesiredValue);
    if (TutorialHand* h = Hand()) {
        if (tutorialTargetPos == TutorialTargetPos::Min)
            h->MoveToMin();
        else
            h->MoveToFull();
    }
    Halt(true, tutorialTargetPos == TutorialTargetPos::Min ? SizeNeed::Shrink : SizeNeed::Grow);
}

void TutorialPoint::Update() {
    if (!isTutorialStarted || !Reached()) return;
    StopAndResume();
    // Without this the release would repeat in each frame the size still fits, hiding the hand and
    // clearing TempStop again.
    isTutorialStarted = false;
}

void TutorialPoint::StopAndResume() {
    if (TutorialHand* h = Hand()) h->Stop();
    Halt(false);
    TraceEvent("tutorial").Field("point", gameObject()->path()).Field("action", "release");
}

}  // namespace jd
