/*
 * Gives the engine a scene builder that maps a build index to a JSON scene, parses it and
 * instantiates its objects. The parsed form comes from the shared content cache, so loading a
 * scene again does not read its file until that cache is cleared.
 */
#include "platform/content/scene_loader.hpp"

#include "platform/content/detail/scene_cache.hpp"
#include "platform/content/registry.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"

namespace jd {

namespace {
std::string SceneName(std::string_view s) {
    std::string p(s);
    for (char& c : p)
        if (c == '\\') c = '/';
    if (p.rfind("assets/", 0) == 0) p.erase(0, 7);
    if (p.rfind("scenes/", 0) == 0) p.erase(0, 7);
    if (p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0) p.resize(p.size() - 5);
    return p;
}
}  // namespace

std::shared_ptr<const Template> ContentScenes::Load(std::string_view scene) {
    content::Registry::ReportProblemsOnce();
    std::string name = SceneName(scene);
    std::string file;
    auto t = content::detail::ParsedScene(name, file);
    if (!t) {
        content::ReportLine("scene: no scene '" + name + "' (" + file + ")");
        return nullptr;
    }
    t->ReportErrors();
    // A scene with no objects is accepted if it parsed without errors; with errors and no objects
    // the result is null.
    return t->objectCount() || t->errors().empty() ? t : nullptr;
}

void ContentScenes::Install(Engine& engine, std::vector<std::string> scenePaths) {
    // Counted before the lambda moves scenePaths away, since function arguments are evaluated in
    // no fixed order.
    int count = int(scenePaths.size());
    engine.SetSceneBuilder(
        [paths = std::move(scenePaths)](int index, Scene& scene) -> bool {
            if (index < 0 || size_t(index) >= paths.size()) return false;
            auto t = Load(paths[size_t(index)]);
            if (!t) return false;
            scene.name = t->sceneName().empty() ? SceneName(paths[size_t(index)]) : t->sceneName();
            InstantiateScene(*t);
            return t->ok();
        },
        count);
}

}  // namespace jd
