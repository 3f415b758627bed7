/*
 * Proves the size rules of the hazard templates by running the real blob into them on a straight
 * track. RunInto lays the track, places the hazard, sets shield and size, starts the run and sorts
 * the end state into an Outcome, which the table tests compare with their rows. Further tests
 * resize a held blob, follow a wall's bricks after it bursts, and ask the gates directly for their
 * passing sizes. The windows in that last table must agree with the runs in the first one, so
 * change a threshold in both.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/level_objects/body_part_cutter.hpp"
#include "game/level_objects/size_gate.hpp"
#include "game/level_objects/wall_behaviour.hpp"
#include "levels/hazard_world.hpp"
#include "platform/physics/rigidbody.hpp"

using namespace jd;

namespace {

// Held covers everything that is neither dead nor clearly past the hazard, so a blob that never
// got as far as the hazard would be Held too.
enum class Outcome { Passes, Held, Dies };
const char* Name(Outcome o) { return o == Outcome::Passes ? "passes" : o == Outcome::Held ? "is held" : "dies"; }

constexpr float kAt = 20.f;  // where every hazard stands

struct RunEnd {
    Outcome outcome;
    float z;
    int cut;
};

// The blob runs at a fixed size into the hazard and on for `seconds`.
RunEnd RunInto(test::HazardWorld& w, const std::string& hazard, float size, bool shield, float seconds,
            float gapFrom = -1.f, float gapTo = -1.f) {
    // The default gap of -1 to -1 matches no piece and gives a full track. A gap from 20 to 32
    // drops the pieces starting at 20 and 30, so the track resumes at 40.
    w.Track(120.f, gapFrom, gapTo);
    // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_NE(w.Spawn(hazard, Vector3(0.f, 0.f, kAt)), nullptr) << hazard;
    w.Shield(shield);
    // Size plays 20 frames for the blob to reach its new scale, so it has to come before the run
    // starts.
    w.Size(size);
    w.Run();
    w.Seconds(seconds);
    const float z = w.z();
    const int cut = w.slicer()->SlicedCount();
    // Death is tested first, so a blob that died beyond the hazard still counts as Dies.
    if (w.failed()) return {Outcome::Dies, z, cut};
    // Passing means z above 26, six units beyond the hazard's origin; a blob at 25 is still
    // reported as Held.
    if (z > kAt + 6.f) return {Outcome::Passes, z, cut};
    return {Outcome::Held, z, cut};
}

}  // namespace

// Every hazard's size rule, met by the real blob running into the real template: on the threshold,
// either side of it, and with the shield.
TEST(HazardRulesTest, EachHazardLetsThroughOnlyTheRightSize) {
    struct Case {
        const char* hazard;
        float size;
        bool shield;
        Outcome expect;
        int partsCut;  // -1: not checked
        float gapFrom = -1.f, gapTo = -1.f;
    };
    // Rows come in groups per hazard. Car pairs, for example, pass at 0.3, hold at 0.35 and pass
    // again at 0.9 with the shield, so the shield must override the size rule.
    const Case cases[] = {
        {"hazards/brick_wall", 0.6f, false, Outcome::Held, 0},  // the threshold itself holds
        {"hazards/brick_wall", 0.65f, false, Outcome::Passes, 0},
        {"hazards/brick_wall", 0.35f, true, Outcome::Passes, 0},
        {"hazards/stone_wall", 0.7f, false, Outcome::Held, 0},
        {"hazards/stone_wall", 0.8f, false, Outcome::Passes, 0},
        {"hazards/car_pair", 0.35f, false, Outcome::Held, 0},
        {"hazards/car_pair", 0.3f, false, Outcome::Passes, 0},  // the threshold itself passes
        {"hazards/car_pair", 0.9f, true, Outcome::Passes, 0},
        {"hazards/truck", 0.28f, false, Outcome::Passes, 0},
        {"hazards/truck", 0.5f, false, Outcome::Held, 0},
        {"hazards/swing_doors", 0.3f, false, Outcome::Held, 0},  // shut for 0.3 exactly
        {"hazards/swing_doors", 0.35f, false, Outcome::Passes, 0},
        {"hazards/swing_doors", 0.1f, true, Outcome::Passes, 0},
        {"hazards/blade_trap", 0.25f, false, Outcome::Passes, 0},
        {"hazards/blade_trap", 0.45f, false, Outcome::Held, 4},  // both arms, upper and lower
        {"hazards/blade_trap", 0.45f, true, Outcome::Passes, 0},
        {"hazards/balance_rod", 0.8f, false, Outcome::Held, 0, kAt, kAt + 12.f},
        {"hazards/balance_rod", 0.75f, false, Outcome::Passes, 0, kAt, kAt + 12.f},
        {"hazards/enemy_crowd", 0.35f, false, Outcome::Passes, 0},
        {"hazards/enemy_crowd", 0.25f, false, Outcome::Dies, -1},
        {"hazards/enemy_crowd", 0.25f, true, Outcome::Passes, 0},
        {"hazards/big_enemy", 0.45f, false, Outcome::Dies, -1},
        {"hazards/big_enemy", 0.55f, false, Outcome::Passes, 0},
        {"hazards/big_enemy", 0.3f, true, Outcome::Passes, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hazard) + " at size " + std::to_string(c.size) + (c.shield ? " shielded" : ""));
        // A new world for each row keeps cut parts, deaths and broken hazards from reaching the
        // next one.
        test::HazardWorld w;
        ASSERT_NE(w.gm, nullptr);
        RunEnd r = RunInto(w, c.hazard, c.size, c.shield, 14.f, c.gapFrom, c.gapTo);
        // Comparing names makes a failure print words instead of enum numbers; the std::string on
        // one side compares text rather than pointers.
        EXPECT_EQ(Name(r.outcome), std::string(Name(c.expect))) << "ended at z " << r.z;
        if (c.partsCut >= 0) {
            EXPECT_EQ(r.cut, c.partsCut);
        }
        // One moment's position cannot tell a held blob from a slow one, so it gets another
        // second, may drift by 0.05 at most and must stay short of z 21.
        if (c.expect == Outcome::Held) {
            const float before = w.z();
            w.Seconds(1.0);
            EXPECT_NEAR(w.z(), before, 0.05f) << "a held blob stands still";
            EXPECT_LT(w.z(), kAt + 1.f) << "held in front of the hazard, not inside it";
        }
    }
}

// A held blob goes on as soon as it has the right size: grow at a wall, shrink at the cars and the rod.
TEST(HazardRulesTest, AHeldBlobGoesOnOnceResized) {
    struct Case {
        const char* hazard;
        float first, then;
        float gapFrom = -1.f, gapTo = -1.f;
    };
    // The first size fails the hazard's rule and the second meets it, so the resize alone has to
    // release the blob.
    const Case cases[] = {
        {"hazards/brick_wall", 0.4f, 0.7f},
        {"hazards/car_pair", 0.6f, 0.2f},
        {"hazards/truck", 0.6f, 0.2f},
        {"hazards/blade_trap", 0.5f, 0.2f},
        {"hazards/swing_doors", 0.2f, 0.5f},
        {"hazards/balance_rod", 0.9f, 0.5f, kAt, kAt + 12.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hazard);
        test::HazardWorld w;
        RunEnd r = RunInto(w, c.hazard, c.first, false, 8.f, c.gapFrom, c.gapTo);
        // Stops here if the blob was not held, since moving on after the resize would then prove
        // nothing.
        ASSERT_EQ(Name(r.outcome), std::string(Name(Outcome::Held)));
        // The run is not started again: the blob must move on by itself.
        w.Size(c.then);
        w.Seconds(8.0);
        EXPECT_GT(w.z(), kAt + 6.f) << "the resized blob runs on";
        EXPECT_FALSE(w.failed());
    }
}

// The wall bursts for a big blob: its bricks fall under physics and are gone 4 s later.
TEST(HazardRulesTest, ABrokenWallDropsItsBricksAndClearsThemAway) {
    test::HazardWorld w;
    w.Track();
    GameObject* wall = w.Spawn("hazards/brick_wall", Vector3(0.f, 0.f, kAt));
    auto* rule = wall->GetComponent<WallBehaviour>();
    ASSERT_EQ(rule->WallPieces.size(), 60u);
    w.Size(0.8f);
    w.Run();
    std::vector<Vector3> before;
    for (auto& b : rule->WallPieces) before.push_back(b->transform()->position());
    // Stops on the frame the wall breaks, within 6 s at most, so the waits below are timed from
    // the burst.
    for (int i = 0; i < 60 * 6 && !rule->broken(); ++i) w.Frames(1);
    ASSERT_TRUE(rule->broken());
    EXPECT_FALSE(w.TraceOf("hazard").empty());
    w.Seconds(2.0);
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_FALSE(rule->WallPieces[i]->isKinematic);
        // Each brick shifted by more than half a unit adds 1. Only 10 of the 60 need to move, as
        // those outside the blob's path may stay put.
        moved += glm::length(rule->WallPieces[i]->transform()->position() - before[i]) > 0.5f;
    }
    EXPECT_GE(moved, 10) << "the blob ploughs through the bricks in its way";
    EXPECT_GT(w.z(), kAt + 6.f);
    // Brings the time since the burst to 4.5 s, just past the 4 s after which the bricks go. They
    // are switched off rather than destroyed, so they can still be read.
    w.Seconds(2.5);
    for (auto& b : rule->WallPieces) EXPECT_FALSE(b->gameObject()->activeSelf());
}

// The bot's view of the templates: each size rule answers the window the table above proves.
TEST(HazardRulesTest, EveryHazardTellsWhichSizesPassIt) {
    struct Case {
        const char* hazard;
        float lo, hi;
    };
    const Case cases[] = {
        {"hazards/brick_wall", 0.61f, 1.f}, {"hazards/stone_wall", 0.76f, 1.f}, {"hazards/car_pair", 0.f, 0.3f},
        {"hazards/truck", 0.f, 0.3f},       {"hazards/swing_doors", 0.31f, 1.f}, {"hazards/balance_rod", 0.f, 0.78f},
        {"hazards/enemy_crowd", 0.31f, 1.f}, {"hazards/big_enemy", 0.5f, 1.f},   {"hazards/blade_trap", 0.f, 0.28f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hazard);
        test::HazardWorld w;
        GameObject* o = w.Spawn(c.hazard, Vector3(0.f, 0.f, kAt));
        ASSERT_NE(o, nullptr);
        w.Frames(1);
        std::vector<SizeGate*> gates;
        o->GetComponentsInChildren<SizeGate>(gates);
        ASSERT_FALSE(gates.empty());
        SizeWindow all;
        // Starts from the default window and narrows it by each gate that reports one; gates
        // returning false leave it alone. Windows of 0.3 to 1 and 0 to 0.8 would leave 0.3 to 0.8.
        for (SizeGate* g : gates) {
            SizeWindow one;
            if (g->PassingSizes(one)) all = all.Intersect(one);
        }
        // The tolerance is a little over one hundredth, so a lower bound of 0.6 or 0.61 both match
        // the brick wall's 0.61.
        EXPECT_NEAR(all.lo, c.lo, 0.011f);
        EXPECT_NEAR(all.hi, c.hi, 0.011f);
    }
}
