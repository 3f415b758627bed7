#pragma once
// The game scene's UI as the player meets it, built from the shipped content on a 1080x1920 screen with
// the network reachable and a device large enough to vibrate (its pulses are kept in `pulses`).
//   Panels:    the scene-surviving services and the HUD only.
//   GameUIScene: the whole game scene, loaded as the program loads it.
// Restart() in both is a restart of the program: everything goes, the data folder stays.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "game/effects/sound_manager.hpp"
#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game_scene.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/ui/progression_handler.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/content/template.hpp"
#include "platform/core/game_object.hpp"
#include "platform/device/reachability.hpp"
#include "platform/device/system_info.hpp"
#include "platform/device/vibrator.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/registration/materials.hpp"
#include "platform/ui/ui.hpp"

namespace jd::test {

class UIScene : public GameScene {
public:
    UIScene() : GameScene(SceneSetup{.load = false, .width = 1080, .height = 1920, .seed = std::nullopt}) {
        SystemInfo::OverrideMemoryMB(4096);
        GameData::ResetRamForTests();
        for (const char* n : {"Background", "Click", "Win", "Fail", "Slice", "Yell", "Hit", "Laugh"}) AudioClips::Add(n, 0.3f);
        Vibrator::SetHook([this](HapticOp op, int64_t ms) {
            if (op == HapticOp::Vibrate) pulses.push_back(ms);
        });
    }
    ~UIScene() {
        Vibrator::SetHook(nullptr);
        Reachability::Force(std::nullopt);
        SystemInfo::ClearMemoryOverride();
        GameData::ResetRamForTests();
    }

    GameObject* At(std::string_view path) {
        GameObject* go = ui::FindByPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    bool Shown(std::string_view path) {
        GameObject* go = ui::FindByPath(path);
        return go && go->activeInHierarchy();
    }
    // A click as the player makes it, and one frame.
    bool Click(std::string_view path) {
        bool ok = ui::ClickByPath(path);
        Frames(1);
        return ok;
    }
    void Key(KeyCode k) {
        Input::PostKey(k, true);
        Frames(1);
        Input::PostKey(k, false);
        Frames(1);
    }
    std::string Sprite(std::string_view path) {
        GameObject* go = At(path);
        Image* img = go ? go->GetComponent<Image>() : nullptr;
        return img ? img->sprite : "";
    }
    float BgVolume() const {
        SoundManager* sm = SoundManager::Instance.get();
        return sm && sm->BgSound ? sm->BgSound->volume : -1.f;
    }
    size_t Clicks() const {
        size_t n = 0;
        for (auto& l : TraceOf("sound")) n += l.find("\"ButtonClick\"") != std::string::npos;
        return n;
    }
    // Loudness of the last one-shot the sound manager played.
    float LastOneShotVolume() const {
        SoundManager* sm = SoundManager::Instance.get();
        if (!sm || !sm->OneShotSound || sm->OneShotSound->voices().empty()) return -1.f;
        return sm->OneShotSound->EffectiveVolume(sm->OneShotSound->voices().back());
    }
    // The one state frame a shop button shows ("" when none, "+" when more than one).
    std::string Frame(std::string_view button, std::initializer_list<const char*> frames) {
        std::string shown;
        for (const char* f : frames) {
            GameObject* g = ui::FindByPath(std::string(button) + "/" + f);
            if (g && g->activeSelf()) shown = shown.empty() ? f : "+";
        }
        return shown;
    }
    // The reward of the pending rewarded ad, as the network grants it.
    void GrantReward() {
        ASSERT_TRUE(AdsManager::Instance);
        ASSERT_TRUE(AdsManager::Instance->OnRewardComplete) << "no rewarded ad was asked for";
        AdsManager::Instance->InvokeReward();
        Frames(1);
    }
    std::string LastAdPlacement() const {
        auto ads = TraceOf("ad");
        if (ads.empty()) return "";
        const std::string& l = ads.back();
        size_t p = l.find("\"placement\":\"");
        if (p == std::string::npos) return "";
        p += 13;
        return l.substr(p, l.find('"', p) - p);
    }
    size_t ErrorLines() const {
        size_t n = 0;
        for (auto& l : logs) n += l.rfind("error", 0) == 0 && l != "error: 0";  // the level loader's count line
        return n;
    }

    std::vector<int64_t> pulses;

protected:
    // Everything of the last run goes, as when the program ends; the store is opened again.
    void EndProgram() {
        for (Scene* sc : {engine.activeScene(), engine.persistentScene()}) {
            if (!sc) continue;
            std::vector<GameObject*> roots = sc->rootObjects();
            for (GameObject* r : roots) DestroyImmediate(r);
        }
        Frames(1);
        PlayerPrefs::Close();
        PlayerPrefs::Open(dataDir);
        Trace::ClearCaptured();
        pulses.clear();
    }
};

struct Panels : UIScene {
    // Services first, as the start-up scene leaves them, then the HUD.
    void Build() {
        Resources::ClearCache();
        ProgressionHandler::count = 0;
        Make("EventSystem")->AddComponent<EventSystem>();
        Instantiate(Resources::Load("game/services"));
        hud = Instantiate(Resources::Load("ui/hud"));
        ui = hud ? hud->GetComponent<UIManager>() : nullptr;
        ASSERT_TRUE(ui);
        Frames(2);
    }
    void Restart() {
        EndProgram();
        Build();
    }

    GameObject* hud = nullptr;
    UIManager* ui = nullptr;
};

struct GameUIScene : UIScene {
    // The game scene at this level, one second in: waiting for the first tap. A player past level 1
    // has seen the first launch's tutorial panel.
    void Launch(int level) {
        GameData::VisibleLevelId = level;
        if (level > 1 && UIManager::IsFirstTimeTutorial == -1) UIManager::IsFirstTimeTutorial = 0;
        ProgressionHandler::count = 0;
        ASSERT_TRUE(engine.LoadSceneNow(1));
        Seconds(1.0);
    }
    void Restart(int level) {
        EndProgram();
        Launch(level);
    }
};

}  // namespace jd::test
