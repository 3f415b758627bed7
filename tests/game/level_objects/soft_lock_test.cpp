#include <gtest/gtest.h>

#include <string>

#include "game/game/game_data.hpp"
#include "fixtures/hazard_world.hpp"
#include "platform/ui/ui_actions.hpp"

using namespace jd;

namespace {
constexpr float kHeldAt = 20.f;  // where the hazard stands
}  // namespace

// A blob too big for the rod stops in front of it; shrunk to any size that may cross, however small, it
// goes on, whether or not the shrunk blob still touches the rod's end.
TEST(SoftLockTest, AShrunkBlobAlwaysCrossesTheRodItStoodAt) {
    struct Case {
        float big, small;
    };
    for (const Case c : {Case{1.f, 0.7f}, Case{1.f, 0.5f}, Case{1.f, 0.1f}, Case{0.9f, 0.1f}, Case{0.85f, 0.05f}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.big << " to " << c.small);
        test::HazardWorld w;
        w.Track(120.f, kHeldAt, kHeldAt + 10.f);  // the track goes on under the rod's far end
        ASSERT_NE(w.Spawn("hazards/balance_rod", Vector3(0.f, 0.f, kHeldAt)), nullptr);
        w.Size(c.big);
        w.Run();
        w.Seconds(6.0);
        ASSERT_LT(w.z(), kHeldAt + 0.5f) << "the big blob stands at the rod";
        w.Size(c.small);
        w.Seconds(8.0);
        EXPECT_GT(w.z(), kHeldAt + 14.f) << "across the rod";
        EXPECT_FALSE(w.runner()->TempStop);
        EXPECT_GT(w.pos().y, -0.5f) << "on the track, not in the water";
    }
}

// The tiniest, fastest blob never gets through shut doors, whatever step of its run meets them.
TEST(SoftLockTest, ShutDoorsHoldTheTiniestBlobAtEveryStepOfItsApproach) {
    for (float fps : {20.f, 50.f, 60.f}) {
        for (float offset = 0.f; offset < 0.3f; offset += 0.025f) {
            SCOPED_TRACE(testing::Message() << fps << " fps, doors " << offset << " further on");
            test::HazardWorld w;
            w.Track();
            ASSERT_NE(w.Spawn("hazards/swing_doors", Vector3(0.f, 0.f, 40.f + offset)), nullptr);
            w.Size(0.f);
            w.Run();
            w.Seconds(4.0, 1.0 / fps);
            EXPECT_LT(w.z(), 40.f) << "in front of the doors";
            EXPECT_EQ(w.CountWith("hazard", "swung open"), 0);
        }
    }
}

// A won level is never thrown away: the restart button (the R key presses it too) during the finish
// dance changes nothing, the level completes and the next one is the one after it.
TEST(SoftLockTest, RestartDuringTheFinishDanceKeepsTheWonLevel) {
    test::HazardWorld w;
    w.Track(30.f);
    ASSERT_NE(w.Spawn("track/finish", Vector3(0.f, 0.f, 30.f)), nullptr);
    const int visible = GameData::VisibleLevelId;  // (the forced row puts LevelNo back at each load)
    w.Run();
    for (int i = 0; i < 60 * 8 && !w.gm->isLevelComplete; ++i) w.Frames(1);
    ASSERT_TRUE(w.gm->isLevelComplete);
    w.Seconds(1.0);
    ui::ClickByPath("Canvas/RestartButton");
    w.Seconds(8.0);
    EXPECT_EQ(GameData::VisibleLevelId, visible + 1) << "the won level counts";
}
