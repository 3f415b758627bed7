/*
 * Checks which level template an attempt loads. Catalogue writes real templates to disk; Attempt
 * builds a new level manager, runs its Setup and returns the name of the loaded content. Between
 * attempts the progress lives outside the manager, in GameData and ProgressionHandler::count, and
 * Complete moves it on as a finished level would. The stored numbers pick the row, and a count of
 * 4 turns the attempt into a race.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/game/game_data.hpp"
#include "game/game/level_manager.hpp"
#include "game/ui/progression_handler.hpp"
#include "fixtures/game_world.hpp"
#include "platform/content/content.hpp"
#include "platform/content/resources.hpp"
#include "platform/core/random.hpp"

using namespace jd;
namespace fs = std::filesystem;

namespace {
// A catalogue of `rows` normal rows and 3 race rows, each a real template on disk named after its row.
struct Catalogue : test::GameWorld {
    LevelManager* lm = nullptr;
    explicit Catalogue(int rows = 12) {
        fs::path root = fs::path(dataDir) / "assets";
        fs::create_directories(root / "templates/levels");
        auto write = [&](const std::string& name) {
            std::ofstream(root / "templates/levels" / (name + ".json")) << "{\"name\": \"" << name << "\"}";
        };
        Content::SetRoot(root.string());
        Resources::ClearCache();
        for (int i = 0; i < rows; ++i) write("row" + std::to_string(i));
        for (int i = 0; i < 3; ++i) write("race" + std::to_string(i));
        // The z of the start equals the row index, so the properties show which row they came
        // from.
        for (int i = 0; i < rows; ++i) normal.push_back({"levels/row" + std::to_string(i), {0, 0, float(i)}, {}, {}});
        for (int i = 0; i < 3; ++i) race.push_back({"levels/race" + std::to_string(i), {}, {}, {}});
    }
    // One attempt: a fresh manager (the scene is rebuilt for every attempt), Setup, one frame to load.
    std::string Attempt() {
        // Destroyed at once, so the earlier manager is gone when the next one is created.
        if (lm) DestroyImmediate(lm->gameObject());
        lm = Make("LevelManager")->AddComponent<LevelManager>();
        lm->Levels = normal;
        lm->VsLevels = race;
        lm->Setup();
        Frames(2);
        return lm->obj ? lm->obj->name : "";
    }
    // What a completion does to the stored and session progress.
    static void Complete() {
        GameData::LevelNo = GameData::LevelNo + 1;
        GameData::VisibleLevelId = GameData::VisibleLevelId + 1;
        // The count runs from 0 to 4 and wraps, which makes every fifth level in a run of
        // completions a race.
        if (++ProgressionHandler::count == 5) ProgressionHandler::count = 0;
    }
    std::vector<LevelData> normal, race;
};
}  // namespace

// LevelNo also rises over the race: the fifth attempt has LevelNo 4 and count 4 and plays a race,
// then LevelNo is 5, so row4 is left out.
TEST(LevelManagerTest, FreshInstallPlaysRowsInOrderThenARaceThenSkipsTheRaceIndex) {
    Catalogue c;
    std::vector<std::string> played;
    for (int i = 0; i < 6; ++i) {
        played.push_back(c.Attempt());
        Catalogue::Complete();
    }
    EXPECT_EQ(played[0], "row0");
    EXPECT_EQ(played[1], "row1");
    EXPECT_EQ(played[2], "row2");
    EXPECT_EQ(played[3], "row3");
    EXPECT_EQ(played[4].rfind("race", 0), 0u) << played[4];
    EXPECT_EQ(played[5], "row5");
}

TEST(LevelManagerTest, AFailureOrRestartReplaysTheSameRowAndARaceAttemptStaysARace) {
    Catalogue c;
    EXPECT_EQ(c.Attempt(), "row0");
    EXPECT_EQ(c.Attempt(), "row0");
    ProgressionHandler::count = 4;
    EXPECT_EQ(c.Attempt().rfind("race", 0), 0u);
    EXPECT_EQ(c.Attempt().rfind("race", 0), 0u);
    c.lm->CurrentLevelProperties();  // the row the reset reads on a race attempt
    EXPECT_TRUE(c.Logged(std::to_string(int(GameData::VsLevelNo)) + "VSlevel"));
}

TEST(LevelManagerTest, UsedUpCatalogueDrawsAnyRowButTheLastOne) {
    Catalogue c(20);
    GameData::VisibleLevelId = 20;
    GameData::LevelNo = 19;
    EXPECT_EQ(c.Attempt(), "row19");
    // A fixed seed gives the same 30 draws in each run.
    Random::InitState(7);
    for (int i = 0; i < 30; ++i) {
        GameData::VisibleLevelId = 21 + i;
        // Read before the attempt, because Setup stores the newly drawn row in LastLevelId.
        int last = GameData::LastLevelId;
        std::string row = c.Attempt();
        EXPECT_NE(row, "row" + std::to_string(last));
        EXPECT_EQ(row, "row" + std::to_string(int(GameData::LastLevelId)));
    }
}

TEST(LevelManagerTest, TestModeForcesTheOneBasedRow) {
    Catalogue c;
    GameData::LevelNo = 7;
    LevelManager::ForcedLevelID = 3;
    EXPECT_EQ(c.Attempt(), "row2");
    EXPECT_EQ(GameData::LastLevelId, 2);
    // The forced row is static and would carry over into later tests.
    LevelManager::ForcedLevelID.reset();
}

TEST(LevelManagerTest, StoredRowBeyondTheCatalogueIsClampedAndWrittenBack) {
    Catalogue c;
    GameData::LevelNo = 99;
    GameData::VisibleLevelId = 3;  // not used up: no random draw
    // Twelve rows make 11 the last index: 99 is cut to 11, both for the load and in the store.
    EXPECT_EQ(c.Attempt(), "row11");
    EXPECT_EQ(GameData::LevelNo, 11);
    EXPECT_FLOAT_EQ(c.lm->CurrentLevelProperties().StartingPos.z, 11.f);
}

TEST(LevelManagerTest, APathWithAnExtensionLoadsTheTemplateWithoutIt) {
    Catalogue c;
    // Row 0 points to the template of row 1, so the loaded name shows that the path was followed.
    // The shortened path is found in the manager's own copy of the rows.
    c.normal[0].Path = "levels/row1.json";
    EXPECT_EQ(c.Attempt(), "row1");
    EXPECT_EQ(c.lm->Levels[0].Path, "levels/row1");
}

TEST(LevelManagerTest, AMissingTemplateLeavesTheAttemptWithoutContentAndSaysSo) {
    Catalogue c;
    c.normal[0].Path = "levels/nowhere";
    EXPECT_EQ(c.Attempt(), "");
    EXPECT_TRUE(c.Logged("levels/nowhere"));
}

TEST(LevelManagerTest, SetupDestroysTheEarlierContentAtOnce) {
    Catalogue c;
    c.Attempt();
    Ref<GameObject> first = c.lm->obj;
    ASSERT_TRUE(first);
    c.lm->Setup();
    EXPECT_FALSE(first);  // not at the end of the frame: at once
}
