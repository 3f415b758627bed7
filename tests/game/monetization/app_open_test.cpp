#include <gtest/gtest.h>

#include "fixtures/networks_fixture.hpp"
#include "game/monetization/services/analytics_manager.hpp"
#include "game/monetization/ads/app_open_adapter.hpp"
#include "game/monetization/ads/rewarded_ad_adapter.hpp"
#include "platform/prefs/player_prefs.hpp"

using namespace jd;
using test::NetworksWorld;

namespace {
int AppOpenLoads(const NetworksWorld& w) {
    int n = 0;
    for (auto& l : w.TraceOf("ad")) n += NetworksWorld::Has(l, R"("client":"primary_ads","kind":"load","format":"appopen")");
    return n;
}
bool AppOpenOnScreen() {
    return AdNetworkClient::FullScreenShowing() &&
           NetworksWorld::TextAt("AdOverlay/Card/Format") == "App-open ad";
}
}  // namespace

// The very first launch neither loads nor shows an app-open ad when that is to be skipped; a later
// launch loads one at start and, armed, shows it as soon as it loads.
TEST(AppOpenTest, NeverOnTheFirstLaunchThenShownOnLoadWhenArmed) {
    struct Case {
        bool laterLaunch, skipFirst;
        bool loaded, shown;
    } cases[] = {
        {false, true, false, false},
        {false, false, true, true},
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "later launch " << c.laterLaunch << ", skip first " << c.skipFirst);
        NetworksWorld w;
        PlayerPrefs::SetInt("isFirstLaunch", c.laterLaunch ? 1 : 0);
        w.ads->SkipFirstAppopen = c.skipFirst;
        w.ads->SetAppOpenAutoShow(true);  // as the publisher's loading screen arms it
        w.Start(true, false);
        w.Frames(2);
        EXPECT_EQ(AppOpenLoads(w) > 0, c.loaded);
        EXPECT_EQ(AppOpenOnScreen(), c.shown);
        AdNetworkClient::CloseFullScreen(false);
    }
}

// In child-directed mode no app-open ad shows; otherwise one shows on return to the foreground (the
// engine's focus notification through the secondary client), but never while one is on screen and never
// twice within five seconds of game clock.
TEST(AppOpenTest, ForegroundShowsOneUnlessForFamilyAndNeverTwiceWithinFiveSeconds) {
    for (bool family : {true, false}) {
        SCOPED_TRACE(family ? "for family" : "general audience");
        NetworksWorld w;
        PlayerPrefs::SetInt("isFirstLaunch", 1);
        w.ads->IsForFamily = family;
        w.Start(true, false);
        w.ClockTo(6);
        AdNetworkClient::Secondary().SetAppStateListener([](bool fg) {
            ThreadDispatcher::Enqueue([fg] { AdsManager::Instance->OnAppStateChanged(fg); });
        });
        auto awayAndBack = [&] {
            w.engine.SetApplicationFocus(false);
            w.Frames(3);
            EXPECT_FALSE(AppOpenOnScreen()) << "going to the background shows nothing";
            w.engine.SetApplicationFocus(true);
            w.Frames(3);
        };
        awayAndBack();
        EXPECT_EQ(AppOpenOnScreen(), !family);
        if (family) continue;
        AdNetworkClient::CloseFullScreen(false);
        w.Seconds(NetworksWorld::kLatency + 0.1);  // the next one has loaded
        awayAndBack();
        EXPECT_FALSE(AppOpenOnScreen()) << "within five seconds of the last";
        w.Seconds(5.1);
        w.engine.SetApplicationFocus(true);  // focus gained again without leaving: no second notification
        w.Frames(3);
        EXPECT_FALSE(AppOpenOnScreen());
        awayAndBack();
        EXPECT_TRUE(AppOpenOnScreen());
    }
}

// A touch on the first screen after more than a second disarms the app-open ad that would show on
// load; a touch within the first second does not.
TEST(AppOpenTest, TheFirstScreenGuardDisarmsOnlyAfterOneSecond) {
    for (double touchAt : {0.5, 1.5}) {
        SCOPED_TRACE(touchAt);
        NetworksWorld w;
        PlayerPrefs::SetInt("isFirstLaunch", 1);
        AppOpenAdapter::flag = true;
        GameObject* guard = w.Make("AppOpenGuard");
        guard->AddComponent<AppOpenAdapter>();
        w.ads->SetAppOpenAutoShow(true);
        w.Seconds(touchAt);
        Input::PostPointerDown(0, {500.f, 500.f});
        w.Frames(2);
        Input::PostPointerUp(0, {500.f, 500.f});
        w.Frames(1);
        EXPECT_EQ(w.primary->ShowAppOpenOnLoad, touchAt < 1.0);
        EXPECT_EQ(guard->activeSelf(), touchAt < 1.0);
    }
}

// A content button with a RewardedAdAdapter asks under its placement and runs its bound event only
// when the reward comes.
TEST(AppOpenTest, ARewardedButtonRunsItsEventOnlyOnTheReward) {
    NetworksWorld w;
    w.Start();
    auto* adapter = w.Make("ReviveButton")->AddComponent<RewardedAdAdapter>();
    adapter->PlacementName = "GamePlay_Revive";
    int granted = 0;
    adapter->OnRewardComplete.Subscribe([&] { ++granted; });
    adapter->CallRewardedAd();
    EXPECT_EQ(AnalyticsManager::PlacementName, "GamePlay_Revive");
    ASSERT_TRUE(AdNetworkClient::CloseFullScreen(true));
    w.Frames(3);
    EXPECT_EQ(granted, 1);
}
