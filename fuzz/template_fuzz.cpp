// libFuzzer target: a template or scene read from any text (includes resolve in the shipped templates),
// then built in an engine with the game's components and run for a few frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/tween/tween.hpp"

#ifndef JD_FUZZ_ENTRY
#define JD_FUZZ_ENTRY LLVMFuzzerTestOneInput
#endif

extern "C" int JD_FUZZ_ENTRY(const uint8_t* data, size_t size) {
    static const bool once = [] {
        jd::Log::SetConsole(false);
        jd::Content::SetRoot(JD_SOURCE_DIR "/assets");
        return true;
    }();
    (void)once;
    if (size == 0) return 0;
    // The first byte chooses between a template and a scene.
    bool scene = data[0] & 1;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> stack;
    auto t = jd::content::ParseTemplateText(text, "fuzz.json", "fuzz", scene, jd::Resources::Source(), stack);
    if (!t) __builtin_trap();  // text always gives a template, broken or not
    if (!t->objectCount()) return 0;
    jd::Engine engine;
    jd::PhysicsWorld::Install(engine);
    jd::TweenManager::Install(engine);
    if (scene)
        jd::InstantiateScene(*t);
    else
        jd::Instantiate(*t);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60.0);
    return 0;
}
