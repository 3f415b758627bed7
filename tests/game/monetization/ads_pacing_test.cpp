/*
 * Checks when full-screen ads may show and how long one holds off the next, using an ads manager,
 * an AdTimer gate and a controllable network inside an AdsWorld. A typical test moves the game
 * clock, makes a request, then reads the network's show counters, the manager's two timers and the
 * "ad" trace lines, which record refused requests too. InterstitialTimer and AppOpenTimer hold
 * absolute game-clock times: a show sets them to now plus a delay, and a paced request before that
 * time is refused. Interstitial and rewarded requests share one pending reward slot,
 * OnRewardComplete, which InvokeReward runs and empties.
 */
#include <gtest/gtest.h>

#include "fixtures/ads_fixture.hpp"
#include "game/monetization/services/analytics_manager.hpp"
#include "game/monetization/services/thread_dispatcher.hpp"

using namespace jd;
using test::AdsWorld;

TEST(AdsPacingTest, TheFirstInterstitialWaitsForFirstInterstitialDelayOfGameClock) {
    struct Case {
        int firstDelay;
        double clock;
        bool ready;
    };
    // Each delay is probed 0.1 s to either side: 10 refuses at 9.9 and allows at 10.1, and 3 does
    // the same at 2.9 and 3.1, so the limit must follow the setting and cannot be a constant.
    for (Case c : {Case{10, 9.9, false}, Case{10, 10.1, true}, Case{3, 2.9, false}, Case{3, 3.1, true}}) {
        AdsWorld w;
        AdsRemoteSettings s;
        s.FirstInterstitialDelay = c.firstDelay;
        AdsManager::SetRemoteSettings(s);
        auto* net = w.UseReadyNetwork();
        w.ClockTo(c.clock);
        SCOPED_TRACE(testing::Message() << "delay " << c.firstDelay << " at " << Time::time);
        EXPECT_EQ(w.ads->ReadyForFirstInterstitial(), c.ready);
        EXPECT_EQ(w.ads->HasInterstitial(), c.ready);  // the ad is loaded all along
        // The gate in front of the ad does nothing at all while it is refused.
        w.timer->ShowInterstitial(nullptr, "LevelComplete");
        // One second outlasts the gate's half-second fill, so a count of 0 afterwards means the ad
        // was refused and not merely late.
        w.Seconds(1);
        EXPECT_EQ(net->interstitialShows, c.ready ? 1 : 0);
        // A refused request writes its trace line as well, so front() has a line to return in both
        // outcomes.
        EXPECT_TRUE(test::AdsWorld::Has(w.TraceOf("ad").front(), "\"shown\":" + std::string(c.ready ? "true" : "false")));
        // m_Remote is static and not part of w, so it is cleared by hand to keep this delay from
        // reaching later cases.
        AdsManager::m_Remote.reset();
    }
}

TEST(AdsPacingTest, PacedInterstitialsKeepNextInterstitialDelayApartAndPushBothClocks) {
    AdsWorld w;
    auto* net = w.UseReadyNetwork();
    w.ClockTo(11.0);
    // The expected times are built from the clock as it really stands, not from the 11.0 asked
    // for, so they hold wherever ClockTo stops.
    double shownAt = Time::time;
    w.ads->ShowInterstitial("LevelComplete");
    EXPECT_EQ(net->interstitialShows, 1);
    // Shown at about 11, the next interstitial is due at about 21 and the next app-open ad at
    // about 16.
    EXPECT_NEAR(w.ads->InterstitialTimer, shownAt + 10, 1e-3);
    EXPECT_NEAR(w.ads->AppOpenTimer, shownAt + 5, 1e-3);
    EXPECT_TRUE(AdsWorld::Has(w.LastAd(), R"("format":"interstitial","placement":"LevelComplete","shown":true)"));

    w.ClockTo(shownAt + 9);  // nine seconds later: skipped, clocks untouched
    w.ads->ShowInterstitial("LevelRestart");
    EXPECT_EQ(net->interstitialShows, 1);
    // HasInterstitial covers pacing as well as loading: the network still has an ad, but the clock
    // is near 20 and the timer near 21.
    EXPECT_FALSE(w.ads->HasInterstitial());
    EXPECT_NEAR(w.ads->InterstitialTimer, shownAt + 10, 1e-3);
    EXPECT_TRUE(AdsWorld::Has(w.LastAd(), R"("placement":"LevelRestart","shown":false)"));

    w.ClockTo(shownAt + 10.1);
    w.ads->ShowInterstitial("LevelFail");
    EXPECT_EQ(net->interstitialShows, 2);
}

