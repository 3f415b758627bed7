#pragma once
// The real start-up and game scenes from the source tree, set up as the app sets up an engine:
// physics, tweens, the event system, materials and the sound bank.
#include <string>

#include "game/game/game_manager.hpp"
#include "game/effects/particle_manager.hpp"
#include "game/effects/sound_manager.hpp"
#include "game/game/scene_fader.hpp"
#include "game/monetization/ad_timer.hpp"
#include "game/monetization/ads_manager.hpp"
#include "game/monetization/persistent_services.hpp"
#include "game/game_world.hpp"
#include "game/ui/progression_handler.hpp"
#include "platform/audio/sound_synth.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/device/reachability.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/registration/materials.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/event_system.hpp"

namespace jd::test {

struct ScenesWorld : GameWorld {
    ScenesWorld() {
        Reachability::Force(true);
        Content::SetRoot(JD_SOURCE_DIR "/assets");
        Resources::ClearCache();
        ProgressionHandler::count = 0;
        PersistentServices::Root.reset();
        AdsManager::Instance.reset();
        AdTimer::Instance.reset();
        GameManager::Instance.reset();
        SceneFader::Instance.reset();
        SoundManager::Instance.reset();
        ParticleManager::Instance.reset();
        PhysicsWorld::Install(engine);
        TweenManager::Install(engine);
        EventSystem::Install(engine);
        LoadMaterials(JD_SOURCE_DIR "/assets/materials.json");
        synth::LoadSoundBank(JD_SOURCE_DIR "/assets/sounds");
        ContentScenes::Install(engine, {"startup", "game"});
    }
    ~ScenesWorld() { Reachability::Force(std::nullopt); }

    // Every live instance of T, inactive ones included.
    template <class T>
    size_t Count() const {
        return FindObjectsOfType<T>(true).size();
    }
    void Load(int index) {
        engine.LoadScene(index);
        Frames(2);  // the load happens at the end of the first frame
    }
};

}  // namespace jd::test
