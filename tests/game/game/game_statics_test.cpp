#include <gtest/gtest.h>

#include <optional>

#include "game/game/game_statics.hpp"
#include "game/monetization/services/ad_blocker_detector.hpp"
#include "game/monetization/services/analytics_manager.hpp"
#include "game/monetization/services/thread_dispatcher.hpp"
#include "game/player/animation_type.hpp"
#include "fixtures/game_scene.hpp"

namespace jd {
namespace {

// A second start of the game in one process (a tool's next row, a test's next fixture) starts as the
// first did: what the first run left in the statics, ResetGameStatics takes back to the start values.
TEST(GameStaticsTest, ASecondStartInOneProcessStartsFromTheStartValues) {
    int jogging = 0;
    {
        test::GameScene g(1);
        ASSERT_TRUE(g.gm());
        ASSERT_TRUE(AnimationType::isAlreadyInitilized);
        ASSERT_TRUE(ThreadDispatcher::isInitialized());
        jogging = AnimationType::Jogging;
        // What a run, a tool or a test may leave behind.
        ProgressionHandler::count = 3;
        LevelManager::ForcedRaceID = 2;
        AnalyticsManager::PlacementName = "LevelFail";
        AdBlockerDetector::AnswerSeconds = 9.0;
        AdBlockerDetector::ProbeAddress = "http://127.0.0.1:1/ads.js";
    }
    ResetGameStatics();
    EXPECT_EQ(ProgressionHandler::count, 0);
    EXPECT_EQ(LevelManager::ForcedRaceID, std::nullopt);
    EXPECT_EQ(AnalyticsManager::PlacementName, "none");
    EXPECT_EQ(AdBlockerDetector::AnswerSeconds, 1.0);
    EXPECT_EQ(AdBlockerDetector::ProbeAddress, "");
    EXPECT_FALSE(AnimationType::isAlreadyInitilized);
    EXPECT_EQ(AnimationType::Jogging, 0);
    EXPECT_FALSE(ThreadDispatcher::isInitialized());
    EXPECT_FALSE(GameManager::Instance);

    test::GameScene again(1);
    ASSERT_TRUE(again.gm());
    EXPECT_EQ(AnimationType::Jogging, jogging);  // the table is filled again, the same way
    again.StartRun();
    again.StartRun();
    EXPECT_TRUE(again.Running());
    EXPECT_EQ(again.Problems(), std::vector<std::string>());
}

}  // namespace
}  // namespace jd
