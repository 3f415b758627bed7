/*
 * Runs one level attempt from reset to reload and passes each stage on to the controllers wired in
 * the scene. Awake resets everything, StartGame sets the player moving, and the attempt then leads
 * to LvlFail or OnFinishLine. After a failure Revive continues the same attempt, while
 * RestartLevel reloads the scene. A finish goes through LevelComplete, which saves progress after
 * a wait and then reloads too. flag admits one start per reset, and isLevelComplete decides
 * whether the opponent came first.
 */
#include "game/game/game_manager.hpp"

#include "game/camera/cam_follow.hpp"
#include "game/camera/multi_env.hpp"
#include "game/effects/sound_manager.hpp"
#include "game/effects/vibration.hpp"
#include "game/game/extentions.hpp"
#include "game/game/game_data.hpp"
#include "game/game/level_manager.hpp"
#include "game/game/scene_fader.hpp"
#include "game/monetization/ads/ad_timer.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/services/analytics_manager.hpp"
#include "game/player/attachments.hpp"
#include "game/player/blob_slice_controller.hpp"
#include "game/player/player_animation_controller.hpp"
#include "game/player/player_movement.hpp"
#include "game/player/player_reward_control.hpp"
#include "game/player/scale_controller.hpp"
#include "game/shop/shop_items_on_player.hpp"
#include "game/shop/shop_manager.hpp"
#include "game/ui/tutorial_hand.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/trace.hpp"
#include "platform/device/system_info.hpp"
#include "platform/prefs/player_prefs.hpp"

namespace jd {

namespace {
// A reference the scene should have set: its absence is logged once per attempt and the step skipped,
// so one missing controller does not stop the rest of the reset.
template <class T>
T* Wired(const Ref<T>& ref, const char* field) {
    T* p = ref.get();
    if (!p) Log::Error(Str("GameManager: '", field, "' is not set in the scene"));
    return p;
}

// The level number is read from the store at the moment of the call, so a report about the
// finished level has to come before the number is raised. On level 7 a start is sent as "LVL_7"
// with "_Start".
void LevelEvent(const char* what) {
    AnalyticsManager::ReportCustomEvent(AnalyticsType::GameData, "LVL_" + std::to_string(int(GameData::VisibleLevelId)),
                                        what);
}

void ReloadActiveScene() {
    Scene* s = SceneManager::GetActiveScene();
    // With no active scene, build index 1 is loaded instead.
    int index = s ? s->buildIndex : 1;
    TraceEvent("scene_reload").Field("index", index);
    SceneManager::LoadScene(index);
}

void FadeAndReload() {
    if (SceneFader* fader = SceneFader::Instance.get())
        fader->FadeBeforeAction(ReloadActiveScene);
    else {
        Log::Error("GameManager: no scene fader; reloading without a fade");
        ReloadActiveScene();
    }
}
}  // namespace

// Instance is set before _Reset, so controllers that look it up while resetting can find it. A
// second manager leaves Instance alone but still resets its own controllers.
void GameManager::Awake() {
    if (!Instance) Instance = this;
    _Reset();
}

void GameManager::Start() {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowBanner();
}

void GameManager::Update() {
    // Test mode belongs to the authoring environment only, never to a device build.
    if (canTest && Application::isEditor) {
        Time::timeScale = TempTimeScale;
        Application::targetFrameRate = TempFrameRate;
    }
}

// Lets code that runs before Awake obtain the manager by a search; an Instance already set is
// kept.
void GameManager::SetInstance() {
    if (Instance) return;
    Instance = FindObjectOfType<GameManager>(true);
}

void GameManager::_Reset() {
    Application::targetFrameRate = Display::currentRefreshRate();
    isGameStarted = false;
    isLevelComplete = false;
    opponentFinishedFirst = false;
    LevelManager* levels = Wired(levelManager, "levelManager");
    // Setup comes first, because the starting position below is read from the current level's
    // properties.
    if (levels) levels->Setup();
    if (auto* s = Wired(scaleController, "scaleController")) s->_ResetValues();
    if (auto* m = Wired(playerMovement, "playerMovement")) {
        // The starting position is handed over before ResetValues, so the reset can use it.
        if (levels) m->SetStartingPos(levels->CurrentLevelProperties().StartingPos);
        m->ResetValues();
    }
    if (auto* a = Wired(playerAnimationController, "playerAnimationController")) a->ResetValues();
    if (auto* b = Wired(blobSliceController, "blobSliceController")) b->ResetValues();
    if (auto* sky = Wired(SkyManager, "SkyManager")) sky->ResetValues();
    if (auto* ui = Wired(uiManager, "uiManager")) ui->_Reset();
    flag = false;
}

void GameManager::StartGame() {
    // The first call on a manager only uses up firstTime; the next one starts the level. _Reset
    // does not set firstTime again, so this happens once per object.
    if (firstTime) {
        firstTime = false;
        return;
    }
    if (flag) return;
    flag = true;
    isGameStarted = true;
    if (auto* m = Wired(playerMovement, "playerMovement")) m->OnStartMove();
    if (auto* a = Wired(playerAnimationController, "playerAnimationController")) a->OnStartMove();
    if (auto* r = Wired(playerRewardControl, "playerRewardControl")) r->OnStartGame();
    if (auto* ui = Wired(uiManager, "uiManager")) ui->OnGameStart();
    LevelEvent("_Start");
}

void GameManager::LvlFail(std::string Reason) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOnShot(SoundType::Fail, 1.f);
    if (auto* ui = Wired(uiManager, "uiManager")) ui->OnlevelFail(Reason);
    if (auto* m = Wired(playerMovement, "playerMovement")) m->OnLevelFail();
    if (auto* s = Wired(scaleController, "scaleController")) s->OnLevelFail();
    LevelEvent("_Fail");
}