TEST(AdsPacingTest, GameTimeStandingStillHoldsTheClocks) {
    AdsWorld w;
    w.UseReadyNetwork();
    w.ClockTo(11.0);
    w.ads->ShowInterstitial("LevelComplete");
    // Frames keep running at a time scale of 0, but Time::time stays near 11 and never reaches the
    // timer at about 21.
    Time::timeScale = 0.f;
    w.Frames(60 * 30);  // thirty real seconds paused
    EXPECT_FALSE(w.ads->ReadyForNextInterstitial());
    Time::timeScale = 1.f;
    // None of the pause counted, so the full ten seconds are still owed after resuming; 10.1 just
    // passes them.
    w.Seconds(10.1);
    EXPECT_TRUE(w.ads->ReadyForNextInterstitial());
}

TEST(AdsPacingTest, NetworksThatHaveNotStartedHaveNoAdsAtAnyTime) {
    AdsWorld w;
    w.ClockTo(100.0);
    // Both pacing checks pass at 100 s, so the refusals below can come only from the networks not
    // having started.
    EXPECT_TRUE(w.ads->ReadyForFirstInterstitial());
    EXPECT_TRUE(w.ads->ReadyForNextInterstitial());
    EXPECT_FALSE(w.primary->isInitialized);
    EXPECT_FALSE(w.secondary->isInitialized);
    EXPECT_FALSE(w.ads->HasInterstitial());
    EXPECT_FALSE(w.ads->HasRewarded());
    EXPECT_FALSE(w.ads->HasAnyRewarded());
}

TEST(AdsPacingTest, WithoutNetworkReferencesNothingIsReadyAndNothingBreaks) {
    AdsWorld w;
    w.ads->Primary = nullptr;
    w.ads->Secondary = nullptr;
    w.ClockTo(20.0);
    EXPECT_FALSE(w.ads->HasInterstitial());
    EXPECT_FALSE(w.ads->HasRewarded());
    w.ads->ShowInterstitial("LevelFail");
    w.ads->ShowRewarded([] {}, "Shield");
    w.ads->ShowBanner();
    w.ads->ShowMREC();
    // Each of the four requests leaves one line, even with no network to ask.
    EXPECT_EQ(w.TraceOf("ad").size(), 4u);
}

// The no-ad path: nothing is shown and no clock moves. The reward action given to the forced variant is
// stored, not run (no interstitial event ever runs it), and the paced variant clears it.
TEST(AdsPacingTest, InterstitialVariantsWithoutAnAdShowNothingAndNeverRunTheCallback) {
    AdsWorld w;
    w.ClockTo(30.0);
    int rewards = 0;
    // Well ahead of the clock at 30, so the 0 read below can only come from the reset in the
    // forced variant.
    w.ads->InterstitialTimer = 50.f;
    w.ads->ShowInterstitial([&] { ++rewards; }, "LevelComplete");
    EXPECT_EQ(rewards, 0);
    ASSERT_TRUE(w.ads->OnRewardComplete);
    EXPECT_EQ(w.ads->InterstitialTimer, 0.f);  // forced: spacing reset before the show
    // The app-open clock moves on a real show only, and no ad was there to show.
    EXPECT_EQ(w.ads->AppOpenTimer, 0.f);
    EXPECT_EQ(AnalyticsManager::PlacementName, "LevelComplete");
    EXPECT_TRUE(AdsWorld::Has(w.LastAd(), R"("format":"interstitial","placement":"LevelComplete","shown":false)"));

    // The overload without an action is the paced one; it empties the slot that the forced call
    // above filled.
    w.ads->ShowInterstitial("LevelFail");
    EXPECT_FALSE(w.ads->OnRewardComplete);
    EXPECT_EQ(AnalyticsManager::PlacementName, "LevelFail");
    EXPECT_EQ(w.ads->InterstitialTimer, 0.f);
    w.Frames(5);
    EXPECT_EQ(rewards, 0);

    // The static forms follow the same rule as the two overloads: with an action the slot is
    // filled, without one it is cleared.
    w.ads->ShowInterstitial_Static([&] { ++rewards; }, "S1");
    EXPECT_TRUE(w.ads->OnRewardComplete);
    w.ads->ShowInterstitial_Static("S2");
    EXPECT_FALSE(w.ads->OnRewardComplete);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(w.TraceOf("ad").size(), 4u);
}

