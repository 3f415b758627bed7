#pragma once
// Turns the size slider into the blob's size: the visible scale eases toward the slider value while
// the forward speed, the follow camera and the animation speed follow it at once.
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/selectable.hpp"

namespace jd {

class PlayerMovement;
class PlayerAnimationController;

class ScaleController : public Component {
public:
    JD_COMPONENT(ScaleController)

    // The size every attempt starts at (a slider value).
    static constexpr float kStartSize = 0.35f;
    // The attempt's blob size for everything that compares or copies sizes: PlayerScale of the game
    // manager's size controller, else kStartSize (the size a blob without a controller keeps).
    static float CurrentPlayerScale();

    // Scene data: the size slider (0..1), the blob's world scale at size 1, the easing rate per second.
    Ref<Slider> _ScaleSlider;
    float ScaleMuliplayer = 4.f;
    float ScaleSpeed = 30.f;

    // The slider value as last applied: the blob's size for everything that compares sizes.
    float PlayerScale = 0.f;
    // The requested size after clamping.
    float _ScaleFactor = kStartSize;
    // The size an enemy forces.
    float _value = 0.f;
    // False freezes the size (failure, finish, treasure); the treasure writes it directly.
    bool CanScale = true;

    void Start() override;
    void Update() override;

    void _ResetValues();
    void UpdatePlayerScale(float ScaleVal);
    void UpdatePlayerScaleSmooth(float InterpolateTime);
    void UpdateOthers();
    void ChangeCanScale(bool b);
    void OnSlider();
    void ChangeScale(bool b, float value);
    void ResetEnemyHitScale();
    void OnLevelFail();
    void OnRevive();
    void OnFinishLine();

    bool enemyHit() const { return Enemyhit; }
    Vector3 playerScaleTarget() const { return _playerScale; }
    // The local scale the blob is easing to, as this frame's size step asks for it (already the slider's
    // new value in the frame it moves, whichever component looks first).
    float scaleAsked() const;

private:
    // The factor the size step eases to (before its clamp): the enemy's hold, else the slider.
    float FactorAsked() const { return Enemyhit ? _value : SliderValue(); }
    static constexpr float kLeastFactor = 0.05f;  // the smallest the size step eases to
    float SliderValue() const;
    void SetSliderValue(float v);
    GameObject* SliderPanel() const;
    PlayerMovement* Runner() const;
    PlayerAnimationController* Animation(PlayerMovement* runner) const;

    Vector3 _playerScale{kStartSize};
    bool Enemyhit = false;
    // Stands in for the slider's value when the scene gave none, so the size still holds together.
    float noSliderValue_ = kStartSize;
    mutable bool reportedNoSlider_ = false;
};

}  // namespace jd
