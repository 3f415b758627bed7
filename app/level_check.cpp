// The second half of `jellydash validate`: hazard and level templates are built in a throwaway engine and
// every level object is asked whether the values content gave it make sense (thresholds, references).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "game/game/level_manager.hpp"
#include "game/level_objects/content_check.hpp"
#include "game/level_objects/level_timing.hpp"
#include "options.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/content/template.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/registration/start_up.hpp"

namespace fs = std::filesystem;

namespace jd::app {

namespace {
// Templates under a "hazards" or "levels" folder of a "templates" folder: where level objects live.
bool HoldsLevelObjects(const fs::path& file, fs::path& root, std::string& logical) {
    if (file.extension() != ".json") return false;
    for (fs::path p = file.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path()) {
        if (p.filename() != "templates") continue;
        fs::path rel = fs::relative(file, p);
        const std::string top = rel.begin()->string();
        if (top != "hazards" && top != "levels") return false;
        root = p.parent_path();
        logical = rel.replace_extension().generic_string();
        return true;
    }
    return false;
}
// Where the catalogue of the content being checked starts the runner on the level at `logical`; the
// origin when no row names it.
Vector3 StartOf(Engine& engine, const std::string& logical) {
    auto tpl = Resources::Load("game/level_manager");
    if (!tpl || !tpl->ok()) return Vector3(0.f);
    GameObject* o = Instantiate(tpl);
    Vector3 at(0.f);
    if (auto* lm = o ? o->GetComponent<LevelManager>() : nullptr)
        for (auto* rows : {&lm->Levels, &lm->VsLevels})
            for (const LevelData& row : *rows)
                if (row.Path.substr(0, row.Path.find('.')) == logical) at = row.StartingPos;
    if (o) engine.DestroyImmediate(o);
    return at;
}

// Every size decision of a level that leaves the player less than the fair time to answer.
std::vector<std::string> UnfairDecisions(GameObject* level, const Vector3& start) {
    std::vector<std::string> out;
    for (const DecisionTime& d : DecisionTimes(level, start)) {
        if (d.seconds >= kFairSeconds) continue;
        char line[256];
        std::snprintf(line, sizeof line, "the decision from %s to %s (at z %.0f) leaves %.2f s to answer, at least %.1f s wanted",
                      d.from.c_str(), d.to.c_str(), double(d.z), double(d.seconds), double(kFairSeconds));
        out.push_back(line);
    }
    return out;
}

}  // namespace

int CheckLevelContent(const std::vector<std::string>& paths) {
    std::vector<fs::path> files;
    for (auto& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            for (auto it = fs::recursive_directory_iterator(p, ec); !ec && it != fs::recursive_directory_iterator();
                 it.increment(ec))
                if (it->is_regular_file(ec)) files.push_back(fs::absolute(it->path()));
        } else {
            files.push_back(fs::absolute(p));
        }
    }
    std::sort(files.begin(), files.end());
    const std::string before = Content::Root();
    int problems = 0;
    {
        Engine engine;
        InstallServices(engine);
        Log::SetConsole(false);  // building templates logs their milestones; the report below is what counts
        for (auto& file : files) {
            fs::path root;
            std::string logical;
            if (!HoldsLevelObjects(file, root, logical)) continue;
            Content::SetRoot(root.string());
            Resources::ClearCache();
            auto tpl = Resources::Load(logical);
            if (!tpl || !tpl->ok()) continue;  // the first half has reported it
            GameObject* o = Instantiate(tpl);
            std::vector<std::string> lines = CheckLevelObjects(o);
            if (o && logical.rfind("levels/", 0) == 0)
                for (auto& line : UnfairDecisions(o, StartOf(engine, logical))) lines.push_back(line);
            for (auto& line : lines) {
                std::cerr << file.string() << ": " << line << "\n";
                ++problems;
            }
            if (o) engine.DestroyImmediate(o);
        }
    }
    Content::SetRoot(before);
    Resources::ClearCache();
    return problems;
}

}  // namespace jd::app