// flag stays set through a failure, so a revived attempt goes on without another StartGame.
void GameManager::Revive() {
    if (auto* ui = Wired(uiManager, "uiManager")) ui->OnRevive();
    if (auto* s = Wired(scaleController, "scaleController")) s->OnRevive();
    if (auto* m = Wired(playerMovement, "playerMovement")) m->OnRevive();
    if (auto* b = Wired(blobSliceController, "blobSliceController")) b->OnRevive();
    // The revive's short shield comes with the revive's own ad: a revive is one ad.
    if (auto* r = Wired(playerRewardControl, "playerRewardControl")) r->GrantShield(kReviveShieldSeconds);
}

void GameManager::RestartLevel() {
    LevelEvent("Restart");
    // No callback is passed, so the fade below is not tied to the ad being closed.
    if (AdTimer* timer = AdTimer::Instance.get()) timer->ShowInterstitial(nullptr, "LevelRestart");
    FadeAndReload();
}

void GameManager::OnFinishLine() {
    Log::Error("FInishLine");  // a milestone at error level on purpose, not a fault
    if (auto* m = Wired(playerMovement, "playerMovement")) m->OnFinishLine();
    if (auto* s = Wired(scaleController, "scaleController")) s->OnFinishLine();
    if (auto* b = Wired(blobSliceController, "blobSliceController")) b->OnGameFinish();
    if (auto* cam = Wired(vCam, "vCam")) cam->gameObject()->SetActive(false);
    if (auto* a = Wired(playerAnimationController, "playerAnimationController")) a->OnFinishLine();
    // From here on, an opponent reaching the finish counts as second in AiFinishLine.
    isLevelComplete = true;
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOnShot(SoundType::Win, 1.f);
    Vibration::Vibrate(50);
    LevelComplete(5.f);
}

// Nothing is saved until the wait is over: if this object is destroyed during the 5 s after the
// finish, the level is not counted.
void GameManager::LevelComplete(float wait) {
    StartRoutine(Extentions::DelayAction(
        this,
        [] {
            // Checked before the number is raised: finishing level 1 shows no ad, and level 2 is
            // the first that can.
            if (GameData::VisibleLevelId > 1)
                if (AdTimer* timer = AdTimer::Instance.get()) timer->ShowInterstitial(nullptr, "LevelComplete");
            LevelEvent("_Complet");
            {
                // Both numbers or neither: the next start never plays one level under another's name.
                PlayerPrefs::Transaction done;
                // From the defaults, the first finish takes LevelNo from 0 to 1 and VisibleLevelId
                // from 1 to 2.
                GameData::LevelNo = GameData::LevelNo + 1;
                GameData::VisibleLevelId = GameData::VisibleLevelId + 1;
            }
            // The transaction's block has closed by now, so it has ended before the reload begins.
            FadeAndReload();
        },
        wait));
}

void GameManager::AiFinishLine() {
    if (!isLevelComplete) opponentFinishedFirst = true;
    TraceEvent("race").Field("runner", "AI").Field("first", !isLevelComplete);
    if (Animator* ai = Wired(Ai_Animaitor, "Ai_Animaitor")) ai->SetTrigger("Win");
    if (auto* m = Wired(AIPlayerMovement, "AIPlayerMovement")) m->OnFinishLine();
}

}  // namespace jd
