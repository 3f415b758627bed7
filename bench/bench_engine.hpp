#pragma once
// The engine as the app builds it, for the benchmarks that play real scenes: a fresh data folder, the
// game's statics at their start values, the seeded generator, the network online, and StartEngine with
// the shipped content.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/game/game_statics.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/random.hpp"
#include "platform/device/reachability.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/registration/start_up.hpp"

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
        ResetGameStatics();
        Random::InitState(1);
        Reachability::Force(true);
        PlayerPrefs::Open(data.string());
        engine = std::make_unique<Engine>();
        StartEngine(*engine, std::string(JD_SOURCE_DIR) + "/assets");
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
