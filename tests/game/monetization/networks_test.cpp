#include <gtest/gtest.h>

#include "fixtures/networks_fixture.hpp"
#include "game/monetization/services/analytics_manager.hpp"
#include "platform/services/client_thread.hpp"

using namespace jd;
using test::NetworksWorld;

// A rewarded ad is an overlay naming its network with a countdown: closed early it gives nothing and
// the pending reward stays unrun; watched to the end and closed, the reward runs once and is cleared.
TEST(AdNetworksTest, ARewardedAdGivesItsRewardOnlyWhenWatchedToTheEnd) {
    NetworksWorld w;
    w.Start();
    int rewards = 0;
    ASSERT_TRUE(w.ads->HasRewarded());
    w.ads->ShowRewarded([&] { ++rewards; }, "Shield");
    ASSERT_TRUE(NetworksWorld::Shown("AdOverlay"));
    EXPECT_EQ(NetworksWorld::TextAt("AdOverlay/Card/Network"), "Primary ad network");
    EXPECT_EQ(NetworksWorld::TextAt("AdOverlay/Card/Countdown"), "Reward in 3 s");
    w.Seconds(1.0);
    EXPECT_EQ(NetworksWorld::TextAt("AdOverlay/Card/Countdown"), "Reward in 2 s");
    ASSERT_TRUE(ui::ClickByPath("AdOverlay/Close"));
    w.Frames(3);
    EXPECT_FALSE(NetworksWorld::Shown("AdOverlay"));
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(w.ads->OnRewardComplete) << "closed early: the reward is kept but never run";

    // The closed ad's network loads the next one at once.
    w.Seconds(NetworksWorld::kLatency + 0.1);
    ASSERT_TRUE(w.ads->HasRewarded());
    w.ads->ShowRewarded([&] { ++rewards; }, "Shield");
    w.Seconds(NetworksWorld::kAdSeconds + 0.1);
    EXPECT_EQ(NetworksWorld::TextAt("AdOverlay/Card/Countdown"), "Reward earned");
    EXPECT_EQ(rewards, 0) << "the reward comes with closing";
    ASSERT_TRUE(ui::ClickByPath("AdOverlay/Close"));
    w.Frames(3);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(w.ads->OnRewardComplete);
    EXPECT_TRUE(w.Has(w.TraceOf("analytics").back(), R"({\"Rewarded\":\"Shield\"})")) << "placement event on hiding";
}

// The secondary network serves when the primary one has no ad: its overlay names it, its revenue
// goes to all three clients in micros of its own currency, and the records that take dollars say USD.
TEST(AdNetworksTest, TheSecondaryNetworkCoversAMissingPrimaryAdAndReportsItsRevenue) {
    NetworksWorld w;
    ServicesConfig::Get().secondary.interstitialUsd = 0.009;
    w.Start(false, true);
    AnalyticsBackendManager::hasInitialized = true;
    w.ClockTo(10.5);
    ASSERT_TRUE(w.ads->HasInterstitial());
    w.timer->ShowInterstitial(nullptr, "LevelComplete");
    w.Seconds(0.6);  // the fill animation
    ASSERT_TRUE(NetworksWorld::Shown("AdOverlay"));
    EXPECT_EQ(NetworksWorld::TextAt("AdOverlay/Card/Network"), "Secondary ad network");
    EXPECT_EQ(NetworksWorld::TextAt("AdOverlay/Card/Format"), "Interstitial ad");
    w.Frames(2);
    auto backend = w.TraceOf("analytics");
    bool impression = false;
    for (auto& l : backend) impression |= w.Has(l, "ad_impression") && w.Has(l, R"(\"ad_platform\":\"Admob\")") &&
                                          w.Has(l, R"(\"currency\":\"EUR\")") && w.Has(l, R"(\"ad_unit_name\":\"Interstitial_s-inter\")");
    EXPECT_TRUE(impression) << (backend.empty() ? "none" : backend.back());
    ASSERT_EQ(w.TraceOf("attribution").size(), 1u);
    EXPECT_TRUE(w.Has(w.TraceOf("attribution")[0], R"("source":"admob_sdk","revenue":0.009,"currency":"USD")")) << w.TraceOf("attribution")[0];
    ASSERT_EQ(w.TraceOf("revenue").size(), 1u);
    EXPECT_TRUE(w.Has(w.TraceOf("revenue")[0], R"("ad_type":"interstitial","network":"Admob_Native","unit":"s-inter","placement":"levelcomplete")"));
    EXPECT_TRUE(AdNetworkClient::CloseFullScreen(false));
}

// With nothing to fill, no ad ever shows and nothing waits for one.
TEST(AdNetworksTest, WithNoFillNothingShowsAndNothingWaits) {
    NetworksWorld w(0.0);
    w.Start();
    w.ClockTo(12);
    EXPECT_FALSE(w.ads->HasInterstitial());
    EXPECT_FALSE(w.ads->HasRewarded());
    int rewards = 0;
    w.timer->ShowInterstitial(nullptr, "LevelFail");
    w.ads->ShowRewarded([&] { ++rewards; }, "GamePlay_Revive");
    w.Seconds(3);
    EXPECT_FALSE(AdNetworkClient::FullScreenShowing());
    EXPECT_EQ(rewards, 0);
    EXPECT_FALSE(w.panel->activeSelf());
}

