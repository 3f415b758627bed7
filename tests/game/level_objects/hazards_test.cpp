#include <gtest/gtest.h>

#include <string>

#include "game/level_objects/body_part_cutter.hpp"
#include "game/level_objects/enemy.hpp"
#include "game/level_objects/size_gate.hpp"
#include "game/level_objects/wall_behaviour.hpp"
#include "fixtures/hazard_world.hpp"
#include "fixtures/levels_world.hpp"
#include "game/player/attachments.hpp"
#include "platform/anim/animator.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/render/renderer.hpp"

using namespace jd;

namespace {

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
    w.Track(120.f, gapFrom, gapTo);
    EXPECT_NE(w.Spawn(hazard, Vector3(0.f, 0.f, kAt)), nullptr) << hazard;
    w.Shield(shield);
    w.Size(size);
    w.Run();
    w.Seconds(seconds);
    const float z = w.z();
    const int cut = w.slicer()->SlicedCount();
    if (w.failed()) return {Outcome::Dies, z, cut};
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
        {"hazards/swing_doors", 0.05f, false, Outcome::Held, 0},  // the tiniest, fastest blob does not slip through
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
        test::HazardWorld w;
        ASSERT_NE(w.gm, nullptr);
        RunEnd r = RunInto(w, c.hazard, c.size, c.shield, 14.f, c.gapFrom, c.gapTo);
        EXPECT_EQ(Name(r.outcome), std::string(Name(c.expect))) << "ended at z " << r.z;
        if (c.partsCut >= 0) {
            EXPECT_EQ(r.cut, c.partsCut);
        }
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
        ASSERT_EQ(Name(r.outcome), std::string(Name(Outcome::Held)));
        w.Size(c.then);
        w.Seconds(8.0);
        EXPECT_GT(w.z(), kAt + 6.f) << "the resized blob runs on";
        EXPECT_FALSE(w.failed());
    }
}

// The wall bursts for a big blob: its bricks fall under physics and are gone 4 s later. While it
// stands, the mortar fills every joint between its bricks, so no joint can be seen through; it goes
// with the burst.
TEST(HazardRulesTest, ABrokenWallDropsItsBricksAndClearsThemAway) {
    test::HazardWorld w;
    w.Track();
    GameObject* wall = w.Spawn("hazards/brick_wall", Vector3(0.f, 0.f, kAt));
    auto* rule = wall->GetComponent<WallBehaviour>();
    ASSERT_EQ(rule->WallPieces.size(), 60u);
    ASSERT_NE(rule->Mortar.get(), nullptr);
    {
        const Bounds mortar = rule->Mortar->GetComponent<MeshRenderer>()->bounds();
        Bounds all = rule->WallPieces[0]->GetComponent<MeshRenderer>()->bounds();
        for (auto& b : rule->WallPieces) all.Encapsulate(b->GetComponent<MeshRenderer>()->bounds());
        for (auto& b : rule->WallPieces) {
            const Bounds brick = b->GetComponent<MeshRenderer>()->bounds();
            const Vector3 right(brick.max().x + 0.01f, brick.center.y, brick.center.z);
            const Vector3 above(brick.center.x, brick.max().y + 0.01f, brick.center.z);
            if (right.x < all.max().x) {
                EXPECT_TRUE(mortar.Contains(right)) << b->gameObject()->name << ": joint to its right";
            }
            if (above.y < all.max().y) {
                EXPECT_TRUE(mortar.Contains(above)) << b->gameObject()->name << ": joint above";
            }
        }
    }
    w.Size(0.8f);
    w.Run();
    std::vector<Vector3> before;
    for (auto& b : rule->WallPieces) before.push_back(b->transform()->position());
    for (int i = 0; i < 60 * 6 && !rule->broken(); ++i) w.Frames(1);
    ASSERT_TRUE(rule->broken());
    EXPECT_FALSE(w.TraceOf("hazard").empty());
    EXPECT_FALSE(rule->Mortar->activeSelf()) << "a wall core left standing among the flying bricks";
    w.Seconds(2.0);
    int moved = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_FALSE(rule->WallPieces[i]->isKinematic);
        moved += glm::length(rule->WallPieces[i]->transform()->position() - before[i]) > 0.5f;
    }
    EXPECT_GE(moved, 10) << "the blob ploughs through the bricks in its way";
    EXPECT_GT(w.z(), kAt + 6.f);
    w.Seconds(2.5);
    for (auto& b : rule->WallPieces) EXPECT_FALSE(b->gameObject()->activeSelf());
}

