#pragma once
// The engine as the app builds it, for the benchmarks that play real scenes: a fresh data folder, the
// seeded generator, the network online, physics, tweens, UI events and the shipped content.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/sound_synth.hpp"
#include "platform/content/content.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/device/reachability.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/registration/materials.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/event_system.hpp"

namespace jd::bench {

struct GameEngine {
    std::filesystem::path data;
    std::unique_ptr<Engine> engine;

    // `folder` names the data folder under the temporary directory (the process id is appended).
    explicit GameEngine(const std::string& folder) {
        namespace fs = std::filesystem;
        data = fs::temp_directory_path() / (folder + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        Random::InitState(1);
        Reachability::Force(true);
        PlayerPrefs::Open(data.string());
        engine = std::make_unique<Engine>();
        Application::targetFrameRate = -1;
        PhysicsWorld::Install(*engine);
        TweenManager::Install(*engine);
        EventSystem::Install(*engine);
        const std::string assets = std::string(JD_SOURCE_DIR) + "/assets";
        Content::SetRoot(assets);
        LoadMaterials(assets + "/materials.json");
        synth::LoadSoundBank(assets + "/sounds");
        ContentScenes::Install(*engine, {"startup", "game"});
    }
    ~GameEngine() {
        engine.reset();
        PlayerPrefs::Close();
        std::filesystem::remove_all(data);
    }
    GameEngine(const GameEngine&) = delete;
    GameEngine& operator=(const GameEngine&) = delete;
};

}  // namespace jd::bench