// The gate passes the pacing test itself, animates, then shows with the forced variant: the clock
// moving during the fill cannot stop the ad. The runner halt needs a game manager, not built here.
TEST(AdsPacingTest, TheInterstitialGateFillsForHalfASecondThenForcesTheShow) {
    AdsWorld w;
    auto* net = w.UseReadyNetwork();
    w.ClockTo(11.0);
    int rewards = 0;
    w.timer->ShowInterstitial([&] { ++rewards; }, "LevelComplete");
    EXPECT_EQ(w.fill->fillAmount(), 0.f);
    EXPECT_FALSE(w.panel->activeSelf());  // the panel belongs to rewarded ads
    // With the clock near 11, a second pacing test at the end of the fill would refuse the ad. The
    // forced variant sets the timer back to 0 before it shows, so this value has no effect.
    w.ads->InterstitialTimer = 1000.f;     // something else pushed the clock meanwhile
    w.Seconds(0.4);
    EXPECT_EQ(net->interstitialShows, 0);
    // A loose bound that does not fix the curve: a linear fill would stand near 0.8 after 0.4 of
    // its 0.5 s.
    EXPECT_GT(w.fill->fillAmount(), 0.5f);
    w.Seconds(0.2);
    EXPECT_EQ(net->interstitialShows, 1);
    EXPECT_EQ(w.fill->fillAmount(), 1.f);
    EXPECT_TRUE(w.ads->OnRewardComplete);
    // Showing the ad only stores the action; it waits in the slot for InvokeReward.
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(w.TraceOf("ad").size(), 1u);  // one request, one line
}

TEST(AdsPacingTest, TheRewardedGateShowsThePanelDuringItsOneSecondFill) {
    AdsWorld w;
    auto* net = w.UseReadyNetwork();
    w.timer->ShowRewarded([] {}, "Shield");
    EXPECT_TRUE(w.panel->activeSelf());
    // The two waits end at 0.9 s and 1.1 s, on either side of the one-second fill.
    w.Seconds(0.9);
    EXPECT_EQ(net->rewardedShows, 0);
    w.Seconds(0.2);
    EXPECT_EQ(net->rewardedShows, 1);
    EXPECT_FALSE(w.panel->activeSelf());

    // Without a rewarded ad the gate does nothing but record the request.
    net->rewarded = false;
    w.timer->ShowRewarded([] {}, "Accessories");
    EXPECT_FALSE(w.panel->activeSelf());
    // Longer than the whole fill, so a show that was merely delayed would be counted by now.
    w.Seconds(1.5);
    EXPECT_EQ(net->rewardedShows, 1);
    EXPECT_TRUE(AdsWorld::Has(w.LastAd(), R"("format":"rewarded","placement":"Accessories","shown":false)"));
}

TEST(AdsPacingTest, OfflineRewardedShowsTheToastAndChangesNothingEvenWithAnAdLoaded) {
    AdsWorld w;
    auto* net = w.UseReadyNetwork();
    int pending = 0, offered = 0;
    w.ads->OnRewardComplete = [&] { ++pending; };
    AnalyticsManager::PlacementName = "before";
    Reachability::Force(false);
    // The connection is tested before anything is stored, so the pending action, the placement
    // name and the clocks all keep their earlier values although the network has an ad ready.
    w.ads->ShowRewarded([&] { ++offered; }, "Shield");
    auto toasts = w.TraceOf("toast");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_TRUE(AdsWorld::Has(toasts[0], R"("text":"Sorry, No Internet Connection!","long":true)"));
    EXPECT_EQ(net->rewardedShows, 0);
    EXPECT_EQ(AnalyticsManager::PlacementName, "before");
    EXPECT_EQ(w.ads->AppOpenTimer, 0.f);
    // Stored actions cannot be compared with each other, so the slot is run to find out which one
    // it holds.
    w.ads->InvokeReward();
    EXPECT_EQ(pending, 1);  // the earlier pending action was not replaced
    EXPECT_EQ(offered, 0);
    EXPECT_TRUE(AdsWorld::Has(w.LastAd(), R"("format":"rewarded","placement":"Shield","shown":false)"));
}

