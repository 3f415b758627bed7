#pragma once
// The real start-up and game scenes from the source tree, set up as the app sets up an engine:
// StartEngine, with the game's statics at their start values.
#include <string>

#include "game/game/game_statics.hpp"
#include "game/game_world.hpp"
#include "platform/device/reachability.hpp"
#include "platform/registration/start_up.hpp"

namespace jd::test {

struct ScenesWorld : GameWorld {
    ScenesWorld() {
        Reachability::Force(true);
        ResetGameStatics();
        StartEngine(engine, JD_SOURCE_DIR "/assets");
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