// The fight's blow: whoever holds a weapon swings it (the player's sword from the shop, the big enemy's
// club), everyone else kicks; the blob that wins the fight still runs on.
TEST(HazardRulesTest, FightersSwingTheirWeaponAndKickWithout) {
    struct Case {
        const char* name;
        float size;           // at least 0.5 the blob wins the fight, below it the enemy attacks
        bool playerSword;     // the shop's sword in the blob's hand
        bool enemyClub;       // the club in the enemy's hand
        bool playerStrikes;   // whose animator shows the blow
        const char* expect;
    };
    const Case cases[] = {
        {"blob with a sword", 0.55f, true, true, true, "SwordAttack"},
        {"blob without a weapon", 0.55f, false, true, true, "Kick"},
        {"enemy with its club", 0.45f, false, true, false, "SwordAttack"},
        {"enemy that dropped its club", 0.45f, true, false, false, "Kick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::HazardWorld w;
        ASSERT_NE(w.gm, nullptr);
        w.Track();
        GameObject* o = w.Spawn("hazards/big_enemy", Vector3(0.f, 0.f, kAt));
        ASSERT_NE(o, nullptr);
        auto* enemy = o->GetComponent<Enemy>();
        Attachments* blobWear = w.gm->playerAttachments.get();
        ASSERT_NE(blobWear, nullptr);
        if (c.playerSword) blobWear->SelectItem(WearableType::Weapons, 0);
        EXPECT_EQ(blobWear->isWearing(WearableType::Weapons), c.playerSword) << "the sword shows in the hand";
        w.Size(c.size);  // the enemy has taken up its club by now
        if (!c.enemyClub) o->transform()->Find("Club")->gameObject()->SetActive(false);
        w.Run();
        for (int i = 0; i < 60 * 8 && !enemy->fought(); ++i) w.Frames(1);
        ASSERT_TRUE(enemy->fought()) << "the blob never reached the enemy";
        w.Seconds(0.2);  // the blow is under way; the first result comes at 0.5 s
        Animator* striker = c.playerStrikes ? w.anim()->anim.get() : enemy->enemyAnim.get();
        ASSERT_NE(striker, nullptr);
        EXPECT_EQ(striker->currentState(), c.expect);
        w.Seconds(6.0);
        EXPECT_EQ(w.failed(), !c.playerStrikes);
        if (c.playerStrikes) {
            EXPECT_GT(w.z(), kAt + 6.f) << "the winner runs on";
        }
    }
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
        {"hazards/enemy_crowd", 0.31f, 1.f}, {"hazards/big_enemy", 0.5f, 1.f},   {"hazards/blade_trap", 0.f, 0.26f},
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
        for (SizeGate* g : gates) {
            SizeWindow one;
            if (g->PassingSizes(one)) all = all.Intersect(one);
        }
        EXPECT_NEAR(all.lo, c.lo, 0.011f);
        EXPECT_NEAR(all.hi, c.hi, 0.011f);
    }
}

// While a speed pad's boost lasts, a wall breaks for a blob of any size.
TEST(HazardRulesTest, ABoostedSmallBlobBreaksTheWall) {
    test::HazardWorld w;
    w.Track();
    GameObject* wall = w.Spawn("hazards/brick_wall", Vector3(0.f, 0.f, kAt));
    w.Size(0.2f);
    w.Run();
    w.gm->SpeedUp = true;  // what the pad sets for 0.7 s; held here for the length of the approach
    w.Seconds(6.0);
    EXPECT_TRUE(wall->GetComponent<WallBehaviour>()->broken());
    EXPECT_GT(w.z(), kAt + 6.f);
}

// The AI runner of a race has rules of its own: blades shrink it to 0.2 so it gets under them, a wall
// grows it towards 3 and breaks once it is past 2.
TEST(HazardRulesTest, TheAIRunnerShrinksUnderBladesAndGrowsThroughWalls) {
    struct Case {
        const char* hazard;
        float scale;
    };
    for (Case c : {Case{"hazards/blade_trap", 0.2f}, Case{"hazards/brick_wall", 3.f}}) {
        SCOPED_TRACE(c.hazard);
        test::LevelsWorld w;
        test::Runner ai = w.AddAI();
        for (float z = 0.f; z < 80.f; z += 10.f) w.Spawn("track/straight_10", Vector3(0.f, 0.f, z));
        GameObject* hazard = w.Spawn(c.hazard, Vector3(0.f, 0.f, kAt));
        w.Frames(1);
        ai.movement->TempStop = false;
        w.Seconds(8.0);
        EXPECT_NEAR(ai.blob->transform()->localScale().x, c.scale, 0.05f);
        EXPECT_GT(ai.root->transform()->position().z, kAt + 6.f) << "the AI got past";
        if (auto* wall = hazard->GetComponent<WallBehaviour>()) {
            EXPECT_TRUE(wall->broken());
        }
    }
}

// Jelly pickups give back one part each (the torso first) and are used up whether or not anything was
// cut; a dining table is crashed through and its set is gone two seconds later.
TEST(HazardRulesTest, PickupsRestorePartsAndTablesAreCrashedThrough) {
    test::HazardWorld w;
    w.Track();
    GameObject* empty = w.Spawn("hazards/jelly_pickup", Vector3(0.f, 0.f, 8.f));
    GameObject* first = w.Spawn("hazards/jelly_pickup", Vector3(0.f, 0.f, 30.f));
    GameObject* second = w.Spawn("hazards/jelly_pickup", Vector3(0.f, 0.f, 34.f));
    GameObject* table = w.Spawn("hazards/dining_table", Vector3(0.f, 0.f, 50.f));
    Ref<GameObject> emptyRef = empty, firstRef = first, secondRef = second, tableRef = table;
    w.Size(0.35f);
    w.Run();
    w.Seconds(1.0);
    EXPECT_FALSE(emptyRef) << "taken with nothing cut, and gone all the same";
    EXPECT_EQ(w.slicer()->SlicedCount(), 0);
    auto allCut = [&w] {  // the head included
        int n = 0;
        for (int t = 0; t < kBodyPartTypeCount; ++t) n += w.Part(BodyPartType(t))->IsSliced;
        return n;
    };
    w.slicer()->SliceObject(BodyPartType::UpperTorso);
    w.slicer()->SliceObject(BodyPartType::LeftLowerArm);
    const int cut = allCut();
    ASSERT_GE(cut, 2);
    while (firstRef && w.z() < 40.f) w.Frames(1);
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(w.Part(BodyPartType::UpperTorso)->IsSliced) << "the torso comes back first";
    EXPECT_TRUE(w.Part(BodyPartType::LeftLowerArm)->IsSliced);
    w.Seconds(1.0);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(allCut(), cut - 2) << "one part a pickup";
    while (w.z() < 48.f) w.Frames(1);
    w.Seconds(3.0);
    EXPECT_FALSE(tableRef) << "the set is cleared away after the crash";
    EXPECT_GT(w.z(), 60.f) << "the blob ran on through the table";
}