// A primary load that fails after an ad had been ready is retried once, two seconds later; a failure
// with no ready ad before is not.
TEST(AdNetworksTest, APrimaryLoadFailureIsRetriedOnceOnlyAfterAReadyAd) {
    NetworksWorld w(0.0);
    w.Start(true, false);
    auto loads = [&] {
        int n = 0;
        for (auto& l : w.TraceOf("ad")) n += w.Has(l, R"("client":"primary_ads","kind":"load","format":"interstitial")");
        return n;
    };
    EXPECT_EQ(loads(), 1);
    w.Seconds(5);
    EXPECT_EQ(loads(), 1) << "never ready before: no retry";

    ServicesConfig::Get().primary.fill = 1.0;
    w.primary->HasInterstitial(true);
    w.Seconds(NetworksWorld::kLatency + 0.1);
    ASSERT_TRUE(w.primary->HasInterstitial(false));  // ready: the retry flag is set
    w.ClockTo(10.5);
    w.ads->ShowInterstitial("LevelRestart");
    ServicesConfig::Get().primary.fill = 0.0;
    ASSERT_TRUE(AdNetworkClient::CloseFullScreen(false));
    w.Frames(2);
    const int afterClose = loads();  // the next ad is loaded at once and fails
    w.Seconds(NetworksWorld::kLatency + 0.1);
    EXPECT_EQ(loads(), afterClose);
    w.Seconds(2.0);
    EXPECT_EQ(loads(), afterClose + 1) << "one retry two seconds after the failure";
    w.Seconds(6.0);
    EXPECT_EQ(loads(), afterClose + 1) << "and no more";
}

namespace {
struct ShownBanner {
    std::string label;
    Rect rect;
};
// The banner views on screen, as the player sees them.
std::vector<ShownBanner> ShownBanners() {
    std::vector<ShownBanner> out;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->gameObject()->name == "BannerAd")
            if (Transform* frame = c->transform()->Find("Frame"))
                out.push_back({frame->Find("Label")->gameObject()->GetComponent<Text>()->text,
                               frame->gameObject()->GetComponent<RectTransform>()->GetWorldRect()});
    return out;
}
}  // namespace

// Banners keep exactly one network on screen: the secondary banner covers the time before the primary
// one has loaded, then hands over. Both sit at the bottom, full width; the MREC sits bottom left.
TEST(AdNetworksTest, BannersHandOverAndSitAtTheirPositions) {
    NetworksWorld w;
    w.secondary->Initialize();
    w.Seconds(NetworksWorld::kInit + 0.1);
    w.ads->PrimaryShouldInitialize();
    w.ads->ShowBanner();  // before the primary network has started
    w.Seconds(NetworksWorld::kLatency + 0.1);
    ASSERT_EQ(ShownBanners().size(), 1u);
    EXPECT_NE(ShownBanners()[0].label.find("Secondary"), std::string::npos);

    w.primary->Initialize();
    w.Seconds(NetworksWorld::kInit + NetworksWorld::kLatency + 0.2);
    auto now = ShownBanners();
    ASSERT_EQ(now.size(), 1u) << "exactly one network's banner";
    EXPECT_NE(now[0].label.find("Primary"), std::string::npos);
    EXPECT_FLOAT_EQ(now[0].rect.y, 0.f);
    EXPECT_FLOAT_EQ(now[0].rect.width, 1080.f);
    EXPECT_FLOAT_EQ(now[0].rect.height, 150.f);

    w.ads->ShowMREC();
    w.Seconds(NetworksWorld::kLatency + 0.1);
    ASSERT_TRUE(NetworksWorld::Shown("MrecAd"));
    Rect m = NetworksWorld::ScreenRect("MrecAd/Frame");
    EXPECT_FLOAT_EQ(m.x, 0.f);
    EXPECT_FLOAT_EQ(m.y, 0.f);
    EXPECT_FLOAT_EQ(m.width, 900.f);
    EXPECT_FLOAT_EQ(m.height, 750.f);

    w.ads->HideAllBanners();
    w.Frames(1);
    EXPECT_FALSE(NetworksWorld::Shown("MrecAd"));
    EXPECT_TRUE(ShownBanners().empty());
    w.ads->ResumeAllBanners();
    w.Frames(1);
    EXPECT_TRUE(NetworksWorld::Shown("MrecAd"));
    ASSERT_EQ(ShownBanners().size(), 1u);
    EXPECT_NE(ShownBanners()[0].label.find("Primary"), std::string::npos);
}

