#pragma once
// The one central object of the game scene: resets, starts, fails, revives, restarts and completes a
// level attempt, and is the directory through which everything reaches the level's controllers.
#include <string>

#include "platform/anim/animator.hpp"
#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/particle_system.hpp"

namespace jd {

// Forward declarations suffice for the references below; code that calls a controller includes its
// header.
class UIManager;
class LevelManager;
class MultiEnv;
class ShopManager;
class ScaleController;
class BlobSliceController;
class PlayerMovement;
class PlayerAnimationController;
class PlayerRewardControl;
class ShopItemsOnPlayer;
class Attachments;
class CamFollow;
class TutorialHand;

class GameManager : public Component {
public:
    JD_COMPONENT(GameManager)

    bool canTest = false;
    Ref<Transform> cameraMain;
    Ref<Transform> scaleSlider;
    Ref<Transform> finishLine;
    Ref<ParticleSystem> BlobWind;
    bool isAiLevel = false;
    bool SpeedUp = false;
    float TempTimeScale = 1.f;
    int TempFrameRate = 60;
    static inline Ref<GameManager> Instance;
    Ref<Transform> Blob;
    bool isGameStarted = false;
    bool isLevelComplete = false;
    // On a race: the opponent reached the chest before the player (the level still completes; the HUD
    // shows the race as lost).
    bool opponentFinishedFirst = false;
    Ref<UIManager> uiManager;
    Ref<LevelManager> levelManager;
    Ref<MultiEnv> SkyManager;
    // The jd:: qualifier is needed because the member has the same name as its type.
    Ref<jd::ShopManager> ShopManager;
    Ref<ScaleController> scaleController;
    Ref<BlobSliceController> blobSliceController;
    Ref<PlayerMovement> playerMovement;
    Ref<PlayerMovement> AIPlayerMovement;
    Ref<PlayerAnimationController> playerAnimationController;
    Ref<PlayerRewardControl> playerRewardControl;
    Ref<ShopItemsOnPlayer> shopItemsOnPlayer;
    Ref<Attachments> playerAttachments;
    Ref<CamFollow> vCam;
    Ref<TutorialHand> tutorialHand;
    Ref<Animator> Ai_Animaitor;

    static constexpr float kReviveShieldSeconds = 5.f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void _Reset();
    static void SetInstance();
    void StartGame();
    void LvlFail(std::string Reason);
    void Revive();
    void RestartLevel();
    void OnFinishLine();
    void AiFinishLine();
    void LevelComplete(float wait);

private:
    // True once StartGame has begun this attempt.
    bool flag = false;
    // Makes one StartGame call per object return without starting.
    bool firstTime = true;
};

}  // namespace jd
