#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/monetization/ads/ads_manager.hpp"
#include "game/ui/countdown.hpp"
#include "game/ui/level_failpanel.hpp"
#include "game/ui/ui_manager.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/graphic.hpp"
#include "fixtures/game_scene.hpp"

using namespace jd;

namespace {
constexpr const char* kPanel = "Canvas/FailPanel";

// The real game scene, a run under way, and the blob cut to death.
struct FailedRun : test::GameScene {
    FailedRun() : GameScene(1) {
        StartRun();
        Seconds(1.0);
        slicer()->SliceObject(BodyPartType::LeftUpperLeg);
        slicer()->SliceObject(BodyPartType::RightUpperLeg);
        failedAt = Time::time;
        slicer()->SliceObject(BodyPartType::UpperTorso);  // eight parts besides the head
    }
    GameObject* Panel() const { return GameObject::Find(kPanel); }
    bool PanelShown() const {
        GameObject* p = Panel();
        return p && p->activeInHierarchy();
    }
    Countdown* countdown() const { return ui()->levelFailpanel->GetComponent<Countdown>(); }
    UIManager* ui() const { return gm()->uiManager.get(); }
    bool Shown(const Ref<Transform>& t) const { return t && t->gameObject()->activeInHierarchy(); }
    int LevelFailRequests() const {
        return CountWith("ad", "\"placement\":\"LevelFail\"");
    }
    // Runs frames until the game clock has passed `t` seconds after the fail.
    void Until(double t) {
        while (Time::time < failedAt + t - 1e-6) Frames(1);
    }
    std::string Dial() const { return countdown()->countdownText->text; }
    double failedAt = 0;
};
}  // namespace

// The reason shows at once; the "LevelFail" interstitial is asked for at 2 s and the panel opens at 4 s.
TEST(FailPanelTest, ReasonAtOnceInterstitialAtTwoSecondsPanelAtFour) {
    FailedRun r;
    ASSERT_TRUE(r.slicer()->isPlayerDead);
    r.Frames(1);
    EXPECT_EQ(r.ui()->levelFailpanel->ReasonText->text, "All BodyParts Have Removed");
    EXPECT_FALSE(r.ui()->ScalePanel->activeSelf()) << "the in-run HUD goes with the fail";
    EXPECT_EQ(r.CountWith("fail_panel", "All BodyParts Have Removed"), 1);
    r.Until(1.98);
    EXPECT_EQ(r.LevelFailRequests(), 0);
    r.Until(2.02);
    EXPECT_EQ(r.LevelFailRequests(), 1);
    r.Until(3.98);
    EXPECT_FALSE(r.PanelShown());
    r.Until(4.02);
    EXPECT_TRUE(r.PanelShown());
    EXPECT_EQ(r.CountWith("fail_panel", "\"panel\""), 1);
    EXPECT_EQ(r.LevelFailRequests(), 1);
    for (auto& l : r.Problems()) ADD_FAILURE() << l;
}

