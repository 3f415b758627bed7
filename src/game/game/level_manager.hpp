#pragma once
// The level catalogue of the game scene: picks the row of each attempt and loads its level content.
#include <optional>
#include <string>
#include <vector>

#include "platform/content/component_decl.hpp"
#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace jd {

enum class PlayerColor : int32_t { Green = 0, Blue = 1, Yellow = 2 };
enum class SkyColors : int32_t { Blue = 0, Evening = 1, Sunset = 2, Night = 3, Mixcolors = 4 };

struct LevelData {
    std::string Path;  // template path; anything from the first '.' on is ignored
    Vector3 StartingPos{0.f};
    jd::PlayerColor PlayerColor = jd::PlayerColor::Green;
    SkyColors SkyBoxColor = SkyColors::Blue;

    // The authoring aid: the row starts where the player's runner is now (found through the game
    // manager). `jellydash getpos` serves it to the content scripts. False, and the row unchanged, when
    // there is no runner.
    bool GetPos();
};

class LevelManager : public Component {
public:
    JD_COMPONENT(LevelManager)

    bool CanTest = false;
    int LevelID = 1;
    std::vector<LevelData> Levels;
    std::vector<LevelData> VsLevels;
    Ref<GameObject> obj;

    // `--level N` on the command line: test mode with LevelID N for every attempt of this run.
    static inline std::optional<int> ForcedLevelID;
    // Race row N (1-based) instead of a random one: the level solver plays each race in turn.
    static inline std::optional<int> ForcedRaceID;

    void Setup();
    int CurrentLevelNum();
    LevelData CurrentLevelProperties();
    void Destroy();
    Routine loadResorce();

    static bool IsRaceAttempt();
};

}  // namespace jd
