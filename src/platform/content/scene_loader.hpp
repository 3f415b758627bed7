#pragma once
// Scenes from content: build index i is the JSON scene scenePaths[i] under assets/scenes/.
//
//   ContentScenes::Install(engine, {"startup", "game"});
//   engine.LoadSceneNow(0);
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/template.hpp"

namespace jd {

class Engine;

struct ContentScenes {
    // Names relative to the scenes folder ("game", "scenes/game" and "game.json" are the same).
    static void Install(Engine& engine, std::vector<std::string> scenePaths);
    // The parsed scene (cached); errors are logged once. Null when the file is missing or unreadable.
    static std::shared_ptr<const Template> Load(std::string_view scene);
};

}  // namespace jd