TEST(AdsPacingTest, OnlineRewardedWithoutAnAdStoresTheRewardButNeverRunsIt) {
    AdsWorld w;
    w.ClockTo(3.0);
    int rewards = 0;
    w.ads->ShowRewarded([&] { ++rewards; }, "GamePlay_Revive");
    w.Frames(10);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(w.ads->OnRewardComplete);
    EXPECT_EQ(AnalyticsManager::PlacementName, "GamePlay_Revive");
    // A rewarded request moves the clocks only when an ad is shown, so the timer keeps its
    // starting 0.
    EXPECT_EQ(w.ads->InterstitialTimer, 0.f);
    EXPECT_TRUE(w.TraceOf("toast").empty());
    EXPECT_TRUE(AdsWorld::Has(w.LastAd(), R"("format":"rewarded","placement":"GamePlay_Revive","shown":false)"));
}

TEST(AdsPacingTest, ARewardedShowPushesBothClocks) {
    AdsWorld w;
    auto* net = w.UseReadyNetwork();
    w.ClockTo(4.0);
    double at = Time::time;
    w.ads->ShowRewarded([] {}, "Shield");
    EXPECT_EQ(net->rewardedShows, 1);
    // A rewarded ad also holds off interstitials: shown at about 4, it sets the timers to about 14
    // and 9.
    EXPECT_NEAR(w.ads->InterstitialTimer, at + 10, 1e-3);
    EXPECT_NEAR(w.ads->AppOpenTimer, at + 5, 1e-3);
}