// The primary banner refreshes itself on screen: each refresh brings a new ad and its revenue; a refresh
// without fill hands the place to the secondary banner, the next filled one takes it back; a hidden
// banner waits.
TEST(AdNetworksTest, ThePrimaryBannerRefreshesAndAnEmptyRefreshHandsOver) {
    NetworksWorld w;
    ServicesConfig::Get().primary.bannerRefreshSeconds = 5;
    w.Start();
    w.ads->ShowBanner();
    w.Seconds(NetworksWorld::kLatency + 0.1);
    auto primaryLoads = [&] {
        int n = 0;
        for (auto& l : w.TraceOf("ad"))
            n += NetworksWorld::Has(l, R"("client":"primary_ads","kind":"view_loaded","format":"banner")");
        return n;
    };
    auto onScreen = [] {
        auto b = ShownBanners();
        return b.size() == 1 ? b[0].label : Str(b.size(), " banners");
    };
    ASSERT_EQ(primaryLoads(), 1);
    ASSERT_NE(onScreen().find("Primary"), std::string::npos) << onScreen();
    const size_t revenue = w.TraceOf("revenue").size();

    w.Seconds(5 + NetworksWorld::kLatency + 0.1);
    EXPECT_EQ(primaryLoads(), 2);
    EXPECT_EQ(w.TraceOf("revenue").size(), revenue + 1) << "each refreshed ad is paid for";
    EXPECT_NE(onScreen().find("Primary"), std::string::npos) << onScreen();

    ServicesConfig::Get().primary.fill = 0;
    w.Seconds(5 + NetworksWorld::kLatency + 0.1);
    EXPECT_NE(onScreen().find("Secondary"), std::string::npos) << onScreen();
    ServicesConfig::Get().primary.fill = 1;
    w.Seconds(5 + NetworksWorld::kLatency + 0.1);
    EXPECT_NE(onScreen().find("Primary"), std::string::npos) << onScreen();

    const int before = primaryLoads();
    w.ads->HideBanner();
    w.Seconds(12);
    EXPECT_EQ(primaryLoads(), before) << "no refresh while hidden";
    EXPECT_TRUE(ShownBanners().empty());
}

// The frame that sees an answer is fixed by the clock: a load asked at frame N with a latency of one
// second is seen in the frame whose unscaled clock first reaches it, however slow the thread.
TEST(AdNetworksTest, AnswersArriveInTheFrameTheClockDecides) {
    ClientThread slow("slow");
    test::TestWorld w;
    w.Frames(1);
    std::atomic<int> answered{0};
    int seenAt = -1;
    slow.Post(1.0, [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ++answered;
    });
    for (int i = 0; i < 90 && seenAt < 0; ++i) {
        w.Frames(1);
        if (answered) seenAt = int(Time::frameCount);
    }
    EXPECT_EQ(seenAt, 61);
}

// While a rewarded ad is up the game stands still, and any other request is refused before it touches
// anything: the ad keeps its placement and its reward, the refused requests are traced as not shown and
// move no pacing clock, and the placement event names the ad that played.
TEST(AdNetworksTest, ARequestUnderAnAdIsRefusedAndChangesNothingOfTheAdOnScreen) {
    NetworksWorld w;
    w.Start();
    w.ClockTo(12);  // past the first interstitial delay
    int revived = 0, shielded = 0;
    w.ads->ShowRewarded([&] { ++revived; }, "GamePlay_Revive");
    ASSERT_TRUE(AdNetworkClient::FullScreenShowing());
    w.Frames(1);
    const double clock = Time::time;
    const float interstitialTimer = w.ads->InterstitialTimer, appOpenTimer = w.ads->AppOpenTimer;
    w.ads->ShowRewarded([&] { ++shielded; }, "Shield");
    EXPECT_TRUE(NetworksWorld::Has(w.LastAd(), R"("placement":"Shield","shown":false)")) << w.LastAd();
    w.ads->ShowInterstitial("LevelRestart");
    EXPECT_TRUE(NetworksWorld::Has(w.LastAd(), R"("placement":"LevelRestart","shown":false)")) << w.LastAd();
    EXPECT_EQ(AnalyticsManager::PlacementName, "GamePlay_Revive");
    EXPECT_EQ(w.ads->InterstitialTimer, interstitialTimer);
    EXPECT_EQ(w.ads->AppOpenTimer, appOpenTimer);
    w.RealSeconds(1.0);
    EXPECT_EQ(Time::time, clock) << "the game clock stands under the ad";

    ASSERT_TRUE(AdNetworkClient::CloseFullScreen(true));
    w.Frames(2);
    EXPECT_EQ(revived, 1) << "the reward of the ad that played";
    EXPECT_EQ(shielded, 0);
    std::vector<std::string> placements;
    for (auto& l : w.TraceOf("analytics"))
        if (l.find(R"("name":"Placements")") != std::string::npos) placements.push_back(l.substr(l.find("\"params\":")));
    EXPECT_EQ(placements, std::vector<std::string>{R"("params":"{\"Rewarded\":\"GamePlay_Revive\"}"})"});
    EXPECT_GT(Time::time, clock) << "and the game goes on";
}
