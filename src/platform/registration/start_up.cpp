#include "platform/registration/start_up.hpp"

#include "platform/audio/sound_synth.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/scene_loader.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/registration/materials.hpp"
#include "platform/tween/tween.hpp"
#include "platform/ui/event_system.hpp"

namespace jd {

void InstallServices(Engine& engine) {
    Application::targetFrameRate = -1;
    PhysicsWorld::Install(engine);
    TweenManager::Install(engine);
    EventSystem::Install(engine);
}

void LoadContent(Engine& engine, const std::string& assetsDir) {
    Content::SetRoot(assetsDir);
    Resources::ClearCache();  // templates read from another root must not be served from this one
    LoadMaterials(assetsDir + "/materials.json");
    // Clips are made in every mode: headless runs play the same sources, only nobody hears them.
    synth::LoadSoundBank(assetsDir + "/sounds");
    ContentScenes::Install(engine, {"startup", "game"});
}

void StartEngine(Engine& engine, const std::string& assetsDir) {
    InstallServices(engine);
    LoadContent(engine, assetsDir);
}

}  // namespace jd