TEST(AdsPacingTest, InvokeRewardRunsOnceAndClearsEvenANewRequestMadeByTheReward) {
    AdsWorld w;
    int first = 0, second = 0;
    w.ads->OnRewardComplete = [&] {
        ++first;
        w.ads->ShowRewarded([&] { ++second; }, "GamePlay_Revive");  // replaces the pending action mid-call
    };
    // The slot is emptied after the action returns. The first action runs, its ShowRewarded call
    // puts the second action in the slot, and the clearing then removes that one too, so it never
    // runs.
    w.ads->InvokeReward();
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(w.ads->OnRewardComplete);
    w.ads->InvokeReward();  // nothing pending: nothing runs
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST(AdsPacingTest, ARewardThatThrowsStaysPendingAndTheDispatcherReportsIt) {
    AdsWorld w;
    w.ads->OnRewardComplete = [] { throw std::runtime_error("grant failed"); };
    ThreadDispatcher::Enqueue([&] { w.ads->InvokeReward(); });
    // The queued call throws inside the dispatcher's drain, which catches it and writes one
    // metrics line. InvokeReward never gets as far as clearing the slot, so the action is still
    // pending.
    w.Frames(1);
    EXPECT_TRUE(w.ads->OnRewardComplete);
    EXPECT_EQ(w.TraceOf("metrics").size(), 1u);
}

TEST(AdsPacingTest, ExtendAndResetSetTheClocksFromTheGameClock) {
    struct Case {
        const char* op;
        void (AdsManager::*fn)();
        double interstitial, appOpen;  // seconds past now; -1: set to 0; kUntouched: left alone
    };
    // Must differ from -1, since both markers are negative and mean different things.
    const double kUntouched = -2;
    for (Case c : {Case{"ExtendInterstitialTime", &AdsManager::ExtendInterstitialTime, 10, kUntouched},
                   Case{"ResetInterstitialTime", &AdsManager::ResetInterstitialTime, -1, kUntouched},
                   Case{"ExtendAppOpenTime", &AdsManager::ExtendAppOpenTime, kUntouched, 5},
                   Case{"ExtendAdsTime", &AdsManager::ExtendAdsTime, 10, 5},
                   Case{"VisitPrivacyPolicy", &AdsManager::VisitPrivacyPolicy, kUntouched, 5}}) {
        SCOPED_TRACE(c.op);
        AdsWorld w;
        w.ClockTo(7.5);
        // The starting values differ from each other, from 0 and from the results, 17.5 and 12.5
        // at a clock of 7.5, so an untouched, a reset and an extended timer cannot be confused.
        w.ads->InterstitialTimer = 3.f;
        w.ads->AppOpenTimer = 4.f;
        double now = Time::time;
        (w.ads->*c.fn)();
        auto expect = [&](float actual, double offset, float before) {
            // Tested before the sign, because -2 would otherwise be taken for a reset to 0.
            if (offset == kUntouched)
                EXPECT_EQ(actual, before);
            else if (offset < 0)
                EXPECT_EQ(actual, 0.f);
            else
                EXPECT_NEAR(actual, now + offset, 1e-3);
        };
        expect(w.ads->InterstitialTimer, c.interstitial, 3.f);
        expect(w.ads->AppOpenTimer, c.appOpen, 4.f);
    }
}

TEST(AdsPacingTest, NextInterstitialDelayComesFromTheRemoteSettings) {
    AdsWorld w;
    AdsRemoteSettings s;
    s.NextInterstitialDelay = 30;
    AdsManager::SetRemoteSettings(s);
    w.ClockTo(2.0);
    double now = Time::time;
    w.ads->ExtendInterstitialTime();
    // At about 2 s this gives 32; the ten-second spacing seen in the other tests would give 12.
    EXPECT_NEAR(w.ads->InterstitialTimer, now + 30, 1e-3);
    AdsManager::m_Remote.reset();
}

TEST(AdsPacingTest, VisitingAMissingPrivacyPolicyShowsTheShortToast) {
    AdsWorld w;
    w.ads->VisitPrivacyPolicy();
    auto toasts = w.TraceOf("toast");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_TRUE(AdsWorld::Has(toasts[0], R"("text":"PrivacyPolicy is missing!","long":false)"));
}

TEST(AdsPacingTest, AppOpenRequestsKeepFiveSecondsApartAndNeverInFamilyMode) {
    AdsWorld w;
    w.ClockTo(1.0);
    w.ads->ShowAppOpen();
    float first = w.ads->AppOpenTimer;
    // Unlike an interstitial request, this one pushes its clock although the trace says nothing
    // was shown: asked at about 1, the timer stands at about 6.
    EXPECT_NEAR(first, Time::time + 5, 1e-3);
    w.ClockTo(4.0);
    w.ads->ShowAppOpen();  // within five seconds: the clock stays
    EXPECT_EQ(w.ads->AppOpenTimer, first);
    w.ads->IsForFamily = true;
    // At 10 s the timer of about 6 has passed, so only family mode can keep the clock from moving.
    w.ClockTo(10.0);
    w.ads->ShowAppOpen();
    EXPECT_EQ(w.ads->AppOpenTimer, first);
    auto lines = w.TraceOf("ad");
    ASSERT_EQ(lines.size(), 3u);
    for (auto& l : lines) EXPECT_TRUE(AdsWorld::Has(l, R"("format":"appopen","placement":"","shown":false)"));
}

TEST(AdsPacingTest, AppOpenAutoShowIsIgnoredOnTheFirstLaunchWithSkipFirstAppopen) {
    AdsWorld w;
    w.ads->SetAppOpenAutoShow(true);
    EXPECT_FALSE(w.primary->ShowAppOpenOnLoad);
    // The flag reads the other way round from its name: until it is set to true the launch counts
    // as the first and arming is ignored; afterwards the same call takes effect.
    AdsManager::SetIsFirstLaunch(true);
    w.ads->SetAppOpenAutoShow(true);
    EXPECT_TRUE(w.primary->ShowAppOpenOnLoad);
}

TEST(AdsPacingTest, ALaterAdsManagerDestroysItselfAndTheFirstKeepsItsState) {
    AdsWorld w;
    w.ads->InterstitialTimer = 42.f;
    GameObject* dup = w.Make("AdsManager2");
    dup->AddComponent<AdsManager>();
    w.Frames(1);
    EXPECT_EQ(AdsManager::Instance.get(), w.ads);
    EXPECT_EQ(w.ads->InterstitialTimer, 42.f);
    // A second AdTimer is treated differently from a second AdsManager: its object stays active,
    // but Instance goes on pointing to the first.
    AdTimer* second = w.Make("AdTimer2")->AddComponent<AdTimer>();
    w.Frames(1);
    EXPECT_EQ(AdTimer::Instance.get(), w.timer);
    EXPECT_TRUE(second->gameObject()->activeSelf());  // kept alive, never registered
}
