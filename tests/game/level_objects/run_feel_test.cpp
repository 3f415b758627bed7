#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/level_objects/wall_behaviour.hpp"
#include "fixtures/hazard_world.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/ui_actions.hpp"

using namespace jd;

namespace {
constexpr float kPieceAt = 20.f;  // where the hazard stands

// Track from z 0 to `length` that level content would tag as ground (wall dust lands on it).
void GroundTrack(test::HazardWorld& w, float length) {
    for (float z = 0.f; z < length; z += 10.f)
        if (GameObject* o = w.Spawn("track/straight_10", Vector3(0.f, 0.f, z))) o->tag = "Ground";
}
}  // namespace

// Over the joints between track pieces the runner stays on the surface at every size: no hops.
TEST(RunFeelTest, TheBlobKeepsToTheTrackOverItsJoints) {
    for (float size : {0.f, 0.1f, 0.2f, 0.35f, 1.f}) {
        SCOPED_TRACE(testing::Message() << "slider " << size);
        test::HazardWorld w;
        w.Track(200.f);
        w.Size(size);
        w.Run();
        float highest = -1.f;
        for (int i = 0; i < 60 * 8 && w.z() < 190.f; ++i) {
            w.Frames(1);
            if (w.z() > 5.f) highest = std::max(highest, w.pos().y);
        }
        EXPECT_GT(w.z(), 35.f) << "it ran";
        EXPECT_LT(highest, 0.1f);
    }
}

// Across a balance rod the contact holds from one end to the other: the blob balances once, leaves once,
// and runs at the rod's speed all the way.
TEST(RunFeelTest, TheBlobStaysOnTheRodFromEndToEnd) {
    for (float size : {0.05f, 0.3f, 0.5f, 0.75f}) {
        SCOPED_TRACE(testing::Message() << "slider " << size);
        test::HazardWorld w;
        w.Track(120.f, kPieceAt, kPieceAt + 10.f);  // the track goes on under the rod's far end
        ASSERT_NE(w.Spawn("hazards/balance_rod", Vector3(0.f, 0.f, kPieceAt)), nullptr);
        w.Size(size);
        w.Run();
        float slowest = 99.f, fastest = 0.f;
        for (int i = 0; i < 60 * 8 && w.z() < kPieceAt + 20.f; ++i) {
            w.Frames(1);
            if (w.z() > kPieceAt + 2.f && w.z() < kPieceAt + 10.f) {
                slowest = std::min(slowest, w.runner()->ForwardSpeed);
                fastest = std::max(fastest, w.runner()->ForwardSpeed);
            }
        }
        EXPECT_GT(w.z(), kPieceAt + 14.f) << "across";
        EXPECT_EQ(w.CountWith("hazard", "the blob balances"), 1);
        EXPECT_EQ(w.CountWith("hazard", "the blob left the rod"), 1);
        EXPECT_GE(slowest, PlayerMovement::kRodSpeed.x - 1e-3f);
        EXPECT_LE(fastest, PlayerMovement::kRodSpeed.y + 1e-3f);
    }
}

// At the top of the stairs the blob runs on along the landing instead of popping up off it.
TEST(RunFeelTest, TheTopOfTheStairsDoesNotThrowTheBlob) {
    for (float size : {0.05f, 0.35f, 1.f}) {
        SCOPED_TRACE(testing::Message() << "slider " << size);
        test::HazardWorld w;
        w.Track(20.f);
        ASSERT_NE(w.Spawn("track/stairs", Vector3(0.f, 0.f, 20.f)), nullptr);
        for (float z = 30.f; z < 100.f; z += 10.f) w.Spawn("track/straight_10", Vector3(0.f, 1.5f, z));
        w.Size(size);
        w.Run();
        float highest = -1.f;
        for (int i = 0; i < 60 * 8; ++i) {
            w.Frames(1);
            if (w.z() > 25.f) highest = std::max(highest, w.pos().y);
        }
        EXPECT_GT(w.z(), 34.f) << "up the stairs";
        EXPECT_LT(highest, 1.5f + 0.15f) << "the landing is at 1.5";
    }
}

// A blob held until it is resized (by a wall, by cars, or blocked by a shut door) stands still instead of
// jogging on the spot: no footsteps, no splats. Resized, it runs again.
TEST(RunFeelTest, AHeldBlobStandsInsteadOfJoggingOnTheSpot) {
    struct Case {
        const char* hazard;
        float held, freed;
    };
    for (const Case c : {Case{"hazards/brick_wall", 0.3f, 0.8f}, Case{"hazards/car_pair", 0.6f, 0.2f},
                         Case{"hazards/swing_doors", 0.2f, 0.5f}}) {
        SCOPED_TRACE(c.hazard);
        test::HazardWorld w;
        w.Track();
        ASSERT_NE(w.Spawn(c.hazard, Vector3(0.f, 0.f, kPieceAt)), nullptr);
        w.Size(c.held);
        w.Run();
        w.Seconds(4.0);
        const float z = w.z();
        ASSERT_LT(z, kPieceAt + 1.f) << "held";
        const int steps = w.CountWith("sound", "FootStep"), splats = w.CountWith("particles", "FootSplat");
        w.Seconds(10.0);
        EXPECT_NEAR(w.z(), z, 0.05f);
        EXPECT_EQ(w.CountWith("sound", "FootStep") - steps, 0);
        EXPECT_EQ(w.CountWith("particles", "FootSplat") - splats, 0);
        EXPECT_EQ(w.anim()->anim->currentState(), "Idle");
        w.Size(c.freed);
        w.Seconds(1.0);
        EXPECT_EQ(w.anim()->anim->currentState(), "Jogging");
        EXPECT_GT(w.z(), z + 2.f) << "runs again";
    }
}

