#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "fixtures/scenes_world.hpp"
#include "game/monetization/ads/ads_manager.hpp"
#include "game/monetization/ads/ad_constants.hpp"
#include "platform/core/trace.hpp"
#include "platform/prefs/player_prefs.hpp"
#include "platform/services/ad_network_client.hpp"
#include "platform/services/consent_client.hpp"
#include "platform/ui/ui.hpp"
#include "game/monetization/networks/ad_network_primary.hpp"
#include "game/monetization/networks/ad_network_secondary.hpp"

using namespace jd;

namespace {
std::vector<std::string> Steps(const test::ScenesWorld& w) {
    std::vector<std::string> out;
    for (auto& l : w.TraceOf("ads_startup")) out.push_back(l.substr(l.find("\"step\":")));
    return out;
}
bool PopupShown() {
    GameObject* p = ui::FindByPath("InternetPanel");
    return p && p->activeInHierarchy();
}
}  // namespace

// The real start-up scene: connection, remote settings, consent, the secondary network, one second
// later the primary one, the analytics backend and the start-up events, in that order and a second
// apart; both networks then report that they started.
TEST(StartupTest, TheRoutineRunsItsStepsInOrderOneSecondApart) {
    test::ScenesWorld w;
    AdNetworkClient::Primary().Reset();
    AdNetworkClient::Secondary().Reset();
    ConsentClient::Reset();
    ASSERT_TRUE(w.engine.LoadSceneNow(0));
    w.Seconds(8);
    std::vector<std::string> expected = {R"("step":"remote settings"})", R"("step":"consent"})",
                                         R"("step":"secondary network"})", R"("step":"primary network"})",
                                         R"("step":"analytics backend"})", R"("step":"done"})"};
    EXPECT_EQ(Steps(w), expected);
    auto at = [&](const char* step) {
        for (auto& l : w.TraceOf("ads_startup"))
            if (l.find(step) != std::string::npos) return std::stod(l.substr(5));
        return -1.0;
    };
    EXPECT_NEAR(at("primary network") - at("secondary network"), 1.0, 0.02);
    EXPECT_TRUE(AdsManager::Instance->Primary->isInitialized);
    EXPECT_TRUE(AdsManager::Instance->Secondary->isInitialized);
    EXPECT_TRUE(AdsManager::isFirstLaunch()) << "set at the end of the first start-up";
    EXPECT_EQ(Screen::sleepTimeout, SleepTimeout::NeverSleep) << "the screen stays awake while the game runs";
    AdNetworkClient::Primary().Reset();
    AdNetworkClient::Secondary().Reset();
}

// Offline at launch: the popup comes up, start-up waits at its first step and the game scene still
// loads; once the connection is back the popup goes within two seconds and start-up goes on.
TEST(StartupTest, OfflineTheStartupWaitsThePopupShowsAndBothEndWhenOnlineAgain) {
    test::ScenesWorld w;
    AdNetworkClient::Primary().Reset();
    AdNetworkClient::Secondary().Reset();
    Reachability::Force(false);
    ASSERT_TRUE(w.engine.LoadSceneNow(0));
    w.Seconds(7);
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(Steps(w).empty()) << "waiting for a connection";
    EXPECT_EQ(w.engine.activeScene()->buildIndex, 1) << "the game goes on";
    EXPECT_FALSE(AdsManager::Instance->Primary->isInitialized);

    Reachability::Force(true);
    w.Seconds(2.1);
    EXPECT_FALSE(PopupShown());
    ASSERT_FALSE(Steps(w).empty());
    EXPECT_EQ(Steps(w)[0], R"("step":"remote settings"})");
    int shows = 0, hides = 0;
    for (auto& l : w.TraceOf("analytics")) {
        shows += l.find(R"(InternetPopup\":\"Show)") != std::string::npos;
        hides += l.find(R"(InternetPopup\":\"Hide)") != std::string::npos;
    }
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 1);
    AdNetworkClient::Primary().Reset();
    AdNetworkClient::Secondary().Reset();
}

// The popup's retry while still offline sends the player to the network picker; the toast that says so
// is in English and shows only on an English system.
TEST(StartupTest, TheNoInternetRetryToastsOnlyOnAnEnglishSystem) {
    struct Case {
        const char* lang;
        bool toast;
    } cases[] = {{"en_GB.UTF-8", true}, {"C.UTF-8", true}, {"de_DE.UTF-8", false}, {"fr_FR", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        setenv("LC_ALL", c.lang, 1);
        test::ScenesWorld w;
        AdNetworkClient::Primary().Reset();
        AdNetworkClient::Secondary().Reset();
        Reachability::Force(false);
        ASSERT_TRUE(w.engine.LoadSceneNow(0));
        w.Seconds(3);
        ASSERT_TRUE(PopupShown());
        w.Seconds(0.5);  // popped in under the finger
        Trace::ClearCaptured();
        ASSERT_TRUE(ui::ClickByPath("InternetPanel/Card/Retry"));
        int toasts = 0;
        for (auto& l : w.TraceOf("toast")) toasts += l.find("No Internet Connection!") != std::string::npos;
        EXPECT_EQ(toasts, c.toast ? 1 : 0);
        EXPECT_EQ(w.TraceOf("device").size(), 1u) << "the network picker in every language";
        EXPECT_TRUE(PopupShown());
        AdNetworkClient::Primary().Reset();
        AdNetworkClient::Secondary().Reset();
    }
    unsetenv("LC_ALL");
}

// "UseLogs" switches the engine's debug log: off (the default), debug lines reach neither the console
// nor the log file; stored on at launch, or switched on from the developer overlay, they do.
TEST(StartupTest, UseLogsSwitchesTheDebugLog) {
    test::TempDir logDir("jd-uselogs");
    const std::string file = logDir.str() + "/jellydash.log";
    Log::SetFile(file);  // one log file for the process, as the app has
    auto logged = [&](const std::string& line) {
        Log::Warning("flush");  // the file is flushed at warnings
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.find(line) != std::string::npos;
    };
    for (int stored : {0, 1}) {
        SCOPED_TRACE(stored);
        const std::string n = std::to_string(stored);
        test::GameWorld w;
        AdsManager::Instance.reset();
        PlayerPrefs::SetInt("UseLogs", stored);
        w.Make("AdsManager")->AddComponent<AdsManager>();
        EXPECT_EQ(Log::DebugOutput(), stored == 1);
        Log::Debug("a debug line before " + n);
        EXPECT_EQ(logged("a debug line before " + n), stored == 1);
        AdConstants::EnableLogs();
        EXPECT_TRUE(Log::DebugOutput());
        Log::Debug("a debug line after " + n);
        EXPECT_TRUE(logged("a debug line after " + n));
        Log::SetDebugOutput(false);
        AdsManager::Instance.reset();
    }
}
