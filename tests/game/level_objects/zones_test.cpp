/*
 * Checks what speed pads, slow zones, jump pads and stairs do to a player and an AI runner in a
 * simulated level. The pads are fired by calling OnTriggerEnter directly, so the moment of entry
 * is exact and later samples can be timed from it. The slow zone and the stairs are crossed by
 * moving runners, whose state is read frame by frame. The effects show up in the runner's
 * movement, as MinMaxSpeed for the player and ForwardSpeed for the AI, and in position, scale and
 * the SpeedUp flag.
 */
#include <gtest/gtest.h>

#include "game/level_objects/jump_behaviour.hpp"
#include "game/level_objects/speed_slow.hpp"
#include "game/level_objects/speed_up_player.hpp"
#include "fixtures/levels_world.hpp"
#include "platform/render/particle_system.hpp"

using namespace jd;

namespace {
// A failure inside this helper is reported at the helper's own lines, so the text in when is what
// tells one call from another.
void ExpectBounds(const PlayerMovement* m, float x, float y, const char* when) {
    EXPECT_FLOAT_EQ(m->MinMaxSpeed.x, x) << when;
    EXPECT_FLOAT_EQ(m->MinMaxSpeed.y, y) << when;
}
}  // namespace

TEST(SpeedUpPadTest, BoostsThePlayerForSevenTenthsOfASecondThenRestoresTheNormalBounds) {
    test::LevelsWorld w;
    GameObject* windObj = w.Make("BlobWind");
    auto* wind = windObj->AddComponent<ParticleSystem>();
    // With playOnAwake off and the object inactive, a playing wind after the trigger can only be
    // the pad's doing.
    wind->playOnAwake = false;
    windObj->SetActive(false);
    w.gm->BlobWind = wind;
    // These differ from (5, 15) on purpose: the last bounds check then proves that the pad sets
    // fixed normal bounds instead of putting back what it found.
    w.player.movement->MinMaxSpeed = Vector2(2.f, 3.f);  // whatever came before the pad

    GameObject* piece = w.Spawn("track/speed_pad");
    ASSERT_NE(piece, nullptr);
    auto* pad = piece->GetComponentInChildren<SpeedUpPlayer>();
    ASSERT_NE(pad, nullptr);
    w.Frames(1);
    pad->OnTriggerEnter(*w.player.collider);
    ExpectBounds(w.player.movement, 35.f, 45.f, "on entry");
    EXPECT_TRUE(w.gm->SpeedUp);
    EXPECT_TRUE(windObj->activeSelf());
    EXPECT_TRUE(wind->isPlaying());

    // The two samples, at 0.65 s and 0.65 + 0.1 = 0.75 s, bracket the reset at 0.7 s.
    w.Seconds(0.65);
    ExpectBounds(w.player.movement, 35.f, 45.f, "at 0.65 s");
    w.Seconds(0.1);
    ExpectBounds(w.player.movement, 5.f, 15.f, "at 0.75 s");
    EXPECT_FALSE(w.gm->SpeedUp);
    EXPECT_FALSE(wind->isEmitting());
}

// The second pad fires at 0.4 s, so a window of its own would last until 1.1 s. The check at 0.8 s
// already finds the normal bounds, because the first pad's reset at 0.7 s is neither cancelled nor
// postponed.
TEST(SpeedUpPadTest, ASecondPadInsideTheWindowIsEndedByTheFirstReset) {
    test::LevelsWorld w;
    GameObject* a = w.Spawn("track/speed_pad");
    GameObject* b = w.Spawn("track/speed_pad", Vector3(0, 0, 20));
    w.Frames(1);
    a->GetComponentInChildren<SpeedUpPlayer>()->OnTriggerEnter(*w.player.collider);
    w.Seconds(0.4);
    b->GetComponentInChildren<SpeedUpPlayer>()->OnTriggerEnter(*w.player.collider);
    w.Seconds(0.4);  // 0.8 s after the first pad, 0.4 s after the second
    ExpectBounds(w.player.movement, 5.f, 15.f, "after the first reset");
}

