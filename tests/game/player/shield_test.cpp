#include <gtest/gtest.h>

#include "game/game/game_data.hpp"
#include "game/player/player_reward_control.hpp"
#include "platform/core/time.hpp"
#include "fixtures/rewards_world.hpp"

using namespace jd;

namespace {
// Runs frames until `seconds` of game time have passed since `from`.
void RunUntil(test::RewardsWorld& w, double from, double seconds) {
    while (Time::time < from + seconds - 1e-6) w.Frames(1);
}
}  // namespace

// A shield granted mid-run: the bubble is on the blob at once, the HUD bar and its "0.00" label count the
// granted seconds down, and the shield, bar and label go exactly when they are used up. The claim's own
// action runs once, with the reward.
TEST(ShieldTest, ABoughtShieldCountsDownOnTheHudAndEndsOnTime) {
    test::RewardsWorld w;
    w.Track(300.f);
    w.Run();
    w.Frames(30);
    int claimed = 0;
    w.reward()->GiveShield(5.f, [&] { ++claimed; });
    EXPECT_FALSE(w.reward()->isShieldActive()) << "nothing before the ad pays out";
    ASSERT_TRUE(w.Grant());
    const double grantedAt = Time::time;
    EXPECT_EQ(claimed, 1);
    EXPECT_TRUE(w.reward()->isShieldActive());
    EXPECT_TRUE(w.Shown("Player/Blob/Shield"));
    EXPECT_TRUE(w.BarShown());
    EXPECT_EQ(w.Label(), "5.00");
    EXPECT_GE(w.CountWith("particle", "Poof"), 1);
    EXPECT_EQ(w.CountWith("sound", "Laugh"), 1);

    RunUntil(w, grantedAt, 2.5);
    const std::string mid = w.Label();
    EXPECT_EQ(mid.size(), 4u) << mid;
    EXPECT_NEAR(std::stof(mid), 2.5f, 0.05f);
    EXPECT_NEAR(w.ui()->shieldTimer->fillImg->fillAmount(), 0.5f, 0.02f);

    RunUntil(w, grantedAt, 4.95);
    EXPECT_TRUE(w.reward()->isShieldActive());
    RunUntil(w, grantedAt, 5.05);
    EXPECT_FALSE(w.reward()->isShieldActive());
    EXPECT_FALSE(w.BarShown());
    EXPECT_FALSE(w.Shown("Canvas/ShieldTimer/Seconds"));
    EXPECT_EQ(w.Label(), "0.00") << "used up, never negative";
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(w.CountWith("reward", "\"ended\":true"), 1);
    for (auto& l : w.Problems()) ADD_FAILURE() << l;
}

// The start-with-shield button from level 2 on: with no reward nothing changes and the button stays;
// with it the bubble is on at once but the countdown waits for the run, which it then guards 5 s.
TEST(ShieldTest, TheStartButtonsShieldWaitsForTheRunToStart) {
    GameData::VisibleLevelId = 3;  // the button without an even level's pre-run offer over it
    test::RewardsWorld w;
    w.Track(300.f);
    ASSERT_TRUE(w.Shown("Canvas/StartWithShieldBtn"));
    ASSERT_TRUE(ui::ClickByPath("Canvas/StartWithShieldBtn"));
    EXPECT_EQ(w.CountWith("ad", R"("format":"rewarded","placement":"Shield")"), 1);
    EXPECT_EQ(w.CountWith("sound", "ButtonClick"), 1);
    w.Frames(10);
    EXPECT_FALSE(w.reward()->isShieldActive()) << "an ad not watched gives nothing";
    EXPECT_TRUE(w.Shown("Canvas/StartWithShieldBtn"));

    ASSERT_TRUE(w.Grant());
    EXPECT_TRUE(w.reward()->isShieldActive());
    EXPECT_FALSE(w.Shown("Canvas/StartWithShieldBtn")) << "the button goes with the reward";
    EXPECT_FALSE(w.BarShown()) << "no countdown before the run";
    w.Seconds(8.0);
    EXPECT_TRUE(w.reward()->isShieldActive()) << "waits, shown, for the start";

    w.Run();
    const double startedAt = Time::time;
    EXPECT_TRUE(w.BarShown());
    RunUntil(w, startedAt, 4.95);
    EXPECT_TRUE(w.reward()->isShieldActive());
    RunUntil(w, startedAt, 5.05);
    EXPECT_FALSE(w.reward()->isShieldActive());
    for (auto& l : w.Problems()) ADD_FAILURE() << l;
}

// A shield from the ad guards the blob against a cut, a block and a defeat while it lasts, and not once
// it has run out before the hazard is reached.
TEST(ShieldTest, AGrantedShieldGuardsOnlyWhileItLasts) {
    struct Case {
        const char* hazard;
        float size;
        float shieldSeconds;
        bool passes;
        bool cutOrDead;
    };
    const Case cases[] = {
        {"hazards/blade_trap", 0.45f, 10.f, true, false},  // would cut
        {"hazards/blade_trap", 0.45f, 0.5f, false, true},
        {"hazards/brick_wall", 0.35f, 10.f, true, false},  // would block
        {"hazards/brick_wall", 0.35f, 0.5f, false, false},
        {"hazards/big_enemy", 0.3f, 10.f, true, false},  // would win the fight
        {"hazards/big_enemy", 0.3f, 0.5f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hazard) + " with a shield of " + std::to_string(c.shieldSeconds) + " s");
        test::RewardsWorld w;
        w.Track(120.f);
        ASSERT_NE(w.Spawn(c.hazard, Vector3(0.f, 0.f, 20.f)), nullptr);
        w.Size(c.size);
        w.Run();
        w.reward()->GiveShield(c.shieldSeconds);
        ASSERT_TRUE(w.Grant());
        ASSERT_TRUE(w.reward()->isShieldActive());
        w.Seconds(14.0);
        EXPECT_EQ(w.z() > 26.f, c.passes) << "ended at z " << w.z();
        EXPECT_EQ(w.slicer()->SlicedCount() > 0 || w.failed(), c.cutOrDead);
        EXPECT_FALSE(w.reward()->isShieldActive());
    }
}

// A revive is one ad: its short shield comes with the revive's own reward. No second ad is asked for,
// the shield is on the blob with its countdown at once, and it goes after its 5 s.
TEST(ShieldTest, AReviveIsOneAdAndItsShieldComesWithIt) {
    test::RewardsWorld w;
    w.Track(120.f);
    w.Run();
    w.Frames(30);
    AdsManager::Instance->ShowRewarded([&] { w.gm->Revive(); }, "GamePlay_Revive");
    ASSERT_TRUE(w.Grant());
    EXPECT_EQ(w.CountWith("ad", R"("format":"rewarded")"), 1) << "the revive's own request, no other";
    EXPECT_EQ(w.CountWith("ad", R"("placement":"Shield")"), 0);
    EXPECT_FALSE(w.Pending());
    w.Frames(1);
    EXPECT_TRUE(w.reward()->isShieldActive());
    EXPECT_TRUE(w.BarShown());
    w.Seconds(4.8);
    EXPECT_TRUE(w.reward()->isShieldActive());
    w.Seconds(0.4);
    EXPECT_FALSE(w.reward()->isShieldActive());
}