// A blade trap holds the too-tall blob and lets it go once, as a slider crosses its threshold on the
// way down or lingers on it: no flickering between holding and releasing.
TEST(RunFeelTest, ABladeTrapHoldsAndLetsGoOnceAsTheSliderCrossesItsThreshold) {
    struct Case {
        const char* name;
        float (*slider)(int frame);  // over two seconds at 60 frames a second
    };
    const Case cases[] = {
        {"sweeping down through it in a second", [](int f) { return std::max(0.1f, 0.5f - 0.4f * float(f) / 60.f); }},
        {"lingering on it, then down", [](int f) { return f >= 90 ? 0.1f : (f % 6 < 3 ? 0.272f : 0.248f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::HazardWorld w;
        w.Track();
        ASSERT_NE(w.Spawn("hazards/blade_trap", Vector3(0.f, 0.f, kPieceAt)), nullptr);
        w.Size(0.5f);
        w.Run();
        w.Seconds(4.0);
        ASSERT_EQ(w.CountWith("hazard", "Trap\",\"what\":\"held the blob"), 1);
        for (int f = 0; f < 120; ++f) {
            w.scale()->_ScaleSlider->SetValue(c.slider(f));
            w.Frames(1);
        }
        w.Seconds(2.0);
        EXPECT_EQ(w.CountWith("hazard", "Trap\",\"what\":\"held the blob"), 1);
        EXPECT_EQ(w.CountWith("hazard", "released the blob"), 1);
        EXPECT_GT(w.z(), kPieceAt + 6.f) << "through";
    }
}

// A wall smashed by a big blob throws bricks down in front of it, and they puff dust where they land.
TEST(RunFeelTest, ABrokenWallsBricksPuffDustWhereTheyLand) {
    test::HazardWorld w;
    GroundTrack(w, 120.f);
    GameObject* wall = w.Spawn("hazards/brick_wall", Vector3(0.f, 0.f, kPieceAt));
    ASSERT_NE(wall, nullptr);
    w.Size(0.8f);
    w.Run();
    w.Seconds(6.0);
    ASSERT_TRUE(wall->GetComponent<WallBehaviour>()->broken());
    EXPECT_GE(w.CountWith("particles", "/Dust\",\"action\":\"play"), 1);
}

// A blob held until it is resized shows at a glance which way to go: beside the slider's knob a green
// "GROW" bubble bobs up or a blue "SHRINK" one down, and it is gone once the blob runs on.
TEST(RunFeelTest, AHeldBlobShowsWhichWayToResize) {
    struct Case {
        const char* hazard;
        float held, freed;
        const char* shown;  // the cue that shows, under the knob
        float gapTo = -1.f;
    };
    const Case cases[] = {
        {"hazards/brick_wall", 0.3f, 0.8f, "GrowCue"},   {"hazards/swing_doors", 0.2f, 0.5f, "GrowCue"},
        {"hazards/car_pair", 0.6f, 0.2f, "ShrinkCue"},   {"hazards/blade_trap", 0.5f, 0.1f, "ShrinkCue"},
        {"hazards/balance_rod", 1.f, 0.5f, "ShrinkCue", kPieceAt + 10.f},
    };
    const std::string knob = "Canvas/ScalePanel/SliderPanel/SizeSlider/HandleArea/Handle/";
    auto Cue = [](const std::string& path) {  // shown: active in the hierarchy; the cues start inactive
        GameObject* o = ui::FindByPath(path);
        return o && o->activeInHierarchy();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hazard);
        test::HazardWorld w;
        w.Track(120.f, c.gapTo > 0.f ? kPieceAt : -1.f, c.gapTo);
        ASSERT_NE(w.Spawn(c.hazard, Vector3(0.f, 0.f, kPieceAt)), nullptr);
        w.Size(c.held);
        w.Run();
        EXPECT_FALSE(Cue(knob + "GrowCue")) << "no cue while it runs";
        EXPECT_FALSE(Cue(knob + "ShrinkCue"));
        w.Seconds(4.0);
        ASSERT_LT(w.z(), kPieceAt + 1.f) << "held";
        const std::string other = std::string(c.shown) == "GrowCue" ? "ShrinkCue" : "GrowCue";
        EXPECT_TRUE(Cue(knob + c.shown));
        EXPECT_FALSE(Cue(knob + other));
        w.Size(c.freed);
        w.Seconds(1.0);
        EXPECT_GT(w.z(), kPieceAt) << "on its way";
        EXPECT_FALSE(Cue(knob + c.shown)) << "gone once it runs";
    }
}