// The AI branch writes ForwardSpeed directly and leaves the player's bounds, the SpeedUp flag and
// so the player's boost untouched.
TEST(SpeedUpPadTest, TheAIRunnerGetsSpeedTwentyThenTen) {
    test::LevelsWorld w;
    test::Runner ai = w.AddAI();
    GameObject* piece = w.Spawn("track/speed_pad");
    w.Frames(1);
    piece->GetComponentInChildren<SpeedUpPlayer>()->OnTriggerEnter(*ai.collider);
    EXPECT_FLOAT_EQ(ai.movement->ForwardSpeed, 20.f);
    ExpectBounds(w.player.movement, 5.f, 15.f, "the player's bounds are not the AI's");
    EXPECT_FALSE(w.gm->SpeedUp);
    w.Seconds(0.75);
    EXPECT_FLOAT_EQ(ai.movement->ForwardSpeed, 10.f);
}

// The runner crosses the real slow-zone piece: slow inside, still slow after leaving the zone, and the
// "Reset" volume behind it gives back (3, 15).
TEST(SlowZoneTest, SlowsInsideKeepsTheSlowBoundsAfterItAndTheResetVolumeRestores) {
    test::LevelsWorld w;
    w.Spawn("track/straight_10");  // the runner stands on it until the zone begins
    GameObject* piece = w.Spawn("track/slow_zone", Vector3(0, 0, 10));
    auto* zone = piece->GetComponentInChildren<SpeedSlow>();
    ASSERT_NE(zone, nullptr);
    w.player.movement->OnStartMove();
    bool sawSlowInside = false, sawLookInside = false, sawSlowBetween = false;
    float speedInside = 0.f;
    // The limit of 1800 frames ends the loop for a runner that gets stuck; the assertion after it
    // then reports that.
    for (int i = 0; i < 60 * 30 && w.player.root->transform()->position().z < 32.f; ++i) {
        w.Frames(1);
        float z = w.player.root->transform()->position().z;
        const Vector2 b = w.player.movement->MinMaxSpeed;
        // The values are overwritten on each frame in this range, so the last frame before z 20
        // decides the result.
        if (z > 17.f && z < 20.f) {  // well inside the zone (z 14..26)
            sawSlowInside = b == Vector2(2.f, 3.f);
            sawLookInside = zone->canLookatPlayer;
            speedInside = w.player.movement->ForwardSpeed;
        }
        // The range is only 0.2 long, just past the zone's end at z 26. A longer step per frame
        // could jump over it and leave the flag false.
        if (z > 26.8f && z < 26.9f + 0.1f) sawSlowBetween = b == Vector2(2.f, 3.f) && !zone->canLookatPlayer;
    }
    ASSERT_GE(w.player.root->transform()->position().z, 32.f) << "the runner never got through the zone";
    EXPECT_TRUE(sawSlowInside);
    EXPECT_TRUE(sawLookInside);
    EXPECT_NEAR(speedInside, 3.f - 0.35f, 1e-3f);  // size 0.35 between 3 (smallest) and 2 (full)
    EXPECT_TRUE(sawSlowBetween) << "leaving the zone must not restore the speed";
    EXPECT_FALSE(zone->canLookatPlayer);
    EXPECT_EQ(w.player.movement->MinMaxSpeed, Vector2(3.f, 15.f));
}

