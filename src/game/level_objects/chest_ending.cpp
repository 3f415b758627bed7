/*
 * Ends the level when a runner enters the finish trigger. Start hands the finish position to the
 * game manager, and OnTriggerEnter tells the player from the AI by tag and reports the right
 * finish. Only the player's entry moves the finish count, closes the trigger and pins the camera.
 */
#include "game/level_objects/chest_ending.hpp"

#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/ui/progression_handler.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/camera.hpp"

namespace jd {

void ChestEnding::Start() {
    // The distance bar measures against this.
    if (GameManager* gm = GameManager::Instance.get())
        gm->finishLine = transform();
    else
        Log::Error("ChestEnding: no game manager to register the finish line with");
}

void ChestEnding::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (go->CompareTag(AppConstants::PlayerTag)) {
        // Wraps after the fifth finish: 3 becomes 4, which makes the next attempt a race, and 4
        // becomes 0. The trace below shows the wrapped value.
        if (++ProgressionHandler::count == 5) ProgressionHandler::count = 0;
        TraceEvent("finish").Field("count", ProgressionHandler::count).Field("level", int(GameData::VisibleLevelId));
        GemBurst();
        // Closes the trigger so that another of the player's colliders cannot count a second
        // finish; boxCollider has to be the trigger for this.
        if (BoxCollider* box = boxCollider.get()) box->SetEnabled(false);
        ShowConfetti();
        if (GameManager* gm = GameManager::Instance.get())
            gm->OnFinishLine();
        else
            Log::Error("ChestEnding: no game manager to finish the level");
        StartRoutine(CameraHold());
    }
    if (go->CompareTag("AI")) {
        // The trigger stays on: the player's later entry is still the player's finish.
        GemBurst();
        ShowConfetti();
        if (GameManager* gm = GameManager::Instance.get()) gm->AiFinishLine();
    }
}

void ChestEnding::GemBurst() {
    // Adds up to (0, 10, -0.5): almost straight up, with a slight push towards negative z.
    const Vector3 impulse = Vector3(0.f, 1.f, 0.f) * 10.f + Vector3(0.f, 0.f, -1.f) * 0.5f;
    for (auto& g : gems)
        if (Rigidbody* rb = g.get()) {
            rb->isKinematic = false;
            rb->AddForce(impulse, ForceMode::Impulse);
        }
}

void ChestEnding::ShowConfetti() {
    if (GameObject* l = LeftConfetti.get()) l->SetActive(true);
    if (GameObject* r = RightConfettil.get()) r->SetActive(true);
}

Routine ChestEnding::CameraHold() {
    Camera* cam = Camera::main();
    if (!cam) co_return;
    Ref<Transform> t = cam->transform();
    endPos = t->position();
    // Pinned once per frame, this frame included, until `duration` seconds of frame time have passed.
    float elapsed = 0.f;
    // The Ref is read again each frame, so the loop ends if the camera goes away during the wait.
    while (Transform* tr = t.get()) {
        tr->SetPosition(endPos);
        elapsed += Time::deltaTime;
        // Tested after the pin, so a duration of 0 still pins one frame. At 2 s and frames of 0.5
        // s, four frames are pinned.
        if (elapsed >= duration) break;
        co_await NextFrame{};
    }
}

}  // namespace jd
