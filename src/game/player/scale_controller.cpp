/*
 * Turns the asked-for size into the blob's scale and passes the slider's value on to the camera,
 * the running speed and the animation speed. While CanScale is set, Update eases the transform a
 * little each frame; UpdatePlayerScale instead jumps there at once and writes the slider too. Both
 * end in UpdateOthers, so the other systems follow the slider even while the body is still easing.
 */
#include "game/player/scale_controller.hpp"

#include "game/camera/cam_follow.hpp"
#include "game/game/game_manager.hpp"
#include "game/player/player_animation_controller.hpp"
#include "game/player/player_movement.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"

namespace jd {

float ScaleController::CurrentPlayerScale() {
    GameManager* gm = GameManager::Instance.get();
    ScaleController* s = gm ? gm->scaleController.get() : nullptr;
    return s ? s->PlayerScale : kStartSize;
}

float ScaleController::SliderValue() const {
    if (Slider* s = _ScaleSlider.get()) return s->value();
    // Logged once only, as Update leads here every frame while scaling is on.
    if (!reportedNoSlider_) {
        reportedNoSlider_ = true;
        Log::Error("ScaleController on '" + gameObject()->name + "' has no size slider; the size stays put");
    }
    return noSliderValue_;
}

void ScaleController::SetSliderValue(float v) {
    if (Slider* s = _ScaleSlider.get())
        s->SetValue(v);
    else
        noSliderValue_ = math::Clamp01(v);
}

GameObject* ScaleController::SliderPanel() const {
    Slider* s = _ScaleSlider.get();
    if (!s) return nullptr;
    Transform* p = s->transform()->parent();
    return p ? p->gameObject() : s->gameObject();
}

PlayerMovement* ScaleController::Runner() const {
    if (GameManager* gm = GameManager::Instance.get())
        if (PlayerMovement* pm = gm->playerMovement.get()) return pm;
    return gameObject()->GetComponentInParent<PlayerMovement>();
}

PlayerAnimationController* ScaleController::Animation(PlayerMovement* runner) const {
    if (GameManager* gm = GameManager::Instance.get())
        if (PlayerAnimationController* a = gm->playerAnimationController.get()) return a;
    // Starting at the runner also finds a controller that sits beside this object and not below
    // it.
    const GameObject* root = runner ? runner->gameObject() : gameObject();
    return root->GetComponentInChildren<PlayerAnimationController>(true);
}

void ScaleController::Start() { _ScaleFactor = kStartSize; }

float ScaleController::scaleAsked() const {
    // The scale the body is heading for, not the one it has now. With scaling off the last factor
    // counts. The multiplier comes after the clamp, so the result may exceed 1.
    const float v = CanScale ? FactorAsked() : _ScaleFactor;
    return math::Clamp(v, kLeastFactor, 1.f) * ScaleMuliplayer;
}

void ScaleController::Update() {
    if (!CanScale) return;
    _ScaleFactor = FactorAsked();
    UpdatePlayerScaleSmooth(Time::deltaTime * ScaleSpeed);
}

void ScaleController::_ResetValues() {
    // Set here because UpdatePlayerScale does not write it.
    _ScaleFactor = kStartSize;
    UpdatePlayerScale(kStartSize);
}

void ScaleController::UpdatePlayerScaleSmooth(float InterpolateTime) {
    _ScaleFactor = math::Clamp(_ScaleFactor, kLeastFactor, 1.f);
    _playerScale = Vector3(_ScaleFactor);
    float t = math::Clamp01(InterpolateTime);
    Transform* tr = transform();
    Vector3 cur = tr->localScale();
    // Covers the share t of what is left: from 1 toward 0.5 with t = 0.2 it goes to 0.9, then
    // 0.82. Clamping t keeps a long frame from overshooting.
    tr->SetLocalScale(cur + (_playerScale * ScaleMuliplayer - cur) * t);
    UpdateOthers();
}

void ScaleController::UpdatePlayerScale(float ScaleVal) {
    // Before UpdateOthers, which reads the size back from the slider.
    SetSliderValue(ScaleVal);
    float s = math::Clamp(ScaleVal, 0.025f, 1.f);
    _playerScale = Vector3(s);
    transform()->SetLocalScale(_playerScale * ScaleMuliplayer);
    UpdateOthers();
}

// With the runner's normal bounds, 0.5 gives a forward speed of 10 and an animation speed of 1.25.
// The camera is reached through the runner, so without one it is not updated.
void ScaleController::UpdateOthers() {
    float v = SliderValue();
    PlayerScale = v;
    PlayerMovement* runner = Runner();
    if (runner) {
        if (CamFollow* cam = runner->FollowCamera.get()) cam->LerpBTWMinMax(v);
        runner->LerpSpeedBTWMinMax(v);
    }
    if (PlayerAnimationController* a = Animation(runner)) a->LerpAnimSpeedBTWMinMax(v);
}

void ScaleController::ChangeCanScale(bool b) {
    CanScale = b;
    OnSlider();
}

void ScaleController::OnSlider() {
    if (GameObject* panel = SliderPanel()) panel->SetActive(true);
}

void ScaleController::ChangeScale(bool b, float value) {
    _value = value;
    SetSliderValue(value);
    Enemyhit = b;
    // The body is not resized here; Update eases it. At 60 frames a second, 5 covers about 8% of
    // the remaining distance per frame, while the 30 set by ResetEnemyHitScale covers half.
    ScaleSpeed = 5.f;
    if (GameObject* panel = SliderPanel()) panel->SetActive(false);
}

void ScaleController::ResetEnemyHitScale() {
    Enemyhit = false;
    ScaleSpeed = 30.f;
}

void ScaleController::OnLevelFail() {
    CanScale = false;
    OnSlider();
}

void ScaleController::OnRevive() {
    // Body and slider go to full size together before Update is let in again.
    UpdatePlayerScale(1.f);
    CanScale = true;
    OnSlider();
}

void ScaleController::OnFinishLine() {
    CanScale = false;
    OnSlider();
    // Must come last, since OnSlider has just shown the panel.
    if (GameObject* panel = SliderPanel()) panel->SetActive(false);
}

}  // namespace jd
