#include <gtest/gtest.h>

#include <string>

#include "game/bot/size_bot.hpp"
#include "fixtures/hazard_world.hpp"
#include "platform/ui/ui_actions.hpp"

using namespace jd;

// A race is decided by the player's sizes: the bot that keeps small between hazards reaches the chest
// ahead of the opponent and the HUD says it won; the same bot resting big between them is passed by
// the opponent in its own lane, and the finish says so (the level still completes, as any level does).
TEST(RaceTest, ArrivingFirstWinsTheRaceAndALostRaceLooksLost) {
    struct Case {
        float rest;
        bool won;
    };
    for (const Case c : {Case{0.35f, true}, Case{0.9f, false}}) {
        SCOPED_TRACE(testing::Message() << "resting at " << c.rest);
        test::HazardWorld w({true, 1}, true);
        ASSERT_NE(w.gm, nullptr);
        auto* bot = w.Make("Autoplay")->AddComponent<SizeBot>();
        bot->startAfter = 0.f;
        bot->restSize = c.rest;
        Ref<PlayerMovement> ai = w.gm->AIPlayerMovement.get();
        ASSERT_TRUE(ai);
        for (int i = 0; i < 50 * 90 && !w.gm->isLevelComplete && !w.failed(); ++i) w.Frames(1, 0.02);
        ASSERT_TRUE(w.gm->isLevelComplete) << "the race ended at the chest";
        EXPECT_EQ(w.gm->opponentFinishedFirst, !c.won);
        EXPECT_EQ(ai->TempStop, !c.won) << "the opponent stands at the chest only if it got there first";
        w.Frames(2, 0.02);
        GameObject* shown = ui::FindByPath(std::string("Canvas/RaceResult/") + (c.won ? "Won" : "Lost"));
        GameObject* hidden = ui::FindByPath(std::string("Canvas/RaceResult/") + (c.won ? "Lost" : "Won"));
        ASSERT_TRUE(shown && hidden);
        EXPECT_TRUE(shown->activeInHierarchy());
        EXPECT_FALSE(hidden->activeInHierarchy());
        EXPECT_EQ(w.CountWith("race_result", c.won ? "won" : "lost"), 1);
    }
}
