/*
 * Stages the opening of a race. Awake marks the attempt as a race and switches the main camera on;
 * Start places the AI runner, shows the caption and launches CameraFlight, which eases the camera
 * from campos to Endpos over many frames. isAiLevel stays true until the flight ends or finds it
 * cannot run, and CamFollow holds back for as long as it is set. The size slider is hidden while
 * the camera travels.
 */
#include "game/camera/ai_on_specific_level.hpp"

#include "game/game/game_manager.hpp"
#include "game/player/player_movement.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/core/trace.hpp"

namespace jd {

namespace {
// The "beat the opponent" caption of the current UI.
void ShowCaption(bool on) {
    UIManager* ui = UIManager::insance.get();
    if (!ui)
        if (GameManager* gm = GameManager::Instance.get()) ui = gm->uiManager.get();
    if (GameObject* text = ui ? ui->beatopponentText.get() : nullptr)
        text->SetActive(on);
    else
        Log::Error("AIOnSpecificLevel: no UI manager with 'beatopponentText' for the race caption");
}
}  // namespace

void AIOnSpecificLevel::Awake() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) {
        Log::Error("AIOnSpecificLevel: no game manager; the race cut-scene cannot run");
        return;
    }
    gm->isAiLevel = true;
    if (Transform* cam = gm->cameraMain.get()) cam->gameObject()->SetActive(true);
}

void AIOnSpecificLevel::Start() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    if (PlayerMovement* ai = gm->AIPlayerMovement.get()) {
        ai->gameObject()->SetActive(true);
        if (Transform* start = aiStartPos.get())
            ai->transform()->SetPosition(start->position());
        else
            Log::Error("AIOnSpecificLevel: 'aiStartPos' is not set; the AI runner starts where it stands");
    } else {
        Log::Error("AIOnSpecificLevel: the game manager has no AI runner");
    }
    ShowCaption(true);
    StartRoutine(CameraFlight());
}

Routine AIOnSpecificLevel::CameraFlight() {
    GameManager* gm = GameManager::Instance.get();
    Ref<Transform> cam = gm ? gm->cameraMain : Ref<Transform>{};
    Ref<Transform> end = Endpos;
    if (!cam || !end) {
        Log::Error("AIOnSpecificLevel: the flight needs the game manager's 'cameraMain' and 'Endpos'");
        // Without this the mark set in Awake would stay, and CamFollow would keep returning before
        // it moves the run's camera.
        if (gm) gm->isAiLevel = false;
        co_return;
    }
    flying_ = true;
    if (Transform* slider = gm->scaleSlider.get()) slider->gameObject()->SetActive(false);
    if (Transform* start = campos.get()) {
        cam->SetPosition(start->position());
        cam->SetRotation(start->rotation());
    }
    // Starting from 0 holds the first frame exactly at campos; the first real step comes a frame
    // later.
    float f = 0.f;
    // The same fraction of what is left each frame: the camera slows as it closes in.
    while (cam && end && glm::distance(cam->position(), end->position()) > 0.2f) {
        Vector3 p = cam->position();
        cam->SetPosition(p + (end->position() - p) * math::Clamp01(f));
        // With duration 2 and a frame of 1/60 s, the next pass covers 1/120 of what is left; a
        // duration of 0 or less gives 1, which lands on Endpos in one step.
        f = duration > 0 ? Time::deltaTime / float(duration) : 1.f;
        co_await NextFrame{};
    }
    flying_ = false;
    TraceEvent("race_start");
    if (GameManager* g = GameManager::Instance.get()) {
        g->isAiLevel = false;
        if (Transform* slider = g->scaleSlider.get()) slider->gameObject()->SetActive(true);
    }
    ShowCaption(false);
    co_await Seconds{0.1f};
    if (Transform* c = cam.get()) c->gameObject()->SetActive(false);
}

}  // namespace jd