// Once open: the three items pop in 0.2 s apart, the stopwatch after them, the dial counts whole seconds
// from 5 down to 0; after 5 s the skip button replaces the revive button, the dial and stopwatch go and
// the character picture shows. Pressing revive with no ad ready changes nothing on the way.
TEST(FailPanelTest, TheOfferPopsInCountsDownFiveSecondsAndEndsWithTheSkipButton) {
    FailedRun r;
    r.Until(4.0);
    while (!r.PanelShown()) r.Frames(1);
    const double openedAt = Time::time;
    Countdown* c = r.countdown();
    ASSERT_EQ(c->items.size(), 3u);
    EXPECT_EQ(r.Dial(), "5");
    EXPECT_TRUE(r.Shown(c->ReviveBtn));
    EXPECT_FALSE(r.Shown(c->SkipButton));
    auto popStarted = [&](const Ref<Transform>& t) { return t->localScale().x > 0.f; };
    struct Pop {
        Transform* t;
        double at;
    };
    std::vector<Pop> pops = {{c->items[0].get(), 0.0}, {c->items[1].get(), 0.2}, {c->items[2].get(), 0.4},
                             {c->StopWatch.get(), 0.6}};
    std::vector<double> seen(pops.size(), -1.0);
    std::vector<std::string> texts;
    bool pressed = false;
    while (Time::time < openedAt + 5.5) {
        r.Frames(1);
        for (size_t i = 0; i < pops.size(); ++i)
            if (seen[i] < 0 && popStarted(pops[i].t)) seen[i] = Time::time - openedAt;
        if (texts.empty() || texts.back() != r.Dial()) texts.push_back(r.Dial());
        if (!pressed && Time::time > openedAt + 2.5) {
            ASSERT_TRUE(ui::ClickByPath("Canvas/FailPanel/Card/ReviveBtn"));
            pressed = true;
        }
    }
    for (size_t i = 0; i < pops.size(); ++i) EXPECT_NEAR(seen[i], pops[i].at, 1.5 / 60.0) << "pop " << i;
    EXPECT_EQ(texts, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_TRUE(r.PanelShown()) << "a revive with no ad ready changes nothing";
    EXPECT_TRUE(c->IsCountDownComplete);
    EXPECT_TRUE(r.Shown(c->SkipButton));
    EXPECT_FALSE(r.Shown(c->ReviveBtn));
    EXPECT_FALSE(r.Shown(c->StopWatch));
    EXPECT_FALSE(c->countdownFill->transform()->parent()->gameObject()->activeSelf()) << "the dial is gone";
    EXPECT_TRUE(c->CharacterImage->activeSelf());
    EXPECT_EQ(r.CountWith("fail_panel", "\"skip\""), 1);
    EXPECT_EQ(r.CountWith("ad", "GamePlay_Revive"), 1) << "the revive press asked for the rewarded ad";

    // The skip button restarts the level: its event, its interstitial, a fade into a reload.
    ASSERT_TRUE(ui::ClickByPath("Canvas/FailPanel/Card/SkipButton"));
    EXPECT_EQ(r.CountWith("analytics", "Restart"), 1);
    EXPECT_EQ(r.CountWith("ad", "LevelRestart"), 1);
    r.Frames(90);
    EXPECT_EQ(r.Count("scene_reload"), 1);
    EXPECT_FALSE(r.PanelShown()) << "the reloaded scene starts without the panel";
}

// At time scale 0 nothing of the fail moves on: no interstitial, no panel, and an open countdown holds;
// back at 1 everything resumes where it was.
TEST(FailPanelTest, TimeScaleZeroFreezesTheDelaysAndTheCountdown) {
    FailedRun r;
    r.Until(1.0);
    Time::timeScale = 0.f;
    r.Frames(600);
    EXPECT_EQ(r.LevelFailRequests(), 0);
    EXPECT_FALSE(r.PanelShown());
    Time::timeScale = 1.f;
    r.failedAt = Time::time - 1.0;
    r.Until(2.05);
    EXPECT_EQ(r.LevelFailRequests(), 1);
    r.Until(4.05);
    ASSERT_TRUE(r.PanelShown());
    r.Until(6.2);  // two seconds into the countdown
    std::string held = r.Dial();
    EXPECT_EQ(held, "3");
    Time::timeScale = 0.f;
    r.Frames(600);
    EXPECT_EQ(r.Dial(), held);
    EXPECT_TRUE(r.Shown(r.countdown()->ReviveBtn));
    EXPECT_FALSE(r.countdown()->IsCountDownComplete);
    Time::timeScale = 1.f;
    r.Seconds(3.1);
    EXPECT_TRUE(r.countdown()->IsCountDownComplete);
}

// A revive granted by the rewarded ad hides the panel, gives the whole body back at full size with the
// revive's 5-second shield and runs on; the shield spares it a fail, and a fail after the shield offers
// only the skip: the revive was the run's one.
TEST(FailPanelTest, ARewardedReviveRestoresTheBlobAndALaterFailOffersOnlySkip) {
    FailedRun r;
    r.Until(5.0);  // the panel has popped in under the finger
    ASSERT_TRUE(r.PanelShown());
    ASSERT_TRUE(ui::ClickByPath("Canvas/FailPanel/Card/ReviveBtn"));
    AdsManager* ads = AdsManager::Instance.get();
    ASSERT_NE(ads, nullptr);
    ads->InvokeReward();  // what the network's reward callback does once the ad has been watched
    r.Frames(1);
    EXPECT_FALSE(r.PanelShown());
    EXPECT_TRUE(r.ui()->ScalePanel->activeSelf());
    EXPECT_FALSE(r.slicer()->isPlayerDead);
    EXPECT_EQ(r.slicer()->SlicedCount(), 0);
    r.Seconds(1.2);
    EXPECT_NEAR(r.gm()->scaleController->PlayerScale, 1.f, 1e-3f);
    float z = r.runner()->transform()->position().z;
    r.Seconds(1.0);
    EXPECT_GT(r.runner()->transform()->position().z - z, 4.f) << "runs on";
    r.slicer()->ForceCut_n_Dead("Your height is smaller than enemy");
    EXPECT_FALSE(r.slicer()->isPlayerDead) << "the revive's shield is still on";

    r.Seconds(3.0);
    r.slicer()->ForceCut_n_Dead("Your height is smaller than enemy");
    r.failedAt = Time::time;
    r.Frames(1);
    EXPECT_EQ(r.ui()->levelFailpanel->ReasonText->text, "Your height is smaller than enemy");
    r.Until(4.1);
    ASSERT_TRUE(r.PanelShown());
    EXPECT_FALSE(r.Shown(r.countdown()->ReviveBtn));
    EXPECT_TRUE(r.Shown(r.countdown()->SkipButton));
}
