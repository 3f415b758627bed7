/*
 * Checks what an entry into the finish chest's trigger sets off: the finish counter, the completed
 * level, the gem and confetti burst, and the traced finish events. SpawnChest places the chest and
 * runs a frame before handing it over, so its start-up is done when a test touches it. The tests
 * mostly call OnTriggerEnter with a runner's collider, while one lets the player run in under
 * physics. The counter is static, and the tests expect it to begin at zero without setting it
 * themselves.
 */
#include <gtest/gtest.h>

#include "game/level_objects/chest_ending.hpp"
#include "fixtures/levels_world.hpp"
#include "platform/render/particle_system.hpp"

using namespace jd;

namespace {
struct Chest {
    GameObject* root = nullptr;
    ChestEnding* chest = nullptr;
};
// Leaves chest null when the template gives no object or its root has no ChestEnding, so a test
// can assert on the result.
Chest SpawnChest(test::LevelsWorld& w, Vector3 at = Vector3(0, 0, 20)) {
    Chest c;
    c.root = w.Spawn("track/finish_chest", at);
    c.chest = c.root ? c.root->GetComponent<ChestEnding>() : nullptr;
    w.Frames(1);  // Start: registers the finish line
    return c;
}
}  // namespace

TEST(ChestEndingTest, TheFinishCounterRunsOneToFourThenBackToZeroOverFivePlayerFinishes) {
    test::LevelsWorld w;
    GameData::VisibleLevelId = 7;
    std::vector<int> seen;
    // Each finish gets a chest of its own, at z 20, 50, 80, 110 and 140, since the player's finish
    // switches a chest's trigger off.
    for (int i = 0; i < 5; ++i) {
        Chest c = SpawnChest(w, Vector3(0, 0, 20.f + 30.f * float(i)));
        ASSERT_NE(c.chest, nullptr);
        c.chest->OnTriggerEnter(*w.player.collider);
        seen.push_back(ProgressionHandler::count);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0}));
    auto finishes = w.TraceOf("finish");
    ASSERT_EQ(finishes.size(), 5u);
    // The event carries the counter as it stands after the finish, so the fourth event says 4 and
    // the fifth already says 0.
    EXPECT_NE(finishes[3].find("\"count\":4"), std::string::npos) << finishes[3];
    EXPECT_NE(finishes[4].find("\"count\":0"), std::string::npos) << finishes[4];
    EXPECT_NE(finishes[0].find("\"level\":7"), std::string::npos) << finishes[0];
}

TEST(ChestEndingTest, ThePlayersEntryFinishesOnceAndBurstsGemsAndConfetti) {
    test::LevelsWorld w;
    w.Spawn("track/straight_20");  // the track up to the chest
    Chest c = SpawnChest(w);
    ASSERT_NE(c.chest, nullptr);
    EXPECT_EQ(w.gm->finishLine.get(), c.root->transform());
    ASSERT_EQ(c.chest->gems.size(), 5u);
    ASSERT_TRUE(c.chest->LeftConfetti && c.chest->RightConfettil);
    EXPECT_FALSE(c.chest->LeftConfetti->activeSelf());
    // Starting heights are kept by gem index, so each gem's rise is measured from its own place.
    std::vector<float> gemY;
    for (auto& g : c.chest->gems) {
        ASSERT_TRUE(g);
        EXPECT_TRUE(g->isKinematic);
        gemY.push_back(g->transform()->position().y);
    }

    // A real run into the chest: the trigger catches the blob, the chest body stops it.
    w.player.movement->OnStartMove();
    // At most 240 frames, or 4 s; stopping on the finishing frame lets the checks below see the
    // burst as it starts.
    for (int i = 0; i < 60 * 4 && !w.gm->isLevelComplete; ++i) w.Frames(1);
    ASSERT_TRUE(w.gm->isLevelComplete);
    EXPECT_EQ(ProgressionHandler::count, 1);
    EXPECT_TRUE(w.player.movement->TempStop);
    EXPECT_FALSE(c.chest->boxCollider->enabled());
    EXPECT_TRUE(c.chest->LeftConfetti->activeSelf());
    EXPECT_TRUE(c.chest->RightConfettil->activeSelf());
    auto* confetti = c.chest->LeftConfetti->GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(confetti, nullptr);
    EXPECT_TRUE(confetti->isPlaying());
    w.Seconds(0.3);
    for (size_t i = 0; i < c.chest->gems.size(); ++i) {
        EXPECT_FALSE(c.chest->gems[i]->isKinematic);
        EXPECT_GT(c.chest->gems[i]->transform()->position().y, gemY[i] + 1.f) << "gem " << i << " flew up";
    }
    // The runner keeps pressing into the chest for a while: still one finish.
    w.Seconds(1.0);
    EXPECT_EQ(ProgressionHandler::count, 1);
    EXPECT_EQ(w.TraceOf("finish").size(), 1u);
    EXPECT_LT(w.player.root->transform()->position().z, 20.f + 4.5f) << "the chest body stops the runner";
}

TEST(ChestEndingTest, TheAIsEntryFinishesTheAIAndLeavesTheTriggerOnForThePlayer) {
    test::LevelsWorld w;
    test::Runner ai = w.AddAI();
    Chest c = SpawnChest(w);
    // Cleared first, so that a true value afterwards can only come from this entry.
    ai.movement->TempStop = false;
    c.chest->OnTriggerEnter(*ai.collider);
    EXPECT_TRUE(ai.movement->TempStop) << "AiFinishLine stops the AI runner";
    EXPECT_EQ(ProgressionHandler::count, 0);
    EXPECT_FALSE(w.gm->isLevelComplete);
    EXPECT_TRUE(c.chest->boxCollider->enabled());
    EXPECT_TRUE(c.chest->LeftConfetti->activeSelf());
    EXPECT_FALSE(c.chest->gems[0]->isKinematic);
    EXPECT_TRUE(w.TraceOf("finish").empty());

    // The same chest is entered again: its gems are already loose, yet the player's finish must
    // still count.
    c.chest->OnTriggerEnter(*w.player.collider);
    EXPECT_EQ(ProgressionHandler::count, 1);
    EXPECT_TRUE(w.gm->isLevelComplete);
}

TEST(ChestEndingTest, AChestWithoutGemsStillFinishes) {
    test::LevelsWorld w;
    Chest c = SpawnChest(w);
    c.chest->gems.clear();
    c.chest->OnTriggerEnter(*w.player.collider);
    EXPECT_TRUE(w.gm->isLevelComplete);
    EXPECT_EQ(ProgressionHandler::count, 1);
}