// Power = MaxJumpPower (3 on the pad) x size, clamped to [2, 3].
TEST(JumpPadTest, LaunchesOnceToAHeightThatGrowsWithSize) {
    struct Case {
        float size;
        float power;
    };
    // Traced through the clamp: 0 x 3 = 0 and 0.05 x 3 = 0.15 are both raised to 2, 0.8 x 3 = 2.4
    // stays, and 1 x 3 = 3 meets the upper limit. Each case needs a new world because a fired pad
    // has its collider switched off.
    for (Case c : {Case{0.f, 2.f}, Case{0.05f, 2.f}, Case{0.8f, 2.4f}, Case{1.f, 3.f}}) {
        test::LevelsWorld w;
        GameObject* piece = w.Spawn("track/jump_pad");
        auto* pad = piece->GetComponentInChildren<JumpBehaviour>();
        ASSERT_NE(pad, nullptr);
        EXPECT_FLOAT_EQ(pad->maxJumpPower(), 3.f);
        w.Frames(1);
        // The size has to be set before the entry, as the power is fixed during that call and
        // checked with no frame in between.
        w.scale->PlayerScale = c.size;
        pad->OnTriggerEnter(*w.player.collider);
        EXPECT_NEAR(pad->power(), c.power, 1e-5f) << "size " << c.size;
        EXPECT_FALSE(pad->GetComponent<Collider>()->enabled()) << "the pad fires once";
        // The rise takes 2 s whatever the power, so after 1 s the runner is halfway: 1.2 for a
        // power of 2.4.
        w.Seconds(1.0);
        EXPECT_NEAR(w.player.root->transform()->position().y, c.power / 2.f, 0.1f) << "linear rise, size " << c.size;
        float top = 0.f;
        // Seventy frames at 60 a second reach about 2.17 s, just past the peak, and keeping the
        // maximum avoids having to hit the peak's exact frame.
        for (int i = 0; i < 70; ++i) {
            w.Frames(1);
            top = std::max(top, w.player.root->transform()->position().y);
        }
        EXPECT_NEAR(top, c.power, 1e-3f) << "size " << c.size;
        w.Seconds(1.0);
        EXPECT_NEAR(w.player.root->transform()->position().y, 0.f, 0.02f) << "lands on the pad's floor, size " << c.size;
    }
}

TEST(JumpPadTest, IgnoresTheAIRunner) {
    test::LevelsWorld w;
    test::Runner ai = w.AddAI();
    w.Spawn("track/straight_20");  // the player stands on it
    GameObject* piece = w.Spawn("track/jump_pad", Vector3(0, 0, 20));  // clear of the standing player
    auto* pad = piece->GetComponentInChildren<JumpBehaviour>();
    w.Frames(1);
    pad->OnTriggerEnter(*ai.collider);
    // An enabled collider means the pad was not used up and can still launch the player.
    EXPECT_TRUE(pad->GetComponent<Collider>()->enabled());
    w.Seconds(1.0);
    EXPECT_NEAR(w.player.root->transform()->position().y, 0.f, 0.02f);
}

// Both runners climb the real stairs piece; only the AI grows, and only the player pauses at the top.
TEST(StairsTest, TheAIGrowsToFullSizeOnTheStairsAndThePlayerPausesAtTheTop) {
    test::LevelsWorld w;
    test::Runner ai = w.AddAI(Vector3(2.5f, 0.f, 2.f));
    w.Spawn("track/straight_10");
    GameObject* stairs = w.Spawn("track/stairs", Vector3(0, 0, 10));
    // The stairs start at z 10 and this piece continues them at z 20, raised by the 1.5 they
    // climb.
    w.Spawn("track/straight_40", Vector3(0, 1.5f, 20));  // long enough that neither runs off its end
    w.player.movement->OnStartMove();
    ai.movement->TempStop = false;
    w.Seconds(1.5);  // both reach the stairs at about z 10
    Transform* exitT = stairs->transform()->Find("StairExit");
    ASSERT_NE(exitT, nullptr);
    // Kept from before the climb, so the volume can still be examined once it has been
    // deactivated.
    GameObject* exitVolume = exitT->gameObject();
    bool paused = false;
    for (int i = 0; i < 60 * 4; ++i) {
        w.Frames(1);
        // Latched, because a pause that ends before the loop does would be missed by a single
        // check afterwards.
        if (w.player.movement->TempStop) paused = true;
    }
    EXPECT_NEAR(ai.blob->transform()->localScale().x, 4.f, 1e-3f);
    // 1.4 is 0.35 of the full scale of 4 that the AI reaches.
    EXPECT_NEAR(w.player.blob->transform()->localScale().x, 1.4f, 1e-2f) << "stairs do nothing to the player's size";
    EXPECT_TRUE(paused) << "leaving the StairExit volume halts the player";
    EXPECT_FALSE(exitVolume->activeSelf());
    EXPECT_FALSE(ai.movement->TempStop) << "the AI lane is outside the StairExit volume";
    EXPECT_GT(ai.root->transform()->position().z, 18.f);
    EXPECT_NEAR(ai.root->transform()->position().y, 1.5f, 0.15f) << "the AI climbed to the landing";
    EXPECT_NEAR(w.player.root->transform()->position().y, 1.5f, 0.15f) << "the player climbed to the landing";
}
