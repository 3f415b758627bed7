#pragma once
// The game scene's services and HUD built from the real templates, on a 1080x1920 screen with an event
// system and a device large enough to vibrate. Restart() is what a player's restart of the program
// leaves: the same data folder, everything else built again.
#include <string>
#include <string_view>

#include "game/effects/sound_manager.hpp"
#include "game/game/game_data.hpp"
#include "game/game/game_manager.hpp"
#include "game/game_world.hpp"
#include "game/monetization/ads_manager.hpp"
#include "game/ui/progression_handler.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/device/reachability.hpp"
#include "platform/device/system_info.hpp"
#include "platform/device/vibrator.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/ui/ui.hpp"

namespace jd::test {

struct Panels : GameWorld {
    Panels() {
        Input::Reset();
        Screen::width = 1080;
        Screen::height = 1920;
        Content::SetRoot(JD_SOURCE_DIR "/assets");
        SystemInfo::OverrideMemoryMB(4096);
        GameData::ResetRamForTests();
        Reachability::Force(true);
        for (const char* n : {"Background", "Click", "Win", "Fail", "Slice", "Yell", "Hit", "Laugh"}) AudioClips::Add(n, 0.3f);
        Vibrator::SetHook([this](HapticOp op, int64_t ms) {
            if (op == HapticOp::Vibrate) pulses.push_back(ms);
        });
    }
    ~Panels() {
        Vibrator::SetHook(nullptr);
        Reachability::Force(std::nullopt);
        SystemInfo::ClearMemoryOverride();
        GameData::ResetRamForTests();
    }
    // Services first, as the start-up scene leaves them, then the HUD.
    void Build(const char* extra = nullptr) {
        Resources::ClearCache();
        UIManager::insance.reset();
        SoundManager::Instance.reset();
        AdsManager::Instance.reset();
        GameManager::Instance.reset();
        ProgressionHandler::count = 0;
        Make("EventSystem")->AddComponent<EventSystem>();
        Instantiate(Resources::Load("game/services"));
        if (extra) Instantiate(Resources::Load(extra));
        hud = Instantiate(Resources::Load("ui/hud"));
        ui = hud ? hud->GetComponent<UIManager>() : nullptr;
        ASSERT_TRUE(ui);
        Frames(2);
    }
    void Restart(const char* extra = nullptr) {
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
        Build(extra);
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
        const auto& v = sm->OneShotSound->voices().back();
        return sm->OneShotSound->EffectiveVolume(v);
    }

    GameObject* hud = nullptr;
    UIManager* ui = nullptr;
    std::vector<int64_t> pulses;
};

}  // namespace jd::test
